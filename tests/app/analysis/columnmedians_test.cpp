// The per-column medians of |x| by the pruned merge network equal the plain selection's, bit for
// bit, for every row count up to past two powers of two, with ties, zeros of both signs, a
// partial last block and columns holding NaN.
#include "analysis/columnmedians.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using QVornaDataProcessing::ColumnMedians;
using QVornaDataProcessing::medianOf;

std::vector<double> plainMedians(const arma::Mat<double>& x) {
  std::vector<double> out(x.n_cols), column(x.n_rows);
  for (arma::uword s = 0; s < x.n_cols; ++s) {
    for (arma::uword k = 0; k < x.n_rows; ++k)
      column[k] = std::abs(x(k, s));
    out[s] = medianOf(column);
  }
  return out;
}

void expectSame(const std::vector<double>& got, const std::vector<double>& want, arma::uword n) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t s = 0; s < got.size(); ++s) {
    if (std::isnan(want[s]))
      EXPECT_TRUE(std::isnan(got[s])) << n << " rows, column " << s;
    else
      EXPECT_EQ(got[s], want[s]) << n << " rows, column " << s;
  }
}

TEST(ColumnMedians, EqualThePlainSelectionForEveryRowCount) {
  std::mt19937 gen(11);
  std::normal_distribution<double> normal(0.0, 10.0);
  std::uniform_int_distribution<int> level(-3, 3);
  std::vector<double> got;
  for (arma::uword n = 1; n <= 140; ++n) {
    ColumnMedians medians(n);
    // 70 columns: two whole blocks and a part; the second half of the columns holds few levels,
    // so most values are tied, and signed zeros.
    arma::Mat<double> x(n, 70);
    for (arma::uword s = 0; s < x.n_cols; ++s)
      for (arma::uword k = 0; k < n; ++k)
        x(k, s) = s < 35 ? normal(gen) : (level(gen) == 0 ? -0.0 : 0.5 * level(gen));
    medians.absolute(x, got);
    expectSame(got, plainMedians(x), n);
  }
}

TEST(ColumnMedians, PrunedNetworkIsSmallerThanTheSortAndNaNColumnsGiveNaN) {
  ColumnMedians medians(64);
  // A full odd-even merge sort of 64 rows has 543 comparators.
  EXPECT_LT(medians.network().size(), 543u);
  EXPECT_GT(medians.network().size(), 63u);

  arma::Mat<double> x(64, 40, arma::fill::randn);
  x(5, 3) = std::numeric_limits<double>::quiet_NaN();
  x(63, 39) = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> got;
  medians.absolute(x, got);
  EXPECT_TRUE(std::isnan(got[3]));
  EXPECT_TRUE(std::isnan(got[39]));
  expectSame(got, plainMedians(x), 64);
  // The block after a NaN block is sorted again from its own values.
  arma::Mat<double> y = arma::abs(x);
  y.replace(std::numeric_limits<double>::quiet_NaN(), 1.0);
  medians.absolute(y, got);
  expectSame(got, plainMedians(y), 64);
}

TEST(ColumnMedians, ColumnRangesGiveTheWholeMatrixMedians) {
  // Ranges that start and end inside blocks, span several, or hold one column; a NaN column
  // inside one of them.
  arma::Mat<double> x(64, 150, arma::fill::randn);
  x(17, 70) = std::numeric_limits<double>::quiet_NaN();
  ColumnMedians medians(64);
  std::vector<double> whole;
  medians.absolute(x, whole);
  const std::pair<arma::uword, arma::uword> ranges[] = {{0, 150}, {0, 1},   {5, 27}, {31, 2},
                                                        {33, 64}, {64, 40}, {149, 1}};
  for (const auto& [first, count] : ranges) {
    std::vector<double> got(count + 1, -1.0);
    medians.absolute(x, first, count, got.data());
    EXPECT_EQ(got[count], -1.0) << "written past the range " << first << "+" << count;
    got.pop_back();
    const std::vector<double> want(whole.begin() + static_cast<std::ptrdiff_t>(first),
                                   whole.begin() + static_cast<std::ptrdiff_t>(first + count));
    expectSame(got, want, 64);
  }
}

} // namespace
