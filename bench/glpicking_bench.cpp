// Sensors in the 3D viewer on the machine's OpenGL (run under Xvfb: xvfb-run -a -s
// "-screen 0 1920x1080x24" bench_glpicking). Prints the median time of picking among 256
// sensors (target 1 ms) and of a steady frame with 256 markers and their name labels at
// 800 x 600 (target 16 ms on llvmpipe, no text painted in it).
#include "docks/qvornamapper.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/userdialogs.h"
#include "system/allocationpolicy.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QTemporaryDir home;
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  initVornaResources();
  QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                            QMessageBox::StandardButtons) { return QMessageBox::Ok; });
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  window.resize(1200, 800);
  window.show();
  window.mapperDock->setFloating(true);
  window.mapperDock->show();
  QVornaGLViewer* viewer = window.glViewer;
  viewer->setMinimumSize(800, 600);
  viewer->setMaximumSize(800, 600);
  if (!waitUntil([&] { return viewer->m_glReady; })) {
    std::printf("no GL context\n");
    return 1;
  }
  // 256 sensors in eight rings over the head, each with a name.
  constexpr int count = 256;
  arma::mat angles(count, 2);
  auto names = std::make_unique<QStringList>();
  for (int i = 0; i < count; ++i) {
    angles(i, 0) = (8.0 + 14.0 * (i / 32)) * M_PI / 180.0;
    angles(i, 1) = (11.25 * (i % 32) + 4.0 * (i / 32)) * M_PI / 180.0;
    *names << QStringLiteral("E%1").arg(i + 1);
  }
  viewer->setSensorConfiguration(angles, count, 2, QStringLiteral("bench.vcfg"));
  window.eegView->channelLabels = std::move(names);
  window.eegView->channelAxes.clear();
  for (int i = 0; i < count; ++i)
    window.eegView->channelAxes.append(QVornaMainWindow::QVornaEEGViewAxes());
  window.actionShowSensors->setChecked(true);
  window.cameraThetaSpin->setValue(30);
  viewer->m_sensorType = 2;

  std::vector<double> picks;
  int found = 0;
  for (int i = 0; i < 200; ++i) {
    const QPointF at(300 + (i % 20) * 10, 200 + (i / 20) * 20);
    QElapsedTimer clock;
    clock.start();
    found += viewer->pickSensor(at) >= 0 ? 1 : 0;
    picks.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("picking among %d sensors: %.4f ms (%d of 200 clicks hit a marker)\n", count,
              median(picks), found);

  std::vector<double> frames;
  for (int i = 0; i < 60; ++i) {
    QElapsedTimer clock;
    clock.start();
    viewer->repaint();
    viewer->makeCurrent();
    viewer->glFinish();
    viewer->doneCurrent();
    if (i >= 10)
      frames.push_back(clock.nsecsElapsed() / 1e6);
  }
  const int painted = viewer->m_textImagesPainted;
  viewer->repaint();
  std::printf("steady frame 800 x 600 with %d markers and %d labels: %.2f ms on %s; text images "
              "painted in a steady frame: %d\n",
              viewer->m_sensorMarkersDrawn, viewer->m_sensorLabelsDrawn, median(frames),
              qPrintable(viewer->contextDescription()), viewer->m_textImagesPainted - painted);
  return 0;
}
