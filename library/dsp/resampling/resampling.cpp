// Rational-factor polyphase resampling and the number theory it needs.
#include "dsp/resampling/resampling.h"

#include "core/vornafatal.h"
#include "core/vornastring.h"
#include "dsp/filtering/convolution.h"
#include "dsp/fir/firls.h"
#include "dsp/fir/windows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace vornaMath {

namespace {

// Four partial sums so the compiler can keep several multiply-adds in flight.
double dot(const double* h, const double* x, long long n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  long long i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += h[i] * x[i];
    s1 += h[i + 1] * x[i + 1];
    s2 += h[i + 2] * x[i + 2];
    s3 += h[i + 3] * x[i + 3];
  }
  for (; i < n; ++i)
    s0 += h[i] * x[i];
  return (s0 + s1) + (s2 + s3);
}

// Rounds halves upward; magnitudes of 2^52 and more are integers already.
double roundHalfUp(double y) {
  if (std::fabs(y) >= 4503599627370496.0)
    return y;
  const double f = std::floor(y);
  return y - f >= 0.5 ? std::ceil(y) : f;
}

int toIntChecked(double v) {
  if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)))
    vornaIo::throwText("rat: the approximation does not fit an int.");
  return static_cast<int>(v);
}

// The polyphase banks of filter h for upsampling by p: phase k holds h[k], h[k + p], h[k + 2p],
// ... stored reversed, so that each output is a dot product of a contiguous bank slice with a
// contiguous run of the input.
struct PolyphaseBanks {
  PolyphaseBanks(const arma::Col<double>& h, long long up)
      : taps(static_cast<long long>(h.n_elem)), phases(std::min(up, taps)) {
    offset.assign(static_cast<std::size_t>(phases) + 1, 0);
    for (long long k = 0; k < phases; ++k)
      offset[k + 1] = offset[k] + (taps - k + up - 1) / up;
    bank.resize(static_cast<std::size_t>(offset[phases]));
    for (long long k = 0; k < phases; ++k) {
      const long long c = offset[k + 1] - offset[k];
      for (long long u = 0; u < c; ++u)
        bank[offset[k] + u] = h[static_cast<arma::uword>(k + (c - 1 - u) * up)];
    }
  }
  // The most taps of one phase.
  long long longest() const { return phases == 0 ? 0 : offset[1] - offset[0]; }

  long long taps;
  long long phases;
  std::vector<long long> offset;
  std::vector<double> bank;
};

// Outputs first .. first + count - 1 of upsampling a signal of lx samples by `up`, filtering with
// the banks and keeping every `down`-th sample, into y; outputs beyond the full result are 0.
// `window` holds the signal's samples base, base + 1, ...: every sample an output meets must lie
// there.
void upFirDnInto(double* y, const PolyphaseBanks& f, const double* window, long long base,
                 long long lx, long long up, long long down, long long first, long long count) {
  std::fill(y, y + count, 0.0);
  if (count == 0 || lx == 0 || f.taps == 0)
    return;
  // j0 = (i q) div p and k0 = (i q) mod p, stepped without dividing.
  long long j0 = (first * down) / up;
  long long k0 = (first * down) % up;
  const long long jStep = down / up;
  const long long kStep = down % up;
  for (long long i = 0; i < count; ++i) {
    if (k0 < f.taps) {
      const long long c = f.offset[k0 + 1] - f.offset[k0];
      // Taps t = 0 .. c-1 meet input j0 - t; inputs beyond x or before its start are skipped.
      const long long tlo = std::max(0LL, j0 - (lx - 1));
      const long long thi = std::min(c - 1, j0);
      if (tlo <= thi)
        y[i] = dot(f.bank.data() + f.offset[k0] + (c - 1 - thi), window + (j0 - thi - base),
                   thi - tlo + 1);
    }
    j0 += jStep;
    k0 += kStep;
    if (k0 >= up) {
      k0 -= up;
      ++j0;
    }
  }
}

// Outputs first .. first + count - 1 of upsampling by p, filtering with h and keeping every q-th
// sample; outputs beyond the full result are 0.
arma::Col<double> upFirDnRange(const arma::Col<double>& x, const arma::Col<double>& h, long long up,
                               long long down, long long first, long long count) {
  arma::Col<double> y(static_cast<arma::uword>(count));
  const PolyphaseBanks f(h, up);
  upFirDnInto(y.memptr(), f, x.memptr(), 0, static_cast<long long>(x.n_elem), up, down, first,
              count);
  return y;
}

// Resample's filter for p'/q' in lowest terms (N = 0 meaning 10, N < 0 a zero-order hold, a
// non-empty h as it is), placed among zeros for a signal of lx samples: zeros in front put the
// filter's centre on an output sample, zeros behind make the output long enough to hold its
// samples after the delay, the first of them being output `delay` of the full result.
struct PlacedFilter {
  arma::Col<double> filter;
  arma::Col<double> padded;
  long long delay = 0;
};

PlacedFilter placedFilter(int pr, int qr, int N, double beta, arma::Col<double> h, long long lx) {
  if (N == 0)
    N = 10;
  PlacedFilter out;
  arma::Col<double>& filter = out.filter;
  if (!h.is_empty()) {
    filter = std::move(h);
  } else if (N < 0) {
    filter.ones(static_cast<arma::uword>(pr));
  } else {
    const long long m = std::max(pr, qr);
    const long long order = 2LL * N * m;
    if (order >= INT_MAX)
      vornaIo::throwText("Resample: the filter would be too long.");
    const double edge = 1.0 / static_cast<double>(m);
    arma::Col<double> den;
    filter = static_cast<double>(pr) * FirLS(&den, static_cast<int>(order),
                                             arma::Col<double>{0.0, edge, edge, 1.0},
                                             arma::Col<double>{1.0, 1.0, 0.0, 0.0},
                                             arma::Col<double>(), vornaIo::vornaString(""));
    filter %= kaiser(static_cast<int>(order + 1), beta);
  }
  const long long lh = static_cast<long long>(filter.n_elem);
  const double half = static_cast<double>(lh - 1) / 2.0;
  const long long nz = static_cast<long long>(std::floor(qr - (half - qr * std::floor(half / qr))));
  out.delay = static_cast<long long>(std::floor(std::ceil(nz + half) / qr));
  const long long ly = (lx * pr + qr - 1) / qr;
  const long long span = (lx - 1) * pr + nz + lh;
  const long long nz1 = std::max(0LL, (ly + out.delay - 1) * qr - span + 1);
  out.padded.zeros(static_cast<arma::uword>(nz + lh + nz1));
  if (lh > 0)
    out.padded.subvec(static_cast<arma::uword>(nz), static_cast<arma::uword>(nz + lh - 1)) = filter;
  return out;
}

} // namespace

arma::Col<double> UpFirDn(const arma::Col<double>& x, const arma::Col<double>& h, int p, int q,
                          int) {
  if (p < 1 || q < 1)
    vornaIo::throwText("UpFirDn: P and Q must be positive integers.");
  const long long lx = static_cast<long long>(x.n_elem);
  const long long num = (lx - 1) * p + static_cast<long long>(h.n_elem);
  const long long ly = num <= 0 ? 0 : (num + q - 1) / q;
  return upFirDnRange(x, h, p, q, 0, ly);
}

int rat(int* den, double x, double tol) {
  if (!std::isfinite(x))
    vornaIo::throwText("rat: x must be a finite number.");
  if (tol == -1.0)
    tol = 1.0e-6 * x;
  if (den)
    *den = 0;
  // C: first column the current convergent (numerator over denominator), second the previous.
  double c00 = 1.0, c01 = 0.0, c10 = 0.0, c11 = 1.0;
  double y = x;
  const double limit = std::max(tol, 2.220446049250313e-16);
  for (;;) {
    const double k = roundHalfUp(y);
    c01 = std::exchange(c00, std::isfinite(y) ? c00 * k + c01 : y);
    c11 = std::exchange(c10, std::isfinite(y) ? c10 * k + c11 : 0.0);
    if (std::isfinite(y))
      y -= k;
    if (y == 0.0 || std::fabs(c00 / c10 - x) <= limit)
      break;
    y = 1.0 / y;
  }
  const double num = c10 > 0.0 ? c00 : -c00;
  const int d = toIntChecked(std::fabs(c10));
  const int result = toIntChecked(num);
  if (den)
    *den = d;
  return result;
}

arma::Col<double> Resample(arma::Col<double>* h_out, const arma::Col<double>& x, int p, int q,
                           int N, double beta, arma::Col<double> h) {
  if (p <= 0)
    vornaIo::vornaFatal("Resample: P must be a positive integer.");
  if (q <= 0)
    vornaIo::vornaFatal("Resample: Q must be a positive integer.");
  int qr = 0;
  const int pr = rat(&qr, static_cast<double>(p) / static_cast<double>(q), 1.0e-11);
  if (pr == 1 && qr == 1) {
    if (h_out)
      *h_out = arma::Col<double>{1.0};
    return x;
  }
  const long long lx = static_cast<long long>(x.n_elem);
  PlacedFilter f = placedFilter(pr, qr, N, beta, std::move(h), lx);
  // Only the kept outputs delay .. delay + Ly - 1 of the full up-filter-down result are computed.
  const long long ly = (lx * pr + qr - 1) / qr;
  arma::Col<double> y = upFirDnRange(x, f.padded, pr, qr, f.delay, ly);
  if (h_out)
    *h_out = std::move(f.filter);
  return y;
}

arma::Col<double> Resample(const arma::Col<double>& x, int p, int q, int N, double beta,
                           arma::Col<double> h) {
  return Resample(nullptr, x, p, q, N, beta, std::move(h));
}

namespace {

// The value at sample `from` of the least-squares line through `count` samples stepping by `step`
// from there: the level a point reflection turns around. One noisy end sample would shift the
// whole reflected stretch by twice its noise; the line keeps a ramp's level exact.
double endLevel(const arma::Col<double>& x, long long from, long long step, long long count) {
  double sw = 0.0, st = 0.0, stt = 0.0, sx = 0.0, stx = 0.0;
  for (long long k = 0; k < count; ++k) {
    const double v = x(static_cast<arma::uword>(from + step * k));
    if (!std::isfinite(v))
      continue;
    const double t = static_cast<double>(k);
    sw += 1.0;
    st += t;
    stt += t * t;
    sx += v;
    stx += t * v;
  }
  if (sw == 0.0)
    return x(static_cast<arma::uword>(from));
  const double det = sw * stt - st * st;
  if (sw < 2.0 || det <= 0.0)
    return sx / sw;
  return (stt * sx - st * stx) / det; // the line's intercept at k = 0
}

// Scales the taps k, k + p, k + 2p, ... of h, the ones that make every p-th output, to sum to
// one: a constant then passes each phase unchanged.
void unitPhaseGains(arma::Col<double>& h, long long p) {
  const auto n = static_cast<long long>(h.n_elem);
  for (long long k = 0; k < p; ++k) {
    double sum = 0.0;
    for (long long j = k; j < n; j += p)
      sum += h(static_cast<arma::uword>(j));
    if (sum == 0.0 || !std::isfinite(sum))
      continue;
    for (long long j = k; j < n; j += p)
      h(static_cast<arma::uword>(j)) /= sum;
  }
}

} // namespace

arma::Col<double> ResampleM(const arma::Col<double>& x, int p, int q) {
  if (p <= 0 || q <= 0 || x.is_empty())
    return Resample(x, p, q, 0, 5.0, arma::Col<double>());
  int qr = 0;
  const int pr = rat(&qr, static_cast<double>(p) / static_cast<double>(q), 1.0e-11);
  if (pr == 1 && qr == 1)
    return x;
  // Outside the signal the filter would see zeros: each end is continued by its point
  // reflection over the filter's half-length (N = 10 taps per max(p', q') on either side, in
  // input samples), a whole number of q' samples so the output grid stays where it was. The
  // samples away from the ends meet only the signal itself and come out as without extension.
  const long long n = static_cast<long long>(x.n_elem);
  const long long half = (10LL * std::max(pr, qr) + pr - 1) / pr + 1;
  const long long ext = (half + qr - 1) / qr * qr;
  // The pivot is the level of a line through a quarter of the shortest period the filter
  // passes (max(p', q') / (2 p') input samples): long enough to average a sampled channel's noise
  // when the rate falls far, short enough to follow what passes the filter.
  const long long fit = std::clamp<long long>(std::max(pr, qr) / (2LL * pr), 1, n);
  const double a = endLevel(x, 0, 1, fit);
  const double b = endLevel(x, n - 1, -1, fit);
  // The continuations: the k-th sample before the start and after the end.
  const auto before = [&](long long k) {
    return 2.0 * a - x(static_cast<arma::uword>(std::min(k, n - 1)));
  };
  const auto after = [&](long long k) {
    return 2.0 * b - x(static_cast<arma::uword>(n - 1 - std::min(k, n - 1)));
  };

  // The result is outputs first .. first + ly - 1 of up-filter-down of the continued signal
  // (ext + n + ext samples). Outputs whose taps all meet the signal itself are computed from x
  // in place; those near an end from a copy of that end with its continuation, filter-length
  // sized, so that no copy of the whole signal is made.
  const long long lxe = n + 2 * ext;
  PlacedFilter f = placedFilter(pr, qr, 0, 5.0, arma::Col<double>(), lxe);
  unitPhaseGains(f.padded, pr);
  const PolyphaseBanks banks(f.padded, pr);
  const long long ly = (n * pr + qr - 1) / qr;
  const long long first = f.delay + ext / qr * pr;
  const long long reach = banks.longest() - 1; // output i meets inputs j0(i) - reach .. j0(i)
  // The first outputs whose inputs start inside the signal and that end after it:
  // j0(i) = floor(i q' / p') reaches ext + reach and ext + n.
  const auto firstReaching = [&](long long j) {
    return std::clamp((j * pr + qr - 1) / qr - first, 0LL, ly);
  };
  const long long inner = firstReaching(ext + reach);
  const long long outer = firstReaching(ext + n);
  arma::Col<double> y(static_cast<arma::uword>(ly));
  if (inner > outer || n < reach + 1) {
    // Too short for an inside: the continued signal whole.
    arma::Col<double> xe(static_cast<arma::uword>(lxe));
    for (long long k = 1; k <= ext; ++k) {
      xe(static_cast<arma::uword>(ext - k)) = before(k);
      xe(static_cast<arma::uword>(ext + n - 1 + k)) = after(k);
    }
    xe.subvec(static_cast<arma::uword>(ext), static_cast<arma::uword>(ext + n - 1)) = x;
    upFirDnInto(y.memptr(), banks, xe.memptr(), 0, lxe, pr, qr, first, ly);
    return y;
  }
  // The start: continued samples 0 .. ext - 1, then x(0 .. reach - 1).
  std::vector<double> head(static_cast<std::size_t>(ext + reach));
  for (long long k = 1; k <= ext; ++k)
    head[static_cast<std::size_t>(ext - k)] = before(k);
  std::copy(x.memptr(), x.memptr() + reach, head.begin() + ext);
  upFirDnInto(y.memptr(), banks, head.data(), 0, lxe, pr, qr, first, inner);
  upFirDnInto(y.memptr() + inner, banks, x.memptr(), ext, lxe, pr, qr, first + inner,
              outer - inner);
  // The end: x(n - reach .. n - 1), then the continued samples.
  std::vector<double> tail(static_cast<std::size_t>(reach + ext));
  std::copy(x.memptr() + (n - reach), x.memptr() + n, tail.begin());
  for (long long k = 1; k <= ext; ++k)
    tail[static_cast<std::size_t>(reach + k - 1)] = after(k);
  upFirDnInto(y.memptr() + outer, banks, tail.data(), ext + n - reach, lxe, pr, qr, first + outer,
              ly - outer);
  return y;
}

arma::Col<double> SimpleResample(arma::Col<double> x, int old_rate, int new_rate) {
  if (old_rate < 1 || new_rate < 1)
    vornaIo::throwText("SimpleResample: the sample rates must be positive.");
  if (new_rate % old_rate == 0)
    return Interpolate(std::move(x), new_rate / old_rate);
  if (old_rate % new_rate == 0)
    return Decimate(std::move(x), old_rate / new_rate, vornaIo::vornaString("step"));
  const int g = std::gcd(old_rate, new_rate);
  if (g == 1)
    vornaIo::throwText("Failed to resample signal: uneven old/new samplerate ratio.");
  return Decimate(Interpolate(std::move(x), new_rate / g), old_rate / g,
                  vornaIo::vornaString("step"));
}

arma::Col<double> primes(int n) {
  if (n < 2)
    return arma::Col<double>();
  // Entry i stands for the odd number 2i + 1; entry 0 (the number 1) stands in for 2.
  const long long count = (static_cast<long long>(n) + 1) / 2;
  std::vector<char> composite(static_cast<std::size_t>(count), 0);
  for (long long k = 3; k * k <= n; k += 2) {
    if (composite[(k - 1) / 2])
      continue;
    for (long long m = k * k; m <= n; m += 2 * k)
      composite[(m - 1) / 2] = 1;
  }
  std::vector<double> out;
  out.push_back(2.0);
  for (long long i = 1; i < count; ++i)
    if (!composite[i])
      out.push_back(static_cast<double>(2 * i + 1));
  return arma::Col<double>(out);
}

arma::Col<double> factor(double n) {
  if (n > 4294967296.0)
    vornaIo::throwText("The maximum value of n allowed is 2^32.");
  if (!(n >= 0.0))
    vornaIo::throwText("factor: n must not be negative.");
  if (n < 4.0) {
    if (n > 1.0)
      return arma::Col<double>{n};
    return n == 1.0 ? arma::Col<double>{1.0} : arma::Col<double>();
  }
  std::vector<double> candidates;
  {
    const arma::Col<double> p = primes(static_cast<int>(std::sqrt(n)));
    candidates.assign(p.begin(), p.end());
  }
  std::vector<double> out;
  do {
    std::vector<double> divisors;
    for (double p : candidates)
      if (std::fmod(n, p) == 0.0)
        divisors.push_back(p);
    if (divisors.empty()) {
      out.push_back(n);
      break;
    }
    candidates = divisors;
    double product = 1.0;
    for (double p : divisors) {
      out.push_back(p);
      product *= p;
    }
    n /= product;
  } while (n > 1.0);
  std::sort(out.begin(), out.end());
  return arma::Col<double>(out);
}

int MaxFIRfactor(int n) {
  const arma::Col<double> f = factor(static_cast<double>(n));
  double best = f(0);
  for (arma::uword s = 0; s < f.n_elem; ++s) {
    double c = f(s);
    for (arma::uword t = s + 1; t < f.n_elem && c * f(t) < 11.0; ++t)
      c *= f(t);
    if (c > best && c < 11.0)
      best = c;
  }
  return static_cast<int>(best);
}

} // namespace vornaMath
