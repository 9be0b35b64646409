// Median of a long column, and column/row reductions of a channels x samples matrix against the
// plain armadillo expression in the same run. The matrix has 256 rows and 10^5 columns by
// default; pass --full for the 256 x 10^6 case (2 GB of doubles).

#include "matrix/matrixreductions.h"
#include "matrix/reductions.h"

#include "system/allocationpolicy.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

using namespace vornaMatrix;

// Not const because --full raises it. It has to be final before the first call of channels(),
// which builds its matrix once with the value found then.
arma::uword gColumns = 100000;
const arma::uword kRows = 256;

// A million normal values from a fixed seed, built on the first call and shared afterwards. The
// benchmarks call this ahead of their loop, so the filling is not timed.
const Vector_d& longColumn() {
  static const Vector_d x = [] {
    std::mt19937_64 gen(1);
    std::normal_distribution<double> d(0.0, 1.0);
    Vector_d v(1000000);
    for (double& e : v)
      e = d(gen);
    return v;
  }();
  return x;
}

// The matrix shared by the column and row benchmarks, about 205 MB at 256 x 100,000 doubles. It is
// handed out as a mutable reference, so a benchmark must leave it unchanged or the later ones
// measure other data.
Matrix_d& channels() {
  static Matrix_d m = [] {
    std::mt19937_64 gen(2);
    std::uniform_real_distribution<double> d(-100.0, 100.0);
    Matrix_d x(kRows, gColumns);
    for (double& e : x)
      e = d(gen);
    return x;
  }();
  return m;
}

void reportSize(benchmark::State& state) {
  state.counters["rows"] = static_cast<double>(kRows);
  state.counters["cols"] = static_cast<double>(gColumns);
}

void BM_median_d(benchmark::State& state) {
  const Vector_d& x = longColumn();
  for (auto _ : state)
    benchmark::DoNotOptimize(median_d(x));
}

void BM_sort_d_withPermutation(benchmark::State& state) {
  const Vector_d& x = longColumn();
  // Declared outside the loop, so each call receives the vector as the previous one left it.
  std::vector<int> perm;
  for (auto _ : state)
    benchmark::DoNotOptimize(sort_d(&perm, x, false));
}

void BM_mean_d_perColumn(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state)
    benchmark::DoNotOptimize(mean_d(m, 1));
  reportSize(state);
}

void BM_arma_mean_perColumn(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state) {
    // Assigning to a matrix forces the evaluation: Armadillo's mean returns a delayed expression,
    // which would otherwise cost next to nothing. Its dimension 0 means one value per column, the
    // counterpart of mean_d's 1.
    Matrix_d r = arma::mean(m, 0);
    benchmark::DoNotOptimize(r.memptr());
  }
  reportSize(state);
}

// The matrix is a named object, so this time includes the copy that BM_matrixCopy measures alone.
void BM_sum_d_perColumn(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state)
    benchmark::DoNotOptimize(sum_d(m, 1));
  reportSize(state);
}

void BM_arma_sum_perColumn(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state) {
    Matrix_d r = arma::sum(m, 0);
    benchmark::DoNotOptimize(r.memptr());
  }
  reportSize(state);
}

// sum_d takes its matrix by value: this is the copy every call with a named matrix pays.
void BM_matrixCopy(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state) {
    Matrix_d copy = m;
    benchmark::DoNotOptimize(copy.memptr());
  }
  reportSize(state);
}

// Storage is column by column, so neighbours within a row lie 256 doubles (2048 bytes) apart. A
// row reduction therefore depends on the order of traversal far more than a column reduction does.
void BM_sum_d_perRow(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state)
    benchmark::DoNotOptimize(sum_d(m, 2));
  reportSize(state);
}

void BM_arma_sum_perRow(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state) {
    Matrix_d r = arma::sum(m, 1);
    benchmark::DoNotOptimize(r.memptr());
  }
  reportSize(state);
}

// The program's form: one deviation per channel (row), divided by N - 1.
void BM_stddev_d_perRow(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state)
    benchmark::DoNotOptimize(stddev_d(m, 1, 0));
  reportSize(state);
}

void BM_arma_stddev_perRow(benchmark::State& state) {
  Matrix_d& m = channels();
  for (auto _ : state) {
    // The 0 selects division by N - 1 and the 1 asks for one value per row, which matches the
    // stddev_d call above.
    Matrix_d r = arma::stddev(m, 0, 1);
    benchmark::DoNotOptimize(r.memptr());
  }
  reportSize(state);
}

} // namespace

// Registration happens before main, but the bodies run only from RunSpecifiedBenchmarks, after
// --full has been applied.
BENCHMARK(BM_median_d)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sort_d_withPermutation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mean_d_perColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_arma_mean_perColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sum_d_perColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_arma_sum_perColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matrixCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sum_d_perRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_arma_sum_perRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stddev_d_perRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_arma_stddev_perRow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Comes before any matrix is allocated, since both inputs are built inside the benchmarks.
  vornaSys::useRecordingAllocationPolicy();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--full") == 0) {
      gColumns = 1000000;
      // Takes --full out of the arguments before the benchmark library parses them. With {prog,
      // --full, --x} the last entry moves to index 1 and argc drops from 3 to 2.
      for (int j = i; j + 1 < argc; ++j)
        argv[j] = argv[j + 1];
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
