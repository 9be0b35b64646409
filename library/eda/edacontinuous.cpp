// Continuous decomposition: tonic fit between impulses, the single analysis for one pair of
// time constants, the downsampling driver and the full-rate re-application.
#include "eda/edacontinuous.h"

#include "dsp/filtering/convolution.h"
#include "eda/edadecompdataset.h"
#include "eda/edahelpers.h"
#include "eda/edainternal.h"
#include "eda/edakernels.h"
#include "eda/edasegmentation.h"
#include "matrix/elementfunctions.h"
#include "matrix/ramps.h"
#include "matrix/reductions.h"
#include "stats/polynomials/interpolation.h"
#include "stats/polynomials/piecewisepolynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace EdaDecomp {

using internal::maxWithIndex;
using internal::roundToInt;

namespace {

// Tonic data of a tonic driver: the driver, its first value repeated over the kernel's length
// in front, convolved with the kernel, over the data range.
arma::Col<double> tonicDataOf(const arma::Col<double>& tonicDriver,
                              const arma::Col<double>& kernel) {
  const arma::uword nK = kernel.n_elem;
  const arma::uword n = tonicDriver.n_elem;
  arma::Col<double> x(nK + n);
  x.head(nK).fill(tonicDriver(0));
  x.tail(n) = tonicDriver;
  const arma::Col<double> y = vornaMath::Convolute(x, kernel);
  return y.subvec(nK - 1, nK + n - 2);
}

// First sample position with time >= t on a rising axis (n when there is none).
arma::uword firstAtOrAfter(const arma::Col<double>& time, double t) {
  return static_cast<arma::uword>(std::lower_bound(time.begin(), time.end(), t) - time.begin());
}

// The time constants the analysis accepts reach up to these (s).
constexpr double kLongestTau1 = 10.0;
constexpr double kLongestTau2 = 20.0;

// The curve the analysis fades in from on a time axis sampled every dt: a slow response (onset
// 5 s, 2 s and 40 s, blurred by 0.4 s) whose peak lies about 11.3 s into the signal.
arma::Col<double> fadeInCurve(const arma::Col<double>& time, double dt) {
  return BatemanGauss(time - time(0) + dt, 5.0, 1.0, 2.0, 40.0, 0.4);
}

// The time axis of the fade-in of np samples followed by the signal's.
arma::Col<double> extendedTime(const arma::Col<double>& time, arma::uword np, double dt) {
  const arma::Col<double> r0 =
      vornaMatrix::ramp(time(0) - dt, time(0) - static_cast<double>(np) * dt, -dt);
  return arma::join_cols(arma::reverse(r0), time);
}

// The fade-in ends at the sample after the curve's peak, and the kernel keeps its rise up to
// its peak and a sample after it: each curve must rise above zero and peak before its axis
// ends.
bool peaksInside(const arma::Col<double>& curve) {
  int peak = -1;
  const double top = maxWithIndex(&peak, curve);
  return peak >= 0 && top > 0.0 && static_cast<arma::uword>(peak) + 1 < curve.n_elem;
}

// Whether the analysis runs for every pair of time constants it accepts on a signal that
// starts at `first` on `time` (sampled every dt): the fade-in peaks inside the signal, and the
// slowest kernel inside fade-in and signal. (A signal that starts at 0 gets no fade-in.)
bool analysable(const arma::Col<double>& time, double first, double dt) {
  const arma::Col<double> bg = fadeInCurve(time, dt);
  if (!peaksInside(bg))
    return false;
  int im = -1;
  maxWithIndex(&im, bg);
  const arma::uword np = internal::fadeIn(bg, im + 1, first).n_elem;
  const arma::Col<double> timeExt = extendedTime(time, np, dt);
  return peaksInside(
      BatemanGauss(timeExt - timeExt(0) + dt, 0.0, 0.0, kLongestTau1, kLongestTau2, 0.0));
}

// Whether the driver's analysis (on the axis its downsampling leaves) and the re-application
// (at the full rate) run on a signal on `time` at `rate` Hz that starts at `first`. Both
// curves peak within 14 s, well inside an axis of more than 30 s.
bool acceptable(const arma::Col<double>& time, double rate, double first) {
  if (time(time.n_elem - 1) - time(0) > 30.0)
    return true;
  if (!analysable(time, first, 1.0 / rate))
    return false;
  const int v = internal::decimationFactor(rate, time.n_elem);
  return v <= 1 || analysable(vornaMath::Decimate(time, v, "step"), first, 1.0 / (rate / v));
}

// The fewest samples at `rate` Hz of a signal starting at `first` that are acceptable;
// `failing` samples are not.
arma::uword shortestAcceptableLength(double rate, double first, arma::uword failing) {
  const auto passes = [rate, first](arma::uword n) {
    const double last = (static_cast<double>(n) - 1.0) / rate;
    return acceptable(arma::linspace<arma::Col<double>>(0.0, last, n), rate, first);
  };
  // The fade-in's blur reaches the end of the axis, so each length is tried as a whole.
  arma::uword lo = std::max<arma::uword>(failing, 1);
  arma::uword hi = 2 * lo;
  while (!passes(hi)) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 1) {
    const arma::uword mid = lo + (hi - lo) / 2;
    (passes(mid) ? hi : lo) = mid;
  }
  return hi;
}

// The signal's length (s) to the nearest tenth and the needed one rounded up to a tenth; in
// hundredths (the signal's rounded down) where tenths would show the two alike.
std::pair<std::string, std::string> lengthTexts(double lasts, double needs) {
  long long scale = 10;
  long long a = std::llround(lasts * 10.0);
  long long b = static_cast<long long>(std::ceil(needs * 10.0 - 1e-9));
  if (a >= b) {
    scale = 100;
    a = static_cast<long long>(std::floor(lasts * 100.0));
    b = static_cast<long long>(std::ceil(needs * 100.0 - 1e-9));
  }
  const auto text = [scale](long long v) {
    std::string fraction = std::to_string(v % scale);
    fraction.insert(0, (scale == 10 ? 1u : 2u) - fraction.size(), '0');
    return std::to_string(v / scale) + "." + fraction;
  };
  return {text(a), text(b)};
}

} // namespace

arma::Col<double> SDecoInterImpulseFit(arma::Col<double>* tonicData, EdaDecompDataset* dataset,
                                       arma::Col<double> driver, arma::Col<double> kernel,
                                       arma::Mat<double> pairs, arma::Col<double> maxima) {
  EdaDecompDataset& ds = *dataset;
  const arma::Col<double>& time = ds.time;
  const arma::Col<double>& data = ds.data;
  const arma::uword n = time.n_elem;
  internal::needElements(time, 2);
  const double sr = ds.sampleRate;
  const double g0 = ds.continuousTonicGridWidth;
  const arma::uword m = maxima.n_elem;

  // Inter-impulse positions: from the opening minimum of the second impulse, the stretches
  // between consecutive impulses, and the stretch after the last one up to a second before the
  // end.
  std::vector<double> positions;
  if (m > 2) {
    positions.push_back(pairs(1, 0));
    for (arma::uword i = 2; i < m; ++i)
      for (double k = pairs(i - 1, 1); k <= pairs(i, 0); k += 1.0)
        positions.push_back(k);
    const double last = static_cast<double>(n) - std::round(sr);
    for (double k = pairs(m - 1, 1); k <= last; k += 1.0)
      positions.push_back(k);
  } else {
    for (arma::uword k = 0; k < n; ++k)
      if (time(k) > 0.0)
        positions.push_back(static_cast<double>(k));
  }
  arma::Col<double> tI, dI;
  internal::gatherAt(&tI, &dI, positions, time, driver);

  const arma::Col<double> grid = internal::tonicGrid(time, g0);
  const arma::uword K = grid.n_elem;
  arma::Col<double> levels(K, arma::fill::zeros);
  const double c = g0 < 30.0 ? 2.0 * g0 : g0;
  const bool tISorted = internal::risingAxis(tI);
  const bool timeSorted = internal::risingAxis(time);
  for (arma::uword i = 0; i < K; ++i) {
    double lo, hi;
    bool hiClosed;
    internal::gridWindow(&lo, &hi, &hiClosed, grid, i, c, time(n - 1));
    double unused = 0.0;
    const double v =
        data(static_cast<arma::uword>(internal::timeIdx(&unused, time, grid(i), timeSorted)));
    const arma::Col<double> inter =
        internal::selectWindow(tI, dI, tISorted, lo, false, hi, hiClosed);
    double level;
    if (inter.n_elem > 2)
      level = arma::accu(inter) / static_cast<int>(inter.n_elem);
    else
      level = vornaMatrix::median_d(
          internal::selectWindow(time, driver, timeSorted, lo, false, hi, hiClosed));
    levels(i) = level < v ? level : v;
  }
  const arma::Col<double> initialLevels = levels;

  arma::Col<double> tonicDriver = vornaMath::PPVal(vornaMath::pchip(grid, levels), time);
  arma::Col<double> tonic = tonicDataOf(tonicDriver, kernel);
  *tonicData = tonic;
  if (data.n_elem != tonic.n_elem)
    throw std::logic_error("subtraction: incompatible matrix dimensions");
  const arma::uword nK = kernel.n_elem;
  for (arma::uword j = 1; j < K; ++j) {
    const arma::Col<double> range = internal::subrangeIdx(time, grid(j - 1), grid(j), timeSorted);
    double e = std::numeric_limits<double>::lowest();
    for (double r : range) {
      const arma::uword k = static_cast<arma::uword>(r);
      const double over = tonic(k) + ds.minimumDist0 - data(k);
      if (over > e)
        e = over;
    }
    if (!(e > std::numeric_limits<double>::min()))
      continue;
    levels(j - 1) -= e;
    levels(j) -= e;
    const vornaData::vornaPiecewisePolynomial pp = vornaMath::pchip(grid, levels);
    // Two changed levels move the shape-preserving slopes of their neighbours, so the
    // interpolant changes from grid point j - 3 to j + 2 only; its effect on the tonic data is
    // the kernel's response to that change, added to the tonic data in place.
    arma::uword sa = 0, sb = n - 1;
    if (timeSorted) {
      if (j >= 4)
        sa = std::min(firstAtOrAfter(time, grid(j - 4)), n - 1);
      if (j + 3 <= K - 1) {
        const arma::uword after = firstAtOrAfter(time, grid(j + 3));
        sb = std::min(after, n - 1);
      }
    }
    const arma::Col<double> fresh = vornaMath::PPVal(pp, time.subvec(sa, sb));
    // Change of the convolved input: the prefix (first value repeated) and the driver.
    arma::Col<double> dx(nK + sb - sa + 1, arma::fill::zeros);
    const arma::uword offset = sa == 0 ? 0 : nK + sa;
    if (sa == 0)
      dx.head(nK).fill(fresh(0) - tonicDriver(0));
    for (arma::uword k = sa; k <= sb; ++k)
      dx((sa == 0 ? nK : 0) + k - sa) = fresh(k - sa) - tonicDriver(k);
    tonicDriver.subvec(sa, sb) = fresh;
    const arma::uvec changed = arma::find(dx != 0.0);
    if (changed.is_empty())
      continue;
    const arma::uword a = changed(0), b = changed(changed.n_elem - 1);
    const arma::Col<double> part = vornaMath::Convolute(dx.subvec(a, b), kernel);
    // Input position offset + a + t lands on tonic data position offset + a + t - (nK - 1).
    for (arma::uword t = 0; t < part.n_elem; ++t) {
      const long long pos = static_cast<long long>(offset + a + t) - static_cast<long long>(nK - 1);
      if (pos < 0)
        continue;
      if (pos >= static_cast<long long>(n))
        break;
      tonic(static_cast<arma::uword>(pos)) += part(t);
    }
    *tonicData = tonic;
  }

  ds.continuousTonicPolynomial = vornaMath::pchip(grid, levels);
  ds.groundLevels = levels;
  internal::storeTonicFit(dataset, grid, initialLevels, tI, dI);
  *tonicData = tonic;
  return tonicDriver;
}

double SDeconvolutionAnalysis(arma::Col<double>* parameters, EdaDecompDataset* dataset,
                              const arma::Col<double>& x, bool /*flag*/) {
  EdaDecompDataset& ds = *dataset;
  arma::Col<double>& p = internal::adoptParameters(parameters, x, 2);
  internal::limitTimeConstants(p, ds.minimumTau, kLongestTau1, kLongestTau2, ds.minimumTauGap);
  const double tau1 = p(0), tau2 = p(1);
  const double sr = ds.sampleRate;
  const double dt = 1.0 / sr;
  internal::needElements(ds.data, 1);
  internal::needElements(ds.time, 1);
  const arma::uword n = ds.data.n_elem;
  const int w = internal::smoothingSamples(ds);

  // Fade-in from the signal's first level, shaped like a slow response (2 s and 40 s).
  const arma::Col<double> bg = fadeInCurve(ds.time, dt);
  int im = -1;
  maxWithIndex(&im, bg);
  const arma::Col<double> prefix = internal::fadeIn(bg, im + 1, ds.data(0));
  const arma::uword np = prefix.n_elem;
  const arma::Col<double> dataExt = arma::join_cols(prefix, ds.data);

  const arma::Col<double> timeExt = extendedTime(ds.time, np, dt);
  const arma::uword nT = timeExt.n_elem;
  const arma::Col<double> tb = timeExt - timeExt(0) + dt;

  // Kernel: the normalised response up to its peak, then its tail while above the floor.
  const arma::Col<double> b = BatemanGauss(tb, 0.0, 0.0, tau1, tau2, 0.0);
  int mk = -1;
  maxWithIndex(&mk, b);
  if (mk < 0 || static_cast<arma::uword>(mk) + 1 >= nT)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  // The tail is kept down to 1e-5, or to a tenth of the first sample where that is lower:
  // dividing by a kernel whose cut-off tail sample exceeds half its first sample grows without
  // bound (at 1 kHz the first sample is about 3e-7), so the full-rate driver would be noise
  // amplified exponentially along the recording.
  const double floorValue = std::min(std::pow(10.0, -5.0), 0.1 * b(0));
  arma::uword nKeep = static_cast<arma::uword>(mk) + 1;
  std::vector<double> tail;
  for (arma::uword k = nKeep; k < nT; ++k)
    if (b(k) > floorValue)
      tail.push_back(b(k));
  arma::Col<double> kernel(nKeep + tail.size());
  kernel.head(nKeep) = b.head(nKeep);
  for (std::size_t i = 0; i < tail.size(); ++i)
    kernel(nKeep + i) = tail[i];
  kernel /= arma::accu(kernel);
  const arma::uword nK = kernel.n_elem;

  // A signal without variation (up to the rounding filters leave) is its own tonic part.
  // Deconvolved, the slow response the fade-in rises by would leave a phasic transient at its
  // start and a tonic part below it.
  if (ds.data.is_finite() &&
      ds.data.max() - ds.data.min() <=
          1e-9 * std::max({std::abs(ds.data.min()), std::abs(ds.data.max()), 1e-3})) {
    const arma::Col<double> grid = internal::tonicGrid(ds.time, ds.continuousTonicGridWidth);
    arma::Col<double> levels(grid.n_elem);
    levels.fill(arma::mean(ds.data));
    ds.continuousTonicPolynomial = vornaMath::pchip(grid, levels);
    ds.groundLevels = levels;
    internal::storeTonicFit(dataset, grid, levels, ds.time, ds.data);
    const arma::Col<double> none(n, arma::fill::zeros);
    ds.continuousTau = {tau1, tau2};
    ds.phasicDriver = none;
    ds.tonicDriver = ds.data;
    ds.deconvolvedDriver = ds.data;
    ds.remainder = none;
    ds.kernel = kernel;
    ds.phasicData = none;
    ds.tonicData = ds.data;
    ds.phasicDriverRaw = none;
    ds.phasicDriverCopy = none;
    // The errors as for any signal: the driver is all zeros, so it is discrete and never
    // negative.
    const double mse = FitError(dataset, ds.data, none, 0, "MSE");
    const double discreteness = SuccNZ(none, 0.01, 2.0, sr);
    ds.errorMse = mse;
    ds.errorRmse = std::sqrt(mse);
    ds.errorChi2 = ds.errorRmse / ds.measurementError;
    ds.errorDeviation = {DevError(none, arma::Col<double>{0.0, 0.2}), 0.0};
    ds.errorDiscreteness = {discreteness, 0.0};
    ds.errorNegativity = 0.0;
    ds.errorCompound = discreteness;
    return discreteness;
  }

  double sigc = 10.0 * (ds.peakThreshold / kernel.max());
  if (!(sigc >= 0.1))
    sigc = 0.1;

  arma::Col<double> obj(dataExt.n_elem + nK - 1);
  obj.head(dataExt.n_elem) = dataExt;
  obj.tail(nK - 1).fill(dataExt(dataExt.n_elem - 1));
  arma::Col<double> rem;
  arma::Col<double> q = detail::FastDeconvolute(&rem, obj, kernel);
  arma::Col<double> driverSC = Smooth(q, w, "gauss");
  q = q.subvec(np, q.n_elem - 1);
  driverSC = driverSC.subvec(np, driverSC.n_elem - 1);
  rem = rem.subvec(np, np + n - 1);

  const int segW = roundToInt(ds.segmentWidth * sr);
  std::vector<arma::Col<double>> impulses, overshoots;
  arma::Mat<double> pairs;
  std::vector<int> significant;
  SegmentDriver(&impulses, &overshoots, &pairs, &significant, driverSC,
                arma::Col<double>(driverSC.n_elem, arma::fill::zeros), 1, sigc, segW);
  arma::Col<double> maxima(significant.size());
  for (std::size_t i = 0; i < significant.size(); ++i)
    maxima(i) = significant[i];

  arma::Col<double> tonicData;
  const arma::Col<double> tonicDriver =
      SDecoInterImpulseFit(&tonicData, dataset, driverSC, kernel, pairs, maxima);
  if (ds.data.n_elem != tonicData.n_elem || q.n_elem != tonicDriver.n_elem)
    throw std::logic_error("subtraction: incompatible matrix dimensions");
  const arma::Col<double> phasicData = ds.data - tonicData;
  const arma::Col<double> phasicDriverRaw = q - tonicDriver;
  const arma::Col<double> phasicDriver = Smooth(phasicDriverRaw, w, "gauss");

  const double mse = FitError(dataset, ds.data, phasicData, 0, "MSE");
  const double rmse = std::sqrt(mse);
  const double deviation = DevError(phasicDriver, arma::Col<double>{0.0, 0.2});
  const double top = maxWithIndex(nullptr, phasicDriver) / 20.0;
  const double discreteness = SuccNZ(phasicDriver, top > 0.01 ? top : 0.01, 2.0, sr);
  double negSquares = 0.0;
  for (double v : phasicDriver)
    if (!(v > 0.0))
      negSquares += v * v;
  const double negativity = std::sqrt(negSquares / static_cast<int>(phasicDriver.n_elem));
  const double criterion = discreteness + 5.0 * negativity;

  ds.continuousTau = {tau1, tau2};
  ds.phasicDriver = phasicDriver;
  ds.tonicDriver = tonicDriver;
  ds.deconvolvedDriver = driverSC;
  ds.remainder = rem;
  ds.kernel = kernel;
  ds.phasicData = phasicData;
  ds.tonicData = tonicData;
  ds.phasicDriverRaw = phasicDriverRaw;
  ds.phasicDriverCopy = phasicDriver;
  ds.errorMse = mse;
  ds.errorRmse = rmse;
  ds.errorChi2 = rmse / ds.measurementError;
  ds.errorDeviation = {deviation, 0.0};
  ds.errorDiscreteness = {discreteness, 0.0};
  ds.errorNegativity = negativity;
  ds.errorCompound = criterion;
  return criterion;
}

namespace internal {

int decimationFactor(double sampleRate, arma::uword samples) {
  const int n = static_cast<int>(samples);
  if (n <= 3000)
    return 1;
  const double f = vornaMatrix::round_d(sampleRate);
  const arma::Col<double> divs = divisors(f);
  int chosen = 1;
  for (double d : divs) {
    if (!(f / d >= 4.0))
      continue;
    chosen = static_cast<int>(d);
    if (static_cast<double>(n) / d < 3000.0)
      break;
  }
  return chosen;
}

} // namespace internal

vornaIo::vornaString ContinuousDecompositionProblem(const EdaDecompDataset& dataset) {
  const EdaDecompDataset& ds = dataset;
  if (ds.data.is_empty() || ds.time.is_empty())
    return "The EDA signal holds no samples: there is nothing to decompose.";
  if (!(ds.sampleRate > 0.0) || !std::isfinite(ds.sampleRate))
    return "The EDA signal has no valid sample rate: the decomposition needs a positive one.";
  if (std::none_of(ds.data.begin(), ds.data.end(), [](double v) { return std::isfinite(v); }))
    return "The EDA signal holds no valid samples (all are NaN or infinite): it is not a "
           "skin-conductance signal that can be decomposed.";
  const double first = ds.data(0);
  if (acceptable(ds.time, ds.sampleRate, first))
    return {};
  const double seconds = static_cast<double>(ds.data.n_elem) / ds.sampleRate;
  const double needed =
      static_cast<double>(shortestAcceptableLength(ds.sampleRate, first, ds.data.n_elem)) /
      ds.sampleRate;
  const auto [lasts, needs] = lengthTexts(seconds, needed);
  return "The EDA signal is too short for the continuous decomposition: it lasts " + lasts +
         " s, the decomposition needs at least " + needs + " s.";
}

arma::Col<double> ContinuousDecompositionAnalysis(vornaIo::vornaString* /*message*/,
                                                  EdaDecompDataset* dataset, int) {
  EdaDecompDataset& ds = *dataset;
  // Refused before anything of the data set changes.
  if (const vornaIo::vornaString problem = ContinuousDecompositionProblem(ds);
      !problem.narrow.empty())
    throw std::invalid_argument(problem.narrow);
  ds.segmentWidth = 12.0;
  ds.minimumDist0 = 0.0;
  internal::decimateForAnalysis(dataset);
  arma::Col<double> result;
  SDeconvolutionAnalysis(&result, dataset, ds.continuousStartTau, true);
  return result;
}

void DeconvApplyContinuous(EdaDecompDataset* dataset) {
  EdaDecompDataset& ds = *dataset;
  internal::restoreFullRate(dataset);
  // The analysis fits its own tonic part at this resolution, so the stored interpolant is not
  // evaluated here.
  arma::Col<double> scratch;
  SDeconvolutionAnalysis(&scratch, dataset, ds.continuousTau, false);

  std::vector<int> maxima;
  const std::vector<int> minima = GetPeaks(&maxima, ds.phasicDriver, 1);
  const std::size_t m = maxima.size();
  const arma::uword n = ds.time.n_elem;
  std::vector<double> bounds(minima.begin(), minima.begin() + static_cast<long>(m));
  bounds.push_back(static_cast<double>(n) - 1.0);

  arma::Col<double> onsetT(m), peakT(m), peakAmp(m), amps(m), respT(m);
  // No value of a segment's response exceeds sum |segment| x max(kernel); segments whose bound
  // stays below the cut of 0.001 are dropped below whatever their exact peak, and the many
  // small wiggles of a full-rate driver need no convolution.
  const double kernelPeak = ds.kernel.is_empty() ? 0.0 : arma::abs(ds.kernel).max();
  for (std::size_t j = 0; j < m; ++j) {
    const arma::uword b0 = static_cast<arma::uword>(bounds[j]);
    const arma::uword b1 = static_cast<arma::uword>(bounds[j + 1]);
    onsetT(j) = ds.time(b0);
    peakT(j) = ds.time(static_cast<arma::uword>(maxima[j]));
    peakAmp(j) = ds.phasicDriver(static_cast<arma::uword>(maxima[j]));
    if (b1 < b0 || b1 >= ds.phasicDriver.n_elem)
      throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
    const auto segment = ds.phasicDriver.subvec(b0, b1);
    const double bound = arma::accu(arma::abs(segment)) * kernelPeak;
    if (bound * (1.0 + 1e-9) < 0.001) {
      amps(j) = bound;
      respT(j) = ds.time(b0);
      continue;
    }
    int k = -1;
    amps(j) = maxWithIndex(&k, vornaMath::Convolute(segment, ds.kernel));
    respT(j) = k / ds.sampleRate + ds.time(b0);
  }
  const arma::uvec keep = arma::find(amps >= 0.001);
  ds.impulseOnsetTimes = onsetT.elem(keep);
  ds.impulsePeakTimes = peakT.elem(keep);
  ds.impulseAmplitudes = peakAmp.elem(keep);
  ds.onsetTimes = ds.impulsePeakTimes;
  ds.amplitudes = amps.elem(keep);
  ds.responsePeakTimes = respT.elem(keep);
}

} // namespace EdaDecomp
