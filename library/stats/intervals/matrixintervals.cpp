// Per-channel interval statistics of channels x samples matrices.
#include "stats/intervals/matrixintervals.h"

#include "matrix/reductions.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace vornaMath {

namespace {

// Columns begin - 1 ... end - 1 as 0-based [first, last]; rejected as armadillo rejects a bad
// subvec (sign-extended, compared unsigned, so begin < 1 fails too).
void checkedColumns(const vornaData::vornaInterval& iv, arma::uword columns, arma::uword* first,
                    arma::uword* last) {
  // Interval 2 to 4 becomes columns 1 to 3. A begin of 0 wraps to the largest uint64_t, so either
  // l < f holds or, when end is 0 as well, l >= columns does.
  const auto f = static_cast<uint64_t>(static_cast<int64_t>(iv.begin) - 1);
  const auto l = static_cast<uint64_t>(static_cast<int64_t>(iv.end) - 1);
  // Testing only l against the column count is enough: once l >= f holds, f is within range too.
  // The outputs are written only after the test has passed.
  if (l < f || l >= columns)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  *first = static_cast<arma::uword>(f);
  *last = static_cast<arma::uword>(l);
}

// Applies `stat` to every row over every interval (the common frame of the nine members).
template <class Stat>
arma::Mat<double> perInterval(const arma::Mat<double>& x,
                              const std::vector<vornaData::vornaInterval>& intervals, Stat stat) {
  arma::Mat<double> r(x.n_rows, intervals.size(), arma::fill::zeros);
  if (intervals.empty())
    return x;
  // Returns before the loop, so with no rows the intervals are not checked at all.
  if (static_cast<int32_t>(x.n_rows) <= 0)
    return r;
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    arma::uword first = 0, last = 0;
    // Checked once per interval, before its first row is read. A bad interval later in the list
    // still discards the columns already computed, because the exception leaves without returning
    // r.
    checkedColumns(intervals[i], x.n_cols, &first, &last);
    for (arma::uword j = 0; j < x.n_rows; ++j) {
      // Copies the row section into a column vector, the form the statistics take. checkedColumns
      // guarantees first <= last, so a statistic receives at least one sample and may divide by
      // the count or read s[0].
      const arma::Col<double> samples = x.row(j).subvec(first, last).t();
      r(j, i) = stat(samples);
    }
  }
  return r;
}

// Adds in sample order without skipping anything, so one NaN makes the total NaN. It serves both
// the sum, where it is passed directly as the statistic, and the mean.
double sumOf(const arma::Col<double>& s) {
  double total = 0.0;
  for (double v : s)
    total += v;
  return total;
}

} // namespace

arma::Mat<double> CalcIntervalMean(arma::Mat<double> x,
                                   std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals, [](const arma::Col<double>& s) {
    return sumOf(s) / static_cast<double>(static_cast<int32_t>(s.n_elem));
  });
}

arma::Mat<double> CalcIntervalSum(arma::Mat<double> x,
                                  std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals, sumOf);
}

arma::Mat<double> CalcIntervalMedian(arma::Mat<double> x,
                                     std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals,
                     [](const arma::Col<double>& s) { return vornaMatrix::median_d(s); });
}

arma::Mat<double> CalcIntervalMax(arma::Mat<double> x,
                                  std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals, [](const arma::Col<double>& s) {
    // Starting at -inf lets any larger sample replace it, and v > best is false for NaN: {NaN, 2,
    // 5} gives 5.
    double best = -std::numeric_limits<double>::infinity();
    for (double v : s)
      if (v > best)
        best = v;
    return best;
  });
}

arma::Mat<double> CalcIntervalMin(arma::Mat<double> x,
                                  std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals, [](const arma::Col<double>& s) {
    // Mirror image of the maximum: +inf gives way to the first finite sample, and a NaN fails v <
    // best.
    double best = std::numeric_limits<double>::infinity();
    for (double v : s)
      if (v < best)
        best = v;
    return best;
  });
}

arma::Mat<double> CalcIntervalFirst(arma::Mat<double> x,
                                    std::vector<vornaData::vornaInterval> intervals) {
  // Element 0 of the copied section is column begin - 1, the sample the interval starts on; a NaN
  // there is returned as it is.
  return perInterval(x, intervals, [](const arma::Col<double>& s) { return s[0]; });
}

arma::Mat<double> CalcIntervalStd(arma::Mat<double> x,
                                  std::vector<vornaData::vornaInterval> intervals) {
  return perInterval(x, intervals, [](const arma::Col<double>& s) {
    // A single sample would make the divisor n - 1 zero, so it is answered here without the call.
    // Samples {1, 3} have squared deviations 1 + 1 over 1, giving 1.41.
    return s.n_elem == 1 ? 0.0 : vornaMatrix::stddev_d(s, 0);
  });
}

arma::Mat<double> CalcIntervalCount(arma::Mat<double> x,
                                    std::vector<vornaData::vornaInterval> intervals) {
  // Works without perInterval because no sample is read: a column depends only on its interval's
  // two ends, and every channel gets the same number. The difference is formed in 64 bits, so
  // distant ends do not overflow.
  arma::Mat<double> r(x.n_rows, intervals.size(), arma::fill::zeros);
  if (intervals.empty())
    return x;
  if (static_cast<int32_t>(x.n_rows) <= 0)
    return r;
  for (std::size_t i = 0; i < intervals.size(); ++i)
    r.col(i).fill(static_cast<double>(int64_t{intervals[i].end} - intervals[i].begin + 1));
  return r;
}

arma::Mat<double> CalcIntervalRmssd(arma::Mat<double> x,
                                    std::vector<vornaData::vornaInterval> intervals) {
  // For {1, 3, 2} the successive differences are 2 and -1, so the result is sqrt((4 + 1) / 2) =
  // 1.58.
  return perInterval(x, intervals,
                     [](const arma::Col<double>& s) { return vornaMatrix::rmssd_d(s); });
}

} // namespace vornaMath
