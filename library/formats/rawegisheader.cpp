// The raw EGI header record's own operations: re-reading and filling from an EDF/BDF header.

#include "formats/rawegisheader.h"

#include "formats/biosemiheader.h"
#include "formats/rawegisfile.h"

namespace vornaFileTypes {

void vornaRawEgisHeader::read(vornaIo::vornaString path) {
  // Both are dropped after the call, so a caller that must know whether the read failed has to
  // call ReadRawEgisHeader itself.
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadRawEgisHeader(&error, &message, path);
}

void vornaRawEgisHeader::importBiosemiHeader(vornaBiosemiHeader header) {
  filePath = header.filePath;
  fileName = header.fileName;
  directory = header.directory;
  // Stands for 32-bit float samples; conversionBits and amplifierRange are zeroed below to match,
  // so the values are used unscaled.
  version = -1;
  const vornaData::vornaDateTime& t = header.startDateTime;
  year = static_cast<int16_t>(t.year);
  month = static_cast<int16_t>(t.month);
  day = static_cast<int16_t>(t.day);
  hour = static_cast<int16_t>(t.hour);
  minute = static_cast<int16_t>(t.minute);
  second = static_cast<int16_t>(t.second);
  millisecond = t.msec;
  samplingRate = static_cast<int16_t>(static_cast<int32_t>(header.samplingRate));
  channelCount = static_cast<int16_t>(header.channelCount);
  boardGain = 0;
  conversionBits = 0;
  amplifierRange = 0;
  sampleCount = header.sampleCount;
  eventCount = 0;
  isTaw = true;
  // Still the length of the EDF/BDF header; WriteRawEgisHeader returns the record with the new
  // file's own length.
  headerBytes = header.headerBytes;
  startDateTime = header.startDateTime;
  // A count of -1 cast directly to size_t would ask for a gigantic mask.
  channelMask.assign(static_cast<std::size_t>(channelCount > 0 ? channelCount : 0), true);
}

} // namespace vornaFileTypes
