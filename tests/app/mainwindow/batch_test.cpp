// Batch runs: the checks that refuse a start (type, format, files, channel, prompts, options),
// a three-file ECG run driven by a stand-in engine through every stage and file with its progress
// and completion, an EDF batch, and the statistics launchers' wiring and worker check.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "dialogs/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

#include <thread>

namespace {

using QVornaMainWindow::QVornaMain;

// A small BDF recording of 2 s with the given labels, in the batch test folder.
QString bdfRecording(const std::string& name, const std::vector<std::string>& labels,
                     bool bdf = true) {
  edfFixture::File file;
  file.bdf = bdf;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    edfFixture::Signal s;
    s.label = labels[i];
    s.samplesPerRecord = 4;
    if (!bdf) {
      s.digitalMin = "-32768";
      s.digitalMax = "32767";
    }
    s.digital = edfFixture::ramp(8, static_cast<int32_t>(i), 1);
    file.signals.push_back(s);
  }
  const auto path = vornaTest::scratchFile("batch", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  return QString::fromStdString(path.string());
}

// Rejects (or accepts) the next modal dialog once it is shown.
void answerNextDialog(bool accept) {
  QTimer::singleShot(0, [accept] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      accept ? dialog->accept() : dialog->reject();
    else
      answerNextDialog(accept);
  });
}

class BatchRun : public ::testing::Test {
public:
  void SetUp() override {
    window = vornaTest::mainWindow();
    const auto def = vornaTest::scratchFile("batchstudy", "qvornadef.ini");
    vornaTest::writeBytes(def, "[ECG]\nECG_AnalysisSampleRate=400\n");
    window->studyFolder = QString::fromStdString(def.parent_path().string());
    window->setAnalysisType(QVorna::ECG, false);
    window->setDataFormat(QVorna::BDF, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.ECG_ChannelName = QStringLiteral(" EKG ");
    d.ECG_FilterPromptForSettingsStatus = false;
    d.ECG_RPromptForSettingsStatus = false;
    d.ECG_PQSTPromptForSettingsStatus = false;
    files = {bdfRecording("s01001.bdf", {"Fp1", "ekg", "Status"}),
             bdfRecording("s02001.bdf", {"EKG", "Status"}),
             bdfRecording("s03001.bdf", {"Ekg ", "Status"})};
  }
  void TearDown() override {
    window->analysisThread.wait();
    window.reset();
  }
  void setBatch(const QStringList& list) { window->QVornaBatchMan->batchList = list; }

  std::unique_ptr<QVornaMain> window;
  QStringList files;
};

TEST_F(BatchRun, RefusalsLeaveNothingRunning) {
  struct Case {
    const char* what;
    std::function<void(BatchRun&)> arrange;
    const char* text; // the start of the box's text; empty: no box at all
    bool controlStateTouched;
  };
  const Case cases[] = {
      {"view type", [](BatchRun& t) { t.window->setAnalysisType(QVorna::VIEWRAW, false); },
       "The selected dataformat and analysis settings are not (yet) supported!", false},
      {"startle type", [](BatchRun& t) { t.window->setAnalysisType(QVorna::STARTLE, false); },
       "The selected dataformat and analysis settings are not (yet) supported!", false},
      {"EGI format", [](BatchRun& t) { t.window->setDataFormat(QVorna::EGI, false); },
       "The selected dataformat and analysis settings are not (yet) supported!", false},
      {"TXT format", [](BatchRun& t) { t.window->setDataFormat(QVorna::TXT, false); },
       "The selected dataformat and analysis settings are not (yet) supported!", false},
      {"empty", [](BatchRun& t) { t.setBatch({}); },
       "Unable to start batch processing: batch is empty!", true},
      {"missing file 2",
       [](BatchRun& t) {
         t.setBatch({t.files[0], t.files[1] + ".gone", t.files[2]});
       },
       "File 2 in batch>> ", true},
      {"txt first file",
       [](BatchRun& t) {
         const auto p = vornaTest::scratchFile("batch", "s01.txt");
         vornaTest::writeBytes(p, "text");
         t.setBatch({QString::fromStdString(p.string()), t.files[0]});
       },
       "Unknown file format: TXT !", true},
      {"H5 is no recording suffix here",
       [](BatchRun& t) {
         const auto p = vornaTest::scratchFile("batch", "x.H5x");
         vornaTest::writeBytes(p, "h");
         t.setBatch({QString::fromStdString(p.string())});
       },
       "Unknown file format: H5X !", true},
      {"no such channel",
       [](BatchRun& t) {
         t.setBatch({t.files[0], bdfRecording("s04001.bdf", {"EKG2"})});
       },
       "Cannot start batch processing: file 2\n\n", true},
      {"filter prompt",
       [](BatchRun& t) { t.window->doc->studyDefinition.ECG_FilterPromptForSettingsStatus = true; },
       "Unable to start batch processing: prompting for filter settings is activated! Check your "
       "ECG analysis options!",
       true},
      {"PQST prompt",
       [](BatchRun& t) { t.window->doc->studyDefinition.ECG_PQSTPromptForSettingsStatus = true; },
       "Unable to start batch processing: prompting for PQST detection settings is activated! "
       "Check your ECG analysis options! ",
       true},
      {"options canceled", [](BatchRun&) { answerNextDialog(false); }, "", true},
  };
  for (const Case& c : cases) {
    SetUp();
    setBatch(files);
    c.arrange(*this);
    window->requestedControlState = 7; // untouched marker
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->OnRunBatchProcessing();
    SCOPED_TRACE(c.what);
    if (*c.text) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(QString::fromUtf8(c.text)))
          << boxes.texts.front().toStdString();
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty());
    }
    EXPECT_FALSE(window->batchRunning);
    EXPECT_FALSE(window->analysisTypeOverridden);
    EXPECT_EQ(window->requestedControlState, c.controlStateTouched ? 0 : 7);
    EXPECT_TRUE(window->doc->dataSets.isEmpty()) << "no file is opened";
  }
}

TEST_F(BatchRun, TheChannelBoxNamesTheChannelAsWrittenAndListsTheFilesLabels) {
  setBatch({files[0], bdfRecording("s05001.bdf", {"EKG2", "Resp"})});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing();
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString path =
      QString::fromStdString(vornaTest::scratchFile("batch", "s05001.bdf").string());
  EXPECT_EQ(boxes.texts.front().toStdString(),
            ("Cannot start batch processing: file 2\n\n" + path +
             "\n\nhas no channel named ' EKG ' !\n\nAvailable channels in this file: "
             "\n\nEKG2\nResp\n")
                .toStdString());
}

TEST_F(BatchRun, ErpErfPromptsAreExemptUpToTheStageTheRunContinuesAfter) {
  window->setAnalysisType(QVorna::ERPERF, false);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.ERPERF_FilterPromptForSettingsStatus = true;
  d.ERPERF_EpochsPromptForSettingsStatus = false;
  d.ERPERF_OccularPromptForSettingsStatus = false;
  d.ERPERF_ArtefactsPromptForSettingsStatus = false;
  d.ERPERF_ThresholdPromptForSettingsStatus = true;
  d.ERPERF_GeneralContinueWithNextFileAfterStatus = true;
  d.ERPERF_GeneralContinueWithNextFileAfterVal = 2;
  setBatch({files[0]});
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->OnRunBatchProcessing();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
    EXPECT_TRUE(window->batchRunning);
  }
  d.ERPERF_EpochsPromptForSettingsStatus = true;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains("prompting for epoch settings"));
  EXPECT_FALSE(window->batchRunning);
}

TEST_F(BatchRun, AnEdfBatchStartsAndOpensItsFirstFile) {
  const QString edf = bdfRecording("s06001.edf", {"Fp1", "EKG"}, false);
  setBatch({edf});
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(window->batchRunning);
  EXPECT_EQ(window->currentBatchFile, edf);
  EXPECT_EQ(window->batchIndex, 0);
  EXPECT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_EQ(window->QVLog->logProgressBar->maximum(), 3);
}

// Runs a started batch to its end with a stand-in engine that finishes every stage at once. The
// test plays the finished handler's part: after every finished stage it calls advanceBatch, and
// it hands every file the batch opens to the job queue after reading the study definition again
// (the opening's part). Returns "file:stage" per finished stage and the progress bar's value then.
struct Played {
  std::vector<QString> stages;
  std::vector<int> bar;
};

Played playBatch(QVornaMain& w) {
  Played played;
  w.analysisThread.work = [](QVornaDataProcessing::QVornaAnalysisThread& t) {
    Q_EMIT t.threadFinished();
  };
  const auto open = [&w] {
    w.ReadDef(QString(), false, false);
    w.pushBackFileToAnalyse(w.currentBatchFile);
  };
  const QMetaObject::Connection finished = QObject::connect(
      &w.analysisThread, &QVornaDataProcessing::QVornaAnalysisThread::threadFinished, &w, [&] {
        if (!w.batchRunning)
          return;
        played.bar.push_back(w.QVLog->logProgressBar->value());
        played.stages.push_back(QStringLiteral("%1:%2").arg(w.batchIndex).arg(w.currentStage));
        const int fileBefore = w.batchIndex;
        w.advanceBatch();
        if (w.batchRunning && w.batchIndex != fileBefore)
          open();
      });
  open();
  QElapsedTimer timer;
  timer.start();
  while (w.batchRunning && timer.elapsed() < 30000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  QObject::disconnect(finished);
  return played;
}

TEST_F(BatchRun, ThreeEcgFilesRunEveryStageAndReportTheRun) {
  setBatch(files);
  QVornaMain& w = *window;
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  w.OnRunBatchProcessing();
  ASSERT_TRUE(w.batchRunning);
  EXPECT_EQ(w.QVLog->logProgressBar->maximum(), 11);
  EXPECT_TRUE(w.analysisJobs.batchRunning);
  const Played played = playBatch(w);
  ASSERT_FALSE(w.batchRunning) << "the run did not end";
  const std::vector<QString> expectedStages = {"0:0", "0:1", "0:2", "0:3", "1:0", "1:1",
                                               "1:2", "1:3", "2:0", "2:1", "2:2", "2:3"};
  EXPECT_EQ(played.stages, expectedStages);
  // One step per stage start after the first: the bar reaches its maximum as the last begins.
  const std::vector<int> expectedBar = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(played.bar, expectedBar);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n3 files have been processed.");
  EXPECT_TRUE(w.QVLog->logEdit->toPlainText().contains("3 files have been processed."));
  EXPECT_TRUE(w.QVLog->logProgressBar->isHidden());
  EXPECT_EQ(w.batchIndex, -1);
  EXPECT_TRUE(w.batchFiles.isEmpty());
  EXPECT_FALSE(w.analysisJobs.batchRunning);
  EXPECT_EQ(w.requestedControlState, 0);
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BatchRun, AnErpErfRunContinuesWithTheNextFileAfterItsStage) {
  const auto def = vornaTest::scratchFile("batchstudy", "qvornadef.ini");
  vornaTest::writeBytes(def, "[ERPERF]\nERPERF_GeneralContinueWithNextFileAfterStatus=true\n"
                             "ERPERF_GeneralContinueWithNextFileAfterVal=2\n"
                             "ERPERF_FilterPromptForSettingsStatus=false\n"
                             "ERPERF_EpochsPromptForSettingsStatus=false\n"
                             "ERPERF_OccularPromptForSettingsStatus=false\n"
                             "ERPERF_ArtefactsPromptForSettingsStatus=false\n");
  window->setAnalysisType(QVorna::ERPERF, false);
  setBatch({files[0], files[1]});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  const Played played = playBatch(*window);
  ASSERT_FALSE(window->batchRunning) << "the run did not end";
  const std::vector<QString> expectedStages = {"0:0", "0:1", "0:2", "1:0", "1:1", "1:2"};
  EXPECT_EQ(played.stages, expectedStages);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n2 files have been processed.");
}

TEST_F(BatchRun, AnOverrideLastsForTheRunOnly) {
  setBatch({files[0]});
  window->setAnalysisType(QVorna::ECG, false);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing(QVorna::TOOLS_REDUCEANDDECIMATE);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_EQ(window->currentAnalysisType(), QVorna::TOOLS_REDUCEANDDECIMATE);
  EXPECT_EQ(window->QVLog->logProgressBar->maximum(), 0);
  window->currentStage = 0;
  window->advanceBatch(); // the only file's only stage has finished
  EXPECT_FALSE(window->batchRunning);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
}

// --- Statistics launchers
// -------------------------------------------------------------------------

class Launchers : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->doc->dataSets.append(new vornaData::vornaDataSet());
  }
  void TearDown() override {
    window->calculateDialog->hide();
    window.reset();
  }
  int runs() const { return window->calculateDialog->calculationsStarted; }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(Launchers, TheRunButtonIsWiredOnceToTheLastLauncher) {
  QVornaDialogs::QVornaCalculateDialog& d = *window->calculateDialog;
  window->OnANOVA();
  window->OnANOVA();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.calculationType, 1);
  EXPECT_TRUE(d.calculateReadyForAnova);
  EXPECT_EQ(d.tabs->count(), 2);
  d.runAnovaButton->click();
  EXPECT_EQ(runs(), 1);
  d.findClustersButton->click();
  EXPECT_EQ(runs(), 1);

  window->OnClusterLevelAnalysis();
  EXPECT_FALSE(d.calculateReadyForAnova);
  EXPECT_EQ(d.tabs->count(), 1);
  d.runAnovaButton->click();
  EXPECT_EQ(runs(), 1);
  d.findClustersButton->click();
  EXPECT_EQ(runs(), 2);

  window->OnTTestWithPermutations();
  EXPECT_TRUE(d.calculateReadyForTTestWithPermutations);
  EXPECT_EQ(d.tabs->count(), 2);
  d.runAnovaButton->click();
  d.findClustersButton->click();
  EXPECT_EQ(runs(), 2);
}

TEST_F(Launchers, AHeldStopMutexRefusesAfterTheDeadline) {
  struct Case {
    void (QVornaMain::*launcher)();
    const char* text;
  };
  const Case cases[] = {
      {&QVornaMain::OnANOVA, "Worker thread for ANOVA seems unavailable!"},
      {&QVornaMain::OnTTest, "Worker thread for T-Test seems unavailable!"},
      {&QVornaMain::OnClusterLevelAnalysis,
       "Worker thread for cluster-based permutation testing seems unavailable!"},
      {&QVornaMain::OnSourceLocalization,
       "Worker thread for source localization seems unavailable!"},
  };
  for (QMutex* held : {&window->anovaStopMutex, &window->calculationStopMutex}) {
    // Held by another thread, as a running worker holds it.
    std::atomic<bool> locked = false;
    std::atomic<bool> release = false;
    std::thread holder([&] {
      held->lock();
      locked = true;
      while (!release)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      held->unlock();
    });
    while (!locked)
      std::this_thread::yield();
    for (const Case& c : cases) {
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      QElapsedTimer timer;
      timer.start();
      (window.get()->*c.launcher)();
      EXPECT_GE(timer.elapsed(), 190);
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_EQ(boxes.texts.front().toStdString(), c.text);
      EXPECT_FALSE(window->calculateDialog->isVisible());
    }
    release = true;
    holder.join();
  }
}

TEST_F(Launchers, WithoutDataNothingOpensAndAnovaResultsGoToTheStatisticsDialog) {
  window->doc->dataSets.clear();
  window->OnANOVA();
  EXPECT_FALSE(window->calculateDialog->isVisible());
  window->calculateDialog->factorialDesign.fileName = QStringLiteral("design.vfd");
  Q_EMIT window->calculateDialog->ANOVACanceled();
  EXPECT_EQ(window->statsDialog->resultsLoaded, 0);
  EXPECT_EQ(window->requestedControlState, 4);
  window->requestedControlState = 0;
  Q_EMIT window->calculateDialog->ANOVAFinished();
  EXPECT_EQ(window->statsDialog->resultsLoaded, 1);
  EXPECT_EQ(window->statsDialog->design.fileName, "design.vfd");
  EXPECT_EQ(window->requestedControlState, 4);
}

} // namespace
