// Selection through index lists and masks against numpy.
#include "matrix/indexselection.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vornaTest::kNaN;
// Float results are compared with the double reference at float precision.
constexpr double kFloatRel = 1e-7;

#include "indexselection_fixtures.inc"

// The data must hold at least rows * cols values in column-major order, because the constructor
// copies that many from the bare pointer without knowing the vector's length.
Matrix_d matrixOf(const std::vector<double>& columnMajor, int rows, int cols) {
  return Matrix_d(columnMajor.data(), rows, cols);
}

// Built on the first call and then shared by the tests through a const reference, so a test that
// needs a changed matrix has to take its own copy.
const Matrix_d& fixtureMatrix() {
  static const Matrix_d m = matrixOf(selMatrix, selMatrixRows, selMatrixCols);
  return m;
}

// Flattens in storage order, column by column, so that a whole matrix can be compared with one
// literal list. The shape is lost on the way.
std::vector<double> storage(const Matrix_d& m) { return std::vector<double>(m.begin(), m.end()); }

// Compares the text obtained for an std::out_of_range from f with the expected text, so a change
// of wording fails just as a missing exception does. The label in what tells apart the cases that
// share this one assertion.
template <class F> void expectThrowsText(F f, const std::string& text, const std::string& what) {
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(f), text) << what;
}

} // namespace

// Reference: numpy fancy indexing m[rows, :] and m[:, cols] (make_indexing_fixtures.py); exact.
TEST(IndexSelection, RowsAndColumnsByListAndPositionColumnFollowTheirOrder) {
  const Matrix_d& m = fixtureMatrix();
  const Matrix_d rows = vornaMatrix::MRowIndex_d(m, selRows);
  // The shape is checked on its own because vectorise drops it: a 2 x 3 and a 3 x 2 result can
  // flatten to the same column.
  EXPECT_EQ(rows.n_rows, selRows.size());
  EXPECT_EQ(rows.n_cols, m.n_cols);
  vornaTest::expectColumn(Vector_d(arma::vectorise(rows)), selRowsExpected, 0.0, "rows by list");

  const Matrix_d cols = vornaMatrix::MColumnIndex_d(m, selCols);
  EXPECT_EQ(cols.n_rows, m.n_rows);
  EXPECT_EQ(cols.n_cols, selCols.size());
  vornaTest::expectColumn(Vector_d(arma::vectorise(cols)), selColsExpected, 0.0, "columns by list");

  // (4.9, 0.2, -0.5, 2.0) truncates to rows 4, 0, 0, 2.
  const Matrix_d byPos = vornaMatrix::MRowIndex_d(m, Vector_d(selPosColumn));
  // One row per entry, duplicates included: row 0 is listed twice and must appear twice.
  EXPECT_EQ(byPos.n_rows, 4u);
  vornaTest::expectColumn(Vector_d(arma::vectorise(byPos)), selPosRowsExpected, 0.0,
                          "rows by column");
  // The positions truncate toward zero to columns 2, 0 and 0, so column 0 is repeated.
  const Matrix_d colsByPos = vornaMatrix::MColumnIndex_d(m, Vector_d{2.7, 0.0, -0.5});
  vornaTest::expectColumn(Vector_d(arma::vectorise(colsByPos)), selPosColsExpected, 0.0,
                          "columns by column");

  // The matrix itself is untouched (it is taken by value).
  vornaTest::expectColumn(Vector_d(arma::vectorise(m)), selMatrix, 0.0, "input");
}

// Selecting nothing must still give a matrix with a usable shape: zero rows keep the column count,
// and zero columns keep the row count.
TEST(IndexSelection, EmptyPositionListsKeepTheOtherDimension) {
  const Matrix_d& m = fixtureMatrix();
  const std::vector<int> none;
  struct Case {
    const char* what;
    // Filled while the array below is initialised, so every selection has already run before the
    // first check.
    Matrix_d result;
    arma::uword rows, cols;
  };
  const Case cases[] = {
      {"rows, list", vornaMatrix::MRowIndex_d(m, none), 0, m.n_cols},
      {"rows, column", vornaMatrix::MRowIndex_d(m, Vector_d()), 0, m.n_cols},
      {"columns, list", vornaMatrix::MColumnIndex_d(m, none), m.n_rows, 0},
      {"columns, column", vornaMatrix::MColumnIndex_d(m, Vector_d()), m.n_rows, 0},
      {"rows of an empty matrix", vornaMatrix::MRowIndex_d(Matrix_d(0, 3), none), 0, 3},
  };
  // Only the dimensions are compared, as none of these results has elements.
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.n_rows, c.rows) << c.what;
    EXPECT_EQ(c.result.n_cols, c.cols) << c.what;
  }
}

TEST(IndexSelection, RowAndColumnPositionsOutsideRaiseWithTheAccessorText) {
  const Matrix_d m{{1, 2, 3}, {4, 5, 6}}; // 2 x 3
  const std::string rowText = "Mat::row(): index out of bounds";
  const std::string colText = "Mat::col(): index out of bounds";
  struct Case {
    const char* what;
    // Held as doubles so that one table can carry NaN, fractions and values far beyond the int
    // range.
    std::vector<double> pos;
  };
  // Positions that address no row; -0.99 would still be row 0.
  const Case badRows[] = {
      {"-1.0", {0, -1.0}}, {"NaN", {kNaN}}, {"row count", {1, 2}}, {"huge", {1e300}}};
  // Each list is used twice: on the rows of m, then on the columns of its transpose. The transpose
  // is 3 x 2, so position 2 is one past the end in both calls. In {1, 2} the valid position 1
  // comes first, and the call must still raise.
  for (const Case& c : badRows) {
    expectThrowsText([&] { vornaMatrix::MRowIndex_d(m, Vector_d(c.pos)); }, rowText, c.what);
    expectThrowsText([&] { vornaMatrix::MColumnIndex_d(Matrix_d(m.t()), Vector_d(c.pos)); },
                     colText, c.what);
  }
  // The integer lists are tested apart from the position columns, with no truncation involved: -1
  // is below the range, while 2 rows and 3 columns make 2 and 3 the first positions past the end.
  expectThrowsText([&] { vornaMatrix::MRowIndex_d(m, std::vector<int>{0, -1}); }, rowText, "-1");
  expectThrowsText([&] { vornaMatrix::MRowIndex_d(m, std::vector<int>{2}); }, rowText, "2");
  expectThrowsText([&] { vornaMatrix::MColumnIndex_d(m, std::vector<int>{-1}); }, colText, "-1");
  expectThrowsText([&] { vornaMatrix::MColumnIndex_d(m, std::vector<int>{0, 3}); }, colText, "3");

  // Just inside: -0.99 truncates to 0; the last row and column are addressable.
  const Matrix_d edge = vornaMatrix::MRowIndex_d(m, Vector_d{-0.99, 1.99});
  // The positions truncate to rows 0 and 1, which reproduces m; its storage order is 1, 4, 2, 5,
  // 3, 6.
  EXPECT_EQ(storage(edge), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  // Column 2 holds 3 and 6, and listing it twice gives both values twice.
  EXPECT_EQ(storage(vornaMatrix::MColumnIndex_d(m, std::vector<int>{2, 2})),
            (std::vector<double>{3, 6, 3, 6}));
}

// Reference: numpy c[positions] (make_indexing_fixtures.py); exact.
TEST(IndexSelection, ComplexElementsByPositionInListOrder) {
  const Vector_c c = arma::cx_vec(Vector_d(selComplexRe), Vector_d(selComplexIm));
  const std::vector<int> constList = selComplexPositions;
  // A non-const copy, so that the call is also made with a list it could modify; the check after
  // the loop makes sure it did not.
  std::vector<int> mutableList = selComplexPositions;
  // Adding 0.5 makes every position fractional. Truncation takes them back to the listed ones, as
  // 3.5 becomes 3, so the same expected values apply, whereas rounding up would pick the
  // neighbouring elements.
  const Vector_d asColumn = arma::conv_to<Vector_d>::from(selComplexPositions) + 0.5;
  // The const list, the non-const list and the position column must all give the same elements.
  // The parts are compared separately because the reference is stored as two real lists.
  for (const Vector_c& got :
       {vornaMatrix::VIndex_c(c, constList), vornaMatrix::VIndex_c(c, mutableList),
        vornaMatrix::VIndex_c(c, asColumn)}) {
    vornaTest::expectColumn(Vector_d(arma::real(got)), selComplexExpectedRe, 0.0, "real");
    vornaTest::expectColumn(Vector_d(arma::imag(got)), selComplexExpectedIm, 0.0, "imaginary");
  }
  EXPECT_EQ(mutableList, selComplexPositions);
  // An empty list is no error and gives an empty column.
  EXPECT_EQ(vornaMatrix::VIndex_c(c, std::vector<int>{}).n_elem, 0u);
}

// Reference: numpy boolean indexing v[mask != 0] and m.ravel('F')[...]; exact. The masks hold
// 2s, which count as set.
TEST(IndexSelection, MaskedElementsOfEveryTypeInIncreasingOrder) {
  // One reference list serves the double, float and complex forms; only the float form needs a
  // tolerance, because its input was rounded on conversion.
  const Vector_d v(selVector);
  const Vector_b mask(selMask);
  vornaTest::expectColumn(vornaMatrix::VBoolIndex_d(v, mask), selMaskedExpected, 0.0, "double");
  vornaTest::expectColumn(vornaMatrix::VBoolIndex_f(arma::conv_to<Vector_f>::from(v), mask),
                          selMaskedExpected, kFloatRel, "float");
  // The imaginary part is the negated real part, so both can be checked against the same list once
  // the sign is turned back. A mix-up of the two parts would show.
  const Vector_c c = arma::cx_vec(v, -v);
  const Vector_c cs = vornaMatrix::VBoolIndex_c(c, mask);
  vornaTest::expectColumn(Vector_d(arma::real(cs)), selMaskedExpected, 0.0, "complex real");
  vornaTest::expectColumn(Vector_d(-arma::imag(cs)), selMaskedExpected, 0.0, "complex imag");
  // Integer data: the positions themselves, so the result shows which elements were taken.
  Vector_i ramp(mask.n_elem);
  for (arma::uword i = 0; i < ramp.n_elem; ++i)
    ramp[i] = static_cast<int>(i);
  vornaTest::expectColumn(vornaMatrix::VBoolIndex_i(ramp, mask),
                          std::vector<double>(selMaskPositions.begin(), selMaskPositions.end()),
                          0.0, "int");
  // A mask as data keeps its values (2 stays 2).
  vornaTest::expectColumn(vornaMatrix::VBoolIndex_b(mask, mask), {2, 2, 1, 2, 1, 2, 2}, 0.0,
                          "mask data");

  const Matrix_d& m = fixtureMatrix();
  // The mask has the same shape and column-major layout as the data, so a set entry at a row and
  // column selects the element there, and the results come in storage order.
  const Matrix_b mm = Matrix_b(selMatrixMask.data(), selMatrixRows, selMatrixCols);
  vornaTest::expectColumn(vornaMatrix::MBoolIndex_d(m, mm), selMatrixMaskedExpected, 0.0,
                          "matrix mask");
  vornaTest::expectColumn(vornaMatrix::MBoolIndex_f(arma::conv_to<Matrix_f>::from(m), mm),
                          selMatrixMaskedExpected, kFloatRel, "float matrix mask");
  // A mask column over a matrix addresses linear positions; it may be shorter than the matrix.
  const Vector_b head = mask.head(10);
  vornaTest::expectColumn(vornaMatrix::MBoolIndex_d(m, head), selMatrixMaskedByColumnExpected, 0.0,
                          "mask column over a matrix");
  vornaTest::expectColumn(vornaMatrix::MBoolIndex_f(arma::conv_to<Matrix_f>::from(m), head),
                          selMatrixMaskedByColumnExpected, kFloatRel,
                          "mask column over a float matrix");

  // The worked case: a 2 x 3 mask set at row 1, column 2 picks linear position 5.
  const Matrix_d small{{1, 2, 3}, {4, 5, 6}};
  // Set at a single place, the mask shows how row and column become a linear position: 1 + 2 * 2 =
  // 5. The matrix is stored as 1, 4, 2, 5, 3, 6, so position 5 holds 6.
  Matrix_b one(2, 3, arma::fill::zeros);
  one(1, 2) = 1;
  vornaTest::expectColumn(vornaMatrix::MBoolIndex_d(small, one), {6}, 0.0, "single element");
}

// A mask with nothing set, or with no entries at all, is valid input and gives an empty result for
// each element type.
TEST(IndexSelection, MaskWithoutSetElementsGivesEmptyResults) {
  const Vector_b none(4, arma::fill::zeros);
  const Matrix_b noneM(2, 2, arma::fill::zeros);
  const Matrix_d m(2, 2, arma::fill::ones);
  EXPECT_EQ(vornaMatrix::VBoolIndex_d(Vector_d(4, arma::fill::ones), none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::VBoolIndex_f(Vector_f(4, arma::fill::ones), none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::VBoolIndex_c(Vector_c(4, arma::fill::ones), none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::VBoolIndex_b(Vector_b(4, arma::fill::ones), none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::VBoolIndex_i(Vector_i(4, arma::fill::ones), none).n_elem, 0u);
  // Here a four-entry mask column covers the 2 x 2 matrix by linear position; the next call does
  // the same with a mask of the matrix's own shape.
  EXPECT_EQ(vornaMatrix::MBoolIndex_d(m, none).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::MBoolIndex_d(m, noneM).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::MBoolIndex_f(Matrix_f(2, 2, arma::fill::ones), noneM).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::MBoolIndex_d(m, Vector_b()).n_elem, 0u);
  // The mask has four entries and the list one member. The extra entries are not set, so they
  // select nothing and the result is still empty.
  EXPECT_TRUE(vornaMatrix::StdVecVBoolIndex_d({Vector_d{1}}, none).empty());
}

// The result has one element per set mask entry, even where the data ends earlier. The
// checked-build test at the end expects an exception from the float, complex, mask and integer
// forms in this situation; the double column form must return zero in every build.
TEST(IndexSelection, DoubleMaskPastTheEndGivesZero) {
  // Set positions 1 and 4 of a 3-element column: element 1, then 0.0 for the missing one.
  const Vector_d picked = vornaMatrix::VBoolIndex_d(Vector_d{7, 8, 9}, Vector_b{0, 1, 0, 0, 1});
  vornaTest::expectColumn(picked, {8, 0}, 0.0, "past the end");
}

// Reference: numpy v[v != 0] and m.ravel('F')[...] (NaN != 0, so NaN is kept); exact.
TEST(IndexSelection, NonzerosKeepNaNInStorageOrder) {
  vornaTest::expectColumn(vornaMatrix::nonzeros(Vector_d(selVector)), selNonzerosExpected, 0.0,
                          "column");
  vornaTest::expectColumn(vornaMatrix::nonzeros(fixtureMatrix()), selMatrixNonzerosExpected, 0.0,
                          "matrix");
  // The expected list contains NaN, which never equals itself under ==, so this check depends on
  // expectColumn matching NaN with NaN.
  vornaTest::expectColumn(vornaMatrix::nonzeros(Vector_d{0, kNaN, 2, 0, -1}), {kNaN, 2, -1}, 0.0,
                          "worked column");
  // Storage order is 0, 4, 3, 0, so 4 comes before 3 although 3 stands in the first row.
  vornaTest::expectColumn(vornaMatrix::nonzeros(Matrix_d{{0, 3}, {4, 0}}), {4, 3}, 0.0,
                          "worked matrix");
  // Negative zero compares equal to zero and is dropped as well.
  EXPECT_EQ(vornaMatrix::nonzeros(Vector_d{0.0, -0.0}).n_elem, 0u);
  EXPECT_EQ(vornaMatrix::nonzeros(Matrix_d()).n_elem, 0u);
}

TEST(IndexSelection, ListMembersAreIndependentCopies) {
  // The members have lengths 1, 2 and 3, so the length of a result tells which member it came
  // from.
  const std::vector<Vector_d> list{Vector_d{1}, Vector_d{2, 2}, Vector_d{3, 3, 3}};
  // Member 2 is requested twice to get two copies of the same source, which the write below then
  // tells apart.
  std::vector<Vector_d> byList = vornaMatrix::StdVecVIndex_d(list, {2, 0, 2});
  // Asserted, not just expected, because the lines below index into the result.
  ASSERT_EQ(byList.size(), 3u);
  EXPECT_EQ(byList[0].n_elem, 3u);
  EXPECT_EQ(byList[1].n_elem, 1u);
  EXPECT_EQ(byList[2].n_elem, 3u);
  byList[0][0] = -1; // does not reach the list or the other copy
  EXPECT_EQ(list[2][0], 3);
  EXPECT_EQ(byList[2][0], 3);

  // The mask value 2 counts as set, so members 1 and 2 are taken, in list order.
  const std::vector<Vector_d> byMask = vornaMatrix::StdVecVBoolIndex_d(list, Vector_b{0, 2, 1});
  ASSERT_EQ(byMask.size(), 2u);
  EXPECT_EQ(byMask[0].n_elem, 2u);
  EXPECT_EQ(byMask[1].n_elem, 3u);
  // An empty position list gives an empty result although the list has members.
  EXPECT_TRUE(vornaMatrix::StdVecVIndex_d(list, {}).empty());
}

#if defined(VORNA_CHECKED) && VORNA_CHECKED
// The trusting members must not read outside their input in checked builds.
TEST(IndexSelection, TrustingMembersCheckPositionsInCheckedBuilds) {
  const Vector_c c(3, arma::fill::zeros);
  // Set only at position 3, the first one past a three-element input, so an off-by-one in the
  // bounds check would be caught.
  const Vector_b pastEnd{0, 0, 0, 1};
  EXPECT_THROW(vornaMatrix::VIndex_c(c, std::vector<int>{3}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndex_c(c, std::vector<int>{-1}), std::out_of_range);
  // NaN corresponds to no integer position, so it must be refused before it is used as an index.
  EXPECT_THROW(vornaMatrix::VIndex_c(c, Vector_d{kNaN}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VBoolIndex_c(c, pastEnd), std::out_of_range);
  // The data is left without a fill value because the call must raise, and no result is ever
  // compared.
  EXPECT_THROW(vornaMatrix::VBoolIndex_f(Vector_f(3), pastEnd), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VBoolIndex_b(Vector_b(3), pastEnd), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VBoolIndex_i(Vector_i(3), pastEnd), std::out_of_range);
  // A mask column addresses the 1 x 3 matrix by linear position, so its set entry 3 is one past
  // the last element.
  EXPECT_THROW(vornaMatrix::MBoolIndex_d(Matrix_d(1, 3), pastEnd), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MBoolIndex_f(Matrix_f(1, 3), pastEnd), std::out_of_range);
  // The matrix mask is one column wider than the data, and only that extra column is set.
  EXPECT_THROW(vornaMatrix::MBoolIndex_d(Matrix_d(1, 1), Matrix_b{{0, 1}}), std::out_of_range);
  // Both list forms are given a single member, so position 1, listed or set in the mask, is
  // already outside.
  EXPECT_THROW(vornaMatrix::StdVecVIndex_d({Vector_d{1}}, {1}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::StdVecVBoolIndex_d({Vector_d{1}}, Vector_b{0, 1}), std::out_of_range);
}
#endif
