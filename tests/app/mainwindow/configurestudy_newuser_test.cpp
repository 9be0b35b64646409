// Configure study as a new user meets it: opened from the Settings menu on a study, a change made
// on every section that has settings a run uses (SPECTRAL's come from the results database, empty
// here), by clicks and keys, then Apply. The study file read again holds every change, and the
// job that opening a small recording queues carries it. Later, with the dialog still open, the
// window moves to another study: OK leaves that study alone.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include "../study/memorycredentialstore.h"

#include <gtest/gtest.h>

#include <QtCore/QMutexLocker>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

// The entry of the menu bar's menu `menu` whose text, without its mnemonic, is `text`.
QAction* newUserMenuEntry(QVornaMainWindow::QVornaMain& window, const QString& menu,
                          const QString& text) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() && top->text().remove(QLatin1Char('&')) == menu)
      for (QAction* entry : top->menu()->actions())
        if (entry->text().remove(QLatin1Char('&')) == text)
          return entry;
  return nullptr;
}

// What a user does to a control: replaces a text or number by typing, or picks the next item.
void typeOver(QWidget* control, const QString& text) {
  control->setFocus();
  QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(control, text);
  QTest::keyClick(control, Qt::Key_Tab);
}
void pickNext(QWidget* control) {
  control->setFocus();
  QTest::keyClick(control, Qt::Key_Down);
}

struct NewUserChange {
  const char* section; // as the section list shows it
  const char* page;    // the button of the section's own page, or null
  const char* control;
  std::function<void(QWidget*)> act;
  const char* group;
  const char* key;
  QVariant stored;
};

QVariant newUserField(const QVornaData::QVornaDef& def, const char* group, const char* key) {
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QLatin1String(group), QLatin1String(key));
  EXPECT_NE(entry, nullptr) << key;
  return entry ? entry->getter(&def) : QVariant();
}

TEST(ConfigureStudyAsANewUser, ChangesOnEverySectionReachTheFileAndTheNextJob) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  auto window = vornaTest::mainWindow();
  vornaTest::TemporaryStudy study(*window);
  window->show();

  QAction* configure =
      newUserMenuEntry(*window, QStringLiteral("Settings"), QStringLiteral("Configure study"));
  ASSERT_NE(configure, nullptr);
  ASSERT_TRUE(configure->isEnabled());
  configure->trigger();
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->buttonApply->isEnabled());

  const auto type = [](const QString& text) {
    return [text](QWidget* control) { typeOver(control, text); };
  };
  const NewUserChange changes[] = {
      {"ECG", nullptr, "ECGChannelLabelEdit", type("Lead II"), "ECG", "ECG_ChannelName", "Lead II"},
      {"EDA", nullptr, "EDAChannelLabelEdit", type("GSR left"), "EDA", "EDA_ChannelName",
       "GSR left"},
      {"STARTLE", nullptr, "STARTLEmarkerTagEdit", type("probe"), "STARTLE", "STARTLE_MarkerTag",
       "probe"},
      {"MARKER", nullptr, "MARKERChannelLabelEdit", type("Trigger"), "MARKER",
       "MARKER_ChannelLabel", "Trigger"},
      // A rate at which the default epoch (25 pretrigger points) still holds the default
      // baseline (-100 ... 0 ms): at 512 Hz Apply would refuse it.
      {"ERP/ERF", nullptr, "ERPERF_generalSampleRateSpin", type("200"), "ERPERF",
       "ERPERF_GeneralSampleRate", 200},
      {"VIEWAVERAGE", "snapshotStackButton", "snapshot3dQualitySpin", type("37"), "VIEWAVERAGE",
       "VIEWAVERAGE_Snapshots_SnapShot3dQuality", 37},
      {"RESULTS", nullptr, "RESULTS_StorageTypeCombo", pickNext, "RESULTS", "RESULTS_StorageType",
       "DATABASE"},
      {"Channel naming", nullptr, "CHANNELNAMING_EcgLabelEdit", type("EKG"), "CHANNELNAMING",
       "CHANNELNAMING_EcgLabels", QStringList{"EKG"}},
  };
  for (const NewUserChange& change : changes) {
    SCOPED_TRACE(change.section);
    const QList<QListWidgetItem*> items =
        dialog->analysisList->findItems(QLatin1String(change.section), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QListWidget* list = dialog->analysisList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.front()).center());
    ASSERT_EQ(list->currentItem(), items.front());
    if (change.page) {
      auto* page = dialog->findChild<QAbstractButton*>(QLatin1String(change.page));
      ASSERT_NE(page, nullptr);
      QTest::mouseClick(page, Qt::LeftButton);
    }
    auto* control = dialog->findChild<QWidget*>(QLatin1String(change.control));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible() && control->isEnabled()) << change.control;
    change.act(control);
    EXPECT_TRUE(dialog->buttonApply->isEnabled());
  }
  QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
  EXPECT_FALSE(dialog->buttonApply->isEnabled());
  EXPECT_TRUE(dialog->isVisible());

  QVornaData::QVornaDef reread;
  bool failed = true;
  reread.loadFields(&failed, study.definitionPath(), true);
  ASSERT_FALSE(failed);
  for (const NewUserChange& change : changes)
    EXPECT_EQ(newUserField(reread, change.group, change.key), change.stored) << change.key;

  // A small recording, opened as a spectral analysis: its job takes the study as applied.
  edfFixture::File edf;
  edf.bdf = false;
  edf.signals.push_back({"ECG", 10, "-100", "100", "-32768", "32767", std::vector<int32_t>(40, 0)});
  const auto recording = vornaTest::scratchFile("configurestudy_newuser", "small.edf");
  vornaTest::writeBytes(recording, edfFixture::image(edf));
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::SPECTRAL, false);
  window->openDataFile(QString::fromStdString(recording.string()), false, true, 23);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    ASSERT_EQ(window->analysisJobs.jobs.size(), 1u);
    const QVornaData::QVornaDef& carried = window->analysisJobs.jobs.front()->studyDefinition;
    for (const NewUserChange& change : changes)
      EXPECT_EQ(newUserField(carried, change.group, change.key), change.stored) << change.key;
  }
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  QCoreApplication::processEvents(); // the run's last report
  // The study has no results database yet, so the spectral analysis has no ECG results to read:
  // its refusal is told in a box, no other box comes up, and no database is made for it.
  EXPECT_EQ(
      boxes.texts.filter(QStringLiteral("is missing: no analysis has stored results there yet"))
          .size(),
      1)
      << boxes.texts.join(QLatin1Char('\n')).toStdString();
  boxes.texts.clear();

  // Meanwhile the window moves to another study; OK saves the edit into the first study only.
  vornaTest::TemporaryStudy second(*window);
  ASSERT_TRUE(window->selectStudyFolder(second.path()));
  const QVornaData::QVornaDef secondBefore = window->doc->studyDefinition;
  const auto* channel = dialog->findChild<QWidget*>(QStringLiteral("ECGChannelLabelEdit"));
  QListWidget* list = dialog->analysisList;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  typeOver(const_cast<QWidget*>(channel), QStringLiteral("Lead III"));
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(window->doc->studyDefinition.ECG_ChannelName, secondBefore.ECG_ChannelName);
  QVornaData::QVornaDef first;
  first.loadFields(nullptr, study.definitionPath(), false);
  EXPECT_EQ(first.ECG_ChannelName, "Lead III");
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
