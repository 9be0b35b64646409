// User resource folders: copying without overwriting (empty folders made, hidden ones skipped),
// the derived folder paths, and the first start: OK and Yes copy into the standard location, a
// declined question ends the program with a failure status (in a child process).
#include "shell/applicationsettings.h"
#include "shell/resourcefolders.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Deletes whatever the name held before and returns an empty folder. Two calls with one name share
// a folder and the second clears it, which also goes for installation(), as it takes its folder
// from here.
fs::path freshDir(const std::string& name) {
  const fs::path dir = vornaTest::scratchDir() / "resourcefolders" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Makes the missing parent folders and replaces an existing file. The stream is a temporary,
// closed at the end of its statement, so the bytes are in the file when the function returns.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string read(const fs::path& path) { return vornaTest::readBytes(path); }

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// An installation with the given resource folders, each holding one file.
fs::path installation(const std::string& name, const QStringList& folders) {
  // Each file's text names its folder, so a test can tell an installed copy from a user's file and
  // one folder's file from another's.
  const fs::path dir = freshDir(name);
  for (const QString& folder : folders)
    write(dir / folder.toStdString() / "file.txt", "installed " + folder.toStdString());
  return dir;
}

} // namespace

TEST(ResourceFolders, NamesInTheirOrder) {
  // The comparison goes item by item, so a changed order fails as well as a changed name. The
  // parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(resourceFolderNames(),
            (QStringList{"vorna2dUtil", "vorna3dCoeff40", "vorna3dInvCoeff", "vorna3dVCoeff",
                         "vorna3dLegCoeff", "vornaTestData"}));
}

TEST(ResourceFolders, CopyNeverOverwritesMakesEmptyFoldersAndSkipsHiddenOnes) {
  const fs::path source = freshDir("copy-source");
  write(source / "SensorCfg" / "a.vcfg", "new a");
  write(source / "b.txt", "new b");
  write(source / ".hidden" / "secret.txt", "hidden");
  write(source / ".dotfile", "hidden");
  fs::create_directories(source / "empty" / "deeper");
  const fs::path target = freshDir("copy-target") / "root" / "vorna2dUtil";
  // The target already exists and shares one file name with the source. The copy must merge file
  // by file: b.txt stays the user's, while SensorCfg, missing in the target, is still filled.
  write(target / "b.txt", "user's own b");
  copyResourceFolder(q(source), q(target));
  EXPECT_EQ(read(target / "SensorCfg" / "a.vcfg"), "new a");
  EXPECT_EQ(read(target / "b.txt"), "user's own b");
  EXPECT_TRUE(fs::is_directory(target / "empty" / "deeper"));
  EXPECT_FALSE(fs::exists(target / ".hidden"));
  EXPECT_FALSE(fs::exists(target / ".dotfile"));
  // A missing source copies nothing and creates nothing.
  copyResourceFolder(q(source / "missing"), q(target / "x"));
  EXPECT_FALSE(fs::exists(target / "x"));
}

TEST(ResourceFolders, RootChangeDerivesPathsAndCopiesOnlyMissingFolders) {
  vornaTest::application();
  const fs::path installed =
      installation("installed-all", {"vorna2dUtil", "vorna3dCoeff40", "vorna3dInvCoeff",
                                     "vorna3dVCoeff", "vorna3dLegCoeff", "vornaTestData"});
  const fs::path root = freshDir("root-change");
  write(root / "vorna2dUtil" / "file.txt", "user's");
  ApplicationSettings settings;
  // Set before the root, because setUserResourceRoot copies from this folder as part of the call.
  settings.installedFolder = q(installed);
  // A trailing separator is cleaned away.
  settings.setUserResourceRoot(q(root) + "/");
  EXPECT_EQ(settings.dataDir, q(root));
  // The derived folders end in a separator and dataDir does not.
  EXPECT_EQ(settings.util2dFolder, q(root) + "/vorna2dUtil/");
  EXPECT_EQ(settings.resourcePath, settings.util2dFolder);
  EXPECT_EQ(settings.sensorCfgFolder, q(root) + "/vorna2dUtil/SensorCfg/");
  EXPECT_EQ(settings.coeff40Folder, q(root) + "/vorna3dCoeff40/");
  EXPECT_EQ(read(root / "vorna2dUtil" / "file.txt"), "user's");
  EXPECT_EQ(read(root / "vorna3dCoeff40" / "file.txt"), "installed vorna3dCoeff40");

  // A later start with the 2-D folder present asks nothing and copies nothing.
  fs::remove_all(root / "vorna3dCoeff40");
  // A box shown here would be answered with Cancel and its text recorded, so the empty list below
  // proves that nothing was asked.
  vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
  settings.ensureUserResourceFolders();
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_FALSE(fs::exists(root / "vorna3dCoeff40"));
  // Setting the same root once more still looks for missing folders and copies them, unlike the
  // start-up check above.
  settings.setUserResourceRoot(q(root));
  EXPECT_TRUE(fs::exists(root / "vorna3dCoeff40" / "file.txt"));
}

TEST(ResourceFolders, FirstStartOkAndYesCopyIntoTheStandardLocation) {
  vornaTest::application();
  // Must come before the standard location is read: test mode moves it away from the user's real
  // data, and the folder found there is deleted below.
  QStandardPaths::setTestModeEnabled(true);
  // vornaTestData is left out, which causes the third message; the other five folders can still be
  // copied.
  const fs::path installed =
      installation("installed-five", {"vorna2dUtil", "vorna3dCoeff40", "vorna3dInvCoeff",
                                      "vorna3dVCoeff", "vorna3dLegCoeff"});
  const QString standard = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir(standard).removeRecursively();
  ApplicationSettings settings;
  settings.installedFolder = q(installed);
  QStringList asked;
  QStringList titles;
  // The responder refers to local lists, so the previous one is put back before they go out of
  // scope. It answers Yes where that button is offered and OK otherwise, which takes the start
  // through the notice, the question and the final report.
  const auto previous =
      QVornaUi::setResponder([&](QMessageBox::Icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons) {
        asked << text;
        titles << title;
        if (buttons & QMessageBox::Yes)
          return QMessageBox::Yes;
        return QMessageBox::Ok;
      });
  settings.ensureUserResourceFolders();
  QVornaUi::setResponder(previous);
  EXPECT_EQ(settings.dataDir, QDir::cleanPath(standard));
  // vorna3dLegCoeff is the last of the installed folders in the list, so its file shows that the
  // copying went through to the end.
  EXPECT_TRUE(QFile::exists(QDir(standard).filePath("vorna3dLegCoeff/file.txt")));
  // Without an installed test-data folder the copy is reported incomplete.
  ASSERT_EQ(asked.size(), 3);
  EXPECT_EQ(asked[0], "No user-writable copy of the resource folders was found.");
  EXPECT_EQ(asked[1], "Do you want to use the standard location?");
  EXPECT_EQ(asked[2], "Some resources could not be copied to:\n" + QDir::cleanPath(standard));
  // No action asks them: each is titled with what it sets up.
  EXPECT_EQ(titles, QStringList(3, QStringLiteral("Personal resource folder")));
}

TEST(ResourceFoldersDeathTest, DecliningTheFirstStartEndsTheProgram) {
  // In this style the child starts the test program afresh and runs this test up to the exit
  // statement, instead of going on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Runs only in the child, so the application, the settings and the responders set here never
  // touch the parent. The empty path stands for a folder dialog that was cancelled.
  const auto declined = [](QMessageBox::StandardButton answer, bool chooseNothing) {
    vornaTest::application();
    ApplicationSettings settings;
    settings.installedFolder = q(vornaTest::scratchDir());
    vornaTest::BoxAnswers boxes(answer);
    QVornaUi::setFileResponder([chooseNothing](const QString&, const QString&, const QString&) {
      return chooseNothing ? QString() : QStringLiteral("/nonexistent");
    });
    // This call has to end the process itself. If it returned, the child would not exit with
    // status 1 and EXPECT_EXIT would fail.
    settings.ensureUserResourceFolders();
  };
  // Both the exit status and the message on the error stream must fit; the message is matched as a
  // pattern, so other output around it does no harm.
  EXPECT_EXIT(declined(QMessageBox::Cancel, true), testing::ExitedWithCode(1),
              "Cannot continue without user-writable resource folders!");
  // OK to the first question, No to the standard location, then no folder chosen.
  EXPECT_EXIT(declined(QMessageBox::Ok, true), testing::ExitedWithCode(1),
              "Cannot continue without user-writable resource folders!");
}
