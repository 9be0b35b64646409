// EGI event histories: grouping by name, line breaks, names, combining simultaneous triggers
// (the 3 ms window, DIN bits, channel bits without doubling), code tables and failures.

#include "egifixture.h"
#include "vornatest.h"

#include "formats/egishistory.h"

#include "system/debugoutput.h"

#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;
using Groups = std::vector<std::vector<vornaTriggerBit>>;

// One event line at `ms` milliseconds after 10:00:00 on 17 December 2026.
std::string event(int ms, const std::string& name, const std::string& tail = " cel#1") {
  char stamp[32];
  // Minutes are not carried into the hour, so `ms` has to stay below 3600000. For example, 62003
  // becomes 10:01:02.003.
  std::snprintf(stamp, sizeof stamp, "261217 10:%02d:%02d.%03d", ms / 60000, (ms / 1000) % 60,
                ms % 1000);
  return std::string(stamp) + " Stimulus '" + name + "'" + tail;
}

// Three header lines come before the events. The third carries the start time 09:59:59.500, which
// the tests expect back in `start`.
std::string history(const std::vector<std::string>& events, const std::string& br = "\n") {
  std::string t = "EGI event history" + br + "subject 7" + br + "261217 09:59:59.500 start" + br;
  for (const auto& e : events)
    t += e + br;
  return t;
}

struct Sorted {
  std::vector<std::string> names; // combined events' codes in result order
  std::vector<int> times;         // their milliseconds after 10:00:00
  std::vector<std::string> codes;
  std::vector<int> counts;
  // Both counts begin at -1, so a reader that sets them to 0 can be told from one that never
  // writes them.
  int eventCount = -1;
  int codeCount = -1;
};

Sorted sorted(const std::string& content) {
  const vornaString path(egiFixture::place("h.hist", content));
  Sorted s;
  vornaIo::vornaStringList codes;
  vornaData::vornaDateTime start;
  const std::vector<vornaTriggerBit> events =
      ReadEgisHistSorted(&s.eventCount, &s.codeCount, &codes, &s.counts, &start, path);
  // Checked here so that each history passed through this helper also proves its start time was
  // read.
  EXPECT_EQ(start.hour, 9);
  EXPECT_EQ(start.msec, 500);
  for (const auto& e : events) {
    s.names.push_back(e.name.narrow);
    // The reverse of event(): 10:01:02.003 gives 62003 again. The hour is left out, as event()
    // writes hour 10 throughout.
    s.times.push_back(e.dateTime.minute * 60000 + e.dateTime.second * 1000 + e.dateTime.msec);
  }
  for (const auto& c : codes)
    s.codes.push_back(c.narrow);
  return s;
}

TEST(EgisHist, GroupsEventsByNameForEveryLineBreak) {
  // A line counts when it contains "Stimulus", even inside the quotes of a Marker line; the
  // Recording line does not and is skipped. The name is the text between the apostrophes. With the
  // closing one missing it runs to the end of the line, and with none the whole line is the name.
  const std::vector<std::string> lines{event(1000, "DIN1"),
                                       "261217 10:00:01.500 Recording note",
                                       event(2000, "Cue"),
                                       "261217 10:00:02.100 Marker 'Stimulus onset'",
                                       event(3000, "DIN1"),
                                       "261217 10:00:04.000 Stimulus 'open name",
                                       "261217 10:00:05.000 Stimulus without apostrophes"};
  for (const std::string br : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(br));
    Groups groups;
    vornaData::vornaDateTime start;
    const vornaString path(egiFixture::place("g.hist", history(lines, br)));
    EXPECT_EQ(ReadEgisHist(&groups, &start, path).narrow, "");
    EXPECT_EQ(start.second, 59);
    // ASSERT, because the lines below index up to groups[4] and would read past the end if there
    // were fewer groups.
    ASSERT_EQ(groups.size(), 5u);
    // Groups stand in order of first occurrence, and the second DIN1 joins the first group
    // although Cue lies between them in the file.
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].name.narrow, "DIN1");
    EXPECT_EQ(groups[0][1].dateTime.second, 3);
    EXPECT_EQ(groups[1][0].name.narrow, "Cue");
    EXPECT_EQ(groups[2][0].name.narrow, "Stimulus onset");
    EXPECT_EQ(groups[3][0].name.narrow, "open name");
    EXPECT_EQ(groups[4][0].name.narrow, "261217 10:00:05.000 Stimulus without apostrophes");
  }
}

TEST(EgisHist, WithoutStimulusLinesNothingIsCombined) {
  // The quoted name alone does not make this an event, as the line lacks the word "Stimulus".
  const std::string content = history({"261217 10:00:01.000 Note 'x'"});
  Groups groups;
  vornaData::vornaDateTime start;
  EXPECT_EQ(ReadEgisHist(&groups, &start, vornaString(egiFixture::place("n.hist", content))).narrow,
            "");
  EXPECT_TRUE(groups.empty());
  // Has to exist before the call to sorted(), whose debug text is searched at the end.
  vornaSys::DebugCapture capture;
  const Sorted s = sorted(content);
  EXPECT_TRUE(s.names.empty());
  EXPECT_EQ(s.eventCount, 0);
  EXPECT_EQ(s.codeCount, 0);
  EXPECT_TRUE(s.codes.empty());
  EXPECT_TRUE(s.counts.empty());
  EXPECT_NE(capture.text().find("N Trigger channels: 0"), std::string::npos);
}

// Events less than 3 ms apart on different channels combine; each channel's bit counts once.
TEST(EgisHistSorted, CombinesWithinThreeMilliseconds) {
  vornaSys::DebugCapture capture;
  // DINn stands for 2^(n-1), so DIN1 and DIN3 make 1 + 4 = 5, and DIN16 with DIN1 makes 32768 + 1
  // = 32769. Other names get their bits by first occurrence: A is 1, B is 2, both together 3. Bits
  // are merged rather than added up per event, so DIN2 twice within the window stays 2. The window
  // excludes its end: 2 ms apart combines, 3 ms apart does not.
  const struct {
    const char* name;
    std::vector<std::string> events;
    std::vector<std::string> codes;
    // A combined event takes the earliest time of its members, whatever their order in the file:
    // DIN1 at 1002 listed before DIN3 at 1000 gives 1000. The results are sorted by time across
    // channels.
    std::vector<int> times;
  } cases[] = {
      {"DIN 2 ms", {event(1000, "DIN1"), event(1002, "DIN3")}, {"5"}, {1000}},
      {"DIN 3 ms", {event(1000, "DIN1"), event(1003, "DIN3")}, {"1", "4"}, {1000, 1003}},
      {"DIN before, 2 ms", {event(1002, "DIN1"), event(1000, "DIN3")}, {"5"}, {1000}},
      {"same channel does not double", {event(1000, "DIN2"), event(1001, "DIN2")}, {"2"}, {1000}},
      {"DIN0 and DIN16 make a DIN file",
       {event(1000, "DIN16"), event(1001, "DIN1"), event(1500, "DIN0")},
       {"32769", "0"},
       {1000, 1500}},
      {"names by first occurrence",
       {event(1000, "A"), event(1000, "B"), event(2000, "A"), event(3000, "B")},
       {"3", "1", "2"},
       {1000, 2000, 3000}},
      {"same name twice and another",
       {event(1000, "A"), event(1001, "A"), event(1002, "B")},
       {"3"},
       {1000}},
      {"time order across channels",
       {event(5000, "DIN2"), event(1000, "DIN2"), event(3000, "DIN1")},
       {"2", "1", "2"},
       {1000, 3000, 5000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sorted s = sorted(history(c.events));
    EXPECT_EQ(s.names, c.codes);
    EXPECT_EQ(s.times, c.times);
    // The count is of events after combining, not of lines in the file.
    EXPECT_EQ(s.eventCount, static_cast<int>(c.codes.size()));
  }
}

TEST(EgisHistSorted, CodeTableCountsEachCode) {
  const Sorted s = sorted(history({event(1000, "DIN1"), event(2000, "DIN3"), event(3000, "DIN1")}));
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // further macro arguments.
  EXPECT_EQ(s.names, (std::vector<std::string>{"1", "4", "1"}));
  EXPECT_EQ(s.codes, (std::vector<std::string>{"1", "4"}));
  // Runs parallel to `codes`: code 1 occurs twice, code 4 once.
  EXPECT_EQ(s.counts, (std::vector<int>{2, 1}));
  EXPECT_EQ(s.eventCount, 3);
  EXPECT_EQ(s.codeCount, 2);
}

// Channel bits beyond 2^30 still give distinct codes.
TEST(EgisHistSorted, ManyChannelsKeepDistinctCodes) {
  std::vector<std::string> events;
  // The 10 ms steps keep the 40 events well outside the 3 ms window, so each stays on its own. The
  // last, ch39, is at 1390.
  for (int g = 0; g < 40; ++g)
    events.push_back(event(1000 + 10 * g, "ch" + std::to_string(g)));
  // Only 1 ms after ch39, so the two combine, and 41 lines give 40 events.
  events.push_back(event(1391, "ch0"));
  const Sorted s = sorted(history(events));
  ASSERT_EQ(s.names.size(), 40u);
  EXPECT_EQ(s.names[0], "1");
  // 2^31, the first channel bit that a signed 32-bit integer cannot hold.
  EXPECT_EQ(s.names[31], "2147483648");
  EXPECT_EQ(s.names[39], "549755813889"); // 2^39 with the ch0 partner 1 ms later
  // The last code includes the bit of ch0 and still differs from the 39 single-channel codes
  // before it.
  EXPECT_EQ(s.codeCount, 40);
}

TEST(EgisHist, FailuresLeaveTheOutputsAlone) {
  vornaSys::DebugCapture capture;
  const std::string missing = vornaTest::scratchFile("egi", "none.hist").string();
  // The outputs are filled with recognisable values first, since empty ones could not show whether
  // a failed read had cleared them.
  Groups groups{{vornaTriggerBit(vornaData::vornaDateTime(), vornaString("keep"))}};
  vornaData::vornaDateTime start;
  start.year = 1999;
  EXPECT_EQ(ReadEgisHist(&groups, &start, vornaString(missing)).narrow,
            "error in ReadEgisHist - file:" + missing + "could not be opened for reading.");
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(start.year, 1999);
  int events = -1;
  int codes = -1;
  vornaIo::vornaStringList codeList{vornaString("x")};
  std::vector<int> counts{5};
  // This reader returns the events themselves, so an unopenable file shows as an empty result and
  // its message goes to the debug output. An empty result alone does not mean failure: a history
  // without stimulus lines gives one too, but with the counts set to 0.
  EXPECT_TRUE(ReadEgisHistSorted(&events, &codes, &codeList, &counts, &start, vornaString(missing))
                  .empty());
  EXPECT_EQ(events, -1);
  EXPECT_EQ(codeList.size(), 1u);
  EXPECT_EQ(counts, std::vector<int>{5});
  EXPECT_NE(capture.text().find("error in ReadEgisHistSorted - file:"), std::string::npos);

  const vornaString flat(egiFixture::place("flat.hist", "one line only"));
  EXPECT_EQ(ReadEgisHist(&groups, &start, flat).narrow,
            "error in ReadEgisHist: linebreak character not found!");
  // Where ReadEgisHist returns a message for a text without line breaks, the sorted form throws.
  EXPECT_THROW(ReadEgisHistSorted(&events, &codes, &codeList, &counts, &start, flat),
               std::exception);
  EXPECT_EQ(vornaTest::fatalText([&] { ReadEgisHist(&groups, &start, vornaString("")); }),
            "trying to open a file without valid path!");
}

TEST(EgisHist, DinBitValues) {
  // Only DIN1 to DIN16, written exactly so, have a bit: DIN8 is 2^7 = 128. Lower case, a leading
  // zero or a higher number gives 0. DIN0 gives 0 as well, so the value alone does not tell it
  // from a name that is no DIN channel.
  const struct {
    const char* name;
    int bit;
  } cases[] = {{"DIN1", 1}, {"DIN2", 2}, {"DIN8", 128}, {"DIN15", 16384}, {"DIN16", 32768},
               {"DIN0", 0}, {"din1", 0}, {"DIN01", 0},  {"DIN17", 0},     {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GetDinTriggerBitValue(vornaString(c.name)), c.bit) << c.name;
}

} // namespace
