#pragma once
// The analysis worker thread: one per main window, started per job. The stage loop and the data
// reading come with the analysis engines; here is its hand-shake with the GUI: a worker that
// needs the GUI names a task and waits until the GUI has done it or the thread is told to stop.

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

#include <functional>

namespace QVornaDataProcessing {

class QVornaAnalysisThread : public QThread {
  Q_OBJECT
public:
  explicit QVornaAnalysisThread(QObject* parent = nullptr) : QThread(parent) {}

  // Worker side: stores task, announces it and waits until the GUI finished it (taskDone) or
  // the stop flag is set. False when it stopped waiting because of the stop flag.
  bool waitForGuiTask(const QString& task);
  // GUI side: the named task is done; wakes the waiting worker.
  void taskDone();
  // Sets the stop flag and wakes a worker waiting for the GUI, so it can end.
  void wakeGuiTaskWaiter();
  bool stopRequested() const;

  // The job body the thread runs (until the engines bring theirs); empty: an event loop.
  std::function<void(QVornaAnalysisThread&)> work;

Q_SIGNALS:
  void waitingForGuiTask(const QString& task);

protected:
  void run() override;

private:
  mutable QMutex guiTaskMutex;
  QWaitCondition guiTaskCondition;
  QString pendingTask;
  bool stop = false;
};

} // namespace QVornaDataProcessing
