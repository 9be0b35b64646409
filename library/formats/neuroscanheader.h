#pragma once
// Neuroscan CNT header records and event table. No reader fills them (see neuroscanfile.h):
// they exist because data sets and the program's plotted-data records hold them. Copies are
// independent (value members only).

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

// One channel's electrode block; its fields are not read or written by any operation.
struct VORNA_EXPORT vornaNeuroscanChannelHeader {
  char label[10] = {};
  int16_t reference = 0;
  float baseline = 0.0f;
  float sensitivity = 0.0f;
  float calibration = 0.0f;
};

// One event of the event table; its fields are not read or written by any operation.
struct VORNA_EXPORT vornaNeuroscanEventTag {
  uint16_t stimulusType = 0;
  uint8_t keyboard = 0;
  uint8_t keypad = 0;
  int32_t offset = 0;
};

struct VORNA_EXPORT vornaNeuroscanEventTable {
  int8_t code = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  std::vector<vornaNeuroscanEventTag> tags;
};

// The recording's set-up block; its layout is not used by any operation.
struct VORNA_EXPORT vornaNeuroscanSetupBlock {
  char revision[12] = {};
  int32_t nextFile = 0;
  int32_t previousFile = 0;
  int16_t channelCount = 0;
  uint16_t rate = 0;
  int32_t sampleCount = 0;
  int32_t eventTablePosition = 0;
};

struct VORNA_EXPORT vornaNeuroscanHeader {
  vornaIo::vornaString text1;
  vornaIo::vornaString text2;
  vornaIo::vornaString text3;
  vornaIo::vornaString text4;
  vornaNeuroscanSetupBlock setupBlock;
  std::vector<vornaNeuroscanChannelHeader> channelHeaders;
  vornaNeuroscanEventTable eventTable;
  int32_t trailerValue = 0;
  arma::Col<double> values;

  // Replaces every field by that of a default header; the path is not opened.
  void read(vornaIo::vornaString path);
};

} // namespace vornaFileTypes
