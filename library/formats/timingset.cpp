// Timing sets: the block-wise reader and the writer of the timing file.

#include "formats/timingset.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <fstream>
#include <locale>
#include <sstream>
#include <string>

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

// One row: code, start and end; the rest of the line is ignored. Fields that do not parse
// stay 0.
vornaData::vornaNamedIntervalF timingsetParseRow(const std::string& line) {
  std::istringstream in(line);
  in.imbue(std::locale::classic());
  int code = 0;
  double start = 0.0;
  double end = 0.0;
  in >> code >> start >> end;
  vornaData::vornaNamedIntervalF seg;
  seg.conditionCode = code;
  seg.setStart(start);
  seg.setEnd(end);
  return seg;
}

} // namespace

void vornaTimingSet::setFilePath(vornaIo::vornaString path) { filePath = std::move(path); }

bool vornaTimingSet::read(vornaIo::vornaString path) {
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

  std::string pending = "default";
  bool skippedEmpty = false;
  bool incomplete = false;
  while (true) {
    std::string blockName = pending;
    std::vector<std::string> rows;
    while (true) {
      bool atCondition = false;
      while (in.good()) {
        std::getline(in, line);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
          pending = trimBlanks(line.substr(0, colon));
          atCondition = true;
          break;
        }
        if (!trimBlanks(line).empty())
          rows.push_back(line);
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
    auto& segments = conditions[blockName];
    segments.clear();
    for (const auto& r : rows)
      segments.push_back(timingsetParseRow(r));
    if (!in.good())
      return !incomplete && !in.bad();
  }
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
