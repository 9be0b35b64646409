#pragma once
// NaN and finiteness tests of doubles and complex values, singly and element-wise. The masks
// have exactly the argument's shape (also 0 x n) and hold 0 or 1. vornaIsInf means "not
// finite": it holds for NaN as well as for both infinities, so test vornaIsNan first to tell
// them apart. A complex value fails a test when its real or its imaginary part does.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMath {

VORNA_EXPORT bool vornaIsNan(double x);
VORNA_EXPORT bool vornaIsInf(double x);
VORNA_EXPORT arma::Mat<unsigned long long> vornaIsNan(const arma::Mat<double>& a);
VORNA_EXPORT arma::Mat<unsigned long long> vornaIsInf(const arma::Mat<double>& a);
VORNA_EXPORT arma::Col<unsigned long long> vornaIsNan(const arma::Col<double>& a);
VORNA_EXPORT arma::Col<unsigned long long> vornaIsInf(const arma::Col<double>& a);

VORNA_EXPORT bool vornaIsNan(const std::complex<double>& z);
VORNA_EXPORT bool vornaIsInf(const std::complex<double>& z);
VORNA_EXPORT arma::Mat<unsigned long long> vornaIsNan(const arma::Mat<std::complex<double>>& a);
VORNA_EXPORT arma::Mat<unsigned long long> vornaIsInf(const arma::Mat<std::complex<double>>& a);
VORNA_EXPORT arma::Col<unsigned long long> vornaIsNan(const arma::Col<std::complex<double>>& a);
VORNA_EXPORT arma::Col<unsigned long long> vornaIsInf(const arma::Col<std::complex<double>>& a);

} // namespace vornaMath
