// Frame times of the 3D viewer on the machine's OpenGL (see glbench.h for how to run it and how
// frames are timed). Prints the time from showing the mapper to its first picture (target 0.3 s),
// then frames of the mapper dock in the program's window: the steady plain frame of the bare
// head at 800 x 600 (target 16 ms on llvmpipe) with paintGL's own part (target 1 ms), the same at
// 1280 x 1024 with 4 samples (reported), and the mapping frame at 800 x 600: the coloured head
// of a 64-channel average with its contour lines, legend and latency text (target 16 ms).
// Parts may be named on the command line to run (or profile) only them: first, plain, samples,
// mapping.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "eegsinedata.h"
#include "glbench.h"
#include "scalpfield.h"
#include "system/allocationpolicy.h"

#include <QtCore/QStringList>

#include <cstdio>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

// In a fresh process, so the driver is loaded and the shaders are compiled on the way as well.
void firstPicture() {
  QElapsedTimer clock;
  clock.start();
  const double cpuBefore = glbench::processCpuMs();
  QVornaDockWidgets::QVornaMapper mapper;
  mapper.resize(800, 600);
  mapper.show();
  const bool swapped = glbench::waitForSwap(*mapper.glViewer, 20000);
  std::printf("mapper shown to its first picture: %.1f ms (process CPU %.1f ms)%s\n",
              clock.nsecsElapsed() / 1e6, glbench::processCpuMs() - cpuBefore,
              swapped ? "" : " (no frame)");
}

void plainFrame(QSize size, int samples) {
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  QVornaGLViewer* viewer = glbench::showMapperWindow(window, size, samples);
  if (!viewer)
    return;
  char what[160];
  std::snprintf(what, sizeof what, "plain frame %d x %d, %d samples (%s)", size.width(),
                size.height(), samples, qPrintable(viewer->contextDescription()));
  glbench::timeFrames(*viewer, 40).print(what);
}

void mappingFrame() {
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  vornaTest::appendSineData(window, 64);
  QVornaGLViewer* viewer = glbench::showMapperWindow(window, QSize(800, 600));
  if (!viewer)
    return;
  viewer->links.navigator->MinAmp = -2.0f;
  viewer->links.navigator->MaxAmp = 2.0f;
  QVornaDockWidgets::QVornaIntervalManager& intervals = *viewer->links.intervalManager;
  intervals.viewSpanCount = 5;
  intervals.spanLength = 10;
  intervals.first3d = 1;
  viewer->CorticalMapList = {vornaTest::dipolarHeadMap(5)};
  viewer->m_displayedInterval = 3;
  for (const char* key : {"ActivateMapper", "Colorbar", "Latency"})
    window.setActionCheck(QLatin1String(key), true, false);
  viewer->m_headColorsDirty = true;
  viewer->m_legendEnabled = true;
  viewer->updateLegend();
  glbench::timeFrames(*viewer, 40)
      .print("mapping frame 800 x 600 (head, contours, legend, latency)");
  std::printf("  %d contour line vertices, %lld legend bands, latency \"%s\", %lld texts painted\n",
              viewer->m_contourVertexCount, qlonglong(viewer->m_legendPatches.size()),
              qPrintable(viewer->m_lastLatencyText), qlonglong(viewer->m_paintedTexts.size()));
  // An interval change: the frame that shows it recolours the head and rebuilds the lines.
  std::vector<double> recolour;
  for (int i = 0; i < 20; ++i) {
    // The frame the last recolour asked for first, or it would show this change untimed.
    glbench::timeFrames(*viewer, 1, 0);
    viewer->m_displayedInterval = 1 + i % 5;
    viewer->m_headColorsDirty = true;
    recolour.push_back(glbench::timeFrames(*viewer, 1, 0).frames.front());
  }
  std::printf("  frame after an interval change (colour upload, contour lines): median %.2f ms "
              "(min %.2f)\n",
              glbench::median(recolour), glbench::lowest(recolour));
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  BenchGuiApp app(argc, argv, "xcb");
  QStringList parts = QCoreApplication::arguments().mid(1);
  if (parts.isEmpty())
    parts = {"first", "plain", "samples", "mapping"};
  for (const QString& part : parts) {
    if (part == QLatin1String("first"))
      firstPicture();
    else if (part == QLatin1String("plain"))
      plainFrame(QSize(800, 600), 0);
    else if (part == QLatin1String("samples"))
      plainFrame(QSize(1280, 1024), 4);
    else if (part == QLatin1String("mapping"))
      mappingFrame();
  }
  return 0;
}
