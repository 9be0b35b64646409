#pragma once
// Stateless conversions the whole program shares: texts, text lists, numeric vectors and
// matrices, digit codes and data-file paths. They carry the program's text conventions:
// coefficient vectors as blank-separated numbers in exponent form, matrices in text lists as
// counts then values column by column, comma-separated dialog fields, "INVALID" for a text setting
// never set, and the naming of filtered and numbered data files. Numeric vectors refuse a word
// that is no number; the other readers read it as 0.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <limits>
#include <vector>

// The value of a number that is missing or undefined.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Six significant digits ('g'), the program's plain number text.
inline QString sixDigits(double value) { return QString::number(value, 'g', 6); }
// The shortest text that reads back as the very same number: for every number written to a
// file the program reads again.
inline QString shortestDigits(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
QString shortestDigits(float value);

// One entry of a data set's load vector as the workspace keeps it: a leading index, a 16-bit
// field and a second index.
struct LoadRecord {
  std::int32_t index = 0;
  std::int16_t flag = 0;
  std::int32_t second = -1;
};

// Returns the last component of path (empty when path ends in a separator); path keeps, and folder
// receives, everything before it (ending in the separator where there was one).
QString splitFilePath(QString& folder, QString& path);
// "st", "nd", "rd" or "th" for n, with 11th, 12th and 13th (and 111th ...) as English has them.
QString ordinalSuffix(int n);
// The elements in exponent form with 30 digits after the point, separated by one blank.
QString vectorToString(const Vector_d& v);
// Reads blank, tab or line separated numbers (as the study keeps coefficients and edges). A text
// with a word that is no number holds no numbers: empty, and `bad` (when given) gets the first
// such word.
Vector_d stringToVector(QString text, QString* bad = nullptr);
Vector_d stringListToVector(const QStringList& list, QString* bad = nullptr);
// Splits at every comma and trims each field; separator must be "," (anything else is a
// programming error: fatal message "StringToStringList with unsupported field separator!").
QStringList StringToStringList(QString text, const QString& separator);
// Joined with " " for separator " ", with ", " for ","; any other separator gives an empty text.
QString StringListToString(const QStringList& list, const QString& separator);
QStringList toQStringList(const std::vector<vornaIo::vornaString>& list);
QStringList toQStringList(const std::vector<int>& list);
QStringList firstMembersToStringList(const std::vector<LoadRecord>& records);
std::vector<int> stringListToIntVector(const QStringList& list);
std::vector<LoadRecord> stringListToLoadRecords(const QStringList& list);
// Rows, columns, then every element column by column ('g', 6 digits).
QStringList matrixToStringList(const arma::Mat<double>& m);
arma::Mat<double> stringListToMatrix(const QStringList& list);
// Empty for "INVALID" (blanks around it allowed, case-sensitive); else the text unchanged.
QString invalidToEmpty(QString text);
// "0" prefixed until the text has width characters.
QString zeroPadded(QString text, int width);

// Digit codes of small integers (factor levels): 1, 2, 3 <-> 123 and 1, 2, 5 <-> 12.5.
double digitsToInteger(const Vector_d& digits);
double digitsToDecimal(const Vector_d& digits);
Vector_d numberToDigits(double x);
Vector_d numberToDigitsWithDecimal(double x);

// The data file's path without its filter markers (".fl", ".fh", ".fsb", ".fpb") and, unless
// keepNumber, without the three-digit number before its extension: subject.001.fl30.RAW ->
// subject.RAW.
QString baseDataFileName(const QString& path, bool keepNumber);
