// Raw EGI files: header reader and writer, time windows of the sample frames, signal list.

#include "formats/rawegisfile.h"

#include "core/vornadebug.h"
#include "formats/biosemirawfile.h"
#include "formats/egisbinary.h"
#include "formats/formatfilesize.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

constexpr int kFixedHeaderBytes = 36;

void rawegisfileReport(bool* error, vornaString* message, const vornaString& text) {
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

// The fixed header's numeric fields in file order; `visit(offset, field)` sees each with its
// byte offset (the field's width, 2 or 4 bytes, is its type's).
template <class Header, class Visit> void forFixedFields(Header& h, Visit visit) {
  visit(0, h.version);
  visit(4, h.year);
  visit(6, h.month);
  visit(8, h.day);
  visit(10, h.hour);
  visit(12, h.minute);
  visit(14, h.second);
  visit(16, h.millisecond);
  visit(20, h.samplingRate);
  visit(22, h.channelCount);
  visit(24, h.boardGain);
  visit(26, h.conversionBits);
  visit(28, h.amplifierRange);
  visit(30, h.sampleCount);
  visit(34, h.eventCount);
}

// An open data file and the frames of a requested window, with what decoding them needs.
struct FrameWindow {
  BiosemiRawFile file;
  EgisBinary::Kind kind{};
  int64_t first = 0;
  int64_t count = 0;
  int width = 0;          // bytes per value
  int64_t frameBytes = 0; // bytes per frame: one value per channel and per event
  float factor = 1.0f;    // scale of the stored values
};

// Opens the header's file and checks that it holds the frames of the window. On failure the
// reason is reported and false returned.
bool openWindow(bool* error, vornaString* message, const vornaRawEgisHeader& h, double from,
                double to, FrameWindow* w) {
  if (!w->file.openRead(h.filePath)) {
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisData - file:") + h.filePath +
                          "could not be opened for reading.");
    return false;
  }
  std::string why;
  if (!EgisBinary::rawKind(h.version, &w->kind, &why)) {
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisData - file:") + h.filePath + ": " +
                          why.c_str());
    return false;
  }
  const int64_t frameValues = int64_t{h.channelCount} + int64_t{h.eventCount};
  if (h.channelCount < 0 || h.eventCount < 0 || h.headerBytes < 0 ||
      !windowFrames(h, from, to, &w->first, &w->count)) {
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisData: the window ") +
                          vornaString::fromNum(from) + " .. " + vornaString::fromNum(to) +
                          " s or the header's counts are not valid.");
    return false;
  }
  const int64_t frameBytes = frameValues * EgisBinary::width(w->kind);
  const int64_t size = w->file.size();
  if (w->count > 0 &&
      (frameBytes <= 0 || w->first + w->count > (size - h.headerBytes) / frameBytes)) {
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisData - file:") + h.filePath +
                          ": the requested samples lie beyond the end of the file.");
    return false;
  }
  w->width = EgisBinary::width(w->kind);
  w->frameBytes = frameBytes;
  w->factor = EgisBinary::stepFactor(h.conversionBits, h.amplifierRange);
  return true;
}

// The window's frames through forFrames; a short read is reported and gives false.
template <class Take>
bool readWindow(bool* error, vornaString* message, const vornaRawEgisHeader& h,
                const FrameWindow& w, Take take) {
  if (forFrames(w.file, h.headerBytes, w.frameBytes, w.first, w.count, take))
    return true;
  rawegisfileReport(error, message,
                    vornaString("seek error in ReadRawEgisData - file:") + h.filePath);
  return false;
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
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisHeader - file:\n") + path + "\n" +
                          why.c_str() + "\n");
  };

  unsigned char b[kFixedHeaderBytes];
  if (!file.readAt(0, b, sizeof b)) {
    fail("the file ends inside its header.");
    return h;
  }
  forFixedFields(h, [&](int at, auto& field) {
    if constexpr (sizeof field == 4)
      field = EgisBinary::getI32(b + at);
    else
      field = EgisBinary::getI16(b + at);
  });
  // An impossible start date is reported, not thrown: the sample layout does not depend on it,
  // so the rest of the header is still read. The start then stays the default value.
  try {
    h.startDateTime.setDate(h.year, h.month, h.day);
    h.startDateTime.setTime(h.hour, h.minute, h.second, h.millisecond);
  } catch (const std::exception& e) {
    h.startDateTime = vornaData::vornaDateTime();
    fail("invalid start date " + std::to_string(h.year) + "-" + std::to_string(h.month) + "-" +
         std::to_string(h.day) + ": " + e.what() + ".");
  }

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
  // Without channels there is nothing to show, without a rate no time axis and no length; the
  // record is whole all the same.
  if (h.channelCount == 0)
    fail("the header declares no channels.");
  else if (h.samplingRate <= 0)
    fail("the sampling rate " + std::to_string(h.samplingRate) + " Hz is not above zero.");
  return h;
}

bool RawEgisSamplesInFile(const vornaRawEgisHeader& h, vornaString* message) {
  const auto refuse = [&](const std::string& why) {
    if (message != nullptr)
      *message = vornaString("error in ReadRawEgisHeader - file:\n") + h.filePath + "\n" +
                 why.c_str() + "\n";
    return false;
  };
  EgisBinary::Kind kind{};
  std::string why;
  if (!EgisBinary::rawKind(h.version, &kind, &why))
    return refuse(why + ".");
  if (h.channelCount < 0 || h.eventCount < 0 || h.sampleCount < 0 || h.headerBytes < 0)
    return refuse("negative channel, event or sample count.");
  // The import dialog would offer a recording of 0 s that no window can be read from. (The
  // stages that rewrite a header alone read it without this check.)
  if (h.sampleCount == 0)
    return refuse("the sample count is 0: the file holds no recording.");
  const int64_t size = formatFileSize(h.filePath);
  if (size < 0)
    return refuse("could not be opened for reading.");
  const int64_t declared = (int64_t{h.channelCount} + int64_t{h.eventCount}) *
                           EgisBinary::width(kind) * int64_t{h.sampleCount};
  const int64_t held = size - h.headerBytes;
  if (held < declared)
    return refuse("the file holds " + std::to_string(held) +
                  " bytes of samples, its header declares " + std::to_string(declared) + " (" +
                  std::to_string(h.channelCount) + " channels, " + std::to_string(h.eventCount) +
                  " events, " + std::to_string(h.sampleCount) + " samples).");
  return true;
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
  forFixedFields(std::as_const(header), [&](int at, const auto& field) {
    if constexpr (sizeof field == 4)
      EgisBinary::putI32(&b[static_cast<std::size_t>(at)], field);
    else
      EgisBinary::putI16(&b[static_cast<std::size_t>(at)], field);
  });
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
  FrameWindow w;
  if (!openWindow(error, message, header, from, to, &w))
    return {};
  const auto N = static_cast<std::size_t>(header.channelCount);
  arma::Mat<double> out(N, static_cast<arma::uword>(w.count));
  if (!readWindow(error, message, header, w, [&](const unsigned char* p, int64_t k, int64_t n) {
        for (int64_t i = 0; i < n; ++i)
          EgisBinary::decode(p + i * w.frameBytes, N, w.kind, w.factor,
                             out.colptr(static_cast<arma::uword>(k + i)));
      }))
    return {};
  return out;
}

arma::Col<double> ReadRawEgisData(bool* error, vornaString* message, vornaRawEgisHeader& header,
                                  int channel, double from, double to) {
  *error = false;
  FrameWindow w;
  if (!openWindow(error, message, header, from, to, &w))
    return {};
  if (channel < 0 || channel >= int{header.channelCount} + header.eventCount) {
    rawegisfileReport(error, message,
                      vornaString("error in ReadRawEgisData: channel ") +
                          vornaString::fromNum(channel) + " is out of range.");
    return {};
  }
  arma::Col<double> out(static_cast<arma::uword>(w.count));
  if (!readWindow(error, message, header, w, [&](const unsigned char* p, int64_t k, int64_t n) {
        for (int64_t i = 0; i < n; ++i)
          EgisBinary::decode(p + i * w.frameBytes + int64_t{channel} * w.width, 1, w.kind, w.factor,
                             out.memptr() + k + i);
      }))
    return {};
  return out;
}

vornaSignalList GetHeaderSignalList(vornaRawEgisHeader header) {
  vornaSignalList list;
  list.SourceFilePath = header.filePath;
  // Reserved at once: a header may declare tens of thousands of channels.
  const auto channels = static_cast<std::size_t>(std::max<int>(0, header.channelCount));
  list.SignalNames.reserve(channels);
  list.SamplingRates.reserve(channels);
  list.SampleCounts.reserve(channels);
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
