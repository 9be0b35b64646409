// The ERP/ERF pipeline's stages 0-2 on a 64 ch x 2048 Hz x 600 s BDF with a Status channel of
// 300 events (written here, not timed): the timing file, the reordering into the sequential
// file, a low-pass 30 Hz (Butterworth order 4) and a high-pass 0.1 Hz (order 2) forward and
// backward, and 300 epochs from -0.2 to 0.8 s. Prints each step's seconds, the total and the peak
// memory. Run it on one core (taskset -c N) beside erppipeline_mne_timing.py.
// Then the averaging of bench/erpaverage.h, all good and with 5 % bad cells, and the artefact
// stage of bench/erpartefacts.h apart. The peak memory is given for the whole run and per step.
// Last, the four files the steps write, written alone (the best of three): their sizes, through
// the steps' own calls (blocks allocated first, 4 MiB writes on the worker threads), with nothing
// computed.
// Usage: bench_erppipeline [--keep] [--threads N]   (--keep leaves the recording and prints its
// path; --threads sets the worker threads, default: the cores the process may use)

#include "analysis/qvornaanalysisthread.h"
#include "benchbdf.h"
#include "core/vornastringlist.h"
#include "core/workerpool.h"
#include "dialogs/qvornafilterset.h"
#include "dsp/iir/butterworth.h"
#include "erpartefacts.h"
#include "erpaverage.h"
#include "formats/biosemiheaderfile.h"
#include "system/allocationpolicy.h"
#include "system/debugoutput.h"
#include "system/positionalio.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int kEvents = 300;

QVornaFilterSet butterworth(int order, double hertz, int type, const char* kind) {
  arma::Col<double> a;
  const arma::Col<double> b =
      vornaMath::Butterworth(&a, order, arma::Col<double>{hertz / (benchBdf::kRate / 2.0)}, type);
  return QVornaFilterSet(b, a, QString::fromLatin1(kind), QString::fromLatin1(kind));
}

// The peak resident memory since the last call (the system's high-water mark, then reset), and
// the highest of all calls.
double overallPeak = 0.0;
double stepPeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak = usage.ru_maxrss / 1024.0;
  overallPeak = std::max(overallPeak, peak);
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return peak;
}

// Seconds to write `bytes` into the file at `path` as the steps do: a new file's blocks allocated
// first (fresh), or the existing file overwritten in place; 4 MiB blocks shared out over the
// worker threads. -1 when a call fails.
double writeAlone(const std::filesystem::path& path, std::int64_t bytes, bool fresh) {
  constexpr std::int64_t kBlock = std::int64_t{4} << 20;
  static const std::vector<char> block(static_cast<std::size_t>(kBlock), 1);
  const double t = now();
  if (fresh)
    std::filesystem::remove(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    return -1.0;
  bool ok = !fresh || vornaSys::reserveFileSize(fd, bytes);
  const int blocks = static_cast<int>((bytes + kBlock - 1) / kBlock);
  std::atomic<bool> written{true};
  vornaIo::parallelFor(blocks, vornaIo::workerThreads(), [&](int b) {
    const std::int64_t at = std::int64_t{b} * kBlock;
    const auto n = static_cast<std::size_t>(std::min(kBlock, bytes - at));
    if (!vornaSys::writeFullyAt(fd, block.data(), n, at))
      written = false;
  });
  ok = ::close(fd) == 0 && ok && written;
  return ok ? now() - t : -1.0;
}

bool failed(const char* step, const QString& text) {
  if (text.isEmpty())
    return false;
  std::fprintf(stderr, "%s: %s\n", step, text.toStdString().c_str());
  return true;
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QCoreApplication app(argc, argv);
  bool keep = false;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--keep") == 0)
      keep = true;
    else if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc)
      vornaIo::setWorkerThreads(std::atoi(argv[++a]));
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "vorna_bench_erppipeline";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "S01.bdf").string();
  benchBdf::writeRecording(path, kEvents);
  stepPeakMiB();
  const QString recording = QString::fromStdString(path);

  // The steps' diagnostics would be timed with them.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
  vornaSys::setDebugSink(nullptr);

  // The scripted GUI of the tests answers the plot task the epoch step posts.
  benchArtefacts::ErpThread erp;
  QVornaDataProcessing::QVornaAnalysisThread& thread = erp.thread;
  thread.dataFormat = QVorna::BDF;
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
  thread.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = false;

  double seconds[4] = {};
  double peaks[4] = {};
  const double start = now();

  double t = now();
  bool error = false;
  vornaIo::vornaString message;
  const auto header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    std::fprintf(stderr, "%s\n", message.narrow.c_str());
    return 1;
  }
  bool skipped = false;
  if (failed("timing file", thread.createBdfTimingFile(skipped, header)))
    return 1;
  seconds[0] = now() - t;
  peaks[0] = stepPeakMiB();

  t = now();
  QStringList labels;
  for (int c = 0; c < benchBdf::kSignals; ++c)
    labels << QStringLiteral("e%1").arg(c + 1);
  bool canceled = false;
  QString sequential;
  if (failed("reordering",
             thread.TransBdfTaw(canceled, skipped, sequential, recording, labels, 0, {}, {}, {})))
    return 1;
  seconds[1] = now() - t;
  peaks[1] = stepPeakMiB();

  t = now();
  QString filtered;
  const QList<QVornaFilterSet> designs{butterworth(4, 30.0, 1, "LP30"),
                                       butterworth(2, 0.1, 3, "HP01")};
  if (failed("filtering", thread.FilterEegFiles(canceled, skipped, filtered, sequential, designs)))
    return 1;
  seconds[2] = now() - t;
  peaks[2] = stepPeakMiB();

  t = now();
  // -0.2 .. 0.8 s at 2048 Hz, rounded as the other side rounds its window.
  thread.epochSettings.ERPERF_EpochsPreTrig = 410;
  thread.epochSettings.ERPERF_EpochsPostTrig = 1638;
  QString session;
  int eventTotal = 0;
  int typeTotal = 0;
  vornaIo::vornaStringList typeNames;
  std::vector<int32_t> typeCounts;
  if (failed("epochs",
             thread.ExtractEegEpochs(canceled, skipped, session, eventTotal, typeTotal, typeNames,
                                     typeCounts, recording, filtered, QVorna::BDF)))
    return 1;
  seconds[3] = now() - t;
  peaks[3] = stepPeakMiB();
  const double total = now() - start;
  // Stage 5's averaging on these epochs: all cells good, then 5 % bad cells interpolated; stage 4
  // on them apart.
  const double averaging = benchAverage::run(thread, session, 0.0);
  const double averagingBad = benchAverage::run(thread, session, 0.05);
  const double averagingPeak = stepPeakMiB();
  if (averaging < 0 || averagingBad < 0)
    return 1;
  benchArtefacts::Seconds artefacts;
  if (!benchArtefacts::run(thread, erp.doc, session, benchBdf::kSignals,
                           static_cast<int>(thread.epochSettings.ERPERF_EpochsPreTrig +
                                            thread.epochSettings.ERPERF_EpochsPostTrig + 1),
                           artefacts))
    return 1;

  const char* names[4] = {"timing file", "reordering", "filtering", "epochs"};
  for (int k = 0; k < 4; ++k)
    std::printf("%-12s %7.3f s\n", names[k], seconds[k]);
  std::printf("%-12s %7.3f s\n", "total", total);
  std::printf("%-12s %7.3f s (to averages %.3f s)\n", "averaging", averaging, total + averaging);
  std::printf("%-12s %7.3f s (5 %% bad cells)\n", "averaging", averagingBad);
  benchArtefacts::print(artefacts);
  std::printf("events %d, epochs %d, threads %d\n", kEvents, eventTotal, vornaIo::workerThreads());
  const double artefactsPeak = stepPeakMiB();
  std::printf("peak memory %.0f MiB (timing file %.0f, reordering %.0f, filtering %.0f, epochs "
              "%.0f, averaging %.0f, artefacts %.0f MiB)\n",
              overallPeak, peaks[0], peaks[1], peaks[2], peaks[3], averagingPeak, artefactsPeak);
  // The steps' files alone, largest first: the sequential file new and then overwritten in place
  // (reordering, filtering), the session file and the approximated one new (epochs, averaging).
  std::vector<std::int64_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() != ".bdf")
      sizes.push_back(static_cast<std::int64_t>(entry.file_size()));
  std::sort(sizes.rbegin(), sizes.rend());
  if (sizes.size() >= 3) {
    // The best of three each: a new file's first write may wait for memory the system has not
    // yet handed out, which varies from run to run.
    const std::filesystem::path scratch = dir / "writes.bin";
    const auto best = [&](std::int64_t bytes, bool fresh) {
      // An overwrite needs the file at its size first.
      if (!fresh && writeAlone(scratch, bytes, true) < 0)
        return -1.0;
      double took = -1.0;
      for (int r = 0; r < 3; ++r) {
        const double again = writeAlone(scratch, bytes, fresh);
        if (again < 0)
          return -1.0;
        took = took < 0 ? again : std::min(took, again);
      }
      return took;
    };
    const double fresh = best(sizes[0], true);
    const double inPlace = best(sizes[0], false);
    const double epochs = best(sizes[1], true);
    const double approximated = best(sizes[2], true);
    std::filesystem::remove(scratch);
    if (fresh < 0 || inPlace < 0 || epochs < 0 || approximated < 0) {
      std::fprintf(stderr, "file writes: a write failed\n");
      return 1;
    }
    std::printf("file writes alone %.3f s (sequential %.0f MB new %.3f s, in place %.3f s; "
                "session %.0f MB new %.3f s; approximated %.0f MB new %.3f s)\n",
                fresh + inPlace + epochs + approximated, double(sizes[0]) / 1e6, fresh, inPlace,
                double(sizes[1]) / 1e6, epochs, double(sizes[2]) / 1e6, approximated);
  }
  if (keep)
    std::printf("recording kept: %s\n", path.c_str());
  else
    std::filesystem::remove_all(dir);
  return 0;
}
