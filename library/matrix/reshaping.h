#pragma once
// Rearranging elements without computing with them: reversing columns and the rows or columns of
// matrices, re-reading storage under a new shape, diagonals, and gathering scalars into a column.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMatrix {

// Element i of the result is element n-1-i of the input.
VORNA_EXPORT Vector_d flip_d(const Vector_d& v);
VORNA_EXPORT Vector_f flip_f(const Vector_f& v);
VORNA_EXPORT Vector_c flip_c(const Vector_c& v);
// A column is reversed too, exactly as flip does (not returned unchanged).
VORNA_EXPORT Vector_d fliplr_d(const Vector_d& v);
VORNA_EXPORT Vector_f fliplr_f(const Vector_f& v);
VORNA_EXPORT Vector_c fliplr_c(const Vector_c& v);
// Row order reversed.
VORNA_EXPORT Matrix_d flipud_d(const Matrix_d& m);
VORNA_EXPORT Matrix_f flipud_f(const Matrix_f& m);
VORNA_EXPORT Matrix_c flipud_c(const Matrix_c& m);
// Column order reversed.
VORNA_EXPORT Matrix_d fliplr_d(const Matrix_d& m);
VORNA_EXPORT Matrix_f fliplr_f(const Matrix_f& m);
VORNA_EXPORT Matrix_c fliplr_c(const Matrix_c& m);

// rows x cols from the first rows*cols elements of the input's column-major storage; further
// elements are dropped. rows*cols must not exceed the input's element count: checked builds
// throw std::out_of_range, release builds leave the missing tail zero.
VORNA_EXPORT Matrix_d reshape(const Vector_d& v, const int& rows, const int& cols);
VORNA_EXPORT Matrix_d reshape(const Matrix_d& m, const int& rows, const int& cols);
VORNA_EXPORT Matrix_c reshape(const Vector_c& v, const int& rows, const int& cols);
VORNA_EXPORT Matrix_c reshape(const Matrix_c& m, const int& rows, const int& cols);

// The k-th diagonal (k > 0 above the main one, k < 0 below), min(rows, cols) - |k| elements:
// element i is m(i, i+k) or m(i+|k|, i). |k| > min(rows, cols) throws std::logic_error
// "arma::memory::acquire(): requested size is too large".
VORNA_EXPORT Vector_d diag_d(const Matrix_d& m, int k);
VORNA_EXPORT Vector_c diag_c(const Matrix_c& m, int k);
// Square (n+|k|) x (n+|k|) zeros with v on the k-th diagonal.
VORNA_EXPORT Matrix_d diag_d(const Vector_d& v, int k);
VORNA_EXPORT Matrix_c diag_c(const Vector_c& v, int k);

// A column (not a row) of the arguments in order.
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                                const double& e);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                                const double& e, const double& f);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                                const double& e, const double& f, const double& g);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                                const double& e, const double& f, const double& g, const double& h);
VORNA_EXPORT Vector_d horzcat_d(const double& a, const double& b, const double& c, const double& d,
                                const double& e, const double& f, const double& g, const double& h,
                                const double& i);

VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b);
VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                                const std::complex<double>& c);
VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                                const std::complex<double>& c, const std::complex<double>& d);
VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                                const std::complex<double>& c, const std::complex<double>& d,
                                const std::complex<double>& e);
VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& a, const std::complex<double>& b,
                                const std::complex<double>& c, const std::complex<double>& d,
                                const std::complex<double>& e, const std::complex<double>& f);

} // namespace vornaMatrix
