// FFT of real columns and its inverse, phase angles and phase unwrapping.
#include "dsp/spectral/fft.h"

#include "fdm/fdm.h"
#include "fft/bihar.h"
#include "matrix/elementfunctions.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vornaMath {

namespace {

constexpr double kFftPi = 3.141592653589793;
constexpr double kFftTwoPi = 6.283185307179586;

// 2^nextpow2(n) as the transform length of an n-point input; 1 for n = 0.
int defaultLength(int n) { return static_cast<int>(std::pow(2.0, nextpow2(n))); }

using Complex = std::complex<double>;
using Twiddles = std::vector<Complex>;

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// exp(-2 pi i k / n) for k < n/2, n a power of two. Each factor is evaluated directly, not by
// recurrence, to keep it exact.
std::shared_ptr<const Twiddles> makeTwiddles(int n) {
  auto table = std::make_shared<Twiddles>(n / 2);
  for (int k = 0; k < n / 2; ++k) {
    const double theta = (k * -kFftTwoPi) / n;
    (*table)[k] = {std::cos(theta), std::sin(theta)};
  }
  return table;
}

// Tables are kept per length and shared between threads, up to 2^20 points (8 MiB); longer
// transforms are rare enough to compute theirs each time.
std::shared_ptr<const Twiddles> twiddles(int n) {
  if (n > (1 << 20))
    return makeTwiddles(n);
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const Twiddles>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& entry = cache[n];
  if (!entry)
    entry = makeTwiddles(n);
  return entry;
}

// Products written out: std::complex's operator* checks for infinities on every call.
inline Complex times(const Complex& a, const Complex& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// In-place radix-2 transform of m points (a power of two); tw holds the factors of a length
// m * stride transform, so tw[j * stride] = exp(-2 pi i j / m).
void radix2(Complex* a, int m, const Complex* tw, int stride) {
  for (int i = 1, j = 0; i < m; ++i) {
    int bit = m >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j |= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (int len = 2; len <= m; len <<= 1) {
    const int half = len / 2;
    const int step = (m / len) * stride;
    for (int start = 0; start < m; start += len) {
      Complex* lo = a + start;
      Complex* hi = lo + half;
      for (int j = 0; j < half; ++j) {
        const Complex t = times(hi[j], tw[j * step]);
        hi[j] = lo[j] - t;
        lo[j] += t;
      }
    }
  }
}

// All n bins of the transform of n real values (n a power of two, at least 4): the even and
// odd samples form one complex signal of n/2 points, whose transform is split afterwards.
void realPow2(const double* x, int n, Complex* out) {
  const auto table = twiddles(n);
  const Complex* tw = table->data();
  const int h = n / 2;
  std::vector<Complex> z(h);
  for (int k = 0; k < h; ++k)
    z[k] = {x[2 * k], x[2 * k + 1]};
  radix2(z.data(), h, tw, 2);
  out[0] = {z[0].real() + z[0].imag(), 0.0};
  out[h] = {z[0].real() - z[0].imag(), 0.0};
  for (int k = 1; k < h; ++k) {
    const Complex zk = z[k], zc = std::conj(z[h - k]);
    const Complex even = 0.5 * (zk + zc);
    const Complex oddTimesI = 0.5 * (zk - zc); // i * odd spectrum
    const Complex odd(oddTimesI.imag(), -oddTimesI.real());
    out[k] = even + times(odd, tw[k]);
    out[n - k] = std::conj(out[k]);
  }
}

} // namespace

int nextpow2(double x) {
  if (!std::isfinite(x))
    return INT_MIN;
  if (x == 0.0)
    return 0;
  int e = 0;
  const double m = std::frexp(std::fabs(x), &e);
  return m == 0.5 ? e - 1 : e;
}

double angle(std::complex<double> z) { return fdm_atan2(z.imag(), z.real()); }

Vector_d angle(Vector_c z) {
  Vector_d out(z.n_elem);
  for (arma::uword i = 0; i < z.n_elem; ++i)
    out(i) = angle(z(i));
  return out;
}

Matrix_d angle(Matrix_c z) {
  Matrix_d out(z.n_rows, z.n_cols);
  for (arma::uword i = 0; i < z.n_elem; ++i)
    out(i) = angle(z(i));
  return out;
}

// Powers of two run the radix-2 code; every other length goes through the real-input FFT
// layer: the spectrum of re + i im is R + i I with R and I the spectra of the two real parts,
// and a signal without imaginary parts costs one real transform.
void vorna_fft(std::valarray<std::complex<double>>& x) {
  int n = static_cast<int>(x.size());
  if (n <= 1)
    return;
  if (isPowerOfTwo(n)) {
    radix2(&x[0], n, twiddles(n)->data(), 1);
    return;
  }
  std::vector<double> part(n), re(n), im(n);
  bool hasImag = false;
  for (int j = 0; j < n; ++j) {
    part[j] = x[j].real();
    hasImag = hasImag || x[j].imag() != 0.0;
  }
  fourier_(part.data(), &n, re.data(), im.data());
  if (!hasImag) {
    for (int k = 0; k < n; ++k)
      x[k] = {re[k], im[k]};
    return;
  }
  std::vector<double> re2(n), im2(n);
  for (int j = 0; j < n; ++j)
    part[j] = x[j].imag();
  fourier_(part.data(), &n, re2.data(), im2.data());
  for (int k = 0; k < n; ++k)
    x[k] = {re[k] - im2[k], im[k] + re2[k]};
}

void vorna_ifft(std::valarray<std::complex<double>>& x) {
  const std::size_t n = x.size();
  for (auto& v : x)
    v = std::conj(v);
  vorna_fft(x);
  const std::complex<double> scale(static_cast<double>(n), 0.0);
  for (auto& v : x)
    v = std::conj(v) / scale;
}

namespace {

// The real-input transform of x zero-padded or cut to d points, all d bins.
Vector_c realTransform(int* nOut, const Vector_d& x, int d) {
  Vector_d work(d, arma::fill::zeros), re(d, arma::fill::zeros), im(d, arma::fill::zeros);
  const arma::uword copied = std::min<arma::uword>(x.n_elem, static_cast<arma::uword>(d));
  if (copied)
    work.head(copied) = x.head(copied);
  int len = d;
  fourier_(work.memptr(), &len, re.memptr(), im.memptr());
  *nOut = len;
  Vector_c out(d);
  std::complex<double>* o = out.memptr();
  for (int k = 0; k < d; ++k)
    o[k] = {re[k], im[k]};
  return out;
}

} // namespace

Vector_c fft(int* nOut, const Vector_d& x, const int& nfft, bool own) {
  const int d = nfft == -1 ? defaultLength(static_cast<int>(x.n_elem)) : nfft;
  if (own && d <= 0) {
    *nOut = d;
    return Vector_c();
  }
  if (own && d >= 4 && isPowerOfTwo(d)) {
    *nOut = d;
    Vector_d work(d, arma::fill::zeros);
    const arma::uword copied = std::min<arma::uword>(x.n_elem, static_cast<arma::uword>(d));
    if (copied)
      work.head(copied) = x.head(copied);
    Vector_c out(d);
    realPow2(work.memptr(), d, out.memptr());
    return out;
  }
  // Other lengths go to the real-input layer, which is what vorna_fft does for a real signal.
  // The outside path fails on a negative length in armadillo's size check.
  return realTransform(nOut, x, d);
}

Vector_c fft(const Vector_d& x, const int& nfft, bool own) {
  int n = 0;
  return fft(&n, x, nfft, own);
}

Vector_d ifft(int* nOut, const Vector_c& X, const int& nfft, bool own) {
  const int n = static_cast<int>(X.n_elem);
  const int d = nfft == -1 ? defaultLength(n) : nfft;
  const int copied = std::min(n, d);
  if (own) {
    *nOut = d;
    if (d <= 0)
      return Vector_d();
    std::valarray<std::complex<double>> v(std::complex<double>(0.0, 0.0), d);
    for (int k = 0; k < copied; ++k)
      v[k] = X(k);
    vorna_ifft(v);
    Vector_d out(d);
    for (int j = 0; j < d; ++j)
      out(j) = v[j].real();
    return out;
  }
  Vector_d out(d, arma::fill::zeros), re(d, arma::fill::zeros), im(d, arma::fill::zeros);
  for (int k = 0; k < copied; ++k) {
    re(k) = X(k).real();
    im(k) = X(k).imag();
  }
  int len = d;
  invfourier_(re.memptr(), im.memptr(), &len, out.memptr());
  *nOut = len;
  return out;
}

Vector_d ifft(const Vector_c& X, const int& nfft, bool own) {
  int n = 0;
  return ifft(&n, X, nfft, own);
}

double unwrap(double p, double) { return p; }

Vector_d unwrap(Vector_d p, double tol) {
  const arma::uword n = p.n_elem;
  if (n < 2)
    return p;
  const Vector_d dp = arma::diff(p);
  double cumulative = 0.0;
  for (arma::uword i = 0; i + 1 < n; ++i) {
    double dps = vornaMatrix::mod(dp(i) + kFftPi, kFftTwoPi) - kFftPi;
    if (dps == -kFftPi && dp(i) > 0)
      dps = kFftPi;
    // Steps below tol are genuine and are kept.
    if (!(std::fabs(dp(i)) < tol))
      cumulative += dps - dp(i);
    p(i + 1) += cumulative;
  }
  return p;
}

Matrix_d unwrap(Matrix_d P, double tol) {
  for (arma::uword c = 0; c < P.n_cols; ++c)
    P.col(c) = unwrap(Vector_d(P.col(c)), tol);
  return P;
}

Vector_d UnwrapPhase(Vector_c h, Vector_d w) {
  const arma::uword n = h.n_elem;
  long last = -1;
  for (arma::uword i = 0; i < w.n_elem; ++i)
    if (w(i) < 0)
      last = static_cast<long>(i);
  if (last < 0)
    return unwrap(angle(h), kFftPi);
  const arma::uword b = static_cast<arma::uword>(last);
  Vector_c left(b + 1);
  for (arma::uword i = 0; i <= b; ++i)
    left(i) = h(b - i);
  const Vector_d leftPhase = arma::flipud(unwrap(angle(left), kFftPi));
  Vector_d out(n);
  out.head(b + 1) = leftPhase;
  if (b + 1 < n)
    out.tail(n - b - 1) = unwrap(angle(Vector_c(h.tail(n - b - 1))), kFftPi);
  return out;
}

} // namespace vornaMath
