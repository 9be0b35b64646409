// The analysis thread's hand-shake with the GUI thread.
#include "analysis/qvornaanalysisthread.h"

#include <QtCore/QMutexLocker>

namespace QVornaDataProcessing {

void QVornaAnalysisThread::run() {
  if (work)
    work(*this);
  else
    exec();
  // A stop set before the run began is kept for it; the next run starts afresh.
  QMutexLocker lock(&guiTaskMutex);
  stop = false;
}

bool QVornaAnalysisThread::waitForGuiTask(const QString& task) {
  QMutexLocker lock(&guiTaskMutex);
  pendingTask = task;
  Q_EMIT waitingForGuiTask(task);
  while (!pendingTask.isEmpty() && !stop)
    guiTaskCondition.wait(&guiTaskMutex);
  const bool done = pendingTask.isEmpty();
  pendingTask.clear();
  return done;
}

void QVornaAnalysisThread::taskDone() {
  QMutexLocker lock(&guiTaskMutex);
  pendingTask.clear();
  guiTaskCondition.wakeAll();
}

void QVornaAnalysisThread::wakeGuiTaskWaiter() {
  QMutexLocker lock(&guiTaskMutex);
  stop = true;
  guiTaskCondition.wakeAll();
}

bool QVornaAnalysisThread::stopRequested() const {
  QMutexLocker lock(&guiTaskMutex);
  return stop;
}

} // namespace QVornaDataProcessing
