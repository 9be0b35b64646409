// Infomax ICA on a synthetic 64-channel mixture of 300 s at 500 Hz (150,000 frames; 32
// Laplacian and 32 uniform sources, the data of ica_mne_timing.py): one and three
// extended-infomax steps with the reference options (default rate and block, kurtosis on 6000
// frames every block at first), then the run to convergence. Prints seconds per step; run with
// OPENBLAS_NUM_THREADS=1 and OMP_NUM_THREADS=1 for one-core figures; --threads N sets the worker
// threads of the kurtosis projection (default: the cores the process may use).

#include "analysis/qvornaanalysisthread.h"
#include "core/workerpool.h"
#include "icamixture.h"
#include "system/allocationpolicy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's processor time: on a busy machine closer to the one-core cost than the wall
// clock.
double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;
  int steps = 0;
  int restarts = 0;
  bool error = false;
  double amari = 0;
};

Run timeRun(const Matrix_d& x, const Matrix_d& mixing, int maxsteps) {
  QMutex mutex;
  QStringList lines;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  thread.logMutex = &mutex;
  thread.logLines = &lines;
  thread.icaSeed = [] { return 2026u; };
  QVornaDataProcessing::IcaOptions o;
  o.extended.set(1);
  o.maxsteps.set(maxsteps);
  Matrix_d sphere;
  Vector_d compvars, bias, signs;
  std::vector<double> lrates;
  QString message;
  Run r;
  const double start = now();
  const double cpuStart = cpuNow();
  const Matrix_d w = thread.runica(sphere, compvars, bias, signs, lrates, r.error, message, x, o);
  r.seconds = now() - start;
  r.cpuSeconds = cpuNow() - cpuStart;
  r.steps = static_cast<int>(lines.filter(QRegularExpression(QStringLiteral("^step "))).size());
  r.restarts = static_cast<int>(
      lines.filter(QRegularExpression(QStringLiteral("^Lowering learning rate"))).size());
  if (!r.error)
    r.amari = vornaTest::amariIndex(w * sphere * mixing);
  else
    std::printf("runica failed: %s\n", qPrintable(message));
  return r;
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QCoreApplication app(argc, argv);
  constexpr int kChannels = 64;
  constexpr int kFrames = 150000;
  const Matrix_d mixing = vornaTest::icaMixing(kChannels, 64001);
  const Matrix_d x = mixing * vornaTest::icaSources(kChannels, kChannels / 2, kFrames, 6400);
  bool quick = false;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--steps-only")
      quick = true;
    else if (std::string(argv[a]) == "--threads" && a + 1 < argc)
      vornaIo::setWorkerThreads(std::atoi(argv[++a]));
  }
  std::printf("threads: %d\n", vornaIo::workerThreads());

  // A step's cost without the centring, sphering and ranking around the training: the
  // difference between three steps and one.
  const Run one = timeRun(x, mixing, 1);
  const Run three = timeRun(x, mixing, 3);
  std::printf("runica, 64 ch x %d frames: 1 step %.2f s, 3 steps %.2f s wall (incl. centring, "
              "sphering, ranking); per step %.2f s wall, %.2f s processor time\n",
              kFrames, one.seconds, three.seconds, (three.seconds - one.seconds) / 2,
              (three.cpuSeconds - one.cpuSeconds) / 2);
  if (quick)
    return 0;
  const Run full = timeRun(x, mixing, 512);
  std::printf("runica to convergence: %d steps, %d restarts, %.1f s wall (%.2f s per step), %.1f s "
              "processor time, Amari index %.4f\n",
              full.steps, full.restarts, full.seconds, full.seconds / std::max(full.steps, 1),
              full.cpuSeconds, full.amari);
  return 0;
}
