// The driver's request: the program's own engines for a single or a pointwise ANOVA, reported
// through the log, the GUI-task channel and the driver's signals. The R backends come with the
// R integration.

#include "statistics/qvornarthreaddriver.h"

#include <exception>

namespace QVornaDataProcessing {

namespace {

QString separator() { return QString(73, QLatin1Char('-')); }

} // namespace

void QVornaRThreadDriver::run() {
  QString message;
  bool canceled = false;
  try {
    const QString backend = design ? design->StatisticsBackend : QString();
    if (!design || backend == QLatin1String("embeddedR") ||
        backend == QLatin1String("RviaRserve")) {
      // No backend started: said in the log rather than finished in silence.
      appendLog({design ? tr("The statistics backend %1 is not available.").arg(backend)
                        : tr("The statistics request has no design.")},
                false, false);
      Q_EMIT anovaFinished();
      return;
    }
    if (design->AllSensorsAndTimePointsStatus) {
      runPointwiseANOVA(&message, &canceled);
      if (canceled || !message.isEmpty()) {
        appendLog({separator(), canceled ? tr("... calculation stopped on user request.") : message,
                   separator()},
                  false, false);
        runGuiTask(QStringLiteral("EndWaitCursor"));
      }
      Q_EMIT anovaCanceled();
      return;
    }
    runSingleANOVA(&message, &canceled);
  } catch (const QString& text) {
    if (text == QLatin1String("Calculation stopped on user request!"))
      return;
    appendLog({tr("An exception occurred: ") + text}, true, false);
    Q_EMIT threadError(QStringLiteral("An exception occurred: ") + text);
  } catch (const std::exception& e) {
    appendLog({QString::fromLocal8Bit(e.what())}, true, false);
    Q_EMIT threadError(QString::fromLocal8Bit(e.what()));
  } catch (const char* text) {
    // The library's fatal errors are thrown as text.
    appendLog({tr("An exception occurred: ") + QString::fromLocal8Bit(text)}, true, false);
    Q_EMIT threadError(QStringLiteral("An exception occurred: ") + QString::fromLocal8Bit(text));
  } catch (...) {
    appendLog({tr("An unknown exception occurred!")}, true, false);
    Q_EMIT threadError(QStringLiteral("An unknown exception occurred!"));
  }
}

} // namespace QVornaDataProcessing
