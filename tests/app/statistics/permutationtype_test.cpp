// "Permute only conditions within subjects": the exchanges of each subject's cells among its own
// within cells, counted and enumerated (the identity first, each once), drawn at random with
// every subject kept in its cells and its between group, and a pointwise series over them: all
// of them once when they are no more than the runs asked (averaged and wavelet data), random
// ones otherwise, its request's log and end.

#include "anovacases.h"
#include "pointwisedriver.h"
#include "statsroad.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace permutationtypetest {

using QVornaDataProcessing::QVornaRThreadDriver;
using vornaTest::PointwiseDriver;

// Whether `order` takes every subject's entries from its own cells only, each cell once.
bool keepsEverySubjectInItsCells(const std::vector<int>& order, int subjects, int cells) {
  if (static_cast<int>(order.size()) != subjects * cells)
    return false;
  for (int s = 0; s < subjects; ++s) {
    std::set<int> sources;
    for (int w = 0; w < cells; ++w) {
      const int source = order[static_cast<std::size_t>(w * subjects + s)];
      if (source % subjects != s)
        return false;
      sources.insert(source / subjects);
    }
    if (static_cast<int>(sources.size()) != cells)
      return false;
  }
  return true;
}

TEST(WithinSubjectExchanges, AreCountedExactlyUpToTheCapAndAsCapPlusOneBeyond) {
  struct Case {
    int subjects, cells;
    std::int64_t cap, count;
  };
  const Case cases[] = {
      {4, 2, 50, 16},          {4, 2, 16, 16},
      {4, 2, 15, 16},          {3, 3, 1000, 216},
      {2, 3, 20, 21},          {5, 1, 10, 1},
      {0, 2, 10, 1},           {4, 0, 10, 1},
      {30, 2, 1000, 1001},     {1, 25, 1000000, 1000001}, // 25! overflows 64 bits
      {40, 3, 500000, 500001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.subjects << " subjects x " << c.cells << " cells, cap " << c.cap);
    EXPECT_EQ(QVornaRThreadDriver::withinSubjectExchangeCount(c.subjects, c.cells, c.cap), c.count);
  }
}

TEST(WithinSubjectExchanges, EnumerationGivesEveryExchangeOnceTheIdentityFirst) {
  const std::pair<int, int> designs[] = {{4, 2}, {3, 3}, {2, 4}, {1, 1}};
  for (const auto& [subjects, cells] : designs) {
    SCOPED_TRACE(testing::Message() << subjects << " subjects x " << cells << " cells");
    const std::int64_t count =
        QVornaRThreadDriver::withinSubjectExchangeCount(subjects, cells, 1000000);
    std::set<std::vector<int>> seen;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::vector<int> order = QVornaRThreadDriver::withinSubjectExchange(k, subjects, cells);
      ASSERT_TRUE(keepsEverySubjectInItsCells(order, subjects, cells)) << "exchange " << k;
      if (k == 0) {
        std::vector<int> identity(order.size());
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(order, identity);
      }
      seen.insert(order);
    }
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), count); // no repeats
    EXPECT_THROW(QVornaRThreadDriver::withinSubjectExchange(count, subjects, cells),
                 std::invalid_argument);
  }
}

// A mixed design, 6 subjects in two groups x 3 within cells: random within-subject draws keep
// each subject in its cells (so in its group), and each subject's 6 cell orders come about
// equally often.
TEST(WithinSubjectExchanges, RandomDrawsKeepEverySubjectInItsCellsAndGroupAndCoverItsOrders) {
  PointwiseDriver h;
  QVornaRThreadDriver& d = h.driver;
  *d.design = vornaTest::anovaDesign({3}, {{1, 1, 1, 2, 2, 2}}, 6);
  d.design->AllSensorsAndTimePointsStatus = true;
  d.design->CalculatePermutationsStatus = true;
  d.design->PermuteOnlyConditionsStatus = true;
  std::mt19937 generator(3);
  std::normal_distribution<double> normal;
  for (int c = 0; c < 18; ++c) {
    arma::Mat<double> m(2, 2);
    for (double& v : m)
      v = normal(generator);
    d.cellMatrices << m;
  }
  d.permutationSeed = 5;
  QString message;
  bool canceled = false;
  ASSERT_TRUE(d.calcRepeatedMeasuresANOVA(&message, &canceled, 1, 0)) << message.toStdString();
  constexpr int kDraws = 6000;
  std::vector<std::map<std::vector<int>, int>> orders(6);
  for (int k = 0; k < kDraws; ++k) {
    d.shufflePermutationIndices();
    ASSERT_TRUE(keepsEverySubjectInItsCells(d.permutationIndices, 6, 3)) << "draw " << k;
    for (int s = 0; s < 6; ++s)
      ++orders[static_cast<std::size_t>(s)]
              [{d.permutationIndices[static_cast<std::size_t>(s)],
                d.permutationIndices[static_cast<std::size_t>(6 + s)],
                d.permutationIndices[static_cast<std::size_t>(12 + s)]}];
  }
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(orders[static_cast<std::size_t>(s)].size(), 6u);
    // 1000 expected each; a binomial sd of 29: 850 .. 1150 is over five of them.
    for (const auto& [order, n] : orders[static_cast<std::size_t>(s)]) {
      EXPECT_GT(n, 850);
      EXPECT_LT(n, 1150);
    }
  }
}

// The F map of subjects x 2 conditions at every point by the closed form, each subject's two
// cells swapped where `swapped` has its bit.
arma::Mat<double> exchangedF(const std::vector<arma::Mat<double>>& cells, int subjects,
                             unsigned swapped) {
  const arma::Mat<double>& first = cells.front();
  arma::Mat<double> f(first.n_rows, first.n_cols);
  for (arma::uword r = 0; r < first.n_rows; ++r)
    for (arma::uword c = 0; c < first.n_cols; ++c) {
      arma::Mat<double> x(static_cast<arma::uword>(subjects), 2);
      for (int s = 0; s < subjects; ++s)
        for (int w = 0; w < 2; ++w) {
          const int from = (swapped >> s) & 1u ? 1 - w : w;
          x(static_cast<arma::uword>(s), static_cast<arma::uword>(w)) =
              cells[static_cast<std::size_t>(from * subjects + s)](r, c);
        }
      f(r, c) = vornaTest::statsroad::oneWayRm(x).f;
    }
  return f;
}

// Which of the 2^subjects exchanges give `map` (relative 1e-5, the files' single precision).
std::vector<unsigned> exchangesGiving(const arma::Mat<double>& map,
                                      const std::vector<arma::Mat<double>>& exchanged) {
  std::vector<unsigned> found;
  for (unsigned e = 0; e < exchanged.size(); ++e)
    if (map.n_rows == exchanged[e].n_rows && map.n_cols == exchanged[e].n_cols &&
        arma::approx_equal(map, exchanged[e], "reldiff", 1e-5))
      found.push_back(e);
  return found;
}

// Whether the runs' maps are the exchanges' maps, each as often: for every exchange as many runs
// give its map as exchanges do.
void expectEveryExchangeOnce(const std::vector<arma::Mat<double>>& runs,
                             const std::vector<arma::Mat<double>>& exchanged) {
  ASSERT_EQ(runs.size(), exchanged.size());
  for (std::size_t e = 0; e < exchanged.size(); ++e) {
    SCOPED_TRACE(testing::Message() << "exchange " << e);
    const std::size_t same = exchangesGiving(exchanged[e], exchanged).size();
    const auto giving = std::count_if(runs.begin(), runs.end(), [&](const arma::Mat<double>& m) {
      return arma::approx_equal(m, exchanged[e], "reldiff", 1e-5);
    });
    EXPECT_EQ(static_cast<std::size_t>(giving), same);
  }
}

// Four subjects x two conditions, 50 runs asked through the request: there are only 16
// exchanges, so the series is those 16, the observed data first, each once; the request's log
// names the type, the exchanges and the runs, ends with the folder and the observed run's files,
// and the end is signalled for its box. Averaged data and wavelet data (two bins, every run one
// exchange in both).
TEST(WithinSubjectSeries, FewerExchangesThanRunsAskedAreEachRunOnce) {
  for (const bool wavelet : {false, true}) {
    SCOPED_TRACE(wavelet ? "wavelet" : "averaged");
    PointwiseDriver h;
    QVornaRThreadDriver& d = h.driver;
    *d.design = vornaTest::anovaDesign({2}, {}, 4);
    d.design->StatisticsBackend = QStringLiteral("VORNA");
    d.design->AllSensorsAndTimePointsStatus = true;
    d.design->CalculatePermutationsStatus = true;
    d.design->PermuteOnlyConditionsStatus = true;
    d.design->NPermutations = 50;
    d.permutationThreads = 3;
    std::mt19937 generator(wavelet ? 21 : 20);
    std::uniform_int_distribution<int> eighths(-40, 40);
    // Per bin the 8 cells (cell w x 4 + subject s), 3 x 5 values exact in single precision.
    const int bins = wavelet ? 2 : 1;
    std::vector<std::vector<arma::Mat<double>>> cells(static_cast<std::size_t>(bins));
    for (auto& bin : cells)
      for (int c = 0; c < 8; ++c) {
        arma::Mat<double> m(3, 5);
        for (double& v : m)
          v = eighths(generator) / 8.0 + (c >= 4 ? 1.0 : 0.0);
        bin.push_back(m);
      }
    if (wavelet) {
      d.design->AnalysisType = QVorna::VIEWWAVELET;
      for (int c = 0; c < 8; ++c)
        d.frequencyCellData.push_back({arma::conv_to<arma::Mat<float>>::from(cells[0][c]),
                                       arma::conv_to<arma::Mat<float>>::from(cells[1][c])});
    }
    for (const arma::Mat<double>& m : cells[0])
      d.cellMatrices << m;
    QStringList ended;
    QObject::connect(
        &d, &QVornaRThreadDriver::pointwiseSeriesEnded, &d,
        [&ended](const QString& text) { ended << text; }, Qt::DirectConnection);
    d.run();

    const QString stats = QDir::cleanPath(h.studyPath(QStringLiteral("stats")));
    ASSERT_EQ(h.entries(QStringLiteral("stats")).size(), 16) << h.logLines.join('\n').toStdString();
    EXPECT_EQ(h.entries(QStringLiteral("stats")).last(), QStringLiteral("STATS-0016"));
    for (int b = 0; b < bins; ++b) {
      SCOPED_TRACE(testing::Message() << "bin " << b);
      std::vector<arma::Mat<double>> exchanged;
      for (unsigned e = 0; e < 16; ++e)
        exchanged.push_back(exchangedF(cells[static_cast<std::size_t>(b)], 4, e));
      std::vector<arma::Mat<double>> runs;
      for (int k = 1; k <= 16; ++k) {
        const QString path =
            QStringLiteral("%1/STATS-%2/A-F.").arg(stats).arg(k, 4, 10, QLatin1Char('0')) +
            (wavelet ? "awa" : "at.ar");
        if (wavelet) {
          const vornaTest::WaveletFile file = vornaTest::readWavelet(path);
          ASSERT_EQ(file.bins.size(), 2u) << path.toStdString();
          runs.push_back(file.bins[static_cast<std::size_t>(b)]);
        } else {
          const vornaTest::AverageFile file = vornaTest::readAverage(path);
          ASSERT_FALSE(file.error) << path.toStdString();
          runs.push_back(file.data);
        }
      }
      // The observed run is the identity's.
      EXPECT_TRUE(arma::approx_equal(runs.front(), exchanged.front(), "reldiff", 1e-5));
      expectEveryExchangeOnce(runs, exchanged);
    }

    const QStringList& log = h.logLines;
    const auto has = [&log](const QString& text) {
      return std::any_of(log.begin(), log.end(),
                         [&text](const QString& line) { return line.contains(text); });
    };
    EXPECT_TRUE(has(QStringLiteral("permutation type: permute only conditions within subjects")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(has(QStringLiteral(
        "only 16 distinct exchanges of conditions within subjects exist (2! orders of the "
        "within cells for each of 4 subjects): all 16 are run, the observed data first, instead "
        "of 50 drawn at random")));
    EXPECT_TRUE(log.contains(QStringLiteral("16 runs: the observed data and 15 permutations")));
    EXPECT_TRUE(has(QStringLiteral("pointwise ANOVA with permutations ended after 16 runs: the "
                                   "observed data and 15 permutations, written to ") +
                    stats + QStringLiteral(" as STATS-0001 to STATS-0016")));
    EXPECT_TRUE(log.contains(stats + (wavelet ? "/STATS-0001/A-F.awa" : "/STATS-0001/A-F.at.ar")));
    EXPECT_FALSE(has(QStringLiteral("permutation seed"))); // nothing drawn
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended[0].contains(QStringLiteral("16 runs: the observed data and 15 "
                                                 "permutations")))
        << ended[0].toStdString();
    EXPECT_TRUE(ended[0].contains(stats)) << ended[0].toStdString();
  }
}

// Six subjects in two groups x two within cells, 40 runs asked of 64 exchanges: random
// exchanges within subjects. Every subject stays in its group, so the group effect's F map is
// the observed one in every run, while the within effect's maps vary; the free exchange (the
// other type) moves subjects between the groups.
TEST(WithinSubjectSeries, MoreExchangesThanRunsAskedAreDrawnAndKeepTheGroups) {
  for (const bool withinSubjects : {true, false}) {
    SCOPED_TRACE(withinSubjects ? "within subjects" : "subjects and conditions");
    PointwiseDriver h;
    QVornaRThreadDriver& d = h.driver;
    *d.design = vornaTest::anovaDesign({2}, {{1, 1, 1, 2, 2, 2}}, 6);
    d.design->StatisticsBackend = QStringLiteral("VORNA");
    d.design->AllSensorsAndTimePointsStatus = true;
    d.design->CalculatePermutationsStatus = true;
    d.design->PermuteOnlyConditionsStatus = withinSubjects;
    d.design->NPermutations = 40;
    d.permutationSeed = 77;
    std::mt19937 generator(8);
    std::normal_distribution<double> normal;
    for (int c = 0; c < 12; ++c) {
      arma::Mat<double> m(2, 3);
      for (double& v : m)
        v = normal(generator) + (c % 6 >= 3 ? 2.0 : 0.0);
      d.cellMatrices << m;
    }
    d.run();
    ASSERT_EQ(h.entries(QStringLiteral("stats")).size(), 40) << h.logLines.join('\n').toStdString();
    EXPECT_EQ(h.logLines.filter(QStringLiteral("permutation seed: 77")).size(), 1);
    EXPECT_EQ(h.logLines.filter(QStringLiteral("distinct exchanges")).size(), 0);
    EXPECT_TRUE(h.logLines.contains(QStringLiteral("40 runs: the observed data and 39 "
                                                   "permutations")));
    const auto map = [&h](int run, const char* effect) {
      return vornaTest::readAverage(
                 h.studyPath(QStringLiteral("stats/STATS-%1/").arg(run, 4, 10, QLatin1Char('0')) +
                             QLatin1String(effect) + QStringLiteral("-F.at.ar")))
          .data;
    };
    const arma::Mat<double> group = map(1, "G1");
    const arma::Mat<double> within = map(1, "A");
    ASSERT_EQ(group.n_elem, 6u);
    int sameGroup = 0, sameWithin = 0;
    for (int k = 2; k <= 40; ++k) {
      sameGroup += arma::approx_equal(map(k, "G1"), group, "reldiff", 1e-5) ? 1 : 0;
      sameWithin += arma::approx_equal(map(k, "A"), within, "reldiff", 1e-5) ? 1 : 0;
    }
    if (withinSubjects) {
      EXPECT_EQ(sameGroup, 39);
    } else {
      EXPECT_LT(sameGroup, 5);
    }
    EXPECT_LT(sameWithin, 10); // the identity comes about 1 in 64 draws within subjects
  }
}

// The folders of a longer earlier series beyond this one's runs are left, and named at the end
// (log and box): a cluster-level test would otherwise read them as runs of this series.
TEST(WithinSubjectSeries, FoldersOfALongerEarlierSeriesAreNamedAtTheEnd) {
  PointwiseDriver h;
  QVornaRThreadDriver& d = h.driver;
  *d.design = vornaTest::anovaDesign({2}, {}, 4);
  d.design->StatisticsBackend = QStringLiteral("VORNA");
  d.design->AllSensorsAndTimePointsStatus = true;
  d.design->CalculatePermutationsStatus = true;
  d.design->PermuteOnlyConditionsStatus = true;
  d.design->NPermutations = 50;
  for (int c = 0; c < 8; ++c)
    d.cellMatrices << arma::Mat<double>(2, 2, arma::fill::value(c * (c % 3 + 1.0)));
  for (const char* earlier : {"stats/STATS-0017", "stats/STATS-0030"})
    ASSERT_TRUE(QDir(h.study.path()).mkpath(QLatin1String(earlier)));
  QStringList ended;
  QObject::connect(
      &d, &QVornaRThreadDriver::pointwiseSeriesEnded, &d,
      [&ended](const QString& text) { ended << text; }, Qt::DirectConnection);
  d.run();
  const QString note = QStringLiteral("%1 also holds STATS-0017 to STATS-0030 from an earlier "
                                      "series")
                           .arg(QDir::cleanPath(h.studyPath(QStringLiteral("stats"))));
  EXPECT_EQ(h.logLines.filter(note).size(), 1) << h.logLines.join('\n').toStdString();
  ASSERT_EQ(ended.size(), 1);
  EXPECT_TRUE(ended[0].contains(note)) << ended[0].toStdString();
  EXPECT_TRUE(QDir(h.studyPath(QStringLiteral("stats/STATS-0030"))).exists());
}

// A series stopped after its second run: the log says which runs were written, and where, and
// no end box is signalled.
TEST(WithinSubjectSeries, AStoppedSeriesSaysTheRunsWrittenBeforeTheStop) {
  PointwiseDriver h;
  QVornaRThreadDriver& d = h.driver;
  *d.design = vornaTest::anovaDesign({2}, {}, 4);
  d.design->StatisticsBackend = QStringLiteral("VORNA");
  d.design->AllSensorsAndTimePointsStatus = true;
  d.design->CalculatePermutationsStatus = true;
  d.design->PermuteOnlyConditionsStatus = true;
  d.design->NPermutations = 50;
  d.permutationThreads = 1;
  for (int c = 0; c < 8; ++c)
    d.cellMatrices << arma::Mat<double>(2, 2, arma::fill::value(c * (c % 3 + 1.0)));
  int ended = 0;
  QObject::connect(
      &d, &QVornaRThreadDriver::pointwiseSeriesEnded, &d, [&ended] { ++ended; },
      Qt::DirectConnection);
  // The GUI's stop, held before the run: the series stops after its first permutation.
  h.stopMutex.lock();
  d.run();
  h.stopMutex.unlock();
  EXPECT_EQ(h.entries(QStringLiteral("stats")).size(), 2);
  EXPECT_TRUE(h.logLines.contains(
      QStringLiteral("written before the stop: 2 runs: the observed data and 1 permutation, in "
                     "%1 (STATS-0001 to STATS-0002)")
          .arg(QDir::cleanPath(h.studyPath(QStringLiteral("stats"))))))
      << h.logLines.join('\n').toStdString();
  EXPECT_EQ(ended, 0);
}

} // namespace permutationtypetest
