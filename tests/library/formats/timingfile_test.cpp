// Timing file events: absolute event times, code counting and the lines that are not events.

#include "namedintervals.h"
#include "vornatest.h"

#include "formats/timingfile.h"
#include "formats/timingset.h"
#include "system/debugoutput.h"

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

using vornaData::vornaDateTime;
using vornaFileTypes::vornaTriggerBit;
using vornaIo::vornaString;
namespace bpt = boost::posix_time;

const std::string kHead = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";

std::string path(const std::string& name) {
  return vornaTest::scratchFile("timingfile", name).string();
}

vornaDateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
  vornaDateTime t;
  t.setDate(y, mo, d);
  t.setTime(h, mi, s, ms);
  return t;
}

struct Events {
  std::vector<vornaTriggerBit> bits;
  int32_t events = -1;
  int32_t distinct = -1;
  vornaIo::vornaStringList codes;
  std::vector<int32_t> counts;

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& b : bits)
      out.push_back(b.name.narrow);
    return out;
  }
  std::vector<std::string> codeTexts() const {
    std::vector<std::string> out;
    for (const auto& c : codes)
      out.push_back(c.narrow);
    return out;
  }
};

Events readEvents(const std::string& file, const vornaDateTime& start) {
  Events e;
  // Stale contents must be replaced, not appended to.
  e.codes.push_back(vornaString("stale"));
  e.counts.push_back(9);
  e.bits = vornaFileTypes::ReadTimingFile(&e.events, &e.distinct, &e.codes, &e.counts,
                                          vornaString(file), start);
  return e;
}

Events readText(const std::string& name, const std::string& text, const vornaDateTime& start) {
  vornaTest::writeBytes(path(name), text);
  return readEvents(path(name), start);
}

// Microseconds from `from` to the event's stamp.
int64_t usAfter(const vornaDateTime& from, const vornaTriggerBit& b) {
  return (b.dateTime.posixDateTime() - from.posixDateTime()).total_microseconds();
}

TEST(TimingFile, EventsOfASavedTimingSet) {
  vornaFileTypes::vornaTimingSet set;
  using vornaTest::segment;
  set.conditions["default"] = {segment(1, 0.5, 1.5), segment(2, 2, 3.25), segment(1, 4, 5)};
  set.conditions["A"] = {segment(7, 10, 11)};
  set.save(vornaString(path("saved.t")), true);

  const vornaDateTime start = at(2024, 3, 5, 10, 0, 0, 0);
  const Events e = readEvents(path("saved.t"), start);
  // The condition line "A:" and the blank lines between the blocks are no events.
  EXPECT_EQ(e.names(), (std::vector<std::string>{"1", "2", "1", "7"}));
  EXPECT_EQ(e.events, 4);
  EXPECT_EQ(e.distinct, 3);
  EXPECT_EQ(e.codeTexts(), (std::vector<std::string>{"1", "2", "7"}));
  EXPECT_EQ(e.counts, (std::vector<int32_t>{2, 1, 1}));
  ASSERT_EQ(e.bits.size(), 4u);
  EXPECT_EQ(e.bits[0].dateTime, at(2024, 3, 5, 10, 0, 0, 500));
  EXPECT_EQ(e.bits[3].dateTime, at(2024, 3, 5, 10, 0, 10, 0));
  EXPECT_EQ(usAfter(start, e.bits[1]), 2'000'000);

  // A path held only in the wide half (as the program passes it) names the same file.
  vornaString widePath;
  widePath.wide = vornaString(path("saved.t")).c2w().wide;
  Events wide;
  wide.bits = vornaFileTypes::ReadTimingFile(&wide.events, &wide.distinct, &wide.codes,
                                             &wide.counts, widePath, start);
  EXPECT_EQ(wide.names(), e.names());
}

TEST(TimingFile, EventTimesKeepMicrosecondsAndCrossMidnight) {
  const struct {
    vornaDateTime start;
    std::string time;
    vornaDateTime fields; // to the millisecond
    int64_t us;           // stamp after the start
  } cases[] = {
      {at(2024, 3, 5, 10, 0, 0, 0), "1.5004", at(2024, 3, 5, 10, 0, 1, 500), 1'500'400},
      {at(2024, 3, 5, 10, 0, 0, 0), "1.001", at(2024, 3, 5, 10, 0, 1, 1), 1'001'000},
      {at(2024, 3, 5, 10, 0, 0, 0), "0.000002", at(2024, 3, 5, 10, 0, 0, 0), 2},
      {at(2023, 12, 31, 23, 59, 59, 0), "2", at(2024, 1, 1, 0, 0, 1, 0), 2'000'000},
      {at(2024, 3, 1, 0, 0, 0, 200), "-1.5", at(2024, 2, 29, 23, 59, 58, 700), -1'500'000},
      {at(2024, 3, 5, 22, 0, 0, 0), "93600.25", at(2024, 3, 7, 0, 0, 0, 250), 93'600'250'000},
  };
  int n = 0;
  for (const auto& c : cases) {
    const Events e =
        readText("time" + std::to_string(n++) + ".t", kHead + "3\t" + c.time + "\t9\n", c.start);
    ASSERT_EQ(e.bits.size(), 1u) << c.time;
    EXPECT_EQ(e.bits[0].dateTime, c.fields) << c.time;
    EXPECT_EQ(usAfter(c.start, e.bits[0]), c.us) << c.time;
  }
}

TEST(TimingFile, LinesThatAreNotEventsAndMalformedRows) {
  const vornaDateTime start = at(2024, 3, 5, 10, 0, 0, 0);
  // Windows line ends, blank lines of blanks and tabs, a condition line, a row without a time
  // and one with an unreadable time; 01 and 1 are different codes.
  const Events e = readText("odd.t",
                            "Condition\tStart\r\n\r\n1\t0.25\t1\r\n \t \n01\t0.5\nCond A:\n\n"
                            "1\n5 abc\n1 2.0\n",
                            start);
  EXPECT_EQ(e.names(), (std::vector<std::string>{"1", "01", "1", "5", "1"}));
  EXPECT_EQ(e.codeTexts(), (std::vector<std::string>{"1", "01", "5"}));
  EXPECT_EQ(e.counts, (std::vector<int32_t>{3, 1, 1}));
  EXPECT_EQ(e.events, 5);
  EXPECT_EQ(e.distinct, 3);
  ASSERT_EQ(e.bits.size(), 5u);
  EXPECT_EQ(usAfter(start, e.bits[0]), 250'000);
  EXPECT_EQ(usAfter(start, e.bits[2]), 0);
  EXPECT_EQ(usAfter(start, e.bits[3]), 0);
  EXPECT_EQ(usAfter(start, e.bits[4]), 2'000'000);

  for (const std::string& text : {kHead, kHead.substr(0, kHead.size() - 1), std::string()}) {
    const Events none = readText("head.t", text, vornaDateTime());
    EXPECT_TRUE(none.bits.empty());
    EXPECT_EQ(none.events, 0);
    EXPECT_EQ(none.distinct, 0);
    EXPECT_TRUE(none.codes.empty());
    EXPECT_TRUE(none.counts.empty());
  }
}

TEST(TimingFile, UnreadableFilesGiveNoEventsAndAreReported) {
  std::filesystem::create_directories(path("folder.t"));
  for (const std::string& p : {path("missing.t"), path("folder.t")}) {
    vornaSys::DebugCapture capture;
    const Events e = readEvents(p, at(2024, 3, 5, 10, 0, 0, 0));
    EXPECT_TRUE(e.bits.empty()) << p;
    EXPECT_EQ(e.events, 0);
    EXPECT_EQ(e.distinct, 0);
    EXPECT_TRUE(e.codes.empty());
    EXPECT_TRUE(e.counts.empty());
    EXPECT_EQ(capture.text(),
              "error in ReadBdfTiming - file:\n" + p + "\ncould not be opened for reading.\n");
  }
}

TEST(TimingFile, TimesOutsideTheDateRangeAreRefused) {
  // A start that names no date, and shifts far beyond the calendar, raise the year error
  // instead of wrapping the microsecond count, as a standard range error naming the file.
  const std::string msg = "Year is out of valid range: 1400..9999";
  const auto refused = [&](const std::string& name, const std::string& time,
                           const vornaDateTime& start, const std::string& why) {
    SCOPED_TRACE(name + " " + time);
    try {
      readText(name, kHead + "1\t" + time + "\n", start);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::out_of_range& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("ReadTimingFile: " + why, 0), 0u) << what;
      EXPECT_NE(what.find(path(name)), std::string::npos) << what;
      EXPECT_NE(what.find(msg), std::string::npos) << what;
    }
  };
  refused("nodate.t", "1", vornaDateTime(), "the recording start names no date for");
  for (const char* t : {"1e300", "-1e15", "4e11"})
    refused("far.t", t, at(2024, 3, 5, 0, 0, 0, 0), std::string("the event time ") + t + " s in");
  // Non-numbers count as 0 like any unreadable time.
  const Events e = readText("nan.t", kHead + "1\tnan\n2\tinf\n", at(2024, 3, 5, 0, 0, 0, 0));
  ASSERT_EQ(e.bits.size(), 2u);
  EXPECT_EQ(e.bits[0].dateTime, at(2024, 3, 5, 0, 0, 0, 0));
  EXPECT_EQ(e.bits[1].dateTime, at(2024, 3, 5, 0, 0, 0, 0));
}

TEST(TimingFile, BdfTimingReadsTheSameAndLeavesItsExtraDateAlone) {
  vornaTest::writeBytes(path("bdf.t"), kHead + "4\t1.25\t2\n6\t3\t4\n4\t5\t6\n");
  const vornaDateTime start = at(2024, 3, 5, 10, 0, 0, 0);
  const Events plain = readEvents(path("bdf.t"), start);
  Events e;
  vornaDateTime extra = at(2001, 2, 3, 4, 5, 6, 7);
  const vornaDateTime extraBefore = extra;
  e.bits = vornaFileTypes::ReadBdfTiming(&e.events, &e.distinct, &e.codes, &e.counts, &extra,
                                         vornaString(path("bdf.t")), start);
  EXPECT_EQ(e.names(), plain.names());
  EXPECT_EQ(e.codeTexts(), plain.codeTexts());
  EXPECT_EQ(e.counts, plain.counts);
  EXPECT_EQ(e.events, 3);
  EXPECT_EQ(e.distinct, 2);
  ASSERT_EQ(e.bits.size(), plain.bits.size());
  for (std::size_t i = 0; i < e.bits.size(); ++i)
    EXPECT_EQ(e.bits[i].dateTime.posixDateTime(), plain.bits[i].dateTime.posixDateTime());
  EXPECT_EQ(extra, extraBefore);
  EXPECT_EQ(extra.posixDateTime(), extraBefore.posixDateTime());
}

} // namespace
