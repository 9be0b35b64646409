// Derived curves of a data trace over the visible window: filtered samples and spectrum.
#include "data/datatrace.h"

#include "dsp/filtering/sectionfilter.h"
#include "dsp/spectral/fft.h"
#include "matrix/ramps.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vornaData {

namespace {

// Samples either side of the visible window, so the filters' edges fall outside it.
constexpr int64_t kWindowMargin = 50;

std::atomic<std::uint64_t> windowedRebuildCount{0};
// The spectrum looks at no more than this many window samples plus one.
constexpr arma::uword kSpectrumCap = 100000;

// round(rate * t) half away from zero, as a sample position clamped to 0 .. n - 1. A time
// that does not land on a number (NaN) gives the first sample.
int64_t clampedPosition(double rate, double t, int64_t n) {
  const double r = std::round(rate * t);
  if (!(r > 0.0))
    return 0;
  if (r >= static_cast<double>(n - 1))
    return n - 1;
  return static_cast<int64_t>(r);
}

} // namespace

void vornaDataTrace::updateCalculations(double t0, double t1) {
  windowedRebuildCount.fetch_add(1, std::memory_order_relaxed);
  // A float window's calculated samples are floats too.
  const bool floats = holdsFloatWindow();
  if (floats) {
    WindowCalc.reset();
    WindowOffset = 0.0;
  } else {
    DataCalc = Data;
  }
  const int64_t n = static_cast<int64_t>(sampleCount());
  // A NaN rate (a new trace) is no rate: DataCalc stays the plain copy.
  if (n == 0 || !(SampleRate > 0.0))
    return;

  const int64_t i0 = t0 < 0.0 ? 0 : clampedPosition(SampleRate, t0, n);
  const int64_t i1 = t1 < 0.0 ? n - 1 : clampedPosition(SampleRate, t1, n);
  const int64_t first = std::max(std::min(i0, i1) - kWindowMargin, int64_t{0});
  const int64_t last = std::min(std::max(i0, i1) + kWindowMargin, n - 1);

  arma::Col<double> w = floats
                            ? arma::conv_to<arma::Col<double>>::from(WindowData.subvec(
                                  static_cast<arma::uword>(first), static_cast<arma::uword>(last)))
                            : arma::Col<double>(Data.subvec(static_cast<arma::uword>(first),
                                                            static_cast<arma::uword>(last)));
  const arma::uword len = w.n_elem;

  if (BaselineActive) {
    const int64_t lastPos = static_cast<int64_t>(len) - 1;
    int64_t p = static_cast<int64_t>(std::min(BaselineBegin, BaselineEnd)) - 1 - first;
    int64_t q = static_cast<int64_t>(std::max(BaselineBegin, BaselineEnd)) - 1 - first;
    p = std::clamp(p, int64_t{0}, lastPos);
    q = std::clamp(q, p, lastPos);
    double sum = 0.0;
    for (int64_t i = p; i <= q; ++i)
      sum += w[static_cast<arma::uword>(i)];
    Baseline = sum / static_cast<double>(q - p + 1);
    w -= Baseline;
  }

  if (LowPassActive)
    w = vornaMath::FBFilterDesign(LowPassB, LowPassA, {}, w);
  if (HighPassActive)
    w = vornaMath::FBFilterDesign(HighPassB, HighPassA, {}, w);

  if (Differentiate) {
    // Per-sample difference, not divided by the sample interval; the last element repeats the
    // one before it.
    double* x = w.memptr();
    for (arma::uword i = 0; i + 1 < len; ++i)
      x[i] = x[i + 1] - x[i];
    x[len - 1] = len > 1 ? x[len - 2] : 0.0;
  }

  if (CalcSpectrum) {
    int nfft = -1;
    const arma::Col<std::complex<double>> spectrum =
        len <= kSpectrumCap ? vornaMath::fft(&nfft, w, -1, true)
                            : vornaMath::fft(&nfft, w.head(kSpectrumCap + 1), -1, true);
    const auto bins = static_cast<arma::uword>(nfft / 2 + 1);
    SpectrumFrequencies =
        vornaMatrix::linspace(0.0, 1.0, static_cast<int>(bins)) * (0.5 * SampleRate);
    SpectrumAmplitude = 2.0 * arma::abs(spectrum.head(bins));
    SpectrumPhase = vornaMath::unwrap(vornaMath::angle(spectrum), M_PI) * (180.0 / M_PI);
  }

  if (!floats) {
    DataCalc.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last)) = w;
    return;
  }
  // As with doubles, only the rebuilt stretch is calculated: the rest shows the samples read.
  if (!BaselineActive && !LowPassActive && !HighPassActive && !Differentiate)
    return;
  WindowCalc = WindowData;
  WindowCalc.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last)) =
      arma::conv_to<arma::Col<float>>::from(w);
}

std::uint64_t vornaDataTrace::windowedRebuilds() {
  return windowedRebuildCount.load(std::memory_order_relaxed);
}

} // namespace vornaData
