// Decomposition of a synthetic 30-minute skin-conductance recording at 1 kHz (tonic drift, 200
// Bateman responses, noise): the continuous driver (downsampled analysis), the continuous
// re-application at the full rate, and the discrete driver and re-application. The discrete
// re-application keeps every impulse's component and running sum at full length (impulses x
// samples x 16 bytes: about 25 GB for the whole recording), so it is timed on stretches of 1,
// 2, 4 and 8 minutes and, with --full, on the whole recording; --discrete-only skips the
// continuous steps. Prints seconds per step; --long-division adds, for each stretch, the
// re-application's long division timed windowed against direct.

#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadiscrete.h"
#include "eda/edakernels.h"
#include "eda/edaoptimize.h"
#include "system/debugoutput.h"

#include "system/allocationpolicy.h"

#include <armadillo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 1000.0;     // Hz
constexpr double kDuration = 1800.0; // s
constexpr int kResponses = 200;

struct Signal {
  arma::Col<double> time, data;
};

Signal makeSignal() {
  const arma::uword n = static_cast<arma::uword>(kDuration * kRate);
  Signal s;
  s.time = arma::regspace<arma::Col<double>>(0, static_cast<double>(n) - 1) / kRate;
  // Slow tonic drift: a rise of 1 µS over the recording with a 10-minute wave on top.
  s.data = 3.0 + s.time / kDuration + 0.3 * arma::sin(2.0 * arma::datum::pi * s.time / 600.0);
  std::mt19937_64 gen(21);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double spacing = (kDuration - 20.0) / kResponses;
  for (int i = 0; i < kResponses; ++i) {
    const double onset = std::round((5.0 + spacing * (i + 0.8 * unit(gen))) * kRate) / kRate;
    s.data += EdaDecomp::Bateman(s.time, onset, 0.1 + 0.9 * unit(gen), 1.0, 3.75);
  }
  std::normal_distribution<double> noise(0.0, 0.005);
  for (double& v : s.data)
    v += noise(gen);
  return s;
}

EdaDecomp::EdaDecompDataset datasetFor(const arma::Col<double>& time,
                                       const arma::Col<double>& data) {
  EdaDecomp::EdaDecompDataset ds;
  ds.time = time;
  ds.data = data;
  ds.sampleRate = kRate;
  ds.dataMinimum = data.min();
  ds.dataMaximum = data.max();
  ds.measurementError = std::sqrt(0.5 * arma::mean(arma::square(arma::diff(data))));
  ds.dist0 = 0.0;
  return ds;
}

template <class F> double seconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time of this thread: on a shared machine closer to the one-core cost than the wall
// clock.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The re-application's long division (its tonic-free signal with the fade-in, by its kernel),
// windowed and direct in alternation, three rounds each: minimum and median processor seconds,
// and whether both give the same quotient and remainder.
void longDivisions(const EdaDecomp::EdaDecompDataset& ds, double minutes) {
  const arma::Col<double> a = arma::join_cols(ds.prefixData, ds.detrendedData + ds.dist0);
  const arma::Col<double>& b = ds.kernel;
  std::vector<double> windowed, direct;
  bool same = true;
  for (int round = 0; round < 3; ++round) {
    arma::Col<double> r1, r2, q1, q2;
    double t0 = threadSeconds();
    q1 = EdaDecomp::LongDiv(&r1, a, b);
    windowed.push_back(threadSeconds() - t0);
    t0 = threadSeconds();
    q2 = EdaDecomp::detail::LongDivDirect(&r2, a, b);
    direct.push_back(threadSeconds() - t0);
    same = same && arma::all(q1 == q2) && arma::all(r1 == r2);
  }
  std::sort(windowed.begin(), windowed.end());
  std::sort(direct.begin(), direct.end());
  std::printf("long division, %.0f min (%llu samples): windowed min %.3f med %.3f s, direct min "
              "%.3f med %.3f s (processor time), equal: %s\n",
              minutes, static_cast<unsigned long long>(a.n_elem), windowed[0], windowed[1],
              direct[0], direct[1], same ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  bool full = false, discreteOnly = false, longDivision = false;
  for (int a = 1; a < argc; ++a) {
    full = full || std::strcmp(argv[a], "--full") == 0;
    discreteOnly = discreteOnly || std::strcmp(argv[a], "--discrete-only") == 0;
    longDivision = longDivision || std::strcmp(argv[a], "--long-division") == 0;
  }
  const Signal s = makeSignal();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("signal: %llu samples at %.0f Hz, %d responses\n",
              static_cast<unsigned long long>(s.data.n_elem), kRate, kResponses);

  vornaIo::vornaString message;
  if (!discreteOnly) {
    EdaDecomp::EdaDecompDataset ds = datasetFor(s.time, s.data);
    const double tDriver =
        seconds([&] { EdaDecomp::ContinuousDecompositionAnalysis(&message, &ds, 0); });
    const arma::uword analysed = ds.data.n_elem;
    // The search over the time constants from all eight start points, on the analysed signal.
    EdaDecomp::EdaDecompDeconvOptimizeHistory history;
    arma::Col<double> tau;
    double tOptimize;
    {
      vornaSys::DebugCapture quiet; // the search writes a line per step
      tOptimize = seconds([&] {
        tau = EdaDecomp::DeconvOptimize(&history, &ds, ds.continuousStartTau, 8, "sdeco");
      });
    }
    arma::Col<double> evaluated;
    EdaDecomp::SDeconvolutionAnalysis(&evaluated, &ds, tau, true);
    const double tApply = seconds([&] { EdaDecomp::DeconvApplyContinuous(&ds); });
    std::printf("continuous: driver %.3f s (%llu samples at %.1f Hz), optimisation (8 runs) %.3f s "
                "to tau = (%.3f, %.3f), re-application %.3f s, total %.3f s; %llu responses, "
                "kernel %llu samples\n",
                tDriver, static_cast<unsigned long long>(analysed),
                ds.inputSampleRate * static_cast<double>(analysed) /
                    static_cast<double>(ds.inputData.n_elem),
                tOptimize, ds.continuousTau(0), ds.continuousTau(1), tApply,
                tDriver + tOptimize + tApply, static_cast<unsigned long long>(ds.onsetTimes.n_elem),
                static_cast<unsigned long long>(ds.kernel.n_elem));
  }
  {
    EdaDecomp::EdaDecompDataset ds = datasetFor(s.time, s.data);
    const double tDriver =
        seconds([&] { EdaDecomp::DiscreteDecompositionAnalysis(&message, &ds, 0); });
    std::printf("discrete: driver %.3f s (%llu samples)\n", tDriver,
                static_cast<unsigned long long>(ds.data.n_elem));
    for (double minutes : {1.0, 2.0, 4.0, 8.0}) {
      const arma::uword n = static_cast<arma::uword>(minutes * 60.0 * kRate);
      EdaDecomp::EdaDecompDataset part = datasetFor(s.time.head(n), s.data.head(n));
      part.inputData = part.data;
      part.inputTime = part.time;
      part.inputSampleRate = kRate;
      const double t = seconds([&] { EdaDecomp::DeconvApplyDiscrete(&part); });
      std::printf("discrete re-application, %.0f min at full rate: %.3f s (%llu impulses)\n",
                  minutes, t, static_cast<unsigned long long>(part.onsetTimes.n_elem));
      if (longDivision)
        longDivisions(part, minutes);
    }
    if (full) {
      const double t = seconds([&] { EdaDecomp::DeconvApplyDiscrete(&ds); });
      std::printf("discrete re-application, 30 min at full rate: %.3f s\n", t);
    }
  }
  return 0;
}
