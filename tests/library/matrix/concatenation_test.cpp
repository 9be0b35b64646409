// Concatenation and tiling of matrices, including empty operands and errors.
#include "matrix/concatenation.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

#include "concatenation_fixtures.inc"

using cd = std::complex<double>;

// Copies the elements in storage order, which for a matrix is column by column. The resulting
// vectors compare exactly, length included, but carry no shape, so a test that cares about rows
// and columns must check the size separately.
template <class V> std::vector<typename V::elem_type> elems(const V& v) {
  return std::vector<typename V::elem_type>(v.begin(), v.end());
}

// These are Armadillo's own message texts, and expectErrors compares them in full. They therefore
// pin which Armadillo operation rejects the operands, and a rewrite that fails through another
// operation changes the text.
const char* kSubvec = "Col::subvec(): indices out of bounds or incorrectly used";
const char* kJoinRows = "join_rows() / join_horiz(): number of rows must be the same";
const char* kJoinCols = "join_cols() / join_vert(): number of columns must be the same";

// Shapes are written as rows x columns, with the destination first. copyError("1x3", "1x2")
// describes a 1 x 2 source that does not fit a 1 x 3 slot.
std::string copyError(const char* target, const char* source) {
  return std::string("copy into submatrix: incompatible matrix dimensions: ") + target + " and " +
         source;
}

// The call is stored and run later by expectErrors. Lambdas that capture by reference rely on the
// test's local operands outliving the table, which holds because the table is used up within the
// same statement.
struct ErrorCase {
  const char* what;
  std::function<void()> call;
  std::string message;
};

void expectErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases)
    EXPECT_EQ(vornaTest::thrownMessage(c.call), c.message) << c.what;
}

} // namespace

TEST(Concatenation, VectorJoinsHoldThePiecesInArgumentOrder) {
  using vornaMatrix::horzcat_d;
  using vornaMatrix::vertcat_d;
  // An empty operand contributes nothing and leaves no gap: 0.5, e, c gives {0.5, 4, 5}, and
  // joining e with e gives an empty column.
  const Vector_d e;
  const Vector_d a{1, 2};
  const Vector_d b{3};
  const Vector_d c{4, 5};
  struct Case {
    const char* what;
    Vector_d result;
    std::vector<double> expected;
  };
  // The labels describe the pattern of arguments, not the variables passed: "a,s,b" uses b twice
  // and gives {3, 7, 3}. All results are computed while the table is built, so an exception from
  // one join would end the test before any row is compared.
  const Case cases[] = {
      {"s,a", horzcat_d(2.0, a), {2, 1, 2}},
      {"s,empty", horzcat_d(2.0, e), {2}},
      {"a,s", horzcat_d(a, 9.0), {1, 2, 9}},
      {"empty,s", horzcat_d(e, 5.0), {5}},
      {"vertcat s,a", vertcat_d(2.0, a), {2, 1, 2}},
      {"vertcat a,s", vertcat_d(a, 9.0), {1, 2, 9}},
      {"s1,s2,a", horzcat_d(7.0, 8.0, a), {7, 8, 1, 2}},
      {"a,s1,s2", horzcat_d(a, 7.0, 8.0), {1, 2, 7, 8}},
      {"s1,a,s2", horzcat_d(7.0, a, 8.0), {7, 1, 2, 8}},
      {"s1,empty,s2", horzcat_d(7.0, e, 8.0), {7, 8}},
      {"a,b", horzcat_d(a, c), {1, 2, 4, 5}},
      {"empty,b", horzcat_d(e, c), {4, 5}},
      {"a,empty", horzcat_d(a, e), {1, 2}},
      {"empty,empty", horzcat_d(e, e), {}},
      {"a,s,b", horzcat_d(b, 7.0, b), {3, 7, 3}},
      {"a,b,s", horzcat_d(a, c, 9.0), {1, 2, 4, 5, 9}},
      {"s,a,b", horzcat_d(0.5, e, c), {0.5, 4, 5}},
      {"a,b,c", horzcat_d(a, b, c), {1, 2, 3, 4, 5}},
      {"a,empty,c", horzcat_d(a, e, c), {1, 2, 4, 5}},
      {"a,b,c,d", horzcat_d(c, b, e, a), {4, 5, 3, 1, 2}},
  };
  for (const Case& row : cases)
    EXPECT_EQ(elems(row.result), row.expected) << row.what;

  // Nonzero imaginary parts make an accidental conjugation visible, which real values could not
  // show.
  const Vector_c z{cd(1, -1), cd(0, 2)};
  const Vector_c ez;
  const cd s(3, 4), t(-5, 0.5);
  using vornaMatrix::horzcat_c;
  EXPECT_EQ(elems(horzcat_c(s, z)), (std::vector<cd>{s, z[0], z[1]}));
  EXPECT_EQ(elems(horzcat_c(z, s)), (std::vector<cd>{z[0], z[1], s}));
  EXPECT_EQ(elems(horzcat_c(z, s, t)), (std::vector<cd>{z[0], z[1], s, t}));
  EXPECT_EQ(elems(horzcat_c(s, ez, t)), (std::vector<cd>{s, t}));
  EXPECT_EQ(elems(horzcat_c(z, z)), (std::vector<cd>{z[0], z[1], z[0], z[1]}));
  EXPECT_EQ(elems(horzcat_c(ez, z)), elems(z));
}

TEST(Concatenation, FloatAndMaskJoinsNeedTheirDocumentedOperands) {
  EXPECT_EQ(elems(vornaMatrix::horzcat_f(Vector_f{1.5f}, Vector_f{2, 3})),
            (std::vector<float>{1.5f, 2, 3}));
  const Vector_b mask{1, 0};
  // Mask elements are unsigned integers, and a double joined to a mask is truncated, not tested
  // for being nonzero. So 2.9 is stored as 2, and 0.7 as 0, which reads as not set.
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(mask, 1.0)), (std::vector<unsigned long long>{1, 0, 1}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(2.9, mask)), (std::vector<unsigned long long>{2, 1, 0}));
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(mask, 0.7)), (std::vector<unsigned long long>{1, 0, 0}));
  // A negative value truncates to a nonzero value and so still reads as set.
  EXPECT_NE(vornaMatrix::horzcat_b(mask, -3.0)[2], 0u);
  EXPECT_EQ(vornaMatrix::horzcat_b(mask, std::nan(""))[2], 0u);
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(Vector_b{}, mask)), elems(mask));
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(mask, Vector_b{})), elems(mask));
  // Joining two masks copies the elements as they are; the 7 is not reduced to 1.
  EXPECT_EQ(elems(vornaMatrix::horzcat_b(mask, Vector_b{7})),
            (std::vector<unsigned long long>{1, 0, 7}));

  // Empty operands are accepted between two masks, as shown above, but not by the float join or by
  // a join of a mask with a number. Callers of those forms must handle the empty case themselves.
  expectErrors({
      {"f empty first", [] { vornaMatrix::horzcat_f(Vector_f{}, Vector_f{1}); }, kSubvec},
      {"f empty second", [] { vornaMatrix::horzcat_f(Vector_f{1}, Vector_f{}); }, kSubvec},
      {"b empty,s", [] { vornaMatrix::horzcat_b(Vector_b{}, 1.0); }, kSubvec},
      {"b s,empty", [] { vornaMatrix::horzcat_b(1.0, Vector_b{}); }, kSubvec},
  });
}

// Two vectors passed to vertcat become the rows of a matrix, unlike a vector and a number, which
// give one longer column. Two vectors of three elements give a 2 x 3 matrix.
TEST(Concatenation, VertcatOfTwoVectorsStacksThemAsRows) {
  const Vector_d a{1, 2, 3}, b{4, 5, 6}, e;
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_d(a, b), Matrix_d{{1, 2, 3}, {4, 5, 6}}));
  // In the double and complex forms an empty vector takes up no row, so a single row remains. With
  // both operands empty the result still has one row, of width 0.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_d(a, e), Matrix_d{{1, 2, 3}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_d(e, b), Matrix_d{{4, 5, 6}}));
  EXPECT_EQ(arma::size(vornaMatrix::vertcat_d(e, e)), arma::size(1, 0));

  const Vector_c za{cd(1, 1), cd(2, -2)}, zb{cd(0, 3), cd(4, 0)};
  // Plain transposition: the imaginary parts keep their sign.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_c(za, zb),
                                  Matrix_c{{cd(1, 1), cd(2, -2)}, {cd(0, 3), cd(4, 0)}}));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::vertcat_c(Vector_c{}, zb), Matrix_c{{cd(0, 3), cd(4, 0)}}));

  const Vector_f fa{1, 2}, fb{3, 4};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_f(fa, fb), Matrix_f{{1, 2}, {3, 4}}));
  // The float form keeps a row for each operand even when both are empty, hence 2 x 0 where the
  // double form gives 1 x 0. For the same reason a single empty float operand is a width mismatch
  // and appears among the errors below.
  EXPECT_EQ(arma::size(vornaMatrix::vertcat_f(Vector_f{}, Vector_f{})), arma::size(2, 0));

  // The first operand fixes the width of the result. A second one that is shorter or longer is
  // rejected, with no padding or cutting, and the message names the first operand's row shape
  // before the second's.
  expectErrors({
      {"d shorter b",
       [&] {
         vornaMatrix::vertcat_d(a, Vector_d{4, 5});
       },
       copyError("1x3", "1x2")},
      {"d longer b", [&] { vornaMatrix::vertcat_d(Vector_d{1}, b); }, copyError("1x1", "1x3")},
      {"c", [&] { vornaMatrix::vertcat_c(za, Vector_c{cd(1, 0)}); }, copyError("1x2", "1x1")},
      {"f empty a", [&] { vornaMatrix::vertcat_f(Vector_f{}, fb); }, copyError("1x0", "1x2")},
      {"f empty b", [&] { vornaMatrix::vertcat_f(fa, Vector_f{}); }, copyError("1x2", "1x0")},
  });
}

TEST(Concatenation, MatrixJoinsFollowArmadillosJoinRules) {
  const Matrix_d m{{1, 2}, {3, 4}};
  // This is a 2 x 1 matrix, not a vector, and the distinction selects the behaviour. Stacking
  // seven on it gives the 3 x 1 column {7, 1, 2}, whereas two vectors would each have become a
  // row.
  const Matrix_d column(Vector_d{1, 2});
  const Vector_d seven{7};
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::vertcat_d(seven, column), Matrix_d(Vector_d{7, 1, 2})));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::vertcat_d(column, seven), Matrix_d(Vector_d{1, 2, 7})));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::vertcat_d(seven, Matrix_d()), Matrix_d(Vector_d{7})));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_d(m, Matrix_d{{5, 6}}),
                                  Matrix_d{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_TRUE(
      vornaTest::allClose(vornaMatrix::horzcat_d(m, column), Matrix_d{{1, 2, 1}, {3, 4, 2}}));
  // Beside a matrix a vector counts as one column, so its length must equal the number of rows. It
  // may stand on either side.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcat_d(m, Vector_d{8, 9}),
                                  Matrix_d{{1, 2, 8}, {3, 4, 9}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcat_d(Vector_d{8, 9}, m),
                                  Matrix_d{{8, 1, 2}, {9, 3, 4}}));
  // A 0 x 0 operand gives way to the other one.
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcat_d(Matrix_d(), m), m));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_d(m, Matrix_d()), m));

  const Matrix_f f{{1, 2}};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcat_f(f, f), Matrix_f{{1, 2, 1, 2}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_f(f, f), Matrix_f{{1, 2}, {1, 2}}));
  const Matrix_c z(Vector_c{cd(1, -1), cd(0, 2)});
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcat_c(z, z),
                                  Matrix_c{{cd(1, -1), cd(1, -1)}, {cd(0, 2), cd(0, 2)}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::vertcat_c(z, z),
                                  Matrix_c(Vector_c{cd(1, -1), cd(0, 2), cd(1, -1), cd(0, 2)})));

  // Only a 0 x 0 operand gives way. A 0 x 3 matrix has no elements either, but its row count of 0
  // still conflicts with the 2 rows of m.
  expectErrors({
      {"a over two columns", [&] { vornaMatrix::vertcat_d(seven, m); }, kJoinCols},
      {"two columns over a", [&] { vornaMatrix::vertcat_d(m, seven); }, kJoinCols},
      {"0x3 beside 2 rows", [&] { vornaMatrix::horzcat_d(Matrix_d(0, 3), m); }, kJoinRows},
      {"column of 3 beside 2 rows",
       [&] {
         vornaMatrix::horzcat_d(m, Vector_d{1, 2, 3});
       },
       kJoinRows},
      {"f rows",
       [&] {
         vornaMatrix::vertcat_f(f, Matrix_f{{1, 2, 3}});
       },
       kJoinCols},
      {"c columns", [&] { vornaMatrix::horzcat_c(z, Matrix_c(3, 1)); }, kJoinRows},
  });
}

// Each argument becomes a column of its own, whereas horzcat_d joins vectors end to end. Here {1,
// 2, 3} and {4, 5, 6} give a 3 x 2 matrix, not six elements in one column.
TEST(Concatenation, ColumnVectorsBecomeTheColumnsOfAMatrix) {
  const Vector_d a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{0, -1, -2};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_d(a, b),
                                  Matrix_d{{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_d(a, b, c),
                                  Matrix_d{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_d(a, b, c, d),
                                  Matrix_d{{1, 4, 7, 0}, {2, 5, 8, -1}, {3, 6, 9, -2}}));
  // The number of columns follows the number of arguments, so two empty vectors still give two
  // columns of height 0.
  EXPECT_EQ(arma::size(vornaMatrix::horzcatcolumnvectors_d(Vector_d{}, Vector_d{})),
            arma::size(0, 2));
  const Vector_c za{cd(1, 1)}, zb{cd(2, -2)};
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_c(za, zb),
                                  Matrix_c{{cd(1, 1), cd(2, -2)}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_c(za, zb, za),
                                  Matrix_c{{cd(1, 1), cd(2, -2), cd(1, 1)}}));
  EXPECT_TRUE(vornaTest::allClose(vornaMatrix::horzcatcolumnvectors_c(za, zb, za, zb),
                                  Matrix_c{{cd(1, 1), cd(2, -2), cd(1, 1), cd(2, -2)}}));

  const Vector_d four{1, 2, 3, 4};
  // The first vector sets the height, and each later position is tried with a wrong length, since
  // a check on the second alone would miss the others. An empty vector is not skipped here: beside
  // one element it fails as 0x1 against 1x1.
  expectErrors({
      {"second longer", [&] { vornaMatrix::horzcatcolumnvectors_d(a, four); },
       copyError("3x1", "4x1")},
      {"third shorter", [&] { vornaMatrix::horzcatcolumnvectors_d(a, b, Vector_d{1}); },
       copyError("3x1", "1x1")},
      {"fourth longer", [&] { vornaMatrix::horzcatcolumnvectors_d(a, b, c, four); },
       copyError("3x1", "4x1")},
      {"complex", [&] { vornaMatrix::horzcatcolumnvectors_c(za, Vector_c{}); },
       copyError("1x1", "0x1")},
  });
}

TEST(Concatenation, RepmatTilesLikeNumpy) {
  const Matrix_d m{{1, 2, 3}, {4, 5, 6}};
  const Matrix_d column(Vector_d{1.5, -2.0, 0.25});
  for (const TileCase& c : kTileCases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.p) + "x" + std::to_string(c.q));
    // Any source name other than "m" selects the column. Wrapping the name in std::string compares
    // characters; two plain char pointers would compare addresses.
    const Matrix_d r = vornaMatrix::repmat(std::string(c.source) == "m" ? m : column, c.p, c.q);
    // The size is checked on its own because the flat element list cannot tell a 2 x 3 result from
    // a 3 x 2 one.
    EXPECT_EQ(arma::size(r), arma::size(c.rows, c.cols));
    // The expected values are listed column by column: a single copy of m would read {1, 4, 2, 5,
    // 3, 6}.
    EXPECT_EQ(elems(r), c.expected);
  }
}

TEST(Concatenation, RepmatOfAnEmptyMatrixOrNegativeCountsFails) {
  // One zero dimension is enough to make tiling fail, even for a single 1 x 1 copy. A tile count
  // of 0 avoids the error because no tile is placed.
  for (const auto& shape : {arma::size(0, 0), arma::size(0, 3), arma::size(2, 0)}) {
    const Matrix_d empty(shape);
    EXPECT_EQ(vornaTest::thrownMessage([&] { vornaMatrix::repmat(empty, 1, 1); }),
              "Mat::submat(): indices out of bounds or incorrectly used");
    // No tile, nothing copied.
    EXPECT_TRUE(vornaMatrix::repmat(empty, 0, 2).is_empty());
  }
  // Armadillo sizes are unsigned, so a negative count ends up as a huge size that is refused. Each
  // count is tried as the negative one, and only the reason within the message is compared.
  const Matrix_d m{{1, 2}};
  EXPECT_NE(vornaTest::thrownMessage([&] {
              vornaMatrix::repmat(m, -1, 2);
            }).find("requested size is too large"),
            std::string::npos);
  EXPECT_NE(vornaTest::thrownMessage([&] {
              vornaMatrix::repmat(m, 3, -2);
            }).find("requested size is too large"),
            std::string::npos);
}
