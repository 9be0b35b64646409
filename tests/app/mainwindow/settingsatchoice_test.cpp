// Settings the user chooses reach the settings store at once, not only at a regular exit: a
// crash loses neither the study folder nor the chosen data format and analysis type. Each check
// reads the store afresh while the window is still open.
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

namespace {

// What a new start would read now.
ApplicationSettings storedNow() {
  ApplicationSettings fresh;
  fresh.read();
  return fresh;
}

TEST(SettingsAtChoice, AChosenStudyFolderIsStoredWhileTheWindowIsOpen) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok); // creates the missing definition file
  QTemporaryDir first, second;
  QString chosen;
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return chosen; });

  chosen = first.path();
  window->OnSelectStudyFolder();
  ApplicationSettings stored = storedNow();
  EXPECT_EQ(stored.histStudyFolder[0], first.path());
  EXPECT_EQ(stored.currentStudyFolderSelection, 0);

  chosen = second.path();
  window->OnSelectStudyFolder();
  stored = storedNow();
  EXPECT_EQ(stored.histStudyFolder[0], first.path());
  EXPECT_EQ(stored.histStudyFolder[1], second.path());
  EXPECT_TRUE(stored.histStudyFolder[2].isEmpty());
  EXPECT_EQ(stored.currentStudyFolderSelection, 1);

  // A folder picked again from the box's history.
  window->studyFolderCombo->setCurrentIndex(0);
  window->OnSelectHistoryStudyFolder(first.path());
  EXPECT_EQ(storedNow().currentStudyFolderSelection, 0);
  QVornaUi::setFileResponder(previous);
}

TEST(SettingsAtChoice, AChosenDataFormatAndAnalysisTypeAreStoredAtOnce) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnDataFormatBiosemi();
  window->OnAnalysisTypeERPERF();
  ApplicationSettings stored = storedNow();
  EXPECT_EQ(stored.dataFormat, int(QVorna::BDF));
  EXPECT_EQ(stored.analysisType, int(QVorna::ERPERF));
  window->OnDataFormatEgis();
  window->OnAnalysisTypeVIEWEPOCH();
  stored = storedNow();
  EXPECT_EQ(stored.dataFormat, int(QVorna::EGI));
  EXPECT_EQ(stored.analysisType, int(QVorna::VIEWEPOCH));
}

} // namespace
