// Conversions between columns, number texts, arrays and standard vectors.
#include "matrix/containerconversions.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using vornaTest::kInf;
using vornaTest::kNaN;

// Standard vectors make == return one bool that covers both length and values, where Armadillo
// columns would compare element by element.
template <class V> std::vector<typename V::elem_type> elems(const V& v) {
  return std::vector<typename V::elem_type>(v.begin(), v.end());
}

} // namespace

TEST(ContainerConversions, ColumnsBecomeSixDigitNumberTexts) {
  struct Case {
    Vector_d in;
    QStringList texts;
  };
  // Texts keep six significant digits and switch to exponent form when the rounded value reaches
  // 1e6 or falls below 1e-4. So 100000 stays plain, while 999999.5 rounds up to 1e+06.
  const Case cases[] = {
      {{}, {}},
      {{1, 2.5, 1234567}, {"1", "2.5", "1.23457e+06"}},
      {{-0.000123456789, 1e-5, 0.0, 100000, 999999.5},
       {"-0.000123457", "1e-05", "0", "100000", "1e+06"}},
      {{kNaN, kInf, -kInf}, {"nan", "inf", "-inf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(QStringListFromDVector(c.in), c.texts);
    // One blank after every number, the last included.
    QString joined;
    // Building the expected text from the list form ties both functions to the same number format.
    // An empty column gives an empty text with no blank.
    for (const QString& t : c.texts)
      joined += t + QLatin1Char(' ');
    EXPECT_EQ(QStringFromDVector(c.in), joined);
  }
}

TEST(ContainerConversions, TextsReadBackAsNumbersAndNonNumbersAsZero) {
  // An unreadable entry becomes 0 and keeps its place, so five texts always give five numbers, the
  // empty one included.
  EXPECT_EQ(elems(DVectorFromQStringList({"3", "x", "-1e2", " 4.5 ", ""})),
            (std::vector<double>{3, 0, -100, 4.5, 0}));
  EXPECT_TRUE(DVectorFromQStringList({}).is_empty());

  struct Case {
    const char* text;
    std::vector<double> expected;
  };
  // Any run of blanks, tabs or line ends separates two words and never yields an empty one. A word
  // must be a number as a whole: 4x reads as 0, not 4.
  const Case cases[] = {
      {"1 2  3", {1, 2, 3}},
      {"", {}},
      {"   ", {}},
      // A trailing blank ends the last word; it is not a word of its own.
      {"1 2 ", {1, 2}},
      {"  -7", {-7}},
      {"\t1\n-2.5e1\r\n 0.125\t", {1, -25, 0.125}},
      {"a 3 4x", {0, 3, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(elems(DVectorFromQString(QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(ContainerConversions, ColumnTextRoundTripKeepsTheLength) {
  // Values with at most six significant digits come back exactly; others to six digits.
  const Vector_d columns[] = {{}, {42}, {1, 2.5, -0.125, 1e-5, 123456}, {3.14159265, -2.718281828}};
  for (const Vector_d& v : columns) {
    SCOPED_TRACE(v.n_elem);
    const Vector_d back = DVectorFromQString(QStringFromDVector(v));
    // The loop below indexes back by the length of v, so a shorter result has to stop the test
    // here.
    ASSERT_EQ(back.n_elem, v.n_elem);
    for (arma::uword i = 0; i < v.n_elem; ++i)
      EXPECT_TRUE(vornaTest::nearRel(back[i], v[i], 5e-6)) << back[i] << " vs " << v[i];
    const Vector_d fromList = DVectorFromQStringList(QStringListFromDVector(v));
    EXPECT_EQ(elems(fromList), elems(back));
  }
}

TEST(ContainerConversions, ArraysAndStandardVectorsCopyEveryValue) {
  double raw[] = {1.5, -2, 3e300};
  EXPECT_EQ(elems(vornaMatrix::initFromArray(raw, 3)), (std::vector<double>{1.5, -2, 3e300}));
  // The count alone decides how much is copied; the array's third value is left out.
  EXPECT_EQ(elems(vornaMatrix::initFromArray(raw, 2)), (std::vector<double>{1.5, -2}));
  EXPECT_TRUE(vornaMatrix::initFromArray(nullptr, 0).is_empty());
  EXPECT_NE(vornaTest::thrownMessage([&] {
              vornaMatrix::initFromArray(raw, -1);
            }).find("requested size is too large"),
            std::string::npos);

  // The limits of int are included because a double holds every 32-bit integer exactly, so no
  // rounding is allowed here.
  const std::vector<int> ints{0, -5, INT_MAX, INT_MIN};
  const std::vector<double> intsAsDouble{0, -5, 2147483647.0, -2147483648.0};
  EXPECT_EQ(elems(vornaMatrix::fromStdIntVec(ints)), intsAsDouble);
  EXPECT_EQ(elems(vornaMatrix::fromStdIntVec_d(ints)), intsAsDouble);
  EXPECT_TRUE(vornaMatrix::fromStdIntVec({}).is_empty());
  EXPECT_TRUE(vornaMatrix::fromStdIntVec_d({}).is_empty());
  EXPECT_EQ(elems(vornaMatrix::fromStdLongIntVec_d({7L, -5000000000L})),
            (std::vector<double>{7, -5e9}));
  // 2^53 + 1 has no double: it rounds to the nearest one, 2^53.
  EXPECT_EQ(elems(vornaMatrix::fromStdLongLongVec_d({9007199254740993LL, -3LL, LLONG_MIN})),
            (std::vector<double>{9007199254740992.0, -3, -9223372036854775808.0}));
  const std::vector<float> floats{0.1f, -1e-30f, 3.4e38f};
  // The elements stay float. Widened to double, 0.1f would no longer match the element type
  // compared here.
  EXPECT_EQ(elems(vornaMatrix::fromStdFloatVec(floats)), floats);
  EXPECT_TRUE(vornaMatrix::fromStdFloatVec({}).is_empty());
}

TEST(ContainerConversions, IntListsTruncateTowardZeroAndSaturate) {
  // Converting an out-of-range double or NaN to int with a plain cast is undefined in C++, so
  // these inputs need explicit handling. 2147483647.9 still truncates to INT_MAX, 3e9 is clamped
  // to it, and NaN maps to INT_MIN.
  const Vector_d v{1.9, -1.9, 0.5, -0.5, 2147483647.9, 3e9, -3e9, kNaN};
  const std::vector<int> expected{1, -1, 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  EXPECT_EQ(vornaMatrix::StdIntVecFromDVector(v), expected);
  EXPECT_TRUE(vornaMatrix::StdIntVecFromDVector(Vector_d{}).empty());
}

TEST(ContainerConversions, StdInsertShiftsTheTailUp) {
  struct Case {
    Vector_d v;
    int pos;
    std::vector<double> expected;
  };
  // A position past the end appends without filling the gap: 7 on three elements gives {1, 2, 3,
  // 9}.
  const Case cases[] = {
      {{1, 2, 3}, 0, {9, 1, 2, 3}},
      {{1, 2, 3}, 1, {1, 9, 2, 3}},
      {{1, 2, 3}, 2, {1, 2, 9, 3}},
      {{1, 2, 3}, 3, {1, 2, 3, 9}},
      {{1, 2, 3}, 7, {1, 2, 3, 9}},
      {{1, 2, 3}, INT_MAX, {1, 2, 3, 9}},
      {{}, 0, {9}},
      {{}, 4, {9}},
  };
  for (const Case& c : cases) {
    // StdInsert changes its argument in place, so each row works on a copy of the constant table
    // entry.
    Vector_d v = c.v;
    vornaMatrix::StdInsert(v, c.pos, 9.0);
    EXPECT_EQ(elems(v), c.expected) << "pos " << c.pos;
  }
  for (const int pos : {-1, INT_MIN}) {
    Vector_d v{1, 2};
    vornaTest::expectIndexOutOfBounds([&] { vornaMatrix::StdInsert(v, pos, 9.0); });
    // A failed call is not rolled back, so a caller that catches the error holds a vector one
    // element longer than before.
    EXPECT_EQ(elems(v), (std::vector<double>{1, 2, 9})) << "grown by x before the failure";
  }
}
