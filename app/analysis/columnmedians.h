#pragma once
// Per-column medians of |x| for matrices of one row count: a Batcher odd-even merge network,
// pruned to the comparators that reach the middle, run across blocks of columns. Every
// comparator is a min/max of two rows over the block, which vectorises; one selection per column
// does not, and the averaging takes two medians per sample of every trial.

#include <armadillo>

#include <cstdint>
#include <utility>
#include <vector>

namespace QVornaDataProcessing {

class ColumnMedians {
public:
  explicit ColumnMedians(arma::uword rows);
  // medians[s] = median over the rows of |x(k, s)|, the mean of the two middle values for even
  // row counts; NaN for a column holding NaN; x must have the row count given at construction.
  void absolute(const arma::Mat<double>& x, std::vector<double>& medians);
  // The same for columns first .. first + count - 1 of x, into medians[0 .. count - 1]; a column's
  // median does not depend on the columns around it.
  void absolute(const arma::Mat<double>& x, arma::uword first, arma::uword count, double* medians);
  // The comparators kept: pairs of rows (lower, upper) in order.
  const std::vector<std::pair<uint32_t, uint32_t>>& network() const { return comparators; }

private:
  arma::uword n;
  std::vector<std::pair<uint32_t, uint32_t>> comparators;
  std::vector<double> block; // rows x kWidth, one row's columns contiguous
  std::vector<double> scratch;
};

// Median of v (reordered); NaN when v holds one. Even counts take the mean of the two middle
// values.
double medianOf(std::vector<double>& v);

} // namespace QVornaDataProcessing
