// The graphics view's step through time: 8 traces of 1 h at 1000 Hz in a 1920 x 1080 view, with
// windows of 6 s and 600 s. One step moves the window by a tenth of its size, as one wheel
// notch does, and takes the range update (amplitude ranges, ticks, curves) and the repaint of
// the scene. Runs on the platform the environment names (xcb under xvfb-run draws through the
// OpenGL viewport; without one, offscreen). Aim: within one 16 ms frame a step. Prints the
// figures.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "paintcounter.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTraces = 8;
constexpr double kRate = 1000.0;
constexpr double kSeconds = 3600.0;

struct Steps {
  double median = 0.0;
  double best = 0.0;
  double update = 0.0; // median of the range update alone
  double paints = 0.0; // paints per step
  double cpu = 0.0;    // median of the step's processor time on this thread, which a busy
                       // machine stretches less than the time on the clock
};

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The steps through a window of `size` seconds, in ms. As in the program, the range update
// leaves the repaint to the event loop, where the scene first hands its changes to the view,
// which then paints once. forced: a repaint forced before the event loop runs, as this bench
// did at first; the scene's changes then reach the view afterwards and it paints a second time.
Steps stepTimes(QVornaMainWindow::QVornaDoc& doc, QVornaMainWindow::QVornaGraphicsView& view,
                double size, int steps, bool forced) {
  PaintCounter counter;
  view.viewport()->installEventFilter(&counter);
  doc.graphicsScales->tMin = 100.0;
  doc.graphicsScales->tMax = 100.0 + size;
  view.updateVisibleRange(true);
  view.viewport()->repaint();
  QCoreApplication::processEvents();
  std::vector<double> times;
  std::vector<double> updates;
  std::vector<double> cpu;
  counter.paints = 0;
  for (int s = 0; s < steps; ++s) {
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadCpuMs();
    const int before = counter.paints;
    doc.graphicsScales->tMin += size / 10.0;
    doc.graphicsScales->tMax += size / 10.0;
    view.updateVisibleRange(true);
    updates.push_back(double(clock.nsecsElapsed()) * 1e-6);
    if (forced)
      view.viewport()->repaint();
    QCoreApplication::processEvents();
    // The update request may come a round of the event loop later.
    for (int round = 0; round < 10 && counter.paints == before; ++round)
      QCoreApplication::processEvents();
    times.push_back(double(clock.nsecsElapsed()) * 1e-6);
    cpu.push_back(threadCpuMs() - cpuStart);
  }
  view.viewport()->removeEventFilter(&counter);
  std::sort(times.begin(), times.end());
  std::sort(updates.begin(), updates.end());
  std::sort(cpu.begin(), cpu.end());
  return {times[times.size() / 2], times.front(), updates[updates.size() / 2],
          double(counter.paints) / steps, cpu[cpu.size() / 2]};
}

// A checksum of the pictures of `steps` steps through a window of `size` seconds, each grabbed
// after its step's paint, untimed: a faster step must leave every picture as it was.
QByteArray pictureChecksum(QVornaMainWindow::QVornaDoc& doc,
                           QVornaMainWindow::QVornaGraphicsView& view, double size, int steps) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  doc.graphicsScales->tMin = 100.0;
  doc.graphicsScales->tMax = 100.0 + size;
  view.updateVisibleRange(true);
  QCoreApplication::processEvents();
  for (int s = 0; s < steps; ++s) {
    doc.graphicsScales->tMin += size / 10.0;
    doc.graphicsScales->tMax += size / 10.0;
    view.updateVisibleRange(true);
    QCoreApplication::processEvents();
    const QImage picture = view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(picture.constScanLine(y)),
                                  qsizetype(picture.width()) * 4));
  }
  return hash.result().toHex().left(16);
}

} // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  const QByteArray path = home.path().toLocal8Bit();
  setenv("HOME", path.constData(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (path + "/data").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);

  QVornaMainWindow::QVornaDoc doc;
  auto* ds = new vornaData::vornaDataSet;
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 0.05);
  const auto n = arma::uword(kRate * kSeconds);
  for (int k = 0; k < kTraces; ++k) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = vornaIo::vornaString(std::string("signal ") + std::to_string(k + 1));
    trace->SampleRate = kRate;
    trace->Data.set_size(n);
    for (arma::uword i = 0; i < n; ++i)
      trace->Data[i] = std::sin(double(i) * 0.0063 * (k + 1)) + noise(random);
    ds->dataTraces.push_back(trace);
  }
  doc.dataSets.append(ds);

  QVornaMainWindow::QVornaGraphicsView view;
  view.links.doc = &doc;
  view.resize(1920, 1080);
  view.show();
  QCoreApplication::processEvents();
  QElapsedTimer build;
  build.start();
  view.buildScene();
  const double buildMs = double(build.nsecsElapsed()) * 1e-6;

  std::printf("graphics view, %s platform, %s viewport, %d traces x %.0f Hz x %.0f s\n",
              qPrintable(QGuiApplication::platformName()),
              view.openGLViewport ? "OpenGL" : "raster", kTraces, kRate, kSeconds);
  std::printf("scene build: %.1f ms\n", buildMs);
  // Window sizes (s) may be named on the command line, e.g. to profile one of them; the step
  // count follows "--steps".
  std::vector<double> sizes;
  int steps = 10;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--steps" && a + 1 < argc)
      steps = std::max(3, std::atoi(argv[++a]));
    else if (std::atof(argv[a]) > 0.0)
      sizes.push_back(std::atof(argv[a]));
  }
  if (sizes.empty())
    sizes = {6.0, 600.0};
  for (const double size : sizes) {
    const Steps one = stepTimes(doc, view, size, steps, false);
    const Steps forced = stepTimes(doc, view, size, steps, true);
    std::printf("  window %5.0f s: range update %.1f ms median\n", size, one.update);
    std::printf("window %5.0f s: one step %.1f ms median, %.1f ms best, %.1f paints a step "
                "(aim < 16 ms)\n",
                size, one.median, one.best, one.paints);
    std::printf("  processor time of one step on the view's thread: %.1f ms median\n", one.cpu);
    std::printf("  with a forced repaint first: %.1f ms median, %.1f ms best, %.1f paints a step\n",
                forced.median, forced.best, forced.paints);
    std::printf("  pictures of %d steps: %s\n", steps,
                pictureChecksum(doc, view, size, steps).constData());
  }
  return 0;
}
