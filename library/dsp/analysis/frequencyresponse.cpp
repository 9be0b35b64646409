// Frequency and phase responses of a digital filter on a grid or at listed frequencies.
#include "dsp/analysis/frequencyresponse.h"

#include "core/vornafatal.h"
#include "dsp/analysis/coefficients.h"
#include "dsp/filtering/convolution.h"
#include "dsp/spectral/fft.h"
#include "fdm/fdm.h"
#include "matrix/buffers.h"
#include "matrix/ramps.h"
#include "stats/polynomials/polynomials.h"

#include <cmath>

namespace vornaMath {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Dense phase grids aim at this many points.
constexpr int kDensePoints = 8192;

Vector_d frequencyresponseZeroPadded(const Vector_d& x, arma::uword length) {
  Vector_d out(length, arma::fill::zeros);
  out.head(x.n_elem) = x;
  return out;
}

// exp(i w) with w = 2 pi f / fs, fs = -1 taking f in radians per sample.
Vector_d radiansPerSample(const Vector_d& f, double fs) {
  return kTwoPi * (f / (fs == -1 ? kTwoPi : fs));
}

Vector_c unitCirclePoints(const Vector_d& omega) {
  Vector_c z(omega.n_elem);
  for (arma::uword i = 0; i < omega.n_elem; ++i)
    z(i) = std::exp(std::complex<double>(0.0, omega(i)));
  return z;
}

// A onesided grid is the first half of a transform of twice its length: 512 points need 1024,
// whose bins 0 to 511 run from 0 to just below fs / 2.
int transformLength(int n, const vornaIo::vornaString& opt) {
  if (opt.narrow == "onesided")
    return 2 * n;
  if (opt.narrow == "twosided")
    return n;
  return 0;
}

// Passing 0 or fewer points would divide by zero when the dense factor is formed.
int checkedPointCount(double count) {
  const int n = static_cast<int>(count);
  if (!(count >= 1))
    vornaIo::throwText("GetInterpFrequencies: the number of frequency points must be at least 1.");
  return n;
}

} // namespace

Vector_d FilterFrequencyVector(int n, double fs) {
  Vector_d f(static_cast<arma::uword>(static_cast<long long>(n)));
  const double step = 0.5 * fs / n;
  for (int k = 0; k < n - 1; ++k)
    f(k) = step * k;
  f(n - 1) = 0.5 * fs - 0.5 * fs / n;
  return f;
}

// kind 2 runs from 0 to below fs / 2, kind 1 from 0 to below fs, and kind 3 is centred on 0; other
// kinds give n zeros. linspace may round, so the middle and end points are set again from their
// formulas.
Vector_d FilterFrequencyVectorFreqz(int n, double fs, int kind) {
  const double h = fs / 2;
  Vector_d f;
  switch (kind) {
  case 2:
    f = vornaMatrix::linspace(0, h - h / n, n);
    f(n - 1) = h - h / n;
    break;
  case 1:
    f = vornaMatrix::linspace(0, fs - fs / n, n);
    if (n % 2 == 0) {
      f(n / 2) = h;
    } else {
      // An odd n has no point at fs / 2, so the points half a step to each side are set: n = 5 and
      // fs = 10 give 4 and 6.
      f((n + 1) / 2 - 1) = h - fs / (2.0 * n);
      f((n + 1) / 2) = h + fs / (2.0 * n);
    }
    f(n - 1) = fs - fs / n;
    break;
  case 3:
    if (n % 2 == 0) {
      f = vornaMatrix::linspace(-h, h - fs / n, n);
      f(n / 2) = 0;
    } else {
      f = vornaMatrix::linspace(-(fs - fs / n) / 2, (fs - fs / n) / 2, n);
      f((n + 1) / 2 - 1) = 0;
    }
    break;
  default:
    f.zeros(static_cast<arma::uword>(static_cast<long long>(n)));
  }
  return f;
}

Vector_c FilterFrequencyResponseIIR(Vector_d b, Vector_d a, int n, double fs, Vector_d w,
                                    vornaIo::vornaString opt) {
  // With equal lengths the factor z^(length - 1) cancels in the ratio of the polynomials, so the
  // listed frequencies need no correction as in the FIR case.
  const arma::uword length = std::max(b.n_elem, a.n_elem);
  b = frequencyresponseZeroPadded(b, length);
  a = frequencyresponseZeroPadded(a, length);
  if (!w.is_empty()) {
    const Vector_c z = unitCirclePoints(radiansPerSample(w, fs));
    return EvalPolynom(b, z) / EvalPolynom(a, z);
  }
  if (n == -1)
    n = 2048;
  FilterFrequencyVector(n, fs);
  const int nfft = transformLength(n, opt);
  // On nfft points z^-k equals z^-(k + nfft), so longer columns are wrapped; cutting them would
  // change the response. With nfft = 4, coefficient 5 adds to coefficient 1.
  if (nfft < static_cast<int>(length)) {
    b = vornaMatrix::datawrap(b, nfft);
    a = vornaMatrix::datawrap(a, nfft);
  }
  const Vector_c h = fft(b, nfft, true) / fft(a, nfft, true);
  return h.subvec(0, static_cast<arma::uword>(n - 1));
}

Vector_c FilterFrequencyResponseFIR(Vector_d b, int n, double fs, Vector_d w,
                                    vornaIo::vornaString opt) {
  const int length = static_cast<int>(b.n_elem);
  if (!w.is_empty()) {
    const Vector_d omega = radiansPerSample(w, fs);
    const Vector_c z = unitCirclePoints(omega);
    // The polynomial has powers of z, highest first, while coefficient k belongs to z^-k; the
    // division makes up for that. For b = {1, 2} it is (z + 2) / z = 1 + 2 z^-1.
    return EvalPolynom(b, z) / unitCirclePoints((length - 1) * omega);
  }
  if (n == -1)
    n = 2048;
  FilterFrequencyVector(n, fs);
  const int nfft = transformLength(n, opt);
  if (nfft < length)
    b = vornaMatrix::datawrap(b, nfft);
  const Vector_c h = fft(b, nfft, true);
  return h.subvec(0, static_cast<arma::uword>(n - 1));
}

Vector_c FilterFrequencyResponse(Vector_d b, Vector_d a, int n, double fs, Vector_d w,
                                 vornaIo::vornaString) {
  if (SignalUtilsIsFir(b, a)) {
    // The single denominator coefficient still scales the response.
    if (!a.is_empty())
      b /= a(0);
    return FilterFrequencyResponseFIR(b, n, fs, w, "onesided");
  }
  return FilterFrequencyResponseIIR(b, a, n, fs, w, "onesided");
}

Vector_c FilterFrequencyResponse(Vector_d* wOut, Vector_d b, Vector_d a, int n, double fs,
                                 Vector_d w, vornaIo::vornaString opt) {
  if (n == -1)
    n = 2048;
  if (fs == -1)
    fs = kTwoPi;
  if (!w.is_empty()) {
    *wOut = w;
    return FilterFrequencyResponse(b, a, n, fs, w, opt);
  }
  *wOut = FilterFrequencyVectorFreqz(n, fs, 2);
  // The kind 2 grid has the step fs / (2 n), which is the bin spacing of the onesided transform of
  // 2 n points. That is what ties wOut(k) to response k, so neither can change alone.
  return FilterFrequencyResponse(b, a, n, fs, Vector_d(), opt);
}

Vector_c ModifyFResp(Vector_c h) {
  const double nan = std::nan("");
  for (auto& v : h)
    if (std::abs(v) <= 3.666852862501036e-11)
      v = {nan, nan};
  return h;
}

// A single element in g is a number of points and a larger number comes back; several elements are
// frequencies and a denser list comes back. 512 points get p = 16 and become 8192, 1000 get
// ceil(8.192) = 9 and become 9000; whole doubles p.
Vector_d GetInterpFrequencies(int* p, bool* whole, Vector_d g, vornaIo::vornaString opt) {
  *whole = opt.narrow == "whole";
  if (g.n_elem == 1) {
    const int n = checkedPointCount(g(0));
    *p = n < kDensePoints ? static_cast<int>(std::ceil(double(kDensePoints) / n)) : 1;
    if (*whole)
      *p *= 2;
    return Vector_d{static_cast<double>(n) * *p};
  }
  const arma::uword length = g.n_elem;
  *p = length < kDensePoints ? static_cast<int>(std::ceil(double(kDensePoints) / length)) : 1;
  if (*whole)
    *p *= 2;
  if (*p == 1)
    return g;
  // An empty g fails here with armadillo's index error.
  const double extra = 2 * g(length - 1) - g(length - 2);
  Vector_d dense(length * *p);
  for (arma::uword k = 0; k < length; ++k) {
    const double next = k + 1 < length ? g(k + 1) : extra;
    // linspace includes both ends, so g(k + 1) closes one segment and opens the next, and each
    // g(k) sits at k * p. The last segment runs to the extrapolated value: g = {0, 10, 30} gives
    // 50.
    dense.subvec(k * *p, (k + 1) * *p - 1) = vornaMatrix::linspace(g(k), next, *p);
  }
  return dense;
}

Vector_d FindFreqVector(int* p, bool* whole, int* added, int n, double, Vector_d w,
                        vornaIo::vornaString opt) {
  *added = 0;
  // A list wholly on one side of zero gets a 0 at the end facing zero, and added records which end
  // must be taken off again: {10, 20} becomes {0, 10, 20} with added = -1.
  Vector_d request;
  if (w.is_empty()) {
    request = Vector_d{n == -1 ? 512.0 : static_cast<double>(n)};
  } else if (w.n_elem == 1) {
    request = w;
  } else if (!arma::any(w >= 0.0)) {
    request = arma::join_cols(w, Vector_d{0.0});
    *added = 1;
  } else if (!arma::any(w <= 0.0)) {
    request = arma::join_cols(Vector_d{0.0}, w);
    *added = -1;
  } else {
    request = w;
  }
  return GetInterpFrequencies(p, whole, request, opt);
}

Vector_d ExtractPhase(Vector_d* wOut, Vector_c h, Vector_d g, bool, int p, Vector_d f,
                      bool dropLast) {
  // Unwrapping has to precede the thinning: between widely spaced points a real phase change can
  // exceed pi and would be mistaken for a jump.
  Vector_d phi = Decimate(UnwrapPhase(h, g), p, "step");
  f = Decimate(f, p, "step");
  if (dropLast) {
    if (!phi.is_empty())
      phi.shed_row(phi.n_elem - 1);
    if (!f.is_empty())
      f.shed_row(f.n_elem - 1);
  }
  *wOut = f;
  return phi;
}

Vector_d FilterPhaseResponse(Vector_d b, Vector_d a, int n, double fs, Vector_d w,
                             vornaIo::vornaString opt) {
  int p = 1, added = 0;
  bool whole = false;
  const Vector_d g = FindFreqVector(&p, &whole, &added, n, fs, w, opt);
  Vector_d f;
  Vector_c h;
  if (g.n_elem == 1) {
    h = FilterFrequencyResponse(&f, b, a, static_cast<int>(g(0)), fs, Vector_d(), "onesided");
  } else {
    f = g;
    h = FilterFrequencyResponse(b, a, -1, fs, g, "onesided");
  }
  Vector_d thinned;
  Vector_d phi = ExtractPhase(&thinned, h, g, whole, p, f, added == 1);
  // An appended zero has already left through dropLast. A prepended one stays until after the
  // thinning, since the requested frequencies lie at multiples of p counted from it.
  if (added == -1 && !phi.is_empty())
    phi.shed_row(0);
  // A pure gain has a constant phase: 0 for a positive ratio, pi for a negative one such as b =
  // {-2}, a = {1}.
  if (b.n_elem == 1 && a.n_elem == 1)
    phi.fill(fdm_atan2(0.0, b(0) / a(0)));
  return phi;
}

} // namespace vornaMath
