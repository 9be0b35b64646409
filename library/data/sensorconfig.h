#pragma once
// The sensor set (electrode montage) of a recording: per sensor its type, name, raw-file flag,
// reference weight, ocular label and position, with parallel lists for montage sensors that are
// not recorded in the raw file. Read from and written to ".qvcfg" text files and legacy ".vcfg"
// electrode files (sensorconfigfiles.h).

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vornaFileTypes {

// Any other value is accepted and makes save and read do nothing.
enum vornaSensorConfigurationFormat : int32_t {
  vornaSensorConfigDrims = 0, // binary electrode file ".vcfg"
  vornaSensorConfigText = 1,  // tab-separated text file ".qvcfg"
  vornaSensorConfigOwn = 2    // only as an argument of save: the record's SourceFileFormat
};

} // namespace vornaFileTypes

namespace vornaData {

class VORNA_EXPORT vornaSensorConfig {
public:
  // In-raw-file sensors, NSensors entries (rows) each.
  vornaIo::vornaStringList SensorTypes; // "EEG" marks EEG channels
  vornaIo::vornaStringList SensorNames;
  // One entry per sensor row of the source file, both kinds, in file order: "No" for a sensor
  // not in the raw file, anything else for one that is.
  vornaIo::vornaStringList SensorInRawFile;
  std::vector<double> SensorRefWeight;
  vornaIo::vornaStringList SensorOccular; // "HEOG_L", ..., "REOGRef" or any other word
  arma::Mat<double> SensorPosSpher;       // theta, phi (radians), rho
  arma::Mat<double> SensorPosCart;        // x, y, z
  // Sensors not in the raw file, NSensorsNotInRawFile entries (rows) each.
  vornaIo::vornaStringList SensorTypesNotInRawFile;
  vornaIo::vornaStringList SensorNamesNotInRawFile;
  std::vector<double> SensorRefWeightNotInRawFile;
  vornaIo::vornaStringList SensorOccularNotInRawFile;
  arma::Mat<double> SensorPosSpherNotInRawFile;
  arma::Mat<double> SensorPosCartNotInRawFile;
  // Per not-in-raw-file sensor, its row in SensorInRawFile.
  std::vector<int32_t> NotInRawFileIndices;
  vornaIo::vornaString SourceFilePath;
  vornaIo::vornaString SourceFileName;
  vornaIo::vornaString SourcePath; // with its trailing separator
  // Positions among the in-raw-file sensors, -1 when absent.
  int32_t LVEOG_B_Index = -1;
  int32_t LVEOG_T_Index = -1;
  int32_t RVEOG_B_Index = -1;
  int32_t RVEOG_T_Index = -1;
  int32_t HEOG_R_Index = -1;
  int32_t HEOG_L_Index = -1;
  int32_t REOG_RT_Index = -1;
  int32_t REOG_RB_Index = -1;
  int32_t REOG_LT_Index = -1;
  int32_t REOG_LB_Index = -1;
  int32_t REOG_Ref_Index = -1;
  vornaFileTypes::vornaSensorConfigurationFormat SourceFileFormat =
      vornaFileTypes::vornaSensorConfigText;
  int32_t NSensors = 0;
  int32_t NSensorsNotInRawFile = 0;
  double SensorRadius = 0.0; // common sphere radius of an electrode file
  // The text each number of a source text file was written with, by the number's bit pattern
  // (the first text of a value written twice): a save asked for numbers as read gives an
  // untouched value back byte for byte, whatever reordering or subset the record went through.
  std::map<uint64_t, std::string> NumberTexts;

  vornaSensorConfig() = default;
  vornaSensorConfig(const vornaSensorConfig&) = default;
  vornaSensorConfig& operator=(const vornaSensorConfig&) = default;
  ~vornaSensorConfig() = default;

  // No in-raw-file sensor data; the not-in-raw-file lists, paths and counts are not looked at.
  bool isEmpty() const;
  // Sets the three path members and the format from the extension: true (format 1) for
  // ".qvcfg", false (format 0) for anything else, a path without a dot included.
  bool setSourceFilePath(vornaIo::vornaString path);
  // Replaces the in-raw-file lists, positions and format without checking them against each
  // other; NSensors becomes the number of names.
  void setParameters(vornaIo::vornaStringList names, vornaIo::vornaStringList types,
                     vornaIo::vornaStringList occular, std::vector<double> refWeights,
                     vornaIo::vornaStringList inRawFile, arma::Mat<double> posSpher,
                     arma::Mat<double> posCart,
                     vornaFileTypes::vornaSensorConfigurationFormat format);
  // A copy holding only the in-raw-file sensors at the listed 0-based positions (order and
  // repetitions do not matter). Ocular indices follow their sensors; one whose sensor is
  // dropped reads -1. The not-in-raw-file sensors are kept.
  vornaSensorConfig getSubSet(std::vector<int> keep) const;
  // Names of the sensors whose type is exactly "EEG", in order.
  vornaIo::vornaStringList getEegChannelLabels() const;
  // Moves the in-raw-file sensor at `position` to the end of the not-in-raw-file lists and
  // recomputes the Cartesian positions on the sphere of the first remaining sensor of each kind.
  // An invalid position, or the last in-raw-file sensor, raises std::out_of_range
  // "Mat::operator(): index out of bounds" and changes nothing.
  void removeReference(int position);

  // Writes the configuration to path (SourceFilePath when empty) in `format` (the record's own
  // with format 2). False with *message on failure; nothing is written when the record's lists
  // do not match its raw-file flags. With shortestNumbers the text file holds each number in
  // the shortest form that reads back to the same value (what an editor's user typed stays as
  // typed) instead of 17 significant digits; with numbersAsRead a value NumberTexts holds is
  // written with its text there. The electrode file is binary either way.
  bool save(vornaIo::vornaString* message, vornaIo::vornaString path,
            vornaFileTypes::vornaSensorConfigurationFormat format, bool shortestNumbers = false,
            bool numbersAsRead = false);
  // Replaces the record by what its SourceFilePath holds in SourceFileFormat. Returns the
  // reader's error flag: true means failure (*message says why).
  bool read(vornaIo::vornaString* message);
};

} // namespace vornaData
