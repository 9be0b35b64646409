// The pointwise ANOVA as the calculate dialog runs it: 64 x 300 maps (sensors x points) of 20
// subjects x 2 x 2 within cells (80 matrices), a permutation series writing the F maps of the
// three effects per run (the form's defaults: no p files, no cell averages) into a scratch study
// folder. Prints ms per permutation on one thread at 100, 1000 and 2000 permutations, seconds
// for 1000 permutations on all cores, and ms for one observed map with p values.
// With --wavelet: one series of 40 frequency bins on all cores, and the process's peak memory.
// Peers: pointwiseanova_mne_timing.py (MNE's f_mway_rm) and rmanova_r_timing.R (R's aov).
//
// Usage: bench_pointwiseanova [--one-thread | --all-cores | --observed | --wavelet] [--threads N]
//        [--permutations N]
// (the first three print only their figures; by default all of them; --permutations: the
// one-thread series of N permutations alone, for profiling).

#include "benchguiapp.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/waveletheader.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "statistics/qvornarthreaddriver.h"
#include "system/allocationpolicy.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int kRows = 64;
constexpr int kColumns = 300;
constexpr int kSubjects = 20;
constexpr int kCells = 4;
constexpr int kBins = 40;

struct Bench {
  QVornaMainWindow::QVornaMain* window = nullptr;
  QList<arma::Mat<double>> cells;
  std::vector<std::vector<arma::Mat<float>>> bins;
  QMutex logMutex, pauseMutex, stopMutex, taskMutex;
  QString taskName;
  QWaitCondition taskCondition;
  bool taskDone = false;
  QStringList logLines;
};

FactorialDesign design(int permutations, bool wavelet) {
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
  d.AnalysisType = wavelet ? QVorna::VIEWWAVELET : QVorna::VIEWAVERAGE;
  return d;
}

void bind(Bench& b, QVornaDataProcessing::QVornaRThreadDriver& d) {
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
}

// Seconds of one pointwise request with `permutations` runs (0: no series) on `threads`.
double series(Bench& b, int permutations, int threads, bool wavelet = false) {
  QTemporaryDir study;
  b.window->studyFolder = study.path();
  QVornaDataProcessing::QVornaRThreadDriver d;
  bind(b, d);
  d.design = std::make_unique<FactorialDesign>(design(permutations, wavelet));
  d.cellMatrices = b.cells;
  if (wavelet) // handed over, as the calculator hands its data to the statistics thread
    d.frequencyCellData = std::move(b.bins);
  d.permutationThreads = threads;
  QString message;
  bool canceled = false;
  QElapsedTimer timer;
  timer.start();
  const bool done = d.runPointwiseANOVA(&message, &canceled);
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!done)
    std::fprintf(stderr, "failed: %s\n", qPrintable(message));
  b.logLines.clear();
  return seconds;
}

// User and system time of the process so far.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// ms of one observed ANOVA with its p values (no files).
double observedMap(Bench& b) {
  QVornaDataProcessing::QVornaRThreadDriver d;
  bind(b, d);
  d.design = std::make_unique<FactorialDesign>(design(0, false));
  d.cellMatrices = b.cells;
  QString message;
  bool canceled = false;
  d.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1); // warm
  double best = 1e9;
  for (int r = 0; r < 5; ++r) {
    QElapsedTimer timer;
    timer.start();
    d.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1);
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  bool wavelet = false;
  bool oneThread = true, allCores = true, observedOnly = false;
  int threads = 0;
  int onlyCount = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wavelet") == 0)
      wavelet = true;
    else if (std::strcmp(argv[i], "--one-thread") == 0)
      allCores = false;
    else if (std::strcmp(argv[i], "--all-cores") == 0)
      oneThread = false;
    else if (std::strcmp(argv[i], "--observed") == 0)
      observedOnly = true;
    else if (std::strcmp(argv[i], "--permutations") == 0 && i + 1 < argc)
      onlyCount = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
      threads = std::atoi(argv[++i]);
  }
  BenchGuiApp app(argc, argv);
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  Bench b;
  b.window = &window;
  auto* set = new vornaData::vornaDataSet;
  auto* trace = new vornaData::vornaDataTrace;
  trace->SampleRate = 500.0;
  set->dataTraces.push_back(trace);
  set->waveletHeader = new vornaFileTypes::vornaWaveletHeader;
  window.doc->dataSets.append(set);

  std::mt19937 generator(2094);
  std::normal_distribution<double> normal;
  for (int c = 0; c < kSubjects * kCells; ++c) {
    arma::Mat<double> m(kRows, kColumns);
    for (double& v : m)
      v = normal(generator);
    b.cells.append(m);
  }
  const int cores = QThread::idealThreadCount();

  if (wavelet) {
    std::normal_distribution<float> normalFloat;
    b.bins.assign(b.cells.size(), {});
    for (auto& cell : b.bins)
      for (int f = 0; f < kBins; ++f) {
        arma::Mat<float> m(kRows, kColumns);
        for (float& v : m)
          v = normalFloat(generator);
        cell.push_back(std::move(m));
      }
    const int permutations = 20;
    const double seconds = series(b, permutations, threads, true);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pointwise anova, %d x %d maps, %d subjects x 2 x 2, %d bins, %d permutations, "
                "%d threads: %.2f s, %.1f ms per permutation and bin\n",
                kRows, kColumns, kSubjects, kBins, permutations, threads > 0 ? threads : cores,
                seconds, seconds * 1000.0 / (permutations * kBins));
    std::printf("peak memory: %.0f MB (input %.0f MB of floats)\n", usage.ru_maxrss / 1024.0,
                static_cast<double>(kBins) * kSubjects * kCells * kRows * kColumns * 4 / 1e6);
    return 0;
  }

  std::printf("pointwise anova, %d x %d maps, %d subjects x 2 x 2, F maps of 3 effects per run\n",
              kRows, kColumns, kSubjects);
  // The observed run with its files, taken off every series' time: the best of three, so that
  // its noise does not reach the figures per permutation of the short series.
  double observed = series(b, 1, 1);
  for (int r = 0; r < 2; ++r)
    observed = std::min(observed, series(b, 1, 1));
  std::printf("observed run with files: %.1f ms\n", observed * 1000.0);
  std::printf("observed map with p: %.1f ms\n", observedMap(b));
  if (observedOnly)
    return 0;
  for (const int permutations : {100, 1000, 2000}) {
    if (onlyCount > 0 && permutations != 100)
      break;
    if (!oneThread)
      break;
    const int count = onlyCount > 0 ? onlyCount : permutations;
    const double cpuBefore = processorSeconds();
    const double seconds = series(b, count, 1);
    const double cpu = processorSeconds() - cpuBefore;
    std::printf("1 thread, %d permutations: %.2f ms per permutation (%.2f s; %.2f s of processor "
                "time)\n",
                count, (seconds - observed) * 1000.0 / (count - 1), seconds, cpu);
  }
  if (!allCores)
    return 0;
  const int all = threads > 0 ? threads : cores;
  // The processor time the series takes is the figure a loaded machine does not change: on `all`
  // idle cores the series would take about its share of it.
  const double cpuBefore = processorSeconds();
  const double seconds = series(b, 1000, all);
  const double cpu = processorSeconds() - cpuBefore;
  std::printf("all cores (%d threads), 1000 permutations: %.3f s, %.2f ms per permutation, "
              "%.2f s of processor time (%.3f s per core)\n",
              all, seconds, (seconds - observed) * 1000.0 / 999, cpu, cpu / all);
  return 0;
}
