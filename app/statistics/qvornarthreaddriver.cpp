#include "statistics/qvornarthreaddriver.h"

#include "statistics/anovarunplan.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QWaitCondition>

namespace QVornaDataProcessing {

QVornaRThreadDriver::QVornaRThreadDriver(QObject* parent) : QObject(parent) {}

QVornaRThreadDriver::~QVornaRThreadDriver() = default;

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
  // With the GUI's done flag only its answer ends the wait (a wait may end without a wake, and a
  // responder on this thread answers before the wait); without it one wake does.
  if (!taskDone) {
    taskWaitCondition->wait(taskMutex);
    return;
  }
  while (!*taskDone)
    taskWaitCondition->wait(taskMutex);
}

} // namespace QVornaDataProcessing
