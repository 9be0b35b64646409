// The ocular correction dialog on sensor configurations written here: the channel combos from the
// configuration's EOG markings, an individual configuration beside the recording, an unreadable
// one, the calibration choices and the reply; and its offscreen picture.
#include "data/dataset.h"
#include "dialogs/qvornaocculardialog.h"
#include "parameterdialogtest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace {

using QVornaDialogs::QVornaOccularDialog;
using vornaTest::click;
namespace fs = std::filesystem;

// Name and EOG marking ("0": none) of each sensor, in file order.
using Sensors = std::vector<std::pair<const char*, const char*>>;

// The position in this list is the sensor index the tests expect back: HL is 2, HR is 3, Nose is
// 8. Inserting or reordering entries changes the expected numbers in most of the checks below, and
// the combo index used for Fz (0) and Cz (1).
const Sensors kMarked = {{"Fz", "0"},        {"Cz", "0"},        {"HL", "HEOG_L"},
                         {"HR", "HEOG_R"},   {"LVT", "LVEOG_T"}, {"LVB", "LVEOG_B"},
                         {"RVT", "RVEOG_T"}, {"RVB", "RVEOG_B"}, {"Nose", "REOGRef"}};

// Writes a tab-separated table, one row per sensor in list order, so a row's position becomes the
// sensor's index. The stream closes when the function returns, which puts the whole file on disk
// before a dialog opens it.
void writeConfig(const fs::path& path, const Sensors& sensors) {
  std::ofstream out(path);
  out << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  // Only serves to give the sensors different Theta angles: 10 for the first, 20 for the second,
  // up to 90 for the ninth in kMarked.
  int i = 0;
  for (const auto& [name, marking] : sensors)
    out << "EEG\t" << name << "\tYes\t1\t" << marking << '\t' << 10 * ++i << "\t45\t1\n";
}

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// The combos' current texts, in the dialog's channel order.
QStringList currentTexts(QVornaOccularDialog& d) {
  // A combo with no selection (index -1) contributes an empty string, so the list keeps one entry
  // per combo and can be compared position by position with kMarkedTexts.
  QStringList texts;
  for (QComboBox* combo : d.channelCombos())
    texts << combo->currentText();
  return texts;
}

// Gives each test a fresh main window, its own settings object and its own folder of
// configurations. The dialog belongs to the window, so several run() calls within one test reopen
// the same dialog object and see what earlier runs left in it.
class OcularDialog : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    // Opened at its form's size: no geometry left by an earlier test.
    QSettings geometry(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
    // Removes everything stored under this organisation and application name, not just the
    // geometry. The sync() after it writes the removal out before the dialog is first shown.
    geometry.clear();
    geometry.sync();
    // The folder carries the running test's name, so tests don't share files. Deleting it first
    // keeps a configuration written by an earlier run, such as s07.qvcfg, from being found beside
    // a recording.
    folder = vornaTest::scratchDir() / "oculardialog" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "SensorCfg");
    settings.sensorCfgFolder = qpath(folder / "SensorCfg");
    // The window only borrows this pointer to the fixture's member; TearDown() takes it back.
    window->applicationSettings = &settings;
    writeConfig(folder / "SensorCfg" / "eog.qvcfg", kMarked);
    Sensors plain = kMarked;
    // Entry 2 is HL. The sensor itself stays in the file, so the combos still list nine names and
    // HR keeps index 3; only the HEOG_L marking is gone.
    plain[2].second = "0"; // no left horizontal electrode
    writeConfig(folder / "SensorCfg" / "plain.qvcfg", plain);
    // Present in the folder but left out of the study's list below, so the dialog offers it only
    // in the test that appends the name.
    std::ofstream(folder / "SensorCfg" / "broken.qvcfg") << "not a configuration\n";
    // The order decides the combo rows: eog.qvcfg is 0 and is what a run starts with, plain.qvcfg
    // is 1. A name appended by a test lands at 2.
    def().SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("eog.qvcfg"),
                                                         QStringLiteral("plain.qvcfg")};
  }
  // Members are destroyed in reverse order of declaration, so settings goes before window.
  // Clearing the pointer here keeps the window from holding a dangling one while it is being
  // destroyed. The check covers a SetUp() that failed before the window existed.
  void TearDown() override {
    if (window)
      window->applicationSettings = nullptr;
  }
  QVornaData::QVornaDef& def() { return window->doc->studyDefinition; }
  QVornaOccularDialog& dialog() { return *window->occularDialog; }
  // A reference to the live reply, not a copy: the next run() may change what it shows. A test
  // that compares two runs has to copy the first result, as the ICA test does with its text.
  const OcularReply& handed() { return window->analysisThread.ocularSettings; }
  // Shows the dialog modally and lets the script act on it. The answerer must exist before
  // execForAnalysis(), which doesn't return until the dialog is closed, so a script has to end by
  // closing it with OK, Cancel, Escape or reject(). Returns false if the dialog came up not at all
  // or more than once, hence the ASSERT_TRUE around the calls.
  bool run(const std::function<void(QVornaOccularDialog&)>& script) {
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaOccularDialog"),
                                    [&](QWidget&) { script(dialog()); });
    dialog().execForAnalysis();
    return answer.answered == 1;
  }
  // A recording in the document, as the opening leaves it.
  void openRecording(const fs::path& recording) {
    // Only the path is filled in and no recording file is written; the tests need the path to look
    // for a configuration next to it. The object is handed to the document's list and not deleted
    // here.
    auto* ds = new vornaData::vornaDataSet();
    ds->filePath = vornaIo::vornaString(recording.string());
    window->doc->dataSets.append(ds);
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  ApplicationSettings settings;
  fs::path folder;
};

// Follows the order of channelCombos(): HEOG left and right, the four vertical sensors, the four
// radial ones, then the radial reference. The vertical names appear twice because kMarked has a
// single marking for each of these electrodes, which serves both sections.
const QStringList kMarkedTexts = {"HL",  "HR",  "LVT", "LVB", "RVT", "RVB",
                                  "LVT", "LVB", "RVT", "RVB", "Nose"};

TEST_F(OcularDialog, TheFirstListedConfigurationFillsTheElevenChannelCombos) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_EQ(d.ERPERF_CapCombo->count(), 2);
    EXPECT_EQ(d.ERPERF_CapCombo->currentText(), QStringLiteral("eog.qvcfg"));
    for (QComboBox* combo : d.channelCombos())
      EXPECT_EQ(combo->count(), 9) << combo->objectName().toStdString();
    EXPECT_EQ(currentTexts(d), kMarkedTexts);
    // A new study leaves the radial EOG off: its section, sensors and reference are greyed.
    EXPECT_FALSE(d.ERPERF_RadialGroup->isChecked());
    EXPECT_FALSE(d.ERPERF_REOGGroupLeft->isEnabled());
    EXPECT_FALSE(d.ERPERF_REOGRefEdit->isEnabled());
    click(d.okButton);
  }));
  EXPECT_FALSE(window->analysisThread.ocularCanceled);
  // The same eleven channels as kMarkedTexts, now as sensor indices: HL gives 2, HR gives 3, and 4
  // to 7 repeat for the radial section. The indices are filled in for the radial section too,
  // although reogStatus is false.
  const OcularReply& r = handed();
  EXPECT_EQ((std::vector<int>{r.lheog, r.rheog, r.lveogTop, r.lveogBottom, r.rveogTop,
                              r.rveogBottom, r.reogLeftTop, r.reogLeftBottom, r.reogRightTop,
                              r.reogRightBottom, r.reogRef}),
            (std::vector<int>{2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(r.doCorrection);
  EXPECT_TRUE(r.heogStatus && r.veogStatus && r.lveogStatus && r.rveogStatus);
  EXPECT_FALSE(r.reogStatus);
  EXPECT_TRUE(r.sensorCap.isEmpty());
}

TEST_F(OcularDialog, AnIndividualConfigurationBesideTheRecordingIsChosenWithItsMarkings) {
  Sensors own = kMarked;
  // Only the markings change places, not the names, so HL now carries HEOG_R and HR carries
  // HEOG_L. The left combo must therefore show HR (index 3) and the right one HL (index 2), which
  // tells this file apart from eog.qvcfg.
  std::swap(own[2].second, own[3].second); // left and right horizontal electrodes swapped
  writeConfig(folder / "s07.qvcfg", own);
  openRecording(folder / "s07.bdf");
  ASSERT_TRUE(run([this](QVornaOccularDialog& d) {
    // The two listed configurations plus the one that shares the recording's base name. Its entry
    // is marked with a leading @ and is selected without any action by the user.
    EXPECT_EQ(d.ERPERF_CapCombo->count(), 3);
    EXPECT_EQ(d.ERPERF_CapCombo->currentText(), QStringLiteral("@s07.qvcfg"));
    EXPECT_EQ(d.individualConfigPath, qpath(folder / "s07.qvcfg"));
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentText(), QStringLiteral("HR"));
    EXPECT_EQ(d.ERPERF_RHEOGEdit->currentText(), QStringLiteral("HL"));
    click(d.okButton);
  }));
  EXPECT_EQ(handed().lheog, 3);
  EXPECT_EQ(handed().rheog, 2);
}

TEST_F(OcularDialog, AConfigurationWithoutAMarkingLeavesItsComboEmptyAndHandsMinusOne) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Changing the selection makes the dialog read the file at once, so the combos can be checked
    // on the next line.
    d.ERPERF_CapCombo->setCurrentIndex(1); // plain.qvcfg
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentIndex(), -1);
    EXPECT_EQ(d.ERPERF_RHEOGEdit->currentText(), QStringLiteral("HR"));
    // OK takes an empty box only from a section that is off.
    d.ERPERF_HorizontalGroup->setChecked(false);
    click(d.okButton);
  }));
  EXPECT_EQ(handed().lheog, -1);
  EXPECT_EQ(handed().rheog, 3);
}

TEST_F(OcularDialog, AnUnreadableConfigurationIsReportedOnceAndTheCombosStay) {
  def().SENSORCONFIGURATIONS_ConfigurationFileNames << QStringLiteral("broken.qvcfg");
  // Set up before the dialog runs, because the message box appears from within the script. It
  // stays in place through the click on OK, so the count of one below also shows that OK doesn't
  // report the file again.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Row 2 is the appended broken.qvcfg. The failed read must leave the sensors of eog.qvcfg in
    // the combos, which is why OK still hands over index 2 for the left HEOG.
    d.ERPERF_CapCombo->setCurrentIndex(2);
    EXPECT_EQ(currentTexts(d), kMarkedTexts);
    EXPECT_TRUE(d.isVisible());
    click(d.okButton);
  }));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().startsWith(
      QStringLiteral("Failed to read sensor configuration:\n\n") +
      qpath(folder / "SensorCfg" / "broken.qvcfg") + QStringLiteral("\n")))
      << boxes.texts.front().toStdString();
  // Titled with the control whose choice was read.
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Ocular correction: sensor configuration")});
  // Still HL from eog.qvcfg, the last configuration that could be read.
  EXPECT_EQ(handed().lheog, 2);
}

TEST_F(OcularDialog, CalibrationChoicesAndConditionTextsComeBackAsShown) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Never set: the condition fields show nothing (the reply keeps the stored word).
    EXPECT_EQ(d.ERPERF_HEOGCalibTrialsCombo->text(), QString());
    EXPECT_EQ(d.ERPERF_REOGCalibTrialsCombo->text(), QString());
    EXPECT_TRUE(d.ERPERF_useExpDataCalib->isChecked());
    EXPECT_FALSE(d.groupBox_13->isEnabled());
    click(d.ERPERF_useCalibFromDatabase);
    {
      // The correction has no coefficients from the database: OK refuses and the dialog stays.
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      click(d.okButton);
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().contains("database")) << boxes.texts.front().toStdString();
      EXPECT_TRUE(d.isVisible());
    }
    // With the correction switched off, OK accepts the dialog although the database calibration is
    // still selected. That is also why both calibration flags checked below are false.
    click(d.ERPERF_occularDoNotCorrect);
    click(d.okButton);
  }));
  EXPECT_FALSE(handed().calibrateWithAllData);
  EXPECT_FALSE(handed().calibrateWithSpecificTrials);
  EXPECT_EQ(handed().heogVeogConditions, QStringLiteral("INVALID"));
  EXPECT_EQ(handed().reogCondition, QStringLiteral("INVALID"));
  EXPECT_TRUE(handed().reogRefStandard);
  EXPECT_FALSE(handed().reogRefSpecial);

  // Changing the study between runs makes the dialog take its values again instead of the choices
  // accepted before.
  def().ERPERF_OccularCalibrateWithSpecificTrialsStatus = true;
  def().ERPERF_OccularCalibrateHEOGVEOGConditions = QStringLiteral("91 92");
  def().ERPERF_OccularREOGRefSpecialStatus = true;
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_TRUE(d.ERPERF_useCalibTrials->isChecked());
    EXPECT_TRUE(d.groupBox_13->isEnabled());
    // Escape cancels the dialog, yet the reply is still filled with the study's values;
    // ocularCanceled is what tells the two outcomes apart.
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_TRUE(window->analysisThread.ocularCanceled);
  EXPECT_TRUE(handed().calibrateWithSpecificTrials);
  EXPECT_EQ(handed().heogVeogConditions, QStringLiteral("91 92"));
  EXPECT_TRUE(handed().reogRefSpecial);
  EXPECT_FALSE(handed().reogRefStandard);
}

TEST_F(OcularDialog, TheIcaPagesChangeNothingInTheReply) {
  // Flattens the reply into one comma-separated line of eleven indices, ten flags as 0 or 1, and
  // three texts, so that two runs can be compared at once. With kMarked it begins
  // 2,3,4,5,6,7,4,5,6,7,8. A field added to OcularReply is compared only if it is added here as
  // well.
  const auto asText = [](const OcularReply& r) {
    QStringList parts;
    for (int v : {r.lheog, r.rheog, r.lveogTop, r.lveogBottom, r.rveogTop, r.rveogBottom,
                  r.reogLeftTop, r.reogLeftBottom, r.reogRightTop, r.reogRightBottom, r.reogRef})
      parts << QString::number(v);
    for (bool b : {r.doCorrection, r.calibrateWithAllData, r.calibrateWithSpecificTrials,
                   r.heogStatus, r.veogStatus, r.lveogStatus, r.rveogStatus, r.reogStatus,
                   r.reogRefStandard, r.reogRefSpecial})
      parts << QString::number(b);
    return (parts << r.heogVeogConditions << r.reogCondition << r.sensorCap).join(',');
  };
  ASSERT_TRUE(run([](QVornaOccularDialog& d) { click(d.okButton); }));
  // Taken as text before the second run, which writes to the same reply object.
  const QString regression = asText(handed());
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Setting the index from code works even for a disabled entry, so the ICA page can be reached
    // here though a user can't choose it.
    d.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(1);
    EXPECT_EQ(d.algorithmStackedWidget->currentWidget(), d.icaCalcPage);
    click(d.ERPERF_eyeCorrICARejectTrialsManually);
    click(d.okButton);
  }));
  EXPECT_EQ(asText(handed()), regression);
}

// The correction is the regression: the ICA entries are there but greyed, say why, and neither
// the keyboard nor an earlier run leaves the dialog on one of them.
TEST_F(OcularDialog, IcaCannotBeChosenAndTheToolTipSaysTheCorrectionUsesRegression) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(2); // as a script might have left it
    click(d.okButton);
  }));
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    QComboBox* combo = d.ERPERF_eyeCorrAlgorithmCombo;
    EXPECT_EQ(combo->currentText(), QStringLiteral("multiple linear regression"));
    EXPECT_EQ(d.algorithmStackedWidget->currentWidget(), d.regressionPage);
    const QAbstractItemModel* model = combo->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);
    for (int row : {1, 2}) {
      EXPECT_FALSE(model->flags(model->index(row, 0)) & Qt::ItemIsEnabled) << row;
      const QString tip = model->data(model->index(row, 0), Qt::ToolTipRole).toString();
      EXPECT_TRUE(tip.contains(QStringLiteral("multiple linear regression"))) << row;
      EXPECT_TRUE(tip.contains(QStringLiteral("ICA"))) << row;
    }
    EXPECT_EQ(combo->toolTip(), model->data(model->index(1, 0), Qt::ToolTipRole).toString());
    combo->setFocus();
    // Down and End would each move the selection if a lower row were enabled. With rows 1 and 2
    // disabled, the index has to stay at 0.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(d.algorithmStackedWidget->currentWidget(), d.regressionPage);
    click(d.okButton);
  }));
}

TEST_F(OcularDialog, ComesUpAsTheStudySays) {
  // A reference into the document, so the assignments after the first run reach the same study
  // that the second run reads.
  QVornaData::QVornaDef& d = def();
  d.ERPERF_OccularDoCorrectionStatus = true;
  d.ERPERF_OccularDoNotCorrect = false;
  d.ERPERF_OccularHEOGStatus = true;
  // Crosswise to the markings, which would give HL on the left. The reply must then hold 3, the
  // index of HR.
  d.ERPERF_OccularLHEOG = "HR"; // the study's own choice outweighs the markings
  d.ERPERF_OccularRHEOG = "HL";
  d.ERPERF_OccularVEOGStatus = true;
  d.ERPERF_OccularLVEOGStatus = true;
  d.ERPERF_OccularRVEOGStatus = false;
  d.ERPERF_OccularLVEOGBottom = "NoSuchSensor"; // not in the list: the marking stays
  d.ERPERF_OccularREOGStatus = false;
  ASSERT_TRUE(run([](QVornaOccularDialog& dlg) {
    EXPECT_TRUE(dlg.ERPERF_occularDoCorrection->isChecked());
    EXPECT_TRUE(dlg.ERPERF_HorizontalGroup->isChecked());
    EXPECT_TRUE(dlg.ERPERF_LVEOGGroup->isChecked());
    EXPECT_FALSE(dlg.ERPERF_RVEOGGroup->isChecked());
    EXPECT_FALSE(dlg.ERPERF_RadialGroup->isChecked());
    EXPECT_EQ(dlg.ERPERF_LHEOGEdit->currentText(), QStringLiteral("HR"));
    EXPECT_EQ(dlg.ERPERF_RHEOGEdit->currentText(), QStringLiteral("HL"));
    EXPECT_EQ(dlg.ERPERF_LVEOGBottomEdit->currentText(), QStringLiteral("LVB"));
    click(dlg.okButton);
  }));
  EXPECT_EQ(handed().lheog, 3);
  EXPECT_FALSE(handed().rveogStatus);
  EXPECT_FALSE(handed().reogStatus);

  // A study that says "do not correct" comes up so.
  d.ERPERF_OccularDoCorrectionStatus = false;
  // The two flags are stored separately, so both have to be turned over to describe the opposite
  // choice.
  d.ERPERF_OccularDoNotCorrect = true;
  ASSERT_TRUE(run([](QVornaOccularDialog& dlg) {
    EXPECT_TRUE(dlg.ERPERF_occularDoNotCorrect->isChecked());
    click(dlg.okButton);
  }));
  EXPECT_FALSE(handed().doCorrection);
}

// The calibration condition fields show the study's codes, and nothing where the study has none
// ("INVALID"), greyed or not.
TEST_F(OcularDialog, CalibrationConditionFieldsShowTheCodesOrNothing) {
  // Inputs first, then the expected field texts. The third row has a code while specific trials
  // are off, and the second has them on without any code, so the shown text depends on the code
  // alone and not on the flag.
  const struct {
    const char* heogVeog;
    const char* reog;
    bool specificTrials;
    const char* shownHeogVeog;
    const char* shownReog;
  } cases[] = {{"INVALID", "INVALID", false, "", ""},
               {"INVALID", "INVALID", true, "", ""},
               {"11 12", "INVALID", false, "11 12", ""},
               {"INVALID", "7", true, "", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heogVeog + std::string(" / ") + c.reog);
    QVornaData::QVornaDef& d = def();
    d.ERPERF_OccularCalibrateHEOGVEOGConditions = QString::fromLatin1(c.heogVeog);
    d.ERPERF_OccularCalibrateREOGCondition = QString::fromLatin1(c.reog);
    d.ERPERF_OccularCalibrateWithAllDataStatus = !c.specificTrials;
    d.ERPERF_OccularCalibrateWithSpecificTrialsStatus = c.specificTrials;
    ASSERT_TRUE(run([&c](QVornaOccularDialog& dlg) {
      EXPECT_EQ(dlg.ERPERF_HEOGCalibTrialsCombo->text(), QString::fromLatin1(c.shownHeogVeog));
      EXPECT_EQ(dlg.ERPERF_REOGCalibTrialsCombo->text(), QString::fromLatin1(c.shownReog));
      // Leaves without OK, which would refuse the second case: specific trials without condition
      // codes.
      dlg.reject();
    }));
  }
}

TEST_F(OcularDialog, OkRefusesWhatTheCorrectionCannotRunWith) {
  struct Case {
    const char* what;
    std::function<void(QVornaOccularDialog&)> choose;
    const char* text; // part of the refusal
  };
  const Case cases[] = {
      {"a pair with an empty sensor",
       [](QVornaOccularDialog& d) { d.ERPERF_LVEOGBottomEdit->setCurrentIndex(-1); },
       "No sensor is chosen for: left VEOG below."},
      {"a configuration without the left HEOG sensor",
       [](QVornaOccularDialog& d) { d.ERPERF_CapCombo->setCurrentIndex(1); },
       "No sensor is chosen for: HEOG left."},
      {"the special radial reference without a sensor",
       [](QVornaOccularDialog& d) {
         // The section must be on for its reference to count. Clicking the label selects the
         // special reference, and only then is an empty sensor box a reason to refuse.
         d.ERPERF_RadialGroup->setChecked(true);
         click(d.ERPERF_REOGRefLabel);
         d.ERPERF_REOGRefEdit->setCurrentIndex(-1);
       },
       "No sensor is chosen for: REOG reference."},
      {"calibration trials without condition codes",
       [](QVornaOccularDialog& d) { click(d.ERPERF_useCalibTrials); },
       "need the codes of their conditions"},
      {"radial calibration trials without a condition code",
       [](QVornaOccularDialog& d) {
         d.ERPERF_RadialGroup->setChecked(true);
         click(d.ERPERF_useCalibTrials);
         // Fills in the HEOG and VEOG codes so that the check gets past them and the missing
         // radial code is the one reported.
         d.ERPERF_HEOGCalibTrialsCombo->setText("11 12");
       },
       "need the code of their condition"},
  };
  for (const Case& c : cases) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_TRUE(run([&](QVornaOccularDialog& d) {
      c.choose(d);
      click(d.okButton);
      EXPECT_TRUE(d.isVisible()) << c.what;
      // Ends the case without accepting it, so its choices aren't carried into the next case.
      click(d.cancelButton);
    }));
    // One box per case: the refusal names the problem once, and Cancel adds none.
    ASSERT_EQ(boxes.texts.size(), 1) << c.what;
    EXPECT_TRUE(boxes.texts.front().contains(c.text))
        << c.what << ": " << boxes.texts.front().toStdString();
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Ocular correction: OK")}) << c.what;
    EXPECT_TRUE(window->analysisThread.ocularCanceled) << c.what;
  }
  // An unticked section's empty boxes are nobody's business.
  vornaTest::BoxAnswers none(QMessageBox::Ok);
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_LVEOGBottomEdit->setCurrentIndex(-1);
    // Only the left vertical pair is switched off. The right pair and the horizontal section stay
    // on with their sensors chosen, so OK has nothing to refuse.
    d.ERPERF_LVEOGGroup->setChecked(false);
    click(d.okButton);
  }));
  EXPECT_TRUE(none.texts.isEmpty());
  EXPECT_FALSE(window->analysisThread.ocularCanceled);
  EXPECT_FALSE(handed().lveogStatus);
}

TEST_F(OcularDialog, ATickedRadialSectionIsUsableAndAnUntickedOneIsNotApplied) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_RadialGroup->setChecked(true);
    EXPECT_TRUE(d.ERPERF_REOGGroupLeft->isEnabled());
    EXPECT_TRUE(d.ERPERF_REOGLeftTopEdit->isEnabled());
    EXPECT_FALSE(d.ERPERF_REOGRefEdit->isEnabled()); // the standard reference needs no sensor
    click(d.ERPERF_REOGRefLabel);
    EXPECT_TRUE(d.ERPERF_REOGRefEdit->isEnabled());
    d.ERPERF_REOGLeftTopEdit->setCurrentIndex(0); // Fz
    click(d.okButton);
  }));
  EXPECT_TRUE(handed().reogStatus);
  EXPECT_TRUE(handed().reogRefSpecial);
  EXPECT_EQ(handed().reogLeftTop, 0);
  // The radial section is still ticked from the accepted run before, so unticking it here is a
  // real change.
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_RadialGroup->setChecked(false);
    EXPECT_FALSE(d.ERPERF_REOGLeftTopEdit->isEnabled());
    click(d.okButton);
  }));
  EXPECT_FALSE(handed().reogStatus);
}

TEST_F(OcularDialog, ChoicesAreKeptOnRetryUntilTheStudyChanges) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_LHEOGEdit->setCurrentIndex(1); // Cz
    d.ERPERF_VerticalGroup->setChecked(false);
    click(d.ERPERF_useCalibTrials);
    d.ERPERF_HEOGCalibTrialsCombo->setText("21 22");
    click(d.okButton);
  }));
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentText(), QStringLiteral("Cz"));
    EXPECT_FALSE(d.ERPERF_VerticalGroup->isChecked());
    EXPECT_TRUE(d.ERPERF_useCalibTrials->isChecked());
    EXPECT_EQ(d.ERPERF_HEOGCalibTrialsCombo->text(), QStringLiteral("21 22"));
    click(d.okButton);
  }));
  EXPECT_EQ(handed().lheog, 1);
  EXPECT_FALSE(handed().veogStatus);
  // A cancelled run keeps the accepted choices too; a changed study brings its own.
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Picks Fz and then cancels, so this choice must not show up in the next run.
    d.ERPERF_LHEOGEdit->setCurrentIndex(0);
    click(d.cancelButton);
  }));
  // One changed study field is enough to drop all the accepted choices: the left HEOG goes from Cz
  // back to HL and the vertical section is ticked again, though neither was touched in the study.
  def().ERPERF_OccularCalibrateHEOGVEOGConditions = QStringLiteral("31");
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentText(), QStringLiteral("HL"));
    EXPECT_TRUE(d.ERPERF_VerticalGroup->isChecked());
    EXPECT_EQ(d.ERPERF_HEOGCalibTrialsCombo->text(), QStringLiteral("31"));
    click(d.cancelButton);
  }));
}

TEST_F(OcularDialog, TheCombosListTheRecordingsOwnSensors) {
  // The document holds the recording's sensors, some under its own names (LEOG, REOG took the
  // places of the configuration's HL and HR, whose markings moved with them).
  openRecording(folder / "s09.bdf");
  vornaData::vornaSensorConfig& held = window->doc->sensorConfig;
  // Seven sensors in recording order, one fewer before LVT than in the configuration, where HL and
  // HR follow both Fz and Cz. LVT is therefore 3 here but 4 in eog.qvcfg, which shows whose rows
  // the reply counts.
  for (const char* name : {"Fz", "LEOG", "REOG", "LVT", "LVB", "RVT", "RVB"}) {
    held.SensorNames.emplace_back(QString::fromLatin1(name));
    held.SensorTypes.emplace_back(QStringLiteral("EEG"));
  }
  // Kept equal to the number of names added above; the names, the types and this count describe
  // the same sensors.
  held.NSensors = 7;
  held.HEOG_L_Index = 1;
  held.HEOG_R_Index = 2;
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_EQ(d.ERPERF_LHEOGEdit->count(), 7);
    EXPECT_EQ(d.ERPERF_LHEOGEdit->itemText(1), QStringLiteral("LEOG"));
    // Marked by the configuration where it names them, by the document otherwise.
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentText(), QStringLiteral("LEOG"));
    EXPECT_EQ(d.ERPERF_RHEOGEdit->currentText(), QStringLiteral("REOG"));
    EXPECT_EQ(d.ERPERF_LVEOGTopEdit->currentText(), QStringLiteral("LVT"));
    EXPECT_EQ(d.ERPERF_REOGRefEdit->currentIndex(), -1); // Nose is not recorded
    click(d.okButton);
  }));
  // Indices are rows of the recording's epochs.
  EXPECT_EQ(handed().lheog, 1);
  EXPECT_EQ(handed().rheog, 2);
  EXPECT_EQ(handed().lveogTop, 3);
}

// The components tab as a user first sees it for a recording with its own configuration.
TEST_F(OcularDialog, Screenshot) {
  writeConfig(folder / "s07.qvcfg", kMarked);
  openRecording(folder / "s07.bdf");
  QImage picture;
  int needed = 0;
  // The picture and the size hint are taken while the dialog is on show and stored in the test's
  // variables, which outlive the script because run() returns only after the dialog has closed.
  ASSERT_TRUE(run([&picture, &needed](QVornaOccularDialog& d) {
    picture = d.grab().toImage();
    needed = d.sizeHint().height();
    click(d.okButton);
  }));
  const fs::path out =
      vornaTest::buildDir() / VORNA_TEST_OUTPUT_REL / "screenshots" / "ocular_dialog.png";
  // Saving an image doesn't create missing folders, so without this line the save would fail in a
  // fresh build directory.
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(picture.save(qpath(out)));
  // The form's width, as tall as its rows need (less than the form file's 729).
  EXPECT_EQ(picture.size(), QSize(634, needed) * picture.devicePixelRatio());
  EXPECT_LT(needed, 729);
  // Not one flat colour: the form's texts and frames are drawn.
  QSet<QRgb> colours;
  // Looks at every third pixel in both directions, about a ninth of the image, which is enough to
  // find more than ten colours.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 10);
}

} // namespace
