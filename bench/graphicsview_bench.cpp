// The graphics view's step through time: 8 traces of 1 h at 1000 Hz in a 1920 x 1080 view, with
// windows of 6 s and 600 s. One step moves the window by a tenth of its size, as one wheel
// notch does, and takes the range update (amplitude ranges, ticks, curves) and the repaint of
// the scene. Runs on the platform the environment names (xcb under xvfb-run draws through the
// OpenGL viewport; without one, offscreen). Aim: under 50 ms a step. Prints the figures.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kTraces = 8;
constexpr double kRate = 1000.0;
constexpr double kSeconds = 3600.0;

// Median and best of the steps through a window of `size` seconds, in ms.
std::pair<double, double> stepTimes(QVornaMainWindow::QVornaDoc& doc,
                                    QVornaMainWindow::QVornaGraphicsView& view, double size,
                                    int steps) {
  doc.graphicsScales->tMin = 100.0;
  doc.graphicsScales->tMax = 100.0 + size;
  view.updateVisibleRange(true);
  view.viewport()->repaint();
  std::vector<double> times;
  std::vector<double> updates;
  for (int s = 0; s < steps; ++s) {
    QElapsedTimer clock;
    clock.start();
    doc.graphicsScales->tMin += size / 10.0;
    doc.graphicsScales->tMax += size / 10.0;
    view.updateVisibleRange(true);
    updates.push_back(double(clock.nsecsElapsed()) * 1e-6);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    times.push_back(double(clock.nsecsElapsed()) * 1e-6);
  }
  std::sort(times.begin(), times.end());
  std::sort(updates.begin(), updates.end());
  std::printf("  window %5.0f s: range update %.1f ms median\n", size, updates[updates.size() / 2]);
  return {times[times.size() / 2], times.front()};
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
  for (const double size : {6.0, 600.0}) {
    const auto [median, best] = stepTimes(doc, view, size, 10);
    std::printf("window %5.0f s: one step %.1f ms median, %.1f ms best (aim < 50 ms)\n", size,
                median, best);
  }
  return 0;
}
