// The statistics dialog's R tasks in the statistics thread: the graph statements evaluated in the
// R session the ANOVA left, written to the R history and the statistics log first, so the user
// can repeat them in an R session of their own.
#include "statistics/qvornarthreaddriver.h"

#include "statistics/rsession.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

Q_LOGGING_CATEGORY(statsDialogTaskLog, "vorna")

namespace QVornaDataProcessing {

namespace {

// ".Rhistory" beside the design: its name with "RDesign.txt" replaced. A design named otherwise
// keeps its own file (appending statements to it would spoil the design): the history then goes
// into the design's folder.
QString rHistoryPath(const QString& designFile) {
  if (designFile.isEmpty())
    return QString();
  const QFileInfo design(designFile);
  QString name = design.fileName();
  name.replace(QLatin1String("RDesign.txt"), QLatin1String(".Rhistory"));
  if (name == design.fileName())
    name = QStringLiteral(".Rhistory");
  return QDir(design.path()).filePath(name);
}

void appendHistory(const QString& path, const QStringList& commands) {
  if (path.isEmpty() || commands.isEmpty())
    return;
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Text))
    return; // the history is a convenience: the task goes on without it
  for (const QString& command : commands)
    file.write(command.toUtf8() + '\n');
}

} // namespace

void QVornaRThreadDriver::OnNewStatsDialogTask(QStringList cmdList, QString taskType) {
  const QString backend = design ? design->StatisticsBackend : QString();
  if (backend == QLatin1String("embeddedR")) {
    qCDebug(statsDialogTaskLog)
        << "void QVornaDataProcessing::QVornaRThreadDriver::OnNewStatsDialogTask(QStringList, "
           "QString)"
        << QThread::currentThreadId();
    // Not here yet: the engine program's connection takes these statements (joined by a blank,
    // one write, no reply awaited) once the engine backend is wired in.
    return;
  }
  if (backend != QLatin1String("RviaRserve") || taskType != QLatin1String("RGraph"))
    return; // "RPostHoc" and every other task: nothing to do

  appendHistory(rHistoryPath(design->DesignFile), cmdList);
  appendLog(cmdList, true, false);
  if (!cmdList.isEmpty() && !rSession) {
    appendLog(
        {tr("error evaluating R-command:") + cmdList.front(), tr("There is no connection to R.")},
        true, false);
    return;
  }
  for (const QString& command : cmdList) {
    // UTF-8: the paths in the statements must reach R as they are named here.
    if (rSession->evaluateVoid(command.toUtf8()) != 0) {
      qCDebug(statsDialogTaskLog) << "error evaluating R-command:" << command;
      // The statement and R's own words: the graph will not come, the log says why.
      QStringList lines{tr("error evaluating R-command:") + command};
      const QString why = rSession->lastErrorMessage().trimmed();
      if (!why.isEmpty())
        lines << why;
      appendLog(lines, true, false);
      return;
    }
  }
  Q_EMIT statsDialogTaskFinished(QStringLiteral("RGraphReady"));
}

} // namespace QVornaDataProcessing
