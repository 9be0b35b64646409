// Step-function event detection: plateaus, glitches, idle levels and rounding.

#include "vornatest.h"

#include "formats/stepfunction.h"
#include "system/debugoutput.h"

namespace {

using vornaFileTypes::FindStepFunction;

// An event a test expects: the rounded level as its code, then the times in seconds of its first
// sample and of the first sample after it.
struct Event {
  int code;
  double start, end;
};

// Even when no events are expected, the set must hold exactly one condition, "default", with an
// empty list. The ASSERTs end only this helper, so a failing signal does not keep the caller from
// trying its next ones.
void expectEvents(const arma::Col<double>& signal, double rate, const std::vector<Event>& expected,
                  const std::string& what) {
  auto set = FindStepFunction(signal, rate);
  ASSERT_EQ(set.conditions.size(), 1u) << what;
  const auto& segs = set.conditions["default"];
  ASSERT_EQ(segs.size(), expected.size()) << what;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    EXPECT_EQ(segs[i].conditionCode, expected[i].code) << what << " " << i;
    EXPECT_DOUBLE_EQ(segs[i].start, expected[i].start) << what << " " << i;
    EXPECT_DOUBLE_EQ(segs[i].end, expected[i].end) << what << " " << i;
  }
}

// Times are sample index over rate: at 100 Hz the first 5 sits at index 3 and the level changes
// again at index 7, which gives 0.03 to 0.07. The end is therefore exclusive, and neighbouring
// events such as 7 and 3 share the time 0.11.
TEST(StepFunction, DetectsPlateaus) {
  // The 3 leaves the 7 for one sample and comes back: a pulse of its own.
  expectEvents({0, 0, 0, 5, 5, 5, 5, 0, 0, 7, 7, 3, 7, 7, 7, 0, 0}, 100,
               {{5, 0.03, 0.07}, {7, 0.09, 0.11}, {3, 0.11, 0.12}, {7, 0.12, 0.15}},
               "worked example");
  expectEvents({3, 3, 3, 3}, 10, {}, "no change");
  expectEvents({0, 0, 9, 9, 9}, 10, {}, "one change: the last level is not reported");
  // 254, 255 and 0 all count as idle and give no event. The closing 1 is missing for another
  // reason: no later change ends it.
  expectEvents({0, 254, 254, 255, 255, 0, 0, 1}, 10, {}, "idle levels");
  // Levels are compared after rounding, so 4.6, 5.4 and 5 form one plateau from index 1 to 4.
  expectEvents({0, 4.6, 5.4, 5, 0, 0}, 10, {{5, 0.1, 0.4}}, "rounding");
  // -0.5 must become -1 and join the next sample. Rounded to 0 instead, it would move the start
  // from 0.1 to 0.2.
  expectEvents({0, -0.5, -1, 0, 0}, 10, {{-1, 0.1, 0.3}}, "halves away from zero");
  // Index over rate is infinite at rate 0, and at -5 the end (-0.6) falls before the start (-0.2).
  // Neither yields a segment.
  expectEvents({0, 2, 2, 0, 0}, 0, {}, "rate 0");
  expectEvents({0, 2, 2, 0, 0}, -5, {}, "negative rate");
}

// One-sample plateaus: a pulse that returns to the level it left is an event, however short; a
// step through a level on the way to another is a glitch, joined to the plateau before it and
// counted.
TEST(StepFunction, OneSamplePulsesAreEventsAndStepsThroughALevelCountedGlitches) {
  struct Case {
    const char* what;
    arma::Col<double> signal; // at 10 Hz
    std::vector<Event> events;
    int glitches;
  };
  // A glitch moves a boundary of its neighbour. On the way up the 1 at index 2 joins the idle
  // level, so the 3 starts at 0.3; on the way down the 4 at index 4 joins the 5, which then ends
  // at 0.5 instead of 0.4.
  const Case cases[] = {
      {"pulse from the idle level", {0, 0, 5, 0, 0}, {{5, 0.2, 0.3}}, 0},
      {"pulses at the first and the last change",
       {0, 5, 0, 0, 7, 0},
       {{5, 0.1, 0.2}, {7, 0.4, 0.5}},
       0},
      {"pulse on top of a level",
       {0, 0, 3, 3, 3, 9, 3, 3, 0, 0},
       {{3, 0.2, 0.5}, {9, 0.5, 0.6}, {3, 0.6, 0.8}},
       0},
      {"step through a level on the way up", {0, 0, 1, 3, 3, 3, 0, 0}, {{3, 0.3, 0.6}}, 1},
      {"step through a level on the way down", {0, 0, 5, 5, 4, 0, 0}, {{5, 0.2, 0.5}}, 1},
      {"a pulse reached through a glitch", {0, 0, 1, 3, 0, 0}, {{3, 0.3, 0.4}}, 1},
      {"two glitches", {0, 2, 6, 6, 4, 0, 0}, {{6, 0.2, 0.5}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vornaFileTypes::StepFunctionCounts counts;
    auto set = FindStepFunction(c.signal, 10, &counts);
    const auto& segs = set.conditions["default"];
    ASSERT_EQ(segs.size(), c.events.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
      EXPECT_EQ(segs[i].conditionCode, c.events[i].code) << i;
      EXPECT_NEAR(segs[i].start, c.events[i].start, 1e-12) << i;
      EXPECT_NEAR(segs[i].end, c.events[i].end, 1e-12) << i;
    }
    EXPECT_EQ(counts.events, int(c.events.size()));
    EXPECT_EQ(counts.glitches, c.glitches);
  }
}

TEST(StepFunction, ReportsEachPlateauAndPrintsTheSet) {
  // The per-plateau reports and the printed set leave by different channels, so both captures must
  // be running before the call.
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  FindStepFunction({0, 0, 0, 5, 5, 5, 5, 0, 0, 7, 7, 3, 7, 7, 7, 0, 0}, 100);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(capture.text(), "Segment added: +5.0000\nSegment ignored: +0.0000\n"
                            "Segment added: +7.0000\nSegment added: +3.0000\n"
                            "Segment added: +7.0000\n");
  EXPECT_EQ(err, "timingset = \n\ndefault:\n\n[ 5 : 0.03 0.07   ]\n[ 7 : 0.09 0.11   ]\n"
                 "[ 3 : 0.11 0.12   ]\n[ 7 : 0.12 0.15   ]\n\n");
}

TEST(StepFunction, ReportsPlateausExcludedByTheirLength) {
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  // The plateau runs from index 1 to 3, and both divided by 0 are +inf, as the report shows. Their
  // difference is no usable length, so the plateau is excluded and the printed condition stays
  // empty.
  FindStepFunction({0, 2, 2, 0, 0}, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "timingset = \n\ndefault:\n\n\n");
  EXPECT_EQ(capture.text(), "Segment excluded due to min/max duration: +2.0000\n"
                            "(double(Changes[PlatInd+1]) / SRSegment) +inf\n"
                            "(double(Changes[PlatInd]) / SRSegment) +inf\n"
                            "MinimumEventLength/1000.0 +0.0000\n"
                            "MaximumEventLength/1000.0 +inf\n");
}

} // namespace
