#pragma once
// Raw EGI header record, shared by frame-major raw files and channel-major TAW files; the raw
// header reader fills in its fields. Copies are independent (value members only).

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct vornaBiosemiHeader;

struct VORNA_EXPORT vornaRawEgisHeader {
  vornaIo::vornaString filePath; // the data readers open this path
  vornaIo::vornaString fileName;
  vornaIo::vornaString directory; // with its trailing separator
  // -1: 32-bit floats (the program's own TAW files). Files of the acquisition software mark
  // the sample type in bits 1-2: 2 int16, 4 float32, 6 float64; an odd version is segmented.
  int32_t version = 0;
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int32_t millisecond = 0;
  int16_t samplingRate = 0; // Hz
  int16_t channelCount = 0;
  int16_t boardGain = 0;
  // A 16-bit value v reads as v x amplifierRange / 2^conversionBits; when either is 0 the
  // stored values are used as they are.
  int16_t conversionBits = 0;
  int16_t amplifierRange = 0;
  int32_t sampleCount = 0;             // samples per channel
  int16_t eventCount = 0;              // event codes, and event values per sample frame
  bool isTaw = false;                  // the file name, lower-cased, contains ".taw"
  vornaIo::vornaStringList eventCodes; // four characters each
  int32_t headerBytes = 0;             // byte offset of the first sample: 36 + 4 x eventCount
  vornaData::vornaDateTime startDateTime;
  std::vector<bool> channelMask;

  // Replaces the record by what ReadRawEgisHeader gives for `path`; its flag and message are
  // dropped.
  void read(vornaIo::vornaString path);
  // Fills the record for a float TAW file holding the signals of an EDF/BDF recording.
  void importBiosemiHeader(vornaBiosemiHeader header);
};

} // namespace vornaFileTypes
