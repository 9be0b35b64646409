#pragma once
// One-dimensional interpolants that produce piecewise-cubic records: the not-a-knot cubic spline
// and the shape-preserving piecewise cubic Hermite interpolant, on a shared data check and a
// shared Hermite builder. Sites and values are columns of equal length.

#include "stats/polynomials/piecewisepolynomial.h"

namespace vornaMath {

// Cleans data sites x and values y: points with a NaN site or NaN value are dropped, unsorted
// sites are sorted with their values. Returns the sites; *yOut receives the values, *dim 1.
// Fewer than two usable points throw "error in spline-function: there must be at least two
// data points!", equal sites "error in spline-function: the data sites should be distinct.",
// a value count other than the site count std::out_of_range.
VORNA_EXPORT Vector_d chckxy(Vector_d* yOut, int* dim, const Vector_d& x, const Vector_d& y);

// Through two points the straight line, through three the parabola (one piece each), through
// four or more the not-a-knot cubic spline.
VORNA_EXPORT vornaData::vornaPiecewisePolynomial Spline(const Vector_d& x, const Vector_d& y);
// That spline evaluated at xi.
VORNA_EXPORT Vector_d Spline(const Vector_d& x, const Vector_d& y, const Vector_d& xi);

// Shape-preserving: monotone data stay monotone between the points, and the slope is 0 where the
// data turn. Needs at least three points (fewer: std::out_of_range).
VORNA_EXPORT vornaData::vornaPiecewisePolynomial pchip(const Vector_d& x, const Vector_d& y);
VORNA_EXPORT Vector_d pchip(const Vector_d& x, const Vector_d& y, const Vector_d& xi);

// The shape-preserving slopes at the points from sites, values and the n - 1 divided
// differences delta (weighted harmonic means inside, one-sided three-point formulas at the
// ends).
VORNA_EXPORT Vector_d pchipslopes(Vector_d x, Vector_d y, Vector_d delta);

// The piecewise cubic Hermite record (order 4) from sites, values, slopes, site differences and
// divided differences. delta must hold exactly n - 1 values (std::logic_error otherwise).
VORNA_EXPORT vornaData::vornaPiecewisePolynomial PwCH(const Vector_d& x, const Vector_d& y,
                                                      const Vector_d& s, const Vector_d& dx,
                                                      const Vector_d& delta);

} // namespace vornaMath
