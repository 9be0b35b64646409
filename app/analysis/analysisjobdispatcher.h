#pragma once
// Hands the queued analysis jobs to the one analysis thread: a job that finds the thread busy
// waits, and a 500 ms timer starts it once the thread is idle; resuming restarts the queue at its
// first job one stage further; saving re-runs the first job to store edited data. Lives on the GUI
// thread; the main window owns it with the queue, the task channel and the thread.

#include "analysis/analysisjob.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <memory>

struct AnalysisJobQueue;
struct GuiTaskChannel;

namespace QVornaDataProcessing {

class QVornaAnalysisThread;

// Points the job's hand-shake members at the channel the GUI answers on.
void bindTaskChannel(AnalysisJob& job, GuiTaskChannel& channel);

class AnalysisJobDispatcher : public QObject {
  Q_OBJECT

public:
  AnalysisJobDispatcher(QVornaAnalysisThread& thread, AnalysisJobQueue& queue,
                        GuiTaskChannel& channel, QObject* parent = nullptr);

  // A default job whose channel and log pointers point at the shared channel.
  std::unique_ptr<AnalysisJob> newJob() const;
  // Appends the job with its file (empty for a tools job) and starts it, or postpones it while
  // the thread runs. `resetProgress` asks for the progress bar to be reset before the start.
  void queueJob(std::unique_ptr<AnalysisJob> job, const QString& file, bool resetProgress);
  // Starts the queued jobs that have not run yet once the thread is idle (after a job was taken
  // out of the queue in front of them).
  void continueQueue();
  // Starts the queue again at its first job, one stage further.
  void resume(bool resetProgress);
  // Re-runs the first job to save its edited data; while a run is busy the save waits for it.
  void saveData();

  QTimer& postponedAnalysisTimer() { return timer; }
  bool saveQueued() const { return saveWaiting; }

Q_SIGNALS:
  // The progress bar of the log dock goes back to 0 and shows.
  void progressReset();
  // The control buttons change to a state (see the main window's control states).
  void controlsForState(int state, bool remember, bool paused, bool stopped);

private:
  void onPostponedAnalysisTimer();
  void startJob(int index);
  void startSave();
  void postpone();

  QVornaAnalysisThread& thread;
  AnalysisJobQueue& queue;
  GuiTaskChannel& channel;
  QTimer timer;
  bool saveWaiting = false;
};

} // namespace QVornaDataProcessing
