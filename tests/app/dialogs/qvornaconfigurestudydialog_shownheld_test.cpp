// What Configure study shows after OK is what the study holds, over every setting its pages
// write, in three studies: one with a value of its own everywhere (the round-trip fixture), one
// with the defaults, and one that holds nothing usable ("INVALID" texts, zeros, both choices of
// a pair off) while every other source a page fills from is there: an open recording read with a
// sensor configuration of the study's list that marks its EOG channels. Each is opened and
// accepted without an edit, opened again after a restart (the recording gone), and opened,
// edited and accepted: every time, the pages read back as the dialog reads them for OK hold what
// the file holds, as the analyses take it. The average view's settings are left out: their pages
// show the 3D view, not the study, and OK writes them only where they were edited.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "study/qvornadeffieldtable.h"
#include "studyshownheld.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using QVornaData::QVornaDef;
using QVornaData::QVornaDefFieldEntry;
using QVornaDialogs::QVornaConfigureStudyDialog;
using namespace studyShownHeld;

class StudyShownIsHeld : public ::testing::TestWithParam<ShownHeldStudy> {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    nets = QDir(folder.path()).filePath(QStringLiteral("SensorCfg"));
    ASSERT_TRUE(QDir().mkpath(nets));
    // The round-trip study's net, which names the EOG sensors itself, and the recording's, listed
    // second, which marks the EOG channels EXG3 to EXG8.
    ASSERT_NO_FATAL_FAILURE(writeShownHeldNets(nets));
    settings.sensorCfgFolder = nets;
    ASSERT_NO_FATAL_FAILURE(writeStudy());
    original = shownHeldBytes(path());
  }
  void TearDown() override {
    if (window) {
      if (window->configureStudyDialog)
        window->configureStudyDialog->hide();
      window->applicationSettings = previous;
    }
  }
  QString path() const { return QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini")); }

  void writeStudy() { writeShownHeldStudy(GetParam(), path()); }

  // A main window started anew on the study.
  void restart() {
    if (window)
      window->applicationSettings = previous;
    window = vornaTest::mainWindow();
    previous = window->applicationSettings;
    window->applicationSettings = &settings;
    vornaTest::BoxAnswers create(QMessageBox::Ok);
    ASSERT_TRUE(window->selectStudyFolder(folder.path()));
  }
  // A recording of 8 channels open in the window, read with the study's "eognet.qvcfg".
  void openRecording() { openShownHeldRecording(*window->doc); }
  // Configure study as its command opens it.
  QVornaConfigureStudyDialog& open() {
    window->OnConfigureStudy();
    EXPECT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible());
    return *window->configureStudyDialog;
  }

  void ok(QVornaConfigureStudyDialog& dialog) {
    dialog.buttonOk->click();
    EXPECT_FALSE(dialog.isVisible()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  }

  vornaTest::ScopedMemoryStore secrets;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QTemporaryDir folder;
  QString nets;
  ApplicationSettings settings;
  ApplicationSettings* previous = nullptr;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QByteArray original;
};

TEST_P(StudyShownIsHeld, AfterOkEditedOrNotThePagesShowWhatTheStudyHolds) {
  {
    SCOPED_TRACE("opened with the recording, OK without an edit");
    ASSERT_NO_FATAL_FAILURE(restart());
    openRecording();
    QVornaConfigureStudyDialog& dialog = open();
    ok(dialog);
    const QStringList differ = shownHeldPagesAgainstFile(dialog, path());
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " settings:\n"
                                  << differ.join(QLatin1Char('\n')).toStdString();
  }
  {
    SCOPED_TRACE("after a restart, without the recording; OK without an edit keeps the bytes");
    ASSERT_NO_FATAL_FAILURE(restart());
    QVornaConfigureStudyDialog& dialog = open();
    QStringList differ = shownHeldPagesAgainstFile(dialog, path());
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QByteArray saved = shownHeldBytes(path());
    ok(dialog);
    EXPECT_EQ(shownHeldBytes(path()), saved);
    differ = shownHeldPagesAgainstFile(dialog, path());
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
  }
  {
    // In the same window: the dialog shows the study anew, not what the last opening left.
    SCOPED_TRACE("the study as it was, the recording opened, edited, OK");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(original);
    file.close();
    openRecording();
    QVornaConfigureStudyDialog& dialog = open();
    dialog.ECGChannelLabelEdit->setText(dialog.ECGChannelLabelEdit->text() + QStringLiteral("x"));
    dialog.ERPERF_avgSaveAppCheck->click();
    // Another left HEOG sensor; a default study lists no configuration of the recording.
    QComboBox* left = dialog.ERPERF_LHEOGEdit;
    ASSERT_TRUE(left->count() > 1 || GetParam() == ShownHeldStudy::Defaults);
    if (left->count() > 1)
      left->setCurrentIndex((left->currentIndex() + 1) % left->count());
    ok(dialog);
    const QVornaDef held = readShownHeldStudy(path());
    EXPECT_EQ(held.ECG_ChannelName, dialog.ECGChannelLabelEdit->text());
    EXPECT_EQ(held.ERPERF_AvgSaveAppStatus, dialog.ERPERF_avgSaveAppCheck->isChecked());
    if (left->count() > 1) {
      EXPECT_EQ(held.ERPERF_OccularLHEOG, left->currentText());
    }
    const QStringList differ = shownHeldPagesAgainstFile(dialog, path());
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ThreeStudies, StudyShownIsHeld,
                         ::testing::Values(ShownHeldStudy::OwnValues, ShownHeldStudy::Defaults,
                                           ShownHeldStudy::NothingUsable),
                         [](const ::testing::TestParamInfo<ShownHeldStudy>& held) {
                           switch (held.param) {
                           case ShownHeldStudy::OwnValues:
                             return std::string("OwnValues");
                           case ShownHeldStudy::Defaults:
                             return std::string("Defaults");
                           case ShownHeldStudy::NothingUsable:
                             return std::string("NothingUsable");
                           }
                           return std::string();
                         });

// A main window whose sensor folder holds one net, "eognet.qvcfg", and a document of its own.
class StudyShownIsHeldNet : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir().mkpath(nets));
    settings.sensorCfgFolder = nets;
    previous = window->applicationSettings;
    window->applicationSettings = &settings;
  }
  void TearDown() override { window->applicationSettings = previous; }
  void writeNet(const std::vector<std::pair<const char*, const char*>>& sensors) {
    ASSERT_NO_FATAL_FAILURE(
        writeShownHeldNet(QDir(nets).filePath(QStringLiteral("eognet.qvcfg")), sensors));
  }
  QString studyFile() const {
    return QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  }

  vornaTest::ScopedMemoryStore secrets;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  QTemporaryDir folder;
  const QString nets = QDir(folder.path()).filePath(QStringLiteral("SensorCfg"));
  ApplicationSettings settings;
  ApplicationSettings* previous = nullptr;
  QVornaMainWindow::QVornaDoc doc;
};

// The net the page starts on, named by the study or the one the open recording was read with,
// offers its sensors and the EOG channels it marks also when it is the list's first entry (which
// became current as the list was filled), and OK stores them.
TEST_F(StudyShownIsHeldNet, TheFirstEntryOfTheListOffersItsSensorsToo) {
  ASSERT_NO_FATAL_FAILURE(writeNet({{"Fz", "0"}, {"EXG3", "HEOG_L"}, {"EXG4", "HEOG_R"}}));
  auto* set = new vornaData::vornaDataSet();
  set->channelCount = 3;
  doc.dataSets.append(set);
  doc.sensorConfig.SourceFileName = vornaIo::vornaString(QStringLiteral("eognet.qvcfg"));
  doc.sensorConfig.SensorNames = {vornaIo::vornaString(QStringLiteral("Fz"))};
  for (const char* cap : {"eognet.qvcfg", "INVALID"}) {
    SCOPED_TRACE(cap);
    QVornaDef study(studyFile());
    study.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("eognet.qvcfg")};
    study.ERPERF_OccularSensorCap = QString::fromLatin1(cap);
    // The boxes of a section that is off keep the study's sensors.
    study.ERPERF_OccularHEOGStatus = true;
    QVornaConfigureStudyDialog dialog(window.get());
    dialog.links.doc = &doc;
    dialog.setDefinition(folder.path(), study);
    EXPECT_EQ(dialog.ERPERF_CapCombo->currentText(), QStringLiteral("eognet.qvcfg"));
    EXPECT_EQ(dialog.ERPERF_LHEOGEdit->count(), 3);
    EXPECT_EQ(dialog.ERPERF_LHEOGEdit->currentText(), QStringLiteral("EXG3"));
    EXPECT_EQ(dialog.ERPERF_RHEOGEdit->currentText(), QStringLiteral("EXG4"));
    ASSERT_TRUE(dialog.applyToDefinition());
    const QVornaDef held = readShownHeldStudy(study.filePath);
    EXPECT_EQ(held.ERPERF_OccularSensorCap, QStringLiteral("eognet.qvcfg"));
    EXPECT_EQ(held.ERPERF_OccularLHEOG, QStringLiteral("EXG3"));
    EXPECT_EQ(held.ERPERF_OccularRHEOG, QStringLiteral("EXG4"));
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

// The EOG boxes offer the chosen net's sensors: a stored label the net holds is chosen by its
// text (case matters), another keeps the sensor the net marks. A study whose nets none fits
// leaves the boxes empty, never with the sensors an earlier study's net left in them, and OK then
// keeps the labels that study holds.
TEST_F(StudyShownIsHeldNet, TheBoxesOfferOnlyTheChosenNetsSensors) {
  ASSERT_NO_FATAL_FAILURE(writeNet({{"E1", "HEOG_L"}, {"E2", "0"}, {"E3", "HEOG_R"}}));
  QVornaConfigureStudyDialog dialog(window.get());
  dialog.links.doc = &doc;
  const QString file = studyFile();

  QVornaDef study(file);
  study.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("eognet.qvcfg")};
  study.ERPERF_OccularSensorCap = QStringLiteral("eognet.qvcfg");
  study.ERPERF_OccularLHEOG = QStringLiteral("E2");
  study.ERPERF_OccularRHEOG = QStringLiteral("e2");
  study.ERPERF_OccularHEOGStatus = true;
  dialog.setDefinition(folder.path(), study);
  EXPECT_EQ(dialog.ERPERF_LHEOGEdit->count(), 3);
  EXPECT_EQ(dialog.ERPERF_LHEOGEdit->currentText(), QStringLiteral("E2"));
  EXPECT_EQ(dialog.ERPERF_RHEOGEdit->currentText(), QStringLiteral("E3"));

  QVornaDef other(file);
  other.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("missing.qvcfg")};
  other.ERPERF_OccularLHEOG = QStringLiteral("HL");
  dialog.setDefinition(folder.path(), other);
  EXPECT_EQ(dialog.ERPERF_CapCombo->currentIndex(), -1);
  for (const QComboBox* box : {dialog.ERPERF_LHEOGEdit, dialog.ERPERF_RHEOGEdit,
                               dialog.ERPERF_LVEOGTopEdit, dialog.ERPERF_REOGRefEdit}) {
    EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
    EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
  }
  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaDef held = readShownHeldStudy(file);
  EXPECT_EQ(held.ERPERF_OccularLHEOG, QStringLiteral("HL"));
  EXPECT_EQ(held.ERPERF_OccularRHEOG, QStringLiteral("INVALID"));
}

} // namespace

namespace {

// What the document holds as the ocular page fills from it.
enum class OcularState { NothingOpen, AnAverage, ARecordingANetFits, ARecordingNoNetFits };
// How the study names its sensor configuration and EOG sensors.
enum class OcularForm { CapAndSensors, Invalid, Empty };

// The ocular tab over what is open and how the study names its net: OK without an edit is never
// refused for a box the page cannot fill, and stores only a net that fits the recording the page
// was filled from (else what the study holds), with the sensors of the sections that are on;
// afterwards the pages show what the file holds. A first entry of the list that merely holds the
// recording's channel count in its name ("1" in EGI_HC1_257) is never taken.
TEST_F(StudyShownIsHeldNet, OkKeepsWhatTheStudyHoldsUnlessARecordingsNetFillsThePage) {
  ASSERT_NO_FATAL_FAILURE(writeNet({{"Fz", "0"},
                                    {"EXG3", "HEOG_L"},
                                    {"EXG4", "HEOG_R"},
                                    {"EXG5", "LVEOG_T"},
                                    {"EXG6", "LVEOG_B"},
                                    {"EXG7", "RVEOG_T"},
                                    {"EXG8", "RVEOG_B"}}));
  ASSERT_NO_FATAL_FAILURE(writeShownHeldNet(
      QDir(nets).filePath(QStringLiteral("EGI_HC1_257.qvcfg")),
      {{"E1", "HEOG_L"}, {"E2", "HEOG_R"}, {"E3", "LVEOG_T"}, {"E4", "LVEOG_B"}}));
  const QStringList netLabels{"Fz", "EXG3", "EXG4", "EXG5", "EXG6", "EXG7", "EXG8", "Status"};

  const auto makeDoc = [&](OcularState state) {
    auto made = std::make_unique<QVornaMainWindow::QVornaDoc>();
    if (state == OcularState::NothingOpen)
      return made;
    auto* set = new vornaData::vornaDataSet();
    made->dataSets.append(set);
    const auto read = [&](const QStringList& labels, int channels, const char* net) {
      for (const QString& l : labels)
        set->signalList.SignalNames.emplace_back(l);
      set->channelCount = channels;
      made->sensorConfig.SourceFileName = vornaIo::vornaString(QString::fromLatin1(net));
      made->sensorConfig.SensorNames = {vornaIo::vornaString(QStringLiteral("Fz"))};
    };
    switch (state) {
    case OcularState::AnAverage:
      // Its own configuration beside it, of the sensors the average kept.
      set->fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
      read(QStringList{"Fz", "EXG3", "EXG4"}, 3, "s01.SES.at1.ar.qvcfg");
      break;
    case OcularState::ARecordingANetFits:
      read(netLabels, 7, "eognet.qvcfg");
      break;
    case OcularState::ARecordingNoNetFits:
      // A marker run's BDF: one channel and the status channel, read with the first entry that
      // holds its channel count.
      read(QStringList{"EXG1", "Status"}, 1, "EGI_HC1_257.qvcfg");
      break;
    case OcularState::NothingOpen:
      break;
    }
    return made;
  };
  const auto makeStudy = [&](OcularForm form) {
    QVornaDef study(studyFile());
    study.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("EGI_HC1_257.qvcfg"),
                                                         QStringLiteral("eognet.qvcfg")};
    study.ERPERF_OccularPromptForSettingsStatus = false;
    study.ERPERF_OccularUseTheSettingsStatus = true;
    study.ERPERF_OccularDoCorrectionStatus = true;
    study.ERPERF_OccularDoNotCorrect = false;
    study.ERPERF_OccularHEOGStatus = true;
    study.ERPERF_OccularVEOGStatus = true;
    study.ERPERF_OccularLVEOGStatus = true;
    study.ERPERF_OccularRVEOGStatus = false;
    study.ERPERF_OccularREOGStatus = false;
    study.ERPERF_OccularCalibrateWithAllDataStatus = true;
    const QString unset = form == OcularForm::Empty ? QString() : QStringLiteral("INVALID");
    for (QString* text : {&study.ERPERF_OccularSensorCap, &study.ERPERF_OccularLHEOG,
                          &study.ERPERF_OccularRHEOG, &study.ERPERF_OccularLVEOGTop,
                          &study.ERPERF_OccularLVEOGBottom, &study.ERPERF_OccularRVEOGTop,
                          &study.ERPERF_OccularRVEOGBottom, &study.ERPERF_OccularREOGLeftTop,
                          &study.ERPERF_OccularREOGLeftBottom, &study.ERPERF_OccularREOGRightTop,
                          &study.ERPERF_OccularREOGRightBottom, &study.ERPERF_OccularREOGRef})
      *text = unset;
    if (form == OcularForm::CapAndSensors) {
      study.ERPERF_OccularSensorCap = QStringLiteral("eognet.qvcfg");
      study.ERPERF_OccularLHEOG = QStringLiteral("EXG3");
      study.ERPERF_OccularRHEOG = QStringLiteral("EXG4");
      study.ERPERF_OccularLVEOGTop = QStringLiteral("EXG5");
      study.ERPERF_OccularLVEOGBottom = QStringLiteral("EXG6");
    }
    bool failed = false;
    study.saveAll(&failed, study.filePath);
    EXPECT_FALSE(failed);
    return study;
  };
  const auto names = [](const QVornaDef& d) {
    const auto labels = QVornaOcular::studyLabels(d);
    return QStringList{d.ERPERF_OccularSensorCap} + QStringList(labels.begin(), labels.end());
  };

  const struct {
    OcularState state;
    OcularForm form;
    // What OK stores where a net fills the page: the cap and the sensors of the ticked sections
    // (HEOG, left VEOG); the right eye and the radial boxes keep what the study holds.
    bool filledByTheRecording;
  } cases[] = {
      {OcularState::NothingOpen, OcularForm::CapAndSensors, false},
      {OcularState::NothingOpen, OcularForm::Invalid, false},
      {OcularState::NothingOpen, OcularForm::Empty, false},
      {OcularState::AnAverage, OcularForm::CapAndSensors, false},
      {OcularState::AnAverage, OcularForm::Invalid, false},
      {OcularState::AnAverage, OcularForm::Empty, false},
      {OcularState::ARecordingANetFits, OcularForm::CapAndSensors, false},
      {OcularState::ARecordingANetFits, OcularForm::Invalid, true},
      {OcularState::ARecordingANetFits, OcularForm::Empty, true},
      {OcularState::ARecordingNoNetFits, OcularForm::CapAndSensors, false},
      {OcularState::ARecordingNoNetFits, OcularForm::Invalid, false},
      {OcularState::ARecordingNoNetFits, OcularForm::Empty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state) << ", form " << int(c.form));
    const QVornaDef study = makeStudy(c.form);
    const std::unique_ptr<QVornaMainWindow::QVornaDoc> open = makeDoc(c.state);
    QVornaConfigureStudyDialog dialog(window.get());
    dialog.links.doc = open.get();
    dialog.setDefinition(folder.path(), study);
    // A box that shows no sensor names the one the study holds, which OK keeps.
    const auto held = QVornaOcular::studyLabels(study);
    const QComboBox* const eog[] = {
        dialog.ERPERF_LHEOGEdit,        dialog.ERPERF_RHEOGEdit,
        dialog.ERPERF_LVEOGTopEdit,     dialog.ERPERF_LVEOGBottomEdit,
        dialog.ERPERF_RVEOGTopEdit,     dialog.ERPERF_RVEOGBottomEdit,
        dialog.ERPERF_REOGLeftTopEdit,  dialog.ERPERF_REOGLeftBottomEdit,
        dialog.ERPERF_REOGRightTopEdit, dialog.ERPERF_REOGRightBottomEdit,
        dialog.ERPERF_REOGRefEdit};
    for (std::size_t i = 0; i < std::size(eog); ++i) {
      if (eog[i]->currentIndex() >= 0)
        continue;
      EXPECT_EQ(eog[i]->placeholderText(),
                held[i] == QLatin1String("INVALID") ? QString() : held[i])
          << eog[i]->objectName().toStdString();
    }
    dialog.show();
    dialog.buttonOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    boxes.texts.clear();
    QStringList expected = names(study);
    if (c.filledByTheRecording)
      for (const auto& [at, name] : std::vector<std::pair<int, const char*>>{
               {0, "eognet.qvcfg"}, {1, "EXG3"}, {2, "EXG4"}, {3, "EXG5"}, {4, "EXG6"}})
        expected[at] = QString::fromLatin1(name);
    EXPECT_EQ(names(readShownHeldStudy(study.filePath)).join(' ').toStdString(),
              expected.join(' ').toStdString());
    const QStringList differ = shownHeldPagesAgainstFile(dialog, study.filePath);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
  }

  // Without a recording the page still offers the listed nets: the one chosen fills the boxes
  // of the sections that are on, and OK stores it with them.
  const QVornaDef study = makeStudy(OcularForm::Invalid);
  QVornaMainWindow::QVornaDoc nothing;
  QVornaConfigureStudyDialog dialog(window.get());
  dialog.links.doc = &nothing;
  dialog.setDefinition(folder.path(), study);
  EXPECT_EQ(dialog.ERPERF_CapCombo->currentIndex(), -1);
  EXPECT_EQ(dialog.ERPERF_CapCombo->placeholderText(),
            QStringLiteral("no recording open: choose one"));
  dialog.ERPERF_CapCombo->setCurrentIndex(1);
  dialog.show();
  dialog.buttonOk->click();
  EXPECT_FALSE(dialog.isVisible());
  const QVornaDef held = readShownHeldStudy(study.filePath);
  EXPECT_EQ(held.ERPERF_OccularSensorCap, QStringLiteral("eognet.qvcfg"));
  EXPECT_EQ(held.ERPERF_OccularLHEOG, QStringLiteral("EXG3"));
  EXPECT_EQ(held.ERPERF_OccularLVEOGBottom, QStringLiteral("EXG6"));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
