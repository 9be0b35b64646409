// What the benches of the 3D viewer share. They run on the X platform under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c <core> build/bin/bench_gl...
// A frame is timed from the update() that asks for it to the viewer's frameSwapped: by then
// paintGL has run, the driver has rasterised its picture and the window has composed and swapped
// it. (A repaint() followed by glFinish measured nothing: the widget paints later, from the event
// loop.) paintGL's own share is the viewer's m_paintCpuNs; running the bench with GALLIUM_NOOP=1
// makes Mesa drop the rendering, so that this share holds our code and the GL entry points only.
// On a loaded machine the wall time of a frame includes waiting for the core; the process CPU
// time of each frame (our thread and the driver's rasteriser threads, not the X server's work) is
// printed beside it.
#pragma once

#include "benchguiapp.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtWidgets/QDockWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace glbench {

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

inline double median(std::vector<double> values) {
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// CPU time of the whole process so far, in milliseconds.
inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double lowest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Waits for the viewer's next swapped frame (false after `milliseconds` without one).
inline bool waitForSwap(QVornaDockWidgets::QVornaGLViewer& viewer, int milliseconds = 10000) {
  QEventLoop loop;
  bool swapped = false;
  const QMetaObject::Connection done =
      QObject::connect(&viewer, &QOpenGLWidget::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
      });
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(done);
  return swapped;
}

struct FrameTimes {
  std::vector<double> frames;  // update() to frameSwapped, ms
  std::vector<double> cpu;     // paintGL's own part of each, ms
  std::vector<double> process; // CPU time the process spent on each, ms
  bool complete = true;        // every frame was swapped
  void print(const char* what) const {
    std::printf("%s: frame median %.2f ms (min %.2f), process CPU %.2f ms (min %.2f), paintGL "
                "part median %.3f ms (min %.3f)%s\n",
                what, median(frames), lowest(frames), median(process), lowest(process), median(cpu),
                lowest(cpu), complete ? "" : " [some frames never swapped]");
  }
};

// `count` frames one after the other, after `warmUp` frames that are not counted (the first
// ones compile shader variants and upload what is pending).
inline FrameTimes timeFrames(QVornaDockWidgets::QVornaGLViewer& viewer, int count, int warmUp = 5) {
  FrameTimes times;
  for (int i = 0; i < warmUp + count; ++i) {
    // A frame asked for by the last one (a colour upload asks for one more) goes first.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = processCpuMs();
    viewer.update();
    const bool swapped = waitForSwap(viewer);
    const double ms = clock.nsecsElapsed() / 1e6;
    const double cpuMs = processCpuMs() - cpuBefore;
    if (i < warmUp)
      continue;
    times.complete = times.complete && swapped;
    times.frames.push_back(ms);
    times.process.push_back(cpuMs);
    times.cpu.push_back(viewer.m_paintCpuNs / 1e6);
  }
  return times;
}

// Shows the program's main window with the mapper dock floating and its viewer fixed at `size`
// (rendering with `samples` per pixel) and returns the viewer once it holds a GL context and has
// shown its first frame; null when the platform gives no context.
inline QVornaDockWidgets::QVornaGLViewer* showMapperWindow(QVornaMainWindow::QVornaMain& window,
                                                           QSize size, int samples = 0) {
  // The viewer's debug lines (one per offscreen picture) would bury the figures.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
  QVornaDockWidgets::QVornaGLViewer* viewer = window.glViewer;
  if (samples > 0) {
    QSurfaceFormat format = viewer->format();
    format.setSamples(samples);
    viewer->setFormat(format);
  }
  viewer->setFixedSize(size);
  window.resize(1200, 800);
  window.show();
  window.mapperDock->setFloating(true);
  window.mapperDock->show();
  if (!waitUntil([&] { return viewer->m_glReady; })) {
    std::printf("no GL context\n");
    return nullptr;
  }
  waitForSwap(*viewer, 2000);
  return viewer;
}

} // namespace glbench
