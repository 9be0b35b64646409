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

} // namespace

std::vector<arma::Col<double>> ImpulseResponses(const std::vector<arma::Col<double>>& impulses,
                                                const std::vector<int>& onsets,
                                                const arma::Col<double>& kernel,
                                                arma::uword length) {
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
