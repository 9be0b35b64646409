// The cluster-level analysis's neighbourhood and cluster search: the distance rule, runs and
// their joins, labels and order, and 500 random masks against an independent graph library's
// connected components (fixtures/make_cluster_components.py).
#include "lcg64.h"
#include "statistics/qvornacalculatorthread_cluster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Named: the unity build joins this file with the other tests of the folder.
namespace clustersearchtest {

using QVornaDataProcessing::QVornaCalculatorThread;
using Record = QVornaCalculatorThread::ClusterRecord;
namespace cl = QVornaDataProcessing::clusterLevel;

TEST(ClusterNeighbourhood, TwoSensorsFiveApartAtEachLimit) {
  const arma::mat positions = {{0, 0, 0}, {3, 4, 0}};
  struct Case {
    double limit;
    arma::uword entries;
  } cases[] = {{6.0, 4}, {5.0, 2}, {0.0, 0}, {-1.0, 0}};
  for (const Case& c : cases) {
    int count = -1;
    arma::mat neighbours;
    arma::mat distances;
    const arma::sp_mat sparse = QVornaCalculatorThread::computeSensorNeighbourhood(
        &count, neighbours, distances, positions, c.limit);
    EXPECT_EQ(count, 2) << c.limit;
    EXPECT_TRUE(arma::approx_equal(distances, arma::mat{{0, 5}, {5, 0}}, "absdiff", 1e-12));
    EXPECT_EQ(sparse.n_nonzero, c.entries) << c.limit;
    EXPECT_TRUE(arma::approx_equal(arma::mat(sparse), neighbours, "absdiff", 0.0));
  }
}

TEST(ClusterNeighbourhood, RandomPositionsFollowTheStrictDistanceRule) {
  arma::arma_rng::set_seed(7);
  const arma::mat positions = arma::randu<arma::mat>(40, 3) * 0.2;
  int count = 0;
  arma::mat neighbours;
  arma::mat distances;
  const arma::sp_mat sparse = QVornaCalculatorThread::computeSensorNeighbourhood(
      &count, neighbours, distances, positions, 0.07);
  for (arma::uword i = 0; i < 40; ++i)
    for (arma::uword j = 0; j < 40; ++j) {
      const double d = arma::norm(positions.row(i) - positions.row(j));
      ASSERT_NEAR(distances(i, j), d, 1e-12);
      ASSERT_EQ(sparse(i, j), d < 0.07 ? 1.0 : 0.0);
    }
  // No positions: everything empty; positions of another width are refused.
  arma::mat none(0, 3);
  EXPECT_EQ(
      QVornaCalculatorThread::computeSensorNeighbourhood(&count, neighbours, distances, none, 1.0)
          .n_rows,
      0u);
  EXPECT_EQ(count, 0);
  EXPECT_ANY_THROW(QVornaCalculatorThread::computeSensorNeighbourhood(
      &count, neighbours, distances, arma::mat(2, 2, arma::fill::zeros), 1.0));
}

// Sensors in a line, each the neighbour of the next (and itself).
arma::sp_mat chain(int n) {
  arma::mat m(n, n, arma::fill::zeros);
  for (int i = 0; i < n; ++i)
    for (int j = std::max(0, i - 1); j <= std::min(n - 1, i + 1); ++j)
      m(i, j) = 1.0;
  return arma::sp_mat(m);
}

std::vector<Record> search(arma::mat& labels, const arma::Mat<arma::u64>& mask,
                           const arma::sp_mat& neighbours, int nLag) {
  return QVornaCalculatorThread::findClusters(labels, mask, arma::sp_mat(mask.n_rows, mask.n_cols),
                                              neighbours, nLag);
}

TEST(ClusterSearch, RunsKeptFromNLagJoinOnlyAtSharedColumns) {
  arma::mat labels;
  // Sensor 0: 4 points, sensor 2 (no neighbour of 0): 5 points, reaching the last column.
  arma::Mat<arma::u64> mask(4, 12, arma::fill::zeros);
  mask.submat(0, 0, 0, 3).ones();
  mask.submat(2, 7, 2, 11).ones();
  auto clusters = search(labels, mask, chain(4), 5);
  ASSERT_EQ(clusters.size(), 1u);
  EXPECT_EQ(clusters[0].pointCount, 5);
  EXPECT_EQ(clusters[0].firstPoint, 7);
  EXPECT_EQ(clusters[0].endPoint, 12);
  EXPECT_EQ(labels(0, 0), 0.0);
  EXPECT_EQ(labels(2, 9), 1.0);
  for (int lag : {0, 1})
    EXPECT_EQ(search(labels, mask, chain(4), lag).size(), 2u) << lag;
  EXPECT_TRUE(search(labels, arma::Mat<arma::u64>(4, 12, arma::fill::zeros), chain(4), 1).empty());
  EXPECT_EQ(arma::accu(labels), 0.0);

  // Neighbouring sensors: ending in column 10 and starting in 11 stays apart, sharing 10 joins.
  arma::Mat<arma::u64> apart(2, 20, arma::fill::zeros);
  apart.submat(0, 5, 0, 10).ones();
  apart.submat(1, 11, 1, 15).ones();
  EXPECT_EQ(search(labels, apart, chain(2), 1).size(), 2u);
  apart(1, 10) = 1;
  const auto joined = search(labels, apart, chain(2), 1);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].endPoint, 11); // the seed run's end, not the cluster's
  // A last point of sensor 0 and a first point of sensor 1 are not one run.
  arma::Mat<arma::u64> wrap(2, 3, arma::fill::zeros);
  wrap(0, 2) = 1;
  wrap(1, 0) = 1;
  EXPECT_EQ(search(labels, wrap, chain(2), 1).size(), 2u);
}

TEST(ClusterSearch, AChainOfRunsIsOneClusterLabelledByItsFirstRun) {
  // Runs 1 (sensor 0), 2 (sensor 1) and 3 (sensor 2): 3 touches only 2, 2 touches only 1.
  arma::Mat<arma::u64> mask(3, 30, arma::fill::zeros);
  mask.submat(0, 0, 0, 4).ones();
  mask.submat(1, 4, 1, 12).ones();
  mask.submat(2, 12, 2, 20).ones();
  // Two runs of sensor 0 with a gap, bridged by sensor 1.
  mask.submat(0, 24, 0, 25).ones();
  mask.submat(0, 27, 0, 28).ones();
  arma::mat labels;
  const auto clusters = search(labels, mask, chain(3), 1);
  ASSERT_EQ(clusters.size(), 3u);
  EXPECT_EQ(clusters[0].pointCount, 5 + 9 + 9);
  EXPECT_EQ(clusters[0].firstPoint, 0);
  std::vector<int> expected;
  for (int c = 0; c <= 4; ++c)
    expected.push_back(0 + c * 3);
  for (int c = 4; c <= 12; ++c)
    expected.push_back(1 + c * 3);
  for (int c = 12; c <= 20; ++c)
    expected.push_back(2 + c * 3);
  EXPECT_EQ(clusters[0].pointIndices, expected);
  EXPECT_EQ(labels(2, 20), 1.0);
  // Without the bridge the gap keeps the two short runs apart, each labelled by its own number.
  EXPECT_EQ(labels(0, 24), 2.0);
  EXPECT_EQ(labels(0, 27), 3.0);
  mask.submat(1, 25, 1, 27).ones();
  const auto bridged = search(labels, mask, chain(3), 1);
  ASSERT_EQ(bridged.size(), 2u);
  EXPECT_EQ(bridged[1].pointCount, 7);
  EXPECT_EQ(labels(0, 27), 2.0);
  EXPECT_EQ(labels(1, 26), 2.0);
}

TEST(ClusterSearch, EqualCountsKeepTheLowerSeedRunFirst) {
  // Sensors 0..5 isolated: runs of 12 points on sensors 1 and 4, a longer one on 5.
  const arma::sp_mat alone = arma::speye<arma::sp_mat>(6, 6);
  arma::Mat<arma::u64> mask(6, 20, arma::fill::zeros);
  mask.submat(0, 0, 0, 2).ones();  // run 1
  mask.submat(1, 0, 1, 11).ones(); // run 2
  mask.submat(2, 0, 2, 1).ones();  // run 3
  mask.submat(3, 0, 3, 1).ones();  // run 4
  mask.submat(4, 3, 4, 14).ones(); // run 5
  mask.submat(5, 0, 5, 15).ones(); // run 6
  arma::mat labels;
  const auto clusters = search(labels, mask, alone, 1);
  ASSERT_EQ(clusters.size(), 6u);
  EXPECT_EQ(clusters[0].pointCount, 16);
  EXPECT_EQ(clusters[1].pointIndices.front(), 1);         // run 2
  EXPECT_EQ(clusters[2].pointIndices.front(), 4 + 3 * 6); // run 5
  EXPECT_EQ(labels(4, 3), 5.0);

  // Mass order for the analysis: the heavier first, equal masses by seed run.
  arma::mat values(6, 20, arma::fill::ones);
  values.row(4).fill(2.0);
  auto weighed = clusters;
  cl::weighAndOrder(weighed, values);
  EXPECT_EQ(weighed[0].pointIndices.front(), 4 + 3 * 6);
  EXPECT_DOUBLE_EQ(weighed[0].mass, 24.0);
  EXPECT_EQ(weighed[1].pointCount, 16);
  EXPECT_EQ(weighed[2].pointIndices.front(), 1);
  EXPECT_EQ(weighed[3].pointIndices.front(), 0); // 3 points, then the two of 2 by seed
  EXPECT_EQ(weighed[4].pointIndices.front(), 2);
  EXPECT_EQ(weighed[5].pointIndices.front(), 3);
}

TEST(ClusterSearch, RandomMasksMatchConnectedComponents) {
  std::ifstream in(
      vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/cluster_components.txt").toStdString());
  ASSERT_TRUE(in) << "fixtures/cluster_components.txt";
  std::string line;
  std::getline(in, line); // the header
  const int nSel = 32;
  const int nPts = 200;
  vornaTest::Lcg64 g{20261220ULL};
  arma::mat positions(nSel, 3);
  for (int r = 0; r < nSel; ++r)
    for (int c = 0; c < 3; ++c)
      positions(r, c) = g.next();
  int count = 0;
  arma::mat neighbours;
  arma::mat distances;
  const arma::sp_mat sparse = QVornaCalculatorThread::computeSensorNeighbourhood(
      &count, neighbours, distances, positions, 0.3);
  int masks = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    int nLag = 0;
    std::string word;
    row >> nLag >> word;
    std::vector<int> sizes;
    while (row >> word && word != "checksum")
      sizes.push_back(std::stoi(word));
    long long checksum = 0;
    row >> checksum;

    const double density = 0.1 + 0.5 * g.next();
    arma::Mat<arma::u64> mask(nSel, nPts);
    for (int r = 0; r < nSel; ++r)
      for (int c = 0; c < nPts; ++c)
        mask(r, c) = g.next() < density ? 1 : 0;
    arma::mat labels;
    const auto clusters = search(labels, mask, sparse, nLag);
    std::vector<int> ours;
    long long sum = 0;
    for (const Record& c : clusters) {
      ours.push_back(c.pointCount);
      int smallest = c.pointIndices.front();
      for (int i : c.pointIndices)
        smallest = std::min(smallest, i);
      for (int i : c.pointIndices)
        sum = (sum + static_cast<long long>(i + 1) * (smallest + 1)) % 1000000007LL;
    }
    ASSERT_EQ(ours, sizes) << "mask " << masks;
    ASSERT_EQ(sum, checksum) << "mask " << masks;
    ++masks;
  }
  EXPECT_EQ(masks, 500);
}

// The workers' reusable search gives largestClusterMass's value to the bit, map after map with
// the same object: random maps at several thresholds (also below zero and above every value),
// lags, and maps of one point or one sensor.
TEST(ClusterSearch, ReusedMassSearchEqualsLargestClusterMass) {
  vornaTest::Lcg64 g{97ULL};
  const int nSel = 24;
  arma::mat positions(nSel, 3);
  for (int r = 0; r < nSel; ++r)
    for (int c = 0; c < 3; ++c)
      positions(r, c) = g.next();
  int count = 0;
  arma::mat neighbours;
  arma::mat distances;
  const arma::sp_mat sparse = QVornaCalculatorThread::computeSensorNeighbourhood(
      &count, neighbours, distances, positions, 0.35);
  struct Case {
    double threshold;
    int nLag;
  };
  for (const Case c : {Case{0.6, 1}, Case{0.8, 1}, Case{0.5, 3}, Case{-0.2, 1}, Case{2.0, 1}}) {
    cl::MassSearch search(sparse, c.threshold, c.nLag);
    for (const int nPts : {150, 1, 37}) {
      for (int map = 0; map < 20; ++map) {
        arma::mat values(nSel, nPts);
        for (double& v : values)
          v = g.next() * 1.3 - 0.1;
        const double expected = cl::largestClusterMass(values, c.threshold, sparse, c.nLag);
        EXPECT_EQ(search.largest(values.memptr(), nSel, nPts), expected)
            << "threshold " << c.threshold << " nLag " << c.nLag << " points " << nPts;
      }
    }
  }
  // One sensor alone: no neighbours, each run its own cluster.
  const arma::sp_mat single(1, 1);
  cl::MassSearch alone(single, 0.5, 1);
  const arma::mat row = {{0.9, 0.1, 0.7, 0.8, 0.2, 3.0}};
  EXPECT_EQ(alone.largest(row.memptr(), 1, 6), cl::largestClusterMass(row, 0.5, single, 1));
  EXPECT_EQ(alone.largest(row.memptr(), 1, 6), 3.0);
}

TEST(ClusterSearch, ProgressPointsAndNames) {
  const std::vector<int> thousand = cl::progressPoints(1000);
  ASSERT_EQ(thousand.size(), 21u);
  EXPECT_EQ(thousand[1], 50);
  EXPECT_EQ(thousand[19], 949);
  EXPECT_EQ(thousand.back(), 999);
  EXPECT_EQ(cl::progressPoints(5), (std::vector<int>{0, 4}));
  EXPECT_EQ(cl::progressPoints(4), (std::vector<int>{0}));
  EXPECT_EQ(cl::progressPoints(2), (std::vector<int>{0, 1}));
  EXPECT_EQ(cl::progressPoints(1), (std::vector<int>{0}));
  EXPECT_TRUE(cl::progressPoints(0).empty());

  const struct {
    const char* stats;
    const char* companion;
  } companions[] = {{"cond-F.at.ar", "cond-p(F).at.ar"}, {"x.t", "x.pt"},      {"x.R", "x.pR"},
                    {"Corr1.at", "Corr1.at.p"},          {"a.ptt", "a.ptt.p"}, {"plain.dat", ""}};
  for (const auto& c : companions)
    EXPECT_EQ(cl::companionName(QString::fromLatin1(c.stats)), QString::fromLatin1(c.companion));
  EXPECT_EQ(cl::pDecimals(0.05), 2);
  EXPECT_EQ(cl::pDecimals(0.001), 3);
  EXPECT_EQ(cl::pDecimals(0.00001), 5);
  EXPECT_EQ(cl::clusterBaseName(QStringLiteral("cond-F.at.ar")), QStringLiteral("cond-F"));
  EXPECT_EQ(cl::clusterBaseName(QStringLiteral("cond-F.at")), QStringLiteral("cond-F"));
  EXPECT_EQ(cl::clusterBaseName(QStringLiteral("cond-F")), QStringLiteral("cond-F"));

  QVornaCalculatorThread::ClusterPass p;
  p.statsName = QStringLiteral("cond-F.at.ar");
  p.maxPointMs = 800;
  p.nPerm = 1000;
  p.nNeighbors = 4;
  p.maxDistNeighbor = 4;
  p.nChan = 129;
  EXPECT_EQ(cl::clusterFolderName(p) + cl::settingsSuffix(p, QStringLiteral("Lr")) +
                QStringLiteral(".at0"),
            QStringLiteral("Cm-cond-F.at.ar-PS95-PC95-T0-800-Np1000Nl1Nn4Md4Mp180Lr0Fb0LRs0FBs0"
                           "Nc129.at0"));
}

} // namespace clustersearchtest
