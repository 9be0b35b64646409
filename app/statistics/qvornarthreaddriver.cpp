#include "statistics/qvornarthreaddriver.h"

#include "analysis/guitaskchannel.h"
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
  waitForGuiTaskAnswer(taskMutex, taskWaitCondition, taskDone);
}

} // namespace QVornaDataProcessing
