#pragma once
// Direct-form filtering of a column x with numerator b and denominator a:
//   y[k] = (b(0)x[k] + b(1)x[k-1] + ... - a(1)y[k-1] - a(2)y[k-2] - ...) / a(0)
// in transposed direct form II with an explicit state of order = max(len(a), len(b)) - 1 values
// (z[i] holds the part of y[k+1+i] already known after sample k). The state means the same in
// every family here and in the platform kernels, so a final state can start the next call of
// any family. The shorter of b and a is padded with zeros and both are divided by a(0);
// a(0) = 0 and a state of any other length than `order` are errors (thrown text), and so is a
// denominator with a pole more than 1e-9 outside the unit circle, whose output would grow without
// bound: "Error in Filter|FilterM|FilterMR: the filter is unstable (a pole lies outside the unit
// circle)!". Poles on the circle (integrators) are allowed.
//   Filter   - the library's own loop;
//   FilterM  - the platform's forward kernels;
//   FilterMR - the platform's reverse kernels: samples run from last to first, y[k] still
//              belongs to x[k], and the returned state is the one after x[0].
// `option` is handed to the FIR kernels unchanged (callers pass -1).

#include "vorna_export.h"

#include <armadillo>

namespace vornaMath {

VORNA_EXPORT arma::Col<double> Filter(const arma::Col<double>& b, const arma::Col<double>& a,
                                      const arma::Col<double>& x, const arma::Col<double>& zi);
VORNA_EXPORT arma::Col<double> Filter(const arma::Col<double>& b, const arma::Col<double>& a,
                                      const arma::Col<double>& x);
VORNA_EXPORT arma::Col<double> Filter(arma::Col<double>* zf, const arma::Col<double>& b,
                                      const arma::Col<double>& a, const arma::Col<double>& x,
                                      const arma::Col<double>& zi);
VORNA_EXPORT arma::Col<double> Filter(arma::Col<double>* zf, const arma::Col<double>& b,
                                      const arma::Col<double>& a, const arma::Col<double>& x);

VORNA_EXPORT arma::Col<double> FilterM(arma::Col<double>* zf, arma::Col<double> b,
                                       arma::Col<double> a, const arma::Col<double>& x,
                                       arma::Col<double> zi, int option);
VORNA_EXPORT arma::Col<double> FilterM(arma::Col<double> b, arma::Col<double> a,
                                       const arma::Col<double>& x, const arma::Col<double>& zi,
                                       int option);
// x is not modified.
VORNA_EXPORT arma::Col<double> FilterM(arma::Col<double> b, arma::Col<double> a,
                                       arma::Col<double>& x, int option);
// *zf is resized to `order` values.
VORNA_EXPORT arma::Col<double> FilterM(arma::Col<double>* zf, arma::Col<double> b,
                                       arma::Col<double> a, const arma::Col<double>& x, int option);

VORNA_EXPORT arma::Col<double> FilterMR(arma::Col<double>* zf, arma::Col<double> b,
                                        arma::Col<double> a, const arma::Col<double>& x,
                                        arma::Col<double> zi, int option);
VORNA_EXPORT arma::Col<double> FilterMR(arma::Col<double> b, arma::Col<double> a,
                                        const arma::Col<double>& x, const arma::Col<double>& zi,
                                        int option);
VORNA_EXPORT arma::Col<double> FilterMR(arma::Col<double> b, arma::Col<double> a,
                                        const arma::Col<double>& x, int option);
VORNA_EXPORT arma::Col<double> FilterMR(arma::Col<double>* zf, arma::Col<double> b,
                                        arma::Col<double> a, const arma::Col<double>& x,
                                        int option);

// The test every filter of the library makes before it runs: whether each pole of the
// denominator a (a(0) != 0) lies within 1 + tolerance of the origin. The filters allow 1e-9, so
// that integrators pass; a design meant to be strictly stable asks with 0. Non-finite
// coefficients are not judged (true).
VORNA_EXPORT bool PolesWithinUnitCircle(const arma::Col<double>& a, double tolerance);

} // namespace vornaMath
