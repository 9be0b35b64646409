// Text, number, list and path conversions shared by the whole program.
#include "shell/conversions.h"

#include "formats/headerfield.h"
#include "matrix/containerconversions.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// 'g' with 6 significant digits, except that whole numbers are written with all their digits:
// digit codes of seven or more levels (1234567) must not collapse into exponent form.
QString digitText(double x) {
  // Below 1e15 a double holds whole numbers exactly, so all printed digits are real. 1234567 stays
  // "1234567", while 0.1234567 becomes "0.123457".
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15)
    return QString::number(x, 'f', 0);
  return QString::number(x, 'g', 6);
}

// Joins the first count elements as text, each cut to its whole part: 1, 12, 3 gives 1123. The
// result is 0 when the text is empty or exceeds the int range, but joined still receives the full
// text.
double joinedInteger(const Vector_d& digits, arma::uword count, QString* joined) {
  QString text;
  for (arma::uword i = 0; i < count; ++i)
    text += QString::number(static_cast<std::int32_t>(digits(i)));
  if (joined)
    *joined = text;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0.0;
}

// Text that is not a whole int gives 0, so "12.5" becomes 0 and not 12.
int toInt32(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

} // namespace

// path is changed as well: "C:/a/s.dat" returns "s.dat" and leaves "C:/a/" in both path and
// folder. The separator stays, so folder plus name is the original text. A path ending in a
// separator gives an empty name.
QString splitFilePath(QString& folder, QString& path) {
  const QString name = QFileInfo(path).fileName();
  path.chop(name.size());
  folder = path;
  return name;
}

QString ordinalSuffix(int n) {
  // The teens take "th" whatever their last digit (11th, 12th, 13th, 111th).
  const int lastTwo = std::abs(n % 100);
  // Negative numbers leave here, so the remainder below lies between 0 and 9.
  if (n < 0 || (lastTwo >= 11 && lastTwo <= 13))
    return QStringLiteral("th");
  switch (n % 10) {
  case 1:
    return QStringLiteral("st");
  case 2:
    return QStringLiteral("nd");
  case 3:
    return QStringLiteral("rd");
  default:
    return QStringLiteral("th");
  }
}

// Thirty decimals are more than a double needs to be read back unchanged by stringToVector. An
// empty vector gives an empty text, which reads back as an empty vector.
QString vectorToString(const Vector_d& v) {
  QStringList parts;
  const auto count = static_cast<std::int32_t>(v.n_elem);
  for (std::int32_t i = 0; i < count; ++i)
    parts << QString::number(v(static_cast<arma::uword>(i)), 'e', 30);
  return parts.join(QLatin1Char(' '));
}

// An empty result has two causes: blank text, which leaves bad untouched, and an unreadable entry,
// which is put into bad. Success does not clear bad, so the caller should pass it in empty.
Vector_d stringToVector(QString text, QString* bad) {
  static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
  text = text.trimmed();
  if (text.isEmpty())
    return Vector_d();
  return stringListToVector(text.split(whiteSpace, Qt::SkipEmptyParts), bad);
}

Vector_d stringListToVector(const QStringList& list, QString* bad) {
  Vector_d v(static_cast<arma::uword>(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i) {
    const std::optional<double> x = vornaFileTypes::headerField::number(list.at(i).toStdString());
    if (!x) {
      // A 0 in its place would be another vector (another filter, for coefficients).
      if (bad)
        *bad = list.at(i);
      // One unreadable entry discards the whole vector, including the values already read.
      return Vector_d();
    }
    v(static_cast<arma::uword>(i)) = *x;
  }
  return v;
}

QStringList StringToStringList(QString text, const QString& separator) {
  QStringList list;
  // Empty text means no entries, whereas "a,,b" gives three with an empty one in the middle, and
  // "a," gives two.
  if (text.isEmpty())
    return list;
  // qFatal ends the program, so a separator other than a comma is a programming error here, not a
  // condition to handle.
  if (separator != QLatin1String(","))
    qFatal("StringToStringList with unsupported field separator!");
  qsizetype comma;
  while ((comma = text.indexOf(QLatin1Char(','))) >= 0) {
    list << text.left(comma).trimmed();
    text = text.mid(comma + 1);
  }
  list << text.trimmed();
  return list;
}

QString StringListToString(const QStringList& list, const QString& separator) {
  if (separator == QLatin1String(" "))
    return list.join(QLatin1Char(' '));
  // The added blank is trimmed again by StringToStringList, so entries without commas or outer
  // blanks survive the round trip.
  if (separator == QLatin1String(","))
    return list.join(QStringLiteral(", "));
  // Any other separator gives an empty text, without a message.
  return QString();
}

QStringList toQStringList(const std::vector<vornaIo::vornaString>& list) {
  QStringList out;
  for (const vornaIo::vornaString& s : list)
    out << s.toQString();
  return out;
}

QStringList toQStringList(const std::vector<int>& list) {
  QStringList out;
  for (int v : list)
    out << QString::number(v);
  return out;
}

// Only index is written out. stringListToLoadRecords builds records from such a list with fixed
// values after the number, so the other members do not survive a round trip.
QStringList firstMembersToStringList(const std::vector<LoadRecord>& records) {
  QStringList out;
  for (const LoadRecord& r : records)
    out << QString::number(r.index);
  return out;
}

std::vector<int> stringListToIntVector(const QStringList& list) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(list.size()));
  // An unreadable entry becomes 0 instead of being dropped, so positions still match those in
  // list.
  for (const QString& s : list)
    out.push_back(toInt32(s));
  return out;
}

std::vector<LoadRecord> stringListToLoadRecords(const QStringList& list) {
  std::vector<LoadRecord> out;
  for (const QString& s : list)
    out.push_back(LoadRecord{toInt32(s), 0, -1});
  return out;
}

QString shortestDigits(float value) {
  // The float's own shortest digits: those of the double it widens to would be longer.
  std::array<char, 32> text{};
  // to_chars writes no terminating zero, so the length comes from the end pointer. 0.1f gives
  // "0.1", where the widened double would give 0.10000000149011612.
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return QString::fromLatin1(text.data(), end - text.data());
}

// Writes rows, columns, then the values column by column: the rows 1 2 and 3 4 become 2, 2, 1, 3,
// 2, 4. Each value is narrowed to float on the way, so digits beyond float precision are lost.
QStringList matrixToStringList(const arma::Mat<double>& m) {
  QStringList out;
  out << QString::number(m.n_rows) << QString::number(m.n_cols);
  for (arma::uword c = 0; c < m.n_cols; ++c)
    for (arma::uword r = 0; r < m.n_rows; ++r)
      out << shortestDigits(m(r, c));
  return out;
}

arma::Mat<double> stringListToMatrix(const QStringList& list) {
  // Lists not written by matrixToStringList (negative counts, too few values) give an empty
  // matrix or zeros where values are missing, never an out-of-range read.
  const int rows = std::max(0, toInt32(list.value(0)));
  bool ok = false;
  const int columns = list.value(1).toInt(&ok);
  // An unreadable or non-positive column count still keeps the row count, giving a matrix of rows
  // by 0.
  if (!ok || columns <= 0)
    return arma::Mat<double>(static_cast<arma::uword>(rows), 0);
  arma::Mat<double> m(static_cast<arma::uword>(rows), static_cast<arma::uword>(columns),
                      arma::fill::zeros);
  // Mirrors the order of matrixToStringList: with 2 rows, row 1 of column 1 is entry 2 + 1 * 2 + 1
  // = 5. The index is widened before multiplying so that it cannot overflow an int, and value()
  // gives an empty text, read as 0, past the end.
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r)
      m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) =
          list.value(2 + static_cast<qsizetype>(c) * rows + r).toDouble();
  return m;
}

// Outer blanks are ignored for the comparison alone; any other text is returned with its blanks.
QString invalidToEmpty(QString text) {
  return text.trimmed() == QLatin1String("INVALID") ? QString() : text;
}

// "7" with width 3 gives "007"; text already that long is returned uncut.
QString zeroPadded(QString text, int width) {
  while (text.size() < width)
    text.prepend(QLatin1Char('0'));
  return text;
}

double digitsToInteger(const Vector_d& digits) {
  return joinedInteger(digits, digits.n_elem, nullptr);
}

// The last element supplies the decimals and the others the whole part: 1, 2, 5 gives 12.5. The
// joined text is used rather than the returned number, so the whole part may exceed the int range.
double digitsToDecimal(const Vector_d& digits) {
  const double last = digits(digits.n_elem - 1); // armadillo's index error when empty
  QString text;
  joinedInteger(digits, digits.n_elem - 1, &text);
  text += QLatin1Char('.') + QString::number(static_cast<std::int32_t>(last));
  return text.toDouble();
}

// Each character yields one element, and one that is no digit yields 0: 12.5 gives 1, 2, 0, 5 and
// -3 gives 0, 3.
Vector_d numberToDigits(double x) {
  std::vector<int> digits;
  for (const QChar c : digitText(x))
    digits.push_back(c.isDigit() ? c.digitValue() : 0);
  return vornaMatrix::fromStdIntVec(digits);
}

Vector_d numberToDigitsWithDecimal(double x) {
  const QString text = digitText(x);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  std::vector<int> digits;
  for (const QChar c : text.left(point < 0 ? text.size() : point))
    digits.push_back(c.isDigit() ? c.digitValue() : 0);
  // The decimals form one final element, 0 when there is no point: 3.25 gives 3, 25 and 12 gives
  // 1, 2, 0.
  digits.push_back(point < 0 ? 0 : toInt32(text.mid(point + 1)));
  return vornaMatrix::fromStdIntVec(digits);
}

// Strips filter markers and, unless keepNumber is set, a three-digit number before the extension.
// "s01.012.fl30.dat" gives "s01.dat", or "s01.012.dat" with keepNumber.
QString baseDataFileName(const QString& path, bool keepNumber) {
  const QString ext = path.right(3);
  QString folder;
  QString copy = path;
  const QString name = splitFilePath(folder, copy);
  // The three characters before the extension's last four, read as a number.
  auto numbered = [](const QString& candidate) {
    // Seven characters are the number, the dot and a three-letter extension; a shorter name would
    // make the start position negative.
    if (candidate.size() < 7)
      return false;
    bool ok = false;
    candidate.mid(candidate.size() - 7, 3).toInt(&ok);
    return ok;
  };
  // The earliest marker wins, so several in a row go together: "s01.fh1.fl30.dat" is cut at ".fh".
  // Only the name is searched, so a folder containing ".fl" has no effect.
  qsizetype marker = -1;
  for (const char* m : {".fl", ".fh", ".fsb", ".fpb"}) {
    const qsizetype at = name.indexOf(QLatin1String(m));
    if (at >= 0 && (marker < 0 || at < marker))
      marker = at;
  }
  if (marker < 0) {
    if (keepNumber || !numbered(name))
      return path;
    return folder + name.left(name.size() - 7) + ext;
  }
  // The marker's dot is kept because ext holds three characters without one.
  const QString stem = name.left(marker + 1);
  if (keepNumber)
    return folder + stem + ext;
  const QString candidate = stem + ext;
  if (numbered(candidate))
    return folder + candidate.left(candidate.size() - 7) + ext;
  return folder + stem + ext;
}
