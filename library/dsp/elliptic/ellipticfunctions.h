#pragma once
// Jacobi elliptic functions of complex argument, their inverses and the complete elliptic
// integral of the first kind, computed through Landen transformations, for placing the zeros and
// poles of elliptic filters.
//
// k is the modulus (0 <= k < 1). Arguments u are normalised to the quarter period: a real unit is
// K(k) and an imaginary unit is K(k) as well, so SNE(u, k) = sn(u K, k); in these units the
// functions have real period 4 and imaginary period 2 K'/K. A tolerance below 1 ends a Landen
// sequence once a modulus no longer exceeds it; a tolerance of 1 or more runs `count` steps.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaMath {

// The descending Landen moduli v1, v2, ... of k (k itself not included); [0] for k = 0 or 1.
VORNA_EXPORT Vector_d LandenTrans(double k, double tol, int count);

// K(k), with K'(k) = K(sqrt(1 - k^2)) written to *Kprime. Outside 1e-6 <= k <= sqrt(1 - 1e-12)
// the logarithmic approximations are used; K(1) and K'(0) are +inf.
VORNA_EXPORT double EllipIntegral1(double* Kprime, double k, double tol);

// sn(u K, k) and cd(u K, k) element-wise. k = 1 throws "k may not be equal to 1".
VORNA_EXPORT Vector_c SNE(Vector_c u, double k, double tol);
VORNA_EXPORT Vector_c CDE(Vector_c u, double k, double tol);

// The normalised u with cd(u K, k) = w (resp. sn), real part reduced into [-2, 2] and imaginary
// part into [-K'/K, K'/K] (ACDE). k = 1 throws "k may not be equal to 1".
VORNA_EXPORT Vector_c ACDE(Vector_c w, double k, double tol);
VORNA_EXPORT Vector_c ASNE(Vector_c w, double k, double tol);

// The selectivity k of an elliptic filter of order N with discrimination k1 (degree equation).
// Order 1 gives k1 itself; N < 1 with k1 >= 1e-6 throws armadillo's index error.
VORNA_EXPORT double EllipDeg(int N, double k1, double tol);

// The modulus whose nome is the nome of k raised to `degree`, from the theta series truncated
// after M terms.
VORNA_EXPORT double EllipDeg2(double degree, double k, double tol, int M);

// x - y trunc(x / y) moved into [-y/2, y/2] element-wise (an entry of exactly +-y/2 stays).
VORNA_EXPORT Vector_d SymRem(Vector_d x, double y);

} // namespace vornaMath
