// Flips, reshapes and diagonal matrices for every element type.
#include "matrix/reshaping.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>

namespace {

using cd = std::complex<double>;

// Tests flips, reshapes, diagonals and scalar concatenation against small results worked out by
// hand. Armadillo stores matrices column by column, and the expected values for reshape and for
// the diagonals of a filled matrix rest on that. elems copies a column into a std::vector so that
// EXPECT_EQ compares length and values exactly; it loses the shape, so arma::size is checked
// separately where the shape matters. What reshape does when asked for too many elements depends
// on VORNA_CHECKED, so one of two sets of checks is compiled.
template <class V> std::vector<typename V::elem_type> elems(const V& v) {
  return std::vector<typename V::elem_type>(v.begin(), v.end());
}

} // namespace

TEST(Reshaping, ColumnFlipsReverseEveryElementType) {
  struct Case {
    Vector_d in, out;
  };
  // Covers empty, single, odd and even lengths, because a reversal by swapping has a fixed middle
  // element only when the length is odd.
  const Case cases[] = {{{}, {}}, {{4}, {4}}, {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.n_elem);
    EXPECT_EQ(elems(vornaMatrix::flip_d(c.in)), elems(c.out));
    // fliplr of a column reverses it too; it is not returned unchanged.
    EXPECT_EQ(elems(vornaMatrix::fliplr_d(c.in)), elems(c.out));
    const Vector_f inF = arma::conv_to<Vector_f>::from(c.in);
    EXPECT_EQ(elems(vornaMatrix::flip_f(inF)), elems(arma::conv_to<Vector_f>::from(c.out)));
    EXPECT_EQ(elems(vornaMatrix::fliplr_f(inF)), elems(arma::conv_to<Vector_f>::from(c.out)));
  }
  const Vector_c z{cd(1, 2), cd(3, -4)};
  // Only the order changes: 3 - 4i keeps the sign of its imaginary part, so a flip that conjugated
  // would fail.
  EXPECT_EQ(elems(vornaMatrix::flip_c(z)), (std::vector<cd>{cd(3, -4), cd(1, 2)}));
  EXPECT_EQ(elems(vornaMatrix::fliplr_c(z)), (std::vector<cd>{cd(3, -4), cd(1, 2)}));
}

TEST(Reshaping, MatrixFlipsReverseRowsOrColumnsAndKeepEmptyShapes) {
  const Matrix_d m{{1, 2, 3}, {4, 5, 6}};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::flipud_d(m), Matrix_d{{4, 5, 6}, {1, 2, 3}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::fliplr_d(m), Matrix_d{{3, 2, 1}, {6, 5, 4}}));
  const Matrix_f f = arma::conv_to<Matrix_f>::from(m);
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::flipud_f(f), Matrix_f{{4, 5, 6}, {1, 2, 3}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::fliplr_f(f), Matrix_f{{3, 2, 1}, {6, 5, 4}}));
  const Matrix_c c{{cd(1, 1), cd(2, 0)}, {cd(0, 3), cd(4, -4)}};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::flipud_c(c),
                                  Matrix_c{{cd(0, 3), cd(4, -4)}, {cd(1, 1), cd(2, 0)}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::fliplr_c(c),
                                  Matrix_c{{cd(2, 0), cd(1, 1)}, {cd(4, -4), cd(0, 3)}}));
  // An empty matrix has no values to compare, so the shape is the whole result: 0 x 3 must stay 0
  // x 3 and not collapse to 0 x 0.
  for (const auto& shape : {arma::size(0, 3), arma::size(4, 0), arma::size(0, 0)}) {
    const Matrix_d empty(shape);
    EXPECT_EQ(arma::size(vornaMatrix::flipud_d(empty)), shape);
    EXPECT_EQ(arma::size(vornaMatrix::fliplr_d(empty)), shape);
  }
}

TEST(Reshaping, ReshapeRereadsStorageOrderAndDropsTheRest) {
  const Vector_d six = arma::regspace(1.0, 6.0), eight = arma::regspace(1.0, 8.0);
  // The values fill one column after another: 1, 2, then 3, 4, then 5, 6. From the eight-element
  // input, 7 and 8 are dropped.
  const Matrix_d expected{{1, 3, 5}, {2, 4, 6}};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::reshape(six, 2, 3), expected));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::reshape(eight, 2, 3), expected));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::reshape(Matrix_d{{1, 4}, {2, 5}, {3, 6}}, 2, 3), expected));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::reshape(eight, 1, 2), Matrix_d{{1, 2}}));
  // Zero rows is a valid request, and the column count of 3 is kept.
  EXPECT_EQ(arma::size(vornaMatrix::reshape(six, 0, 3)), arma::size(0, 3));
  const Vector_c z{cd(1, 1), cd(2, 2), cd(3, 3)};
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::reshape(z, 1, 3), Matrix_c{{cd(1, 1), cd(2, 2), cd(3, 3)}}));
  // Turning a row into a column this way must leave i as it is; a conjugating transpose would give
  // -i.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::reshape(Matrix_c{{cd(1, 0), cd(0, 1)}}, 2, 1),
                                  Matrix_c(Vector_c{cd(1, 0), cd(0, 1)})));
#if defined(VORNA_CHECKED) && VORNA_CHECKED
  // Asking for more elements than the input holds would read past it.
  EXPECT_THROW(vornaMatrix::reshape(six, 3, 3), std::out_of_range);
  // A 2 x 2 input holds 4 elements and 1 x 5 needs 5, so one element too many is enough to throw.
  EXPECT_THROW(vornaMatrix::reshape(Matrix_d(2, 2), 1, 5), std::out_of_range);
  EXPECT_THROW(vornaMatrix::reshape(z, 2, 2), std::out_of_range);
  EXPECT_THROW(vornaMatrix::reshape(Matrix_c(1, 1), 2, 1), std::out_of_range);
  // A negative dimension needs its own rejection: the signed product -1 * 3 = -3 is below 6 and
  // would pass a test that only asks whether the input holds enough elements.
  EXPECT_THROW(vornaMatrix::reshape(six, -1, 3), std::out_of_range);
#else
  // Release builds never read past the input: the missing tail stays zero.
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::reshape(six, 2, 4), Matrix_d{{1, 3, 5, 0}, {2, 4, 6, 0}}));
#endif
}

TEST(Reshaping, DiagonalsOfMatricesAndMatricesFromDiagonals) {
  const Matrix_d m = arma::reshape(arma::regspace(0.0, 8.0), 3, 3); // m(r, c) = r + 3c
  struct Case {
    int k;
    std::vector<double> diagonal;
  };
  // Positive k lies above the main diagonal and negative k below it. For k = 1 the elements are
  // m(0, 1) = 3 and m(1, 2) = 7. At |k| = 3 the length is 3 - 3 = 0, which gives an empty column
  // and not an error.
  const Case cases[] = {{0, {0, 4, 8}}, {1, {3, 7}}, {2, {6}}, {-1, {1, 5}},
                        {-2, {2}},      {3, {}},     {-3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(elems(vornaMatrix::diag_d(m, c.k)), c.diagonal);
  }
  // Rectangular: the leading min(rows, cols) - |k| elements only.
  const Matrix_d wide = arma::reshape(arma::regspace(0.0, 9.0), 2, 5);
  // Here m(r, c) = r + 2c, and the length is min(2, 5) - 1 = 1, so only m(0, 1) = 2 is returned.
  // The element m(1, 2) = 5 lies on the same diagonal but is left out, unlike with Armadillo's own
  // diag.
  EXPECT_EQ(elems(vornaMatrix::diag_d(wide, 1)), (std::vector<double>{2}));
  EXPECT_EQ(elems(vornaMatrix::diag_d(wide, -1)), (std::vector<double>{1}));
  const Matrix_c mc = arma::conv_to<Matrix_c>::from(m);
  EXPECT_EQ(elems(vornaMatrix::diag_c(mc, -1)), (std::vector<cd>{cd(1, 0), cd(5, 0)}));

  // One step past the empty case, the length 3 - 4 = -1 is no longer valid, so the call must throw
  // on both sides of the main diagonal.
  for (int k : {4, -4}) {
    try {
      vornaMatrix::diag_d(m, k);
      ADD_FAILURE() << k;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "arma::memory::acquire(): requested size is too large");
    }
    EXPECT_THROW(vornaMatrix::diag_c(mc, k), std::logic_error);
  }

  // Building from a column gives a square matrix of side n + |k|, here 2 + 1 = 3, with zeros off
  // the chosen diagonal.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::diag_d(Vector_d{7, 8}, -1),
                                  Matrix_d{{0, 0, 0}, {7, 0, 0}, {0, 8, 0}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::diag_d(Vector_d{7, 8}, 1),
                                  Matrix_d{{0, 7, 0}, {0, 0, 8}, {0, 0, 0}}));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::diag_d(Vector_d{7, 8}, 0), Matrix_d{{7, 0}, {0, 8}}));
  // With no elements the side is still 0 + |k| = 2, so the offset alone sets the size.
  EXPECT_EQ(arma::size(vornaMatrix::diag_d(Vector_d(), 2)), arma::size(2, 2));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::diag_c(Vector_c{cd(0, 1)}, 1),
                                  Matrix_c{{cd(0, 0), cd(0, 1)}, {cd(0, 0), cd(0, 0)}}));
}

// Despite the name, the scalars are stacked into a column: two values give 2 x 1, not 1 x 2. The
// shape is checked on its own because elems would return the same list for a row.
TEST(Reshaping, ScalarConcatenationBuildsColumns) {
  const Vector_d two = vornaMatrix::horzcat_d(1.0, 2.0);
  EXPECT_EQ(arma::size(two), arma::size(2, 1));
  EXPECT_EQ(elems(two), (std::vector<double>{1, 2}));
  // The integer literals are converted to double. Ascending values make a swapped, repeated or
  // dropped argument show up at each argument count.
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3)), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4)), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4, 5)), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4, 5, 6)),
            (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4, 5, 6, 7)),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4, 5, 6, 7, 8)),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_d(1, 2, 3, 4, 5, 6, 7, 8, 9)),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // The six values all differ, and some are purely real or purely imaginary, so mixed-up arguments
  // or exchanged parts change the result.
  const cd a(1, -1), b(2, 0), c(0, 3), d(4, 4), e(-5, 0), f(0, -6);
  EXPECT_EQ(elems(vornaMatrix::horzcat_c(a, b)), (std::vector<cd>{a, b}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_c(a, b, c)), (std::vector<cd>{a, b, c}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_c(a, b, c, d)), (std::vector<cd>{a, b, c, d}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_c(a, b, c, d, e)), (std::vector<cd>{a, b, c, d, e}));
  const Vector_c six = vornaMatrix::horzcat_c(a, b, c, d, e, f);
  EXPECT_EQ(arma::size(six), arma::size(6, 1));
  EXPECT_EQ(elems(six), (std::vector<cd>{a, b, c, d, e, f}));
}
