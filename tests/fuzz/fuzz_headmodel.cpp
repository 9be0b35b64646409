// Head-model meshes (".qmd"): the whole model and its vertex block, as the 3D view reads them.
// The reader takes nothing but files of the installed models' full size (2,304,048 bytes), far
// beyond what the fuzzer mutates well, so an input either is the file itself (first byte 0) or
// patches an installed model: a big-endian 32-bit offset after the first byte, then the bytes to
// write there (wrapping round the end).
#include "fuzzinput.h"

#include "viewer3d/headmodel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The input file of the patches: the installed model written once, after which an input rewrites
// only the bytes it patches and puts back those the patch before it changed. Copying and writing
// the whole model for every input cost more than reading it.
class PatchedModel {
public:
  // The file holds the installed model with `data` written from `at` on (wrapping).
  std::string patch(std::size_t at, const uint8_t* data, std::size_t size) {
    const std::string& model = installedModel();
    if (fd_ < 0) {
      path_ = vornaFuzz::inputFile(reinterpret_cast<const uint8_t*>(model.data()), model.size(),
                                   ".qmd");
      fd_ = ::open(path_.c_str(), O_WRONLY);
      if (fd_ < 0) {
        std::perror(path_.c_str());
        std::abort();
      }
      changed_.clear();
    }
    for (const auto& [from, count] : changed_)
      write(from, model.data() + from, count);
    changed_.clear();
    while (size > 0) {
      const std::size_t count = std::min(size, model.size() - at);
      write(at, data, count);
      changed_.emplace_back(at, count);
      data += count;
      size -= count;
      at = 0;
    }
    return path_;
  }

  // The file was replaced by another: the next patch writes the model again.
  void replaced() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

private:
  void write(std::size_t at, const void* data, std::size_t count) {
    if (::pwrite(fd_, data, count, static_cast<off_t>(at)) != static_cast<ssize_t>(count)) {
      std::perror(path_.c_str());
      std::abort();
    }
  }

  int fd_ = -1;
  std::string path_;
  std::vector<std::pair<std::size_t, std::size_t>> changed_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVorna3dHelpers;
  vornaFuzz::quietDebugOutput();
  static PatchedModel model;
  std::string path;
  if (size >= 5 && data[0] != 0) {
    const size_t at =
        (size_t(data[1]) << 24 | size_t(data[2]) << 16 | size_t(data[3]) << 8 | size_t(data[4])) %
        installedModel().size();
    path = model.patch(at, data + 5, size - 5);
  } else {
    model.replaced();
    path = vornaFuzz::inputFile(data, size, ".qmd");
  }
  const QString file = QString::fromStdString(path);
  vornaFuzz::readerCall([&] {
    static HeadModelTables tables;
    QString error;
    readHeadModel(file, tables, &error);
    std::vector<Float3> vertices;
    readHeadModelVertices(file, vertices, &error);
  });
  return 0;
}
