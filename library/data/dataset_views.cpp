// What the EEG view draws of a whole data set: the view matrix (traces x view points), the
// global power and its view, wavelet views and the channel-group matrices with their views.
// A view point is the mean of a block of samples or of one interval; NaN marks a point whose
// samples do not exist.

#include "data/dataset.h"

#include "data/datatrace.h"
#include "formats/waveletheader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaData {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const char* const kIndexError = "Mat::operator(): indices out of bounds or incorrectly used";

// Divisors that the views pass through single precision (exact below 2^24 samples).
double singleDivisor(int64_t n) { return static_cast<double>(static_cast<float>(n)); }
double toSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

// 0-based start of view point k: blocks of `step` samples from sample `first` (from 1).
int64_t blockStart(int first, int step, int k) {
  return std::max<int64_t>(int64_t(first) - 1, 0) + int64_t(k) * step;
}

// Mean of x[i .. i + step - 1] of a sequence of length len read with a stride; NaN when the
// block runs past the end.
double blockMean(const double* x, arma::uword strideElems, int64_t len, int64_t i, int step,
                 double divisor) {
  if (i + step - 1 >= len)
    return kNaN;
  double sum = 0.0;
  for (int64_t p = i; p < i + step; ++p)
    sum += x[p * strideElems];
  return sum / divisor;
}

// Mean of samples a .. b (from 1, inclusive); NaN outside 1 .. len or when b < a.
double intervalMean(const double* x, arma::uword strideElems, int64_t len,
                    const vornaInterval& iv) {
  if (iv.end < iv.begin || iv.begin < 1 || iv.end > len)
    return kNaN;
  double sum = 0.0;
  for (int64_t p = iv.begin - 1; p < iv.end; ++p)
    sum += x[p * strideElems];
  return sum / singleDivisor(int64_t(iv.end) - iv.begin + 1);
}

// Header counts are floats read from a file; anything that is not a usable count gives 0.
int32_t truncatedCount(float v) {
  if (!(v > 0.0f))
    return 0;
  if (v >= 2147483647.0f)
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

const vornaDataTrace* firstNonNull(const std::vector<vornaDataTrace*>& traces) {
  for (const vornaDataTrace* t : traces)
    if (t)
      return t;
  return nullptr;
}

// The steps the two view builders share. With nothing to draw the three views are emptied and
// false is returned. Otherwise the global power is recomputed when the samples changed length,
// viewMat and viewMatCopy are sized traces x cols and globalPowerView cols, each present trace
// computes its view with `traceView` and lends it to its row (a missing trace's row takes
// `absent`), and viewMatCopy receives viewMat; the caller then fills globalPowerView.
template <class TraceView>
bool buildTraceViews(vornaDataSet& set, const vornaDataTrace* lead, bool drawable, arma::uword cols,
                     double absent, TraceView traceView) {
  if (!drawable) {
    set.viewMat.reset();
    set.viewMatCopy.reset();
    set.globalPowerView.reset();
    return false;
  }
  if (lead->sampleCount() != set.globalPower.n_elem)
    set.calcGlobalPower();

  const arma::uword rows = set.dataTraces.size();
  set.viewMat.set_size(rows, cols);
  set.viewMatCopy.set_size(rows, cols);
  set.globalPowerView.set_size(cols);
  std::vector<const double*> sources(rows, nullptr);
  for (arma::uword j = 0; j < rows; ++j) {
    vornaDataTrace* t = set.dataTraces[j];
    if (!t)
      continue;
    traceView(*t);
    if (t->ViewMat.n_elem != cols)
      throw std::logic_error("copy into submatrix: incompatible matrix dimensions: 1x" +
                             std::to_string(cols) + " and 1x" + std::to_string(t->ViewMat.n_elem));
    sources[j] = t->ViewMat.memptr();
  }
  // The rows are written a block of columns at a time: row by row, every value of a long view
  // lands in another cache line of the column-major matrix.
  constexpr arma::uword kBlock = 256;
  double* out = set.viewMat.memptr();
  for (arma::uword c0 = 0; c0 < cols; c0 += kBlock) {
    const arma::uword c1 = std::min(cols, c0 + kBlock);
    for (arma::uword j = 0; j < rows; ++j) {
      const double* source = sources[j];
      for (arma::uword c = c0; c < c1; ++c)
        out[c * rows + j] = source ? source[c] : absent;
    }
  }
  set.viewMatCopy = set.viewMat;
  return true;
}

} // namespace

void vornaDataSet::calcViewMat(int first, int step, int count) {
  const vornaDataTrace* lead = firstNonNull(dataTraces);
  const bool drawable = count > 0 && step > 0 && lead && lead->sampleCount() > 0;
  if (!buildTraceViews(*this, lead, drawable, static_cast<arma::uword>(std::max(count, 0)), 0.0,
                       [&](vornaDataTrace& t) { t.calcViewMat(first, step, count); }))
    return;

  const double divisor = singleDivisor(step);
  for (int k = 0; k < count; ++k)
    globalPowerView[k] = blockMean(globalPower.memptr(), 1, globalPower.n_elem,
                                   blockStart(first, step, k), step, divisor);
}

void vornaDataSet::calcCustomViewMat(std::vector<vornaData::vornaInterval> intervals) {
  const vornaDataTrace* lead = firstNonNull(dataTraces);
  const arma::uword cols = intervals.size();
  if (!buildTraceViews(*this, lead, cols > 0 && lead, cols, kNaN,
                       [&](vornaDataTrace& t) { t.calcCustomViewMat(intervals); }))
    return;
  for (arma::uword m = 0; m < cols; ++m)
    globalPowerView[m] = intervalMean(globalPower.memptr(), 1, globalPower.n_elem, intervals[m]);
}

// Raises std::runtime_error without touching the members when there is nothing consistent to
// copy: no traces, a null trace or views of unequal length.
void vornaDataSet::updateViewMat() {
  if (dataTraces.empty())
    throw std::runtime_error("updateViewMat: dataTraces is empty.");
  for (std::size_t i = 0; i < dataTraces.size(); ++i)
    if (!dataTraces[i])
      throw std::runtime_error("updateViewMat: null dataTrace at index " + std::to_string(i));
  const arma::uword width = dataTraces[0]->ViewMat.n_elem;
  for (std::size_t i = 1; i < dataTraces.size(); ++i)
    if (dataTraces[i]->ViewMat.n_elem != width)
      throw std::runtime_error("updateViewMat: ViewMat size mismatch at trace " +
                               std::to_string(i));
  viewMat.set_size(dataTraces.size(), width);
  for (std::size_t i = 0; i < dataTraces.size(); ++i)
    viewMat.row(i) = dataTraces[i]->ViewMat.t();
  viewMatCopy = viewMat;
}

void vornaDataSet::calcGlobalPower() {
  if (isWaveletDataSet()) {
    const int32_t f = std::min(frequencyCount, static_cast<int32_t>(waveletMats.size()));
    if (f < 1 || pointCount < 1 || channelCount < 1) {
      globalWavePower.clear();
      return;
    }
    const std::size_t freqs = static_cast<std::size_t>(f);
    if (waveletCalcMats.size() < freqs)
      waveletCalcMats.assign(waveletMats.begin(), waveletMats.begin() + f);
    if (globalWavePower.size() != freqs)
      globalWavePower.assign(freqs, arma::Col<double>(pointCount, arma::fill::zeros));
    else
      for (arma::Col<double>& c : globalWavePower)
        c.resize(pointCount);
    for (std::size_t k = 0; k < freqs; ++k) {
      const arma::Mat<double>& m = waveletCalcMats[k];
      arma::Col<double>& out = globalWavePower[k];
      if (m.n_rows < arma::uword(channelCount) || m.n_cols < arma::uword(pointCount))
        throw std::out_of_range(kIndexError);
      for (int32_t i = 0; i < pointCount; ++i) {
        const double* col = m.colptr(i);
        double sum = 0.0;
        for (int32_t r = 0; r < channelCount; ++r)
          sum += col[r] * col[r];
        out[i] = sum / channelCount;
      }
    }
    return;
  }

  // The rows of baselineMat that belong to the non-null traces, whatever their positions.
  std::vector<arma::uword> rows;
  rows.reserve(dataTraces.size());
  for (std::size_t i = 0; i < dataTraces.size(); ++i)
    if (dataTraces[i])
      rows.push_back(i);
  const vornaDataTrace* lead = firstNonNull(dataTraces);
  if (!lead || lead->sampleCount() < 1) {
    globalPower.reset();
    return;
  }
  const arma::uword samples = lead->sampleCount();
  globalPower.set_size(samples);
  if (!holdsCorrectedCopy() && rows.back() < baselineMat.n_rows) {
    // No corrected copy held: the same sums from the traces' shown samples, a stretch of
    // samples at a time so that every trace's stretch stays in the cache while its sum is built.
    std::vector<vornaSampleView> shown;
    shown.reserve(rows.size());
    for (const arma::uword r : rows)
      shown.push_back(dataTraces[r]->shown());
    for (const vornaSampleView& x : shown)
      if (x.size < samples) {
        globalPower.fill(kNaN);
        throw std::out_of_range(kIndexError);
      }
    const double n = static_cast<double>(rows.size());
    constexpr arma::uword kStretch = 512;
    for (arma::uword j0 = 0; j0 < samples; j0 += kStretch) {
      const arma::uword j1 = std::min(samples, j0 + kStretch);
      double* out = globalPower.memptr();
      std::fill(out + j0, out + j1, 0.0);
      for (const vornaSampleView& x : shown) {
        if (const double* d = x.doubles) {
          for (arma::uword j = j0; j < j1; ++j)
            out[j] += d[j] * d[j];
          continue;
        }
        const float* f = x.floats;
        for (arma::uword j = j0; j < j1; ++j) {
          const double v = static_cast<double>(f[j]) - x.offset;
          out[j] += v * v;
        }
      }
      for (arma::uword j = j0; j < j1; ++j)
        out[j] /= n;
    }
    return;
  }
  if (baselineMat.n_rows <= rows.back()) {
    globalPower.fill(kNaN);
    throw std::out_of_range(kIndexError);
  }
  const arma::uword usable = std::min<arma::uword>(samples, baselineMat.n_cols);
  const double n = static_cast<double>(rows.size());
  for (arma::uword j = 0; j < usable; ++j) {
    const double* col = baselineMat.colptr(j);
    double sum = 0.0;
    for (const arma::uword r : rows)
      sum += col[r] * col[r];
    globalPower[j] = sum / n;
  }
  if (usable < samples) {
    globalPower.subvec(usable, samples - 1).fill(kNaN);
    throw std::out_of_range(kIndexError);
  }
}

void vornaDataSet::calcViewWaveMat(int first, int step, int count) {
  if (count > 0 && step > 0 && waveletHeader) {
    pointCount = truncatedCount(waveletHeader->NPoints);
    frequencyCount = truncatedCount(waveletHeader->NFrequ);
    channelCount = truncatedCount(waveletHeader->NChan);
    const int32_t f = std::min(static_cast<int32_t>(waveletMats.size()), frequencyCount);
    if (pointCount > 0 && channelCount > 0 && f > 0) {
      const std::size_t freqs = static_cast<std::size_t>(f);
      if (waveletCalcMats.size() < freqs)
        waveletCalcMats.resize(freqs);
      viewWaveMats.resize(freqs);
      for (arma::Mat<double>& v : viewWaveMats)
        v.set_size(channelCount, count);
      if (count == pointCount && step == 1) {
        for (std::size_t k = 0; k < freqs; ++k)
          viewWaveMats[k] = waveletMats[k];
      } else {
        const arma::uword rows = static_cast<arma::uword>(channelCount);
        for (std::size_t k = 0; k < freqs; ++k) {
          const arma::Mat<double>& m = waveletMats[k];
          if (m.n_rows < rows)
            throw std::out_of_range("Mat::row(): index out of bounds");
          arma::Mat<double>& v = viewWaveMats[k];
          // Sums run down the columns of the block so the storage is read in order; each
          // row still adds its samples in sample order.
          for (int p = 0; p < count; ++p) {
            const int64_t i = blockStart(first, step, p);
            double* out = v.colptr(p);
            if (i + step - 1 >= int64_t(m.n_cols)) {
              std::fill(out, out + rows, kNaN);
              continue;
            }
            std::fill(out, out + rows, 0.0);
            for (int64_t c = i; c < i + step; ++c) {
              const double* col = m.colptr(c);
              for (arma::uword r = 0; r < rows; ++r)
                out[r] += col[r];
            }
            for (arma::uword r = 0; r < rows; ++r)
              out[r] /= step;
          }
        }
      }
      viewWaveMatsCopy = viewWaveMats;
      return;
    }
  }
  viewWaveMats.clear();
  viewWaveMatsCopy.clear();
}

void vornaDataSet::calcGroupMat(std::vector<std::vector<int>> groups) {
  const auto resetGroups = [this] {
    groupMat.reset();
    groupPowerMat.reset();
    groupRmsMat.reset();
  };
  if (dataTraces.empty()) {
    resetGroups();
    return;
  }
  arma::uword width = baselineMat.n_cols;
  const bool fromMatrix = width >= 1;
  if (!fromMatrix) {
    const vornaDataTrace* lead = firstNonNull(dataTraces);
    if (!lead || lead->shown().size < 1) {
      resetGroups();
      return;
    }
    width = lead->shown().size;
  }
  const arma::uword g = groups.size();
  groupMat.set_size(g, width);
  groupPowerMat.set_size(g, width);
  groupRmsMat.set_size(g, width);

  for (arma::uword row = 0; row < g; ++row) {
    std::vector<arma::uword> kept;
    for (const int p : groups[row])
      if (p >= 0 && arma::uword(p) < dataTraces.size() && arma::uword(p) < baselineMat.n_rows &&
          dataTraces[p])
        kept.push_back(arma::uword(p));
    if (kept.empty()) {
      groupMat.row(row).fill(kNaN);
      groupPowerMat.row(row).fill(kNaN);
      groupRmsMat.row(row).fill(kNaN);
      continue;
    }
    const auto channel = [&](arma::uword p) -> arma::Col<double> {
      if (fromMatrix)
        return baselineMat.row(p).t();
      return dataTraces[p]->shown().column();
    };
    arma::Col<double> sum = channel(kept[0]);
    arma::Col<double> squares = arma::square(sum);
    for (std::size_t q = 1; q < kept.size(); ++q) {
      const arma::Col<double> x = channel(kept[q]);
      const arma::uword m = x.n_elem;
      if (m == width) {
        sum += x;
        squares += arma::square(x);
        continue;
      }
      const arma::uword k = std::min(m, width);
      if (k == 0)
        throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
      sum.subvec(0, k - 1) += x.subvec(0, k - 1);
      squares.subvec(0, k - 1) += arma::square(x.subvec(0, k - 1));
      if (m < width) {
        sum.subvec(m, width - 1).fill(kNaN);
        squares.subvec(m, width - 1).fill(kNaN);
      }
    }
    const double n = static_cast<double>(kept.size());
    groupMat.row(row) = (sum / n).t();
    groupPowerMat.row(row) = (squares / n).t();
    groupRmsMat.row(row) = arma::sqrt(squares / n).t();
  }
}

void vornaDataSet::calcGroupViewMat(std::vector<std::vector<int>> groups, int first, int step,
                                    int count) {
  const int64_t g = static_cast<int64_t>(groups.size());
  const int64_t c = std::min({groupMat.n_cols, groupPowerMat.n_cols, groupRmsMat.n_cols});
  if (count <= 0 || step <= 0 || g <= 0 || c <= 0) {
    groupViewMat.reset();
    groupPowerViewMat.reset();
    groupRmsViewMat.reset();
    return;
  }
  if (groupMat.n_rows < arma::uword(g) || groupPowerMat.n_rows < arma::uword(g) ||
      groupRmsMat.n_rows < arma::uword(g))
    throw std::out_of_range("Mat::operator(): index out of bounds");
  groupViewMat.set_size(g, count);
  groupPowerViewMat.set_size(g, count);
  groupRmsViewMat.set_size(g, count);
  const double divisor = static_cast<double>(step);
  for (int k = 0; k < count; ++k) {
    const int64_t i = blockStart(first, step, k);
    for (int64_t j = 0; j < g; ++j) {
      groupViewMat(j, k) = blockMean(groupMat.memptr() + j, groupMat.n_rows, c, i, step, divisor);
      groupPowerViewMat(j, k) = toSingle(
          blockMean(groupPowerMat.memptr() + j, groupPowerMat.n_rows, c, i, step, divisor));
      groupRmsViewMat(j, k) =
          toSingle(blockMean(groupRmsMat.memptr() + j, groupRmsMat.n_rows, c, i, step, divisor));
    }
  }
}

void vornaDataSet::calcCustomGroupViewMat(std::vector<std::vector<int>> groups,
                                          std::vector<vornaData::vornaInterval> intervals) {
  const auto resetViews = [this] {
    groupViewMat.reset();
    groupPowerViewMat.reset();
    groupRmsViewMat.reset();
  };
  if (intervals.empty() || groups.empty()) {
    resetViews();
    return;
  }
  const arma::uword g = groups.size();
  if (groupMat.n_rows != g || groupPowerMat.n_rows != g || groupRmsMat.n_rows != g)
    calcGroupMat(groups);
  const int64_t c = std::min({groupMat.n_cols, groupPowerMat.n_cols, groupRmsMat.n_cols});
  if (c <= 0) {
    resetViews();
    return;
  }
  groupViewMat.set_size(g, intervals.size());
  groupPowerViewMat.set_size(g, intervals.size());
  groupRmsViewMat.set_size(g, intervals.size());
  for (arma::uword m = 0; m < intervals.size(); ++m) {
    const vornaInterval& iv = intervals[m];
    for (arma::uword j = 0; j < g; ++j) {
      groupViewMat(j, m) = intervalMean(groupMat.memptr() + j, groupMat.n_rows, c, iv);
      groupPowerViewMat(j, m) =
          toSingle(intervalMean(groupPowerMat.memptr() + j, groupPowerMat.n_rows, c, iv));
      groupRmsViewMat(j, m) =
          toSingle(intervalMean(groupRmsMat.memptr() + j, groupRmsMat.n_rows, c, iv));
    }
  }
}

} // namespace vornaData
