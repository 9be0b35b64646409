// Reductions of columns: extremes, means, sums, products, deviations, differences and norms.
#include "matrix/reductions.h"

#include "matrix/detail/pairwisesum.h"
#include "stats/linalg/norms.h"

#include "fdm/fdm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vornaMatrix {

namespace {

// Reduces columns and matrices to single numbers or derived columns. The public functions choose
// an element type and direction and hand raw storage to the helpers in the anonymous namespace:
// extreme() scans for minima and maxima, welfordStddev() serves the three deviation functions, and
// pNorm() serves both norms. No state is kept between calls. Empty input follows two paths, a
// quiet NaN or an exception, so each function decides that case before it indexes. rmssd_d depends
// on diff_d for its differences and for its failure on an empty column.
constexpr double kReductionsNaN = std::numeric_limits<double>::quiet_NaN();

// Armadillo's operator[] and colptr() do not check bounds, so callers compare sizes first and come
// here. [[noreturn]] lets them omit a return value after the call.
[[noreturn]] void reductionsOutOfBounds() {
  throw std::out_of_range("Mat::operator(): index out of bounds");
}

// Scans p[0..n) for the extreme; NaN never wins. `pos` gets the first winning position or
// stays -1.
template <typename T, bool Max> T extreme(const T* p, int n, int* pos) {
  // lowest() is needed for maxima because min() of a floating type is its smallest positive normal
  // value, which an all-negative column would never exceed.
  T best = Max ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
  int at = -1;
  // The strict comparison keeps the first of equal values and is false for NaN: for the maximum of
  // {3, NaN, 5, 5}, `at` goes 0, then 2, and stays 2.
  for (int i = 0; i < n; ++i)
    if (Max ? p[i] > best : p[i] < best) {
      best = p[i];
      at = i;
    }
  if (pos)
    *pos = at;
  return best;
}

template <bool Max> double segmentExtreme(const Vector_d& x, int s, int e) {
  const int n = static_cast<int>(x.n_elem);
  if (n < 1)
    return kReductionsNaN;
  // Clamping turns s = -2, e = 10 on four elements into 0 and 4, so the pointer and length passed
  // on stay inside the column.
  s = std::max(s, 0);
  e = std::min(e, n);
  if (s < e)
    return extreme<double, Max>(x.memptr() + s, e - s, nullptr);
  // s is already at least 0 here, so only the upper end needs a test. With five elements, s = 3
  // and e = 1 return x[3].
  if (s >= n)
    reductionsOutOfBounds();
  return x[s];
}

// Element-wise extreme shaped like a; b's element wins only when strictly beyond a's.
template <bool Max, typename Result> Result pairExtreme(const Result& a, const Result& b) {
  Result out(a.n_rows, a.n_cols);
  // An empty a returns before the size test, so any shape of b is accepted with it.
  if (a.n_elem == 0)
    return out;
  // Rows and columns are compared separately, not by element count: a 2 x 3 b has as many elements
  // as a 3 x 2 a but lacks its third row.
  if (b.n_rows < a.n_rows || b.n_cols < a.n_cols)
    reductionsOutOfBounds();
  // Going through colptr for each operand keeps rows aligned when b has more rows than a; one flat
  // index over both would drift after the first column.
  for (arma::uword c = 0; c < a.n_cols; ++c) {
    const double* pa = a.colptr(c);
    const double* pb = b.colptr(c);
    double* po = out.colptr(c);
    for (arma::uword r = 0; r < a.n_rows; ++r)
      po[r] = (Max ? pb[r] > pa[r] : pb[r] < pa[r]) ? pb[r] : pa[r];
  }
  return out;
}

// Welford's running form over p[0..n), in double; d^2 as d*d.
double welfordStddev(const double* p, int n, int norm) {
  if (n < 1)
    return kReductionsNaN;
  // m is the mean of the values seen so far and s the sum of their squared deviations from it. For
  // {1, 3, 5}, m goes 1, 2, 3 and s goes 0, 2, 8; dividing by n - 1 = 2 gives a deviation of 2.
  double m = p[0];
  double s = 0.0;
  for (int k = 2; k <= n; ++k) {
    const double d = p[k - 1] - m;
    m += d / k;
    // d was measured from the mean before this value was added, which is why the factor (k - 1) /
    // k is needed.
    s += (k - 1) * (d * d) / k;
  }
  // A single value leaves s at 0: norm 1 then gives 0, while any other norm divides 0 by 0 and
  // yields NaN.
  const double divisor = norm == 1 ? n : n - 1.0;
  return fdm_sqrt(s / divisor);
}

// The p-norm of a real or complex column: p = 2 through the overflow-safe VectorNorm, any other p
// as the p-th root of the pairwise sum of |x_i|^p.
template <class V> double pNorm(V x, int p) {
  if (p == 2)
    return vornaMath::VectorNorm(std::move(x));
  std::vector<double> powers(x.n_elem);
  // std::abs gives the modulus of a complex element, so one template covers both column types. For
  // {3, 4} and p = 3 the powers are 27 and 64, and the cube root of 91 is about 4.498.
  for (arma::uword i = 0; i < x.n_elem; ++i)
    powers[i] = std::pow(std::abs(x[i]), static_cast<double>(p));
  const double sum = detail::pairwiseSum(powers.data(), static_cast<int>(powers.size()));
  return fdm_pow(sum, 1.0 / p);
}

} // namespace

double min_d(const Vector_d& x) {
  return extreme<double, false>(x.memptr(), static_cast<int>(x.n_elem), nullptr);
}

double max_d(const Vector_d& x) {
  return extreme<double, true>(x.memptr(), static_cast<int>(x.n_elem), nullptr);
}

double min_d(int* pos, const Vector_d& x) {
  return extreme<double, false>(x.memptr(), static_cast<int>(x.n_elem), pos);
}

double max_d(int* pos, const Vector_d& x) {
  return extreme<double, true>(x.memptr(), static_cast<int>(x.n_elem), pos);
}

float min_f(const Vector_f& x) {
  return extreme<float, false>(x.memptr(), static_cast<int>(x.n_elem), nullptr);
}

float max_f(const Vector_f& x) {
  return extreme<float, true>(x.memptr(), static_cast<int>(x.n_elem), nullptr);
}

// Matrix elements lie in one contiguous block, so a single scan covers all columns.
double minall_d(const Matrix_d& m) {
  return extreme<double, false>(m.memptr(), static_cast<int>(m.n_rows * m.n_cols), nullptr);
}

double maxall_d(const Matrix_d& m) {
  return extreme<double, true>(m.memptr(), static_cast<int>(m.n_rows * m.n_cols), nullptr);
}

double segmentmin_d(const Vector_d& x, int s, int e) { return segmentExtreme<false>(x, s, e); }
double segmentmax_d(const Vector_d& x, int s, int e) { return segmentExtreme<true>(x, s, e); }

Vector_d max_d(const Vector_d& a, const Vector_d& b) { return pairExtreme<true>(a, b); }
Vector_d min_d(const Vector_d& a, const Vector_d& b) { return pairExtreme<false>(a, b); }
Matrix_d max_d(const Matrix_d& a, const Matrix_d& b) { return pairExtreme<true>(a, b); }
Matrix_d min_d(const Matrix_d& a, const Matrix_d& b) { return pairExtreme<false>(a, b); }

double mean_d(const Vector_d& x) {
  const int n = static_cast<int>(x.n_elem);
  return detail::pairwiseSum(x.memptr(), n) / n;
}

float mean_f(const Vector_f& x) {
  const int n = static_cast<int>(x.n_elem);
  return detail::pairwiseSum(x.memptr(), n) / static_cast<float>(n);
}

double prod_d(const Vector_d& x) {
  if (x.n_elem == 0)
    reductionsOutOfBounds();
  // Starting from the first element is why an empty column has to be rejected beforehand.
  double p = x[0];
  for (arma::uword i = 1; i < x.n_elem; ++i)
    p *= x[i];
  return p;
}

// std::complex multiplication recovers infinite products whose naive parts come out NaN.
std::complex<double> prod_c(const Vector_c& x) {
  if (x.n_elem == 0)
    reductionsOutOfBounds();
  std::complex<double> p = x[0];
  for (arma::uword i = 1; i < x.n_elem; ++i)
    p *= x[i];
  return p;
}

double nanmean_d(const Vector_d& x) {
  double sum = 0.0;
  int count = 0;
  for (const double v : x)
    if (!std::isnan(v)) {
      sum += v;
      ++count;
    }
  // With no valid element this is 0.0 / 0, which gives the NaN without a separate branch. {1, NaN,
  // 5} gives 6 / 2 = 3.
  return sum / count;
}

double nansum_d(const Vector_d& x) {
  double sum = 0.0;
  for (const double v : x)
    if (std::isfinite(v))
      sum += v;
  return sum;
}

// The cast selects the const overload; without it the call would resolve to this function again
// and recurse without end.
double nansum_d(Vector_d& x) { return nansum_d(static_cast<const Vector_d&>(x)); }

double stddev_d(const Vector_d& x, const int& norm) {
  return welfordStddev(x.memptr(), static_cast<int>(x.n_elem), norm);
}

float stddev_f(const Vector_f& x, const int& norm) {
  // Widening first keeps the running mean and squares in double; only the final result is rounded
  // to float.
  const std::vector<double> wide(x.begin(), x.end());
  return static_cast<float>(welfordStddev(wide.data(), static_cast<int>(wide.size()), norm));
}

double nanstddev_d(const Vector_d& x, const int& norm) {
  if (x.n_elem == 0)
    return kReductionsNaN;
  // The finite values are packed together because welfordStddev uses the position as its running
  // count. If none remain, its own n < 1 test returns NaN.
  std::vector<double> valid;
  valid.reserve(x.n_elem);
  for (const double v : x)
    if (std::isfinite(v))
      valid.push_back(v);
  return welfordStddev(valid.data(), static_cast<int>(valid.size()), norm);
}

Vector_d cumsum_d(const Vector_d& x) {
  Vector_d out(x.n_elem);
  double running = 0.0;
  for (arma::uword i = 0; i < x.n_elem; ++i) {
    // A NaN stays in the running total, so every later output is NaN too.
    running += x[i];
    out[i] = running;
  }
  return out;
}

Vector_d diff_d(const Vector_d& x, bool keepLength) {
  const int n = static_cast<int>(x.n_elem);
  // This must precede the allocation, since n - 1 would be -1 and convert to a huge unsigned size.
  if (n < 1) {
    if (keepLength)
      reductionsOutOfBounds();
    throw std::logic_error("arma::memory::acquire(): requested size is too large");
  }
  Vector_d out(keepLength ? n : n - 1);
  for (int i = 0; i + 1 < n; ++i)
    out[i] = x[i + 1] - x[i];
  if (keepLength)
    out[n - 1] = kReductionsNaN;
  return out;
}

Vector_f diff_f(const Vector_f& x) {
  const int n = static_cast<int>(x.n_elem);
  // The loop writes n - 1 elements, so the zero fill supplies the last one.
  Vector_f out(n, arma::fill::zeros);
  for (int i = 0; i + 1 < n; ++i)
    out[i] = x[i + 1] - x[i];
  return out;
}

// The standard RMSSD: the mean of the squared successive differences under the root.
double rmssd_d(const Vector_d& x) {
  const Vector_d d = diff_d(x, false);
  double sum = 0.0;
  for (const double v : d) {
    const double sq = v * v;
    if (std::isfinite(sq))
      sum += sq;
  }
  // The divisor stays n - 1 even when squares were skipped: {1, NaN, 3, 5} leaves only 4 in the
  // sum, giving sqrt(4 / 3). A single element gives 0 / 0, NaN.
  return fdm_sqrt(sum / (static_cast<double>(x.n_elem) - 1.0));
}

double rmssd_d(Vector_d& x) { return rmssd_d(static_cast<const Vector_d&>(x)); }

double norm_d(Vector_d x, int p) { return pNorm(std::move(x), p); }

double norm_c(Vector_c x, int p) { return pNorm(std::move(x), p); }

Vector_d mean_d(const std::vector<Vector_d>& list) {
  if (list.empty())
    return Vector_d();
  const arma::uword n = list.front().n_elem;
  Vector_d out(n, arma::fill::zeros);
  for (const Vector_d& v : list) {
    // Tested for each member before its elements are read, because v[i] is unchecked.
    if (v.n_elem < n)
      reductionsOutOfBounds();
    for (arma::uword i = 0; i < n; ++i)
      out[i] += v[i];
  }
  out /= static_cast<double>(list.size());
  return out;
}

Matrix_d mean_d(const std::vector<Matrix_d>& list) {
  if (list.empty())
    return Matrix_d();
  const arma::uword nr = list.front().n_rows, nc = list.front().n_cols;
  Matrix_d out(nr, nc, arma::fill::zeros);
  for (const Matrix_d& m : list) {
    // When the first matrix has no elements nothing is read, so the shapes of later members do not
    // matter.
    if (nr * nc > 0 && (m.n_rows < nr || m.n_cols < nc))
      reductionsOutOfBounds();
    for (arma::uword c = 0; c < nc; ++c) {
      const double* src = m.colptr(c);
      double* dst = out.colptr(c);
      for (arma::uword r = 0; r < nr; ++r)
        dst[r] += src[r];
    }
  }
  out /= static_cast<double>(list.size());
  return out;
}

} // namespace vornaMatrix
