// Regression-based ocular correction and the ocular stage: known EOG propagation recovered from
// all epochs and from calibration trials, coefficients against statsmodels, the coefficient
// report, the corrected copies and their names, failures, the skip rule and the stop.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "document/qvornadoc.h"
#include "erpfixtures.h"
#include "filesnapshot.h"
#include "progressstop.h"
#include "taskresponder.h"
#include "vornatest.h"

#include "core/vornastringlist.h"
#include "formats/egissessionfile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

#include "ocular_reference.inc"

namespace fs = std::filesystem;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The report's rows per sensor: label and its five numbers (the star dropped).
std::map<QString, std::vector<std::pair<QString, std::vector<double>>>>
parseReport(const fs::path& path) {
  // Rows stay in the order of the report, so callers can reach a component by its position: 0 is
  // the intercept and the predictors follow.
  std::map<QString, std::vector<std::pair<QString, std::vector<double>>>> out;
  QString sensor;
  const QStringList lines =
      QString::fromStdString(vornaTest::readBytes(path)).split('\n', Qt::KeepEmptyParts);
  for (const QString& line : lines) {
    if (line.startsWith("Sensor ")) {
      // "Sensor Fp1:" loses its first seven characters and the colon, which leaves "Fp1" as the
      // key for the rows that follow.
      sensor = line.mid(7).chopped(1);
      continue;
    }
    // A data row has six tab-separated fields. The dashes and the blank lines have one, and the
    // heading, which also has six, is recognised by its first word.
    const QStringList fields = line.split('\t');
    if (fields.size() != 6 || fields[0] == "Component")
      continue;
    std::vector<double> values;
    for (int i = 1; i < 6; ++i)
      values.push_back(QString(fields[i]).remove('*').toDouble());
    // Labels are padded with spaces in the report ("VEOG     ") and are trimmed here so that they
    // compare equal to the plain names.
    out[sensor].emplace_back(fields[0].trimmed(), values);
  }
  return out;
}

// Holds a synthetic recording whose brain noise and eye propagation are known, so a test can
// compare coefficients and corrected data with what went in. A test calls prepare(), sets
// thread.ocularSettings and then calls regress().
class ErpOcular : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::ERPERF;
    thread.dataFormat = QVorna::EGI;
    // The document gets the recording's own labels in channel order, so a sensor's position in the
    // list is also its channel index. The stage tests need this to turn names such as "HL" into
    // indexes.
    QStringList labels;
    for (const std::string& l : rec.labels)
      labels << QString::fromStdString(l);
    doc.sensorConfig.SensorNames = vornaIo::vornaStringList(labels);
  }
  // The recording's sequential file, timing file, its epochs (code 1) with their condition file
  // and an individual sensor configuration, in a fresh folder.
  fs::path prepare(const std::string& name) {
    // The folder is emptied first, so a test may prepare the same name repeatedly, as the loops
    // over cases do, without meeting files of the round before.
    const fs::path dir = vornaTest::scratchDir() / "erpocular" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    erpFixture::writeTaw(dir / "s01.TAW", rec.data, rec.rate);
    erpFixture::writeTiming(dir / "s01.t", rec.events());
    thread.logFolder = q(dir) + "/";
    EpochsReply& e = thread.epochSettings;
    // The epochs must be cut with the recording's own limits, because brainError() computes the
    // matching piece of noise from rec.pre and the trial length.
    e.ERPERF_EpochsPreTrig = rec.pre;
    e.ERPERF_EpochsPostTrig = rec.post;
    // The timing file also holds the calibration events (codes 11, 12 and 13). Restricting the
    // epochs to code 1 keeps those out of the session file.
    e.ERPERF_EpochsUseOnlyEventsStatus = true;
    e.ERPERF_EpochsUseOnlyEvents = "1";
    e.ERPERF_SubtractBaseline = false; // the reference regresses the epochs as cut
    bool stop = false;
    bool skip = false;
    QString session;
    int events = 0;
    int types = 0;
    vornaIo::vornaStringList names;
    std::vector<int32_t> counts;
    EXPECT_EQ(thread.ExtractEegEpochs(stop, skip, session, events, types, names, counts,
                                      q(dir / "s01.RAW"), q(dir / "s01.TAW"), QVorna::EGI),
              QString());
    // The text is no real configuration. The correction only has to copy the file beside its
    // output, and the tests compare the bytes.
    vornaTest::writeBytes(dir / "s01.qvcfg", "individual sensor configuration\n");
    return dir;
  }
  // HEOG from HL - HR, VEOG from the left pair VT - VB, REOG the mean of the four.
  static OcularReply settings(bool h, bool v, bool r, bool allData) {
    // Sensor numbers are zero-based channel indexes: 0 to 2 are the brain channels Fz, Cz and Pz,
    // 3 and 4 are VT and VB, 5 and 6 are HL and HR.
    OcularReply o;
    o.doCorrection = true;
    o.calibrateWithAllData = allData;
    // Exactly one source of the coefficients is chosen. It also decides the end of the output
    // names: "_at" with all data, "_ct" with calibration trials.
    o.calibrateWithSpecificTrials = !allData;
    o.heogVeogConditions = "11 12";
    o.reogCondition = "13";
    o.heogStatus = h;
    o.veogStatus = v;
    // VEOG needs its own switch and at least one eye pair. Only the left pair is switched on here,
    // so the right pair's indexes have no effect.
    o.lveogStatus = v;
    o.reogStatus = r;
    o.lheog = 5;
    o.rheog = 6;
    o.lveogTop = o.rveogTop = 3;
    o.lveogBottom = o.rveogBottom = 4;
    o.reogLeftTop = 3;
    o.reogLeftBottom = 4;
    o.reogRightTop = 5;
    o.reogRightBottom = 6;
    o.reogRef = 0;
    return o;
  }
  // The caller gives the number of predictors, which has to agree with the channels switched on in
  // the settings. The flags are reset on each call, but corrected is not: tests put a text there
  // to see whether a failed run leaves it alone.
  QString regress(const fs::path& dir, int predictors = 3) {
    canceled = skipped = false;
    return thread.RegressEOG(canceled, skipped, corrected, q(dir / "s01.RAW"), q(dir / "s01.SES"),
                             predictors);
  }
  // Root mean square, over the epochs, of each brain channel's corrected data minus the noise
  // it was built from (both taken without their epoch means): near the noise's own
  // quantisation when the eyes are removed.
  double brainError(const fs::path& correctedFile) {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaEgisHeader h = vornaFileTypes::ReadEgisHeader(
        &error, &message, vornaIo::vornaString(correctedFile.string()));
    EXPECT_FALSE(error);
    // The trials of all cells one after another, read through the first cell.
    int total = 0;
    for (int16_t count : h.categoryTrialCounts)
      total += count;
    // Only this copy of the header in memory is changed. With two cells of 12 trials the first
    // cell then counts 24, and the trial numbers 1 to 24 reach all of them; the file keeps its own
    // counts.
    if (!h.categoryTrialCounts.empty())
      h.categoryTrialCounts[0] = static_cast<int16_t>(total);
    double sum = 0.0;
    int n = 0;
    for (std::size_t t = 0; t < rec.trials.size(); ++t) {
      // Trials are numbered from 1 in the session file, while rec.trials is indexed from 0.
      const arma::Mat<double> trial =
          vornaFileTypes::ReadEgisSessionTrial(h, static_cast<int>(t) + 1);
      // An epoch begins rec.pre samples before its event, so this is the column of the noise that
      // belongs to the trial's first sample.
      const auto first = static_cast<arma::uword>(rec.trials[t] - rec.pre);
      for (arma::uword c = 0; c < 3; ++c) {
        arma::Row<double> got = trial.row(c);
        arma::Row<double> want = rec.noise.row(c).cols(first, first + trial.n_cols - 1);
        // Each epoch's mean is removed from both sides, so a constant offset between corrected
        // data and noise does not count as an error. Only the course over time is compared.
        got -= arma::mean(got);
        want -= arma::mean(want);
        sum += arma::accu(arma::square(got - want));
        n += static_cast<int>(got.n_elem);
      }
    }
    // n counts samples over all epochs and the three channels, so the result has the unit of the
    // data and can be compared between recordings of different length.
    return std::sqrt(sum / n);
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  // The responder is built from thread and channel, and members are constructed in the order of
  // declaration, so it has to stay below both.
  vornaTest::TaskResponder responder{thread, channel};
  erpFixture::OcularRecording rec;
  bool canceled = false;
  bool skipped = false;
  QString corrected;
};

TEST_F(ErpOcular, AllEpochsGiveTheStatsmodelsCoefficientsAndRecoverTheBrain) {
  const fs::path dir = prepare("alldata");
  thread.ocularSettings = settings(true, true, true, true);
  ASSERT_EQ(regress(dir), QString());
  // The suffix has one letter for each corrected channel, h, v and r, then the source of the
  // coefficients.
  EXPECT_EQ(corrected, q(dir / "s01.hvr_at.SES"));
  const auto report = parseReport(dir / "s01.beta_at.txt");
  const char* sensors[] = {"Fz", "Cz", "Pz"};
  const char* components[] = {"Intercept", "VEOG", "HEOG", "REOG"};
  for (int c = 0; c < 3; ++c) {
    const auto& rows = report.at(sensors[c]);
    ASSERT_EQ(rows.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      // The reference is one flat array: three sensors, four components each, four numbers per
      // component (beta, standard deviation, T and P). VEOG at Cz is c = 1, k = 1, so its numbers
      // start at (1 * 4 + 1) * 4 = 20.
      const double* want = &kOcularOls[(c * 4 + k) * 4];
      const auto& [label, got] = rows[static_cast<std::size_t>(k)];
      EXPECT_EQ(label, components[k]);
      // Eight decimals of the mantissa mean a rounding error of at most 5e-9 relative to the
      // value, the worst case being a mantissa near 1. The tolerance of 2e-8 leaves room for that
      // and for small differences in the solution.
      for (int i = 0; i < 3; ++i) // 9 significant digits in the report
        EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[i], 2e-8 * std::abs(want[i]))
            << sensors[c] << " " << components[k] << " column " << i;
      // P is printed with seven decimals, which rounds by up to 5e-8, so it is compared by
      // absolute difference. A relative tolerance would be useless for values printed as zero.
      EXPECT_NEAR(got[3], want[3], 1e-7) << sensors[c] << " " << components[k];
      EXPECT_EQ(got[4], 1.0); // every predictor significant at the first fit
      // The intercept has no counterpart in the recording. The propagation table starts with VEOG,
      // so row k of the report belongs to column k - 1.
      if (k > 0) {
        EXPECT_NEAR(got[0], rec.propagation[c][k - 1], 0.02) << sensors[c] << components[k];
      }
    }
  }
  // Uncorrected, the brain channels lie several µV away from the noise.
  EXPECT_LT(brainError(dir / "s01.hvr_at.SES"), 0.3);
  // The lower bound gives the check above its meaning: it shows that the same measure is large
  // while the eyes are still in the data.
  EXPECT_GT(brainError(dir / "s01.SES"), 2.0);
}

TEST_F(ErpOcular, CalibrationTrialsRecoverThePropagation) {
  const fs::path dir = prepare("calibration");
  thread.ocularSettings = settings(true, true, true, false);
  ASSERT_EQ(regress(dir), QString());
  EXPECT_EQ(corrected, q(dir / "s01.hvr_ct.SES"));
  EXPECT_TRUE(fs::exists(dir / "s01.AAA_saccade.at"));
  EXPECT_TRUE(fs::exists(dir / "s01.AAA_blink.at"));
  const auto report = parseReport(dir / "s01.beta_ct.txt");
  const char* sensors[] = {"Fz", "Cz", "Pz"};
  for (int c = 0; c < 3; ++c) {
    const auto& rows = report.at(sensors[c]);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].first, "VEOG");
    EXPECT_EQ(rows[2].first, "HEOG");
    EXPECT_EQ(rows[3].first, "REOG");
    // Here the coefficients are compared with the propagation the recording was built with, not
    // with the statsmodels values, which hold for all epochs. Row 0 is the intercept, hence k + 1.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(rows[static_cast<std::size_t>(k) + 1].second[0], rec.propagation[c][k], 0.02)
          << sensors[c] << " predictor " << k;
  }
  EXPECT_LT(brainError(dir / "s01.hvr_ct.SES"), 0.5);
  // The order of the lines is the order of the method. The saccade averages give the HEOG and VEOG
  // coefficients, these are used to clean the blink averages, and only then is the REOG
  // coefficient taken from what remains.
  const QStringList expected{"reading trials ...",
                             "averaging calibration trials ...",
                             "saving averaged HEOG and VEOG calibration trials to file:",
                             q(dir / "s01.AAA_saccade.at"),
                             "saving averaged REOG calibration trials (blinks) to file:",
                             q(dir / "s01.AAA_blink.at"),
                             "calculating propagation coefficients from averaged saccade data...",
                             "correcting blink data  ...",
                             "calculating propagation coefficients from corrected blink data...",
                             "correcting channel 1 ...",
                             "writing corrected trials to file ..."};
  const int from = static_cast<int>(channel.logLines.indexOf("reading trials ..."));
  // indexOf() gives -1 when the line is missing. The lines before it come from cutting the epochs
  // in prepare(); from here on the whole rest of the log must match, so an additional line fails
  // the test.
  ASSERT_GE(from, 0);
  EXPECT_EQ(channel.logLines.mid(from), expected);
}

TEST_F(ErpOcular, CoefficientReportLayoutIsExact) {
  const fs::path dir = vornaTest::scratchDir() / "erpocular";
  fs::create_directories(dir);
  const fs::path path = dir / "layout.beta_ct.txt";
  // The old content is far longer than the new report, so any part of it that was not cut off
  // would show up in the comparison.
  vornaTest::writeBytes(path, std::string(5000, 'x')); // overwritten, not appended to
  // Each row is a component, with beta, standard deviation, T, P and step as columns. The P values
  // lie on both sides of the limit: 0.0499999 gets a star, while 0.05 itself does not.
  const std::vector<arma::Mat<double>> saccade{{{0.123456789, 0.00456, 27.0736842, 0.0, 1},
                                                {-1.5, 0.25, -6.0, 0.0499999, 2},
                                                {2e-5, 1e-5, 2.0, 0.05, 1}}};
  // With calibration trials the report takes the intercept, VEOG and HEOG from the saccade model
  // and only REOG, row 1, from the blink model. The nines fill the blink model's intercept, which
  // must not appear anywhere in the report.
  const std::vector<arma::Mat<double>> blink{{{9, 9, 9, 9, 9}, {3.25, 0.5, 6.5, 0.5, 1}}};
  OcularReply o = settings(true, true, true, false);
  ASSERT_TRUE(QVornaAnalysisThread::writeCoefficientReport(q(path), {"Fp1"}, saccade, blink, o));
  const std::string dashes(101, '-');
  EXPECT_EQ(vornaTest::readBytes(path),
            "Sensor Fp1:\n" + dashes +
                "\n"
                "Component\tBeta     \tStd.dev.   \tT             \tP       \tStep\n"
                "Intercept\t1.23456789e-01\t4.56000000e-03\t2.70736842e+01\t0.0000000*\t1\n"
                "VEOG     \t-1.50000000e+00\t2.50000000e-01\t-6.00000000e+00\t0.0499999*\t2\n"
                "HEOG     \t2.00000000e-05\t1.00000000e-05\t2.00000000e+00\t0.0500000\t1\n"
                "REOG     \t3.25000000e+00\t5.00000000e-01\t6.50000000e+00\t0.5000000\t1\n"
                "\n");

  // All data with HEOG and REOG: rows 0, 1, 2 of one model; a channel without a name shows
  // its number.
  o = settings(true, false, true, true);
  // With all data there is a single model, so the blink list may be empty. VEOG is off, and its
  // row is left out instead of being printed empty: row 1 is now HEOG and row 2 is REOG.
  ASSERT_TRUE(QVornaAnalysisThread::writeCoefficientReport(q(path), {}, saccade, {}, o));
  EXPECT_EQ(vornaTest::readBytes(path),
            "Sensor 1:\n" + dashes +
                "\n"
                "Component\tBeta     \tStd.dev.   \tT             \tP       \tStep\n"
                "Intercept\t1.23456789e-01\t4.56000000e-03\t2.70736842e+01\t0.0000000*\t1\n"
                "HEOG     \t-1.50000000e+00\t2.50000000e-01\t-6.00000000e+00\t0.0499999*\t2\n"
                "REOG     \t2.00000000e-05\t1.00000000e-05\t2.00000000e+00\t0.0500000\t1\n"
                "\n");
  // The folder "none" is not created here, so the file cannot be opened. The method reports this
  // by returning false and does not throw.
  EXPECT_FALSE(
      QVornaAnalysisThread::writeCoefficientReport(q(dir / "none" / "x.txt"), {}, saccade, {}, o));
}

// Splits the epoch file into two cells (conditions) of 12 trials each, in the same trial order.
void splitIntoTwoCells(const fs::path& session) {
  // A failed ASSERT leaves only this helper, not the test that called it, and it compiles here
  // only because the function returns void.
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaEgisHeader one =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
  ASSERT_FALSE(error);
  const int total = one.categoryTrialCounts.at(0);
  ASSERT_EQ(total, 24);
  std::vector<arma::Mat<double>> trials;
  // All trials have to be in memory before the session file is removed further down, since they
  // are read from that file.
  for (int t = 1; t <= total; ++t)
    trials.push_back(vornaFileTypes::ReadEgisSessionTrial(one, t));
  vornaFileTypes::vornaEgisHeader two = one;
  // Gives the second cell the same value as the first. The braces copy both values before the list
  // is replaced, so reading from the list while assigning to it does no harm.
  const auto twice = [](auto& list) { list = {list.at(0), list.at(0)}; };
  twice(two.categoryPointCounts);
  twice(two.categorySamplingRates);
  twice(two.categorySpecLengths);
  two.sessionFields[7] = 2; // the cell count
  two.categoryCodes = {1, 2};
  two.categoryNames = {vornaIo::vornaString("one"), vornaIo::vornaString("two")};
  two.categoryTrialCounts = {12, 12};
  // Four for each trial on top of 90: with 12 trials each cell gets 12 * 4 + 90 = 138. The length
  // has to change together with the trial count.
  two.categoryLengths = {static_cast<int16_t>(12 * 4 + 90), static_cast<int16_t>(12 * 4 + 90)};
  two.headerBytes = 0;
  fs::remove(session);
  // The returned header is kept because the trials below are written through it. The one read at
  // the start describes the file with a single cell.
  two = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(session.string()), two);
  // Written through a header whose first cell counts all trials: the trials follow one another.
  vornaFileTypes::vornaEgisHeader flat = two;
  flat.categoryTrialCounts[0] = static_cast<int16_t>(total);
  for (int t = 1; t <= total; ++t)
    vornaFileTypes::WriteEgisSessionTrial(flat, t, trials[static_cast<std::size_t>(t - 1)]);
  // Reading the file back proves that it really holds two cells of 12. Otherwise the tests using
  // it could pass on a file with one cell and show nothing.
  const vornaFileTypes::vornaEgisHeader back =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
  ASSERT_FALSE(error);
  ASSERT_EQ(back.categoryTrialCounts, (std::vector<int16_t>{12, 12}));
}

TEST_F(ErpOcular, TheTrialsOfEveryCellEnterTheRegressionAndAreCorrected) {
  const fs::path dir = prepare("twocells");
  splitIntoTwoCells(dir / "s01.SES");
  thread.ocularSettings = settings(true, true, true, true);
  // Taken after the split, so the two-cell file is the state that the correction must leave
  // unchanged.
  const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir);
  ASSERT_EQ(regress(dir), QString());
  // Only the files present at the snapshot are compared; the copies and the report that the run
  // adds do not count as changes.
  EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{});
  // The same 24 trials as in one cell: the coefficients of all of them, not of the first 12.
  const auto report = parseReport(dir / "s01.beta_at.txt");
  const char* sensors[] = {"Fz", "Cz", "Pz"};
  for (int c = 0; c < 3; ++c) {
    const auto& rows = report.at(sensors[c]);
    ASSERT_EQ(rows.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      const double* want = &kOcularOls[(c * 4 + k) * 4];
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rows[static_cast<std::size_t>(k)].second[static_cast<std::size_t>(i)], want[i],
                    2e-8 * std::abs(want[i]))
            << sensors[c] << " component " << k << " column " << i;
    }
  }
  // Every trial of both cells is corrected and written back in its place.
  EXPECT_LT(brainError(dir / "s01.hvr_at.SES"), 0.3);
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaEgisHeader h = vornaFileTypes::ReadEgisHeader(
      &error, &message, vornaIo::vornaString((dir / "s01.hvr_at.SES").string()));
  // The corrected copy keeps the division into cells; the trials are not merged into one although
  // the regression uses them together.
  EXPECT_EQ(h.categoryTrialCounts, (std::vector<int16_t>{12, 12}));
}

TEST_F(ErpOcular, CellsOfUnequalEpochLengthAreRefused) {
  const fs::path dir = prepare("unequalcells");
  splitIntoTwoCells(dir / "s01.SES");
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaEgisHeader h = vornaFileTypes::ReadEgisHeader(
      &error, &message, vornaIo::vornaString((dir / "s01.SES").string()));
  ASSERT_FALSE(error);
  // The second cell is declared one sample shorter than the first. Only the header is rewritten,
  // which is enough since the refusal concerns the declared lengths.
  h.categoryPointCounts[1] = static_cast<int16_t>(h.categoryPointCounts[1] - 1);
  h = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString((dir / "s01.SES").string()), h);
  thread.ocularSettings = settings(true, false, false, true);
  corrected = "unchanged";
  const QString text = regress(dir, 1);
  EXPECT_TRUE(text.contains("do not hold trials of one length")) << text.toStdString();
  // A refused run leaves the caller's path as it was, so the next step cannot pick up a file that
  // was never made.
  EXPECT_EQ(corrected, "unchanged");
  EXPECT_FALSE(fs::exists(dir / "s01.h_at.SES.tmp"));
}

TEST_F(ErpOcular, SuffixesNameTheCorrectedCopies) {
  struct Case {
    OcularReply o;
    int predictors;
    const char* suffix;
  };
  OcularReply noPair = settings(true, true, false, true);
  noPair.lveogStatus = false; // VEOG without an eye pair adds no "v"
  // The number of predictors follows the channels that are really corrected: the second case has
  // VEOG ticked but no eye pair, so it counts 1 and gets the same suffix as HEOG alone. The last
  // case uses calibration trials, hence "_ct".
  const Case cases[] = {{settings(true, false, false, true), 1, "h_at"},
                        {noPair, 1, "h_at"},
                        {settings(false, true, true, false), 2, "vr_ct"}};
  for (const Case& c : cases) {
    const fs::path dir = prepare(std::string("suffix_") + c.suffix);
    thread.ocularSettings = c.o;
    // The snapshot has to be taken between prepare() and the correction, when the folder holds the
    // inputs alone.
    const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir);
    ASSERT_EQ(regress(dir, c.predictors), QString()) << c.suffix;
    // The epochs, their conditions and their sensors stay byte for byte.
    EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{}) << c.suffix;
    const std::string stem = std::string("s01.") + c.suffix;
    EXPECT_EQ(corrected, q(dir / (stem + ".SES")));
    EXPECT_TRUE(fs::exists(dir / (stem + ".SES")));
    // The temporary name must be gone once the corrected file has its final name.
    EXPECT_FALSE(fs::exists(dir / (stem + ".SES.tmp")));
    // The condition file and the sensor configuration are copied under the new stem, so the
    // corrected session has its own set of companions and does not depend on those of the
    // original.
    EXPECT_EQ(vornaTest::readBytes(dir / (stem + ".SES.CON")),
              vornaTest::readBytes(dir / "s01.SES.CON"));
    EXPECT_EQ(vornaTest::readBytes(dir / (stem + ".qvcfg")),
              vornaTest::readBytes(dir / "s01.qvcfg"));
    // The epoch file itself is never touched.
    EXPECT_NE(vornaTest::readBytes(dir / (stem + ".SES")), vornaTest::readBytes(dir / "s01.SES"));
  }
}

TEST_F(ErpOcular, FailuresLeaveNoCorrectedCopies) {
  struct Case {
    const char* what;
    std::function<void(OcularReply&, const fs::path&)> change;
    const char* text;
  };
  const Case cases[] = {
      {"no coefficient source",
       [](OcularReply& o, const fs::path&) {
         // With both switches off there is nothing to calculate coefficients from, although
         // correction itself is still requested.
         o.calibrateWithAllData = o.calibrateWithSpecificTrials = false;
       },
       "neither was selected"},
      {"no predictor",
       [](OcularReply& o, const fs::path&) { o.heogStatus = o.reogStatus = o.lveogStatus = false; },
       "without any EOG predictor"},
      {"an empty HEOG sensor box", [](OcularReply& o, const fs::path&) { o.rheog = -1; },
       "no sensor was chosen for HEOG right."},
      {"an empty REOG reference box",
       [](OcularReply& o, const fs::path&) {
         // The reference box matters only when the special reference is chosen, so the switch has
         // to be set along with the empty index for the error to appear.
         o.reogRefSpecial = true;
         o.reogRef = -1;
       },
       "no sensor was chosen for REOG reference."},
      {"no sensor configuration",
       [](OcularReply&, const fs::path& dir) { fs::remove(dir / "s01.qvcfg"); },
       "failed to copy individual sensor configuration file to:"},
      {"no saccade calibration trials",
       [](OcularReply& o, const fs::path&) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         // No event of the recording has this code, so the saccade average would have no trials.
         // The blink condition stays valid, which makes the message name HEOG/VEOG.
         o.heogVeogConditions = "99";
       },
       "HEOG/VEOG correction with calibration trials was selected,"},
      {"no blink calibration trials",
       [](OcularReply& o, const fs::path&) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         // The list is refused even though the valid blink code 13 is in it. The saccade
         // conditions are untouched, so the error must come from the REOG part.
         o.reogCondition = "98 x 13";
       },
       "REOG correction with calibration trials was selected,"},
      {"no timing file",
       [](OcularReply& o, const fs::path& dir) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         // The epochs were cut in prepare() while the file still existed, so the correction is the
         // first step to miss it.
         fs::remove(dir / "s01.t");
       },
       "the timing file of the recording could not be found:"},
      {"a timing file row whose time is no number",
       [](OcularReply& o, const fs::path& dir) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         vornaTest::writeBytes(dir / "s01.t", "Condition\tStart\n11\t0.5\n12\tone\n");
       },
       "s01.t, line 3 (&quot;12\tone&quot;): its Start &quot;one&quot; is not a number."},
      // A code that is text read as condition 0, one with decimals as no condition at all.
      {"a timing file event whose code is text",
       [](OcularReply& o, const fs::path& dir) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         // Condition 0 is asked for on purpose. If the text "blink" were read as 0, it would match
         // and enter the average unnoticed, and no error would appear.
         o.heogVeogConditions = "0 11";
         vornaTest::writeBytes(dir / "s01.t", "Condition\tStart\n11\t0.5\nblink\t0.75\n");
       },
       "s01.t: the code of event 2 at 0.750 s &quot;blink&quot; is not a condition code (a "
       "whole number)."},
      {"a timing file event whose code has decimals",
       [](OcularReply& o, const fs::path& dir) {
         o.calibrateWithAllData = false;
         o.calibrateWithSpecificTrials = true;
         vornaTest::writeBytes(dir / "s01.t", "Condition\tStart\n\n1.5\t0.25\n11\t0.5\n");
       },
       "s01.t: the code of event 1 at 0.250 s &quot;1.5&quot; is not a condition code"},
  };
  for (const Case& c : cases) {
    const fs::path dir = prepare("failures");
    OcularReply o = settings(true, true, true, true);
    // The change comes after prepare() because some cases delete or overwrite files that prepare()
    // has just written.
    c.change(o, dir);
    thread.ocularSettings = o;
    corrected = "unchanged";
    const QString text = regress(dir);
    EXPECT_TRUE(text.contains(c.text)) << c.what << ": " << text.toStdString();
    EXPECT_EQ(corrected, "unchanged") << c.what;
    // The names searched for cover the coefficient report as well as the corrected copies:
    // s01.beta_at.txt contains "_at.". The averages, such as s01.AAA_blink.at, do not match, as
    // they have a dot before "at" and no underscore.
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.find("_at.") == std::string::npos && name.find("_ct.") == std::string::npos)
          << c.what << " left " << name;
    }
  }
}

TEST_F(ErpOcular, AChannelOutsideTheTrialThrowsAndRemovesTheCopies) {
  const fs::path dir = prepare("badindex");
  OcularReply o = settings(true, false, false, true);
  // The recording has seven channels with indexes 0 to 6, so 7 is the first one outside. Unlike
  // -1, which stands for an empty box and gives a message, it is only noticed when the trial's
  // rows are accessed.
  o.rheog = 7;
  thread.ocularSettings = o;
  bool stop = false;
  bool skip = false;
  EXPECT_THROW(thread.RegressEOG(stop, skip, corrected, q(dir / "s01.RAW"), q(dir / "s01.SES"), 1),
               std::out_of_range);
  // The exception passes through to the caller, but the files begun by then must be removed on the
  // way, the two companion copies included.
  EXPECT_FALSE(fs::exists(dir / "s01.h_at.SES.tmp"));
  EXPECT_FALSE(fs::exists(dir / "s01.h_at.SES.CON"));
  EXPECT_FALSE(fs::exists(dir / "s01.h_at.qvcfg"));
}

TEST_F(ErpOcular, SkipNeedsAllThreeCorrectedFiles) {
  const fs::path dir = prepare("skip");
  thread.ocularSettings = settings(true, false, false, true);
  ASSERT_EQ(regress(dir, 1), QString());
  // Switched on only after the first run, which has to calculate and leave all three files for the
  // skip to find.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  // A marker in place of real data: if the file still reads "kept" afterwards, the step was
  // skipped and nothing was recalculated.
  vornaTest::writeBytes(dir / "s01.h_at.SES", "kept");
  // Emptied so that the path checked below can only come from the skipping run. A skip has to hand
  // over the path as a full run does, or the next step would have no input.
  corrected.clear();
  EXPECT_EQ(regress(dir, 1), QString("corrected file exists, continuing with next step."));
  EXPECT_TRUE(skipped);
  EXPECT_EQ(corrected, q(dir / "s01.h_at.SES"));
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.h_at.SES"), "kept");

  // With one companion missing the set is incomplete, and the whole correction runs again instead
  // of only restoring this file. The marker in the session file is replaced as a result.
  fs::remove(dir / "s01.h_at.qvcfg");
  EXPECT_EQ(regress(dir, 1), QString());
  EXPECT_FALSE(skipped);
  EXPECT_TRUE(fs::exists(dir / "s01.h_at.qvcfg"));
  EXPECT_NE(vornaTest::readBytes(dir / "s01.h_at.SES"), "kept");
}

TEST_F(ErpOcular, StopAtAProgressPointRemovesTheCopies) {
  // Calibration mode: 24 trial reads, 12 calibration segments, two average files, the
  // predictors, the saccade regression, 7 blink channels, the blink regression, 7 channels.
  for (int stopAt : {1, 30, 55}) {
    const fs::path dir = prepare("stop");
    thread.ocularSettings = settings(true, true, true, false);
    // Created after prepare(), so that progress signals from cutting the epochs are not counted
    // and the numbers refer to the correction alone.
    vornaTest::StopAtProgress stop(thread, channel, stopAt);
    EXPECT_EQ(regress(dir), QString()) << stopAt;
    stop.release();
    EXPECT_TRUE(canceled) << stopAt;
    // No further progress may follow the stop. A higher count would mean that the method went on
    // working after it was told to end.
    EXPECT_EQ(stop.seen(), stopAt);
    for (const char* name :
         {"s01.hvr_ct.SES", "s01.hvr_ct.SES.tmp", "s01.hvr_ct.SES.CON", "s01.hvr_ct.qvcfg"})
      EXPECT_FALSE(fs::exists(dir / name)) << stopAt << " " << name;
  }
}

// --- the ocular stage ------------------------------------------------------------------------

class ErpOcularStage : public ErpOcular {
protected:
  // The working file is what the stage corrects and also where it leaves its result: it changes to
  // the corrected copy, or stays at s01.SES when nothing was corrected. The stop flag is local, so
  // tests judge the outcome by this path.
  QString stage3(const fs::path& dir) {
    thread.fileList = {q(dir / "s01.RAW")};
    thread.workingFilePath = q(dir / "s01.SES");
    bool stop = false;
    return thread.runErpErfAnalysis(stop, 3, 0);
  }
  // Sensors are given by name here, as a study stores them, and the stage looks them up in the
  // document's list. The right eye pair uses the same two sensors as the left. Not every field is
  // set: the choice between standard and special radial reference keeps its former value.
  void predefined(bool h, bool v, bool r) {
    QVornaData::QVornaDef& d = thread.studyDefinition;
    d.ERPERF_OccularPromptForSettingsStatus = false;
    d.ERPERF_OccularDoCorrectionStatus = true;
    d.ERPERF_OccularCalibrateWithAllDataStatus = true;
    d.ERPERF_OccularCalibrateWithSpecificTrialsStatus = false;
    d.ERPERF_OccularHEOGStatus = h;
    d.ERPERF_OccularVEOGStatus = v;
    d.ERPERF_OccularLVEOGStatus = v;
    d.ERPERF_OccularRVEOGStatus = v;
    d.ERPERF_OccularREOGStatus = r;
    d.ERPERF_OccularLHEOG = "HL";
    d.ERPERF_OccularRHEOG = "HR";
    d.ERPERF_OccularLVEOGTop = d.ERPERF_OccularRVEOGTop = "VT";
    d.ERPERF_OccularLVEOGBottom = d.ERPERF_OccularRVEOGBottom = "VB";
    d.ERPERF_OccularREOGLeftTop = "VT";
    d.ERPERF_OccularREOGLeftBottom = "VB";
    d.ERPERF_OccularREOGRightTop = "HL";
    d.ERPERF_OccularREOGRightBottom = "HR";
    d.ERPERF_OccularREOGRef = "Cz";
  }
};

TEST_F(ErpOcularStage, BothEyesAndHeogAreTwoPredictorsListedVeogFirst) {
  const fs::path dir = prepare("stage3");
  predefined(true, true, false);
  channel.logLines.clear();
  ASSERT_EQ(stage3(dir), QString());
  // Both eye pairs are averaged into one VEOG predictor, so three switched-on pairs count as two
  // predictors. The log lists VEOG first, whereas the file suffix "hv" starts with HEOG.
  EXPECT_EQ(channel.logLines.mid(0, 3),
            (QStringList{"using predefined occular correction configuration. ",
                         "running occular correction using multiple linear regression with",
                         "2 predictors [ VEOG(((VT-VB)+(VT-VB))/2.0), HEOG(HL-HR) ] ... "}));
  EXPECT_EQ(thread.workingFilePath, q(dir / "s01.hv_at.SES"));
  // The names were turned into zero-based indexes: HL is the sixth label and Cz the second.
  EXPECT_EQ(thread.ocularSettings.lheog, 5);
  EXPECT_EQ(thread.ocularSettings.reogRef, 1);
  EXPECT_EQ(responder.count("ERPERF_ConfigureOccular"), 0);
}

// A study may name an ICA algorithm in its predefined settings; the correction runs the
// regression, and the log says so rather than leaving the user to think ICA ran.
TEST_F(ErpOcularStage, APredefinedIcaAlgorithmIsLoggedAsNotAvailableAndTheRegressionRuns) {
  const struct {
    int algorithm;
    const char* note; // nullptr: none
  } cases[] = {
      {0, nullptr},
      {1, "the study's correction algorithm \"ICA (calculate components)\" is not available: "
          "the correction uses multiple linear regression. "},
      {2, "the study's correction algorithm \"ICA (subtract calculated components)\" is not "
          "available: the correction uses multiple linear regression. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algorithm);
    const fs::path dir = prepare("stage3algorithm");
    predefined(true, true, false);
    thread.studyDefinition.ERPERF_OccularAlgorithm = c.algorithm;
    channel.logLines.clear();
    ASSERT_EQ(stage3(dir), QString());
    QStringList expected{"using predefined occular correction configuration. ",
                         "running occular correction using multiple linear regression with",
                         "2 predictors [ VEOG(((VT-VB)+(VT-VB))/2.0), HEOG(HL-HR) ] ... "};
    // The note comes after the line with the predictors, so the regression is announced in the
    // same words whichever algorithm the study names.
    if (c.note)
      expected << c.note;
    EXPECT_EQ(channel.logLines.mid(0, expected.size()), expected);
    // The comparison above covers only the first lines; for the plain regression the note must not
    // appear anywhere in the log.
    if (!c.note) {
      for (const QString& line : channel.logLines)
        EXPECT_FALSE(line.contains(QStringLiteral("is not available"))) << line.toStdString();
    }
    EXPECT_EQ(thread.workingFilePath, q(dir / "s01.hv_at.SES"));
  }
}

TEST_F(ErpOcularStage, OnlyTheSensorsOfSwitchedOnChannelsMustExist) {
  struct Case {
    const char* what;
    std::function<void(QVornaData::QVornaDef&)> change;
    bool dialog;
    const char* detail; // the missing boxes the log names
  };
  const Case cases[] = {
      {"radial sensors left INVALID with REOG off",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularREOGLeftTop = d.ERPERF_OccularREOGLeftBottom = "INVALID";
         d.ERPERF_OccularREOGRightTop = d.ERPERF_OccularREOGRightBottom = "INVALID";
         d.ERPERF_OccularREOGRef = "INVALID";
       },
       false, nullptr},
      {"right pair missing with the right eye off",
       [](QVornaData::QVornaDef& d) {
         // EXG7 is not a sensor of the recording. With the right eye switched off its boxes are
         // not looked at, so the wrong name does no harm.
         d.ERPERF_OccularRVEOGStatus = false;
         d.ERPERF_OccularRVEOGTop = "EXG7";
       },
       false, nullptr},
      {"special radial reference missing with the standard one chosen",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularREOGStatus = true;
         // Oz is missing too, but the standard reference does not use this box. The case relies on
         // the study starting with the standard reference chosen.
         d.ERPERF_OccularREOGRef = "Oz";
       },
       false, nullptr},
      {"a missing HEOG sensor with HEOG on",
       [](QVornaData::QVornaDef& d) { d.ERPERF_OccularRHEOG = "EXG4"; }, true,
       "not among the recording's sensors: HEOG right (EXG4)"},
      {"a missing special reference with the special one chosen",
       [](QVornaData::QVornaDef& d) {
         d.ERPERF_OccularREOGStatus = true;
         // predefined() does not reset these two reference switches, so they stay changed for the
         // rest of the loop. This case therefore has to remain the last, or later ones would run
         // with the special reference.
         d.ERPERF_OccularREOGRefStandardStatus = false;
         d.ERPERF_OccularREOGRefSpecialStatus = true;
         d.ERPERF_OccularREOGRef = "Oz";
       },
       true, "not among the recording's sensors: REOG reference (Oz)"},
  };
  for (const Case& c : cases) {
    const fs::path dir = prepare("stage3missing");
    predefined(true, true, false);
    c.change(thread.studyDefinition);
    // The responder counts over the whole test, so a dialog of this round is recognised by the
    // difference from the count before it.
    const int before = responder.count("ERPERF_ConfigureOccular");
    responder.on("ERPERF_ConfigureOccular",
                 [this] { thread.setOcularSettings(OcularReply{}, true); });
    // The answer of an earlier round sets this flag, and the next round must not start as already
    // cancelled.
    thread.ocularCanceled = false;
    channel.logLines.clear();
    EXPECT_EQ(stage3(dir), QString()) << c.what;
    const bool asked = responder.count("ERPERF_ConfigureOccular") > before;
    EXPECT_EQ(asked, c.dialog) << c.what;
    // The log is compared as a whole: after the dialog is cancelled no further line may follow, so
    // no correction was started. The stage still returns an empty text and keeps the epoch file as
    // the working file.
    if (c.dialog) {
      EXPECT_EQ(
          channel.logLines,
          (QStringList{"using predefined occular correction configuration. ",
                       "one or more sensors could not be found - prompting for new settings ... ",
                       c.detail}))
          << c.what;
      EXPECT_EQ(thread.workingFilePath, q(dir / "s01.SES")) << c.what;
    } else {
      EXPECT_FALSE(channel.logLines.contains(
          "one or more sensors could not be found - prompting for new settings ... "))
          << c.what;
      EXPECT_TRUE(thread.workingFilePath.endsWith("_at.SES")) << c.what;
    }
  }
}

TEST_F(ErpOcularStage, PredefinedVeogAndHeogRunWithoutTheDialogOnARecordingWithoutRadialSensors) {
  // The recording holds only the vertical and horizontal EOG sensors (and the brain channels);
  // the study keeps its radial defaults.
  const fs::path dir = prepare("stage3norad");
  predefined(true, true, false);
  QVornaData::QVornaDef& d = thread.studyDefinition;
  // With one eye only, VEOG is the plain difference VT-VB, and the log shows no average of two
  // pairs.
  d.ERPERF_OccularRVEOGStatus = false;
  d.ERPERF_OccularREOGLeftTop = d.ERPERF_OccularREOGLeftBottom = "INVALID";
  d.ERPERF_OccularREOGRightTop = d.ERPERF_OccularREOGRightBottom = "INVALID";
  d.ERPERF_OccularREOGRef = "INVALID";
  channel.logLines.clear();
  ASSERT_EQ(stage3(dir), QString());
  EXPECT_EQ(responder.count("ERPERF_ConfigureOccular"), 0);
  EXPECT_EQ(channel.logLines.mid(0, 3),
            (QStringList{"using predefined occular correction configuration. ",
                         "running occular correction using multiple linear regression with",
                         "2 predictors [ VEOG(VT-VB), HEOG(HL-HR) ] ... "}));
  EXPECT_EQ(thread.workingFilePath, q(dir / "s01.hv_at.SES"));
  // A name that is not found becomes -1. That is acceptable here because REOG is off; with REOG
  // on, the stage would have asked for new settings.
  EXPECT_EQ(thread.ocularSettings.reogLeftTop, -1);
}

TEST_F(ErpOcularStage, CorrectionWithoutPredictorsIsOmitted) {
  const fs::path dir = prepare("stage3omitted");
  // Correction itself stays requested; only its three channels are off. The stage treats this as
  // nothing to do and not as an error, while a direct call of RegressEOG without predictors is
  // refused.
  predefined(false, false, false);
  channel.logLines.clear();
  EXPECT_EQ(stage3(dir), QString());
  EXPECT_TRUE(channel.logLines.contains("occular correction omitted. "));
  EXPECT_EQ(thread.workingFilePath, q(dir / "s01.SES"));
  // Neither a corrected copy nor a coefficient report may appear, since both carry "_at" in their
  // names.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("_at"), std::string::npos);
}

} // namespace
