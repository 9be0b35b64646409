// Reading and writing DRIMS electrode configuration files (".vcfg").
#include "formats/drimselectrodes.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "data/sensorpositions.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

// Each sensor takes two float32 values and one label, 8 + 6 = 14 bytes, so a file of 32 sensors
// needs 6 + 32 * 14 = 454 bytes.
constexpr int64_t kLabelBytes = 6;
constexpr int64_t kDrimselectrodesHeaderBytes = 6; // int16 count + float32 radius
// Applied by ReadDrimsSensorConfiguration only; ReadDrimsEConfig accepts any non-negative 16-bit
// count that the file size supports.
constexpr int kMaxSensors = 2000;

// Bytes a file of n sensors needs: header, two float32 per sensor and the labels.
int64_t bytesNeeded(int64_t n) { return kDrimselectrodesHeaderBytes + n * (8 + kLabelBytes); }

// QFileInfo gives 0 for a file that does not exist, which is less than the header needs, so the
// size checks then fail as well.
int64_t fileSize(const vornaIo::vornaString& path) { return QFileInfo(path.toQString()).size(); }

// The contents after the count, read in one piece so that a failure leaves nothing half-filled.
struct Body {
  float radius = 0.0f;
  std::vector<float> first, second;
  std::vector<char> labels;
};

// The vector sizes tell the stream how much to read, so they are set first, and n must have passed
// the file size check before. The read order is the file's layout. After a false result the body
// may be partly filled and is not to be used.
bool readBody(vornaIo::vornaFile& file, int64_t n, Body* body) {
  body->first.resize(static_cast<std::size_t>(n));
  body->second.resize(static_cast<std::size_t>(n));
  body->labels.resize(static_cast<std::size_t>(n * kLabelBytes));
  file >> body->radius;
  file >> &body->first >> &body->second >> &body->labels;
  return !file.fail();
}

} // namespace

vornaData::vornaSensorConfig ReadDrimsSensorConfiguration(bool* error,
                                                          vornaIo::vornaString* message,
                                                          vornaIo::vornaString path) {
  *error = false;
  *message = vornaIo::vornaString();
  vornaData::vornaSensorConfig c;
  c.SourceFilePath = path;
  vornaIo::vornaString directory;
  c.SourceFileName = vornaIo::SepFilePath(&directory, path);
  c.SourcePath = directory;
  c.SourceFileFormat = vornaSensorConfigDrims;
  // Captures the configuration by reference and returns its state at the time of the call: the
  // source fields are set in each failure, NSensors only once the count has been read.
  auto fail = [&](const char* text) {
    *error = true;
    message->narrow = text;
    return c;
  };

  if (path.narrow.empty() && path.wide.empty())
    return fail("Error in ReadDrimsSensorConfiguration: filepath string is empty!");
  vornaIo::vornaFile file(path);
  if (!file.checkRead(message)) {
    *error = true;
    return c;
  }
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in))
    return fail("Error in ReadDrimsSensorConfiguration: file could not be opened - check file "
                "existence and permissions!");

  const char* const corrupt = "Error in ReadDrimsSensorConfiguration: file seems corrupt or of a "
                              "file format other than expected!";
  short count = 0;
  file >> count;
  if (file.fail())
    return fail(corrupt);
  c.NSensors = count;
  // The unsigned view folds the negative case into the upper limit: a stored -1 becomes 65535 and
  // is refused by the comparison with 2000.
  const int64_t n = static_cast<uint16_t>(count);
  if (n > kMaxSensors || bytesNeeded(n) > fileSize(path))
    return fail(corrupt);
  Body body;
  if (!readBody(file, n, &body))
    return fail(corrupt);
  file.close();

  // Works on a copy made after the last check that can fail, so sensor data does not appear in a
  // configuration returned with an error.
  vornaData::vornaSensorConfig result = c;
  result.SensorRadius = body.radius;
  result.SensorPosSpher.set_size(static_cast<arma::uword>(n), 3);
  for (arma::uword j = 0; j < static_cast<arma::uword>(n); ++j) {
    result.SensorPosSpher(j, 0) = body.first[j];
    result.SensorPosSpher(j, 1) = body.second[j];
    result.SensorPosSpher(j, 2) = body.radius;
    result.SensorInRawFile.push_back(vornaIo::vornaString("Yes"));
    result.SensorOccular.push_back(vornaIo::vornaString("0"));
    result.SensorRefWeight.push_back(0.0);
    result.SensorTypes.push_back(vornaIo::vornaString("EEG"));
  }
  // Needs the complete spherical matrix, so it has to follow the loop above.
  result.SensorPosCart = vornaMath::Sphere2CartD(result.SensorPosSpher, static_cast<int>(n), 2,
                                                 result.SensorRadius, 1);
  for (int64_t j = 0; j < n; ++j) {
    std::string name(kLabelBytes, ' ');
    for (int64_t k = 0; k < kLabelBytes; ++k)
      name[k] = body.labels[k * n + j];
    result.SensorNames.push_back(vornaIo::vornaString(name));
  }
  return result;
}

// Outputs are written only after everything has been read, so they keep their values on failure.
// The result 0 stands for a failure as well as for a file with no sensors.
int ReadDrimsEConfig(float* radius, arma::Mat<double>* positions, std::valarray<char>* labels,
                     vornaIo::vornaString path) {
  if (path.narrow.empty() && path.wide.empty())
    return 0;
  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in))
    return 0;
  short count = 0;
  file >> count;
  if (file.fail() || count < 0 || bytesNeeded(count) > fileSize(path))
    return 0;
  Body body;
  if (!readBody(file, count, &body))
    return 0;
  file.close();

  *radius = body.radius;
  positions->set_size(static_cast<arma::uword>(count), 2);
  for (arma::uword j = 0; j < static_cast<arma::uword>(count); ++j) {
    (*positions)(j, 0) = body.first[j];
    (*positions)(j, 1) = body.second[j];
  }
  // The labels are handed over in their stored order, not grouped by sensor. SaveDrimsEConfig
  // writes them in that same order, so they can be passed on unchanged.
  labels->resize(body.labels.size());
  for (std::size_t i = 0; i < body.labels.size(); ++i)
    (*labels)[i] = body.labels[i];
  return count;
}

// Unsuitable arguments throw, even with an empty path, because they are checked first. Path and
// file problems are only reported as debug output, and the function then returns normally.
void SaveDrimsEConfig(vornaIo::vornaString path, arma::Mat<double> positions, int count,
                      float radius, std::valarray<char>* labels) {
  if (count < 0 || count > std::numeric_limits<short>::max())
    throw std::invalid_argument("SaveDrimsEConfig: the sensor count does not fit 16 bits");
  const std::size_t n = static_cast<std::size_t>(count);
  const std::size_t labelBytes = n * kLabelBytes;
  if (labelBytes > 0 && (labels == nullptr || labels->size() < labelBytes))
    throw std::out_of_range("SaveDrimsEConfig: fewer label bytes than 6 per sensor");
  // Every value is taken before the file is opened, so a matrix too small leaves any existing
  // file as it was.
  std::vector<float> first(n), second(n);
  for (std::size_t j = 0; j < n; ++j) {
    first[j] = static_cast<float>(positions(j, 0));
    second[j] = static_cast<float>(positions(j, 1));
  }
  std::vector<char> bytes(labelBytes);
  for (std::size_t i = 0; i < labelBytes; ++i)
    bytes[i] = (*labels)[i];

  // Prints the path after the text, converting the wide form if the narrow one is empty.
  const auto report = [&](const char* text) {
    vornaSys::debugOutput(text);
    vornaSys::debugOutput(path.narrow.empty() ? path.w2c().narrow : path.narrow);
    vornaSys::debugOutput("\n");
  };
  if (path.narrow.empty() && path.wide.empty()) {
    report("Error in SaveDrimsEConfig: filepath string is empty!");
    return;
  }
  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  if (!file.openReplacing()) {
    report("Error in SaveDrimsEConfig: failed to open file for writing: ");
    return;
  }
  // The operand types fix the layout: without the cast the count would go out as an int instead of
  // the 16-bit value both readers expect.
  file << static_cast<short>(count) << radius << first << second << bytes;
  // A failed write leaves the old file.
  if (!file.commit())
    report("Error in SaveDrimsEConfig: failed to write file: ");
}

void SaveDrimsEConfig(vornaData::vornaSensorConfig) { vornaIo::throwText("needs to be written!"); }

void SaveDrimsSensorConfiguration(vornaIo::vornaString, vornaData::vornaSensorConfig) {}

} // namespace vornaFileTypes
