// The study configuration dialog's life cycle, opened as the main window opens it on a study
// folder of its own: OK, Apply and Cancel with the file and the document, the window memory of
// closing and of the modal entry, restoring the defaults, a study file that cannot be written, a
// document that holds another study, the ERP/ERF sensor net and the frame's small operations.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
namespace fs = std::filesystem;

// The dialog's memory: the other dialogs' geometry store, not the program's settings.
QSettings lifeCycleMemory() {
  return QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
}

QVornaData::QVornaDef readStudyFile(const QString& path) {
  QVornaData::QVornaDef read;
  read.loadFields(nullptr, path, false);
  return read;
}

class StudyDialogLifeCycle : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QSettings memory = lifeCycleMemory();
    memory.clear();
    memory.sync();
    // A study whose file holds values of its own.
    document().ECG_ChannelName = QStringLiteral("lead I");
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  void TearDown() override {
    if (dialogPointer())
      dialog().hide();
  }
  QVornaConfigureStudyDialog* dialogPointer() { return window->configureStudyDialog; }
  QVornaConfigureStudyDialog& dialog() { return *window->configureStudyDialog; }
  QVornaData::QVornaDef& document() { return window->doc->studyDefinition; }
  // As the configure-study command opens it.
  void open() {
    window->OnConfigureStudy();
    ASSERT_TRUE(dialog().isVisible());
  }
  // An edit on the ECG page: its slot enables Apply, and applying takes it into the definition.
  void edit(const QString& channel) { dialog().ECGChannelLabelEdit->setText(channel); }
  // The study file's password goes to a store of this test, not the platform's.
  vornaTest::ScopedMemoryStore credentials;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(StudyDialogLifeCycle, OkStoresTheEightKeysHidesWritesTheFileAndAssignsTheDocument) {
  open();
  QVornaConfigureStudyDialog& d = dialog();
  struct Indexed {
    const char* key;
    QTabWidget* tabs;
    QStackedWidget* stack;
  };
  const Indexed indexed[] = {
      {"ECG_ActiveSection", d.ECGTabWidget, nullptr},
      {"EDA_ActiveSection", d.EDATabWiget, nullptr},
      {"MARKER_ActiveSection", d.markerTabWidget, nullptr},
      {"ERPERF_ActiveSection", d.ERPERFTabWidget, nullptr},
      {"SPECTRAL_ActiveSection", d.SPECTRALTabWidget, nullptr},
      {"VIEWAVERAGE_ActiveSection", nullptr, d.viewAverageOptionsStackedWidget}};
  // The last tab or page of each: an index no fresh widget shows.
  std::vector<int> chosen;
  for (const Indexed& w : indexed) {
    const int last = (w.tabs ? w.tabs->count() : w.stack->count()) - 1;
    ASSERT_GT(last, 0) << w.key;
    w.tabs ? w.tabs->setCurrentIndex(last) : w.stack->setCurrentIndex(last);
    chosen.push_back(last);
  }
  d.analysisList->setCurrentRow(5);
  d.resize(1000, 760);
  edit(QStringLiteral("lead II"));

  d.buttonOk->click();

  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.buttonApply->isEnabled());
  const QSettings memory = lifeCycleMemory();
  EXPECT_EQ(memory.allKeys().size(), 8);
  EXPECT_EQ(memory.value("ConfigureStudyDialogGeometry").toByteArray(), d.saveGeometry());
  EXPECT_EQ(memory.value("ActiveSection").toInt(), 5);
  for (std::size_t i = 0; i < std::size(indexed); ++i)
    EXPECT_EQ(memory.value(indexed[i].key).toInt(), chosen[i]) << indexed[i].key;
  EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, "lead II");
  EXPECT_EQ(document().ECG_ChannelName, "lead II");
  EXPECT_EQ(QDir::cleanPath(document().filePath), QDir::cleanPath(study->definitionPath()));
}

// A study file the user commented (at its top or in a section, LF or CR LF) closes with OK as any
// other: no box, and the file keeps every line but the one of the setting edited.
TEST_F(StudyDialogLifeCycle, OkOfACommentedStudyFileClosesAndChangesOnlyTheEditedLine) {
  const struct {
    const char* name;
    const char* after; // the line the comment follows ("" for the file's top)
    const char* comment;
  } forms[] = {{"# at the top", "", "# my study\n"},
               {"; in [ERPERF]", "[ERPERF]\n", "; erp note\n"},
               {"; in [ECG]", "[ECG]\n", "; ecg note\n"}};
  const std::string path = study->definitionPath().toStdString();
  // The text with the line of ECG_ChannelName holding `channel`.
  const auto withChannel = [](std::string text, const std::string& channel) {
    const std::string key = "\nECG_ChannelName=";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    const std::size_t end = text.find_first_of("\r\n", at + key.size());
    return text.replace(at + key.size(), end - at - key.size(), channel);
  };
  for (const auto& form : forms)
    for (const bool crLf : {false, true})
      for (const bool edited : {false, true}) {
        SCOPED_TRACE(std::string(form.name) + (crLf ? ", CR LF" : ", LF") +
                     (edited ? ", one edit" : ", no edit"));
        document().ECG_ChannelName = QStringLiteral("lead I");
        // Written anew in the settings class's form, without the last case's lines.
        ASSERT_TRUE(QFile::remove(study->definitionPath()));
        ASSERT_TRUE(study->save());
        std::string before = vornaTest::readBytes(path);
        const std::size_t at = before.find(form.after);
        ASSERT_NE(at, std::string::npos);
        before.insert(at + std::strlen(form.after), form.comment);
        if (crLf)
          for (std::size_t i = before.find('\n'); i != std::string::npos;
               i = before.find('\n', i + 2))
            before.insert(i, 1, '\r');
        vornaTest::writeBytes(path, before);
        open();
        QVornaConfigureStudyDialog& d = dialog();
        if (edited)
          edit(QStringLiteral("lead II"));
        vornaTest::BoxAnswers boxes(QMessageBox::Ok);
        d.buttonOk->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(vornaTest::readBytes(path), edited ? withChannel(before, "lead II") : before);
        EXPECT_EQ(document().ECG_ChannelName, edited ? "lead II" : "lead I");
        d.hide();
      }
}

TEST_F(StudyDialogLifeCycle, CancelAfterApplyKeepsWhatApplySavedAndLeavesTheMemoryAlone) {
  open();
  QVornaConfigureStudyDialog& d = dialog();
  edit(QStringLiteral("applied"));
  d.buttonApply->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.buttonApply->isEnabled());
  EXPECT_EQ(document().ECG_ChannelName, "applied");
  EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, "applied");

  edit(QStringLiteral("pending"));
  d.buttonCancel->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(document().ECG_ChannelName, "applied");
  EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, "applied");
  // Only closing the window and the modal entry store the geometry and the sections.
  EXPECT_TRUE(lifeCycleMemory().allKeys().isEmpty());
}

TEST_F(StudyDialogLifeCycle, APasswordKeptForTheSessionOnlyIsSaidOnScreenOnce) {
  // As on a desktop without a Secret Service: the store cannot be reached.
  credentials.store->refuse = true;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  open();
  QVornaConfigureStudyDialog& d = dialog();
  d.SQLPasswordEdit->setText(QStringLiteral("first-Pw-4711"));
  d.buttonApply->click();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
  const QString& notice = boxes.texts.front();
  EXPECT_TRUE(notice.contains(QStringLiteral("kept for this session only")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("Settings > Configure study > RESULTS")))
      << notice.toStdString();
  EXPECT_FALSE(notice.contains(QStringLiteral("first-Pw-4711")));
  EXPECT_EQ(document().RESULTS_Sql_PassWord, "first-Pw-4711");

  // Entered again, applied and confirmed with OK: nothing more in this session.
  d.SQLPasswordEdit->setText(QStringLiteral("second-Pw-4712"));
  d.buttonApply->click();
  d.SQLPasswordEdit->setText(QStringLiteral("third-Pw-4713"));
  d.buttonOk->click();
  EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
  EXPECT_EQ(document().RESULTS_Sql_PassWord, "third-Pw-4713");
  QFile file(study->definitionPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("Pw-471"));
}

TEST_F(StudyDialogLifeCycle, APasswordTheStoreTakesNeedsNoNotice) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  open();
  dialog().SQLPasswordEdit->setText(QStringLiteral("kept-Pw-4714"));
  dialog().buttonApply->click();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
  EXPECT_EQ(credentials.store->entries.size(), 1);
}

TEST_F(StudyDialogLifeCycle, ClosingTheWindowStoresTheMemoryAndDiscardsPendingChanges) {
  open();
  QVornaConfigureStudyDialog& d = dialog();
  d.setResult(QDialog::Accepted);
  edit(QStringLiteral("pending"));
  d.close();
  EXPECT_FALSE(d.isVisible());
  // Closing neither accepts nor rejects.
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(lifeCycleMemory().allKeys().size(), 8);
  EXPECT_EQ(document().ECG_ChannelName, "lead I");
  EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, "lead I");
}

TEST_F(StudyDialogLifeCycle, TheModalEntryRestoresAndStoresGeometryAndSectionOnly) {
  QVornaConfigureStudyDialog& d = dialog();
  {
    QSettings memory = lifeCycleMemory();
    d.resize(1111, 777);
    memory.setValue("ConfigureStudyDialogGeometry", d.saveGeometry());
    memory.setValue("ActiveSection", 4);
    memory.sync();
  }
  d.resize(600, 500);
  d.analysisList->setCurrentRow(0);
  QSize shown;
  int sectionShown = -1;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaConfigureStudyDialog"), [&](QWidget&) {
    shown = d.size();
    sectionShown = d.analysisList->currentRow();
    d.analysisList->setCurrentRow(2);
    d.reject();
  });
  EXPECT_EQ(d.exec(), QDialog::Rejected);
  EXPECT_EQ(answer.answered, 1);
  EXPECT_EQ(shown, QSize(1111, 777));
  EXPECT_EQ(sectionShown, 4);
  const QSettings memory = lifeCycleMemory();
  EXPECT_EQ(memory.value("ActiveSection").toInt(), 2);
  EXPECT_EQ(memory.allKeys().size(), 2);
}

// The fields of a definition that differ from their defaults, by settings key.
QStringList lifeCycleNonDefaults(const QVornaData::QVornaDef& def) {
  const QVornaData::QVornaDef defaults;
  QStringList differing;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    if (entry.persist == QVornaData::Persist::Stored &&
        entry.getter(&def) != entry.getter(&defaults))
      differing << QVornaData::fieldSettingsKey(entry.group, entry.key);
  return differing;
}

TEST_F(StudyDialogLifeCycle, RestoringDefaultsWritesAtOnceOnOkAndChangesNothingOnCancel) {
  // Values of other analyses than the dialog shows are reset too.
  document().CALCULATE_CalcBaseline = true;
  document().CHANNELNAMING_EcgLabels = QStringList{"lead"};
  ASSERT_TRUE(study->save());
  const QStringList stored = lifeCycleNonDefaults(readStudyFile(study->definitionPath()));
  EXPECT_TRUE(stored.contains("CALCULATE/CALCULATE_CalcBaseline"))
      << stored.join(' ').toStdString();
  EXPECT_TRUE(stored.contains("ECG/ECG_ChannelName"));
  // A key the study definition does not know stays in the file.
  {
    QSettings file(study->definitionPath(), QSettings::IniFormat);
    file.setValue("NOTES/Written", "by hand");
    file.sync();
  }
  const QString question =
      "All settings will be reset to default values.\nDo you really wish to continue?";
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
    const bool reset = answer == QMessageBox::Ok;
    SCOPED_TRACE(reset ? "Ok" : "Cancel");
    open();
    QVornaConfigureStudyDialog& d = dialog();
    edit(QStringLiteral("pending"));
    vornaTest::BoxAnswers boxes(answer);
    d.buttonRestoreDefaultValues->click();
    EXPECT_EQ(boxes.texts, QStringList{question});
    EXPECT_FALSE(d.buttonApply->isEnabled());
    EXPECT_TRUE(d.isVisible());
    const QString expected = reset ? QStringLiteral("Ecg Lead II") : QStringLiteral("lead I");
    EXPECT_EQ(lifeCycleNonDefaults(readStudyFile(study->definitionPath())),
              reset ? QStringList() : stored);
    EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, expected);
    EXPECT_EQ(document().ECG_ChannelName, expected);
    // The pages show the defaults, or still hold the pending edit.
    EXPECT_EQ(d.ECGChannelLabelEdit->text(),
              reset ? QStringLiteral("Ecg Lead II") : QStringLiteral("pending"));
    EXPECT_EQ(d.workingDefinition.ECG_ChannelName, expected);
    EXPECT_EQ(QDir::cleanPath(d.workingDefinition.filePath),
              QDir::cleanPath(study->definitionPath()));
    EXPECT_EQ(QSettings(study->definitionPath(), QSettings::IniFormat).value("NOTES/Written"),
              "by hand");
    // Cancel afterwards brings nothing back.
    d.buttonCancel->click();
    EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, expected);
  }
}

TEST_F(StudyDialogLifeCycle, AnUnwritableStudyFileIsReportedAndTheDocumentAndDialogStay) {
  const struct {
    const char* name;
    QPushButton* Ui::QVornaOptions::*button;
    bool saysWhy; // the box gives the save's reason
  } cases[] = {{"OK", &Ui::QVornaOptions::buttonOk, true},
               {"Apply", &Ui::QVornaOptions::buttonApply, true},
               {"defaults", &Ui::QVornaOptions::buttonRestoreDefaultValues, false}};
  const QString path = study->definitionPath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(study->save());
    open();
    QVornaConfigureStudyDialog& d = dialog();
    // Where the file was, a folder of its name: nothing can write it, whoever runs the test.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    edit(QStringLiteral("pending"));
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    (d.*c.button)->click();
    ASSERT_FALSE(boxes.texts.isEmpty());
    const QString warning = boxes.texts.back();
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(QDir::cleanPath(path))))
        << warning.toStdString();
    if (c.saysWhy) {
      EXPECT_TRUE(warning.contains(QStringLiteral("a folder stands in its place")))
          << warning.toStdString();
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.buttonApply->isEnabled());
    EXPECT_EQ(document().ECG_ChannelName, "lead I");
    // Nothing reset: the changes are still on the page to try again.
    EXPECT_EQ(d.ECGChannelLabelEdit->text(), "pending");
    ASSERT_TRUE(QDir(path).removeRecursively());
    d.hide();
  }
}

TEST_F(StudyDialogLifeCycle, OkTakesAnErpFilterSwitchedOnButNeverDesigned) {
  // Switched on in an earlier visit, never designed: as on the ECG and EDA pages, the run
  // designs it from its settings, so OK stores the page without a question and the filter stays
  // on.
  document().ERPERF_FilterHighPassStatus = true;
  document().ERPERF_FilterHighPassNum = QStringLiteral("INVALID");
  ASSERT_TRUE(study->save());
  open();
  QVornaConfigureStudyDialog& d = dialog();
  ASSERT_TRUE(d.ERPERF_HighPassGroup->isChecked());
  edit(QStringLiteral("pending"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  d.buttonOk->click();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  EXPECT_FALSE(d.isVisible());
  const QVornaData::QVornaDef stored = readStudyFile(study->definitionPath());
  EXPECT_EQ(stored.ECG_ChannelName, "pending");
  EXPECT_TRUE(stored.ERPERF_FilterHighPassStatus);
}

TEST_F(StudyDialogLifeCycle, OkLeavesADocumentThatHoldsAnotherStudyAlone) {
  open();
  const QString first = study->definitionPath();
  // The dialog is modeless: meanwhile the main window moves to a second study.
  document().ECG_ChannelName = QStringLiteral("second study");
  vornaTest::TemporaryStudy second(*window);
  ASSERT_TRUE(window->selectStudyFolder(second.path()));
  edit(QStringLiteral("edited in the first"));
  dialog().buttonOk->click();
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(QDir::cleanPath(document().filePath), QDir::cleanPath(second.definitionPath()));
  EXPECT_EQ(document().ECG_ChannelName, "second study");
  EXPECT_EQ(readStudyFile(second.definitionPath()).ECG_ChannelName, "second study");
  // The edits belong to the study they were made on.
  EXPECT_EQ(readStudyFile(first).ECG_ChannelName, "edited in the first");
}

TEST_F(StudyDialogLifeCycle, OkOfTheDialogShownUnfilledLeavesTheDocumentAlone) {
  const QVornaData::QVornaDef before = document();
  window->OnToolsOptions();
  ASSERT_TRUE(dialog().isVisible());
  dialog().buttonOk->click();
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(document().filePath, before.filePath);
  EXPECT_EQ(document().ECG_ChannelName, "lead I");
  EXPECT_EQ(readStudyFile(study->definitionPath()).ECG_ChannelName, "lead I");
}

// Name and ocular marking ("0": none) of each sensor, in file order.
using LifeCycleSensors = std::vector<std::pair<const char*, const char*>>;
const LifeCycleSensors kLifeCycleMarked = {
    {"Fz", "0"},        {"Cz", "0"},        {"HL", "HEOG_L"},
    {"HR", "HEOG_R"},   {"LVT", "LVEOG_T"}, {"LVB", "LVEOG_B"},
    {"RVT", "RVEOG_T"}, {"RVB", "RVEOG_B"}, {"Nose", "REOGRef"}};

void writeLifeCycleNet(const fs::path& path, const LifeCycleSensors& sensors) {
  std::ofstream out(path);
  out << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  int i = 0;
  for (const auto& [name, marking] : sensors)
    out << "EEG\t" << name << "\tYes\t1\t" << marking << '\t' << 10 * ++i << "\t45\t1\n";
}

class StudyDialogSensorNet : public StudyDialogLifeCycle {
protected:
  void SetUp() override {
    StudyDialogLifeCycle::SetUp();
    folder = vornaTest::scratchDir() / "lifecyclenets";
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeLifeCycleNet(folder / "eog.qvcfg", kLifeCycleMarked);
    LifeCycleSensors unmarked = kLifeCycleMarked;
    for (auto& sensor : unmarked)
      sensor.second = "0";
    writeLifeCycleNet(folder / "plain.qvcfg", unmarked);
    std::ofstream(folder / "broken.qvcfg") << "not a configuration\n";
    settings.sensorCfgFolder = QString::fromStdString(folder.string());
    previous = window->applicationSettings;
    window->applicationSettings = &settings;
    // The list as the filling leaves it, without reading a net.
    QVornaConfigureStudyDialog& d = dialog();
    d.refillingSensorNets = true;
    d.ERPERF_CapCombo->clear();
    d.ERPERF_CapCombo->addItems({"eog.qvcfg", "plain.qvcfg", "broken.qvcfg"});
    d.ERPERF_CapCombo->setCurrentIndex(-1);
    d.refillingSensorNets = false;
  }
  void TearDown() override {
    window->applicationSettings = previous;
    StudyDialogLifeCycle::TearDown();
  }
  QList<QComboBox*> ocularCombos() {
    QVornaConfigureStudyDialog& d = dialog();
    return {d.ERPERF_LHEOGEdit,           d.ERPERF_RHEOGEdit,          d.ERPERF_LVEOGTopEdit,
            d.ERPERF_LVEOGBottomEdit,     d.ERPERF_RVEOGTopEdit,       d.ERPERF_RVEOGBottomEdit,
            d.ERPERF_REOGLeftTopEdit,     d.ERPERF_REOGLeftBottomEdit, d.ERPERF_REOGRightTopEdit,
            d.ERPERF_REOGRightBottomEdit, d.ERPERF_REOGRefEdit};
  }
  QStringList currentTexts() {
    QStringList texts;
    for (QComboBox* combo : ocularCombos())
      texts << combo->currentText();
    return texts;
  }
  fs::path folder;
  ApplicationSettings settings;
  ApplicationSettings* previous = nullptr;
};

const QStringList kLifeCycleMarkedTexts = {"HL",  "HR",  "LVT", "LVB", "RVT", "RVB",
                                           "LVT", "LVB", "RVT", "RVB", "Nose"};

TEST_F(StudyDialogSensorNet, ANetOffersItsSensorsAndPreselectsItsOcularChannels) {
  QVornaConfigureStudyDialog& d = dialog();
  d.ERPERF_CapCombo->setCurrentIndex(0);
  for (QComboBox* combo : ocularCombos()) {
    ASSERT_EQ(combo->count(), 9) << combo->objectName().toStdString();
    EXPECT_EQ(combo->itemText(8), "Nose");
  }
  EXPECT_EQ(currentTexts(), kLifeCycleMarkedTexts);
  // Choosing another net changes the ocular channels: a change to apply.
  EXPECT_TRUE(d.buttonApply->isEnabled());

  // A net that marks nothing: the names without a current item.
  d.ERPERF_LHEOGEdit->setCurrentIndex(0);
  d.ERPERF_CapCombo->setCurrentIndex(1);
  for (QComboBox* combo : ocularCombos()) {
    EXPECT_EQ(combo->count(), 9);
    EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
  }
  // Back again: the file is read anew and manual choices go.
  d.ERPERF_CapCombo->setCurrentIndex(0);
  EXPECT_EQ(currentTexts(), kLifeCycleMarkedTexts);
}

TEST_F(StudyDialogSensorNet, AnUnreadableNetIsReportedAndTheCombosStay) {
  QVornaConfigureStudyDialog& d = dialog();
  d.ERPERF_CapCombo->setCurrentIndex(0);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  d.ERPERF_CapCombo->setCurrentIndex(2);
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString path = QString::fromStdString((folder / "broken.qvcfg").string());
  EXPECT_TRUE(
      boxes.texts.front().startsWith("Failed to read sensor configuration:\n\n" + path + "\n"))
      << boxes.texts.front().toStdString();
  EXPECT_GT(boxes.texts.front().size(),
            QString("Failed to read sensor configuration:\n\n" + path + "\n").size());
  EXPECT_EQ(currentTexts(), kLifeCycleMarkedTexts);
}

TEST_F(StudyDialogSensorNet, RefillingTheListReadsNoNet) {
  QVornaConfigureStudyDialog& d = dialog();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  d.refillingSensorNets = true;
  d.ERPERF_CapCombo->setCurrentIndex(2);
  d.ERPERF_CapCombo->setCurrentIndex(0);
  d.refillingSensorNets = false;
  EXPECT_TRUE(boxes.texts.isEmpty());
  for (QComboBox* combo : ocularCombos())
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(StudyDialogLifeCycle, SlotsNoControlReachesEnableApplyOrDoNothing) {
  QVornaConfigureStudyDialog& d = dialog();
  const QString text = QStringLiteral("Nose");
  const auto byName = [&d](const char* slot) { return QMetaObject::invokeMethod(&d, slot); };
  const struct {
    const char* slot;
    std::function<bool()> invoke;
    bool enablesApply;
  } cases[] = {
      {"OnERPERFNChannelsSpin",
       [&] { return QMetaObject::invokeMethod(&d, "OnERPERFNChannelsSpin", Q_ARG(int, 3)); }, true},
      {"OnERPERFREOGRef",
       [&] { return QMetaObject::invokeMethod(&d, "OnERPERFREOGRef", Q_ARG(QString, text)); },
       true},
      {"OnERPERFCalcWithoutAR",
       [&] { return QMetaObject::invokeMethod(&d, "OnERPERFCalcWithoutAR", Q_ARG(bool, true)); },
       true},
      {"OnMARKERAnalysisTimingFilesExtensionEdit",
       [&] {
         return QMetaObject::invokeMethod(&d, "OnMARKERAnalysisTimingFilesExtensionEdit",
                                          Q_ARG(QString, text));
       },
       true},
      {"OnRESPAccelChannelLabelEdit",
       [&] {
         return QMetaObject::invokeMethod(&d, "OnRESPAccelChannelLabelEdit", Q_ARG(QString, text));
       },
       true},
      {"OnCHANNELNAMING_MarkerLabelEdit",
       [&] {
         return QMetaObject::invokeMethod(&d, "OnCHANNELNAMING_MarkerLabelEdit",
                                          Q_ARG(QString, text));
       },
       true},
      {"OnVIEWAVERAGEDataSetTableCellClicked",
       [&] {
         return QMetaObject::invokeMethod(&d, "OnVIEWAVERAGEDataSetTableCellClicked", Q_ARG(int, 1),
                                          Q_ARG(int, 2));
       },
       false},
      {"OnVIEWAVERAGESetTNavigatorButton",
       [&] { return byName("OnVIEWAVERAGESetTNavigatorButton"); }, false},
      {"VIEWAVERAGEupdateLineWidthButtons",
       [&] { return byName("VIEWAVERAGEupdateLineWidthButtons"); }, false},
      {"VIEWAVERAGEupdateLineStyleButtons",
       [&] { return byName("VIEWAVERAGEupdateLineStyleButtons"); }, false},
      {"VIEWAVERAGEupdateFontSizeButtons",
       [&] { return byName("VIEWAVERAGEupdateFontSizeButtons"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    d.setApplyEnabled(false);
    ASSERT_TRUE(c.invoke());
    EXPECT_EQ(d.buttonApply->isEnabled(), c.enablesApply);
  }
}

TEST_F(StudyDialogLifeCycle, TheStudyFileIsShownElidedInTheMiddleAndWiderWhenThereIsRoom) {
  QVornaConfigureStudyDialog& d = dialog();
  d.resize(700, 600);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // Not yet opened on a study: no file to show.
  EXPECT_EQ(d.studyDefinitionFilePathEdit->text(), "");
  d.workingStudyFolder = "/studies/" + QString("long-folder-name/").repeated(12) + "s01";
  d.resize(710, 600);
  QCoreApplication::processEvents();
  const QString narrow = d.studyDefinitionFilePathEdit->text();
  EXPECT_TRUE(narrow.startsWith("/studies/")) << narrow.toStdString();
  EXPECT_TRUE(narrow.endsWith("s01/qvornadef.ini")) << narrow.toStdString();
  EXPECT_TRUE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
  d.resize(1600, 600);
  QCoreApplication::processEvents();
  EXPECT_GT(d.studyDefinitionFilePathEdit->text().size(), narrow.size());
}

TEST_F(StudyDialogLifeCycle, LineMenusOpenWithTheirFirstEntryBesideTheButton) {
  QVornaConfigureStudyDialog& d = dialog();
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const struct {
    void (QVornaConfigureStudyDialog::*popup)(QWidget*);
    QMenu* menu;
    QAction* first;
  } menus[] = {
      {&QVornaConfigureStudyDialog::popupLineWidthMenu, d.lineWidthMenu, d.actionLineWidth1},
      {&QVornaConfigureStudyDialog::popupLineStyleMenu, d.lineStyleMenu, d.actionLineStyle1}};
  QWidget* button = d.axesFrameLineWidthButton;
  const QPoint topRight =
      button->parentWidget()->mapToGlobal(button->pos()) + QPoint(button->width(), 0);
  for (const auto& m : menus) {
    (d.*m.popup)(button);
    EXPECT_TRUE(m.menu->isVisible());
    // The first entry's top-left corner at the button's top-right one.
    EXPECT_EQ(m.menu->pos() + m.menu->actionGeometry(m.first).topLeft(), topRight);
    m.menu->hide();
  }
}

} // namespace

namespace {

TEST_F(StudyDialogSensorNet, OkRefusesPredefinedOcularSettingsWithoutTheSensorsTheyRead) {
  QVornaConfigureStudyDialog& d = dialog();
  d.ERPERF_CapCombo->setCurrentIndex(1); // marks nothing: every channel box empty
  d.ERPERF_occularUseTheSettingsRadio->setChecked(true);
  d.ERPERF_occularDoCorrection->setChecked(true);
  d.ERPERF_HorizontalGroup->setChecked(true);
  d.ERPERF_VerticalGroup->setChecked(false);
  d.ERPERF_RadialGroup->setChecked(false);
  d.ERPERF_useExpDataCalib->setChecked(true);
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    d.show();
    d.OnOK();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains("no sensor is chosen for HEOG left, HEOG right."))
        << boxes.texts.front().toStdString();
    EXPECT_TRUE(d.isVisible());
  }
  // Chosen, or the section off, or prompting: nothing to refuse.
  d.ERPERF_LHEOGEdit->setCurrentIndex(2);
  d.ERPERF_RHEOGEdit->setCurrentIndex(3);
  EXPECT_TRUE(d.ocularPageAcceptable());
  d.ERPERF_LHEOGEdit->setCurrentIndex(-1);
  d.ERPERF_HorizontalGroup->setChecked(false);
  EXPECT_TRUE(d.ocularPageAcceptable());
  d.ERPERF_HorizontalGroup->setChecked(true);
  d.ERPERF_occularPromptForSettingsRadio->setChecked(true);
  EXPECT_TRUE(d.ocularPageAcceptable());
  d.hide();
}

TEST_F(StudyDialogSensorNet, AStudyLabelTheNetLacksKeepsTheMarkedSensor) {
  QVornaConfigureStudyDialog& d = dialog();
  d.ERPERF_CapCombo->setCurrentIndex(0);
  d.fillOcularChannel(d.ERPERF_LHEOGEdit, QStringLiteral("INVALID"));
  d.fillOcularChannel(d.ERPERF_RHEOGEdit, QStringLiteral("Fz"));
  EXPECT_EQ(d.ERPERF_LHEOGEdit->currentText(), QStringLiteral("HL"));
  EXPECT_EQ(d.ERPERF_RHEOGEdit->currentText(), QStringLiteral("Fz"));
  // The radial sensors follow their section's tick, never greyed while it is on.
  d.ERPERF_RadialGroup->setChecked(true);
  EXPECT_TRUE(d.ERPERF_REOGLeftTopEdit->isEnabledTo(d.ERPERF_RadialGroup));
  EXPECT_TRUE(d.ERPERF_REOGRefEdit->isEnabledTo(d.ERPERF_RadialGroup));
}

// Every refusal OK can give keeps the dialog in view while its box is up (it used to close first
// and come back on another tab), and afterwards shows the section and tabs of the control that
// needs the change, with the focus in it. Each starts on the ECG page, away from the control.
TEST_F(StudyDialogSensorNet, ARefusalOfOkKeepsTheDialogInViewAndShowsWhatToChange) {
  using D = QVornaConfigureStudyDialog;
  // The nets of this test offered (the opening lists the user's), one of them read.
  const auto predefinedOcular = [](D& d, const char* net) {
    d.refillingSensorNets = true;
    d.ERPERF_CapCombo->clear();
    d.ERPERF_CapCombo->addItems({"eog.qvcfg", "plain.qvcfg"});
    d.ERPERF_CapCombo->setCurrentIndex(-1);
    d.refillingSensorNets = false;
    d.ERPERF_CapCombo->setCurrentIndex(d.ERPERF_CapCombo->findText(QString::fromLatin1(net)));
    d.ERPERF_occularUseTheSettingsRadio->setChecked(true);
    d.ERPERF_occularDoCorrection->setChecked(true);
    d.ERPERF_HorizontalGroup->setChecked(true);
    d.ERPERF_VerticalGroup->setChecked(false);
    d.ERPERF_RadialGroup->setChecked(false);
    d.ERPERF_useExpDataCalib->setChecked(true);
  };
  const struct {
    const char* name;
    std::function<void(D&)> refused;
    QWidget* (*control)(D&); // null: the page shown stays
    const char* says;
  } cases[] = {
      {"an empty sensor box", [&](D& d) { predefinedOcular(d, "plain.qvcfg"); },
       [](D& d) -> QWidget* { return d.ERPERF_LHEOGEdit; }, "no sensor is chosen for HEOG left"},
      {"no coefficient source",
       [&](D& d) {
         predefinedOcular(d, "eog.qvcfg");
         d.ERPERF_useCalibFromDatabase->setChecked(true);
       },
       [](D& d) -> QWidget* { return d.ERPERF_useExpDataCalib; },
       "takes its coefficients from a database"},
      {"calibration trials without codes",
       [&](D& d) {
         predefinedOcular(d, "eog.qvcfg");
         d.ERPERF_useCalibTrials->setChecked(true);
         d.ERPERF_HEOGCalibTrialsCombo->clear();
       },
       [](D& d) -> QWidget* { return d.ERPERF_HEOGCalibTrialsCombo; },
       "need the codes of their conditions"},
      {"a baseline outside the epoch",
       [](D& d) {
         d.ERPERF_epochsUseTheSettingsRadio->setChecked(true);
         d.ERPERF_SubtractBaselineGroup->setChecked(true);
         d.ERPERF_PreTrigEdit->setValue(10);
       },
       [](D& d) -> QWidget* { return d.ERPERF_BaselineStartEdit; }, "does not lie inside"},
      {"an artefact window outside the epoch",
       [](D& d) {
         d.ERPERF_artefactsUseTheSettingsRadio->setChecked(true);
         d.ERPERF_useOnlyArtefactsRadio->setChecked(true);
         d.ERPERF_useOnlyPreTrigEdit->setValue(d.ERPERF_PreTrigEdit->value() + 50);
       },
       [](D& d) -> QWidget* { return d.ERPERF_useOnlyPreTrigEdit; }, "ERP/ERF: "},
      {"an EDA rate the save cannot store",
       [](D& d) { d.EDA_AnalysisSampleRateSpin->setValue(2000); },
       [](D& d) -> QWidget* { return d.EDA_AnalysisSampleRateSpin; }, "cannot be stored"},
      {"an unwritable study file",
       [this](D&) {
         ASSERT_TRUE(QFile::remove(study->definitionPath()));
         ASSERT_TRUE(QDir().mkpath(study->definitionPath()));
       },
       nullptr, "could not be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(study->save());
    open();
    D& d = dialog();
    d.analysisList->setCurrentRow(d.stackedWidget->indexOf(d.ecgOptions));
    d.ERPERFTabWidget->setCurrentIndex(0);
    c.refused(d);
    QWidget* control = c.control ? c.control(d) : nullptr;
    if (control) {
      ASSERT_FALSE(control->isVisibleTo(&d));
    }
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    bool inView = false;
    boxes.choose = [&](const QString&) {
      inView = d.isVisible();
      return QMessageBox::Ok;
    };
    d.buttonOk->click();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.texts.front().contains(QLatin1String(c.says)))
        << boxes.texts.front().toStdString();
    EXPECT_TRUE(inView);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    if (control) {
      EXPECT_TRUE(control->isVisibleTo(&d));
      EXPECT_EQ(d.focusWidget(), control);
    } else {
      EXPECT_EQ(d.stackedWidget->currentWidget(), d.ecgOptions);
    }
    if (!c.control) {
      ASSERT_TRUE(QDir(study->definitionPath()).removeRecursively());
    }
    d.buttonCancel->click();
  }
}

// The line of the study file that holds key ("KEY=value"); empty when the file holds none.
QByteArray studyFileLine(const QString& path, const char* key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray prefix = QByteArray(key) + '=';
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.trimmed().startsWith(prefix))
      return line.trimmed();
  return {};
}

// A refusal of OK names a control the user can change on the page. Each case holds a window or
// choice in the study file that OK refuses, and an edit elsewhere on the page that makes OK look
// at it: while its control is enabled OK is refused there, as above; greyed (the run prompts for
// the settings, or their section is off) OK is taken and the file keeps what the study held,
// for the run's own dialogs and stages to refuse.
TEST_F(StudyDialogSensorNet, OkRefusesOnlyForAControlTheUserCanChangeOnThePage) {
  using D = QVornaConfigureStudyDialog;
  using Def = QVornaData::QVornaDef;
  struct Greying {
    const char* name;
    std::function<void(D&)> grey;
  };
  // A new study's rate, moved on the ERP/ERF general tab: the windows are held in points and
  // the baseline in ms, so OK looks at them again.
  const auto anotherRate = [](D& d) { d.ERPERF_generalSampleRateSpin->setValue(512); };
  const struct {
    const char* name;
    std::function<void(Def&)> held;
    std::function<void(D&)> edit;
    QWidget* (*control)(D&);
    const char* says;
    std::vector<const char*> keys; // the file keeps these when OK is taken
    std::vector<Greying> greyed;
  } cases[] = {
      {"a baseline outside the epoch at the new rate",
       [](Def& def) {
         def.ERPERF_EpochsUseTheSettingsStatus = true;
         def.ERPERF_EpochsPromptForSettingsStatus = false;
         def.ERPERF_SubtractBaseline = true;
       },
       anotherRate,
       [](D& d) -> QWidget* { return d.ERPERF_BaselineStartEdit; },
       "does not lie inside",
       {"ERPERF_EpochsPreTrig", "ERPERF_BaselineStart", "ERPERF_BaselineEnd"},
       {{"the run prompts for the epoch settings",
         [](D& d) { d.ERPERF_epochsPromptForSettingsRadio->setChecked(true); }},
        {"no baseline subtracted",
         [](D& d) { d.ERPERF_SubtractBaselineGroup->setChecked(false); }}}},
      {"an artefact window outside the epoch",
       [](Def& def) {
         def.ERPERF_SubtractBaseline = false;
         def.ERPERF_ArtefactsUseTheSettingsStatus = true;
         def.ERPERF_ArtefactsPromptForSettingsStatus = false;
         def.ERPERF_ArtefactsUseTotalIntervalStatus = false;
         def.ERPERF_ArtefactsUseOnlyStatus = true;
         def.ERPERF_ArtefactsUseOnlyPreTrig = def.ERPERF_EpochsPreTrig + 50;
       },
       anotherRate,
       [](D& d) -> QWidget* { return d.ERPERF_useOnlyPreTrigEdit; },
       "artefact window",
       {"ERPERF_ArtefactsUseOnlyPreTrig", "ERPERF_ArtefactsUseOnlyPostTrig"},
       {{"the run prompts for the artefact settings",
         [](D& d) { d.ERPERF_artefactsPromptForSettingsRadio->setChecked(true); }},
        {"the whole epoch searched",
         [](D& d) { d.ERPERF_useTotalIntervalArtefactsRadio->setChecked(true); }}}},
      {"an ocular sensor box the chosen net leaves empty",
       [](Def& def) {
         def.ERPERF_OccularUseTheSettingsStatus = true;
         def.ERPERF_OccularPromptForSettingsStatus = false;
         def.ERPERF_OccularDoCorrectionStatus = true;
         def.ERPERF_OccularDoNotCorrect = false;
         def.ERPERF_OccularHEOGStatus = true;
         def.ERPERF_OccularVEOGStatus = false;
         def.ERPERF_OccularREOGStatus = false;
         def.ERPERF_OccularCalibrateWithAllDataStatus = true;
       },
       [](D& d) {
         d.refillingSensorNets = true;
         d.ERPERF_CapCombo->clear();
         d.ERPERF_CapCombo->addItems({"eog.qvcfg", "plain.qvcfg"});
         d.ERPERF_CapCombo->setCurrentIndex(-1);
         d.refillingSensorNets = false;
         d.ERPERF_CapCombo->setCurrentIndex(1); // marks nothing
       },
       [](D& d) -> QWidget* { return d.ERPERF_LHEOGEdit; },
       "no sensor is chosen for HEOG left",
       {"ERPERF_OccularLHEOG", "ERPERF_OccularRHEOG"},
       {{"the run prompts for the ocular settings",
         [](D& d) { d.ERPERF_occularPromptForSettingsRadio->setChecked(true); }},
        {"no correction", [](D& d) { d.ERPERF_occularDoNotCorrect->setChecked(true); }},
        {"no horizontal section", [](D& d) { d.ERPERF_HorizontalGroup->setChecked(false); }}}},
      // No state of the page greys the EDA rate.
      {"an EDA rate the save cannot store",
       [](Def&) {},
       [](D& d) { d.EDA_AnalysisSampleRateSpin->setValue(2000); },
       [](D& d) -> QWidget* { return d.EDA_AnalysisSampleRateSpin; },
       "cannot be stored",
       {"EDA_AnalysisSampleRate"},
       {}},
  };
  const Def before = document();
  for (const auto& c : cases) {
    // The control enabled first (no greying), then each way of greying it.
    for (int variant = -1; variant < int(c.greyed.size()); ++variant) {
      const Greying* greying = variant < 0 ? nullptr : &c.greyed[std::size_t(variant)];
      SCOPED_TRACE(std::string(c.name) + ", " + (greying ? greying->name : "enabled"));
      document() = before;
      c.held(document());
      // Written whole: the save would keep what an earlier case's OK stored for a key unchanged.
      document().stored.reset();
      ASSERT_TRUE(study->save());
      std::vector<QByteArray> held;
      for (const char* key : c.keys) {
        held.push_back(studyFileLine(study->definitionPath(), key));
        ASSERT_FALSE(held.back().isEmpty()) << key;
      }
      open();
      D& d = dialog();
      d.analysisList->setCurrentRow(d.stackedWidget->indexOf(d.ecgOptions));
      c.edit(d);
      if (greying)
        greying->grey(d);
      QWidget* control = c.control(d);
      ASSERT_EQ(control->isEnabled(), !greying);
      // The dialog is one for every visit: the last one's result would stand.
      d.setResult(QDialog::Rejected);
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      bool inView = false;
      boxes.choose = [&](const QString&) {
        inView = d.isVisible();
        return QMessageBox::Ok;
      };
      d.buttonOk->click();
      if (greying) {
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
      } else {
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
        EXPECT_TRUE(boxes.texts.front().contains(QLatin1String(c.says)))
            << boxes.texts.front().toStdString();
        EXPECT_TRUE(inView);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(control->isVisibleTo(&d));
        EXPECT_EQ(d.focusWidget(), control);
      }
      for (std::size_t i = 0; i < c.keys.size(); ++i)
        EXPECT_EQ(studyFileLine(study->definitionPath(), c.keys[i]), held[i]) << c.keys[i];
      if (d.isVisible())
        d.buttonCancel->click();
    }
  }
}

} // namespace
