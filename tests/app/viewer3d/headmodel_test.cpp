// Head-model files, their C header and the generated models.
#include "viewer3d/headmodel.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace QVorna3dHelpers;

namespace {

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// Empties the directory before handing it out, so files left by an earlier run can neither satisfy
// a read nor stand in for "missing.qmd".
fs::path folder(const std::string& name) {
  const fs::path dir = vornaTest::scratchDir() / "headmodel" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Assembles the four bytes most significant first, whatever the host's byte order: 3F 80 00 00
// becomes 0x3F800000, which is 1.0f. `at` is a byte offset, not a float index.
float bigEndianFloat(const std::string& bytes, std::size_t at) {
  uint32_t u = 0;
  // The unsigned cast matters where char is signed: a byte such as 0x80 would otherwise
  // sign-extend and set the bits already shifted up.
  for (int k = 0; k < 4; ++k)
    u = (u << 8) | static_cast<unsigned char>(bytes[at + k]);
  float f;
  // Copying the bits reinterprets them as a float without breaking the aliasing rules, as a
  // pointer cast would.
  std::memcpy(&f, &u, 4);
  return f;
}

TEST(HeadModel, RoundTripIsByteIdenticalAndComponentMajor) {
  const fs::path dir = folder("roundtrip");
  const HeadModelTables model = generateHeadModel(GeneratedModel::HeadWithNeck);
  ASSERT_TRUE(writeHeadModel(qpath(dir / "m.qmd"), model));
  const std::string bytes = vornaTest::readBytes(dir / "m.qmd");
  ASSERT_EQ(bytes.size(), 2304048u);
  // x of vertex 0, then x of vertex 1 (not y of vertex 0).
  EXPECT_EQ(bigEndianFloat(bytes, 0), model.HeadVertices[0][0]);
  EXPECT_EQ(bigEndianFloat(bytes, 4), model.HeadVertices[1][0]);
  // All 16002 x values come first, so y of vertex 0 is float number 16002, at byte 64008.
  EXPECT_EQ(bigEndianFloat(bytes, 16002 * 4), model.HeadVertices[0][1]);
  // Vertices take 16002 * 3 * 4 = 192024 bytes and the 16-bit faces 32000 * 3 * 2 = 192000, which
  // puts the normals at 384024.
  EXPECT_EQ(bigEndianFloat(bytes, 384024), model.HeadNormals[0][0]);

  HeadModelTables read;
  ASSERT_TRUE(readHeadModel(qpath(dir / "m.qmd"), read));
  EXPECT_EQ(read.HeadVertices, model.HeadVertices);
  EXPECT_EQ(read.HeadFaces, model.HeadFaces);
  EXPECT_EQ(read.HeadLines, model.HeadLines);
  EXPECT_EQ(read.HeadTriAdjacency, model.HeadTriAdjacency);
  EXPECT_EQ(read.HeadEdgeRecords, model.HeadEdgeRecords);
  // Writing the tables back and comparing whole files also covers what is not compared field by
  // field above, such as the normals.
  ASSERT_TRUE(writeHeadModel(qpath(dir / "again.qmd"), read));
  EXPECT_EQ(vornaTest::readBytes(dir / "again.qmd"), bytes);

  std::vector<Float3> vertices;
  ASSERT_TRUE(readHeadModelVertices(qpath(dir / "m.qmd"), vertices));
  EXPECT_EQ(vertices, model.HeadVertices);

  // Tables and vertices whose rows were moved away are filled again.
  HeadModelTables emptied = generateHeadModel(GeneratedModel::Head);
  const HeadModelTables taken = std::move(emptied);
  std::vector<Float3> noVertices;
  // The destination has no rows here, so the reader has to size the tables itself instead of
  // relying on what the caller passes in.
  ASSERT_TRUE(readHeadModel(qpath(dir / "m.qmd"), emptied));
  ASSERT_TRUE(readHeadModelVertices(qpath(dir / "m.qmd"), noVertices));
  EXPECT_EQ(emptied.HeadVertices, model.HeadVertices);
  EXPECT_EQ(emptied.HeadEdgeRecords, model.HeadEdgeRecords);
  EXPECT_EQ(noVertices, model.HeadVertices);
}

TEST(HeadModel, WrongSizeOrMissingFileIsRefusedAndChangesNothing) {
  const fs::path dir = folder("refused");
  const HeadModelTables model = generateHeadModel(GeneratedModel::Head);
  ASSERT_TRUE(writeHeadModel(qpath(dir / "m.qmd"), model));
  std::string bytes = vornaTest::readBytes(dir / "m.qmd");
  // One byte too few and one too many: the size has to match exactly, not merely be large enough.
  vornaTest::writeBytes(dir / "short.qmd", bytes.substr(0, bytes.size() - 1));
  vornaTest::writeBytes(dir / "long.qmd", bytes + "x");
  HeadModelTables tables = model;
  QString error;
  for (const char* name : {"short.qmd", "long.qmd", "missing.qmd"}) {
    EXPECT_FALSE(readHeadModel(qpath(dir / name), tables, &error)) << name;
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(tables.HeadVertices, model.HeadVertices);
}

TEST(HeadModel, FaceOrLineNamingAVertexOutsideTheTableIsRefused) {
  const fs::path dir = folder("indices");
  const HeadModelTables model = generateHeadModel(GeneratedModel::Head);
  // One way to spoil a valid model. The lambdas capture nothing, so they convert to the plain
  // function pointer.
  struct Damage {
    const char* name;
    void (*apply)(HeadModelTables&);
  };
  // The cases touch the first and last rows of the faces, the last row of the lines and both
  // limits of a 16-bit index. With 16002 vertices the valid range is 0 to 16001.
  const Damage damages[] = {
      {"face past the end", [](HeadModelTables& t) { t.HeadFaces[31999][2] = kHeadVertices; }},
      {"face negative", [](HeadModelTables& t) { t.HeadFaces[0][0] = -1; }},
      {"line past the end", [](HeadModelTables& t) { t.HeadLines[47999][1] = 32767; }},
      {"line negative", [](HeadModelTables& t) { t.HeadLines[100][0] = -32768; }},
  };
  for (const Damage& d : damages) {
    // A fresh copy for each case keeps one damage from hiding the next.
    HeadModelTables damaged = model;
    d.apply(damaged);
    // The writer accepts bad indices, so it is the reader that has to refuse them.
    ASSERT_TRUE(writeHeadModel(qpath(dir / "m.qmd"), damaged)) << d.name;
    HeadModelTables tables = model;
    // A marker the file does not contain: if the reader filled the vertices before rejecting an
    // index, 42 would be overwritten.
    tables.HeadVertices[5][0] = 42.0f;
    QString error;
    EXPECT_FALSE(readHeadModel(qpath(dir / "m.qmd"), tables, &error)) << d.name;
    EXPECT_TRUE(error.contains("outside")) << d.name << " " << error.toStdString();
    EXPECT_EQ(tables.HeadVertices[5][0], 42.0f) << d.name;
  }
  // The last vertex itself is a valid index.
  HeadModelTables edge = model;
  edge.HeadFaces[0][0] = kHeadVertices - 1;
  ASSERT_TRUE(writeHeadModel(qpath(dir / "edge.qmd"), edge));
  HeadModelTables read;
  EXPECT_TRUE(readHeadModel(qpath(dir / "edge.qmd"), read));
}

TEST(HeadModel, HeaderPathAndHeaderText) {
  EXPECT_EQ(headModelHeaderPath("/models/myhead.qmd"), "/models/myhead.h");
  // Without ".qmd" the header must not overwrite the model.
  EXPECT_EQ(headModelHeaderPath("/models/myhead"), "/models/myhead.h");
  // A suffix other than ".qmd" is kept and ".h" is appended to it.
  EXPECT_EQ(headModelHeaderPath("/models/myhead.bin"), "/models/myhead.bin.h");

  const fs::path dir = folder("header");
  HeadModelTables model = generateHeadModel(GeneratedModel::Head);
  // These values are exact in binary, so their ten printed decimals can be compared as text.
  model.HeadVertices[0] = {0.5f, -0.25f, 1.0f};
  ASSERT_TRUE(writeHeadModel(qpath(dir / "h.qmd"), model));
  // Nothing here writes the header explicitly; writeHeadModel puts it beside the model.
  QFile header(qpath(dir / "h.h"));
  ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(header.readAll()).split('\n');
  ASSERT_GT(lines.size(), 30);
  EXPECT_TRUE(lines[0].startsWith("/*"));
  EXPECT_TRUE(lines[20].startsWith(" */"));
  EXPECT_TRUE(lines[21].isEmpty() && lines[22].isEmpty());
  EXPECT_EQ(lines[23], "GLfloat QVornaDockWidgets::QVornaGLViewer::HeadVertices[16002][3] = {");
  EXPECT_EQ(lines[24], "{0.5000000000f,-0.2500000000f,1.0000000000f},");
  EXPECT_TRUE(lines[23 + 16002].endsWith("f}};"));
  EXPECT_TRUE(lines.contains("short QVornaDockWidgets::QVornaGLViewer::HeadFaces[32000][3] = {"));
  // The text ends in a newline, which leaves an empty last element after the split; the last real
  // line is the one before it.
  EXPECT_TRUE(lines[lines.size() - 2].endsWith("f}};"));
}

TEST(HeadModel, GeneratedModelsAreClosedAndFaceOutwards) {
  for (GeneratedModel which : kGeneratedModels) {
    SCOPED_TRACE(generatedModelFileName(which));
    const HeadModelTables m = generateHeadModel(which);
    std::set<std::pair<int, int>> edges;
    for (const auto& l : m.HeadLines)
      edges.insert({l[0], l[1]});
    // In a closed triangle mesh two faces share each edge: 32000 * 3 / 2 = 48000. The set drops
    // repeated pairs, so a duplicated line would lower the count.
    EXPECT_EQ(edges.size(), 48000u);
    for (const auto& a : m.HeadTriAdjacency)
      for (int k = 0; k < 3; ++k)
        EXPECT_GE(a[k], 0);
    // Signed volume > 0: counter-clockwise seen from outside.
    double volume = 0.0;
    int inward = 0;
    for (const auto& f : m.HeadFaces) {
      const Float3 &a = m.HeadVertices[f[0]], &b = m.HeadVertices[f[1]], &c = m.HeadVertices[f[2]];
      // Cross product (b - a) x (c - a), normal to the face by its winding. Widening to double
      // before subtracting limits rounding on these small triangles.
      const double n[3] = {(double(b[1]) - a[1]) * (double(c[2]) - a[2]) -
                               (double(b[2]) - a[2]) * (double(c[1]) - a[1]),
                           (double(b[2]) - a[2]) * (double(c[0]) - a[0]) -
                               (double(b[0]) - a[0]) * (double(c[2]) - a[2]),
                           (double(b[0]) - a[0]) * (double(c[1]) - a[1]) -
                               (double(b[1]) - a[1]) * (double(c[0]) - a[0])};
      // Signed volume of the tetrahedron from the origin to this face. Over a closed surface the
      // sum is the enclosed volume, positive when the winding faces outwards.
      volume += (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / 6.0;
      const double centre[3] = {(a[0] + b[0] + c[0]) / 3.0, (a[1] + b[1] + c[1]) / 3.0,
                                (a[2] + b[2] + c[2]) / 3.0};
      // Checked face by face for the plain head only: on an ellipsoid around the origin, a face's
      // centre and its outward normal point the same way, which need not hold for other shapes.
      // Zero counts as inward, so a degenerate face fails too.
      if (which == GeneratedModel::Head &&
          centre[0] * n[0] + centre[1] * n[1] + centre[2] * n[2] <= 0)
        ++inward;
    }
    EXPECT_GT(volume, 0.0);
    EXPECT_EQ(inward, 0);
    for (const Float3& n : m.HeadNormals)
      EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-5);
  }
  // The head is the ellipsoid of semi-axes 80, 96 and 92 mm.
  const std::vector<Float3>& head = BuiltInModelVertices();
  // Coordinates are in metres, so 92 mm reads 0.092. The first and last vertices are the top and
  // bottom poles.
  EXPECT_NEAR(head[0][2], 0.092f, 1e-7);
  EXPECT_NEAR(head[16001][2], -0.092f, 1e-7);
}

} // namespace
