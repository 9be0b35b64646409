#pragma once
// Vivologic recording header record and its reader: a time of day and a recording length at
// fixed offsets, then a chain of tagged records whose "_VAL" records are the channels. All
// numbers are little-endian. Copies are independent (value members only).

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaVivologicHeader {
  vornaIo::vornaString filePath;
  vornaIo::vornaString timeText; // "h:m:s", no leading zeros
  uint32_t timeHour = 0;
  uint32_t timeMinute = 0;
  uint32_t timeSecond = 0;
  uint32_t lengthMs = 0; // recording length, milliseconds
  uint32_t lengthHours = 0;
  uint32_t lengthMinutes = 0;
  uint32_t lengthSeconds = 0;
  uint32_t lengthMillis = 0;
  uint32_t lengthMsCopy = 0;
  vornaIo::vornaString lengthText; // "h:m:s:ms"
  // One entry per record slot.
  vornaIo::vornaStringList recordTags;
  std::vector<int> recordNext;
  std::vector<int> recordLength;
  vornaIo::vornaStringList recordBlocks; // 150 bytes each
  vornaIo::vornaStringList recordNames;
  std::vector<int> recordBlockWord;
  std::vector<int> recordLengthRest;
  std::vector<int> recordSpare;
  std::vector<double> recordRates; // Hz, "_VAL" records only
  // One entry per channel.
  vornaIo::vornaStringList channelNames;
  std::vector<double> channelRates; // Hz
  std::vector<int> channelRecords;

  // Replaces the record by what ReadVivologicHeader gives for `path`.
  void read(vornaIo::vornaString path);
};

// Reads the header of the Vivologic file at `path`. Throws "Unable to open file for reading!"
// when it cannot be opened, and a text when a record offset of the chain lies outside the file
// or the chain runs in a loop.
VORNA_EXPORT vornaVivologicHeader ReadVivologicHeader(vornaIo::vornaString path);

} // namespace vornaFileTypes
