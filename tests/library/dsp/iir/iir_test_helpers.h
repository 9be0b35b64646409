#pragma once
// Shared helpers of the IIR tests: evaluating systems and matching root sets, and the record
// types of iir_reference.inc (written by make_iir_reference.py).

#include "matrix/matrixtypes.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <sstream>
#include <vector>

namespace iirTest {

using cplx = std::complex<double>;

struct ButterDesign {
  int n;
  int type;
  std::vector<double> wn;
  std::vector<double> b;
  std::vector<double> a;
};

// cls: the estimate's own band class (1 low, 2 high, 3 band-stop, 4 band-pass).
struct ButterOrderCase {
  std::vector<double> wp;
  std::vector<double> ws;
  double rp;
  double rs;
  int cls;
  int order;
  std::vector<double> wn;
};

// A is n x n in column-major order.
struct StateSpaceZeros {
  int n;
  std::vector<double> a;
  std::vector<double> b;
  std::vector<double> c;
  double d;
  std::vector<cplx> zeros;
  double gain;
};

struct TfToZpk {
  std::vector<double> b;
  std::vector<double> a;
  std::vector<cplx> zeros;
  std::vector<cplx> poles;
  double gain;
};

// b is padded in front to the length of a.
struct ZpkToTf {
  std::vector<cplx> zeros;
  std::vector<cplx> poles;
  double gain;
  std::vector<double> b;
  std::vector<double> a;
};

inline arma::Col<double> col(const std::vector<double>& v) { return arma::Col<double>(v); }
inline arma::Col<cplx> ccol(const std::vector<cplx>& v) { return arma::Col<cplx>(v); }

// C (sI - A)^-1 B + D.
inline cplx evalSs(const arma::Mat<double>& A, const arma::Col<double>& B,
                   const arma::Col<double>& C, double D, cplx s) {
  if (A.n_rows == 0)
    return D;
  const arma::Mat<cplx> M =
      s * arma::eye<arma::Mat<cplx>>(A.n_rows, A.n_rows) - arma::conv_to<arma::Mat<cplx>>::from(A);
  const arma::Col<cplx> x = arma::solve(M, arma::conv_to<arma::Col<cplx>>::from(B));
  return arma::dot(arma::conv_to<arma::Col<cplx>>::from(C), x) + D;
}

// k prod(s - z) / prod(s - p).
inline cplx evalZpk(const arma::Col<cplx>& z, const arma::Col<cplx>& p, double k, cplx s) {
  cplx h = k;
  for (const cplx& v : z)
    h *= s - v;
  for (const cplx& v : p)
    h /= s - v;
  return h;
}

// sum b(k) z^-k / sum a(k) z^-k.
inline cplx evalTf(const arma::Col<double>& b, const arma::Col<double>& a, cplx z) {
  cplx nb = 0.0;
  cplx na = 0.0;
  cplx zk = 1.0;
  for (arma::uword k = 0; k < std::max(b.n_elem, a.n_elem); ++k) {
    if (k < b.n_elem)
      nb += b(k) * zk;
    if (k < a.n_elem)
      na += a(k) * zk;
    zk /= z;
  }
  return nb / na;
}

using vornaTest::sameRoots;

inline testing::AssertionResult sameVector(const arma::Col<double>& expected,
                                           const arma::Col<double>& got, double tol) {
  return vornaTest::allClose(got, expected, vornaTest::absTol(tol));
}

} // namespace iirTest
