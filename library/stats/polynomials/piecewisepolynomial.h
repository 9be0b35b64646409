#pragma once
// The piecewise-polynomial record and its construction, decomposition and evaluation.
// Piece j covers breaks(j) .. breaks(j+1); row j of coefs holds its coefficients highest power
// first in the local coordinate s = x - breaks(j).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <cstdint>
#include <string>

namespace vornaData {

struct vornaPiecewisePolynomial {
  std::string form; // "pp" once built
  Vector_d breaks;  // pieces + 1 values, ascending
  Matrix_d coefs;   // (pieces * dim) x order
  int32_t pieces = 0;
  int32_t order = 0; // coefficients per piece: the degree plus one
  int32_t dim = 0;   // value dimension; 1 for every interpolant of the library
};

} // namespace vornaData

namespace vornaMath {

// The record from breaks, coefficients and value dimension; the order is the coefficient count
// divided by dim * pieces. A count that does not fit (also fewer than two breaks or dim <= 0)
// throws "error making piecewise polynomial.". Nothing is rearranged or sorted.
VORNA_EXPORT vornaData::vornaPiecewisePolynomial MkPP(const Vector_d& breaks, Matrix_d coefs,
                                                      int dim);
// The coefficients as one column: the record then has a one-column coefficient matrix.
VORNA_EXPORT vornaData::vornaPiecewisePolynomial MkPP(const Vector_d& breaks, Vector_d coefs,
                                                      int dim);

// The breaks; the coefficients, pieces, order and dim go to the out-parameters.
VORNA_EXPORT Vector_d UnMkPP(Matrix_d* coefs, int* pieces, int* order, int* dim,
                             const vornaData::vornaPiecewisePolynomial& pp);

// The record's value at every site, evaluated as scalar-valued. A site on an interior break
// belongs to the piece on its left; sites outside the breaks are extrapolated with the first or
// last piece; a NaN or infinite site gives NaN. A record without pieces or with fewer breaks
// than pieces throws std::out_of_range "Col::subvec(): ...", one with fewer coefficient columns
// than its order std::out_of_range "Mat::col(): index out of bounds".
VORNA_EXPORT Vector_d PPVal(const vornaData::vornaPiecewisePolynomial& pp, const Vector_d& x);

} // namespace vornaMath
