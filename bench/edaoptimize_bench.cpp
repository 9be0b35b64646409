// Automatic optimisation of the EDA time constants on a 30-minute recording at 16 Hz (tonic drift,
// Bateman responses with time constants 0.7 s and 5 s, noise): the continuous decomposition as
// stage 2 runs it, then the optimisation of stage 3 with the study's default start lists and two
// runs, for the continuous and the discrete method. Prints seconds, evaluations and results.

#include "analysis/analysisjobdispatcher.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadecompdeconvoptimizehistory.h"
#include "eda/edadiscrete.h"
#include "synthetic_eda.h"
#include "system/allocationpolicy.h"

#include <QtCore/QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// With the duration below this makes 1800 x 16 = 28,800 sample periods.
constexpr double kRate = 16.0;       // Hz
constexpr double kDuration = 1800.0; // s

// Wall time on the steady clock, so a change of the system time during a long run cannot distort a
// result.
double seconds(const std::chrono::steady_clock::time_point& from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QCoreApplication app(argc, argv);
  // Line buffering shows each result as soon as its line ends, even when the output goes to a pipe
  // or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const edaTest::Recording rec =
      edaTest::makeRecording(kDuration, kRate, 15.0, 0.7, 5.0, 0.0005, 0.002, 21);
  std::printf("signal: %llu samples at %.0f Hz, %zu responses\n",
              static_cast<unsigned long long>(rec.data.n_elem), kRate, rec.responses.size());

  // Declared before the job and the thread that are bound to it, so it is destroyed after both.
  GuiTaskChannel channel;
  AnalysisJob job;
  QVornaDataProcessing::bindTaskChannel(job, channel);
  QVornaDataProcessing::QVornaAnalysisThread thread;
  thread.setJob(job);
  // The engine's predefined settings: the study's default start lists.
  const QVornaData::QVornaDef& def = thread.studyDefinition;
  // The optimisation is called directly on this thread object, which is never started, so the
  // start lists are filled in by hand here.
  thread.edaOptimization.startTau1SDeco = def.EDA_OptimizationAutomaticStartTau1ListSDeco;
  thread.edaOptimization.startTau2SDeco = def.EDA_OptimizationAutomaticStartTau2ListSDeco;
  thread.edaOptimization.startTau1NNDeco = def.EDA_OptimizationAutomaticStartTau1ListNNDeco;
  thread.edaOptimization.startTau2NNDeco = def.EDA_OptimizationAutomaticStartTau2ListNNDeco;

  // Each method gets a fresh dataset from the same recording, so the discrete pass does not start
  // from what the continuous one left in its own.
  for (const bool discrete : {false, true}) {
    EdaDecomp::EdaDecompDataset ds = edaTest::datasetFor(rec, kRate);
    vornaIo::vornaString message;
    auto t0 = std::chrono::steady_clock::now();
    const arma::vec x0 = discrete ? EdaDecomp::DiscreteDecompositionAnalysis(&message, &ds, 0)
                                  : EdaDecomp::ContinuousDecompositionAnalysis(&message, &ds, 0);
    const double tDecompose = seconds(t0);
    long evaluations = 0;
    const auto analysis =
        discrete ? &EdaDecomp::DeconvolutionAnalysis : &EdaDecomp::SDeconvolutionAnalysis;
    // Counts the calls and passes arguments and result through unchanged. It captures the counter
    // and the function pointer by reference, so it must not outlive this pass of the loop.
    const QVornaDataProcessing::QVornaAnalysisThread::EdaObjective counted =
        [&](arma::vec* out, EdaDecomp::EdaDecompDataset* d, const arma::vec& p, bool flag) {
          ++evaluations;
          return analysis(out, d, p, flag);
        };
    EdaDecomp::EdaDecompDeconvOptimizeHistory history;
    bool canceled = false;
    // Restarted here so that the decomposition, already held in tDecompose, is not counted again.
    t0 = std::chrono::steady_clock::now();
    // Starts from the time constants the decomposition returned and works on the same dataset.
    const arma::vec x = thread.optimizeEdaTau(history, &ds, x0, 2,
                                              vornaIo::vornaString(discrete ? "nndeco" : "sdeco"),
                                              canceled, counted);
    const double tOptimize = seconds(t0);
    // The report reads x(0) and x(1), so a shorter result ends the program here, before any
    // remaining method runs.
    if (canceled || x.n_elem < 2) {
      std::printf("the optimisation did not finish\n");
      return EXIT_FAILURE;
    }
    // The time per evaluation is the whole optimisation divided by the calls, search overhead
    // included: 3 s over 600 calls would print 5.0 ms.
    std::printf("%s: decomposition %.3f s (%llu samples analysed), optimisation (2 runs) %.3f s, "
                "%ld evaluations (%.1f ms each), tau (%.3f, %.3f) -> (%.3f, %.3f)\n",
                discrete ? "discrete" : "continuous", tDecompose,
                static_cast<unsigned long long>(ds.data.n_elem), tOptimize, evaluations,
                1000.0 * tOptimize / static_cast<double>(evaluations), x0(0), x0(1), x(0), x(1));
    channel.logLines.clear();
  }
  return EXIT_SUCCESS;
}
