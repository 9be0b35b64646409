// The ERP/ERF artefact stage's steps on the epochs of the pipeline bench: a float session file of
// 300 epochs x 64 channels x 2049 samples in 3 cells (written here, not timed), the editing
// matrix, the bad channels over the recording and per trial, and the average-reference pass.
// Prints each step's seconds and the total. Run it on one core (taskset -c N).

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "core/vornastringlist.h"
#include "document/qvornadoc.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "system/allocationpolicy.h"
#include "system/debugoutput.h"
#include "taskresponder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QtEndian>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr int kChannels = 64;
constexpr int kSamples = 2049;
constexpr int kCells[3] = {100, 100, 100};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool writeSession(const std::string& path) {
  vornaFileTypes::vornaEgisHeader h;
  h.filePath = vornaIo::vornaString(path);
  h.version = -1;
  const int16_t fields[13] = {0, 0, 0, 0, 0, 1, 0, 3, kChannels, 0, 1, 1, 1};
  std::memcpy(h.sessionFields, fields, sizeof fields);
  h.channelZeros.assign(kChannels, 0);
  h.channelGains.assign(kChannels, 1);
  for (int k : kCells) {
    h.categoryLengths.push_back(static_cast<int16_t>(k * 4 + 90));
    h.categoryCodes.push_back(static_cast<int16_t>(h.categoryCodes.size() + 1));
    h.categoryNames.push_back(vornaIo::vornaString("cell"));
    h.categoryTrialCounts.push_back(static_cast<int16_t>(k));
    h.categoryPointCounts.push_back(kSamples);
    h.categorySamplingRates.push_back(2048);
    h.categorySpecLengths.push_back(4);
  }
  h = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path), h);
  QFile file(QString::fromStdString(path));
  if (h.headerBytes <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek(h.headerBytes))
    return false;
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0.0f, 20.0f);
  std::vector<quint32> trial(static_cast<std::size_t>(kChannels) * kSamples);
  for (int t = 0; t < 300; ++t) {
    for (quint32& v : trial) {
      const float f = noise(rng);
      std::memcpy(&v, &f, sizeof v);
      v = qToBigEndian(v);
    }
    const auto bytes = static_cast<qint64>(trial.size() * sizeof(quint32));
    if (file.write(reinterpret_cast<const char*>(trial.data()), bytes) != bytes)
      return false;
  }
  return true;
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
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorna_bench_erpaem";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "S01.SES").string();
  if (!writeSession(path)) {
    std::fprintf(stderr, "the session file could not be written\n");
    return 1;
  }
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
  vornaSys::setDebugSink(nullptr);

  AnalysisJobQueue queue;
  queue.batchRunning = true;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  thread.jobQueue = &queue;
  thread.logMutex = &channel.logMutex;
  thread.logLines = &channel.logLines;
  thread.document = &doc;
  thread.analysisType = QVorna::ERPERF;
  QStringList names;
  arma::Mat<double> positions(kChannels, 3, arma::fill::ones);
  for (int c = 0; c < kChannels; ++c) {
    names << QStringLiteral("e%1").arg(c + 1);
    positions(static_cast<arma::uword>(c), 1) = 2.0 * 3.141592653589793 * c / kChannels;
  }
  doc.sensorConfig.SensorNames = vornaIo::vornaStringList(names);
  doc.sensorConfig.SensorPosSpher = positions;

  const QString session = QString::fromStdString(path);
  const arma::Col<double> window(kSamples, arma::fill::ones);
  bool canceled = false;
  bool skipped = false;
  double seconds[4] = {};
  const double start = now();
  double t = now();
  if (failed("matrix", thread.CalcAutoEditMat(canceled, skipped, thread.currentAemPath, session,
                                              false, false, false, window, true, -1, kSamples)))
    return 1;
  seconds[0] = now() - t;
  const QString aem = thread.currentAemPath;
  t = now();
  QString line;
  if (failed("bad channels", thread.FindBadChan(canceled, skipped, line, aem, 1, 1, 1, 2.0)))
    return 1;
  seconds[1] = now() - t;
  t = now();
  if (failed("bad trials", thread.FindBadChanTrial(canceled, skipped, aem, 1, 1, 1, 2.5)))
    return 1;
  seconds[2] = now() - t;
  t = now();
  if (failed("avg ref", thread.CalcAutoEditMat(canceled, skipped, thread.currentAemPath, session,
                                               true, true, true, window, true, -1, kSamples)))
    return 1;
  seconds[3] = now() - t;
  const double total = now() - start;

  const char* labels[4] = {"matrix", "bad channels", "bad trials", "avg ref"};
  for (int k = 0; k < 4; ++k)
    std::printf("%-13s %7.3f s\n", labels[k], seconds[k]);
  std::printf("%-13s %7.3f s\n", "stage 4", total);
  std::filesystem::remove_all(dir);
  return 0;
}
