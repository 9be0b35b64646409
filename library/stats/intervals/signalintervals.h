#pragma once
// Interval statistics of a signal given as a value column beside a time column: each call
// computes one statistic of the samples whose times fall into a segment and appends it, with
// three caller texts, to the segment's result records.
//
// The index list caches the selection: when empty on entry it is filled with the 0-based
// positions whose time t satisfies start <= t <= end (CalcIntervalMean) or start < t < end (all
// others); when not empty it is used as it stands, so every value column sharing a time column
// is evaluated on the same samples. Positions at or past the end of the value column contribute
// 0.0; a negative position throws std::out_of_range.

#include "data/namedinterval.h"
#include "vorna_export.h"

#include <armadillo>

#include <string>
#include <vector>

namespace vornaMath {

// Empty selection: NaN.
VORNA_EXPORT void CalcIntervalMean(std::vector<int>* index, const arma::Col<double>& values,
                                   const arma::Col<double>& times,
                                   vornaData::vornaNamedIntervalF& interval, std::string text1,
                                   std::string text2, std::string text3);
// Empty selection: 0.
VORNA_EXPORT void CalcIntervalSum(std::vector<int>* index, const arma::Col<double>& values,
                                  const arma::Col<double>& times,
                                  vornaData::vornaNamedIntervalF& interval, std::string text1,
                                  std::string text2, std::string text3);
// Empty selection, or a NaN among the values: NaN.
VORNA_EXPORT void CalcIntervalMedian(std::vector<int>* index, const arma::Col<double>& values,
                                     const arma::Col<double>& times,
                                     vornaData::vornaNamedIntervalF& interval, std::string text1,
                                     std::string text2, std::string text3);
// NaN values skipped; nothing selected (or only NaN): the lowest finite double.
VORNA_EXPORT void CalcIntervalMax(std::vector<int>* index, const arma::Col<double>& values,
                                  const arma::Col<double>& times,
                                  vornaData::vornaNamedIntervalF& interval, std::string text1,
                                  std::string text2, std::string text3);
// NaN values skipped; nothing selected (or only NaN): the highest finite double.
VORNA_EXPORT void CalcIntervalMin(std::vector<int>* index, const arma::Col<double>& values,
                                  const arma::Col<double>& times,
                                  vornaData::vornaNamedIntervalF& interval, std::string text1,
                                  std::string text2, std::string text3);
// Empty selection: std::out_of_range "Mat::operator(): index out of bounds", nothing appended.
VORNA_EXPORT void CalcIntervalFirst(std::vector<int>* index, const arma::Col<double>& values,
                                    const arma::Col<double>& times,
                                    vornaData::vornaNamedIntervalF& interval, std::string text1,
                                    std::string text2, std::string text3);
// Divisor n - 1; NaN for fewer than two values.
VORNA_EXPORT void CalcIntervalStd(std::vector<int>* index, const arma::Col<double>& values,
                                  const arma::Col<double>& times,
                                  vornaData::vornaNamedIntervalF& interval, std::string text1,
                                  std::string text2, std::string text3);
VORNA_EXPORT void CalcIntervalCount(std::vector<int>* index, const arma::Col<double>& values,
                                    const arma::Col<double>& times,
                                    vornaData::vornaNamedIntervalF& interval, std::string text1,
                                    std::string text2, std::string text3);
// sqrt(sum of squared successive differences, NaN terms skipped, / (n - 1)); NaN for one value;
// an empty selection throws std::logic_error and appends nothing.
VORNA_EXPORT void CalcIntervalRmssd(std::vector<int>* index, const arma::Col<double>& values,
                                    const arma::Col<double>& times,
                                    vornaData::vornaNamedIntervalF& interval, std::string text1,
                                    std::string text2, std::string text3);

} // namespace vornaMath
