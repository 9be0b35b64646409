// Bateman responses, smoothing windows and the fast polynomial division of the decomposition;
// the non-negative long division is in edalongdiv.cpp.
#include "eda/edakernels.h"

#include "core/vornafatal.h"
#include "dsp/filtering/convolution.h"
#include "matrix/elementfunctions.h"
#include "stats/distributions/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace EdaDecomp {

namespace {

// The rate of a time axis from the mean spacing (count taken as a 32-bit integer), rounded with
// halves up.
double rateOf(const arma::Col<double>& t) {
  const int count = static_cast<int>(t.n_elem) - 1;
  double sum = 0.0;
  for (arma::uword k = 1; k < t.n_elem; ++k)
    sum += t(k) - t(k - 1);
  return vornaMatrix::round_d(1.0 / (sum / count));
}

arma::Col<double> filled(arma::uword n, double v) {
  arma::Col<double> c(n);
  c.fill(v);
  return c;
}

} // namespace

arma::Col<double> Bateman(arma::Col<double> t, double onset, double amplitude, double tau1,
                          double tau2) {
  if (tau1 < 0.0 || tau2 < 0.0)
    vornaIo::throwText("tau1 or tau2 < 0!");
  if (tau1 == tau2)
    vornaIo::throwText("tau1 == tau2!");
  arma::Col<double> r(t.n_elem, arma::fill::zeros);
  const arma::uvec after = arma::find(t > onset);
  if (after.is_empty())
    return r;
  double c;
  if (amplitude > 0.0) {
    if (tau1 == 0.0) {
      // The single exponential peaks at its onset with the value 1.
      c = amplitude;
    } else {
      const double tmax = tau1 * tau2 * std::log(tau1 / tau2) / (tau1 - tau2);
      c = amplitude / std::fabs(std::exp(-tmax / tau2) - std::exp(-tmax / tau1));
    }
  } else {
    c = 1.0 / ((tau2 - tau1) * rateOf(t));
  }
  for (arma::uword k : after) {
    const double x = t(k) - onset;
    r(k) = tau1 > 0.0 ? c * (std::exp(-x / tau2) - std::exp(-x / tau1)) : c * std::exp(-x / tau2);
  }
  return r;
}

arma::Col<double> BatemanGauss(arma::Col<double> t, double onset, double amplitude, double tau1,
                               double tau2, double sigma) {
  arma::Col<double> k = Bateman(t, onset, 0.0, tau1, tau2);
  if (!(sigma > 0.0) || t.n_elem < 2)
    return k;
  const double sr = rateOf(t);
  const double w = std::ceil(sr * sigma * 4.0);
  const arma::uword wn = static_cast<arma::uword>(w);
  arma::Col<double> pts(2 * wn + 1);
  for (arma::uword i = 0; i < pts.n_elem; ++i)
    pts(i) = static_cast<double>(i + 1);
  arma::Col<double> g = vornaMath::NormProbDensFcn(pts, w + 1.0, sr * sigma);
  g = g / g.max() * amplitude;
  const arma::Col<double> padded =
      arma::join_cols(filled(wn, k(0)), k, filled(wn, k(k.n_elem - 1)));
  const arma::Col<double> b = vornaMath::Convolute(padded, g);
  return b.subvec(2 * wn, b.n_elem - 2 * wn - 1);
}

arma::Col<double> Smooth(const arma::Col<double>& signal, const int& width,
                         const vornaIo::vornaString& type) {
  if (width < 1)
    return signal;
  const std::string& name = type.narrow;
  if (name != "hamming" && name != "mean" && name != "gauss" && name != "expl")
    vornaIo::throwText("Unknown type");
  const int W = 2 * (width / 2);
  // A one-sample window is the identity; normalising the zero-width raised cosine or Gaussian
  // would divide by zero.
  if (W == 0)
    return signal;
  const arma::uword n = signal.n_elem;
  const arma::uword wn = static_cast<arma::uword>(W);
  // Window positions u = k / W: stepping 1/W (or 2/W) by repeated addition passes 1 before the
  // last point for about half of all widths (18 and 20 among them), which would leave W points,
  // a result one sample short and a window off centre.
  arma::Col<double> window(wn + 1, arma::fill::zeros);
  if (name == "hamming") {
    for (arma::uword k = 0; k <= wn; ++k)
      window(k) = 0.5 * (1.0 - std::cos(6.283185307179586 * (static_cast<double>(k) / W)));
  } else if (name == "mean") {
    window.ones();
  } else if (name == "gauss") {
    for (arma::uword k = 0; k <= wn; ++k)
      window(k) = vornaMath::NormProbDensFcn(static_cast<double>(k + 1), W / 2.0 + 1.0, 0.125 * W);
  } else {
    for (arma::uword k = 0; k <= wn / 2; ++k)
      window(wn / 2 + k) = std::exp(-4.0 * (2.0 * static_cast<double>(k) / W));
  }
  window /= arma::accu(window);
  if (n == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::Col<double> e =
      arma::join_cols(filled(wn / 2 + 1, signal(0)), signal, filled(wn / 2 + 1, signal(n - 1)));
  const arma::Col<double> s = vornaMath::Convolute(e, window);
  return s.subvec(wn + 1, s.n_elem - wn - 2);
}

namespace detail {

namespace {

// Sizes below which the plain recursion is as fast as the FFT bookkeeping.
constexpr arma::uword kDirectBlock = 256;
constexpr arma::uword kMinDivisor = 128;

// Solves q(l .. r-1) given that acc(i) holds, for every i in l .. r-1, the contribution
// sum a(i-k) q(k) of all k < l.
void solveRange(arma::Col<double>& q, arma::Col<double>& acc, const arma::Col<double>& y,
                const arma::Col<double>& a, arma::uword l, arma::uword r) {
  const arma::uword na = a.n_elem;
  if (r - l <= kDirectBlock) {
    const double a0 = a(0);
    for (arma::uword i = l; i < r; ++i) {
      double s = acc(i);
      const arma::uword k0 = i + 1 >= l + na ? i + 1 - na : l;
      for (arma::uword k = std::max(k0, l); k < i; ++k)
        s += a(i - k) * q(k);
      q(i) = (y(i) - s) / a0;
    }
    return;
  }
  const arma::uword m = l + (r - l) / 2;
  solveRange(q, acc, y, a, l, m);
  // Contribution of q(l .. m-1) to positions m .. r-1: divisor taps up to r - 1 - l.
  const arma::uword taps = std::min(na, r - l);
  const arma::Col<double> part = vornaMath::Convolute(q.subvec(l, m - 1), a.head(taps));
  const arma::uword end = std::min(r, l + part.n_elem);
  for (arma::uword i = m; i < end; ++i)
    acc(i) += part(i - l);
  solveRange(q, acc, y, a, m, r);
}

} // namespace

arma::Col<double> FastDeconvolute(arma::Col<double>* remainder, const arma::Col<double>& y,
                                  const arma::Col<double>& a) {
  const arma::uword ny = y.n_elem;
  const arma::uword na = a.n_elem;
  if (na < kMinDivisor || ny < na || ny - na + 1 <= kDirectBlock || !a.is_finite() ||
      !y.is_finite())
    return vornaMath::Deconvolute(remainder, y, a);
  if (a(0) == 0.0)
    vornaIo::throwText("First coefficient of A must be non-zero.");
  const arma::uword nq = ny - na + 1;
  arma::Col<double> q(nq, arma::fill::zeros);
  arma::Col<double> acc(nq, arma::fill::zeros);
  solveRange(q, acc, y, a, 0, nq);
  if (remainder) {
    const arma::Col<double> full = vornaMath::Convolute(q, a);
    arma::Col<double> rem(ny, arma::fill::zeros);
    for (arma::uword i = nq; i < ny; ++i)
      rem(i) = y(i) - full(i);
    *remainder = std::move(rem);
  }
  return q;
}

} // namespace detail

} // namespace EdaDecomp
