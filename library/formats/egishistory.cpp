// EGI event-history files: reading, grouping by name and combining simultaneous triggers.

#include "formats/egishistory.h"

#include "core/vornadebug.h"
#include "core/vornafile.h"
#include "formats/egiscalibration.h"
#include "formats/egistextlines.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;
using Groups = std::vector<std::vector<vornaTriggerBit>>;

// The narrow text is used as it stands; w2c() is asked for one only when it is empty.
std::string narrowOf(const vornaString& s) { return s.narrow.empty() ? s.w2c().narrow : s.narrow; }

// The text between the first two apostrophes: a line with Stimulus 'DIN3' gives DIN3. A line
// without an apostrophe is its own name, and an unclosed name runs to the end of the line.
std::string eventName(const std::string& line) {
  const std::size_t a = line.find('\'');
  if (a == std::string::npos)
    return line;
  const std::size_t b = line.find('\'', a + 1);
  return b == std::string::npos ? line.substr(a + 1) : line.substr(a + 1, b - a - 1);
}

// Start date-time from line 3, events from line 4 on into their groups.
void readEvents(const std::vector<std::string>& lines, Groups* groups,
                vornaData::vornaDateTime* start) {
  *start = EgiDateTimeStr(vornaString(lines.size() > 2 ? lines[2].substr(0, 19) : ""));
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("Stimulus") == std::string::npos)
      continue;
    const vornaData::vornaDateTime when = EgiDateTimeStr(vornaString(line.substr(0, 19)));
    const vornaString name(eventName(line));
    // Groups open in order of first appearance, and that order becomes the channel index and so
    // the bit. The emptiness test keeps front() off an empty group, which a caller of ReadEgisHist
    // may hand in.
    auto g = std::find_if(groups->begin(), groups->end(), [&](const auto& group) {
      return !group.empty() && group.front().name.narrow == name.narrow;
    });
    if (g == groups->end())
      groups->push_back({vornaTriggerBit(when, name)});
    else
      g->push_back(vornaTriggerBit(when, name));
  }
}

bool readText(const char* function, const vornaString& path, std::string* text,
              vornaString* message) {
  vornaIo::vornaFile file(path);
  if (!file.open(std::ios_base::in)) {
    const char* head = function;
    vornaIo::vornaDebug() << head << path << "could not be opened for reading.";
    *message = vornaString(head) + path + "could not be opened for reading.";
    return false;
  }
  *text = file.readAll().narrow;
  file.close();
  return true;
}

// DIN0 counts as a DIN name although GetDinTriggerBitValue gives it no bit: a file holding nothing
// else is still a DIN file, with the code "0" for its events.
bool isDinName(const std::string& name) {
  for (int k = 0; k <= 16; ++k)
    if (name == "DIN" + std::to_string(k))
      return true;
  return false;
}

// Field order of two date-times: year, month, day, hour, minute, second, millisecond.
auto fields(const vornaData::vornaDateTime& t) {
  return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.msec);
}

} // namespace

vornaString ReadEgisHist(Groups* groups, vornaData::vornaDateTime* start, vornaString path) {
  std::string text;
  vornaString message;
  if (!readText("error in ReadEgisHist - file:", path, &text, &message))
    return message;
  std::vector<std::string> lines;
  if (!EgisTextLines::split(text, &lines)) {
    vornaIo::vornaDebug() << "error in ReadEgisHist: linebreak character not found!";
    return vornaString("error in ReadEgisHist: linebreak character not found!");
  }
  readEvents(lines, groups, start);
  return {};
}

std::vector<vornaTriggerBit> ReadEgisHistSorted(int* eventCount, int* codeCount,
                                                vornaIo::vornaStringList* codes,
                                                std::vector<int>* codeCounts,
                                                vornaData::vornaDateTime* start, vornaString path) {
  std::string text;
  vornaString message;
  if (!readText("error in ReadEgisHistSorted - file:", path, &text, &message))
    return {};
  std::vector<std::string> lines;
  // Text without a line break becomes a single line, in which readEvents finds no events;
  // ReadEgisHist answers the same case with a message.
  if (!EgisTextLines::split(text, &lines))
    lines = {text};
  Groups groups;
  // Read into a local first: if a date-time in the file throws, *start keeps its old value.
  vornaData::vornaDateTime startTime;
  readEvents(lines, &groups, &startTime);
  *start = startTime;

  // One name outside DIN0 .. DIN16 switches the whole file to bits by channel index. front() needs
  // no emptiness test here, since readEvents opens each group with a record in it.
  bool din = true;
  for (const auto& group : groups)
    din = din && isDinName(narrowOf(group.front().name));
  vornaIo::vornaDebug() << "N Trigger channels: " << static_cast<int>(groups.size()) << "\n";

  // Every record by time, ties in channel order and then file order.
  struct Ref {
    std::size_t group;
    std::size_t index;
  };
  std::vector<Ref> order;
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t i = 0; i < groups[g].size(); ++i)
      order.push_back({g, i});
  // References are sorted, not records, so group and index still address the removed flags. The
  // comparison uses the calendar fields, which also orders records whose time stamp is special.
  std::stable_sort(order.begin(), order.end(), [&](const Ref& a, const Ref& b) {
    return fields(groups[a.group][a.index].dateTime) < fields(groups[b.group][b.index].dateTime);
  });

  // A group in time order with valid stamps offers only its first remaining record as a
  // partner: every later one is no earlier.
  std::vector<std::vector<bool>> removed(groups.size());
  // Per group, the index before which every record is taken. It only moves forward, so the taken
  // records at a group's start are not walked again for each event.
  std::vector<std::size_t> firstLeft(groups.size(), 0);
  std::vector<bool> sorted(groups.size(), true);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    removed[g].assign(groups[g].size(), false);
    for (std::size_t i = 0; i < groups[g].size(); ++i) {
      const auto& t = groups[g][i].dateTime;
      // Equal neighbours still count as sorted. A special stamp has no usable distance to others,
      // so such a group has to be scanned in full.
      if (t.timeStamp.is_special() || (i > 0 && fields(t) < fields(groups[g][i - 1].dateTime)))
        sorted[g] = false;
    }
  }
  const auto partnerOf = [&](const vornaData::vornaDateTime& t, const vornaData::vornaDateTime& u) {
    if (t.timeStamp.is_special() || u.timeStamp.is_special())
      return false;
    // Integer division cuts towards zero: 2999 microseconds give 2 and are a partner, 3000 give 3
    // and are not. The same holds for negative distances.
    const int64_t ms = (u.timeStamp - t.timeStamp).total_microseconds() / 1000;
    return ms >= -2 && ms <= 2;
  };

  std::vector<vornaTriggerBit> result;
  for (const Ref& r : order) {
    if (removed[r.group][r.index])
      continue;
    // Marked before the scan, so the event cannot become its own partner. Its own group is scanned
    // too: two DIN1 records 1 ms apart merge into one event, and the OR leaves the code at 1.
    removed[r.group][r.index] = true;
    const vornaTriggerBit& current = groups[r.group][r.index];
    const auto bitOf = [&](std::size_t g, const vornaTriggerBit& rec) -> uint64_t {
      if (din)
        return static_cast<uint64_t>(GetDinTriggerBitValue(rec.name));
      // Channel 62 has the highest bit handed out, 2^62. The limit concerns only files with other
      // names than DIN0 .. DIN16.
      if (g >= 63)
        throw std::overflow_error("ReadEgisHistSorted: more than 63 trigger channels; their "
                                  "codes do not fit");
      return uint64_t{1} << g;
    };
    // DIN1 and DIN3 within 2 ms give 1 | 4 = 5, so the combined event is named "5".
    uint64_t code = bitOf(r.group, current);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      auto& left = firstLeft[g];
      while (left < groups[g].size() && removed[g][left])
        ++left;
      for (std::size_t i = left; i < groups[g].size(); ++i) {
        if (removed[g][i])
          continue;
        if (partnerOf(current.dateTime, groups[g][i].dateTime)) {
          removed[g][i] = true;
          code |= bitOf(g, groups[g][i]);
          break;
        }
        if (sorted[g])
          break;
      }
    }
    // The event keeps the date-time of its earliest record. As order is walked forwards, the
    // result is in time order without another sort.
    result.emplace_back(current.dateTime, vornaString(std::to_string(code)));
  }

  codes->clear();
  codeCounts->clear();
  for (const auto& e : result) {
    // codes and codeCounts grow together, so a position means the same code in both: events 5, 1,
    // 5 give codes 5, 1 and counts 2, 1.
    auto at = std::find_if(codes->begin(), codes->end(),
                           [&](const vornaString& c) { return c.narrow == e.name.narrow; });
    if (at == codes->end()) {
      codes->push_back(e.name);
      codeCounts->push_back(1);
    } else {
      ++(*codeCounts)[static_cast<std::size_t>(at - codes->begin())];
    }
  }
  *eventCount = static_cast<int>(result.size());
  *codeCount = static_cast<int>(codes->size());
  return result;
}

int GetDinTriggerBitValue(vornaString name) {
  const std::string s = narrowOf(name);
  // The whole name has to match: DIN3 gives 1 << 2 = 4, DIN16 gives 32768, while DIN03 and DIN0
  // give 0.
  for (int k = 1; k <= 16; ++k)
    if (s == "DIN" + std::to_string(k))
      return 1 << (k - 1);
  return 0;
}

} // namespace vornaFileTypes
