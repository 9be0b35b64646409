#pragma once
// Positions of the set elements of masks and of the nonzero elements of doubles (NaN counts as
// nonzero; a mask element counts when it is not 0), and positions of sign changes.
//
// Vector forms take a count and a direction: `count` >= 1 stops after that many positions, any
// other count (-1 by convention) lists them all; `forward` false walks from the end, so the list
// is in decreasing order. Matrix forms give linear column-major positions, or a row list (the
// return value) and a column list in row-major order; a std::vector<int> column list is appended
// to, a Vector_d one replaced.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

VORNA_EXPORT std::vector<int> find(const Vector_b& mask, int count, bool forward);
VORNA_EXPORT std::vector<int> find(const Vector_d& x, int count, bool forward);

// -1 when there is none.
VORNA_EXPORT int findFirst(const Vector_b& mask);
VORNA_EXPORT int findLast(const Vector_b& mask);
VORNA_EXPORT int findFirst(const Vector_d& x);
VORNA_EXPORT int findLast(const Vector_d& x);

// All set positions, increasing.
VORNA_EXPORT Vector_i uBlasFind(const Vector_b& mask);

VORNA_EXPORT std::vector<int> find(const Matrix_b& mask);
VORNA_EXPORT std::vector<int> find(const Matrix_d& x);
VORNA_EXPORT std::vector<int> find(std::vector<int>* cols, const Matrix_b& mask);
VORNA_EXPORT std::vector<int> find(std::vector<int>* cols, const Matrix_d& x);
// `values` is replaced by the elements found, as doubles.
VORNA_EXPORT std::vector<int> find(std::vector<int>* cols, Vector_d* values, const Matrix_b& mask);
VORNA_EXPORT std::vector<int> find(std::vector<int>* cols, Vector_d* values, const Matrix_d& x);
VORNA_EXPORT Vector_d find(Vector_d* cols, const Matrix_b& mask);
VORNA_EXPORT Vector_d find(Vector_d* cols, const Matrix_d& x);
VORNA_EXPORT Vector_d find(Vector_d* cols, Vector_d* values, const Matrix_b& mask);
VORNA_EXPORT Vector_d find(Vector_d* cols, Vector_d* values, const Matrix_d& x);

// Positions i where sign(x[i]) differs from the sign last recorded (starting with sign(x[0]));
// the sign of 0 and of NaN is 0. An empty column throws std::out_of_range.
VORNA_EXPORT std::vector<int> findNull(const Vector_d& x);
// findNull of x - level.
VORNA_EXPORT std::vector<int> findCrossings(const Vector_d& x, double level);

} // namespace vornaMatrix
