#pragma once
// For the GL tests of the program's 3D viewer: waiting for its GL context, the main window with the
// mapper dock floating and the viewer at 800 x 600, and a dipolar map on show with its legend.

#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "scalpfield.h"
#include "viewer3d/qvornaglviewer.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QDockWidget>

#include <initializer_list>

namespace vornaTest {

// Processes events until viewer holds a GL context; false when none came within 20 s.
inline bool waitForGLContext(const QVornaDockWidgets::QVornaGLViewer& viewer) {
  QElapsedTimer clock;
  clock.start();
  while (!viewer.m_glReady && clock.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return viewer.m_glReady;
}

// Schedules a repaint of viewer and processes events until that frame was drawn and shown (its
// frameSwapped), 30 s at most; false when none came.
inline bool waitForFrame(QVornaDockWidgets::QVornaGLViewer& viewer) {
  QSignalSpy swapped(&viewer, &QOpenGLWidget::frameSwapped);
  viewer.update();
  return swapped.wait(30000);
}

// Shows window at 1200 x 800 with its mapper dock floating and the viewer held at 800 x 600, and
// returns the viewer once it holds a GL context; null without a mapper dock or a GL context.
inline QVornaDockWidgets::QVornaGLViewer* showFloatingMapper(QVornaMainWindow::QVornaMain& window) {
  QDockWidget* dock = window.mapperDock;
  if (!dock)
    return nullptr;
  window.resize(1200, 800);
  window.show();
  dock->setFloating(true);
  dock->show();
  QVornaDockWidgets::QVornaGLViewer* viewer = window.glViewer;
  viewer->setMinimumSize(800, 600);
  viewer->setMaximumSize(800, 600);
  return waitForGLContext(*viewer) ? viewer : nullptr;
}

// Puts a dipolar map of five intervals on show in viewer (amplitudes -2 .. 2, the third interval
// displayed) with the mapper, the colour bar and the latency on, the actions named in `off`
// switched off, and the head colours and the legend brought up to date. A fatal failure when the
// viewer lacks its navigator or interval manager.
inline void showDipolarMap(QVornaMainWindow::QVornaMain& window,
                           QVornaDockWidgets::QVornaGLViewer& viewer,
                           std::initializer_list<const char*> off = {}) {
  ASSERT_TRUE(viewer.links.navigator && viewer.links.intervalManager);
  viewer.links.navigator->MinAmp = -2.0f;
  viewer.links.navigator->MaxAmp = 2.0f;
  viewer.links.navigator->TriggerPoint = 1;
  QVornaDockWidgets::QVornaIntervalManager& intervals = *viewer.links.intervalManager;
  intervals.viewSpanCount = 5;
  intervals.spanLength = 10;
  intervals.first3d = 1;
  intervals.meanStatus = 0;
  viewer.CorticalMapList = {dipolarHeadMap(5)};
  viewer.m_displayedInterval = 3;
  for (const char* key : {"ActivateMapper", "Colorbar", "Latency"})
    window.setActionCheck(QLatin1String(key), true, false);
  for (const char* key : off)
    window.setActionCheck(QLatin1String(key), false, false);
  viewer.m_headColorsDirty = true;
  viewer.m_legendEnabled = true;
  viewer.updateLegend();
}

} // namespace vornaTest
