// The EEG view's memory while its window of a recording grows and shrinks: offscreen, a
// 1920 x 1080 view, a 256 ch x 2048 Hz x 600 s BDF (0.94 GB, written into a temporary folder
// and removed at the end), windows of 10, 60, 300 and 600 s through the seconds box and back to
// 10 s. For each step: the time until the picture of the new window is drawn, the process's
// peak resident memory during the step (VmHWM, reset before it) and its resident memory after
// it (VmRSS), and the bytes the view's own sample buffers hold. One run; prints the figures.

#include "benchbdf.h"
#include "benchguiapp.h"
#include "benchrawview.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "system/allocationpolicy.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/fileformat.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDoubleSpinBox>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kChannels = 256;

// A field of /proc/self/status in MB (its value is in kB); -1 when it cannot be read.
double statusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::stod(line.substr(n + 1)) / 1024.0;
  return -1.0;
}

// Starts a new peak: VmHWM is set back to the resident memory now.
void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  const BenchGuiApp gui(argc, argv);
  QTemporaryDir folder;
  if (!folder.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  const std::string path = folder.filePath(QStringLiteral("viewraw.bdf")).toStdString();
  benchBdf::writeRecording(path, 0, kChannels);
  {
    QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
    benchRawView::showStackedRawView(window);
    if (!benchRawView::loadRecording(window, path, 10)) {
      std::fprintf(stderr, "the recording could not be loaded\n");
      return 1;
    }
    QVornaMainWindow::QVornaEEGView& view = *window.eegView;
    QDoubleSpinBox& seconds = *view.vertNavigator->NVisiblePointsSpin;
    view.refreshPixmap(nullptr, false);
    QCoreApplication::processEvents();
    std::printf("viewraw %d channels x %d Hz x %d s, resident at the start: %.0f MB\n", kChannels,
                benchBdf::kRate, benchBdf::kSeconds, statusMegabytes("VmRSS"));
    struct Step {
      const char* name;
      double seconds;
    };
    const Step steps[] = {
        {"10 s", 10}, {"60 s", 60}, {"300 s", 300}, {"600 s", 600}, {"back 10 s", 10}};
    for (const Step& step : steps) {
      resetPeak();
      QElapsedTimer clock;
      clock.start();
      seconds.setValue(step.seconds);
      Q_EMIT seconds.editingFinished();
      const double ms = double(clock.nsecsElapsed()) * 1e-6;
      QCoreApplication::processEvents();
      std::printf("viewraw %s picture: %.1f ms\n", step.name, ms);
      std::printf("viewraw %s peak: %.0f MB\n", step.name, statusMegabytes("VmHWM"));
      std::printf("viewraw %s resident: %.0f MB\n", step.name, statusMegabytes("VmRSS"));
      std::printf("viewraw %s held: %.0f MB (window %d samples)\n", step.name,
                  double(view.heldSampleBytes()) / (1024.0 * 1024.0),
                  window.doc->dataSets.first()->pointCount);
      std::fflush(stdout);
    }
  }
  return 0;
}
