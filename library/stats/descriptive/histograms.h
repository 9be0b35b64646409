#pragma once
// Histograms, order statistics and binned probabilities. Counts are whole numbers held as
// doubles; bins are numbered from 0.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMath {

// One count per edge. Bin k is (edges[k], edges[k+1]]: the lower edge is excluded, the upper
// included; values at or below the first edge, above the last, or NaN are not counted, and the
// last count is always 0. Edges are expected ascending. No edges: std::out_of_range
// "Mat::operator(): index out of bounds".
VORNA_EXPORT Vector_d histc(Vector_d x, Vector_d edges);
// The same counts; *bin is resized to x's length and holds each value's bin, -1 where uncounted.
VORNA_EXPORT Vector_d histc(std::vector<int>* bin, Vector_d x, Vector_d edges);

// n equal bins over [lo, hi] (a NaN limit is taken from x; equal limits are widened around the
// value so that it sits in a middle bin). *binWidth and *centres describe the bins. Values at or
// below the first inner edge, also those below lo, count in bin 0; values above hi are not
// counted. A negative n throws its message as const char*.
VORNA_EXPORT Vector_d hist(double* binWidth, Vector_d* centres, Vector_d x, int n, double lo,
                           double hi);
// Counts around given centres: the edges are the midpoints between centres, the outer edges
// widened to take in every value of x. No centres: std::out_of_range; an empty x:
// std::logic_error "min(): object has no elements".
VORNA_EXPORT Vector_d hist(Vector_d x, Vector_d centres);

// The q-quantile as an order statistic of the n values: the sorted value at position
// floor(q * n) (counted from 0, at most n - 1), that is the smallest value above which fewer than
// (1 - q) * n of the values lie. A value larger than the (1 - alpha) quantile of a null sample is
// thus reached by fewer than alpha * n of its values (its p is below alpha), whatever n is: of
// 2000 values the 0.95-quantile is the one at position 1900, with 99 values above it. A q * n
// within rounding of a whole number counts as that number. q = 0 gives the minimum, q = 1 the
// maximum, a NaN q NaN. An empty x: std::out_of_range "Mat::operator(): index out of bounds".
VORNA_EXPORT double quantile(Vector_d x, double q);

// Relative frequencies of n equal bins between the smallest and the largest element of data
// (n = -1: a fifth of the element count). data is replaced by each element's bin number (NaN
// when the data has no range or holds NaN; that is reported on the debug stream and such
// elements are not counted); *probabilities receives the n frequencies (NaN for empty data).
// The returned column is empty.
VORNA_EXPORT Vector_d RealProbability(Vector_d* probabilities, Matrix_d& data, int n);

} // namespace vornaMath
