// The road of Settings › Preferences › Reset as a user takes it: a field edited, Reset, the word
// typed into the real confirmation, the restart taken; the listed files are then in the backup
// folder the confirmation named, the field shows its default, and the next start finds no
// settings and asks for its resource folder as a first start does. With nothing to move, the
// reset says so and claims nothing.
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>

namespace {

using QVornaDialogs::QVornaGlobalOptionsDialog;
using QVornaMainWindow::QVornaMain;

// A run of the program as start-up builds it: its record filled from the store, shown.
struct ProgramRun {
  explicit ProgramRun(bool clearStore) : window(vornaTest::mainWindow(clearStore)) {
    settings.mainWindow = window.get();
    const auto installed = vornaTest::scratchDir() / "reset-road-installed";
    std::filesystem::create_directories(installed / "vorna2dUtil" / "SensorCfg");
    vornaTest::writeBytes(installed / "vorna2dUtil" / "SensorCfg" / "installed.qvcfg", "installed");
    settings.installedFolder = QString::fromStdString(installed.string());
    window->applicationSettings = &settings;
    window->globalOptionsDialog->mainWindow = window.get();
  }
  ApplicationSettings settings; // outlives the window, which points to it
  std::unique_ptr<QVornaMain> window;
};

// Opens Preferences from its menu entry and runs `script` in the open dialog.
void inPreferences(QVornaMain& window,
                   const std::function<void(QVornaGlobalOptionsDialog&)>& script) {
  QVornaGlobalOptionsDialog* shown = window.globalOptionsDialog;
  QVornaGlobalOptionsDialog& dialog = *shown;
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(dialog.isVisible());
    script(dialog);
  });
  window.actionPreferences->trigger();
}

QStringList backupFolders() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups")
      .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

TEST(PreferencesResetRoad, ResetMovesTheListedFilesAndTheNextStartBeginsFresh) {
  const QString settingsFile = QSettings(QString::fromLatin1(kSettingsOrganisation),
                                         QString::fromLatin1(kSettingsApplication))
                                   .fileName();
  const auto root = vornaTest::scratchDir() / "reset-road-root";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "vorna2dUtil" / "SensorCfg");
  std::filesystem::create_directories(root / "vorna3dLegCoeff");
  vornaTest::writeBytes(root / "vorna2dUtil" / "SensorCfg" / "mine.qvcfg", "the user's");
  const QString rootText = QString::fromStdString(root.string());
  const QStringList before = backupFolders();
  QString label;
  {
    ProgramRun run(true);
    // What earlier runs stored: a resource root and a study folder.
    run.settings.read();
    run.settings.dataDir = rootText;
    run.settings.histStudyFolder[0] = QStringLiteral("/studies/one");
    run.settings.currentStudyFolderSelection = 0;
    run.settings.writeToGui();
    run.settings.readFromGui();
    run.settings.write();
    run.window->globalOptionsDialog->restartProgram = QStringLiteral("/bin/true");
    run.window->show();
    vornaTest::BoxAnswers boxes(QMessageBox::Yes);
    vornaTest::ModalAnswerer confirm([&](QWidget& modal) {
      auto* input = qobject_cast<QInputDialog*>(&modal);
      if (!input)
        return;
      label = input->labelText();
      auto* edit = input->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      QTest::keyClicks(edit, QStringLiteral("VORNA"));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    confirm.start();
    inPreferences(*run.window, [&](QVornaGlobalOptionsDialog& dialog) {
      dialog.QVOptionBrowserList->setCurrentRow(2);
      QTest::keyClicks(dialog.fileBrowserCommand, QStringLiteral(" --new-window"));
      QTest::mouseClick(dialog.resetButton, Qt::LeftButton);
      // A reset that ended nothing leaves no modal loop waiting.
      if (dialog.isVisible())
        dialog.reject();
    });
    ASSERT_FALSE(label.isEmpty()) << "no confirmation was asked";
    ASSERT_EQ(boxes.titles, QStringList{QStringLiteral("Reset complete")})
        << boxes.texts.join(u'\n').toStdString();
    // The listed files are in the backup folder the confirmation named, and gone from their place.
    const QStringList made = backupFolders();
    ASSERT_EQ(made.size(), before.size() + 1);
    const qsizetype at = label.indexOf(QStringLiteral("Backup folder: "));
    ASSERT_GE(at, 0) << label.toStdString();
    const QString backup = label.mid(at + 15).section(u'\n', 0, 0);
    EXPECT_TRUE(made.contains(QFileInfo(backup).fileName())) << backup.toStdString();
    for (const QString& target :
         {settingsFile, rootText + "/vorna2dUtil", rootText + "/vorna3dLegCoeff"}) {
      EXPECT_TRUE(label.contains(QStringLiteral("\u2022 ") + target + u'\n'))
          << target.toStdString();
      EXPECT_FALSE(QFileInfo::exists(target)) << target.toStdString();
      EXPECT_TRUE(QFileInfo::exists(backup + u'/' + QFileInfo(target).fileName()))
          << target.toStdString();
    }
    EXPECT_EQ(vornaTest::readBytes((backup + "/vorna2dUtil/SensorCfg/mine.qvcfg").toStdString()),
              "the user's");
    EXPECT_EQ(QSettings(backup + "/" + QFileInfo(settingsFile).fileName(), QSettings::NativeFormat)
                  .value("StudyFolder/histStudyFolder1"),
              QStringLiteral("/studies/one"));
    // The edited field shows its default; the restart closed the window, which stored nothing.
    EXPECT_EQ(run.window->globalOptionsDialog->fileBrowserCommand->text(),
              QStringLiteral("xdg-open"));
    EXPECT_FALSE(run.window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(settingsFile));
  }
  EXPECT_FALSE(QFileInfo::exists(settingsFile)) << "the run's end stored its settings again";

  // The next start: no stored settings, so the window is placed by the screen and the first
  // start's question for a resource folder comes.
  ProgramRun next(false);
  next.settings.read();
  EXPECT_TRUE(next.settings.placedByScreen);
  EXPECT_TRUE(next.settings.dataDir.isEmpty());
  EXPECT_EQ(next.settings.openFolderCommand, QStringLiteral("xdg-open"));
  EXPECT_TRUE(next.settings.histStudyFolder[0].isEmpty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  boxes.choose = [](const QString& text) {
    return text.startsWith(QStringLiteral("Do you want to use the standard location?"))
               ? QMessageBox::Yes
               : QMessageBox::Ok;
  };
  next.settings.writeToGui();
  ASSERT_FALSE(boxes.texts.isEmpty());
  EXPECT_TRUE(boxes.texts[0].startsWith(
      QStringLiteral("No user-writable copy of the resource folders was found.")))
      << boxes.texts[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(next.settings.sensorCfgFolder + "installed.qvcfg"))
      << next.settings.sensorCfgFolder.toStdString();
}

TEST(PreferencesResetRoad, WithNothingToMoveTheResetSaysSoAndClaimsNothing) {
  ProgramRun run(true);
  run.settings.read();
  run.settings.dataDir.clear();
  for (const QString& file : programSettingsFiles())
    QFile::remove(file);
  run.window->show();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int confirmations = 0;
  vornaTest::ModalAnswerer confirm([&](QWidget& modal) {
    if (auto* input = qobject_cast<QInputDialog*>(&modal)) {
      ++confirmations;
      input->reject();
    }
  });
  confirm.start();
  inPreferences(*run.window, [&](QVornaGlobalOptionsDialog& dialog) {
    QTest::mouseClick(dialog.resetButton, Qt::LeftButton);
    if (dialog.isVisible())
      dialog.reject();
  });
  EXPECT_EQ(confirmations, 0);
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Reset")});
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Nothing to reset")));
  EXPECT_FALSE(boxes.titles.contains(QStringLiteral("Reset complete")));
}
