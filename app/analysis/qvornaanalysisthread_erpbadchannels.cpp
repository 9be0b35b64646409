// Bad channels from the artefact-editing matrix: over the whole recording (each channel's median
// of a measure against a quadratic trend along the sensors' azimuth) and per trial (each value
// against its channel's median and spread).
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include "core/vornastringlist.h"
#include "formats/autoeditmat.h"
#include "matrix/reductions.h"
#include "shell/safesave.h"
#include "stats/polynomials/polynomials.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using erpStep::redEnd;
using erpStep::redLine;

// The five matrices of an editing-matrix file, or the step text of the failure.
QString readEditingMatrices(const QString& aemPath, const QString& step,
                            std::vector<arma::Mat<double>>& matrices) {
  // The file is opened here only to tell a missing or locked file apart from one that opens but
  // cannot be parsed, since each gets its own message. An empty return means success, so callers
  // test the text and not the vector.
  QFile probe(aemPath);
  if (!probe.open(QIODevice::ReadOnly)) {
    qCDebug(logCategory) << QStringLiteral("error in %1 - AEM-file:").arg(step) << aemPath
                         << "could not be opened for reading.";
    return QStringLiteral("<span style=\"color:#ff0000\">## error in %1 - AEM-file:<br></span>")
               .arg(step) +
           redLine(aemPath.toHtmlEscaped()) +
           redEnd(QVornaAnalysisThread::tr("could not be opened for reading."));
  }
  probe.close();
  bool error = false;
  vornaIo::vornaString message;
  matrices = vornaFileTypes::ReadAutoEditMat(&error, &message, vornaIo::vornaString(aemPath));
  // Both callers index the matrices 0 to 2 by their three selection flags, so fewer than three is
  // a failure even when the reader reports no error.
  if (error || matrices.size() < 3)
    return redLine(message.toQString().toHtmlEscaped()) + redLine(aemPath.toHtmlEscaped());
  // Callers take the channel and trial counts from the first matrix alone and use them to address
  // rows and columns of the other two.
  for (std::size_t m = 1; m < 3; ++m)
    if (matrices[m].n_rows != matrices[0].n_rows || matrices[m].n_cols != matrices[0].n_cols)
      return redLine(QVornaAnalysisThread::tr("the matrices of the AEM-file differ in size:")) +
             redLine(aemPath.toHtmlEscaped());
  return {};
}

// The median of one channel's values; a value that is not a number has no place in the order.
double channelMedian(const arma::Row<double>& values) {
  // The exception is not turned into step text here or in the two callers; it leaves the step
  // before any result file is written.
  if (values.has_nan())
    throw std::domain_error("median(): the values hold a NaN");
  return vornaMatrix::median_d(arma::Col<double>(values.t()));
}

// Each value becomes two bytes, high byte first, so 258 is stored as 01 02. Values must fit a
// signed 16-bit integer.
QByteArray bigEndianI16(const std::vector<int>& values) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(2 * values.size()));
  for (int v : values) {
    const quint16 u = qToBigEndian(static_cast<quint16>(static_cast<int16_t>(v)));
    bytes.append(reinterpret_cast<const char*>(&u), 2);
  }
  return bytes;
}

// The direction of the recording reference the configuration names: the sensor absent from the
// raw file (a reference taken out of the recording, or never in it), else the one recorded sensor
// of non-zero weight; false when it names none or several.
bool recordingReferenceDirection(const vornaData::vornaSensorConfig& config, arma::rowvec& at) {
  arma::Mat<double> spherical;
  if (config.NSensorsNotInRawFile > 0 && config.SensorPosSpherNotInRawFile.n_rows > 0) {
    // When several sensors are absent from the raw file, the first one alone gives the direction.
    spherical = config.SensorPosSpherNotInRawFile.row(0);
  } else {
    // Weights of 0, 0, 1, 0 select sensor 2, while 0.5, 0.5 returns false at the second non-zero
    // entry, because a shared reference has no single direction.
    int found = -1;
    for (std::size_t i = 0; i < config.SensorRefWeight.size(); ++i) {
      if (config.SensorRefWeight[i] == 0.0)
        continue;
      if (found >= 0)
        return false;
      found = static_cast<int>(i);
    }
    if (found < 0 || static_cast<arma::uword>(found) >= config.SensorPosSpher.n_rows)
      return false;
    spherical = config.SensorPosSpher.row(static_cast<arma::uword>(found));
  }
  if (spherical.n_cols < 2)
    return false;
  const double theta = spherical(0, 0), phi = spherical(0, 1);
  // Theta is measured from the z axis and phi around it, so theta 0 gives (0, 0, 1) for any phi.
  // The result has unit length, which the caller's arc cosine relies on.
  at = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
  // One infinite or NaN angle makes the sum NaN, so a single test covers all three components.
  return std::isfinite(arma::accu(at));
}

// The bytes go to a temporary file that replaces the target only on commit. The commit is reached
// only after a complete write, so a failed or short write leaves an earlier file as it was.
bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
         QVornaShell::commitSaveFile(file);
}

} // namespace

// Marks a channel bad for the whole recording when its median departs too far from a trend fitted
// over all channels. An empty return means both status files were written; other text is an error,
// or the skip notice when skipped is set.
QString QVornaAnalysisThread::FindBadChan(bool& /*canceled*/, bool& skipped, QString& logLine,
                                          const QString& aemPath, int useAbs, int useStd,
                                          int useTrans, double factor) {
  QFile probe(aemPath);
  if (!probe.open(QIODevice::ReadOnly) || probe.size() < 4) {
    qCDebug(logCategory) << "error in FindBadChan - AEM-file:" << aemPath
                         << "could not be opened for reading.";
    return redLine(tr("error in FindBadChan - AEM-file:")) + redLine(aemPath.toHtmlEscaped()) +
           redEnd(tr("could not be opened for reading."));
  }
  // The channel count in the first two bytes is enough to build the output names, so the skip test
  // runs before the whole file is parsed.
  const QByteArray counts = probe.read(2);
  probe.close();
  const int N = static_cast<int16_t>(qFromBigEndian<quint16>(counts.constData()));
  // Only the last three characters are cut and the dot stays: run.aem with 128 channels gives
  // run.128est and run.129est.
  const QString stem = aemPath.size() <= 2 ? aemPath : aemPath.left(aemPath.size() - 3);
  const QString estPath = stem + QString::number(N) + QStringLiteral("est");
  const QString estPlusPath = stem + QString::number(N + 1) + QStringLiteral("est");
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(estPath) &&
      QFileInfo::exists(estPlusPath)) {
    skipped = true;
    return tr("file exists, continuing with next step.");
  }

  std::vector<arma::Mat<double>> M;
  if (const QString failure = readEditingMatrices(aemPath, QStringLiteral("FindBadChan"), M);
      !failure.isEmpty())
    return failure;
  const auto n = static_cast<arma::uword>(M[0].n_rows);

  QStringList names;
  arma::Col<double> p;
  if (document) {
    // The lock covers only this block. Names and positions are copied out, so the fitting and file
    // writing below do not hold the document.
    QMutexLocker lock(&document->documentMutex);
    const vornaData::vornaSensorConfig& config = document->sensorConfig;
    names = config.SensorNames.toQStringList();
    arma::rowvec reference;
    if (config.SensorPosSpher.n_cols >= 2 && recordingReferenceDirection(config, reference)) {
      // The matrix is that of the recording reference: a channel's measures grow with its
      // distance from the reference, so the trend runs along that distance (the angle to the
      // reference), or the reference's neighbours would stand out as bad merely for being near.
      const arma::Col<double> theta = config.SensorPosSpher.col(0);
      const arma::Col<double> phi = config.SensorPosSpher.col(1);
      p.set_size(theta.n_elem);
      for (arma::uword i = 0; i < p.n_elem; ++i) {
        const arma::rowvec u = {std::sin(theta[i]) * std::cos(phi[i]),
                                std::sin(theta[i]) * std::sin(phi[i]), std::cos(theta[i])};
        // Rounding can push the product of two unit vectors slightly past 1, where the arc cosine
        // is NaN and would spoil both the sort and the fit. The angle runs from 0 at the reference
        // to pi opposite it.
        p[i] = std::acos(std::clamp(arma::dot(u, reference), -1.0, 1.0));
      }
    } else if (config.SensorPosSpher.n_cols >= 2) {
      // Without a single reference direction the trend runs along the azimuth instead.
      p = config.SensorPosSpher.col(1);
    }
  }
  // The trend runs along the sensors' positions: they must be the matrix's channels.
  if (static_cast<arma::uword>(names.size()) != n || p.n_elem != n)
    return redLine(tr("error in FindBadChan - the sensor configuration lists %1 sensors with %2 "
                      "positions, the AEM-file has %3 channels:")
                       .arg(names.size())
                       .arg(p.n_elem)
                       .arg(n)) +
           redLine(aemPath.toHtmlEscaped());

  // Maps a rank along the trend to a channel number. Positions 0.9, 0.2, 0.5 give order 1, 2, 0
  // and x of 0.2, 0.5, 0.9; equal positions keep their channel order.
  std::vector<arma::uword> order(n);
  std::iota(order.begin(), order.end(), arma::uword{0});
  std::stable_sort(order.begin(), order.end(),
                   [&p](arma::uword a, arma::uword b) { return p[a] < p[b]; });
  arma::Col<double> x(n);
  for (arma::uword k = 0; k < n; ++k)
    x[k] = p[order[k]];

  // Indexed by channel number, 1 for good and 0 for bad. Measures only ever clear an entry, so
  // failing one selected measure is enough.
  std::vector<int> status(n, 1);
  const int selected[3] = {useAbs, useStd, useTrans};
  for (std::size_t m = 0; m < 3; ++m) {
    if (selected[m] == 0)
      continue;
    arma::Col<double> y(n);
    for (arma::uword k = 0; k < n; ++k)
      y[k] = channelMedian(M[m].row(order[k]));
    // The residual is what remains of each channel's median after the quadratic trend, in rank
    // order like x and y.
    const arma::Col<double> r = y - vornaMatrix::polyval_d(vornaMatrix::polyfit_d(x, y, 2), x);
    const double mu = vornaMatrix::median_d(r);
    const double sigma = vornaMatrix::stddev_d(r, 0);
    // The factor scales the limits themselves, not only the spread.
    const double hi = (mu + sigma) * factor;
    // With a median of 0.1, a deviation of 1 and a factor of 3, the limits are 3.3 and -2.7, not
    // 3.1 and -2.9.
    const double lo = (mu - sigma) * factor;
    // A residual exactly on a limit stays good. The order table turns the rank back into the
    // channel number.
    for (arma::uword k = 0; k < n; ++k)
      if (r[k] > hi || r[k] < lo)
        status[order[k]] = 0;
  }

  QStringList bad;
  for (arma::uword c = 0; c < n; ++c)
    if (status[c] == 0)
      bad << names.at(static_cast<qsizetype>(c)).toHtmlEscaped();
  if (bad.isEmpty())
    logLine += tr(" no bad sensors identified.");
  else
    logLine += tr("identified the following ") + QString::number(bad.size()) +
               tr(" bad channels: ") + bad.join(QStringLiteral(", "));
  // Logged before the files are written, so the list appears even if writing fails.
  appendLog({logLine});

  const auto estFailure = [this](const QString& path) {
    qCDebug(logCategory) << "error in FindBadChan - EST-file:" << path
                         << "could not be opened for writing.";
    return redLine(tr("error in FindBadChan - EST-file:")) + redLine(path.toHtmlEscaped()) +
           redEnd(tr("could not be opened for writing."));
  };
  if (!writeWhole(estPath, bigEndianI16(status)))
    return estFailure(estPath);
  // The second file describes one channel more, and that extra last channel is always good. If
  // only this write fails, the first file stays, but the skip test needs both, so a later run
  // computes them again.
  status.push_back(1);
  if (!writeWhole(estPlusPath, bigEndianI16(status)))
    return estFailure(estPlusPath);
  return {};
}

// Judges each channel against its own trials, so it needs neither sensor positions nor the
// document.
QString QVornaAnalysisThread::FindBadChanTrial(bool& /*canceled*/, bool& skipped,
                                               const QString& aemPath, int useAbs, int useStd,
                                               int useTrans, double factor) {
  const QString awePath = aemPath + QStringLiteral(".AWE");
  if (studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus && QFileInfo::exists(awePath)) {
    skipped = true;
    return tr("file exists, continuing with next step.");
  }
  std::vector<arma::Mat<double>> M;
  if (QFile probe(aemPath); !probe.open(QIODevice::ReadOnly)) {
    qCDebug(logCategory) << aemPath << "could not be opened for reading.";
    return redLine(aemPath.toHtmlEscaped()) + redEnd(tr("could not be opened for reading."));
  }
  if (const QString failure = readEditingMatrices(aemPath, QStringLiteral("FindBadChanTrial"), M);
      !failure.isEmpty())
    return failure;
  const arma::uword n = M[0].n_rows;
  const arma::uword trials = M[0].n_cols;

  arma::Mat<double> status(n, trials, arma::fill::ones);
  const int selected[3] = {useAbs, useStd, useTrans};
  for (std::size_t m = 0; m < 3; ++m) {
    if (selected[m] == 0)
      continue;
    for (arma::uword c = 0; c < n; ++c) {
      const arma::Row<double> values = M[m].row(c);
      const double med = channelMedian(values);
      const double sd = vornaMatrix::stddev_d(arma::Col<double>(values.t()), 0);
      // Here the factor widens only the spread: median 10, deviation 2 and factor 3 give limits of
      // 16 and 4. With a spread of 0 both limits equal the median, and a constant channel stays
      // good.
      const double hi = med + factor * sd;
      const double lo = med - factor * sd;
      for (arma::uword t = 0; t < trials; ++t)
        if (values[t] > hi || values[t] < lo)
          status(c, t) = 0.0;
    }
  }

  // An entry failing several measures counts once. Six bad entries over four channels are reported
  // as 1.5.
  const double badEntries = static_cast<double>(arma::accu(status == 0.0));
  const double average = n > 0 ? badEntries / static_cast<double>(n) : 0.0;
  appendLog({tr("identified an average of ") + QString::number(average, 'g', 6) +
             tr(" trials per channel as bad.")});

  // The file starts with the channel and trial counts. The entries follow in the matrix's column
  // order, all channels of the first trial, then the next: 2 channels and 3 trials make 8 values,
  // or 16 bytes.
  std::vector<int> values{static_cast<int>(n), static_cast<int>(trials)};
  values.reserve(2 + status.n_elem);
  for (arma::uword i = 0; i < status.n_elem; ++i)
    values.push_back(status[i] == 1.0 ? 1 : 0);
  if (!writeWhole(awePath, bigEndianI16(values))) {
    qCDebug(logCategory) << "error in FindBadChanTrial - AWE-file:" << awePath
                         << "could not be opened for writing.";
    return redLine(tr("error in FindBadChanTrial - AWE-file:")) + redLine(awePath.toHtmlEscaped()) +
           redEnd(tr("could not be opened for writing."));
  }
  return {};
}

} // namespace QVornaDataProcessing
