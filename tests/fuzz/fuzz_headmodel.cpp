// Head-model meshes (".qmd"): the whole model and its vertex block, as the 3D view reads them.
#include "fuzzinput.h"

#include "viewer3d/headmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVorna3dHelpers;
  vornaFuzz::quietDebugOutput();
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data, size, ".qmd"));
  vornaFuzz::readerCall([&] {
    static HeadModelTables tables;
    QString error;
    readHeadModel(path, tables, &error);
    std::vector<Float3> vertices;
    readHeadModelVertices(path, vertices, &error);
  });
  return 0;
}
