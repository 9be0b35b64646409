#pragma once
// Transposes and the cutting of one long column into a stack of equally sized pages (a 3-D array
// held as a list of matrices).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaMatrix {

// Element (i, j) of the result is element (j, i) of a.
VORNA_EXPORT Matrix_d trans_d(const Matrix_d& a);
// The plain transpose: imaginary parts keep their sign (not the conjugate transpose).
VORNA_EXPORT Matrix_c trans_c(const Matrix_c& a);

// p pages of rows x cols; page k, element (i, j) is x(k*rows*cols + j*rows + i). Elements after
// the first rows*cols*p are ignored; a column too short for every page leaves the elements it
// cannot supply 0 (nothing is read past its end). p <= 0 gives an empty stack; a negative rows
// or cols with p > 0 throws std::logic_error "Mat::init(): requested size is too large".
VORNA_EXPORT std::vector<Matrix_d> reshape(const Vector_d& x, const int& rows, const int& cols,
                                           const int& p);
VORNA_EXPORT std::vector<Matrix_c> reshape(const Vector_c& x, const int& rows, const int& cols,
                                           const int& p);

} // namespace vornaMatrix
