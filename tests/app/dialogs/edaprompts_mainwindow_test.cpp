// An EDA analysis that prompts, steered through its dialogs in the main window as a user does:
// the decomposition dialog chooses the discrete method, the optimisation dialog first sets the
// time constants by hand (the stage steps back and asks again), then finishes, and the result
// rows land in the SQLite results database; a cancelled decomposition ends the run without rows.
#include "../../library/eda/synthetic_eda.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "parameterdialogtest.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QStatusBar>

#include <cmath>
#include <memory>

namespace {

using QVornaDialogs::QVornaDecompositionDialog;
using QVornaDialogs::QVornaOptimizationDialog;
using QVornaMainWindow::QVornaMain;
using vornaTest::click;

// Bateman responses of 0.5 s and 30 s (the discrete start values), every 25 s on average, at
// 10 Hz for 300 s, as an EDF recording with one channel "EDA" in µS.
void writeRecording(const QString& path) {
  const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 10.0, 25.0, 0.5, 30.0, 0.0, 0.002, 7);
  edfFixture::File file;
  file.bdf = false;
  edfFixture::Signal s;
  s.label = "EDA";
  s.samplesPerRecord = 10;
  s.physicalMin = "0";
  s.physicalMax = "20";
  s.digitalMin = "-32768";
  s.digitalMax = "32767";
  for (double v : rec.data)
    s.digital.push_back(static_cast<int32_t>(std::lround(v / 20.0 * 65535.0 - 32768.0)));
  file.signals.push_back(s);
  vornaTest::writeBytes(path.toStdString(), edfFixture::image(file));
}

class EdaPrompts : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::EDA, false);
    window->setDataFormat(QVorna::BDF, false);
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.EDA_ChannelName = QStringLiteral("EDA");
    d.EDA_FilterPromptForSettingsStatus = false;
    d.EDA_DecompositionPromptForSettingsStatus = true;
    d.EDA_DecompositionStatus = false;
    d.EDA_DecompositionMethod = QStringLiteral("Continuous");
    d.EDA_OptimizationPromptForSettingsStatus = true;
    d.RESULTS_StorageType = QStringLiteral("SQL");
    d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    d.RESULTS_Sql_FileInStudyFolderStatus = true;
    d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    recording = study->path() + QStringLiteral("/s01001.edf");
    writeRecording(recording);
  }
  void TearDown() override {
    if (!vornaTest::waitUntilIdle(*window, 30000))
      ADD_FAILURE() << "the analysis thread did not end";
    window.reset();
  }
  // Rows of the results database's eda table; -1 when it has none.
  int edaRows() const {
    const QString name = QStringLiteral("edaPromptsReader");
    int rows = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(study->path() + QStringLiteral("/results.sqlite"));
      if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM eda")) && query.next())
          rows = query.value(0).toInt();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
  }
  // Resumes stage after stage (at most `times`) until `done`; false when it never was. Whether
  // the window offered each resume goes to resumeOffered.
  bool resumeUntil(const std::function<bool()>& done, int times) {
    for (int i = 0; i < times; ++i) {
      if (!vornaTest::waitUntilIdle(*window, 120000))
        return false;
      if (done())
        return true;
      QCoreApplication::processEvents(); // the run's last report
      resumeOffered << window->actionResumeAnalysis->isEnabled();
      window->OnResumeAnalysis();
    }
    return vornaTest::waitUntilIdle(*window, 120000) && done();
  }
  std::unique_ptr<QVornaMain> window;
  QList<bool> resumeOffered;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString recording;
};

TEST_F(EdaPrompts, DecompositionAndRepeatedOptimisationEndInSavedRows) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QStringList answered;
  int stageAfterManual = -1;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    if (auto* d = qobject_cast<QVornaDecompositionDialog*>(&modal)) {
      answered << QStringLiteral("decomposition");
      d->EDA_DecompositionGroup->setChecked(true);
      d->EDA_DecompositionMethodCombo->setCurrentIndex(
          d->EDA_DecompositionMethodCombo->findText(QStringLiteral("Discrete")));
      click(d->buttonOk);
    } else if (auto* o = qobject_cast<QVornaOptimizationDialog*>(&modal)) {
      if (!answered.contains(QStringLiteral("manual"))) {
        answered << QStringLiteral("manual");
        click(o->EDA_optimizeManuallyRadio);
        o->EDA_decompositionTau1Spin->setValue(0.8);
      } else {
        answered << QStringLiteral("done");
        click(o->EDA_optimizeDoneRadio);
      }
      click(o->EDA_optimizationApplyButton);
    } else if (auto* other = qobject_cast<QDialog*>(&modal)) {
      answered << other->objectName();
      other->reject();
    }
  });
  answerer.start();
  window->openDataFile(recording, false, true, 23);
  ASSERT_TRUE(resumeUntil([&] { return answered.contains(QStringLiteral("manual")); }, 6))
      << answered.join(QLatin1Char(',')).toStdString() << " | "
      << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(window->analysisThread.edaDecomposition.method, QStringLiteral("Discrete"));
  EXPECT_TRUE(window->analysisThread.edaDecomposition.enabled);
  EXPECT_DOUBLE_EQ(window->analysisThread.edaOptimization.manualTau1, 0.8);
  EXPECT_EQ(window->analysisThread.edaOptimization.choice, OptimizationReply::AnotherPass);
  // Another pass: the stage stepped back, so resuming runs the optimisation again.
  stageAfterManual = window->analysisJobs.currentStage;
  EXPECT_EQ(stageAfterManual, 2);
  EXPECT_LE(edaRows(), 0);
  ASSERT_TRUE(resumeUntil([&] { return edaRows() > 0; }, 4))
      << answered.join(QLatin1Char(',')).toStdString() << " | "
      << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(answered, (QStringList{QStringLiteral("decomposition"), QStringLiteral("manual"),
                                   QStringLiteral("done")}));
  EXPECT_EQ(window->analysisThread.edaOptimization.choice, OptimizationReply::Finish);
  // One row per sample of the trace resampled to the analysis rate: 300 s at 16 Hz.
  EXPECT_EQ(edaRows(), 4800);
  // The decomposition chosen in its prompt made the result rows the job's end (the study's
  // own setting has none): every stage before them offered the resume, and the rows ended the
  // analysis.
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(resumeOffered.contains(false)) << resumeOffered.size() << " resumes";
  EXPECT_FALSE(window->actionResumeAnalysis->isEnabled());
  EXPECT_TRUE(
      window->statusBar()->currentMessage().startsWith(QStringLiteral("The analysis has ended")))
      << window->statusBar()->currentMessage().toStdString();
}

TEST_F(EdaPrompts, ACancelledDecompositionSavesNothing) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QStringList answered;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    if (auto* d = qobject_cast<QVornaDecompositionDialog*>(&modal)) {
      answered << QStringLiteral("decomposition");
      click(d->buttonCancel);
    } else if (auto* other = qobject_cast<QDialog*>(&modal)) {
      answered << other->objectName();
      other->reject();
    }
  });
  answerer.start();
  window->openDataFile(recording, false, true, 23);
  ASSERT_TRUE(resumeUntil([&] { return !answered.isEmpty(); }, 6))
      << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
  EXPECT_TRUE(window->analysisThread.edaDecomposition.canceled);
  EXPECT_EQ(answered, QStringList{QStringLiteral("decomposition")});
  EXPECT_LE(edaRows(), 0);
}

} // namespace
