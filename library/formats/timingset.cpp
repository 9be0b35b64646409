// Timing sets: the block-wise reader and the writer of the timing file.

#include "formats/timingset.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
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

// The reason a segment from `start` to `end` (s) is none the reader takes, else empty. The
// writer asks the same, so that no file it writes is refused when it is read.
std::string timingsetSegmentProblem(double start, double end) {
  const auto num = [](double v) { return vornaIo::vornaString::fromNum(v).narrow; };
  if (!std::isfinite(start) || !std::isfinite(end))
    return "its start " + num(start) + " or its end " + num(end) + " is no finite number";
  if (start < 0.0)
    return "it starts at " + num(start) + " s, before the recording";
  if (end < start)
    return "it ends at " + num(end) + " s, before its start at " + num(start) + " s";
  return {};
}

// A time as the file holds it: ten significant digits where they give the value back, else the
// shortest text that does (a time of 12345 samples at 2048 Hz needs twelve), so that the reader
// takes back the very double that was written.
std::string timingsetNumber(double v) {
  std::string text = vornaIo::vornaString::fromNum(v).narrow;
  if (!std::isfinite(v))
    return text;
  double back = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  if (ec == std::errc() && end == text.data() + text.size() && back == v)
    return text;
  char buffer[64];
  const auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return error == std::errc() ? std::string(buffer, stop) : text;
}

// The rows of one list, numbered through the list and per condition code.
void timingsetWriteRows(std::ostream& out,
                        const std::vector<vornaData::vornaNamedIntervalF>& segments) {
  std::map<int32_t, int> perCode;
  int nr = 0;
  for (const auto& s : segments) {
    ++nr;
    const int codeNr = ++perCode[s.conditionCode];
    // The duration is not read back (the reader takes it from start and end): ten digits. A
    // segment that ends where it starts holds NaN there, but lasts 0 s: other programs read
    // the column, and a "nan" in it is no number to them.
    const double duration = std::isfinite(s.duration) ? s.duration : s.end - s.start;
    out << std::to_string(s.conditionCode) << '\t' << timingsetNumber(s.start) << '\t'
        << timingsetNumber(s.end) << '\t' << vornaIo::vornaString::fromNum(duration).narrow << '\t'
        << std::to_string(nr) << '\t' << std::to_string(codeNr) << '\n';
  }
}

const char* const kTimingHeader = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";

// Why the set cannot be written as a file its reader takes (naming the list and the segment),
// else empty.
std::string timingsetUnreadable(const vornaTimingSet& set, const std::string& only = {}) {
  for (const auto& [key, segments] : set.conditions) {
    if (!only.empty() && key != only)
      continue;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const std::string why = timingsetSegmentProblem(segments[i].start, segments[i].end);
      if (!why.empty())
        return "timing file " + timingsetLocalPath(set.filePath) + " not written: segment " +
               std::to_string(i + 1) + " of \"" + key + "\": " + why + ".";
    }
  }
  return {};
}

bool timingsetWriteFile(const vornaIo::vornaString& path, const std::string& text) {
  vornaIo::vornaFile file(vornaIo::vornaString(timingsetLocalPath(path)));
  if (!file.openReplacing(true) || (file << text, !file.commit())) {
    vornaSys::debugOutput("Failed to write timing set to file!");
    return false;
  }
  return true;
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
  if (std::string why = timingsetSegmentProblem(times[0], times[1]); !why.empty())
    return why;
  seg->conditionCode = code;
  seg->setStart(times[0]);
  seg->setEnd(times[1]);
  return {};
}

// The bytes of the file at `local`: an empty text when there is none; false when it is there but
// cannot be read (a folder opens as a stream but cannot be read).
bool timingsetFileBytes(const std::string& local, std::string* bytes) {
  bytes->clear();
  const QFileInfo info(QString::fromStdString(local));
  if (!info.exists())
    return true;
  if (info.isDir())
    return false;
  std::ifstream in(local, std::ios::binary);
  try {
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false; // the stream library reports some read errors by throwing
  }
  return in.is_open() && !in.bad();
}

// The file's lines, each with its own line end; the first is the header.
std::vector<std::string> timingsetFileLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t stop = text.find('\n', at);
    const std::size_t next = stop == std::string::npos ? text.size() : stop + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

// Which lines belong to the list, as the reader groups them: the rows before the first
// condition line are "default", a condition line ("name:") opens the block of that name.
std::vector<bool> timingsetListLines(const std::vector<std::string>& lines,
                                     const std::string& condition) {
  std::vector<bool> ours(lines.size(), false);
  std::string blockName = "default";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto colon = lines[i].find(':');
    if (colon != std::string::npos)
      blockName = trimBlanks(lines[i].substr(0, colon));
    ours[i] = blockName == condition;
  }
  return ours;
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
  // Numbers go out as the library's number texts at 10 significant digits (%.10g) where those
  // give the value back. The precision is this thread's own, so other threads formatting
  // meanwhile keep theirs.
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
  // A file its own reader would refuse is not written: the old one stays.
  if (std::string why = timingsetUnreadable(*this); !why.empty()) {
    vornaSys::debugOutput(why);
    error = std::move(why);
    return false;
  }
  // Built whole and written beside the file, which it replaces only when complete.
  std::ostringstream out;
  out << kTimingHeader;
  const auto defaults = conditions.find("default");
  if (defaults != conditions.end() && !defaults->second.empty()) {
    out << '\n';
    timingsetWriteRows(out, defaults->second);
    out << '\n';
  }
  for (const auto& [key, segments] : conditions) {
    if (key == "default" || segments.empty())
      continue;
    out << '\n' << key << ":\n\n";
    timingsetWriteRows(out, segments);
    out << '\n';
  }
  return timingsetWriteFile(filePath, out.str());
}

bool vornaTimingSet::saveCondition(const std::string& condition) {
  const PrecisionGuard precision(10);
  if (pathEmpty(filePath))
    vornaIo::throwText("trying to open a textfile without valid path!");
  if (std::string why = timingsetUnreadable(*this, condition); !why.empty()) {
    vornaSys::debugOutput(why);
    error = std::move(why);
    return false;
  }
  std::string old;
  // A folder opens as a stream but cannot be read: it is no file to add a list to.
  if (!timingsetFileBytes(timingsetLocalPath(filePath), &old)) {
    vornaSys::debugOutput("Failed to write timing set to file!");
    return false;
  }
  std::ostringstream rows;
  const auto found = conditions.find(condition);
  if (found != conditions.end())
    timingsetWriteRows(rows, found->second);
  const bool isDefault = condition == "default";

  std::vector<std::string> fileLines = timingsetFileLines(old);
  if (fileLines.empty())
    fileLines.emplace_back(kTimingHeader);
  else if (fileLines.back().back() != '\n')
    fileLines.back() += '\n'; // what follows starts on a line of its own
  const std::vector<bool> ours = timingsetListLines(fileLines, condition);
  std::size_t first = fileLines.size();
  for (std::size_t i = 1; i < fileLines.size() && first == fileLines.size(); ++i)
    if (ours[i])
      first = i;
  // The default rows stand right after the header, before any condition line.
  if (isDefault && first == fileLines.size())
    first = 1;
  const bool followed = [&] {
    for (std::size_t i = first; i < fileLines.size(); ++i)
      if (!ours[i])
        return true;
    return false;
  }();
  // The block as the whole-set writer lays it out; an empty list has none (a block without rows
  // is refused when read).
  std::string block;
  if (!rows.str().empty()) {
    block = isDefault ? "\n" + rows.str() + "\n" : condition + ":\n\n" + rows.str() + "\n";
    if (first == fileLines.size() && !isDefault)
      block = "\n" + block;
    else if (followed)
      block += "\n";
  }
  std::string text;
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    if (i == first)
      text += block;
    if (!ours[i])
      text += fileLines[i];
  }
  if (first == fileLines.size())
    text += block;
  return timingsetWriteFile(filePath, text);
}

vornaTimingFileList vornaTimingSet::fileList(const std::string& condition) const {
  vornaTimingFileList found;
  std::string text;
  if (pathEmpty(filePath) || !timingsetFileBytes(timingsetLocalPath(filePath), &text))
    return found;
  const std::vector<std::string> fileLines = timingsetFileLines(text);
  const std::vector<bool> ours = timingsetListLines(fileLines, condition);
  const auto list = conditions.find(condition);
  bool same = true;
  for (std::size_t i = 1; i < fileLines.size(); ++i) {
    if (!ours[i])
      continue;
    if (fileLines[i].find(':') != std::string::npos) {
      found.held = true; // the block's name line
      continue;
    }
    if (trimBlanks(fileLines[i]).empty())
      continue;
    found.held = true;
    vornaData::vornaNamedIntervalF row;
    const bool read = timingsetParseRow(fileLines[i], &row).empty();
    const std::size_t k = found.rows++;
    same = same && read && list != conditions.end() && k < list->second.size() &&
           list->second[k].conditionCode == row.conditionCode &&
           list->second[k].start == row.start && list->second[k].end == row.end;
  }
  found.same = found.held && same && list != conditions.end() && found.rows == list->second.size();
  return found;
}

} // namespace vornaFileTypes
