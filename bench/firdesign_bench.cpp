// FIR design costs: the window-method design the analysis thread runs (order 250), the
// least-squares solver branch (weighted bands, order 200), the closed form of a long resampling
// filter (order 20,000) and a Hamming window of a million points.
#include "dsp/fir/fir1.h"
#include "dsp/fir/firls.h"
#include "dsp/fir/windows.h"
#include "system/debugoutput.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Fir1LowPass250(benchmark::State& state) {
  vornaSys::DebugCapture quiet; // Fir1 reports its band edges
  for (auto _ : state) {
    Vector_d den;
    benchmark::DoNotOptimize(
        vornaMath::Fir1(&den, 250, Vector_d{0.05}, 1, false, "hamming", Vector_d(), true));
    quiet.clear();
  }
}
BENCHMARK(BM_Fir1LowPass250);

void BM_FirLSWeightedSolve200(benchmark::State& state) {
  for (auto _ : state) {
    Vector_d den;
    benchmark::DoNotOptimize(vornaMath::FirLS(&den, 200, Vector_d{0, 0.3, 0.35, 1},
                                              Vector_d{1, 1, 0, 0}, Vector_d{1, 10}, ""));
  }
}
BENCHMARK(BM_FirLSWeightedSolve200);

void BM_FirLSClosedForm20000(benchmark::State& state) {
  for (auto _ : state) {
    Vector_d den;
    benchmark::DoNotOptimize(vornaMath::FirLS(&den, 20000, Vector_d{0, 0.001, 0.001, 1},
                                              Vector_d{1, 1, 0, 0}, Vector_d(), ""));
  }
}
BENCHMARK(BM_FirLSClosedForm20000);

void BM_Hamming1M(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMath::hamming(1000000));
}
BENCHMARK(BM_Hamming1M);

} // namespace
