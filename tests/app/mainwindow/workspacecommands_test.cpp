// The workspace commands of the File menu, the window title and the recent-workspace list, the
// files named on the command line, and the docks' move and float wiring.
#include "logcapture.h"
#include "vornamainwindowtest.h"

#include "mainwindow/workspacefiles.h"

#include "shell/channelconfiglookup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

namespace {

using QVornaMainWindow::QVornaMain;

QStringList storedRecentList() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  return store.value(QStringLiteral("recentFileListVornaWorkspace")).toStringList();
}

// Answers the save and open dialogs while it lives; records the captions asked.
class FileAnswers {
public:
  explicit FileAnswers(QString answer) : reply(std::move(answer)) {
    previousSave = QVornaUi::setSaveFileResponder(
        [this](const QString& caption, const QString& folder, const QString&, QString*) {
          asked << caption;
          folders << folder;
          return reply;
        });
    previousOpen = QVornaUi::setFileResponder(
        [this](const QString& caption, const QString& folder, const QString&) {
          asked << caption;
          folders << folder;
          return reply;
        });
  }
  ~FileAnswers() {
    QVornaUi::setSaveFileResponder(previousSave);
    QVornaUi::setFileResponder(previousOpen);
  }
  FileAnswers(const FileAnswers&) = delete;
  FileAnswers& operator=(const FileAnswers&) = delete;
  QString reply;
  QStringList asked, folders;

private:
  QVornaUi::SaveFileResponder previousSave;
  QVornaUi::FileResponder previousOpen;
};

class WorkspaceCommands : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = vornaTest::mainWindow();
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QString touch(const QString& name) const {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  }
  QAction* recent(int i) const {
    return window->recentFileActions[QVornaMain::RecentWorkspaces][i];
  }
  QTemporaryDir dir;
  std::unique_ptr<QVornaMain> window;
  // No box waits for a click (a test that counts boxes answers them itself).
  vornaTest::BoxAnswers anyBox{QMessageBox::Ok};
};

// --- Saving and opening ------------------------------------------------------------------------

TEST_F(WorkspaceCommands, SaveAsAppendsTheExtensionAndNamesTheWindow) {
  for (const auto& [chosen, written] :
       {std::pair{QStringLiteral("run1"), QStringLiteral("run1.vws")},
        std::pair{QStringLiteral("X.VWS"), QStringLiteral("X.VWS.vws")},
        std::pair{QStringLiteral("done.vws"), QStringLiteral("done.vws")}}) {
    FileAnswers answers(path(chosen));
    window->actionSaveVornaAs->trigger();
    EXPECT_EQ(answers.asked, QStringList{"Name qvorna workspace:"});
    EXPECT_TRUE(QFile::exists(path(written))) << written.toStdString();
    EXPECT_EQ(window->currentWorkspaceFile, path(written));
    EXPECT_EQ(window->windowTitle(), written + "[*] - VORNA (Qt version)");
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    EXPECT_EQ(defPathSetting(1, QString()), dir.path() + "/");
    EXPECT_TRUE(window->actionSaveVorna->isEnabled());
  }
}

TEST_F(WorkspaceCommands, SaveWithoutAFileAsksForOneAndACancelWritesNothing) {
  EXPECT_FALSE(window->actionSaveVorna->isEnabled());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.vws[*] - VORNA (Qt version)"));
  {
    FileAnswers cancel{QString()};
    window->SaveVorna();
    EXPECT_EQ(cancel.asked, QStringList{"Name qvorna workspace:"});
  }
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(window->currentWorkspaceFile.isEmpty());
  // With a current file the save asks nothing.
  QVornaMainWindow::setCurrentWorkspaceFile(*window, path(QStringLiteral("cur.vws")));
  FileAnswers none{QString()};
  window->actionSaveVorna->setEnabled(true);
  window->actionSaveVorna->trigger();
  EXPECT_TRUE(none.asked.isEmpty());
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("cur.vws"))));
}

TEST_F(WorkspaceCommands, AnUnwritableFileIsNamedInAnErrorAndNotCalledSaved) {
  touch(QStringLiteral("plain"));
  const QString file = path(QStringLiteral("plain/ws.vws"));
  FileAnswers answers(file);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionSaveVornaAs->trigger();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(file)) << boxes.texts[0].toStdString();
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(window->currentWorkspaceFile.isEmpty());
}

TEST_F(WorkspaceCommands, OpeningByDialogMovesTheStartFolderAndARecentOpenKeepsIt) {
  QDir(dir.path()).mkdir(QStringLiteral("study"));
  const QString file = path(QStringLiteral("study/run1.vws"));
  window->setDataFormat(QVorna::DRIMS, true);
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  defPathSetting(2, QStringLiteral("/elsewhere"));
  {
    FileAnswers answers(file);
    window->actionOpenVorna->trigger();
    EXPECT_EQ(answers.asked, QStringList{"Select qvorna workspace:"});
    EXPECT_EQ(answers.folders, QStringList{"/elsewhere"});
  }
  EXPECT_EQ(defPathSetting(1, QString()), path(QStringLiteral("study/")));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("run1.vws[*] - VORNA (Qt version)"));
  EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS);

  defPathSetting(2, QStringLiteral("/elsewhere"));
  QVornaMainWindow::setCurrentWorkspaceFile(*window, QString());
  ASSERT_TRUE(recent(0)->isVisible());
  EXPECT_EQ(recent(0)->data().toString(), file);
  recent(0)->trigger();
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/elsewhere"));
  EXPECT_EQ(window->currentWorkspaceFile, file);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("run1.vws[*] - VORNA (Qt version)"));
}

// A workspace refused for a value the program never writes stays no file of the window's (a save
// would write the window over it); refused before anything is reset, the window keeps the file
// it had, with its state.
TEST_F(WorkspaceCommands, ARefusedWorkspaceDoesNotBecomeTheWindowsFile) {
  const QString file = path(QStringLiteral("refused.vws"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nAxesTitleFont=@Variant(\\0\\0\\0@\\0\\0\\0\\x3)\n");
  }
  const QString other = path(QStringLiteral("other.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, other));
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    FileAnswers answers(file);
    window->actionOpenVorna->trigger();
    EXPECT_EQ(boxes.texts.filter(QLatin1String("a font name of an odd 3 bytes")).size(), 1)
        << boxes.texts.join('|').toStdString();
  }
  EXPECT_TRUE(window->currentWorkspaceFile.isEmpty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.vws[*] - VORNA (Qt version)"));

  // The file the window had stays its file: nothing was reset for the refused one.
  QVornaMainWindow::setCurrentWorkspaceFile(*window, file);
  QVornaMainWindow::setCurrentWorkspaceFile(*window, other);
  ASSERT_EQ(recent(1)->data().toString(), file);
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    recent(1)->trigger();
    EXPECT_EQ(boxes.texts.filter(QLatin1String("cannot be read")).size(), 1);
  }
  EXPECT_EQ(window->currentWorkspaceFile, other);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("other.vws[*] - VORNA (Qt version)"));

  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->commandLineArguments = {QStringLiteral("qvorna"), file};
    window->parseCommandLineArguments();
    EXPECT_EQ(boxes.texts.filter(QLatin1String("cannot be read")).size(), 1);
  }
  EXPECT_EQ(window->currentWorkspaceFile, other);
}

TEST_F(WorkspaceCommands, NewMakesTheWindowUntitledAndKeepsTheRecentList) {
  const QString file = touch(QStringLiteral("a.vws"));
  QVornaMainWindow::setCurrentWorkspaceFile(*window, file);
  window->actionNew->setEnabled(true);
  window->actionNew->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.vws[*] - VORNA (Qt version)"));
  EXPECT_FALSE(window->actionSaveVorna->isEnabled());
  EXPECT_EQ(storedRecentList(), QStringList{file});
}

// --- The recent list ---------------------------------------------------------------------------

TEST_F(WorkspaceCommands, TheRecentListKeepsFiveNewestFirstAndDropsDeletedFiles) {
  QStringList files;
  for (int i = 1; i <= 6; ++i)
    files << touch(QStringLiteral("f%1.vws").arg(i));
  for (const QString& file : files)
    QVornaMainWindow::setCurrentWorkspaceFile(*window, file);
  EXPECT_EQ(storedRecentList(), (QStringList{files[5], files[4], files[3], files[2], files[1]}));
  EXPECT_EQ(recent(0)->text(), QStringLiteral("&1 f6.vws"));
  EXPECT_EQ(recent(4)->text(), QStringLiteral("&5 f2.vws"));
  EXPECT_TRUE(window->recentFilesSeparator->isVisible());
  // Reopened, a file moves to the front and stays once.
  QVornaMainWindow::setCurrentWorkspaceFile(*window, files[2]);
  EXPECT_EQ(storedRecentList(), (QStringList{files[2], files[5], files[4], files[3], files[1]}));
  // A file deleted on disk goes at the next refresh; the others move up.
  QFile::remove(files[4]);
  QVornaMainWindow::setCurrentWorkspaceFile(*window, files[2]);
  EXPECT_EQ(storedRecentList(), (QStringList{files[2], files[5], files[3], files[1]}));
  EXPECT_EQ(recent(2)->text(), QStringLiteral("&3 f4.vws"));
  EXPECT_EQ(recent(2)->data().toString(), files[3]);
  EXPECT_FALSE(recent(4)->isVisible());
  // An untitled window takes no place in the list.
  QVornaMainWindow::setCurrentWorkspaceFile(*window, QString());
  EXPECT_EQ(storedRecentList().size(), 4);
}

TEST_F(WorkspaceCommands, NamesDifferingInCaseAreTwoEntries) {
  const QString lower = touch(QStringLiteral("run1.vws"));
  const QString upper = touch(QStringLiteral("RUN1.vws"));
  QVornaMainWindow::setCurrentWorkspaceFile(*window, lower);
  QVornaMainWindow::setCurrentWorkspaceFile(*window, upper);
  EXPECT_EQ(storedRecentList(), (QStringList{upper, lower}));
  EXPECT_EQ(recent(1)->text(), QStringLiteral("&2 run1.vws"));
}

TEST_F(WorkspaceCommands, AnEmptyListHidesTheSeparatorAndEveryEntry) {
  QVornaMainWindow::setCurrentWorkspaceFile(*window, QString());
  EXPECT_FALSE(window->recentFilesSeparator->isVisible());
  for (int i = 0; i < QVornaMain::kRecentFileCount; ++i)
    EXPECT_FALSE(recent(i)->isVisible()) << i;
  EXPECT_TRUE(storedRecentList().isEmpty());
}

TEST_F(WorkspaceCommands, FiveRecentFilesStayFiveAcrossAStart) {
  QStringList files;
  for (int i = 1; i <= 5; ++i)
    files << touch(QStringLiteral("s%1.vws").arg(i));
  for (const QString& file : files)
    QVornaMainWindow::setCurrentWorkspaceFile(*window, file);
  window.reset();
  window = vornaTest::mainWindow(false);
  EXPECT_EQ(storedRecentList().size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(recent(i)->isVisible()) << i;
}

// --- The command line --------------------------------------------------------------------------

TEST_F(WorkspaceCommands, CommandLineKindsGoByTheLastSuffixInAnyCase) {
  struct Case {
    const char* name;
    int analysis;
    int format;
  };
  const Case cases[] = {{"subject1.attention.bdf", QVorna::VIEWRAW, QVorna::BDF},
                        {"x.vws.bdf", QVorna::VIEWRAW, QVorna::BDF},
                        {"DATA.EDF", QVorna::VIEWRAW, QVorna::BDF},
                        {"s1.E1.at12", QVorna::VIEWAVERAGE, QVorna::DRIMS},
                        {"s1.E1.at12.ar", QVorna::VIEWAVERAGE, QVorna::DRIMS},
                        {"rec.VPD", QVorna::VIEWRAW, QVorna::VPD},
                        {"rec.acq", QVorna::VIEWRAW, QVorna::ACQ},
                        {"rec.taw", QVorna::VIEWRAW, QVorna::EGI},
                        {"rec.hdf5", QVorna::VIEWRAW, QVorna::GTEC}};
  for (const Case& c : cases) {
    // Empty files: the kind decides the view and format; their opening then fails with a box.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->setAnalysisType(QVorna::ECG, true);
    window->setDataFormat(QVorna::TXT, true);
    window->commandLineArguments = {QStringLiteral("qvorna"), touch(QLatin1String(c.name))};
    window->parseCommandLineArguments();
    EXPECT_EQ(window->currentAnalysisType(), c.analysis) << c.name;
    EXPECT_EQ(window->currentDataFormat(), c.format) << c.name;
  }
  // x.vws.bdf was no workspace.
  EXPECT_TRUE(storedRecentList().isEmpty());
}

TEST_F(WorkspaceCommands, CommandLineWorkspacesAreReadInTurnAndTheFirstRecordingEndsIt) {
  const QString a = path(QStringLiteral("a.vws"));
  window->setDataFormat(QVorna::DRIMS, true);
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, a));
  const QString b = path(QStringLiteral("study.VWS"));
  ASSERT_TRUE(QFile::copy(a, b));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->commandLineArguments = {QStringLiteral("qvorna"),
                                  touch(QStringLiteral("notes.txt")),
                                  path(QStringLiteral("missing.bdf")),
                                  touch(QStringLiteral("QVornaTest.at")),
                                  a,
                                  b,
                                  touch(QStringLiteral("c.bdf")),
                                  touch(QStringLiteral("d.at"))};
  window->parseCommandLineArguments();
  ASSERT_EQ(boxes.texts.size(), 3) << boxes.texts.join('|').toStdString();
  // The unknown and the missing file are named in turn, then the empty c.bdf that ends it; the
  // program's own file is passed over.
  EXPECT_EQ(boxes.texts[0], "The file:\n" + path(QStringLiteral("notes.txt")) +
                                "\n could not be opened: unknown file format!");
  EXPECT_EQ(boxes.texts[1], "The requested file \n\n" + path(QStringLiteral("missing.bdf")) +
                                "\n\ndoes not exist: it was not opened.");
  EXPECT_EQ(storedRecentList(), (QStringList{b, a}));
  // c.bdf opened in the raw view, d.at never looked at.
  EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWRAW);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
}

// A file named on the command line that cannot be opened is refused as the menu refuses it: a box
// and a log line that name the path and why, the whole reason (a missing file's refusal ended at
// "does not exist:"); the window stays as it was. A folder, of a known extension or none, is
// refused as a folder (one of no known extension passed with a log line only). Words that name
// no file of a kind the program opens are the toolkit's options and their values, and pass
// unnamed, as does a folder after an option (its value).
TEST_F(WorkspaceCommands, CommandLineFilesThatCannotBeOpenedAreNamedWithTheReason) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DIR.edf")));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("plain")));
  struct Case {
    QString argument;
    const char* reason; // nullptr: no box, no line
    QString option;     // the word before the argument, if any
  };
  const Case cases[] = {
      {path(QStringLiteral("missing.edf")), "does not exist: it was not opened.", {}},
      {path(QStringLiteral("gone.vws")), "does not exist: it was not opened.", {}},
      {path(QStringLiteral("DIR.edf")), "cannot be opened:\n\nit is a folder, not a file.", {}},
      {path(QStringLiteral("plain")), "cannot be opened:\n\nit is a folder, not a file.", {}},
      {touch(QStringLiteral("file.ses")), "could not be opened: unknown file format!", {}},
      {QStringLiteral("offscreen"), nullptr, {}},
      {path(QStringLiteral("plain")), nullptr, QStringLiteral("-platformpluginpath")},
  };
  for (const Case& c : cases) {
    window->setAnalysisType(QVorna::VIEWEPOCH, true);
    window->setDataFormat(QVorna::EGI, true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    vornaTest::LogCapture log;
    window->commandLineArguments = {QStringLiteral("qvorna")};
    if (!c.option.isEmpty())
      window->commandLineArguments << c.option;
    window->commandLineArguments << c.argument;
    window->parseCommandLineArguments();
    const std::string shown = c.argument.toStdString() + ": " + boxes.texts.join('|').toStdString();
    if (!c.reason) {
      EXPECT_TRUE(boxes.texts.isEmpty()) << shown;
      EXPECT_FALSE(log.contains(QStringLiteral("opening refused"))) << shown;
      continue;
    }
    ASSERT_EQ(boxes.texts.size(), 1) << shown;
    EXPECT_TRUE(boxes.texts[0].contains(c.argument)) << shown;
    EXPECT_TRUE(boxes.texts[0].endsWith(QLatin1String(c.reason))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("opening refused: ") + boxes.texts[0].simplified()))
        << shown;
    // The menu's refusal, under the menu's name.
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Open datafile")}) << shown;
    EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWEPOCH) << shown;
    EXPECT_EQ(window->currentDataFormat(), QVorna::EGI) << shown;
  }
}

// The menu refuses a folder as the command line does, before any reader takes it for a file.
TEST_F(WorkspaceCommands, AFolderChosenToOpenIsRefusedAsAFolder) {
  const QString folder = path(QStringLiteral("DIR.edf"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DIR.edf")));
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->setDataFormat(QVorna::BDF, true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  FileAnswers answers(folder);
  window->openDataFile(folder, true, true, 23);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
  EXPECT_EQ(boxes.texts[0],
            "The file\n\n" + folder + "\n\ncannot be opened:\n\nit is a folder, not a file.");
}

TEST_F(WorkspaceCommands, ADoubleFileIsTheIcaTestOfItsValues) {
  QFile f(path(QStringLiteral("mix.double")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  std::vector<double> values(100);
  for (int k = 0; k < 100; ++k)
    values[std::size_t(k)] = std::sin(0.37 * k) + 0.01 * k;
  f.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * sizeof(double)));
  f.write("abc"); // a partial value at the end is not a value
  f.close();
  qsizetype count = 0;
  const Matrix_d m = QVornaMainWindow::readIcaTestFile(f.fileName(), &count);
  EXPECT_EQ(count, 100);
  ASSERT_EQ(arma::size(m), arma::size(12, 11520));
  for (int k = 0; k < 100; ++k)
    EXPECT_EQ(m(arma::uword(k % 12), arma::uword(k / 12)), values[std::size_t(k)]) << k;
  EXPECT_EQ(arma::accu(arma::abs(m.cols(9, 11519))), 0.0);
  EXPECT_EQ(m(4, 8), 0.0); // value 100 and on
  vornaTest::LogCapture log;
  window->commandLineArguments = {QStringLiteral("qvorna"), f.fileName()};
  window->parseCommandLineArguments();
  EXPECT_TRUE(log.contains(QStringLiteral("100 values read ...")));
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ERPERF);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
}

// --- Docks ---------------------------------------------------------------------------------------

TEST_F(WorkspaceCommands, EveryListedDockRestylesOnceWhenMoved) {
  for (QDockWidget* dock :
       {window->dockChannelGroups, window->dockBatch, window->dockDatabaseSignalList,
        window->dockIntervals, window->dockNavigator, window->dockMapper, window->dockEConfigEditor,
        window->dockLog, window->dockHistory, window->dockMEGSConfigEditor, window->dockScoring,
        window->dockFrequencies})
    EXPECT_EQ(vornaTest::receiverCount(dock, SIGNAL(dockLocationChanged(Qt::DockWidgetArea))), 1)
        << dock->objectName().toStdString();
}

TEST_F(WorkspaceCommands, FloatingAndDockingAgainRefitsTheDockBothTimes) {
  QDockWidget* dock = window->dockLog;
  window->show();
  dock->show();
  dock->setFloating(true);
  // Floating, it is fitted to its content; docked, it may shrink to the small minimum.
  EXPECT_NE(dock->minimumSize(), QSize(50, 30));
  dock->setFloating(false);
  EXPECT_EQ(dock->minimumSize(), QSize(50, 30));
}

TEST_F(WorkspaceCommands, TheIntervalTableAndItsFileButtonsStartHidden) {
  for (const char* name : {"intervalTable", "clearIntervalFileButton", "openIntervalFileButton",
                           "saveIntervalFileButton", "setIntervalFileButton"}) {
    auto* widget = window->QVornaIntervalMan->findChild<QWidget*>(QLatin1String(name));
    ASSERT_TRUE(widget) << name;
    EXPECT_TRUE(widget->isHidden()) << name;
  }
}

} // namespace
