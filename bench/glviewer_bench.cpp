// Frame times of the 3D viewer on the machine's OpenGL (run under Xvfb: xvfb-run -a -s
// "-screen 0 1920x1080x24" bench_glviewer). Prints the steady frame at 800 x 600 and at
// 1280 x 1024 with 4 samples, the CPU part of a frame, and the time from showing the mapper dock
// to its first picture. Targets: a frame at 800 x 600 within 16 ms, its CPU part within 1 ms,
// the first picture within 0.3 s.
#include "docks/qvornamapper.h"
#include "system/allocationpolicy.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Median wall time of a repainted and finished frame, and of its CPU part, in milliseconds.
void steadyFrame(int width, int height, int samples) {
  QVornaGLViewer viewer;
  QSurfaceFormat format = viewer.format();
  format.setSamples(samples);
  viewer.setFormat(format);
  viewer.resize(width, height);
  viewer.show();
  if (!waitUntil([&] { return viewer.m_glReady; })) {
    std::printf("no GL context\n");
    return;
  }
  std::vector<double> frames, cpu;
  for (int i = 0; i < 60; ++i) {
    QElapsedTimer clock;
    clock.start();
    viewer.repaint();
    viewer.makeCurrent();
    viewer.glFinish();
    viewer.doneCurrent();
    if (i >= 10) {
      frames.push_back(clock.nsecsElapsed() / 1e6);
      cpu.push_back(viewer.m_paintCpuNs / 1e6);
    }
  }
  std::printf("frame %d x %d, %d samples: %.2f ms (paintGL CPU part %.3f ms) on %s\n", width,
              height, samples, median(frames), median(cpu),
              qPrintable(viewer.contextDescription()));
}

void firstPicture() {
  QElapsedTimer clock;
  clock.start();
  QVornaDockWidgets::QVornaMapper mapper;
  mapper.resize(800, 600);
  bool swapped = false;
  QObject::connect(mapper.glViewer, &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
  mapper.show();
  waitUntil([&] { return swapped; });
  std::printf("mapper shown to its first picture: %.1f ms\n", clock.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QTemporaryDir home;
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  QApplication app(argc, argv);
  firstPicture();
  steadyFrame(800, 600, 0);
  steadyFrame(1280, 1024, 4);
  return 0;
}
