// Element-wise arithmetic and threshold masks on signal-sized data: the filter, spectral and
// artefact code calls these once per channel and epoch.
#include "matrix/arithmetic.h"
#include "matrix/comparisons.h"
#include "matrix/complexarithmetic.h"

#include <benchmark/benchmark.h>

namespace {

// samples x channels, fixed seed.
Matrix_d signal(arma::uword samples, arma::uword channels) {
  // Restarting the generator on each call makes the data independent of which benchmarks ran
  // before; two calls of the same size return identical values.
  arma::arma_rng::set_seed(7);
  return Matrix_d(samples, channels, arma::fill::randn);
}

void TimesColumns(benchmark::State& state) {
  const arma::uword n = state.range(0);
  // Built before the loop, so generation is not timed. Both calls restart the seed, so b is a
  // shifted by 2.0.
  const Vector_d a = signal(n, 1), b = signal(n, 1) + 2.0;
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::times_d(a, b));
  state.SetItemsProcessed(state.iterations() * n);
}
// Columns of 65,536 and 1,048,576 doubles, 512 KiB and 8 MiB per operand.
BENCHMARK(TimesColumns)->Arg(1 << 16)->Arg(1 << 20);

void DivideMatrices(benchmark::State& state) {
  const Matrix_d a = signal(100000, 64), b = signal(100000, 64);
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::scalardivide_d(a, b));
  state.SetItemsProcessed(state.iterations() * a.n_elem);
}
BENCHMARK(DivideMatrices);

void ThresholdMask(benchmark::State& state) {
  // Standard normal values, so roughly 7% of the elements exceed 1.5 and the mask is sparse.
  const Matrix_d a = signal(100000, 64);
  for (auto _ : state)
    benchmark::DoNotOptimize(a > 1.5);
  state.SetItemsProcessed(state.iterations() * a.n_elem);
}
BENCHMARK(ThresholdMask);

void IntervalMask(benchmark::State& state) {
  // About a million ascending times in steps of 0.001; [100, 200) selects one contiguous tenth of
  // them.
  const Vector_d t = arma::regspace<Vector_d>(0, 1e-3, 1000);
  for (auto _ : state)
    benchmark::DoNotOptimize((t >= 100.0) && (t < 200.0));
  // Counts each time once, although two comparisons and their conjunction run on it.
  state.SetItemsProcessed(state.iterations() * t.n_elem);
}
BENCHMARK(IntervalMask);

void CrossSpectrumProduct(benchmark::State& state) {
  const arma::uword n = 1 << 16;
  const Vector_c x(signal(n, 1), signal(n, 1)), y(signal(n, 1) * 2.0, signal(n, 1));
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::times_c(x, y));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CrossSpectrumProduct);

} // namespace
