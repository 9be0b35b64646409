// The cluster-level analysis as users run it: a pointwise ANOVA permutation series (64 sensors on
// a hemisphere, 300 points, 20 subjects x 2 x 2 within, an effect of A; F maps of the three
// effects per run) and then the cluster-level analysis of A's maps (p 0.05, NLag 1, neighbours
// closer than 0.035 m). Prints ms per permutation on one core (series plus analysis) at 100,
// 1000 and 2000 permutations, the analysis alone per 1000 files on one core, and seconds on all
// cores at 1000 and 2000 permutations.
// Peer: clusterlevel_mne_timing.py (MNE's spatio-temporal cluster test with f_mway_rm).
//
// Usage: bench_clusterlevel [--one-thread | --all-cores | --analysis-only] [--threads N]
// --analysis-only writes one series of 1000 permutations and times the analysis alone, three
// times on one worker and three times on all (for profiling).

#include "benchguiapp.h"

#include "analysis/guitaskchannel.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/factorialdesign.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "statistics/qvornacalculatorthread.h"
#include "statistics/qvornarthreaddriver.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>

namespace {

constexpr int kSensors = 64;
constexpr int kPoints = 300;
constexpr int kSubjects = 20;
constexpr int kCells = 4;
constexpr int kTrigger = 50;

struct Bench {
  QVornaMainWindow::QVornaMain* window = nullptr;
  QList<arma::Mat<double>> cells;
  QMutex logMutex, pauseMutex, stopMutex, taskMutex;
  QString taskName;
  QWaitCondition taskCondition;
  bool taskDone = false;
  QStringList logLines;
};

FactorialDesign design(int permutations) {
  FactorialDesign d;
  d.AllSensorsAndTimePointsStatus = true;
  d.NSubjects = kSubjects;
  d.NWithinCells = kCells;
  d.NNetWithinFactors = 2;
  d.NNetCustomWithinFactors = 2;
  d.FirstCustomWithinStatus = d.SecondCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.SecondCustomWithinName = QStringLiteral("B");
  d.FirstCustomWithinNCells = d.SecondCustomWithinNCells = 2;
  d.FirstCustomWithinCellLabels = QStringList{"a1", "a2"};
  d.SecondCustomWithinCellLabels = QStringList{"b1", "b2"};
  d.CalculatePermutationsStatus = permutations > 0;
  d.NPermutations = permutations;
  d.AnalysisType = QVorna::VIEWAVERAGE;
  return d;
}

// Seconds of the permutation series into `folder` (its stats/STATS... tree).
double series(Bench& b, const QString& folder, int permutations, int threads) {
  b.window->studyFolder = folder;
  QVornaDataProcessing::QVornaRThreadDriver d;
  d.document = b.window->doc;
  d.mainWindow = b.window;
  d.logMutex = &b.logMutex;
  d.logLines = &b.logLines;
  d.calculationPauseMutex = &b.pauseMutex;
  d.anovaStopMutex = &b.stopMutex;
  d.taskMutex = &b.taskMutex;
  d.taskName = &b.taskName;
  d.taskWaitCondition = &b.taskCondition;
  d.taskDone = &b.taskDone;
  QObject::connect(
      &d, &QVornaDataProcessing::QVornaRThreadDriver::waitingForGuiTask, &d,
      [&b] { b.taskDone = true; }, Qt::DirectConnection);
  d.permutationSeed = 2094;
  d.design = std::make_unique<FactorialDesign>(design(permutations));
  d.cellMatrices = b.cells;
  d.permutationThreads = threads;
  QString message;
  bool canceled = false;
  QElapsedTimer timer;
  timer.start();
  if (!d.runPointwiseANOVA(&message, &canceled))
    std::fprintf(stderr, "series failed: %s\n", qPrintable(message));
  b.logLines.clear();
  return timer.nsecsElapsed() / 1e9;
}

// The statistics file of effect A: the first run of a series holds the observed maps.
QString effectFile(const QString& folder) {
  const QDir stats(QDir(folder).filePath(QStringLiteral("stats/STATS-0001")));
  for (const QString& name : stats.entryList(QDir::Files, QDir::Name))
    if (name.startsWith(QLatin1String("A-F.")))
      return stats.filePath(name);
  return {};
}

// Seconds of the cluster-level analysis of `file` with `workers` readers.
double analysis(Bench& b, const QString& file, int workers, bool print) {
  GuiTaskChannel channel;
  QMutex logMutex;
  QStringList logLines;
  CalculationJob job;
  bindCalculationTaskChannel(job, channel);
  job.logMutex = &logMutex;
  job.logLines = &logLines;
  job.document = b.window->doc;
  job.calculationType = 3;
  job.minLag = 1;
  job.minNeighbours = 4;
  job.alpha1 = job.alpha2 = 0.05;
  job.maxDistNeighbours = 0.035;
  job.roiMaxPolarAngle = 180.0;
  job.clusterFile = file;
  QVornaDataProcessing::QVornaCalculatorThread thread;
  thread.document = b.window->doc;
  thread.logMutex = &logMutex;
  thread.setCalculation(job);
  thread.clusterTriggerPoint = kTrigger;
  thread.clusterWorkers = workers;
  QObject::connect(
      &thread, &QVornaDataProcessing::QVornaCalculatorThread::waitingForGuiTask, &thread,
      [&channel] { channel.taskDone = true; }, Qt::DirectConnection);
  QString message;
  bool stopped = false;
  QElapsedTimer timer;
  timer.start();
  const int result = thread.runClusterLevelAnalysis(&message, &stopped);
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!result)
    std::fprintf(stderr, "analysis ended: %s\n", qPrintable(message));
  if (print)
    for (const QString& line : logLines)
      if (line.startsWith(QLatin1String("Mass: ")) || line.startsWith(QLatin1String("Critical")))
        std::printf("  %s\n", qPrintable(line));
  return seconds;
}

} // namespace

int main(int argc, char** argv) {
  bool oneThread = true, allCores = true, analysisOnly = false;
  int threads = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--one-thread") == 0)
      allCores = false;
    else if (std::strcmp(argv[i], "--analysis-only") == 0)
      analysisOnly = true;
    else if (std::strcmp(argv[i], "--all-cores") == 0)
      oneThread = false;
    else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
      threads = std::atoi(argv[++i]);
  }
  BenchGuiApp app(argc, argv);
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  Bench b;
  b.window = &window;
  auto* set = new vornaData::vornaDataSet;
  set->sampleRate = 500.0;
  set->pointCount = kPoints;
  auto* trace = new vornaData::vornaDataTrace;
  trace->SampleRate = 500.0;
  trace->NumberOfSamples = kPoints;
  set->dataTraces.push_back(trace);
  window.doc->dataSets.append(set);

  // Sensors on the upper half of a 0.092 m sphere (Fibonacci points), about 3 cm apart.
  arma::mat cart(kSensors, 3), spher(kSensors, 3);
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < kSensors; ++i) {
    const double z = 1.0 - (i + 0.5) / kSensors;
    const double r = std::sqrt(1.0 - z * z);
    const arma::uword row = static_cast<arma::uword>(i);
    cart(row, 0) = 0.092 * r * std::cos(i * golden);
    cart(row, 1) = 0.092 * r * std::sin(i * golden);
    cart(row, 2) = 0.092 * z;
    spher(row, 0) = std::acos(z);
    spher(row, 1) = std::fmod(i * golden, 2.0 * std::numbers::pi);
    spher(row, 2) = 0.092;
  }
  window.doc->sensorConfig.SensorPosCart = cart;
  window.doc->sensorConfig.SensorPosSpher = spher;

  // Cell w x subjects + s; A's first level (cells 0 and 1) is raised over the first 16 sensors
  // from point 120 to 180.
  std::mt19937 generator(2094);
  std::normal_distribution<double> normal;
  for (int c = 0; c < kSubjects * kCells; ++c) {
    arma::Mat<double> m(kSensors, kPoints);
    for (double& v : m)
      v = normal(generator);
    if (c / kSubjects < 2)
      m.submat(0, 120, 15, 179) += 0.8;
    b.cells.append(m);
  }
  const int cores = QThread::idealThreadCount();
  std::printf("cluster level, %d sensors x %d points, %d subjects x 2 x 2, effect A\n", kSensors,
              kPoints, kSubjects);
  if (analysisOnly) {
    const int all = threads > 0 ? threads : cores;
    QTemporaryDir folder;
    series(b, folder.path(), 1000, all);
    const QString file = effectFile(folder.path());
    for (const int workers : {1, all})
      for (int r = 0; r < 3; ++r)
        std::printf("analysis alone, %d workers: %.3f s per 1000 files\n", workers,
                    analysis(b, file, workers, false));
    return 0;
  }
  if (oneThread) {
    for (const int permutations : {100, 1000, 2000}) {
      QTemporaryDir folder;
      const double s = series(b, folder.path(), permutations, 1);
      const QString file = effectFile(folder.path());
      const double a = analysis(b, file, 1, permutations == 2000);
      std::printf("1 thread, %d permutations: %.2f ms per permutation (series %.2f s, analysis "
                  "%.3f s)\n",
                  permutations, (s + a) * 1000.0 / permutations, s, a);
      if (permutations == 1000)
        std::printf("analysis alone, 1 thread: %.3f s per 1000 files\n", a);
    }
  }
  if (allCores) {
    const int all = threads > 0 ? threads : cores;
    for (const int permutations : {1000, 2000}) {
      QTemporaryDir folder;
      const double s = series(b, folder.path(), permutations, all);
      const double a = analysis(b, effectFile(folder.path()), all, false);
      std::printf("all cores (%d threads), %d permutations: %.3f s (series %.3f s, analysis "
                  "%.3f s)\n",
                  all, permutations, s + a, s, a);
    }
  }
  return 0;
}
