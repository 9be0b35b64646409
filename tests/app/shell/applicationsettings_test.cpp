// Application settings: first start, the placement fallback, and what a later start reads back.
#include "dialogs/dialoggeometry.h"
#include "logcapture.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace {

void clearStore() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  store.clear();
  store.sync();
}

TEST(ApplicationSettings, FirstStartTakesTheDefaultsAndPlacesTheWindowOnTheScreen) {
  vornaTest::application();
  clearStore();
  ApplicationSettings s;
  s.read();
  EXPECT_EQ(s.dataFormat, 5);
  EXPECT_EQ(s.analysisType, 17);
  EXPECT_EQ(s.currentStudyFolderSelection, -1);
  for (const QString& entry : s.histStudyFolder)
    EXPECT_TRUE(entry.isEmpty());
  EXPECT_FALSE(s.startRserveBeforeConnect);
  EXPECT_EQ(s.newRSessionCommand, QStringLiteral("R"));
  EXPECT_EQ(s.externalWebbrowserPath, QStringLiteral("firefox"));
  EXPECT_EQ(s.customLocale, QStringLiteral("en_US"));
  EXPECT_EQ(s.minNrOfChanForEEGType, 6);
  EXPECT_EQ(s.defaultAnalysis, QStringLiteral("VIEWRAW"));
  EXPECT_TRUE(s.defaultStudyFolder.isEmpty());
  EXPECT_TRUE(s.dataDir.isEmpty());
  EXPECT_EQ(s.resourcePath, QStringLiteral("/vorna2dUtil/"));
  EXPECT_EQ(s.openFolderCommand, QStringLiteral("xdg-open"));
  EXPECT_EQ(s.inkscapeExecutablePath, QStringLiteral("inkscape"));
  EXPECT_EQ(s.rHome, QStringLiteral("/usr/lib/R"));
  // Over most of the 1920 x 1080 screen: a twentieth of it free on each side.
  EXPECT_EQ(s.pos, QPoint(96, 54));
  EXPECT_EQ(s.size, QSize(1728, 972));
}

TEST(ApplicationSettings, TheFirstStartsAnswerIsStoredWhenGivenNotAtExit) {
  // A crash after the first start's questions must not bring them back: the resource root the
  // answers chose is in the store before anything else happens.
  vornaTest::application();
  clearStore();
  int questions = 0;
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons b) {
        ++questions;
        return b.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
      });
  ApplicationSettings first;
  first.read();
  first.ensureUserResourceFolders();
  QVornaUi::setResponder(previous);
  EXPECT_GE(questions, 2) << "copy the resources, and the standard location";
  const QString standard = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  ApplicationSettings next;
  next.read();
  EXPECT_EQ(next.dataDir, QDir::cleanPath(standard));
  EXPECT_EQ(next.resourcePath, first.resourcePath);
}

TEST(ApplicationSettings, StoredValuesComeBackOnTheNextStart) {
  vornaTest::application();
  clearStore();
  ApplicationSettings first;
  first.pos = QPoint(0, 0); // a real position, not "missing"
  first.size = QSize(800, 600);
  first.dataFormat = 3;
  first.analysisType = 16;
  first.histStudyFolder[0] = QStringLiteral("/studies/a");
  first.histStudyFolder[7] = QStringLiteral("/studies/h");
  first.currentStudyFolderSelection = 1;
  first.rHome = QStringLiteral("/opt/R");
  first.useExternalWebbrowser = true;
  first.externalWebbrowserPath = QStringLiteral("chromium");
  first.dataDir = QStringLiteral("/home/u/vorna");
  first.resourcePath = QStringLiteral("/elsewhere/vorna2dUtil/");
  first.customLocale = QStringLiteral("de_AT");
  first.write();

  ApplicationSettings next;
  next.read();
  EXPECT_EQ(next.pos, QPoint(0, 0));
  EXPECT_EQ(next.size, QSize(800, 600));
  EXPECT_EQ(next.dataFormat, 3);
  EXPECT_EQ(next.analysisType, 16);
  EXPECT_EQ(next.histStudyFolder[0], QStringLiteral("/studies/a"));
  EXPECT_EQ(next.histStudyFolder[7], QStringLiteral("/studies/h"));
  EXPECT_EQ(next.currentStudyFolderSelection, 1);
  EXPECT_EQ(next.rHome, QStringLiteral("/opt/R"));
  EXPECT_TRUE(next.useExternalWebbrowser);
  EXPECT_EQ(next.externalWebbrowserPath, QStringLiteral("chromium"));
  // A stored resource path stays even though the root changed; the derived folders follow the root.
  EXPECT_EQ(next.resourcePath, QStringLiteral("/elsewhere/vorna2dUtil/"));
  EXPECT_EQ(next.sensorCfgFolder, QStringLiteral("/home/u/vorna/vorna2dUtil/SensorCfg/"));
  EXPECT_EQ(next.helpFolder, QStringLiteral("/home/u/vorna/vornaHelp/"));
  EXPECT_EQ(next.customLocale, QStringLiteral("de_AT"));

  // An unusable stored size places the window again.
  QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
      .setValue(QStringLiteral("size"), QSize(0, 0));
  ApplicationSettings third;
  third.read();
  EXPECT_EQ(third.pos, QPoint(96, 54));
  EXPECT_EQ(third.size, QSize(1728, 972));
}

// A stored number that is garbled (edited by hand, cut short) reads as its default, not as 0
// (data format EGI, analysis type 0), and the log names the key and what it held.
TEST(ApplicationSettings, AGarbledStoredNumberReadsAsItsDefaultAndIsLogged) {
  vornaTest::application();
  clearStore();
  const struct {
    const char* key;
    const char* text;
    int ApplicationSettings::*member;
    int defaultValue;
  } cases[] = {
      {"DataFormat/DataFormat", "BDF", &ApplicationSettings::dataFormat, 5},
      {"AnalysisType/AnalysisType", "16.5", &ApplicationSettings::analysisType, 17},
      {"StudyFolder/currentStudyFolderSelection", "1x",
       &ApplicationSettings::currentStudyFolderSelection, -1},
      {"Viewing engine/MinNrOfChanForEEGType", "", &ApplicationSettings::minNrOfChanForEEGType, 6}};
  {
    QSettings store(QString::fromLatin1(kSettingsOrganisation),
                    QString::fromLatin1(kSettingsApplication));
    for (const auto& c : cases)
      store.setValue(QLatin1String(c.key), QString::fromLatin1(c.text));
    store.setValue(QStringLiteral("OptCurrentStackPage"), QStringLiteral(" 3 "));
  }
  vornaTest::LogCapture log;
  ApplicationSettings s;
  s.read();
  for (const auto& c : cases) {
    EXPECT_EQ(s.*c.member, c.defaultValue) << c.key;
    EXPECT_TRUE(log.contains(QStringLiteral(": the key \"%1\" holds \"%2\", not a number: its "
                                            "default %3 is used")
                                 .arg(QLatin1String(c.key), QLatin1String(c.text))
                                 .arg(c.defaultValue)))
        << c.key << "\n"
        << log.lines.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(s.optCurrentStackPage, 3);
  clearStore();
}

// A kill while the settings class saves a store leaves its temporary beside the store (the file's
// name, a dot and six letters or digits). The program's next save of its settings removes those
// of its own stores and nothing else; a save still running (its lock held) keeps its file.
TEST(ApplicationSettings, ASaveRemovesWhatKilledSavesOfTheProgramsStoresLeft) {
  vornaTest::application();
  clearStore();
  const QString store = QSettings(QString::fromLatin1(kSettingsOrganisation),
                                  QString::fromLatin1(kSettingsApplication))
                            .fileName();
  const QString dialogs = QVornaDialogs::dialogMemoryStore().fileName();
  const QString folder = QFileInfo(store).absolutePath();
  const QStringList leftovers = {store + QStringLiteral(".Ab3xY9"),
                                 store + QStringLiteral(".000000"),
                                 dialogs + QStringLiteral(".zzZZ11")};
  const QStringList others = {store + QStringLiteral(".bak"),
                              store + QStringLiteral(".Ab3xY"),
                              store + QStringLiteral(".Ab3xY9x"),
                              store + QStringLiteral(".Ab-xY9"),
                              folder + QStringLiteral("/notes.conf.Ab3xY9"),
                              folder + QStringLiteral("/VORNA (Qt version).ini.Ab3xY9")};
  const auto create = [](const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("[General]\npos=@Point(0 0)\n");
  };
  for (const QString& path : leftovers + others)
    create(path);
  ApplicationSettings settings;
  settings.read();
  settings.write();
  for (const QString& path : leftovers)
    EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
  for (const QString& path : others)
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
  EXPECT_TRUE(QFile::exists(store));

  create(leftovers[0]);
  {
    QLockFile saving(store + QStringLiteral(".lock"));
    ASSERT_TRUE(saving.tryLock(0));
    removeKilledSettingsSaves();
    EXPECT_TRUE(QFile::exists(leftovers[0]));
  }
  removeKilledSettingsSaves();
  EXPECT_FALSE(QFile::exists(leftovers[0]));
  for (const QString& path : others)
    QFile::remove(path);
}

} // namespace
