// The ECG engine on a day of ECG: 24 h at 400 Hz (about 100,000 beats) through stage 0 (stored
// low- and high-pass coefficients), stage 1 (predefined R-wave detection), stage 2 and the save
// to SQLite, each timed once. The rows are also written from a parameter matrix of the detected
// beats on their own, so the insert rate (target: 50,000 rows/s or more) shows even while the
// beat parameters are not part of the build.

#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace {

constexpr double kRate = 400.0;            // Hz
constexpr double kSeconds = 24.0 * 3600.0; // one day

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gaussian P, Q, R, S and T waves around R waves 0.6 to 1.1 s apart, with white noise (mV).
arma::vec dayOfEcg() {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> ibi(0.6, 1.1);
  std::normal_distribution<double> noise(0.0, 0.01);
  const auto n = static_cast<arma::uword>(kSeconds * kRate);
  arma::vec x(n);
  for (arma::uword i = 0; i < n; ++i)
    x(i) = noise(random);
  const double waves[5][3] = {{-0.16, 0.012, 0.15},
                              {-0.025, 0.006, -0.1},
                              {0.0, 0.008, 1.0},
                              {0.025, 0.007, -0.25},
                              {0.22, 0.04, 0.3}};
  for (double r = 0.5; r < kSeconds - 0.5; r += ibi(random)) {
    for (const auto& w : waves) {
      const double centre = r + w[0];
      const auto from = static_cast<arma::uword>(std::max(0.0, (centre - 5 * w[1]) * kRate));
      const auto to =
          std::min<arma::uword>(n - 1, static_cast<arma::uword>((centre + 5 * w[1]) * kRate));
      for (arma::uword i = from; i <= to; ++i)
        x(i) += w[2] * std::exp(-0.5 * std::pow((i / kRate - centre) / w[1], 2));
    }
  }
  return x;
}

QString coefficients(const arma::vec& v) {
  QStringList words;
  for (const double x : v)
    words << QString::number(x, 'g', 17);
  return words.join(QLatin1Char(' '));
}

class BenchThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::prepareDatabaseSession;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  if (!folder.isValid())
    return 1;

  const double built = now();
  QVornaMainWindow::QVornaDoc doc;
  auto* ds = new vornaData::vornaDataSet;
  ds->subjectNumber = 7;
  ds->runNumber = 2;
  ds->fileName = vornaIo::vornaString(QStringLiteral("ABC00702.bdf"));
  auto* trace = new vornaData::vornaDataTrace;
  trace->Name = vornaIo::vornaString(QStringLiteral("ECG"));
  trace->SampleRate = kRate;
  trace->Data = dayOfEcg();
  trace->DataCalc = trace->Data;
  trace->NumberOfSamples = static_cast<double>(trace->Data.n_elem);
  ds->dataTraces.push_back(trace);
  doc.dataSets.append(ds);
  std::printf("synthetic ECG: %.0f samples in %.2f s\n", trace->NumberOfSamples, now() - built);

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  queue.batchRunning = true; // no GUI answers tasks here
  BenchThread thread;
  AnalysisJob job;
  QVornaDataProcessing::bindTaskChannel(job, channel);
  thread.setJob(job);
  thread.jobQueue = &queue;
  thread.document = &doc;
  thread.analysisType = QVorna::ECG;
  thread.selection.dataSetIndex = 0;
  thread.studyFolder = folder.path();
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("bench.sqlite");
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_RPromptForSettingsStatus = false;
  def.ECG_PQSTPromptForSettingsStatus = false;
  thread.autoConfigurePassFilter(QStringLiteral("LowPass"), kRate, 40, 50, 3, 45,
                                 QStringLiteral("butterworth (IIR)"));
  thread.autoConfigurePassFilter(QStringLiteral("HighPass"), kRate, 0.5, 0.1, 3, 25,
                                 QStringLiteral("butterworth (IIR)"));
  if (thread.filterDesigns.size() != 2) {
    std::fprintf(stderr, "the filters could not be designed\n");
    return 1;
  }
  def.ECG_FilterLowPassNum = coefficients(thread.filterDesigns[0].b);
  def.ECG_FilterLowPassDen = coefficients(thread.filterDesigns[0].a);
  def.ECG_FilterHighPassNum = coefficients(thread.filterDesigns[1].b);
  def.ECG_FilterHighPassDen = coefficients(thread.filterDesigns[1].a);

  thread.batchOptions.overwriteResults = 1; // the second save replaces the first
  // Subject and session, as the database stage registers them before the engine runs.
  bool resumed = false;
  const QString registered = thread.prepareDatabaseSession(&resumed, 0);
  if (!registered.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(registered));
    return 1;
  }
  bool stopped = false;
  for (int stage = 0; stage <= 3; ++stage) {
    thread.stage = stage;
    queue.currentStage = stage;
    const double t0 = now();
    const QString result = thread.runEcgAnalysis(&stopped, stage, 0);
    std::printf("stage %d: %.2f s%s%s\n", stage, now() - t0, result.isEmpty() ? "" : " - ",
                qPrintable(result));
  }

  const vornaData::vornaDataTrace* rr = ds->dataTraces.size() > 1 ? ds->dataTraces[1] : nullptr;
  if (!rr) {
    std::fprintf(stderr, "no R waves were found\n");
    return 1;
  }
  arma::Mat<double> parameters(rr->Time.n_elem, 17);
  parameters.fill(std::numeric_limits<double>::quiet_NaN());
  parameters.col(0) = rr->Time;
  parameters.col(1) = rr->Data;
  parameters.col(2) = 60000.0 / rr->Data;
  const double t0 = now();
  const QString written = thread.writeEcgRows(parameters, &stopped);
  const double seconds = now() - t0;
  std::printf("rows of %llu beats to SQLite: %.2f s, %.0f rows/s%s%s\n",
              static_cast<unsigned long long>(parameters.n_rows), seconds,
              parameters.n_rows / seconds, written.isEmpty() ? "" : " - ", qPrintable(written));
  return written.isEmpty() ? 0 : 1;
}
