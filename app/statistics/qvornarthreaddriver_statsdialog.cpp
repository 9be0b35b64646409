// The statistics dialog's R tasks in the statistics thread: the graph statements evaluated in the
// R session the ANOVA left, written to the R history and the statistics log first, so the user
// can repeat them in an R session of their own.
#include "statistics/qvornarthreaddriver.h"

#include "statistics/rgraphcommands.h"
#include "statistics/rsession.h"

#include "dialogs/qvornastatsdialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

Q_LOGGING_CATEGORY(statsDialogTaskLog, "vorna")

namespace QVornaDataProcessing {

void QVornaRThreadDriver::connectStatsDialog() {
  disconnectStatsDialog();
  if (!statsDialog)
    return;
  using QVornaDialogs::QVornaStatsDialog;
  statsDialogWires << connect(statsDialog, &QVornaStatsDialog::copyRCode, this,
                              &QVornaRThreadDriver::OnSignalCopyRCode);
  statsDialogWires << connect(this, &QVornaRThreadDriver::clipBoardRCommands, statsDialog,
                              &QVornaStatsDialog::OnClipBoardRCommands);
  statsDialogWires << connect(statsDialog, &QVornaStatsDialog::newStatsDialogTask, this,
                              &QVornaRThreadDriver::OnNewStatsDialogTask);
}

void QVornaRThreadDriver::disconnectStatsDialog() {
  for (const QMetaObject::Connection& wire : statsDialogWires)
    disconnect(wire);
  statsDialogWires.clear();
}

void QVornaRThreadDriver::OnNewStatsDialogTask(QStringList cmdList, QString taskType) {
  const QString backend = design ? design->StatisticsBackend : QString();
  if (backend == QLatin1String("embeddedR")) {
    qCDebug(statsDialogTaskLog)
        << "void QVornaDataProcessing::QVornaRThreadDriver::OnNewStatsDialogTask(QStringList, "
           "QString)"
        << QThread::currentThreadId();
    sendEngineCommands(cmdList);
    return;
  }
  if (backend != QLatin1String("RviaRserve") || taskType != QLatin1String("RGraph"))
    return; // "RPostHoc" and every other task: nothing to do

  appendRHistory(rHistoryPath(design->DesignFile), cmdList);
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
