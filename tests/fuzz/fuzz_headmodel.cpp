// Head-model meshes (".qmd"): the whole model and its vertex block, as the 3D view reads them.
// The reader takes nothing but files of the installed models' full size (2,304,048 bytes), far
// beyond what the fuzzer mutates well, so an input either is the file itself (first byte 0) or
// patches an installed model: a big-endian 32-bit offset after the first byte, then the bytes to
// write there (wrapping round the end).
#include "fuzzinput.h"

#include "viewer3d/headmodel.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string& installedModel() {
  static const std::string bytes = [] {
    using namespace QVorna3dHelpers;
    const std::string path = vornaFuzz::inputFile(nullptr, 0, ".base.qmd");
    writeHeadModel(QString::fromStdString(path), generateHeadModel(GeneratedModel::Head));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVorna3dHelpers;
  vornaFuzz::quietDebugOutput();
  std::string patched;
  const uint8_t* file = data;
  size_t fileSize = size;
  if (size >= 5 && data[0] != 0) {
    patched = installedModel();
    const size_t at =
        (size_t(data[1]) << 24 | size_t(data[2]) << 16 | size_t(data[3]) << 8 | size_t(data[4])) %
        patched.size();
    for (size_t i = 5; i < size; ++i)
      patched[(at + i - 5) % patched.size()] = char(data[i]);
    file = reinterpret_cast<const uint8_t*>(patched.data());
    fileSize = patched.size();
  }
  const QString path = QString::fromStdString(vornaFuzz::inputFile(file, fileSize, ".qmd"));
  vornaFuzz::readerCall([&] {
    static HeadModelTables tables;
    QString error;
    readHeadModel(path, tables, &error);
    std::vector<Float3> vertices;
    readHeadModelVertices(path, vertices, &error);
  });
  return 0;
}
