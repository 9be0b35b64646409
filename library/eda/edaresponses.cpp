// Impulse responses by overlap-add over the kernel's blocks, the blocks' spectra shared.
#include "eda/edaresponses.h"

#include "dsp/filtering/convolution.h"
#include "fft/bihar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace EdaDecomp::detail {

namespace {

// The plain convolution's own thresholds for its direct sum.
constexpr arma::uword kDirectBelowLength = 64;
constexpr double kDirectBelowProduct = 4.0e6;

arma::Col<double> plainResponse(const arma::Col<double>& h, const arma::Col<double>& kernel,
                                arma::uword span) {
  return vornaMath::Convolute(h, kernel.head(span)).head(span);
}

bool allFinite(const arma::Col<double>& v) {
  for (double e : v)
    if (!std::isfinite(e))
      return false;
  return true;
}

// How far the kernel may lie from its two-exponential form, relative to its largest value: a
// response's closed-form tail is then within about this much times the impulse's length of the
// plain sum, relative to the response's own size.
constexpr double kShapeTolerance = 1e-14;

// The kernel over its first `span` samples as slow[m] - fast[m] (m < modelled), then one
// constant value `rest` (m >= modelled).
struct Terms {
  std::vector<double> slow, fast;
  arma::uword modelled = 0;
  double rest = 0;
};

// The exponential terms of a kernel of the given shape; false when the kernel does not have it.
bool batemanTerms(Terms* out, const arma::Col<double>& kernel, arma::uword span,
                  const BatemanShape& shape) {
  if (span == 0 || !(shape.tau2 > 0.0) || !(shape.tau1 >= 0.0) || shape.tau1 == shape.tau2 ||
      !(shape.step > 0.0) || !std::isfinite(shape.first))
    return false;
  const double* k = kernel.memptr();
  // A trailing run of equal values (the floor of underflowed samples) is kept as it is.
  arma::uword modelled = span;
  if (span >= 2 && k[span - 1] == k[span - 2]) {
    modelled = span - 1;
    while (modelled > 0 && k[modelled - 1] == k[span - 1])
      --modelled;
  }
  out->rest = k[span - 1];
  out->modelled = modelled;
  out->slow.resize(modelled);
  out->fast.resize(modelled);
  double largest = 0.0;
  arma::uword peak = 0;
  for (arma::uword m = 0; m < modelled; ++m) {
    const double t = shape.first + static_cast<double>(m) * shape.step;
    out->slow[m] = std::exp(-t / shape.tau2);
    out->fast[m] = shape.tau1 > 0.0 ? std::exp(-t / shape.tau1) : 0.0;
    if (std::fabs(k[m]) > largest) {
      largest = std::fabs(k[m]);
      peak = m;
    }
  }
  if (modelled == 0)
    return true;
  const double unit = out->slow[peak] - out->fast[peak];
  if (!(largest > 0.0) || !(unit != 0.0))
    return false;
  const double scale = k[peak] / unit;
  const double limit = kShapeTolerance * largest;
  for (arma::uword m = 0; m < modelled; ++m) {
    out->slow[m] *= scale;
    out->fast[m] *= scale;
    if (!(std::fabs(k[m] - (out->slow[m] - out->fast[m])) <= limit))
      return false;
  }
  return true;
}

// One impulse's response over `span` samples from the kernel's terms: the samples inside the
// impulse by the plain convolution, those past it in closed form (all kernel lags modelled), as
// the constant times the impulse's sum (all lags in the constant run), and the few in between by
// a short convolution with the kernel samples they reach.
arma::Col<double> closedFormResponse(const arma::Col<double>& h, const arma::Col<double>& kernel,
                                     arma::uword span, const Terms& terms,
                                     const BatemanShape& shape) {
  arma::Col<double> y(span, arma::fill::none);
  double* yp = y.memptr();
  const arma::uword last = h.n_elem - 1; // the impulse's last sample
  const arma::uword head = std::min(last, span);
  if (head > 0) {
    const arma::Col<double> inside = plainResponse(h, kernel, head);
    std::copy(inside.begin(), inside.end(), yp);
  }
  if (span <= last)
    return y;
  // Past the impulse: kernel[t - j] = slow[t - last] w2_j - fast[t - last] w1_j, with w_j the
  // decay over last - j samples.
  double s2 = 0.0, s1 = 0.0;
  const double* hp = h.memptr();
  for (arma::uword j = 0; j <= last; ++j) {
    const double lag = static_cast<double>(last - j) * shape.step;
    s2 += hp[j] * std::exp(-lag / shape.tau2);
    if (shape.tau1 > 0.0)
      s1 += hp[j] * std::exp(-lag / shape.tau1);
  }
  const arma::uword modelledEnd = std::min(span, terms.modelled);
  for (arma::uword t = last; t < modelledEnd; ++t)
    yp[t] = terms.slow[t - last] * s2 - terms.fast[t - last] * s1;
  const arma::uword mixedFrom = std::max(last, terms.modelled);
  const arma::uword mixedTo = std::min(span, terms.modelled + last);
  if (mixedFrom < mixedTo) {
    const arma::uword a = mixedFrom - last;
    const arma::Col<double> z = vornaMath::Convolute(h, kernel.subvec(a, mixedTo - 1));
    for (arma::uword t = mixedFrom; t < mixedTo; ++t)
      yp[t] = z(t - a);
  }
  if (mixedTo < span) {
    const double total = terms.rest * arma::accu(h);
    std::fill(yp + std::max(mixedTo, last), yp + span, total);
  }
  return y;
}

} // namespace

std::vector<arma::Col<double>> ImpulseResponses(const std::vector<arma::Col<double>>& impulses,
                                                const std::vector<int>& onsets,
                                                const arma::Col<double>& kernel, arma::uword length,
                                                const BatemanShape* shape) {
  if (impulses.size() != onsets.size())
    throw std::invalid_argument("ImpulseResponses: impulses and onsets differ in number");
  const std::size_t count = impulses.size();
  std::vector<arma::Col<double>> out(count);
  if (count == 0)
    return out;

  arma::uword longestImpulse = 0, longestSpan = 0;
  bool shared = allFinite(kernel);
  for (std::size_t i = 0; i < count; ++i) {
    if (onsets[i] < 0 || static_cast<arma::uword>(onsets[i]) >= length ||
        length - static_cast<arma::uword>(onsets[i]) > kernel.n_elem)
      throw std::out_of_range("ImpulseResponses: onset " + std::to_string(onsets[i]) +
                              " outside the kernel's range");
    if (impulses[i].is_empty())
      throw std::out_of_range("Mat::operator(): index out of bounds");
    shared = shared && allFinite(impulses[i]);
    longestImpulse = std::max(longestImpulse, impulses[i].n_elem);
    longestSpan = std::max(longestSpan, length - static_cast<arma::uword>(onsets[i]));
  }
  Terms terms;
  if (shape != nullptr && allFinite(kernel) && batemanTerms(&terms, kernel, longestSpan, *shape)) {
    for (std::size_t i = 0; i < count; ++i) {
      const arma::uword span = length - static_cast<arma::uword>(onsets[i]);
      out[i] = allFinite(impulses[i]) ? closedFormResponse(impulses[i], kernel, span, terms, *shape)
                                      : plainResponse(impulses[i], kernel, span);
    }
    return out;
  }
  // A non-finite sample would spread over a whole block: such input keeps the plain route,
  // as do impulses too long for one transform.
  if (!shared || longestImpulse > (arma::uword(1) << 24)) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = plainResponse(impulses[i], kernel, length - static_cast<arma::uword>(onsets[i]));
    }
    return out;
  }

  // A transform four times the longest impulse keeps three quarters of each block as new
  // kernel samples; at least 1024 keeps the per-block overhead small.
  int n = 1024;
  while (static_cast<arma::uword>(n) < 4 * longestImpulse)
    n *= 2;
  const std::size_t sn = static_cast<std::size_t>(n);
  const arma::uword step = sn - longestImpulse + 1;
  const arma::uword blocks = (longestSpan + step - 1) / step;

  // The kernel's block spectra, block b holding kernel samples [b * step, b * step + step).
  std::vector<double> kre(blocks * sn), kim(blocks * sn), buf(sn, 0.0);
  for (arma::uword b = 0; b < blocks; ++b) {
    const arma::uword start = b * step;
    const arma::uword take = std::min(step, longestSpan - start);
    std::fill(buf.begin(), buf.end(), 0.0);
    std::copy(kernel.begin() + start, kernel.begin() + start + take, buf.begin());
    fourier_(buf.data(), &n, kre.data() + b * sn, kim.data() + b * sn);
  }

  std::vector<double> hre(sn), him(sn), re(sn), im(sn), seg(sn);
  for (std::size_t i = 0; i < count; ++i) {
    const arma::Col<double>& h = impulses[i];
    const arma::uword span = length - static_cast<arma::uword>(onsets[i]);
    // Where the plain convolution sums directly, so does this: a transform's rounding is
    // relative to the whole block and would swamp a short response's small samples.
    if (h.n_elem < kDirectBelowLength ||
        static_cast<double>(h.n_elem) * static_cast<double>(span) < kDirectBelowProduct) {
      out[i] = plainResponse(h, kernel, span);
      continue;
    }
    std::fill(buf.begin(), buf.end(), 0.0);
    std::copy(h.begin(), h.end(), buf.begin());
    fourier_(buf.data(), &n, hre.data(), him.data());
    arma::Col<double> y(span, arma::fill::zeros);
    double* yp = y.memptr();
    for (arma::uword b = 0; b * step < span; ++b) {
      const double* br = kre.data() + b * sn;
      const double* bi = kim.data() + b * sn;
      for (std::size_t k = 0; k < sn; ++k) {
        re[k] = hre[k] * br[k] - him[k] * bi[k];
        im[k] = hre[k] * bi[k] + him[k] * br[k];
      }
      invfourier_(re.data(), im.data(), &n, seg.data());
      const arma::uword start = b * step;
      const arma::uword valid = std::min<arma::uword>(sn, span - start);
      for (arma::uword k = 0; k < valid; ++k)
        yp[start + k] += seg[k];
    }
    out[i] = std::move(y);
  }
  return out;
}

} // namespace EdaDecomp::detail
