#pragma once
// Evaluation of real polynomials. Coefficients are listed highest power first:
// p(x) = c(0) x^n + c(1) x^(n-1) + ... + c(n).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMatrix {

// p at every point of x by Horner's rule, one result per point; an empty c gives zeros.
VORNA_EXPORT Vector_d polyval_d(const Vector_d& c, const Vector_d& x);

} // namespace vornaMatrix
