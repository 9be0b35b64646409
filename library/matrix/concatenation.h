#pragma once
// Joining scalars, vectors and matrices, and tiling a matrix. A vector operand reads as a row:
// horzcat of vectors and scalars gives one longer column holding the pieces in argument order,
// vertcat of two vectors a matrix whose rows are the vectors. For matrices the names have their
// plain meaning (horzcat appends columns, vertcat appends rows, with armadillo's join rules).
// The two-scalar forms of horzcat_d/horzcat_c live in matrix/reshaping.h.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>

namespace vornaMatrix {

// Columns of the pieces in order; an empty vector contributes nothing.
VORNA_EXPORT Vector_d horzcat_d(const double& s, const Vector_d& a);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d vertcat_d(const double& s, const Vector_d& a);
VORNA_EXPORT Vector_d vertcat_d(const Vector_d& a, const double& s);
VORNA_EXPORT Vector_d horzcat_d(const double& s1, const double& s2, const Vector_d& a);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const double& s1, const double& s2);
VORNA_EXPORT Vector_d horzcat_d(const double& s1, const Vector_d& a, const double& s2);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const double& s, const Vector_d& b);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const double& s);
VORNA_EXPORT Vector_d horzcat_d(const double& s, const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const Vector_d& c);
VORNA_EXPORT Vector_d horzcat_d(const Vector_d& a, const Vector_d& b, const Vector_d& c,
                                const Vector_d& d);

VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& s, const Vector_c& a);
VORNA_EXPORT Vector_c horzcat_c(const Vector_c& a, const std::complex<double>& s);
VORNA_EXPORT Vector_c horzcat_c(const Vector_c& a, const std::complex<double>& s1,
                                const std::complex<double>& s2);
VORNA_EXPORT Vector_c horzcat_c(const std::complex<double>& s1, const Vector_c& a,
                                const std::complex<double>& s2);
VORNA_EXPORT Vector_c horzcat_c(const Vector_c& a, const Vector_c& b);

// Both operands must hold at least one element, else std::out_of_range
// "Col::subvec(): indices out of bounds or incorrectly used".
VORNA_EXPORT Vector_f horzcat_f(const Vector_f& a, const Vector_f& b);

// The scalar is truncated toward zero to a mask value. The mask operand of the scalar forms must
// hold at least one element (std::out_of_range "Col::subvec(): ..." otherwise).
VORNA_EXPORT Vector_b horzcat_b(const Vector_b& a, const double& s);
VORNA_EXPORT Vector_b horzcat_b(const double& s, const Vector_b& a);
VORNA_EXPORT Vector_b horzcat_b(const Vector_b& a, const Vector_b& b);

// Two vectors as the rows of a 2 x n matrix; b must have n elements (std::logic_error
// "copy into submatrix: incompatible matrix dimensions: ..."). An empty operand is left out, so
// one non-empty operand gives 1 x n and two empty ones 1 x 0. No conjugation in the complex form.
VORNA_EXPORT Matrix_d vertcat_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Matrix_c vertcat_c(const Vector_c& a, const Vector_c& b);
// Always 2 x n: an empty operand beside a non-empty one is a size error; two empty give 2 x 0.
VORNA_EXPORT Matrix_f vertcat_f(const Vector_f& a, const Vector_f& b);

// One column: the vector's elements and the matrix's rows in argument order. M must have one
// column or no rows and no columns (join_cols error otherwise).
VORNA_EXPORT Matrix_d vertcat_d(const Vector_d& a, const Matrix_d& M);
VORNA_EXPORT Matrix_d vertcat_d(const Matrix_d& M, const Vector_d& a);

// Rows appended (join_cols) and columns appended (join_rows). Extents must agree unless one
// operand has no rows and no columns.
VORNA_EXPORT Matrix_d vertcat_d(const Matrix_d& M, const Matrix_d& N);
VORNA_EXPORT Matrix_c vertcat_c(const Matrix_c& M, const Matrix_c& N);
VORNA_EXPORT Matrix_f vertcat_f(const Matrix_f& M, const Matrix_f& N);
VORNA_EXPORT Matrix_d horzcat_d(const Matrix_d& M, const Matrix_d& N);
VORNA_EXPORT Matrix_f horzcat_f(const Matrix_f& M, const Matrix_f& N);
VORNA_EXPORT Matrix_c horzcat_c(const Matrix_c& M, const Matrix_c& N);
// The vector as the last or the first column.
VORNA_EXPORT Matrix_d horzcat_d(const Matrix_d& M, const Vector_d& a);
VORNA_EXPORT Matrix_d horzcat_d(const Vector_d& a, const Matrix_d& M);

// n x k matrix whose column j is operand j (n = length of the first); every operand must have n
// elements ("copy into submatrix" size error otherwise).
VORNA_EXPORT Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b,
                                             const Vector_d& c);
VORNA_EXPORT Matrix_d horzcatcolumnvectors_d(const Vector_d& a, const Vector_d& b,
                                             const Vector_d& c, const Vector_d& d);
VORNA_EXPORT Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b);
VORNA_EXPORT Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b,
                                             const Vector_c& c);
VORNA_EXPORT Matrix_c horzcatcolumnvectors_c(const Vector_c& a, const Vector_c& b,
                                             const Vector_c& c, const Vector_c& d);

// p copies of M down and q across: (p*rows) x (q*cols). A count of 0 gives an empty result; an
// M with no rows or no columns and p, q >= 1 throws std::out_of_range
// "Mat::submat(): indices out of bounds or incorrectly used".
VORNA_EXPORT Matrix_d repmat(const Matrix_d& M, const int& p, const int& q);

} // namespace vornaMatrix
