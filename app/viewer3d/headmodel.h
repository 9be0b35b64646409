#pragma once
// Head-model meshes: the six program-wide mesh tables, the ".qmd" file (big-endian, Qt data
// stream version 11, each table component-major; always 2,304,048 bytes) with the C header the
// writer puts beside it, and the generator of the models the program installs (one UV-sphere
// topology of 160 x 100 rings and two poles, counter-clockwise seen from outside).

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace QVorna3dHelpers {

inline constexpr int kHeadVertices = 16002;
inline constexpr int kHeadFaces = 32000;
inline constexpr int kHeadLines = 48000;
inline constexpr qint64 kHeadModelFileBytes = 2304048;

using Float3 = std::array<float, 3>;

struct HeadModelTables {
  std::vector<Float3> HeadVertices = std::vector<Float3>(kHeadVertices, Float3{});
  std::vector<std::array<int16_t, 3>> HeadFaces =
      std::vector<std::array<int16_t, 3>>(kHeadFaces, std::array<int16_t, 3>{});
  std::vector<Float3> HeadNormals = std::vector<Float3>(kHeadVertices, Float3{});
  std::vector<std::array<int16_t, 2>> HeadLines =
      std::vector<std::array<int16_t, 2>>(kHeadLines, std::array<int16_t, 2>{});
  std::vector<std::array<int32_t, 3>> HeadTriAdjacency =
      std::vector<std::array<int32_t, 3>>(kHeadFaces, std::array<int32_t, 3>{});
  std::vector<std::array<int32_t, 6>> HeadEdgeRecords =
      std::vector<std::array<int32_t, 6>>(kHeadLines, std::array<int32_t, 6>{});
};

// The program-wide tables (zero until a model is read) and the sensor-model vertices.
HeadModelTables& headModel();
std::vector<Float3>& sensorModelVertices();

// Reads a model file into `tables`; false (with `error`) when it cannot be opened or is not
// exactly kHeadModelFileBytes long, or when a face or line names a vertex outside the vertex
// table: the tables are then left as they were.
bool readHeadModel(const QString& path, HeadModelTables& tables, QString* error = nullptr);
// Reads the vertex block only.
bool readHeadModelVertices(const QString& path, std::vector<Float3>& vertices,
                           QString* error = nullptr);
// Writes the model file and its C header (headerPath); false with the failing path in `error`.
bool writeHeadModel(const QString& path, const HeadModelTables& tables, QString* error = nullptr);
// The model path with ".qmd" replaced by ".h"; a path without ".qmd" gets ".h" appended, so the
// header never overwrites the model.
QString headModelHeaderPath(const QString& modelPath);

// The installed models, by file name.
enum class GeneratedModel {
  Head,
  HeadWithNeck,
  Brain,
  BrainSmooth,
  BrainWithCerebellum,
  BrainWithCerebellumSmooth
};
HeadModelTables generateHeadModel(GeneratedModel model);
const char* generatedModelFileName(GeneratedModel model);
inline constexpr GeneratedModel kGeneratedModels[6] = {GeneratedModel::Head,
                                                       GeneratedModel::HeadWithNeck,
                                                       GeneratedModel::Brain,
                                                       GeneratedModel::BrainSmooth,
                                                       GeneratedModel::BrainWithCerebellum,
                                                       GeneratedModel::BrainWithCerebellumSmooth};

// The reference surface of the sensor search and the cover: the generated head.
const std::vector<Float3>& BuiltInModelVertices();
const std::vector<Float3>& BuiltInModelNormals();

} // namespace QVorna3dHelpers
