// Timing sets: the block-wise reader and the writer of the timing file.

#include "formats/timingset.h"

#include "core/vornafatal.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <fstream>
#include <locale>
#include <sstream>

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

std::string localPath(const vornaIo::vornaString& p) {
  return p.narrow.empty() ? p.toQString().toStdString() : p.narrow;
}

// One row: code, start and end; the rest of the line is ignored. Fields that do not parse
// stay 0.
vornaData::vornaNamedIntervalF parseRow(const std::string& line) {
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
  std::ifstream in(localPath(filePath));
  if (!in.is_open())
    return false;
  std::string line;
  std::getline(in, line); // header line, whatever it holds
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
      while (!in.eof()) {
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
      if (atCondition && !in.eof() && !skippedEmpty) {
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
      segments.push_back(parseRow(r));
    if (in.eof())
      return !incomplete;
  }
}

void vornaTimingSet::save(vornaIo::vornaString path, bool overwrite) {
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
    return;
  if (pathEmpty(filePath))
    vornaIo::throwText("trying to open a textfile without valid path!");
  std::ofstream out(localPath(filePath), std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    vornaSys::debugOutput("Failed to write timing set to file!");
    return;
  }
  out.imbue(std::locale::classic());
  out.precision(10);
  out << "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  auto writeRows = [&out](const std::vector<vornaData::vornaNamedIntervalF>& segments) {
    std::map<int32_t, int> perCode;
    int nr = 0;
    for (const auto& s : segments) {
      ++nr;
      const int codeNr = ++perCode[s.conditionCode];
      out << s.conditionCode << '\t' << s.start << '\t' << s.end << '\t' << s.duration << '\t' << nr
          << '\t' << codeNr << '\n';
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
  out.close();
  if (out.fail())
    vornaSys::debugOutput("Failed to write timing set to file!");
}

} // namespace vornaFileTypes
