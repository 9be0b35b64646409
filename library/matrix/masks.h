#pragma once
// Truth values and negation of masks. A mask element is set when it is not 0, except in `any` on
// vector and matrix masks, which looks for the value 1 exactly (a stray 2 does not count there).
// Positions of set elements are in matrix/find.h.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMatrix {

// True when some element equals 1; an empty mask gives false.
VORNA_EXPORT bool any(const Vector_b& mask);
VORNA_EXPORT bool any(const Matrix_b& mask);
// True when no element is 0; an empty mask gives true.
VORNA_EXPORT bool all(const Vector_b& mask);
VORNA_EXPORT bool all(const Matrix_b& mask);

VORNA_EXPORT bool any(const boost::multi_array<bool, 3>& mask);
VORNA_EXPORT bool any(const boost::multi_array<bool, 4>& mask);
VORNA_EXPORT bool all(const boost::multi_array<bool, 3>& mask);
VORNA_EXPORT bool all(const boost::multi_array<bool, 4>& mask);

// 1 where the element is 0, else 0; same shape.
VORNA_EXPORT Vector_b Not(const Vector_b& mask);
VORNA_EXPORT Matrix_b Not(const Matrix_b& mask);

} // namespace vornaMatrix
