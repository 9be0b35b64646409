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

#include <filesystem>
#include <fstream>

namespace {

using QVornaDialogs::QVornaOccularDialog;
using vornaTest::click;
namespace fs = std::filesystem;

// Name and EOG marking ("0": none) of each sensor, in file order.
using Sensors = std::vector<std::pair<const char*, const char*>>;

const Sensors kMarked = {{"Fz", "0"},        {"Cz", "0"},        {"HL", "HEOG_L"},
                         {"HR", "HEOG_R"},   {"LVT", "LVEOG_T"}, {"LVB", "LVEOG_B"},
                         {"RVT", "RVEOG_T"}, {"RVB", "RVEOG_B"}, {"Nose", "REOGRef"}};

void writeConfig(const fs::path& path, const Sensors& sensors) {
  std::ofstream out(path);
  out << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  int i = 0;
  for (const auto& [name, marking] : sensors)
    out << "EEG\t" << name << "\tYes\t1\t" << marking << '\t' << 10 * ++i << "\t45\t1\n";
}

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// The combos' current texts, in the dialog's channel order.
QStringList currentTexts(QVornaOccularDialog& d) {
  QStringList texts;
  for (QComboBox* combo : d.channelCombos())
    texts << combo->currentText();
  return texts;
}

class OcularDialog : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    // Opened at its form's size: no geometry left by an earlier test.
    QSettings geometry(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
    geometry.clear();
    geometry.sync();
    folder = vornaTest::scratchDir() / "oculardialog" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "SensorCfg");
    settings.sensorCfgFolder = qpath(folder / "SensorCfg");
    window->applicationSettings = &settings;
    writeConfig(folder / "SensorCfg" / "eog.qvcfg", kMarked);
    Sensors plain = kMarked;
    plain[2].second = "0"; // no left horizontal electrode
    writeConfig(folder / "SensorCfg" / "plain.qvcfg", plain);
    std::ofstream(folder / "SensorCfg" / "broken.qvcfg") << "not a configuration\n";
    def().SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("eog.qvcfg"),
                                                         QStringLiteral("plain.qvcfg")};
  }
  void TearDown() override {
    if (window)
      window->applicationSettings = nullptr;
  }
  QVornaData::QVornaDef& def() { return window->doc->studyDefinition; }
  QVornaOccularDialog& dialog() { return *window->occularDialog; }
  const OcularReply& handed() { return window->analysisThread.ocularSettings; }
  bool run(const std::function<void(QVornaOccularDialog&)>& script) {
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaOccularDialog"),
                                    [&](QWidget&) { script(dialog()); });
    dialog().execForAnalysis();
    return answer.answered == 1;
  }
  // A recording in the document, as the opening leaves it.
  void openRecording(const fs::path& recording) {
    auto* ds = new vornaData::vornaDataSet();
    ds->filePath = vornaIo::vornaString(recording.string());
    window->doc->dataSets.append(ds);
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  ApplicationSettings settings;
  fs::path folder;
};

const QStringList kMarkedTexts = {"HL",  "HR",  "LVT", "LVB", "RVT", "RVB",
                                  "LVT", "LVB", "RVT", "RVB", "Nose"};

TEST_F(OcularDialog, TheFirstListedConfigurationFillsTheElevenChannelCombos) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_EQ(d.ERPERF_CapCombo->count(), 2);
    EXPECT_EQ(d.ERPERF_CapCombo->currentText(), QStringLiteral("eog.qvcfg"));
    for (QComboBox* combo : d.channelCombos())
      EXPECT_EQ(combo->count(), 9) << combo->objectName().toStdString();
    EXPECT_EQ(currentTexts(d), kMarkedTexts);
    // The radial channels and their reference show the markings; nobody can change them.
    EXPECT_FALSE(d.ERPERF_REOGGroupLeft->isEnabled());
    EXPECT_FALSE(d.ERPERF_REOGRefEdit->isEnabled());
    click(d.okButton);
  }));
  EXPECT_FALSE(window->analysisThread.ocularCanceled);
  const OcularReply& r = handed();
  EXPECT_EQ((std::vector<int>{r.lheog, r.rheog, r.lveogTop, r.lveogBottom, r.rveogTop,
                              r.rveogBottom, r.reogLeftTop, r.reogLeftBottom, r.reogRightTop,
                              r.reogRightBottom, r.reogRef}),
            (std::vector<int>{2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(r.doCorrection);
  EXPECT_TRUE(r.heogStatus && r.veogStatus && r.lveogStatus && r.rveogStatus && r.reogStatus);
  EXPECT_TRUE(r.sensorCap.isEmpty());
}

TEST_F(OcularDialog, AnIndividualConfigurationBesideTheRecordingIsChosenWithItsMarkings) {
  Sensors own = kMarked;
  std::swap(own[2].second, own[3].second); // left and right horizontal electrodes swapped
  writeConfig(folder / "s07.qvcfg", own);
  openRecording(folder / "s07.bdf");
  ASSERT_TRUE(run([this](QVornaOccularDialog& d) {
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
    d.ERPERF_CapCombo->setCurrentIndex(1); // plain.qvcfg
    EXPECT_EQ(d.ERPERF_LHEOGEdit->currentIndex(), -1);
    EXPECT_EQ(d.ERPERF_RHEOGEdit->currentText(), QStringLiteral("HR"));
    click(d.okButton);
  }));
  EXPECT_EQ(handed().lheog, -1);
  EXPECT_EQ(handed().rheog, 3);
}

TEST_F(OcularDialog, AnUnreadableConfigurationIsReportedOnceAndTheCombosStay) {
  def().SENSORCONFIGURATIONS_ConfigurationFileNames << QStringLiteral("broken.qvcfg");
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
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
  EXPECT_EQ(handed().lheog, 2);
}

TEST_F(OcularDialog, CalibrationChoicesAndConditionTextsComeBackAsShown) {
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    // Never set: the condition texts show the stored word itself.
    EXPECT_EQ(d.ERPERF_HEOGCalibTrialsCombo->text(), QStringLiteral("INVALID"));
    EXPECT_EQ(d.ERPERF_REOGCalibTrialsCombo->text(), QStringLiteral("INVALID"));
    EXPECT_TRUE(d.ERPERF_useExpDataCalib->isChecked());
    EXPECT_FALSE(d.groupBox_13->isEnabled());
    click(d.ERPERF_useCalibFromDatabase);
    click(d.okButton);
  }));
  EXPECT_FALSE(handed().calibrateWithAllData);
  EXPECT_FALSE(handed().calibrateWithSpecificTrials);
  EXPECT_EQ(handed().heogVeogConditions, QStringLiteral("INVALID"));
  EXPECT_EQ(handed().reogCondition, QStringLiteral("INVALID"));
  EXPECT_TRUE(handed().reogRefStandard);
  EXPECT_FALSE(handed().reogRefSpecial);

  def().ERPERF_OccularCalibrateWithSpecificTrialsStatus = true;
  def().ERPERF_OccularCalibrateHEOGVEOGConditions = QStringLiteral("91 92");
  def().ERPERF_OccularREOGRefSpecialStatus = true;
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    EXPECT_TRUE(d.ERPERF_useCalibTrials->isChecked());
    EXPECT_TRUE(d.groupBox_13->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_TRUE(window->analysisThread.ocularCanceled);
  EXPECT_TRUE(handed().calibrateWithSpecificTrials);
  EXPECT_EQ(handed().heogVeogConditions, QStringLiteral("91 92"));
  EXPECT_TRUE(handed().reogRefSpecial);
  EXPECT_FALSE(handed().reogRefStandard);
}

TEST_F(OcularDialog, TheIcaPagesChangeNothingInTheReply) {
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
  const QString regression = asText(handed());
  ASSERT_TRUE(run([](QVornaOccularDialog& d) {
    d.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(1);
    EXPECT_EQ(d.algorithmStackedWidget->currentWidget(), d.icaCalcPage);
    click(d.ERPERF_eyeCorrICARejectTrialsManually);
    click(d.okButton);
  }));
  EXPECT_EQ(asText(handed()), regression);
}

// The components tab as a user first sees it for a recording with its own configuration.
TEST_F(OcularDialog, Screenshot) {
  writeConfig(folder / "s07.qvcfg", kMarked);
  openRecording(folder / "s07.bdf");
  QImage picture;
  ASSERT_TRUE(run([&picture](QVornaOccularDialog& d) {
    picture = d.grab().toImage();
    click(d.okButton);
  }));
  const fs::path out = fs::path(VORNA_TEST_OUTPUT_DIR) / "screenshots" / "ocular_dialog.png";
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(picture.save(qpath(out)));
  EXPECT_EQ(picture.size(), QSize(634, 729) * picture.devicePixelRatio());
  // Not one flat colour: the form's texts and frames are drawn.
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 10);
}

} // namespace
