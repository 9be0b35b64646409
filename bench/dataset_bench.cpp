// A data set of 256 traces x 10^5 samples (Data and DataCalc per trace, avgMat and baselineMat):
// the view rebuild the EEG view runs on every change of range (calcViewMat, then updateAvgMat)
// against one plain summing pass over the same samples, and a deep copy of the data set against
// plain memcpy of its sample buffers into fresh memory.

#include "data/dataset.h"
#include "data/datatrace.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using vornaData::vornaDataSet;
using vornaData::vornaDataTrace;

const arma::uword kTraces = 256;
const arma::uword kSamples = 100000;

vornaDataSet& dataSet() {
  static vornaDataSet d = [] {
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    vornaDataSet s;
    for (arma::uword i = 0; i < kTraces; ++i) {
      auto* t = new vornaDataTrace();
      t->Data.set_size(kSamples);
      for (double& x : t->Data)
        x = u(gen);
      t->DataCalc = t->Data;
      s.dataTraces.push_back(t);
    }
    s.updateAvgMat();
    s.baselineMat = s.avgMat;
    s.calcGlobalPower();
    return s;
  }();
  return d;
}

void reportSize(benchmark::State& state, double bytesPerIteration) {
  state.counters["traces"] = static_cast<double>(kTraces);
  state.counters["samples"] = static_cast<double>(kSamples);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
}

// Reference: one pass summing every sample of the traces (what updateAvgMat reads).
void BM_ReferenceSumOverTraces(benchmark::State& state) {
  vornaDataSet& d = dataSet();
  for (auto _ : state) {
    double sum = 0.0;
    for (const vornaDataTrace* t : d.dataTraces) {
      const double* x = t->Data.memptr();
      for (arma::uword i = 0; i < kSamples; ++i)
        sum += x[i];
    }
    benchmark::DoNotOptimize(sum);
  }
  reportSize(state, 8.0 * kTraces * kSamples);
}

// Reference: the same over avgMat, one contiguous buffer.
void BM_ReferenceSumOverAvgMat(benchmark::State& state) {
  vornaDataSet& d = dataSet();
  for (auto _ : state) {
    double sum = 0.0;
    const double* x = d.avgMat.memptr();
    for (arma::uword i = 0; i < d.avgMat.n_elem; ++i)
      sum += x[i];
    benchmark::DoNotOptimize(sum);
  }
  reportSize(state, 8.0 * kTraces * kSamples);
}

// 1000 view points of 100 samples: every sample of every trace is averaged once.
void BM_CalcViewMatPlusUpdateAvgMat(benchmark::State& state) {
  vornaDataSet& d = dataSet();
  for (auto _ : state) {
    d.calcViewMat(1, 100, 1000);
    d.updateAvgMat();
    benchmark::DoNotOptimize(d.viewMat.memptr());
    benchmark::DoNotOptimize(d.avgMat.memptr());
  }
  reportSize(state, 8.0 * kTraces * kSamples);
}

// The two halves on their own.
void BM_CalcViewMat(benchmark::State& state) {
  vornaDataSet& d = dataSet();
  for (auto _ : state) {
    d.calcViewMat(1, 100, 1000);
    benchmark::DoNotOptimize(d.viewMat.memptr());
  }
  reportSize(state, 8.0 * kTraces * kSamples);
}

void BM_UpdateAvgMat(benchmark::State& state) {
  vornaDataSet& d = dataSet();
  for (auto _ : state) {
    d.updateAvgMat();
    benchmark::DoNotOptimize(d.avgMat.memptr());
  }
  reportSize(state, 8.0 * kTraces * kSamples);
}

void BM_DeepCopy(benchmark::State& state) {
  const vornaDataSet& d = dataSet();
  for (auto _ : state) {
    vornaDataSet copy(d);
    benchmark::DoNotOptimize(copy.dataTraces.data());
  }
  reportSize(state, 8.0 * 4 * kTraces * kSamples);
}

// Reference: every sample buffer of the data set copied into freshly allocated memory.
void BM_MemcpyOfTheMatrices(benchmark::State& state) {
  const vornaDataSet& d = dataSet();
  std::vector<const double*> sources;
  std::vector<std::size_t> sizes;
  for (const vornaDataTrace* t : d.dataTraces) {
    sources.push_back(t->Data.memptr());
    sizes.push_back(t->Data.n_elem * sizeof(double));
    sources.push_back(t->DataCalc.memptr());
    sizes.push_back(t->DataCalc.n_elem * sizeof(double));
  }
  sources.push_back(d.avgMat.memptr());
  sizes.push_back(d.avgMat.n_elem * sizeof(double));
  sources.push_back(d.baselineMat.memptr());
  sizes.push_back(d.baselineMat.n_elem * sizeof(double));
  std::vector<void*> targets(sources.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      targets[i] = std::malloc(sizes[i]);
      std::memcpy(targets[i], sources[i], sizes[i]);
    }
    benchmark::DoNotOptimize(targets.data());
    for (void* p : targets)
      std::free(p);
  }
  reportSize(state, 8.0 * 4 * kTraces * kSamples);
}

BENCHMARK(BM_ReferenceSumOverTraces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSumOverAvgMat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcViewMatPlusUpdateAvgMat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcViewMat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAvgMat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfTheMatrices)->Unit(benchmark::kMillisecond);

} // namespace
