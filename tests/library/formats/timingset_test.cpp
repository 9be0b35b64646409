// Timing sets: the file layout, the block rules of the reader and the merge on saving.

#include "namedintervals.h"
#include "vornatest.h"

#include "formats/timingset.h"
#include "system/debugoutput.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <thread>

namespace {

using vornaFileTypes::vornaTimingSet;
using vornaIo::vornaString;
using vornaTest::segment;

std::string path(const std::string& name) {
  return vornaTest::scratchFile("timingset", name).string();
}

TEST(TimingSet, WritesTheDocumentedLayout) {
  vornaTimingSet set;
  set.conditions["default"] = {segment(1, 0.5, 1.5), segment(2, 2, 3.25), segment(1, 4, 5)};
  set.conditions["A"] = {segment(7, 10, 11)};
  set.conditions["b"] = {segment(3, 1.0 / 3, 1e12)};
  set.conditions["Empty"] = {};
  EXPECT_TRUE(set.save(vornaString(path("layout.t")), true));
  EXPECT_EQ(vornaTest::readBytes(path("layout.t")),
            "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
            "\n1\t0.5\t1.5\t1\t1\t1\n2\t2\t3.25\t1.25\t2\t1\n1\t4\t5\t1\t3\t2\n\n"
            "\nA:\n\n7\t10\t11\t1\t1\t1\n\n"
            "\nb:\n\n3\t0.3333333333333333\t1e+12\t1e+12\t1\t1\n\n");
  vornaTimingSet back;
  EXPECT_TRUE(back.read(vornaString(path("layout.t"))));
  ASSERT_EQ(back.conditions.size(), 3u);
  EXPECT_EQ(back.conditions["default"][1].conditionCode, 2);
  EXPECT_DOUBLE_EQ(back.conditions["default"][1].duration, 1.25);
  EXPECT_DOUBLE_EQ(back.conditions["A"][0].start, 10.0);
}

// What the writer writes its reader takes back: the same lists in the same order with the very
// doubles written (segments that end where they start, their NaN duration written as 0 s and
// never as "nan"; times that ten digits would round, lists out of time order or overlapping),
// and written again, the same bytes.
TEST(TimingSet, EverySetWrittenReadsBackToTheSameSegments) {
  using Lists = std::map<std::string, std::vector<vornaData::vornaNamedIntervalF>>;
  const struct {
    const char* name;
    Lists lists;
  } cases[] = {
      {"sorted", {{"default", {segment(1, 0.5, 1.5), segment(2, 2, 3.25)}}}},
      {"unsorted and overlapping",
       {{"old", {segment(1, 55, 70), segment(1, 40, 50), segment(2, 45, 60), segment(3, 0, 80)}}}},
      {"one sample", {{"default", {segment(5, 12345.0 / 2048, 12345.0 / 2048)}}}},
      {"digits ten would round",
       {{"A", {segment(-7, 12345.0 / 2048, 123787.0 / 2000), segment(0, 0.1 + 0.2, 1.0 / 3)}},
        {"b", {segment(2147483647, 1e-7, 86400.0 * 3 + 1.0 / 7)}}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path("roundtrip" + std::to_string(n++) + ".t");
    vornaTimingSet set;
    set.conditions = c.lists;
    ASSERT_TRUE(set.save(vornaString(p), true)) << set.error;
    vornaTimingSet back;
    ASSERT_TRUE(back.read(vornaString(p))) << back.error;
    ASSERT_EQ(back.conditions.size(), c.lists.size());
    for (const auto& [name, want] : c.lists) {
      const auto& got = back.conditions[name];
      ASSERT_EQ(got.size(), want.size()) << name;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].conditionCode, want[i].conditionCode) << name << " " << i;
        EXPECT_EQ(got[i].start, want[i].start) << name << " " << i;
        EXPECT_EQ(got[i].end, want[i].end) << name << " " << i;
        if (std::isnan(want[i].duration))
          EXPECT_TRUE(std::isnan(got[i].duration)) << name << " " << i;
        else
          EXPECT_EQ(got[i].duration, want[i].duration) << name << " " << i;
      }
    }
    const std::string bytes = vornaTest::readBytes(p);
    EXPECT_EQ(bytes.find("nan"), std::string::npos) << bytes;
    ASSERT_TRUE(back.save(vornaString(p), true));
    EXPECT_EQ(vornaTest::readBytes(p), bytes);
  }
}

// A set holding a segment its reader would refuse is not written: the file stays as it was and
// the set says which list and segment stood in the way.
TEST(TimingSet, ASegmentTheReaderWouldRefuseIsNotWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    vornaData::vornaNamedIntervalF bad;
    const char* why;
  } cases[] = {
      {segment(1, 55, 50), "segment 2 of \"new\": it ends at 50 s, before its start at 55 s."},
      {segment(1, -2, 8), "segment 2 of \"new\": it starts at -2 s, before the recording."},
      {segment(1, nan, 8), "segment 2 of \"new\": its start nan or its end 8 is no finite"}};
  const std::string p = path("unreadable.t");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string before = "Condition\tStart\tEnd\nold:\n1 55 70\n";
    vornaTest::writeBytes(p, before);
    for (const bool whole : {true, false}) {
      vornaTimingSet set;
      set.filePath = vornaString(p);
      set.conditions["new"] = {segment(1, 1, 2), c.bad};
      EXPECT_FALSE(whole ? set.save(vornaString(), true) : set.saveCondition("new"));
      EXPECT_NE(set.error.find("timing file " + p + " not written: "), std::string::npos)
          << set.error;
      EXPECT_NE(set.error.find(c.why), std::string::npos) << set.error;
      EXPECT_EQ(vornaTest::readBytes(p), before);
    }
  }
}

// Writing one list leaves every other byte of the user's file as it was: its own spacing,
// columns, line ends and values past any recording's end.
TEST(TimingSet, WritingOneListKeepsEveryOtherLineOfTheFile) {
  const std::string head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  const std::string user = head + "\nold:\n1  55.0 70 x\r\n1\t40\t50.000\n\n other : \n3 1 2\n";
  const struct {
    const char* name;
    std::string file; // before; empty: no file
    std::string condition;
    std::vector<vornaData::vornaNamedIntervalF> list;
    std::string want; // after
  } cases[] = {
      {"a new list is added at the end",
       user,
       "new",
       {segment(1, 40, 61.893)},
       user + "\nnew:\n\n1\t40\t61.893\t21.893\t1\t1\n\n"},
      {"a list of the file is replaced where it stands",
       user,
       "old",
       {segment(1, 40, 61.893)},
       head + "\nold:\n\n1\t40\t61.893\t21.893\t1\t1\n\n\n other : \n3 1 2\n"},
      {"the last list is replaced",
       user,
       "other",
       {segment(2, 0, 0)},
       // A segment that ends where it starts lasts 0 s: no "nan" another program cannot read.
       head + "\nold:\n1  55.0 70 x\r\n1\t40\t50.000\n\nother:\n\n2\t0\t0\t0\t1\t1\n\n"},
      {"default rows go after the header",
       user,
       "default",
       {segment(4, 1, 2)},
       head + "\n4\t1\t2\t1\t1\t1\n\n\nold:\n1  55.0 70 x\r\n1\t40\t50.000\n\n other : \n3 1 2\n"},
      {"an empty list removes its block", user, "old", {}, head + "\n other : \n3 1 2\n"},
      {"a file without a last line end",
       head + "old:\n1 2 3",
       "new",
       {segment(1, 4, 5)},
       head + "old:\n1 2 3\n\nnew:\n\n1\t4\t5\t1\t1\t1\n\n"},
      {"no file", "", "new", {segment(1, 4, 5)}, head + "\nnew:\n\n1\t4\t5\t1\t1\t1\n\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path("one-list" + std::to_string(n++) + ".t");
    std::filesystem::remove(p);
    if (!c.file.empty())
      vornaTest::writeBytes(p, c.file);
    vornaTimingSet set;
    set.filePath = vornaString(p);
    set.conditions["old"] = {segment(9, 9, 10)}; // not written: only the named list is
    set.conditions[c.condition] = c.list;
    ASSERT_TRUE(set.saveCondition(c.condition)) << set.error;
    EXPECT_EQ(vornaTest::readBytes(p), c.want);
    vornaTimingSet back;
    ASSERT_TRUE(back.read(vornaString(p))) << back.error;
    if (c.list.empty()) {
      EXPECT_EQ(back.conditions.count(c.condition), 0u);
      continue;
    }
    ASSERT_EQ(back.conditions[c.condition].size(), c.list.size());
    EXPECT_EQ(back.conditions[c.condition][0].end, c.list[0].end);
  }
}

// Before a writer replaces one list it learns what the file holds under that name: how many
// rows it would replace, and whether they are its own segments already (whatever their layout).
TEST(TimingSet, TheFileSaysWhatWritingOneListWouldReplace) {
  const std::string user = "Condition\tStart\tEnd\n\nold:\n1  55.0 70 x\r\n1\t40\t50.000\n\n "
                           "other : \n3 1 2\n";
  const struct {
    const char* name;
    std::string file; // empty: no file
    std::string condition;
    std::vector<vornaData::vornaNamedIntervalF> list; // the set's
    bool held;
    std::size_t rows;
    bool same;
  } cases[] = {
      {"the same segments in another layout",
       user,
       "old",
       {segment(1, 55, 70), segment(1, 40, 50)},
       true,
       2,
       true},
      {"other segments", user, "old", {segment(1, 55, 70)}, true, 2, false},
      {"other times", user, "old", {segment(1, 55, 70), segment(1, 40, 50.5)}, true, 2, false},
      {"the set has none", user, "other", {}, true, 1, false},
      {"a name with blanks about it", user, "other", {segment(3, 1, 2)}, true, 1, true},
      {"no rows before the first condition line",
       user,
       "default",
       {segment(1, 1, 2)},
       false,
       0,
       false},
      {"a list the file lacks", user, "new", {segment(1, 1, 2)}, false, 0, false},
      {"a row that is no segment",
       user + "\nnew:\n1 x 2\n",
       "new",
       {segment(1, 1, 2)},
       true,
       1,
       false},
      {"default rows",
       "Condition\n\n4\t1\t2\t1\t1\t1\n",
       "default",
       {segment(4, 1, 2)},
       true,
       1,
       true},
      {"no file", "", "old", {segment(1, 55, 70)}, false, 0, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path("file-list" + std::to_string(n++) + ".t");
    std::filesystem::remove(p);
    if (!c.file.empty())
      vornaTest::writeBytes(p, c.file);
    vornaTimingSet set;
    set.filePath = vornaString(p);
    set.conditions[c.condition] = c.list;
    const vornaFileTypes::vornaTimingFileList found = set.fileList(c.condition);
    EXPECT_EQ(found.held, c.held);
    EXPECT_EQ(found.rows, c.rows);
    EXPECT_EQ(found.same, c.same);
    if (!c.file.empty()) {
      EXPECT_EQ(vornaTest::readBytes(p), c.file); // only read
    }
  }
}

TEST(TimingSet, AFileThatCannotBeWrittenIsReported) {
  vornaTimingSet set;
  set.conditions["default"] = {segment(1, 0.5, 1.5)};
  // The folder does not exist, so the file cannot be opened for writing.
  EXPECT_FALSE(set.save(vornaString(path("missing-folder/x.t")), true));
  // Nothing to write is no failure.
  EXPECT_TRUE(vornaTimingSet().save(vornaString(path("empty.t")), true));
}

TEST(TimingSet, ReaderBlockRules) {
  struct Case {
    std::string text;
    bool result;
    std::vector<std::pair<std::string, std::size_t>> sizes;
  };
  const std::string head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr";
  const std::vector<Case> cases = {
      {head, true, {}},
      {head + "\n", false, {{"default", 0}}},
      {head + "\n\nA:\n\n1\t0\t1\t1\t1\t1\n\n B \t: x\n2 1 3\n", true, {{"A", 1}, {"B", 1}}},
      {head + "\n1\t0\t1\nA:\nB:\n2\t0\t1\n", true, {{"default", 1}, {"B", 1}}},
      {head + "\nA:\nB:\n2\t0\t1\nC:\nD:\n3 0 1\n",
       false,
       {{"A", 0}, {"B", 1}, {"C", 0}, {"D", 1}}},
      {head + "\n5\t2\t2\n", true, {{"default", 1}}}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string p = path("rules" + std::to_string(n++) + ".t");
    vornaTest::writeBytes(p, c.text);
    vornaTimingSet set;
    EXPECT_EQ(set.read(vornaString(p)), c.result) << c.text;
    EXPECT_EQ(set.conditions.size(), c.sizes.size()) << c.text;
    for (const auto& [name, size] : c.sizes)
      EXPECT_EQ(set.conditions[name].size(), size) << c.text << " / " << name;
  }
  EXPECT_FALSE(vornaTimingSet().read(vornaString(path("missing.t"))));
  vornaTimingSet unnamed;
  EXPECT_EQ(vornaTest::fatalText([&] { unnamed.read(vornaString()); }),
            "trying to open a textfile without valid path!");
}

TEST(TimingSet, ARowThatIsNoSegmentIsRefusedNamingTheFileAndItsLine) {
  // Each row stands on line 6 of a "probes" list between two good ones; rows of a start before
  // the recording or an end before the start are refused like unreadable ones.
  const std::string head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n\nprobes:\n\n"
                           "1\t12.5\t12.6\t0.1\t1\t1\n";
  const struct {
    const char* row;
    const char* why;
  } refused[] = {{"2 abc 15.35", "start \"abc\" is no number"},
                 {"x 35.75 35.85", "condition code \"x\" is no whole number"},
                 {"1.5\t3\t4", "condition code \"1.5\" is no whole number"},
                 {"1\t3x\t4", "start \"3x\" is no number"},
                 {"1\t3\tnan", "end \"nan\" is no number"},
                 {"1\t12.5", "2 of the 3 fields"},
                 {"1\t-3\t-2.9\t0.1\t2\t2", "starts at -3 s, before the recording"},
                 {"1\t25\t24.9", "ends at 24.9 s, before its start at 25 s"}};
  int n = 0;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.row);
    const std::string p = path("refused" + std::to_string(n++) + ".t");
    vornaTest::writeBytes(p, head + c.row + "\n1\t47\t47.1\t0.1\t3\t2\n");
    vornaTimingSet set;
    set.conditions["probes"] = {segment(4, 1, 2)};
    EXPECT_FALSE(set.read(vornaString(p)));
    EXPECT_NE(set.error.find(p + ", line 6 (\"" + c.row + "\")"), std::string::npos) << set.error;
    EXPECT_NE(set.error.find(c.why), std::string::npos) << set.error;
    // Nothing of the refused file is taken.
    ASSERT_EQ(set.conditions.size(), 1u);
    ASSERT_EQ(set.conditions["probes"].size(), 1u);
    EXPECT_EQ(set.conditions["probes"][0].conditionCode, 4);
  }
  // Rows that are segments: further columns, blanks for tabs, a segment of no length, a
  // Windows line end. A good read clears an earlier refusal's reason.
  const std::string p = path("accepted.t");
  vornaTest::writeBytes(p, head + "2  30.25 30.35 x y\n1\t47\t47\r\n");
  vornaTimingSet set;
  set.error = "earlier";
  EXPECT_TRUE(set.read(vornaString(p))) << set.error;
  EXPECT_TRUE(set.error.empty());
  ASSERT_EQ(set.conditions["probes"].size(), 3u);
  EXPECT_EQ(set.conditions["probes"][1].conditionCode, 2);
  EXPECT_DOUBLE_EQ(set.conditions["probes"][1].end, 30.35);
  EXPECT_DOUBLE_EQ(set.conditions["probes"][2].end, 47.0);
}

TEST(TimingSet, SavingKeepsOrDropsConditionsOfTheOldFile) {
  const std::string p = path("merge.t");
  vornaTimingSet old;
  old.conditions["Old"] = {segment(4, 1, 2)};
  old.save(vornaString(p), true);
  vornaTimingSet fresh;
  fresh.conditions["default"] = {segment(1, 0, 1)};
  fresh.save(vornaString(p), false);
  EXPECT_EQ(fresh.conditions.count("Old"), 1u);
  vornaTimingSet back;
  back.read(vornaString(p));
  EXPECT_EQ(back.conditions.count("Old"), 1u);
  fresh.conditions.erase("Old");
  fresh.save(vornaString(p), true);
  vornaTimingSet again;
  again.read(vornaString(p));
  EXPECT_EQ(again.conditions.count("Old"), 0u);
  const std::string before = vornaTest::readBytes(p);
  vornaTimingSet empty;
  empty.save(vornaString(p), true);
  EXPECT_EQ(vornaTest::readBytes(p), before);
}

TEST(TimingSet, SavingLeavesEveryThreadsNumberPrecisionAlone) {
  vornaIo::vornaString::fpPrec = 3;
  vornaTimingSet set;
  set.conditions["default"] = {segment(1, 1.0 / 3, 2.0 / 3)};
  set.save(vornaString(path("precision.t")), true);
  // The file has its digits whatever the caller's precision; the caller's comes back.
  EXPECT_NE(vornaTest::readBytes(path("precision.t"))
                .find("\n1\t0.3333333333333333\t0.6666666666666666\t"),
            std::string::npos);
  EXPECT_EQ(vornaIo::vornaString::fpPrec, 3);
  vornaTimingSet unnamed;
  unnamed.conditions["default"] = {segment(1, 0, 1)};
  EXPECT_EQ(vornaTest::fatalText([&] { unnamed.save(vornaString(), true); }),
            "trying to open a textfile without valid path!");
  EXPECT_EQ(vornaIo::vornaString::fpPrec, 3);

  // Saves on another thread never show through in this thread's number texts.
  std::atomic<bool> done{false};
  std::thread saver([&] {
    for (int i = 0; i < 200; ++i) {
      vornaTimingSet copy = set;
      copy.save(vornaString(path("thread.t")), true);
    }
    done = true;
  });
  int checks = 0;
  bool same = true;
  while (!done || checks == 0) {
    same = same && vornaString::fromNum(1.0 / 3).narrow == "0.333";
    ++checks;
  }
  saver.join();
  EXPECT_TRUE(same) << checks << " checks";
  vornaIo::vornaString::fpPrec = 6;
}

TEST(TimingSet, AFolderIsNoTimingFile) {
  // A folder opens as a stream but cannot be read: reading must end, and saving reports it.
  const std::string folder = path("folder.t");
  std::filesystem::create_directories(folder);
  vornaTimingSet set;
  EXPECT_FALSE(set.read(vornaString(folder)));
  EXPECT_TRUE(set.conditions.empty());
  set.conditions["default"] = {segment(1, 0, 1)};
  vornaSys::DebugCapture capture;
  set.save(vornaString(folder), false);
  EXPECT_EQ(capture.text(), "Failed to write timing set to file!");
  EXPECT_EQ(set.conditions.size(), 1u);
}

TEST(TimingSet, SegmentsOwnTheirResults) {
  vornaData::vornaNamedIntervalF a = segment(1, 0, 1);
  a.values.push_back(new vornaData::vornaIntervalValue("HR", "s1", "avg", 61.5));
  vornaData::vornaNamedIntervalF b = a;
  ASSERT_EQ(b.values.size(), 1u);
  EXPECT_NE(b.values[0], a.values[0]);
  EXPECT_EQ(b.values[0]->value, 61.5);
  b = segment(2, 3, 2);
  EXPECT_TRUE(b.values.empty());
  EXPECT_TRUE(std::isnan(b.duration));
}

} // namespace
