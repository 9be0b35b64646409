// Parsers of the MEG geometry files, the axis rotations and the alignment into the head frame.
#include "views/megsensorgeometry.h"
#include "formats/headerfield.h"
#include "shell/conversions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>
#include <locale>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace QVornaMainWindow {

namespace {

// The texts belong to the EEG view, whose readers report them.
QString viewTr(const char* text) {
  // The context is part of the lookup key: under another one Qt finds no translation and returns
  // the text as it stands.
  return QCoreApplication::translate("QVornaMainWindow::QVornaEEGView", text);
}

// A run of blanks is one separator and leading blanks give no empty token, so a blank line yields
// an empty list.
QStringList tokensOf(const QString& line) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return line.split(blanks, Qt::SkipEmptyParts);
}

float numberOrZero(const QString& token) {
  float value = 0.0F;
  return readGeometryNumber(token, &value) ? value : 0.0F;
}

// Why a line of a geometry file is refused: its `k`th number (1-based) is no number.
QString geometryRefusal(int line, const QString& name, int k, const QString& token) {
  const std::string what = "line " + std::to_string(line) + " (" + name.trimmed().toStdString() +
                           "), number " + std::to_string(k);
  return QString::fromStdString(
      vornaFileTypes::headerField::notA(what, token.toStdString(), "a number"));
}

// Lines of a text file: LF or CR LF ends, no empty line after a final line break.
QStringList linesOf(const QString& text) {
  // One empty last entry is dropped; other blank lines stay in the list, so the line numbers the
  // parsers count match the file.
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  return lines;
}

// Thrown by explicit checks, which hold even in a build where Armadillo's own bounds checks are
// switched off.
[[noreturn]] void outOfBounds() { throw std::out_of_range("Mat::operator(): index out of bounds"); }

struct Trig {
  double c;
  double s;
};

// The angle in radians in single precision, its cosine and sine rounded to single precision.
Trig trigOf(float angle, bool radians) {
  // The division is done in single precision and the product with pi in double, then rounded. 90
  // degrees therefore has a cosine of about -4.4e-8 and not 0; another order of these steps can
  // change the last digits of rotated points.
  const float a = radians ? angle : float(double(angle / 180.0F) * std::numbers::pi);
  return {double(float(std::cos(double(a)))), double(float(std::sin(double(a))))};
}

// r is the 3 x 3 rotation as rows; every term is kept so that NaN spreads to all coordinates.
using Rows = std::array<std::array<double, 3>, 3>;

// Reads from `points` and writes to a copy, because each new coordinate needs the three old ones.
// Columns after the third pass through unchanged. An empty matrix returns before the column check,
// so one without columns is accepted.
arma::mat rotateRows(const arma::mat& points, const Rows& r) {
  arma::mat out = points;
  if (points.n_rows == 0)
    return out;
  if (points.n_cols < 3)
    outOfBounds();
  for (arma::uword i = 0; i < points.n_rows; ++i)
    for (int k = 0; k < 3; ++k)
      out(i, arma::uword(k)) = r[size_t(k)][0] * points(i, 0) + r[size_t(k)][1] * points(i, 1) +
                               r[size_t(k)][2] * points(i, 2);
  return out;
}

arma::vec rotateVector(const arma::vec& point, const Rows& r) {
  if (point.n_elem < 3)
    outOfBounds();
  arma::vec out = point;
  for (int k = 0; k < 3; ++k)
    out(arma::uword(k)) =
        r[size_t(k)][0] * point(0) + r[size_t(k)][1] * point(1) + r[size_t(k)][2] * point(2);
  return out;
}

// Positive angles turn y towards z here, z towards x in aboutY and x towards y in aboutZ: 90
// degrees about x takes (0, 1, 0) to (0, 0, 1), up to rounding.
Rows aboutX(float angle, bool radians) {
  const Trig t = trigOf(angle, radians);
  return {{{1.0, 0.0, 0.0}, {0.0, t.c, -t.s}, {0.0, t.s, t.c}}};
}
Rows aboutY(float angle, bool radians) {
  const Trig t = trigOf(angle, radians);
  return {{{t.c, 0.0, t.s}, {0.0, 1.0, 0.0}, {-t.s, 0.0, t.c}}};
}
Rows aboutZ(float angle, bool radians) {
  const Trig t = trigOf(angle, radians);
  return {{{t.c, -t.s, 0.0}, {t.s, t.c, 0.0}, {0.0, 0.0, 1.0}}};
}

} // namespace

// A number beyond the range of float, such as 1e39, is refused rather than turned into infinity.
// `value` is written on success alone, so callers preset it to 0.
bool readGeometryNumber(const QString& token, float* value) {
  const std::optional<double> v = vornaFileTypes::headerField::number(token.toStdString());
  if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
    return false;
  *value = float(*v);
  return true;
}

// ------------------------------------------------------------------------------------------------
PmgContent parsePmgText(const QString& text) {
  // Numbers are gathered in one flat list while each line's count is compared with the first
  // line's; the matrix is cut after the last line, once the shape is known.
  PmgContent pmg;
  std::vector<float> numbers;
  int lineNumber = 0;
  int largest = 0;
  bool disagree = false;
  std::optional<int> firstCount;
  for (const QString& line : linesOf(text)) {
    ++lineNumber;
    const QStringList tokens = tokensOf(line);
    // A blank line carries no sensor: counting it would name a sensor without numbers.
    if (tokens.isEmpty())
      continue;
    float unused = 0.0F;
    // The first two tokens tell where the name is. "0.1 0.2 ..." has none, "A12 0.1 ..." has it
    // first, and "MEG A12 0.1 ..." has it second with the numbers from the third token on.
    const bool firstIsNumber = readGeometryNumber(tokens.value(0), &unused);
    const bool secondIsNumber = readGeometryNumber(tokens.value(1), &unused);
    QString nameToken;
    int firstNumber = 0;
    if (firstIsNumber) {
      firstNumber = 0;
    } else if (secondIsNumber) {
      nameToken = tokens.value(0);
      firstNumber = 1;
    } else {
      nameToken = tokens.value(1);
      firstNumber = 2;
    }
    QString name;
    // A token with two quotes loses them and whatever follows a colon, so "A12:3" in quotes gives
    // A12. An unquoted A12 gives 12. Any other token, or none, gives the line number, in which
    // blank lines count.
    if (nameToken.count(QLatin1Char('"')) == 2) {
      name = nameToken;
      name.remove(QLatin1Char('"'));
      const qsizetype colon = name.indexOf(QLatin1Char(':'));
      if (colon >= 0)
        name.truncate(colon);
    } else if (nameToken.startsWith(QLatin1Char('A'))) {
      name = nameToken.mid(1);
    } else {
      name = QString::number(lineNumber);
    }
    // Names are padded to the six characters that sensorLabelBytes copies; longer ones are kept
    // whole here.
    pmg.names.append(name.leftJustified(6, QLatin1Char(' ')));
    ++pmg.count;
    // A lone name has no numbers (its count is 0, never negative).
    const int lineCount = std::max(0, int(tokens.size()) - firstNumber);
    for (qsizetype t = firstNumber; t < tokens.size(); ++t) {
      float value = 0.0F;
      // Read as 0 it would put the sensor (or turn it) somewhere it is not.
      if (!readGeometryNumber(tokens.at(t), &value) && pmg.error.isEmpty())
        pmg.error = geometryRefusal(lineNumber, name, int(t - firstNumber) + 1, tokens.at(t));
      // A refused token still stores its 0, so the line's count stays true and the shape check is
      // not misled. The 0 never reaches a sensor, because an error empties the matrix below.
      numbers.push_back(value);
    }
    largest = std::max(largest, lineCount);
    if (!firstCount)
      firstCount = lineCount;
    else if (lineCount != *firstCount)
      disagree = true;
  }
  pmg.numbersPerRow = largest;
  // Rows are cut per line, never from a shifted flat sequence: one short line would move every
  // later sensor against its name.
  pmg.badSize = (largest != 6 && largest != 12) || disagree || pmg.count == 0;
  // On refusal the matrix has no rows, but names, count and numbersPerRow keep what was read.
  // Callers must go by badSize and error, not by count.
  if (pmg.badSize || !pmg.error.isEmpty()) {
    pmg.sensors.set_size(0, 6);
    return pmg;
  }
  const arma::uword columns = arma::uword(largest);
  pmg.sensors.set_size(arma::uword(pmg.count), columns);
  for (arma::uword r = 0; r < pmg.sensors.n_rows; ++r)
    for (arma::uword c = 0; c < columns; ++c)
      pmg.sensors(r, c) = double(numbers[r * columns + c]);
  return pmg;
}

// ------------------------------------------------------------------------------------------------
CotContent parseCotText(const QString& text) {
  CotContent cot;
  float v[3] = {0.0F, 0.0F, 0.0F};
  // Exactly two commas select the plain layout of three numbers. Otherwise the text is split at
  // blanks: "0.1 0 4.2 HC 9.1" gives the centre (0.1, 0, 4.2), the word HC, the Head frame and the
  // radius 9.1. A field that is no number becomes 0 without an error.
  if (text.count(QLatin1Char(',')) == 2) {
    const QStringList fields = text.split(QLatin1Char(','));
    for (int k = 0; k < 3; ++k)
      v[k] = numberOrZero(fields.at(k).trimmed());
  } else {
    cot.wordLayout = true;
    const QStringList items = tokensOf(text);
    for (int k = 0; k < 3; ++k)
      v[k] = numberOrZero(items.value(k));
    cot.word = items.value(3);
    cot.radius = numberOrZero(items.value(4));
    const QString lower = cot.word.toLower();
    if (lower == QLatin1String("hc"))
      cot.frame = CotContent::Frame::Head;
    else if (lower == QLatin1String("dc"))
      cot.frame = CotContent::Frame::Device;
  }
  cot.centre = {double(v[0]), double(v[1]), double(v[2])};
  return cot;
}

// ------------------------------------------------------------------------------------------------
SfpPointKind sfpPointKind(const QString& name) {
  // Matching ignores case and looks for parts of the name, except that "cz" must be the whole
  // name: Cz is a fiducial, FCz a surface point. Fiducials are tested first, so a name that fits
  // both lists is not excluded.
  const QString lower = name.toLower();
  if (lower.contains(QLatin1String("fid")) || lower.contains(QLatin1String("nas")) ||
      lower.contains(QLatin1String("ini")) || lower.contains(QLatin1String("ear")) ||
      lower == QLatin1String("cz"))
    return SfpPointKind::Fiducial;
  if (lower.contains(QLatin1String("eth")) || lower.contains(QLatin1String("etv")))
    return SfpPointKind::Excluded;
  return SfpPointKind::Surface;
}

SfpContent parseSfpText(const QString& text, bool wholeFile) {
  SfpContent sfp;
  std::vector<float> store;
  std::vector<int> fiducialIdx;
  std::vector<int> surfaceIdx;
  int number = 0;
  int lineNumber = 0;
  for (const QString& line : linesOf(text)) {
    ++lineNumber;
    if (!wholeFile && line.contains(QLatin1String("Surf")))
      break;
    const QStringList words = tokensOf(line);
    // A blank line is no point (a final line break would add one at the origin).
    if (words.isEmpty())
      continue;
    ++number;
    const QString name = words.at(0);
    const SfpPointKind kind = sfpPointKind(name);
    const bool fiducial = kind == SfpPointKind::Fiducial;
    const bool excluded = kind == SfpPointKind::Excluded;
    if (fiducial) {
      fiducialIdx.push_back(number - 1);
      sfp.debugLines
          << QStringLiteral("adding fiducial index: %1 for token: %2").arg(number).arg(name);
    } else if (excluded) {
      sfp.debugLines << QStringLiteral("adding et index: %1").arg(number);
    } else {
      surfaceIdx.push_back(number - 1);
    }
    // Excluded points are recorded here and in rawPoints too, so both stay in step with the index
    // lists; they are left out of the fiducials and the surface points picked later.
    sfp.pointNames.append(name);
    for (int k = 1; k <= 3; ++k) {
      float value = 0.0F;
      // A missing coordinate is 0, as the file layout has it; one that is there must be a number.
      if (k < words.size() && !readGeometryNumber(words.at(k), &value) && sfp.error.isEmpty())
        sfp.error = geometryRefusal(lineNumber, name, k, words.at(k));
      // Three values are stored for each point, given or not, so point i starts at store[3 * i].
      store.push_back(value);
      if (fiducial && k < words.size())
        sfp.debugLines << QStringLiteral("%1: %2").arg(k).arg(sixDigits(double(value)));
    }
  }
  if (!sfp.error.isEmpty()) {
    SfpContent refused;
    refused.error = sfp.error;
    return refused;
  }
  const arma::uword n = arma::uword(number);
  // rawPoints is filled before the scaling below and so keeps the file's own unit.
  sfp.rawPoints.set_size(n, 3);
  for (arma::uword r = 0; r < n; ++r)
    for (arma::uword c = 0; c < 3; ++c)
      sfp.rawPoints(r, c) = double(store[r * 3 + c]);
  // One unit for the whole file: fiducials in centimetres mean the surface points are too.
  for (int i : fiducialIdx)
    if (store[size_t(i) * 3] > 1.0F)
      sfp.centimetres = true;
  // One fiducial with an x above 1 is enough: at 7.5 the whole store is divided by 100 and that x
  // becomes 0.075. Without fiducials nothing is scaled. rowsOf reads the store, so it has to run
  // after this step.
  if (sfp.centimetres)
    for (float& value : store)
      value /= 100.0F;
  const auto rowsOf = [&](const std::vector<int>& idx) {
    arma::mat m(idx.size(), 3);
    for (size_t r = 0; r < idx.size(); ++r)
      for (arma::uword c = 0; c < 3; ++c)
        m(r, c) = double(store[size_t(idx[r]) * 3 + c]);
    return m;
  };
  if (!fiducialIdx.empty()) {
    for (int i : fiducialIdx) {
      sfp.fiducialNames.append(sfp.pointNames.at(i));
      sfp.debugLines << QStringLiteral("fiducial name: %1").arg(sfp.pointNames.at(i));
    }
    sfp.fiducials = rowsOf(fiducialIdx);
  }
  if (!surfaceIdx.empty()) {
    for (int i : surfaceIdx)
      sfp.surfaceNames.append(sfp.pointNames.at(i));
    sfp.surfacePoints = rowsOf(surfaceIdx);
  } else {
    // With no surface points, the full list of points stands in, fiducials and excluded ones
    // included, while surfaceNames stays empty.
    std::vector<int> all(static_cast<size_t>(number));
    for (int i = 0; i < number; ++i)
      all[size_t(i)] = i;
    sfp.surfacePoints = rowsOf(all);
  }
  return sfp;
}

// ------------------------------------------------------------------------------------------------
float fdpXAngle(const float nasion[3], const float left[3], const float right[3]) {
  // Takes the line from the nasion to the midpoint between the ears and returns its angle in the
  // x-y plane, in degrees with the sign turned. Ears at (0, 7, 0) and (0, -7, 0) with the nasion
  // at (10, 1, 0) give d = (-10, -1), a quotient of 0.1 and about -5.7 degrees.
  float d[3];
  for (int k = 0; k < 3; ++k) {
    const float mid = (right[k] - left[k]) * 0.5F + left[k];
    d[k] = mid - nasion[k];
  }
  // Equal x values give an infinite quotient and 90 degrees either way. If y is equal too, as when
  // a file names no fiducial and the points stay 0, the result is NaN, which alignMegGeometry
  // passes on to the sensors.
  const float quotient = d[1] / d[0];
  return float(std::atan(double(quotient)) * (-180.0) / std::numbers::pi);
}

FdpContent parseFdpText(const QString& text) {
  FdpContent fdp;
  float values[3][3] = {};
  static const char* const keywords[3] = {"Nasion:", "LeftPreauricular:", "RightPreauricular:"};
  for (const QString& line : linesOf(text)) {
    for (int row = 0; row < 3; ++row) {
      const QLatin1String keyword(keywords[row]);
      if (!line.contains(keyword))
        continue;
      const QStringList tokens = tokensOf(line);
      qsizetype at = 0;
      while (at < tokens.size() && !tokens.at(at).contains(keyword))
        ++at;
      // The three numbers after the keyword; a line that carries them before it is read there.
      float probe = 0.0F;
      // "Nasion: 9 0 0" has the keyword at 0 and is read from 1. "9 0 0 Nasion:" has it at 3 with
      // no number after it, so reading starts at 0. A keyword alone would start at -3; the check
      // for negative positions then gives zeros.
      qsizetype from = at + 1;
      if (!readGeometryNumber(tokens.value(from), &probe))
        from = at - 3;
      for (int k = 0; k < 3; ++k)
        values[row][k] = from + k >= 0 ? numberOrZero(tokens.value(from + k)) : 0.0F;
    }
  }
  fdp.xAngleDeg = fdpXAngle(values[0], values[1], values[2]);
  for (arma::uword r = 0; r < 3; ++r)
    for (arma::uword c = 0; c < 3; ++c)
      fdp.fiducials(r, c) = double(values[r][c]);
  return fdp;
}

// ------------------------------------------------------------------------------------------------
float parseRadText(const QString& text) {
  QString first = text.section(QLatin1Char('\n'), 0, 0);
  first.remove(QStringLiteral("head radius ="));
  // Stream reading stops at the first character that is no part of the number, so "head radius =
  // 9.2 cm" gives 9.2. The classic locale keeps the point as the decimal sign whatever the
  // program's locale is.
  std::istringstream in(first.toStdString());
  in.imbue(std::locale::classic());
  float radius = 0.0F;
  if (!(in >> radius))
    return 0.0F;
  return radius;
}

// ------------------------------------------------------------------------------------------------
arma::mat rotatePointsAboutX(const arma::mat& points, float angle, bool radians) {
  return rotateRows(points, aboutX(angle, radians));
}
arma::mat rotatePointsAboutY(const arma::mat& points, float angle, bool radians) {
  return rotateRows(points, aboutY(angle, radians));
}
arma::mat rotatePointsAboutZ(const arma::mat& points, float angle, bool radians) {
  return rotateRows(points, aboutZ(angle, radians));
}
arma::vec rotatePointAboutX(const arma::vec& point, float angle, bool radians) {
  return rotateVector(point, aboutX(angle, radians));
}
arma::vec rotatePointAboutY(const arma::vec& point, float angle, bool radians) {
  return rotateVector(point, aboutY(angle, radians));
}
arma::vec rotatePointAboutZ(const arma::vec& point, float angle, bool radians) {
  return rotateVector(point, aboutZ(angle, radians));
}

// ------------------------------------------------------------------------------------------------
MegAlignment alignMegGeometry(const arma::mat& sensors, const arma::vec& centre,
                              const arma::mat& fiducials, const arma::mat& surfacePoints,
                              float xAngle, float zAngle, bool gradiometer) {
  // Each sensor row holds triples of coordinates: two, or four for gradiometers. All of them are
  // rotated, but the centre is subtracted from the triples at columns 0 and 6 alone; the ones at 3
  // and 9 turn like directions and must not be shifted.
  const arma::uword columns = gradiometer ? 12 : 6;
  if (sensors.n_rows == 0 || sensors.n_cols < columns)
    throw std::out_of_range("Mat::submat(): indices out of bounds or incorrectly used");
  MegAlignment out;
  out.sensors = sensors;
  const arma::uword blocks = columns / 3;
  const auto rotateBlocks = [&](auto&& rotate) {
    for (arma::uword b = 0; b < blocks; ++b)
      out.sensors.cols(b * 3, b * 3 + 2) = rotate(arma::mat(out.sensors.cols(b * 3, b * 3 + 2)));
  };
  QString& report = out.report;
  out.centre = centre;
  out.fiducials = fiducials;
  out.surfacePoints = surfacePoints;
  // The turn about z comes first and includes the centre, so that the subtraction below happens in
  // one frame. At 90 degrees a centre (0, 4, 0) becomes (-4, 0, 0) and a sensor at (0, 10, 0)
  // becomes (-10, 0, 0), which leaves (-6, 0, 0). A NaN angle is not skipped and shows in the
  // coordinates.
  if (zAngle != 0.0F || std::isnan(zAngle)) {
    report += viewTr("\nRotation around z-axis (QVORNAINF-sup): ") + sixDigits(double(zAngle)) +
              viewTr("\nRotate pmg around z-axis.");
    rotateBlocks([&](const arma::mat& m) { return rotatePointsAboutZ(m, zAngle, false); });
    if (centre.n_elem > 0) {
      report += viewTr("\nRotate cot around z-axis.");
      out.centre = rotatePointAboutZ(centre, zAngle, false);
    }
    if (!fiducials.is_empty()) {
      report += viewTr("\nRotate fid around z-axis.");
      out.fiducials = rotatePointsAboutZ(fiducials, zAngle, false);
    }
    if (!surfacePoints.is_empty()) {
      report += viewTr("\nRotate sfp around z-axis.");
      out.surfacePoints = rotatePointsAboutZ(surfacePoints, zAngle, false);
    }
  } else {
    report += viewTr("\nNo rotation around z-axis (QVORNAINF-sup).");
  }
  if (centre.n_elem < 3)
    outOfBounds();
  if (centre(0) == 0.0 && centre(1) == 0.0 && centre(2) == 0.0) {
    report += viewTr("No center of sphere subtraction.");
  } else {
    // Uses the rotated centre, not the argument. out.centre keeps this value, while the sensors,
    // fiducials and surface points become relative to it.
    const arma::rowvec c = out.centre.head(3).t();
    report += viewTr("\nSubtract center of sphere from pmg.");
    out.sensors.cols(0, 2).each_row() -= c;
    if (gradiometer)
      out.sensors.cols(6, 8).each_row() -= c;
    if (!fiducials.is_empty()) {
      report += viewTr("\nSubtract center of sphere from fid.");
      out.fiducials.cols(0, 2).each_row() -= c;
    }
    if (!surfacePoints.is_empty()) {
      report += viewTr("\nSubtract center of sphere from sfp.");
      out.surfacePoints.cols(0, 2).each_row() -= c;
    }
  }
  // Runs after the subtraction, so the sensors turn about the sphere's centre. Fiducials and
  // surface points do not take part in this turn.
  if (xAngle != 0.0F || std::isnan(xAngle)) {
    report += viewTr("\nRotate sensor positions ") + sixDigits(double(xAngle)) +
              viewTr(" degrees around x-axis (left-right).");
    rotateBlocks([&](const arma::mat& m) { return rotatePointsAboutX(m, xAngle, false); });
  } else {
    report += viewTr("No rotation of sensor positions around x-axis (left-right).");
  }
  return out;
}

// ------------------------------------------------------------------------------------------------
float radiusFromFiducials(const QStringList& names, const arma::mat& fiducials, QString* lines) {
  // The first name that contains either text wins, with case respected; `d` is written on a match
  // alone. The loop ends at the shorter of names and rows, so a name without coordinates is never
  // used.
  const auto firstMatching = [&](const char* a, const char* b, float* d) {
    for (qsizetype j = 0; j < names.size() && arma::uword(j) < fiducials.n_rows; ++j) {
      if (!names.at(j).contains(QLatin1String(a)) && !names.at(j).contains(QLatin1String(b)))
        continue;
      const float x = float(fiducials(arma::uword(j), 0));
      const float y = float(fiducials(arma::uword(j), 1));
      const float z = float(fiducials(arma::uword(j), 2));
      // The distance from the origin: a point off the axes is no farther than its radius.
      *d = std::sqrt(x * x + y * y + z * z);
      return true;
    }
    return false;
  };
  // Turns metres into millimetres cut to one decimal, for the report alone: 0.09237 becomes 923 /
  // 10 = 92.3.
  const auto tenths = [](float v) { return sixDigits(double(std::floor(v * 10000.0F) / 10.0F)); };
  float radius = 0.0F;
  int count = 0;
  float d = 0.0F;
  if (firstMatching("FidT9", "FidLPA", &d)) {
    radius = d;
    *lines += viewTr("\nRadius based on Left Ear: ") + tenths(d);
    count = 1;
  }
  if (firstMatching("FidT10", "FidRPA", &d)) {
    radius += d;
    *lines += viewTr("\nRadius based in Right Ear: ") + tenths(d);
    ++count;
  }
  if (firstMatching("FidNz", "FidNas", &d)) {
    radius += d;
    *lines += viewTr("\nRadius based on Nasion: ") + tenths(d);
    ++count;
  }
  if (count > 0) {
    // The mean of the distances found, whichever they are: 0.07, 0.07 and 0.1 give 0.08.
    radius /= float(count);
    *lines += viewTr("\nRadius based on given fids: ") + tenths(radius);
  } else {
    radius = 0.092F;
    *lines += viewTr("\nNo info about radius given => Use default radius 9.2 cm");
  }
  return radius;
}

QByteArray sensorLabelBytes(const QStringList& names, int count) {
  // Characters are laid out by column, as in a count x 6 character matrix: character k of name i
  // is at i + count * k. Two names 12 and 34 start the bytes with 1, 3, 2, 4. Places without a
  // character, or whose character does not fit in one byte, hold a zero byte.
  QByteArray bytes(qsizetype(count) * 6, '\0');
  for (int i = 0; i < count && i < names.size(); ++i)
    for (int k = 0; k < 6 && k < names.at(i).size(); ++k) {
      const char16_t unit = names.at(i).at(k).unicode();
      bytes[i + qsizetype(count) * k] = unit < 256 ? char(unit) : '\0';
    }
  return bytes;
}

} // namespace QVornaMainWindow
