// The batch's progress in the status bar and its stop after the recording at hand.
#include "mainwindow/batchprogress.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace QVornaBatch {

namespace {

// Turns a batch run's progress into one status line and keeps the user's wish to stop. A run calls
// start() first, then stageStarted() and recordingEnded() for its recordings, and finish() at the
// end. These calls update shared counters and clock readings, from which refresh() rebuilds the
// whole label. No timer runs here, so the time left changes only with such a call or a press of
// the stop button.
QString progressTr(const char* text) {
  return QCoreApplication::translate("QVornaMainWindow::QVornaMain", text);
}

} // namespace

QString timeLeftText(qint64 doneMs, int done, qint64 currentMs, int left) {
  if (done <= 0)
    return progressTr("time left known after the first recording");
  // The recording at hand counts among those left, so its elapsed time is taken off. With 3 done
  // in 600000 ms, 4 left and 50000 ms spent, 200000 * 4 - 50000 gives 750000 ms, shown as 13 min.
  // The floor of 0 covers a recording that outlasts the whole estimate.
  const qint64 leftMs = std::max<qint64>(0, doneMs / done * left - currentMs);
  if (leftMs < 60000)
    return progressTr("less than a minute left");
  // Whole minutes, rounded up: "about 1 min" never hides 1 min 50 s.
  const qint64 minutes = (leftMs + 59999) / 60000;
  // Tested after rounding: 59 min and 1 ms becomes 60 and reads "about 1 h 0 min left".
  if (minutes < 60)
    return progressTr("about %1 min left").arg(minutes);
  return progressTr("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString progressText(int recording, int recordings, const QString& file, int stage, int stages,
                     const QString& timeLeft) {
  return progressTr("Batch: recording %1 of %2 (%3), stage %4 of %5, %6")
      .arg(recording)
      .arg(recordings)
      .arg(file)
      .arg(stage)
      .arg(stages)
      .arg(timeLeft);
}

Progress::Progress(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("batchProgress"));
  wallClock.start();
  // A replacement clock must be in place before start(), since times are differences between
  // readings of one origin.
  clock = [this] { return wallClock.elapsed(); };
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label = new QLabel(this);
  label->setObjectName(QStringLiteral("batchProgressLabel"));
  stopAction = new QAction(progressTr("Stop after this recording"), this);
  stopAction->setObjectName(QStringLiteral("actionStopBatchAfterRecording"));
  stopAction->setToolTip(progressTr("Stop the batch once the recording at hand has finished: its "
                                    "results and those of the recordings before it are stored, no "
                                    "further recording is started, and the summary names both."));
  stopAction->setStatusTip(stopAction->toolTip());
  connect(stopAction, &QAction::triggered, this, &Progress::requestStop);
  stopButton = new QToolButton(this);
  stopButton->setObjectName(QStringLiteral("batchStopAfterRecordingButton"));
  stopButton->setDefaultAction(stopAction);
  stopButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(label);
  layout->addWidget(stopButton);
  hide();
}

void Progress::start(int count) {
  recordings = count;
  done = 0;
  // Equal readings make the finished time 0 until the first recording ends.
  runStart = lastEnd = clock();
  stopRequested = false;
  stopAction->setEnabled(true);
  index = 0;
  stage = 0;
  stages = 1;
  file.clear();
  refresh();
  show();
}

void Progress::stageStarted(int recording, const QString& name, int at, int count) {
  index = recording;
  file = name;
  stage = at;
  stages = std::max(1, count);
  refresh();
}

void Progress::recordingEnded() {
  ++done;
  // Time between two recordings falls into the next one's share, as each is measured from the
  // previous end.
  lastEnd = clock();
  refresh();
}

void Progress::finish() {
  // Clears the answer of stopAfterCurrent(), so a caller must read it before this call.
  stopRequested = false;
  recordings = 0;
  hide();
}

QString Progress::text() const { return label->text(); }

void Progress::requestStop() {
  stopRequested = true;
  // Asked once: the run ends after this recording whatever is pressed now.
  stopAction->setEnabled(false);
  refresh();
}

void Progress::refresh() {
  const qint64 now = clock();
  // The index and stage count from 0 and are shown from 1.
  QString text =
      progressText(index + 1, recordings, file, stage + 1, stages,
                   timeLeftText(lastEnd - runStart, done, now - lastEnd, recordings - done));
  if (stopRequested)
    text += progressTr("; the batch stops after this recording");
  label->setText(text);
}

} // namespace QVornaBatch
