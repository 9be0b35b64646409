// Vivologic header reader: time of day, recording length and the chain of tagged records.

#include "formats/vivologicheader.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "formats/formatfilesize.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace vornaFileTypes {

namespace {

constexpr int64_t kFirstRecord = 12;
constexpr std::size_t kBlockBytes = 150;

vornaIo::vornaString number(uint32_t v) { return vornaIo::vornaString(std::to_string(v)); }

void openSlot(vornaVivologicHeader& h) {
  h.recordTags.push_back({});
  h.recordNext.push_back(0);
  h.recordLength.push_back(0);
  h.recordBlocks.push_back({});
  h.recordNames.push_back({});
  h.recordBlockWord.push_back(0);
  h.recordLengthRest.push_back(0);
  h.recordSpare.push_back(0);
  h.recordRates.push_back(0.0);
}

// Reads the record at `at` into slot m.
void readRecord(vornaIo::vornaFile& f, int64_t at, vornaVivologicHeader& h, std::size_t m) {
  f.seek(at);
  std::vector<char> tag(4);
  f >> &tag;
  h.recordTags[m] = vornaIo::vornaString(tag.data(), 4);
  f >> h.recordNext[m];
  f >> h.recordLength[m];
  std::vector<char> block(kBlockBytes, 0);
  f >> &block;
  h.recordBlocks[m] = vornaIo::vornaString(block.data(), static_cast<int>(kBlockBytes));
  h.recordNames[m] =
      vornaIo::vornaString(std::string(block.data(), strnlen(block.data(), kBlockBytes)));
  const unsigned char* w = reinterpret_cast<const unsigned char*>(block.data()) + 100;
  h.recordBlockWord[m] = static_cast<int>(uint32_t{w[0]} | uint32_t{w[1]} << 8 |
                                          uint32_t{w[2]} << 16 | uint32_t{w[3]} << 24);
  // In 32-bit arithmetic, wrapping as the stored words do: their difference may not fit an int.
  h.recordLengthRest[m] = static_cast<int>(static_cast<uint32_t>(h.recordLength[m]) -
                                           static_cast<uint32_t>(h.recordBlockWord[m]));
}

} // namespace

vornaVivologicHeader ReadVivologicHeader(vornaIo::vornaString path) {
  vornaVivologicHeader h;
  h.filePath = path;
  vornaIo::vornaFile f(path);
  if (!f.open(std::ios_base::in))
    vornaIo::throwText("Unable to open file for reading!");
  const int64_t fileSize = formatFileSize(path);

  // The time of day is packed as in the MS-DOS file system: hours, minutes, seconds / 2.
  f.seek(28);
  unsigned char b0 = 0, b1 = 0;
  f >> b0 >> b1;
  const uint32_t word = b0 + 256u * b1;
  h.timeHour = word >> 11;
  h.timeMinute = (word >> 5) & 0x3F;
  h.timeSecond = (word & 0x1F) * 2;
  h.timeText = number(h.timeHour) + ":" + number(h.timeMinute) + ":" + number(h.timeSecond);

  f.seek(36);
  f >> h.lengthMs;
  const double hours = h.lengthMs / 1000.0 / 60.0 / 60.0;
  h.lengthHours = static_cast<uint32_t>(std::floor(hours));
  const double minutes = (hours - h.lengthHours) * 60.0;
  h.lengthMinutes = static_cast<uint32_t>(std::floor(minutes));
  const double seconds = (minutes - h.lengthMinutes) * 60.0;
  h.lengthSeconds = static_cast<uint32_t>(std::floor(seconds));
  h.lengthMillis =
      h.lengthMs - (h.lengthHours * 3600 + h.lengthMinutes * 60 + h.lengthSeconds) * 1000;
  h.lengthMsCopy = h.lengthMs;
  h.lengthText = number(h.lengthHours) + ":" + number(h.lengthMinutes) + ":" +
                 number(h.lengthSeconds) + ":" + number(h.lengthMillis);

  // Walk the chain. Every offset must lie inside the file and be visited once: a chain that
  // leads back to a record already read would never end.
  std::set<int64_t> visited;
  int64_t at = kFirstRecord;
  std::size_t m = 0;
  openSlot(h);
  while (true) {
    if (at < 0 || at + 12 > fileSize) {
      f.close();
      vornaIo::throwText("a record offset of the Vivologic file lies outside the file!");
    }
    if (!visited.insert(at).second) {
      f.close();
      vornaIo::throwText("the record chain of the Vivologic file runs in a loop!");
    }
    readRecord(f, at, h, m);
    at = h.recordNext[m];
    if (h.recordTags[m].narrow == "_VAL") {
      const double rate = std::floor(double(h.recordLength[m]) / double(h.lengthMs) * 1000.0) * 0.5;
      h.recordRates[m] = rate;
      if (rate != 0.0) {
        h.channelNames.push_back(h.recordNames[m]);
        h.channelRates.push_back(rate);
        h.channelRecords.push_back(static_cast<int>(m));
      }
      if (at == 0)
        break;
      ++m;
      openSlot(h);
    } else if (at == 0) {
      break;
    }
  }
  f.close();
  return h;
}

void vornaVivologicHeader::read(vornaIo::vornaString path) { *this = ReadVivologicHeader(path); }

} // namespace vornaFileTypes
