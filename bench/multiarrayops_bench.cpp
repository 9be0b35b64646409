// Reductions of a 3-D array (64 channels x 2000 samples x 40 trials, column-major) along each
// dimension, and the selection of a long column by a list of positions. Every dimension should
// cost about the same: none of them may walk the array across its storage order.

#include "matrix/multiarrayops.h"
#include "matrix/selection.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

Matrix3d_d& cells() {
  static Matrix3d_d a = [] {
    Matrix3d_d x(boost::extents[64][2000][40], boost::fortran_storage_order());
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> d(-50.0, 50.0);
    for (std::size_t i = 0; i < x.num_elements(); ++i)
      x.data()[i] = d(gen);
    return x;
  }();
  return a;
}

void BM_sum_d(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  const Matrix3d_d& x = cells();
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::sum_d(x, dim));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells().num_elements()));
}

void BM_stddev_d(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  Matrix3d_d& x = cells();
  Matrix_d out;
  for (auto _ : state) {
    vornaMatrix::stddev_d(&out, x, dim);
    benchmark::DoNotOptimize(out.memptr());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells().num_elements()));
}

void BM_indexsum_d(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  const std::vector<int> idx{0, 3, 5, 7, 11, 13, 17, 19};
  const Matrix3d_d& x = cells();
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::indexsum_d(x, idx, dim));
}

void BM_VIndex_d(benchmark::State& state) {
  const Vector_d v = arma::regspace(0.0, 999999.0);
  std::vector<int> idx(200000);
  std::mt19937 gen(4);
  std::uniform_int_distribution<int> d(0, 999999);
  for (int& p : idx)
    p = d(gen);
  const std::vector<int>& trusted = idx;
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaMatrix::VIndex_d(v, trusted));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(idx.size()));
}

} // namespace

BENCHMARK(BM_sum_d)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stddev_d)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_indexsum_d)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VIndex_d)->Unit(benchmark::kMicrosecond);
