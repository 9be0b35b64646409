// Convolution, polynomial division, interpolation and decimation built on the filters.
#include "dsp/filtering/convolution.h"
#include "dsp/filtering/detail/directform.h"

#include "core/vornafatal.h"
#include "dsp/filtering/filtering.h"
#include "dsp/filtering/zerophasefilter.h"
#include "fft/bihar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

// The FFT route pays off once the direct sum needs many multiply-adds per output sample.
constexpr arma::uword kFftMinShorter = 64;
constexpr double kFftMinProduct = 4.0e6;

bool allFinite(const arma::Col<double>& v) {
  for (double e : v)
    if (!std::isfinite(e))
      return false;
  return true;
}

// Smallest length >= n whose only prime factors are 2, 3, 5 and 7 (FFTW's fast sizes).
long long fastFftLength(long long n) {
  for (long long m = n;; ++m) {
    long long r = m;
    for (long long p : {2, 3, 5, 7})
      while (r % p == 0)
        r /= p;
    if (r == 1)
      return m;
  }
}

// Full convolution by FFT, overlap-add over blocks of the longer column: a transform a few
// times the kernel's length keeps the buffers small and reused (one huge transform spends its
// time on fresh memory). The caller has checked that both inputs are finite: a NaN or infinity
// would spread over a whole block.
arma::Col<double> fftConvolute(const arma::Col<double>& g, const arma::Col<double>& h) {
  const arma::uword ng = g.n_elem;
  const arma::uword nh = h.n_elem;
  const arma::uword len = ng + nh - 1;
  long long size = 1024;
  while (size < 4 * static_cast<long long>(nh))
    size *= 2;
  if (static_cast<long long>(len) <= size)
    size = fastFftLength(static_cast<long long>(len));
  int n = static_cast<int>(size);
  const std::size_t sn = static_cast<std::size_t>(n);
  const arma::uword step = sn - nh + 1; // new input samples per block

  std::vector<double> buf(sn, 0.0), re(sn), im(sn), reH(sn), imH(sn), seg(sn);
  std::copy(h.begin(), h.end(), buf.begin());
  fourier_(buf.data(), &n, reH.data(), imH.data());

  arma::Col<double> out(len, arma::fill::zeros);
  double* op = out.memptr();
  for (arma::uword start = 0; start < ng; start += step) {
    const arma::uword count = std::min(step, ng - start);
    std::copy(g.begin() + start, g.begin() + start + count, buf.begin());
    std::fill(buf.begin() + count, buf.end(), 0.0);
    fourier_(buf.data(), &n, re.data(), im.data());
    for (std::size_t k = 0; k < sn; ++k) {
      const double r = re[k] * reH[k] - im[k] * imH[k];
      im[k] = re[k] * imH[k] + im[k] * reH[k];
      re[k] = r;
    }
    invfourier_(re.data(), im.data(), &n, seg.data());
    const arma::uword valid = count + nh - 1;
    for (arma::uword k = 0; k < valid; ++k)
      op[start + k] += seg[k];
  }
  return out;
}

} // namespace

arma::Col<double> Convolute(const arma::Col<double>& u, const arma::Col<double>& v) {
  const bool uShorter = u.n_elem <= v.n_elem;
  const arma::Col<double>& h = uShorter ? u : v;
  const arma::Col<double>& g = uShorter ? v : u;
  if (h.n_elem == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (h.n_elem >= kFftMinShorter && h.n_elem <= (arma::uword(1) << 26) &&
      static_cast<double>(h.n_elem) * static_cast<double>(g.n_elem) >= kFftMinProduct &&
      allFinite(h) && allFinite(g))
    return fftConvolute(g, h);
  arma::Col<double> a(h.n_elem, arma::fill::zeros);
  a(0) = 1.0;
  arma::Col<double> zf;
  arma::Col<double> y = FilterM(&zf, h, a, g, -1);
  if (h.n_elem <= 1)
    return y;
  return arma::join_cols(y, zf);
}

arma::Col<double> Deconvolute(arma::Col<double>* r, const arma::Col<double>& y,
                              const arma::Col<double>& a) {
  if (a.n_elem == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (a(0) == 0.0)
    vornaIo::throwText("First coefficient of A must be non-zero.");
  const arma::uword ny = y.n_elem;
  const arma::uword na = a.n_elem;
  if (ny < na) {
    if (r)
      *r = y;
    return arma::Col<double>(na, arma::fill::zeros);
  }
  arma::Col<double> impulse(ny - na + 1, arma::fill::zeros);
  impulse(0) = 1.0;
  arma::Col<double> zf;
  // Division runs the divisor as a recursion over a finite impulse: its roots may lie anywhere.
  arma::Col<double> q = directform::unguardedFilterM(&zf, y, a, impulse);
  if (r) {
    arma::Col<double> rem(ny, arma::fill::zeros);
    for (arma::uword i = 0; i + 1 < na; ++i)
      rem(ny - na + 1 + i) = a(0) * zf(i);
    *r = std::move(rem);
  }
  return q;
}

arma::Col<double> Interpolate(arma::Col<double> x, int k) {
  const arma::uword len = x.n_elem;
  // A negative factor asks armadillo for an impossible size, which it refuses.
  arma::Col<double> y(
      static_cast<arma::uword>(static_cast<long long>(k) * static_cast<long long>(len)),
      arma::fill::zeros);
  if (len == 0) {
    if (k > 1)
      throw std::out_of_range("Mat::operator(): index out of bounds");
    return y;
  }
  const arma::uword f = static_cast<arma::uword>(std::max(k, 0));
  for (arma::uword i = 0; i + 1 < len; ++i) {
    const double step = (x(i + 1) - x(i)) / k;
    y(i * f) = x(i);
    for (arma::uword j = 1; j < f; ++j)
      y(i * f + j) = x(i) + static_cast<double>(j) * step;
  }
  if (f >= 1) {
    y((len - 1) * f) = x(len - 1);
    for (arma::uword j = 1; j < f; ++j)
      y((len - 1) * f + j) = std::numeric_limits<double>::quiet_NaN();
  }
  return y;
}

arma::Col<double> Decimate(arma::Col<double> x, int k, vornaIo::vornaString method) {
  if (k < 1)
    vornaIo::throwText("Decimate: the factor must be at least 1.");
  const arma::uword f = static_cast<arma::uword>(k);
  const arma::uword len = x.n_elem;
  if (method.narrow == "step") {
    arma::Col<double> y((len + f - 1) / f);
    for (arma::uword i = 0; i < y.n_elem; ++i)
      y(i) = x(i * f);
    return y;
  }
  if (method.narrow == "mean") {
    arma::Col<double> y(len / f);
    for (arma::uword i = 0; i < y.n_elem; ++i)
      y(i) = arma::mean(x.subvec(i * f, i * f + f - 1));
    return y;
  }
  return arma::Col<double>();
}

arma::Col<double> MovingAverage(const arma::Col<double>& x, int n) {
  // A negative window asks armadillo for an impossible size, which it refuses.
  arma::Col<double> b(static_cast<arma::uword>(static_cast<long long>(n)));
  b.fill(1.0 / n);
  if (x.n_elem == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::uword m = b.n_elem;
  const arma::uword len = x.n_elem;
  arma::Col<double> ext(len + 2 * m, arma::fill::none);
  ext.head(m).fill(x(0));
  ext.subvec(m, m + len - 1) = x;
  ext.tail(m).fill(x(len - 1));
  arma::Col<double> y = FBFilterM(b, arma::Col<double>{1.0}, ext);
  return y.subvec(m, m + len - 1);
}

} // namespace vornaMath
