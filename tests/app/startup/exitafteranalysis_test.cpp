// File > Exit after long ECG and EDA runs ends the program: the close is accepted, no window, modal
// dialog or worker is left, and the program's event loop returns. A generated two-channel BDF
// recording of five minutes (a synthetic ECG of known beats and an EDA curve of skin conductance
// responses) runs through every stage of both analyses in the program's own start-up and loop,
// as a batch of one file and opened and resumed stage by stage as a user does, into SQLite
// results; then Exit, also with Help > About and the calculation dialog (windows of no parent)
// still shown, which kept the loop going.
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "peripheralstudy.h"
#include "shell/startup.h"
#include "syntheticecg.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using QVornaMainWindow::QVornaMain;

constexpr double kRate = 400.0;    // Hz, both channels
constexpr double kSeconds = 300.0; // long enough for every stage's loops, quick in CI
const char* const kEcgLabel = "EKG";
const char* const kEdaLabel = "EDA";

// PHY00101.bdf in `folder`: the synthetic ECG (mV) and a tonic skin conductance of 5 uS with a
// response of 0.5 uS every 15 s (rise 1 s, recovery 4 s); `beats` is the ECG's beat count.
QString writeRecording(const QString& folder, int* beats) {
  vornaTest::SyntheticEcgOptions o;
  o.sampleRate = kRate;
  o.noiseMv = 0.01;
  o.seed = 7;
  o.ibisMs = vornaTest::randomIbisFilling(kSeconds, o, 650.0, 1100.0, 80.0, 7);
  const auto samples = static_cast<arma::uword>(kSeconds * kRate);
  arma::vec ecg = vornaTest::makeSyntheticEcg(o).samples;
  ecg.resize(samples);
  *beats = static_cast<int>(o.ibisMs.size()) + 1;
  arma::vec eda(samples);
  for (arma::uword i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double since = std::fmod(t, 15.0) - 2.0;
    eda(i) = 5.0 + 0.001 * t +
             (since > 0 ? 0.5 * (std::exp(-since / 4.0) - std::exp(-since / 1.0)) : 0.0);
  }
  edfFixture::File file;
  file.duration = "1";
  file.signals = {edfFixture::scaledSignal(kEcgLabel, "mV", ecg, -10, 10, int(kRate)),
                  edfFixture::scaledSignal(kEdaLabel, "uS", eda, -10, 40, int(kRate))};
  const QString path = QDir(folder).filePath(QStringLiteral("PHY00101.bdf"));
  vornaTest::writeBytes(path.toStdString(), edfFixture::image(file));
  return path;
}

// Results into SQLite in the study folder, no prompts, the recording's channels named.
QVornaData::QVornaDef study() { return vornaTest::peripheralSqliteStudy(kEcgLabel, kEdaLabel); }

// What is left once the main window has taken File > Exit.
struct AfterExit {
  bool windowOpen = true;
  QStringList windows; // shown top-level windows the toolkit counts for its last-window rule
  QString modal;       // the modal dialog still open
  bool analysisRunning = true;
  int poolTasks = -1;         // tasks of the global thread pool still running
  bool loopKeptGoing = false; // the guard below had to end the loop
};

// File > Exit, and what it leaves. Should the loop go on after it, a guard closes every window
// and ends the loop after 30 s, so that the test tells it instead of waiting for ever.
AfterExit exitNow(QVornaMain& window, AfterExit& after) {
  window.actionExit->trigger();
  after.windowOpen = window.isVisible();
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->type() != Qt::ToolTip && w->type() != Qt::Popup &&
        !w->transientParent())
      after.windows << w->objectName() + QStringLiteral(" \"") + w->title() + QLatin1Char('"');
  if (QWidget* modal = QApplication::activeModalWidget())
    after.modal = modal->objectName();
  after.analysisRunning = window.analysisThread.isRunning();
  after.poolTasks = QThreadPool::globalInstance()->activeThreadCount();
  QTimer::singleShot(30000, qApp, [&after] {
    after.loopKeptGoing = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      w->close();
    QCoreApplication::quit();
  });
  return after;
}

// Every stage of `analysis` on the recording as a batch of one file; false when it did not end.
bool runAsBatch(QVornaMain& window, int analysis, const QString& recording, QStringList* boxes) {
  window.setAnalysisType(analysis, false);
  window.setDataFormat(QVorna::BDF, false);
  window.QVornaBatchMan->batchList = {recording};
  vornaTest::ModalAnswerer answerer([](QWidget& w) {
    if (auto* ok = w.findChild<QPushButton*>(QStringLiteral("buttonOk")))
      ok->click();
    else
      w.close();
  });
  answerer.start();
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  window.OnRunBatchProcessing(23);
  const bool ended = QTest::qWaitFor(
      [&] { return !window.batchRunning && !window.analysisThread.isRunning(); }, 120000);
  *boxes << answers.texts;
  return ended;
}

// The recording opened for `analysis` as File > Open datafile does, its signals taken as offered,
// and every stage resumed in turn, as a user presses Resume analysis; the results stay shown.
// False when a stage did not end.
bool runByHand(QVornaMain& window, int analysis, const QString& recording, QStringList* boxes) {
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  // Chosen on the tool bar: the workspace of the analysis before is reset.
  window.setAnalysisType(analysis, true);
  window.setDataFormat(QVorna::BDF, false);
  // Each stage's report, counted after the window has taken it.
  int reports = 0;
  QObject context;
  for (const auto report : {&QVornaDataProcessing::QVornaAnalysisThread::threadFinished,
                            &QVornaDataProcessing::QVornaAnalysisThread::threadCanceled})
    QObject::connect(&window.analysisThread, report, &context, [&reports] { ++reports; });
  int seen = 0;
  const auto stageEnded = [&] {
    const bool ended = QTest::qWaitFor(
        [&] { return reports > seen && !window.analysisThread.isRunning(); }, 120000);
    seen = reports;
    return ended;
  };
  const auto importAnswer = vornaTest::answerImportSignalsWithOk();
  window.openDataFile(recording, true, false, 23);
  bool ended = stageEnded();
  for (int stage = 1; ended && stage <= window.lastStageIndex(); ++stage) {
    if (!window.actionResumeAnalysis->isEnabled())
      break;
    window.actionResumeAnalysis->trigger();
    ended = stageEnded();
  }
  *boxes << answers.texts;
  return ended;
}

int runProgram(const std::function<void(QVornaMain&)>& shown) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  vornaTest::Watchdog watch("the program's end after Exit", std::chrono::seconds(300));
  return runQVorna(1, argv, shown, {});
}

TEST(ExitAfterAnalysis, ExitAfterLongEcgAndEdaRunsEndsTheProgram) {
  const struct {
    const char* what;
    bool byHand;
    bool windowsLeftOpen; // Help > About and the calculation dialog a launcher opened
    bool strayWindow;     // a window of no parent, as one shown while no window was active
  } roads[] = {{"as a batch", false, false, false},
               {"opened and resumed by hand", true, false, false},
               {"by hand, the program's other windows left open", true, true, false},
               {"as a batch, a window of no parent left open", false, false, true}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int beats = 0;
    const QString recording = writeRecording(folder.path(), &beats);
    QVornaData::QVornaDef def = study();
    bool failed = false;
    def.saveAll(&failed, QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini")));
    ASSERT_FALSE(failed);
    QStringList boxes;
    bool ecgEnded = false, edaEnded = false;
    AfterExit after;
    std::unique_ptr<QWidget> stray;
    const int result = runProgram([&](QVornaMain& window) {
      window.studyFolder = folder.path();
      window.doc->studyDefinition = def;
      const auto run = road.byHand ? runByHand : runAsBatch;
      ecgEnded = run(window, QVorna::ECG, recording, &boxes);
      if (ecgEnded)
        edaEnded = run(window, QVorna::EDA, recording, &boxes);
      if (road.windowsLeftOpen) {
        window.HelpAbout();
        window.calculateDialog->showModeless();
      }
      if (road.strayWindow) {
        stray = std::make_unique<QWidget>();
        stray->setObjectName(QStringLiteral("stray"));
        stray->show();
      }
      exitNow(window, after);
    });
    stray.reset();
    EXPECT_TRUE(ecgEnded) << "the ECG run did not end";
    EXPECT_TRUE(edaEnded) << "the EDA run did not end";
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(after.windowOpen) << "the close was refused: " << boxes.join('|').toStdString();
    EXPECT_FALSE(after.loopKeptGoing)
        << "the loop went on after Exit with the windows " << after.windows.join(' ').toStdString();
    if (!road.strayWindow) {
      EXPECT_TRUE(after.windows.isEmpty()) << after.windows.join(' ').toStdString();
    }
    EXPECT_TRUE(after.modal.isEmpty()) << after.modal.toStdString();
    EXPECT_FALSE(after.analysisRunning);
    EXPECT_EQ(after.poolTasks, 0);
    // Both analyses stored their results: the runs went through every stage.
    const QString results = QDir(folder.path()).filePath(QStringLiteral("results.sqlite"));
    EXPECT_EQ(vornaTest::storedSubjectRows(results, QStringLiteral("ecg"), 1), beats)
        << boxes.join('|').toStdString();
    EXPECT_EQ(vornaTest::storedSubjectRows(results, QStringLiteral("eda"), 1),
              static_cast<int>(kSeconds * def.EDA_AnalysisSampleRate));
  }
}

} // namespace
