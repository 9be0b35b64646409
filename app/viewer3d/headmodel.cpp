// Head-model files, their C header, and the generated models.
#include "viewer3d/headmodel.h"
#include "shell/safesave.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <utility>

namespace QVorna3dHelpers {

namespace {

constexpr int kRingVertices = 160;
constexpr int kRings = 100;

// Version 11 (Qt 4.5) writes floats as 32 bits; set explicitly so it never depends on a default.
void prepare(QDataStream& s) {
  s.setVersion(QDataStream::Qt_4_5);
  s.setByteOrder(QDataStream::BigEndian);
  s.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

// Decoded from the file's bytes in memory rather than one data-stream extraction per number
// (576,012 of them in a model). The layout is the writer's: each table component-major, every
// number big-endian, floats as 32-bit IEEE values. Typed stores through the rows' own pointer,
// which byte copies would make the compiler reload for every number.
template <typename Table> void readBlock(const uchar*& at, Table& table) {
  using Element = typename Table::value_type;
  using Number = typename Element::value_type;
  using Bits = std::conditional_t<sizeof(Number) == 2, quint16, quint32>;
  static_assert(sizeof(Number) == sizeof(Bits));
  constexpr std::size_t components = std::tuple_size<Element>::value;
  Element* const rows = table.data();
  const std::size_t count = table.size();
  for (std::size_t c = 0; c < components; ++c, at += count * sizeof(Bits))
    for (std::size_t i = 0; i < count; ++i)
      rows[i][c] = std::bit_cast<Number>(qFromBigEndian<Bits>(at + i * sizeof(Bits)));
}

// Whether every 16-bit index of a block of `count` elements of `components` columns, starting at
// `at`, names a vertex of the table: checked on the file's bytes, before any table is touched.
bool indicesInRange(const uchar* at, std::size_t count, std::size_t components) {
  for (std::size_t i = 0; i < count * components; ++i) {
    const auto v = static_cast<qint16>(qFromBigEndian<quint16>(at + i * 2));
    if (v < 0 || v >= kHeadVertices)
      return false;
  }
  return true;
}

template <typename Table> void writeBlock(QDataStream& out, const Table& table) {
  using Element = typename Table::value_type;
  const std::size_t components = std::tuple_size<Element>::value;
  for (std::size_t c = 0; c < components; ++c)
    for (const auto& e : table)
      out << e[c];
}

bool openForReading(QFile& file, QString* error) {
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("cannot open %1").arg(file.fileName());
    return false;
  }
  if (file.size() != kHeadModelFileBytes) {
    if (error)
      *error = QStringLiteral("%1 holds %2 bytes, a head model %3")
                   .arg(file.fileName())
                   .arg(file.size())
                   .arg(kHeadModelFileBytes);
    return false;
  }
  return true;
}

QString fixed(float v) { return QString::number(static_cast<double>(v), 'f', 10); }

bool writeHeader(const QString& path, const HeadModelTables& t) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  QTextStream out(&file);
  out << "/*\n"
         " * Head-model mesh tables, written by the head-model writer of the 3D viewer.\n"
         " *\n"
         " * HeadVertices: 16002 vertex positions x, y, z in metres (the sensor sphere has\n"
         " *   radius 0.092).\n"
         " * HeadFaces: 32000 triangles, vertex indices counter-clockwise seen from outside.\n"
         " * HeadNormals: 16002 unit vertex normals.\n"
         " *\n"
         " * Every head model of the program shares this vertex numbering, so a map computed\n"
         " * on one model colours every other.\n"
         " *\n"
         " * The tables are data: they may be used, copied and changed freely.\n"
         " *\n"
         " * The model file itself (.qmd) also holds the mesh edges, the triangle\n"
         " * adjacency and the edge records; this header declares the three tables the\n"
         " * drawing code needs.\n"
         " *\n"
         " * Generated file: edit the model, not this header; the C arrays are row-major\n"
         " * (one vertex per line), unlike the model file.\n"
         " *\n"
         " */\n"
         "\n\n";
  const auto floats = [&](const char* declaration, const std::vector<Float3>& rows) {
    out << declaration;
    for (std::size_t i = 0; i < rows.size(); ++i)
      out << '{' << fixed(rows[i][0]) << "f," << fixed(rows[i][1]) << "f," << fixed(rows[i][2])
          << (i + 1 == rows.size() ? "f}};\n" : "f},\n");
  };
  floats("GLfloat QVornaDockWidgets::QVornaGLViewer::HeadVertices[16002][3] = {\n", t.HeadVertices);
  out << "\n\nshort QVornaDockWidgets::QVornaGLViewer::HeadFaces[32000][3] = {\n";
  for (std::size_t i = 0; i < t.HeadFaces.size(); ++i)
    out << '{' << t.HeadFaces[i][0] << ',' << t.HeadFaces[i][1] << ',' << t.HeadFaces[i][2]
        << (i + 1 == t.HeadFaces.size() ? "}};\n" : "},\n");
  out << "\n\n";
  floats("float QVornaDockWidgets::QVornaGLViewer::HeadNormals[16002][3] = {\n", t.HeadNormals);
  out.flush();
  return out.status() == QTextStream::Ok && QVornaShell::commitSaveFile(file);
}

// Triangles, edges, adjacency and area-weighted normals of the UV-sphere topology.
void buildTopology(HeadModelTables& t) {
  const auto ring = [](int r, int s) { return 1 + r * kRingVertices + (s % kRingVertices); };
  const int south = kHeadVertices - 1;
  std::size_t f = 0;
  const auto face = [&](int a, int b, int c) {
    t.HeadFaces[f++] = {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)};
  };
  for (int s = 0; s < kRingVertices; ++s)
    face(0, ring(0, s), ring(0, s + 1));
  for (int r = 0; r + 1 < kRings; ++r)
    for (int s = 0; s < kRingVertices; ++s) {
      face(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
      face(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
    }
  for (int s = 0; s < kRingVertices; ++s)
    face(south, ring(kRings - 1, s + 1), ring(kRings - 1, s));

  // Edge records: the two vertices, the triangle on each side and the vertex opposite the edge
  // in each (-1 where there is none), numbered in the order the triangles first reach them. The
  // edges are found through an open-addressed table (the head is generated on the way to the
  // viewer's first picture, where a tree map of 48000 edges cost tens of milliseconds).
  constexpr std::size_t slots = 1 << 17; // over twice the edge count, a power of two
  std::vector<std::int64_t> keys(slots, -1);
  std::vector<int> ids(slots, 0);
  std::vector<int> edgeOf(std::size_t(kHeadFaces) * 3);
  int e = 0;
  for (int tri = 0; tri < kHeadFaces; ++tri)
    for (int k = 0; k < 3; ++k) {
      const int a = t.HeadFaces[tri][k], b = t.HeadFaces[tri][(k + 1) % 3];
      const int opposite = t.HeadFaces[tri][(k + 2) % 3];
      const int lo = std::min(a, b), hi = std::max(a, b);
      const std::int64_t key = std::int64_t(lo) * kHeadVertices + hi;
      std::size_t slot = std::size_t(std::uint64_t(key) * 0x9E3779B97F4A7C15ULL >> 47);
      while (keys[slot] >= 0 && keys[slot] != key)
        slot = (slot + 1) & (slots - 1);
      if (keys[slot] < 0) {
        keys[slot] = key;
        ids[slot] = e;
        t.HeadLines[e] = {static_cast<int16_t>(lo), static_cast<int16_t>(hi)};
        t.HeadEdgeRecords[e] = {lo, hi, tri, -1, opposite, -1};
        ++e;
      } else {
        t.HeadEdgeRecords[ids[slot]][3] = tri;
        t.HeadEdgeRecords[ids[slot]][5] = opposite;
      }
      edgeOf[std::size_t(tri) * 3 + k] = ids[slot];
    }
  for (int tri = 0; tri < kHeadFaces; ++tri)
    for (int k = 0; k < 3; ++k) {
      const auto& record = t.HeadEdgeRecords[edgeOf[std::size_t(tri) * 3 + k]];
      t.HeadTriAdjacency[tri][k] = record[2] == tri ? record[3] : record[2];
    }
}

void computeNormals(HeadModelTables& t) {
  std::vector<std::array<double, 3>> sum(kHeadVertices, {0.0, 0.0, 0.0});
  for (const auto& f : t.HeadFaces) {
    const Float3 &a = t.HeadVertices[f[0]], &b = t.HeadVertices[f[1]], &c = t.HeadVertices[f[2]];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    for (int k : {0, 1, 2})
      for (int d = 0; d < 3; ++d)
        sum[f[k]][d] += n[d];
  }
  for (int i = 0; i < kHeadVertices; ++i) {
    const double len =
        std::sqrt(sum[i][0] * sum[i][0] + sum[i][1] * sum[i][1] + sum[i][2] * sum[i][2]);
    for (int d = 0; d < 3; ++d)
      t.HeadNormals[i][d] = len > 0 ? static_cast<float>(sum[i][d] / len) : 0.0f;
  }
}

// Laplacian smoothing of the vertex positions over the mesh edges.
void smooth(HeadModelTables& t, int passes, double weight) {
  for (int p = 0; p < passes; ++p) {
    std::vector<std::array<double, 4>> acc(kHeadVertices, {0.0, 0.0, 0.0, 0.0});
    for (const auto& line : t.HeadLines)
      for (int k : {0, 1}) {
        const Float3& o = t.HeadVertices[line[1 - k]];
        auto& a = acc[line[k]];
        a[0] += o[0];
        a[1] += o[1];
        a[2] += o[2];
        a[3] += 1.0;
      }
    for (int i = 0; i < kHeadVertices; ++i)
      for (int d = 0; d < 3; ++d)
        t.HeadVertices[i][d] = static_cast<float>((1.0 - weight) * t.HeadVertices[i][d] +
                                                  weight * acc[i][d] / acc[i][3]);
  }
}

// The position of the direction (theta from +z, phi from +x towards +y) on each surface; the
// nose points along +y.
Float3 surfacePoint(GeneratedModel model, double theta, double phi) {
  const double sx = std::sin(theta) * std::cos(phi), sy = std::sin(theta) * std::sin(phi),
               cz = std::cos(theta);
  double x = 0.080 * sx, y = 0.096 * sy, z = 0.092 * cz;
  const bool brain = model != GeneratedModel::Head && model != GeneratedModel::HeadWithNeck;
  if (model == GeneratedModel::HeadWithNeck) {
    // Below 100 degrees the head narrows into a neck 60 mm across that reaches 0.2 m down.
    const double start = 100.0 / 180.0 * std::numbers::pi;
    if (theta > start) {
      const double s = (theta - start) / (std::numbers::pi - start);
      const double blend = s * s * (3.0 - 2.0 * s);
      x = (1.0 - blend) * x + blend * 0.055 * std::cos(phi) * (1.0 - s * s);
      y = (1.0 - blend) * y + blend * (0.060 * std::sin(phi) * (1.0 - s * s) - 0.015);
      z = (1.0 - blend) * z + blend * (-0.092 - 0.11 * s);
    }
  }
  if (brain) {
    // Cerebrum inside the skull, folded by a pattern of gyri.
    const double fold = 1.0 + 0.03 * std::sin(13.0 * theta) * std::sin(9.0 * phi) +
                        0.015 * std::sin(23.0 * theta + 3.0 * phi);
    x = 0.066 * sx * fold;
    y = 0.084 * sy * fold;
    z = (cz > 0 ? 0.066 : 0.045) * cz * fold + 0.012;
    const bool cerebellum = model == GeneratedModel::BrainWithCerebellum ||
                            model == GeneratedModel::BrainWithCerebellumSmooth;
    if (cerebellum) {
      // A bulge at the back and bottom.
      const double d2 = (sx * sx) + (sy + 0.75) * (sy + 0.75) + (cz + 0.55) * (cz + 0.55);
      const double bump = 0.022 * std::exp(-d2 / 0.12);
      x *= 1.0 + bump / 0.05;
      y -= bump * 0.8;
      z -= bump;
    }
  }
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

} // namespace

HeadModelTables& headModel() {
  static HeadModelTables tables;
  return tables;
}

std::vector<Float3>& sensorModelVertices() {
  static std::vector<Float3> vertices(kHeadVertices, Float3{});
  return vertices;
}

bool readHeadModel(const QString& path, HeadModelTables& tables, QString* error) {
  QFile file(path);
  if (!openForReading(file, error))
    return false;
  const QByteArray bytes = file.read(kHeadModelFileBytes);
  if (bytes.size() != kHeadModelFileBytes) {
    if (error)
      *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  // Faces and lines index the vertices wherever the mesh is drawn or searched; a damaged file can
  // hold any number there, which would be read outside the vertex table. Checked first, so that
  // the tables are decoded in place and stay as they were when the file is refused.
  const auto* start = reinterpret_cast<const uchar*>(bytes.constData());
  constexpr std::size_t vertexBlock = std::size_t(kHeadVertices) * 3 * sizeof(float);
  constexpr std::size_t faceBlock = std::size_t(kHeadFaces) * 3 * sizeof(int16_t);
  if (!indicesInRange(start + vertexBlock, kHeadFaces, 3) ||
      !indicesInRange(start + 2 * vertexBlock + faceBlock, kHeadLines, 2)) {
    if (error)
      *error =
          QStringLiteral("%1 names a vertex outside its %2 vertices").arg(path).arg(kHeadVertices);
    return false;
  }
  // A table moved from has lost its rows.
  tables.HeadVertices.resize(kHeadVertices);
  tables.HeadFaces.resize(kHeadFaces);
  tables.HeadNormals.resize(kHeadVertices);
  tables.HeadLines.resize(kHeadLines);
  tables.HeadTriAdjacency.resize(kHeadFaces);
  tables.HeadEdgeRecords.resize(kHeadLines);
  const uchar* at = start;
  readBlock(at, tables.HeadVertices);
  readBlock(at, tables.HeadFaces);
  readBlock(at, tables.HeadNormals);
  readBlock(at, tables.HeadLines);
  readBlock(at, tables.HeadTriAdjacency);
  readBlock(at, tables.HeadEdgeRecords);
  return true;
}

bool readHeadModelVertices(const QString& path, std::vector<Float3>& vertices, QString* error) {
  QFile file(path);
  if (!openForReading(file, error))
    return false;
  constexpr qint64 vertexBytes = qint64(kHeadVertices) * 3 * sizeof(float);
  const QByteArray bytes = file.read(vertexBytes);
  if (bytes.size() != vertexBytes) {
    if (error)
      *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  vertices.resize(kHeadVertices);
  const auto* at = reinterpret_cast<const uchar*>(bytes.constData());
  readBlock(at, vertices);
  return true;
}

QString headModelHeaderPath(const QString& modelPath) {
  if (!modelPath.contains(QLatin1String(".qmd")))
    return modelPath + QStringLiteral(".h");
  QString header = modelPath;
  return header.replace(QLatin1String(".qmd"), QLatin1String(".h"));
}

bool writeHeadModel(const QString& path, const HeadModelTables& tables, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    QDataStream out(&file);
    prepare(out);
    writeBlock(out, tables.HeadVertices);
    writeBlock(out, tables.HeadFaces);
    writeBlock(out, tables.HeadNormals);
    writeBlock(out, tables.HeadLines);
    writeBlock(out, tables.HeadTriAdjacency);
    writeBlock(out, tables.HeadEdgeRecords);
    if (out.status() == QDataStream::Ok && QVornaShell::commitSaveFile(file)) {
      const QString header = headModelHeaderPath(path);
      if (writeHeader(header, tables))
        return true;
      if (error)
        *error = header;
      return false;
    }
  }
  if (error)
    *error = path;
  return false;
}

const char* generatedModelFileName(GeneratedModel model) {
  switch (model) {
  case GeneratedModel::Head:
    return "QVornaHead.qmd";
  case GeneratedModel::HeadWithNeck:
    return "QVornaHeadNeck.qmd";
  case GeneratedModel::Brain:
    return "QVornaBrain.qmd";
  case GeneratedModel::BrainSmooth:
    return "QVornaBrainSmooth.qmd";
  case GeneratedModel::BrainWithCerebellum:
    return "QVornaBrainC.qmd";
  case GeneratedModel::BrainWithCerebellumSmooth:
    return "QVornaBrainSmoothC.qmd";
  }
  return "";
}

HeadModelTables generateHeadModel(GeneratedModel model) {
  HeadModelTables t;
  t.HeadVertices[0] = surfacePoint(model, 0.0, 0.0);
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kRingVertices; ++s)
      t.HeadVertices[1 + r * kRingVertices + s] =
          surfacePoint(model, std::numbers::pi * (r + 1) / (kRings + 1),
                       2.0 * std::numbers::pi * s / kRingVertices);
  t.HeadVertices[kHeadVertices - 1] = surfacePoint(model, std::numbers::pi, 0.0);
  buildTopology(t);
  if (model == GeneratedModel::BrainSmooth || model == GeneratedModel::BrainWithCerebellumSmooth)
    smooth(t, 12, 0.5);
  computeNormals(t);
  return t;
}

const std::vector<Float3>& BuiltInModelVertices() {
  static const HeadModelTables head = generateHeadModel(GeneratedModel::Head);
  return head.HeadVertices;
}

const std::vector<Float3>& BuiltInModelNormals() {
  static const HeadModelTables head = generateHeadModel(GeneratedModel::Head);
  return head.HeadNormals;
}

} // namespace QVorna3dHelpers
