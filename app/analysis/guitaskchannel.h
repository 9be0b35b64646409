#pragma once
// The members through which a worker thread asks the GUI thread for a dialog, a question or the
// wait cursor, and hands over its log lines: the worker posts a named task and sleeps on
// `taskCondition` until the GUI has answered. Owned by the main window, shared by pointer.

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

struct GuiTaskChannel {
  QString sqlErrorText;
  int taskAnswer = 0;   // standard-button code of a question box
  int resumeChoice = 0; // 0 resume, 1 restart, 2 cancel
  QMutex taskMutex;     // guards every member above and below during one task
  QString taskName;
  QString taskText;
  QString taskReply;
  QWaitCondition taskCondition;
  bool taskDone = false; // set by the GUI when it has answered the posted task
  QString fileDialogFilter;
  QString fileDialogDirectory;
  QMutex pauseMutex; // held by the GUI while the analysis is paused
  QMutex stopMutex;  // held by the GUI once the user has pressed stop
  QMutex logMutex;   // guards logLines
  QMutex logFilePathMutex;
  QString logFilePath;
  QStringList logLines; // the worker appends, the GUI drains into the log dock
};

// A worker's pause point, shared by every worker thread: while the GUI holds `pause` (may be null:
// no job handed over yet, never paused), calls `onPaused` once and sleeps, a second at a time.
template <class OnPaused> void waitWhilePaused(QMutex* pause, OnPaused&& onPaused) {
  if (!pause || pause->tryLock()) {
    if (pause)
      pause->unlock();
    return;
  }
  onPaused();
  while (!pause->tryLock())
    QThread::sleep(1);
  pause->unlock();
}

// The worker's half of one task, shared by every worker thread: called with `mutex` held after
// the task was posted and signalled, it sleeps until the GUI has set `*done` (a wait may end
// without a wake, and a responder on the worker's own thread answers before the wait), or until
// teardown sets `*abandoned` (may be null). Without a done flag one wake ends it.
inline void waitForGuiTaskAnswer(QMutex* mutex, QWaitCondition* condition, const bool* done,
                                 const bool* abandoned = nullptr) {
  if (!done) {
    condition->wait(mutex);
    return;
  }
  while (!*done && !(abandoned && *abandoned))
    condition->wait(mutex);
}
