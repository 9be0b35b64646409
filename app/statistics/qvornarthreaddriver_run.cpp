// The driver's request: the backend started, a single or a pointwise ANOVA on the program's own
// engines, the statistics dialog served while the backend wants it, the backend ended. Every
// request ends in exactly one anovaFinished or anovaCanceled, so the calculate dialog always
// unlocks its design once.

#include "statistics/qvornarthreaddriver.h"

#include "statistics/anovaresultdocument.h"

#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

#include <exception>

Q_LOGGING_CATEGORY(rDriverLog, "vorna")

namespace QVornaDataProcessing {

namespace {

QString separator() { return QString(73, QLatin1Char('-')); }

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
      runPointwiseANOVA(&message, &canceled);
      endVornaREngine();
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
