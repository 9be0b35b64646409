// The driver's request: the backend started, a single or a pointwise ANOVA on the program's own
// engines, the statistics dialog served while the backend wants it, the backend ended. Every
// request ends in exactly one anovaFinished or anovaCanceled, so the calculate dialog always
// unlocks its design once.

#include "statistics/qvornarthreaddriver.h"

#include "statistics/anovaresultdocument.h"
#include "statistics/pointwiseseriesfiles.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(rDriverLog, "vorna")

namespace QVornaDataProcessing {

namespace {

QString separator() { return QString(73, QLatin1Char('-')); }

// "STATS-0001" for run 1 of a series.
QString runFolder(const QString& stem, int run) {
  return QStringLiteral("%1-%2").arg(stem).arg(run, 4, 10, QLatin1Char('0'));
}

// The end of a pointwise request whose runs are all written: that it ended, its runs and where
// they are, in the log; a series also in a box, since it runs long and its end must not go
// unseen.
void reportPointwiseEnd(QVornaRThreadDriver& d) {
  const QString stats = pointwiseResultFolder(d, QStringLiteral("stats"));
  const QString cavg = pointwiseResultFolder(d, QStringLiteral("cavg"));
  if (!d.design->CalculatePermutationsStatus) {
    d.appendLog({QStringLiteral("pointwise ANOVA ended: its maps are in %1, its cell averages in "
                                "%2 (the files are listed above)")
                     .arg(QDir(stats).filePath(QStringLiteral("STATS")),
                          QDir(cavg).filePath(QStringLiteral("CAVG")))},
                true, true);
    return;
  }
  const int runs = std::max(1, d.pointwiseRunsWritten);
  const QString first = runFolder(QStringLiteral("STATS"), 1);
  const QString last = runFolder(QStringLiteral("STATS"), runs);
  const QString range = runs > 1 ? first + QStringLiteral(" to ") + last : first;
  QStringList lines;
  lines << QStringLiteral("pointwise ANOVA with permutations ended after %1, written to %2 as "
                          "%3 (%4 the observed data)")
               .arg(QVornaRThreadDriver::runsText(runs), stats, range, first);
  const QDir observed(QDir(stats).filePath(first));
  lines << QStringLiteral("the maps of the observed data in %1:").arg(observed.path());
  for (const QString& name : observed.entryList(QDir::Files, QDir::Name))
    lines << observed.filePath(name);
  if (runs > 1) {
    QString rest =
        QStringLiteral("%1 to %2 each hold the F maps%3 of one permutation")
            .arg(runFolder(QStringLiteral("STATS"), 2), last,
                 d.design->SavePermutationPFiles ? QStringLiteral(" and 1 - p maps") : QString());
    if (d.design->SavePermutationCellAverages)
      rest += QStringLiteral(", and %1 (%2 to %3) their cell averages")
                  .arg(cavg, runFolder(QStringLiteral("CAVG"), 2),
                       runFolder(QStringLiteral("CAVG"), runs));
    lines << rest;
  }
  // Folders of a longer earlier series stay (they are the user's files), but they are no runs of
  // this one, and a cluster-level test that counted them would read two series as one.
  QStringList earlier;
  for (const QString& name : QDir(stats).entryList({QStringLiteral("STATS-*")},
                                                   QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    bool number = false;
    const int k = name.mid(6).toInt(&number);
    if (number && k > runs)
      earlier << name;
  }
  QString leftOver;
  if (!earlier.isEmpty())
    leftOver = QStringLiteral("%1 also holds %2 from an earlier series: they are no runs of this "
                              "one; remove them before a cluster-level test, which reads every "
                              "STATS folder.")
                   .arg(stats, earlier.size() == 1
                                   ? earlier.front()
                                   : earlier.front() + QStringLiteral(" to ") + earlier.back());
  if (!leftOver.isEmpty())
    lines << QStringLiteral("<span style=\"color:#ff0000\">") + leftOver +
                 QStringLiteral("</span>");
  d.appendLog(lines, true, false);
  QString box = QStringLiteral("The pointwise ANOVA with permutations has ended after %1.\n\nThe "
                               "maps of every run are in %2 (%3; %4 holds those of the observed "
                               "data).")
                    .arg(QVornaRThreadDriver::runsText(runs), stats, range, first);
  if (!leftOver.isEmpty())
    box += QStringLiteral("\n\n") + leftOver;
  Q_EMIT d.pointwiseSeriesEnded(box);
}

} // namespace

void QVornaRThreadDriver::startREngine() {
  const QString backend = design ? design->StatisticsBackend : QString();
  if (backend == QLatin1String("RviaRserve")) {
    startRserveEngine();
    return;
  }
  if (backend == QLatin1String("embeddedR")) {
    startEngineProgram();
    return;
  }
  engineStarted = design != nullptr;
  if (!design)
    appendLog({tr("The statistics request has no design.")}, false, false);
}

void QVornaRThreadDriver::endVornaREngine() {
  if (design && design->StatisticsBackend == QLatin1String("RviaRserve"))
    endRserveEngine();
  if (engineSocket || engineProcess)
    endEngineProgram();
  engineStarted = false;
}

bool QVornaRThreadDriver::runSingleANOVAWithDocument(QString* message, bool* canceled) {
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(*design);
  const bool ok = calcRepeatedMeasuresANOVA(message, canceled, 0, -1);
  if (!ok && *canceled) {
    Q_EMIT anovaCanceled();
    return false;
  }
  QList<AnovaResultTable> tables;
  if (ok)
    tables = collectANOVAResultTables(withinFactors, betweenFactors, effectStatistics,
                                      effectFactorNumbers);
  else
    appendLog({separator(), *message, separator()}, false, false);
  QString error;
  const bool written =
      writeANOVAResultHtml(*design, header, tables, ok ? QString() : *message, utilFolder, &error);
  return endWithResultDocument(written, error, message);
}

bool QVornaRThreadDriver::endWithResultDocument(bool written, const QString& writeError,
                                                QString* message) {
  if (!written) {
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">") + writeError.toHtmlEscaped() +
               QStringLiteral("</span>")},
              false, false);
    message->clear(); // said once, in the log
    Q_EMIT anovaCanceled();
    return false;
  }
  Q_EMIT anovaFinished();
  return true;
}

void QVornaRThreadDriver::run() {
  qCDebug(rDriverLog) << "void QVornaDataProcessing::QVornaRThreadDriver::run()"
                      << QThread::currentThreadId();
  engineStarted = false;
  QString message;
  bool canceled = false;
  // The end of the request as the engines reported it; the handlers below end it only if they
  // have not.
  bool ended = false;
  const auto finished =
      connect(this, &QVornaRThreadDriver::anovaFinished, this, [&ended] { ended = true; });
  const auto cancelled =
      connect(this, &QVornaRThreadDriver::anovaCanceled, this, [&ended] { ended = true; });
  const auto endRequest = [this, &ended] {
    if (!ended)
      Q_EMIT anovaCanceled();
  };
  // A failure after the engine had started: the log, the wait cursor back, the dialog unlocked.
  const auto fail = [&](const QString& logLine, const QString& errorText) {
    appendLog({logLine}, true, false);
    endVornaREngine();
    runGuiTask(QStringLiteral("EndWaitCursor"));
    Q_EMIT threadError(errorText);
    endRequest();
  };
  try {
    if (!isTTestRequest())
      startREngine();
    if (isTTestRequest()) {
      // The program's own engine, whatever backend the design names: nothing to start or end.
      runTTestWithDocument(&message, &canceled);
      endRequest();
    } else if (!engineStarted) {
      // Nothing ran: no result document to show.
      endVornaREngine();
      endRequest();
    } else if (design->AllSensorsAndTimePointsStatus) {
      // What the series will be, before its first run: the permutation type and the count.
      if (design->CalculatePermutationsStatus)
        appendLog(permutationSeriesHeader(), true, false);
      const bool written = runPointwiseANOVA(&message, &canceled);
      endVornaREngine();
      if (written)
        reportPointwiseEnd(*this);
      else if (canceled && design->CalculatePermutationsStatus && pointwiseRunsWritten > 0)
        appendLog({QStringLiteral("written before the stop: %1, in %2 (%3 to %4)")
                       .arg(runsText(pointwiseRunsWritten),
                            pointwiseResultFolder(*this, QStringLiteral("stats")),
                            runFolder(QStringLiteral("STATS"), 1),
                            runFolder(QStringLiteral("STATS"), pointwiseRunsWritten))},
                  true, false);
      if (canceled || !message.isEmpty()) {
        appendLog({separator(), canceled ? tr("... calculation stopped on user request.") : message,
                   separator()},
                  false, false);
        runGuiTask(QStringLiteral("EndWaitCursor"));
        // A refused run is told in a box too: a log line alone goes unseen.
        if (!canceled)
          Q_EMIT threadError(message);
      }
      // The pointwise results are files: the statistics dialog has no document to show.
      Q_EMIT anovaCanceled();
    } else if (design->StatisticsBackend == QLatin1String("embeddedR") ||
                       design->StatisticsBackend == QLatin1String("RviaRserve")
                   ? runSingleANOVAOnRBackend(&message, &canceled)
                   : runSingleANOVAWithDocument(&message, &canceled)) {
      // The R backends and unknown names keep the thread for the statistics dialog's tasks.
      if (design->StatisticsBackend != QLatin1String("VORNA")) {
        // Only the dialog's tasks are left: the program may close, which ends the loop.
        if (servingStatsDialog)
          *servingStatsDialog = true;
        if (serveStatsDialog) {
          serveStatsDialog();
        } else {
          QEventLoop loop;
          loop.exec();
        }
        if (servingStatsDialog)
          *servingStatsDialog = false;
      }
      endVornaREngine();
      endRequest();
    } else {
      endVornaREngine();
      if (!message.isEmpty()) {
        appendLog({separator(), message, separator()}, false, false);
        runGuiTask(QStringLiteral("EndWaitCursor"));
        if (!canceled)
          Q_EMIT threadError(message);
      }
      endRequest();
    }
  } catch (const QString& text) {
    if (text == QLatin1String("Calculation stopped on user request!")) {
      // The user's stop: nothing to say, but the dialog must not stay locked.
      endVornaREngine();
      endRequest();
    } else {
      fail(tr("An exception occurred: ") + text, QStringLiteral("An exception occurred: ") + text);
    }
  } catch (const std::exception& e) {
    const QString text = QString::fromLocal8Bit(e.what());
    fail(text, text);
  } catch (const char* text) {
    // The library's fatal errors are thrown as text.
    const QString what = QString::fromLocal8Bit(text);
    fail(tr("An exception occurred: ") + what, QStringLiteral("An exception occurred: ") + what);
  } catch (...) {
    fail(tr("An unknown exception occurred!"), QStringLiteral("An unknown exception occurred!"));
  }
  disconnect(finished);
  disconnect(cancelled);
}

} // namespace QVornaDataProcessing
