// Data reading of the analysis thread: the timing file of a MARKER job that modifies timing
// definitions, read into the document instead of any signal data.
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "shell/names.h"

#include <QtCore/QFileInfo>

namespace QVornaDataProcessing {

namespace {

// The data file extension of each format; DRIMS and unknown formats have none.
QString formatExtension(int format) {
  switch (format) {
  case QVorna::EGI:
    return QStringLiteral(".raw");
  case QVorna::ACQ:
    return QStringLiteral(".acq");
  case QVorna::VIV:
    return QStringLiteral(".viv");
  case QVorna::BDF:
    return QStringLiteral(".bdf");
  case QVorna::CNT:
    return QStringLiteral(".cnt");
  case QVorna::TXT:
    return QStringLiteral(".txt");
  case QVorna::VPD:
    return QStringLiteral(".vpd");
  case QVorna::GTEC:
    return QStringLiteral(".hdf5");
  default:
    return {};
  }
}

} // namespace

QString QVornaAnalysisThread::readData(int fileIndex) {
  if (analysisType == QVorna::MARKER &&
      studyDefinition.MARKER_AnalysisMode == QLatin1String("modify"))
    return readTimingFile(fileIndex);
  return tr("reading %1 data files is not available in this version: %2")
      .arg(dataFormatNames().value(dataFormat), fileList.value(fileIndex));
}

QString QVornaAnalysisThread::readTimingFile(int fileIndex) {
  if (!studyDefinition.MARKER_ModificationDataInTimingFileStatus)
    return tr("Modification of timing definitions in the database is not yet implemented!");
  const QString path = fileList.value(fileIndex);
  const QString extension = formatExtension(dataFormat);
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  QString timingPath;
  if (path.toLower().contains(extension) && dot > slash)
    timingPath = path.left(dot) + QStringLiteral(".t");
  // Without a ".t" name there is no timing file: the data file itself must never be read (and
  // later written) as one.
  if (timingPath.isEmpty() || !QFileInfo::exists(timingPath))
    return tr("timing file (") +
           (timingPath.isEmpty() ? path.left(dot > slash ? dot : path.size()) + ".t" : timingPath) +
           tr(") could not be found!");
  appendLog({tr("reading timing file:\n") + timingPath.toHtmlEscaped()});
  if (!document)
    return tr("timing file (") + timingPath + tr(") could not be read!");
  const vornaIo::vornaString libraryPath(timingPath);
  // The GUI reads the timing set while a job runs: change it only under the document's mutex.
  QMutexLocker lock(&document->documentMutex);
  document->timingSet.setFilePath(libraryPath);
  if (!document->timingSet.read(vornaIo::vornaString()))
    return tr("timing file (") + timingPath + tr(") could not be read!");
  return {};
}

} // namespace QVornaDataProcessing
