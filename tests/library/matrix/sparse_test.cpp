// Sparse matrices: linear positions, mask assignment, thresholds and printing.
#include "matrix/sparse.h"

#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaMatrix;
using Positions = std::vector<int>;

using vornaTest::kNaN;
const char* const kOutOfBounds = "SpMat::operator(): out of bounds";

// Stored elements as (row, column, value), column-major.
struct Stored {
  // Equality covers all three fields and is exact, so an expected NaN value could not match.
  arma::uword row, col;
  double value;
  bool operator==(const Stored&) const = default;
};

// Iterating a sparse matrix visits its stored elements, so elements that are zero and unstored do
// not appear in the list.
template <class Sp> std::vector<Stored> storedOf(const Sp& m) {
  std::vector<Stored> out;
  for (auto it = m.begin(); it != m.end(); ++it)
    out.push_back({it.row(), it.col(), static_cast<double>(*it)});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Stored.
// It makes failed comparisons print positions and values.
void PrintTo(const Stored& s, std::ostream* os) {
  *os << "(" << s.row << ", " << s.col << ") = " << s.value;
}

TEST(SparseAssign, LinearPositionsAreColumnMajorAndOutsideOnesThrow) {
  // A position p stands for row p % rows and column p / rows: in a 3 x 2 matrix, 5 is row 2,
  // column 1, and 6 would be column 2, which is outside. Entries are handled in list order, so {1,
  // 7, 2} sets position 1, raises at 7 and does not reach 2.
  struct Case {
    const char* name;
    Positions positions;
    bool throws;
    std::vector<Stored> stored; // after the call, failing or not
  } const cases[] = {
      {"position 4 is row 1, column 1", {4}, false, {{1, 1, 2.5}}},
      {"list order, repeats harmless", {5, 0, 5}, false, {{0, 0, 2.5}, {2, 1, 2.5}}},
      {"past the end", {6}, true, {}},
      {"negative", {-1}, true, {}},
      // -3 would come out as row 0 of column -1: still outside.
      {"minus the row count", {-3}, true, {}},
      {"entries before the failing one stay", {1, 7, 2}, true, {{1, 0, 2.5}}},
      {"empty list", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SparseMatrix_d m(3, 2);
    if (c.throws)
      EXPECT_EQ(vornaTest::thrownMessage([&] { MIndexAssign_d(&m, c.positions, 2.5); }),
                kOutOfBounds);
    else
      MIndexAssign_d(&m, c.positions, 2.5);
    EXPECT_EQ(storedOf(m), c.stored);
    EXPECT_EQ(arma::size(m), arma::size(3, 2));
  }
  // A matrix without rows has no position at all.
  SparseMatrix_d noRows(0, 4);
  // Splitting a position into row and column would divide by the row count, which is zero here,
  // yet the result must be the ordinary bounds error.
  EXPECT_EQ(vornaTest::thrownMessage([&] { MIndexAssign_d(&noRows, {0}, 1.0); }), kOutOfBounds);

  // Writing 0 removes a stored element.
  SparseMatrix_d m(3, 2);
  MIndexAssign_d(&m, {0, 4, 5}, -1.0);
  EXPECT_EQ(m.n_nonzero, 3u);
  // Position 4 is (1, 1). Its element disappears from storage instead of staying as an explicit
  // zero, and its two neighbours in the list are untouched.
  MIndexAssign_d(&m, {4}, 0.0);
  EXPECT_EQ(storedOf(m), (std::vector<Stored>{{0, 0, -1.0}, {2, 1, -1.0}}));
}

TEST(SparseAssign, MaskMayOutgrowTheDestinationWhereItIsZero) {
  // The mask has one row and one column more than the destination, which is accepted as long as
  // the surplus part is zero.
  Matrix_b mask(4, 3, arma::fill::zeros);
  mask(0, 1) = 1;
  mask(2, 0) = 7; // any nonzero element counts
  SparseMatrix_d m(3, 2);
  MBoolIndexAssign_d(&m, mask, 4.0);
  EXPECT_EQ(storedOf(m), (std::vector<Stored>{{2, 0, 4.0}, {0, 1, 4.0}}));

  // Set elements outside fail; those met earlier (column by column) stay set.
  mask(3, 0) = 1;
  SparseMatrix_d n(3, 2);
  EXPECT_EQ(vornaTest::thrownMessage([&] { MBoolIndexAssign_d(&n, mask, 4.0); }), kOutOfBounds);
  // Column 0 is walked down first: (2, 0) is set, then (3, 0) raises, so (0, 1) in the next column
  // is not reached.
  EXPECT_EQ(storedOf(n), (std::vector<Stored>{{2, 0, 4.0}}));
  Matrix_b wide(1, 3, arma::fill::zeros);
  // This element has linear position 2 in the mask, which would fit a 3 x 2 matrix. It must still
  // fail, because row and column are checked and column 2 is outside.
  wide(0, 2) = 1;
  SparseMatrix_d p(3, 2);
  EXPECT_EQ(vornaTest::thrownMessage([&] { MBoolIndexAssign_d(&p, wide, 1.0); }), kOutOfBounds);
  EXPECT_EQ(p.n_nonzero, 0u);
}

TEST(SparseMasks, ThresholdComparesStoredElementsAndFindListsThem) {
  SparseMatrix_d m(3, 4);
  m(0, 0) = 5;
  m(2, 1) = -2;
  // This element is stored, but a comparison with NaN is false, so it is missing from the mask at
  // every threshold.
  m(1, 3) = kNaN;
  m(0, 3) = 0.5;
  // The comparison is strict, so 0.5 is not above threshold 0.5. The found positions are row + 3 *
  // column: (2, 1) gives 5 and (0, 3) gives 9.
  struct Case {
    double threshold;
    std::vector<Stored> stored;
    Positions found;
  } const cases[] = {
      {-1, {{0, 0, 1}, {0, 3, 1}}, {0, 9}}, // unstored zeros never count
      {-3, {{0, 0, 1}, {2, 1, 1}, {0, 3, 1}}, {0, 5, 9}},
      {0.5, {{0, 0, 1}}, {0}},
      {10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    const SparseMatrix_b mask = m > c.threshold;
    EXPECT_EQ(arma::size(mask), arma::size(3, 4));
    EXPECT_EQ(storedOf(mask), c.stored);
    EXPECT_EQ(find(mask), c.found);
  }
  SparseMatrix_b worked(3, 2);
  worked(2, 0) = 1;
  worked(0, 1) = 1;
  EXPECT_EQ(find(worked), (Positions{2, 3}));
  EXPECT_TRUE(find(SparseMatrix_b(0, 0)).empty());
  // Every zero here exceeds -1, but none is stored, so the mask is empty where a dense comparison
  // would set all four elements.
  EXPECT_EQ((SparseMatrix_d(2, 2) > -1.0).n_nonzero, 0u);
}

TEST(SparsePrinters, OneLinePerStoredElementAfterTheHeader) {
  SparseMatrix_d m(3, 2);
  m(2, 0) = 1.5;
  m(1, 1) = -0.25;
  SparseMatrix_b b(2, 3);
  // Set before (0, 0) but printed after it: the lines follow column-major storage, not the order
  // of assignment.
  b(1, 2) = 1;
  b(0, 0) = 0x100000003ULL; // low 32 bits only
  struct Case {
    const char* name;
    // The closures hold m and b by reference and run later in the loop, so both matrices must
    // outlive the table.
    std::function<void()> print;
    std::string expected;
  } const cases[] = {
      {"doubles", [&] { vornaIo::vornaDebug() << m; },
       "SparseMatrix_d = \n( 2 , 0 ): +1.5000\n( 1 , 1 ): -0.2500\n"},
      {"mask", [&] { vornaIo::vornaDebug() << b; },
       "SparseMatrix_b = \n( 0 , 0 ): 3\n( 1 , 2 ): 1\n"},
      {"empty doubles", [] { vornaIo::vornaDebug() << SparseMatrix_d(4, 4); },
       "SparseMatrix_d = \n"},
      {"empty mask", [] { vornaIo::vornaDebug() << SparseMatrix_b(); }, "SparseMatrix_b = \n"},
  };
  for (const Case& c : cases) {
    // The capture must exist before the printer runs. Each case creates a new one, so its text is
    // compared without output from the case before.
    vornaSys::DebugCapture capture;
    c.print();
    EXPECT_EQ(capture.text(), c.expected) << c.name;
  }
}

} // namespace
