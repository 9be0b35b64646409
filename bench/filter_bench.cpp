// The filter kernels over a long recording: 10^7 samples (one channel of 5.5 hours at 500 Hz)
// through order-8 recursive and FIR filters. Compare with bench/lfilter_reference.py, which times
// scipy.signal.lfilter on the same task.
#include "fdm/fdm.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kSamples = 10'000'000;
// An order of 8 means nine coefficients per polynomial and eight delay values in z.
constexpr int kOrder = 8;

// Butterworth low-pass, order 8, cut-off 0.2 of Nyquist; a[0] = 1.
const double kButterB[kOrder + 1] = {
    2.3959644103776194e-05, 0.00019167715283020955, 0.0006708700349057334,
    0.0013417400698114668,  0.0016771750872643335,  0.0013417400698114668,
    0.0006708700349057334,  0.00019167715283020955, 2.3959644103776194e-05};
// The coefficients sum to about 0.0061337, as do those of kButterB (256 times its first one), so
// the gain at zero frequency is 1.
const double kButterA[kOrder + 1] = {1.0,
                                     -4.784514894995809,
                                     10.445041065534664,
                                     -13.45771989024155,
                                     11.129331039163972,
                                     -6.0252603972976475,
                                     2.0792738030118763,
                                     -0.417217156989782,
                                     0.037200100704845224};

// Windowed-sinc low-pass, 9 taps, cut-off 0.2 of Nyquist.
const double kFirB[kOrder + 1] = {0.005069883484836012, 0.029358162747516202, 0.11074379126579674,
                                  0.21934068090549638,  0.27097496319270925,  0.21934068090549638,
                                  0.11074379126579674,  0.029358162747516202, 0.005069883484836012};

// Built on the first call and then shared, so the filters run on identical input. Each benchmark
// calls it before its timed loop, which keeps the generation out of the figures; the fixed seed
// repeats the data from run to run.
const std::vector<double>& noise() {
  static const std::vector<double> x = [] {
    std::mt19937_64 gen(20240611);
    std::normal_distribution<double> dist;
    std::vector<double> v(kSamples);
    for (double& e : v)
      e = dist(gen);
    return v;
  }();
  return x;
}

void IirOrder8(benchmark::State& state) {
  const std::vector<double>& x = noise();
  // The vector is zero-filled here, so its memory is already touched before timing starts.
  std::vector<double> y(kSamples);
  for (auto _ : state) {
    // A fresh zero state for each pass; a carried-over state would make a pass depend on the one
    // before.
    double z[kOrder] = {};
    // The denominator goes before the numerator. Both are plain double pointers, so swapping them
    // would still compile.
    fdm_filterx(x.data(), kSamples, 1, kButterA, kButterB, kOrder, z, y.data());
    benchmark::DoNotOptimize(y.data());
    // Together with DoNotOptimize on the pointer, this makes the compiler treat the output as
    // read, so the stores into y cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

// Input, coefficients and zero start state match IirOrder8, so the two times can be compared
// directly.
void IirOrder8Reverse(benchmark::State& state) {
  const std::vector<double>& x = noise();
  std::vector<double> y(kSamples);
  for (auto _ : state) {
    double z[kOrder] = {};
    fdm_filterxr(x.data(), kSamples, 1, kButterA, kButterB, kOrder, z, y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void FirOrder8(benchmark::State& state) {
  const std::vector<double>& x = noise();
  std::vector<double> y(kSamples);
  for (auto _ : state) {
    double z[kOrder] = {};
    // No denominator is passed; the nine taps sum to 1, so a constant input keeps its level once z
    // has filled.
    fdm_filterxfir(x.data(), kSamples, 1, kFirB, kOrder, z, y.data(), -1);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

} // namespace

BENCHMARK(IirOrder8)->Unit(benchmark::kMillisecond);
BENCHMARK(IirOrder8Reverse)->Unit(benchmark::kMillisecond);
BENCHMARK(FirOrder8)->Unit(benchmark::kMillisecond);
