// Our pointwise permutation series and cluster-level analysis of effect A against MNE's cluster
// permutation test on the same data, adjacency and threshold (fixtures/
// make_cluster_mne_reference.py): the same observed clusters and masses, the largest cluster's p
// and the permutation distribution alike.
#include "analysis/guitaskchannel.h"
#include "lcg64.h"
#include "pointwisedriver.h"
#include "statistics/qvornacalculatorthread_cluster.h"
#include "stats/distributions/distributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

// Named: the unity build joins this file with the other tests of the folder.
namespace clustermnetest {

using QVornaDataProcessing::QVornaCalculatorThread;
namespace cl = QVornaDataProcessing::clusterLevel;

// The test data are drawn one value at a time from a seeded generator, so these sizes must match
// the run behind cluster_mne_reference.txt; another count shifts every later draw.
constexpr int kSubjects = 12;
constexpr int kSensors = 16;
constexpr int kPoints = 50;
constexpr int kPermutations = 2000;

struct Reference {
  double threshold = 0.0;
  std::vector<std::pair<double, int>> clusters; // mass, size; by mass
  std::vector<double> h0;
};

// The first word of a line decides where its numbers go, and lines with another key are skipped. A
// file that can't be opened gives an empty Reference, which the test's check on the size of h0
// stops.
Reference reference() {
  Reference r;
  std::ifstream in(
      vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/cluster_mne_reference.txt").toStdString());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "threshold") {
      words >> r.threshold;
    } else if (key == "cluster") {
      double mass = 0;
      int size = 0;
      words >> mass >> size;
      r.clusters.emplace_back(mass, size);
    } else if (key == "h0") {
      double v = 0;
      while (words >> v)
        r.h0.push_back(v);
    }
  }
  return r;
}

// The two-sample Kolmogorov-Smirnov distance.
double ksDistance(std::vector<double> a, std::vector<double> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  size_t i = 0, j = 0;
  double d = 0.0;
  // Once one sample is used up its fraction stays at 1 while the other's climbs towards 1, so the
  // gap can't grow any more.
  while (i < a.size() && j < b.size()) {
    // Both indices pass every value equal to x before the gap is taken, so ties count on both
    // sides. For {1, 2} and {2, 3}, x = 1 gives 1/2 - 0 and x = 2 gives 1 - 1/2, so the distance
    // is 0.5.
    const double x = std::min(a[i], b[j]);
    while (i < a.size() && a[i] <= x)
      ++i;
    while (j < b.size() && b[j] <= x)
      ++j;
    d = std::max(d,
                 std::abs(static_cast<double>(i) / a.size() - static_cast<double>(j) / b.size()));
  }
  return d;
}

TEST(ClusterMne, SeriesAndAnalysisOfAAgreeWithMnesClusterTest) {
  const Reference mne = reference();
  ASSERT_EQ(mne.h0.size(), static_cast<size_t>(kPermutations)) << "cluster_mne_reference.txt";

  // The data of the reference script: normal pairs from the shared generator, column by column.
  vornaTest::Lcg64 g{4242ULL};
  std::vector<double> pending;
  const auto normal = [&] {
    if (pending.empty()) {
      const double u1 = g.next();
      const double u2 = g.next();
      // Box-Muller: two uniform draws give two normal values. Taking 1 - u1 keeps the logarithm
      // finite when u1 is 0.
      const double r = std::sqrt(-2.0 * std::log(1.0 - u1));
      pending = {r * std::sin(2.0 * std::numbers::pi * u2),
                 r * std::cos(2.0 * std::numbers::pi * u2)};
    }
    // Values leave from the back, the cosine one before the sine one; swapping them would change
    // the data.
    const double v = pending.back();
    pending.pop_back();
    return v;
  };
  vornaTest::PointwiseDriver h;
  FactorialDesign& d = *h.driver.design;
  d.AllSensorsAndTimePointsStatus = true;
  d.NSubjects = kSubjects;
  d.NWithinCells = 4;
  d.NNetWithinFactors = d.NNetCustomWithinFactors = 2;
  d.FirstCustomWithinStatus = d.SecondCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.SecondCustomWithinName = QStringLiteral("B");
  d.FirstCustomWithinNCells = d.SecondCustomWithinNCells = 2;
  d.FirstCustomWithinCellLabels = QStringList{"a1", "a2"};
  d.SecondCustomWithinCellLabels = QStringList{"b1", "b2"};
  d.CalculatePermutationsStatus = true;
  d.NPermutations = kPermutations;
  for (int w = 0; w < 4; ++w)
    for (int s = 0; s < kSubjects; ++s) {
      arma::mat m(kSensors, kPoints);
      // Armadillo walks a matrix column by column, so all 16 sensors of one point are drawn before
      // the next point.
      for (double& v : m)
        v = normal();
      // The effect sits in the first two of the four cells, at points 20 to 29, on sensors that
      // form a 2 x 2 corner block of the 4 x 4 grid laid out below.
      if (w < 2)
        for (arma::uword sensor : {0u, 1u, 4u, 5u})
          m.submat(sensor, 20, sensor, 29) += 1.2;
      h.driver.cellMatrices.append(m);
    }
  h.driver.permutationSeed = 2094;
  QString message;
  bool canceled = false;
  ASSERT_TRUE(h.driver.runPointwiseANOVA(&message, &canceled)) << message.toStdString();

  // The document the analysis checks the files against.
  QVornaMainWindow::QVornaDoc* doc = vornaTest::pointwiseMainWindow().doc;
  // A copy, because the test overwrites the positions in the main window's document.
  const vornaData::vornaSensorConfig sensors = doc->sensorConfig;
  arma::mat cart(kSensors, 3);
  // A flat 4 x 4 grid with a step of 0.02, centred on zero: sensor 5 lies at (-0.01, -0.01, 0.05).
  for (int s = 0; s < kSensors; ++s)
    cart.row(s) = arma::rowvec{((s % 4) - 1.5) * 0.02, ((s / 4) - 1.5) * 0.02, 0.05};
  doc->sensorConfig.SensorPosCart = cart;
  doc->sensorConfig.SensorPosSpher = arma::mat(kSensors, 3, arma::fill::zeros);
  doc->dataSets.first()->dataTraces.front()->NumberOfSamples = kPoints;

  QString statsFile;
  const QDir stats(h.studyPath(QStringLiteral("stats/STATS-0001")));
  for (const QString& name : stats.entryList(QDir::Files, QDir::Name))
    if (name.startsWith(QLatin1String("A-F.")))
      statsFile = stats.filePath(name);
  ASSERT_FALSE(statsFile.isEmpty()) << stats.entryList().join(" ").toStdString();

  GuiTaskChannel channel;
  QMutex logMutex;
  QStringList logLines;
  CalculationJob job;
  bindCalculationTaskChannel(job, channel);
  job.logMutex = &logMutex;
  job.logLines = &logLines;
  job.document = doc;
  job.calculationType = 3;
  job.minLag = 1;
  job.minNeighbours = 4;
  job.alpha1 = job.alpha2 = 0.05;
  // Between the grid step of 0.02 and the diagonal of about 0.028, so only sensors side by side in
  // a row or column are neighbours.
  job.maxDistNeighbours = 0.025;
  job.roiMaxPolarAngle = 180.0;
  job.clusterFile = statsFile;
  QVornaCalculatorThread thread;
  thread.document = doc;
  thread.logMutex = &logMutex;
  thread.setCalculation(job);
  thread.clusterTriggerPoint = vornaTest::PointwiseDriver::kTrigger;
  QStringList tasks;
  // The analysis runs on this thread by a plain call, so the connection has to be direct: the
  // lambda sets taskDone before the emit returns, where a queued call would wait for an event
  // loop.
  QObject::connect(
      &thread, &QVornaCalculatorThread::waitingForGuiTask, &thread,
      [&] {
        tasks << channel.taskText;
        channel.taskDone = true;
      },
      Qt::DirectConnection);
  bool stopped = false;
  const int result = thread.runClusterLevelAnalysis(&message, &stopped);
  // Put back before the result is asserted, as a failing ASSERT_EQ leaves the test at once.
  doc->sensorConfig = sensors;
  ASSERT_EQ(result, 1) << message.toStdString() << tasks.join("|").toStdString();

  // The threshold and the observed clusters of the map the series wrote.
  bool error = false;
  vornaIo::vornaString text;
  vornaFileTypes::vornaDrimsHeader header =
      vornaFileTypes::ReadDrimsHeader(&error, &text, statsFile.toStdString());
  const arma::mat observed = vornaFileTypes::ReadDrimsAvgMat(&error, &text, header);
  ASSERT_FALSE(error);
  // 0.95 is 1 minus the job's alpha of 0.05, and the degrees of freedom come from the header of
  // the map itself.
  const double threshold = vornaMath::FInvCumDistFcn(0.95, header.EffectDf, header.ErrorDf);
  EXPECT_NEAR(threshold, mne.threshold, 1e-7);
  int count = 0;
  arma::mat distances, neighbours;
  const arma::sp_mat sparse = QVornaCalculatorThread::computeSensorNeighbourhood(
      &count, neighbours, distances, cart, 0.025);
  arma::mat labels;
  auto clusters = QVornaCalculatorThread::findClusters(
      labels, arma::conv_to<arma::Mat<arma::u64>>::from(observed >= threshold), arma::sp_mat(),
      sparse, 1);
  // findClusters orders by point count, the reference by mass; without this step the loop below
  // would compare unlike clusters.
  cl::weighAndOrder(clusters, observed);
  ASSERT_EQ(clusters.size(), mne.clusters.size());
  for (size_t i = 0; i < clusters.size(); ++i) {
    EXPECT_EQ(clusters[i].pointCount, mne.clusters[i].second) << i;
    // The tolerance scales with the mass: 0.001 for a mass of 500.
    EXPECT_NEAR(clusters[i].mass, mne.clusters[i].first, 2e-6 * mne.clusters[i].first) << i;
  }

  // The largest cluster's p from the report, and the permutation maxima against MNE's H0.
  double p = -1.0;
  for (const QString& line : logLines)
    if (line.startsWith(QLatin1String("Mass: ")) && line.contains(QLatin1String("; p: ")))
      p = line.section(QStringLiteral("; p: "), 1).toDouble();
  // 0.0005 is 1/2000, the smallest p when the observed map counts as one of the 2000.
  EXPECT_NEAR(p, 0.0005, 0.02);
  std::vector<double> maxima;
  for (int k = 1; k <= kPermutations; ++k) {
    // The number is padded to four digits, so k = 7 reads STATS-0007; k = 1 is the observed map,
    // which thus belongs to the distribution.
    const QString file = h.studyPath(QStringLiteral("stats/STATS-%1/").arg(k, 4, 10, QChar('0')) +
                                     QFileInfo(statsFile).fileName());
    vornaFileTypes::vornaDrimsHeader ph =
        vornaFileTypes::ReadDrimsHeader(&error, &text, file.toStdString());
    // Each map is cut at the same threshold with the same neighbours as the observed one, so the
    // maxima are comparable with h0.
    maxima.push_back(cl::largestClusterMass(vornaFileTypes::ReadDrimsAvgMat(&error, &text, ph),
                                            threshold, sparse, 1));
  }
  // Two samples of 2000 differ at the 1 % level beyond 1.628 * sqrt(2 / 2000).
  EXPECT_LT(ksDistance(maxima, mne.h0), 1.628 * std::sqrt(2.0 / kPermutations));
}

} // namespace clustermnetest
