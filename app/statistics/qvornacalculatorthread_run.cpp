// Calculator thread: the run of one job (its order, the three error handlers, the clean-up) and
// the dispatch of the calculation steps.
#include "statistics/qvornacalculatorthread.h"

#include "shell/libraryoutput.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtSql/QSqlDatabase>

#include <exception>
#include <stdexcept>
#include <utility>

namespace QVornaDataProcessing {

void QVornaCalculatorThread::run() {
  // A reader's warning (a recording's header read that goes on without part of the file) stands
  // among the job's lines.
  const QVornaShell::LibraryWarningScope readerWarnings(
      [this](const QString& warning) { appendLog({QVornaShell::libraryWarningHtml(warning)}); });
  if (work) {
    work(*this);
    return;
  }
  clearSessionRecords();
  database.reset();
  // Without a study folder there is no log file (a bare name would land in the working folder).
  logFilePath = job->studyFolder.isEmpty()
                    ? QString()
                    : QDir(job->studyFolder).filePath(QStringLiteral("qvornalog.html"));
  if (logFilePathMutex && sharedLogFilePath) {
    QMutexLocker lock(logFilePathMutex);
    *sharedLogFilePath = logFilePath;
  }
  Q_EMIT updateLogFilePath();
  try {
    runGuarded();
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    appendLog({text});
    Q_EMIT threadError(withUnwrittenOutputs(text));
  } catch (const QString& text) {
    if (text != stopText()) {
      appendLog({tr("An exception occurred: ") + text});
      Q_EMIT threadError(withUnwrittenOutputs(QStringLiteral("An exception occurred: ") + text));
    }
  } catch (...) {
    appendLog({tr("An unknown exception occurred!")});
    Q_EMIT threadError(withUnwrittenOutputs(QStringLiteral("An unknown exception occurred!")));
  }
  if (database) {
    database.reset();
    QSqlDatabase::removeDatabase(databaseConnectionName());
  }
  Q_EMIT threadFinished();
}

void QVornaCalculatorThread::runGuarded() {
  endedWithoutResult = false;
  unwrittenOutputs.clear();
  statisticsFilesWritten = 0;
  writeLogHeader(QDateTime::currentDateTime());
  checkAnovaJob();
  checkTTestJob();
  refuseUnbuiltModes();
  if (endWithUnwrittenOutputs())
    return;
  readInputData();
  Q_EMIT progress();
  checkAnovaFiles();
  // Between the stages a pause holds the run and a stop ends it.
  checkPause();
  checkStop();
  // An input a step left out (a file without its partner, say) costs that step's output only:
  // the other operations of the run are done, and its end names what was left out.
  runCalculationSteps();
  collectTTestValues();
  Q_EMIT progress();
  // Its reason is in the log already: "done." would report it as a success.
  if (endedWithoutResult)
    return;
  checkPause();
  checkStop();
  exportValues();
  Q_EMIT progress();
  tellStatisticsFolder();
  if (endWithUnwrittenOutputs())
    return;
  writeLogEnd();
}

bool QVornaCalculatorThread::endWithUnwrittenOutputs() {
  // Outputs asked for and not written: each reason is in the log where it arose and again at
  // the end; the user is told, and the run does not end as if it had worked.
  if (unwrittenOutputs.isEmpty())
    return false;
  // The reasons stood in red where they arose; here they follow the red heading as a list.
  QStringList lines{redLine(tr("Ended without writing every output asked for (%1 not written):")
                                .arg(unwrittenOutputs.size()))};
  for (const QString& reason : std::as_const(unwrittenOutputs))
    lines << QStringLiteral("- ") + reason.toHtmlEscaped();
  lines << QString(73, QLatin1Char('-'));
  appendLog(lines);
  Q_EMIT threadError(tr("Not every output asked for was written:") + QLatin1Char('\n') +
                     unwrittenOutputs.join(QLatin1Char('\n')));
  return true;
}

QString QVornaCalculatorThread::withUnwrittenOutputs(const QString& text) const {
  if (unwrittenOutputs.isEmpty())
    return text;
  return text + QStringLiteral("\n\n") + tr("Left out before:") + QLatin1Char('\n') +
         unwrittenOutputs.join(QLatin1Char('\n'));
}

void QVornaCalculatorThread::tellStatisticsFolder() {
  if (statisticsFilesWritten == 0)
    return;
  const QString count = statisticsFilesWritten == 1
                            ? tr("1 difference or average file")
                            : tr("%1 difference and average files").arg(statisticsFilesWritten);
  // Named, not given as a path: each file's own line has that, and the log's paths are files.
  appendLog({tr("%1 written into the study's folder \"STATS\" (the pointwise ANOVA writes its "
                "maps into its folder \"stats\" instead)")
                 .arg(count)});
}

QList<QVornaCalculatorThread::CalculationStep>
QVornaCalculatorThread::plannedCalculationSteps() const {
  if (job->calculationType == 3)
    return {{QStringLiteral("runClusterLevelAnalysis"), nullptr}};
  const QVornaData::QVornaDef& d = settings();
  struct Row {
    bool QVornaData::QVornaDef::*setting;
    CalculationStep database; // an empty name: skipped for database values
    CalculationStep files;
  };
  // The steps of other areas join their rows as they are built.
  const Row rows[] = {
      {&QVornaData::QVornaDef::CALCULATE_CalcBaseline,
       {QStringLiteral("calcBaseline"), &QVornaCalculatorThread::baselineCorrectDataSets},
       {QStringLiteral("calcBaseline"), &QVornaCalculatorThread::baselineCorrectDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_CalcCalibration,
       {QStringLiteral("calcDatabaseCalibration"),
        &QVornaCalculatorThread::calcDatabaseCalibration},
       {QStringLiteral("calcCalibration"), &QVornaCalculatorThread::calibrateDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_FilterLowPassStatus,
       {},
       {QStringLiteral("calcLowPassFilter"), &QVornaCalculatorThread::lowPassFilterDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_FilterHighPassStatus,
       {},
       {QStringLiteral("calcHighPassFilter"), &QVornaCalculatorThread::highPassFilterDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_FilterStopBandStatus,
       {},
       {QStringLiteral("calcStopBandFilter"), &QVornaCalculatorThread::stopBandFilterDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_FilterPassBandStatus,
       {},
       {QStringLiteral("calcPassBandFilter"), &QVornaCalculatorThread::passBandFilterDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_CalcDerivative,
       {QStringLiteral("calcDatabaseDerivatives"),
        &QVornaCalculatorThread::calcDatabaseDerivatives},
       {QStringLiteral("calcDerivatives"), &QVornaCalculatorThread::differentiateDataSets}},
      {&QVornaData::QVornaDef::CALCULATE_CalcDiff,
       {},
       {QStringLiteral("calcFileDifferences"), &QVornaCalculatorThread::calcFileDifferences}},
      {&QVornaData::QVornaDef::CALCULATE_CalcAvg,
       {},
       {QStringLiteral("calcAverages"), &QVornaCalculatorThread::averageDataSets}},
  };
  QList<CalculationStep> steps;
  for (const Row& row : rows) {
    if (!(d.*row.setting))
      continue;
    const CalculationStep& step =
        d.CALCULATE_DataInDatabaseDataInDataBase ? row.database : row.files;
    if (!step.name.isEmpty())
      steps << step;
  }
  if (d.CALCULATE_CalcGroups || d.CALCULATE_CalcIntervals) {
    if (d.CALCULATE_DataInDatabaseDataInDataBase)
      steps << CalculationStep{QStringLiteral("calcDatabaseIntervalValues"),
                               &QVornaCalculatorThread::calcDatabaseIntervalValues};
    else
      steps << CalculationStep{QStringLiteral("calcFileIntervalStatistics"),
                               &QVornaCalculatorThread::calcFileIntervalStatistics};
  }
  return steps;
}

void QVornaCalculatorThread::runCalculationSteps() {
  if (job->calculationType == 3) {
    QString message;
    bool stopped = false;
    const int result = clusterLevelAnalysis ? clusterLevelAnalysis(*this, &message, &stopped)
                                            : runClusterLevelAnalysis(&message, &stopped);
    if (stopped)
      throw std::runtime_error(tr("Calculation stopped on user request!").toStdString());
    if (result == 0) {
      // The analysis has shown its message in a box; the log keeps it instead of "done.".
      endedWithoutResult = true;
      appendLog({QStringLiteral("<span style=\"color:#ff0000\">") +
                 tr("The cluster-level analysis ended without a result: ").toHtmlEscaped() +
                 message.simplified().toHtmlEscaped() + QStringLiteral("</span>")});
    }
    return;
  }
  // Said either way, so that a log without the baseline line is never read as a baseline
  // applied unseen; the reason is the one that decided: the averages and the differences offer
  // no baseline step at all (their step list greys it), whatever tick the study keeps.
  if (!settings().CALCULATE_CalcBaseline) {
    if (job->calculationType == 4)
      appendLog({tr("no baseline is applied (\"Averages\" has no baseline step: \"baseline\" "
                    "is greyed in its step list)")});
    else if (job->calculationType == 5)
      appendLog({tr("no baseline is applied (\"Differences\" has no baseline step: "
                    "\"baseline\" is greyed in its step list)")});
    else
      appendLog({tr("no baseline is applied (\"calculate baseline\" is not ticked)")});
  }
  // Each row tests its setting when it is reached: a step may change what follows.
  for (const CalculationStep& step : plannedCalculationSteps())
    if (step.body)
      (this->*step.body)();
}

} // namespace QVornaDataProcessing
