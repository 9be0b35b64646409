#pragma once
// The statistics road's data and its readers: three subjects x two conditions of 4-channel
// averages written by the program's average-file writer, with a known mean of the sensor group
// {Fz, Cz} over the interval of points 5 to 12 (everything outside the group or the interval is
// far off, so a wrong group or interval shows at once); the one-way repeated-measures ANOVA in
// closed form; the last table of a result document; the study files a log names; the average
// files read back with the program's reader, and their checksums.

#include "formats/drimsaverage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <armadillo>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vornaTest::statsroad {

inline constexpr int kSubjects = 3;
inline constexpr int kConditions = 2;
inline constexpr int kChannels = 4;
inline constexpr int kPoints = 20;
inline constexpr int kIntervalBegin = 5; // points counted from 1, both included
inline constexpr int kIntervalEnd = 12;
inline const char* const kSensors[kChannels] = {"Fz", "Cz", "Pz", "Oz"};
// The event's point in every average: the points up to it are the pre-event baseline.
inline constexpr int kTriggerPoint = 4;

// The group-and-interval mean of subject s in condition c: a condition effect of 2 with
// subject-specific noise, so that F is finite and far from 0.
inline double knownMean(int subject, int condition) {
  static const double means[kSubjects][kConditions] = {{1.0, 3.5}, {2.0, 3.75}, {1.5, 4.25}};
  return means[subject][condition];
}

// Values exact in single precision (halves and quarters): the file stores floats.
inline arma::Mat<double> averageData(int subject, int condition) {
  arma::Mat<double> data(kChannels, kPoints);
  const double m = knownMean(subject, condition);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword t = 0; t < data.n_cols; ++t) {
      const int point = static_cast<int>(t) + 1;
      const bool inside = point >= kIntervalBegin && point <= kIntervalEnd;
      // Fz and Cz differ by +-0.5 around the mean, alternating in time; Pz and Oz are far off.
      const double alternation = (t % 2 == 0) ? 0.25 : -0.25;
      double v = 0.0;
      if (c == 0)
        v = m + 0.5 + alternation;
      else if (c == 1)
        v = m - 0.5 - alternation;
      else
        v = 50.0 * static_cast<double>(c);
      data(c, t) = inside ? v : v + 100.0;
    }
  return data;
}

// The batch order the design reads: condition-major, subjects fastest.
inline QString averageName(int subject, int condition) {
  return QStringLiteral("s%1c%2.at.ar").arg(subject + 1).arg(condition + 1);
}

// The same averages named by the study's naming rule: study code, subject number in three
// digits, session 01, the condition in the suffix (ABC00201.at1.ar: subject 2, condition 1).
inline QString codedName(int subject, int condition) {
  return QStringLiteral("ABC%1%2.at%3.ar")
      .arg(subject + 1, 3, 10, QLatin1Char('0'))
      .arg(QStringLiteral("01"))
      .arg(condition + 1);
}

// Writes one average of subject s in condition c under name into folder; false on a failure.
inline bool writeAverage(const QString& path, int s, int c) {
  const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(path), averageData(s, c), kChannels, kPoints,
      arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
      arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
  return error.narrow.empty();
}

// Writes the six averages into folder; the paths in batch order (condition-major, or subject by
// subject as a user lists them), empty on a failed write.
inline QStringList writeAverages(const QString& folder, QString (*name)(int, int) = &averageName,
                                 bool subjectMajor = false) {
  QStringList files;
  for (int k = 0; k < kSubjects * kConditions; ++k) {
    const int s = subjectMajor ? k / kConditions : k % kSubjects;
    const int c = subjectMajor ? k % kConditions : k / kSubjects;
    const QString path = QDir(folder).filePath(name(s, c));
    if (!writeAverage(path, s, c))
      return {};
    files << path;
  }
  return files;
}

// The sensor configuration the averaging stage leaves beside an average under the name the
// opening looks for (the average's name up to its last suffix, ".qvcfg"): the four sensors.
inline bool writeSensorConfigBeside(const QString& average) {
  const QString name = average.left(average.lastIndexOf(QLatin1Char('.'))) + ".qvcfg";
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QByteArray text = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (int c = 0; c < kChannels; ++c)
    text += QByteArray("EEG\t") + kSensors[c] + "\tYes\t1\t0\t" + QByteArray::number(10 * (c + 1)) +
            "\t45\t1\n";
  return file.write(text) == text.size();
}

// The data of an average file as the program's reader gives them; false on a failure.
inline bool readAverageFile(const QString& path, arma::Mat<double>* data,
                            vornaFileTypes::vornaDrimsHeader* header = nullptr) {
  bool failed = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaDrimsHeader h =
      vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(path));
  if (!failed)
    *data = vornaFileTypes::ReadDrimsAvgMat(&failed, &message, h);
  if (header)
    *header = h;
  return !failed;
}

// The SHA-256 of each file (empty for one that cannot be read).
inline QList<QByteArray> fileChecksums(const QStringList& paths) {
  QList<QByteArray> sums;
  for (const QString& path : paths) {
    QFile file(path);
    sums << (file.open(QIODevice::ReadOnly)
                 ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                 : QByteArray());
  }
  return sums;
}

// The subjects x conditions table of the six averages' values at one sensor row and point column
// (0-based).
inline arma::Mat<double> pointTable(arma::uword row, arma::uword column) {
  arma::Mat<double> x(kSubjects, kConditions);
  for (int s = 0; s < kSubjects; ++s)
    for (int c = 0; c < kConditions; ++c)
      x(s, c) = averageData(s, c)(row, column);
  return x;
}

// The known means as the subjects x conditions table.
inline arma::Mat<double> knownTable() {
  arma::Mat<double> x(kSubjects, kConditions);
  for (int s = 0; s < kSubjects; ++s)
    for (int c = 0; c < kConditions; ++c)
      x(s, c) = knownMean(s, c);
  return x;
}

// One-way repeated-measures ANOVA of a subjects x conditions table, closed form.
struct OneWayRm {
  double ss = 0, errorSs = 0, df = 0, errorDf = 0, f = 0, p = 0;
};
inline OneWayRm oneWayRm(const arma::Mat<double>& x) {
  const double n = static_cast<double>(x.n_rows);
  const double k = static_cast<double>(x.n_cols);
  const double grand = arma::accu(x) / (n * k);
  const arma::Row<double> conditionMeans = arma::mean(x, 0);
  const arma::Col<double> subjectMeans = arma::mean(x, 1);
  OneWayRm r;
  r.ss = n * arma::accu(arma::square(conditionMeans - grand));
  const double subjects = k * arma::accu(arma::square(subjectMeans - grand));
  const double total = arma::accu(arma::square(x - grand));
  r.errorSs = total - r.ss - subjects;
  r.df = k - 1;
  r.errorDf = (k - 1) * (n - 1);
  r.f = (r.ss / r.df) / (r.errorSs / r.errorDf);
  // F(1, 2) is the square of Student's t with 2 degrees of freedom, whose two-sided tail is
  // 1 - t / sqrt(2 + t^2).
  if (r.df == 1 && r.errorDf == 2)
    r.p = 1.0 - std::sqrt(r.f / (r.f + 2.0));
  else
    r.p = std::nan("");
  return r;
}

inline QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QStringList dataLines(const QString& path) {
  return readText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One effect row of a result document: name, SS, MS, ErrorSS, ErrorMS, Df, ErrorDf, F, P.
struct ResultRow {
  QString name;
  std::vector<double> values;
};
// The rows of the last document appended to a result file.
inline QList<ResultRow> lastResultRows(const QString& html) {
  const qsizetype start = html.lastIndexOf(QStringLiteral("<html"), -1, Qt::CaseInsensitive);
  const QString document = start < 0 ? html : html.mid(start);
  QList<ResultRow> rows;
  static const QRegularExpression row(
      QStringLiteral("<tr> <td class=\"left\"> ([^<]*)</td>(.*?)</tr>"));
  static const QRegularExpression cell(
      QStringLiteral("<td class=\"(?:right|signright)\"> ([^<]*)</td>"));
  for (auto it = row.globalMatch(document); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    ResultRow r;
    r.name = m.captured(1).trimmed();
    for (auto c = cell.globalMatch(m.captured(2)); c.hasNext();)
      r.values.push_back(c.next().captured(1).trimmed().toDouble());
    rows << r;
  }
  return rows;
}

// The files in `folder` a log names, each once (the log may escape its text for HTML).
inline QStringList filesNamedIn(const QString& log, const QString& folder) {
  QStringList out;
  const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
  const QRegularExpression path(QRegularExpression::escape(prefix) +
                                QStringLiteral("[^\\s<>\"'&]+"));
  QSet<QString> seen;
  for (auto it = path.globalMatch(log); it.hasNext();) {
    QString p = it.next().captured(0);
    while (p.endsWith(QLatin1Char('.')) || p.endsWith(QLatin1Char(',')) ||
           p.endsWith(QLatin1Char(':')) || p.endsWith(QLatin1Char(')')))
      p.chop(1);
    if (!seen.contains(p)) {
      seen.insert(p);
      out << p;
    }
  }
  return out;
}

// --- checks the road's tests share --------------------------------------------------------

// The "condition" row of the last result document in `document` against the closed form
// `expected`: SS, error SS, df, F (within `fTolerance` of it) and p.
inline void expectTheConditionRow(const QString& document, const OneWayRm& expected,
                                  double fTolerance) {
  const QList<ResultRow> rows = lastResultRows(document);
  const ResultRow* condition = nullptr;
  for (const ResultRow& r : rows)
    if (r.name == QLatin1String("condition"))
      condition = &r;
  ASSERT_NE(condition, nullptr) << document.toStdString();
  ASSERT_EQ(condition->values.size(), 8u);
  // SS, MS, ErrorSS, ErrorMS, Df, ErrorDf, F, P (six digits in the document)
  EXPECT_NEAR(condition->values[0], expected.ss, 1e-5 * expected.ss);
  EXPECT_NEAR(condition->values[2], expected.errorSs, 1e-5 * expected.errorSs);
  EXPECT_EQ(condition->values[4], expected.df);
  EXPECT_EQ(condition->values[5], expected.errorDf);
  EXPECT_NEAR(condition->values[6], expected.f, fTolerance * expected.f);
  EXPECT_NEAR(condition->values[7], expected.p, 2e-6);
}

} // namespace vornaTest::statsroad
