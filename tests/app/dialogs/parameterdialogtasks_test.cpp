// The parameter dialogs as the analysis thread reaches them: a worker raises a GUI task, the main
// window's dispatcher runs the dialog, a QTest script answers it and the worker reads the reply;
// the dialogs' remembered geometry; closing the window while a dialog asks; a whole ERP/ERF run
// whose stages take the dialogs' answers; the ICA interrupt window.
#include "analysis/icaoptions.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "docks/qvornalogger.h"
#include "formats/egissessionfile.h"
#include "parameterdialogtest.h"
#include "statusrecording.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>
#include <QtWidgets/QGroupBox>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using QVornaDataProcessing::IcaOptions;
using QVornaMainWindow::QVornaMain;
using vornaTest::click;

QSettings geometryStore() {
  return QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
}

void clearGeometryStore() {
  QSettings store = geometryStore();
  store.clear();
  store.sync();
}

class ParameterDialogTasks : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    clearGeometryStore();
    // No listed configuration: the ocular dialog reads no file unless a test lists one.
    window->doc->studyDefinition.SENSORCONFIGURATIONS_ConfigurationFileNames.clear();
  }
  void TearDown() override {
    if (window && window->analysisThread.isRunning())
      vornaTest::waitUntilIdle(*window, 10000);
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(ParameterDialogTasks, AWorkerReadsTheEpochsReplyTheDispatcherRanTheDialogFor) {
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaEpochsDialog"), [](QWidget& modal) {
    auto& d = static_cast<QVornaDialogs::QVornaEpochsDialog&>(modal);
    d.ERPERF_PreTrigEdit->setValue(33);
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  });
  EpochsReply read;
  bool canceled = true;
  auto& t = window->analysisThread;
  EXPECT_EQ(vornaTest::postTaskFromWorker(*window, QStringLiteral("ERPERF_ConfigureEpochs"),
                                          [&] {
                                            read = t.epochSettings;
                                            canceled = t.epochsCanceled;
                                          }),
            1);
  EXPECT_EQ(answer.answered, 1);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(read.ERPERF_EpochsPreTrig, 33);
  EXPECT_EQ(read.ERPERF_EpochsPostTrig, 100);
  EXPECT_EQ(geometryStore().value(QStringLiteral("EpochsDialogGeometry")).toByteArray(),
            window->epochsDialog->saveGeometry());
  EXPECT_TRUE(window->guiTasks.taskMutex.tryLock());
  window->guiTasks.taskMutex.unlock();
}

TEST_F(ParameterDialogTasks, EachParameterTaskRunsItsDialogAndHandsTheCancelledFlag) {
  auto& t = window->analysisThread;
  const struct Case {
    const char* task;
    const char* dialog;
    bool* canceled;
  } cases[] = {{"ERPERF_ConfigureEpochs", "QVornaEpochsDialog", &t.epochsCanceled},
               {"ERPERF_ConfigureOccular", "QVornaOccularDialog", &t.ocularCanceled},
               {"ERPERF_ConfigureArtefactParams", "QVornaArtefactParametersDialog",
                &t.artefactParametersCanceled}};
  for (const Case& c : cases)
    for (const bool cancel : {true, false}) {
      SCOPED_TRACE(std::string(c.task) + (cancel ? " cancelled" : " accepted"));
      vornaTest::ModalAnswerer answer(QString::fromLatin1(c.dialog), [cancel](QWidget& modal) {
        QTest::keyClick(&modal, cancel ? Qt::Key_Escape : Qt::Key_Return);
      });
      *c.canceled = !cancel;
      bool seen = !cancel;
      EXPECT_EQ(vornaTest::postTaskFromWorker(*window, QString::fromLatin1(c.task),
                                              [&] { seen = *c.canceled; }),
                1);
      EXPECT_EQ(answer.answered, 1);
      EXPECT_EQ(seen, cancel);
    }
}

TEST_F(ParameterDialogTasks, ArtefactAndOcularDialogsShareOnePlaceEachItsOwnSize) {
  const QRect moved(40, 30, 700, 520);
  vornaTest::ModalAnswerer first(QStringLiteral("QVornaArtefactParametersDialog"),
                                 [&](QWidget& modal) {
                                   modal.setGeometry(moved);
                                   static_cast<QDialog&>(modal).accept();
                                 });
  window->artefactParametersDialog->exec();
  ASSERT_EQ(first.answered, 1);
  EXPECT_EQ(geometryStore().value(QStringLiteral("OccularDialogGeometry")).toByteArray(),
            window->artefactParametersDialog->saveGeometry());
  // The ocular dialog opens where the other was left, at its own form's size, not the other's.
  QRect shown;
  vornaTest::ModalAnswerer second(QStringLiteral("QVornaOccularDialog"), [&](QWidget& modal) {
    shown = modal.geometry();
    static_cast<QDialog&>(modal).reject();
  });
  window->occularDialog->exec();
  ASSERT_EQ(second.answered, 1);
  EXPECT_EQ(shown.topLeft(), moved.topLeft());
  EXPECT_EQ(shown.width(), 634);
  EXPECT_EQ(shown.height(), window->occularDialog->sizeHint().height());
  // The artefact parameters come back at the size they were left at, where the ocular was.
  QRect again;
  vornaTest::ModalAnswerer third(QStringLiteral("QVornaArtefactParametersDialog"),
                                 [&](QWidget& modal) {
                                   again = modal.geometry();
                                   static_cast<QDialog&>(modal).reject();
                                 });
  window->artefactParametersDialog->exec();
  ASSERT_EQ(third.answered, 1);
  EXPECT_EQ(again, QRect(shown.topLeft(), moved.size()));
}

// Never opened: the epochs dialog at its form's size; the ocular and artefact dialogs, whose
// form files are taller than their rows, at their form's width and the height their rows need.
TEST_F(ParameterDialogTasks, ADialogNeverOpenedOpensAtItsFormSize) {
  const struct Case {
    QDialog* dialog;
    QSize form; // a height of -1: its layout's size hint
  } cases[] = {{window->epochsDialog, QSize(496, 458)},
               {window->occularDialog, QSize(634, -1)},
               {window->artefactParametersDialog, QSize(601, -1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog->objectName().toStdString());
    clearGeometryStore();
    QSize shown;
    vornaTest::ModalAnswerer answer(c.dialog->objectName(), [&](QWidget& modal) {
      shown = modal.size();
      static_cast<QDialog&>(modal).reject();
    });
    c.dialog->exec();
    ASSERT_EQ(answer.answered, 1);
    const int height = c.form.height() < 0 ? c.dialog->sizeHint().height() : c.form.height();
    EXPECT_EQ(shown, QSize(c.form.width(), height));
  }
  // Below the form files' heights.
  EXPECT_LT(window->occularDialog->height(), 729);
  EXPECT_LT(window->artefactParametersDialog->height(), 605);
}

TEST_F(ParameterDialogTasks, ClosingTheWindowWhileADialogAsksCancelsTheTaskOnce) {
  window->show();
  std::atomic<int> released{0};
  std::atomic<bool> canceled{false};
  auto& t = window->analysisThread;
  t.work = [&](QVornaDataProcessing::QVornaAnalysisThread& thread) {
    thread.postGuiTask(
        QStringLiteral("ERPERF_ConfigureEpochs"), [] {},
        [&] {
          ++released;
          canceled = thread.epochsCanceled;
        });
  };
  t.setJob(*window->jobDispatcher->newJob());
  bool closed = false;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaEpochsDialog"),
                                  [&](QWidget&) { closed = window->close(); });
  t.start();
  EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 10000));
  EXPECT_EQ(answer.answered, 1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->epochsDialog->isVisible());
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(canceled);
  EXPECT_TRUE(window->guiTasks.taskMutex.tryLock());
  window->guiTasks.taskMutex.unlock();
}

TEST_F(ParameterDialogTasks, CancellingTheEpochsDialogEndsTheRunAsCancelled) {
  auto job = window->jobDispatcher->newJob();
  job->analysisType = QVorna::ERPERF;
  job->dataFormat = QVorna::BDF;
  job->currentStage = 2;
  job->lastStage = 5;
  job->studyFolder = QString::fromStdString(vornaTest::scratchDir().string());
  job->studyDefinition.ERPERF_EpochsPromptForSettingsStatus = true;
  vornaTest::ModalAnswerer cancel(QStringLiteral("QVornaEpochsDialog"),
                                  [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  window->jobDispatcher->queueJob(std::move(job), QStringLiteral("s01.bdf"), true);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  EXPECT_EQ(cancel.answered, 1);
  const QString log = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("prompting for epoch settings"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("... processing canceled."))) << log.toStdString();
}

// A whole ERP/ERF run as a user drives it: a BDF recording with events of codes 1 and 2 and an
// individual sensor configuration marking its eye channels, opened without questions, on a study
// that keeps its results in SQLite, prompts for epochs, ocular correction and artefact parameters
// and filters nothing without asking.
class ErpDialogRun : public ParameterDialogTasks {
protected:
  void SetUp() override {
    ParameterDialogTasks::SetUp();
    dir = vornaTest::scratchDir() / "erpdialogrun";
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr int rate = 256, samples = 20 * rate, events = 6;
    const QStringList labels{"Fz", "Cz", "Pz", "Oz", "LT", "LB", "RT", "RB", "HL", "HR"};
    const auto second = [](int k) { return 2 + 3 * k; };
    const auto code = [](int k) { return 1 + k % 2; };
    recording = dir / "s01.bdf";
    vornaTest::writeBytes(recording, edfFixture::image(edfFixture::statusRecording(
                                         labels, rate, samples, events, second, code)));
    std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
    const char* marks[] = {"0",       "0",       "0",       "0",      "LVEOG_T",
                           "LVEOG_B", "RVEOG_T", "RVEOG_B", "HEOG_L", "HEOG_R"};
    for (int c = 0; c < labels.size(); ++c)
      config += "EEG\t" + labels[c].toStdString() + "\tYes\t0\t" + marks[c] + "\t" +
                std::to_string(0.1 + 0.1 * c) + "\t" + std::to_string(0.3 * c) + "\t9\n";
    // The recording's reference, not recorded, lets the artefact stage use an average reference.
    config += "REF\tRef\tNo\t1\t0\t0.05\t0\t9\n";
    vornaTest::writeBytes(dir / "s01.qvcfg", config);

    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_AbsoluteFilePathStatus = false;
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    def.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
    def.ERPERF_FilterPromptForSettingsStatus = false;
    def.ERPERF_FilterLowPassStatus = def.ERPERF_FilterHighPassStatus = false;
    def.ERPERF_FilterStopBandStatus = def.ERPERF_FilterPassBandStatus = false;
    def.ERPERF_FilterLowPassSpatStatus = def.ERPERF_FilterHighPassSpatStatus = false;
    def.ERPERF_EpochsPromptForSettingsStatus = true;
    def.ERPERF_EpochsPreTrig = 51;
    def.ERPERF_EpochsPostTrig = 204;
    def.ERPERF_EpochsUseAllEventsStatus = true;
    def.ERPERF_EpochsUseOnlyEventsStatus = false;
    def.ERPERF_OccularPromptForSettingsStatus = true;
    def.ERPERF_OccularCalibrateWithAllDataStatus = true;
    def.ERPERF_OccularCalibrateWithSpecificTrialsStatus = false;
    def.ERPERF_ArtefactsPromptForSettingsStatus = true;
    def.ERPERF_ThresholdPromptForSettingsStatus = false;
    def.ERPERF_ArtefactsCalcWithoutARStatus = true;
    def.ERPERF_ArtefactsCalcWithARStatus = true;
    // The bad channels found make the channel list the average reference is taken over.
    def.ERPERF_ArtefactsFindBadChanStatus = true;
    def.ERPERF_ArtefactsFindBadChanStdFac = 2.0;
    def.ERPERF_ArtefactsFindBadTrialsStatus = true;
    def.ERPERF_ArtefactsFindBadTrialsStdFac = 4.5;
    // The opening reads the study from its file.
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ERPERF, false);
  }
  void TearDown() override {
    ParameterDialogTasks::TearDown();
    window.reset();
    study.reset();
  }
  QString log() const { return window->QVLog->logEdit->toPlainText(); }
  // The stage ended well and asks for the resume button.
  ::testing::AssertionResult stageDone(int stage) {
    if (!vornaTest::waitUntilIdle(*window, 120000))
      return ::testing::AssertionFailure() << "stage " << stage << " did not end";
    const QString text = log();
    if (!text.trimmed().endsWith(QStringLiteral("Press RESUME ANALYSIS to continue processing.")) ||
        text.contains(QStringLiteral("unable to continue")))
      return ::testing::AssertionFailure() << "stage " << stage << ":\n" << text.toStdString();
    return ::testing::AssertionSuccess();
  }
  bool resume() {
    if (!window->actionResumeAnalysis->isEnabled())
      return false;
    window->actionResumeAnalysis->trigger();
    return true;
  }
  // Opens the recording, runs stage 0 and resumes to stage 1: neither asks anything.
  ::testing::AssertionResult runFirstStages() {
    window->openDataFile(QString::fromStdString(recording.string()), false, true, 23);
    if (auto done = stageDone(0); !done)
      return done;
    if (!resume())
      return ::testing::AssertionFailure() << "no resume after stage 0";
    return stageDone(1);
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  fs::path dir, recording;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// Each resume reaches a dialog whose answers differ from the study's; the files and the log show
// that the run used the answers.
TEST_F(ErpDialogRun, StagesTwoToFourUseWhatTheDialogsWereAnswered) {
  // The answers, typed as a user types them.
  const auto retype = [](QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
  };
  vornaTest::ModalAnswerer epochsAnswer(QStringLiteral("QVornaEpochsDialog"), [&](QWidget& m) {
    auto& d = static_cast<QVornaDialogs::QVornaEpochsDialog&>(m);
    retype(d.ERPERF_PreTrigEdit, QStringLiteral("40"));
    retype(d.ERPERF_PostTrigEdit, QStringLiteral("150"));
    click(d.ERPERF_useOnlyEventsRadio);
    retype(d.ERPERF_useOnlyEventsEdit, QStringLiteral("2"));
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  });
  QString radialTitle;
  vornaTest::ModalAnswerer ocularAnswer(QStringLiteral("QVornaOccularDialog"), [&](QWidget& m) {
    auto& d = static_cast<QVornaDialogs::QVornaOccularDialog&>(m);
    radialTitle = d.ERPERF_RadialGroup->title();
    // A new study leaves the radial EOG off; ticked here, the group's mnemonic unticks it
    // again. Shortcuts reach the active window only.
    EXPECT_FALSE(d.ERPERF_RadialGroup->isChecked());
    d.ERPERF_RadialGroup->setChecked(true);
    QApplication::setActiveWindow(&m);
    QTest::keyClick(&m, Qt::Key_I, Qt::AltModifier);
    click(d.okButton);
  });
  vornaTest::ModalAnswerer artefactAnswer(
      QStringLiteral("QVornaArtefactParametersDialog"), [&](QWidget& m) {
        auto& d = static_cast<QVornaDialogs::QVornaArtefactParametersDialog&>(m);
        retype(d.ERPERF_findBadTrialsStdFacEdit, QStringLiteral("3.0"));
        click(d.buttonBox->button(QDialogButtonBox::Ok));
      });

  ASSERT_TRUE(runFirstStages());
  EXPECT_EQ(epochsAnswer.answered + ocularAnswer.answered + artefactAnswer.answered, 0);

  // Stage 2: 40 + 150 + 1 samples around each of the three events of code 2, and no other.
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(2));
  EXPECT_EQ(epochsAnswer.answered, 1);
  QString session;
  {
    QMutexLocker lock(&window->doc->documentMutex);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    session = window->doc->dataSets.front()->filePath.toQString();
  }
  ASSERT_TRUE(session.endsWith(QStringLiteral(".SES"))) << session.toStdString();
  bool error = false;
  vornaIo::vornaString message;
  const auto header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.toStdString()));
  ASSERT_FALSE(error) << message.toQString().toStdString();
  EXPECT_EQ(header.categoryTrialCounts, (std::vector<int16_t>{3}));
  EXPECT_EQ(header.categoryPointCounts, (std::vector<int16_t>{191}));

  // Stage 3: the radial predictor is gone, the others stay.
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(3));
  EXPECT_EQ(ocularAnswer.answered, 1);
  EXPECT_EQ(radialTitle, QStringLiteral("Rad&ial "));
  const QString afterOcular = log();
  const qsizetype predictors = afterOcular.indexOf(QStringLiteral(" predictors [ "));
  ASSERT_GE(predictors, 0) << afterOcular.toStdString();
  const QString line = afterOcular.mid(predictors - 1).section(QLatin1Char('\n'), 0, 0);
  EXPECT_TRUE(line.startsWith(QStringLiteral("2 predictors [ VEOG("))) << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("HEOG(HL-HR)"))) << line.toStdString();
  EXPECT_FALSE(line.contains(QStringLiteral("REOG"))) << line.toStdString();

  // Stage 4: the bad trials are looked for with the typed criterion.
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(4));
  EXPECT_EQ(artefactAnswer.answered, 1);
  EXPECT_TRUE(log().contains(QStringLiteral("finding bad channels in trials using std. limit "
                                            "factor = 3 ...")))
      << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("factor = 4.5")));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
}

// Closing the window while the epochs dialog of a real run asks ends the run: the dialog goes,
// the worker is released as cancelled and the stage ends without error.
TEST_F(ErpDialogRun, ClosingTheWindowWhileTheEpochsDialogAsksEndsTheRun) {
  window->show();
  bool closed = false;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaEpochsDialog"),
                                  [&](QWidget&) { closed = window->close(); });
  ASSERT_TRUE(runFirstStages());
  ASSERT_TRUE(resume());
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  EXPECT_EQ(answer.answered, 1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->epochsDialog->isVisible());
  EXPECT_TRUE(log().contains(QStringLiteral("... processing canceled."))) << log().toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("unable to continue"))) << log().toStdString();
  EXPECT_TRUE(window->guiTasks.taskMutex.tryLock());
  window->guiTasks.taskMutex.unlock();
}

// The ICA window through the dispatcher's three tasks.
class IcaInterrupt : public ParameterDialogTasks {
protected:
  bool post(const char* task) {
    return vornaTest::postTaskFromWorker(*window, QString::fromLatin1(task), [this] {
             seen = window->analysisThread.icaInterruptRequested;
           }) == 1;
  }
  bool seen = false;
};

TEST_F(IcaInterrupt, AbortEscapeAndCloseHideTheWindowAndTheNextCheckStopsTheIca) {
  QVornaDialogs::QVornaInterruptICADialog& d = *window->interruptIcaDialog;
  const std::pair<const char*, std::function<void()>> endings[] = {
      {"abort", [&] { click(d.abortButton); }},
      {"Escape", [&] { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close button", [&] { d.close(); }}};
  for (const auto& [name, userEnds] : endings) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(post("ERPERF_InitICAInterrupt"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(seen);
    // Shown without modality: the main window stays usable while the ICA runs.
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(post("ERPERF_CheckInterruptICA"));
    EXPECT_FALSE(seen);
    userEnds();
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(post("ERPERF_CheckInterruptICA"));
    EXPECT_TRUE(seen);
    // The next ICA starts with both flags cleared.
    ASSERT_TRUE(post("ERPERF_InitICAInterrupt"));
    EXPECT_FALSE(seen);
    EXPECT_FALSE(d.abortRequested);
    ASSERT_TRUE(post("ERPERF_EndICAInterrupt"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(seen);
  }
}

TEST_F(IcaInterrupt, ARunningIcaEndsWhenTheUserClicksAbort) {
  auto& t = window->analysisThread;
  t.setJob(*window->jobDispatcher->newJob());
  t.icaSeed = [] { return 11u; };
  arma::arma_rng::set_seed(5);
  const Matrix_d data(arma::randn<arma::mat>(4, 3000));
  bool error = false;
  QString message;
  t.work = [&](QVornaDataProcessing::QVornaAnalysisThread& thread) {
    Matrix_d sphere;
    Vector_d compvars, bias, signs;
    std::vector<double> lrates;
    IcaOptions options;
    options.interrupt.set(true);
    options.maxsteps.set(100000); // runs until it is aborted
    thread.runica(sphere, compvars, bias, signs, lrates, error, message, data, options);
  };
  t.start();
  QElapsedTimer clock;
  clock.start();
  while (!window->interruptIcaDialog->isVisible() && clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(window->interruptIcaDialog->isVisible());
  click(window->interruptIcaDialog->abortButton);
  EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  EXPECT_TRUE(error);
  EXPECT_EQ(message, QStringLiteral("runica(): ICA interrupted on user request!"));
  EXPECT_FALSE(window->interruptIcaDialog->isVisible());
}

} // namespace
