// Step-function event detection: plateaus, glitches, idle levels and rounding.

#include "vornatest.h"

#include "formats/stepfunction.h"
#include "system/debugoutput.h"

namespace {

using vornaFileTypes::FindStepFunction;

struct Event {
  int code;
  double start, end;
};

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

TEST(StepFunction, DetectsPlateaus) {
  expectEvents({0, 0, 0, 5, 5, 5, 5, 0, 0, 7, 7, 3, 7, 7, 7, 0, 0}, 100,
               {{5, 0.03, 0.07}, {7, 0.09, 0.12}, {7, 0.12, 0.15}}, "worked example");
  expectEvents({3, 3, 3, 3}, 10, {}, "no change");
  expectEvents({0, 0, 9, 9, 9}, 10, {}, "one change: the last level is not reported");
  expectEvents({0, 254, 254, 255, 255, 0, 0, 1}, 10, {}, "idle levels");
  expectEvents({0, 4.6, 5.4, 5, 0, 0}, 10, {{5, 0.1, 0.4}}, "rounding");
  expectEvents({0, -0.5, -1, 0, 0}, 10, {{-1, 0.1, 0.3}}, "halves away from zero");
  expectEvents({0, 2, 2, 0, 0}, 0, {}, "rate 0");
  expectEvents({0, 2, 2, 0, 0}, -5, {}, "negative rate");
}

TEST(StepFunction, ReportsEachPlateauAndPrintsTheSet) {
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  FindStepFunction({0, 0, 0, 5, 5, 5, 5, 0, 0, 7, 7, 3, 7, 7, 7, 0, 0}, 100);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(capture.text(), "Segment added: +5.0000\nSegment ignored: +0.0000\n"
                            "Segment added: +7.0000\nSegment added: +7.0000\n");
  EXPECT_EQ(err, "timingset = \n\ndefault:\n\n[ 5 : 0.03 0.07   ]\n[ 7 : 0.09 0.12   ]\n"
                 "[ 7 : 0.12 0.15   ]\n\n");
}

TEST(StepFunction, ReportsPlateausExcludedByTheirLength) {
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  FindStepFunction({0, 2, 2, 0, 0}, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "timingset = \n\ndefault:\n\n\n");
  EXPECT_EQ(capture.text(), "Segment excluded due to min/max duration: +2.0000\n"
                            "(double(Changes[PlatInd+1]) / SRSegment) +inf\n"
                            "(double(Changes[PlatInd]) / SRSegment) +inf\n"
                            "MinimumEventLength/1000.0 +0.0000\n"
                            "MaximumEventLength/1000.0 +inf\n");
}

} // namespace
