// Approximation and averaging of epoch trials: output names, the spline fit of bad channels
// (against numpy and on a smooth scalp field), the approximated session file, the averages, the
// approximation files with their standard deviations, the log lines and the failures.
#include "analysis/erpavgfiles.h"
#include "analysis/splinecache.h"
#include "core/workerpool.h"
#include "erpavgfixture.h"
#include "erpfixture.h"
#include "filesnapshot.h"
#include "formats/drimsaverage.h"
#include "ordinaryuser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using QVornaDataProcessing::erpAverage::fileNames;

namespace {

TEST(ErpAvgNames, OutputsFollowTheEpochExtension) {
  const struct {
    const char* epoch;
    bool reference;
    const char *condition, *approximated, *editing, *average, *approximation;
  } cases[] = {
      {"/d/s1.E1", false, "/d/s1.E1.CON", "/d/s1.E1.APP.E1", "/d/s1.E1.WE", "/d/s1.E1.at12",
       "/d/s1.E1.APP12"},
      {"/d/s1.E1", true, "/d/s1.E1.CON", "/d/s1.E1.APP.E1", "/d/s1.E1.AR.WE", "/d/s1.E1.at12.ar",
       "/d/s1.E1.APP12"},
      {"/d/s1.e1", false, "/d/s1.e1.CON", "/d/s1.e1.app.e1", "/d/s1.e1.WE", "/d/s1.e1.at12",
       "/d/s1.e1.app12"},
      {"/d/s1.SES", true, "/d/s1.SES.CON", "/d/s1.SES.APP.SES", "/d/s1.SES.AR.WE",
       "/d/s1.SES.at12.ar", "/d/s1.SES.APP12"},
      {"/d/s1.ses", false, "/d/s1.ses.CON", "/d/s1.ses.app.ses", "/d/s1.ses.WE", "/d/s1.ses.at12",
       "/d/s1.ses.app12"},
      // A folder named like an epoch file stays where it is.
      {"/d/x.E1/s1.E1", false, "/d/x.E1/s1.E1.CON", "/d/x.E1/s1.E1.APP.E1", "/d/x.E1/s1.E1.WE",
       "/d/x.E1/s1.E1.at12", "/d/x.E1/s1.E1.APP12"},
  };
  for (const auto& c : cases) {
    const auto n = fileNames(QString::fromLatin1(c.epoch), c.reference);
    ASSERT_TRUE(n.valid) << c.epoch;
    EXPECT_EQ(n.condition, QString::fromLatin1(c.condition)) << c.epoch;
    EXPECT_EQ(n.approximated, QString::fromLatin1(c.approximated)) << c.epoch;
    EXPECT_EQ(n.editing, QString::fromLatin1(c.editing)) << c.epoch;
    EXPECT_EQ(n.average(QStringLiteral("12")), QString::fromLatin1(c.average)) << c.epoch;
    EXPECT_EQ(n.approximation(QStringLiteral("12")), QString::fromLatin1(c.approximation))
        << c.epoch;
  }
  // Without an epoch extension every output would be the input itself.
  EXPECT_FALSE(fileNames(QStringLiteral("/d.SES/s1.dat"), false).valid);
  EXPECT_FALSE(fileNames(QStringLiteral("/d/s1.Ses"), false).valid);
}

TEST(ErpAvgNames, ConditionNamesMustStayInTheFolder) {
  using QVornaDataProcessing::erpAverage::unsafeConditionName;
  for (const char* bad : {"", "a/b", "a\\b", "..", "1..2", "../x"})
    EXPECT_TRUE(unsafeConditionName(QString::fromLatin1(bad))) << bad;
  for (const char* good : {"1", "12", "-3", "1.5"})
    EXPECT_FALSE(unsafeConditionName(QString::fromLatin1(good))) << good;
}

// Averaging inputs beside s1.SES: epochs, conditions, editing file, sensor configuration and
// the series table of the sensor count.
struct Scenario {
  std::vector<arma::Mat<double>> trials; // channels x samples
  std::vector<std::string> codes;
  std::vector<std::vector<int16_t>> flags; // per trial, one per output channel
  std::vector<int16_t> status;
  arma::Mat<double> angles; // sensor angles of the recorded channels
  bool reference = false;
  int pre = 0; // pretrigger points of the epochs; the rest of each trial follows the event
};

std::vector<std::vector<int16_t>> allGood(int trials, int channels) {
  return std::vector<std::vector<int16_t>>(trials, std::vector<int16_t>(channels, 1));
}

Scenario threeConditions(int C);

class ErpAvg : public erpTest::ErpThread {
protected:
  void SetUp() override {
    ErpThread::SetUp();
    dir =
        folder("avg_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir / "leg");
    fs::create_directories(dir / "inv");
    thread.appSettings.legCoeffFolder = erpTest::qpath(dir / "leg");
    thread.appSettings.invCoeffFolder = erpTest::qpath(dir / "inv");
    thread.splineCacheTags[0] = 16002;
    thread.splineCacheTags[1] = 5001;
    thread.stopMutex = &channel.stopMutex;
  }
  void write(const Scenario& s) {
    const int C = static_cast<int>(s.trials.front().n_rows);
    const int K = C + (s.reference ? 1 : 0);
    erpAvgTest::writeSession(dir / "s1.SES", s.trials, 250);
    erpAvgTest::writeConditions(dir / "s1.SES.CON", s.codes);
    erpAvgTest::writeEditing(dir / (s.reference ? "s1.SES.AR.WE" : "s1.SES.WE"), s.flags, s.status);
    erpAvgTest::writeConfig(dir / "s1.qvcfg", s.angles, s.reference);
    // The epoch settings the trials were cut with.
    thread.epochSettings.ERPERF_EpochsPreTrig = s.pre;
    thread.epochSettings.ERPERF_EpochsPostTrig =
        static_cast<int>(s.trials.front().n_cols) - 1 - s.pre;
    const int terms = splineCache::seriesParameters(K).terms;
    erpAvgTest::writeTable(dir / "leg" / ("ScalpLeg_" + std::to_string(terms) + "_0_5001"),
                           erpAvgTest::scalpTable(terms));
  }
  // Three conditions of C channels, all trials good, one condition's average already there and
  // the setting to skip such conditions on.
  Scenario skipWhereAverageExists(const char* existing, int C = 16) {
    Scenario s = threeConditions(C);
    s.flags = allGood(9, C);
    write(s);
    vornaTest::writeBytes(dir / existing, "kept");
    thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
    return s;
  }
  QString run(bool asReference = false) {
    working = epoch();
    return thread.AvgApprox(canceled, skipped, working, epoch(), asReference);
  }
  QString epoch() const { return erpTest::qpath(dir / "s1.SES"); }
  vornaFileTypes::vornaDrimsHeader average(const std::string& name) {
    bool error = false;
    vornaIo::vornaString message;
    auto h = vornaFileTypes::ReadDrimsHeader(&error, &message,
                                             vornaIo::vornaString((dir / name).string()));
    EXPECT_FALSE(error) << message.narrow;
    h.AvgMat = vornaFileTypes::ReadDrimsAvgMat(&error, &message, h);
    EXPECT_FALSE(error) << message.narrow;
    return h;
  }
  QStringList log() const { return channel.logLines; }

  fs::path dir;
  QString working;
  bool canceled = false;
  bool skipped = false;
};

// Unit directions of the cap sensors (rows).
arma::Mat<double> directions(const arma::Mat<double>& a) {
  arma::Mat<double> u(a.n_rows, 3);
  u.col(0) = arma::sin(a.col(0)) % arma::cos(a.col(1));
  u.col(1) = arma::sin(a.col(0)) % arma::sin(a.col(1));
  u.col(2) = arma::cos(a.col(0));
  return u;
}

TEST_F(ErpAvg, RemovedChannelOfASmoothFieldIsInterpolatedWithinFivePercent) {
  Scenario s;
  const int C = 64, S = 4, bad = 20;
  s.angles = erpAvgTest::capAngles(C);
  const arma::Mat<double> u = directions(s.angles);
  for (int t = 0; t < 3; ++t) {
    arma::Mat<double> x(C, S);
    for (int k = 0; k < C; ++k)
      for (int j = 0; j < S; ++j)
        x(k, j) = (40.0 * u(k, 2) + 25.0 * u(k, 0) * u(k, 1)) * (1.0 + 0.25 * j) + t;
    s.trials.push_back(x);
  }
  s.codes = {"1", "1", "1"};
  s.flags = allGood(3, C);
  s.flags[0][bad] = 0;
  s.status = {1, 1, 1};
  write(s);
  ASSERT_EQ(run(), QString());
  const arma::Mat<double> got = erpAvgTest::readTrial(dir / "s1.SES.APP.SES", 0);
  ASSERT_EQ(got.n_rows, 64u);
  for (int j = 0; j < S; ++j) {
    const arma::Col<double> field =
        arma::conv_to<arma::Col<double>>::from(arma::conv_to<arma::fvec>::from(s.trials[0].col(j)));
    const double rms = std::sqrt(arma::mean(arma::square(field)));
    EXPECT_LT(std::abs(got(bad, j) - field(bad)), 0.05 * rms) << "sample " << j;
    // Good channels keep their measured values.
    arma::Col<double> others = got.col(j) - field;
    others(bad) = 0.0;
    EXPECT_EQ(arma::abs(others).max(), 0.0);
  }
}

#include "heldout_reference.inc"

TEST_F(ErpAvg, HeldOutChannelsOfDipoleFieldsMatchAStandardSpline) {
  // Every tenth channel flagged bad: its interpolation from the others errs at most 1.5 times a
  // standard spherical spline fitted to the same channels, or 1 % of the field's RMS. The fit
  // that subtracted the channel mean instead of solving the constant term erred by 2 to 6 %.
  for (const HeldOutMontage& m : kHeldOutMontages) {
    SCOPED_TRACE(m.sensors);
    Scenario s;
    const int C = m.sensors, S = kHeldOutFrames;
    s.angles.set_size(C, 2);
    arma::Mat<double> x(C, S);
    for (int k = 0; k < C; ++k) {
      s.angles(k, 0) = m.theta[k];
      s.angles(k, 1) = m.phi[k];
      for (int j = 0; j < S; ++j)
        x(k, j) = m.field[k * S + j];
    }
    s.trials = {x, x};
    s.codes = {"1", "1"};
    s.flags = allGood(2, C);
    for (int h = 0; h < m.heldOutCount; ++h)
      s.flags[0][m.heldOut[h]] = 0;
    s.status = {1, 1};
    for (const char* f : {"s1.SES", "s1.SES.APP.SES", "s1.SES.at1", "s1.qvcfg"})
      fs::remove(dir / f);
    write(s);
    ASSERT_EQ(run(), QString());
    const arma::Mat<double> got = erpAvgTest::readTrial(dir / "s1.SES.APP.SES", 0);
    ASSERT_EQ(got.n_rows, arma::uword(C));
    for (int j = 0; j < S; ++j) {
      const double rms = std::sqrt(arma::mean(arma::square(x.col(j))));
      double error2 = 0.0;
      for (int h = 0; h < m.heldOutCount; ++h)
        error2 += std::pow(got(m.heldOut[h], j) - x(m.heldOut[h], j), 2);
      const double error = std::sqrt(error2 / m.heldOutCount) / rms;
      EXPECT_LE(error, std::max(1.5 * m.referenceError[j], 0.01)) << "frame " << j;
    }
  }
}

TEST_F(ErpAvg, SplineSolveAgreesWithNumpy) {
  using namespace erpAvgTest;
  Scenario s;
  const int C = kSolveSensors, S = kSolveSamples;
  s.angles = capAngles(C);
  const arma::Mat<double> u = 0.09 * directions(s.angles);
  arma::Mat<double> x(C, S);
  for (int k = 0; k < C; ++k)
    for (int j = 0; j < S; ++j)
      x(k, j) = static_cast<float>(40.0 * u(k, 2) + 25.0 * u(k, 0) * u(k, 1) / 0.09 +
                                   3.0 * std::sin(0.3 * j + k));
  s.trials = {x, x};
  s.codes = {"1", "1"};
  s.flags = allGood(2, C);
  for (int b : kSolveBad)
    s.flags[0][b] = 0;
  s.status = {1, 1};
  write(s);
  ASSERT_EQ(run(), QString());
  const arma::Mat<double> got = readTrial(dir / "s1.SES.APP.SES", 0);
  ASSERT_EQ(got.n_rows, static_cast<arma::uword>(C));
  // The float inputs, the float output and the solve's rounding, amplified at most by the
  // condition number of the solved matrix.
  const double tolerance =
      kSolveCondition * std::numeric_limits<float>::epsilon() * arma::abs(x).max();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < S; ++j)
      EXPECT_NEAR(got(kSolveBad[i], j), kSolveBadRows[i * S + j], tolerance)
          << "channel " << kSolveBad[i] << " sample " << j;
}

// Three conditions over nine trials: a rejected trial, a trial without good channels, a
// condition of one trial.
Scenario threeConditions(int C) {
  Scenario s;
  s.angles = erpAvgTest::capAngles(C);
  for (int t = 0; t < 9; ++t) {
    arma::Mat<double> x(C, 5);
    for (int k = 0; k < C; ++k)
      for (int j = 0; j < 5; ++j)
        x(k, j) = static_cast<float>(10.0 * std::sin(0.7 * k + 1.3 * j + t) + t);
    s.trials.push_back(x);
  }
  s.codes = {"1", "2", "1", "3", "2", "1", "2", "1", "2"};
  s.status = {1, 1, 1, 1, 1, 0, 1, 1, 1};
  return s;
}

TEST_F(ErpAvg, AveragesAreTheMeansOfTheGoodTrials) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  s.flags[6] = std::vector<int16_t>(C, 0); // no good channel: rejected
  s.flags[4][3] = 5;                       // neither good nor bad: kept as measured
  write(s);
  const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir);
  ASSERT_EQ(run(), QString());
  // The epochs, their conditions and their editing stay byte for byte.
  EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{});
  EXPECT_EQ(working, erpTest::qpath(dir / "s1.SES.APP.SES"));
  EXPECT_EQ(thread.workingFilePath, QString()); // only the working file handed in changes
  // The approximated epochs' conditions beside them, where an epoch file's readers look.
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.APP.SES.CON"),
            vornaTest::readBytes(dir / "s1.SES.CON"));

  const auto mean = [&](std::initializer_list<int> trials) {
    arma::Mat<double> m(C, 5, arma::fill::zeros);
    for (int t : trials)
      m += s.trials[static_cast<std::size_t>(t)];
    return arma::Mat<double>(m / static_cast<double>(trials.size()));
  };
  const auto a1 = average("s1.SES.at1");
  EXPECT_TRUE(arma::approx_equal(a1.AvgMat, mean({0, 2, 7}), "absdiff", 1e-5));
  EXPECT_EQ(a1.SampRate, 250.0);
  const auto a2 = average("s1.SES.at2");
  EXPECT_TRUE(arma::approx_equal(a2.AvgMat, mean({1, 4, 8}), "absdiff", 1e-5));
  // Every channel is the mean of the three good trials: channel 3, kept as measured in trial 4,
  // among them; the rejected trials 5 and 6 count nowhere.
  const arma::Col<double> counts(C, arma::fill::value(3.0));
  EXPECT_TRUE(arma::approx_equal(a2.HeaderVector1, counts, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(a1.HeaderVector1, counts, "absdiff", 0.0));
  // Quality columns, one entry per trial, at the end of the file (before the third column and
  // the extra-matrix count): the median over samples of the channel median of |trial|, and of
  // |running sum|; 0 for trials outside the pass.
  {
    const std::string bytes = vornaTest::readBytes(dir / "s1.SES.at1");
    const std::size_t T = 9, end = bytes.size() - 4 - (8 + 4 * T);
    const std::vector<float> q1 = erpTest::floatsAt(bytes, end - 4 * T, T);
    const std::vector<float> q2 = erpTest::floatsAt(bytes, bytes.size() - 4 - 4 * T, T);
    const auto quality = [](const arma::Mat<double>& m) {
      return arma::median(arma::conv_to<arma::vec>::from(arma::median(arma::abs(m), 0)));
    };
    arma::Mat<double> sum(C, 5, arma::fill::zeros);
    for (std::size_t t = 0; t < T; ++t) {
      if (t != 0 && t != 2 && t != 7) {
        EXPECT_EQ(q1[t], 0.0f) << t;
        EXPECT_EQ(q2[t], 0.0f) << t;
        continue;
      }
      sum += s.trials[t];
      // Stored as floats.
      EXPECT_TRUE(vornaTest::close(q1[t], quality(s.trials[t]), 1e-6)) << t;
      EXPECT_TRUE(vornaTest::close(q2[t], quality(sum), 1e-6)) << t;
    }
  }
  // A condition of one trial is logged but not averaged.
  EXPECT_FALSE(fs::exists(dir / "s1.SES.at3"));
  EXPECT_TRUE(
      log().contains(QStringLiteral("averaging condition \"3\":   GoodTrials = 1 of 1 (100%)")))
      << log().join('\n').toStdString();
  EXPECT_TRUE(
      log().contains(QStringLiteral("averaging condition \"1\":   GoodTrials = 3 of 4 (75%)")));
  EXPECT_TRUE(
      log().contains(QStringLiteral("averaging condition \"2\":   GoodTrials = 3 of 4 (75%)")));

  // Good trials as read, rejected ones as the square wave of the first trial's mean maximum.
  const double e = arma::mean(arma::max(s.trials[0], 1));
  for (int t = 0; t < 9; ++t) {
    const arma::Mat<double> got = erpAvgTest::readTrial(dir / "s1.SES.APP.SES", t);
    ASSERT_EQ(got.n_rows, static_cast<arma::uword>(C)) << t;
    if (t == 5 || t == 6) {
      for (arma::uword j = 0; j < 5; ++j)
        EXPECT_NEAR(arma::abs(got.col(j) - (j % 2 == 0 ? e : -e)).max(), 0.0, 1e-5) << t;
    } else {
      EXPECT_TRUE(arma::approx_equal(got, s.trials[static_cast<std::size_t>(t)], "absdiff", 0.0))
          << t;
    }
  }
}

// Trials longer than the blocks of samples the running sum is taken in (the last one partial):
// the averages and both quality columns hold every sample, on one thread and on several.
TEST_F(ErpAvg, LongTrialsGiveTheMeansAndQualityOfEverySample) {
  const int C = 16, T = 12, S = 301;
  Scenario s;
  s.angles = erpAvgTest::capAngles(C);
  arma::arma_rng::set_seed(301);
  for (int t = 0; t < T; ++t) {
    s.trials.push_back(arma::conv_to<arma::Mat<double>>::from(
        arma::Mat<float>(arma::randn<arma::Mat<float>>(C, S) * 10.0f)));
    s.codes.push_back(t % 2 == 0 ? "1" : "2");
    s.status.push_back(1);
  }
  s.flags = allGood(T, C);
  write(s);
  const auto quality = [](const arma::Mat<double>& m) {
    return arma::median(arma::conv_to<arma::vec>::from(arma::median(arma::abs(m), 0)));
  };
  for (const int threads : {1, 4}) {
    vornaIo::setWorkerThreads(threads);
    ASSERT_EQ(run(), QString()) << threads;
    const std::string bytes = vornaTest::readBytes(dir / "s1.SES.at2");
    const std::size_t end = bytes.size() - 4 - (8 + 4 * T);
    const std::vector<float> q1 = erpTest::floatsAt(bytes, end - 4 * T, T);
    const std::vector<float> q2 = erpTest::floatsAt(bytes, bytes.size() - 4 - 4 * T, T);
    arma::Mat<double> sum(C, S, arma::fill::zeros);
    for (int t = 1; t < T; t += 2) {
      sum += s.trials[static_cast<std::size_t>(t)];
      EXPECT_TRUE(vornaTest::close(q1[t], quality(s.trials[static_cast<std::size_t>(t)]), 1e-6))
          << t << ", " << threads << " threads";
      EXPECT_TRUE(vornaTest::close(q2[t], quality(sum), 1e-6)) << t << ", " << threads;
    }
    EXPECT_TRUE(arma::approx_equal(average("s1.SES.at2").AvgMat, sum / (T / 2), "absdiff", 1e-5))
        << threads;
  }
  vornaIo::setWorkerThreads(0);
}

TEST_F(ErpAvg, AverageReferenceSubtractsTheMeanOfTheGoodChannels) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.reference = true;
  s.flags = allGood(9, C + 1);
  s.flags[0][2] = 2; // neither good nor bad: left out of the mean, re-referenced all the same
  write(s);
  ASSERT_EQ(run(true), QString());
  for (int t : {0, 1}) {
    const arma::Mat<double>& x = s.trials[static_cast<std::size_t>(t)];
    arma::uvec good = arma::regspace<arma::uvec>(0, C - 1);
    if (t == 0)
      good.shed_row(2);
    // The reference row reads 0 and belongs to the good channels.
    arma::Row<double> m = arma::sum(x.rows(good), 0) / static_cast<double>(good.n_elem + 1);
    arma::Mat<double> want(C + 1, 5);
    want.rows(0, C - 1) = x.each_row() - m;
    want.row(C) = -m;
    EXPECT_TRUE(
        arma::approx_equal(erpAvgTest::readTrial(dir / "s1.SES.APP.SES", t), want, "absdiff", 2e-5))
        << t;
  }
  EXPECT_TRUE(fs::exists(dir / "s1.SES.at1.ar"));
  EXPECT_FALSE(fs::exists(dir / "s1.SES.at1"));
  EXPECT_EQ(average("s1.SES.at2.ar").NChan, C + 1);
}

TEST_F(ErpAvg, LogCountsGoodTrialsAndGoodChannels) {
  Scenario s;
  const int C = 100, T = 40;
  s.angles = erpAvgTest::capAngles(C);
  arma::Mat<double> x(C, 3);
  for (int k = 0; k < C; ++k)
    for (int j = 0; j < 3; ++j)
      x(k, j) = std::cos(0.1 * k) * (j + 1);
  s.trials.assign(T, x);
  s.codes.assign(T, "7");
  s.flags = allGood(T, C);
  s.status.assign(T, 0);
  for (int t = 0; t < 12; ++t) {
    s.status[static_cast<std::size_t>(3 * t)] = 1;
    const int bad = t == 0 ? 40 : t == 1 ? 5 : 20;
    for (int k = 0; k < bad; ++k)
      s.flags[static_cast<std::size_t>(3 * t)][static_cast<std::size_t>(2 * k % C + k / 50)] = 0;
  }
  write(s);
  ASSERT_EQ(run(), QString());
  const QStringList lines = log();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[lines.size() - 3],
            QStringLiteral("averaging condition \"7\":   GoodTrials = 12 of 40 (30%)"));
  // (60 + 95 + 10 * 80) / 12 = 79.58 good channels per trial.
  EXPECT_EQ(lines[lines.size() - 2],
            QStringLiteral(" AvgGoodChan/Trial = 79.6 (80%) Min = 60 (60%) Max = 95 (95%)"));
  // Trials 1, 4, ..., 34 are the good ones; without a trial index file none is named.
  EXPECT_EQ(lines.back(), QStringLiteral(" Trials left out: 2-3, 5-6, 8-9, 11-12, 14-15, 17-18, "
                                         "20-21, 23-24, 26-27, 29-30, 32-33, 35-40"));
}

TEST(ErpAvgNames, TrialNumbersAreNamedInRanges) {
  using QVornaDataProcessing::erpAverage::numberRanges;
  const struct {
    std::vector<int> numbers;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{2, 3}, "2-3"},
      {{1, 3, 5}, "1, 3, 5"},
      {{2, 3, 4, 9, 11, 12}, "2-4, 9, 11-12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numberRanges(c.numbers), QString::fromLatin1(c.text)) << c.text;
}

// Each condition's log names the trials the averaging left out, rejected or without a good
// channel, and the trial index file beside the editing file that gives the reasons; conditions
// with all trials good name none.
TEST_F(ErpAvg, LogNamesTheTrialsLeftOutAndTheFileOfTheirReasons) {
  const int C = 16;
  for (const bool withReference : {false, true}) {
    SCOPED_TRACE(withReference);
    Scenario s = threeConditions(C);
    s.reference = withReference;
    s.codes = {"1", "1", "1", "1", "2", "2", "2", "2", "1"};
    s.status = {1, 0, 0, 1, 0, 1, 1, 0, 0};
    s.flags = allGood(9, C + (withReference ? 1 : 0));
    s.flags[3] = std::vector<int16_t>(s.flags[3].size(), 0); // no good channel
    write(s);
    const fs::path index = dir / (withReference ? "s1.SES.AR.WE.TXT" : "s1.SES.WE.TXT");
    vornaTest::writeBytes(index, "Trial\tTrialStatus\n");
    channel.logLines.clear();
    ASSERT_EQ(run(withReference), QString());
    const QString reasons =
        QStringLiteral("; the reasons per trial are in ") + erpTest::qpath(index);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral(" Trials left out: 2-4, 9") + reasons))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(" Trials left out: 5, 8") + reasons));
    EXPECT_EQ(lines.filter(QStringLiteral("Trials left out")).size(), 2);
    fs::remove(index);
  }
}

TEST_F(ErpAvg, ApproximationFileAndStandardDeviations) {
  Scenario s;
  s.angles = erpAvgTest::capAngles(3);
  // Baseline-corrected values 1, -1 and 3, -3 on channel 0; channel 1 constant; channel 2
  // -1, 1 and 0, 0.
  s.trials = {arma::Mat<double>{{1, -1}, {5, 5}, {0, 2}},
              arma::Mat<double>{{3, -3}, {5, 5}, {1, 1}}};
  s.codes = {"1", "1"};
  s.flags = allGood(2, 3);
  s.status = {1, 1};
  write(s);
  thread.studyDefinition.ERPERF_AvgSaveAppStatus = true;
  ASSERT_EQ(run(), QString());
  const std::string app = vornaTest::readBytes(dir / "s1.SES.APP1");
  ASSERT_EQ(app.size(), 1048u);
  vornaTest::BigEndianBytes head;
  head.i16(4).i16(1000).i16(1).i16(3).i16(2).i16(2).i16(250).i16(0).i16(1).i16(0).i16(2);
  EXPECT_EQ(app.substr(0, 22), head.bytes);
  EXPECT_EQ(app.substr(22, 978), std::string(978, '\0'));
  // Channel 1 of trial 1 at 1000 + 4 * 2 * (3 + 1).
  EXPECT_EQ(erpTest::floatsAt(app, 1032, 2), (std::vector<float>{5.0f, 5.0f}));
  EXPECT_EQ(erpTest::floatsAt(app, 1000, 2), (std::vector<float>{1.0f, -1.0f}));

  const auto a = average("s1.SES.at1");
  // The standard deviations, K x S column by column.
  ASSERT_EQ(a.HeaderMatrix.n_elem, 6u);
  const double want[6] = {std::sqrt(2.0), 0.0, std::sqrt(0.5), std::sqrt(2.0), 0.0, std::sqrt(0.5)};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(a.HeaderMatrix(i), want[i], 1e-6) << i;
}

TEST_F(ErpAvg, ConditionWithoutGoodTrialsWritesNoAverage) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  s.status = {1, 0, 1, 1, 0, 1, 0, 1, 0}; // condition 2 all rejected
  write(s);
  ASSERT_EQ(run(), QString());
  EXPECT_TRUE(fs::exists(dir / "s1.SES.at1"));
  EXPECT_FALSE(fs::exists(dir / "s1.SES.at2"));
  EXPECT_TRUE(
      log().contains(QStringLiteral("averaging condition \"2\":   GoodTrials = 0 of 4 (0%)")))
      << log().join('\n').toStdString();
  EXPECT_TRUE(
      log().contains(QStringLiteral(" AvgGoodChan/Trial = 0.0 (0%) Min = 0 (0%) Max = 0 (0%)")));
  // The condition that gives no average is named in red in the log, not only in the debug
  // output; the others' averages make the step a success.
  EXPECT_TRUE(log().contains(QStringLiteral(
      "<span style=\"color:#ff0000\">## condition \"2\" has no good trial: no average is "
      "written.<br></span>")))
      << log().join('\n').toStdString();
}

// The averages' trigger point is the event's point, counted from 1: the pretrigger points and
// the event itself. Epochs of another length than the settings give are refused.
TEST_F(ErpAvg, AveragesCarryTheTriggerPointOfTheEpochs) {
  const int C = 16;
  for (const int pre : {0, 1, 2, 4}) {
    SCOPED_TRACE(pre);
    Scenario s = threeConditions(C);
    s.flags = allGood(9, C);
    s.pre = pre;
    write(s);
    ASSERT_EQ(run(), QString());
    for (const char* name : {"s1.SES.at1", "s1.SES.at2"})
      EXPECT_EQ(average(name).TrigPoint, pre + 1) << name;
  }
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  write(s);
  for (const char* name : {"s1.SES.at1", "s1.SES.at2", "s1.SES.APP.SES"})
    fs::remove(dir / name);
  thread.epochSettings.ERPERF_EpochsPreTrig = 2;
  thread.epochSettings.ERPERF_EpochsPostTrig = 3; // six points, the epochs hold five
  const QString text = run();
  EXPECT_TRUE(text.contains("trigger point of the averages is not known")) << text.toStdString();
  EXPECT_FALSE(fs::exists(dir / "s1.SES.at1"));
  EXPECT_EQ(working, epoch());
}

// Rejected trials, trials without a good channel, a channel interpolated in every trial and
// one in some: each channel's count is the number of trials its average is the mean of.
TEST_F(ErpAvg, TrialCountsAreTheTrialsOfEachChannelsAverage) {
  const int C = 16, T = 12;
  Scenario s;
  s.angles = erpAvgTest::capAngles(C);
  arma::arma_rng::set_seed(12);
  for (int t = 0; t < T; ++t) {
    s.trials.push_back(arma::conv_to<arma::Mat<double>>::from(
        arma::Mat<float>(arma::randn<arma::Mat<float>>(C, 6) * 10.0f)));
    s.codes.push_back(t < 8 ? "1" : "2");
  }
  s.flags = allGood(T, C);
  s.status.assign(T, 1);
  s.status[1] = s.status[5] = 0;           // rejected
  s.flags[3] = std::vector<int16_t>(C, 0); // no good channel: rejected as well
  for (int t = 0; t < T; ++t)
    s.flags[static_cast<std::size_t>(t)][7] = 0; // interpolated in every trial
  s.flags[2][4] = s.flags[6][4] = 0;             // interpolated in two
  s.status[9] = s.status[10] = s.status[11] = 0; // condition 2: one good trial of four
  write(s);
  ASSERT_EQ(run(), QString());
  const auto a1 = average("s1.SES.at1");
  // Trials 0, 2, 4, 6 and 7: five, for every channel.
  EXPECT_TRUE(arma::approx_equal(a1.HeaderVector1, arma::Col<double>(C, arma::fill::value(5.0)),
                                 "absdiff", 0.0))
      << a1.HeaderVector1.t();
  EXPECT_FALSE(log().filter(QStringLiteral("\"1\":   GoodTrials = 5 of 8 (")).isEmpty())
      << log().join('\n').toStdString();
  // The average of each channel is the mean of the approximated trials: the interpolated channel
  // included, as the counts say.
  arma::Mat<double> sum(C, 6, arma::fill::zeros);
  for (int t : {0, 2, 4, 6, 7})
    sum += erpAvgTest::readTrial(dir / "s1.SES.APP.SES", t);
  EXPECT_TRUE(arma::approx_equal(a1.AvgMat, sum / a1.HeaderVector1(7), "absdiff", 1e-4));
  const auto a2 = average("s1.SES.at2");
  EXPECT_TRUE(
      arma::approx_equal(a2.HeaderVector1, arma::Col<double>(C, arma::fill::ones), "absdiff", 0.0));
}

// A file whose conditions give no average has failed: the text names the reason, the log holds
// a red line for each condition without good trials, and the working file stays the epochs.
TEST_F(ErpAvg, NoAverageAtAllFailsTheStep) {
  const int C = 16;
  const struct Case {
    const char* what;
    std::vector<int16_t> status;
    std::vector<std::string> codes;
    const char* text;
  } cases[] = {
      {"every trial rejected",
       std::vector<int16_t>(9, 0),
       {"1", "2", "1", "3", "2", "1", "2", "1", "2"},
       "no condition has a good trial"},
      {"one trial per condition",
       std::vector<int16_t>(9, 0),
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       "no condition has a good trial"},
      {"good single trials and rejected others",
       {1, 0, 0, 0, 0, 0, 0, 0, 0},
       {"1", "2", "2", "2", "2", "2", "2", "2", "2"},
       "no good trial or only one trial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    channel.logLines.clear();
    Scenario s = threeConditions(C);
    s.flags = allGood(9, C);
    s.status = c.status;
    s.codes = c.codes;
    write(s);
    const QString text = run();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.text))) << text.toStdString();
    EXPECT_TRUE(text.contains("color:#ff0000")) << text.toStdString();
    EXPECT_EQ(working, epoch());
    for (const char* name : {"s1.SES.at1", "s1.SES.at2", "s1.SES.at3"})
      EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
  // Each condition without good trials is named in a red line of the log.
  EXPECT_TRUE(log().contains(QStringLiteral(
      "<span style=\"color:#ff0000\">## condition \"2\" has no good trial: no average is "
      "written.<br></span>")))
      << log().join('\n').toStdString();
}

// The approximated session file of an earlier run is rewritten beside it and takes its place only
// once every trial is written: a run stopped after some trials keeps it whole.
TEST_F(ErpAvg, AStoppedRunKeepsTheEarlierApproximatedSession) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  write(s);
  ASSERT_EQ(run(), QString());
  const fs::path approximated = dir / "s1.SES.APP.SES";
  const std::string earlier = vornaTest::readBytes(approximated);
  ASSERT_FALSE(earlier.empty());

  // Other epochs, so that a trial written in place would show.
  for (arma::Mat<double>& trial : s.trials)
    trial *= 2.0;
  write(s);
  vornaIo::setWorkerThreads(1); // a trial written right after it is fitted
  stopAt = progressCount + 4;
  const QString text = run();
  vornaIo::setWorkerThreads(0);
  EXPECT_EQ(text, QString());
  EXPECT_TRUE(canceled);
  EXPECT_EQ(vornaTest::readBytes(approximated), earlier);
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".saving-"), std::string::npos) << e.path();
}

// Rewritten by a later run, the approximated session file keeps its mode, and the owner and
// group where the user may set them (root's run leaves another user's file theirs); a file the
// user may not write is refused.
TEST_F(ErpAvg, ARerunKeepsTheApproximatedSessionsModeAndOwner) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  write(s);
  ASSERT_EQ(run(), QString());
  const fs::path approximated = dir / "s1.SES.APP.SES";
  ASSERT_EQ(::chmod(approximated.c_str(), 0640), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(approximated.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(approximated.c_str(), &before), 0);
  const std::string earlier = vornaTest::readBytes(approximated);
  for (arma::Mat<double>& trial : s.trials)
    trial *= 2.0;
  write(s);
  ASSERT_EQ(run(), QString());
  EXPECT_NE(vornaTest::readBytes(approximated), earlier);
  struct stat after {};
  ASSERT_EQ(::stat(approximated.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);

  // An ordinary user's run is refused the file once it is read-only to them, naming it: the
  // rename would have replaced it all the same. The file stays as it was.
  for (arma::Mat<double>& trial : s.trials)
    trial *= 0.5;
  write(s);
  ASSERT_EQ(::chmod(approximated.c_str(), 0444), 0);
  for (const fs::path& reach : {vornaTest::scratchDir(), dir.parent_path()})
    fs::permissions(reach, fs::perms::others_exec, fs::perm_options::add);
  vornaTest::OrdinaryUser::hand(erpTest::qpath(dir));
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    vornaTest::OrdinaryUser::hand(erpTest::qpath(e.path()));
  const std::string kept = vornaTest::readBytes(approximated);
  QString text;
  {
    vornaTest::OrdinaryUser user;
    if (!user.isActive())
      GTEST_SKIP() << "root could not act as an ordinary user";
    text = run();
  }
  EXPECT_TRUE(text.contains(QStringLiteral("Failed to open the approximated session file for "
                                           "writing:")) &&
              text.contains(erpTest::qpath(approximated)))
      << text.toStdString();
  EXPECT_EQ(vornaTest::readBytes(approximated), kept);
}

TEST_F(ErpAvg, SkipSettingKeepsConditionsWhoseAverageExists) {
  skipWhereAverageExists("s1.SES.at1");
  ASSERT_EQ(run(), QString());
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.at1"), "kept");
  EXPECT_TRUE(fs::exists(dir / "s1.SES.at2"));
  EXPECT_TRUE(log().contains(QStringLiteral(
      "averaged file of condition \"1\" exists ... continuing with next condition. ")));
}

// A later condition skipped for its existing average leaves its trials with the marker the first
// pass gives all trials but its own; the trials of the conditions averaged hold their data.
TEST_F(ErpAvg, TrialsOfASkippedLaterConditionKeepTheMarker) {
  const int C = 16;
  const Scenario s = skipWhereAverageExists("s1.SES.at2", C);
  for (const int threads : {1, 3}) {
    vornaIo::setWorkerThreads(threads);
    for (const char* name : {"s1.SES.APP.SES", "s1.SES.at1", "s1.SES.at3"})
      fs::remove(dir / name);
    ASSERT_EQ(run(), QString()) << threads;
    const double e = arma::mean(arma::max(s.trials[0], 1));
    for (int t = 0; t < 9; ++t) {
      const arma::Mat<double> got = erpAvgTest::readTrial(dir / "s1.SES.APP.SES", t);
      ASSERT_EQ(got.n_rows, static_cast<arma::uword>(C)) << t;
      // Trial 5 is rejected; condition 2 holds trials 1, 4, 6 and 8.
      if (t == 5 || s.codes[static_cast<std::size_t>(t)] == "2") {
        for (arma::uword j = 0; j < 5; ++j)
          EXPECT_NEAR(arma::abs(got.col(j) - (j % 2 == 0 ? e : -e)).max(), 0.0, 1e-5)
              << t << ", " << threads << " threads";
      } else {
        EXPECT_TRUE(arma::approx_equal(got, s.trials[static_cast<std::size_t>(t)], "absdiff", 0.0))
            << t << ", " << threads << " threads";
      }
    }
  }
  vornaIo::setWorkerThreads(0);
}

// Trials worked in groups on several threads give the files of one thread, byte for byte: 300
// trials of three conditions, bad cells at random (more patterns than the fits keep, so the
// cache is emptied inside a group), rejected trials and the approximation files.
TEST_F(ErpAvg, TrialsOnAnyThreadCountGiveTheSameFiles) {
  const int C = 16, T = 300;
  Scenario s;
  s.angles = erpAvgTest::capAngles(C);
  arma::arma_rng::set_seed(300);
  for (int t = 0; t < T; ++t) {
    s.trials.push_back(arma::conv_to<arma::Mat<double>>::from(
        arma::Mat<float>(arma::randn<arma::Mat<float>>(C, 20) * 10.0f)));
    s.codes.push_back(std::to_string(1 + (t * 7) % 3));
    s.status.push_back(t % 11 == 5 ? 0 : 1);
  }
  s.flags = allGood(T, C);
  const arma::Mat<double> u = arma::randu<arma::Mat<double>>(T, C);
  for (int t = 0; t < T; ++t)
    for (int k = 0; k < C; ++k)
      if (u(t, k) < 0.3)
        s.flags[t][k] = 0;
  write(s);
  thread.studyDefinition.ERPERF_AvgSaveAppStatus = true;
  const std::vector<std::string> outputs = {"s1.SES.APP.SES", "s1.SES.at1",  "s1.SES.at2",
                                            "s1.SES.at3",     "s1.SES.APP1", "s1.SES.APP2",
                                            "s1.SES.APP3"};
  std::vector<std::string> oneThread;
  for (const int threads : {1, 3, 16}) {
    vornaIo::setWorkerThreads(threads);
    for (const std::string& name : outputs)
      fs::remove(dir / name);
    ASSERT_EQ(run(), QString()) << threads;
    for (std::size_t f = 0; f < outputs.size(); ++f) {
      const std::string bytes = vornaTest::readBytes(dir / outputs[f]);
      if (threads == 1)
        oneThread.push_back(bytes);
      else
        EXPECT_TRUE(bytes == oneThread[f]) << outputs[f] << ", " << threads << " threads";
    }
  }
  vornaIo::setWorkerThreads(0);
  EXPECT_GT(oneThread[0].size(), 4u * T * 20 * C);
}

// Trials so long that a group holds fewer of them than there are threads give the files of one
// thread all the same, byte for byte, with and without the average reference (both take the
// good channels' rows of every trial with a bad cell).
TEST_F(ErpAvg, LongTrialsInGroupsSmallerThanTheThreadsGiveTheSameFiles) {
  const int C = 16, T = 40, S = 8400;
  for (const bool withReference : {false, true}) {
    const int K = C + (withReference ? 1 : 0);
    Scenario s;
    s.reference = withReference;
    s.angles = erpAvgTest::capAngles(C);
    arma::arma_rng::set_seed(8400);
    for (int t = 0; t < T; ++t) {
      s.trials.push_back(arma::conv_to<arma::Mat<double>>::from(
          arma::Mat<float>(arma::randn<arma::Mat<float>>(C, S) * 10.0f)));
      s.codes.push_back(std::to_string(1 + t % 2));
      s.status.push_back(t % 9 == 4 ? 0 : 1);
    }
    s.flags = allGood(T, K);
    const arma::Mat<double> u = arma::randu<arma::Mat<double>>(T, C);
    for (int t = 0; t < T; ++t)
      for (int k = 0; k < C; ++k)
        if (u(t, k) < 0.2)
          s.flags[t][k] = 0;
    write(s);
    const std::string suffix = withReference ? ".ar" : "";
    const std::vector<std::string> outputs = {"s1.SES.APP.SES", "s1.SES.at1" + suffix,
                                              "s1.SES.at2" + suffix};
    std::vector<std::string> oneThread;
    for (const int threads : {1, 3, 16}) {
      vornaIo::setWorkerThreads(threads);
      for (const std::string& name : outputs)
        fs::remove(dir / name);
      ASSERT_EQ(run(withReference), QString()) << threads;
      for (std::size_t f = 0; f < outputs.size(); ++f) {
        const std::string bytes = vornaTest::readBytes(dir / outputs[f]);
        if (threads == 1)
          oneThread.push_back(bytes);
        else
          EXPECT_TRUE(bytes == oneThread[f]) << outputs[f] << ", " << threads << " threads";
      }
    }
    vornaIo::setWorkerThreads(0);
    EXPECT_GT(oneThread[0].size(), 4u * T * S * K);
  }
}

TEST_F(ErpAvg, StopBetweenTrialsCancelsTheStep) {
  const int C = 16;
  Scenario s = threeConditions(C);
  s.flags = allGood(9, C);
  write(s);
  stopAt = 3;
  EXPECT_EQ(run(), QString());
  EXPECT_TRUE(canceled);
  EXPECT_EQ(progressCount, 3);
  EXPECT_FALSE(fs::exists(dir / "s1.SES.at1"));
}

TEST_F(ErpAvg, FailuresEndTheStepWithAClearText) {
  const int C = 16;
  const struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* text;
  } cases[] = {
      {"configuration of another size",
       [](const fs::path& d) {
         erpAvgTest::writeConfig(d / "s1.qvcfg", erpAvgTest::capAngles(15));
       },
       "15 sensors"},
      {"no sensor configuration", [](const fs::path& d) { fs::remove(d / "s1.qvcfg"); },
       "No appropriate sensor configuration found!"},
      {"editing file of another channel count",
       [](const fs::path& d) {
         erpAvgTest::writeEditing(d / "s1.SES.WE", allGood(9, C - 1), std::vector<int16_t>(9, 1));
       },
       "holds 15 channels"},
      {"short editing file",
       [](const fs::path& d) {
         const std::string b = vornaTest::readBytes(d / "s1.SES.WE");
         vornaTest::writeBytes(d / "s1.SES.WE", b.substr(0, b.size() - 2));
       },
       "shorter than its channel and trial counts"},
      {"no editing file", [](const fs::path& d) { fs::remove(d / "s1.SES.WE"); },
       "Failed to open AWE file for reading:"},
      {"no condition file", [](const fs::path& d) { fs::remove(d / "s1.SES.CON"); },
       "Failed to read condition file:"},
      {"short epoch file",
       [](const fs::path& d) { fs::resize_file(d / "s1.SES", fs::file_size(d / "s1.SES") - 4); },
       "shorter than its header's trials"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir / "leg");
    fs::create_directories(dir / "inv");
    Scenario s = threeConditions(C);
    s.flags = allGood(9, C);
    write(s);
    c.spoil(dir);
    const QString text = run();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.text))) << text.toStdString();
    EXPECT_FALSE(fs::exists(dir / "s1.SES.at1"));
    EXPECT_FALSE(fs::exists(dir / "s1.SES.at2"));
  }
  // An epoch file without an epoch extension is refused, never written over.
  fs::copy_file(dir / "s1.SES", dir / "s1.dat", fs::copy_options::overwrite_existing);
  const std::string before = vornaTest::readBytes(dir / "s1.dat");
  QString path = erpTest::qpath(dir / "s1.dat");
  const QString text = thread.AvgApprox(canceled, skipped, path, path, false);
  EXPECT_TRUE(text.contains("none of the extensions")) << text.toStdString();
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.dat"), before);
}

} // namespace
