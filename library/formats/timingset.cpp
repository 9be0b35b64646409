// Timing sets: the block-wise reader and the writer of the timing file.

#include "formats/timingset.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

namespace vornaFileTypes {

namespace {

const char* const kBlanks = "\t\n\v\f\r ";

std::string trimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool pathEmpty(const vornaIo::vornaString& p) { return p.narrow.empty() && p.wide.empty(); }

// Sets this thread's number precision for as long as it lives and then puts the caller's back,
// also when a save throws.
class PrecisionGuard {
public:
  explicit PrecisionGuard(int digits) : saved_(vornaIo::vornaString::fpPrec) {
    vornaIo::vornaString::fpPrec = digits;
  }
  ~PrecisionGuard() { vornaIo::vornaString::fpPrec = saved_; }
  PrecisionGuard(const PrecisionGuard&) = delete;
  PrecisionGuard& operator=(const PrecisionGuard&) = delete;

private:
  int saved_;
};

std::string timingsetLocalPath(const vornaIo::vornaString& p) {
  return p.narrow.empty() ? p.toQString().toStdString() : p.narrow;
}

// One row: code, start and end; further columns are not read. Each of the three must be a
// whole field (a code "2x" or a start "abc" is no zero), the times finite, the start not before
// the recording and the end not before the start. Gives the reason a row is refused, else empty.
std::string timingsetParseRow(const std::string& line, vornaData::vornaNamedIntervalF* seg) {
  std::vector<std::string> fields;
  for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;) {
    const auto stop = line.find_first_of(kBlanks, at);
    fields.push_back(line.substr(at, stop == std::string::npos ? std::string::npos : stop - at));
    at = stop == std::string::npos ? stop : line.find_first_not_of(kBlanks, stop);
  }
  const char* const layout = "a segment is a condition code (a whole number), its start and its "
                             "end in seconds, with a point as the decimal sign";
  if (fields.size() < 3)
    return std::string("it has ") + std::to_string(fields.size()) + " of the 3 fields: " + layout;
  int code = 0;
  double times[2] = {0.0, 0.0};
  const auto whole = [](const std::string& f, auto* value) {
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), *value);
    return ec == std::errc() && end == f.data() + f.size();
  };
  if (!whole(fields[0], &code))
    return "its condition code \"" + fields[0] + "\" is no whole number: " + layout;
  const char* const names[2] = {"start", "end"};
  for (int i = 0; i < 2; ++i)
    if (!whole(fields[i + 1], &times[i]) || !std::isfinite(times[i]))
      return std::string("its ") + names[i] + " \"" + fields[i + 1] + "\" is no number: " + layout;
  const auto num = [](double v) { return vornaIo::vornaString::fromNum(v).narrow; };
  if (times[0] < 0.0)
    return "it starts at " + num(times[0]) + " s, before the recording";
  if (times[1] < times[0])
    return "it ends at " + num(times[1]) + " s, before its start at " + num(times[0]) + " s";
  seg->conditionCode = code;
  seg->setStart(times[0]);
  seg->setEnd(times[1]);
  return {};
}

} // namespace

void vornaTimingSet::setFilePath(vornaIo::vornaString path) { filePath = std::move(path); }

bool vornaTimingSet::read(vornaIo::vornaString path) {
  error.clear();
  if (!pathEmpty(path))
    filePath = path;
  if (pathEmpty(filePath))
    vornaIo::throwText("trying to open a textfile without valid path!");
  std::ifstream in(timingsetLocalPath(filePath));
  if (!in.is_open())
    return false;
  std::string line;
  std::getline(in, line); // header line, whatever it holds
  // A read error (a folder opens but cannot be read) is not an end of file: without this the
  // block loops below would never end.
  if (in.bad())
    return false;
  if (in.eof())
    return true;

  // Taken into the set only when every row reads: a refused file changes nothing.
  std::map<std::string, std::vector<vornaData::vornaNamedIntervalF>> read;
  std::map<std::string, std::vector<int>> readLines;
  int lineNr = 1;
  std::string pending = "default";
  bool skippedEmpty = false;
  bool incomplete = false;
  while (true) {
    std::string blockName = pending;
    std::vector<std::pair<int, std::string>> rows;
    while (true) {
      bool atCondition = false;
      while (in.good()) {
        std::getline(in, line);
        ++lineNr;
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
          pending = trimBlanks(line.substr(0, colon));
          atCondition = true;
          break;
        }
        if (!trimBlanks(line).empty())
          rows.emplace_back(lineNr, line);
      }
      if (!rows.empty())
        break;
      // The first empty block ended by a condition line is the one before the first
      // condition of a file without "default" rows: skip it.
      if (atCondition && in.good() && !skippedEmpty) {
        skippedEmpty = true;
        blockName = pending;
        continue;
      }
      incomplete = true;
      break;
    }
    auto& segments = read[blockName];
    segments.clear();
    auto& numbers = readLines[blockName];
    numbers.clear();
    for (const auto& [nr, text] : rows) {
      vornaData::vornaNamedIntervalF seg;
      const std::string why = timingsetParseRow(text, &seg);
      if (!why.empty()) {
        error = "timing file " + timingsetLocalPath(filePath) + ", line " + std::to_string(nr) +
                " (\"" + trimBlanks(text) + "\"): " + why + ".";
        return false;
      }
      segments.push_back(seg);
      numbers.push_back(nr);
    }
    if (!in.good())
      break;
  }
  for (auto& [condition, segments] : read)
    conditions[condition] = std::move(segments);
  for (auto& [condition, numbers] : readLines)
    lines[condition] = std::move(numbers);
  return !incomplete && !in.bad();
}

bool vornaTimingSet::fitToRecording(const std::string& condition, double seconds,
                                    std::vector<std::string>* cut) {
  const auto found = conditions.find(condition);
  if (found == conditions.end())
    return true;
  std::vector<vornaData::vornaNamedIntervalF>& segments = found->second;
  const auto numbered = lines.find(condition);
  const bool known = numbered != lines.end() && numbered->second.size() == segments.size();
  const auto num = [](double v) { return vornaIo::vornaString::fromNum(v).narrow; };
  // The line where the read found it, else its place in the list.
  const auto where = [&](std::size_t i) {
    return known ? ", line " + std::to_string(numbered->second[i])
                 : ", segment " + std::to_string(i + 1) + " of \"" + condition + "\"";
  };
  const std::string file = "timing file " + timingsetLocalPath(filePath);
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].start >= seconds) {
      error = file + where(i) + ": the segment starts at " + num(segments[i].start) +
              " s, at or after the recording's end at " + num(seconds) + " s.";
      return false;
    }
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].end > seconds) {
      if (cut)
        cut->push_back(file + where(i) + ": the segment runs to " + num(segments[i].end) +
                       " s, past the recording's end at " + num(seconds) + " s: it ends there.");
      segments[i].setEnd(seconds);
    }
  return true;
}

bool vornaTimingSet::save(vornaIo::vornaString path, bool overwrite) {
  // Numbers go out as the library's number texts at 10 significant digits (%.10g). The
  // precision is this thread's own, so other threads formatting meanwhile keep theirs.
  const PrecisionGuard precision(10);
  if (!pathEmpty(path))
    filePath = path;
  if (!overwrite && !pathEmpty(filePath) && QFileInfo::exists(filePath.toQString())) {
    vornaTimingSet old;
    old.filePath = filePath;
    old.read(vornaIo::vornaString());
    for (auto& [key, segments] : old.conditions)
      if (conditions.find(key) == conditions.end())
        conditions.emplace(key, segments);
  }
  if (conditions.empty())
    return true;
  if (pathEmpty(filePath))
    vornaIo::throwText("trying to open a textfile without valid path!");
  // Built whole and written beside the file, which it replaces only when complete.
  std::ostringstream out;
  const auto num = [](double v) { return vornaIo::vornaString::fromNum(v).narrow; };
  out << "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  auto writeRows = [&out, &num](const std::vector<vornaData::vornaNamedIntervalF>& segments) {
    std::map<int32_t, int> perCode;
    int nr = 0;
    for (const auto& s : segments) {
      ++nr;
      const int codeNr = ++perCode[s.conditionCode];
      out << std::to_string(s.conditionCode) << '\t' << num(s.start) << '\t' << num(s.end) << '\t'
          << num(s.duration) << '\t' << std::to_string(nr) << '\t' << std::to_string(codeNr)
          << '\n';
    }
  };
  const auto& defaults = conditions["default"];
  if (!defaults.empty()) {
    out << '\n';
    writeRows(defaults);
    out << '\n';
  }
  for (const auto& [key, segments] : conditions) {
    if (key == "default" || segments.empty())
      continue;
    out << '\n' << key << ":\n\n";
    writeRows(segments);
    out << '\n';
  }
  vornaIo::vornaFile file(vornaIo::vornaString(timingsetLocalPath(filePath)));
  if (!file.openReplacing(true)) {
    vornaSys::debugOutput("Failed to write timing set to file!");
    return false;
  }
  file << out.str();
  if (!file.commit()) {
    vornaSys::debugOutput("Failed to write timing set to file!");
    return false;
  }
  return true;
}

} // namespace vornaFileTypes
