// Discrete decomposition: inter-impulse tonic fit, the single analysis for one parameter
// vector, the downsampling driver and the full-rate re-application.
#include "eda/edadiscrete.h"

#include "dsp/filtering/convolution.h"
#include "eda/edadecompdataset.h"
#include "eda/edahelpers.h"
#include "eda/edainternal.h"
#include "eda/edakernels.h"
#include "eda/edaresponses.h"
#include "eda/edasegmentation.h"
#include "matrix/ramps.h"
#include "matrix/reductions.h"
#include "stats/polynomials/interpolation.h"
#include "stats/polynomials/piecewisepolynomial.h"
#include "system/allocationpolicy.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace EdaDecomp {

using internal::maxWithIndex;
using internal::roundToInt;

namespace {

// The smallest non-NaN element; the largest double when there is none.
double minOf(const arma::Col<double>& x) {
  double best = std::numeric_limits<double>::max();
  for (double v : x)
    if (v < best)
      best = v;
  return best;
}

// Each level above its (already limited) predecessor is pulled halfway down to it.
void limitRises(arma::Col<double>& levels) {
  // The limit runs forwards on values already limited, so a step up is approached in halves:
  // levels 1, 3, 3 become 1, 2, 2.5. Falls pass unchanged, and an empty or one-element list is
  // left alone.
  for (arma::uword i = 1; i < levels.n_elem; ++i)
    if (levels(i) > levels(i - 1))
      levels(i) = (levels(i - 1) + levels(i)) / 2.0;
}

// Both calls pass an extended signal of nT samples and nT - 1 ones, which gives 2 nT - 1 elements,
// the length of a full convolution of two vectors of nT.
arma::Col<double> withOnes(const arma::Col<double>& x, arma::uword ones) {
  arma::Col<double> out(x.n_elem + ones);
  out.head(x.n_elem) = x;
  out.tail(ones).ones();
  return out;
}

} // namespace

// Fits the tonic level to the driver between impulses and returns dist0, the distance kept between
// tonic and signal. L holds one row per impulse (opening and closing minimum) as positions on
// timeExt and driver, not on ds.time; of M, just the length counts. The tonic results go straight
// into the data set, and DeconvolutionAnalysis reads detrendedData right after the call.
double InterImpulseFit(EdaDecompDataset* dataset, arma::Col<double> driver,
                       arma::Col<double> timeExt, arma::Mat<double> L, arma::Col<double> M) {
  EdaDecompDataset& ds = *dataset;
  const arma::Col<double>& time = ds.time;
  const arma::Col<double>& data = ds.data;
  const arma::uword n = time.n_elem;
  const double sr = ds.sampleRate;
  const double G = ds.tonicGridWidth;
  const arma::uword nM = M.n_elem;

  // Inter-impulse samples: strictly after the minimum that closes one impulse up to the
  // minimum that opens the next.
  std::vector<double> positions;
  // Example with rows (5, 9), (12, 20), (26, 31), 100 driver samples and 10 Hz: position 12, then
  // 21 to 26, then 31 to 90. Before the second impulse a single sample is taken, its opening
  // minimum.
  if (nM > 2) {
    if (L.n_rows < 2 || L.n_cols < 2)
      throw std::out_of_range("Mat::operator(): index out of bounds");
    positions.push_back(L(1, 0));
    for (arma::uword i = 2; i < nM; ++i)
      for (double k = L(i - 1, 1) + 1.0; k <= L(i, 0); k += 1.0)
        positions.push_back(k);
    // Stops short of the end of the driver, so about the last second does not influence the tonic
    // level.
    const double last = static_cast<double>(driver.n_elem) - std::round(sr);
    for (double k = L(L.n_rows - 1, 1); k <= last; k += 1.0)
      positions.push_back(k);
  } else {
    // With two impulses or fewer, every sample after time 0 counts as tonic. For a signal starting
    // at 0 this leaves out the fade-in, whose times are negative.
    for (arma::uword k = 0; k < timeExt.n_elem; ++k)
      if (timeExt(k) > 0.0)
        positions.push_back(static_cast<double>(k));
  }
  arma::Col<double> tI, dI;
  internal::gatherAt(&tI, &dI, positions, timeExt, driver);
  if (data.n_elem != n)
    throw std::logic_error("subtraction: incompatible matrix dimensions: " +
                           std::to_string(data.n_elem) + "x1 and " + std::to_string(n) + "x1");

  arma::Col<double> grid, levels, initialLevels, tonic;
  vornaData::vornaPiecewisePolynomial poly;
  double constantLevel = 0.0;
  // A constant tonic is the mean driver between impulses, placed at half the last time as its one
  // grid point.
  if (ds.constantTonic) {
    internal::needElements(time, 1);
    grid = {0.5 * time(n - 1)};
    constantLevel = arma::accu(dI) / static_cast<int>(dI.n_elem);
    initialLevels = {constantLevel};
    // Lowers the level until the signal clears it by minimumDist0. With level 5.0, smallest sample
    // 4.5 and minimumDist0 0.001, diff is -0.501 and the level becomes 4.499.
    const double diff = minOf(data - constantLevel) - ds.minimumDist0;
    if (diff < 0.0)
      constantLevel += diff;
    tonic = arma::Col<double>(n);
    tonic.fill(constantLevel);
    levels = {constantLevel};
    poly.coefs = arma::Mat<double>(1, 1);
    poly.coefs(0, 0) = constantLevel;
  } else {
    internal::needElements(time, 2);
    // The last interval can be shorter than G: a grid of 0, 60, 120, 130 with G = 60 becomes 0,
    // 60, 95, 130, so the final two intervals are 35 s each.
    grid = internal::tonicGrid(time, G);
    const arma::uword last = grid.n_elem - 1;
    if (last < 1)
      throw std::out_of_range("Mat::operator(): index out of bounds");
    // A short last interval moves the point before it halfway to the end.
    if (G > grid(last) - grid(last - 1) && grid.n_elem > 2)
      grid(last - 1) = (grid(last) + grid(last - 2)) / 2.0;
    levels.zeros(grid.n_elem);
    const bool tISorted = internal::risingAxis(tI);
    const bool extSorted = internal::risingAxis(timeExt);
    for (arma::uword i = 0; i <= last; ++i) {
      double lo, hi;
      bool hiClosed;
      internal::gridWindow(&lo, &hi, &hiClosed, grid, i, G, time(n - 1));
      const arma::Col<double> inter =
          internal::selectWindow(tI, dI, tISorted, lo, false, hi, hiClosed);
      // A median of two samples or fewer says little, so such a window falls back on the whole
      // driver, impulses included.
      if (inter.n_elem > 2)
        levels(i) = vornaMatrix::median_d(inter);
      else
        levels(i) = vornaMatrix::median_d(
            internal::selectWindow(timeExt, driver, extSorted, lo, false, hi, hiClosed));
    }
    // Copied here because both the rise limit and the lowering below change the levels.
    initialLevels = levels;
    if (ds.limitTonicIncrease)
      limitRises(levels);
    tonic = vornaMath::PPVal(vornaMath::Spline(grid, levels), time);
    const bool timeSorted = internal::risingAxis(time);
    // Goes through the grid intervals in order. Where the signal comes closer to the tonic than
    // minimumDist0, both ends of the interval drop by the shortfall: a smallest gap of -0.2 with
    // minimumDist0 0.001 lowers both by 0.201. The spline is then rebuilt, since the next interval
    // must be measured against the new curve. An interval without samples keeps closest at the
    // largest double and changes nothing.
    for (arma::uword k = 1; k <= last; ++k) {
      const arma::Col<double> idx = internal::subrangeIdx(time, grid(k - 1), grid(k), timeSorted);
      double closest = std::numeric_limits<double>::max();
      for (double r : idx) {
        const arma::uword j = static_cast<arma::uword>(r);
        const double v = data(j) - tonic(j);
        if (v < closest)
          closest = v;
      }
      const double diff = closest - ds.minimumDist0;
      if (diff < 0.0) {
        levels(k - 1) += diff;
        levels(k) += diff;
        if (ds.limitTonicIncrease)
          limitRises(levels);
        tonic = vornaMath::PPVal(vornaMath::Spline(grid, levels), time);
      }
    }
    poly = vornaMath::Spline(grid, levels);
  }

  // Lowering a later interval also bends the spline in earlier ones, which are not checked again,
  // so the smallest gap can still be zero or negative here. minimumDist0 then takes its place and
  // dist0 stays positive.
  double dist0 = minOf(data - tonic);
  if (dist0 <= 0.0)
    dist0 = ds.minimumDist0;
  // The last coefficient column holds the constant terms, so adding dist0 there shifts the whole
  // curve, in step with the levels below.
  if (poly.coefs.n_cols > 0)
    poly.coefs.col(poly.coefs.n_cols - 1) += dist0;
  levels += dist0;

  arma::Col<double> tonicLevel;
  // The constant polynomial was given a coefficient but no breaks in this function, so the level
  // is filled in directly instead of evaluated.
  if (ds.constantTonic) {
    tonicLevel = arma::Col<double>(n);
    tonicLevel.fill(constantLevel + dist0);
  } else {
    tonicLevel = vornaMath::PPVal(poly, time);
  }
  // The tonic level is not allowed below zero; at such samples the detrended data equal the
  // signal. The polynomial itself is not clipped.
  tonicLevel.elem(arma::find(tonicLevel < 0.0)).zeros();

  ds.detrendedData = data - tonicLevel;
  ds.tonicLevel = tonicLevel;
  ds.tonicPolynomial = poly;
  ds.discreteGroundLevels = levels;
  internal::storeTonicFit(dataset, grid, initialLevels, tI, dI);
  return dist0;
}

// Works in two passes. The first deconvolves the signal as it is, to find the gaps between strong
// impulses and fit the tonic there; the second deconvolves the tonic-free signal into driver,
// remainder and components. Apart from the tonic fit, the results are written to the data set at
// the end, once everything is computed.
double DeconvolutionAnalysis(arma::Col<double>* parameters, EdaDecompDataset* dataset,
                             const arma::Col<double>& x, bool /*flag*/) {
  EdaDecompDataset& ds = *dataset;
  arma::Col<double>& p = internal::adoptParameters(parameters, x, 3);
  // Keeps dist0 between minimumDist0 and the signal's minimum. With 0.001 and 2.0 as these bounds,
  // 0 becomes 0.001, 3 becomes 2 and 0.5 stays.
  p(2) = ds.minimumDist0 > p(2) ? ds.minimumDist0 : std::min(ds.dataMinimum, p(2));
  internal::limitTimeConstants(p, ds.minimumTau, 2.0, ds.maximumTau2, ds.minimumTauGap);
  const double tau1 = p(0), tau2 = p(1);
  double dist0 = p(2);
  const double sr = ds.sampleRate;
  const double dt = 1.0 / sr;
  internal::needElements(ds.data, 1);
  internal::needElements(ds.time, 1);
  const arma::uword n = ds.data.n_elem;
  const int w = internal::smoothingSamples(ds);

  // Fade-in with the trial response, ten samples past its peak.
  arma::Col<double> tb = ds.time - ds.time(0) + dt;
  const arma::Col<double> bg = BatemanGauss(tb, 5.0, 1.0, tau1, tau2, 0.4);
  int im = -1;
  maxWithIndex(&im, bg);
  const int k = im + 10;
  const arma::Col<double> prefix = internal::fadeIn(bg, k, ds.data(0));
  const arma::uword np = prefix.n_elem;
  const arma::Col<double> dataExt = arma::join_cols(prefix, ds.data);
  arma::Col<double> timeExt(np + n);
  // The fade-in ends one sample before the data: three samples at 10 Hz before time 0 lie at -0.3,
  // -0.2 and -0.1 s. The split into kept and pre-start impulses relies on these times.
  for (arma::uword j = 0; j < np; ++j)
    timeExt(j) = ds.time(0) - static_cast<double>(np - j) * dt;
  timeExt.tail(n) = ds.time;
  const arma::uword nT = np + n;
  const arma::uword nP = np;
  // From here tb spans fade-in and data, beginning at dt rather than 0, so that the kernel is as
  // long as the extended signal.
  tb = timeExt - timeExt(0) + dt;

  arma::Col<double> kernel = BatemanGauss(tb, 0.0, 0.0, tau1, tau2, 0.0);
  // A kernel that sums to 1 keeps the driver on the scale of the signal. Exact zeros are replaced
  // after this division, so no kernel element is zero when the signal is divided by it.
  kernel /= arma::accu(kernel);
  kernel.elem(arma::find(kernel == 0.0)).fill(2.220446049250313e-15);

  // The impulse threshold shrinks as the response peak grows, down to 0.01. With peakThreshold
  // 0.001, a peak of 0.1 gives 0.02, while a peak of 0.5 gives 0.004 and is raised to 0.01. The
  // negated comparison also turns NaN into 0.01.
  double sigc = 2.0 * ds.peakThreshold / maxWithIndex(nullptr, bg);
  if (!(sigc >= 0.01))
    sigc = 0.01;

  // First pass: plain deconvolution, its segmentation and the tonic fit.
  const arma::Col<double> q1 = detail::FastDeconvolute(nullptr, withOnes(dataExt, nT - 1), kernel);
  arma::Col<double> driverSC = Smooth(q1, w, "gauss");
  const int segW = roundToInt(ds.segmentWidth * sr);
  std::vector<arma::Col<double>> impulses, overshoots;
  arma::Mat<double> L1;
  std::vector<int> M1;
  // The threshold is 20 times that of the second pass, and the remainder is all zeros, because
  // this segmentation serves just to locate the gaps for the tonic fit.
  SegmentDriver(&impulses, &overshoots, &L1, &M1, driverSC,
                arma::Col<double>(driverSC.n_elem, arma::fill::zeros), 1, 20.0 * sigc, segW);
  arma::Col<double> m1(M1.size());
  for (std::size_t i = 0; i < M1.size(); ++i)
    m1(i) = M1[i];
  const double fitted = InterImpulseFit(dataset, driverSC, timeExt, L1, m1);
  // With updateDist0 set, or no dist0 yet, the fitted distance replaces the trial value in the
  // parameters too. Otherwise the clamped trial value is used, although the tonic was fitted with
  // its own distance.
  if (ds.dist0 == 0.0 || ds.updateDist0) {
    dist0 = fitted;
    p(2) = fitted;
  }

  // Second pass on the tonic-free signal.
  const arma::Col<double> d2 = ds.detrendedData + dist0;
  // timeExt and the kernel were sized for the first fade-in, so this one must have the same length
  // even though it leads to a different first value.
  const arma::Col<double> prefix2 = internal::fadeIn(bg, k, d2(0));
  if (prefix2.n_elem != nP)
    throw std::logic_error("DeconvolutionAnalysis: the tonic-free signal's fade-in has " +
                           std::to_string(prefix2.n_elem) + " samples, the signal's " +
                           std::to_string(nP) + "; the long division needs equal lengths");
  const arma::Col<double> dataExt2 = arma::join_cols(prefix2, d2);
  arma::Col<double> r2;
  arma::Col<double> q2 = LongDiv(&r2, dataExt2, kernel);
  arma::Col<double> driver = Smooth(q2, w, "gauss");
  arma::Col<double> remd = Smooth(r2, w, "gauss");
  // This plain deconvolution takes no part in segmentation or criterion; it is stored as
  // correctedDeconvolvedDriver for comparison.
  const arma::Col<double> q3 = detail::FastDeconvolute(nullptr, withOnes(dataExt2, nT - 1), kernel);
  arma::Col<double> driverC = Smooth(q3, w, "gauss");

  arma::Mat<double> L;
  std::vector<int> M;
  const std::vector<int> onsets =
      SegmentDriver(&impulses, &overshoots, &L, &M, driver, remd, 1, sigc, segW);

  // One component per impulse: its overshoot plus its response, over the data range.
  const std::size_t nOn = onsets.size();
  // Reserved up front: armadillo's vectors are copied, not moved, when a std::vector grows.
  std::vector<arma::Col<double>> comps;
  comps.reserve(nOn);
  std::vector<arma::Col<double>> cum;
  cum.reserve(nOn + 1);
  // The leading zero vector makes cum[i] the sum before component i and cum[i + 1] the sum
  // including it.
  cum.emplace_back(n, arma::fill::zeros);
  std::vector<double> amp(nOn), area(nOn), ovsMax(nOn);
  std::vector<int> pk(nOn);
  // The kernel is the Bateman response on tb: past its impulse each response is summed in
  // closed form, so a response costs little more than writing it.
  detail::BatemanShape shape;
  shape.tau1 = tau1;
  shape.tau2 = tau2;
  shape.first = tb(0);
  shape.step = nT > 1 ? (tb(nT - 1) - tb(0)) / static_cast<double>(nT - 1) : dt;
  std::vector<arma::Col<double>> responses =
      detail::ImpulseResponses(impulses, onsets, kernel, nT, &shape);
  for (std::size_t i = 0; i < nOn; ++i) {
    // Onsets count from the start of the fade-in, while a component covers the data alone. With nP
    // = 30, an onset at 25 starts the component at response sample 5, and an onset at 40 leaves
    // ten zeros first.
    const arma::uword on = static_cast<arma::uword>(onsets[i]);
    const arma::Col<double>& ovs = overshoots[i];
    if (on + ovs.n_elem > nT)
      throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
    // The component over the data range only: extended samples nP .. nT - 1. Every sample is
    // written once: zeros before the onset, then the response, the overshoot added on top.
    arma::Col<double> c(n, arma::fill::none);
    vornaSys::preferHugePages(c.memptr(), n * sizeof(double));
    double* cp = c.memptr();
    const arma::uword from = std::max(on, nP);
    std::fill(cp, cp + (from - nP), 0.0);
    const double* rp = responses[i].memptr();
    for (arma::uword e = from; e < nT; ++e)
      cp[e - nP] = rp[e - on];
    for (arma::uword j = 0; j < ovs.n_elem; ++j)
      if (on + j >= nP)
        cp[on + j - nP] += ovs(j);
    // Its memory goes back to the heap for the next component: fewer fresh pages to fault in.
    responses[i].reset();
    cum.emplace_back(n, arma::fill::none);
    vornaSys::preferHugePages(cum.back().memptr(), n * sizeof(double));
    cum.back() = cum[cum.size() - 2] + c;
    int pos = -1;
    // Peak and position are taken within the data range, so for an impulse in the fade-in they
    // describe the part of its response that reaches the data. This must precede the move of c
    // below.
    amp[i] = maxWithIndex(&pos, c);
    pk[i] = pos;
    // Dividing the sample sum by the rate turns it into an area over time, comparable between the
    // decimated and the full-rate run.
    area[i] = (arma::accu(impulses[i]) + arma::accu(ovs)) / sr;
    ovsMax[i] = maxWithIndex(nullptr, ovs);
    comps.push_back(std::move(c));
  }
  const arma::Col<double> phasic = cum.back();

  std::vector<std::size_t> kept, pre;
  for (std::size_t i = 0; i < nOn; ++i)
    (timeExt(static_cast<arma::uword>(onsets[i])) >= 0.0 ? kept : pre).push_back(i);
  const std::size_t d = pre.size();

  // The traces are cut to the data range after segmentation; onsets, L and M still count from the
  // start of the fade-in.
  driver = driver.subvec(nP, driver.n_elem - 1);
  remd = remd.subvec(nP, remd.n_elem - 1);
  q2 = q2.subvec(nP, q2.n_elem - 1);
  driverSC = driverSC.subvec(nP, driverSC.n_elem - 1);
  driverC = driverC.subvec(nP, driverC.n_elem - 1);

  const double mse = FitError(dataset, d2, phasic, 0, "MSE");
  const double rmse = std::sqrt(mse);
  // measurementError must be nonzero by now, otherwise the ratio is not finite.
  const double chi2 = rmse / ds.measurementError;
  const double dev1 = DevError(driver, arma::Col<double>{0.0, 0.2});
  const double dev2 = DevError(remd, arma::Col<double>{0.0, 0.005});
  // Threshold is a twentieth of the driver's maximum, at least 0.01: a maximum of 1.0 gives 0.05,
  // one of 0.1 gives 0.01. The remainder uses the same rule with 0.001.
  const double t1 = maxWithIndex(nullptr, driver) / 20.0;
  const double s1 = SuccNZ(driver, t1 > 0.01 ? t1 : 0.01, 2.0, sr);
  const double t2 = maxWithIndex(nullptr, remd) / 20.0;
  const double s2 = SuccNZ(remd, t2 > 0.001 ? t2 : 0.001, 2.0, sr);
  double negSquares = 0.0;
  for (double v : driver)
    if (v < 0.0)
      negSquares += v * v;
  const double negativity = std::sqrt(negSquares) / (static_cast<double>(driver.n_elem) * 1000.0);
  // The impulse count weighs in gently: 4 impulses give a factor of 11, 40 give 20. It includes
  // impulses before time 0. Negativity is stored but does not enter the product.
  const double criterion = (dev1 + dev2) * (s1 + s2) * chi2 *
                           (0.25 * static_cast<double>(nOn) + 10.0) / ds.time(ds.time.n_elem - 1);

  const std::size_t nk = kept.size();
  arma::Col<double> onsetTimes(nk), amplitudes(nk), areas(nk), impulseOnsetTimes(nk),
      impulsePeakTimes(nk), componentPeakTimes(nk), componentPeakIndices(nk),
      overshootAmplitudes(nk);
  arma::Mat<double> impulseMinima(nk, L.n_cols);
  std::vector<int> onsetIndices, impulseMaxima;
  std::vector<arma::Col<double>> keptImpulses, keptOvershoots, keptComponents;
  keptImpulses.reserve(nk);
  keptOvershoots.reserve(nk);
  keptComponents.reserve(nk);
  // Times are looked up with the unshifted positions, except the component peak, which already
  // counts from the first data sample. The stored indices have nP subtracted so that they fit
  // ds.data.
  for (std::size_t j = 0; j < nk; ++j) {
    const std::size_t i = kept[j];
    onsetTimes(j) = timeExt(static_cast<arma::uword>(onsets[i]));
    amplitudes(j) = amp[i];
    areas(j) = area[i];
    impulseOnsetTimes(j) = timeExt(static_cast<arma::uword>(L(i, 0)));
    impulsePeakTimes(j) = timeExt(static_cast<arma::uword>(M[i]));
    componentPeakTimes(j) = ds.time(static_cast<arma::uword>(pk[i]));
    componentPeakIndices(j) = pk[i];
    overshootAmplitudes(j) = ovsMax[i];
    onsetIndices.push_back(onsets[i] - static_cast<int>(nP));
    impulseMaxima.push_back(M[i] - static_cast<int>(nP));
    impulseMinima.row(j) = L.row(i) - static_cast<double>(nP);
    keptImpulses.push_back(impulses[i]);
    keptOvershoots.push_back(overshoots[i]);
    keptComponents.push_back(std::move(comps[i]));
  }
  arma::Col<double> preStartOnsetIndices(d);
  std::vector<arma::Col<double>> preImpulses, preOvershoots, preComponents, preCumulative;
  preImpulses.reserve(d);
  preOvershoots.reserve(d);
  preComponents.reserve(d);
  preCumulative.reserve(d);
  for (std::size_t j = 0; j < d; ++j) {
    const std::size_t i = pre[j];
    // Stays a position on the extended axis, matching prefixTime and prefixData.
    preStartOnsetIndices(j) = onsets[i];
    preImpulses.push_back(impulses[i]);
    preOvershoots.push_back(overshoots[i]);
    preComponents.push_back(std::move(comps[i]));
    // Copied, and before cum is moved from below. With 2 pre-start impulses out of 5, cum[0] and
    // cum[1] go here and cum[2] to cum[5] to cumulativeComponents, which thus has one entry more
    // than components and starts from the pre-start sum.
    preCumulative.push_back(cum[i]);
  }

  // The clamped time constants and dist0 are stored back as settings, so a later
  // DeconvApplyDiscrete starts from them.
  ds.discreteTau = {tau1, tau2};
  ds.dist0 = dist0;
  ds.phasicDriver = driver;
  ds.remainder = remd;
  ds.kernel = kernel;
  ds.phasicData = phasic;
  ds.components = std::move(keptComponents);
  // The running sums are moved, not copied: each is as long as the recording.
  ds.cumulativeComponents.assign(std::make_move_iterator(cum.begin() + static_cast<long>(d)),
                                 std::make_move_iterator(cum.end()));
  ds.driverRaw = q2;
  ds.correctedDeconvolvedDriver = driverC;
  ds.initialDeconvolvedDriver = driverSC;
  ds.onsetTimes = onsetTimes;
  ds.amplitudes = amplitudes;
  ds.areas = areas;
  ds.impulseOnsetTimes = impulseOnsetTimes;
  ds.impulsePeakTimes = impulsePeakTimes;
  ds.componentPeakTimes = componentPeakTimes;
  ds.componentPeakIndices = componentPeakIndices;
  ds.onsetIndices = onsetIndices;
  ds.impulseMinima = impulseMinima;
  ds.impulseMaxima = impulseMaxima;
  ds.impulses = std::move(keptImpulses);
  ds.overshoots = std::move(keptOvershoots);
  ds.overshootAmplitudes = overshootAmplitudes;
  ds.prefixTime = nP > 0 ? arma::Col<double>(timeExt.head(nP)) : arma::Col<double>();
  ds.prefixData = nP > 0 ? arma::Col<double>(dataExt2.head(nP)) : arma::Col<double>();
  ds.preStartOnsetIndices = preStartOnsetIndices;
  ds.preStartImpulses = std::move(preImpulses);
  ds.preStartOvershoots = std::move(preOvershoots);
  ds.preStartComponents = std::move(preComponents);
  ds.preStartCumulative = std::move(preCumulative);
  ds.errorMse = mse;
  ds.errorRmse = rmse;
  ds.errorChi2 = chi2;
  ds.errorDeviation = {dev1, dev2};
  ds.errorDiscreteness = {s1, s2};
  ds.errorNegativity = negativity;
  ds.errorCompound = criterion;
  return criterion;
}

// Decimation comes first, since the analysis takes signal and rate from the data set. Returns
// tau1, tau2 and dist0 as the analysis left them.
arma::Col<double> DiscreteDecompositionAnalysis(vornaIo::vornaString* /*message*/,
                                                EdaDecompDataset* dataset, int /*option*/) {
  EdaDecompDataset& ds = *dataset;
  internal::decimateForAnalysis(dataset);
  const arma::Col<double> x = arma::join_cols(ds.discreteTau, arma::Col<double>{ds.dist0});
  arma::Col<double> result;
  DeconvolutionAnalysis(&result, dataset, x, true);
  return result;
}

// Needs the signal saved by an earlier decomposition. The analysis is rerun at the full rate, so
// the tonic fit and the response lists are replaced by full-rate ones.
void DeconvApplyDiscrete(EdaDecompDataset* dataset) {
  EdaDecompDataset& ds = *dataset;
  internal::restoreFullRate(dataset);
  const arma::Col<double> x = arma::join_cols(ds.discreteTau, arma::Col<double>{ds.dist0});
  arma::Col<double> scratch;
  DeconvolutionAnalysis(&scratch, dataset, x, true);
  // tonicLevel contains dist0, and the phasic side was analysed with dist0 added back; subtracting
  // it here makes the two add up to the signal. For a sample of 5, level 4.5 and dist0 0.001, that
  // is 4.499 + 0.501.
  ds.tonicData = ds.tonicLevel - ds.dist0;
  // Shifts a copy, so tonicPolynomial keeps matching tonicLevel while the copy matches tonicData,
  // apart from samples clipped at zero.
  ds.shiftedTonicPolynomial = ds.tonicPolynomial;
  arma::Mat<double>& coefs = ds.shiftedTonicPolynomial.coefs;
  if (coefs.n_cols == 0)
    throw std::out_of_range("Mat::col(): index out of bounds");
  coefs.col(coefs.n_cols - 1) -= ds.dist0;
  ds.groundLevels = ds.discreteGroundLevels - ds.dist0;
  ds.methodName.narrow = "nndeco";
}

} // namespace EdaDecomp
