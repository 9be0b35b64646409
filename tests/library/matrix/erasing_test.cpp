// Erasing elements, rows and columns, and the refusals out of range.
#include "matrix/erasing.h"

#include "vornatest.h"

#include <gtest/gtest.h>
#include <span>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaMatrix;
using cd = std::complex<double>;

using vornaTest::kNaN;

struct EraseCase {
  std::vector<double> positions, kept;
};

#include "erasing_fixtures.inc"

std::string describe(const std::vector<double>& positions) {
  std::string s;
  for (const double p : positions)
    s += std::to_string(p) + " ";
  return s;
}

bool allWhole(const std::vector<double>& positions) {
  return std::all_of(positions.begin(), positions.end(),
                     [](double p) { return p == std::trunc(p); });
}

std::vector<int> asInts(const std::vector<double>& positions) {
  return std::vector<int>(positions.begin(), positions.end());
}

Matrix_d sourceMatrix() { return Matrix_d(kSourceMatrix.data(), 7, 6); }

// f must throw std::out_of_range with `message` and leave m as it was.
template <class F> void expectRefused(F f, Matrix_d& m, const char* message) {
  const Matrix_d before = m;
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(f), message);
  EXPECT_TRUE(vornaTest::allIdentical(m, before));
}

TEST(EraseElements, UnsortedRepeatedPositionsMatchNumpyForEveryContainer) {
  for (const EraseCase& c : kElementCases) {
    const std::string what = describe(c.positions);
    Vector_d v(kSource);
    EraseElements(v, Vector_d(c.positions));
    vornaTest::expectColumn(v, c.kept, 0.0, "position column " + what);

    // Complex columns carry the imaginary part along.
    Vector_c z(v.n_elem);
    Vector_c source(kSource.size());
    for (size_t i = 0; i < kSource.size(); ++i)
      source[i] = cd(kSource[i], -2.0 * kSource[i]);
    z = source;
    EraseElements(z, Vector_d(c.positions));
    ASSERT_EQ(z.n_elem, c.kept.size()) << what;
    for (size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(z[i], cd(c.kept[i], -2.0 * c.kept[i])) << what << " [" << i << "]";

    if (!allWhole(c.positions))
      continue;
    Vector_d w(kSource);
    EraseElements(w, asInts(c.positions));
    vornaTest::expectColumn(w, c.kept, 0.0, "index list " + what);
    Vector_c zi = source;
    EraseElements(zi, asInts(c.positions));
    EXPECT_TRUE(arma::approx_equal(zi, z, "absdiff", 0.0)) << what;

    // An index list loses the same entries; the source values are distinct, so each kept
    // value names its original position.
    std::vector<int> list(kSource.size()), expected;
    for (size_t i = 0; i < list.size(); ++i)
      list[i] = 100 + static_cast<int>(i);
    for (const double k : c.kept)
      expected.push_back(
          100 + static_cast<int>(std::find(kSource.begin(), kSource.end(), k) - kSource.begin()));
    EraseElements(list, asInts(c.positions));
    EXPECT_EQ(list, expected) << what;
  }
}

TEST(EraseElements, PositionsOutsideTheContainerAddressNothing) {
  struct Case {
    const char* name;
    std::vector<double> positions, kept;
  } const cases[] = {
      {"beyond the end", {7, 1}, {10, 30, 40, 50}},
      {"negative before a valid one", {-1, 2}, {10, 20, 40, 50}},
      {"minus a half truncates to 0", {-0.5}, {20, 30, 40, 50}},
      {"NaN", {kNaN, 4}, {10, 20, 30, 40}},
      {"same element twice after truncation", {3.9, 3.1, 0}, {20, 30, 50}},
      {"every element", {4, 3, 2, 1, 0}, {}},
      {"empty list", {}, {10, 20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    Vector_d v{10, 20, 30, 40, 50};
    EraseElements(v, Vector_d(c.positions));
    vornaTest::expectColumn(v, c.kept, 0.0, c.name);
  }
  const std::vector<int> outside{-3, 9, 1, 1, 5};
  Vector_d v{10, 20, 30, 40, 50};
  EraseElements(v, outside);
  vornaTest::expectColumn(v, {10, 30, 40, 50}, 0.0, "index list outside");

  std::vector<int> list{10, 20, 30, 40};
  EraseElements(list, {2, 0, 2});
  EXPECT_EQ(list, (std::vector<int>{20, 40}));
  EraseElements(list, {-1, 2, 7});
  EXPECT_EQ(list, (std::vector<int>{20, 40}));
  EraseElements(list, {});
  EXPECT_EQ(list, (std::vector<int>{20, 40}));

  Vector_d empty;
  EraseElements(empty, Vector_d{0, 1});
  EXPECT_EQ(empty.n_elem, 0u);
}

TEST(EraseElement, RemovesOneAndRefusesPositionsOutside) {
  Vector_d v{1, 2, 3, 4};
  EraseElement(v, 1);
  vornaTest::expectColumn(v, {1, 3, 4}, 0.0, "middle");
  EraseElement(v, 2);
  vornaTest::expectColumn(v, {1, 3}, 0.0, "last");
  Vector_c z{cd(1, 1), cd(2, -2)};
  EraseElement(z, 0);
  ASSERT_EQ(z.n_elem, 1u);
  EXPECT_EQ(z[0], cd(2, -2));

  for (const int position : {-1, 2, 50}) {
    Vector_d w{1, 2};
    vornaTest::expectIndexOutOfBounds([&] { EraseElement(w, position); });
    vornaTest::expectColumn(w, {1, 2}, 0.0, "unchanged after " + std::to_string(position));
    Vector_c c{cd(1, 0), cd(2, 0)};
    vornaTest::expectIndexOutOfBounds([&] { EraseElement(c, position); });
    EXPECT_EQ(c.n_elem, 2u);
  }
  Vector_d empty;
  EXPECT_THROW(EraseElement(empty, 0), std::logic_error);
  EXPECT_EQ(empty.n_elem, 0u);
  Vector_c emptyC;
  EXPECT_THROW(EraseElement(emptyC, 0), std::logic_error);
}

TEST(EraseRowsAndColumns, UnsortedRepeatedPositionsMatchNumpy) {
  // The same cases through the double-list and (for whole positions) the int-list overloads.
  using ByDoubles = void (*)(Matrix_d&, const Vector_d&);
  using ByInts = void (*)(Matrix_d&, const std::vector<int>&);
  const struct {
    const char* what;
    std::span<const EraseCase> cases;
    ByDoubles byDoubles;
    ByInts byInts;
    bool keepsColumns; // rows go: the 6 columns stay; columns go: the 7 rows stay
  } axes[] = {{"rows ", kRowCases, EraseRows, EraseRows, true},
              {"cols ", kColumnCases, EraseColumns, EraseColumns, false}};
  for (const auto& axis : axes)
    for (const EraseCase& c : axis.cases) {
      Matrix_d m = sourceMatrix();
      axis.byDoubles(m, Vector_d(c.positions));
      EXPECT_EQ(axis.keepsColumns ? m.n_cols : m.n_rows, axis.keepsColumns ? 6u : 7u);
      vornaTest::expectColumn(arma::vectorise(m).eval(), c.kept, 0.0,
                              axis.what + describe(c.positions));
      if (allWhole(c.positions)) {
        Matrix_d n = sourceMatrix();
        axis.byInts(n, asInts(c.positions));
        EXPECT_TRUE(arma::approx_equal(n, m, "absdiff", 0.0)) << describe(c.positions);
      }
    }
}

TEST(EraseRowsAndColumns, SingleRowAndColumn) {
  Matrix_d m{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  EraseRow(m, 1);
  EXPECT_TRUE(arma::approx_equal(m, Matrix_d{{1, 2, 3}, {7, 8, 9}}, "absdiff", 0.0));
  EraseColumn(m, 0);
  EXPECT_TRUE(arma::approx_equal(m, Matrix_d{{2, 3}, {8, 9}}, "absdiff", 0.0));

  Matrix_d one{{1, 2, 3}};
  EraseRow(one, 0);
  EXPECT_EQ(arma::size(one), arma::size(0, 3));

  for (const int bad : {-1, 2, 1000}) {
    SCOPED_TRACE(bad);
    expectRefused([&] { EraseRow(m, bad); }, m, "Mat::row(): index out of bounds");
    expectRefused([&] { EraseColumn(m, bad); }, m, "Mat::shed_col(): index out of bounds");
  }
  Matrix_d noRows(0, 3);
  expectRefused([&] { EraseRow(noRows, 0); }, noRows, "Mat::row(): index out of bounds");
}

TEST(EraseRowsAndColumns, ListsGiveDefinedShapesAndRefuseOutsidePositions) {
  const Matrix_d source{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  struct Case {
    const char* name;
    std::vector<double> positions;
    arma::SizeMat rowsErased, columnsErased;
  } const cases[] = {
      {"repeated", {2, 0, 2}, arma::size(2, 3), arma::size(4, 1)},
      {"two values, one position", {1.9, 1.2}, arma::size(3, 3), arma::size(4, 2)},
      {"every one", {0, 1, 2}, arma::size(1, 3), arma::size(4, 0)},
      {"empty list", {}, arma::size(4, 3), arma::size(4, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix_d m = source;
    EraseRows(m, Vector_d(c.positions));
    EXPECT_EQ(arma::size(m), c.rowsErased);
    Matrix_d n = source;
    EraseColumns(n, Vector_d(c.positions));
    EXPECT_EQ(arma::size(n), c.columnsErased);
  }
  Matrix_d m = source;
  EraseRows(m, std::vector<int>{3, 1, 3});
  EXPECT_TRUE(arma::approx_equal(m, Matrix_d{{1, 2, 3}, {7, 8, 9}}, "absdiff", 0.0));
  EraseRows(m, std::vector<int>{1, 0});
  EXPECT_EQ(arma::size(m), arma::size(0, 3));
  Matrix_d n = source;
  EraseColumns(n, std::vector<int>{0, 2});
  EXPECT_TRUE(arma::approx_equal(n, Matrix_d(Vector_d{2, 5, 8, 11}), "absdiff", 0.0));

  // Nothing changes when any position lies outside (4 rows, 3 columns).
  const std::vector<double> outside[] = {{1, 4}, {-1, 0}, {kNaN}, {0, 1, 2, 3, 4}, {1e12}};
  for (const auto& positions : outside) {
    SCOPED_TRACE(describe(positions));
    Matrix_d r = source;
    expectRefused([&] { EraseRows(r, Vector_d(positions)); }, r, "Mat::row(): index out of bounds");
    Matrix_d c = source;
    expectRefused([&] { EraseColumns(c, Vector_d(positions)); }, c,
                  "Mat::col(): index out of bounds");
  }
  Matrix_d r = source;
  expectRefused(
      [&] {
        EraseRows(r, std::vector<int>{0, 4});
      },
      r, "Mat::row(): index out of bounds");
  Matrix_d c = source;
  expectRefused([&] { EraseColumns(c, std::vector<int>{3}); }, c,
                "Mat::col(): index out of bounds");
  Matrix_d noColumns(4, 0);
  EraseRows(noColumns, std::vector<int>{1});
  EXPECT_EQ(arma::size(noColumns), arma::size(3, 0));
}

} // namespace

namespace {

// Half a million positions in reverse order: a per-position shift would take minutes here.
TEST(EraseElements, LongReversedPositionListsTakeOnePass) {
  const int n = 1000000;
  std::vector<int> odd;
  for (int p = n - 1; p > 0; p -= 2)
    odd.push_back(p);
  Vector_d v = arma::regspace<Vector_d>(0, n - 1);
  EraseElements(v, odd);
  std::vector<int> list(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    list[static_cast<size_t>(i)] = i;
  EraseElements(list, odd);
  Matrix_d m(n, 1);
  m.col(0) = arma::regspace<Vector_d>(0, n - 1);
  EraseRows(m, odd);
  ASSERT_EQ(v.n_elem, static_cast<arma::uword>(n / 2));
  ASSERT_EQ(list.size(), static_cast<size_t>(n / 2));
  ASSERT_EQ(m.n_rows, static_cast<arma::uword>(n / 2));
  for (int i = 0; i < n / 2; ++i) {
    ASSERT_EQ(v[i], 2.0 * i);
    ASSERT_EQ(list[static_cast<size_t>(i)], 2 * i);
    ASSERT_EQ(m(i, 0), 2.0 * i);
  }
}

} // namespace
