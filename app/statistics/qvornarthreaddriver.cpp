#include "statistics/qvornarthreaddriver.h"

#include "analysis/guitaskchannel.h"
#include "statistics/anovarunplan.h"
// Complete types for the Rserve backend's members.
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rservesession.h"
#include "statistics/rserve/serverprocess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>
#include <QtNetwork/QTcpSocket>

namespace QVornaDataProcessing {

QVornaRThreadDriver::QVornaRThreadDriver(QObject* parent) : QObject(parent) {}

QVornaRThreadDriver::~QVornaRThreadDriver() {
  // An engine program still running would keep its port and its R session.
  if (engineProcess && engineProcess->state() != QProcess::NotRunning) {
    engineProcess->terminate();
    if (!engineProcess->waitForFinished(1000)) {
      engineProcess->kill();
      engineProcess->waitForFinished(1000);
    }
  }
  // A request torn down without its end: the server it started must not outlive it. The log
  // may be gone by now.
  stopStartedRserve(false);
}

void QVornaRThreadDriver::appendLog(const QStringList& lines, bool htmlDecode, bool breakLines) {
  if (logMutex && logLines) {
    QMutexLocker lock(logMutex);
    *logLines << lines;
  }
  Q_EMIT updateLog(htmlDecode, breakLines);
}

void QVornaRThreadDriver::runGuiTask(const QString& name) {
  if (!taskMutex || !taskName || !taskWaitCondition)
    return;
  QMutexLocker lock(taskMutex);
  *taskName = name;
  if (taskDone)
    *taskDone = false;
  Q_EMIT waitingForGuiTask();
  if (!taskDone) {
    waitForGuiTaskAnswer(taskMutex, taskWaitCondition, taskDone);
    return;
  }
  // The main window's teardown interrupts the thread instead of answering: a task posted while
  // it closes must not hold the thread it waits for.
  QThread* self = QThread::currentThread();
  while (!*taskDone && !self->isInterruptionRequested())
    taskWaitCondition->wait(taskMutex, QDeadlineTimer(100));
}

} // namespace QVornaDataProcessing
