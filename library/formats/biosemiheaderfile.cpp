// EDF/BDF header files: the reader, the writer, signal lists and the inert entry points.

#include "formats/biosemiheaderfile.h"

#include "core/vornadebug.h"
#include "core/vornafatal.h"
#include "formats/biosemirawfile.h"
#include "formats/headerfield.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vornaFileTypes {

namespace {

// One fixed-width ASCII field of the header image.
class FieldCursor {
public:
  explicit FieldCursor(const std::string& bytes) : bytes_(bytes) {}
  vornaIo::vornaString raw(std::size_t width) {
    vornaIo::vornaString s(bytes_.data() + pos_, static_cast<int>(width));
    pos_ += width;
    return s;
  }
  vornaIo::vornaString trimmed(std::size_t width) { return raw(width).deblankc(); }
  std::size_t position() const { return pos_; }

private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// The two digits of a date or time part ("07"); nothing for any other text.
std::optional<int> digitPair(std::string_view part) {
  if (part.size() != 2 || !std::isdigit(static_cast<unsigned char>(part[0])) ||
      !std::isdigit(static_cast<unsigned char>(part[1])))
    return std::nullopt;
  return (part[0] - '0') * 10 + (part[1] - '0');
}

// The three two-digit parts of a date or time field ("dd.mm.yy", "hh.mm.ss"); the separators
// are not looked at.
std::optional<std::array<int, 3>> threeParts(std::string_view field) {
  std::array<int, 3> parts{};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::optional<int> v = digitPair(field.substr(3 * k, 2));
    if (!v)
      return std::nullopt;
    parts[k] = *v;
  }
  return parts;
}

vornaIo::vornaString biosemiheaderfileFail(bool* error, vornaIo::vornaString* message,
                                           const vornaIo::vornaString& path, const char* reason) {
  const vornaIo::vornaString text =
      vornaIo::vornaString("error in ReadBiosemiHeader - file:\n") + path + "\n" + reason + "\n";
  vornaIo::vornaDebug() << text;
  *error = true;
  message->append(text);
  return text;
}

// Left-aligned, space-padded to `width`, cut at it.
void putField(std::string& out, const std::string& text, std::size_t width) {
  std::string f = text.substr(0, std::min(text.size(), width));
  f.resize(width, ' ');
  out += f;
}

std::string intText(long long v) { return std::to_string(v); }

// The most precise text that fits an 8-character field: the shortest exact text when it fits,
// else as many significant digits as fit ("-8388608" stays exact, -0.000123456 gives
// "-0.00012"). A fixed 6-digit rendering would turn the status range -8388608 into -8.38861.
std::string doubleText(double v) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  if (r.ptr - buf <= 8)
    return std::string(buf, r.ptr);
  for (int digits = 8; digits > 1; --digits) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    if (r.ptr - buf <= 8)
      break;
  }
  return std::string(buf, r.ptr);
}

// Two characters: "0" before a single digit, else the first two.
std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  if (s.size() == 1)
    return "0" + s;
  return s.substr(0, 2);
}

int sampleWidthOfKind(const vornaIo::vornaString& kind) {
  const std::string k = vornaIo::vornaToLower(kind.narrow);
  return (k == "edf" || k == "edt") ? 2 : 3;
}

// The first n signals that carry samples (annotation signals are skipped, not counted).
vornaSignalList signalList(const vornaBiosemiHeader& h, int n) {
  vornaSignalList list;
  list.SourceFilePath = h.filePath;
  const int labels = static_cast<int>(h.labels.size());
  for (int i = 0; i < labels && static_cast<int>(list.SignalNames.size()) < n; ++i) {
    if (h.isAnnotationSignal(i))
      continue;
    const int spr = h.samplesPerRecord[static_cast<std::size_t>(i)];
    list.SignalNames.push_back(h.labels[static_cast<std::size_t>(i)].deblankc());
    list.SamplingRates.push_back(spr / h.recordDuration);
    list.SampleCounts.push_back(static_cast<double>(spr) * h.recordCount);
  }
  list.RecordingLength = h.recordCount * h.recordDuration;
  return list;
}

} // namespace

vornaBiosemiHeader ReadBiosemiHeader(bool* error, vornaIo::vornaString* message,
                                     vornaIo::vornaString path) {
  vornaBiosemiHeader h;
  *error = false;
  *message = vornaIo::vornaString();
  h.filePath = path;
  h.fileName = vornaIo::SepFilePath(&h.directory, path);
  if (path.narrow.empty() && path.wide.empty())
    vornaIo::throwText("trying to open a file without valid path!");

  BiosemiRawFile file;
  if (!file.openRead(path)) {
    const vornaIo::vornaString text = vornaIo::vornaString("error in ReadBiosemiHeader - file:\n") +
                                      path + "\ncould not be opened for reading.\n";
    vornaIo::vornaDebug() << text;
    *error = true;
    *message = text;
    return h;
  }
  const int64_t fileSize = file.size();
  std::string image(256, '\0');
  if (fileSize < 256 || !file.readAt(0, image.data(), 256)) {
    biosemiheaderfileFail(error, message, path,
                          "the file is shorter than the fixed header (256 bytes).");
    return h;
  }

  FieldCursor f(image);
  h.firstByte = image[0];
  std::memcpy(h.identification, image.data() + 1, 7);
  std::memcpy(h.subjectIdentification, image.data() + 8, 80);
  std::memcpy(h.recordingIdentification, image.data() + 88, 80);
  h.fileKind = std::memcmp(h.identification, "BIOSEMI", 7) == 0 ? "bdf" : "edf";
  f.raw(168);
  const std::string date = f.raw(8).narrow;
  const std::string time = f.raw(8).narrow;
  // The header-byte field: not trusted, the layout gives the real value; it only tells which of
  // it and the signal count is damaged when the signal fields read with the count make no sense.
  const std::string headerBytesField = f.raw(8).narrow;
  std::memcpy(h.reservedRaw, image.data() + 192, 44);
  h.reserved = f.trimmed(44);
  const vornaIo::vornaString recordField = f.raw(8);
  const vornaIo::vornaString durationField = f.raw(8);
  const vornaIo::vornaString signalField = f.raw(4);

  // A date or time that is no date is refused (a made-up start would be shown and stored as the
  // recording's), but reported, not thrown: the rest of the header is still read.
  {
    const std::optional<std::array<int, 3>> d = threeParts(date);
    const std::optional<std::array<int, 3>> t = threeParts(time);
    if (!d) {
      biosemiheaderfileFail(error, message, path,
                            ("invalid start date \"" + std::string(headerField::core(date)) +
                             "\": not a date dd.mm.yy.")
                                .c_str());
    } else if (!t || (*t)[0] > 23 || (*t)[1] > 59 || (*t)[2] > 59) {
      biosemiheaderfileFail(error, message, path,
                            ("invalid start time \"" + std::string(headerField::core(time)) +
                             "\": not a time of day hh.mm.ss.")
                                .c_str());
    } else {
      const int yy = (*d)[2];
      const int year = yy >= 85 ? 1900 + yy : 2000 + yy; // the format's clipping years
      try {
        h.startDateTime.setDate(year, (*d)[1], (*d)[0]);
        h.startDateTime.setTime((*t)[0], (*t)[1], (*t)[2], 0);
      } catch (const std::exception& e) {
        h.startDateTime = vornaData::vornaDateTime();
        biosemiheaderfileFail(
            error, message, path,
            (std::string("invalid start date \"") + date + "\": " + e.what()).c_str());
      }
    }
  }

  // A count that is no number would read as 0 (or its leading digits) and pass every size check.
  const std::optional<int> records = headerField::wholeNumber(recordField.narrow);
  if (!records) {
    biosemiheaderfileFail(
        error, message, path,
        headerField::notA("the number of data records", recordField.narrow, "a whole number")
            .c_str());
    return h;
  }
  h.recordCount = *records;
  // A duration that is no number gives infinite sampling rates and a recording of no length.
  const std::optional<double> duration = headerField::number(durationField.narrow);
  if (!duration || *duration <= 0) {
    biosemiheaderfileFail(error, message, path,
                          headerField::notA("the duration of a data record", durationField.narrow,
                                            "a number of seconds greater than zero")
                              .c_str());
    return h;
  }
  h.recordDuration = *duration;
  const std::optional<int> signalCount = headerField::wholeNumber(signalField.narrow);
  if (!signalCount) {
    biosemiheaderfileFail(
        error, message, path,
        headerField::notA("the number of signals", signalField.narrow, "a whole number").c_str());
    return h;
  }
  h.signalCount = *signalCount;
  const int ns = h.signalCount;

  if (ns <= 0) {
    biosemiheaderfileFail(error, message, path, "the header declares no signals.");
    return h;
  }
  const int64_t headerEnd = 256LL * (ns + 1);
  const std::string needs = "the number of signals " + std::to_string(ns) + " needs a header of " +
                            std::to_string(headerEnd) + " bytes";
  if (fileSize < headerEnd) {
    const std::string reason = "the file is shorter than its header declares: " + needs +
                               ", the file has " + std::to_string(fileSize) + ".";
    biosemiheaderfileFail(error, message, path, reason.c_str());
    return h;
  }
  // A signal count that disagrees with the header length makes the signal fields come from other
  // fields or the data records: a refusal of one of them would name bytes that are no field.
  const std::optional<int> statedHeader = headerField::wholeNumber(headerBytesField);
  const std::string countReason = statedHeader && *statedHeader != headerEnd
                                      ? needs + ", but the header length field says " +
                                            std::to_string(*statedHeader) +
                                            " bytes (the file has " + std::to_string(fileSize) +
                                            "): the signal fields cannot be read."
                                      : std::string();
  const auto refuseSignals = [&](const std::string& reason) {
    biosemiheaderfileFail(error, message, path,
                          (countReason.empty() ? reason : countReason).c_str());
  };
  image.resize(static_cast<std::size_t>(headerEnd));
  if (!file.readAt(256, image.data() + 256, static_cast<std::size_t>(headerEnd - 256))) {
    biosemiheaderfileFail(error, message, path, "the header could not be read.");
    return h;
  }

  auto texts = [&](std::size_t width, bool trim) {
    std::vector<vornaIo::vornaString> v;
    v.reserve(static_cast<std::size_t>(ns));
    for (int i = 0; i < ns; ++i)
      v.push_back(trim ? f.trimmed(width) : f.raw(width));
    return v;
  };
  // The numbers of a per-signal field; the texts are kept for the refusal of one that is none.
  std::vector<std::vector<std::string>> numberTexts;
  auto numbers = [&]() {
    arma::Col<double> v(static_cast<arma::uword>(ns));
    std::vector<std::string>& kept = numberTexts.emplace_back();
    for (int i = 0; i < ns; ++i) {
      kept.push_back(f.raw(8).narrow);
      v[static_cast<arma::uword>(i)] = headerField::number(kept.back()).value_or(0.0);
    }
    return v;
  };
  h.labels = texts(16, true);
  for (int i = 0; i < ns; ++i) {
    const std::string& label = h.labels[static_cast<std::size_t>(i)].narrow;
    if (label == "Status")
      h.statusChannel = i;
    else if (label == "EDF Annotations" || label == "BDF Annotations")
      h.annotationSignals.push_back(i);
  }
  h.eegSignalCount = (h.statusChannel >= 0 ? ns - 1 : ns) - int(h.annotationSignals.size());
  h.transducerTypes = texts(80, true);
  h.physicalDimensions = texts(8, true);
  h.physicalMinimum = numbers();
  h.physicalMaximum = numbers();
  h.digitalMinimum = numbers();
  h.digitalMaximum = numbers();
  h.prefilterings = texts(80, true);
  std::vector<std::string>& sampleTexts = numberTexts.emplace_back();
  for (int i = 0; i < ns; ++i) {
    sampleTexts.push_back(f.raw(8).narrow);
    h.samplesPerRecord.push_back(headerField::wholeNumber(sampleTexts.back()).value_or(0));
  }
  h.signalReserved = texts(32, true);

  // A field that is no number would read as 0 and scale or time its signal wrongly without a
  // word. Annotation signals hold texts in their bytes: only their samples per record, which
  // lay out the data records, are numbers.
  const char* fieldNames[] = {"physical minimum", "physical maximum", "digital minimum",
                              "digital maximum", "number of samples in a data record"};
  for (int i = 0; i < ns; ++i) {
    const auto s = static_cast<std::size_t>(i);
    for (std::size_t k = h.isAnnotationSignal(i) ? 4 : 0; k < 5; ++k) {
      const std::string& text = numberTexts[k][s];
      const bool whole = k == 4;
      if (whole ? headerField::wholeNumber(text).has_value()
                : headerField::number(text).has_value())
        continue;
      const std::string reason =
          headerField::notA("signal " + std::to_string(i + 1) + " \"" + h.labels[s].narrow +
                                "\": the " + fieldNames[k],
                            text, whole ? "a whole number" : "a number");
      refuseSignals(reason);
      return h;
    }
  }

  h.gains = (h.physicalMaximum - h.physicalMinimum) / (h.digitalMaximum - h.digitalMinimum);
  int64_t samplesPerAllSignals = 0;
  bool negative = h.recordCount < 0;
  bool tooLong = false;
  for (int i = 0; i < ns; ++i) {
    const int spr = h.samplesPerRecord[static_cast<std::size_t>(i)];
    negative = negative || spr < 0;
    const int64_t count = static_cast<int64_t>(spr) * h.recordCount;
    tooLong = tooLong || count > INT_MAX;
    samplesPerAllSignals += spr;
    h.samplingRates.push_back(spr / h.recordDuration);
    h.signalSampleCounts.push_back(static_cast<int>(std::clamp<int64_t>(count, 0, INT_MAX)));
  }
  h.samplingRate = h.samplingRates[0];
  h.sampleCount = h.signalSampleCounts[0];
  h.headerBytes = static_cast<int>(f.position());
  h.channelCount = ns;
  const std::string lowerPath = vornaIo::vornaToLower(path.narrow);
  h.isTrialFile = h.recordCount == 1 && lowerPath.size() >= 3 &&
                  lowerPath.compare(lowerPath.size() - 3, 3, "bdt") == 0;

  if (negative) {
    refuseSignals("the header declares a negative record or sample count.");
    return h;
  }
  if (tooLong) {
    refuseSignals("a signal has more samples than the readers can index.");
    return h;
  }
  // No record, no sample: the import dialog would offer a recording of 0 s that cannot be read.
  if (h.recordCount == 0) {
    biosemiheaderfileFail(error, message, path,
                          "the number of data records is 0: the file holds no recording.");
    return h;
  }
  // A signal without samples per record has no sampling rate, one whose digital minimum equals
  // its maximum no scaling (its gain divides by zero), and one whose physical minimum equals its
  // maximum a gain of 0 (every sample reads as that one value, whatever the file holds).
  // Annotation signals hold texts in their bytes: these fields mean nothing for them.
  for (int i = 0; i < ns; ++i) {
    if (h.isAnnotationSignal(i))
      continue;
    const auto s = static_cast<std::size_t>(i);
    const auto u = static_cast<arma::uword>(i);
    const std::string signal =
        "signal " + std::to_string(i + 1) + " \"" + h.labels[s].narrow + "\"";
    if (h.samplesPerRecord[s] == 0) {
      const std::string reason =
          signal + " has 0 samples in a data record: it has no sampling rate.";
      refuseSignals(reason);
      return h;
    }
    if (h.digitalMaximum(u) == h.digitalMinimum(u)) {
      const std::string reason = signal + " has the same digital minimum and maximum (" +
                                 doubleText(h.digitalMinimum(u)) +
                                 "): its samples cannot be scaled.";
      refuseSignals(reason);
      return h;
    }
    const bool finite = std::isfinite(h.physicalMinimum(u)) &&
                        std::isfinite(h.physicalMaximum(u)) && std::isfinite(h.digitalMinimum(u)) &&
                        std::isfinite(h.digitalMaximum(u)) && std::isfinite(h.gains(u));
    if (!finite) {
      const std::string reason =
          signal + " has a physical or digital range that is no number: its samples cannot be "
                   "scaled.";
      refuseSignals(reason);
      return h;
    }
    if (h.physicalMaximum(u) == h.physicalMinimum(u)) {
      const std::string reason = signal + " has the same physical minimum and maximum (" +
                                 doubleText(h.physicalMinimum(u)) +
                                 "): its samples cannot be scaled.";
      refuseSignals(reason);
      return h;
    }
  }
  const int64_t dataBytes =
      static_cast<int64_t>(h.recordCount) * samplesPerAllSignals * sampleWidthOfKind(h.fileKind);
  if (fileSize - headerEnd < dataBytes) {
    const std::string reason = "the file holds " + std::to_string(fileSize - headerEnd) +
                               " bytes of data records, its header declares " +
                               std::to_string(dataBytes) + ".";
    refuseSignals(reason);
  }
  return h;
}

void WriteBiosemiHeader(vornaIo::vornaString path, vornaBiosemiHeader header) {
  const vornaBiosemiHeader& h = header;
  BiosemiRawFile file;
  if (!file.create(path)) {
    vornaIo::vornaDebug() << "error in WriteBiosemiHeader - file:"
                          << "\n"
                          << path << "\n"
                          << "could not be opened for writing."
                          << "\n";
    return;
  }
  const auto ns = static_cast<std::size_t>(std::max(h.signalCount, 0));
  std::string out;
  out.reserve(256 * (ns + 1));
  out += h.firstByte;
  out.append(h.identification, 7);
  out.append(h.subjectIdentification, 80);
  out.append(h.recordingIdentification, 80);
  // The date fields as stored; two digits of the year (the reader maps 85-99 to 19xx).
  const vornaData::vornaDateTime& t = h.startDateTime;
  out +=
      twoDigits(t.day) + "." + twoDigits(t.month) + "." + twoDigits(((t.year % 100) + 100) % 100);
  out += twoDigits(t.hour) + "." + twoDigits(t.minute) + "." + twoDigits(t.second);
  putField(out, intText(256LL * static_cast<long long>(ns + 1)), 8);
  out.append(h.reservedRaw, 44);
  putField(out, intText(h.recordCount), 8);
  putField(out, doubleText(h.recordDuration), 8);
  putField(out, intText(h.signalCount), 4);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, h.labels.at(i).narrow, 16);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, h.transducerTypes.at(i).narrow, 80);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, h.physicalDimensions.at(i).narrow, 8);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, doubleText(h.physicalMinimum(i)), 8);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, doubleText(h.physicalMaximum(i)), 8);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, intText(static_cast<long long>(h.digitalMinimum(i))), 8);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, intText(static_cast<long long>(h.digitalMaximum(i))), 8);
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, h.prefilterings.at(i).narrow, 80);
  int64_t samplesPerAllSignals = 0;
  for (std::size_t i = 0; i < ns; ++i) {
    putField(out, intText(h.samplesPerRecord.at(i)), 8);
    samplesPerAllSignals += h.samplesPerRecord.at(i);
  }
  for (std::size_t i = 0; i < ns; ++i)
    putField(out, h.signalReserved.at(i).narrow, 32);

  bool ok = file.writeAt(0, out.data(), out.size());
  // The data area: every signal with its own samples per record, in the kind's sample width.
  int64_t remaining = static_cast<int64_t>(std::max(h.recordCount, 0)) * samplesPerAllSignals *
                      sampleWidthOfKind(h.fileKind);
  const std::string zeros(std::size_t(1) << 20, '\0');
  int64_t offset = static_cast<int64_t>(out.size());
  while (ok && remaining > 0) {
    const auto n = static_cast<std::size_t>(std::min<int64_t>(remaining, zeros.size()));
    ok = file.writeAt(offset, zeros.data(), n);
    offset += static_cast<int64_t>(n);
    remaining -= static_cast<int64_t>(n);
  }
  if (!ok)
    vornaIo::vornaDebug() << "error in WriteBiosemiHeader - file:"
                          << "\n"
                          << path << "\n"
                          << "could not be written completely."
                          << "\n";
}

vornaSignalList GetHeaderSignalList(vornaBiosemiHeader header) {
  return signalList(header, header.signalCount);
}

vornaSignalList GetHeaderSignalListERPERF(vornaBiosemiHeader header) {
  return signalList(header, header.eegSignalCount);
}

vornaIo::vornaStringList GetBdfEegChannelLabels(vornaIo::vornaString) { return {}; }
vornaIo::vornaString GetBioSemiCzLabel(vornaIo::vornaString) { return {}; }
void FindBdfEegChannels(vornaBiosemiHeader&, vornaIo::vornaString) {}
vornaData::vornaEegDataSet ReadBdfFile(vornaIo::vornaString) { return {}; }
vornaData::vornaEegDataSet ReadBdtFile(vornaIo::vornaString) { return {}; }
vornaIo::vornaString FilterBdtFile(bool*, vornaIo::vornaString path, std::vector<vornaFilterSet>) {
  return path;
}

} // namespace vornaFileTypes
