#pragma once
// Set-like operations on double values: sorted distinct values, set difference and the table of
// k-element combinations. Equality is the floating-point ==: +0 and -0 are one value, and a NaN
// equals nothing, so every NaN of the input stays in a result (after every number).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMatrix {

// The distinct values in ascending order. Of a run of equal values the last in stable sorted
// order is the one kept (it decides the sign of a zero). Fewer than 2 elements: a copy.
VORNA_EXPORT Vector_d unique_d(const Vector_d& x);
// The distinct values of all elements, as one ascending column (not distinct rows).
VORNA_EXPORT Vector_d unique_d(const Matrix_d& m);

// The distinct values of a that occur nowhere in b, ascending.
VORNA_EXPORT Vector_d setdiff_d(const Vector_d& a, const Vector_d& b);

// All k-element combinations of v's elements, C(n, k) x k, one per row, in lexicographic order of
// the chosen positions; equal values are not merged. k = n gives the 1 x n row v; any k outside
// 1 .. n gives a matrix without elements (0 x 0).
VORNA_EXPORT Matrix_d combs(Vector_d v, int k);
// The same rows as combs. Differs only for a one-element v with k = 0, which gives 1 x 0.
VORNA_EXPORT Matrix_d nchoosek(Vector_d v, int k);

} // namespace vornaMatrix
