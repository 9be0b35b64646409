#pragma once
// Reductions of a matrix along one dimension to a column (one result per column or per row,
// always a column), cumulative sums, a column-wise sort and matrix norms.
//
// The dimension argument has four readings; each declaration names its own:
//  strict            1: per column, 2: per row, anything else: an empty column;
//  columns-or-rows   1: per column, anything else: per row;
//  cumulative        1: down each column, 2: along each row, anything else: all zeros;
//  zero-based        armadillo's: 1 per row, 0 per column (a column result holds that only for a
//                    one-column matrix), anything else std::logic_error.
// Extremes skip NaN and start from the type's largest finite value (minima) or lowest finite
// value (maxima), which stays where a column or row has nothing that counts.

#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <vector>

namespace vornaMatrix {

// Strict.
VORNA_EXPORT Vector_d min_d(const Matrix_d& m, const int& dim);
VORNA_EXPORT Vector_d max_d(const Matrix_d& m, const int& dim);
// Strict. `pos` is cleared and receives the row (per column) or column (per row) of the first
// maximum, 0 where there is none; another dimension leaves it as it was.
VORNA_EXPORT Vector_d max_d(std::vector<int>* pos, const Matrix_d& m, const int& dim);
VORNA_EXPORT Vector_f min_f(const Matrix_f& m, const int& dim);
VORNA_EXPORT Vector_f max_f(const Matrix_f& m, const int& dim);

// Columns-or-rows; NaN propagates. Taken by const reference rather than by value: a copy of a
// recording-sized matrix costs more than the sum itself.
VORNA_EXPORT Vector_d sum_d(const Matrix_d& m, const int& dim);
// Zero-based.
VORNA_EXPORT Vector_f sum_f(Matrix_f m, const int& dim);
// Columns-or-rows: sum over the number of rows (per column) or columns (per row).
VORNA_EXPORT Vector_d mean_d(Matrix_d& m, int dim);
VORNA_EXPORT Vector_f mean_f(Matrix_f& m, int dim);
// Columns-or-rows: mean of the non-NaN elements; NaN where there are none.
VORNA_EXPORT Vector_d nanmean_d(const Matrix_d& m, int dim);
// Columns-or-rows, armadillo's median (std::logic_error "median(): detected NaN"). A matrix
// without rows or columns gives an empty column.
VORNA_EXPORT Vector_d median_d(Matrix_d& m, int dim);
// As median_d, but an empty column or row throws "median(): object has no elements".
VORNA_EXPORT Vector_f median_f(Matrix_f& m, int dim);

// Zero-based `dim`; `norm` 0 divides by N - 1, 1 by N, anything else throws.
VORNA_EXPORT Vector_d stddev_d(const Matrix_d& m, const int& dim, const int& norm);
// Strict `dim`; `norm` as stddev_d. A matrix without rows or columns gives an empty column.
VORNA_EXPORT Vector_f stddev_f(const Matrix_f& m, const int& dim, const int& norm);

// Cumulative.
VORNA_EXPORT Matrix_d cumsum_d(const Matrix_d& m, int dim);
// Each column sorted ascending (stable, NaN last).
VORNA_EXPORT Matrix_d sort_d(Matrix_d& m);

// kind 1: largest column sum of moduli; 2: vornaMath::MatrixNorm (largest singular value, the
// lowest finite double for an empty matrix); 3: Frobenius norm; other: 0.
VORNA_EXPORT double norm_d(Matrix_d m, int kind);
VORNA_EXPORT double norm_c(Matrix_c m, int kind);

} // namespace vornaMatrix
