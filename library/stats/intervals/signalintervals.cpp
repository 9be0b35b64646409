// Interval statistics of time-stamped signals, appended to the segments' result records.
#include "stats/intervals/signalintervals.h"

#include "matrix/reductions.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace vornaMath {

namespace {

// Decides whether samples lying exactly on start or end belong to the segment. With times 0, 1, 2,
// 3 and a segment from 1 to 3, Inclusive selects positions 1, 2 and 3, Exclusive only position 2.
enum class Bounds { Inclusive, Exclusive };

// The selected values, building the selection into *index first when it is empty.
arma::Col<double> selectedValues(std::vector<int>* index, const arma::Col<double>& values,
                                 const arma::Col<double>& times,
                                 const vornaData::vornaNamedIntervalF& interval, Bounds bounds) {
  // An empty list means "not built yet", so a segment without matching samples is scanned again on
  // the next call. A filled list bypasses times, interval and bounds: the first call to fill it
  // fixes the selection, and the caller has to empty it before moving to another segment or time
  // column.
  if (index->empty()) {
    // A NaN time satisfies neither comparison and is never selected.
    for (arma::uword i = 0; i < times.n_elem; ++i) {
      const double t = times[i];
      const bool inside = bounds == Bounds::Inclusive ? (t >= interval.start && t <= interval.end)
                                                      : (t > interval.start && t < interval.end);
      if (inside)
        index->push_back(static_cast<int>(i));
    }
  }
  // One output per list entry, so a repeated position counts each time and the length is the n the
  // statistics use.
  arma::Col<double> out(index->size());
  for (std::size_t k = 0; k < index->size(); ++k) {
    const int pos = (*index)[k];
    if (pos < 0)
      throw std::out_of_range("vornaMath::CalcInterval: negative position in the index list");
    // The sign was tested above, so the cast keeps the position. With three values and the list
    // {1, 5} the result is {values[1], 0.0}; the filler zero counts in n like a real sample.
    out[k] =
        static_cast<arma::uword>(pos) < values.n_elem ? values[static_cast<arma::uword>(pos)] : 0.0;
  }
  return out;
}

// The texts are moved from, which leaves the callers' by-value copies unspecified; a caller must
// not read them afterwards.
void append(vornaData::vornaNamedIntervalF& interval, std::string& t1, std::string& t2,
            std::string& t3, double value) {
  auto record = std::make_unique<vornaData::vornaIntervalValue>(std::move(t1), std::move(t2),
                                                                std::move(t3), value);
  // Reserving first means push_back cannot throw for lack of memory once release() has given up
  // ownership. If the reservation itself throws, the unique_ptr still deletes the record.
  interval.values.reserve(interval.values.size() + 1);
  interval.values.push_back(record.release());
}

double plainSum(const arma::Col<double>& x) {
  double s = 0.0;
  for (double v : x)
    s += v;
  return s;
}

// Single-pass running update; 0 / 0 (NaN) for one value.
double runningStd(const arma::Col<double>& x) {
  // Answered first because x[0] does not exist here and the unsigned n_elem - 1 below would wrap
  // to a huge number.
  if (x.n_elem == 0)
    return std::numeric_limits<double>::quiet_NaN();
  // m is the mean of the values seen so far and s the sum of their squared deviations from it. For
  // {2, 4, 9} m goes 2, 3, 5 and s goes 0, 2, 26, so the result is sqrt(26 / 2) = 3.61.
  double m = x[0], s = 0.0;
  for (arma::uword k = 2; k <= x.n_elem; ++k) {
    // Taken against the mean before this value is added; the factor (k - 1) / k in the update of s
    // relies on that, so d must be computed before m changes.
    const double d = x[k - 1] - m;
    const double kk = static_cast<double>(k);
    m += d / kk;
    s += (kk - 1.0) * d * d / kk;
  }
  return std::sqrt(s / static_cast<double>(x.n_elem - 1));
}

} // namespace

void CalcIntervalMean(std::vector<int>* index, const arma::Col<double>& values,
                      const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                      std::string text1, std::string text2, std::string text3) {
  // The one statistic with closed bounds: a sample at t = 2 belongs to both segments 0 to 2 and 2
  // to 4.
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Inclusive);
  // The count is converted to double, so an empty selection divides 0.0 by 0.0 and appends NaN
  // instead of failing.
  append(interval, text1, text2, text3,
         plainSum(x) / static_cast<double>(static_cast<int32_t>(x.n_elem)));
}

void CalcIntervalSum(std::vector<int>* index, const arma::Col<double>& values,
                     const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                     std::string text1, std::string text2, std::string text3) {
  // With open bounds, a sample exactly on the border of two adjoining segments enters neither sum.
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  append(interval, text1, text2, text3, plainSum(x));
}

void CalcIntervalMedian(std::vector<int>* index, const arma::Col<double>& values,
                        const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                        std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // Filler zeros from selectedValues take part in the ordering and can shift the median.
  append(interval, text1, text2, text3, vornaMatrix::median_d(x));
}

void CalcIntervalMax(std::vector<int>* index, const arma::Col<double>& values,
                     const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                     std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // A filler zero competes like any value, so it wins over a selection that is otherwise negative.
  append(interval, text1, text2, text3, vornaMatrix::max_d(x));
}

void CalcIntervalMin(std::vector<int>* index, const arma::Col<double>& values,
                     const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                     std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // Here a filler zero wins over a selection that is otherwise positive.
  append(interval, text1, text2, text3, vornaMatrix::min_d(x));
}

void CalcIntervalFirst(std::vector<int>* index, const arma::Col<double>& values,
                       const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                       std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // Tested before append, so the segment's records stay unchanged on failure. "First" means first
  // in the index list; a list built here runs by position, not by time, which matters when times
  // are unsorted.
  if (x.n_elem == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  append(interval, text1, text2, text3, x[0]);
}

void CalcIntervalStd(std::vector<int>* index, const arma::Col<double>& values,
                     const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                     std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // Too few values still append a record, holding NaN, so the record count stays predictable.
  append(interval, text1, text2, text3, runningStd(x));
}

void CalcIntervalCount(std::vector<int>* index, const arma::Col<double>& values,
                       const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                       std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // Counts list entries whatever their values: NaN samples and filler zeros are included.
  append(interval, text1, text2, text3, static_cast<double>(x.n_elem));
}

void CalcIntervalRmssd(std::vector<int>* index, const arma::Col<double>& values,
                       const arma::Col<double>& times, vornaData::vornaNamedIntervalF& interval,
                       std::string text1, std::string text2, std::string text3) {
  const arma::Col<double> x = selectedValues(index, values, times, interval, Bounds::Exclusive);
  // The statistic is evaluated before append is entered, so its exception on an empty selection
  // leaves the records unchanged. For {1, NaN, 4, 6} only the step from 4 to 6 counts, giving
  // sqrt(4 / 3) = 1.15.
  append(interval, text1, text2, text3, vornaMatrix::rmssd_d(x));
}

} // namespace vornaMath
