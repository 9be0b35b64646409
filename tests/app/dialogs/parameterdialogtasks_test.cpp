// The parameter dialogs as the analysis thread reaches them: a worker raises a GUI task, the main
// window's dispatcher runs the dialog, a QTest script answers it and the worker reads the reply;
// the dialogs' remembered geometry; closing the window while a dialog asks; the ICA interrupt
// window.
#include "analysis/icaoptions.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "docks/qvornalogger.h"
#include "parameterdialogtest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>

namespace {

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

TEST_F(ParameterDialogTasks, ArtefactAndOcularDialogsShareOneGeometry) {
  const QRect moved(140, 90, 700, 760);
  vornaTest::ModalAnswerer first(QStringLiteral("QVornaArtefactParametersDialog"),
                                 [&](QWidget& modal) {
                                   modal.setGeometry(moved);
                                   static_cast<QDialog&>(modal).accept();
                                 });
  window->artefactParametersDialog->exec();
  ASSERT_EQ(first.answered, 1);
  EXPECT_EQ(geometryStore().value(QStringLiteral("OccularDialogGeometry")).toByteArray(),
            window->artefactParametersDialog->saveGeometry());
  QRect shown;
  vornaTest::ModalAnswerer second(QStringLiteral("QVornaOccularDialog"), [&](QWidget& modal) {
    shown = modal.geometry();
    static_cast<QDialog&>(modal).reject();
  });
  window->occularDialog->exec();
  ASSERT_EQ(second.answered, 1);
  EXPECT_EQ(shown, moved);
}

TEST_F(ParameterDialogTasks, ADialogNeverOpenedOpensAtItsFormSize) {
  const struct Case {
    QDialog* dialog;
    QSize form;
  } cases[] = {{window->epochsDialog, QSize(496, 458)},
               {window->occularDialog, QSize(634, 729)},
               {window->artefactParametersDialog, QSize(601, 605)}};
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
    EXPECT_EQ(shown, c.form);
  }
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
