// EGI calibration files of the analysis thread's data reading: the amplifier gains, zero offsets
// and event history beside a raw recording, and the all-zero marker trace of parametric MARKER
// jobs.
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include "core/vornastring.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/drimsheader.h"
#include "formats/egiscalibration.h"
#include "formats/egishistory.h"
#include "formats/rawegisheader.h"
#include "formats/vitaportheader.h"

#include <QtCore/QFileInfo>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

QString html(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

QString QVornaAnalysisThread::egiCompanionPath(const QString& rawPath, bool transposed,
                                               const QString& suffix) {
  const QString rawSuffix = transposed ? QStringLiteral(".TAW") : QStringLiteral(".RAW");
  // Recordings come with either letter case; the companion files keep the data file's base.
  const qsizetype at = rawPath.lastIndexOf(rawSuffix, -1, Qt::CaseInsensitive);
  if (at < 0)
    return rawPath + suffix; // never the data file itself
  return rawPath.left(at) + suffix + rawPath.mid(at + rawSuffix.size());
}

QString QVornaAnalysisThread::readEgiCalibration(vornaData::vornaDataSet& ds) {
  if (!ds.rawEgisHeader)
    return {};
  const vornaFileTypes::vornaRawEgisHeader& header = *ds.rawEgisHeader;
  const bool transposed = ds.rawFileFormat == vornaFileTypes::vornaFormatEgiTransposed;
  const QString headerPath = header.filePath.toQString();
  const QString gainPath =
      egiCompanionPath(baseDataFileName(headerPath, false), transposed, QStringLiteral(".GAIN"));
  const QString zeroPath =
      egiCompanionPath(baseDataFileName(headerPath, false), transposed, QStringLiteral(".ZERO"));
  const QString histPath =
      egiCompanionPath(baseDataFileName(headerPath, true), transposed, QStringLiteral(".HIST"));
  ds.gainFilePath = vornaIo::vornaString(gainPath);
  ds.zeroFilePath = vornaIo::vornaString(zeroPath);
  ds.histFilePath = vornaIo::vornaString(histPath);

  // Defaults cover every channel of the recording, also when only some are being read.
  const arma::uword channels =
      header.channelCount > 0 ? static_cast<arma::uword>(header.channelCount) : 0;
  QString failure;
  const auto readCalibration = [&](const QString& path, const QString& what, double neutral,
                                   arma::Col<double>& values,
                                   vornaIo::vornaString (*reader)(arma::Col<double>*,
                                                                  vornaIo::vornaString)) {
    if (!QFileInfo::exists(path)) {
      qCDebug(logCategory) << QStringLiteral("No %1 file found at: ").arg(what);
      qCDebug(logCategory) << path;
      qCDebug(logCategory) << QString();
      appendLog({tr("No %1 file found at:").arg(what) + html(path),
                 (neutral == 1.0 ? tr("setting all GAINS to 1!") : tr("setting all ZEROS to 0!")) +
                     html(path)});
      values = arma::Col<double>(channels);
      values.fill(neutral);
      return;
    }
    const vornaIo::vornaString message = reader(&values, vornaIo::vornaString(path));
    if (message.narrow.empty()) {
      appendLog({tr("reading %1S from file:").arg(what) + html(path)});
      return;
    }
    qCDebug(logCategory) << QStringLiteral("Error reading %1 file: ").arg(what);
    qCDebug(logCategory) << path;
    qCDebug(logCategory) << message.toQString();
    failure = tr("Error reading %1 file: ").arg(what) + html(path) + html(message.toQString());
    appendLog({failure});
  };

  if (header.version == -1) {
    appendLog({tr("data format is float32, no GAINS and ZEROS required...")});
    ds.gainValues = arma::ones<arma::Col<double>>(channels);
    ds.zeroValues = arma::zeros<arma::Col<double>>(channels);
  } else {
    readCalibration(gainPath, QStringLiteral("GAIN"), 1.0, ds.gainValues,
                    &vornaFileTypes::ReadEgisGain);
    readCalibration(zeroPath, QStringLiteral("ZERO"), 0.0, ds.zeroValues,
                    &vornaFileTypes::ReadEgisZero);
  }

  if (!QFileInfo::exists(histPath)) {
    qCDebug(logCategory) << QStringLiteral("No HIST file found at: ");
    qCDebug(logCategory) << histPath;
    qCDebug(logCategory) << QString();
    appendLog({tr("No HIST file found at:") + html(histPath)});
    return failure;
  }
  const vornaIo::vornaString message = vornaFileTypes::ReadEgisHist(
      &ds.eventHistory, &ds.startDateTime, vornaIo::vornaString(histPath));
  if (message.narrow.empty()) {
    appendLog({tr("reading event history from file:") + html(histPath)});
    return failure;
  }
  qCDebug(logCategory) << QStringLiteral("Error reading HIST file: ");
  qCDebug(logCategory) << histPath;
  qCDebug(logCategory) << message.toQString();
  failure = tr("Error reading HIST file:") + html(histPath) + html(message.toQString());
  appendLog({failure});
  return failure;
}

void QVornaAnalysisThread::createParametricMarker(vornaData::vornaDataSet& ds) {
  if (studyDefinition.MARKER_Type != QLatin1String("parametric"))
    return;
  const double seconds = selection.endSeconds;
  // A length that is no count of samples would otherwise wrap around to a huge allocation.
  if (!std::isfinite(seconds) || seconds < 0.0)
    throw std::invalid_argument(
        tr("the parametric marker needs a recording length of 0 s or more, not %1 s")
            .arg(seconds)
            .toStdString());
  auto* trace = new vornaData::vornaDataTrace();
  ds.dataTraces.push_back(trace);
  appendLog({tr("creating ") + QString::number(seconds, 'f', 2) +
             tr(" seconds of artificial marker signal ...")});
  const auto samples = static_cast<uint64_t>(seconds * 1000.0);
  vornaData::vornaDataTrace& first = *ds.dataTraces.front();
  first.Name = vornaIo::vornaString(QStringLiteral("Parametric Marker"));
  first.Unit = vornaIo::vornaString(QStringLiteral("BYTE-value"));
  first.SampleRate = 1000.0;
  first.Data = arma::zeros<arma::Col<double>>(static_cast<arma::uword>(samples));
  first.DataCalc = first.Data;
  first.NumberOfSamples = static_cast<double>(samples);
  first.LowPassFrequency = 250.0;
  first.HighPassFrequency = 250.0;
  first.Visible = true;
  first.Editable = false;

  vornaIo::vornaString path = ds.filePath;
  switch (dataFormat) {
  case QVorna::EGI:
    if (ds.rawEgisHeader)
      path = ds.rawEgisHeader->filePath;
    break;
  case QVorna::ACQ:
    if (ds.biopacHeader)
      path = ds.biopacHeader->SourceFilePath;
    break;
  case QVorna::BDF:
    if (ds.biosemiHeader)
      path = ds.biosemiHeader->filePath;
    break;
  case QVorna::DRIMS:
    if (ds.drimsHeader)
      path = ds.drimsHeader->FilePath;
    break;
  case QVorna::VPD:
    if (ds.vitaportHeader)
      path = ds.vitaportHeader->SourceFilePath;
    break;
  default:
    break;
  }
  fileBookkeeping(ds, path);
}

} // namespace QVornaDataProcessing
