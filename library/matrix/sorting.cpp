// Sorting and order statistics of columns. The sorts order (key, input position) pairs, which
// makes them stable without a stable algorithm's buffer; NaN keys form one class placed after
// every number ascending and before every number descending.

#include "matrix/matrixreductions.h"
#include "matrix/reductions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornaMatrix {

namespace {

template <typename K> struct Keyed {
  K key;
  int pos;
};

template <typename K> bool ascending(const Keyed<K>& a, const Keyed<K>& b) {
  return a.key < b.key || (a.key == b.key && a.pos < b.pos);
}

template <typename K> bool descending(const Keyed<K>& a, const Keyed<K>& b) {
  return a.key > b.key || (a.key == b.key && a.pos < b.pos);
}

// Sorted (key, position) pairs of the keys taken from p[0..n) by `keyOf`. NaN keys are set apart
// first, in input order, so the comparisons only ever see numbers.
template <typename K, typename Elem, typename KeyOf>
std::vector<Keyed<K>> order(const Elem* p, int n, bool descend, KeyOf keyOf) {
  std::vector<Keyed<K>> numbers, nans;
  numbers.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const K key = keyOf(p[i]);
    (std::isnan(key) ? nans : numbers).push_back({key, i});
  }
  if (descend) {
    std::sort(numbers.begin(), numbers.end(), descending<K>);
    nans.insert(nans.end(), numbers.begin(), numbers.end());
    return nans;
  }
  std::sort(numbers.begin(), numbers.end(), ascending<K>);
  numbers.insert(numbers.end(), nans.begin(), nans.end());
  return numbers;
}

template <typename Elem> Elem identityKey(Elem v) { return v; }

// Ascending sort of x[0..n) into out[0..n).
void sortColumn(const double* x, double* out, int n) {
  const auto keyed = order<double>(x, n, false, identityKey<double>);
  for (int i = 0; i < n; ++i)
    out[i] = keyed[i].key;
}

} // namespace

Vector_d sort_d(const Vector_d& x) {
  Vector_d out(x.n_elem);
  sortColumn(x.memptr(), out.memptr(), static_cast<int>(x.n_elem));
  return out;
}

Vector_d sort_d(std::vector<int>* perm, const Vector_d& x, bool descending) {
  perm->clear();
  const auto keyed =
      order<double>(x.memptr(), static_cast<int>(x.n_elem), descending, identityKey<double>);
  Vector_d out(x.n_elem);
  perm->reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    out[i] = keyed[i].key;
    perm->push_back(keyed[i].pos);
  }
  return out;
}

Vector_f sort_f(std::vector<int>* perm, const Vector_f& x) {
  const auto keyed =
      order<float>(x.memptr(), static_cast<int>(x.n_elem), false, identityKey<float>);
  Vector_f out(x.n_elem);
  perm->reserve(perm->size() + keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    out[i] = keyed[i].key;
    perm->push_back(keyed[i].pos);
  }
  return out;
}

Vector_c sort_c(const Vector_c& x) {
  const auto keyed = order<double>(x.memptr(), static_cast<int>(x.n_elem), false,
                                   [](const std::complex<double>& z) { return z.real(); });
  Vector_c out(x.n_elem);
  for (size_t i = 0; i < keyed.size(); ++i)
    out[i] = x[keyed[i].pos];
  return out;
}

Matrix_d sort_d(Matrix_d& m) {
  Matrix_d out(m.n_rows, m.n_cols);
  const int nr = static_cast<int>(m.n_rows);
  for (arma::uword c = 0; c < m.n_cols; ++c)
    sortColumn(m.colptr(c), out.colptr(c), nr);
  return out;
}

// The median of data holding NaN is NaN, as for the mean; ordering NaN last would otherwise
// pick a number from the upper half. Selection gives the same middle values a full sort would.
double median_d(const Vector_d& x) {
  const int n = static_cast<int>(x.n_elem);
  if (n < 1 || x.has_nan())
    return std::numeric_limits<double>::quiet_NaN();
  std::vector<double> work(x.begin(), x.end());
  const auto mid = work.begin() + n / 2;
  std::nth_element(work.begin(), mid, work.end());
  if (n % 2 == 1)
    return *mid;
  const double below = *std::max_element(work.begin(), mid);
  return (below + *mid) * 0.5;
}

float median_f(Vector_f& x) { return arma::median(x); }

} // namespace vornaMatrix
