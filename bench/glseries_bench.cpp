// A picture series of the 3D viewer on the machine's OpenGL (run under Xvfb: xvfb-run -a -s
// "-screen 0 1920x1080x24" bench_glseries). Prints the time of "Columns and rows" with 60
// intervals at 400 x 300 (60 offscreen pictures tiled on the 3D view, captions and colour bar)
// and of one transparent picture. Target: the series within 3 s.
#include "docks/qvornaintervalmanager.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/userdialogs.h"
#include "system/allocationpolicy.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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
  const QByteArray path = home.path().toLocal8Bit();
  setenv("HOME", path.constData(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (path + "/data").constData(), 1);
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
  QVornaDockWidgets::QVornaGLViewer* viewer = window.glViewer;
  viewer->setFixedSize(400, 300);
  if (!waitUntil([&] { return viewer->m_glReady; })) {
    std::printf("no GL context\n");
    return 1;
  }
  window.QVornaIntervalMan->fixedLengthRadio->setChecked(true);
  window.QVornaIntervalMan->NIntervals = 60;
  window.actionLatency->setChecked(true);
  window.actionColorBar->setChecked(true);
  std::vector<double> series, single;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    window.OnGraphTypeColumnsAndRows();
    series.push_back(clock.nsecsElapsed() / 1e6);
    clock.restart();
    viewer->renderTransparentSnapshot(QSize(400, 300));
    single.push_back(clock.nsecsElapsed() / 1e6);
  }
  const int tiles = int(window.viewSet3d->ui.QVorna3dViewer->pixmapItems.size());
  std::printf("series of 60 pictures at 400 x 300 (%d items on the 3D view): %.1f ms (target "
              "3000 ms); one picture %.2f ms; on %s\n",
              tiles, median(series), median(single), qPrintable(viewer->contextDescription()));
  return 0;
}
