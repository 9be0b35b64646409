// Debug printing of columns, matrices and multi-dimensional arrays, with elision.
#include "core/vornadebugmatrix.h"

#include "vornatest.h"

#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <numeric>
#include <string>

using vornaIo::vornaDebug;

namespace {

using vornaTest::kNaN;

// Text the debug stream wrote for `value`; nothing may go to standard error.
template <class T> std::string printed(const T& value) {
  // Standard error is watched from before the debug capture starts until after it has ended, so
  // text that slips out while either is set up or torn down is seen too. The inner block ends the
  // capture; its text is copied before that. The check is EXPECT, since ASSERT cannot be used in a
  // function that returns a value.
  testing::internal::CaptureStderr();
  std::string text;
  {
    vornaSys::DebugCapture capture;
    vornaDebug() << value;
    text = capture.text();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return text;
}

// The search resumes one character after the last match, so overlapping matches count: "77" is
// found twice in "777". Callers pick parts that the header cannot contain.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// "+i.0000"
std::string num(int i) {
  // The longest int takes 11 characters with its sign, plus five for ".0000" and the terminator,
  // so 17 of the 32 bytes suffice. Zero also gets a sign: "+0.0000".
  char text[32];
  std::snprintf(text, sizeof text, "%+d.0000", i);
  return text;
}

// Column 0, 1, 2, ... of n elements.
Vector_d rampColumn(int n) { return arma::regspace(0.0, n - 1.0); }

// Values run through memory from 1, and in Fortran order the first index moves fastest. Element
// [i][j][k] is therefore 1 + i + e1 * (j + e2 * k); with extents 11, 5, 3 element [2][1][0] is 1 +
// 2 + 11 = 14.
Matrix3d_d ramp3(long e1, long e2, long e3) {
  Matrix3d_d a(boost::extents[e1][e2][e3], boost::fortran_storage_order());
  std::iota(a.data(), a.data() + a.num_elements(), 1.0);
  return a;
}

} // namespace

// Whole strings are compared, since spacing and separators differ by element type and are part of
// what is fixed here. Int and mask columns also carry the header "Vector_d", and an empty column
// says "(empty)" only for double and complex.
TEST(vornaDebugMatrix, ColumnsPrintHeaderElementsAndFrame) {
  struct Case {
    const char* name;
    std::string text, expected;
  };
  // A complex element puts "+" before a positive imaginary part that already has its sign, hence
  // "++2.0000i", while a negative one shows a single "-". A NaN in either half turns the whole
  // element into one NaN.
  const Case cases[] = {
      {"double", printed(Vector_d{1, kNaN, 3}), "Vector_d [3] =  ( +1.0000, NaN, +3.0000 )\n"},
      {"double empty", printed(Vector_d()), "Vector_d (empty)\n "},
      {"complex", printed(Vector_c{{1, 2}, {kNaN, 0}, {0, kNaN}, {-1, -0.5}}),
       "Vector_c [4] =  ( +1.0000 ++2.0000i , NaN, NaN, -1.0000 -0.5000i  )\n"},
      {"complex empty", printed(Vector_c()), "Vector_c (empty)\n "},
      {"int", printed(Vector_i{1, -2, 3}), "Vector_d [3] =  ( 1,-2,3 )\n"},
      {"int empty", printed(Vector_i()), "Vector_d [0] =  (  )\n"},
      // Mask elements print their low 32 bits as a signed int.
      {"mask", printed(Vector_b{1, 0, 0xFFFFFFFFull, 0x100000002ull}),
       "Vector_d [4] =  ( 1,0,-1,2 )\n"},
      {"mask empty", printed(Vector_b()), "Vector_d [0] =  (  )\n"},
      {"float", printed(Vector_f{1.5f, -2.0f}), "Vector_f [2] =  ( +1.5000,-2.0000)\n"},
      {"float empty", printed(Vector_f()), "Vector_f [0] =  ( )\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(vornaDebugMatrix, LongColumnsBreakLinesOrShowOnlyTheirEnds) {
  // 22 elements: a line end after the 21st element's separator.
  std::string expected = "Vector_d [22] =  ( ";
  // Index 20 is the 21st element: its separator comes first and the line end after it, giving
  // "+20.0000, \n+21.0000". The last element gets no separator.
  for (int i = 0; i < 22; ++i)
    expected += num(i) + (i < 21 ? ", " : "") + (i == 20 ? "\n" : "");
  EXPECT_EQ(printed(rampColumn(22)), expected + " )\n");

  // 50 elements are all shown; 51 show the first and last six.
  EXPECT_EQ(count(printed(rampColumn(50)), ".0000"), 50u);
  // With 51 elements the tail starts at 51 - 6 = 45, so 6 to 44 are replaced by the gap.
  EXPECT_EQ(printed(rampColumn(51)),
            "Vector_d [51] =  ( +0.0000, +1.0000, +2.0000, +3.0000, +4.0000, +5.0000,   ...  "
            "+45.0000, +46.0000, +47.0000, +48.0000, +49.0000, +50.0000 )\n");

  // Masks shorten above 30 elements, with their own gap.
  Vector_b mask(31);
  // Each element holds its own index, so the printed numbers show which positions were kept: 0 to
  // 5 and 25 to 30.
  for (arma::uword i = 0; i < mask.n_elem; ++i)
    mask[i] = i;
  EXPECT_EQ(printed(mask), "Vector_d [31] =  ( 0,1,2,3,4,5,    ...    25,26,27,28,29,30 )\n");
  EXPECT_EQ(count(printed(Vector_b(30, arma::fill::ones)), "1"), 30u); // "[30]" holds no 1

  // Int columns never shorten and break after every 201 elements.
  const std::string ints = printed(Vector_i(202, arma::fill::value(7)));
  EXPECT_EQ(count(ints, "7"), 202u);
  // The first "7,7" is where the elements start. Each element and its comma take two characters,
  // so the 201st element is at offset 400, its comma at 401 and the line end at 402. The second
  // line end closes the column.
  EXPECT_EQ(ints.find('\n'), ints.find("7,7", 0) + 2 * 200 + 2);
  EXPECT_EQ(count(ints, "\n"), 2u);

  // Complex columns shorten like double ones.
  EXPECT_EQ(count(printed(Vector_c(60, arma::fill::zeros)), "i "), 12u);
}

TEST(vornaDebugMatrix, MatricesPrintRowByRowWithTheirRowEnds) {
  struct Case {
    const char* name;
    std::string text, expected;
  };
  // Above ten rows or columns, the first three and the last two remain: 12 x 1 hides rows 3 to 9.
  // The reshape fills column by column, which is why row 0 of the 2 x 12 case holds the even
  // numbers. The last row closes differently from the others, and a matrix with just one zero
  // extent prints a bare line end instead of "(empty)".
  const Case cases[] = {
      {"2 x 2", printed(Matrix_d{{1, 2}, {3, 4}}),
       "0 ( +1.0000, +2.0000  ) \n1 ( +3.0000, +4.0000  )\n"},
      {"empty", printed(Matrix_d()), "Matrix_d (empty) \n"},
      {"no rows", printed(Matrix_d(0, 3)), "\n"},
      {"no columns", printed(Matrix_d(2, 0)), "\n"},
      {"12 x 1", printed(Matrix_d(rampColumn(12))),
       "0 ( +0.0000 ) \n1 ( +1.0000 ) \n2 ( +2.0000 ) \n\n ... \n10 ( +10.0000 ) \n"
       "11 ( +11.0000  )\n"},
      {"2 x 12", printed(Matrix_d(arma::reshape(rampColumn(24), 2, 12))),
       "0 ( +0.0000, +2.0000, +4.0000,  ... +20.0000, +22.0000 ) \n"
       "1 ( +1.0000, +3.0000, +5.0000,  ... +21.0000, +23.0000  )\n"},
      {"float", printed(Matrix_f{{1, std::numeric_limits<float>::quiet_NaN()}, {3, 4}}),
       "Matrix_f [2, 2] = \n0 ( +1.0000, NaN ) \n1 ( +3.0000, +4.0000 )\n"},
      {"float empty", printed(Matrix_f()), "Matrix_f [0, 0] = \n\n"},
      {"complex", printed(Matrix_c{{{1, 2}, {0, 0}}, {{3, -1}, {-2, 0.5}}}),
       "Matrix_c [2, 2] = \n0 ( +1.0000 ++2.0000i , +0.0000 +0.0000i  ) \n"
       "1 ( +3.0000 -1.0000i , -2.0000 ++0.5000i )"},
      {"complex empty", printed(Matrix_c()), "Matrix_c (empty) \n"},
      {"complex number", printed(std::complex<double>(1, 2)), "+1.0000 ++2.0000i "},
      {"complex number, negative imaginary", printed(std::complex<double>(1, -2)),
       "+1.0000 -2.0000i "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, c.expected) << c.name;

  // Both extents above 10: the first three and last two rows and columns.
  const std::string big = printed(Matrix_d(13, 11, arma::fill::zeros));
  // Each printed row opens with " ( " once, so this counts rows: three leading and two trailing.
  EXPECT_EQ(count(big, " ( "), 5u);
  EXPECT_EQ(count(big, "\n ... \n"), 1u);
  // The five shown rows have one column gap each, and the gap between rows contains the same
  // characters once more.
  EXPECT_EQ(count(big, " ... "), 5u + 1u);
  EXPECT_EQ(big.substr(big.size() - 11), "+0.0000  )\n");
}

TEST(vornaDebugMatrix, ThreeDimensionalArraysPrintPageByPage) {
  // Pages are parted by the blank lines in front of each header; just the last page ends with a
  // line end of its own.
  const std::string small = "\n\nMatrix3d(:,:,0) = \n\n0 ( +1.0000  ) \n1 ( +2.0000  )"
                            "\n\nMatrix3d(:,:,1) = \n\n0 ( +3.0000  ) \n1 ( +4.0000  )\n";
  EXPECT_EQ(printed(ramp3(2, 1, 2)), small);
  EXPECT_EQ(printed(Matrix3d_d(boost::extents[0][0][0])), "Matrix3d_d (empty) \n");

  // A view prints the elements it selects, whatever the layout of its array.
  Matrix3d_d big(boost::extents[3][2][4]);
  // The filler makes an element taken from outside the view visible in the text. This array has
  // the default C order, unlike the one from ramp3, so the same output must come from different
  // strides.
  std::fill_n(big.data(), big.num_elements(), -9.0);
  big[0][0][1] = 1;
  big[2][0][1] = 2;
  big[0][0][3] = 3;
  big[2][0][3] = 4;
  using range = boost::multi_array_types::index_range;
  // Rows 0 and 2, column 0 and pages 1 and 3 form a 2 x 1 x 2 view holding 1 to 4. The one-column
  // range keeps the view three-dimensional; a plain index would drop that dimension.
  EXPECT_EQ(printed(big[boost::indices[range(0, 3, 2)][range(0, 1)][range(1, 4, 2)]]), small);

  // Rows, columns and pages all above 10: pages 3 .. 8 become one gap each.
  const std::string cube = printed(ramp3(11, 11, 11));
  EXPECT_EQ(count(cube, "Matrix3d(:,:,"), 5u);
  for (int p : {0, 1, 2, 9, 10})
    EXPECT_NE(cube.find("Matrix3d(:,:," + std::to_string(p) + ") = "), std::string::npos) << p;
  EXPECT_EQ(count(cube, "\n ... \n"), 6u + 5u); // six pages, one row gap in each shown page

  // Pages are hidden only when rows and columns both exceed 10.
  const std::string tall = printed(ramp3(11, 5, 3));
  EXPECT_EQ(count(tall, "Matrix3d(:,:,"), 3u);
  EXPECT_EQ(count(tall, "\n ... \n"), 3u);
  // Row 2 of page 0 starts at 3 and each further column adds the 11 rows before it: 3, 14, 25.
  // Rows 3 to 8 fall into the gap.
  EXPECT_NE(tall.find("2 ( +3.0000, +14.0000, +25.0000, +36.0000, +47.0000 ) \n\n ... \n"
                      "9 ( +10.0000, +21.0000, +32.0000, +43.0000, +54.0000 ) \n"
                      "10 ( +11.0000, +22.0000, +33.0000, +44.0000, +55.0000  )"),
            std::string::npos);
}

TEST(vornaDebugMatrix, FourDimensionalArraysNumberPagesByTheirLastTwoIndices) {
  Matrix4d_d a(boost::extents[1][1][2][2], boost::fortran_storage_order());
  // The third index moves faster than the fourth, so value 2 belongs to page (1,0) and value 3 to
  // page (0,1), the order in which pages are printed.
  std::iota(a.data(), a.data() + 4, 1.0);
  EXPECT_EQ(printed(a), "\n\nMatrix4d(:,:,0,0) = \n\n0 ( +1.0000  )"
                        "\n\nMatrix4d(:,:,1,0) = \n\n0 ( +2.0000  )"
                        "\n\nMatrix4d(:,:,0,1) = \n\n0 ( +3.0000  )"
                        "\n\nMatrix4d(:,:,1,1) = \n\n0 ( +4.0000  )\n");
  EXPECT_EQ(printed(Matrix4d_d(boost::extents[0][0][0][0])), "Matrix4d_d (empty) \n");

  // 11 x 11 x 4 x 3: twelve pages, numbers 3 .. 9 hidden.
  Matrix4d_d big(boost::extents[11][11][4][3], boost::fortran_storage_order());
  std::fill_n(big.data(), big.num_elements(), 0.0);
  const std::string text = printed(big);
  EXPECT_EQ(count(text, "Matrix4d(:,:,"), 5u);
  // A page's number is its third index plus 4 times its fourth: "2,2" is 2 + 8 = 10 and "3,2" is
  // 11, the last two of twelve.
  for (const char* page : {"0,0", "1,0", "2,0", "2,2", "3,2"})
    EXPECT_NE(text.find(std::string("Matrix4d(:,:,") + page + ") = "), std::string::npos) << page;
  EXPECT_EQ(count(text, "\n ... \n"), 7u + 5u);

  // Views of one, two and four dimensions print nothing.
  using range = boost::multi_array_types::index_range;
  EXPECT_EQ(printed(big[boost::indices[range(0, 2)][range(0, 2)][range(0, 2)][range(0, 2)]]), "");
  Matrix3d_d cube = ramp3(2, 2, 2);
  // Each plain index removes a dimension, leaving a two-dimensional view here and a
  // one-dimensional one below.
  EXPECT_EQ(printed(cube[boost::indices[range(0, 2)][1][range(0, 2)]]), "");
  EXPECT_EQ(printed(cube[boost::indices[range(0, 2)][1][1]]), "");
}

TEST(vornaDebugMatrix, ColumnListsShowTheirFirstAndLastFourColumnsFromTwentyOn) {
  // A column ends its own line and the list adds another line end, so a blank line follows each
  // column.
  std::vector<Vector_d> few{Vector_d{1}, Vector_d{2}};
  EXPECT_EQ(printed(few), "std::vector<Vector_d> [2] = \nVector_d [1] =  ( +1.0000 )\n\n"
                          "Vector_d [1] =  ( +2.0000 )\n\n");
  EXPECT_EQ(printed(std::vector<Vector_d>()), "std::vector<Vector_d> [0] = \n");

  std::vector<Vector_d> many;
  for (int i = 0; i < 20; ++i)
    many.push_back(Vector_d{static_cast<double>(i)});
  std::string expected = "std::vector<Vector_d> [20] = \n";
  auto column = [](int i) { return "Vector_d [1] =  ( " + num(i) + " )\n\n"; };
  for (int i : {0, 1, 2, 3})
    expected += column(i);
  expected += "         \n    .    \n    .    \n    .    \n         \n";
  for (int i : {16, 17, 18, 19})
    expected += column(i);
  EXPECT_EQ(printed(many), expected);
  // With 19 columns nothing is hidden. The list's own header does not add to the count, since it
  // has "> " between "Vector_d" and the bracket.
  many.pop_back();
  EXPECT_EQ(count(printed(many), "Vector_d [1]"), 19u);
}
