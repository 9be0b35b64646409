#pragma once
// For the picture tests: the main window's EEG view drawn once its layout has settled.

#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

namespace vornaTest {

// The view's picture once its arrangement has settled; false when the layout shows another view
// or the view has no data.
inline bool settledEegView(QVornaMainWindow::QVornaMain& window) {
  QVornaMainWindow::QVornaEEGView* view = window.eegView;
  if (!view->isVisible() || !view->hasData)
    return false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 20000));
  view->refreshPixmap();
  QCoreApplication::processEvents();
  view->refreshPixmap();
  return true;
}

} // namespace vornaTest
