#pragma once
// For the tests that open one recording in the whole program: wait until it is drawn.

#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtTest/QTest>

namespace vornaTest {

// Events until the analysis thread has shown one data set in the EEG view and the view's
// deferred resize of the stacked arrangement has run; then once more after a pause, as on a
// loaded machine a late resize can re-arm the deferred one after the first settling. Returns
// whether the data set was drawn within the time.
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
  QTest::qWait(200);
  while (clock.elapsed() < timeoutMs && !settled())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return drawn;
}

} // namespace vornaTest
