// A whole ECG analysis as a user drives it through both detection dialogs: a synthetic ECG as EDF,
// opened without questions, on a study that keeps its results in SQLite, filters nothing and
// prompts for the R-wave and the P/Q/S/T-wave detection.
#include "celltyping.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "docks/qvornalogger.h"
#include "ecgdocument.h"
#include "edffixture.h"
#include "vornamainwindowtest.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using QVornaMainWindow::QVornaMain;

class EcgDialogRun : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dir = vornaTest::scratchDir() / "ecgdialogrun";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 60 s of beats 800 ms apart at 500 Hz, in 1 s records, +-5 mV over 16 bits.
    ecg = vornaTest::makeSyntheticEcg(vornaTest::regularBeats(800.0, 60.0, 500.0));
    const edfFixture::File file = edfFixture::oneSignal(
        "ECG", arma::conv_to<std::vector<double>>::from(ecg.samples), 500, 5.0);
    recording = dir / "s01.edf";
    vornaTest::writeBytes(recording, edfFixture::image(file));

    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_AbsoluteFilePathStatus = false;
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    def.ECG_ChannelName = QStringLiteral("ECG");
    def.ECG_AnalysisSampleRate = 500;
    def.ECG_FilterPromptForSettingsStatus = false;
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = false;
    def.ECG_FilterStopBandStatus = def.ECG_FilterPassBandStatus = false;
    def.ECG_RPromptForSettingsStatus = true;
    def.ECG_PQSTPromptForSettingsStatus = true;
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ECG, false);
  }
  void TearDown() override {
    if (window && window->analysisThread.isRunning())
      vornaTest::waitUntilIdle(*window, 20000);
    window.reset();
    study.reset();
  }
  QString log() const { return window->QVLog->logEdit->toPlainText(); }
  ::testing::AssertionResult stageDone(int stage) {
    if (!vornaTest::waitUntilIdle(*window, 120000))
      return ::testing::AssertionFailure() << "stage " << stage << " did not end";
    if (log().contains(QStringLiteral("unable to continue")))
      return ::testing::AssertionFailure() << "stage " << stage << ":\n" << log().toStdString();
    return ::testing::AssertionSuccess();
  }
  bool resume() {
    if (!window->actionResumeAnalysis->isEnabled())
      return false;
    window->actionResumeAnalysis->trigger();
    return true;
  }
  vornaData::vornaDataSet* dataSet() { return window->doc->dataSets.value(0, nullptr); }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  vornaTest::SyntheticEcg ecg;
  fs::path dir, recording;
};

TEST_F(EcgDialogRun, BothDialogsAnswersReachTheEngine) {
  window->openDataFile(QString::fromStdString(recording.string()), false, true, 23);
  ASSERT_TRUE(stageDone(0));
  QString heightShown;
  vornaTest::ModalAnswerer rWave(QStringLiteral("QVornaRWaveDetDialog"), [&](QWidget& modal) {
    auto& d = static_cast<QVornaDialogs::QVornaRWaveDetectionDialog&>(modal);
    d.valueItem(2, 0)->setData(0.5, Qt::EditRole); // refractory period
    // The height typed key by key as a user types it, the preview following every key.
    heightShown =
        vornaTest::typeIntoCell(*d.ui.rWaveDetPropView, d.valueItem(1, 1)->index(), "0.3");
    QTest::mouseClick(d.ui.okButton, Qt::LeftButton);
  });
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(1));
  EXPECT_EQ(rWave.answered, 1);
  EXPECT_EQ(heightShown.toStdString(), "0.3");
  const QString found = QString::number(ecg.rPeak.size()) + QStringLiteral(" R-waves found!");
  EXPECT_TRUE(log().contains(found)) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("refractory period of 0.5s"))) << log().toStdString();
  // 0.3 and no further digit: "0.2" or "0.30001" is another height.
  EXPECT_TRUE(log().contains(QRegularExpression(QStringLiteral("and height=0\\.3(?![0-9])"))))
      << log().toStdString();

  vornaTest::ModalAnswerer pqst(QStringLiteral("QVornaPQSTWaveDetDialog"), [](QWidget& modal) {
    auto& d = static_cast<QVornaDialogs::QVornaPQSTWaveDetectionDialog&>(modal);
    QStandardItem* offsetType = d.valueItem(3, 0);
    offsetType->setText(QStringLiteral("Signal x baseline"));
    offsetType->setData(1, Qt::UserRole + 1);
    QTest::mouseClick(d.ui.okButton, Qt::LeftButton);
  });
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(2));
  EXPECT_EQ(pqst.answered, 1);
  EXPECT_TRUE(window->analysisThread.pqstDetection.tWaveOffsetTypeSignal);
  EXPECT_FALSE(window->analysisThread.pqstDetection.cancelled);
  vornaData::vornaDataSet* ds = dataSet();
  ASSERT_NE(ds, nullptr);
  ASSERT_GE(ds->dataTraces.size(), 2u);
  const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
  ASSERT_FALSE(trace.EventLists.empty());
  const int rr = trace.EventLists.front().LinkedTraceIndex;
  ASSERT_GT(rr, 0);
  EXPECT_EQ(ds->dataTraces[static_cast<std::size_t>(rr)]->Time.n_elem, ecg.rPeak.size());
  // The R list and the mark lists of the P/Q/S/T stage.
  EXPECT_GT(trace.EventLists.size(), 1u);
}

// A new study prompts for the ECG filters with its low and high pass on and nothing designed:
// OK on what the filter dialog shows filters with those designs and the run goes on, without
// the invalid-settings question.
TEST_F(EcgDialogRun, OkOnTheShownFilterDefaultsFiltersAndTheRunGoesOn) {
  const QVornaData::QVornaDef defaults;
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = defaults.ECG_FilterPromptForSettingsStatus;
  def.ECG_FilterUseTheSettingsStatus = defaults.ECG_FilterUseTheSettingsStatus;
  def.ECG_FilterLowPassStatus = defaults.ECG_FilterLowPassStatus;
  def.ECG_FilterHighPassStatus = defaults.ECG_FilterHighPassStatus;
  ASSERT_TRUE(def.ECG_FilterPromptForSettingsStatus);
  ASSERT_TRUE(study->save());
  QString lowPassShown;
  vornaTest::ModalAnswerer filters(QStringLiteral("QVornaFiltDialog"), [&](QWidget&) {
    lowPassShown = window->filtDialog->ui.lowPassFPass->text() + QLatin1Char(' ') +
                   window->filtDialog->ui.lowPassOrder->text();
    QTest::mouseClick(window->filtDialog->ui.buttonOk, Qt::LeftButton);
  });
  window->openDataFile(QString::fromStdString(recording.string()), false, true, 23);
  ASSERT_TRUE(stageDone(0));
  EXPECT_EQ(filters.answered, 1);
  for (const QString& asked : boxes.texts)
    EXPECT_FALSE(asked.contains(QStringLiteral("Invalid filter settings"))) << asked.toStdString();
  EXPECT_FALSE(log().contains(QStringLiteral("auto-configuring"))) << log().toStdString();
  // The least orders that meet the defaults' edges at 500 Hz: 23 for 40/50 Hz (3 dB, 45 dB),
  // 2 for 0.5/0.1 Hz (3 dB, 25 dB); the order shown is the order the run filters with.
  EXPECT_EQ(lowPassShown, QStringLiteral("FPass: 40 Order: 23"));
  EXPECT_TRUE(
      log().contains(QStringLiteral("filtering ( 40hz 23rd order butterworth (IIR) lowpass, "
                                    "0.5hz 2nd order butterworth (IIR) highpass )")))
      << log().toStdString();

  // The filtered ECG still holds every beat.
  vornaTest::ModalAnswerer rWave(QStringLiteral("QVornaRWaveDetDialog"), [](QWidget& modal) {
    QTest::mouseClick(static_cast<QVornaDialogs::QVornaRWaveDetectionDialog&>(modal).ui.okButton,
                      Qt::LeftButton);
  });
  ASSERT_TRUE(resume());
  ASSERT_TRUE(stageDone(1));
  EXPECT_EQ(rWave.answered, 1);
  const QString found = QString::number(ecg.rPeak.size()) + QStringLiteral(" R-waves found!");
  EXPECT_TRUE(log().contains(found)) << log().toStdString();
}

TEST_F(EcgDialogRun, CancelInTheRWaveDialogEndsTheFilesAnalysis) {
  window->openDataFile(QString::fromStdString(recording.string()), false, true, 23);
  ASSERT_TRUE(stageDone(0));
  vornaTest::ModalAnswerer cancel(QStringLiteral("QVornaRWaveDetDialog"), [](QWidget& modal) {
    QTest::mouseClick(
        static_cast<QVornaDialogs::QVornaRWaveDetectionDialog&>(modal).ui.cancelButton,
        Qt::LeftButton);
  });
  ASSERT_TRUE(resume());
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
  EXPECT_EQ(cancel.answered, 1);
  EXPECT_TRUE(log().contains(QStringLiteral("R-wave detection canceled by user.")))
      << log().toStdString();
}

} // namespace
