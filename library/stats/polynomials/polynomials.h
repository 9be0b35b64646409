#pragma once
// Real polynomials: evaluation, least-squares fitting, roots, and expansion of roots into
// coefficients. Coefficients are listed highest power first:
// p(x) = c(0) x^n + c(1) x^(n-1) + ... + c(n).

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaMatrix {

// p at every point of x by Horner's rule, one result per point; an empty c gives zeros.
VORNA_EXPORT Vector_d polyval_d(const Vector_d& c, const Vector_d& x);

// The n + 1 coefficients of the least-squares polynomial of degree n through (x(i), y(i)), by a
// QR factorisation of the (unscaled) Vandermonde matrix. Only the first x.n_elem values of y are
// read. Fewer than n + 1 points throw std::out_of_range; a y shorter than x, an empty x, a
// failed factorisation or a rank-deficient design (fewer distinct x than n + 1, judged by
// numpy's rank rule on the triangular factor) throws its text after logging it.
VORNA_EXPORT Vector_d polyfit_d(const Vector_d& x, const Vector_d& y, const int& n);

} // namespace vornaMatrix

namespace vornaMath {

// p at every point by explicit powers, sum of c(j) x^(n-j); an empty c gives zeros.
VORNA_EXPORT std::vector<double> EvalPolynom(std::vector<double> c, std::vector<double> x);
// p at every complex point by Horner's rule; an empty c gives zeros.
VORNA_EXPORT Vector_c EvalPolynom(Vector_d c, Vector_c z);

// The roots of p: first one zero per trailing zero coefficient, then the eigenvalues of the
// companion matrix in the eigen-solver's order. Leading zeros give no roots; a leading
// coefficient whose ratios to the others are not finite (tiny, or NaN) is dropped with its
// roots. Empty or all-zero c: no roots. A failed eigen-solve throws its text.
VORNA_EXPORT Vector_c PolynomialRoots(Vector_d c);

// The monic coefficients (length n + 1) of the product of (x - r) over the elements of a row or
// column vector, or the characteristic polynomial of a square matrix. Imaginary parts are
// cleared when the non-real roots come in exact conjugate pairs. Throws "poly:InputSize: ..."
// for other shapes and "lapack::geev failed in RootsToPolynomial!" for a 0 x 0 matrix or a
// failed eigen-solve.
VORNA_EXPORT Vector_c RootsToPolynomial(Matrix_c a);
VORNA_EXPORT Vector_c RootsToPolynomial(Vector_c r);
VORNA_EXPORT Vector_c RootsToPolynomial(std::complex<double> z);

} // namespace vornaMath
