// EGI gain and zero calibration files and EGI date-time texts.

#include "formats/egiscalibration.h"

#include "core/vornadebug.h"
#include "core/vornafile.h"
#include "formats/egistextlines.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

// The integer of the leading decimal digits after optional white space and sign, 0 without
// digits. False when it does not fit 32 bits.
bool leadingInt(const std::string& s, int32_t* value) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1)
      return false;
  }
  v = negative ? -v : v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    return false;
  *value = static_cast<int32_t>(v);
  return true;
}

std::string removeAll(std::string s, const std::string& phrase) {
  for (std::size_t at = s.find(phrase); at != std::string::npos; at = s.find(phrase, at))
    s.erase(at, phrase.size());
  return s;
}

enum class Phrases { GainFirstFound, ZeroEventOnly, GainBoth, ZeroBoth };

struct CalibrationKind {
  const char* function;    // the reader's name in its messages
  const char* openFailure; // the open-failure text
  Phrases phrases;
  bool gain; // "reference " entries count their position
  bool debugNoBreak;
  bool catchAfterBreak; // exceptions after the line break is found become the message
};

// The date-time text of line 3 after the reader's phrases are removed, its last character
// dropped.
std::string dateTimeText(const std::string& line, Phrases phrases) {
  std::string rest;
  switch (phrases) {
  case Phrases::GainFirstFound:
    if (line.find("Gain event at ") != std::string::npos)
      rest = removeAll(line, "Gain event at ");
    else if (line.find("Gain element at ") != std::string::npos)
      rest = removeAll(line, "Gain element at ");
    break;
  case Phrases::ZeroEventOnly:
    rest = removeAll(line, "Zero event at ");
    break;
  case Phrases::GainBoth:
    rest = removeAll(removeAll(line, "Gain event at "), "Gain element at ");
    break;
  case Phrases::ZeroBoth:
    rest = removeAll(removeAll(line, "Zero event at "), "Zero element at ");
    break;
  }
  if (!rest.empty())
    rest.pop_back();
  return rest;
}

vornaString parseEntries(const CalibrationKind& kind, const vornaString& path,
                         const std::vector<std::string>& lines, std::vector<int32_t>* values);

// Reads the file into *values in result order; returns the message, empty on success.
vornaString readCalibration(const CalibrationKind& kind, const vornaString& path,
                            std::vector<int32_t>* values) {
  vornaIo::vornaFile file(path);
  if (!file.open(std::ios_base::in)) {
    vornaIo::vornaDebug() << kind.openFailure << path << "could not be opened for reading.";
    return vornaString(kind.openFailure) + path + "could not be opened for reading.";
  }
  const std::string text = file.readAll().narrow;
  file.close();

  std::vector<std::string> lines;
  if (!EgisTextLines::split(text, &lines)) {
    const vornaString message =
        vornaString("error in ") + kind.function + ": linebreak character not found!";
    if (kind.debugNoBreak)
      vornaIo::vornaDebug() << message;
    return message;
  }
  if (!kind.catchAfterBreak)
    return parseEntries(kind, path, lines, values);
  try {
    return parseEntries(kind, path, lines, values);
  } catch (const std::exception& e) {
    return vornaString("A C++ exception was thrown in vornaFileTypes::") + kind.function + ": " +
           e.what();
  } catch (...) {
    return vornaString("An unknown exception occured in vornaFileTypes::") + kind.function + ".";
  }
}

// Line 3's date-time must convert; the entries from line 4 on, in result order.
vornaString parseEntries(const CalibrationKind& kind, const vornaString& path,
                         const std::vector<std::string>& lines, std::vector<int32_t>* values) {
  EgiDateTimeStr(vornaString(dateTimeText(lines.size() > 2 ? lines[2] : "", kind.phrases)));

  std::vector<int32_t> numbers;
  std::vector<int32_t> found;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty())
      continue;
    const std::size_t colon = line.find(':');
    const std::string label = colon == std::string::npos ? line : line.substr(0, colon);
    const std::string valueText = colon == std::string::npos ? line : line.substr(colon + 1);
    int32_t number = 0;
    int32_t value = 0;
    if (kind.gain && label == "reference ")
      number = static_cast<int32_t>(numbers.size()) + 1;
    else if (!leadingInt(label, &number))
      number = 0;
    if (!leadingInt(valueText, &value))
      return vornaString("error in ") + kind.function + ": the value of line " +
             vornaString::fromNum(static_cast<int>(i + 1)) + " does not fit 32 bits.";
    numbers.push_back(number);
    found.push_back(value);
  }
  // Entry k of the result is the first entry numbered k; every number must occur.
  const std::size_t n = numbers.size();
  std::vector<int32_t> ordered(n);
  std::vector<bool> seen(n, false);
  for (std::size_t e = 0; e < n; ++e) {
    const int32_t k = numbers[e];
    if (k >= 1 && static_cast<std::size_t>(k) <= n && !seen[static_cast<std::size_t>(k - 1)]) {
      seen[static_cast<std::size_t>(k - 1)] = true;
      ordered[static_cast<std::size_t>(k - 1)] = found[e];
    }
  }
  for (std::size_t k = 0; k < n; ++k)
    if (!seen[k]) {
      const vornaString message = vornaString("error in ") + kind.function + ": file " + path +
                                  " holds no entry numbered " +
                                  vornaString::fromNum(static_cast<int>(k + 1)) + " of " +
                                  vornaString::fromNum(static_cast<int>(n)) + ".";
      vornaIo::vornaDebug() << message;
      return message;
    }
  *values = std::move(ordered);
  return {};
}

vornaString toShortList(const CalibrationKind& kind, const std::vector<int32_t>& values,
                        std::vector<short>* out) {
  for (std::size_t k = 0; k < values.size(); ++k)
    if (values[k] < std::numeric_limits<short>::min() ||
        values[k] > std::numeric_limits<short>::max())
      return vornaString("error in ") + kind.function + ": the value numbered " +
             vornaString::fromNum(static_cast<int>(k + 1)) + " (" +
             vornaString::fromNum(static_cast<int>(values[k])) +
             ") does not fit 16 bits; read it with the column form.";
  for (int32_t v : values)
    out->push_back(static_cast<short>(v));
  return {};
}

void toColumn(const std::vector<int32_t>& values, arma::Col<double>* out) {
  out->set_size(static_cast<arma::uword>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k)
    (*out)[static_cast<arma::uword>(k)] = static_cast<double>(values[k]);
}

int egiscalibrationTwoDigits(const std::string& s, std::size_t at) {
  if (at + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[at])) ||
      !std::isdigit(static_cast<unsigned char>(s[at + 1])))
    throw std::invalid_argument("EgiDateTimeStr: \"" + s + "\" is not an EGI date-time text");
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

} // namespace

vornaString ReadEgisGainList(std::vector<short>* gains, vornaString path) {
  const CalibrationKind kind{"ReadEgisGainList",
                             "error in ReadEgisGainList - file:",
                             Phrases::GainFirstFound,
                             true,
                             false,
                             true};
  std::vector<int32_t> values;
  const vornaString message = readCalibration(kind, path, &values);
  if (!message.narrow.empty())
    return message;
  return toShortList(kind, values, gains);
}

vornaString ReadEgisZeroList(std::vector<short>* zeros, vornaString path) {
  const CalibrationKind kind{"ReadEgisZeroList",
                             "error in ReadEgisZeroList - file:",
                             Phrases::ZeroEventOnly,
                             false,
                             true,
                             false};
  std::vector<int32_t> values;
  const vornaString message = readCalibration(kind, path, &values);
  if (!message.narrow.empty())
    return message;
  return toShortList(kind, values, zeros);
}

vornaString ReadEgisGain(arma::Col<double>* gains, vornaString path) {
  const CalibrationKind kind{
      "ReadEgisGain", "error in ReadEgisGainList - file:", Phrases::GainBoth, true, false, false};
  std::vector<int32_t> values;
  const vornaString message = readCalibration(kind, path, &values);
  if (message.narrow.empty())
    toColumn(values, gains);
  return message;
}

vornaString ReadEgisZero(arma::Col<double>* zeros, vornaString path) {
  const CalibrationKind kind{
      "ReadEgisZero", "error in ReadEgisZero - file:", Phrases::ZeroBoth, false, true, false};
  std::vector<int32_t> values;
  const vornaString message = readCalibration(kind, path, &values);
  if (message.narrow.empty())
    toColumn(values, zeros);
  return message;
}

vornaData::vornaDateTime EgiDateTimeStr(vornaString text) {
  const std::string s = text.narrow.empty() ? text.w2c().narrow : text.narrow;
  const int yy = egiscalibrationTwoDigits(s, 0);
  const int month = egiscalibrationTwoDigits(s, 2);
  const int day = egiscalibrationTwoDigits(s, 4);
  const int hour = egiscalibrationTwoDigits(s, 7);
  const int minute = egiscalibrationTwoDigits(s, 10);
  const int second = egiscalibrationTwoDigits(s, 13);
  int msec = 0;
  if (s.size() > 16 && std::isdigit(static_cast<unsigned char>(s[16]))) {
    // One to three digits of a decimal fraction of a second.
    int scale = 100;
    for (std::size_t i = 16;
         i < s.size() && i < 19 && std::isdigit(static_cast<unsigned char>(s[i])); ++i, scale /= 10)
      msec += (s[i] - '0') * scale;
  }
  if (hour > 23 || minute > 59 || second > 59)
    throw std::invalid_argument("EgiDateTimeStr: \"" + s + "\" holds no valid time of day");
  vornaData::vornaDateTime t;
  // Two-digit years are those of 2000-2099. A date no calendar holds is refused like any other
  // unreadable text, naming it, rather than with the date library's bare range error.
  try {
    t.setDate(2000 + yy, month, day);
    t.setTime(hour, minute, second, msec);
  } catch (const std::out_of_range& e) {
    throw std::invalid_argument("EgiDateTimeStr: \"" + s + "\" holds no valid date: " + e.what());
  }
  return t;
}

} // namespace vornaFileTypes
