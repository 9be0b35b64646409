// The filter dialog's analysis calls: group delay on 2048 points for an IIR filter (section
// method) and a 251-tap FIR filter (transform method), the automatic-length impulse response,
// filter norms, and the stability test of a high-order denominator.
#include "dsp/analysis/groupdelay.h"
#include "dsp/analysis/impulseresponse.h"
#include "dsp/analysis/stability.h"
#include "stats/polynomials/polynomials.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Denominator of order 2 * pairs with poles of modulus 0.9 spread over the upper half plane.
Vector_d denominator(int pairs) {
  Vector_c poles(2 * pairs);
  for (int i = 0; i < pairs; ++i) {
    const double angle = 3.0 * (i + 1) / (pairs + 1);
    poles(2 * i) = std::polar(0.9, angle);
    poles(2 * i + 1) = std::polar(0.9, -angle);
  }
  return arma::real(vornaMath::RootsToPolynomial(poles));
}

void GroupDelayIir(benchmark::State& state) {
  const Vector_d a = denominator(4);
  const Vector_d b(a.n_elem, arma::fill::ones);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        vornaMath::FilterGroupDelay(b, a, 2048, 1000.0, Vector_d(), "default"));
}
BENCHMARK(GroupDelayIir)->Unit(benchmark::kMicrosecond);

void GroupDelayFir(benchmark::State& state) {
  arma::arma_rng::set_seed(3);
  const Vector_d b(251, arma::fill::randn);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        vornaMath::FilterGroupDelay(b, Vector_d{1.0}, 2048, 1000.0, Vector_d(), "default"));
}
BENCHMARK(GroupDelayFir)->Unit(benchmark::kMicrosecond);

void ImpulseResponseAutomatic(benchmark::State& state) {
  const Vector_d a = denominator(4);
  Vector_d t;
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::FilterImpulseResponse(&t, Vector_d{1.0}, a, -1, -1.0));
}
BENCHMARK(ImpulseResponseAutomatic)->Unit(benchmark::kMicrosecond);

void FilterNormL2AndInf(benchmark::State& state) {
  const Vector_d a = denominator(4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vornaMath::FilterNorm(Vector_d{1.0}, a, "L2", -1));
    benchmark::DoNotOptimize(vornaMath::FilterNorm(Vector_d{1.0}, a, "inf", -1));
  }
}
BENCHMARK(FilterNormL2AndInf)->Unit(benchmark::kMicrosecond);

void StabilityTest(benchmark::State& state) {
  const Vector_d a = denominator(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::SignalUtilsIsStable(a));
}
BENCHMARK(StabilityTest)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
