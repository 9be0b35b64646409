// Timing file events: the rows of a timing file as trigger bits with absolute date-times.

#include "formats/timingfile.h"

#include "formats/headerfield.h"
#include "system/debugoutput.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vornaFileTypes {

namespace {

namespace bpt = boost::posix_time;

// Seconds beyond which any start in 1400..9999 leaves that range (about 9,500 years): such
// times must not reach the 64-bit microsecond conversion.
constexpr double kLongestShift = 3.0e11;

std::string timingfileLocalPath(const vornaIo::vornaString& p) {
  return p.narrow.empty() ? p.toQString().toStdString() : p.narrow;
}

// The row's time in seconds; a row without one, or with one that is no number, refuses the file:
// read as 0 it would put the event at the recording's start.
double secondsOf(const std::string& path, int lineNr, const std::string& line,
                 const std::string& time) {
  if (const std::optional<double> t = headerField::number(time))
    return *t;
  const std::string where = "ReadTimingFile: timing file " + path + ", line " +
                            std::to_string(lineNr) + " (\"" + std::string(headerField::core(line)) +
                            "\"): ";
  if (time.empty())
    throw std::runtime_error(where + "it has no Start time.");
  throw std::runtime_error(where + headerField::notA("its Start", time, "a number"));
}

// The start's fields as a time point; its own stamp may be stale when fields were set directly.
bpt::ptime startPoint(const vornaData::vornaDateTime& start) {
  vornaData::vornaDateTime base;
  base.setDate(start.year, start.month, start.day);
  base.setTime(start.hour, start.minute, start.second, start.msec);
  return base.posixDateTime();
}

vornaData::vornaDateTime eventTime(const bpt::ptime& start, double seconds) {
  if (std::fabs(seconds) > kLongestShift)
    throw boost::gregorian::bad_year();
  const bpt::ptime exact = start + bpt::microseconds(std::llround(seconds * 1e6));
  // The fields hold milliseconds only; the stamp keeps the microseconds.
  vornaData::vornaDateTime t = vornaData::vornaDateTime::fromPosixTime(exact);
  t.timeStamp = exact;
  return t;
}

} // namespace

std::vector<vornaTriggerBit> ReadTimingFile(int32_t* eventCount, int32_t* codeCount,
                                            vornaIo::vornaStringList* codes,
                                            std::vector<int32_t>* codeCounts,
                                            vornaIo::vornaString path,
                                            vornaData::vornaDateTime start) {
  *eventCount = 0;
  *codeCount = 0;
  codes->clear();
  codeCounts->clear();
  std::vector<vornaTriggerBit> events;

  std::ifstream in(timingfileLocalPath(path));
  std::string line;
  // A folder opens but cannot be read: report it like a missing file.
  if (!in.is_open() || (std::getline(in, line), in.bad())) {
    vornaSys::debugOutput("error in ReadBdfTiming - file:\n");
    vornaSys::debugOutput(timingfileLocalPath(path));
    vornaSys::debugOutput("\n");
    vornaSys::debugOutput("could not be opened for reading.\n");
    return events;
  }

  std::optional<bpt::ptime> origin; // built at the first event: a file without events needs none
  int lineNr = 1;
  // The events are the list "default", the rows before any condition line (as the timing set's
  // reader groups them); a named list (the marker analysis's, a user's) holds segments other
  // writers keep in the same file, no events of the recording's triggers.
  bool inDefault = true;
  const char* const blanks = "\t\n\v\f\r ";
  while (std::getline(in, line)) {
    ++lineNr;
    // A text file holds no NUL byte: such a file is another file's bytes, and its lines would
    // fall apart into conditions and rows of no meaning.
    if (line.find('\0') != std::string::npos)
      throw std::runtime_error("ReadTimingFile: timing file " + timingfileLocalPath(path) +
                               ", line " + std::to_string(lineNr) +
                               " holds binary bytes: it is no timing file.");
    // Blank lines separate blocks, and a condition line names the block that follows; neither
    // is an event.
    if (const auto colon = line.find(':'); colon != std::string::npos) {
      const std::string name = line.substr(0, colon);
      const auto first = name.find_first_not_of(blanks);
      inDefault = first != std::string::npos &&
                  name.substr(first, name.find_last_not_of(blanks) - first + 1) == "default";
      continue;
    }
    if (!inDefault || line.find_first_not_of(blanks) == std::string::npos)
      continue;
    std::istringstream words(line);
    std::string code;
    std::string time;
    words >> code >> time;

    // The date library's range errors say neither which file nor which time: these do.
    if (!origin) {
      try {
        origin = startPoint(start);
      } catch (const std::out_of_range& e) {
        throw std::out_of_range("ReadTimingFile: the recording start names no date for " +
                                timingfileLocalPath(path) + ": " + e.what());
      }
    }
    vornaData::vornaDateTime when;
    try {
      when = eventTime(*origin, secondsOf(timingfileLocalPath(path), lineNr, line, time));
    } catch (const std::out_of_range& e) {
      throw std::out_of_range("ReadTimingFile: the event time " + time + " s in " +
                              timingfileLocalPath(path) +
                              " lies outside the calendar: " + e.what());
    }
    const vornaIo::vornaString name(code);
    const int at = codes->indexOf(name);
    if (at >= 0) {
      ++(*codeCounts)[static_cast<std::size_t>(at)];
    } else {
      ++*codeCount;
      codes->push_back(name);
      codeCounts->push_back(1);
    }
    ++*eventCount;
    events.emplace_back(when, name);
  }
  return events;
}

int64_t EventSample(const vornaData::vornaDateTime& start, const vornaData::vornaDateTime& event,
                    double rate) {
  // The start from its fields, as ReadTimingFile builds the events on it.
  const bpt::time_duration since = event.posixDateTime() - startPoint(start);
  return std::llround(static_cast<double>(since.total_microseconds()) * rate / 1e6);
}

std::vector<vornaTriggerBit>
ReadBdfTiming(int32_t* eventCount, int32_t* codeCount, vornaIo::vornaStringList* codes,
              std::vector<int32_t>* codeCounts, vornaData::vornaDateTime* /*unused*/,
              vornaIo::vornaString path, vornaData::vornaDateTime start) {
  return ReadTimingFile(eventCount, codeCount, codes, codeCounts, std::move(path),
                        std::move(start));
}

} // namespace vornaFileTypes
