// The debug-stream printers: the texts of the worked examples, shortening at its bounds, empty
// containers and the stream mode each printer leaves.
#include "shell/qdebugprinters.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

namespace {

// What one debug message holds after the printer and a trailing marker item.
template <class T> std::string printed(const T& value) {
  // The marker makes the end of the printer's text visible: a vector ends in ") |", with a blank,
  // a sparse matrix in a line end and "|", without one.
  QString text;
  {
    QDebug d(&text);
    d << value << "|";
  }
  // The marker's own trailing blank (space mode) is not the printer's.
  if (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  return text.toStdString();
}

// Values equal their indexes, so the printed text shows which elements were kept. n must be at
// least 1: regspace from 0 to -1 counts down and gives two values, not none.
arma::Col<double> ramp(int n) { return arma::regspace<arma::Col<double>>(0, n - 1); }

// Both ends are included: listOf(41, 50) gives ten numbers. With from above to the text is empty.
std::string listOf(int from, int to) {
  std::string parts;
  for (int i = from; i <= to; ++i)
    parts += (i == from ? "" : ", ") + std::to_string(i);
  return parts;
}

} // namespace

TEST(DebugPrinters, VectorsShowTheirValuesAndShortenAboveFifty) {
  EXPECT_EQ(printed(arma::Col<double>{1, 2, 3}), "Vector_d [3] = ( 1, 2, 3 ) |");
  EXPECT_EQ(printed(arma::Col<double>()), "Vector_d [0] = (  ) |");
  EXPECT_EQ(printed(ramp(50)), "Vector_d [50] = ( " + listOf(0, 49) + " ) |");
  // A shortened vector keeps its first eleven and last ten values. At 51 the values 11 to 40 are
  // left out, at 60 the values 11 to 49.
  EXPECT_EQ(printed(ramp(51)),
            "Vector_d [51] = ( " + listOf(0, 10) + ",  ... " + listOf(41, 50) + " ) |");
  EXPECT_EQ(printed(ramp(60)),
            "Vector_d [60] = ( " + listOf(0, 10) + ",  ... " + listOf(50, 59) + " ) |");
  // Six significant digits, as any fresh debug message writes a double.
  EXPECT_EQ(printed(arma::Col<double>{1.0 / 3.0}), "Vector_d [1] = ( 0.333333 ) |");
}

TEST(DebugPrinters, DenseMatricesShortenRowsAndColumnsAboveTen) {
  const arma::Mat<double> m23 = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(printed(m23), "Matrix_d [2, 3] = \n0 ( 1, 2, 3 ) \n1 ( 4, 5, 6 ) |");
  EXPECT_EQ(printed(arma::Mat<double>()), "Matrix_d [0, 0] empty \n |");
  // With rows but no columns the title says empty and each row is still printed, with nothing in
  // its parentheses.
  EXPECT_EQ(printed(arma::Mat<double>(2, 0)), "Matrix_d [2, 0] empty \n0 (  ) \n1 (  ) |");

  // Each value tells its place, 100 times the row plus the column: 910 is row 9, column 10.
  const auto grid = [](arma::uword r, arma::uword c) {
    arma::Mat<double> m(r, c);
    for (arma::uword i = 0; i < r; ++i)
      for (arma::uword j = 0; j < c; ++j)
        m(i, j) = static_cast<double>(100 * i + j);
    return m;
  };
  // Ten is the last size printed in full, for rows and for columns.
  const std::string ten = printed(grid(10, 10));
  EXPECT_EQ(ten.find("..."), std::string::npos);
  EXPECT_NE(ten.find("9 ( 900, 901, 902, 903, 904, 905, 906, 907, 908, 909 )"), std::string::npos);
  // Above ten, the first three and the last two remain, so of eleven the indexes 3 to 8 are left
  // out.
  EXPECT_EQ(printed(grid(11, 11)), "Matrix_d [11, 11] = \n"
                                   "0 ( 0, 1, 2,  ... 9, 10 ) \n"
                                   "1 ( 100, 101, 102,  ... 109, 110 ) \n"
                                   "2 ( 200, 201, 202,  ... 209, 210 ) \n"
                                   "\n ... \n"
                                   "9 ( 900, 901, 902,  ... 909, 910 ) \n"
                                   "10 ( 1000, 1001, 1002,  ... 1009, 1010 ) |");
  // Rows and columns are shortened independently: here twelve rows are cut while the three columns
  // stay whole, and the wide matrix below shows the reverse.
  const std::string tall = printed(grid(12, 3));
  EXPECT_NE(
      tall.find("2 ( 200, 201, 202 ) \n\n ... \n10 ( 1000, 1001, 1002 ) \n11 ( 1100, 1101, 1102 )"),
      std::string::npos);
  const std::string wide = printed(grid(3, 12));
  EXPECT_EQ(
      wide,
      "Matrix_d [3, 12] = \n0 ( 0, 1, 2,  ... 10, 11 ) \n1 ( 100, 101, 102,  ... 110, 111 ) \n"
      "2 ( 200, 201, 202,  ... 210, 211 ) |");
}

// The title is the same for both element types, so the printed text does not tell a mask from a
// matrix of doubles.
TEST(DebugPrinters, MaskMatricesUseTheDoubleMatrixTitle) {
  const arma::Mat<unsigned long long> mask = {{0, 1}, {1, 0}};
  EXPECT_EQ(printed(mask), "Matrix_d [2, 2] = \n0 ( 0, 1 ) \n1 ( 1, 0 ) |");
}

TEST(DebugPrinters, IntegerListsSparseMatricesAndIntervals) {
  EXPECT_EQ(printed(std::vector<int>{3, -4}), "std::vector<int> [2] = (3, -4) |");
  EXPECT_EQ(printed(std::vector<int>()), "std::vector<int> [0] = () |");

  // The elements are set in another order than they are printed, so the expected text proves that
  // the order comes from the positions and not from the insertions. Elements never set are not
  // printed.
  arma::SpMat<double> sparse(3, 3);
  sparse(2, 0) = 1.5;
  sparse(0, 1) = -2;
  sparse(1, 0) = 4;
  // Column by column, rows ascending; no blank after the last line.
  EXPECT_EQ(printed(sparse), "SparseMatrix_d = \n( 1 , 0 ): 4\n( 2 , 0 ): 1.5\n( 0 , 1 ): -2\n|");
  // Without a stored element only the title remains, and unlike the dense title it gives no size.
  EXPECT_EQ(printed(arma::SpMat<double>(2, 2)), "SparseMatrix_d = \n|");

  std::vector<vornaData::vornaNamedIntervalF> intervals(2);
  intervals[0].conditionCode = 3;
  intervals[0].start = 0.5;
  intervals[0].end = 1.25;
  intervals[1].conditionCode = -1;
  intervals[1].start = 2;
  intervals[1].end = 3;
  // The text starts with a line end, so the list begins on a new line even after other output.
  // Each interval shows its condition code, start and end.
  EXPECT_EQ(printed(intervals), "\nstd::vector<vornaData::vornaNamedIntervalF> [2] = \n"
                                "( 3 , 0.5 , 1.25 ) \n( -1 , 2 , 3 ) \n |");
  EXPECT_EQ(printed(std::vector<vornaData::vornaNamedIntervalF>()),
            "\nstd::vector<vornaData::vornaNamedIntervalF> [0] = \n |");
}

TEST(DebugPrinters, StreamEndsInSpaceModeWhateverTheCallerSet) {
  QString text;
  {
    QDebug d(&text);
    // The caller's nospace holds up to the printer, so "a" touches the title; "b" and "c" then get
    // blanks. A caller who wants no blanks after a printed value must ask again. The text is
    // compared directly, so the last blank is still there.
    d.nospace() << "a" << arma::Col<double>{1} << "b"
                << "c";
  }
  EXPECT_EQ(text.toStdString(), "aVector_d [1] = ( 1 ) b c ");
}
