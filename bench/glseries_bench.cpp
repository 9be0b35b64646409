// A picture series of the 3D viewer on the machine's OpenGL (see glbench.h for how to run it).
// Prints the time of "Columns and rows" with 60 intervals at 400 x 300 (60 offscreen pictures
// tiled on the 3D view, captions and colour bar) and of one transparent picture. Target: the
// series within 3 s.
#include "docks/qvornaintervalmanager.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "glbench.h"
#include "system/allocationpolicy.h"

#include <cstdio>

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  BenchGuiApp app(argc, argv, "xcb");
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  QVornaDockWidgets::QVornaGLViewer* viewer = glbench::showMapperWindow(window, QSize(400, 300));
  if (!viewer)
    return 1;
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
  std::printf("series of 60 pictures at 400 x 300 (%d items on the 3D view): median %.1f ms (min "
              "%.1f; target 3000 ms); one picture median %.2f ms; on %s\n",
              tiles, glbench::median(series), glbench::lowest(series), glbench::median(single),
              qPrintable(viewer->contextDescription()));
  return 0;
}
