// The pointwise ANOVA end to end through runPointwiseANOVA: maps against R's aov point by point
// and MNE's f_mway_rm over the map, a permutation series with its folders, log, estimates and
// progress, the same maps on one and on several threads, stop and pause between permutations,
// and the frequency slices of wavelet data.

#include "pointwisedriver.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtTest/QTest>

#include <fstream>
#include <map>
#include <random>
#include <semaphore>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

// Named: the unity build joins this file with the other tests of the folder.
namespace pointwisetest {

using vornaTest::PointwiseDriver;
using namespace QVornaDataProcessing;

const QString kPointwiseFixtures = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL);

// Two custom within factors A and B (levels a1 ..., b1 ...) of `subjects` subjects, the
// pointwise ANOVA, and the permutation settings.
void withinDesign(FactorialDesign& d, int subjects, int levelsA, int levelsB, int permutations) {
  d.AllSensorsAndTimePointsStatus = true;
  d.NSubjects = subjects;
  d.NWithinCells = levelsA * levelsB;
  d.NNetWithinFactors = 2;
  d.NNetCustomWithinFactors = 2;
  d.FirstCustomWithinStatus = d.SecondCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.SecondCustomWithinName = QStringLiteral("B");
  d.FirstCustomWithinNCells = levelsA;
  d.SecondCustomWithinNCells = levelsB;
  for (int l = 1; l <= levelsA; ++l)
    d.FirstCustomWithinCellLabels << QStringLiteral("a%1").arg(l);
  for (int l = 1; l <= levelsB; ++l)
    d.SecondCustomWithinCellLabels << QStringLiteral("b%1").arg(l);
  d.CalculatePermutationsStatus = permutations > 0;
  d.NPermutations = permutations;
}

// Normal values with a fixed seed: cells x (rows x columns).
QList<arma::Mat<double>> randomCells(int cells, int rows, int columns, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> normal;
  QList<arma::Mat<double>> list;
  for (int c = 0; c < cells; ++c) {
    arma::Mat<double> m(rows, columns);
    for (double& v : m)
      v = normal(generator) + 0.3 * (c % 3);
    list.append(m);
  }
  return list;
}

// Every file below the study folder with the hash of its bytes.
std::map<QString, QByteArray> studyFiles(const PointwiseDriver& h) {
  std::map<QString, QByteArray> files;
  QDirIterator it(h.study.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    files[QDir(h.study.path()).relativeFilePath(path)] =
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  }
  return files;
}

QStringList numberedFolders(const QString& stem, int first, int last) {
  QStringList names;
  for (int k = first; k <= last; ++k)
    names << QStringLiteral("%1-%2").arg(stem).arg(k, 4, 10, QLatin1Char('0'));
  return names;
}

TEST(PointwiseAnova, MapsEqualRsAovAtEveryPointAndMnesFmwayOverTheMap) {
  PointwiseDriver h;
  withinDesign(*h.driver.design, 6, 2, 3, 0);
  for (const QStringList& line :
       vornaTest::fixtureLines(kPointwiseFixtures + "/pointwise_data.txt"))
    h.driver.cellMatrices.append(vornaTest::rowMajor(line, 0, 4, 5));
  ASSERT_EQ(h.driver.cellMatrices.size(), 36);
  QString message;
  bool canceled = false;
  ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled)) << message.toStdString();
  EXPECT_FALSE(canceled);
  EXPECT_EQ(h.tasks, QStringList{"EnsureLogVisible"});
  EXPECT_EQ(h.logLines.value(0), "running pointwise ANOVA in VORNA ... ");
  EXPECT_EQ(h.logLines.value(1), "saving result files: ");

  const std::map<QString, std::pair<std::size_t, std::size_t>> effects = {
      {"A", {0, 0}}, {"B", {0, 1}}, {"A:B", {1, 0}}};
  for (const char* file : {"/pointwise_aov.txt", "/pointwise_fmway.txt"}) {
    const std::vector<QStringList> lines = vornaTest::fixtureLines(kPointwiseFixtures + file);
    ASSERT_EQ(lines.size(), 6u) << file;
    for (const QStringList& line : lines) {
      const auto [o, e] = effects.at(line.at(1));
      SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(file, line.at(0), line.at(1)).toStdString());
      const arma::Mat<double> expected = vornaTest::rowMajor(line, 2, 4, 5);
      if (line.at(0) == "F")
        EXPECT_TRUE(
            arma::approx_equal(h.driver.effectStatistics[o][e][F], expected, "reldiff", 1e-8));
      else
        EXPECT_TRUE(
            arma::approx_equal(h.driver.effectStatistics[o][e][P], expected, "absdiff", 1e-8));
    }
  }
  // The files hold the same maps in single precision.
  const vornaTest::AverageFile map =
      vornaTest::readAverage(h.studyPath("stats/STATS/A-x-B-F.at.ar"));
  ASSERT_FALSE(map.error);
  EXPECT_TRUE(arma::approx_equal(map.data, h.driver.effectStatistics[1][0][F], "reldiff", 1e-6));
  EXPECT_EQ(h.entries("cavg/CAVG").size(), 2u + 3u + 6u);
}

TEST(PointwiseAnova, TwelvePermutationsWriteTwelveRunsWithEstimatesAndOneProgressEach) {
  PointwiseDriver h;
  withinDesign(*h.driver.design, 5, 2, 2, 12);
  h.driver.cellMatrices = randomCells(20, 3, 4, 11);
  h.driver.permutationSeed = 94;
  QString message;
  bool canceled = false;
  ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled)) << message.toStdString();
  EXPECT_FALSE(canceled);
  EXPECT_EQ(h.entries("stats"), numberedFolders("STATS", 1, 12));
  EXPECT_FALSE(QDir(h.studyPath("cavg")).exists());    // the form's defaults: no cell averages
  EXPECT_EQ(h.entries("stats/STATS-0001").size(), 6u); // F and p(F) of the observed run
  EXPECT_EQ(h.entries("stats/STATS-0002").size(), 3u); // F only
  // One progress per writer call and one per permutation.
  EXPECT_EQ(h.progressCount, 12 + 11);

  ASSERT_EQ(h.logLines.size(), 5);
  EXPECT_EQ(h.logLines[0], "running pointwise ANOVA in VORNA ... ");
  EXPECT_EQ(h.logLines[1], "permutation seed: 94");
  const QString estimate = "estimated remaining time:  ";
  EXPECT_TRUE(h.logLines[2].startsWith(estimate)) << h.logLines[2].toStdString();
  EXPECT_TRUE(h.logLines[2].contains("   ( avg time per permutation: "));
  EXPECT_TRUE(h.logLines[2].endsWith(" s )"));
  // Twelve runs are the observed one and eleven permutations.
  EXPECT_EQ(h.logLines[3], "permutation 10 of 11 ... ");
  EXPECT_TRUE(h.logLines[4].startsWith(estimate));
}

TEST(PointwiseAnova, OnePermutationOrLessMakesOnlyTheObservedRun) {
  for (const int permutations : {1, 0}) {
    PointwiseDriver h;
    withinDesign(*h.driver.design, 5, 2, 2, permutations);
    h.driver.design->CalculatePermutationsStatus = true;
    h.driver.cellMatrices = randomCells(20, 3, 4, 12);
    QString message;
    bool canceled = false;
    ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled));
    EXPECT_EQ(h.entries("stats"), QStringList{"STATS-0001"});
    EXPECT_EQ(h.logLines.filter("estimated").size(), 0);
  }
}

// A series of each data kind with p files and cell averages, on one thread and on eight.
TEST(PointwiseAnova, TheSameSeedGivesTheSameFilesOnOneAndOnEightThreads) {
  for (const bool wavelet : {false, true}) {
    SCOPED_TRACE(wavelet ? "wavelet" : "averaged");
    std::map<QString, QByteArray> files[2];
    for (const int threads : {1, 8}) {
      PointwiseDriver h;
      withinDesign(*h.driver.design, 5, 2, 2, 25);
      h.driver.design->SavePermutationPFiles = true;
      h.driver.design->SavePermutationCellAverages = true;
      const QList<arma::Mat<double>> cells = randomCells(wavelet ? 60 : 20, 3, 4, 13);
      if (wavelet) {
        h.driver.design->AnalysisType = QVorna::VIEWWAVELET;
        for (int c = 0; c < 20; ++c) // three bins per cell
          h.driver.frequencyCellData.push_back(
              {arma::conv_to<arma::Mat<float>>::from(cells[c]),
               arma::conv_to<arma::Mat<float>>::from(cells[20 + c]),
               arma::conv_to<arma::Mat<float>>::from(cells[40 + c])});
        h.driver.cellMatrices = cells.mid(0, 20);
      } else {
        h.driver.cellMatrices = cells;
      }
      h.driver.permutationSeed = 2094;
      h.driver.permutationThreads = threads;
      QString message;
      bool canceled = false;
      ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled)) << message.toStdString();
      files[threads == 1 ? 0 : 1] = studyFiles(h);
    }
    EXPECT_EQ(files[0].size(), 25u * 6u + 24u * 8u); // maps of every run, cell averages of 24
    EXPECT_TRUE(files[0] == files[1]);
  }
}

TEST(PointwiseAnova, AStopHeldDuringPermutationKEndsTheSeriesAfterItsFiles) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    PointwiseDriver h;
    withinDesign(*h.driver.design, 5, 2, 2, 40);
    h.driver.cellMatrices = randomCells(20, 3, 4, 14);
    h.driver.permutationThreads = threads;
    // Progress 2k is the writer's start of permutation k: press stop during permutation 5.
    QObject::connect(
        &h.driver, &QVornaRThreadDriver::progress, &h.driver,
        [&h] {
          if (h.progressCount == 10)
            h.stopMutex.lock();
        },
        Qt::DirectConnection);
    QString message;
    bool canceled = false;
    EXPECT_FALSE(h.driver.runPointwiseANOVA(&message, &canceled));
    h.stopMutex.unlock();
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(h.entries("stats"), numberedFolders("STATS", 1, 6));
  }
}

// A run whose maps cannot be written ends the series with a message naming the folder; the
// maps that workers wrote for later runs are removed again.
TEST(PointwiseAnova, ARunWhoseMapsCannotBeWrittenEndsTheSeriesWithoutLaterRuns) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    PointwiseDriver h;
    withinDesign(*h.driver.design, 5, 2, 2, 40);
    h.driver.cellMatrices = randomCells(20, 3, 4, 16);
    h.driver.permutationThreads = threads;
    ASSERT_TRUE(QDir(h.studyPath(".")).mkpath("stats"));
    QFile blocker(h.studyPath("stats/STATS-0008")); // a file where run 7's folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString message;
    bool canceled = false;
    EXPECT_FALSE(h.driver.runPointwiseANOVA(&message, &canceled));
    EXPECT_FALSE(canceled);
    EXPECT_TRUE(message.contains(h.studyPath("stats/STATS-0008"))) << message.toStdString();
    EXPECT_EQ(h.entries("stats"), numberedFolders("STATS", 1, 8));
  }
}

// What the kernel tells of thread `tid` of this process: whether it sleeps in a timed sleep
// now, and how often it has been put on a core so far (where it tells nothing: asleep, never).
struct ThreadState {
  bool timedSleep = true;
  long long runs = 0;
};
ThreadState threadState(pid_t tid) {
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  ThreadState state;
  if (std::ifstream counts(task + "/schedstat"); counts) {
    long long onCore = 0, waiting = 0;
    counts >> onCore >> waiting >> state.runs;
  }
  if (std::ifstream call(task + "/syscall"); call) {
    std::string number;
    call >> number;
    state.timedSleep =
        number == std::to_string(SYS_nanosleep) || number == std::to_string(SYS_clock_nanosleep);
  }
  return state;
}

TEST(PointwiseAnova, AHeldPauseIsLoggedOnceAndTheSeriesGoesOnWhenItEnds) {
  PointwiseDriver h;
  withinDesign(*h.driver.design, 5, 2, 2, 4);
  h.driver.cellMatrices = randomCells(20, 3, 4, 15);
  std::binary_semaphore held(0);
  const pid_t run = ::gettid(); // the run is this thread's
  std::thread gui([&] {
    h.pauseMutex.lock();
    held.release();
    // Held until the run has logged the pause, slept, looked at the pause once more and gone
    // back to sleep: a look that logged again would have done so by then.
    long long runsAsleep = -1;
    const bool paused = QTest::qWaitFor(
        [&] {
          if (runsAsleep < 0) {
            const QMutexLocker lock(&h.logMutex);
            if (h.logLines.filter("calculation paused").isEmpty())
              return false;
          }
          const ThreadState now = threadState(run);
          if (!now.timedSleep)
            return false;
          if (runsAsleep < 0)
            runsAsleep = now.runs;
          return now.runs > runsAsleep || now.runs == 0;
        },
        30000);
    h.pauseMutex.unlock();
    EXPECT_TRUE(paused) << "the run did not wait at the held pause";
  });
  held.acquire();
  QString message;
  bool canceled = false;
  const bool done = h.driver.runPointwiseANOVA(&message, &canceled);
  gui.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(h.logLines.filter("calculation paused... \n").size(), 1);
  EXPECT_EQ(h.entries("stats"), numberedFolders("STATS", 1, 4));
}

TEST(PointwiseAnova, RunsThatCannotBeAnalysedEndWithTheirMessageAndNoFiles) {
  struct Case {
    const char* label;
    std::function<void(PointwiseDriver&)> arrange;
    QString message;
  };
  const std::vector<Case> cases = {
      {"one subject",
       [](PointwiseDriver& p) {
         withinDesign(*p.driver.design, 1, 2, 2, 10);
         p.driver.cellMatrices = randomCells(4, 3, 4, 16);
       },
       "Cannot calculate repeated measures ANOVA with less than 2 subjects!"},
      {"wavelet data without bins",
       [](PointwiseDriver& p) {
         withinDesign(*p.driver.design, 5, 2, 2, 0);
         p.driver.design->AnalysisType = QVorna::VIEWWAVELET;
         p.driver.cellMatrices = randomCells(20, 3, 4, 17);
         p.driver.frequencyCellData.assign(20, {});
       },
       "The wavelet data hold no frequency bin."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PointwiseDriver h;
    c.arrange(h);
    QString message;
    bool canceled = false;
    EXPECT_FALSE(h.driver.runPointwiseANOVA(&message, &canceled));
    EXPECT_FALSE(canceled);
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(QDir(h.studyPath("stats")).exists());
  }
}

TEST(PointwiseAnova, WaveletRunsAnalyseEveryBinAndLogEach) {
  PointwiseDriver h;
  withinDesign(*h.driver.design, 5, 2, 2, 0);
  h.driver.design->AnalysisType = QVorna::VIEWWAVELET;
  const QList<arma::Mat<double>> cells = randomCells(40, 3, 4, 18);
  for (int c = 0; c < 20; ++c)
    h.driver.frequencyCellData.push_back({arma::conv_to<arma::Mat<float>>::from(cells[c]),
                                          arma::conv_to<arma::Mat<float>>::from(cells[20 + c])});
  QString message;
  bool canceled = false;
  ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled)) << message.toStdString();
  EXPECT_EQ(h.logLines.filter("pointwise anova for frequency").size(), 2);
  EXPECT_TRUE(h.logLines.contains("pointwise anova for frequency 2 of 2 done ... "));
  // Bin 1's F map is the ANOVA of bin 1 alone.
  PointwiseDriver single;
  withinDesign(*single.driver.design, 5, 2, 2, 0);
  for (int c = 0; c < 20; ++c)
    single.driver.cellMatrices.append(
        arma::conv_to<arma::Mat<double>>::from(h.driver.frequencyCellData[c][1]));
  ASSERT_TRUE(single.driver.runPointwiseANOVA(&message, &canceled));
  const vornaTest::WaveletFile map = vornaTest::readWavelet(h.studyPath("stats/STATS/B-F.awa"));
  ASSERT_EQ(map.bins.size(), 2u);
  EXPECT_TRUE(
      arma::approx_equal(map.bins[1], single.driver.effectStatistics[0][1][F], "reldiff", 1e-6));
  const vornaTest::WaveletFile average =
      vornaTest::readWavelet(h.studyPath("cavg/CAVG/CAVG.A.a1.awa"));
  EXPECT_EQ(average.bins.size(), 2u);
}

TEST(FrequencySlices, ABinLoadsAsDoublesOfTheFloatsAndStoresAtItsPosition) {
  QVornaRThreadDriver d;
  d.frequencyCellData = {{arma::Mat<float>(2, 2, arma::fill::value(0.1f)),
                          arma::Mat<float>(2, 2, arma::fill::value(2.0f)),
                          arma::Mat<float>(1, 3, arma::fill::value(3.0f))}};
  d.cellMatrices = {arma::Mat<double>(5, 5, arma::fill::zeros), arma::Mat<double>(1, 1)};
  const QList<arma::Mat<double>> shared = d.cellMatrices;
  d.loadFrequencyData(0);
  EXPECT_EQ(d.cellMatrices[0](1, 1), static_cast<double>(0.1f)); // 0.100000001490116...
  EXPECT_NEAR(d.cellMatrices[0](1, 1), 0.100000001490116, 1e-15);
  EXPECT_EQ(d.cellMatrices[1].n_elem, 1u); // beyond the cells: untouched
  EXPECT_EQ(shared[0].n_rows, 5u);         // the caller's copy stays as it was
  d.loadFrequencyData(2);
  EXPECT_EQ(d.cellMatrices[0].n_cols, 3u); // the bin's shape

  // Two orders, main effects 2 and interaction 1, three bins.
  for (int bin = 0; bin < 3; ++bin) {
    d.effectStatistics = {{std::vector<arma::mat>(kEffectStatisticSlots),
                           std::vector<arma::mat>(kEffectStatisticSlots)},
                          {std::vector<arma::mat>(kEffectStatisticSlots)}};
    d.effectStatistics[1][0][F] = arma::mat(2, 2, arma::fill::value(bin + 1.0));
    d.storeFrequencyResults(bin);
  }
  d.effectStatistics[1][0][F].fill(-1.0); // later changes do not reach the store
  ASSERT_EQ(d.frequencyEffectStatistics.size(), 2u);
  ASSERT_EQ(d.frequencyEffectStatistics[0].size(), 2u);
  ASSERT_EQ(d.frequencyEffectStatistics[1][0].size(),
            static_cast<std::size_t>(kEffectStatisticSlots));
  ASSERT_EQ(d.frequencyEffectStatistics[1][0][F].size(), 3u);
  EXPECT_EQ(d.frequencyEffectStatistics[1][0][F][1](0, 0), 2.0);
  EXPECT_EQ(d.frequencyEffectStatistics[1][0][F][2](1, 1), 3.0);
}

} // namespace pointwisetest
