// The analysis thread's data reading of a 64 ch x 2048 Hz x 600 s BDF (240 MB, written here;
// warm page cache): a VIEWRAW job of all channels (the six-second display window) and an ECG job
// reading one channel whole. Prints the best and the first time of each.

#include "analysis/analysisjobqueue.h"
#include "analysis/qvornaanalysisthread.h"
#include "benchbdf.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

// Seconds on the monotonic clock. The value has no fixed origin, so only the difference of two
// calls means anything.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The using-declaration makes the inherited readData callable from main. The read thus runs on the
// calling thread, and the thread object itself is not started.
class BenchThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::readData;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string path =
      (std::filesystem::temp_directory_path() / "vorna_bench_readdata.bdf").string();
  benchBdf::writeRecording(path);
  bool error = false;
  vornaIo::vornaString message;
  // Parsed once, before the passes, so reading the header is not part of the timed figures.
  const auto header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    std::fprintf(stderr, "%s\n", message.narrow.c_str());
    return 1;
  }

  QMutex logMutex;
  QStringList logLines;
  AnalysisJobQueue queue;
  queue.batchRunning = true; // no GUI answers cursor tasks here
  QVornaMainWindow::QVornaDoc doc;
  BenchThread thread;
  thread.jobQueue = &queue;
  thread.logMutex = &logMutex;
  thread.logLines = &logLines;
  thread.document = &doc;
  thread.dataFormat = QVorna::BDF;
  thread.setFileList({QString::fromStdString(path)});

  // Runs one kind of job five times and prints its line. Everything a pass needs is rebuilt before
  // the clock starts, so only readData is timed; a failing read ends this job without a line, and
  // main goes on to the next.
  const auto run = [&](int type, bool allChannels, int channels, double end) {
    double first = 0.0;
    double best = 1e9;
    for (int r = 0; r < 5; ++r) {
      // Drops the samples of the previous pass, and lets the new data set take index 0, which both
      // the selection and readData(0) refer to.
      doc.clearDataSets();
      auto* ds = new vornaData::vornaDataSet();
      ds->biosemiHeader = new vornaFileTypes::vornaBiosemiHeader(header);
      ds->signalList = vornaFileTypes::GetHeaderSignalList(header);
      ds->filePath = header.filePath;
      doc.dataSets.append(ds);
      thread.analysisType = type;
      thread.selection = ImportSignalsSelection();
      thread.selection.dataSetIndex = 0;
      thread.selection.allChannels = allChannels;
      thread.selection.startSeconds = 0.0;
      thread.selection.endSeconds = end;
      // channels and roles run in parallel: each selected channel gets one role entry.
      for (int c = 0; c < channels; ++c) {
        thread.selection.channels.append(ImportSignalsChannel{c, false, false, -1});
        thread.selection.roles.append(0);
      }
      logLines.clear();
      const double t0 = now();
      const QString result = thread.readData(0);
      const double t = now() - t0;
      // An empty result means success; otherwise it is the error text.
      if (!result.isEmpty()) {
        std::fprintf(stderr, "readData failed: %s\n", qPrintable(result));
        return;
      }
      if (r == 0)
        first = t;
      best = std::min(best, t);
    }
    // The label follows from the type alone. The sizes come from the last pass and tell the jobs
    // apart: a whole channel is 2048 x 600 = 1,228,800 samples, six seconds are 12,288.
    std::printf(
        "%-44s first %8.4f s, best %8.4f s (%zu traces of %llu samples)\n",
        type == QVorna::VIEWRAW ? "VIEWRAW, 64 channels, 6 s window"
                                : "ECG, one channel, whole recording",
        first, best, doc.dataSets.front()->dataTraces.size(),
        static_cast<unsigned long long>(doc.dataSets.front()->dataTraces.front()->Data.n_elem));
  };
  run(QVorna::VIEWRAW, true, benchBdf::kSignals, 600.0);
  run(QVorna::ECG, false, 1, 600.0);
  std::filesystem::remove(path);
  return 0;
}
