#pragma once
// For the tests that open one recording in the whole program: wait until it is drawn.

#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"
#include "vornaapptest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>

#include <algorithm>

namespace vornaTest {

// Events until the analysis thread has shown one data set in the EEG view and the view's
// deferred resize of the stacked arrangement has run; then until the layout has delivered
// what was still queued (a late resize there re-arms the deferred one) and the view has
// settled after it. Returns whether the data set was drawn within the time.
inline bool waitUntilEegViewSettled(QVornaMainWindow::QVornaMain& window, int timeoutMs = 60000) {
  QVornaMainWindow::QVornaEEGView* view = window.eegView;
  QElapsedTimer clock;
  clock.start();
  const auto settled = [&] {
    QMutexLocker lock(&window.analysisJobs.mutex);
    return !window.analysisThread.isRunning() && window.analysisJobs.shownDataSets == 1 &&
           view->hasData && !view->resizeTimer->isActive();
  };
  bool drawn = false;
  while (clock.elapsed() < timeoutMs && !drawn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drawn = settled();
  }
  while (drawn && clock.elapsed() < timeoutMs) {
    const bool laidOut = waitUntilLaidOut(
        window, static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())));
    if (settled() && laidOut)
      break;
    while (clock.elapsed() < timeoutMs && !settled())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return drawn;
}

} // namespace vornaTest
