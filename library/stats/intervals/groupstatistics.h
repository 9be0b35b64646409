#pragma once
// Channel-group statistics of a channels x samples matrix: each group lists row numbers
// (0-based; repeats count each time) and becomes one row of the result (g x samples). A row
// number outside the matrix throws std::out_of_range "Mat::row(): index out of bounds"; a group
// without entries throws std::invalid_argument.

#include "stats/intervals.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaMath {

// Mean of the listed rows at every sample.
VORNA_EXPORT arma::Mat<double> CalcGroupMean(arma::Mat<double> x,
                                             std::vector<std::vector<int>> groups);
// Root mean square of the listed rows at every sample: sqrt(mean of squares).
VORNA_EXPORT arma::Mat<double> CalcGroupRMS(arma::Mat<double> x,
                                            std::vector<std::vector<int>> groups);
// Power of the listed rows at every sample: mean of squares.
VORNA_EXPORT arma::Mat<double> CalcGroupGP(arma::Mat<double> x,
                                           std::vector<std::vector<int>> groups);
// Mean of each group row over each interval (1-based, inclusive samples): g x k. An empty
// interval list gives g x 0; intervals are checked as the matrix interval statistics check
// them, after the groups.
VORNA_EXPORT arma::Mat<double>
CalcGroupIntervalMean(arma::Mat<double> x, std::vector<std::vector<int>> groups,
                      std::vector<vornaData::vornaInterval> intervals);

} // namespace vornaMath
