// Reductions of matrices along one dimension, cumulative sums, column sorts and matrix norms.
//
// Per-row reductions sweep the matrix column by column, keeping one running value per row, so
// that every pass reads contiguous memory; their per-row arithmetic is the same as a walk along
// the row.

#include "matrix/matrixreductions.h"

#include "matrix/detail/pairwisesum.h"
#include "stats/linalg/norms.h"

#include "fdm/fdm.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vornaMatrix {

namespace {

using arma::uword;

template <typename T, bool Max> constexpr T startValue() {
  return Max ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
}

template <bool Max, typename T> bool beats(T v, T best) { return Max ? v > best : v < best; }

// Strict convention. NaN never beats the running value, so it is passed over.
template <typename T, bool Max> arma::Col<T> extremes(const arma::Mat<T>& m, int dim) {
  const uword nr = m.n_rows, nc = m.n_cols;
  if (dim == 1) {
    arma::Col<T> out(nc);
    for (uword c = 0; c < nc; ++c) {
      const T* p = m.colptr(c);
      T best = startValue<T, Max>();
      for (uword r = 0; r < nr; ++r)
        if (beats<Max>(p[r], best))
          best = p[r];
      out[c] = best;
    }
    return out;
  }
  if (dim == 2) {
    arma::Col<T> out(nr);
    out.fill(startValue<T, Max>());
    T* best = out.memptr();
    for (uword c = 0; c < nc; ++c) {
      const T* p = m.colptr(c);
      for (uword r = 0; r < nr; ++r)
        if (beats<Max>(p[r], best[r]))
          best[r] = p[r];
    }
    return out;
  }
  return arma::Col<T>();
}

// Columns-or-rows sums in armadillo's even/odd accumulation order.
template <typename T> arma::Col<T> sums(const arma::Mat<T>& m, bool perColumn) {
  const uword nr = m.n_rows, nc = m.n_cols;
  if (perColumn) {
    arma::Col<T> out(nc);
    for (uword c = 0; c < nc; ++c)
      out[c] = detail::pairwiseSum(m.colptr(c), static_cast<int>(nr));
    return out;
  }
  arma::Col<T> even(nr, arma::fill::zeros);
  arma::Col<T> odd(nr, arma::fill::zeros);
  for (uword c = 0; c < nc; ++c) {
    const T* p = m.colptr(c);
    T* acc = (c % 2 == 0) ? even.memptr() : odd.memptr();
    for (uword r = 0; r < nr; ++r)
      acc[r] += p[r];
  }
  for (uword r = 0; r < nr; ++r)
    even[r] += odd[r];
  return even;
}

template <typename T> arma::Col<T> means(const arma::Mat<T>& m, int dim) {
  const bool perColumn = dim == 1;
  arma::Col<T> out = sums(m, perColumn);
  const T count = static_cast<T>(static_cast<int>(perColumn ? m.n_rows : m.n_cols));
  for (uword i = 0; i < out.n_elem; ++i)
    out[i] = out[i] / count;
  return out;
}

// Columns-or-rows median by armadillo on each contiguous column (rows via the transpose).
template <typename T> arma::Col<T> medians(const arma::Mat<T>& m, int dim) {
  if (dim == 1) {
    arma::Col<T> out(m.n_cols);
    for (uword c = 0; c < m.n_cols; ++c)
      out[c] = arma::median(m.col(c));
    return out;
  }
  const arma::Mat<T> t = m.t();
  arma::Col<T> out(t.n_cols);
  for (uword c = 0; c < t.n_cols; ++c)
    out[c] = arma::median(t.col(c));
  return out;
}

[[noreturn]] void notColumnLayout() {
  throw std::logic_error("Mat::init(): requested size is not compatible with column vector layout");
}

// Armadillo's variance of each row, bit for bit: the mean from the even/odd sum, then the
// deviations summed in pairs of columns. Rows whose mean or variance is not finite are handed to
// armadillo's robust path on a copy of the row.
Vector_d rowStddevs(const Matrix_d& m, int norm) {
  const uword nr = m.n_rows, nc = m.n_cols;
  const double n = static_cast<double>(nc);
  Vector_d mean = sums(m, false);
  mean /= n;
  Vector_d sq(nr, arma::fill::zeros);
  Vector_d dev(nr, arma::fill::zeros);
  double* s2 = sq.memptr();
  double* s3 = dev.memptr();
  const double* mu = mean.memptr();
  uword c = 0;
  for (; c + 1 < nc; c += 2) {
    const double* pi = m.colptr(c);
    const double* pj = m.colptr(c + 1);
    for (uword r = 0; r < nr; ++r) {
      const double ti = mu[r] - pi[r];
      const double tj = mu[r] - pj[r];
      s2[r] += ti * ti + tj * tj;
      s3[r] += ti + tj;
    }
  }
  if (c < nc) {
    const double* pi = m.colptr(c);
    for (uword r = 0; r < nr; ++r) {
      const double ti = mu[r] - pi[r];
      s2[r] += ti * ti;
      s3[r] += ti;
    }
  }
  const double divisor = norm == 0 ? n - 1.0 : n;
  Vector_d out(nr);
  for (uword r = 0; r < nr; ++r) {
    if (nc < 2) {
      out[r] = 0.0;
      continue;
    }
    const double var = (s2[r] - s3[r] * s3[r] / n) / divisor;
    if (std::isfinite(mu[r]) && std::isfinite(var)) {
      out[r] = std::sqrt(var);
    } else {
      const Vector_d row = m.row(r).t();
      out[r] = arma::stddev(row, static_cast<uword>(norm));
    }
  }
  return out;
}

// Sum of moduli per column, then the largest finite-or-infinite one (NaN sums are passed over).
template <typename T> double largestColumnSum(const arma::Mat<T>& m) {
  std::vector<double> moduli(m.n_rows);
  double best = std::numeric_limits<double>::lowest();
  for (uword c = 0; c < m.n_cols; ++c) {
    const T* p = m.colptr(c);
    for (uword r = 0; r < m.n_rows; ++r)
      moduli[r] = std::abs(p[r]);
    const double s = detail::pairwiseSum(moduli.data(), static_cast<int>(m.n_rows));
    if (s > best)
      best = s;
  }
  return best;
}

// The square root of the trace of m' * m, summed column by column without forming the product.
template <typename T> double frobenius(const arma::Mat<T>& m) {
  double trace = 0.0;
  for (uword c = 0; c < m.n_cols; ++c) {
    const T* p = m.colptr(c);
    double column = 0.0;
    for (uword r = 0; r < m.n_rows; ++r)
      column += std::norm(p[r]);
    trace += column;
  }
  return fdm_sqrt(trace);
}

template <typename T> double matrixNorm(arma::Mat<T>& m, int kind) {
  switch (kind) {
  case 1:
    return largestColumnSum(m);
  case 2:
    return vornaMath::MatrixNorm(std::move(m));
  case 3:
    return frobenius(m);
  default:
    return 0.0;
  }
}

} // namespace

Vector_d min_d(const Matrix_d& m, const int& dim) { return extremes<double, false>(m, dim); }
Vector_d max_d(const Matrix_d& m, const int& dim) { return extremes<double, true>(m, dim); }
Vector_f min_f(const Matrix_f& m, const int& dim) { return extremes<float, false>(m, dim); }
Vector_f max_f(const Matrix_f& m, const int& dim) { return extremes<float, true>(m, dim); }

Vector_d max_d(std::vector<int>* pos, const Matrix_d& m, const int& dim) {
  if (dim != 1 && dim != 2)
    return Vector_d();
  const uword nr = m.n_rows, nc = m.n_cols;
  const double lowest = std::numeric_limits<double>::lowest();
  if (dim == 1) {
    Vector_d out(nc);
    pos->assign(nc, 0);
    for (uword c = 0; c < nc; ++c) {
      const double* p = m.colptr(c);
      double best = lowest;
      for (uword r = 0; r < nr; ++r)
        if (p[r] > best) {
          best = p[r];
          (*pos)[c] = static_cast<int>(r);
        }
      out[c] = best;
    }
    return out;
  }
  Vector_d out(nr);
  out.fill(lowest);
  pos->assign(nr, 0);
  double* best = out.memptr();
  for (uword c = 0; c < nc; ++c) {
    const double* p = m.colptr(c);
    for (uword r = 0; r < nr; ++r)
      if (p[r] > best[r]) {
        best[r] = p[r];
        (*pos)[r] = static_cast<int>(c);
      }
  }
  return out;
}

Vector_d sum_d(const Matrix_d& m, const int& dim) { return sums(m, dim == 1); }

Vector_f sum_f(Matrix_f m, const int& dim) {
  return arma::sum(m, static_cast<uword>(static_cast<long long>(dim)));
}

Vector_d mean_d(Matrix_d& m, int dim) { return means(m, dim); }
Vector_f mean_f(Matrix_f& m, int dim) { return means(m, dim); }

Vector_d nanmean_d(const Matrix_d& m, int dim) {
  const uword nr = m.n_rows, nc = m.n_cols;
  if (dim == 1) {
    Vector_d out(nc);
    for (uword c = 0; c < nc; ++c) {
      const double* p = m.colptr(c);
      double sum = 0.0;
      int count = 0;
      for (uword r = 0; r < nr; ++r)
        if (!std::isnan(p[r])) {
          sum += p[r];
          ++count;
        }
      out[c] = sum / count;
    }
    return out;
  }
  Vector_d sum(nr, arma::fill::zeros);
  std::vector<int> count(nr, 0);
  for (uword c = 0; c < nc; ++c) {
    const double* p = m.colptr(c);
    for (uword r = 0; r < nr; ++r)
      if (!std::isnan(p[r])) {
        sum[r] += p[r];
        ++count[r];
      }
  }
  for (uword r = 0; r < nr; ++r)
    sum[r] /= count[r];
  return sum;
}

Vector_d median_d(Matrix_d& m, int dim) {
  if (m.n_rows == 0 || m.n_cols == 0)
    return Vector_d();
  return medians(m, dim);
}

Vector_f median_f(Matrix_f& m, int dim) { return medians(m, dim); }

Vector_d stddev_d(const Matrix_d& m, const int& dim, const int& norm) {
  if (norm != 0 && norm != 1)
    throw std::logic_error("stddev(): parameter 'norm_type' must be 0 or 1");
  if (dim != 0 && dim != 1)
    throw std::logic_error("stddev(): parameter 'dim' must be 0 or 1");
  if (dim == 0)
    return arma::stddev(m, static_cast<uword>(norm), 0);
  if (m.n_cols == 0) {
    if (m.n_rows > 0)
      notColumnLayout();
    return Vector_d();
  }
  return rowStddevs(m, norm);
}

Vector_f stddev_f(const Matrix_f& m, const int& dim, const int& norm) {
  if ((dim != 1 && dim != 2) || m.n_rows == 0 || m.n_cols == 0)
    return Vector_f();
  const uword normType = static_cast<uword>(static_cast<long long>(norm));
  if (dim == 1)
    return arma::stddev(m, normType, 0).t();
  return arma::stddev(Matrix_f(m.t()), normType, 0).t();
}

Matrix_d cumsum_d(const Matrix_d& m, int dim) {
  const uword nr = m.n_rows, nc = m.n_cols;
  Matrix_d out(nr, nc, arma::fill::zeros);
  if (dim == 1) {
    for (uword c = 0; c < nc; ++c) {
      const double* p = m.colptr(c);
      double* o = out.colptr(c);
      double running = 0.0;
      for (uword r = 0; r < nr; ++r) {
        running += p[r];
        o[r] = running;
      }
    }
  } else if (dim == 2) {
    for (uword c = 0; c < nc; ++c) {
      const double* p = m.colptr(c);
      const double* previous = c > 0 ? out.colptr(c - 1) : nullptr;
      double* o = out.colptr(c);
      for (uword r = 0; r < nr; ++r)
        o[r] = (previous ? previous[r] : 0.0) + p[r];
    }
  }
  return out;
}

double norm_d(Matrix_d m, int kind) { return matrixNorm(m, kind); }
double norm_c(Matrix_c m, int kind) { return matrixNorm(m, kind); }

} // namespace vornaMatrix
