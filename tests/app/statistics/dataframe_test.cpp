// The data table reader of the in-program graphs: words numbered per column, numbers in C
// notation, "NA" missing, the text stream's word splitting, ragged lines and a missing file.
#include "statistics/dataframe.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVornaDataProcessing::DataFrame;
using QVornaDataProcessing::readDataFrame;

DataFrame readFrameText(const std::string& name, const std::string& text, bool* ok = nullptr) {
  const auto path = vornaTest::scratchFile("dataframe", name);
  vornaTest::writeBytes(path, text);
  DataFrame frame;
  QString error;
  const bool read = readDataFrame(&frame, &error, QString::fromStdString(path.string()));
  if (ok)
    *ok = read;
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  return frame;
}

// Every cell, NaN compared as NaN.
void expectFrameValues(const DataFrame& frame, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(frame.values.n_rows, rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(frame.values.n_cols, rows[r].size()) << "row " << r;
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_TRUE(vornaTest::nearRel(frame.values(r, c), rows[r][c], 0.0))
          << "(" << r << ", " << c << ") = " << frame.values(r, c);
  }
}

TEST(DataFrame, WordsBecomeLevelsPerColumnAndNumbersStay) {
  bool ok = false;
  const DataFrame frame = readFrameText("example.txt",
                                        "file subject interval dv\n"
                                        "a.at 1 1 2.5\n"
                                        "b.at\t2 1 3.0\r\n"
                                        "a.at 1 2 4.5\n",
                                        &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(frame.columnNames, QStringList({"file", "subject", "interval", "dv"}));
  EXPECT_EQ(frame.columnLevels,
            QList<QStringList>({{"a.at", "b.at"}, QStringList(), QStringList(), QStringList()}));
  expectFrameValues(frame, {{1, 1, 1, 2.5}, {2, 2, 1, 3.0}, {1, 1, 2, 4.5}});
}

TEST(DataFrame, TokenRules) {
  // Tabs and blanks alike, runs as one; 1e3 a number, "1,5" a word; the same word numbered
  // independently per column; letter case matters; NA missing and no level.
  const double nan = std::nan("");
  const DataFrame frame = readFrameText("tokens.txt", "x  y\tz\n"
                                                      "1e3\t\t1,5 Left\n"
                                                      "  left Left NA\n"
                                                      "NA left Left\n");
  EXPECT_EQ(frame.columnLevels, QList<QStringList>({{"left"}, {"1,5", "Left", "left"}, {"Left"}}));
  expectFrameValues(frame, {{1000, 1, 1}, {1, 2, nan}, {nan, 3, 1}});
}

TEST(DataFrame, TrailingWhitespaceGivesOneEmptyWord) {
  const DataFrame frame = readFrameText("trailing.txt", "a b\t\n1 2\t\n3 4 5\n");
  EXPECT_EQ(frame.columnNames, QStringList({"a", "b", ""}));
  ASSERT_EQ(frame.columnLevels.size(), 3);
  EXPECT_EQ(frame.columnLevels[2], QStringList({""}));
  // The first data line fixes three columns; the longer line is cut.
  expectFrameValues(frame, {{1, 2, 1}, {3, 4, 5}});
}

TEST(DataFrame, RaggedLinesAndBlankLines) {
  const double nan = std::nan("");
  const DataFrame frame = readFrameText("ragged.txt", "a b c\n1 2 3\n4\n\n5 6 7 8 w\n");
  EXPECT_EQ(frame.columnLevels.size(), 3);
  expectFrameValues(frame, {{1, 2, 3}, {4, nan, nan}, {nan, nan, nan}, {5, 6, 7}});
}

TEST(DataFrame, WithoutDataLinesHasNoColumns) {
  for (const std::string text : {"", "a b c\n"}) {
    const DataFrame frame = readFrameText("header.txt", text);
    EXPECT_EQ(frame.values.n_rows, 0u);
    EXPECT_EQ(frame.values.n_cols, 0u);
  }
}

TEST(DataFrame, MissingFileLeavesTheFrame) {
  DataFrame frame;
  frame.columnNames = {"kept"};
  frame.values = arma::mat(1, 1, arma::fill::value(7.0));
  QString error;
  EXPECT_FALSE(readDataFrame(
      &frame, &error,
      QString::fromStdString(vornaTest::scratchFile("dataframe", "absent.txt").string())));
  EXPECT_EQ(error, QStringLiteral("file could not be opened for reading!"));
  EXPECT_EQ(frame.columnNames, QStringList({"kept"}));
  EXPECT_EQ(frame.values(0, 0), 7.0);
}

} // namespace
