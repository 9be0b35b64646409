// Ordering complex values into conjugate pairs followed by the real values.
#include "stats/polynomials/cplxpair.h"

#include "core/vornafatal.h"
#include "matrix/reductions.h"

#include <cmath>
#include <vector>

namespace vornaMath {

namespace {

[[noreturn]] void cannotPair() { vornaIo::throwText("Cplxpair: complex values cannot be paired!"); }

// Pairs and real values of x[0..n) into z[0..n).
void pairColumn(const std::complex<double>* x, std::complex<double>* z, arma::uword n, double tol) {
  std::vector<std::complex<double>> w;
  std::vector<double> reals;
  for (arma::uword k = 0; k < n; ++k) {
    // The comparison includes equality, so 0 counts as real even with tol = 0, while a NaN fails
    // it and goes to the values that must pair.
    if (std::fabs(x[k].imag()) <= tol * std::abs(x[k]))
      reals.push_back(x[k].real());
    else
      w.push_back(x[k]);
  }
  const Vector_d realsSorted = vornaMatrix::sort_d(Vector_d(reals));
  // The real values take the last slots of z, which leaves the front free for the pairs written
  // from index 0.
  for (arma::uword i = 0; i < realsSorted.n_elem; ++i)
    z[n - realsSorted.n_elem + i] = std::complex<double>(realsSorted(i), 0.0);
  if (w.empty())
    return;
  if (w.size() % 2 != 0)
    cannotPair();

  std::vector<int> perm;
  Vector_d keys(w.size());
  for (size_t i = 0; i < w.size(); ++i)
    keys(i) = w[i].real();
  // Sorting only the keys and applying perm to w keeps each imaginary part with its real part.
  vornaMatrix::sort_d(&perm, keys, false);
  std::vector<std::complex<double>> sorted;
  sorted.reserve(w.size());
  for (const int i : perm)
    sorted.push_back(w[static_cast<size_t>(i)]);
  w.swap(sorted);

  for (size_t k = 0; k + 1 < w.size(); k += 2)
    if (std::fabs(w[k].real() - w[k + 1].real()) > tol * std::abs(w[k]))
      cannotPair();

  arma::uword p = 0;
  while (!w.empty()) {
    // The group of equal real part around the smallest remaining real part.
    std::vector<std::complex<double>> group, rest;
    // w is sorted and rest keeps that order, so w[0] has the smallest remaining real part. A
    // finite w[0] joins its own group, so each round shrinks w; a NaN leaves the group short and
    // throws.
    for (const auto& v : w)
      (std::fabs(v.real() - w[0].real()) <= tol * std::abs(v) ? group : rest).push_back(v);
    if (group.size() < 2)
      cannotPair();

    Vector_d imagKeys(group.size());
    for (size_t i = 0; i < group.size(); ++i)
      imagKeys(i) = group[i].imag();
    vornaMatrix::sort_d(&perm, imagKeys, false);
    std::vector<std::complex<double>> q;
    q.reserve(group.size());
    for (const int i : perm)
      q.push_back(group[static_cast<size_t>(i)]);

    const size_t g = q.size();
    // q ascends by imaginary part, so partners sit mirrored: -2, -1, 1, 2 compares -2 with 2 and
    // -1 with 1. In an odd group the middle value meets itself and fails, because its imaginary
    // part already exceeded the tolerance.
    for (size_t j = 0; j < g; ++j)
      if (std::fabs(q[j].imag() + q[g - 1 - j].imag()) > tol * std::abs(q[j]))
        cannotPair();
    // Only the upper half is walked, from the top: with g = 4 it visits j = 3 and 2 and writes 2,
    // -2, 1, -1 as imaginary parts.
    for (size_t j = g; j-- > g / 2;) {
      if (p + 2 > n)
        cannotPair();
      z[p++] = q[j];
      z[p++] = std::conj(q[j]);
    }
    w.swap(rest);
  }
}

} // namespace

Vector_d Cplxpair(Vector_d x, double /*tol*/) { return vornaMatrix::sort_d(x); }

Matrix_d Cplxpair(Matrix_d x, double /*tol*/) {
  Matrix_d out(x.n_rows, x.n_cols);
  for (arma::uword c = 0; c < x.n_cols; ++c)
    out.col(c) = vornaMatrix::sort_d(Vector_d(x.col(c)));
  return out;
}

Vector_c Cplxpair(Vector_c x, double tol) {
  if (x.is_empty())
    return x;
  Vector_c z(x.n_elem, arma::fill::zeros);
  pairColumn(x.memptr(), z.memptr(), x.n_elem, tol);
  return z;
}

Matrix_c Cplxpair(Matrix_c x, double tol) {
  if (x.is_empty())
    return x;
  Matrix_c z(x.n_rows, x.n_cols, arma::fill::zeros);
  // Each column is paired on its own, so conjugates lying in different columns do not match.
  for (arma::uword c = 0; c < x.n_cols; ++c)
    pairColumn(x.colptr(c), z.colptr(c), x.n_rows, tol);
  return z;
}

} // namespace vornaMath
