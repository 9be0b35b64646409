// Opening a 64 ch x 2048 Hz x 600 s BDF (240 MB, written here; warm page cache) through the main
// window as a raw view, until the document holds the first displayed window: header, companion
// files, selection, job and the analysis thread's read of the shown seconds, and the set-up of
// the finished run. Prints the best and the first time; run it on one core
// (taskset -c 0, OPENBLAS_NUM_THREADS=1) for the figure the opening is held to (0.3 s).

#include "analysis/analysisjobqueue.h"
#include "benchbdf.h"
#include "benchguiapp.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
  const BenchGuiApp gui(argc, argv);

  const std::string path =
      (std::filesystem::temp_directory_path() / "vorna_bench_opendatafile.bdf").string();
  benchBdf::writeRecording(path);

  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  window.setDataFormat(QVorna::BDF, false);
  window.setAnalysisType(QVorna::VIEWRAW, false);
  const auto shown = [&window] {
    QMutexLocker lock(&window.analysisJobs.mutex);
    return !window.analysisThread.isRunning() && window.analysisJobs.shownDataSets == 1;
  };
  double best = 1e300;
  double first = 0.0;
  for (int round = 0; round < 7; ++round) {
    window.NewVorna(true);
    QElapsedTimer clock;
    clock.start();
    window.openDataFile(QString::fromStdString(path), false, true, 23);
    while (!shown() && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(100);
    }
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    if (!shown()) {
      std::fprintf(stderr, "the recording was not shown within 60 s\n");
      return 1;
    }
    if (round == 0)
      first = seconds;
    best = std::min(best, seconds);
  }
  std::printf("openDataFile 64 ch x 2048 Hz x 600 s BDF to the first displayed window: "
              "best %.4f s, first %.4f s (7 rounds)\n",
              best, first);
  std::filesystem::remove(path);
  return 0;
}
