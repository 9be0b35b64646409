// The library's FFT on trace-window sizes: the data trace pads windows of up to 100,001 samples
// to 131,072 points. Compare with bench/fft_numpy_timing.py on the same length.
#include "dsp/spectral/fft.h"

#include <benchmark/benchmark.h>

namespace {

Vector_d signal(arma::uword n) {
  arma::arma_rng::set_seed(11);
  return Vector_d(n, arma::fill::randn);
}

void OwnFft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Vector_d x = signal(n);
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::fft(x, n, true));
  state.SetItemsProcessed(state.iterations() * n);
}
// 131072 = 2^17; 100001 = 11 * 9091 (not a power of two).
BENCHMARK(OwnFft)->Arg(131072)->Arg(100001)->Arg(4096)->Unit(benchmark::kMicrosecond);

void OwnInverseFft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Vector_c X = vornaMath::fft(signal(n), n, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::ifft(X, n, true));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(OwnInverseFft)->Arg(131072)->Unit(benchmark::kMicrosecond);

} // namespace
