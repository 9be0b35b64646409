#pragma once
// Interval statistics of a channels x samples matrix: one value per channel (row) and interval
// (column of the result, r x k). Intervals are 1-based, inclusive sample numbers; interval i
// covers columns begin - 1 ... end - 1. An empty interval list returns the matrix unchanged; a
// matrix without rows gives r x k zeros. An interval with begin < 1, end < begin or end beyond
// the samples throws std::out_of_range "Col::subvec(): indices out of bounds or incorrectly
// used" (every member but CalcIntervalCount, which writes end - begin + 1 unchecked).

#include "stats/intervals.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaMath {

VORNA_EXPORT arma::Mat<double> CalcIntervalMean(arma::Mat<double> x,
                                                std::vector<vornaData::vornaInterval> intervals);
VORNA_EXPORT arma::Mat<double> CalcIntervalSum(arma::Mat<double> x,
                                               std::vector<vornaData::vornaInterval> intervals);
// NaN when the interval holds a NaN sample.
VORNA_EXPORT arma::Mat<double> CalcIntervalMedian(arma::Mat<double> x,
                                                  std::vector<vornaData::vornaInterval> intervals);
// NaN samples never win: only NaN gives -inf.
VORNA_EXPORT arma::Mat<double> CalcIntervalMax(arma::Mat<double> x,
                                               std::vector<vornaData::vornaInterval> intervals);
// NaN samples never win: only NaN gives +inf.
VORNA_EXPORT arma::Mat<double> CalcIntervalMin(arma::Mat<double> x,
                                               std::vector<vornaData::vornaInterval> intervals);
VORNA_EXPORT arma::Mat<double> CalcIntervalFirst(arma::Mat<double> x,
                                                 std::vector<vornaData::vornaInterval> intervals);
// Divisor n - 1; 0 for a single sample.
VORNA_EXPORT arma::Mat<double> CalcIntervalStd(arma::Mat<double> x,
                                               std::vector<vornaData::vornaInterval> intervals);
VORNA_EXPORT arma::Mat<double> CalcIntervalCount(arma::Mat<double> x,
                                                 std::vector<vornaData::vornaInterval> intervals);
// NaN differences skipped but counted in n - 1; NaN for a single sample.
VORNA_EXPORT arma::Mat<double> CalcIntervalRmssd(arma::Mat<double> x,
                                                 std::vector<vornaData::vornaInterval> intervals);

} // namespace vornaMath
