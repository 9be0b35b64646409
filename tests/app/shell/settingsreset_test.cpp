// Preferences › Reset's parts: which files and folders it names, how they go into the backup
// folder (on disk), and the report's words for each outcome.
#include "shell/applicationsettings.h"
#include "shell/settingsreset.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Deletes whatever an earlier run left under this name, so a test starts with an empty folder. A
// second call with the same name would wipe what the first set up, which is why every call within
// a test uses its own name.
fs::path resetScratch(const std::string& name) {
  const fs::path dir = vornaTest::scratchDir() / "settingsreset" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The stream is a temporary that ends with the statement, so the text is written out and the file
// closed before the caller goes on to move or read it.
void writeResetFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

QString pathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// Moves the program's settings files out of the way for a test and back afterwards.
class NoSettingsFiles : public testing::Test {
protected:
  // Clears the real settings paths, so that a test decides by itself which of these files exist.
  void SetUp() override {
    vornaTest::application();
    aside = resetScratch("aside");
    for (const QString& file : programSettingsFiles())
      if (QFileInfo::exists(file)) {
        // The files are numbered because settings files may share a file name: the first goes to
        // "0", the second to "1", and neither overwrites the other.
        const fs::path to = aside / std::to_string(kept.size());
        fs::rename(file.toStdString(), to);
        kept.emplace_back(file.toStdString(), to);
      }
  }
  // Removes what the test itself created before the kept files return; the other order would
  // delete the user's restored settings. Removing a file that isn't there merely returns false.
  void TearDown() override {
    for (const QString& file : programSettingsFiles())
      QFile::remove(file);
    for (const auto& [file, to] : kept)
      fs::rename(to, file);
  }
  fs::path aside;
  // Pairs of original path and path under aside, filled in SetUp and walked in TearDown. Its size
  // also gives the next file's name.
  std::vector<std::pair<fs::path, fs::path>> kept;
};

TEST_F(NoSettingsFiles, TargetsAreTheExistingSettingsFilesAndTheRootsResourceCopies) {
  const fs::path installed = resetScratch("installed");
  // Only one of the two resource folders is installed, yet both copies under the root are expected
  // below: a copy counts even without an installed counterpart.
  fs::create_directories(installed / "vorna2dUtil");
  const fs::path root = resetScratch("root");
  fs::create_directories(root / "vorna2dUtil" / "SensorCfg");
  fs::create_directories(root / "vorna3dLegCoeff");
  fs::create_directories(root / "unrelated"); // the user's own, no resource copy
  {
    // The inner scope matters: the store writes its file at the latest when it is destroyed, and
    // resetTargets must find that file on disk.
    QSettings store(QString::fromLatin1(kSettingsOrganisation),
                    QString::fromLatin1(kSettingsApplication));
    store.setValue(QStringLiteral("pos"), QPoint(3, 4));
  }
  const QString settingsFile = programSettingsFiles().first();
  const QString copy2d = pathText(root / "vorna2dUtil"),
                copyLeg = pathText(root / "vorna3dLegCoeff");
  struct Case {
    const char* what;
    QString root;
    QString installed;
    QStringList expected;
  };
  // The expected lists also fix the order: settings file first, then the copies. When root and
  // installation are the same folder, its resource folders are the program's own and must not be
  // named, even if both exist.
  const Case cases[] = {
      {"a root with two copies",
       pathText(root),
       pathText(installed),
       {settingsFile, copy2d, copyLeg}},
      {"no root", QString(), pathText(installed), {settingsFile}},
      {"the installation as root", pathText(installed), pathText(installed), {settingsFile}},
      {"the root's copy is the installed one", pathText(root), pathText(root), {settingsFile}},
      {"a root that is gone", pathText(root / "gone"), pathText(installed), {settingsFile}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resetTargets(c.root, c.installed), c.expected) << c.what;
  // With the settings file gone and no root given, the list is empty rather than naming files that
  // don't exist.
  QFile::remove(settingsFile);
  EXPECT_EQ(resetTargets(QString(), pathText(installed)), QStringList()) << "nothing exists";
}

TEST(SettingsReset, TheBackupFolderIsNamedByTheUtcTime) {
  vornaTest::application();
  // Single digits are padded with zeros, so 5 March 2024 at 14:07:09 becomes 20240305-140709.
  const QDateTime noon(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
  EXPECT_EQ(resetBackupFolder(noon),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                            QStringLiteral("/backups/20240305-140709")));
  // The same instant seen one hour east of UTC reads 15:07:09, but must still give 140709. A name
  // built from the shown clock time would differ.
  EXPECT_EQ(resetBackupFolder(noon.toOffsetFromUtc(3600)), resetBackupFolder(noon));
}

TEST(SettingsReset, EachTargetIsMovedKeepingItsNameAndWhatIsGoneIsSkipped) {
  const fs::path from = resetScratch("from");
  // Two targets with the same file name but different parents. The first takes the plain name in
  // the backup, the second goes into a subfolder named after its parent, VORNA, so neither
  // replaces the other.
  writeResetFile(from / "qvorna" / "VORNA (Qt version).conf", "settings");
  writeResetFile(from / "VORNA" / "VORNA (Qt version).conf", "dialog memory");
  writeResetFile(from / "root" / "vorna2dUtil" / "SensorCfg" / "a.qvcfg", "sensors");
  // A dot file is easily missed when a folder is copied entry by entry, so its arrival is checked
  // as well.
  writeResetFile(from / "root" / "vorna2dUtil" / ".hidden", "hidden");
  // Only the parent is created here; the dated folder is left for moveToBackup to make.
  const fs::path backup = resetScratch("backup") / "20240305-140709";
  // The last target is never created. It must appear neither under moved nor under failed.
  const QStringList targets = {pathText(from / "qvorna" / "VORNA (Qt version).conf"),
                               pathText(from / "VORNA" / "VORNA (Qt version).conf"),
                               pathText(from / "root" / "vorna2dUtil"),
                               pathText(from / "root" / "gone")};
  const ResetMoves moves = moveToBackup(targets, pathText(backup));
  const fs::path settings = backup / "VORNA (Qt version).conf";
  const fs::path memory = backup / "VORNA" / "VORNA (Qt version).conf";
  // Entries follow the order of the targets, each as old path, arrow, new path.
  EXPECT_EQ(moves.moved, (QStringList{targets[0] + " -> " + pathText(settings),
                                      targets[1] + " -> " + pathText(memory),
                                      targets[2] + " -> " + pathText(backup / "vorna2dUtil")}));
  EXPECT_TRUE(moves.failed.isEmpty()) << moves.failed.join(u'\n').toStdString();
  EXPECT_EQ(vornaTest::readBytes(settings), "settings");
  EXPECT_EQ(vornaTest::readBytes(memory), "dialog memory");
  EXPECT_EQ(vornaTest::readBytes(backup / "vorna2dUtil" / "SensorCfg" / "a.qvcfg"), "sensors");
  EXPECT_EQ(vornaTest::readBytes(backup / "vorna2dUtil" / ".hidden"), "hidden");
  // The sources must be gone, so a copy that leaves the original behind would fail here.
  for (const QString& target : targets)
    EXPECT_FALSE(fs::exists(target.toStdString())) << target.toStdString();
}

TEST(SettingsReset, ABackupFolderThatCannotBeMadeLeavesEveryTargetInPlace) {
  const fs::path from = resetScratch("stays");
  writeResetFile(from / "settings.conf", "settings");
  fs::create_directories(from / "vorna2dUtil");
  // "backups" is written as a regular file, so no folder can be created beneath it, whatever the
  // user's permissions.
  const fs::path blocked = resetScratch("blocked") / "backups";
  writeResetFile(blocked, "a file where the folder should be");
  const QStringList targets = {pathText(from / "settings.conf"), pathText(from / "vorna2dUtil")};
  const ResetMoves moves = moveToBackup(targets, pathText(blocked / "20240305-140709"));
  EXPECT_TRUE(moves.moved.isEmpty());
  // Failed entries are the bare target paths in the order given, without an arrow or destination.
  EXPECT_EQ(moves.failed, targets);
  EXPECT_EQ(vornaTest::readBytes(from / "settings.conf"), "settings");
  EXPECT_TRUE(fs::is_directory(from / "vorna2dUtil"));
}

TEST(SettingsReset, TheReportSaysCompleteOnlyWhenEverythingWasMoved) {
  vornaTest::application();
  const QString moved = QStringLiteral("/a.conf -> /backups/1/a.conf");
  const QString failed = QStringLiteral("/root/vorna2dUtil");
  struct Case {
    ResetMoves moves;
    QString title;
    QString text;
  };
  // The four combinations of the moved and failed lists: both empty, only moved, both filled, only
  // failed. A repeated entry shows that each one gets its own bullet line and that equal ones
  // aren't merged.
  const Case cases[] = {
      {{},
       "Reset",
       "Nothing to reset: none of the program's settings files and resource copies exists."},
      {{{moved, moved}, {}},
       "Reset complete",
       "Moved to backup:\n\u2022 " + moved + "\n\u2022 " + moved},
      {{{moved}, {failed}},
       "Reset incomplete",
       "Moved to backup:\n\u2022 " + moved + "\n\nFailed to move (still in place):\n\u2022 " +
           failed},
      {{{}, {failed, failed}},
       "Reset failed",
       "Nothing was moved.\n\nFailed to move (still in place):\n\u2022 " + failed + "\n\u2022 " +
           failed},
  };
  for (const Case& c : cases) {
    const ResetReport report = resetReport(c.moves);
    EXPECT_EQ(report.title, c.title);
    EXPECT_EQ(report.text, c.text) << c.title.toStdString();
  }
}

} // namespace
