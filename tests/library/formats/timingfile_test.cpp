// Timing file events: absolute event times, code counting and the lines that are not events.

#include "namedintervals.h"
#include "vornatest.h"

#include "formats/timingfile.h"
#include "formats/timingset.h"
#include "system/debugoutput.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>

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
  // The events are the list "default": the condition line "A:", the blank lines between the
  // blocks and the rows of the list A (another writer's segments) are none.
  EXPECT_EQ(e.names(), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(e.events, 3);
  EXPECT_EQ(e.distinct, 2);
  EXPECT_EQ(e.codeTexts(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(e.counts, (std::vector<int32_t>{2, 1}));
  ASSERT_EQ(e.bits.size(), 3u);
  EXPECT_EQ(e.bits[0].dateTime, at(2024, 3, 5, 10, 0, 0, 500));
  EXPECT_EQ(e.bits[2].dateTime, at(2024, 3, 5, 10, 0, 4, 0));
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
  // Windows line ends, blank lines of blanks and tabs, signs and exponents, a condition line
  // and its list's rows; 01 and 1 are different codes.
  const Events e = readText("odd.t",
                            "Condition\tStart\r\n\r\n1\t0.25\t1\r\n \t \n01\t0.5\n"
                            "1\t+0\n5 -0.5e-1\n1 2.0\nCond A:\n\n7 3\n8\t4\n",
                            start);
  EXPECT_EQ(e.names(), (std::vector<std::string>{"1", "01", "1", "5", "1"}));
  EXPECT_EQ(e.codeTexts(), (std::vector<std::string>{"1", "01", "5"}));
  EXPECT_EQ(e.counts, (std::vector<int32_t>{3, 1, 1}));
  EXPECT_EQ(e.events, 5);
  EXPECT_EQ(e.distinct, 3);
  ASSERT_EQ(e.bits.size(), 5u);
  EXPECT_EQ(usAfter(start, e.bits[0]), 250'000);
  EXPECT_EQ(usAfter(start, e.bits[2]), 0);
  EXPECT_EQ(usAfter(start, e.bits[3]), -50'000);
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
}

// A row whose time is missing or no finite number is no event at the recording's start: the
// file is refused, naming it, the row's line (header and blank lines counted) and the field.
TEST(TimingFile, RowsWithoutANumberForATimeAreRefusedNamingTheLineAndTheField) {
  const std::string before = kHead + "1\t0.25\t1\n\n \t\n\n"; // the bad row is line 6
  const struct {
    std::string row;
    std::string shown; // the row as the refusal quotes it
    std::string why;
  } cases[] = {
      {"5 abc", "5 abc", "its Start \"abc\" is not a number."},
      {"5\t1.2.3\t4", "5\t1.2.3\t4", "its Start \"1.2.3\" is not a number."},
      {"5\t0,5\t1\r", "5\t0,5\t1", "its Start \"0,5\" is not a number."},
      {"5\t2s", "5\t2s", "its Start \"2s\" is not a number."},
      {"5\tnan", "5\tnan", "its Start \"nan\" is not a number."},
      {"5\t-inf", "5\t-inf", "its Start \"-inf\" is not a number."},
      {"5\t1e999", "5\t1e999", "its Start \"1e999\" is not a number."},
      {"5", "5", "it has no Start time."},
      {"  5 \t ", "5", "it has no Start time."},
  };
  const vornaDateTime start = at(2024, 3, 5, 10, 0, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    try {
      readText("bad.t", before + c.row + "\n3\t4\n", start);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "ReadTimingFile: timing file " + path("bad.t") +
                                           ", line 6 (\"" + c.shown + "\"): " + c.why);
    }
  }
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

// Events found at samples k (as the status-channel search saves them, k / rate seconds to ten
// digits, or to the microsecond as other timing files hold them) come back a fraction of a
// microsecond off k / rate: each lands on its own sample at every residue of the sampling grid,
// near the start and an hour in, where cutting the fraction off lands many one sample early.
TEST(TimingFile, EventsLandOnTheirOwnSampleAtEveryResidueOfTheGrid) {
  const vornaDateTime start = at(2024, 3, 5, 10, 0, 0, 0);
  for (const int rate : {250, 512, 1000, 2048}) {
    for (const int64_t second : {int64_t{0}, int64_t{3600}}) {
      std::vector<int64_t> samples;
      for (int j = 0; j < rate; ++j)
        samples.push_back(second * rate + j);
      vornaFileTypes::vornaTimingSet set;
      std::string microseconds = kHead;
      for (const int64_t k : samples) {
        const double t = static_cast<double>(k) / rate;
        set.conditions["default"].push_back(vornaTest::segment(1, t, t + 0.01));
        char row[96];
        std::snprintf(row, sizeof row, "1\t%.6f\t%.6f\n", t, t + 0.01);
        microseconds += row;
      }
      const std::string tag = std::to_string(rate) + "-" + std::to_string(second);
      ASSERT_TRUE(set.save(vornaString(path("grid" + tag + ".t")), true));
      const Events saved = readEvents(path("grid" + tag + ".t"), start);
      const Events rounded = readText("grid" + tag + "us.t", microseconds, start);
      for (const Events* e : {&saved, &rounded}) {
        SCOPED_TRACE(tag + (e == &saved ? " saved set" : " microseconds"));
        ASSERT_EQ(e->bits.size(), samples.size());
        int wrong = 0;
        int truncatedWrong = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
          const vornaDateTime& when = e->bits[i].dateTime;
          wrong += vornaFileTypes::EventSample(start, when, rate) != samples[i];
          const double us = static_cast<double>(usAfter(start, e->bits[i]));
          truncatedWrong += static_cast<int64_t>(us * rate / 1e6) != samples[i];
        }
        EXPECT_EQ(wrong, 0);
        // The microsecond file shows the fault the nearest sample mends (at 250 and 1000 Hz
        // the grid falls on whole microseconds).
        if (e == &rounded && (rate == 512 || rate == 2048)) {
          EXPECT_GT(truncatedWrong, rate / 4);
        }
      }
    }
  }
}

// The sample of an event between two samples is the nearer one, on either side of the start.
TEST(TimingFile, EventSampleIsTheNearestSample) {
  const vornaDateTime start = at(2024, 3, 5, 23, 59, 59, 0);
  const struct {
    std::string time;
    double rate;
    int64_t sample;
  } cases[] = {{"0.0059", 250, 1},  {"0.0061", 250, 2},       {"4.097656", 512, 2098},
               {"-0.005", 250, -1}, {"1.000244", 2048, 2048}, {"2", 1000, 2000}};
  int n = 0;
  for (const auto& c : cases) {
    const Events e =
        readText("nearest" + std::to_string(n++) + ".t", kHead + "3\t" + c.time + "\n", start);
    ASSERT_EQ(e.bits.size(), 1u) << c.time;
    EXPECT_EQ(vornaFileTypes::EventSample(start, e.bits[0].dateTime, c.rate), c.sample) << c.time;
  }
}

} // namespace
