// Raw EGI files: header reader and writer, time windows of the sample frames, signal list.

#include "formats/rawegisfile.h"

#include "core/vornadebug.h"
#include "formats/biosemirawfile.h"
#include "formats/egisbinary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

constexpr int kFixedHeaderBytes = 36;

void report(bool* error, vornaString* message, const vornaString& text) {
  vornaIo::vornaDebug() << text;
  if (error != nullptr)
    *error = true;
  if (message != nullptr)
    message->append(text);
}

bool isTawName(const vornaString& path) {
  vornaString dir;
  const vornaString name = vornaIo::SepFilePath(&dir, path);
  return vornaIo::vornaToLower(name.narrow.empty() ? name.w2c().narrow : name.narrow)
             .find(".taw") != std::string::npos;
}

// A window in seconds as frame positions, truncated toward zero in double precision.
bool windowFrames(const vornaRawEgisHeader& h, double from, double to, int64_t* first,
                  int64_t* count) {
  const double a = from * h.samplingRate;
  const double b = h.samplingRate * to;
  if (!std::isfinite(a) || !std::isfinite(b))
    return false;
  *first = static_cast<int64_t>(a);
  const int64_t end = static_cast<int64_t>(b);
  *count = end - *first;
  return *first >= 0 && *count >= 0;
}

// Frames [first, first + count) of the file, read in chunks; `take(frameBytes, k, n)` gets n
// whole frames starting at frame first + k. False on a short read.
template <class Take>
bool forFrames(const BiosemiRawFile& file, int64_t headerBytes, int64_t frameBytes, int64_t first,
               int64_t count, Take take) {
  const int64_t perChunk =
      std::max<int64_t>(1, (int64_t{1} << 20) / std::max<int64_t>(1, frameBytes));
  std::vector<unsigned char> buffer;
  for (int64_t k = 0; k < count; k += perChunk) {
    const int64_t n = std::min(perChunk, count - k);
    buffer.resize(static_cast<std::size_t>(n * frameBytes));
    if (!file.readAt(headerBytes + (first + k) * frameBytes, buffer.data(), buffer.size()))
      return false;
    take(buffer.data(), k, n);
  }
  return true;
}

// Opens the header's file and checks that it holds the frames of the window. On failure the
// reason is reported and false returned.
bool openWindow(bool* error, vornaString* message, const vornaRawEgisHeader& h, double from,
                double to, BiosemiRawFile* file, EgisBinary::Kind* kind, int64_t* first,
                int64_t* count) {
  if (!file->openRead(h.filePath)) {
    report(error, message,
           vornaString("error in ReadRawEgisData - file:") + h.filePath +
               "could not be opened for reading.");
    return false;
  }
  std::string why;
  if (!EgisBinary::rawKind(h.version, kind, &why)) {
    report(error, message,
           vornaString("error in ReadRawEgisData - file:") + h.filePath + ": " + why.c_str());
    return false;
  }
  const int64_t frameValues = int64_t{h.channelCount} + int64_t{h.eventCount};
  if (h.channelCount < 0 || h.eventCount < 0 || h.headerBytes < 0 ||
      !windowFrames(h, from, to, first, count)) {
    report(error, message,
           vornaString("error in ReadRawEgisData: the window ") + vornaString::fromNum(from) +
               " .. " + vornaString::fromNum(to) + " s or the header's counts are not valid.");
    return false;
  }
  const int64_t frameBytes = frameValues * EgisBinary::width(*kind);
  const int64_t size = file->size();
  if (*count > 0 && (frameBytes <= 0 || *first + *count > (size - h.headerBytes) / frameBytes)) {
    report(error, message,
           vornaString("error in ReadRawEgisData - file:") + h.filePath +
               ": the requested samples lie beyond the end of the file.");
    return false;
  }
  return true;
}

} // namespace

vornaRawEgisHeader ReadRawEgisHeader(bool* error, vornaString* message, vornaString path) {
  *error = false;
  vornaRawEgisHeader h;
  h.filePath = path;
  h.isTaw = isTawName(path);

  BiosemiRawFile file;
  if (!file.openRead(path)) {
    vornaIo::vornaDebug() << "error in ReadRawEgisHeader - file:\n"
                          << path << "could not be opened for reading.\n";
    *error = true;
    message->append(vornaString("error in ReadRawEgisHeader - file:\n\n") + path +
                    "\n\ncould not be opened for reading.\n");
    return h;
  }
  const auto fail = [&](const std::string& why) {
    report(error, message,
           vornaString("error in ReadRawEgisHeader - file:\n") + path + "\n" + why.c_str() + "\n");
  };

  unsigned char b[kFixedHeaderBytes];
  if (!file.readAt(0, b, sizeof b)) {
    fail("the file ends inside its header.");
    return h;
  }
  h.version = EgisBinary::getI32(b);
  h.year = EgisBinary::getI16(b + 4);
  h.month = EgisBinary::getI16(b + 6);
  h.day = EgisBinary::getI16(b + 8);
  h.hour = EgisBinary::getI16(b + 10);
  h.minute = EgisBinary::getI16(b + 12);
  h.second = EgisBinary::getI16(b + 14);
  h.millisecond = EgisBinary::getI32(b + 16);
  h.startDateTime.setDate(h.year, h.month, h.day);
  h.startDateTime.setTime(h.hour, h.minute, h.second, h.millisecond);
  h.samplingRate = EgisBinary::getI16(b + 20);
  h.channelCount = EgisBinary::getI16(b + 22);
  h.boardGain = EgisBinary::getI16(b + 24);
  h.conversionBits = EgisBinary::getI16(b + 26);
  h.amplifierRange = EgisBinary::getI16(b + 28);
  h.sampleCount = EgisBinary::getI32(b + 30);
  h.eventCount = EgisBinary::getI16(b + 34);

  EgisBinary::Kind kind{};
  std::string why;
  if (!EgisBinary::rawKind(h.version, &kind, &why)) {
    fail(why + ".");
    return h;
  }
  if (h.channelCount < 0 || h.eventCount < 0 || h.sampleCount < 0) {
    fail("negative channel, event or sample count.");
    return h;
  }
  h.channelMask.assign(static_cast<std::size_t>(h.channelCount), true);

  const int64_t codeBytes = 4 * int64_t{h.eventCount};
  if (file.size() < kFixedHeaderBytes + codeBytes) {
    fail("the file ends inside its event codes.");
    return h;
  }
  std::vector<char> codes(static_cast<std::size_t>(codeBytes));
  if (codeBytes > 0 && !file.readAt(kFixedHeaderBytes, codes.data(), codes.size())) {
    fail("the file ends inside its event codes.");
    return h;
  }
  for (int e = 0; e < h.eventCount; ++e)
    h.eventCodes.push_back(vornaString(codes.data() + 4 * e, 4));
  h.headerBytes = static_cast<int32_t>(kFixedHeaderBytes + codeBytes);
  return h;
}

vornaRawEgisHeader WriteRawEgisHeader(vornaString path, vornaRawEgisHeader header) {
  header.filePath = path;
  vornaString dir;
  vornaIo::SepFilePath(&dir, path);
  header.directory = dir;
  header.isTaw = isTawName(path);

  BiosemiRawFile file;
  if (!file.create(path)) {
    vornaIo::vornaDebug() << "error in WriteRawEgisHeader - file:\n"
                          << path << "could not be opened for writing.\n";
    return header;
  }
  const int events = std::max<int>(0, header.eventCount);
  std::vector<unsigned char> b(static_cast<std::size_t>(kFixedHeaderBytes + 4 * events), ' ');
  EgisBinary::putI32(&b[0], header.version);
  EgisBinary::putI16(&b[4], header.year);
  EgisBinary::putI16(&b[6], header.month);
  EgisBinary::putI16(&b[8], header.day);
  EgisBinary::putI16(&b[10], header.hour);
  EgisBinary::putI16(&b[12], header.minute);
  EgisBinary::putI16(&b[14], header.second);
  EgisBinary::putI32(&b[16], header.millisecond);
  EgisBinary::putI16(&b[20], header.samplingRate);
  EgisBinary::putI16(&b[22], header.channelCount);
  EgisBinary::putI16(&b[24], header.boardGain);
  EgisBinary::putI16(&b[26], header.conversionBits);
  EgisBinary::putI16(&b[28], header.amplifierRange);
  EgisBinary::putI32(&b[30], header.sampleCount);
  EgisBinary::putI16(&b[34], header.eventCount);
  // A code shorter than four characters, or a missing one, is padded with blanks.
  for (int e = 0; e < events && static_cast<std::size_t>(e) < header.eventCodes.size(); ++e) {
    const std::string& code = header.eventCodes[static_cast<std::size_t>(e)].narrow.empty()
                                  ? header.eventCodes[static_cast<std::size_t>(e)].w2c().narrow
                                  : header.eventCodes[static_cast<std::size_t>(e)].narrow;
    for (std::size_t i = 0; i < 4 && i < code.size(); ++i)
      b[static_cast<std::size_t>(kFixedHeaderBytes + 4 * e) + i] =
          static_cast<unsigned char>(code[i]);
  }
  if (!file.writeAt(0, b.data(), b.size())) {
    vornaIo::vornaDebug() << "error in WriteRawEgisHeader - file:\n"
                          << path << "could not be written.\n";
    return header;
  }
  header.headerBytes = static_cast<int32_t>(b.size());
  return header;
}

arma::Mat<double> ReadRawEgisData(bool* error, vornaString* message, vornaRawEgisHeader& header,
                                  double from, double to) {
  *error = false;
  BiosemiRawFile file;
  EgisBinary::Kind kind{};
  int64_t first = 0;
  int64_t count = 0;
  if (!openWindow(error, message, header, from, to, &file, &kind, &first, &count))
    return {};
  const auto N = static_cast<std::size_t>(header.channelCount);
  const int width = EgisBinary::width(kind);
  const int64_t frameBytes = (int64_t{header.channelCount} + header.eventCount) * width;
  const float f = EgisBinary::stepFactor(header.conversionBits, header.amplifierRange);
  arma::Mat<double> out(N, static_cast<arma::uword>(count));
  const bool ok = forFrames(file, header.headerBytes, frameBytes, first, count,
                            [&](const unsigned char* p, int64_t k, int64_t n) {
                              for (int64_t i = 0; i < n; ++i)
                                EgisBinary::decode(p + i * frameBytes, N, kind, f,
                                                   out.colptr(static_cast<arma::uword>(k + i)));
                            });
  if (!ok) {
    report(error, message, vornaString("seek error in ReadRawEgisData - file:") + header.filePath);
    return {};
  }
  return out;
}

arma::Col<double> ReadRawEgisData(bool* error, vornaString* message, vornaRawEgisHeader& header,
                                  int channel, double from, double to) {
  *error = false;
  BiosemiRawFile file;
  EgisBinary::Kind kind{};
  int64_t first = 0;
  int64_t count = 0;
  if (!openWindow(error, message, header, from, to, &file, &kind, &first, &count))
    return {};
  if (channel < 0 || channel >= int{header.channelCount} + header.eventCount) {
    report(error, message,
           vornaString("error in ReadRawEgisData: channel ") + vornaString::fromNum(channel) +
               " is out of range.");
    return {};
  }
  const int width = EgisBinary::width(kind);
  const int64_t frameBytes = (int64_t{header.channelCount} + header.eventCount) * width;
  const float f = EgisBinary::stepFactor(header.conversionBits, header.amplifierRange);
  arma::Col<double> out(static_cast<arma::uword>(count));
  const bool ok = forFrames(file, header.headerBytes, frameBytes, first, count,
                            [&](const unsigned char* p, int64_t k, int64_t n) {
                              for (int64_t i = 0; i < n; ++i)
                                EgisBinary::decode(p + i * frameBytes + int64_t{channel} * width, 1,
                                                   kind, f, out.memptr() + k + i);
                            });
  if (!ok) {
    report(error, message, vornaString("seek error in ReadRawEgisData - file:") + header.filePath);
    return {};
  }
  return out;
}

vornaSignalList GetHeaderSignalList(vornaRawEgisHeader header) {
  vornaSignalList list;
  list.SourceFilePath = header.filePath;
  for (int c = 0; c < header.channelCount; ++c) {
    list.SignalNames.push_back(vornaString("Signal ") + vornaString::fromNum(c + 1));
    list.SamplingRates.push_back(static_cast<double>(header.samplingRate));
    list.SampleCounts.push_back(static_cast<double>(header.sampleCount));
  }
  list.RecordingLength = static_cast<double>(header.sampleCount) / header.samplingRate;
  return list;
}

vornaData::vornaEegDataSet ReadRawEgisFile(vornaString) { return {}; }

} // namespace vornaFileTypes
