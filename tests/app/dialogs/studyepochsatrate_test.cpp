// The study's epoch, held in points at its data samplerate, at the rates recordings come in: the
// same window in the recording's own points, and a baseline it holds at the study's rate held at
// every rate.
#include "dialogs/epochwindow.h"

#include "study/qvornadef.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

namespace {

// The defaults, 25 and 100 points at 250 Hz with the baseline -100 ... 0 ms, at the study's own
// rate and at the rates recordings come in: the epoch stays -100 ... 400 ms to the nearest point,
// the baseline fits, and the artefact window is converted alike.
TEST(StudyEpochsAtRate, TheDefaultsAreTheSameWindowInEachRecordingsPoints) {
  vornaTest::application();
  const QVornaData::QVornaDef def;
  ASSERT_EQ(def.ERPERF_GeneralSampleRate, 250);
  const struct {
    double rate;
    int pre, post;
    const char* ms;
  } cases[] = {
      {250, 25, 100, "-100.0 ... 400.0 ms"},   {256, 26, 102, "-101.6 ... 398.4 ms"},
      {512, 51, 205, "-99.6 ... 400.4 ms"},    {1024, 102, 410, "-99.6 ... 400.4 ms"},
      {2048, 205, 819, "-100.1 ... 399.9 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const EpochsReply e = epochWindow::studyEpochsAt(def, c.rate);
    EXPECT_EQ(e.ERPERF_EpochsPreTrig, c.pre);
    EXPECT_EQ(e.ERPERF_EpochsPostTrig, c.post);
    EXPECT_EQ(epochWindow::epochMs(e.ERPERF_EpochsPreTrig, e.ERPERF_EpochsPostTrig, c.rate),
              QString::fromLatin1(c.ms));
    EXPECT_TRUE(epochWindow::baselineFits(e, c.rate))
        << epochWindow::baselineRefusal(e, c.rate).toStdString();
    // What the stage cuts by besides the points is the study's.
    EXPECT_EQ(e.ERPERF_BaselineStart, -100);
    EXPECT_EQ(e.ERPERF_BaselineEnd, 0);
    EXPECT_TRUE(e.ERPERF_SubtractBaseline);
    EXPECT_TRUE(e.ERPERF_EpochsUseAllEventsStatus);
    EXPECT_EQ(e.ERPERF_EpochsUseOnlyEvents, def.ERPERF_EpochsUseOnlyEvents);
    EXPECT_EQ(epochWindow::pointsAt(def.ERPERF_ArtefactsUseOnlyPreTrig, 250, c.rate), c.pre);
    EXPECT_EQ(epochWindow::pointsAt(def.ERPERF_ArtefactsUseOnlyPostTrig, 250, c.rate), c.post);
  }
  EXPECT_EQ(epochWindow::studyEpochConversion(def, 512),
            "the study's 25 pretrigger and 100 posttrigger points at its data samplerate of 250 "
            "Hz are 51 and 205 points at 512 Hz");
  EXPECT_EQ(epochWindow::studyEpochConversion(def, 250), QString());
}

// Epochs other than the defaults: where rounding would leave a sample of a baseline the study's
// epoch holds out of the epoch, the epoch takes the least points that hold it; a baseline the
// study's own epoch does not hold, or one not subtracted, is not made to fit; without a rate the
// points are the study's.
TEST(StudyEpochsAtRate, ABaselineTheStudysEpochHoldsIsHeldAtEveryRate) {
  const struct {
    const char* what;
    int pre, post, start, end;
    bool subtract;
    double studyRate, rate;
    int wantPre, wantPost;
    bool fits;
  } cases[] = {
      // -101 ms is sample -25 at 250 Hz, -52 at 512 Hz, where 25 points are 51.
      {"a start rounded past the epoch", 25, 100, -101, 0, true, 250, 512, 52, 205, true},
      // 401 ms is sample 100 at 250 Hz, 411 at 1024 Hz, where 100 points are 410.
      {"an end rounded past the epoch", 25, 100, -100, 401, true, 250, 1024, 102, 411, true},
      {"a baseline the study's epoch does not hold", 20, 100, -100, 0, true, 250, 512, 41, 205,
       false},
      {"a baseline not subtracted", 25, 100, -101, 0, false, 250, 512, 51, 205, false},
      {"a study without a rate", 25, 100, -100, 0, true, 0, 512, 25, 100, false},
      {"a recording without a rate", 25, 100, -100, 0, true, 250, 0, 25, 100, true},
      {"a study at the recording's rate", 52, 410, -100, 0, true, 512, 512, 52, 410, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EpochsReply held;
    held.ERPERF_EpochsPreTrig = c.pre;
    held.ERPERF_EpochsPostTrig = c.post;
    held.ERPERF_BaselineStart = c.start;
    held.ERPERF_BaselineEnd = c.end;
    held.ERPERF_SubtractBaseline = c.subtract;
    const EpochsReply e = epochWindow::epochsAt(held, c.studyRate, c.rate);
    EXPECT_EQ(e.ERPERF_EpochsPreTrig, c.wantPre);
    EXPECT_EQ(e.ERPERF_EpochsPostTrig, c.wantPost);
    if (c.rate > 0.0) {
      EXPECT_EQ(epochWindow::baselineFits(e, c.rate), c.fits);
    }
  }
}

} // namespace
