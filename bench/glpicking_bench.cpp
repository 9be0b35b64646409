// Sensors in the 3D viewer on the machine's OpenGL (see glbench.h for how to run it and how
// frames are timed). Prints the median time of picking among 256 sensors (target 1 ms) and of a
// steady frame with 256 markers and their name labels at 800 x 600 (target 16 ms on llvmpipe,
// no text painted and no batch buffer filled in it: the labels come from the packed atlas).
#include "glbench.h"
#include "system/allocationpolicy.h"
#include "viewer3d/markerbuffers.h"
#include "views/qvornaeegview.h"

#include <QtWidgets/QDoubleSpinBox>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  BenchGuiApp app(argc, argv, "xcb");
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  QVornaDockWidgets::QVornaGLViewer* viewer = glbench::showMapperWindow(window, QSize(800, 600));
  if (!viewer)
    return 1;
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
  std::printf("picking among %d sensors: median %.4f ms (min %.4f; %d of 200 clicks hit a "
              "marker)\n",
              count, glbench::median(picks), glbench::lowest(picks), found);

  // The warm-up frames paint the label textures; the timed ones must paint none.
  const glbench::FrameTimes warm = glbench::timeFrames(*viewer, 1, 5);
  const int painted = viewer->m_textImagesPainted;
  const QVorna3dHelpers::SensorBatches& batches = QVorna3dHelpers::sensorBatches(*viewer);
  const auto fills = [&batches] {
    return batches.eegMarkers.uploads + batches.eegLabels.uploads + batches.atlas.builds;
  };
  const int filled = fills();
  char what[200];
  std::snprintf(what, sizeof what, "steady frame 800 x 600 with %d markers and %d labels (%s)",
                viewer->m_sensorMarkersDrawn, viewer->m_sensorLabelsDrawn,
                qPrintable(viewer->contextDescription()));
  glbench::timeFrames(*viewer, 40, 0).print(what);
  std::printf("  text images painted in the timed frames: %d (%d before); batch buffers "
              "filled: %d (%d before)\n",
              viewer->m_textImagesPainted - painted, painted, fills() - filled, filled);
  // The same frame without the sensors: what the head and the window cost on their own.
  window.actionShowSensors->setChecked(false);
  glbench::timeFrames(*viewer, 1, 2);
  glbench::timeFrames(*viewer, 40, 0).print("the same frame without sensors");
  return warm.complete ? 0 : 1;
}
