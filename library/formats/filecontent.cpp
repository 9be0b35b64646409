// Telling a data file's kind by its content.
#include "formats/filecontent.h"

#include "formats/biosemiheaderfile.h"
#include "formats/egisbinary.h"
#include "formats/egissessionfile.h"
#include "formats/formatfilesize.h"
#include "formats/rawegisfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace vornaFileTypes {

namespace {

// The thirteen fields are 16-bit words starting at byte 104, so the last one ends at 104 + 2 * 13
// = 130.
constexpr int64_t kSessionFixedBytes = 130; // up to and including the thirteen session fields
constexpr int64_t kRawFixedBytes = 36;      // before the event codes
constexpr int64_t kApproximationWords = 11;

// Each test looks at the first bytes before it hands the file to a reader, which would report
// every file of another kind as a failure of its own.

bool isEdfBdf(const vornaIo::vornaString& path, const unsigned char* head, int64_t size) {
  // The identification field: "0" for EDF, byte 255 and "BIOSEMI" for BDF.
  if (size < 256 ||
      (std::memcmp(head, "0       ", 8) != 0 && std::memcmp(head, "\377BIOSEMI", 8) != 0))
    return false;
  bool error = false;
  vornaIo::vornaString message;
  ReadBiosemiHeader(&error, &message, path);
  return !error;
}

// Compares the cheap fields in head with the file size first, and only then parses the category
// blocks through ReadEgisHeader. A match needs the size to come out exactly, so one extra trailing
// byte already rejects the file.
bool isEgiSession(const vornaIo::vornaString& path, const unsigned char* head, int64_t size) {
  if (size < kSessionFixedBytes)
    return false;
  const int64_t headerBytes = EgisBinary::getI16(head + 6);
  const int64_t categories = EgisBinary::getI16(head + 104 + 2 * 7);
  const int64_t channels = EgisBinary::getI16(head + 104 + 2 * 8);
  // The header must have room for 2 bytes per category and 4 per channel beyond the fixed fields,
  // and must itself fit in the file.
  if (headerBytes < kSessionFixedBytes + 2 * categories + 4 * channels || headerBytes > size ||
      categories < 1 || channels < 1)
    return false;
  bool error = false;
  vornaIo::vornaString message;
  const vornaEgisHeader h = ReadEgisHeader(&error, &message, path);
  if (error)
    return false;
  const int64_t width = h.version == -1 ? 4 : 2;
  // The sum is kept in 64 bits, and negative counts add nothing. With a 1024-byte header, 129
  // channels, 16-bit data and categories of 10 trials x 250 samples and 5 x 100, it gives 1024 +
  // 645000 + 129000 = 775024.
  int64_t bytes = h.headerBytes;
  for (std::size_t j = 0; j < h.categoryTrialCounts.size(); ++j)
    bytes += int64_t{std::max<int16_t>(0, h.categoryTrialCounts[j])} * channels *
             std::max<int16_t>(0, h.categoryPointCounts.at(j)) * width;
  return bytes == size;
}

bool isEgiRaw(const vornaIo::vornaString& path, const unsigned char* head, int64_t size) {
  if (size < kRawFixedBytes)
    return false;
  EgisBinary::Kind kind{};
  std::string why;
  if (!EgisBinary::rawKind(EgisBinary::getI32(head), &kind, &why))
    return false;
  const int64_t channels = EgisBinary::getI16(head + 22);
  const int64_t samples = EgisBinary::getI32(head + 30);
  const int64_t events = EgisBinary::getI16(head + 34);
  if (channels < 1 || samples < 1 || events < 0)
    return false;
  // Each event takes a 4-byte code in the header and then one value per sample beside the
  // channels. For 64 channels, 2 events, 1000 samples and a width of 2 that is 36 + 8 + 66 * 1000
  // * 2 = 132044.
  const int64_t expected =
      kRawFixedBytes + 4 * events + (channels + events) * samples * EgisBinary::width(kind);
  if (expected != size)
    return false;
  bool error = false;
  vornaIo::vornaString message;
  const vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, path);
  return !error && RawEgisSamplesInFile(h, &message);
}

// No signature is compared here; only the word ranges and the size equation decide. Offset 22, 2
// channels, 100 points and 3 trials need 22 + 4 * 600 = 2422 bytes. Zero trials pass when the file
// ends at the offset.
bool isDrimsApproximation(const unsigned char* head, int64_t size) {
  if (size < 2 * kApproximationWords)
    return false;
  const auto word = [head](int i) { return int64_t{EgisBinary::getI16(head + 2 * i)}; };
  const int64_t offset = word(1), channels = word(3), points = word(4), trials = word(5),
                rate = word(6);
  return offset >= 2 * kApproximationWords && channels >= 1 && points >= 1 && trials >= 0 &&
         rate >= 1 && offset + 4 * channels * points * trials == size;
}

} // namespace

vornaFileFormat ExactFileFormatOfContent(const vornaIo::vornaString& path) {
  const int64_t size = formatFileSize(path);
  if (size <= 0)
    return vornaFormatUnknown;
  BiosemiRawFile file;
  if (!file.openRead(path))
    return vornaFormatUnknown;
  // A file shorter than the buffer leaves zeros in the tail, so each test checks size before it
  // reads its fields.
  unsigned char head[kSessionFixedBytes] = {};
  const int64_t n = std::min<int64_t>(size, kSessionFixedBytes);
  if (!file.readAt(0, head, static_cast<std::size_t>(n)))
    return vornaFormatUnknown;
  if (isEdfBdf(path, head, size))
    return vornaFormatEdfBdf;
  if (isEgiSession(path, head, size))
    return vornaFormatEgiSession;
  if (isEgiRaw(path, head, size))
    return vornaFormatEgiRaw;
  // Comes last because it has the least to go on; the first test that matches decides the result.
  if (isDrimsApproximation(head, size))
    return vornaFormatDrimsApproximation;
  return vornaFormatUnknown;
}

} // namespace vornaFileTypes
