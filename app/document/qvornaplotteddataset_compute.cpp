// Derived data of a plotted data set: working data and baselines, global power, block and
// interval means, and channel-group curves with their means. Sample numbers are 1-based with
// both ends included; every bounds or size violation throws std::out_of_range (a logic_error)
// naming the operation, and what was written before it stays.
#include "document/qvornaplotteddataset.h"

#include "matrix/elementfunctions.h"
#include "matrix/products.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void outOfBounds(const char* operation, const std::string& what) {
  throw std::out_of_range(std::string(operation) + ": " + what);
}

// Columns s ... e (0-based) must lie inside a length of n.
void checkSpan(const char* operation, long long s, long long e, long long n) {
  if (s < 0 || e < s || e >= n)
    outOfBounds(operation, "samples " + std::to_string(s + 1) + " to " + std::to_string(e + 1) +
                               " outside 1 to " + std::to_string(n));
}

void checkRow(const char* operation, long long r, const arma::Mat<double>& m) {
  if (r < 0 || r >= static_cast<long long>(m.n_rows))
    outOfBounds(operation, "row " + std::to_string(r) + " outside a matrix of " +
                               std::to_string(m.n_rows) + " rows");
}

double spanMean(const arma::Mat<double>& m, arma::uword r, arma::uword s, arma::uword e,
                double length) {
  return arma::accu(m.row(r).cols(s, e)) / length;
}

// Subtracts each channel's mean over the window from its row; the means go to baselines.
void correct(const char* operation, arma::Mat<double>& m, arma::Col<double>& baselines,
             int channels, int samples, int first, int last) {
  for (int c = 0; c < channels; ++c) {
    checkRow(operation, c, m);
    checkSpan(operation, first - 1, last - 1, static_cast<long long>(m.n_cols));
    if (c >= static_cast<int>(baselines.n_elem))
      outOfBounds(operation, "baseline vector of " + std::to_string(baselines.n_elem) +
                                 " values for " + std::to_string(channels) + " channels");
    baselines[static_cast<arma::uword>(c)] =
        spanMean(m, static_cast<arma::uword>(c), static_cast<arma::uword>(first - 1),
                 static_cast<arma::uword>(last - 1), static_cast<double>(last - first + 1));
  }
  for (int c = 0; c < channels; ++c) {
    if (static_cast<int>(m.n_cols) != samples)
      outOfBounds(operation, "rows of " + std::to_string(m.n_cols) + " samples, expected " +
                                 std::to_string(samples));
    m.row(static_cast<arma::uword>(c)) -= baselines[static_cast<arma::uword>(c)];
  }
}

} // namespace

void QVornaPlottedDataSet::resizeTrialLists() {
  // The three trial lists are parallel; shorter working lists grow instead of being read past
  // their end.
  while (trials.size() < rawTrials.size())
    trials.append(arma::Mat<double>());
  while (trialBaselines.size() < rawTrials.size())
    trialBaselines.append(
        arma::Col<double>(static_cast<arma::uword>(std::max(channelCount, 0)), arma::fill::zeros));
}

void QVornaPlottedDataSet::resetDataMat() {
  dataMat = rawMat;
  resizeTrialLists();
  for (qsizetype i = 0; i < rawTrials.size(); ++i)
    trials[i] = rawTrials.at(i);
}

void QVornaPlottedDataSet::applyBaseline(int first, int last) {
  const char* op = "applyBaseline";
  dataMat = rawMat;
  correct(op, dataMat, baselineVec, channelCount, sampleCount, first, last);
  resizeTrialLists();
  for (qsizetype i = 0; i < rawTrials.size(); ++i) {
    trials[i] = rawTrials.at(i);
    correct(op, trials[i], trialBaselines[i], channelCount, sampleCount, first, last);
  }
}

void QVornaPlottedDataSet::calcGlobalPower() {
  // Without channels there is no mean: the curve is empty rather than 0 / 0.
  if (channelCount <= 0 || sampleCount <= 0) {
    globalPowerVec.reset();
    return;
  }
  globalPowerVec.set_size(static_cast<arma::uword>(sampleCount));
  if (static_cast<int>(dataMat.n_cols) < sampleCount)
    outOfBounds("calcGlobalPower", "data of " + std::to_string(dataMat.n_cols) +
                                       " samples, expected " + std::to_string(sampleCount));
  for (arma::uword i = 0; i < globalPowerVec.n_elem; ++i)
    globalPowerVec[i] = arma::accu(arma::square(dataMat.col(i))) / channelCount;
}

void QVornaPlottedDataSet::calcBlockMeans(int first, int blockLength, int blockCount) {
  if (blockCount <= 0)
    return;
  QList<vornaData::vornaInterval> blocks;
  for (int k = 0; k < blockCount; ++k) {
    const int s = first + k * blockLength;
    blocks.append({s, s + blockLength - 1});
  }
  calcIntervalMeans(blocks);
}

void QVornaPlottedDataSet::calcIntervalMeans(const QList<vornaData::vornaInterval>& intervals) {
  const char* op = "calcBlockMeans";
  if (intervals.isEmpty())
    return;
  const auto n = static_cast<arma::uword>(intervals.size());
  const auto channels = static_cast<arma::uword>(std::max(channelCount, 0));
  blockMeanMat.set_size(channels, n);
  viewMat.set_size(channels, n);
  if (static_cast<int>(globalPowerVec.n_elem) != sampleCount)
    calcGlobalPower();
  // Zero channels give an empty global power and so no means of it.
  const bool withPower = !globalPowerVec.is_empty();
  blockMeanGlobalPowerVec.set_size(withPower ? n : 0);
  for (arma::uword k = 0; k < n; ++k) {
    const vornaData::vornaInterval& iv = intervals.at(static_cast<qsizetype>(k));
    const long long s = iv.begin - 1;
    const long long e = iv.end - 1;
    const double length = static_cast<double>(e - s + 1);
    if (withPower) {
      checkSpan(op, s, e, static_cast<long long>(globalPowerVec.n_elem));
      blockMeanGlobalPowerVec[k] = arma::accu(globalPowerVec.subvec(static_cast<arma::uword>(s),
                                                                    static_cast<arma::uword>(e))) /
                                   length;
    }
    for (arma::uword c = 0; c < channels; ++c) {
      checkRow(op, static_cast<long long>(c), dataMat);
      checkSpan(op, s, e, static_cast<long long>(dataMat.n_cols));
      const double m =
          spanMean(dataMat, c, static_cast<arma::uword>(s), static_cast<arma::uword>(e), length);
      blockMeanMat(c, k) = m;
      viewMat(c, k) = m;
    }
  }
}

void QVornaPlottedDataSet::calcGroupCurves(const QList<QList<int>>& groups) {
  const char* op = "calcGroupCurves";
  const auto rows = static_cast<arma::uword>(groups.size());
  const auto cols = static_cast<arma::uword>(std::max(sampleCount, 0));
  groupMeanMat.set_size(rows, cols);
  groupMeanSquareMat.set_size(rows, cols);
  groupRmsMat.set_size(rows, cols);
  for (arma::uword g = 0; g < rows; ++g) {
    const QList<int>& group = groups.at(static_cast<qsizetype>(g));
    if (group.isEmpty()) {
      // A group without channels has no mean.
      const double nan = std::numeric_limits<double>::quiet_NaN();
      groupMeanMat.row(g).fill(nan);
      groupMeanSquareMat.row(g).fill(nan);
      groupRmsMat.row(g).fill(nan);
      continue;
    }
    if (dataMat.n_cols != cols)
      outOfBounds(op, "rows of " + std::to_string(dataMat.n_cols) + " samples, expected " +
                          std::to_string(cols));
    arma::Row<double> sum(cols, arma::fill::zeros);
    arma::Row<double> sq(cols, arma::fill::zeros);
    for (int index : group) {
      checkRow(op, index, dataMat);
      const arma::Row<double> row = dataMat.row(static_cast<arma::uword>(index));
      sum += row;
      sq += vornaMatrix::pow_d(arma::Col<double>(row.t()), 2.0).t();
    }
    const double n = static_cast<double>(group.size());
    const arma::Col<double> meanSquare = (sq / n).t();
    groupMeanMat.row(g) = sum / n;
    groupMeanSquareMat.row(g) = meanSquare.t();
    groupRmsMat.row(g) = vornaMatrix::sqrt_d(meanSquare).t();
  }
}

void QVornaPlottedDataSet::calcGroupBlockMeans(const QList<QList<int>>& groups, int first,
                                               int blockLength, int blockCount) {
  const char* op = "calcGroupBlockMeans";
  const auto rows = static_cast<arma::uword>(groups.size());
  const auto n = static_cast<arma::uword>(std::max(blockCount, 0));
  blockMeanGroupMeanMat.set_size(rows, n);
  blockMeanGroupMeanSquareMat.set_size(rows, n);
  blockMeanGroupRmsMat.set_size(rows, n);
  if (blockCount <= 0 || rows == 0)
    return;
  for (arma::uword k = 0; k < n; ++k) {
    const long long s = first - 1 + static_cast<long long>(k) * blockLength;
    const long long e = s + blockLength - 1;
    if (groupMeanMat.n_rows == 0)
      outOfBounds(op, "no group curves");
    checkSpan(op, s, e, static_cast<long long>(groupMeanMat.n_cols));
    for (arma::uword r = 0; r < rows; ++r) {
      for (const arma::Mat<double>* m : {&groupMeanMat, &groupMeanSquareMat, &groupRmsMat}) {
        checkRow(op, static_cast<long long>(r), *m);
        checkSpan(op, s, e, static_cast<long long>(m->n_cols));
      }
      const auto su = static_cast<arma::uword>(s);
      const auto eu = static_cast<arma::uword>(e);
      blockMeanGroupMeanMat(r, k) = spanMean(groupMeanMat, r, su, eu, blockLength);
      blockMeanGroupMeanSquareMat(r, k) = spanMean(groupMeanSquareMat, r, su, eu, blockLength);
      blockMeanGroupRmsMat(r, k) = spanMean(groupRmsMat, r, su, eu, blockLength);
    }
  }
}

void QVornaPlottedDataSet::calcGroupIntervalMeans(
    const QList<QList<int>>& groups, const QList<vornaData::vornaInterval>& intervals) {
  const char* op = "calcGroupIntervalMeans";
  const auto rows = static_cast<arma::uword>(groups.size());
  const auto n = static_cast<arma::uword>(intervals.size());
  blockMeanGroupMeanMat.set_size(rows, n);
  for (arma::uword k = 0; k < n; ++k) {
    const vornaData::vornaInterval& iv = intervals.at(static_cast<qsizetype>(k));
    const long long s = iv.begin - 1;
    const long long e = iv.end - 1;
    for (arma::uword r = 0; r < rows; ++r) {
      checkRow(op, static_cast<long long>(r), groupMeanMat);
      checkSpan(op, s, e, static_cast<long long>(groupMeanMat.n_cols));
      blockMeanGroupMeanMat(r, k) =
          spanMean(groupMeanMat, r, static_cast<arma::uword>(s), static_cast<arma::uword>(e),
                   static_cast<double>(e - s + 1));
    }
  }
}
