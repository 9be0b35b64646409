// Time lookups, rate divisors and error measures of the decomposition.
#include "eda/edahelpers.h"

#include "core/vornafatal.h"
#include "dsp/filtering/convolution.h"
#include "dsp/resampling/resampling.h"
#include "eda/edadecompdataset.h"
#include "eda/edainternal.h"
#include "matrix/ramps.h"
#include "matrix/reductions.h"
#include "matrix/sets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace EdaDecomp {

namespace internal {

// Times outside the axis clamp to its ends: on a rising axis a time before t(0) gives 0 and one
// past the last sample gives n - 1. Inside, the first sample at or after the time competes with
// its left neighbour.
int timeIdx(double* out, const arma::Col<double>& t, double time, bool rising) {
  const int n = static_cast<int>(t.n_elem);
  if (n == 0 || std::isnan(time))
    vornaIo::throwText("Bad time vector in TimeIdx!");
  double found = 0.0;
  int result = -1;
  int ge = -1;
  if (rising) {
    // Bisection needs an ascending axis without NaN, which the caller vouches for through the
    // flag; the scan below also copes with NaN samples, since they fail the comparison and are
    // passed over.
    const auto it = std::lower_bound(t.begin(), t.end(), time);
    ge = it == t.end() ? -1 : static_cast<int>(it - t.begin());
  } else {
    for (int k = 0; k < n; ++k)
      if (t(k) >= time) {
        ge = k;
        break;
      }
  }
  if (ge >= 0) {
    result = ge;
    found = t(ge);
    // The strict comparison decides ties: on the axis 0, 1, 2 the time 1.5 stays at index 2, while
    // 1.4 lies 0.6 from it and 0.4 from index 1 and so moves back.
    if (t(ge) != t(0) && ge > 0 && std::fabs(time - t(ge)) > std::fabs(time - t(ge - 1))) {
      result = ge - 1;
      found = t(ge - 1);
    }
  } else {
    for (int k = n - 1; k >= 0; --k)
      if (t(k) <= time) {
        result = k;
        found = t(k);
        break;
      }
    // Not one sample compares with the time: the axis is all NaN.
    if (result < 0)
      vornaIo::throwText("Bad time vector in TimeIdx!");
  }
  if (result < 0 || result >= n)
    vornaIo::throwText("Bad index in TimeIdx!");
  if (out)
    *out = found;
  return result;
}

arma::Col<double> subrangeIdx(const arma::Col<double>& t, double t1, double t2, bool rising) {
  double unused = 0.0;
  const int i1 = timeIdx(&unused, t, t1, rising);
  const int i2 = timeIdx(&unused, t, t2, rising);
  // Without this check regspace would count downwards and return a reversed range. Both ends are
  // included, so equal indices give one position.
  if (i2 < i1)
    return arma::Col<double>();
  return arma::regspace<arma::Col<double>>(i1, i2);
}

void gatherAt(arma::Col<double>* times, arma::Col<double>* values,
              const std::vector<double>& positions, const arma::Col<double>& axis,
              const arma::Col<double>& driver) {
  times->set_size(positions.size());
  values->set_size(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const arma::uword k = static_cast<arma::uword>(static_cast<int>(positions[i]));
    (*times)(i) = axis(k);
    (*values)(i) = driver(k);
  }
}

// Needs at least two samples, because n - 2 is unsigned. Stopping the ramp at the second-last time
// keeps the end from appearing twice: times 0 to 20 in steps of 1 with width 10 give 0, 10 and
// then 20.
arma::Col<double> tonicGrid(const arma::Col<double>& time, double width) {
  const arma::uword n = time.n_elem;
  return arma::join_cols(vornaMatrix::ramp(0.0, time(n - 2), width),
                         arma::Col<double>{time(n - 1)});
}

void gridWindow(double* lo, double* hi, bool* hiClosed, const arma::Col<double>& grid,
                arma::uword i, double width, double endTime) {
  *hiClosed = true;
  // With width 10 and grid 0, 10, 20, 30 the inner windows are (5, 15] and (15, 25]; being
  // half-open, they share no value at 15. The end windows span a full width on one side instead,
  // and a one-point grid takes this first branch.
  if (i == 0) {
    *lo = 1.0;
    *hi = grid(0) + width;
  } else if (i == grid.n_elem - 1) {
    *lo = grid(i) - width;
    *hi = endTime - 1.0;
    *hiClosed = false;
  } else {
    *lo = grid(i) - width / 2.0;
    *hi = grid(i) + width / 2.0;
  }
}

void decimateForAnalysis(EdaDecompDataset* dataset) {
  EdaDecompDataset& ds = *dataset;
  // The copies are taken before anything is overwritten, and also when the factor is 1, so
  // restoreFullRate can follow in either case. A second call without a restore in between would
  // save the already decimated signal as the input.
  ds.inputSampleRate = ds.sampleRate;
  ds.inputData = ds.data;
  ds.inputTime = ds.time;
  const int v = decimationFactor(ds.sampleRate, ds.data.n_elem);
  if (v > 1) {
    // Data, time and rate must change by the same factor, otherwise sample indices and seconds no
    // longer agree.
    ds.data = vornaMath::Decimate(ds.data, v, "step");
    ds.time = vornaMath::Decimate(ds.time, v, "step");
    ds.sampleRate = ds.sampleRate / v;
  }
}

void restoreFullRate(EdaDecompDataset* dataset) {
  EdaDecompDataset& ds = *dataset;
  ds.sampleRate = ds.inputSampleRate;
  ds.data = ds.inputData;
  ds.time = ds.inputTime;
}

void storeTonicFit(EdaDecompDataset* dataset, const arma::Col<double>& grid,
                   const arma::Col<double>& initialLevels, const arma::Col<double>& times,
                   const arma::Col<double>& values) {
  EdaDecompDataset& ds = *dataset;
  ds.groundTimes = grid;
  ds.initialGroundLevels = initialLevels;
  ds.interImpulseTimes = times;
  ds.interImpulseData = values;
}

int smoothingSamples(const EdaDecompDataset& ds) {
  // At 16 Hz a smoothingWidth of 0.2 gives 1.6 s, or 25.6 samples, rounded to 26; a width of 0.5
  // would give 4 s and is capped at 3 s, or 48 samples.
  return roundToInt(std::min(3.0, 8.0 * ds.smoothingWidth) * ds.sampleRate);
}

} // namespace internal

int TimeIdx(double* out, arma::Col<double> t, double time) {
  return internal::timeIdx(out, t, time, false);
}

arma::Col<double> SubrangeIdx(arma::Col<double> t, double t1, double t2) {
  return internal::subrangeIdx(t, t1, t2, false);
}

double SuccNZ(const arma::Col<double>& signal, const double& threshold, const double& exponent,
              const double& sr) {
  const int n = static_cast<int>(signal.n_elem);
  if (n < 1)
    return 0.0;
  double sum = 0.0;
  bool any = false;
  int run = 0;
  // The extra pass at k == n closes a run that reaches the end of the signal. For 8 samples at 4
  // Hz with runs of 4 and 2 and exponent 2, the sum is 1 + 0.25, and over 2 s the result is 0.625.
  for (int k = 0; k <= n; ++k) {
    if (k < n && std::fabs(signal(k)) > threshold) {
      ++run;
      continue;
    }
    if (run > 0) {
      sum += std::pow(run / sr, exponent);
      any = true;
    }
    run = 0;
  }
  return any ? sum / (n / sr) : 0.0;
}

std::vector<arma::Col<double>> powerset(arma::Col<double> v) {
  std::vector<arma::Col<double>> out;
  const int n = static_cast<int>(v.n_elem);
  if (n < 1)
    return out;
  // Yields 2^n - 1 subsets, so v has to stay short. Equal values at different positions count
  // separately, which divisors relies on to reach products such as 2 * 2.
  for (int k = 1; k <= n; ++k) {
    const arma::Mat<double> rows = vornaMatrix::nchoosek(v, k);
    for (arma::uword r = 0; r < rows.n_rows; ++r)
      out.push_back(rows.row(r).t());
  }
  return out;
}

arma::Col<double> divisors(double x) {
  // For 12 the factors 2, 2, 3 give the products 2, 2, 3, 4, 6, 6, 12; removing duplicates and the
  // final 12 leaves 2, 3, 4, 6.
  const arma::Col<double> f = vornaMath::factor(x);
  const std::vector<arma::Col<double>> subsets = powerset(f);
  arma::Col<double> products(subsets.size());
  for (std::size_t i = 0; i < subsets.size(); ++i)
    products(i) = arma::prod(subsets[i]);
  const arma::Col<double> u = vornaMatrix::unique_d(products);
  // (1, u) without the first element (1) and the last (x itself).
  if (u.n_elem < 2)
    return arma::Col<double>();
  return u.head(u.n_elem - 1);
}

double FitError(EdaDecompDataset* dataset, const arma::Col<double>& data,
                const arma::Col<double>& fit, const int& npar, const vornaIo::vornaString& type) {
  if (data.n_rows != fit.n_rows)
    throw std::logic_error(
        "subtraction: incompatible matrix dimensions: " + std::to_string(data.n_rows) + "x1 and " +
        std::to_string(fit.n_rows) + "x1");
  const double sse = arma::accu(arma::square(data - fit));
  const double n = static_cast<double>(data.n_elem);
  const std::string& name = type.narrow;
  if (name == "MSE")
    return sse / n;
  if (name == "RMSE")
    return std::sqrt(sse / n);
  // Unlike the other measures, this one grows as the fit improves. It needs n above npar: with n =
  // 21, npar = 5 and r2 = 0.9 it gives 1 - 20 * 0.1 / 16 = 0.875.
  if (name == "adjR2") {
    // The coefficient of determination relates the SSE to the total sum of squares, n times
    // the variance.
    const double s = vornaMatrix::stddev_d(data, 1);
    const double r2 = 1.0 - sse / (s * s * n);
    return 1.0 - (n - 1.0) * (1.0 - r2) / (n - npar);
  }
  if (name == "Chi2")
    return sse / dataset->measurementError;
  vornaIo::throwText("FitError: unknown error type.");
}

double DevError(const arma::Col<double>& signal, const arma::Col<double>& bounds) {
  if (bounds.n_elem < 2)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const double lo = bounds(0);
  const double hi = bounds(1);
  double sum = 0.0;
  // The zero cost at x = 0 needs lo < 0 < hi; with lo = 0 a zero sample already costs 1. For
  // bounds (-2, 4) the samples -1, 2, 5 cost 0.5, 0.5 and 1, a mean of 2/3. A NaN adds no cost but
  // still counts in the divisor.
  for (double x : signal) {
    if (lo < x && x < 0.0)
      sum += x / lo;
    if (0.0 < x && x < hi)
      sum += x / hi;
    if (x <= lo || x >= hi)
      sum += 1.0;
  }
  return sum / static_cast<double>(signal.n_elem);
}

} // namespace EdaDecomp
