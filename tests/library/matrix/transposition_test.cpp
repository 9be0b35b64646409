// Transposition and page-wise reshaping against numpy.
#include "matrix/transposition.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vornaMatrix;
using cd = std::complex<double>;

// Expected values of all pages lie end to end in one list, each page column by column, so page k
// starts at value k * rows * cols.
struct PageCase {
  int rows, cols, pages;
  std::vector<double> pagesColumnMajor;
};

#include "transposition_fixtures.inc"

TEST(Transpose, SwapsIndicesAndKeepsImaginarySigns) {
  const Matrix_d a{{1, 2, 3}, {4, 5, 6}};
  const Matrix_d t = trans_d(a);
  // Tolerance 0: transposing only moves values, so they must come back bit for bit.
  EXPECT_TRUE(arma::approx_equal(t, Matrix_d{{1, 4}, {2, 5}, {3, 6}}, "absdiff", 0.0));
  // With no elements to compare, the swapped extents are the whole result: 3 x 0 has to become 0 x
  // 3.
  EXPECT_EQ(arma::size(trans_d(Matrix_d(3, 0))), arma::size(0, 3));
  EXPECT_EQ(arma::size(trans_d(Matrix_d())), arma::size(0, 0));

  Matrix_c z(1, 2);
  z(0, 0) = cd(1, 2);
  z(0, 1) = cd(3, -4);
  const Matrix_c zt = trans_c(z);
  ASSERT_EQ(arma::size(zt), arma::size(2, 1));
  // Not the conjugate transpose.
  EXPECT_EQ(zt(0, 0), cd(1, 2));
  EXPECT_EQ(zt(1, 0), cd(3, -4));
  // A square input has the same shape before and after, so only the values can show that the
  // off-diagonal pair changed places. A conjugating transpose would give -i instead of i at (1,
  // 0).
  Matrix_c square(2, 2);
  square(0, 1) = cd(0, 1);
  square(1, 0) = cd(5, -1);
  square(0, 0) = cd(-2, 0.5);
  square(1, 1) = cd(0, 0);
  const Matrix_c st = trans_c(square);
  EXPECT_EQ(st(1, 0), cd(0, 1));
  EXPECT_EQ(st(0, 1), cd(5, -1));
  EXPECT_EQ(st(0, 0), cd(-2, 0.5));
  EXPECT_EQ(arma::size(trans_c(Matrix_c(0, 4))), arma::size(4, 0));
}

TEST(PageReshape, PagesMatchNumpyFortranOrderForRealAndComplexColumns) {
  const Vector_d x(kPageSource);
  Vector_c z(x.n_elem);
  // The imaginary part 1 - x follows from the real part, so one table of expected values serves
  // both element types; x = 3 becomes 3 - 2i.
  for (arma::uword i = 0; i < x.n_elem; ++i)
    z[i] = cd(x[i], 1.0 - x[i]);
  for (const PageCase& c : kPageCases) {
    const std::string what =
        std::to_string(c.rows) + " x " + std::to_string(c.cols) + " x " + std::to_string(c.pages);
    const std::vector<Matrix_d> pages = reshape(x, c.rows, c.cols, c.pages);
    const std::vector<Matrix_c> cpages = reshape(z, c.rows, c.cols, c.pages);
    // Both sizes must hold before the loop, which runs over pages but indexes cpages with the same
    // k.
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages)) << what;
    ASSERT_EQ(cpages.size(), static_cast<size_t>(c.pages)) << what;
    const size_t perPage = static_cast<size_t>(c.rows * c.cols);
    for (size_t k = 0; k < pages.size(); ++k) {
      ASSERT_EQ(arma::size(pages[k]), arma::size(c.rows, c.cols)) << what;
      // Cuts out page k: with 2 x 3 pages perPage is 6, and page 1 takes values 6 to 11.
      const std::vector<double> expected(c.pagesColumnMajor.begin() + k * perPage,
                                         c.pagesColumnMajor.begin() + (k + 1) * perPage);
      vornaTest::expectColumn(arma::vectorise(pages[k]).eval(), expected, 0.0,
                              what + " page " + std::to_string(k));
      ASSERT_EQ(arma::size(cpages[k]), arma::size(c.rows, c.cols)) << what;
      // The single index j walks an Armadillo matrix down its columns, the same order as in
      // expected.
      for (size_t j = 0; j < perPage; ++j)
        EXPECT_EQ(cpages[k][j], cd(expected[j], 1.0 - expected[j])) << what << " page " << k;
    }
  }
}

TEST(PageReshape, DegenerateExtentsShortColumnsAndNegativeSizes) {
  Vector_d x = arma::regspace<Vector_d>(1, 12);
  // Page 0 takes 1 to 6 and page 1 takes 7 to 12, each filled down its columns, so the first row
  // of page 0 reads 1, 3, 5.
  const std::vector<Matrix_d> worked = reshape(x, 2, 3, 2);
  ASSERT_EQ(worked.size(), 2u);
  EXPECT_TRUE(arma::approx_equal(worked[0], Matrix_d{{1, 3, 5}, {2, 4, 6}}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(worked[1], Matrix_d{{7, 9, 11}, {8, 10, 12}}, "absdiff", 0.0));

  // Without a page to build the extents do not matter: -2 rows with 0 pages give an empty list,
  // while the same kind of extent throws below once a page is asked for.
  EXPECT_TRUE(reshape(x, 2, 2, 0).empty());
  EXPECT_TRUE(reshape(x, 2, 2, -3).empty());
  EXPECT_TRUE(reshape(x, -2, 2, 0).empty());
  // Zero rows do not shorten the list; all three pages exist and keep their 5 columns.
  const std::vector<Matrix_d> flat = reshape(x, 0, 5, 3);
  ASSERT_EQ(flat.size(), 3u);
  for (const Matrix_d& page : flat)
    EXPECT_EQ(arma::size(page), arma::size(0, 5));

  // A longer column: the surplus is ignored.
  const Vector_d longer = arma::regspace<Vector_d>(1, 13);
  const std::vector<Matrix_d> cut = reshape(longer, 2, 3, 2);
  EXPECT_TRUE(arma::approx_equal(cut[1], worked[1], "absdiff", 0.0));

  // A shorter column: nothing is read past its end; what it cannot supply stays 0.
  const std::vector<Matrix_d> shortPages = reshape(Vector_d{1, 2, 3, 4, 5}, 2, 2, 3);
  ASSERT_EQ(shortPages.size(), 3u);
  EXPECT_TRUE(arma::approx_equal(shortPages[0], Matrix_d{{1, 3}, {2, 4}}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(shortPages[1], Matrix_d{{5, 0}, {0, 0}}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(shortPages[2], Matrix_d(2, 2, arma::fill::zeros), "absdiff", 0.0));
  const std::vector<Matrix_c> shortComplex = reshape(Vector_c(), 1, 2, 2);
  ASSERT_EQ(shortComplex.size(), 2u);
  EXPECT_EQ(shortComplex[1](0, 1), cd(0, 0));

  // In -1 x 0 the product of the extents is 0, so a test of the element count alone would let it
  // through.
  for (const auto& extents : {std::pair{-1, 3}, std::pair{2, -4}, std::pair{-1, 0}}) {
    const int rows = extents.first, cols = extents.second;
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
    EXPECT_EQ(vornaTest::thrownMessage([&] { reshape(x, rows, cols, 1); }),
              "Mat::init(): requested size is too large");
    EXPECT_EQ(vornaTest::thrownMessage([&] { reshape(Vector_c(4), rows, cols, 2); }),
              "Mat::init(): requested size is too large");
  }
}

} // namespace
