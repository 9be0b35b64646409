// A new user's first ERP/ERF run: the first start copies the shipped sensor configurations into the
// user's resource folders, the study defaults pick the BioSemi one for the 72 channels of the real
// BDF recording, the import dialog offers its 72 signals with Ok enabled, and stages 0 to 3 run
// through the window's own dialogs, the ocular one offering the configuration's EOG channels,
// until the corrected epochs are written; and stages 0 to 5 on to the average, the artefact
// threshold set automatically or through the real editing dialog.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "parameterdialogtest.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/names.h"
#include "study/qvornadef.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <gtest/gtest.h>

#include <QtCore/QMutexLocker>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The pretrigger part of 100 ms at the recording's 2048 Hz, which the default baseline of
// -100 ... 0 ms fits: the dialog offers the study's 25 points at its 250 Hz as these 205, and the
// user sets them as typed.
void lengthenPretrigger(QWidget& w) {
  if (w.objectName() != QLatin1String("QVornaEpochsDialog"))
    return;
  if (auto* pre = w.findChild<QSpinBox*>(QStringLiteral("ERPERF_PreTrigEdit")))
    pre->setValue(205);
}

const QStringList kShipped{"21.qvcfg",          "BiosemiSBNeu_72.qvcfg", "BiosemiSBNeu_73.qvcfg",
                           "EGI_GSN_128.qvcfg", "EGI_GSN_129.qvcfg",     "EGI_HC1_256.qvcfg",
                           "EGI_HC1_257.qvcfg", "EGI_GSN_256.qvcfg",     "EGI_GSN_257.qvcfg"};

// Every shipped file is one the study defaults name, and the defaults choose it for its count.
TEST(ShippedSensorConfigs, TheStudyDefaultsNameEveryShippedFileAndChooseByCount) {
  vornaTest::application();
  QVornaData::QVornaDef def;
  for (const QString& name : kShipped)
    EXPECT_TRUE(def.SENSORCONFIGURATIONS_ConfigurationFileNames.contains(name))
        << name.toStdString();
  const struct {
    int channels;
    const char* chosen;
  } cases[] = {
      {21, "21.qvcfg"},           {72, "BiosemiSBNeu_72.qvcfg"}, {73, "BiosemiSBNeu_73.qvcfg"},
      {128, "EGI_GSN_128.qvcfg"}, {129, "EGI_GSN_129.qvcfg"},    {256, "EGI_HC1_256.qvcfg"},
      {257, "EGI_HC1_257.qvcfg"}};
  for (const auto& c : cases) {
    bool individual = true;
    EXPECT_EQ(findChannelConfigFile(def, &individual, QString(), c.channels, false),
              QLatin1String(c.chosen))
        << c.channels;
    EXPECT_FALSE(individual);
  }
}

class ErpFirstStart : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    // The first start with this root: the installed folders beside the program are copied.
    root = vornaTest::scratchDir() / "erpfirststart" / "resources";
    fs::remove_all(root.parent_path());
    fs::create_directories(root.parent_path());
    settings.installedFolder = vornaTest::buildPath(VORNA_PROGRAM_REL);
    settings.setUserResourceRoot(q(root));
    window->applicationSettings = &settings;
  }
  void TearDown() override {
    vornaTest::waitUntilIdle(*window, 20000);
    window->applicationSettings = nullptr;
  }

  ApplicationSettings settings;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  fs::path root;
};

TEST_F(ErpFirstStart, TheRealBdfRecordingRunsStagesZeroToThreeWithTheStudyDefaults) {
  VORNA_REQUIRE_TESTDATA(data);
  for (const QString& name : kShipped)
    EXPECT_TRUE(fs::exists(root / "vorna2dUtil" / "SensorCfg" / name.toStdString()))
        << name.toStdString();
  const fs::path study = root.parent_path() / "study";
  fs::create_directories(study);
  const fs::path recording = study / "test.bdf";
  fs::copy_file(*dataOpt / "bdf" / "test.bdf", recording);
  fs::permissions(recording, fs::perms::owner_write, fs::perm_options::add);

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::ERPERF, false);

  // The import dialog as the user meets it.
  QVornaDialogs::QVornaImportSignalsDialog* dialog = window->importSignalsDialog;
  int rows = -1, analysed = 0;
  QString countText;
  bool okEnabled = false;
  QStringList unanalysed;
  vornaTest::ModalAnswerer importAnswer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
    QStandardItemModel* model = dialog->model();
    rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
      if (model->item(r, 0)->checkState() == Qt::Checked)
        ++analysed;
      else
        unanalysed << model->item(r, 0)->text();
    }
    countText = dialog->selectSignalsLabel->text();
    okEnabled = dialog->okButton->isEnabled();
    if (okEnabled)
      vornaTest::click(dialog->okButton);
    else
      dialog->reject();
  });
  window->openDataFile(q(recording), true, true, 23);
  ASSERT_EQ(importAnswer.answered, 1);
  EXPECT_EQ(rows, 72);
  EXPECT_TRUE(countText.contains(QStringLiteral("(72 signals to analyze)")))
      << countText.toStdString();
  ASSERT_TRUE(okEnabled);
  // Every signal is loaded; the reordering later drops the five the recording names otherwise
  // than the configuration (EXG2-EXG4, EXG6, EXG7 are its REOG, LEOG, IEOG, M2, M1).
  EXPECT_EQ(analysed, 72);
  EXPECT_TRUE(unanalysed.isEmpty()) << unanalysed.join(' ').toStdString();
  EXPECT_EQ(window->doc->sensorConfig.SourceFileName.toQString(),
            QStringLiteral("BiosemiSBNeu_72.qvcfg"));
  EXPECT_EQ(window->doc->sensorConfig.NSensors, 72);

  // The rest of the run: the filter and epoch dialogs as they come, the ocular dialog with the
  // vertical EOG of the configuration's channels the recording keeps (EXG5 above the left eye,
  // EXG8 below the right one).
  QStringList ocularNames;
  QString lveogTop, rveogBottom;
  vornaTest::ModalAnswerer rest([&](QWidget& w) {
    lengthenPretrigger(w);
    if (w.objectName() == QLatin1String("QVornaOccularDialog")) {
      auto* top = w.findChild<QComboBox*>(QStringLiteral("ERPERF_LVEOGTopEdit"));
      auto* bottom = w.findChild<QComboBox*>(QStringLiteral("ERPERF_LVEOGBottomEdit"));
      auto* rightBottom = w.findChild<QComboBox*>(QStringLiteral("ERPERF_RVEOGBottomEdit"));
      if (top && bottom && rightBottom) {
        for (int i = 0; i < top->count(); ++i)
          ocularNames << top->itemText(i);
        lveogTop = top->currentText();
        rveogBottom = rightBottom->currentText();
        bottom->setCurrentIndex(bottom->findText(QStringLiteral("EXG8")));
      }
      w.findChild<QRadioButton*>(QStringLiteral("ERPERF_occularDoCorrection"))->setChecked(true);
      w.findChild<QGroupBox*>(QStringLiteral("ERPERF_HorizontalGroup"))->setChecked(false);
      w.findChild<QGroupBox*>(QStringLiteral("ERPERF_VerticalGroup"))->setChecked(true);
      w.findChild<QGroupBox*>(QStringLiteral("ERPERF_LVEOGGroup"))->setChecked(true);
      w.findChild<QGroupBox*>(QStringLiteral("ERPERF_RVEOGGroup"))->setChecked(false);
      if (auto* radial = w.findChild<QGroupBox*>(QStringLiteral("ERPERF_RadialGroup")))
        radial->setChecked(false);
    }
    for (const char* name : {"okButton", "buttonOk"})
      for (auto* ok : w.findChildren<QAbstractButton*>(QLatin1String(name)))
        if (ok->window() == &w && ok->isEnabled()) {
          ok->click();
          return;
        }
    if (auto* box = w.findChild<QDialogButtonBox*>(); box && box->button(QDialogButtonBox::Ok)) {
      box->button(QDialogButtonBox::Ok)->click();
      return;
    }
    w.close();
  });
  rest.start();
  const auto logText = [&] { return window->QVLog->logEdit->toPlainText(); };
  for (int stage = 1; stage <= 3; ++stage) {
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000)) << "stage " << stage - 1;
    ASSERT_TRUE(window->actionResumeAnalysis->isEnabled())
        << "stage " << stage - 1 << " did not end well:\n"
        << logText().toStdString();
    window->OnResumeAnalysis();
  }
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000));
  const QString log = logText();
  EXPECT_FALSE(log.contains(QStringLiteral("unable to continue"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("No appropriate sensor configuration")));

  // Stage 0 the timing file, 1 the sequential file and its configuration, 2 the epochs, 3 the
  // ocular correction's epochs.
  EXPECT_TRUE(fs::exists(study / "test.t"));
  EXPECT_TRUE(fs::exists(study / "test_r.TAW"));
  EXPECT_TRUE(fs::exists(study / "test_r.qvcfg"));
  EXPECT_TRUE(fs::exists(study / "test_r.SES"));
  EXPECT_TRUE(fs::exists(study / "test_r.v_at.SES")) << log.toStdString();
  // Every channel of the recording but the reference Cz (zero once the data are referred to it),
  // the five EXG inputs it names its own way (REOG, LEOG, IEOG, M2, M1) too: none is dropped
  // before the ocular correction, and the dialog offers them.
  EXPECT_EQ(ocularNames.size(), 71);
  EXPECT_TRUE(ocularNames.contains(QStringLiteral("LEOG"))) << ocularNames.join(' ').toStdString();
  EXPECT_FALSE(ocularNames.contains(QStringLiteral("Cz")));
  EXPECT_TRUE(log.contains(
      QStringLiteral("the recording lacks the configured sensors: EXG2, EXG3, EXG4, EXG6, EXG7")))
      << log.toStdString();
  EXPECT_EQ(lveogTop, QStringLiteral("EXG5"));
  EXPECT_EQ(rveogBottom, QStringLiteral("EXG8"));
  QMutexLocker lock(&window->doc->documentMutex);
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_EQ(window->doc->dataSets.front()->filePath.toQString(), q(study / "test_r.v_at.SES"));
  EXPECT_EQ(window->doc->dataSets.front()->dataTraces.size(), 71u);
}

// Stages 0 to 5 of the real recording as a new user runs them: every dialog as it comes with
// its defaults (the average reference against the configuration's Cz), but no ocular
// correction. The threshold prompt on, the real editing dialog opens at its form's size and its
// OK after "calc Approx." lets the averaging go on; off, the automatic edit writes the weights
// file. The one event of the recording makes one trial, too few for an average: the averaging
// fails and says so.
class ErpFirstRunToTheAverage : public ErpFirstStart, public ::testing::WithParamInterface<bool> {};

TEST_P(ErpFirstRunToTheAverage, StagesZeroToFiveEndWithTheApproximatedEpochs) {
  VORNA_REQUIRE_TESTDATA(data);
  const bool prompt = GetParam();
  const fs::path study = root.parent_path() / "study";
  fs::create_directories(study);
  const fs::path recording = study / "test.bdf";
  fs::copy_file(*dataOpt / "bdf" / "test.bdf", recording);
  fs::permissions(recording, fs::perms::owner_write, fs::perm_options::add);
  window->doc->studyDefinition.ERPERF_ThresholdPromptForSettingsStatus = prompt;

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::ERPERF, false);
  vornaTest::ModalAnswerer dialogs([&](QWidget& w) {
    lengthenPretrigger(w);
    if (w.objectName() == QLatin1String("QVornaOccularDialog"))
      w.findChild<QRadioButton*>(QStringLiteral("ERPERF_occularDoNotCorrect"))->setChecked(true);
    for (const char* name : {"okButton", "buttonOk"})
      for (auto* ok : w.findChildren<QAbstractButton*>(QLatin1String(name)))
        if (ok->window() == &w && ok->isEnabled()) {
          ok->click();
          return;
        }
    if (auto* box = w.findChild<QDialogButtonBox*>(); box && box->button(QDialogButtonBox::Ok)) {
      box->button(QDialogButtonBox::Ok)->click();
      return;
    }
    w.close();
  });
  dialogs.start();
  window->openDataFile(q(recording), true, true, 23);
  const auto logText = [&] { return window->QVLog->logEdit->toPlainText(); };
  for (int stage = 1; stage <= 5; ++stage) {
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000)) << "stage " << stage - 1;
    ASSERT_TRUE(window->actionResumeAnalysis->isEnabled())
        << "stage " << stage - 1 << " did not end well:\n"
        << logText().toStdString();
    window->OnResumeAnalysis();
  }
  if (prompt) {
    // The worker waits while the dialog is open: the window is not idle until OK.
    const auto shown = [&] { return window->editAemDialog && window->editAemDialog->isVisible(); };
    ASSERT_TRUE(QTest::qWaitFor(shown, 120000)) << logText().toStdString();
    QVornaDialogs::QVornaEditAEMDialog& d = *window->editAemDialog;
    // The form's width, and no taller than its form needs.
    EXPECT_EQ(d.width(), std::max(660, d.layout()->minimumSize().width()));
    EXPECT_GE(d.height(), d.layout()->minimumSize().height());
    EXPECT_LE(d.height(), 955);
    EXPECT_TRUE(d.dispEditAEMLabelAbsolute->isVisible());
    EXPECT_FALSE(d.dispEditAEMLabelAbsolute->pixmap().isNull());
    EXPECT_FALSE(d.okButton->isEnabled());
    d.calcApproxButton->click();
    ASSERT_TRUE(d.okButton->isEnabled());
    d.okButton->click();
  }
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000));
  const QString log = logText();
  EXPECT_TRUE(log.contains(prompt ? QStringLiteral("prompting for artefact threshold ... ")
                                  : QStringLiteral("using automatic artefact thresholding. ")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("averaging condition \"128\":   GoodTrials = 0 of 1")))
      << log.toStdString();
  // An averaging that writes no average is a failed stage that says why, never "completed".
  EXPECT_TRUE(log.contains(QStringLiteral("condition \"128\" has no good trial: no average is "
                                          "written.")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("unable to continue")));
  EXPECT_FALSE(log.contains(QStringLiteral("ERP/ERF analysis completed.")));
  // The stages before it kept their files; the weights are those of the average reference.
  for (const char* f :
       {"test_r.SES.AEM.AR", "test_r.SES.AR.WE", "test_r.SES.AR.WE.TXT", "test_r.SES.APP.SES"})
    EXPECT_TRUE(fs::exists(study / f)) << f;
}

INSTANTIATE_TEST_SUITE_P(ThresholdPrompt, ErpFirstRunToTheAverage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& run) {
                           return run.param ? "ThroughTheDialog" : "Automatic";
                         });

} // namespace
