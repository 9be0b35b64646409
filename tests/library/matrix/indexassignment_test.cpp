// Assignment through index lists and masks against numpy.
#include "matrix/indexassignment.h"
// Shares overload names with this header; both must resolve together.
#include "matrix/selection.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vornaTest::kNaN;

#include "indexassignment_fixtures.inc"

using vornaTest::expectColumn;
using vornaTest::expectIndexOutOfBounds;

Matrix_d fixtureMatrix(const std::vector<double>& columnMajor) {
  return Matrix_d(columnMajor.data(), asgMatRows, asgMatCols);
}

Vector_f floats(const std::vector<double>& v) { return arma::conv_to<Vector_f>::from(v); }
Matrix_f floats(const Matrix_d& m) { return arma::conv_to<Matrix_f>::from(m); }

// Float results are compared with the double reference at float precision.
constexpr double kFloatRel = 1e-7;

} // namespace

// Reference: numpy d[list] = s (make_indexing_fixtures.py). The list repeats a position.
TEST(IndexAssignment, ScalarGoesToEveryListedPosition) {
  const std::vector<int>& list = asgList;
  // The same positions as a position column, truncated toward zero.
  const Vector_d column{7.9, 1.2, 7.0, -0.5};

  for (int form = 0; form < 2; ++form) {
    const char* what = form == 0 ? "list" : "column";
    Vector_d d(asgDest);
    Vector_f f = floats(asgDest);
    Vector_c c = arma::cx_vec(Vector_d(asgDest), Vector_d(asgDest));
    if (form == 0) {
      vornaMatrix::VIndexAssign_d(&d, list, 2.5);
      vornaMatrix::VIndexAssign_f(&f, list, 2.5f);
      vornaMatrix::VIndexAssign_c(&c, list, std::complex<double>(2.5, 2.5));
    } else {
      vornaMatrix::VIndexAssign_d(&d, column, 2.5);
      vornaMatrix::VIndexAssign_f(&f, column, 2.5f);
      vornaMatrix::VIndexAssign_c(&c, column, std::complex<double>(2.5, 2.5));
    }
    expectColumn(d, asgScalarListExpected, 0.0, what);
    expectColumn(f, asgScalarListExpected, kFloatRel, what);
    expectColumn(Vector_d(arma::real(c)), asgScalarListExpected, 0.0, what);
    expectColumn(Vector_d(arma::imag(c)), asgScalarListExpected, 0.0, what);

    // A mask destination stores exactly 1 or 0, whatever it held.
    Vector_b b{5, 5, 5, 5, 5, 5, 5, 5};
    if (form == 0) {
      vornaMatrix::VIndexAssign_b(&b, std::vector<int>{1, 6}, true);
      vornaMatrix::VIndexAssign_b(&b, std::vector<int>{3}, false);
    } else {
      vornaMatrix::VIndexAssign_b(&b, Vector_d{1.5, 6.0}, true);
      vornaMatrix::VIndexAssign_b(&b, Vector_d{3.2}, false);
    }
    expectColumn(b, {5, 1, 5, 0, 5, 5, 1, 5}, 0.0, what);
  }

  // Matrices take linear column-major positions.
  Matrix_d m = fixtureMatrix(asgMatDest);
  Matrix_f mf = floats(m);
  vornaMatrix::MIndexAssign_d(&m, asgMatList, 7.5);
  vornaMatrix::MIndexAssign_f(&mf, asgMatList, 7.5f);
  expectColumn(Vector_d(arma::vectorise(m)), asgMatScalarListExpected, 0.0, "matrix");
  expectColumn(Vector_f(arma::vectorise(mf)), asgMatScalarListExpected, kFloatRel, "float matrix");
  Matrix_b mb(2, 2, arma::fill::value(9ULL));
  vornaMatrix::MIndexAssign_b(&mb, std::vector<int>{1, 2}, true);
  vornaMatrix::MIndexAssign_b(&mb, std::vector<int>{3}, false);
  expectColumn(Vector_b(arma::vectorise(mb)), {9, 1, 1, 0}, 0.0, "mask matrix");

  // Empty lists and columns write nothing.
  Vector_d untouched(asgDest);
  vornaMatrix::VIndexAssign_d(&untouched, std::vector<int>{}, 1.0);
  vornaMatrix::VIndexAssign_d(&untouched, Vector_d(), 1.0);
  vornaMatrix::MIndexAssign_d(&m, std::vector<int>{}, 1.0);
  expectColumn(untouched, asgDest, 0.0, "empty list");
}

TEST(IndexAssignment, ScalarIntoIntListIsTruncatedTowardZero) {
  struct Case {
    double value;
    int stored;
  };
  const Case cases[] = {
      {2.9, 2},        {-2.9, -2},      {0.5, 0},         {-0.5, 0},
      {kNaN, INT_MIN}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {2147483647.0, INT_MAX}};
  for (const Case& c : cases) {
    std::vector<int> list{10, 11, 12};
    vornaMatrix::VIndexAssign_d(&list, std::vector<int>{2, 0}, c.value);
    EXPECT_EQ(list, (std::vector<int>{c.stored, 11, c.stored})) << c.value;
  }
}

TEST(IndexAssignment, GuardedScalarFormsRaiseAtTheFirstPositionOutside) {
  // Destination of 5; each case writes position 0 first, then reaches the bad position, and
  // position 1 (after it) must stay unwritten.
  struct Case {
    const char* what;
    double bad;
  };
  const Case columnCases[] = {{"-1.0", -1.0}, {"NaN", kNaN},       {"length", 5.0},
                              {"5.5", 5.5},   {"beyond int", 3e9}, {"-inf", -1e300}};
  for (const Case& c : columnCases) {
    const Vector_d pos{0.0, c.bad, 1.0};
    Vector_d d(5, arma::fill::zeros);
    Vector_f f(5, arma::fill::zeros);
    Vector_c z(5, arma::fill::zeros);
    Vector_b b(5, arma::fill::zeros);
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_d(&d, pos, 1.0); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_f(&f, pos, 1.0f); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_c(&z, pos, {1.0, 0.0}); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_b(&b, pos, true); });
    expectColumn(d, {1, 0, 0, 0, 0}, 0.0, c.what);
    expectColumn(f, {1, 0, 0, 0, 0}, 0.0, c.what);
    expectColumn(Vector_d(arma::real(z)), {1, 0, 0, 0, 0}, 0.0, c.what);
    expectColumn(b, {1, 0, 0, 0, 0}, 0.0, c.what);
  }
  for (const int bad : {-1, 5, INT_MIN, INT_MAX}) {
    const std::vector<int> list{0, bad, 1};
    Vector_d d(5, arma::fill::zeros);
    Vector_f f(5, arma::fill::zeros);
    Vector_c z(5, arma::fill::zeros);
    Vector_b b(5, arma::fill::zeros);
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_d(&d, list, 1.0); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_f(&f, list, 1.0f); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_c(&z, list, {1.0, 0.0}); });
    expectIndexOutOfBounds([&] { vornaMatrix::VIndexAssign_b(&b, list, true); });
    const std::string what = "list entry " + std::to_string(bad);
    expectColumn(d, {1, 0, 0, 0, 0}, 0.0, what);
    expectColumn(f, {1, 0, 0, 0, 0}, 0.0, what);
    expectColumn(Vector_d(arma::real(z)), {1, 0, 0, 0, 0}, 0.0, what);
    expectColumn(b, {1, 0, 0, 0, 0}, 0.0, what);
  }
  // The last element is still inside; -0.99 truncates to 0.
  Vector_d d(5, arma::fill::zeros);
  vornaMatrix::VIndexAssign_d(&d, Vector_d{4.99, -0.99}, 3.0);
  expectColumn(d, {3, 0, 0, 0, 3}, 0.0, "edges");
}

// Reference: numpy d[list] = src and d[list] = src[srcList]; the later of two writes to one
// position wins.
TEST(IndexAssignment, SourcesGoToListedPositionsInOrder) {
  const Vector_d src(asgSource);
  // Source element k to list entry k; list entries beyond the source are not used.
  std::vector<int> longList = asgList;
  longList.push_back(-1);
  Vector_d d(asgDest);
  vornaMatrix::VIndexAssign_d(&d, longList, Vector_d(src.head(4)));
  expectColumn(d, asgInOrderExpected, 0.0, "source in order");

  Matrix_f mf = floats(fixtureMatrix(asgMatDest));
  const Matrix_f srcM = floats(fixtureMatrix(asgMatSource));
  // A 2 x 2 source goes, column-major, to the first four of five list entries.
  vornaMatrix::MIndexAssign_f(&mf, asgMatList, Matrix_f(srcM.submat(0, 0, 1, 1)));
  expectColumn(Vector_f(arma::vectorise(mf)), asgMatInOrderExpected, kFloatRel,
               "matrix source in order");

  Vector_d dl(asgDest);
  Vector_f fl = floats(asgDest);
  vornaMatrix::VIndexAssignIndex_d(&dl, asgList, src, asgSourceList);
  vornaMatrix::VIndexAssignIndex_f(&fl, asgList, floats(asgSource), asgSourceList);
  expectColumn(dl, asgListedExpected, 0.0, "listed to listed");
  expectColumn(fl, asgListedExpected, kFloatRel, "float listed to listed");

  Matrix_d ml = fixtureMatrix(asgMatDest);
  Matrix_f mfl = floats(ml);
  vornaMatrix::MIndexAssignIndex_d(&ml, asgMatList, fixtureMatrix(asgMatSource), asgMatSourceList);
  vornaMatrix::MIndexAssignIndex_f(&mfl, asgMatList, srcM, asgMatSourceList);
  expectColumn(Vector_d(arma::vectorise(ml)), asgMatListedExpected, 0.0, "matrix listed");
  expectColumn(Vector_f(arma::vectorise(mfl)), asgMatListedExpected, kFloatRel,
               "float matrix listed");

  // The walk follows the source list: a longer destination list is not used past it, and an
  // empty source or source list writes nothing.
  Vector_d e(asgDest);
  vornaMatrix::VIndexAssign_d(&e, asgList, Vector_d());
  vornaMatrix::VIndexAssignIndex_d(&e, asgList, src, std::vector<int>{});
  vornaMatrix::VIndexAssignIndex_d(&e, std::vector<int>{2, 3, 4}, src, std::vector<int>{0});
  Vector_d once(asgDest);
  once[2] = asgSource[0];
  expectColumn(e, std::vector<double>(once.begin(), once.end()), 0.0, "short source list");
}

// Reference: numpy d[mask != 0] = s. The mask holds 2s, which count as set.
TEST(IndexAssignment, ScalarWhereMaskIsSetWalksTheDestination) {
  const Vector_b mask(asgDestMask);
  Vector_d d(asgDest);
  Vector_c c = arma::cx_vec(Vector_d(asgDest), Vector_d(asgDest));
  vornaMatrix::VBoolIndexAssign_d(&d, mask, -1.25);
  vornaMatrix::VBoolIndexAssign_c(&c, mask, std::complex<double>(-1.25, -1.25));
  expectColumn(d, asgScalarMaskExpected, 0.0, "column");
  expectColumn(Vector_d(arma::imag(c)), asgScalarMaskExpected, 0.0, "complex");

  // A 3-element mask on 5 elements: 0 to 2 are written where set, then the walk fails.
  Vector_d shortMask(5, arma::fill::zeros);
  Vector_c shortMaskC(5, arma::fill::zeros);
  expectIndexOutOfBounds([&] { vornaMatrix::VBoolIndexAssign_d(&shortMask, {1, 0, 1}, 4.0); });
  expectIndexOutOfBounds([&] {
    vornaMatrix::VBoolIndexAssign_c(&shortMaskC, {1, 0, 1}, {4.0, 0.0});
  });
  expectColumn(shortMask, {4, 0, 4, 0, 0}, 0.0, "short mask");
  expectColumn(Vector_d(arma::real(shortMaskC)), {4, 0, 4, 0, 0}, 0.0, "short complex mask");
  // A 7-element mask is read only as far as the destination reaches.
  Vector_d longMask(5, arma::fill::zeros);
  vornaMatrix::VBoolIndexAssign_d(&longMask, {0, 0, 0, 0, 1, 1, 1}, 4.0);
  expectColumn(longMask, {0, 0, 0, 0, 4}, 0.0, "long mask");
  // An empty destination takes any mask.
  Vector_d empty;
  vornaMatrix::VBoolIndexAssign_d(&empty, Vector_b(), 1.0);
  EXPECT_EQ(empty.n_elem, 0u);

  // Matrix mask, by row and column.
  Matrix_d m = fixtureMatrix(asgMatDest);
  const Matrix_b mm(asgMatMask.data(), asgMatRows, asgMatCols);
  vornaMatrix::MBoolIndexAssign_d(&m, mm, 3.0);
  expectColumn(Vector_d(arma::vectorise(m)), asgMatScalarMaskExpected, 0.0, "matrix");
  // A larger mask is read at the destination's rows and columns only.
  Matrix_d small(2, 2, arma::fill::zeros);
  vornaMatrix::MBoolIndexAssign_d(&small, Matrix_b{{1, 0, 1}, {0, 1, 1}, {1, 1, 1}}, 2.0);
  expectColumn(Vector_d(arma::vectorise(small)), {2, 0, 0, 2}, 0.0, "larger mask");
  // One row short: the first column's rows above the missing one are written, then it fails.
  Matrix_d tall(3, 2, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::MBoolIndexAssign_d(&tall, Matrix_b{{1, 1}, {1, 1}}, 6.0);
  });
  expectColumn(Vector_d(arma::vectorise(tall)), {6, 6, 0, 0, 0, 0}, 0.0, "short mask matrix");
  // One column short: the whole first column is written.
  Matrix_d wide(2, 2, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::MBoolIndexAssign_d(&wide, Matrix_b(Vector_b{1, 0}), 6.0);
  });
  expectColumn(Vector_d(arma::vectorise(wide)), {6, 0, 0, 0}, 0.0, "narrow mask matrix");
  Matrix_d none(0, 3);
  vornaMatrix::MBoolIndexAssign_d(&none, Matrix_b(), 1.0);
}

// Reference: numpy d[mask != 0] = src[mask != 0].
TEST(IndexAssignment, MaskedCopyReadsTheSourceAtTheSamePosition) {
  const Vector_b mask(asgDestMask);
  Vector_d d(asgDest);
  Vector_f f = floats(asgDest);
  vornaMatrix::VBoolIndexAssign_d(&d, mask, Vector_d(asgSource));
  vornaMatrix::VBoolIndexAssign_f(&f, mask, floats(asgSource));
  expectColumn(d, asgCopyMaskExpected, 0.0, "column");
  expectColumn(f, asgCopyMaskExpected, kFloatRel, "float column");

  const Matrix_b mm(asgMatMask.data(), asgMatRows, asgMatCols);
  Matrix_d m = fixtureMatrix(asgMatDest);
  Matrix_f mf = floats(m);
  vornaMatrix::MBoolIndexAssign_d(&m, mm, fixtureMatrix(asgMatSource));
  vornaMatrix::MBoolIndexAssign_f(&mf, mm, floats(fixtureMatrix(asgMatSource)));
  expectColumn(Vector_d(arma::vectorise(m)), asgMatCopyMaskExpected, 0.0, "matrix");
  expectColumn(Vector_f(arma::vectorise(mf)), asgMatCopyMaskExpected, kFloatRel, "float matrix");

  // A column source is read at the linear position itself, not consumed in order.
  Matrix_d m2(2, 2, arma::fill::zeros);
  Matrix_f m2f(2, 2, arma::fill::zeros);
  const Matrix_b set13{{0, 0}, {1, 1}}; // linear positions 1 and 3
  vornaMatrix::MBoolIndexAssign_d(&m2, set13, Vector_d{10, 11, 12, 13});
  vornaMatrix::MBoolIndexAssign_f(&m2f, set13, Vector_f{10, 11, 12, 13});
  expectColumn(Vector_d(arma::vectorise(m2)), {0, 11, 0, 13}, 0.0, "column source");
  expectColumn(Vector_f(arma::vectorise(m2f)), {0, 11, 0, 13}, 0.0, "float column source");

  // Column forms test the source, then the destination; earlier copies stay.
  Vector_d shortSource(4, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::VBoolIndexAssign_d(&shortSource, {1, 0, 1, 1}, Vector_d{5, 6, 7});
  });
  expectColumn(shortSource, {5, 0, 7, 0}, 0.0, "short source");
  Vector_f shortDest(2, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::VBoolIndexAssign_f(&shortDest, {0, 1, 1}, Vector_f{5, 6, 7});
  });
  expectColumn(shortDest, {0, 6}, 0.0, "short destination");
}

TEST(IndexAssignment, MaskedSourceGoesToMaskedDestinationInTurn) {
  // Source set at 0 and 4, destination at 1, 2 and 3: 3 keeps its value.
  Vector_d d{0, 0, 0, -9, 0};
  vornaMatrix::VBoolIndexAssignBoolIndex_d(&d, {0, 1, 2, 1, 0}, Vector_d{10, 11, 12, 13, 14},
                                           {1, 0, 0, 0, 2});
  expectColumn(d, {0, 10, 14, -9, 0}, 0.0, "worked case");

  // Reference: numpy d[D[:len(S)]] = src[S], the destination mask having two positions spare.
  Vector_d f(asgDest);
  vornaMatrix::VBoolIndexAssignBoolIndex_d(&f, Vector_b(asgDestMaskForSource), Vector_d(asgSource),
                                           Vector_b(asgSourceMask));
  expectColumn(f, asgMaskToMaskExpected, 0.0, "fixture");

  // A set source position past the source, or a destination position past the destination,
  // raises; the copies before it stay.
  Vector_d a(3, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::VBoolIndexAssignBoolIndex_d(&a, {1, 1, 1}, Vector_d{5, 6}, {1, 0, 1});
  });
  expectColumn(a, {5, 0, 0}, 0.0, "source past its end");
  Vector_d b(2, arma::fill::zeros);
  expectIndexOutOfBounds([&] {
    vornaMatrix::VBoolIndexAssignBoolIndex_d(&b, {0, 1, 1}, Vector_d{5, 6}, {1, 1});
  });
  expectColumn(b, {0, 5}, 0.0, "destination past its end");
  // No set source position: nothing happens, whatever the destination mask.
  Vector_d c{1, 2};
  vornaMatrix::VBoolIndexAssignBoolIndex_d(&c, Vector_b(), Vector_d{5, 6}, {0, 0});
  expectColumn(c, {1, 2}, 0.0, "empty source mask");
}

TEST(IndexAssignment, UnfinishedMaskToMaskFormsRefuseWithoutWriting) {
  Vector_f vf{1, 2};
  Matrix_d md(1, 2, arma::fill::ones);
  Matrix_f mf(1, 2, arma::fill::ones);
  const Vector_b all{1, 1};
  const Matrix_b allM{{1, 1}};
  const std::string text = "Not yet implemented!";
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMatrix::VBoolIndexAssignBoolIndex_f(&vf, all, Vector_f{7, 7}, all);
            }),
            text);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMatrix::MBoolIndexAssignBoolIndex_d(&md, allM, Vector_d{7, 7}, all);
            }),
            text);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMatrix::MBoolIndexAssignBoolIndex_f(&mf, allM, Vector_f{7, 7}, all);
            }),
            text);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMatrix::MBoolIndexAssignBoolIndex_d(&md, allM, Matrix_d{{7, 7}}, allM);
            }),
            text);
  EXPECT_EQ(vornaTest::fatalText([&] {
              vornaMatrix::MBoolIndexAssignBoolIndex_f(&mf, allM, Matrix_f{{7, 7}}, allM);
            }),
            text);
  expectColumn(vf, {1, 2}, 0.0, "float column");
  expectColumn(Vector_d(arma::vectorise(md)), {1, 1}, 0.0, "matrix");
  expectColumn(Vector_f(arma::vectorise(mf)), {1, 1}, 0.0, "float matrix");
}

#if defined(VORNA_CHECKED) && VORNA_CHECKED
// The trusting members must not write or read outside their objects in checked builds.
TEST(IndexAssignment, TrustingMembersCheckPositionsInCheckedBuilds) {
  Matrix_d m(2, 2, arma::fill::zeros);
  Matrix_f mf(2, 2, arma::fill::zeros);
  Matrix_b mb(2, 2, arma::fill::zeros);
  Vector_d v(3, arma::fill::zeros);
  Vector_f vf(3, arma::fill::zeros);
  std::vector<int> list{0, 0};
  EXPECT_THROW(vornaMatrix::MIndexAssign_d(&m, std::vector<int>{4}, 1.0), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndexAssign_f(&mf, std::vector<int>{-1}, 1.0f), std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndexAssign_b(&mb, std::vector<int>{4}, true), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndexAssign_d(&list, std::vector<int>{2}, 1.0), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndexAssign_d(&list, std::vector<int>{-1}, 1.0), std::out_of_range);
  // Position list shorter than the source, or outside the destination.
  EXPECT_THROW(vornaMatrix::VIndexAssign_d(&v, std::vector<int>{0}, Vector_d{1, 2}),
               std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndexAssign_d(&v, std::vector<int>{3}, Vector_d{1}),
               std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndexAssign_f(&mf, std::vector<int>{0}, Matrix_f{{1, 2}}),
               std::out_of_range);
  // Source position outside the source, destination list too short or outside.
  EXPECT_THROW(vornaMatrix::VIndexAssignIndex_d(&v, {0}, Vector_d{1}, {1}), std::out_of_range);
  EXPECT_THROW(vornaMatrix::VIndexAssignIndex_f(&vf, {0}, Vector_f{1, 2}, {0, 1}),
               std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndexAssignIndex_d(&m, {4}, Matrix_d(1, 1, arma::fill::ones), {0}),
               std::out_of_range);
  EXPECT_THROW(vornaMatrix::MIndexAssignIndex_f(&mf, {0}, Matrix_f(1, 1, arma::fill::ones), {-1}),
               std::out_of_range);
  // Matrix masks set beyond the source or the destination.
  const Matrix_b all3{{1, 1, 1}};
  Matrix_d row3(1, 3, arma::fill::zeros);
  EXPECT_THROW(vornaMatrix::MBoolIndexAssign_d(&row3, all3, Vector_d{1, 2}), std::out_of_range);
  EXPECT_THROW(
      vornaMatrix::MBoolIndexAssign_d(&m, Matrix_b(1, 5, arma::fill::ones), Matrix_d(5, 1)),
      std::out_of_range);
  EXPECT_THROW(vornaMatrix::MBoolIndexAssign_f(&mf, Matrix_b(1, 5, arma::fill::ones), Vector_f(5)),
               std::out_of_range);
  EXPECT_THROW(
      vornaMatrix::MBoolIndexAssign_f(&mf, Matrix_b(1, 4, arma::fill::ones), Matrix_f(1, 3)),
      std::out_of_range);
  // Fewer set destination positions than set source positions.
  EXPECT_THROW(vornaMatrix::VBoolIndexAssignBoolIndex_d(&v, {1, 0, 0}, Vector_d{1, 2}, {1, 1}),
               std::out_of_range);
}
#endif
