// Channels marked bad in the EEG view are the user's work: a desktop layout that empties the
// workspace asks first and says all it ends (a waiting ERP/ERF analysis and the marks in one
// question), Cancel keeps the marks and the layout; a mark made in the view after the first ERP/ERF
// stage is taken by the next one, which leaves the channel out.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "eegwindowfixture.h"
#include "mainwindow/workspacefiles.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <fstream>

namespace {

using QVornaMainWindow::QVornaMain;
using Box = QMessageBox;

const QString kMarks = QStringLiteral("channels marked bad or good");

// The labels of the shown data set's traces, and the one trace named `label`.
QStringList traceNames(const QVornaMain& window) {
  QStringList names;
  if (!window.doc->dataSets.isEmpty())
    for (const auto* trace : window.doc->dataSets[0]->dataTraces)
      if (trace)
        names << trace->Name.toQString().trimmed();
  return names;
}

vornaData::vornaDataTrace* trace(QVornaMain& window, const QString& label) {
  if (window.doc->dataSets.isEmpty())
    return nullptr;
  for (auto* t : window.doc->dataSets[0]->dataTraces)
    if (t && t->Name.toQString().trimmed() == label)
      return t;
  return nullptr;
}

// The channel names of the sensor configuration the view shows.
QStringList sensorNames(const QVornaMain& window) {
  QStringList names;
  for (const auto& name : window.doc->sensorConfig.SensorNames)
    names << name.toQString().trimmed();
  return names;
}

// Marks channel `channel` bad through the view's context entry, as a right click there does.
void markBad(QVornaMain& window, int channel) {
  ASSERT_GE(channel, 0);
  ASSERT_LT(channel, static_cast<int>(window.doc->dataSets[0]->dataTraces.size()));
  window.eegView->contextChannel = static_cast<uint32_t>(channel);
  window.eegView->OnContextDefineAsBad();
  ASSERT_NE(window.doc->dataSets[0]->dataTraces[static_cast<std::size_t>(channel)]->Excluded, 0);
}

void markBad(QVornaMain& window, const QString& label) {
  markBad(window, static_cast<int>(traceNames(window).indexOf(label)));
}

// A recording in VIEWRAW, E3 marked bad or not, then View > Desktop layout > ECG or EDA.
TEST(LayoutMarks, ALayoutAfterAViewRawMarkAsksSayingWhatItEndsAndCancelKeepsMarkAndLayout) {
  // Eight channels: enough for the EEG view, where channels are marked.
  const std::string file = vornaTest::scratchFile("layoutmarks", "raw8.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(file, 10, 128, 8));
  const QString workspace =
      QString::fromStdString(vornaTest::scratchFile("layoutmarks", "marked.vws").string());
  const struct {
    const char* name;
    QAction* Ui::MainWindow::*layout;
    bool mark;
    bool savedInWorkspace;
    Box::StandardButton answer;
    bool asked;
  } cases[] = {
      {"ECG, marked, cancelled", &QVornaMain::actionDesktopLayoutECG, true, false, Box::Cancel,
       true},
      {"EDA, marked, cancelled", &QVornaMain::actionDesktopLayoutEDA, true, false, Box::Cancel,
       true},
      {"ECG, marked, discarded", &QVornaMain::actionDesktopLayoutECG, true, false, Box::Discard,
       true},
      {"EDA, nothing marked", &QVornaMain::actionDesktopLayoutEDA, false, false, Box::Cancel,
       false},
      {"ECG, the mark saved in a workspace", &QVornaMain::actionDesktopLayoutECG, true, true,
       Box::Cancel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    {
      vornaTest::BoxAnswers boxes(Box::Ok);
      window->setDataFormat(QVorna::BDF, true);
      window->setAnalysisType(QVorna::VIEWRAW, true);
      window->openDataFile(QString::fromStdString(file), false, false, 23);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
      ASSERT_EQ(window->doc->dataSets.size(), 1) << boxes.texts.join('|').toStdString();
    }
    ASSERT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
    if (c.mark)
      markBad(*window, QStringLiteral("E3"));
    if (c.savedInWorkspace) {
      ASSERT_TRUE(QVornaMainWindow::saveWorkspaceTo(*window, workspace));
    }
    const int mode = window->guiMode;

    vornaTest::BoxAnswers boxes(c.answer);
    (window.get()->*c.layout)->trigger();

    ASSERT_EQ(boxes.texts.size(), c.asked ? 1 : 0) << boxes.texts.join('|').toStdString();
    if (c.asked) {
      EXPECT_TRUE(boxes.texts[0].contains(kMarks) &&
                  boxes.texts[0].contains(QStringLiteral("empties the workspace")) &&
                  boxes.texts[0].contains(QStringLiteral("is lost")))
          << boxes.texts[0].toStdString();
      EXPECT_TRUE(boxes.titles[0].startsWith(QStringLiteral("Desktop layout")))
          << boxes.titles[0].toStdString();
    }
    if (c.answer == Box::Cancel && c.asked) {
      EXPECT_EQ(window->guiMode, mode);
      ASSERT_EQ(window->doc->dataSets.size(), 1);
      EXPECT_NE(trace(*window, QStringLiteral("E3"))->Excluded, 0);
      // Asked again, the mark is still work to ask about.
      EXPECT_TRUE(window->unsavedEdits() & QVornaMain::MarkedChannels);
    } else {
      EXPECT_NE(window->guiMode, mode);
      EXPECT_TRUE(window->doc->dataSets.isEmpty());
    }
  }
}

// The smallest ERP/ERF recording a BDF analysis opens: Fz, FC3, Cz, Pz and the status channel
// with one code at 2 s, Cz the recording reference.
struct ErpRecording {
  std::string path;
  std::string config;
};

ErpRecording writeErpRecording(const char* folder) {
  edfFixture::File file = edfFixture::threeRampSignalsWithStatus({"Fz", "Cz", "Pz"});
  edfFixture::Signal fc3 = file.signals[2];
  fc3.label = "FC3";
  std::reverse(fc3.digital.begin(), fc3.digital.end());
  file.signals.insert(file.signals.begin() + 1, fc3);
  std::fill_n(file.signals.back().digital.begin() + 200, 5, 1);
  ErpRecording r;
  r.path = vornaTest::scratchFile(folder, "s01.bdf").string();
  vornaTest::writeBytes(r.path, edfFixture::image(file));
  r.config = vornaTest::scratchFile(folder, "s01.qvcfg").string();
  std::ofstream(r.config) << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
                          << "EEG\tFz\tYes\t0\t0\t10\t45\t1\nEEG\tFC3\tYes\t0\t0\t15\t60\t1\n"
                          << "EEG\tCz\tYes\t1\t0\t20\t45\t1\nEEG\tPz\tYes\t0\t0\t30\t45\t1\n";
  return r;
}

// The recording's first ERP/ERF stage run: the analysis waits with its view on screen.
void runFirstStage(QVornaMain& window, const ErpRecording& recording) {
  window.setDataFormat(QVorna::BDF, false);
  window.setAnalysisType(QVorna::ERPERF, false);
  vornaTest::BoxAnswers boxes(Box::Ok);
  vornaTest::ModalAnswerer importAnswer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
    window.importSignalsDialog->okButton->click();
  });
  window.openDataFile(QString::fromStdString(recording.path), true, true, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 60000));
  ASSERT_EQ(importAnswer.answered, 1);
  ASSERT_TRUE(window.actionResumeAnalysis->isEnabled())
      << window.QVLog->logEdit->toPlainText().toStdString();
  ASSERT_NE(trace(window, QStringLiteral("FC3")), nullptr)
      << traceNames(window).join(' ').toStdString();
}

// The second stage run: it reorders without a filter and without asking.
void runSecondStage(QVornaMain& window) {
  QVornaData::QVornaDef& d = window.doc->studyDefinition;
  d.ERPERF_FilterPromptForSettingsStatus = false;
  d.ERPERF_FilterLowPassStatus = false;
  d.ERPERF_FilterHighPassStatus = false;
  d.ERPERF_FilterStopBandStatus = false;
  d.ERPERF_FilterPassBandStatus = false;
  d.ERPERF_FilterLowPassSpatStatus = false;
  d.ERPERF_FilterHighPassSpatStatus = false;
  vornaTest::BoxAnswers boxes(Box::Ok);
  window.OnResumeAnalysis();
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 60000));
  ASSERT_TRUE(window.actionResumeAnalysis->isEnabled())
      << window.QVLog->logEdit->toPlainText().toStdString();
}

// ERP/ERF waiting after its first stage with FC3 marked bad: a layout over the other view asks
// one question that names both the analysis it ends and the marks it loses.
TEST(LayoutMarks, DuringAWaitingAnalysisOneQuestionNamesTheAnalysisAndTheMarks) {
  const ErpRecording recording = writeErpRecording("layoutmarkswaiting");
  for (const Box::StandardButton answer : {Box::Cancel, Box::Discard}) {
    SCOPED_TRACE(answer == Box::Cancel ? "cancelled" : "discarded");
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    runFirstStage(*window, recording);
    if (HasFatalFailure())
      return;
    markBad(*window, QStringLiteral("FC3"));
    const int mode = window->guiMode;

    vornaTest::BoxAnswers boxes(answer);
    window->actionDesktopLayoutECG->trigger();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    const QString& text = boxes.texts[0];
    EXPECT_TRUE(text.contains(QStringLiteral("ends the ERP/ERF analysis of s01.bdf")) &&
                text.contains(kMarks) && text.contains(QStringLiteral("is lost")))
        << text.toStdString();
    if (answer == Box::Cancel) {
      EXPECT_EQ(window->guiMode, mode);
      EXPECT_TRUE(window->actionResumeAnalysis->isEnabled());
      ASSERT_NE(trace(*window, QStringLiteral("FC3")), nullptr);
      EXPECT_NE(trace(*window, QStringLiteral("FC3"))->Excluded, 0);
    } else {
      EXPECT_NE(window->guiMode, mode);
      EXPECT_FALSE(window->actionResumeAnalysis->isEnabled());
      EXPECT_TRUE(window->doc->dataSets.isEmpty());
      EXPECT_TRUE(window->QVLog->logEdit->toPlainText().simplified().contains(
          QStringLiteral("ended the ERP/ERF analysis of s01.bdf")));
    }
  }
}

// FC3 marked bad in the view after the first stage: the second stage leaves it out as it leaves
// out the reference and the status channel, in its log, its data and the configuration it saves.
// Unmarked, FC3 stays.
TEST(LayoutMarks, AMarkInTheFirstStagesViewLeavesTheChannelOutOfTheSecondStage) {
  const ErpRecording recording = writeErpRecording("layoutmarksstage2");
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "FC3 marked bad" : "nothing marked");
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    runFirstStage(*window, recording);
    if (HasFatalFailure())
      return;
    if (marked)
      markBad(*window, QStringLiteral("FC3"));
    runSecondStage(*window);
    if (HasFatalFailure())
      return;
    const QString log = window->QVLog->logEdit->toPlainText().simplified();
    EXPECT_TRUE(log.contains(marked ? QStringLiteral("dropping 3 channels: FC3, Cz, Status")
                                    : QStringLiteral("dropping 2 channels: Cz, Status")))
        << log.toStdString();
    // The second stage's data: a trace per channel of the configuration saved beside them.
    const QStringList kept = marked ? QStringList{"Fz", "Pz"} : QStringList{"Fz", "FC3", "Pz"};
    EXPECT_EQ(sensorNames(*window), kept);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(window->doc->dataSets[0]->dataTraces.size(), static_cast<std::size_t>(kept.size()));
    QFile saved(QString::fromStdString(
        vornaTest::scratchFile("layoutmarksstage2", "s01_r.qvcfg").string()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("FC3")), !marked);
    // The mark has been taken: nothing is left to ask about.
    EXPECT_FALSE(window->unsavedEdits() & QVornaMain::MarkedChannels);
  }
}

// A mark in a later stage's view reaches no stage: the log says so when it is made. It is still
// the view's state, which a reset asks about.
TEST(LayoutMarks, AMarkNoStageTakesIsSaidSoAtOnce) {
  const ErpRecording recording = writeErpRecording("layoutmarkslater");
  auto window = vornaTest::mainWindow();
  vornaTest::TemporaryStudy study(*window);
  runFirstStage(*window, recording);
  if (HasFatalFailure())
    return;
  runSecondStage(*window);
  if (HasFatalFailure())
    return;
  markBad(*window, static_cast<int>(sensorNames(*window).indexOf(QStringLiteral("Pz"))));
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().simplified().contains(
      QStringLiteral("Pz marked bad in the view only: no stage takes a mark made here")));
  EXPECT_TRUE(window->unsavedEdits() & QVornaMain::MarkedChannels);
}

} // namespace
