// The ECG engine on a day of ECG: 24 h at 400 Hz (about 100,000 beats) through stage 0 (stored
// low- and high-pass coefficients), stage 1 (predefined R-wave detection), stage 2 (predefined
// P/Q/S/T settings) and stage 3 (the save to SQLite), each timed once. Then the beat parameters
// and their rows on their own, so the insert rate (target: 50,000 rows/s or more) shows apart
// from the parameters. The GUI tasks the stages post (the undo stacks, the save message) are
// answered at once by the scripted GUI of the tests.

#include "analysis/analysisjobqueue.h"
#include "analysis/ecgbeatparameters.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "syntheticecg.h"
#include "system/allocationpolicy.h"
#include "taskresponder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr double kRate = 400.0;            // Hz
constexpr double kSeconds = 24.0 * 3600.0; // one day

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A day of synthetic ECG: IBIs of 600 to 1100 ms, 5 uV noise.
arma::vec dayOfEcg() {
  vornaTest::SyntheticEcgOptions o;
  o.sampleRate = kRate;
  o.noiseMv = 0.005;
  o.ibisMs = vornaTest::randomIbisFilling(kSeconds, o, 600.0, 1100.0, 60.0, 11);
  return vornaTest::makeSyntheticEcg(o).samples;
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
  vornaSys::useRecordingAllocationPolicy();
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
  queue.batchRunning = true; // no cursor tasks, no overwrite question
  BenchThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  thread.jobQueue = &queue;
  thread.logMutex = &channel.logMutex;
  thread.logLines = &channel.logLines;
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
  thread.filterDesigns.clear();

  thread.batchOptions.overwriteResults = 1; // the second save replaces the first
  // Subject and session, as the database stage registers them before the engine runs.
  bool resumed = false;
  const QString registered = thread.prepareDatabaseSession(&resumed, 0);
  if (!registered.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(registered));
    return 1;
  }
  bool stopped = false;
  std::size_t beats = 0;
  for (int stage = 0; stage <= 3; ++stage) {
    thread.stage = stage;
    queue.currentStage = stage;
    const double t0 = now();
    const QString result = thread.runEcgAnalysis(&stopped, stage, 0);
    const double seconds = now() - t0;
    std::printf("stage %d: %.2f s%s%s\n", stage, seconds, result.isEmpty() ? "" : " - ",
                qPrintable(result));
    if (!result.isEmpty() || stopped)
      return 1;
    if (stage == 1)
      beats = ds->dataTraces.front()->EventLists.front().Events.size();
    if (stage == 3)
      std::printf("  the first save: %zu rows, %.0f rows/s with the beat parameters\n", beats,
                  static_cast<double>(beats) / seconds);
  }

  double t0 = now();
  QString error;
  const arma::Mat<double> parameters = QVornaDataProcessing::ecgBeatParameters(*ds, &error);
  std::printf("beat parameters of %llu beats: %.2f s%s%s\n",
              static_cast<unsigned long long>(parameters.n_rows), now() - t0,
              error.isEmpty() ? "" : " - ", qPrintable(error));
  if (!error.isEmpty() || parameters.n_rows == 0)
    return 1;
  t0 = now();
  const QString written = thread.writeEcgRows(parameters, &stopped);
  const double seconds = now() - t0;
  std::printf("rows of %llu beats to SQLite (replacing the stage's): %.2f s, %.0f rows/s%s%s\n",
              static_cast<unsigned long long>(parameters.n_rows), seconds,
              parameters.n_rows / seconds, written.isEmpty() ? "" : " - ", qPrintable(written));
  return written.isEmpty() ? 0 : 1;
}
