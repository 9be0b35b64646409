// Sorted distinct values, set difference and k-element combinations of double values.
//
// Distinct values and set difference sort once with the toolkit's stable O(n log n) sort and
// then make linear passes; combinations are enumerated directly in lexicographic order.

#include "matrix/sets.h"

#include "matrix/reductions.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vornaMatrix {

namespace {

// C(n, k) for 0 <= k <= n, refusing counts no matrix could hold.
arma::uword combinationCount(int n, int k) {
  unsigned __int128 count = 1;
  for (int i = 1; i <= k; ++i) {
    count = count * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
    if (count > (static_cast<unsigned __int128>(1) << 48))
      throw std::logic_error("Mat::init(): requested size is too large");
  }
  return static_cast<arma::uword>(count);
}

// Rows of every k-subset of v's positions (1 <= k <= n), lexicographic in the positions.
Matrix_d enumerateCombinations(const Vector_d& v, int kInt) {
  const arma::uword n = v.n_elem;
  const arma::uword k = static_cast<arma::uword>(kInt);
  Matrix_d out(combinationCount(static_cast<int>(n), kInt), k);
  std::vector<arma::uword> pick(k);
  for (arma::uword j = 0; j < k; ++j)
    pick[j] = j;
  for (arma::uword row = 0; row < out.n_rows; ++row) {
    for (arma::uword j = 0; j < k; ++j)
      out(row, j) = v[pick[j]];
    // Advance the rightmost position that still has room, then restart those after it.
    arma::uword j = k;
    while (j > 0 && pick[j - 1] == n - k + (j - 1))
      --j;
    if (j == 0)
      break;
    ++pick[j - 1];
    for (arma::uword t = j; t < k; ++t)
      pick[t] = pick[t - 1] + 1;
  }
  return out;
}

} // namespace

Vector_d unique_d(const Vector_d& x) {
  if (x.n_elem < 2)
    return x;
  const Vector_d s = sort_d(x);
  const arma::uword n = s.n_elem;
  std::vector<double> kept;
  kept.reserve(n);
  // NaN != NaN, so every NaN survives on its own.
  for (arma::uword i = 0; i + 1 < n; ++i)
    if (s[i + 1] != s[i])
      kept.push_back(s[i]);
  kept.push_back(s[n - 1]);
  return Vector_d(kept);
}

Vector_d unique_d(const Matrix_d& m) { return unique_d(Vector_d(arma::vectorise(m))); }

Vector_d setdiff_d(const Vector_d& a, const Vector_d& b) {
  const Vector_d ua = unique_d(a);
  const Vector_d ub = unique_d(b);
  // ub ascends with its NaNs at the end; those never match anything.
  arma::uword numbers = 0;
  while (numbers < ub.n_elem && !std::isnan(ub[numbers]))
    ++numbers;
  std::vector<double> out;
  arma::uword j = 0;
  for (const double v : ua) {
    if (!std::isnan(v)) {
      while (j < numbers && ub[j] < v)
        ++j;
      if (j < numbers && ub[j] == v)
        continue;
    }
    out.push_back(v);
  }
  return Vector_d(out);
}

Matrix_d combs(Vector_d v, int k) {
  const int n = static_cast<int>(v.n_elem);
  if (k == n)
    return v.t();
  if (k < 1 || k > n)
    return Matrix_d();
  return enumerateCombinations(v, k);
}

Matrix_d nchoosek(Vector_d v, int k) {
  const int n = static_cast<int>(v.n_elem);
  if (k == n)
    return v.t();
  // Leaving out one element of a single one leaves one empty combination row.
  if (n == 1 && k == 0)
    return Matrix_d(1, 0);
  if (k < 1 || k > n)
    return Matrix_d();
  return enumerateCombinations(v, k);
}

} // namespace vornaMatrix
