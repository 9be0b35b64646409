// Elliptic design and complex zero-phase filtering costs: the order estimate and the design the
// filter dialogs run for a band-pass, and a forward-backward pass of a complex order-4 filter over
// a million samples.
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/complexfiltering.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_EllipOrderAndBandPassDesign(benchmark::State& state) {
  for (auto _ : state) {
    Vector_d wn;
    const int n =
        vornaMath::EllipOrder(&wn, Vector_d{0.2, 0.3}, Vector_d{0.15, 0.35}, 0.5, 60.0, "z");
    Vector_d a;
    benchmark::DoNotOptimize(vornaMath::Elliptic(&a, n, 0.5, 60.0, wn, 2));
  }
}
BENCHMARK(BM_EllipOrderAndBandPassDesign);

void BM_CFBFilterMOrder4Million(benchmark::State& state) {
  const arma::uword n = 1000000;
  Vector_c x(n);
  for (arma::uword i = 0; i < n; ++i)
    x(i) = std::polar(1.0, 0.01 * static_cast<double>(i)) + 0.1 * std::sin(0.3 * i);
  Vector_d a;
  const Vector_d b = vornaMath::Elliptic(&a, 4, 0.5, 40.0, Vector_d{0.2}, 1);
  const Vector_c bc = arma::conv_to<Vector_c>::from(b);
  const Vector_c ac = arma::conv_to<Vector_c>::from(a);
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::CFBFilterM(bc, ac, x));
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}
BENCHMARK(BM_CFBFilterMOrder4Million);

} // namespace
