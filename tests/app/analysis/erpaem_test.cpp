// The artefact-editing matrix: its parameters against numpy on two cells, the window and
// baseline rules, 16-bit calibration, the average-reference pass with its channel and trial
// status files, the skip rule, failures and the stop between trials.
#include "erpaemfixture.h"
#include "erpfixture.h"
#include "filesnapshot.h"

#include "dialogs/editaem/aemfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

#include "erpaem_reference.inc"

namespace fs = std::filesystem;
using erpTest::qpath;

// Runs the artefact-editing step on small session files written to a folder of their own and
// checks the matrix file, the returned text, the two flags and the log lines. Each test writes its
// inputs first, since the step finds the status files by names derived from the session's path. It
// then goes through `calc`, which hands back the text and leaves the output path in `aemPath`, and
// reads the result from disk. An empty text means no failure, but also a canceled run, so the
// flags belong to the result.
class ErpAem : public erpTest::ErpThread {
protected:
  // The step with the stage's arguments (baseline from the first analysed sample to `last`).
  QString calc(const fs::path& session, bool averageReference, arma::Col<double> window,
               int last = -1, bool baseline = true) {
    // Only `skipped` is cleared for a test that calls this more than once; `canceled` keeps its
    // value from one call to the next. One argument switches all three average-reference
    // parameters together, so mixed settings are not reached from here. An empty `window` stands
    // for the whole epoch.
    skipped = false;
    return thread.CalcAutoEditMat(canceled, skipped, aemPath, qpath(session), averageReference,
                                  averageReference, averageReference, window, baseline, -1, last);
  }
  bool canceled = false;
  bool skipped = false;
  QString aemPath;
};

// Matrices 1 to 3 of the file against a reference in column order (channels of trial 1 first).
void expectMatrices(const std::vector<arma::Mat<double>>& m, const double* expected,
                    arma::uword rows, arma::uword cols) {
  // The ASSERTs end only this helper, not the calling test, but they do keep the loops below from
  // indexing a matrix of the wrong shape.
  ASSERT_EQ(m.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    ASSERT_EQ(m[k].n_rows, rows);
    ASSERT_EQ(m[k].n_cols, cols);
  }
  double worst = 0.0;
  // Armadillo's linear index runs down the columns, so it matches the reference's order without a
  // transpose. With 10 rows and 75 columns, matrix 2, channel 3, trial 2 has k = 1 and i = 12,
  // which is element 762 of the reference.
  for (std::size_t k = 0; k < 3; ++k)
    for (arma::uword i = 0; i < rows * cols; ++i) {
      const double e = expected[k * rows * cols + i];
      // The error is relative for references above 1 in size and absolute below, so a reference
      // near zero does not blow up the quotient. An expected 200 may be off by just under 0.0004,
      // an expected 0.01 by just under 0.000002.
      worst = std::max(worst, std::abs(m[k][i] - e) / std::max(1.0, std::abs(e)));
    }
  EXPECT_LT(worst, 2e-6);
  // The last two matrices hold status values rather than measurements; on these sessions the step
  // leaves each entry at 1.
  EXPECT_TRUE(arma::all(arma::vectorise(m[3]) == 1.0));
  EXPECT_TRUE(arma::all(arma::vectorise(m[4]) == 1.0));
}

TEST_F(ErpAem, ParametersOfTwoCellsMatchNumpy) {
  const fs::path dir = folder("aem-numpy");
  aemTest::writeSession(dir / "s1.SES", aemTest::referenceSession());
  EXPECT_EQ(calc(dir / "s1.SES", false, aemTest::referenceWindow(), 25), QString());
  EXPECT_FALSE(skipped);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(aemPath, qpath(dir / "s1.SES.AEM"));
  EXPECT_EQ(thread.sensorCount, 10);
  // Five blocks, each with 4 bytes ahead of its values and 4 bytes per value: 5 x 3004 = 15020
  // bytes. A changed element type or an extra block shows here before any value is compared.
  EXPECT_EQ(fs::file_size(dir / "s1.SES.AEM"), 5u * (4 + 4 * 10 * 75));
  expectMatrices(aemTest::readAem(dir / "s1.SES.AEM"), kAemFirst, 10, 75);
  // The window is as long as the epoch, so the step has no reason to warn.
  EXPECT_TRUE(channel.logLines.isEmpty());
}

TEST_F(ErpAem, AverageReferencePassMatchesNumpyWithTheStatusFiles) {
  const fs::path dir = folder("aem-ar-numpy");
  aemTest::writeSession(dir / "s1.SES", aemTest::referenceSession());
  // The number in the suffix is the session's channel count, here 10; a file named for another
  // count would not be found.
  aemTest::writeI16s(dir / "s1.SES.10est",
                     std::vector<int>(std::begin(kAemBadChannels), std::end(kAemBadChannels)));
  // The file starts with its channel and trial counts, then gives one status per channel, trial
  // after trial. Here 2 + 10 x 75 values are written.
  std::vector<int> awe{10, 75};
  awe.insert(awe.end(), std::begin(kAemBadTrials), std::end(kAemBadTrials));
  aemTest::writeI16s(dir / "s1.SES.AEM.AWE", awe);
  EXPECT_EQ(calc(dir / "s1.SES", true, aemTest::referenceWindow(), 25), QString());
  EXPECT_EQ(aemPath, qpath(dir / "s1.SES.AEM.AR"));
  // The pass appends the reference as a row of its own, hence 11 rows for 10 measured channels and
  // a different output name.
  EXPECT_EQ(thread.sensorCount, 11);
  expectMatrices(aemTest::readAem(dir / "s1.SES.AEM.AR"), kAemSecond, 11, 75);
}

// Two trials of 128 channels, one sample; the AWE file keeps `good[t]` channels of trial t.
// What the step writes the editing dialog's reader takes back: the first four blocks with the
// very floats, for measured, calibrated, marked and one-sample trials alike; the session and its
// status files stay byte for byte.
TEST_F(ErpAem, EveryMatrixWrittenReadsBackInTheEditingDialog) {
  struct Case {
    const char* name;
    aemTest::Session session;
    bool floats;
    std::vector<int16_t> gains;
    arma::Col<double> window;
    int last;
    bool averageReference;
  };
  arma::Col<double> one(40, arma::fill::zeros);
  one[7] = 1.0;
  aemTest::Session ramps{{2}, {}};
  // Factors of 1/3 and 4/3 give values that mostly have no exact float form, so the comparison
  // with zero tolerance below covers rounded values too.
  for (int t = 0; t < 2; ++t)
    ramps.trials.push_back(arma::Mat<double>(arma::regspace<arma::vec>(1, 6)) * (t + 1.0 / 3));
  const Case cases[] = {
      {"two cells", aemTest::referenceSession(), true, {}, aemTest::referenceWindow(), 25, false},
      {"16-bit",
       {{1}, {arma::Mat<double>{{0, 100, -100, 0}, {5, 5, 5, 5}}}},
       false,
       {1, 3},
       {},
       -1,
       false},
      {"one sample",
       {{1}, {arma::Mat<double>(1, 40, arma::fill::value(2.5))}},
       true,
       {},
       one,
       1,
       false},
      {"too few good channels", ramps, true, {}, {}, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(std::string("aem-back-") + c.name);
    aemTest::writeSession(dir / "s1.SES", c.session, c.floats, c.gains);
    const int channels = static_cast<int>(c.session.trials.front().n_rows);
    if (c.averageReference) {
      aemTest::writeI16s(dir / ("s1.SES." + std::to_string(channels) + "est"),
                         std::vector<int>(static_cast<std::size_t>(channels), 1));
      std::vector<int> awe{channels, 2};
      // Trial 1 keeps channel 1 alone and trial 2 keeps all six, so one file holds both kinds of
      // trial.
      for (int t = 0; t < 2; ++t)
        for (int k = 0; k < channels; ++k)
          awe.push_back(t == 0 && k > 0 ? 0 : 1);
      aemTest::writeI16s(dir / "s1.SES.AEM.AWE", awe);
    }
    // Taken after the last input is written and before the step runs. Earlier, the status files
    // would be missing from the snapshot; later, a change made by the step would already be part
    // of it.
    const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir);
    ASSERT_EQ(calc(dir / "s1.SES", c.averageReference, c.window, c.last, !c.averageReference),
              QString());
    EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{});
    const std::vector<arma::Mat<double>> written = aemTest::readAem(aemPath.toStdString());
    ASSERT_EQ(written.size(), 5u);
    QVornaDialogs::EditAem::AemContents back;
    ASSERT_EQ(QVornaDialogs::EditAem::readAemFile(aemPath, &back), QString());
    // Taken from the written file and not from the session, because the average-reference case has
    // one row more: 7 for 6 channels.
    const arma::uword n = written[0].n_rows;
    ASSERT_EQ(back.channelCount, static_cast<int>(n));
    ASSERT_EQ(back.trialCount, static_cast<int>(written[0].n_cols));
    // The reader stacks the blocks by rows in one matrix. With n = 10, block 2 lies in rows 10 to
    // 19.
    for (arma::uword k = 0; k < 4; ++k)
      EXPECT_TRUE(arma::approx_equal(back.parameterMatrix.rows(k * n, (k + 1) * n - 1), written[k],
                                     "absdiff", 0.0))
          << "block " << k + 1;
  }
}

TEST_F(ErpAem, TrialsWithTooFewGoodChannelsAreMarkedForEveryChannel) {
  const fs::path dir = folder("aem-threshold");
  aemTest::Session s{{2}, {}};
  for (int t = 0; t < 2; ++t)
    s.trials.push_back(arma::Mat<double>(arma::regspace<arma::vec>(1, 128)) * (t + 1.0));
  aemTest::writeSession(dir / "s1.SES", s);
  aemTest::writeI16s(dir / "s1.SES.128est", std::vector<int>(128, 1));
  std::vector<int> awe{128, 2};
  // Trial 1 keeps 101 channels and trial 2 keeps 102, which puts the two trials on either side of
  // the limit for 128 channels.
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 128; ++c)
      awe.push_back(c < (t == 0 ? 101 : 102) ? 1 : 0);
  aemTest::writeI16s(dir / "s1.SES.AEM.AWE", awe);
  EXPECT_EQ(calc(dir / "s1.SES", true, {}, -1, false), QString());
  const auto m = aemTest::readAem(dir / "s1.SES.AEM.AR");
  ASSERT_EQ(m.size(), 5u);
  ASSERT_EQ(m[0].n_rows, 129u);
  // The three parameter matrices carry the marker value in all 129 rows, the reference included,
  // while the status matrix stays at 1. A reader therefore has to recognise such a trial by its
  // parameters.
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(arma::all(m[k].col(0) == 1000000.0)) << "matrix " << k + 1;
  EXPECT_TRUE(arma::all(m[3].col(0) == 1.0));
  // 102 good channels: re-referenced to the mean of channels 1..102 (times 2), 103 x 2 = 206.
  EXPECT_DOUBLE_EQ(m[0](0, 1), std::abs(2.0 - 103.0));
  // Channels 1 to 102 hold 2 to 204 in this trial, with mean 103. The reference itself starts at
  // zero and is not counted in the mean, so it ends at -103, stored as 103.
  EXPECT_DOUBLE_EQ(m[0](128, 1), 103.0);
  EXPECT_EQ(thread.sensorCount, 129);
}

TEST_F(ErpAem, ReferenceIsTheMeanOfTheChannelsGoodInTheTrialAndOverTheRecording) {
  // Values of three channels at one sample and which of them the files keep.
  struct Case {
    const char* name;
    std::vector<int> est, awe;
    std::vector<double> expected; // channels 1..3 and the reference
  };
  // A channel counts towards the mean only if both files keep it, yet dropped channels are still
  // re-referenced. Dropping the third gives a mean of 15, so 10, 20 and 100 become 5, 5 and 85,
  // and the reference 15. Dropping the second gives 55, hence 45, 35, 45 and 55. With no channel
  // left, the rows get the marker value.
  const Case cases[] = {
      {"awe-drops-third", {1, 1, 1}, {1, 1, 0}, {5, 5, 85, 15}},
      {"est-drops-second", {1, 0, 1}, {1, 1, 1}, {45, 35, 45, 55}},
      {"no-good-channel", {1, 1, 1}, {0, 0, 0}, {1e6, 1e6, 1e6, 1e6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = folder(std::string("aem-ref-") + c.name);
    aemTest::writeSession(dir / "s1.SES", {{1}, {arma::Mat<double>(arma::vec{10.0, 20.0, 100.0})}});
    aemTest::writeI16s(dir / "s1.SES.3est", c.est);
    std::vector<int> awe{3, 1};
    awe.insert(awe.end(), c.awe.begin(), c.awe.end());
    aemTest::writeI16s(dir / "s1.SES.AEM.AWE", awe);
    // The baseline has to be off: with a single sample it would subtract each value from itself
    // and leave zeros.
    EXPECT_EQ(calc(dir / "s1.SES", true, {}, -1, false), QString());
    const auto m = aemTest::readAem(dir / "s1.SES.AEM.AR");
    ASSERT_EQ(m.size(), 5u);
    for (arma::uword r = 0; r < 4; ++r)
      EXPECT_DOUBLE_EQ(m[0](r, 0), c.expected[r]) << "row " << r;
  }
}

TEST_F(ErpAem, AMismatchedWindowIsReplacedByTheWholeEpochWithTwoWarnings) {
  const fs::path dir = folder("aem-window");
  aemTest::Session s{{3, 2}, {}};
  for (int t = 0; t < 5; ++t)
    s.trials.push_back(arma::Mat<double>(2, 500, arma::fill::randn) * 10.0);
  aemTest::writeSession(dir / "s1.SES", s);
  EXPECT_EQ(calc(dir / "s1.SES", false, {}), QString());
  // Read now because the next call writes to the same path. The data are random, but both calls
  // read the same session file, so the bytes can be compared exactly.
  const std::string whole = vornaTest::readBytes(dir / "s1.SES.AEM");
  EXPECT_TRUE(channel.logLines.isEmpty());

  EXPECT_EQ(calc(dir / "s1.SES", false, arma::Col<double>(501, arma::fill::ones)), QString());
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.AEM"), whole);
  // Once replaced, the whole epoch stays in force for the second cell: one warning pair.
  EXPECT_EQ(channel.logLines,
            (QStringList{"<span style=\"color:#610B0B\">## warning: unmatching size of "
                         "TimeStatusVec in CalcAutoEditMat:</span>",
                         "<span style=\"color:#610B0B\">## setting length of TimeStatusVec to "
                         "500!</span>"}));
}

TEST_F(ErpAem, GradientNeverStepsAcrossAGapAndOneSampleGivesZeros) {
  const fs::path dir = folder("aem-runs");
  // One channel: a jump of 100 between samples 19 and 30, steps of 1 inside the runs.
  arma::Mat<double> x(1, 40);
  // Joining the two runs without regard to the gap would give a step from 19 to 130, that is 111,
  // instead of 1.
  for (int k = 0; k < 40; ++k)
    x(0, k) = k < 25 ? k : 100.0 + k;
  aemTest::writeSession(dir / "s1.SES", {{1}, {x}});
  arma::Col<double> runs(40, arma::fill::zeros);
  runs.subvec(10, 19).ones();
  runs.subvec(30, 39).ones();
  // The baseline end counts analysed samples, not positions in the epoch: 20 takes in both runs of
  // ten.
  EXPECT_EQ(calc(dir / "s1.SES", false, runs, 20), QString());
  auto m = aemTest::readAem(dir / "s1.SES.AEM");
  EXPECT_DOUBLE_EQ(m[2](0, 0), 1.0);
  // Mean of 10..19 and 130..139 is 74.5; the farthest value is 139.
  EXPECT_DOUBLE_EQ(m[0](0, 0), 139.0 - 74.5);

  arma::Col<double> one(40, arma::fill::zeros);
  one[7] = 1.0;
  // One sample is its own baseline and has no neighbour to step to. Comparing with exact zero also
  // rules out a NaN from a division by an empty count.
  EXPECT_EQ(calc(dir / "s1.SES", false, one, 1), QString());
  m = aemTest::readAem(dir / "s1.SES.AEM");
  EXPECT_EQ(m[0](0, 0), 0.0);
  EXPECT_EQ(m[1](0, 0), 0.0);
  EXPECT_EQ(m[2](0, 0), 0.0);
}

TEST_F(ErpAem, SixteenBitSamplesAreCalibratedPerChannel) {
  const fs::path dir = folder("aem-int16");
  // Channel 2 holds a constant: nothing is left of it after the baseline.
  arma::Mat<double> x{{0, 100, -100, 0}, {5, 5, 5, 5}};
  aemTest::writeSession(dir / "s1.SES", {{1}, {x}}, false, {1, 3});
  EXPECT_EQ(calc(dir / "s1.SES", false, {}), QString());
  const auto m = aemTest::readAem(dir / "s1.SES.AEM");
  // Mean gain 2: factors 2 x 366 / 1024 and 2 / 3 x 366 / 1024.
  const double f = 2.0 * 366.0 / 1024.0;
  // Channel 1 has mean 0, so the baseline leaves it alone. With f = 0.71484375 its farthest value
  // is about 71.48, and its largest step, from 100 to -100, about 142.97.
  EXPECT_NEAR(m[0](0, 0), 100.0 * f, 1e-4);
  EXPECT_NEAR(m[2](0, 0), 200.0 * f, 1e-4);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(m[k](1, 0), 0.0, 1e-12) << "matrix " << k + 1;
}

TEST_F(ErpAem, ASessionWithoutCellsGivesFiveEmptyMatrices) {
  const fs::path dir = folder("aem-empty");
  aemTest::writeSession(dir / "s1.SES", {{}, {}});
  EXPECT_EQ(calc(dir / "s1.SES", false, {}), QString());
  // Each of the five blocks shrinks to its 4 leading bytes, all zero, and no values follow. A
  // session without cells is thus a valid input and still produces a file.
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.AEM"), std::string(20, '\0'));
}

TEST_F(ErpAem, AnExistingMatrixIsKeptWithTheSkipSettingAndGivesTheSensorCount) {
  const fs::path dir = folder("aem-skip");
  // The sensor count must come from this file, as there is no session to read it from. Three
  // matrices are enough for that.
  aemTest::writeAem(dir / "s1.SES.AEM.AR", {arma::Mat<double>(129, 2, arma::fill::zeros),
                                            arma::Mat<double>(129, 2, arma::fill::zeros),
                                            arma::Mat<double>(129, 2, arma::fill::zeros)});
  const std::string before = vornaTest::readBytes(dir / "s1.SES.AEM.AR");
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  // Neither the session nor the status files exist: none of them is opened.
  EXPECT_EQ(calc(dir / "s1.SES", true, {}), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_EQ(thread.sensorCount, 129);
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.AEM.AR"), before);
}

TEST_F(ErpAem, FailuresNameTheFileAndWriteNothing) {
  const fs::path dir = folder("aem-failures");
  aemTest::Session s{
      {2}, {arma::Mat<double>(3, 4, arma::fill::ones), arma::Mat<double>(3, 4, arma::fill::ones)}};
  aemTest::writeSession(dir / "s1.SES", s);
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool averageReference;
    const char* text;
  };
  // Kept in memory because two cases delete or cut the file; the loop writes it back before each
  // case.
  const std::string session = vornaTest::readBytes(dir / "s1.SES");
  const auto put = [&](const char* name, const std::vector<int>& v) {
    aemTest::writeI16s(dir / name, v);
  };
  // Each average-reference case supplies what the others lack, so that one cause alone can fail
  // it. In the case of one trial the status file agrees with its own counts but not with the
  // session's two trials; in the last one the counts promise 3 x 2 = 6 statuses and 3 follow.
  const Case cases[] = {
      {"no session", [&] { fs::remove(dir / "s1.SES"); }, false, "could not be opened"},
      {"short session",
       [&] { vornaTest::writeBytes(dir / "s1.SES", session.substr(0, session.size() - 4)); }, false,
       "shorter than its header"},
      {"no est",
       [&] {
         put("s1.SES.AEM.AWE", {3, 2, 1, 1, 1, 1, 1, 1});
       },
       true, "3est"},
      {"no awe",
       [&] {
         put("s1.SES.3est", {1, 1, 1});
       },
       true, "AWE-file"},
      {"awe of one trial",
       [&] {
         put("s1.SES.3est", {1, 1, 1});
         put("s1.SES.AEM.AWE", {3, 1, 1, 1, 1});
       },
       true, "3 channels and 1 trials"},
      {"awe shorter than its counts",
       [&] {
         put("s1.SES.3est", {1, 1, 1});
         put("s1.SES.AEM.AWE", {3, 2, 1, 1, 1});
       },
       true, "shorter than its counts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Status files left by the previous case would hide a missing one, and a leftover matrix would
    // spoil the checks that nothing was written.
    for (const char* f : {"s1.SES.AEM", "s1.SES.AEM.AR", "s1.SES.3est", "s1.SES.AEM.AWE"})
      fs::remove(dir / f);
    vornaTest::writeBytes(dir / "s1.SES", session);
    c.prepare();
    const QString text = calc(dir / "s1.SES", c.averageReference, {});
    EXPECT_TRUE(text.contains(c.text)) << text.toStdString();
    EXPECT_TRUE(text.startsWith("<span style=\"color:#ff0000\">")) << text.toStdString();
    EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM"));
    EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM.AR"));
  }
}

TEST_F(ErpAem, AWindowWithoutAnalysedSamplesIsAClearError) {
  const fs::path dir = folder("aem-nowindow");
  aemTest::writeSession(dir / "s1.SES", {{1}, {arma::Mat<double>(2, 4, arma::fill::ones)}});
  // The window has the epoch's length, so it is not replaced as a mismatched one would be. All
  // zeros selects nothing, unlike an empty window, which selects the whole epoch.
  const QString text = calc(dir / "s1.SES", false, arma::Col<double>(4, arma::fill::zeros));
  EXPECT_TRUE(text.contains("holds no sample")) << text.toStdString();
  EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM"));
}

TEST_F(ErpAem, StopBetweenTrialsCancelsWithoutAFile) {
  const fs::path dir = folder("aem-stop");
  aemTest::writeSession(dir / "s1.SES", aemTest::referenceSession());
  // Progress: sensor count, status files, the first cell, its trial 0; stop after trial 0.
  stopAt = 4;
  // A stop returns the same empty text as a finished run; `canceled` and the absent file are what
  // set it apart. No partial matrix may remain, since the skip setting would take an existing file
  // for a finished one.
  EXPECT_EQ(calc(dir / "s1.SES", false, aemTest::referenceWindow(), 25), QString());
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM"));
}

} // namespace
