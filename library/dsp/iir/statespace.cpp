// State-space realisations of transfer functions and zero-pole-gain systems, with balancing.
#include "dsp/iir/statespace.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"
#include "stats/polynomials/cplxpair.h"

#include <cmath>
#include <limits>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

bool isFinite(const cplx& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// Survivors are packed to the front in their original order, and resize then trims the tail while
// keeping them.
arma::Col<cplx> finiteOnly(const arma::Col<cplx>& x) {
  arma::Col<cplx> out(x.n_elem);
  arma::uword n = 0;
  for (arma::uword i = 0; i < x.n_elem; ++i)
    if (isFinite(x(i)))
      out(n++) = x(i);
  out.resize(n);
  return out;
}

// A second-order section's polynomial (1, c1, c2) from two roots, and its balancing frequency.
struct Quadratic {
  double c1;
  double c2;
};

// Taking real parts is exact only for a conjugate pair or two real roots, so callers must pass
// roots already paired. For -1+2i and -1-2i it gives c1 = 2 and c2 = 5.
Quadratic monicPair(const cplx& a, const cplx& b) { return {(-(a + b)).real(), (a * b).real()}; }

// The geometric mean of the two magnitudes; a root at zero would give 0, and callers divide by the
// result, so 1 is used instead.
double balance(const cplx& a, const cplx& b) {
  const double wn = fdm_sqrt(std::abs(a) * std::abs(b));
  return wn == 0.0 ? 1.0 : wn;
}

// Companion matrix [-d1, -d2; 1, 0] balanced by T = diag(1, 1/wn).
arma::Mat<double> balancedCompanion(const Quadratic& den, double wn) {
  arma::Mat<double> a1(2, 2);
  a1(0, 0) = -den.c1;
  // Only the product of the off-diagonal entries enters the characteristic polynomial, so wn can
  // be moved between them. For a conjugate pair c2 = wn^2, and the entries become -wn and wn,
  // equal in size.
  a1(0, 1) = -den.c2 / wn;
  a1(1, 0) = wn;
  a1(1, 1) = 0.0;
  return a1;
}

struct System {
  arma::Mat<double> A;
  arma::Col<double> B;
  arma::Col<double> C;
  // With no states and D = 1 the system is a plain wire, so the first section appended by series
  // comes out unchanged.
  double D = 1.0;
};

// Appends a section after the system so far; the section is driven by the system's output.
void series(System& s, const arma::Mat<double>& a1, const arma::Col<double>& b1,
            const arma::Col<double>& c1, double d1) {
  const arma::uword n = s.A.n_rows;
  const arma::uword m = a1.n_rows;
  arma::Mat<double> A(n + m, n + m, arma::fill::zeros);
  // With no states yet, n - 1 would wrap around in unsigned arithmetic.
  if (n > 0) {
    A.submat(0, 0, n - 1, n - 1) = s.A;
    // The new section's input is C'x + D u: the C'x part couples the old states into the new rows
    // here, the D u part enters through B below.
    A.submat(n, 0, n + m - 1, n - 1) = b1 * s.C.t();
  }
  A.submat(n, n, n + m - 1, n + m - 1) = a1;
  s.A = std::move(A);
  // B, like the coupling block above, needs the old C and D, so D must be updated last.
  s.B = arma::join_cols(s.B, b1 * s.D);
  s.C = arma::join_cols(d1 * s.C, c1);
  s.D = d1 * s.D;
}

} // namespace

// Roots are paired, one odd section absorbs any unpaired real root, and the remaining even counts
// are chained as second-order sections through series.
arma::Mat<double> ZeroPoleToStateSpace(arma::Col<double>* B, arma::Col<double>* C, double* D,
                                       arma::Col<cplx> z, arma::Col<cplx> p, double k) {
  p = finiteOnly(p);
  z = finiteOnly(z);
  int np = static_cast<int>(p.n_elem);
  int nz = static_cast<int>(z.n_elem);
  // Reading zeros beyond the poles would walk off the pole list.
  if (nz > np)
    vornaIo::throwText("ZeroPoleToStateSpace: more zeros than poles (improper system)!");

  const double eps = std::numeric_limits<double>::epsilon();
  {
    // Rounding can leave conjugates a few ulps apart; the retry widens the tolerance with the
    // number and size of the values.
    const arma::Col<cplx> z0 = z;
    const arma::Col<cplx> p0 = p;
    // Exact pairing is tried first. The retry starts from the saved copies because z may already
    // have been replaced when pairing p fails; an exception from the retry reaches the caller.
    try {
      z = Cplxpair(z0, 0.0);
      p = Cplxpair(p0, 0.0);
    } catch (...) {
      // Two zeros of joint norm 1 give about 4.4e-10; the added eps keeps the tolerance positive
      // for an empty or all-zero list.
      const double zt = nz * 1e6 * (nz > 0 ? arma::norm(z0, 2) : 0.0) * eps + eps;
      const double pt = np * 1e6 * (np > 0 ? arma::norm(p0, 2) : 0.0) * eps + eps;
      z = Cplxpair(z0, zt);
      p = Cplxpair(p0, pt);
    }
  }

  System s;
  // (s - z)/(s - p) = 1 + (p - z)/(s - p). For p = -2 and z = -1 this gives C = -1 and D = 1. The
  // unpaired real root is read from the end of each list.
  if (np % 2 == 1 && nz % 2 == 1) {
    const double pr = p(np - 1).real();
    s.A = arma::Mat<double>{pr};
    s.B = arma::Col<double>{1.0};
    s.C = arma::Col<double>{pr - z(nz - 1).real()};
    s.D = 1.0;
    --np;
    --nz;
  } else if (np % 2 == 1) {
    s.A = arma::Mat<double>{p(np - 1).real()};
    s.B = arma::Col<double>{1.0};
    s.C = arma::Col<double>{1.0};
    s.D = 0.0;
    --np;
  } else if (nz % 2 == 1) {
    // np is even and exceeds nz here, so at least two poles exist. In the balanced states x1 =
    // s/den and x2 = wn/den, hence C = (1, num1/wn) yields s + num1.
    const double num1 = (-z(nz - 1)).real();
    const Quadratic den = monicPair(p(np - 2), p(np - 1));
    const double wn = balance(p(np - 2), p(np - 1));
    s.A = balancedCompanion(den, wn);
    s.B = arma::Col<double>{1.0, 0.0};
    s.C = arma::Col<double>{1.0, num1 / wn};
    s.D = 0.0;
    --nz;
    np -= 2;
  }

  const arma::Col<double> b1{1.0, 0.0};
  // i is the index of a pair's second root and carries over between the loops: with nz = 2 and np
  // = 4 the first loop takes i = 1, the second i = 3.
  int i = 1;
  for (; i < nz; i += 2) {
    const Quadratic num = monicPair(z(i - 1), z(i));
    const Quadratic den = monicPair(p(i - 1), p(i));
    const double wn = balance(p(i - 1), p(i));
    // Dividing out the direct term 1 leaves ((n1 - d1)s + (n2 - d2))/den, and the constant part is
    // read from x2 = wn/den.
    const arma::Col<double> c1{num.c1 - den.c1, (num.c2 - den.c2) / wn};
    series(s, balancedCompanion(den, wn), b1, c1, 1.0);
  }
  for (; i < np; i += 2) {
    const Quadratic den = monicPair(p(i - 1), p(i));
    const double wn = balance(p(i - 1), p(i));
    series(s, balancedCompanion(den, wn), b1, arma::Col<double>{0.0, 1.0 / wn}, 0.0);
  }

  *B = s.B;
  *C = k * s.C;
  *D = k * s.D;
  return s.A;
}

arma::Mat<double> TransferFcnToStateSpace(arma::Col<double>* B, arma::Col<double>* C, double* D,
                                          arma::Col<double> num, arma::Col<double> den) {
  if (num.is_empty() && den.is_empty())
    return arma::Mat<double>();
  // An empty or all-zero denominator ends in armadillo's index or subvector error here.
  while (den(0) == 0.0)
    den = arma::Col<double>(den.subvec(1, den.n_elem - 1));
  const arma::uword n = den.n_elem;

  // Leading zeros of the numerator are stripped only when it is longer than the denominator; a
  // shorter one is padded below instead.
  if (num.n_elem > n) {
    arma::uword first = 0;
    while (first < num.n_elem && num(first) == 0.0)
      ++first;
    num = first < num.n_elem ? arma::Col<double>(num.subvec(first, num.n_elem - 1))
                             : arma::Col<double>();
    if (num.n_elem > n)
      vornaIo::throwText("TransferFcnToStateSpace: Order of denominator must be greater than or "
                         "equal to order of numerator.");
  }
  arma::Col<double> padded(n, arma::fill::zeros);
  // Right alignment matches equal powers: num {1} over a three-term den becomes {0, 0, 1}.
  padded.subvec(n - num.n_elem, n - 1) = num;
  padded /= den(0);

  *D = padded(0);
  if (n == 1)
    return arma::Mat<double>();

  const arma::Col<double> d = den.subvec(1, n - 1) / den(0);
  arma::Mat<double> A(n - 1, n - 1, arma::fill::zeros);
  // The first row holds the negated monic denominator and the ones below the diagonal shift each
  // state into the next. For (s^2+5s+7)/(s^2+3s+2), D = 1 and C = (5-3, 7-2) = (2, 5).
  A.row(0) = -d.t();
  for (arma::uword r = 1; r + 1 < n; ++r)
    A(r, r - 1) = 1.0;
  arma::Col<double> b(n - 1, arma::fill::zeros);
  b(0) = 1.0;
  *B = b;
  *C = padded.subvec(1, n - 1) - padded(0) * d;
  return A;
}

} // namespace vornaMath
