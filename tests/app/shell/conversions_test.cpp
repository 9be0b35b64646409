// Text, number, list and path conversions, with the worked examples of their conventions.
#include "shell/conversions.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds literal inputs to the conversions and compares the results exactly, mostly from tables of
// cases that name the failing input. Vectors pass through values() before comparison, and expected
// string lists are built with list(). Opposite conversions are also chained, vector to text and
// back or matrix to list and back, with a tolerance of 0.0, so one lost digit fails. Several tests
// pin down how bad input is answered, which differs between functions: an empty result, a 0 in
// place, or an abort.
struct ExponentCase {
  double value;
  const char* text;
};
#include "conversions_fixtures.inc"

// Armadillo's == on two vectors compares element by element and yields no single bool, so the
// results are copied into a std::vector that EXPECT_EQ can compare and print.
std::vector<double> values(const Vector_d& v) {
  return arma::conv_to<std::vector<double>>::from(v);
}

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items)
    out << QString::fromUtf8(s);
  return out;
}

// Each value is first written as a one-element vector, which checks its digits alone; then all go
// into one vector, which checks the separators and the way back.
TEST(Conversions, CoefficientTextMatchesPythonsThirtyDigitExponentForm) {
  for (const ExponentCase& c : kExponentCases)
    EXPECT_EQ(vectorToString(Vector_d{c.value}).toStdString(), c.text);
  Vector_d all(std::size(kExponentCases));
  for (std::size_t i = 0; i < std::size(kExponentCases); ++i)
    all(i) = kExponentCases[i].value;
  const QString text = vectorToString(all);
  EXPECT_FALSE(text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')));
  // The text reads back exactly, every digit of every double included.
  EXPECT_TRUE(arma::approx_equal(stringToVector(text), all, "absdiff", 0.0));
  EXPECT_TRUE(vectorToString(Vector_d()).isEmpty());
  // Any run of blanks, tabs and line breaks is one separator, and those at the ends make no
  // fields; "-0.5e1" reads as -5.
  EXPECT_EQ(values(stringToVector(QStringLiteral("  1\t2  -0.5e1\n3.5 "))),
            (std::vector<double>{1, 2, -5, 3.5}));
  EXPECT_TRUE(stringToVector(QStringLiteral(" \t ")).is_empty());
}

// A word that is no number is no 0: the text gives no numbers at all and names its first bad
// word, whichever place it holds; a text of numbers names none.
TEST(Conversions, NumberTextsWithAWordThatIsNoNumberGiveNone) {
  // A number must fill its whole word: "1.2x" is not read as 1.2. "1e999" is beyond the range of a
  // double and is refused like "nan" and "inf", so no non-finite value gets in.
  const struct {
    const char* text;
    const char* bad;
  } cases[] = {{"  1\t2  x\n3.5 ", "x"},   {"1.2x 1", "1.2x"}, {"1 0,5", "0,5"},
               {"nan 1", "nan"},           {"1 inf", "inf"},   {"1e999", "1e999"},
               {"1 2 INVALID", "INVALID"}, {"0x10", "0x10"},   {"1 - 2", "-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The marker text shows that the call itself wrote the bad word.
    QString bad = QStringLiteral("unchanged");
    EXPECT_TRUE(stringToVector(QString::fromLatin1(c.text), &bad).is_empty());
    EXPECT_EQ(bad, QLatin1String(c.bad));
    bad = QStringLiteral("unchanged");
    // Only the empty result is checked for the list form: splitting at single blanks leaves pieces
    // such as "1\t2" whole, so the word it names can differ from the one above.
    EXPECT_TRUE(
        stringListToVector(QString::fromLatin1(c.text).split(QLatin1Char(' ')), &bad).is_empty());
  }
  QString bad;
  EXPECT_EQ(values(stringToVector(QStringLiteral("+1 -2 3e-2"), &bad)),
            (std::vector<double>{1, -2, 0.03}));
  EXPECT_TRUE(bad.isEmpty());
}

TEST(Conversions, CommaListsSplitAtEveryCommaAndTrimFields) {
  // An empty text has no fields, but a text of blanks has one, which trims to an empty string. A
  // trailing comma opens a last, empty field.
  const struct {
    const char* text;
    QStringList expected;
  } cases[] = {
      {"", {}},
      {"a,,b", list({"a", "", "b"})},
      {"a,", list({"a", ""})},
      {"   ", list({""})},
      {"a , b", list({"a", "b"})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringToStringList(QString::fromUtf8(c.text), QStringLiteral(",")), c.expected)
        << c.text;
  // Joining with a comma adds a blank after it, which the trimming in StringToStringList takes off
  // again; joining with a blank adds nothing.
  EXPECT_EQ(StringListToString(list({"a", "b"}), QStringLiteral(",")), QStringLiteral("a, b"));
  EXPECT_EQ(StringListToString(list({"a", "b"}), QStringLiteral(" ")), QStringLiteral("a b"));
  // An unsupported separator gives an empty text when joining, whereas splitting with one ends the
  // program, as the death test below expects.
  EXPECT_TRUE(StringListToString(list({"a", "b"}), QStringLiteral(";")).isEmpty());
  EXPECT_TRUE(StringListToString({}, QStringLiteral(",")).isEmpty());
}

TEST(ConversionsDeathTest, OtherSeparatorsAreProgrammingErrors) {
  EXPECT_DEATH(StringToStringList(QStringLiteral("a;b"), QStringLiteral(";")),
               "StringToStringList with unsupported field separator!");
}

TEST(Conversions, IntegerListsMatricesAndSmallTexts) {
  // Unlike stringToVector, a bad entry here does not empty the result: "x" and the too large
  // 99999999999 each become 0 and keep their place, so positions still match the input list.
  EXPECT_EQ(stringListToIntVector(list({"3", "x", "99999999999"})), (std::vector<int>{3, 0, 0}));
  EXPECT_TRUE(stringListToIntVector({}).empty());
  EXPECT_EQ(toQStringList(std::vector<int>{3, -7}), list({"3", "-7"}));
  // Only the index comes from the text; the flag and the second member get the fixed values 0 and
  // -1.
  const std::vector<LoadRecord> records = stringListToLoadRecords(list({"4"}));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].index, 4);
  EXPECT_EQ(records[0].flag, 0);
  EXPECT_EQ(records[0].second, -1);
  EXPECT_EQ(firstMembersToStringList(records), list({"4"}));
  EXPECT_EQ(toQStringList(std::vector<vornaIo::vornaString>{vornaIo::vornaString("Cz")}),
            list({"Cz"}));

  const arma::Mat<double> m{{1.0, 2.5, 1.0 / 3.0}, {-4.0, 1e-7, 123456789.0}};
  const QStringList text = matrixToStringList(m);
  // The list starts with the row and column counts, then holds the values column by column: 2, 3,
  // then 1 and -4 from the first column. Written row by row, the fourth entry would be 2.5.
  EXPECT_EQ(text.mid(0, 4), list({"2", "3", "1", "-4"}));
  // The very doubles come back: the list is written with the shortest exact digits.
  EXPECT_TRUE(arma::approx_equal(stringListToMatrix(text), m, "absdiff", 0.0));
  EXPECT_EQ(stringListToMatrix(list({"3", "0"})).n_rows, 3u);
  EXPECT_EQ(stringListToMatrix(list({"3", "0"})).n_cols, 0u);
  // The column count does not fit a 32-bit int, and the matrix comes back with no columns.
  EXPECT_EQ(stringListToMatrix(list({"3", "99999999999", "1"})).n_cols, 0u);

  // The word is recognised with blanks around it but only in capitals; any other text comes back
  // unchanged, its own blanks included.
  EXPECT_TRUE(invalidToEmpty(QStringLiteral("  INVALID ")).isEmpty());
  EXPECT_EQ(invalidToEmpty(QStringLiteral("invalid")), QStringLiteral("invalid"));
  EXPECT_EQ(invalidToEmpty(QStringLiteral(" x ")), QStringLiteral(" x "));
  EXPECT_EQ(zeroPadded(QStringLiteral("7"), 3), QStringLiteral("007"));
  // The width is a minimum, so a longer text is never cut.
  EXPECT_EQ(zeroPadded(QStringLiteral("1234"), 3), QStringLiteral("1234"));
  EXPECT_EQ(zeroPadded(QStringLiteral("7"), 0), QStringLiteral("7"));
}

TEST(Conversions, OrdinalSuffixesAsEnglishWritesThem) {
  // The last digit decides, except that 11, 12 and 13 take "th", also as the last two digits of a
  // larger number: 21 gives "st" but 111 gives "th". Zero and -1 take "th" too.
  const struct {
    int n;
    const char* suffix;
  } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},  {4, "th"},  {11, "th"},
               {12, "th"},  {13, "th"},  {21, "st"}, {22, "nd"}, {23, "rd"},
               {111, "th"}, {112, "th"}, {0, "th"},  {-1, "th"}};
  for (const auto& c : cases)
    EXPECT_EQ(ordinalSuffix(c.n).toStdString(), c.suffix) << c.n;
}

TEST(Conversions, DigitCodes) {
  EXPECT_EQ(digitsToInteger(Vector_d{1, 2, 3}), 123.0);
  // A negative digit or too many digits (eleven here) give 0 instead of a wrong number.
  EXPECT_EQ(digitsToInteger(Vector_d{1, -2}), 0.0);
  EXPECT_EQ(digitsToInteger(Vector_d(11, arma::fill::value(9.0))), 0.0);
  // The last element is the tenths digit and those before it form the whole part: 1, 2, 5 is 12 +
  // 0.5, and a lone 5 is 0.5.
  EXPECT_EQ(digitsToDecimal(Vector_d{1, 2, 5}), 12.5);
  EXPECT_EQ(digitsToDecimal(Vector_d{5}), 0.5);
  EXPECT_EQ(values(numberToDigits(123)), (std::vector<double>{1, 2, 3}));
  // The decimal point takes a place of its own as a 0, so 12.5 gives four elements.
  EXPECT_EQ(values(numberToDigits(12.5)), (std::vector<double>{1, 2, 0, 5}));
  // Seven levels stay seven digits (not 1.23457e+06).
  EXPECT_EQ(values(numberToDigits(1234567)), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
  // Here the point takes no place and the whole fraction is one last element: 12.25 ends in 25,
  // and 12 ends in 0.
  EXPECT_EQ(values(numberToDigitsWithDecimal(12.5)), (std::vector<double>{1, 2, 5}));
  EXPECT_EQ(values(numberToDigitsWithDecimal(12.25)), (std::vector<double>{1, 2, 25}));
  EXPECT_EQ(values(numberToDigitsWithDecimal(12)), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(digitsToInteger(numberToDigits(1234567)), 1234567.0);
}

TEST(Conversions, FilePathsAndDataFileNames) {
  // The cut is at the last slash, and the folder keeps that slash. In the third case the file name
  // also occurs inside the folder name, so searching for the name from the left would cut too
  // early.
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } splits[] = {
      {"file.txt", "file.txt", ""},
      {"/data/study/", "", "/data/study/"},
      {"/data/a.txt.d/a.txt", "a.txt", "/data/a.txt.d/"},
  };
  for (const auto& c : splits) {
    QString folder = QStringLiteral("unchanged?");
    QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(splitFilePath(folder, path).toStdString(), c.name) << c.path;
    EXPECT_EQ(folder.toStdString(), c.folder) << c.path;
    // The path argument is an output as well: it is left holding the folder only.
    EXPECT_EQ(path.toStdString(), c.folder) << c.path;
  }
  // Tags before the extension are dropped in any number and order, including values with a point
  // of their own such as "fh0.5", so the name cannot simply be split at its points. The flag
  // decides only whether a number part such as "001" stays.
  const struct {
    const char* path;
    bool keepNumber;
    const char* base;
  } names[] = {
      {"/s/subject.fl30.fh0.5.RAW", false, "/s/subject.RAW"},
      {"/s/subject.001.RAW", false, "/s/subject.RAW"},
      {"/s/subject.001.RAW", true, "/s/subject.001.RAW"},
      {"/s/subject.001.fl30.RAW", false, "/s/subject.RAW"},
      {"/s/subject.001.fl30.RAW", true, "/s/subject.001.RAW"},
      {"/s/subject.fh1.fl30.RAW", true, "/s/subject.RAW"},
      {"/s/subject.001.fpb0.1t45.fsb49t51.RAW", false, "/s/subject.RAW"},
      {"/s/subject.001.fpb0.1t45.RAW", true, "/s/subject.001.RAW"},
      {"/s/subject.RAW", false, "/s/subject.RAW"},
      {"a.RAW", false, "a.RAW"},
  };
  for (const auto& c : names)
    EXPECT_EQ(baseDataFileName(QString::fromUtf8(c.path), c.keepNumber).toStdString(), c.base)
        << c.path << " keep " << c.keepNumber;
}

} // namespace
