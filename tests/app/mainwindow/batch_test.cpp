// Batch runs: the checks that refuse a start (type, format, files, channel, prompts, options);
// runs through the real opening and the real finished/canceled handlers with a stand-in engine
// (three ECG files through every stage with progress and completion, an EDF batch, an ERP/ERF run
// that moves on after its stage, an override, a failed stage); and the statistics launchers'
// wiring and worker check.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "mainwindow/batchprogress.h"
#include "mainwindow/batchsummary.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;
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
  // Its sensor configuration beside it, every channel but Status an EEG sensor: an ERP/ERF run
  // imports the EEG sensors the configuration names.
  std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] != "Status")
      config += "EEG\t" + labels[i] + "\tYes\t1\t0\t" + std::to_string(10 * (i + 1)) + "\t45\t1\n";
  vornaTest::writeBytes(path.parent_path() / (path.stem().string() + ".qvcfg"), config);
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
    definitionPath = QString::fromStdString(def.string());
    window->studyFolder = QString::fromStdString(def.parent_path().string());
    writeStudy("[ECG]\nECG_AnalysisSampleRate=400\n");
    window->setAnalysisType(QVorna::ECG, false);
    window->setDataFormat(QVorna::BDF, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.ECG_ChannelName = QStringLiteral(" EKG ");
    d.ECG_FilterPromptForSettingsStatus = false;
    d.ECG_RPromptForSettingsStatus = false;
    d.ECG_PQSTPromptForSettingsStatus = false;
    files = {bdfRecording("s01001.bdf", {"Fp1", "ekg", "Status"}),
             bdfRecording("s02001.bdf", {"EKG", "Status"}),
             bdfRecording("s03001.bdf", {"EKG ", "Status"})};
  }
  void TearDown() override {
    // A run a failed check left going ends before its window: its GUI tasks are answered meanwhile.
    if (!window)
      return;
    if (!QTest::qWaitFor([this] { return !window->analysisThread.isRunning(); }, 10000))
      ADD_FAILURE() << "the analysis thread did not end";
    window.reset();
  }
  void setBatch(const QStringList& list) { window->QVornaBatchMan->batchList = list; }
  // The study's settings (INI text) that a run reads over the definition as the test set it.
  void writeStudy(const std::string& settings) { studySettings = settings; }
  // Starts a run over a complete study file: the definition in memory with the settings on top,
  // as the run reads the file strictly and loads all of it.
  void run(int overrideAnalysis = 23) {
    bool failed = false;
    window->doc->studyDefinition.saveAll(&failed, definitionPath);
    ASSERT_FALSE(failed);
    const auto overlay = vornaTest::scratchFile("batchstudy", "settings.ini");
    vornaTest::writeBytes(overlay, studySettings);
    const QSettings from(QString::fromStdString(overlay.string()), QSettings::IniFormat);
    QSettings to(definitionPath, QSettings::IniFormat);
    for (const QString& key : from.allKeys())
      to.setValue(key, from.value(key));
    to.sync();
    window->OnRunBatchProcessing(overrideAnalysis);
  }
  QString definitionPath;
  std::string studySettings;

  // The stand-in engine: every stage the thread is handed ends at once, finished (or canceled at
  // cancelStage). The thread notes the file and stage of its job, also in the log ("ran
  // s01001.bdf:0"); the GUI notes the progress bar's value as each run starts.
  struct Record {
    std::mutex mutex;
    std::vector<QString> ran;
    std::vector<int> types;
  };
  void useStandInEngine(int cancelStage = -1) {
    record = std::make_shared<Record>();
    played = {};
    window->analysisThread.work = [r = record, cancelStage](QVornaAnalysisThread& t) {
      const QString ran =
          QStringLiteral("%1:%2").arg(QFileInfo(t.fileList.value(0)).fileName()).arg(t.stage);
      {
        const std::lock_guard lock(r->mutex);
        r->ran.push_back(ran);
        r->types.push_back(t.analysisType);
      }
      {
        QMutexLocker lock(t.logMutex);
        *t.logLines << QStringLiteral("ran ") + ran;
      }
      Q_EMIT t.updateLog();
      if (t.stage == cancelStage)
        Q_EMIT t.threadCanceled();
      else
        Q_EMIT t.threadFinished();
    };
    QObject::connect(&window->analysisThread, &QThread::started, window.get(),
                     [this] { played.bar.push_back(window->QVLog->logProgressBar->value()); });
  }
  std::vector<QString> ran() const {
    const std::lock_guard lock(record->mutex);
    return record->ran;
  }
  std::vector<int> analysisTypes() const {
    const std::lock_guard lock(record->mutex);
    return record->types;
  }
  // Lets the handlers drive the run until it has ended and the thread is idle (at most 30 s).
  bool waitForRunEnd() {
    return QTest::qWaitFor(
        [this] { return !window->batchRunning && !window->analysisThread.isRunning(); }, 30000);
  }

  std::unique_ptr<QVornaMain> window;
  QStringList files;
  std::shared_ptr<Record> record;
  struct {
    std::vector<int> bar;
  } played;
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
      // Types without an engine: a file of theirs would run nothing.
      {"BP type", [](BatchRun& t) { t.window->setAnalysisType(QVorna::BP, false); },
       "The selected dataformat and analysis settings are not (yet) supported!", false},
      {"WAVELET type", [](BatchRun& t) { t.window->setAnalysisType(QVorna::WAVELET, false); },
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
      // A study file edited by hand to an EDA rate whose rows the save cannot tell apart: every
      // file would do its work and lose it at the save.
      {"EDA rate the save cannot store",
       [](BatchRun& t) {
         t.window->setAnalysisType(QVorna::EDA, false);
         QVornaData::QVornaDef& d = t.window->doc->studyDefinition;
         d.EDA_ChannelName = QStringLiteral("EKG"); // a channel every file has
         d.EDA_FilterPromptForSettingsStatus = false;
         d.EDA_DecompositionPromptForSettingsStatus = false;
         t.writeStudy("[EDA]\nEDA_AnalysisSampleRate=1024\n");
       },
       "Unable to start batch processing: The EDA analysis rate 1024 Hz cannot be stored: the "
       "results keep one row per sample, told apart by its millisecond, and above 1000 Hz two "
       "samples fall on the same one. Rates that work: 1 to 1000 Hz.",
       true},
      // Numbers no study page offers, in a study file edited by hand: the runs would go on with
      // values nobody chose (a channel resampled to 0 Hz, filters designed at 0 Hz).
      {"EDA rate 0",
       [](BatchRun& t) {
         t.window->setAnalysisType(QVorna::EDA, false);
         QVornaData::QVornaDef& d = t.window->doc->studyDefinition;
         d.EDA_ChannelName = QStringLiteral("EKG");
         d.EDA_FilterPromptForSettingsStatus = false;
         d.EDA_DecompositionPromptForSettingsStatus = false;
         t.writeStudy("[EDA]\nEDA_AnalysisSampleRate=0\n");
       },
       "Unable to start batch processing: The EDA analysis rate 0 Hz cannot be used: the EDA "
       "channel is resampled to it before the analysis, and below 1 Hz no second holds a sample. "
       "Rates that work: 1 to 1000 Hz.",
       true},
      {"ERP/ERF data samplerate 0",
       [](BatchRun& t) {
         t.window->setAnalysisType(QVorna::ERPERF, false);
         QVornaData::QVornaDef& d = t.window->doc->studyDefinition;
         d.ERPERF_FilterPromptForSettingsStatus = false;
         d.ERPERF_EpochsPromptForSettingsStatus = false;
         d.ERPERF_OccularPromptForSettingsStatus = false;
         d.ERPERF_ArtefactsPromptForSettingsStatus = false;
         d.ERPERF_ThresholdPromptForSettingsStatus = false;
         t.writeStudy("[ERPERF]\nERPERF_GeneralSampleRate=0\n");
       },
       "Unable to start batch processing: The study's setting ERPERF_GeneralSampleRate holds 0 "
       "Hz, outside 50 ... 30000 Hz. No page sets it so: choose a value in Configure study, or "
       "correct the study file.",
       true},
      {"options canceled", [](BatchRun&) { answerNextDialog(false); }, "", true},
  };
  for (const Case& c : cases) {
    SetUp();
    setBatch(files);
    c.arrange(*this);
    window->requestedControlState = 7; // untouched marker
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run();
    SCOPED_TRACE(c.what);
    if (*c.text) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(QString::fromUtf8(c.text)))
          << boxes.texts.front().toStdString();
      EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Run batch processing")});
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty());
    }
    EXPECT_FALSE(window->batchRunning);
    EXPECT_FALSE(window->analysisTypeOverridden);
    EXPECT_EQ(window->requestedControlState, c.controlStateTouched ? 0 : 7);
    EXPECT_TRUE(window->doc->dataSets.isEmpty()) << "no file is opened";
  }
}

// A refused type or format (ACQ recordings, a STARTLE batch) is told which analysis types a
// batch runs with which data formats; every pair the box names passes those checks (the run
// then stops at the next one, the empty batch).
TEST_F(BatchRun, ARefusedTypeOrFormatIsToldWhatABatchRunsAndEveryNamedPairStarts) {
  const QString sentence =
      QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!");
  const QString heading =
      QStringLiteral("Batch processing runs these analysis types with these data formats:");
  setBatch({});
  QString told;
  for (const auto& [analysis, format] :
       {std::pair{QVorna::ECG, QVorna::ACQ}, std::pair{QVorna::STARTLE, QVorna::BDF}}) {
    SCOPED_TRACE(analysis);
    window->setAnalysisType(analysis, false);
    window->setDataFormat(format, false);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run();
    ASSERT_EQ(boxes.texts.size(), 1);
    if (told.isEmpty())
      told = boxes.texts.front();
    EXPECT_EQ(boxes.texts.front(), told) << "one list whatever was refused";
  }
  ASSERT_TRUE(told.startsWith(sentence + QStringLiteral("\n\n") + heading + QLatin1Char('\n')))
      << told.toStdString();
  const QStringList lines = told.mid(sentence.size() + heading.size() + 3).split(QLatin1Char('\n'));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.contains(QStringLiteral("ECG: BDF, VPD, GTEC"))) << told.toStdString();
  const QStringList analyses = analysisTypeNames();
  const QStringList formats = dataFormatNames();
  for (const QString& line : lines) {
    const QStringList parts = line.split(QStringLiteral(": "));
    ASSERT_EQ(parts.size(), 2) << line.toStdString();
    ASSERT_TRUE(analyses.contains(parts[0])) << line.toStdString();
    for (const QString& format : parts[1].split(QStringLiteral(", "))) {
      SCOPED_TRACE((parts[0] + QLatin1Char(' ') + format).toStdString());
      ASSERT_TRUE(formats.contains(format));
      window->setAnalysisType(static_cast<int>(analyses.indexOf(parts[0])), false);
      window->setDataFormat(static_cast<int>(formats.indexOf(format)), false);
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      run();
      EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Unable to start batch processing: batch "
                                                        "is empty!")});
    }
  }
}

TEST_F(BatchRun, TheChannelBoxNamesTheChannelAsWrittenAndListsTheFilesLabels) {
  setBatch({files[0], bdfRecording("s05001.bdf", {"EKG2", "Resp"})});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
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
  useStandInEngine();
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
    run();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
    EXPECT_TRUE(window->batchRunning);
    ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  }
  // The run's file read the study folder's definition: the prompts are set again here.
  d.ERPERF_FilterPromptForSettingsStatus = true;
  d.ERPERF_ThresholdPromptForSettingsStatus = true;
  d.ERPERF_GeneralContinueWithNextFileAfterStatus = true;
  d.ERPERF_GeneralContinueWithNextFileAfterVal = 2;
  d.ERPERF_EpochsPromptForSettingsStatus = true;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains("prompting for epoch settings"));
  EXPECT_FALSE(window->batchRunning);
  EXPECT_FALSE(window->analysisThread.isRunning());
}

TEST_F(BatchRun, AnEdfBatchRunsThroughItsFile) {
  useStandInEngine();
  const QString edf = bdfRecording("s06001.edf", {"Fp1", "EKG"}, false);
  setBatch({edf});
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(window->batchRunning);
  EXPECT_EQ(window->currentBatchFile, edf);
  EXPECT_EQ(window->batchIndex, 0);
  EXPECT_EQ(window->QVLog->logProgressBar->maximum(), 3);
  {
    // The opening read the file's header into the document's one data set.
    QMutexLocker lock(&window->doc->documentMutex);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(window->doc->dataSets.front()->signalList.SignalNames.size(), 2u);
  }
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(),
            (std::vector<QString>{"s06001.edf:0", "s06001.edf:1", "s06001.edf:2", "s06001.edf:3"}));
  EXPECT_EQ(played.bar, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n1 file has been processed.");
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Run batch processing")});
}

TEST_F(BatchRun, ThreeEcgFilesRunEveryStageAndReportTheRun) {
  useStandInEngine();
  setBatch(files);
  QVornaMain& w = *window;
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_TRUE(w.batchRunning) << boxes.texts.join("|").toStdString();
  EXPECT_EQ(w.QVLog->logProgressBar->maximum(), 11);
  {
    QMutexLocker lock(&w.analysisJobs.mutex);
    EXPECT_TRUE(w.analysisJobs.batchRunning);
  }
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  // Every file is opened in its turn and its job runs all four stages.
  std::vector<QString> expected;
  for (const char* name : {"s01001.bdf", "s02001.bdf", "s03001.bdf"})
    for (int stage = 0; stage <= 3; ++stage)
      expected.push_back(QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(stage));
  EXPECT_EQ(ran(), expected);
  // One step per stage start after the first: the bar reaches its maximum as the last begins.
  EXPECT_EQ(played.bar, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n3 files have been processed.");
  EXPECT_TRUE(w.QVLog->logEdit->toPlainText().contains("3 files have been processed."));
  EXPECT_TRUE(w.QVLog->logProgressBar->isHidden());
  EXPECT_EQ(w.batchIndex, -1);
  EXPECT_TRUE(w.batchFiles.isEmpty());
  EXPECT_TRUE(w.currentBatchFile.isEmpty());
  {
    QMutexLocker lock(&w.analysisJobs.mutex);
    EXPECT_FALSE(w.analysisJobs.batchRunning);
    EXPECT_TRUE(w.analysisJobs.jobs.empty()) << "the run's end starts a new session";
  }
  EXPECT_EQ(w.requestedControlState, 0);
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

// A batch started over unsaved edits asks about them once its options are taken, as every road
// that resets the workspace does: Cancel starts nothing and keeps the edits, Discard starts the
// run.
TEST_F(BatchRun, AStartOverUnsavedEditsAsksFirstAndCancelStartsNothing) {
  useStandInEngine();
  setBatch({files[1]});
  window->noteUnsavedEdit(QVornaMain::EditedStartleScores);
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
    SCOPED_TRACE(answer == QMessageBox::Cancel ? "Cancel" : "Discard");
    int asked = 0;
    const QVornaUi::Responder previous = QVornaUi::setResponder(
        [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
          if (!text.startsWith(QStringLiteral("The workspace holds unsaved work")))
            return QMessageBox::Ok;
          ++asked;
          return answer;
        });
    answerNextDialog(true);
    run();
    if (answer == QMessageBox::Cancel) {
      EXPECT_FALSE(window->batchRunning);
      EXPECT_NE(window->unsavedEdits(), 0);
    } else {
      EXPECT_TRUE(waitForRunEnd()) << "the run did not end";
      EXPECT_EQ(window->unsavedEdits(), 0);
    }
    QVornaUi::setResponder(previous);
    EXPECT_EQ(asked, 1);
  }
  EXPECT_EQ(ran(),
            (std::vector<QString>{"s02001.bdf:0", "s02001.bdf:1", "s02001.bdf:2", "s02001.bdf:3"}));
}

TEST_F(BatchRun, AnErpErfRunContinuesWithTheNextFileAfterItsStage) {
  useStandInEngine();
  writeStudy("[ERPERF]\nERPERF_GeneralContinueWithNextFileAfterStatus=true\n"
             "ERPERF_GeneralContinueWithNextFileAfterVal=2\n"
             "ERPERF_FilterPromptForSettingsStatus=false\n"
             "ERPERF_EpochsPromptForSettingsStatus=false\n"
             "ERPERF_OccularPromptForSettingsStatus=false\n"
             "ERPERF_ArtefactsPromptForSettingsStatus=false\n");
  window->setAnalysisType(QVorna::ERPERF, false);
  setBatch({files[0], files[1]});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(), (std::vector<QString>{"s01001.bdf:0", "s01001.bdf:1", "s01001.bdf:2",
                                         "s02001.bdf:0", "s02001.bdf:1", "s02001.bdf:2"}));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n2 files have been processed.");
}

// A batch whose automatic artefact editing would replace an editing record set by hand beside
// one of its recordings asks once at its start: Cancel starts nothing; each other answer reaches
// the editing stage of every file, and the summary names what became of the record (here the
// stand-in's editing stage notes it as the real one does). Without such a record, or with the
// editing prompted for, nothing is asked.
TEST_F(BatchRun, ARecordSetByHandIsAskedAboutOnceAtTheStartAndTheSummaryNamesItsFate) {
  using HandSet = AnalysisJobQueue::HandSetEditing;
  const QString recordFile =
      QFileInfo(files[0]).path() + QStringLiteral("/s01001_r.fl40.fh1.SES.AR.WE");
  const struct {
    const char* what;
    bool marked;
    QMessageBox::StandardButton answer;
    bool asked;
    std::vector<HandSet> seen; // by each file's editing stage; empty: the batch did not start
    const char* summary;       // the summary's last lines; empty: none about the record
  } cases[] = {
      {"replace",
       true,
       QMessageBox::Yes,
       true,
       {HandSet::Replace, HandSet::Replace},
       "Editing records set by hand, replaced:\n%1"},
      {"keep",
       true,
       QMessageBox::No,
       true,
       {HandSet::Keep, HandSet::Keep},
       "Editing records set by hand, kept (their recordings averaged with them):\n%1"},
      {"keep a copy",
       true,
       QMessageBox::Save,
       true,
       {HandSet::KeepCopy, HandSet::KeepCopy},
       "Editing records set by hand, kept as copies:\n%1 (kept as %1.BYHAND-1)"},
      {"cancel", true, QMessageBox::Cancel, true, {}, ""},
      {"no record set by hand",
       false,
       QMessageBox::Cancel,
       false,
       {HandSet::Replace, HandSet::Replace},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    vornaTest::writeBytes(recordFile.toStdString(), "record");
    QFile::remove(recordFile + ".BYHAND");
    if (c.marked)
      vornaTest::writeBytes((recordFile + ".BYHAND").toStdString(), "set by hand");
    auto seen = std::make_shared<std::vector<HandSet>>();
    window->analysisThread.work = [seen, recordFile](QVornaAnalysisThread& t) {
      if (t.stage == 5) {
        QMutexLocker lock(&t.jobQueue->mutex);
        seen->push_back(t.jobQueue->handSetEditing);
        if (QFileInfo(t.fileList.value(0)).fileName() == QLatin1String("s01001.bdf") &&
            QFileInfo::exists(recordFile + ".BYHAND"))
          t.jobQueue->handSetRecords.push_back({recordFile,
                                                t.jobQueue->handSetEditing == HandSet::KeepCopy
                                                    ? recordFile + ".BYHAND-1"
                                                    : QString(),
                                                t.jobQueue->handSetEditing});
      }
      Q_EMIT t.threadFinished();
    };
    writeStudy("[ERPERF]\nERPERF_FilterPromptForSettingsStatus=false\n"
               "ERPERF_EpochsPromptForSettingsStatus=false\n"
               "ERPERF_OccularPromptForSettingsStatus=false\n"
               "ERPERF_ArtefactsPromptForSettingsStatus=false\n"
               "ERPERF_ThresholdPromptForSettingsStatus=false\n");
    window->setAnalysisType(QVorna::ERPERF, false);
    setBatch({files[0], files[1]});
    QStringList questions;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    boxes.choose = [&](const QString& text) {
      if (!text.startsWith("An editing record set by hand"))
        return QMessageBox::Ok;
      questions << text;
      return c.answer;
    };
    run();
    ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
    if (c.asked) {
      ASSERT_EQ(questions.size(), 1);
      EXPECT_TRUE(questions.front().contains(QStringLiteral("beside a recording of this "
                                                            "batch:\n") +
                                             recordFile +
                                             "\n\nThe batch's automatic artefact "
                                             "editing would replace them."))
          << questions.front().toStdString();
      for (const char* answer : {"Replace: ", "Keep: ", "Keep a copy: ", "Cancel: "})
        EXPECT_TRUE(questions.front().contains(answer)) << answer;
    } else {
      EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
    }
    EXPECT_EQ(*seen, c.seen);
    if (c.seen.empty()) {
      EXPECT_TRUE(boxes.texts.size() == questions.size()) << boxes.texts.join('|').toStdString();
    } else {
      ASSERT_FALSE(boxes.texts.isEmpty());
      const QString summary = boxes.texts.back();
      EXPECT_TRUE(summary.startsWith("Batch processing completed:\n\n2 files have been "
                                     "processed."))
          << summary.toStdString();
      if (*c.summary)
        EXPECT_TRUE(summary.endsWith("\n\n" + QString::fromLatin1(c.summary).arg(recordFile)))
            << summary.toStdString();
      else
        EXPECT_FALSE(summary.contains("Editing records")) << summary.toStdString();
    }
    TearDown();
  }
  QFile::remove(recordFile);
  QFile::remove(recordFile + ".BYHAND");
}

TEST_F(BatchRun, AnOverrideLastsForTheRunOnly) {
  useStandInEngine();
  setBatch({files[0]});
  window->setAnalysisType(QVorna::ECG, false);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run(QVorna::TOOLS_REDUCEANDDECIMATE);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::TOOLS_REDUCEANDDECIMATE);
  EXPECT_EQ(window->QVLog->logProgressBar->maximum(), 0);
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(), std::vector<QString>{"s01001.bdf:0"}) << "one stage of the only file";
  EXPECT_EQ(analysisTypes(), std::vector<int>{QVorna::TOOLS_REDUCEANDDECIMATE});
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(boxes.texts.front().startsWith("Batch processing completed:"));
  EXPECT_FALSE(window->batchRunning);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
}

TEST_F(BatchRun, AFailedStageEndsTheRunUnlessTheStudySaysContinue) {
  // The stand-in cancels every first stage, as an engine that cannot process its file.
  struct Case {
    bool continueIfError;
    std::vector<QString> ran;
  };
  const Case cases[] = {
      {false, {"s01001.bdf:0"}},
      {true, {"s01001.bdf:0", "s02001.bdf:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continueIfError);
    SetUp();
    useStandInEngine(/*cancelStage=*/0);
    writeStudy(std::string("[ECG]\nECG_AnalysisSampleRate=400\n[ERPERF]\n"
                           "ERPERF_GeneralContinueWithNextFileIfErrorStatus=") +
               (c.continueIfError ? "true\n" : "false\n"));
    setBatch({files[0], files[1]});
    answerNextDialog(true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run();
    ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
    ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
    EXPECT_EQ(ran(), c.ran);
    EXPECT_EQ(window->batchIndex, -1);
    EXPECT_FALSE(window->analysisTypeOverridden);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window->QVLog->logProgressBar->isHidden());
    EXPECT_EQ(window->controlState, 0) << "the controls are given back";
    TearDown();
  }
}

TEST_F(BatchRun, ALaterFileTheOpeningRefusesCountsAsAFailedStage) {
  // A raw tools run (one stage per file) whose second file has no readable header.
  struct Case {
    bool continueIfError;
    std::vector<QString> ran;
    const char* lastBox;
  };
  const Case cases[] = {
      {false, {"s01001.bdf:0"}, nullptr},
      {true,
       {"s01001.bdf:0", "s03001.bdf:0"},
       "Batch processing completed:\n\n2 files have been processed.\n\n1 file could not be "
       "processed:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continueIfError);
    SetUp();
    useStandInEngine();
    writeStudy(std::string("[ERPERF]\nERPERF_GeneralContinueWithNextFileIfErrorStatus=") +
               (c.continueIfError ? "true\n" : "false\n"));
    const auto broken = vornaTest::scratchFile("batch", "s02bad.bdf");
    vornaTest::writeBytes(broken, "not a recording");
    setBatch({files[0], QString::fromStdString(broken.string()), files[2]});
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run(QVorna::TOOLS_REDUCEANDDECIMATE);
    ASSERT_TRUE(waitForRunEnd()) << "the run halted";
    EXPECT_EQ(ran(), c.ran);
    ASSERT_FALSE(boxes.texts.isEmpty());
    if (c.lastBox) {
      EXPECT_TRUE(boxes.texts.back().startsWith(QString::fromUtf8(c.lastBox)))
          << boxes.texts.back().toStdString();
    }
    EXPECT_EQ(window->batchIndex, -1);
    EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG) << "the override ended with the run";
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->controlState, 0);
    TearDown();
  }
}

// An unattended run never waits on a box for a file it cannot open: the refusal becomes a red log
// line and a failed file of the summary, and the run goes on with the next file.
TEST_F(BatchRun, AnUnreadableFileIsLoggedAndSkippedWithoutABox) {
  struct Case {
    const char* what;
    qsizetype keptBytes; // of a real recording
  };
  const Case cases[] = {{"an empty file", 0}, {"a file cut inside its header", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useStandInEngine();
    writeStudy("[ERPERF]\nERPERF_GeneralContinueWithNextFileIfErrorStatus=true\n");
    QFile whole(files[1]);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray head = whole.read(c.keptBytes);
    const auto cut = vornaTest::scratchFile("batch", "s02cut.bdf");
    vornaTest::writeBytes(cut, head.toStdString());
    const QString unreadable = QString::fromStdString(cut.string());
    setBatch({files[0], unreadable, files[2]});
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run(QVorna::TOOLS_REDUCEANDDECIMATE);
    ASSERT_TRUE(waitForRunEnd()) << "the run halted";
    EXPECT_EQ(ran(), (std::vector<QString>{"s01001.bdf:0", "s03001.bdf:0"}));
    // The summary is the only box.
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    const QString box = boxes.texts.front();
    EXPECT_TRUE(box.startsWith("Batch processing completed:\n\n2 files have been processed.\n\n1 "
                               "file could not be processed:\n" +
                               unreadable + ": "))
        << box.toStdString();
    EXPECT_FALSE(box.contains(files[0]) || box.contains(files[2])) << box.toStdString();
    const QString log = window->QVLog->logEdit->toHtml();
    EXPECT_TRUE(log.contains("color:#ff0000")) << log.toStdString();
    EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains("... " + unreadable + ": "));
    // The log is the run's record: the refused file's reset keeps the lines of the files before.
    EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains("ran s01001.bdf:0"))
        << window->QVLog->logEdit->toPlainText().toStdString();
    EXPECT_EQ(window->batchIndex, -1);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    TearDown();
  }
}

// A recording cut short (as `head -c` leaves it) does not stop the start checks with a word about
// another matter: the ERP/ERF ocular check and the ECG channel check leave it to its opening,
// the other files run, and the summary names it with the reader's own reason.
TEST_F(BatchRun, ACutFileIsNamedWithItsOwnReasonAndTheOthersRun) {
  struct Case {
    const char* what;
    int type;
    std::vector<std::string> labels;
    int stages; // per file
  };
  const Case cases[] = {
      {"ERP/ERF with a predefined ocular correction",
       QVorna::ERPERF,
       {"Fz", "EXG3", "EXG4", "EXG5", "EXG6", "Status"},
       6},
      {"ECG with its channel", QVorna::ECG, {"EKG", "Fz", "Status"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useStandInEngine();
    window->setAnalysisType(c.type, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.ERPERF_FilterPromptForSettingsStatus = false;
    d.ERPERF_EpochsPromptForSettingsStatus = false;
    d.ERPERF_ArtefactsPromptForSettingsStatus = false;
    d.ERPERF_ThresholdPromptForSettingsStatus = false;
    d.ERPERF_OccularPromptForSettingsStatus = false;
    d.ERPERF_OccularUseTheSettingsStatus = true;
    d.ERPERF_OccularDoCorrectionStatus = true;
    d.ERPERF_OccularHEOGStatus = true;
    d.ERPERF_OccularLHEOG = QStringLiteral("EXG3");
    d.ERPERF_OccularRHEOG = QStringLiteral("EXG4");
    d.ERPERF_OccularVEOGStatus = d.ERPERF_OccularLVEOGStatus = true;
    d.ERPERF_OccularLVEOGTop = QStringLiteral("EXG5");
    d.ERPERF_OccularLVEOGBottom = QStringLiteral("EXG6");
    const QStringList whole{bdfRecording("cut01.bdf", c.labels),
                            bdfRecording("cut02.bdf", c.labels),
                            bdfRecording("cut03.bdf", c.labels)};
    // The third loses the end of its last data record.
    QFile third(whole[2]);
    ASSERT_TRUE(third.open(QIODevice::ReadWrite));
    ASSERT_TRUE(third.resize(third.size() - 5));
    third.close();
    setBatch(whole);
    if (c.type == QVorna::ECG)
      answerNextDialog(true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run();
    ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
    std::vector<QString> expected;
    for (const char* name : {"cut01.bdf", "cut02.bdf"})
      for (int stage = 0; stage < c.stages; ++stage)
        expected.push_back(QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(stage));
    EXPECT_EQ(ran(), expected);
    // The summary is the only box.
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    const QString box = boxes.texts.front();
    const QString head = "Batch processing completed:\n\n2 files have been processed.\n\n1 file "
                         "could not be processed:\n" +
                         whole[2] + ": ";
    ASSERT_TRUE(box.startsWith(head)) << box.toStdString();
    const QString reason = box.mid(head.size());
    EXPECT_TRUE(reason.contains("bytes of data records, its header declares"))
        << reason.toStdString();
    // Said once, in words: no reader's name, no path repeated, one line.
    EXPECT_FALSE(reason.contains("ReadBiosemiHeader") || reason.contains("error in") ||
                 reason.contains(whole[2]) || reason.contains('\n'))
        << reason.toStdString();
    EXPECT_FALSE(box.contains("EOG") || box.contains("has no channel")) << box.toStdString();
    EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains("... " + whole[2] + ": " + reason))
        << window->QVLog->logEdit->toPlainText().toStdString();
    TearDown();
  }
}

// The lines the analysis thread logs when a stage's engine fails (its error line, then the red
// "unable to continue" line), as the stand-in engine writes them for a failing file.
void logStageFailure(QVornaAnalysisThread& t, const QString& error) {
  {
    QMutexLocker lock(t.logMutex);
    *t.logLines << QStringLiteral("filtering data ...") << error.toHtmlEscaped()
                << QStringLiteral("<span style=\"color:#ff0000\">... unable to continue "
                                  "analysis.</span>");
  }
  Q_EMIT t.updateLog();
}

TEST_F(BatchRun, TheSummaryCountsOnlyCompletedFilesAndNamesEachFailureWithItsError) {
  const QString unstable = QStringLiteral(
      "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!");
  struct Case {
    const char* what;
    bool continueIfError;
    std::vector<QString> ran;
    std::string box; // after the paths are put in
  };
  const Case cases[] = {
      {"the run goes on after the failed file",
       true,
       {"s01001.bdf:0", "s01001.bdf:1", "s01001.bdf:2", "s01001.bdf:3", "s02001.bdf:0",
        "s02001.bdf:1", "s03001.bdf:0", "s03001.bdf:1", "s03001.bdf:2", "s03001.bdf:3"},
       "Batch processing completed:\n\n2 files have been processed.\n\n1 file could not be "
       "processed:\n%2: " +
           unstable.toStdString()},
      {"the run ends at the failed file",
       false,
       {"s01001.bdf:0", "s01001.bdf:1", "s01001.bdf:2", "s01001.bdf:3", "s02001.bdf:0",
        "s02001.bdf:1"},
       "Batch processing ended after a failure:\n\n1 file has been processed.\n\n1 file could "
       "not be processed:\n%2: " +
           unstable.toStdString() + "\n\n1 file was not started:\n%3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Every stage finishes but the filter stage (1) of the second file.
    record = std::make_shared<Record>();
    window->analysisThread.work = [r = record, unstable](QVornaAnalysisThread& t) {
      const QString file = QFileInfo(t.fileList.value(0)).fileName();
      {
        const std::lock_guard lock(r->mutex);
        r->ran.push_back(QStringLiteral("%1:%2").arg(file).arg(t.stage));
      }
      if (file == QLatin1String("s02001.bdf") && t.stage == 1) {
        logStageFailure(t, unstable);
        Q_EMIT t.threadCanceled();
      } else {
        Q_EMIT t.threadFinished();
      }
    };
    writeStudy(std::string("[ECG]\nECG_AnalysisSampleRate=400\n[ERPERF]\n"
                           "ERPERF_GeneralContinueWithNextFileIfErrorStatus=") +
               (c.continueIfError ? "true\n" : "false\n"));
    setBatch(files);
    answerNextDialog(true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    run();
    ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
    EXPECT_EQ(ran(), c.ran);
    const QString expected =
        QString::fromStdString(c.box).replace("%2", files[1]).replace("%3", files[2]);
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    EXPECT_EQ(boxes.texts.front().toStdString(), expected.toStdString());
    // The log holds the same summary, line by line.
    const QString log = window->QVLog->logEdit->toPlainText();
    for (const QString& line : expected.split('\n', Qt::SkipEmptyParts))
      EXPECT_TRUE(log.contains(line)) << line.toStdString();
    EXPECT_FALSE(window->batchRunning);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    TearDown();
  }
}

TEST_F(BatchRun, WhenEveryFileFailsNoneIsCountedAndEachIsNamedWithTheThreadsError) {
  // The real analysis thread: reducing and decimating writes nothing, so its stage fails on
  // every file through the thread's own failure path.
  writeStudy("[ERPERF]\nERPERF_GeneralContinueWithNextFileIfErrorStatus=true\n");
  setBatch(files);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run(QVorna::TOOLS_REDUCEANDDECIMATE);
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  ASSERT_FALSE(boxes.texts.isEmpty());
  const QString box = boxes.texts.back();
  EXPECT_TRUE(box.startsWith("Batch processing completed:\n\n0 files have been processed.\n\n3 "
                             "files could not be processed:\n"))
      << box.toStdString();
  for (const QString& file : files)
    EXPECT_TRUE(box.contains(file + QStringLiteral(": RunTOOLS_ReduceAndDecimate: ")))
        << box.toStdString();
  EXPECT_FALSE(box.contains("unable to continue")) << "the error line, not the closing line";
  const QString log = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(log.contains("0 files have been processed.")) << log.toStdString();
  EXPECT_FALSE(log.contains("3 files have been processed.")) << log.toStdString();
}

TEST(BatchFailureReason, TheErrorLineOfEachWayARunEnds) {
  const QString red = QStringLiteral("<span style=\"color:#ff0000\">");
  struct Case {
    const char* what;
    QStringList lines;
    const char* reason;
  };
  const Case cases[] = {
      {"an engine's error",
       {"==&gt; start working (stage 1) on file 2 :", "filtering ...",
        "Error in FBFilterM: the filter &lt;b&gt; is unstable!",
        red + "... unable to continue analysis.</span>"},
       "Error in FBFilterM: the filter <b> is unstable!"},
      {"an error and the note on dummy files",
       {"averaging ...", red + "GoodTrials = 0 of 60: no average written</span>",
        red + "... unable to continue analysis.  Make sure no conflicting dummy files are in the "
              "way.</span>"},
       "GoodTrials = 0 of 60: no average written"},
      {"an exception with its text",
       {"epoching ...",
        red + "... unable to continue processing - a std::runtime_error occurred:</span>",
        red + "bad index</span>"},
       "a std::runtime_error occurred: bad index"},
      {"an exception without text",
       {red + "unable to continue processing - an unknown exception occurred.</span>"},
       "an unknown exception occurred."},
      {"a canceled stage",
       {"one or more sensors could not be found - prompting for new settings ...",
        "... processing canceled."},
       "one or more sensors could not be found - prompting for new settings ... (processing "
       "canceled)"},
      {"nothing logged",
       {"-------------", "done."},
       "the run ended without a result (no error was logged)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QVornaBatch::failureReason(c.lines).toStdString(), c.reason);
  }
}

// The summary line names the file, then its reason as the log's red lines gave it: without their
// "## " markers, and without the file's name where the reason opens with it.
TEST(BatchSummaryLine, AReasonIsShownWithoutTheLogsMarkersOrTheFilesNameItOpensWith) {
  const QString file = QStringLiteral("/study/ERP00301.bdf");
  const struct {
    const char* what;
    const char* reason;
    const char* shown;
  } cases[] = {
      {"a red line opening with the file", "## /study/ERP00301.bdf: no events - nothing to epoch!",
       "no events - nothing to epoch!"},
      {"two red lines, the file in the second",
       "## Unrecognized Biosemi file extension! ## /study/ERP00301.bdf",
       "Unrecognized Biosemi file extension! /study/ERP00301.bdf"},
      {"another file first", "/study/ERP00302.bdf: x", "/study/ERP00302.bdf: x"},
      {"a plain reason", "GoodTrials = 0 of 60: no average written",
       "GoodTrials = 0 of 60: no average written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVornaBatch::FileOutcome failed;
    failed.file = file;
    failed.state = QVornaBatch::FileOutcome::State::Failed;
    failed.reason = QString::fromUtf8(c.reason);
    const QVornaBatch::Summary summary = QVornaBatch::summarize({failed}, false);
    const QString line = file + QStringLiteral(": ") + QString::fromUtf8(c.shown);
    EXPECT_TRUE(summary.logLines.contains(line)) << summary.logLines.join('|').toStdString();
    EXPECT_TRUE(summary.boxText.endsWith(QStringLiteral("\n") + line))
        << summary.boxText.toStdString();
  }
}

// The analysis thread's log in another language: its framing lines ("unable to continue",
// "processing canceled", the kinds of exception) in German, every other text as written.
class GermanLog : public QTranslator {
public:
  QString translate(const char* context, const char* source, const char* = nullptr,
                    int = -1) const override {
    if (qstrcmp(context, "QVornaDataProcessing::QVornaAnalysisThread") != 0)
      return {};
    static const QHash<QString, QString> german = {
        {"... unable to continue analysis.", "... Analyse kann nicht fortgesetzt werden."},
        {"... unable to continue processing - ",
         "... Verarbeitung kann nicht fortgesetzt werden - "},
        {"a std::runtime_error occurred:", "ein std::runtime_error ist aufgetreten:"},
        {"an error occurred:", "ein Fehler ist aufgetreten:"},
        {"... processing canceled.", "... Verarbeitung abgebrochen."},
        {"%1 (processing canceled)", "%1 (Verarbeitung abgebrochen)"}};
    return german.value(QString::fromUtf8(source));
  }
  bool isEmpty() const override { return false; }
};

// Every way a batch file ends without its result, through the real analysis thread (or a
// stand-in engine that throws): the summary names the file with the reason its log gives, in the
// log's own language, never as a run that logged no error.
TEST_F(BatchRun, TheSummaryNamesEveryFailedFileWithTheReasonItsLogGivesInItsLanguage) {
  // A stand-in stage that logs its step and throws.
  const auto throwing = [](std::function<void()> toss) {
    return [toss](QVornaAnalysisThread& t) {
      {
        QMutexLocker lock(t.logMutex);
        *t.logLines << QStringLiteral("epoching ...");
      }
      toss();
    };
  };
  struct Case {
    const char* what;
    int type; // the batch's type (an override for the raw tools)
    std::function<void(QVornaAnalysisThread&)> work; // none: the real engine
    QString english, german;                         // the reason after "<file>: "
  };
  const Case cases[] = {
      // The raw tools keep no channel the study names.
      {"an engine's error text", QVorna::TOOLS_REDUCEANDDECIMATE, nullptr,
       "RunTOOLS_ReduceAndDecimate: no channels left after reduction - nothing to do!",
       "RunTOOLS_ReduceAndDecimate: no channels left after reduction - nothing to do!"},
      // The ECG engine's R-wave step finds 2 s of data, too little.
      {"a step canceled", QVorna::ECG, nullptr,
       "R-wave detection canceled due to insufficient data (min 20 seconds). (processing "
       "canceled)",
       "R-wave detection canceled due to insufficient data (min 20 seconds). (Verarbeitung "
       "abgebrochen)"},
      {"a worker exception", QVorna::ECG,
       throwing([] { throw std::runtime_error("bad index <3>"); }),
       "a std::runtime_error occurred: bad index <3>",
       "ein std::runtime_error ist aufgetreten: bad index <3>"},
      {"a library error text", QVorna::ECG,
       throwing([] { throw "Error in FBFilterM: the filter is unstable!"; }),
       "an error occurred: Error in FBFilterM: the filter is unstable!",
       "ein Fehler ist aufgetreten: Error in FBFilterM: the filter is unstable!"},
  };
  for (const bool inGerman : {false, true}) {
    GermanLog german;
    if (inGerman)
      QCoreApplication::installTranslator(&german);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inGerman ? " (German log)" : ""));
      SetUp();
      writeStudy("[ECG]\nECG_AnalysisSampleRate=400\n[ERPERF]\n"
                 "ERPERF_GeneralContinueWithNextFileIfErrorStatus=true\n");
      if (c.work)
        window->analysisThread.work = c.work;
      setBatch({files[1]});
      if (c.type == QVorna::ECG)
        answerNextDialog(true);
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      run(c.type == QVorna::ECG ? 23 : c.type);
      ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
      const QString reason = inGerman ? c.german : c.english;
      ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
      EXPECT_EQ(boxes.texts.front().toStdString(),
                ("Batch processing completed:\n\n0 files have been processed.\n\n1 file could "
                 "not be processed:\n" +
                 files[1] + ": " + reason)
                    .toStdString());
      // The log says it so.
      const QString log = window->QVLog->logEdit->toPlainText();
      EXPECT_TRUE(log.contains(reason.left(reason.indexOf(':') > 0 ? reason.indexOf(':') : 20)))
          << log.toStdString();
      TearDown();
    }
    QCoreApplication::removeTranslator(&german);
  }
}

TEST(BatchOpeningReason, TheRefusalsOwnWordsWithoutReaderNameOrPath) {
  const QString path = QStringLiteral("/data/s03.bdf");
  struct Case {
    const char* what;
    QString refusal;
    const char* reason;
  };
  const Case cases[] = {
      {"a header reader's message",
       "error in ReadBiosemiHeader - file:\n" + path +
           "\nthe file holds 2242560 bytes of data records, its header declares 16819200.\n",
       "the file holds 2242560 bytes of data records, its header declares 16819200."},
      {"a reader that threw, framed by the opening",
       "The file\n\n" + path +
           "\n\ncannot be opened:\n\nerror in vornaFileTypes::ReadX - bad "
           "record count\n",
       "bad record count"},
      {"plain words on two lines", QStringLiteral("No sensor configuration\nfor 8 channels."),
       "No sensor configuration for 8 channels."},
      {"a reader's heading with the path on the reason's line",
       "error reading g.tec file " + path + ": the file is not an HDF5 file",
       "the file is not an HDF5 file"},
      {"a reason that goes on from the path",
       "error in ReadDrimsHeader - file:\n" + path +
           "\nis truncated or its header is inconsistent at the sampling rate (the file holds "
           "40 bytes).\n",
       "the file is truncated or its header is inconsistent at the sampling rate (the file holds "
       "40 bytes)."},
      {"an opening's reason that goes on from the path",
       "error in ReadDrimsAppHeader - file:\n" + path + "\ncould not be opened for reading. ",
       "the file could not be opened for reading."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QVornaBatch::openingReason(c.refusal, path).toStdString(), c.reason);
  }
}

TEST_F(BatchRun, ARunStartsFromAnEmptySession) {
  useStandInEngine();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // A recording opened and analysed before the run.
  window->openDataFile(files[2], false, true, 23);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->analysisThread.isRunning(); }, 10000));
  QCoreApplication::processEvents();
  setBatch({files[0]});
  answerNextDialog(true);
  run();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  {
    QMutexLocker lock(&window->doc->documentMutex);
    EXPECT_EQ(window->doc->dataSets.size(), 1) << "only the batch's file is open";
  }
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(), (std::vector<QString>{"s03001.bdf:0", "s01001.bdf:0", "s01001.bdf:1",
                                         "s01001.bdf:2", "s01001.bdf:3"}));
}

TEST_F(BatchRun, AStopEndsTheRunWithoutAskingAndFreesTheStop) {
  // The stand-in's second stage waits for the stop as a working engine would, and (as the real
  // thread does) is still closing when its report arrives: it ends only once the window has
  // taken the report and released the stop.
  record = std::make_shared<Record>();
  window->analysisThread.work = [r = record](QVornaAnalysisThread& t) {
    {
      const std::lock_guard lock(r->mutex);
      r->ran.push_back(QStringLiteral("%1").arg(t.stage));
    }
    if (t.stage == 1) {
      QElapsedTimer waited;
      waited.start();
      while (!t.stopPressed() && waited.elapsed() < 10000)
        QThread::msleep(5);
      Q_EMIT t.threadCanceled();
      waited.restart();
      while (t.stopPressed() && waited.elapsed() < 30000)
        QThread::msleep(5);
      return;
    }
    Q_EMIT t.threadFinished();
  };
  setBatch(files);
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  ASSERT_TRUE(QTest::qWaitFor([this] { return ran().size() == 2; }, 10000));
  window->OnStopAnalysis();
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(), (std::vector<QString>{"0", "1"}));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_FALSE(window->stopRequested);
  EXPECT_TRUE(window->guiTasks.stopMutex.tryLock()) << "the stop is over with its run";
  window->guiTasks.stopMutex.unlock();
  EXPECT_TRUE(window->doc->dataSets.isEmpty()) << "the stopped run's file is closed";
  EXPECT_EQ(window->batchIndex, -1);
  EXPECT_EQ(window->controlState, 0);
}

// The status bar tells the run as it goes: the recording at hand of all of them, its stage and
// the time left from the recordings done. Each stand-in stage takes 30 s of the test's clock, so
// a recording takes 2 min.
TEST_F(BatchRun, TheStatusBarNamesTheRecordingItsStageAndTheTimeLeft) {
  useStandInEngine();
  // Each stage ticks as a working one does.
  window->analysisThread.work = [standIn = window->analysisThread.work](QVornaAnalysisThread& t) {
    for (int tick = 0; tick < 5; ++tick)
      Q_EMIT t.progress();
    standIn(t);
  };
  setBatch(files);
  qint64 now = 0;
  std::vector<std::string> shown;
  QVornaBatch::Progress& progress = *new QVornaBatch::Progress(window.get());
  window->batchProgress = &progress;
  progress.clock = [&now] { return now; };
  QObject::connect(&window->analysisThread, &QThread::started, window.get(), [&] {
    shown.push_back(progress.text().toStdString());
    now += 30000;
  });
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(progress.isVisibleTo(window.get()));
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  const auto line = [](int file, int stage, const char* left) {
    return "Batch: recording " + std::to_string(file) + " of 3 (s0" + std::to_string(file) +
           "001.bdf), stage " + std::to_string(stage) + " of 4, " + left;
  };
  const char* const first = "time left known after the first recording";
  const std::vector<std::string> expected = {
      line(1, 1, first),
      line(1, 2, first),
      line(1, 3, first),
      line(1, 4, first),
      line(2, 1, "about 4 min left"), // 2 recordings of 2 min
      line(2, 2, "about 4 min left"), // 3.5 min, rounded up
      line(2, 3, "about 3 min left"),
      line(2, 4, "about 3 min left"),
      line(3, 1, "about 2 min left"),
      line(3, 2, "about 2 min left"),
      line(3, 3, "about 1 min left"),
      line(3, 4, "less than a minute left"),
  };
  EXPECT_EQ(shown, expected);
  // The worker's own ticks do not move the batch's bar: one step per stage as before.
  EXPECT_EQ(played.bar, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(progress.isVisibleTo(window.get())) << "the run's end takes it away";
}

// The time left as the status bar words it, from the recordings done.
TEST(BatchTimeLeft, TheMeanOfTheRecordingsDoneForEachLeftLessTheTimeOfTheOneAtHand) {
  const struct {
    qint64 doneMs;
    int done;
    qint64 currentMs;
    int left;
    const char* text;
  } cases[] = {
      {0, 0, 50000, 3, "time left known after the first recording"},
      {120000, 1, 0, 2, "about 4 min left"},
      {120000, 1, 250000, 2, "less than a minute left"}, // the one at hand takes longer
      {60000, 2, 0, 1, "less than a minute left"},
      {61000, 1, 0, 1, "about 2 min left"},
      {3 * 3600000 + 60000, 4, 0, 5, "about 3 h 47 min left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QVornaBatch::timeLeftText(c.doneMs, c.done, c.currentMs, c.left).toStdString(),
              c.text);
  }
}

// "Stop after this recording" while the first of three runs: the first runs every stage to its
// end, the other two are not started, and the summary names both.
TEST_F(BatchRun, AStopAfterTheRecordingFinishesItAndStartsNoOther) {
  useStandInEngine();
  setBatch(files);
  std::vector<std::string> shown;
  QObject::connect(&window->analysisThread, &QThread::started, window.get(), [&] {
    if (window->batchProgress)
      shown.push_back(window->batchProgress->text().toStdString());
  });
  answerNextDialog(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  run();
  ASSERT_TRUE(window->batchRunning) << boxes.texts.join("|").toStdString();
  ASSERT_TRUE(window->batchProgress);
  QAction* stop = window->batchProgress->findChild<QAction*>("actionStopBatchAfterRecording");
  ASSERT_TRUE(stop);
  ASSERT_TRUE(stop->isEnabled());
  stop->trigger();
  EXPECT_FALSE(stop->isEnabled()) << "asked once";
  ASSERT_TRUE(waitForRunEnd()) << "the run did not end";
  EXPECT_EQ(ran(),
            (std::vector<QString>{"s01001.bdf:0", "s01001.bdf:1", "s01001.bdf:2", "s01001.bdf:3"}));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(
      QString::fromStdString(shown.back()).endsWith("; the batch stops after this recording"))
      << shown.back();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts.front(), "Batch processing stopped on request:\n\n1 file has been "
                                 "processed.\n\n2 files were not started:\n" +
                                     files[1] + "\n" + files[2]);
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains("2 files were not started:"));
  EXPECT_EQ(window->batchIndex, -1);
  EXPECT_EQ(window->controlState, 0);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  // The next run starts with its stop offered again and runs every file (the end's new session
  // took the study's settings from its file).
  record->ran.clear();
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.ECG_ChannelName = QStringLiteral(" EKG ");
  d.ECG_FilterPromptForSettingsStatus = false;
  d.ECG_RPromptForSettingsStatus = false;
  d.ECG_PQSTPromptForSettingsStatus = false;
  answerNextDialog(true);
  run();
  EXPECT_TRUE(stop->isEnabled()) << boxes.texts.join("|").toStdString();
  ASSERT_TRUE(waitForRunEnd()) << "the second run did not end";
  EXPECT_EQ(ran().size(), 12u);
}

// --- Statistics launchers
// -------------------------------------------------------------------------

class Launchers : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->doc->dataSets.append(new vornaData::vornaDataSet());
    started =
        std::make_unique<QSignalSpy>(&window->calculateDialog->calculatorThread, &QThread::started);
  }
  void TearDown() override {
    window->calculateDialog->hide();
    started.reset();
    window.reset();
  }
  // Calculations started so far: each start of the calculator thread.
  int runs() const {
    window->calculateDialog->calculatorThread.wait();
    QCoreApplication::processEvents(); // the dialog handles the run's end
    return static_cast<int>(started->count());
  }
  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<QSignalSpy> started;
};

TEST_F(Launchers, TheRunButtonIsWiredOnceToTheLastLauncher) {
  // The empty design's check refuses an ANOVA run with a box.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDialogs::QVornaCalculateDialog& d = *window->calculateDialog;
  window->OnANOVA();
  window->OnANOVA();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.calculationType, 1);
  EXPECT_TRUE(d.followUpAnova);
  EXPECT_EQ(d.calculateTabWidget->count(), 2);
  // A click reaches the run when the request writes the exchange paths into the design, which
  // it does first, whether the calculator then starts or an ANOVA's design step refuses it.
  const auto reaches = [&](QAbstractButton* button) {
    d.factorialDesign.DesignFile.clear();
    const int before = runs();
    button->click();
    const int newRuns = runs() - before;
    return !d.factorialDesign.DesignFile.isEmpty() || newRuns > 0;
  };
  EXPECT_TRUE(reaches(d.runAnovaButton));
  EXPECT_FALSE(reaches(d.findClustersButton));

  window->OnClusterLevelAnalysis();
  // The wiring is under test, not the analysis (which would ask for its statistics file).
  d.calculatorThread.clusterLevelAnalysis = [](auto&, QString*, bool*) { return 1; };
  EXPECT_FALSE(d.followUpAnova);
  EXPECT_EQ(d.calculateTabWidget->count(), 1);
  EXPECT_FALSE(reaches(d.runAnovaButton));
  const int beforeCluster = runs();
  EXPECT_TRUE(reaches(d.findClustersButton));
  EXPECT_EQ(runs(), beforeCluster + 1);

  window->OnTTestWithPermutations();
  EXPECT_TRUE(d.followUpTTestWithPermutations);
  EXPECT_EQ(d.calculateTabWidget->count(), 2);
  EXPECT_FALSE(reaches(d.runAnovaButton));
  EXPECT_FALSE(reaches(d.findClustersButton));
}

TEST_F(Launchers, AHeldStopMutexRefusesAfterTheDeadline) {
  struct Case {
    void (QVornaMain::*launcher)();
    const char* text;
    const char* title; // the statistics it is about, not only the program's name
  };
  const Case cases[] = {
      {&QVornaMain::OnANOVA, "Worker thread for ANOVA seems unavailable!", "ANOVA"},
      {&QVornaMain::OnTTest, "Worker thread for T-Test seems unavailable!", "T-Test"},
      {&QVornaMain::OnClusterLevelAnalysis,
       "Worker thread for cluster-based permutation testing seems unavailable!",
       "Cluster-based permutation testing"},
      {&QVornaMain::OnSourceLocalization,
       "Worker thread for source localization seems unavailable!", "Source localization"},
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
    QElapsedTimer waited;
    waited.start();
    while (!locked && waited.elapsed() < 10000)
      std::this_thread::yield();
    if (!locked) {
      release = true;
      holder.join();
      FAIL() << "the holder did not take the mutex";
    }
    for (const Case& c : cases) {
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      QElapsedTimer timer;
      timer.start();
      (window.get()->*c.launcher)();
      EXPECT_GE(timer.elapsed(), 190);
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_EQ(boxes.texts.front().toStdString(), c.text);
      EXPECT_EQ(boxes.titles.front().toStdString(), c.title);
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
  window->calculateDialog->factorialDesign.DesignFile = QStringLiteral("design.vfd");
  Q_EMIT window->calculateDialog->ANOVACanceled();
  EXPECT_FALSE(window->statsDialog->isVisible());
  EXPECT_EQ(window->requestedControlState, 4);
  window->requestedControlState = 0;
  Q_EMIT window->calculateDialog->ANOVAFinished();
  EXPECT_TRUE(window->statsDialog->isVisible());
  EXPECT_EQ(window->statsDialog->design->DesignFile, "design.vfd");
  EXPECT_EQ(window->requestedControlState, 4);
}

} // namespace
