#pragma once
// Reductions of a column to a number or a derived column: extremes (with and without position,
// over a segment, over a whole matrix, element-wise of two operands), means, products, sums,
// medians, standard deviations, cumulative sums, differences, RMSSD, p-norms, sorting with the
// permutation, and element-wise means over lists of columns or matrices.
//
// Extremes skip NaN and start from the type's largest finite value (minima) or lowest finite
// value (maxima); that start value is also the result when nothing counts, with position -1.
// Sorting is stable and O(n log n); NaN goes after every number in ascending order and before
// every number in descending order. A permutation list holds, at output position i, the input
// position of the value placed there.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <complex>
#include <vector>

namespace vornaMatrix {

VORNA_EXPORT double min_d(const Vector_d& x);
VORNA_EXPORT double max_d(const Vector_d& x);
// `pos` receives the first position of the extreme, -1 if none.
VORNA_EXPORT double min_d(int* pos, const Vector_d& x);
VORNA_EXPORT double max_d(int* pos, const Vector_d& x);
VORNA_EXPORT float min_f(const Vector_f& x);
VORNA_EXPORT float max_f(const Vector_f& x);
// Over all elements of m; NaN never wins.
VORNA_EXPORT double minall_d(const Matrix_d& m);
VORNA_EXPORT double maxall_d(const Matrix_d& m);

// Extreme over positions s .. e-1 (s clamped to 0, e to the length). An empty column gives NaN;
// an empty or reversed segment gives the element at s (std::out_of_range when s is past the end).
VORNA_EXPORT double segmentmin_d(const Vector_d& x, int s, int e);
VORNA_EXPORT double segmentmax_d(const Vector_d& x, int s, int e);

// Element-wise extremes, shaped like a. A NaN in a gives NaN, a NaN in b gives a's element. A b
// smaller than a throws std::out_of_range; b's extra elements are ignored.
VORNA_EXPORT Vector_d max_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Vector_d min_d(const Vector_d& a, const Vector_d& b);
VORNA_EXPORT Matrix_d max_d(const Matrix_d& a, const Matrix_d& b);
VORNA_EXPORT Matrix_d min_d(const Matrix_d& a, const Matrix_d& b);

// NaN propagates; an empty column gives NaN.
VORNA_EXPORT double mean_d(const Vector_d& x);
VORNA_EXPORT float mean_f(const Vector_f& x);
// An empty column throws std::out_of_range.
VORNA_EXPORT double prod_d(const Vector_d& x);
VORNA_EXPORT std::complex<double> prod_c(const Vector_c& x);

// Mean of the non-NaN elements (infinities count); NaN when there are none.
VORNA_EXPORT double nanmean_d(const Vector_d& x);
// Sum of the finite elements; 0 when there are none.
VORNA_EXPORT double nansum_d(const Vector_d& x);
VORNA_EXPORT double nansum_d(Vector_d& x);

// Middle of the ascending order; mean of the middle pair for an even count. NaN for an empty
// column or one holding NaN.
VORNA_EXPORT double median_d(const Vector_d& x);
// Armadillo's median: std::logic_error for an empty column or one holding NaN.
VORNA_EXPORT float median_f(Vector_f& x);

// Welford's running form. norm == 1 divides by n, any other value by n - 1. Empty: NaN.
VORNA_EXPORT double stddev_d(const Vector_d& x, const int& norm);
VORNA_EXPORT float stddev_f(const Vector_f& x, const int& norm);
// As stddev_d over the finite elements only.
VORNA_EXPORT double nanstddev_d(const Vector_d& x, const int& norm);

VORNA_EXPORT Vector_d cumsum_d(const Vector_d& x);
// x[i+1] - x[i]. keepLength false: n - 1 values (an empty column throws std::logic_error);
// true: n values, the last NaN (an empty column throws std::out_of_range).
VORNA_EXPORT Vector_d diff_d(const Vector_d& x, bool keepLength);
// n values, the last 0.
VORNA_EXPORT Vector_f diff_f(const Vector_f& x);
// Root mean square of successive differences, sqrt(sum(d^2) / (n - 1)); non-finite squares are
// left out of the sum. An empty column throws as diff_d(x, false) does.
VORNA_EXPORT double rmssd_d(const Vector_d& x);
VORNA_EXPORT double rmssd_d(Vector_d& x);

// (sum |x|^p)^(1/p); p = 2 is the Euclidean norm (0 for an empty column).
VORNA_EXPORT double norm_d(Vector_d x, int p);
VORNA_EXPORT double norm_c(Vector_c x, int p);

VORNA_EXPORT Vector_d sort_d(const Vector_d& x);
// Clears `perm` first; descending when `descending` is true.
VORNA_EXPORT Vector_d sort_d(std::vector<int>* perm, const Vector_d& x, bool descending);
// Ascending; appends the permutation to what `perm` already holds.
VORNA_EXPORT Vector_f sort_f(std::vector<int>* perm, const Vector_f& x);
// Ascending by real part; the imaginary parts ride along.
VORNA_EXPORT Vector_c sort_c(const Vector_c& x);

// Element-wise means, sized by the first member. A later member smaller than the first throws
// std::out_of_range; extra elements are ignored. An empty list gives an empty result.
VORNA_EXPORT Vector_d mean_d(const std::vector<Vector_d>& list);
VORNA_EXPORT Matrix_d mean_d(const std::vector<Matrix_d>& list);

} // namespace vornaMatrix
