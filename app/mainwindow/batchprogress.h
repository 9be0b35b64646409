#pragma once
// What a running batch shows in the main window's status bar: the recording at hand of all of
// them, its stage, the time left (estimated from the recordings done), and the button that lets
// the run end once the recording at hand has finished.

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolButton;

namespace QVornaBatch {

// The time left of a run: the mean time of the `done` recordings (`doneMs` in all) for each of
// the `left` recordings not yet finished, less the `currentMs` the recording at hand has taken
// so far. Without a finished recording there is nothing to estimate from.
QString timeLeftText(qint64 doneMs, int done, qint64 currentMs, int left);

// "Batch: recording 2 of 32 (s02.bdf), stage 3 of 4, about 5 min left".
QString progressText(int recording, int recordings, const QString& file, int stage, int stages,
                     const QString& timeLeft);

class Progress : public QWidget {
  Q_OBJECT
public:
  explicit Progress(QWidget* parent = nullptr);

  // A new run of `recordings` recordings: shown, its clock started, no stop asked for.
  void start(int recordings);
  // Stage `stage` (from 0) of `stages` of recording `index` (from 0) begins.
  void stageStarted(int index, const QString& file, int stage, int stages);
  // The recording at hand has ended (finished or failed): its time counts for the estimate.
  void recordingEnded();
  // The run has ended: hidden, the stop undone.
  void finish();
  bool stopAfterCurrent() const { return stopRequested; }
  QString text() const;

  // Milliseconds since an arbitrary origin; the tests give a clock of their own.
  std::function<qint64()> clock;

  QLabel* label = nullptr;
  QToolButton* stopButton = nullptr;
  // "Stop after this recording".
  QAction* stopAction = nullptr;

private:
  void requestStop();
  void refresh();
  int recordings = 0;
  int done = 0;
  // The clock at the run's start and at the end of the last recording done.
  qint64 runStart = 0;
  qint64 lastEnd = 0;
  bool stopRequested = false;
  int index = 0;
  int stage = 0;
  int stages = 1;
  QString file;
  QElapsedTimer wallClock;
};

} // namespace QVornaBatch
