// The help viewer and the about dialog: language codes, the missing-files box, the viewer's
// search (beside the program, Qt's binaries, the search path), a fake viewer that records its
// arguments and remote commands, and the about dialog that only hides when closed.
#include "mainwindow/vornaresources.h"
#include "shell/applicationsettings.h"
#include "shell/helpviewer.h"
#include "shell/qvornaaboutdialog.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Deletes what an earlier run left before creating the folder. The fake viewer appends to its
// files, so an old args.txt would satisfy linesOf at once with stale lines. Tests need different
// names, or one would wipe the other's folder.
fs::path freshDir(const std::string& name) {
  const fs::path dir = vornaTest::scratchDir() / "help" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A viewer that writes its arguments and every line it reads next to itself.
void writeFakeViewer(const fs::path& path) {
  // The script finds its folder from $0, so it must be started by a path that includes it. Both
  // files are opened with >>, so a second start shows as a second line in args.txt. The read loop
  // ends at the end of standard input, which is how the tests stop it. The temporary stream closes
  // at the end of this statement, before anyone runs the script.
  std::ofstream(path) << "#!/bin/sh\n"
                         "here=$(dirname \"$0\")\n"
                         "echo \"$@\" >> \"$here/args.txt\"\n"
                         "while IFS= read -r line; do echo \"$line\" >> \"$here/commands.txt\"; "
                         "done\n";
  // Without the execute bit the system would refuse to start the script.
  fs::permissions(path, fs::perms::owner_all);
}

// The help collection the build generated beside the test programs.
void copyBuiltHelp(const fs::path& program) {
  // applicationDirPath needs an application object, so the tests call vornaTest::application()
  // before this.
  const fs::path built = QCoreApplication::applicationDirPath().toStdString() + "/vornaHelp";
  fs::create_directories(program / "vornaHelp");
  for (const char* name : {"QVorna_en.qch", "QVorna_en.qhc"})
    fs::copy_file(built / name, program / "vornaHelp" / name);
}

// Polls for up to 10 seconds until the file holds atLeast non-empty lines. On a timeout it returns
// what it last read, possibly nothing, so the caller's comparison fails with the real content.
QStringList linesOf(const fs::path& path, int atLeast) {
  QElapsedTimer clock;
  clock.start();
  QStringList lines;
  while (clock.elapsed() < 10000) {
    QFile f(q(path));
    if (f.open(QIODevice::ReadOnly)) {
      lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
      if (lines.size() >= atLeast)
        break;
    }
    // QProcess buffers what is written to it and sends it from the event loop. Without this call
    // the viewer might never receive its commands while we wait here.
    QCoreApplication::processEvents();
  }
  return lines;
}

} // namespace

TEST(HelpViewer, LanguageFollowsTheSettings) {
  EXPECT_EQ(helpLanguageCode(QStringLiteral("de_DE")), "de");
  EXPECT_EQ(helpLanguageCode(QStringLiteral("en_US")), "en");
  ApplicationSettings settings;
  settings.useSystemLanguage = false;
  settings.useCustomLanguage = true;
  // The custom language is switched on but has no name, so the result must be en_US, not an empty
  // name.
  settings.customLocale.clear();
  EXPECT_EQ(helpLocaleName(&settings), "en_US");
  settings.customLocale = QStringLiteral("de_DE");
  EXPECT_EQ(helpLanguageCode(helpLocaleName(&settings)), "de");
  // customLocale still holds de_DE here, so en_US shows that the switch decides and not the
  // leftover name.
  settings.useCustomLanguage = false;
  EXPECT_EQ(helpLocaleName(&settings), "en_US");
  EXPECT_EQ(helpLocaleName(nullptr), "en_US");
}

// The C locale of a fresh account ("C", "C.UTF-8", "POSIX") names no language: the English help.
TEST(HelpViewer, TheCLocaleFallsBackToTheEnglishHelp) {
  for (const char* name : {"C", "C.UTF-8", "POSIX"})
    EXPECT_EQ(helpLanguageCode(QLatin1String(name)), "en") << name;
  vornaTest::application();
  const fs::path program = freshDir("c-locale");
  copyBuiltHelp(program);
  writeFakeViewer(program / "assistant");
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QProcess process;
  HelpViewerPlaces places;
  places.programFolder = q(program);
  // An assertion that stops the test, because without a started viewer linesOf would wait its full
  // 10 seconds for nothing.
  ASSERT_TRUE(
      showHelp(process, QStringLiteral("C.UTF-8"), places, nullptr, QStringLiteral("Help")));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  // echo joins the arguments with spaces, so the whole command line arrives as a single string.
  EXPECT_EQ(linesOf(program / "args.txt", 1),
            QStringList{"-collectionFile " + q(program / "vornaHelp" / "QVorna_en.qhc") +
                        " -enableRemoteControl"});
  // Ends the script's read loop. Otherwise it would wait for more input and waitForFinished would
  // time out.
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(10000));
}

TEST(HelpViewer, MissingHelpFilesGiveTheBoxAndStartNothing) {
  vornaTest::application();
  const fs::path program = freshDir("missing");
  fs::create_directories(program / "vornaHelp");
  // Only the .qhc is present and the .qch is absent: one file of the pair is not enough. The
  // viewer below does exist, so the refusal can only come from the help files.
  std::ofstream(program / "vornaHelp" / "QVorna_en.qhc") << "x";
  writeFakeViewer(program / "assistant");
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QProcess process;
  HelpViewerPlaces places;
  places.programFolder = q(program);
  EXPECT_FALSE(showHelp(process, QStringLiteral("en_US"), places, nullptr, QStringLiteral("Help")));
  EXPECT_EQ(boxes.texts, QStringList{"Help files for language 'en' are missing.\nExpected in: " +
                                     q(program / "vornaHelp")});
  EXPECT_EQ(process.state(), QProcess::NotRunning);
  // A help file without a namespace is no help file.
  std::ofstream(program / "vornaHelp" / "QVorna_en.qch") << "not a help file";
  // Both file names exist now, so a check for existence alone would pass and this call would
  // return true.
  EXPECT_FALSE(showHelp(process, QStringLiteral("en_US"), places, nullptr, QStringLiteral("Help")));
  EXPECT_EQ(boxes.texts.size(), 2);
  // Both boxes are titled with the action that asked for the help.
  EXPECT_EQ(boxes.titles, (QStringList{"Help", "Help"}));
  EXPECT_FALSE(fs::exists(program / "args.txt"));
}

TEST(HelpViewer, FakeViewerGetsItsArgumentsAndOneStartPerRun) {
  vornaTest::application();
  const fs::path program = freshDir("fake");
  copyBuiltHelp(program);
  writeFakeViewer(program / "assistant");
  QProcess process;
  HelpViewerPlaces places;
  places.programFolder = q(program);
  ASSERT_TRUE(showHelp(process, QStringLiteral("en_US"), places, nullptr, QStringLiteral("Help")));
  const qint64 pid = process.processId();
  // Waiting for the first command proves the viewer is up before the second request is made.
  const QStringList first = linesOf(program / "commands.txt", 1);
  EXPECT_EQ(first, QStringList{"SetSource qthelp://org.qvorna.help/VORNA/index.html"});
  // A second request while the viewer runs only turns it to the start page again.
  ASSERT_TRUE(showHelp(process, QStringLiteral("en_US"), places, nullptr, QStringLiteral("Help")));
  EXPECT_EQ(process.processId(), pid);
  EXPECT_EQ(linesOf(program / "commands.txt", 2).size(), 2);
  // Still one line after two requests: a second start would have appended another.
  EXPECT_EQ(linesOf(program / "args.txt", 1),
            QStringList{"-collectionFile " + q(program / "vornaHelp" / "QVorna_en.qhc") +
                        " -enableRemoteControl"});
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(10000));
}

TEST(HelpViewer, ViewerSearchEndsOnTheSearchPath) {
  const fs::path program = freshDir("search-program");
  const fs::path binaries = freshDir("search-binaries");
  const fs::path onPath = freshDir("search-path");
  writeFakeViewer(onPath / "assistant-qt6");
  HelpViewerPlaces places;
  places.programFolder = q(program);
  places.binariesFolder = q(binaries);
  places.searchPath = QStringList{q(onPath)};
  // The three places are filled from the last choice to the first. Each new viewer must win while
  // the earlier ones are still there: search path, then binaries, then program folder.
  EXPECT_EQ(findHelpViewer(places), q(onPath / "assistant-qt6"));
  writeFakeViewer(binaries / "assistant");
  EXPECT_EQ(findHelpViewer(places), q(binaries / "assistant"));
  writeFakeViewer(program / "assistant");
  EXPECT_EQ(findHelpViewer(places), q(program / "assistant"));
  fs::remove(program / "assistant");
  fs::remove(binaries / "assistant");
  fs::remove(onPath / "assistant-qt6");
  EXPECT_TRUE(findHelpViewer(places).isEmpty());
}

TEST(AboutDialog, ShowsTheAboutTextAndOnlyHidesWhenClosed) {
  vornaTest::application();
  initVornaResources();
  // The dialog lives on the stack, so closing must not delete it; the second show() below uses the
  // same object.
  QVornaMainWindow::QVornaAboutDialog about;
  EXPECT_EQ(about.windowTitle(), "about VORNA (Qt version)");
  EXPECT_EQ(about.width(), 550);
  EXPECT_TRUE(about.textBrowser->toPlainText().contains("VORNA (Qt version)"));
  EXPECT_TRUE(about.textBrowser->openExternalLinks());
  about.show();
  about.buttonCancel->click();
  EXPECT_FALSE(about.isVisible());
  about.show();
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.tabWidget->tabText(0), "about");
}
