#pragma once
// Presses stop at a chosen progress point of an analysis thread under test, as a user does in the
// middle of a step, and lets go of it again.

#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"

#include <QtCore/QObject>

namespace vornaTest {

class StopAtProgress {
public:
  // Stop is pressed at the `at`-th progress point the thread reports (counted from 1), on the
  // thread that reports it.
  StopAtProgress(QVornaDataProcessing::QVornaAnalysisThread& thread, GuiTaskChannel& c, int at)
      : channel(c) {
    connection = QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::progress, &thread,
        [this, at] {
          if (++points == at) {
            channel.stopMutex.lock();
            held = true;
          }
        },
        Qt::DirectConnection);
  }
  ~StopAtProgress() { release(); }
  StopAtProgress(const StopAtProgress&) = delete;
  StopAtProgress& operator=(const StopAtProgress&) = delete;

  // Stops counting and lets go of stop if it was pressed.
  void release() {
    QObject::disconnect(connection);
    if (held)
      channel.stopMutex.unlock();
    held = false;
  }
  // The progress points reported so far.
  int seen() const { return points; }

private:
  GuiTaskChannel& channel;
  QMetaObject::Connection connection;
  int points = 0;
  bool held = false;
};

} // namespace vornaTest
