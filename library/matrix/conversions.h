#pragma once
// Conversions between the toolkit's containers, standard containers, std::valarray and
// scalars. Each builds a new container and copies the elements in storage (column-major) order.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <valarray>
#include <vector>

namespace vornaMatrix {

// n x 1 and 1 x n matrices holding the column's elements.
VORNA_EXPORT Matrix_d columnMatrixFromVector_d(const Vector_d& v);
VORNA_EXPORT Matrix_c columnMatrixFromVector_c(const Vector_c& v);
VORNA_EXPORT Matrix_d rowMatrixFromVector_d(const Vector_d& v);
VORNA_EXPORT Matrix_c rowMatrixFromVector_c(const Vector_c& v);

// All elements, column by column.
VORNA_EXPORT Vector_d asVector(const Matrix_d& m);
VORNA_EXPORT Vector_c asVector(const Matrix_c& m);
VORNA_EXPORT Vector_d cppspData_d(const Matrix_d& m);
VORNA_EXPORT Vector_f cppspData_f(const Matrix_f& m);

VORNA_EXPORT Vector_b BVectorFromStdVec(const std::vector<bool>& v);
VORNA_EXPORT Vector_d DVectorFromStdVec(const std::vector<double>& v);
VORNA_EXPORT Vector_d fromStdDoubleVec(std::vector<double> v);
VORNA_EXPORT Vector_c fromStdComplexVec(const std::vector<std::complex<double>>& v);
VORNA_EXPORT std::vector<double> StdVecFromDVector(const Vector_d& v);

// Truncates each value toward zero (2.9 -> 2, -2.9 -> -2). Values beyond the int range saturate
// to INT_MAX or INT_MIN, and NaN becomes INT_MIN, a position no container has, so a missing value
// can never select a real element.
VORNA_EXPORT std::vector<int> toStdIntVec(Vector_d v);

VORNA_EXPORT std::valarray<std::complex<double>> ValarrayFromVector(Vector_c& v);
VORNA_EXPORT std::valarray<std::complex<double>> ValarrayFromVector(const Vector_c& v);
VORNA_EXPORT Vector_c VectorFromValarray(std::valarray<std::complex<double>>& v);
VORNA_EXPORT Vector_c VectorFromValarray(const std::valarray<std::complex<double>>& v);

// Imaginary parts 0.
VORNA_EXPORT Vector_c complexFromDoubleVec(const Vector_d& v);
VORNA_EXPORT Matrix_c complexFromDoubleMat(const Matrix_d& m);

// 1.0 where the mask element is nonzero (any value, not only 1), else 0.0.
VORNA_EXPORT Vector_d doubleFromBoolVec(const Vector_b& v);
VORNA_EXPORT Matrix_d doubleFromBoolMat(const Matrix_b& m);
VORNA_EXPORT double doubleFromBool(const bool& b);

// True when either dimension is 0.
VORNA_EXPORT bool isempty(const Matrix_d& m);

} // namespace vornaMatrix
