// Baseline correction of signals, channel matrices and wavelet layers.
#include "stats/eeg/baseline.h"

#include "matrix/arithmetic.h"

#include <cstdint>
#include <stdexcept>

namespace vornaMath {
namespace {

// The clamped 1-based interval of a signal of n samples, as 0-based positions [lo, hi].
void clampedInterval(int first, int last, int32_t n, int32_t* lo, int32_t* hi) {
  // With n = 100, the interval -5 ... 200 becomes 1 ... 100 and is stored as 0 ... 99. An interval
  // of 20 ... 10 throws, as does any interval when n is 0.
  const int32_t start = first >= 1 ? first : 1;
  const int32_t end = last <= n ? last : n;
  if (end < start)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  *lo = start - 1;
  *hi = end - 1;
}

// Rows are independent; summing column by column keeps each row's additions in sample order
// while reading the column-major storage contiguously.
template <class T, class Acc> void correctRows(arma::Mat<T>& m, int first, int last) {
  // Must come before the interval check, which could throw for a matrix that has nothing to
  // correct.
  if (static_cast<int32_t>(m.n_rows) <= 0)
    return;
  int32_t lo = 0, hi = 0;
  clampedInterval(first, last, static_cast<int32_t>(m.n_cols), &lo, &hi);
  const arma::uword rows = m.n_rows;
  std::vector<Acc> sums(rows, Acc(0));
  for (int32_t c = lo; c <= hi; ++c) {
    const T* col = m.colptr(c);
    for (arma::uword r = 0; r < rows; ++r)
      sums[r] += col[r];
  }
  const double count = static_cast<double>(hi - lo + 1);
  // All baselines are finished before the first subtraction, because the interval's own columns
  // are overwritten below.
  std::vector<T> base(rows);
  for (arma::uword r = 0; r < rows; ++r)
    base[r] = static_cast<T>(static_cast<double>(sums[r]) / count);
  for (arma::uword c = 0; c < m.n_cols; ++c) {
    T* col = m.colptr(c);
    for (arma::uword r = 0; r < rows; ++r)
      col[r] -= base[r];
  }
}

} // namespace

arma::Col<double> CalcBaseline(arma::Col<double> signal, int first, int last, bool subtract) {
  if (!subtract)
    return signal;
  int32_t lo = 0, hi = 0;
  clampedInterval(first, last, static_cast<int32_t>(signal.n_elem), &lo, &hi);
  double sum = 0.0;
  for (int32_t i = lo; i <= hi; ++i)
    sum += signal[i];
  // For the signal 1, 2, 3, 6 and the interval 1 ... 2 the base is 1.5 and the result -0.5, 0.5,
  // 1.5, 4.5. The signal was passed by value, so the caller's vector keeps its samples.
  const double base = sum / static_cast<double>(hi - lo + 1);
  signal -= base;
  return signal;
}

arma::Mat<double> CalcBaseline(arma::Mat<double> m, int first, int last, bool subtract) {
  if (subtract)
    correctRows<double, double>(m, first, last);
  return m;
}

arma::Mat<float> CalcBaseline(arma::Mat<float> m, int first, int last, bool subtract) {
  // The second template argument is the type of the running sums; changing it to double would
  // alter the low bits of the results.
  if (subtract)
    correctRows<float, float>(m, first, last);
  return m;
}

void CalcWaveBaseline(std::vector<arma::Mat<float>>& layers, int first, int last, bool scale,
                      double startFreq, double /*endFreq*/, double freqStep) {
  const int32_t count = static_cast<int32_t>(layers.size());
  for (int32_t i = 0; i < count; ++i) {
    if (scale) {
      // With startFreq 4 and freqStep 0.5, layer 2 has frequency 5 and r = 0.2, so dividing by r
      // multiplies by 5.
      const float r = static_cast<float>(1.0 / (startFreq + i * freqStep));
      layers[i] = vornaMatrix::scalardivide_f(layers[i], r);
    }
    // Runs after the scaling, so the mean is taken in scaled units. If it throws, layer i is
    // already scaled and later layers are untouched.
    layers[i] = CalcBaseline(layers[i], first, last, true);
  }
}

} // namespace vornaMath
