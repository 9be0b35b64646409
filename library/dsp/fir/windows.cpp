// Generalised cosine windows, the Kaiser window and the modified Bessel function I0.
#include "dsp/fir/windows.h"

#include "core/vornafatal.h"
#include "fdm/fdm.h"

#include <boost/math/policies/error_handling.hpp>
#include <boost/math/special_functions/bessel.hpp>

#include <cmath>
#include <limits>

namespace vornaMath {
namespace {

// Cosine windows are sums of up to five weighted terms. GenCosWin settles trivial lengths and the
// form, GenCosWinSymmetricWindow gets the first half from GenCosWinCalcWindow and mirrors it, and
// an unknown name comes back as an empty column, recognised by its length. The Kaiser window takes
// a separate path: it evaluates I0 over one half through besseli and divides by the peak.
struct CosineTerms {
  double a0, a1, a2, a3, a4;
};

// false for a name outside the table: the caller then returns an empty window.
bool cosineTerms(const std::string& name, CosineTerms* t) {
  if (name == "hann")
    *t = {0.5, 0.5, 0.0, 0.0, 0.0};
  else if (name == "hamming")
    *t = {0.54, 0.46, 0.0, 0.0, 0.0};
  else if (name == "blackman")
    *t = {0.42, 0.5, 0.08, 0.0, 0.0};
  else if (name == "flattopwin")
    *t = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};
  else
    return false;
  return true;
}

double besselI(int nu, double x) {
  const long double v =
      boost::math::cyl_bessel_i(static_cast<long double>(nu), static_cast<long double>(x));
  // The range test must precede the narrowing cast, because a long double can hold values that a
  // double cannot.
  if (std::fabs(v) > static_cast<long double>(std::numeric_limits<double>::max()))
    return boost::math::policies::raise_overflow_error<double>(
        "boost::math::cyl_bessel_i<%1%>(%1%,%1%)", nullptr, boost::math::policies::policy<>());
  return static_cast<double>(v);
}

} // namespace

Vector_d hamming(int n) { return GenCosWin(n, "hamming", "symmetric"); }

Vector_d GenCosWin(int n, vornaIo::vornaString name, vornaIo::vornaString form) {
  if (n <= 0)
    return Vector_d();
  if (n == 1)
    return Vector_d{1.0};
  if (form.narrow == "periodic") {
    const Vector_d w = GenCosWinSymmetricWindow(n + 1, name);
    // The length test catches an unknown name before head(n) is taken from an empty column. For
    // "hann" and n = 4 the five points 0, 0.5, 1, 0.5, 0 lose the last one.
    return w.n_elem == static_cast<arma::uword>(n) + 1 ? Vector_d(w.head(n)) : Vector_d();
  }
  if (form.narrow == "symmetric")
    return GenCosWinSymmetricWindow(n, name);
  return Vector_d();
}

Vector_d GenCosWinSymmetricWindow(int n, vornaIo::vornaString name) {
  if (n <= 0)
    return Vector_d();
  const int half = n % 2 ? (n + 1) / 2 : n / 2;
  const Vector_d h = GenCosWinCalcWindow(half, n, name);
  if (h.n_elem != static_cast<arma::uword>(half))
    return Vector_d();
  // The odd window holds its centre value once.
  const arma::uword mirrored = n % 2 ? h.n_elem - 1 : h.n_elem;
  Vector_d w(n);
  w.head(h.n_elem) = h;
  // For n = 5, h holds three values and mirrored is 2, so w(3) = h(1) and w(4) = h(0). For n = 4
  // both values of h are repeated.
  for (arma::uword i = 0; i < mirrored; ++i)
    w(h.n_elem + i) = h(mirrored - 1 - i);
  return w;
}

Vector_d GenCosWinCalcWindow(int m, int n, vornaIo::vornaString name) {
  CosineTerms t;
  if (m <= 0 || !cosineTerms(name.narrow, &t))
    return Vector_d();
  const double twoPi = 6.283185307179586;
  const double fourPi = 12.566370614359172;
  const double sixPi = 18.84955592153876;
  const double eightPi = 25.132741228718345;
  Vector_d w(m);
  const double span = n - 1.0;
  for (int k = 0; k < m; ++k) {
    // span is a double, so the quotient is not truncated. For "hamming" and n = 5 the values at k
    // = 0, 1, 2 are 0.08, 0.54 and 1.
    const double x = k / span;
    w(k) = t.a2 * std::cos(fourPi * x) + (t.a0 - t.a1 * std::cos(twoPi * x)) -
           t.a3 * std::cos(sixPi * x) + t.a4 * std::cos(eightPi * x);
  }
  return w;
}

int CheckWindowOrder(Vector_d* w, bool* trivial, int n) {
  *trivial = false;
  if (n == 0) {
    *w = Vector_d();
    *trivial = true;
  } else if (n == 1) {
    *w = Vector_d{1.0};
    *trivial = true;
  } else if (n < 0) {
    vornaIo::throwText("Order cannot be less than zero.");
  }
  return n;
}

Vector_d kaiser(int n, double beta) {
  if (beta == -1.0)
    beta = 0.5;
  Vector_d w;
  bool trivial = false;
  CheckWindowOrder(&w, &trivial, n);
  if (trivial)
    return w;
  // I0 is even, so the sign of beta does not change the window.
  const double peak = std::fabs(besselI(0, std::fabs(beta)));
  const int m = (n + 1) / 2;
  const int odd = n % 2;
  const double span2 = (n - 1.0) * (n - 1.0);
  Vector_d arg(m);
  for (int k = 0; k < m; ++k) {
    // c is the distance from the centre in samples: 0, 1, 2 for n = 5 and 0.5, 1.5 for n = 4. At
    // the outermost sample 4 c^2 equals span2, so the root is 0 and the end weight is 1 / peak.
    const double c = k + 0.5 * (1 - odd);
    arg(k) = beta * std::sqrt(1.0 - 4.0 * c * c / span2);
  }
  int unused = 0;
  const Vector_d half = besseli(&unused, 0, arg, false) / peak;
  // Outer half reversed (without the centre for odd n), then the half from the centre out.
  Vector_d out(n);
  arma::uword pos = 0;
  // Stopping at k = odd leaves the centre to the second loop, so exactly n values are written. For
  // n = 5 the indices into half run 2, 1, 0, 1, 2.
  for (int k = m - 1; k >= odd; --k)
    out(pos++) = std::fabs(half(k));
  for (int k = 0; k < m; ++k)
    out(pos++) = std::fabs(half(k));
  return out;
}

Vector_d besseli(int* errorCode, int nu, Vector_d x, bool expFlag) {
  Vector_d y(x.n_elem);
  for (arma::uword i = 0; i < x.n_elem; ++i)
    y(i) = besseli(errorCode, nu, x(i), expFlag);
  return y;
}

double besseli(int*, int nu, double x, bool expFlag) {
  double v = besselI(nu, x);
  if (expFlag)
    v /= fdm_exp(-std::fabs(x));
  return v;
}

} // namespace vornaMath
