// The batch options and raw tools dialogs in the main window: a cancelled ECG batch queues
// nothing, and "Run" in the raw tools stores the user's choices in the study and starts the
// tool's batch, one job per batch file, each job carrying them.
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "parameterdialogtest.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QSettings>

#include <memory>
#include <mutex>

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;
using QVornaMainWindow::QVornaMain;

// Builds a recording with one signal per label, writes it to the scratch folder and returns its
// path. The signals share one ramp and 8 samples per record, so two recordings made here differ
// only in their names and labels.
QString recording(const std::string& name, const std::vector<std::string>& labels) {
  edfFixture::File file;
  for (const std::string& label : labels) {
    edfFixture::Signal s;
    s.label = label;
    s.samplesPerRecord = 8;
    s.digital = edfFixture::ramp(16, 0, 1);
    file.signals.push_back(s);
  }
  const auto path = vornaTest::scratchFile("edadialogsmain", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  return QString::fromStdString(path.string());
}

class DialogsInMainWindow : public ::testing::Test {
protected:
  // The batch list is filled and the thread's work replaced before a test body runs, so a batch
  // started by a test runs the recorder below and no real analysis.
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    files = {recording("s01001.bdf", {"Fp1", "Fp2", "Cz", "EKG"}),
             recording("s02001.bdf", {"Fp1", "Fp2", "Cz", "EKG"})};
    window->QVornaBatchMan->batchList = files;
    // The stand-in engine notes each job's file, type and reduce-and-decimate settings.
    window->analysisThread.work = [r = record](QVornaAnalysisThread& t) {
      {
        // The recorder runs in the analysis thread while a test may call jobs(), hence the lock.
        // The inner block releases it before threadFinished is emitted, so whatever reacts to that
        // signal can take the lock itself.
        const std::lock_guard lock(r->mutex);
        const QVornaData::QVornaDef& d = t.studyDefinition;
        // One line per job. File s02001.bdf, kept channels Fp2 and Cz, divider 8 and sample
        // s01001.bdf give "s02001.bdf", the type number, "Fp2,Cz", "8" and "s01001.bdf", separated
        // by spaces. An empty file list leaves the first field empty, because value(0) then
        // returns an empty string.
        r->jobs.push_back(QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(QFileInfo(t.fileList.value(0)).fileName())
                              .arg(t.analysisType)
                              .arg(d.RAWTOOLS_ReduceDecimate_ChannelsToKeep.join(QLatin1Char(',')))
                              .arg(d.RAWTOOLS_ReduceDecimate_SampleRateDivider)
                              .arg(QFileInfo(d.RAWTOOLS_ReduceDecimate_SampleFile).fileName()));
      }
      Q_EMIT t.threadFinished();
    };
  }
  // The thread is a member of the window, so it has to end before the window goes. A timeout after
  // 10 s is recorded as a failure, but the teardown still continues. Resetting the window here
  // also destroys it ahead of the study, which the order of the members alone would not do.
  void TearDown() override {
    if (!QTest::qWaitFor([this] { return !window->analysisThread.isRunning(); }, 10000))
      ADD_FAILURE() << "the analysis thread did not end";
    window.reset();
  }
  // Returns a copy made under the lock, so a test can compare it without holding the mutex.
  std::vector<QString> jobs() const {
    const std::lock_guard lock(record->mutex);
    return record->jobs;
  }
  struct Record {
    std::mutex mutex;
    std::vector<QString> jobs;
  };
  // The recorder holds its own copy of this pointer, so the record stays alive as long as the work
  // function does, whatever the order in which the fixture's members are destroyed.
  std::shared_ptr<Record> record = std::make_shared<Record>();
  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QStringList files;
};

TEST_F(DialogsInMainWindow, ACancelledEcgBatchQueuesNothingAndKeepsTheOptions) {
  window->setAnalysisType(QVorna::ECG, false);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.ECG_ChannelName = QStringLiteral("EKG");
  // With the three prompts off, the batch options dialog is the only one this test has to answer.
  d.ECG_FilterPromptForSettingsStatus = false;
  d.ECG_RPromptForSettingsStatus = false;
  d.ECG_PQSTPromptForSettingsStatus = false;
  ASSERT_TRUE(study->save());
  // Known values to compare with afterwards. The answer below changes a radio button before it
  // cancels, so a dialog that stored its state on Cancel would show up in the two batchOptions
  // checks.
  window->analysisThread.batchOptions = {0, 1};
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // The answerer has to exist before the batch is started, because the modal dialog blocks
  // OnRunBatchProcessing until the lambda closes it.
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaBatchOptionsDialog"), [](QWidget& w) {
    auto& dialog = static_cast<QVornaDialogs::QVornaBatchOptionsDialog&>(w);
    vornaTest::click(dialog.BATCH_doNotOverwriteCalculatedDataRadio);
    vornaTest::click(dialog.buttonCancel);
  });
  window->OnRunBatchProcessing();
  EXPECT_EQ(answerer.answered, 1);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
  EXPECT_FALSE(window->batchRunning);
  EXPECT_TRUE(window->analysisJobs.jobs.empty());
  EXPECT_FALSE(window->analysisThread.isRunning());
  EXPECT_EQ(window->analysisThread.batchOptions.loadEditedRawData, 0);
  EXPECT_EQ(window->analysisThread.batchOptions.overwriteResults, 1);
  EXPECT_TRUE(jobs().empty());
}

TEST_F(DialogsInMainWindow, RunStoresTheChoicesAndStartsTheToolOnEveryBatchFile) {
  window->setAnalysisType(QVorna::ECG, false);
  ASSERT_TRUE(study->save());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDialogs::QVornaRawToolsDialog& dialog = *window->rawToolsDialog;
  // The channel rows follow the labels of the first recording: row 0 is Fp1, 1 is Fp2, 2 is Cz and
  // 3 is EKG. Clearing the selection first means that checking rows 1 and 2 leaves exactly
  // "Fp2,Cz".
  vornaTest::ModalAnswerer answerer(dialog.objectName(), [&dialog](QWidget&) {
    dialog.OnDeselectAllChannels();
    for (int row : {1, 2})
      dialog.channelModel->item(row, 0)->setCheckState(Qt::Checked);
    dialog.globalSampleRateDividerCombo->setCurrentIndex(3); // "8"
    vornaTest::click(dialog.runButton);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(answerer.answered, 1);
  // Stored in the study file, which the run reads again.
  const QSettings stored(study->definitionPath(), QSettings::IniFormat);
  EXPECT_EQ(
      stored.value(QStringLiteral("RAWTOOLS/RAWTOOLS_ReduceDecimate_SampleRateDivider")).toInt(),
      8);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return !window->batchRunning && !window->analysisThread.isRunning(); }, 30000))
      << "the run did not end";
  // Both jobs are expected to end in the same text. The sample file stays s01001.bdf, the first of
  // the batch, even in the job that processes s02001.bdf.
  const QString tail =
      QStringLiteral(" %1 Fp2,Cz 8 s01001.bdf").arg(QVorna::TOOLS_REDUCEANDDECIMATE);
  EXPECT_EQ(jobs(), (std::vector<QString>{QStringLiteral("s01001.bdf") + tail,
                                          QStringLiteral("s02001.bdf") + tail}));
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
  EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Batch processing completed:")));
}

// Run without a sample recording (an empty batch, nothing chosen with "..."): the dialog says
// that no file is chosen, whatever the data format, stays open and starts nothing.
TEST_F(DialogsInMainWindow, RunWithoutAFileSaysSoAndStaysOpen) {
  // Takes away the recordings added in SetUp, from which the dialog would otherwise get its sample
  // file.
  window->QVornaBatchMan->batchList.clear();
  for (const int format : {QVorna::ACQ, QVorna::BDF}) {
    SCOPED_TRACE(format);
    window->setDataFormat(format, false);
    QVornaDialogs::QVornaRawToolsDialog& dialog = *window->rawToolsDialog;
    // Filled inside the modal call and checked after it. The boxes object lives only within the
    // lambda, so its texts have to be copied out before it ends.
    QStringList said;
    bool openAfterRun = false;
    vornaTest::ModalAnswerer answerer(dialog.objectName(), [&](QWidget&) {
      // The boxes from the shown dialog on (its slot runs it as the user would see it).
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      EXPECT_TRUE(dialog.sampleFilePathEdit->text().isEmpty());
      vornaTest::click(dialog.runButton);
      // Read between the two clicks: after Cancel the dialog is closed in any case, and the check
      // would prove nothing.
      openAfterRun = dialog.isVisible();
      said = boxes.texts;
      vornaTest::click(dialog.cancelButton);
    });
    // The menu entry is off (the tool writes nothing); its dialog still refuses a run without
    // a file.
    EXPECT_FALSE(window->actionReduce_Decimate->isEnabled());
    // The slot is called directly, since triggering a disabled action does nothing.
    window->OnRawTools_ReduceAndDecimate();
    EXPECT_EQ(answerer.answered, 1);
    EXPECT_TRUE(openAfterRun);
    EXPECT_EQ(said, QStringList{QStringLiteral("No file is chosen! Choose a sample recording with "
                                               "\"...\" (or add recordings to the batch) and "
                                               "run again.")});
    EXPECT_FALSE(window->batchRunning);
    EXPECT_TRUE(jobs().empty());
  }
}

} // namespace
