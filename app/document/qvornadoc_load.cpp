// Support of the document's direct loads: the job's sensor configuration and the load log header.
#include "analysis/analysisjobqueue.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"

#include <QtCore/QSysInfo>
#include <QtNetwork/QHostInfo>

namespace QVornaMainWindow {

void QVornaDoc::sensorConfigFromCurrentDataSet() {
  if (!mainWindow)
    return;
  AnalysisJobQueue& queue = mainWindow->analysisJobs;
  vornaData::vornaSensorConfig config;
  {
    QMutexLocker lock(&queue.mutex);
    const int index = queue.jobsStarted;
    if (index < 0 || index >= static_cast<int>(queue.jobs.size()))
      return;
    config = queue.jobs[static_cast<std::size_t>(index)]->importSelection.sensorConfig;
  }
  QMutexLocker lock(&documentMutex);
  sensorConfig = config;
}

void QVornaDoc::writeLoadLogHeader(QDateTime start, int analysisType, int dataFormat) {
  if (!logger)
    return;
  // The format names are the program's one list, so GTEC recordings are named as such.
  const QString first = start.toString(QStringLiteral("<b> dd.MM.yyyy, hh:mm:ss</b>, ")) +
                        QObject::tr("  VORNA (Qt version) 2.1 ") +
                        analysisTypeNames().value(analysisType, QStringLiteral("UnknownAnalysis")) +
                        QObject::tr(" analysis log:");
  const QString second =
      tr("using ") + dataFormatNames().value(dataFormat, QStringLiteral("UnknownDataFormat")) +
      tr(" datafiles on a ") + QString::number(QSysInfo::WordSize) + tr("-bit ") +
      (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? tr("little endian ") : tr("big endian ")) +
      tr("host (") + QHostInfo::localHostName() + tr(") running ") + QSysInfo::prettyProductName();
  // The first line carries bold markup; the second is plain text (a host name is no markup).
  logger->appendHtml(first);
  logger->appendText(second, true);
}

} // namespace QVornaMainWindow
