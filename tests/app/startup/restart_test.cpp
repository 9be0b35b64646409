// What one start of the program leaves for the next: the chosen data format and analysis type,
// the window's geometry and the study-folder history come back from the settings store (the
// test process's store lies in its scratch folder, never the user's).
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "shell/startup.h"
#include "vornaapptest.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

namespace {

struct WindowState {
  int analysis = -1;
  int format = -1;
  QSize size;
  QStringList folders;
  int folder = -1;
};

WindowState stateOf(QVornaMainWindow::QVornaMain& w) {
  WindowState s;
  s.analysis = w.currentAnalysisType();
  s.format = w.currentDataFormat();
  s.size = w.size();
  for (int i = 0; i < w.studyFolderCombo->count(); ++i)
    s.folders << w.studyFolderCombo->itemText(i);
  s.folder = w.studyFolderCombo->currentIndex();
  return s;
}

TEST(Restart, TheChosenTypesGeometryAndStudyFoldersComeBackAtTheNextStart) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  {
    QSettings store(QString::fromLatin1(kSettingsOrganisation),
                    QString::fromLatin1(kSettingsApplication));
    store.clear();
  }
  QTemporaryDir one, two;
  ASSERT_TRUE(one.isValid() && two.isValid());
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};

  WindowState firstStart, chosen, nextStart;
  runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& w) {
    firstStart = stateOf(w);
    // What the user picks from the tool buttons, a window size and two study folders.
    w.setDataFormat(QVorna::BDF, true);
    w.setAnalysisType(QVorna::VIEWRAW, true);
    w.resize(1010, 707);
    w.studyFolderCombo->clear();
    w.studyFolderCombo->addItem(one.path());
    w.studyFolderCombo->addItem(two.path());
    w.studyFolderCombo->setCurrentIndex(1);
    chosen = stateOf(w);
    w.close();
  });
  // The first start has nothing stored: its defaults differ from what was chosen.
  ASSERT_NE(firstStart.analysis, QVorna::VIEWRAW);
  ASSERT_NE(firstStart.format, QVorna::BDF);
  ASSERT_EQ(chosen.analysis, QVorna::VIEWRAW);
  ASSERT_EQ(chosen.format, QVorna::BDF);

  runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& w) {
    nextStart = stateOf(w);
    w.close();
  });
  EXPECT_EQ(nextStart.analysis, QVorna::VIEWRAW);
  EXPECT_EQ(nextStart.format, QVorna::BDF);
  EXPECT_EQ(nextStart.size, QSize(1010, 707));
  EXPECT_EQ(nextStart.folders, (QStringList{one.path(), two.path()}));
  EXPECT_EQ(nextStart.folder, 1);
}

} // namespace
