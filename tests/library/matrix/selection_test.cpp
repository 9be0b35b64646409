// Selection and assignment by position lists, local extrema and neighbour searches.
#include "matrix/selection.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using vornaTest::kNaN;
// The window search leaves this as the minimum, and its negative as the maximum, when every time
// lies below the window: no value has replaced the starting extremes.
constexpr double kMax = std::numeric_limits<double>::max();

// Copies any column through its iterators into doubles, so float, int and mask results can be
// checked with one exact ==. The fractions used here, such as 1.5f and 2.5f, convert without
// rounding. A NaN would make the comparison fail, since NaN is unequal to itself.
template <class V> std::vector<double> values(const V& v) {
  return std::vector<double>(v.begin(), v.end());
}

} // namespace

TEST(Selection, OnePositionListSelectsInListOrder) {
  const Vector_d v{10, 20, 30};
  // This list is non-const and the next one const. Both give the same result for positions inside
  // the column, but they part ways for positions outside it, as the skipping test and the
  // checked-build test show.
  std::vector<int> byRef{2, 0, 2};
  EXPECT_EQ(values(vornaMatrix::VIndex_d(v, byRef)), (std::vector<double>{30, 10, 30}));
  const std::vector<int> byConst{1, 1, 0};
  EXPECT_EQ(values(vornaMatrix::VIndex_d(v, byConst)), (std::vector<double>{20, 20, 10}));
  // Floating-point positions truncate toward zero.
  EXPECT_EQ(values(vornaMatrix::VIndex_d(v, Vector_d{0.9, 2.2, -0.5})),
            (std::vector<double>{10, 30, 10}));
  EXPECT_EQ(values(vornaMatrix::VIndex_d(v, Vector_i{2, 1})), (std::vector<double>{30, 20}));
  EXPECT_EQ(values(vornaMatrix::VIndex_f(Vector_f{1.5f, 2.5f}, Vector_f{1.9f, 0.0f})),
            (std::vector<double>{2.5, 1.5}));
  EXPECT_EQ(values(vornaMatrix::VIndex_f(Vector_f{1.5f, 2.5f}, byConst)),
            (std::vector<double>{2.5, 2.5, 1.5}));
  EXPECT_EQ(values(vornaMatrix::VIndex_i(Vector_i{-4, 5, 6}, byConst)),
            (std::vector<double>{5, 5, -4}));
  // Mask elements are copied as they are, not made 0/1.
  EXPECT_EQ(values(vornaMatrix::VIndex_b(Vector_b{0, 7, 1}, byConst)),
            (std::vector<double>{7, 7, 0}));

  // A position matrix gives a result of its shape.
  const Matrix_d pos{{0, 2, 1}, {2.7, 0, 1}};
  // The result has the 2 x 3 shape of pos, not the shape of v. Position 2.7 truncates to 2, so the
  // lower left element is v[2] = 30.
  const Matrix_d picked = vornaMatrix::VIndex_d(v, pos);
  EXPECT_TRUE(arma::approx_equal(picked, Matrix_d{{10, 30, 20}, {30, 10, 20}}, "absdiff", 0.0));

  // A matrix with one list reads its column-major storage.
  const Matrix_d m{{1, 2}, {3, 4}};
  // The storage of m is 1, 3, 2, 4, so positions 1 and 2 give 3 and 2. Reading row by row would
  // give 2 and 3.
  EXPECT_EQ(values(vornaMatrix::MIndex_d(m, {1, 2})), (std::vector<double>{3, 2}));
  EXPECT_EQ(values(vornaMatrix::MIndex_f(Matrix_f{{1, 2}, {3, 4}}, {3, 0})),
            (std::vector<double>{4, 1}));
  EXPECT_EQ(values(vornaMatrix::MIndex_b(Matrix_b{{1, 0}, {0, 5}}, {3, 1})),
            (std::vector<double>{5, 0}));

  // Empty lists give empty results.
  std::vector<int> none;
  EXPECT_EQ(vornaMatrix::VIndex_d(v, none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::VIndex_d(v, Vector_d()).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::MIndex_d(m, std::vector<int>{}).n_elem, 0u);
}

TEST(Selection, SkippingFormsLeaveZeroForPositionsOutside) {
  const Vector_d v{10, 20, 30};
  // Keep this list non-const. With a const list, a position outside raises in checked builds,
  // while here 7, 3 and -1 each yield 0. Position 3 is the first one past the three elements.
  std::vector<int> idx{1, 7, 3, -1, 0};
  EXPECT_EQ(values(vornaMatrix::VIndex_d(v, idx)), (std::vector<double>{20, 0, 0, 0, 10}));
  // The call receives a list it could modify, so this confirms that outside positions are not
  // clamped or rewritten in the caller's copy.
  EXPECT_EQ(idx, (std::vector<int>{1, 7, 3, -1, 0}));
  const std::vector<int> list{4, 5};
  EXPECT_EQ(vornaMatrix::StdVecIndex(list, std::vector<int>{1, 2, -3}),
            (std::vector<int>{5, 0, 0}));
  std::vector<int> mutableIdx{0, 0};
  EXPECT_EQ(vornaMatrix::StdVecIndex(list, mutableIdx), (std::vector<int>{4, 4}));

  std::vector<int> dst{0, 0};
  // Positions and values go in pairs: 1 takes 7, while 5 and -2 lie outside the two elements and
  // are dropped together with 8 and 9. Nothing shifts into their place.
  vornaMatrix::StdVecIndexAssign(&dst, {1, 5, -2}, {7, 8, 9});
  EXPECT_EQ(dst, (std::vector<int>{0, 7}));
  // Later writes to a repeated position win.
  vornaMatrix::StdVecIndexAssign(&dst, {0, 0}, {3, 4});
  EXPECT_EQ(dst, (std::vector<int>{4, 7}));
}

TEST(Selection, RowAndColumnListsSelectEveryCombinationAndRaiseOutside) {
  const Matrix_d m = arma::reshape(arma::regspace(0.0, 8.0), 3, 3); // m(r, c) = r + 3c
  // Rows 0 and 2 at column 1 give 0 + 3 = 3 and 2 + 3 = 5, as a 2 x 1 matrix.
  const Matrix_d picked = vornaMatrix::MIndex_d(m, std::vector<int>{0, 2}, std::vector<int>{1});
  EXPECT_TRUE(arma::approx_equal(picked, Matrix_d(Vector_d{3, 5}), "absdiff", 0.0));
  // The lists truncate to rows 2, 0 and columns 2, 2, 0. Row 2 gives 2 + 6 = 8 twice and then 2;
  // row 0 gives 6, 6, 0. List order and repeats are kept in both directions.
  const Matrix_d repeated = vornaMatrix::MIndex_d(m, Vector_d{2.9, 0}, Vector_d{2, 2, 0.1});
  EXPECT_TRUE(arma::approx_equal(repeated, Matrix_d{{8, 8, 2}, {6, 6, 0}}, "absdiff", 0.0));
  // An empty list makes its own dimension zero and leaves the other one at its list's length, so
  // callers can still rely on the 0 x 3 or 1 x 0 shape.
  EXPECT_EQ(arma::size(vornaMatrix::MIndex_d(m, std::vector<int>{}, std::vector<int>{0, 1, 2})),
            arma::size(0, 3));
  EXPECT_EQ(arma::size(vornaMatrix::MIndex_d(m, std::vector<int>{1}, std::vector<int>{})),
            arma::size(1, 0));

  // Multiplying by i moves each value into the imaginary part, so element (1, 2) becomes 7i. A
  // selection that dropped imaginary parts would give zeros.
  const Matrix_c mc = arma::conv_to<Matrix_c>::from(m) * std::complex<double>(0, 1);
  const Matrix_c pickedC = vornaMatrix::MIndex_c(mc, Vector_d{1}, Vector_d{2, 0});
  EXPECT_EQ(pickedC(0, 0), std::complex<double>(0, 7));
  EXPECT_EQ(pickedC(0, 1), std::complex<double>(0, 1));

  // Every row of MVectorIndex_d is the column at the column positions; row values are unread.
  const Vector_d v{10, 20, 30};
  // Row positions 5 and 9 exceed the three elements, yet nothing raises: the row list contributes
  // just its length, here two rows.
  EXPECT_TRUE(arma::approx_equal(
      vornaMatrix::MVectorIndex_d(v, std::vector<int>{5, 9}, std::vector<int>{2, 0}),
      Matrix_d{{30, 10}, {30, 10}}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(vornaMatrix::MVectorIndex_d(v, Vector_d{-4}, Vector_d{1.5}),
                                 Matrix_d(1, 1, arma::fill::value(20.0)), "absdiff", 0.0));

  // Positions outside, negative ones and NaN included, raise armadillo's bounds error.
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::MIndex_d(m, std::vector<int>{3}, std::vector<int>{0}); });
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::MIndex_d(m, std::vector<int>{-1}, std::vector<int>{0}); });
  // Column 3.0 equals the column count, which is the first position outside, so the floating-point
  // form has the same upper limit as the integer one.
  vornaTest::expectIndexOutOfBounds([&] { vornaMatrix::MIndex_d(m, Vector_d{0}, Vector_d{3.0}); });
  vornaTest::expectIndexOutOfBounds([&] { vornaMatrix::MIndex_d(m, Vector_d{kNaN}, Vector_d{0}); });
  vornaTest::expectIndexOutOfBounds([&] { vornaMatrix::MIndex_d(m, Vector_d{-1.0}, Vector_d{0}); });
  vornaTest::expectIndexOutOfBounds([&] {
    // The first column position is valid and the second is not: one bad entry anywhere in the list
    // is enough to raise.
    vornaMatrix::MIndex_c(mc, Vector_d{0}, Vector_d{0, 4});
  });
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::MVectorIndex_d(v, std::vector<int>{0}, std::vector<int>{3}); });
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::MVectorIndex_d(v, Vector_d{0}, Vector_d{-2}); });
}

TEST(Selection, AssignmentsWriteInOrderAndKeepEarlierWritesWhenTheyRaise) {
  // Column positions: extra positions are ignored, a missing one raises after earlier writes.
  Vector_d dst(3, arma::fill::zeros);
  // The values set the number of writes. The positions truncate to 2, 0, 2, 9, so dst[2] = 1,
  // dst[0] = 2, then dst[2] = 3 overwrites the first write. Position 9 has no value to go with it
  // and is not checked.
  vornaMatrix::VIndexAssign_d(&dst, Vector_d{2.5, 0, 2, 9}, Vector_d{1, 2, 3});
  EXPECT_EQ(values(dst), (std::vector<double>{2, 0, 3}));
  dst.zeros();
  vornaTest::expectIndexOutOfBounds([&] {
    vornaMatrix::VIndexAssign_d(&dst, Vector_d{0, 5}, Vector_d{1, 2});
  });
  EXPECT_EQ(values(dst), (std::vector<double>{1, 0, 0}));
  dst.zeros();
  // One position for two values: dst[2] receives 1 first, and the missing second position raises
  // afterwards, so the first write remains.
  vornaTest::expectIndexOutOfBounds([&] {
    vornaMatrix::VIndexAssign_d(&dst, Vector_d{2}, Vector_d{1, 2});
  });
  EXPECT_EQ(values(dst), (std::vector<double>{0, 0, 1}));
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::VIndexAssign_d(&dst, Vector_d{kNaN}, Vector_d{1}); });
  // With no values there is nothing to write, whatever the positions. The unchanged column also
  // shows that the NaN position before it wrote nothing.
  vornaMatrix::VIndexAssign_d(&dst, Vector_d{0}, Vector_d());
  EXPECT_EQ(values(dst), (std::vector<double>{0, 0, 1}));

  Vector_f dstF(2, arma::fill::zeros);
  vornaMatrix::VIndexAssign_f(&dstF, Vector_d{1.2}, Vector_f{4});
  // Both writes go to element 0, so 6 replaces 5, while the 4 written at truncated position 1 by
  // the previous call stays.
  vornaMatrix::VIndexAssign_f(&dstF, std::vector<int>{0, 0}, Vector_f{5, 6});
  EXPECT_EQ(values(dstF), (std::vector<double>{6, 4}));
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::VIndexAssign_f(&dstF, std::vector<int>{2}, Vector_f{1}); });
  vornaTest::expectIndexOutOfBounds(
      [&] { vornaMatrix::VIndexAssign_f(&dstF, Vector_d{-1}, Vector_f{1}); });

  // Row and column lists: src(i, j) goes to (rows[i], cols[j]); src is checked before dst.
  Matrix_d m(3, 3, arma::fill::zeros);
  // The lists decide how much of the source is read. Elements (0, 0) and (1, 0) go to (2, 1) and
  // (0, 1); the 99s lie beyond the lists and are ignored.
  vornaMatrix::MIndexAssign_d(&m, Vector_d{2, 0}, Vector_d{1},
                              Matrix_d{{5, 99}, {6, 99}, {99, 99}});
  EXPECT_TRUE(arma::approx_equal(m, Matrix_d{{0, 6, 0}, {0, 0, 0}, {0, 5, 0}}, "absdiff", 0.0));
  m.zeros();
  vornaTest::expectIndexOutOfBounds([&] {
    // The source has two rows but one column, so the column list asks for more than it holds.
    vornaMatrix::MIndexAssign_d(&m, std::vector<int>{0, 1}, std::vector<int>{0, 1},
                                Matrix_d(Vector_d{1, 2}));
  });
  EXPECT_EQ(m(0, 0), 1.0);
  // A sum of 1 fixes the order of the writes. Going along row 0, the call writes (0, 0) and raises
  // at the missing source element (0, 1). Going down the column first would also have stored 2 at
  // (1, 0), making the sum 3.
  EXPECT_EQ(arma::accu(m), 1.0);
  vornaTest::expectIndexOutOfBounds([&] {
    vornaMatrix::MIndexAssign_d(&m, std::vector<int>{3}, std::vector<int>{0},
                                Matrix_d(1, 1, arma::fill::ones));
  });
  vornaMatrix::MIndexAssign_d(&m, std::vector<int>{}, std::vector<int>{0}, Matrix_d());
  Matrix_c mc(2, 2, arma::fill::zeros);
  vornaMatrix::MIndexAssign_c(&mc, Vector_d{1}, Vector_d{0},
                              Matrix_c(1, 1, arma::fill::value(std::complex<double>(1, -1))));
  EXPECT_EQ(mc(1, 0), std::complex<double>(1, -1));
  vornaTest::expectIndexOutOfBounds([&] {
    vornaMatrix::MIndexAssign_c(&mc, Vector_d{0}, Vector_d{2},
                                Matrix_c(1, 1, arma::fill::value(std::complex<double>(1, -1))));
  });

  // One linear list: src element k in storage order goes to idx[k].
  Matrix_d lin(2, 2, arma::fill::zeros);
  // Position 3 is row 1, column 1 and takes 7; position 0 takes 8. The source has two elements, so
  // the surplus position 9 is not checked.
  vornaMatrix::MIndexAssign_d(&lin, std::vector<int>{3, 0, 9}, Matrix_d(Vector_d{7, 8}));
  EXPECT_TRUE(arma::approx_equal(lin, Matrix_d{{8, 0}, {0, 7}}, "absdiff", 0.0));
}

#if defined(VORNA_CHECKED) && VORNA_CHECKED
TEST(Selection, CheckedBuildsRejectTrustedPositionsOutsideTheOperand) {
  const Vector_d v{10, 20, 30};
  // Both lists are const because a non-const list would take the form that fills in 0 for outside
  // positions, and nothing would be raised.
  const std::vector<int> past{3}, negative{-1};
  EXPECT_THROW(vornaMatrix::VIndex_d(v, past), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, negative), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, Vector_d{3.0}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, Vector_d{-1.0}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, Vector_d{kNaN}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, Vector_i{5}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_d(v, Matrix_d{{0, 3}}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_f(Vector_f{1}, Vector_f{1}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_i(Vector_i{1}, past), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_b(Vector_b{1}, past), std::out_of_range);
  // A 2 x 2 matrix has linear positions 0 to 3, so 4 is the first one outside.
  EXPECT_THROW(vornaMatrix::MIndex_d(Matrix_d(2, 2), std::vector<int>{4}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndex_b(Matrix_b(1, 1), negative), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndex_f(Matrix_f(1, 1), past), std::out_of_range);
  Matrix_d dst(2, 2, arma::fill::zeros);
  EXPECT_THROW(
      vornaMatrix::MIndexAssign_d(&dst, std::vector<int>{4}, Matrix_d(1, 1, arma::fill::ones)),
      std::out_of_range);
  // A surplus position is tolerated, but a surplus value is not: the second source element has no
  // position to go to.
  EXPECT_THROW(vornaMatrix::MIndexAssign_d(&dst, std::vector<int>{0}, Matrix_d{{1, 2}}),
               std::out_of_range);
  Vector_f dstF(2);
  EXPECT_THROW(vornaMatrix::VIndexAssign_f(&dstF, std::vector<int>{0}, Vector_f{1, 2}),
               std::out_of_range);
  std::vector<int> dstList{0, 0};
  // Here the lengths are uneven the other way round: two positions and one value, so the second
  // position has nothing to store.
  EXPECT_THROW(vornaMatrix::StdVecIndexAssign(&dstList, {0, 1}, {5}), std::out_of_range);
}
#endif

TEST(Selection, LocalExtremaAreStrictAndNeverAtTheEnds) {
  struct Case {
    Vector_d v;
    std::vector<int> maxima, minima;
  };
  // In {3, 1, 2, 0, 4}, the 2 at position 2 exceeds its neighbours 1 and 0, while positions 1 and
  // 3 lie below both of theirs. The ends 3 and 4 have one neighbour each and do not count.
  const Case cases[] = {
      {{1, 3, 2, 5, 4}, {1, 3}, {2}},
      {{3, 1, 2, 0, 4}, {2}, {1, 3}},
      {{1, 3, 3, 1}, {}, {}}, // plateau
      {{1, 3}, {}, {}},       // too short
      {{}, {}, {}},
      {{1, kNaN, 0}, {}, {}}, // nothing at or next to NaN
      {{0, 2, kNaN, 2, 0, 1}, {}, {4}},
      {{5, 1, 5, 1, 5}, {2}, {1, 3}},
  };
  for (const Case& c : cases) {
    // The label is the column length, which three rows of five elements share, so use the printed
    // lists as well to tell which row failed.
    SCOPED_TRACE(c.v.n_elem);
    EXPECT_EQ(vornaMatrix::findMaxima(c.v), c.maxima);
    EXPECT_EQ(vornaMatrix::findMinima(c.v), c.minima);
  }
}

TEST(Selection, TimeWindowSearchReportsRunAndExtremes) {
  struct Case {
    const char* name;
    Vector_d times, values;
    double from, to;
    // first is the return value and last an output. Both bounds of the window are inclusive: from
    // 1 to 3 over times 0 to 4 gives the run 1 to 3.
    int first, last;
    double minValue;
    int minIndex;
    double maxValue;
    int maxIndex;
  };
  // Note how a window without samples is reported. If all times are below it, first is 0 and last
  // is 4; if all are above it, or there are none, first is -1 and last is 1. So first >= 0 alone
  // does not mean that a value was found.
  const Vector_d t{0, 1, 2, 3, 4}, v{5, 3, 9, 1, 7};
  // Indices the function leaves unwritten keep the caller's -99.
  const Case cases[] = {
      {"inside", t, v, 1, 3, 1, 3, 1, 3, 9, 2},
      {"to the end", t, v, 2.5, 10, 3, 4, 1, 3, 7, 4},
      {"all below", t, v, 5, 6, 0, 4, kMax, -99, -kMax, -99},
      {"all above", t, v, -2, -1, -1, 1, 0, -1, 0, -1},
      {"empty", Vector_d(), Vector_d(), 0, 1, -1, 1, 0, -1, 0, -1},
      {"ties keep the first", {0, 1, 2}, {4, 4, 4}, 0, 2, 0, 2, 4, 0, 4, 0},
      {"NaN value never wins", {0, 1, 2}, {kNaN, 2, 1}, 0, 2, 0, 2, 1, 2, 2, 1},
      {"NaN time ends the run", {0, 1, kNaN, 2}, {1, 2, 3, 4}, 0, 5, 0, 1, 1, 0, 2, 1},
      {"below after the start is skipped", {1, 0, 2, 9}, {8, 1, 6, 0}, 1, 3, 0, 2, 6, 2, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int last = -99, minIndex = -99, maxIndex = -99;
    // No row expects -99 for these two, so the table also requires both extreme values to be
    // written in every case, even for an empty column.
    double minValue = -99, maxValue = -99;
    const int first = vornaMatrix::FindMinMaxAndTimeLimit(
        &last, &minValue, &minIndex, &maxValue, &maxIndex, c.values, c.times, c.from, c.to);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(minValue, c.minValue);
    EXPECT_EQ(minIndex, c.minIndex);
    EXPECT_EQ(maxValue, c.maxValue);
    EXPECT_EQ(maxIndex, c.maxIndex);
  }
  // A time inside the window beyond the value column raises; earlier outputs stay.
  int last = 0, minIndex = 0, maxIndex = 0;
  double minValue = 0, maxValue = 0;
  // The time at position 1 is inside the window, but the value column has one element, so reading
  // its value raises. Position 0 was handled before that.
  vornaTest::expectIndexOutOfBounds([&] {
    vornaMatrix::FindMinMaxAndTimeLimit(&last, &minValue, &minIndex, &maxValue, &maxIndex,
                                        Vector_d{4}, t, 0, 2);
  });
  EXPECT_EQ(maxValue, 4.0);
  EXPECT_EQ(maxIndex, 0);
}

TEST(Selection, NeighbourSearchesInAscendingLists) {
  struct Case {
    // Before means the last index whose element is smaller than value, after the first index whose
    // element is larger, and -1 stands for none. Equal elements are passed over: in {3, 3, 5},
    // value 3 has nothing before it and index 2 after it.
    std::vector<int> list;
    int value, before, after;
  };
  const Case cases[] = {
      {{2, 4, 6}, 5, 1, 2},  {{2, 4, 6}, 2, -1, 1}, {{2, 4, 6}, 9, 2, -1}, {{2, 4, 6}, 6, 1, -1},
      {{2, 4, 6}, 1, -1, 0}, {{}, 3, -1, -1},       {{3, 3, 5}, 3, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(vornaMatrix::FindFirstBefore(c.list, c.value), c.before);
    EXPECT_EQ(vornaMatrix::FindFirstAfter(c.list, c.value), c.after);
  }
}
