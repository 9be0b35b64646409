// Start-up and shutdown of the whole program: in-process with a recording on the command line,
// the built program ended by SIGTERM (also while a start-up question waits), start-up dialogs never
// under the splash screen (in-process and under a real X server), exceptions in slots, and the
// translation search.
#include "dialogs/qvornainstallationerrordialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "matfile.h"
#include "shell/applicationsettings.h"
#include "shell/logging.h"
#include "shell/names.h"
#include "shell/qvornaapplication.h"
#include "shell/resourcefolders.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"
#include "xserver.h"

#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSizeGrip>
#include <QtWidgets/QSplashScreen>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

QString testRecording() {
  const auto dir = vornaTest::testDataDir();
  return dir ? QString::fromStdString((*dir / "bdf" / "test.bdf").string()) : QString();
}

QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// The environment of the built program: home, settings, data and cache inside `home`, so a start is
// a first start unless the test stores a root there.
QProcessEnvironment programEnvironment(const QTemporaryDir& home,
                                       const QString& platform = QStringLiteral("offscreen")) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"config", "data", "cache"})
    QDir(home.path()).mkpath(QString::fromLatin1(sub));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  return env;
}

// The program's own settings inside `home`, as the built program reads them there.
QString programSettingsFile(const QTemporaryDir& home) {
  return home.filePath(QStringLiteral("config/qvorna/VORNA (Qt version).conf"));
}

// The built program's environment inside `home` with the resource root preset (so no first-start
// question comes) and the program settings `values` stored, as an earlier run would have left
// them.
QProcessEnvironment presetProgram(const QTemporaryDir& home,
                                  const QList<std::pair<QString, QVariant>>& values) {
  const QProcessEnvironment env = programEnvironment(home);
  vornaTest::presetResourceRoot(home.filePath(QStringLiteral("config")).toStdString());
  QSettings store(programSettingsFile(home), QSettings::IniFormat);
  for (const auto& [key, value] : values)
    store.setValue(key, value);
  return env;
}

QString programLog(const QTemporaryDir& home) {
  return home.filePath(QStringLiteral("data/qvorna/vorna.log"));
}

// Waits (up to 90 s: on a loaded machine start-up can take long) until the program's log holds
// `line`; false when the program ended or the time ran out first.
bool waitForLogLine(QProcess& program, const QString& log, const QString& line) {
  for (int waited = 0; waited < 90000 && program.state() == QProcess::Running; waited += 100) {
    if (readAll(log).contains(line))
      return true;
    program.waitForFinished(100);
  }
  return false;
}

// The command line's one recording read and shown, the analysis thread ended.
bool oneRecordingShown(QVornaMainWindow::QVornaMain& window) {
  QMutexLocker lock(&window.analysisJobs.mutex);
  return !window.analysisThread.isRunning() && window.analysisJobs.jobsStarted == 1 &&
         window.analysisJobs.shownDataSets == 1;
}

// Waits until the command line's one recording is read and shown, then delivers what the ended
// worker posted last (the tab it brings in front, the title): a loaded machine would otherwise
// see the window between the worker's end and its outcome.
bool waitForOneRecordingShown(QVornaMainWindow::QVornaMain& window) {
  if (!vornaTest::waitFor([&] { return oneRecordingShown(window); }))
    return false;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  return oneRecordingShown(window);
}

void expectStartUpAndShutdownLines(const QString& log) {
  for (const QString& line :
       {QStringLiteral("Logging initialized at"), QString(90, QLatin1Char('=')),
        QStringLiteral("STARTING UP VORNA (Qt version) "),
        QStringLiteral("opened test.bdf: 73 signals, 1 s"), QStringLiteral("REGULAR SHUTDOWN")})
    EXPECT_TRUE(log.contains(line)) << "log lacks: " << line.toStdString() << "\n"
                                    << log.toStdString();
}

TEST(StartUp, InProcessWithARecordingShowsTheWindowAndLogsItsLife) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const arma::Mat<double> reference = vornaTest::readMatData(
      std::filesystem::path(recording.toStdString()).parent_path() / "test_bdf_eeglab.mat");
  ASSERT_EQ(reference.n_rows, 72u);
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna"), file = recording.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  // Kept in the build folder, so the screenshot can be looked at after the run.
  const QString png = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/startup-mainwindow.png");
  QSize windowSize;
  QString title;
  int guiMode = -1;
  bool logShown = false;
  bool eegViewInFront = false;
  bool propertiesShown = false;
  int propertyGroups = 0;
  QStringList traceNames;
  std::vector<arma::Col<double>> traces;
  bool idle = false;
  // The command line opens the recording interactively: the import dialog asks first, and the
  // user takes what it offers.
  std::unique_ptr<vornaTest::ModalAnswerer> importAnswer;
  const int result = runQVorna(
      2, argv,
      [&](QVornaMainWindow::QVornaMain& window) {
        // The command line queued the recording: wait until the analysis thread has read it and the
        // finished run has been laid out.
        idle = waitForOneRecordingShown(window);
        // The raw layout starts with the log dock only; the user opens the properties beside it.
        window.dockProperties->show();
        QCoreApplication::processEvents();
        windowSize = window.size();
        guiMode = window.guiMode;
        logShown = window.dockLog->isVisible();
        eegViewInFront = window.centralTabWidget->widget(0) == window.eegViewContainer.data();
        propertiesShown = window.QVornaPropertiesWnd->propertiesView->isVisible();
        propertyGroups = window.QVornaPropertiesWnd->propertiesView->model->rowCount();
        title = window.windowTitle();
        {
          QMutexLocker lock(&window.doc->documentMutex);
          if (!window.doc->dataSets.isEmpty())
            for (const vornaData::vornaDataTrace* trace :
                 window.doc->dataSets.front()->dataTraces) {
              traceNames << (trace ? trace->Name.toQString().trimmed() : QString());
              traces.push_back(trace ? trace->Data : arma::Col<double>());
            }
        }
        window.grab().save(png);
        window.close();
      },
      [&](ApplicationSettings&) { importAnswer = vornaTest::answerImportSignalsWithOk(); });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(importAnswer->answered, 1) << "the import dialog was not shown";
  ASSERT_TRUE(idle) << "the recording was not read and shown";
  EXPECT_TRUE(title.startsWith(QStringLiteral("test.bdf"))) << title.toStdString();
  // The recording is shown raw: its layout, the EEG view in front for its many channels, the
  // log and the properties tree of the data set.
  EXPECT_EQ(guiMode, QVorna::VIEWRAWMode);
  EXPECT_TRUE(logShown);
  EXPECT_TRUE(eegViewInFront);
  EXPECT_TRUE(propertiesShown);
  EXPECT_EQ(propertyGroups, 2);
  // 72 EEG channels as the reference reader gives them, and the status channel.
  ASSERT_EQ(traces.size(), 73u);
  EXPECT_EQ(traceNames.last(), QStringLiteral("Status"));
  for (arma::uword c = 0; c < 72; ++c) {
    ASSERT_EQ(traces[c].n_elem, reference.n_cols) << "channel " << c;
    double worst = 0.0;
    for (arma::uword j = 0; j < traces[c].n_elem; ++j)
      worst = std::max(worst,
                       std::abs(traces[c][j] - reference(c, j)) - 1e-6 * std::abs(reference(c, j)));
    EXPECT_LE(worst, 1e-6) << "channel " << c;
  }
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), windowSize);
  EXPECT_GT(image.width(), 200);
  QSet<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 2; y += 7)
    for (int x = 0; x < image.width() && colours.size() < 2; x += 7)
      colours.insert(image.pixel(x, y));
  EXPECT_GE(colours.size(), 2) << "the window is one flat colour";
  expectStartUpAndShutdownLines(readAll(logFilePath()));
}

TEST(StartUp, TheDocksFileChoosersStartInTheProgramsOwnFolders) {
  // In the program the settings belong to the application, not to the window: the group and
  // interval file choosers start in the program's folders for them.
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  QStringList folders;
  QString util2d, resources;
  bool found = false;
  runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
    const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(&window);
    auto* grouper = window.findChild<QVornaDockWidgets::QVornaChannelGrouper*>();
    auto* intervals = window.findChild<QVornaDockWidgets::QVornaIntervalManager*>();
    found = settings && grouper && intervals;
    if (found) {
      util2d = settings->util2dFolder;
      resources = settings->resourcePath;
      const QVornaUi::FileResponder previous =
          QVornaUi::setFileResponder([&](const QString&, const QString& folder, const QString&) {
            folders << folder;
            return QString();
          });
      grouper->OnOpenGroupFile();
      intervals->OnOpenIntervalFile();
      QVornaUi::setFileResponder(previous);
    }
    window.close();
  });
  ASSERT_TRUE(found) << "no settings record, channel grouper or interval manager";
  ASSERT_FALSE(util2d.isEmpty());
  ASSERT_FALSE(resources.isEmpty());
  EXPECT_EQ(folders, QStringList({QDir(util2d).filePath(QStringLiteral("Groups")),
                                  QDir(resources).filePath(QStringLiteral("Intervals"))}));
}

// Where the status bar writes its line: 6 pixels in, up to 12 before its end or its size grip.
QRect statusLineRect(const QStatusBar& bar) {
  int right = bar.width() - 12;
  if (const QSizeGrip* grip = bar.findChild<QSizeGrip*>(); grip && grip->isVisible())
    right = std::min(right, grip->x());
  return QRect(6, 0, right - 6, bar.height());
}

// A first start on a 1280 x 800 screen: the window opens wide enough for its tool bar and for
// the status line the ended analysis leaves, inside the screen's area.
TEST(StartUp, OnASmallScreenTheFirstWindowShowsItsToolBarAndStatusLineWhole) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const QByteArray askedScreen = qgetenv("VORNA_TEST_SCREEN");
  qputenv("VORNA_TEST_SCREEN", "1280x800");
  vornaTest::useOffscreenScreen();
  if (askedScreen.isNull())
    qunsetenv("VORNA_TEST_SCREEN");
  else
    qputenv("VORNA_TEST_SCREEN", askedScreen);
  {
    // As on a first start: nothing stored (an earlier test's window may have left its geometry
    // and its docks' state).
    QSettings store(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)"));
    store.clear();
  }
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna"), file = recording.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  const QString png =
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/startup-mainwindow-1280x800.png");
  bool idle = false;
  QSize windowSize;
  std::unique_ptr<vornaTest::ModalAnswerer> importAnswer;
  runQVorna(
      2, argv,
      [&](QVornaMainWindow::QVornaMain& window) {
        const bool ended = waitForOneRecordingShown(window) && vornaTest::waitFor([&] {
                             idle = oneRecordingShown(window);
                             return idle && !window.statusBar()->currentMessage().isEmpty();
                           });
        if (!ended) {
          ADD_FAILURE() << "the recording was not read, or no status line followed";
          window.close();
          return;
        }
        QCoreApplication::processEvents();
        windowSize = window.size();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(screen.size(), QSize(1280, 800));
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // At least the share of the screen a first start takes.
        EXPECT_GE(window.width(), 853);
        EXPECT_GE(window.height(), 533);
        int bars = 0;
        for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
          if (!bar->isVisible())
            continue;
          ++bars;
          SCOPED_TRACE(bar->objectName().toStdString());
          const QWidget* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
          EXPECT_FALSE(more && more->isVisible()) << "actions behind the extension button";
          if (bar->orientation() == Qt::Horizontal) {
            EXPECT_GE(bar->width(), bar->sizeHint().width());
          }
        }
        EXPECT_GE(bars, 1);
        // The docks a first start shows show their forms, not their "(too small)" stand-ins.
        for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
          const QWidget* standIn = window.dockPlaceholders.value(dock);
          EXPECT_FALSE(dock->isVisible() && standIn && standIn->isVisible())
              << dock->objectName().toStdString() << " " << dock->width() << "x" << dock->height();
        }
        const QWidget* menus =
            window.menuBar()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        EXPECT_FALSE(menus && menus->isVisible()) << "menus behind the extension button";
        const QStatusBar& status = *window.statusBar();
        const QString line = status.currentMessage();
        EXPECT_LE(status.fontMetrics().horizontalAdvance(line), statusLineRect(status).width())
            << "cut: " << line.toStdString();
        window.grab().save(png);
        // View > Windows > Navigator and Mapper: the right-hand column holds them and the log,
        // each shown at its least height or tabbed with one that is, none laid over another.
        window.actionWindowsNavigator->trigger();
        window.actionWindowsMapper->trigger();
        vornaTest::waitUntilLaidOut(window);
        const QList<QDockWidget*> docks{window.dockNavigator, window.dockMapper, window.dockLog};
        QList<QDockWidget*> column;
        for (QDockWidget* dock : docks) {
          SCOPED_TRACE(dock->objectName().toStdString());
          ASSERT_TRUE(dock->isVisible());
          if (!dock->visibleRegion().isEmpty()) {
            column.append(dock);
            continue;
          }
          bool tabbedWithShown = false;
          for (const QDockWidget* other : window.tabifiedDockWidgets(dock))
            tabbedWithShown = tabbedWithShown || !other->visibleRegion().isEmpty();
          EXPECT_TRUE(tabbedWithShown) << "neither shown nor a tab of a shown dock";
        }
        EXPECT_FALSE(column.isEmpty());
        for (qsizetype i = 0; i < column.size(); ++i) {
          SCOPED_TRACE(column[i]->objectName().toStdString());
          EXPECT_GE(column[i]->height(), column[i]->minimumSizeHint().height());
          for (qsizetype j = i + 1; j < column.size(); ++j)
            EXPECT_FALSE(column[i]->geometry().intersects(column[j]->geometry()))
                << "laid over " << column[j]->objectName().toStdString() << " in a window of "
                << window.height() << ": " << column[i]->geometry().top() << "+"
                << column[i]->height() << " and " << column[j]->geometry().top() << "+"
                << column[j]->height() << " mins " << column[i]->minimumSizeHint().height() << "/"
                << column[j]->minimumSizeHint().height() << " need "
                << window.sizeShowingBarsWhole().height();
        }
        window.close();
      },
      [&](ApplicationSettings&) { importAnswer = vornaTest::answerImportSignalsWithOk(); });
  ASSERT_TRUE(idle);
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), windowSize);
}

// A recording named on the command line switches the stored analysis before the window shows:
// the analysis left keeps its tool bars as stored, and coming back to it shows them.
TEST(StartUp, ACommandLineOpeningThatSwitchesTheAnalysisKeepsTheLeftOnesToolBars) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  vornaTest::useOffscreenScreen();
  const QString fileBarKey =
      QStringLiteral("VIEWEPOCHMode/Toolbars/VIEWEPOCHMode_fileToolBarVisible");
  {
    QSettings store(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)"));
    store.clear();
  }
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna"), file = recording.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  int modeShown = -1;
  bool fileBarShownRaw = false;
  bool fileBarShownBack = false;
  QVariant storedWhileRaw;
  std::unique_ptr<vornaTest::ModalAnswerer> importAnswer;
  runQVorna(
      2, argv,
      [&](QVornaMainWindow::QVornaMain& window) {
        const bool ended = waitForOneRecordingShown(window);
        if (!ended) {
          ADD_FAILURE() << "the recording was not read";
          window.close();
          return;
        }
        modeShown = window.guiMode;
        fileBarShownRaw = window.fileToolBar->isVisible();
        storedWhileRaw = QSettings(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)"))
                             .value(fileBarKey);
        window.setAnalysisType(QVorna::VIEWEPOCH, true);
        QCoreApplication::processEvents();
        fileBarShownBack =
            window.guiMode == QVorna::VIEWEPOCHMode && window.fileToolBar->isVisible();
        window.close();
      },
      [&](ApplicationSettings& settings) {
        settings.analysisType = QVorna::VIEWEPOCH;
        importAnswer = vornaTest::answerImportSignalsWithOk();
      });
  EXPECT_EQ(modeShown, QVorna::VIEWRAWMode);
  EXPECT_TRUE(fileBarShownRaw);
  EXPECT_TRUE(storedWhileRaw.isValid() && storedWhileRaw.toBool())
      << storedWhileRaw.toString().toStdString();
  EXPECT_TRUE(fileBarShownBack);
}

// Paths named on the program's command line that cannot be opened: each is told in a box of its
// own that names it and why, whole (a missing file's box ended at "does not exist:", a folder of
// no known extension passed with a log line only); the window then opens as without them.
TEST(StartUp, CommandLinePathsThatCannotBeOpenedAreEachToldWithTheReason) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("session")));
  const QString missing = dir.filePath(QStringLiteral("nope.bdf"));
  const QString folder = dir.filePath(QStringLiteral("session"));
  QByteArray program("qvorna"), first = missing.toUtf8(), second = folder.toUtf8();
  char* argv[] = {program.data(), first.data(), second.data(), nullptr};
  QStringList texts;
  const auto previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        texts << text;
        return QMessageBox::Ok;
      });
  bool shown = false;
  runQVorna(3, argv, [&](QVornaMainWindow::QVornaMain& window) {
    shown = window.isVisible();
    window.close();
  });
  QVornaUi::setResponder(previous);
  EXPECT_TRUE(shown);
  EXPECT_EQ(texts,
            (QStringList{
                "The requested file \n\n" + missing + "\n\ndoes not exist: it was not opened.",
                "The file\n\n" + folder + "\n\ncannot be opened:\n\nit is a folder, not a file.",
            }));
}

TEST(StartUp, TheBuiltProgramClosesOnSigtermAndExitsCleanly) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QProcessEnvironment env = programEnvironment(home);
  vornaTest::presetResourceRoot(home.filePath(QStringLiteral("config")).toStdString());
  QProcess qvorna;
  qvorna.setProcessEnvironment(env);
  qvorna.start(vornaTest::buildPath(VORNA_QVORNA_REL), {recording});
  ASSERT_TRUE(qvorna.waitForStarted(10000));
  const QString log = programLog(home);
  const bool opened = waitForLogLine(qvorna, log, QStringLiteral("opened test.bdf"));
  ASSERT_TRUE(opened) << "the recording was not opened:\n"
                      << qvorna.readAllStandardError().toStdString() << readAll(log).toStdString();
  ASSERT_EQ(qvorna.state(), QProcess::Running)
      << "qvorna ended before it was signalled:\n"
      << qvorna.readAllStandardError().toStdString() << readAll(log).toStdString();
  ASSERT_EQ(::kill(static_cast<pid_t>(qvorna.processId()), SIGTERM), 0);
  ASSERT_TRUE(qvorna.waitForFinished(90000)) << "qvorna did not end after SIGTERM:\n"
                                             << readAll(log).toStdString();
  EXPECT_EQ(qvorna.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(qvorna.exitCode(), 0);
  expectStartUpAndShutdownLines(readAll(log));
  // Closing wrote the application settings.
  EXPECT_TRUE(QFile::exists(programSettingsFile(home)));
}

// The built program with EMG (an analysis without an engine) stored as the chosen analysis and
// the real recording on the command line, named by itself (which opens it raw, as every
// recording on the command line is) or by a workspace that stores EMG: the workspace's opening
// refuses the file as File > Open datafile refuses EMG, before it is read, and logs why; nothing
// is analysed, nothing says "done." and the program ends cleanly.
TEST(StartUp, AnAnalysisWithoutAnEngineIsRefusedForTheCommandLinesFiles) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  // The layout a window saves, so that the workspace keeps the analysis it stores.
  QByteArray layout;
  {
    QByteArray program("qvorna");
    char* argv[] = {program.data(), nullptr};
    runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
      layout = window.saveState(2);
      window.close();
    });
  }
  ASSERT_FALSE(layout.isEmpty());
  struct Case {
    const char* what;
    bool workspace;
    QString logged; // a line the program's log holds
  };
  const Case cases[] = {
      {"the recording", false, QStringLiteral("opened test.bdf: 73 signals, 1 s")},
      {"a workspace naming it", true,
       QStringLiteral("workspace: data set 1 left out: ") + recording +
           QStringLiteral(": The selected dataformat and analysis settings are not (yet) "
                          "supported!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env =
        presetProgram(home, {{QStringLiteral("AnalysisType/AnalysisType"), int(QVorna::EMG)},
                             {QStringLiteral("DataFormat/DataFormat"), int(QVorna::BDF)}});
    QString argument = recording;
    if (c.workspace) {
      argument = home.filePath(QStringLiteral("emg.vws"));
      QSettings s(argument, QSettings::IniFormat);
      s.setValue("VornaState", layout);
      s.setValue("AnalysisType", int(QVorna::EMG));
      s.setValue("DataFormat", int(QVorna::BDF));
      s.beginGroup("DataFiles");
      s.setValue("DataFiles", QStringList{recording});
      s.setValue("DataSet1FilePath", recording);
      s.endGroup();
    }
    QProcess qvorna;
    qvorna.setProcessEnvironment(env);
    qvorna.start(vornaTest::buildPath(VORNA_QVORNA_REL), {argument});
    ASSERT_TRUE(qvorna.waitForStarted(10000));
    const QString log = programLog(home);
    const bool logged = waitForLogLine(qvorna, log, c.logged);
    ASSERT_EQ(qvorna.state(), QProcess::Running)
        << "qvorna ended:\n"
        << qvorna.readAllStandardError().toStdString() << readAll(log).toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(qvorna.processId()), SIGTERM), 0);
    ASSERT_TRUE(qvorna.waitForFinished(90000)) << readAll(log).toStdString();
    EXPECT_EQ(qvorna.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvorna.exitCode(), 0);
    const QString text = readAll(log);
    EXPECT_TRUE(logged) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REGULAR SHUTDOWN"))) << text.toStdString();
    if (c.workspace) {
      EXPECT_FALSE(text.contains(QStringLiteral("reading test.bdf again"))) << text.toStdString();
      EXPECT_FALSE(text.contains(QStringLiteral("done."))) << text.toStdString();
    }
  }
}

// The built program opening an AcqKnowledge file from the command line whose marker section is
// cut (its samples whole): the reader's warning is in the program's log, not only on standard
// error, before the opening's own line.
TEST(StartUp, AReadersWarningReachesTheProgramsLog) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QProcessEnvironment env =
      presetProgram(home, {{QStringLiteral("DataFormat/DataFormat"), int(QVorna::ACQ)}});
  const std::string whole =
      vornaTest::readBytes(vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" /
                           "acq_v35_bigendian_markers.acq");
  const QString recording = home.filePath(QStringLiteral("cut.acq"));
  vornaTest::writeBytes(recording.toStdString(), whole.substr(0, whole.size() - 3));
  QProcess qvorna;
  qvorna.setProcessEnvironment(env);
  qvorna.start(vornaTest::buildPath(VORNA_QVORNA_REL), {recording});
  ASSERT_TRUE(qvorna.waitForStarted(10000));
  const QString log = programLog(home);
  const bool opened = waitForLogLine(qvorna, log, QStringLiteral("opened cut.acq"));
  ASSERT_EQ(qvorna.state(), QProcess::Running)
      << "qvorna ended:\n"
      << qvorna.readAllStandardError().toStdString() << readAll(log).toStdString();
  ASSERT_EQ(::kill(static_cast<pid_t>(qvorna.processId()), SIGTERM), 0);
  ASSERT_TRUE(qvorna.waitForFinished(90000)) << readAll(log).toStdString();
  EXPECT_EQ(qvorna.exitCode(), 0);
  const QString text = readAll(log);
  ASSERT_TRUE(opened) << text.toStdString();
  const QString warning = QStringLiteral("warning: AcqKnowledge file ") + recording +
                          QStringLiteral(": 7 markers stated, but the marker section holds only 6 "
                                         "within the file; the rest are left out");
  const qsizetype at = text.indexOf(warning);
  EXPECT_GE(at, 0) << text.toStdString();
  EXPECT_EQ(text.count(warning), 1) << text.toStdString();
  EXPECT_LT(at, text.indexOf(QStringLiteral("opened cut.acq")));
  EXPECT_FALSE(qvorna.readAllStandardError().contains("warning: AcqKnowledge"));
}

// A real modal window at start-up, as the answering helper met it.
struct MetDialog {
  QString what;       // a box's text, or a dialog's object name
  bool splashVisible; // whether the splash screen showed at that moment
};

// The installation-error dialog as it showed: its texts, the labels too small for their text,
// its size and its picture.
struct ErrorDialogSeen {
  QStringList texts;
  QStringList clippedLabels;
  QSize size;
  QImage picture;
};

// Answers start-up's modal windows as a user does (OK to the copy, Yes to the standard location),
// noting whether the splash screen showed meanwhile; the first installation-error dialog is kept.
class StartUpAnswers : public vornaTest::ModalAnswerer {
public:
  StartUpAnswers() : ModalAnswerer([this](QWidget& modal) { answer(modal); }) {}
  std::vector<MetDialog> met;
  bool splashExisted = false;
  ErrorDialogSeen error;

private:
  void answer(QWidget& modal) {
    bool splashVisible = false;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<QSplashScreen*>(window)) {
        splashExisted = true;
        splashVisible = splashVisible || window->isVisible();
      }
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
      met.push_back({box->text(), splashVisible});
      QAbstractButton* button = box->button(QMessageBox::Ok);
      if (!button)
        button = box->button(QMessageBox::Yes);
      button ? button->click() : box->reject();
    } else if (auto* dialog = qobject_cast<QVornaDialogs::QVornaInstallationErrorDialog*>(&modal)) {
      met.push_back({dialog->objectName(), splashVisible});
      if (error.picture.isNull()) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
          error.texts << label->text();
          const bool fits = label->wordWrap()
                                ? label->height() >= label->heightForWidth(label->width())
                                : label->width() >= label->sizeHint().width();
          if (!fits)
            error.clippedLabels << label->objectName();
        }
        error.size = dialog->size();
        error.picture = dialog->grab().toImage();
        error.picture.save(
            vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/installation-error-dialog.png"));
      }
      dialog->okButton->click();
    } else {
      met.push_back({modal.objectName(), splashVisible});
      modal.close();
    }
  }
};

TEST(StartUp, StartUpDialogsNeverOpenUnderTheSplashScreen) {
  vornaTest::useOffscreenScreen();
  const QString errorDialog = QStringLiteral("QVornaInstallationErrorDialog");
  const QString copyQuestion =
      QStringLiteral("No user-writable copy of the resource folders was found.");
  const QString standardQuestion = QStringLiteral("Do you want to use the standard location?");
  const QString incompleteCopy = QStringLiteral("Some resources could not be copied to:");
  const QString missingInstallation =
      QString::fromStdString((vornaTest::scratchDir() / "installed-none").string());
  struct Case {
    const char* name;
    QString installed;
    QStringList folders;
    QStringList expected; // the start of each modal window's text, in order
  };
  const std::vector<Case> cases = {
      {"installed resources",
       QString::fromStdString((vornaTest::scratchDir() / "installed-all").string()),
       resourceFolderNames(),
       {copyQuestion, standardQuestion}},
      // Nothing installed: the error, the two questions, the error again for the new root that
      // got nothing, and the incomplete copy.
      {"missing resources",
       missingInstallation,
       {},
       {errorDialog, copyQuestion, standardQuestion, errorDialog, incompleteCopy}},
  };
  ErrorDialogSeen firstError;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(c.installed).removeRecursively();
    QDir().mkpath(c.installed);
    for (const QString& folder : c.folders)
      QDir(c.installed).mkpath(folder + QStringLiteral("/sub"));
    // A first start: no root stored (an earlier case stored one) and no copy yet.
    QSettings(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)")).clear();
    StartUpAnswers answers;
    QByteArray program("qvorna");
    char* argv[] = {program.data(), nullptr};
    bool windowShown = false;
    const int result = runQVorna(
        1, argv,
        [&](QVornaMainWindow::QVornaMain& window) {
          windowShown = true;
          window.close();
        },
        [&](ApplicationSettings& settings) {
          settings.installedFolder = c.installed;
          QDir standard(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
          for (const QString& folder : resourceFolderNames())
            QDir(standard.filePath(folder)).removeRecursively();
          answers.start();
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(answers.splashExisted);
    QStringList met;
    for (const MetDialog& dialog : answers.met) {
      met << dialog.what;
      EXPECT_FALSE(dialog.splashVisible)
          << "the splash screen covered: " << dialog.what.toStdString();
    }
    ASSERT_EQ(met.size(), c.expected.size()) << met.join(QStringLiteral(" | ")).toStdString();
    for (qsizetype i = 0; i < met.size(); ++i)
      EXPECT_TRUE(met[i].startsWith(c.expected[i])) << met[i].toStdString();
    if (firstError.picture.isNull())
      firstError = answers.error;
  }

  // The installation error says what is missing and where the program looked, legibly.
  ASSERT_FALSE(firstError.picture.isNull()) << "no installation-error dialog was met";
  const QString text = firstError.texts.join(QLatin1Char('\n'));
  for (const QString& folder : resourceFolderNames())
    EXPECT_TRUE(text.contains(folder)) << folder.toStdString() << " not named in:\n"
                                       << text.toStdString();
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(missingInstallation))) << text.toStdString();
  EXPECT_TRUE(firstError.clippedLabels.isEmpty())
      << "clipped: " << firstError.clippedLabels.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(firstError.picture.size(), firstError.size);
  EXPECT_GE(firstError.size.width(), 400);
  EXPECT_GE(firstError.size.height(), 150);
  QSet<QRgb> colours;
  const QImage& picture = firstError.picture;
  for (int y = 0; y < picture.height() && colours.size() < 3; y += 3)
    for (int x = 0; x < picture.width() && colours.size() < 3; x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GE(colours.size(), 3) << "the dialog shows next to nothing";
}

TEST(StartUp, ATerminationSignalDuringTheFirstQuestionEndsTheProgramInOrder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess qvorna;
    qvorna.setProcessEnvironment(programEnvironment(home));
    qvorna.start(vornaTest::buildPath(VORNA_QVORNA_REL), QStringList());
    ASSERT_TRUE(qvorna.waitForStarted(10000));
    const QString log = programLog(home);
    ASSERT_TRUE(waitForLogLine(qvorna, log, QStringLiteral("asking for a root")))
        << "the first question was not reached:\n"
        << qvorna.readAllStandardError().toStdString() << readAll(log).toStdString();
    // The question now waits for an answer that never comes.
    EXPECT_EQ(qvorna.state(), QProcess::Running);
    ASSERT_EQ(::kill(static_cast<pid_t>(qvorna.processId()), signal), 0);
    ASSERT_TRUE(qvorna.waitForFinished(60000)) << "qvorna did not end after the signal:\n"
                                               << readAll(log).toStdString();
    EXPECT_EQ(qvorna.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvorna.exitCode(), 0);
    const QString written = readAll(log);
    EXPECT_TRUE(written.contains(QStringLiteral("termination signal received")));
    EXPECT_TRUE(written.contains(QStringLiteral("REGULAR SHUTDOWN"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("Cannot continue"))) << written.toStdString();
  }
}

// A top-level X window of the program, as xwininfo reports it.
struct XWindow {
  QString id;
  QString name;
  QSize size;
  bool viewable = false;
  bool operator==(const XWindow&) const = default;
};

// The root window's children larger than a pixel (the program's helper windows are 1 x 1).
std::vector<XWindow> topLevelWindows(const QString& xwininfo, const QString& display) {
  static const QRegularExpression child(
      QStringLiteral(R"re(^\s+(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)):.*\s(\d+)x(\d+)[+-])re"));
  std::vector<XWindow> windows;
  const QStringList lines =
      vornaTest::runXTool(xwininfo, {QStringLiteral("-root"), QStringLiteral("-children")}, display)
          .split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = child.match(line);
    if (!m.hasMatch())
      continue;
    XWindow window{m.captured(1), m.captured(2),
                   QSize(m.captured(3).toInt(), m.captured(4).toInt())};
    if (window.size.width() <= 1 || window.size.height() <= 1)
      continue;
    window.viewable = vornaTest::runXTool(xwininfo, {QStringLiteral("-id"), window.id}, display)
                          .contains(QStringLiteral("Map State: IsViewable"));
    windows.push_back(window);
  }
  return windows;
}

TEST(StartUp, UnderAnXServerTheFirstStartUpDialogIsTheOnlyWindowShown) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
  if (xvfb.isEmpty() || xwininfo.isEmpty())
    GTEST_SKIP() << "Xvfb or xwininfo not installed";
  const vornaTest::XServer server;
  ASSERT_FALSE(server.display.isEmpty()) << "Xvfb named no display";
  const QString display = server.display;
  // The program without resource folders beside it: a hard link, so that its own folder is the
  // link's (a symbolic link would lead back to the build's folder).
  QTemporaryDir bare(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/bare-program-XXXXXX"));
  ASSERT_TRUE(bare.isValid());
  const QString bareProgram = bare.filePath(QStringLiteral("qvorna"));
  if (::link(vornaTest::buildPath(VORNA_QVORNA_REL).toLocal8Bit().constData(),
             bareProgram.toLocal8Bit().constData()) != 0) {
    ASSERT_TRUE(QFile::copy(vornaTest::buildPath(VORNA_QVORNA_REL), bareProgram));
  }
  // The first question is titled with what it sets up; the installation error with the program.
  struct Case {
    const char* name;
    QString program;
    QString title;
  };
  for (const Case& c :
       {Case{"installed resources", vornaTest::buildPath(VORNA_QVORNA_REL),
             QStringLiteral("Personal resource folder")},
        Case{"missing resources", bareProgram, QStringLiteral("VORNA (Qt version)")}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = programEnvironment(home, QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess qvorna;
    qvorna.setProcessEnvironment(env);
    qvorna.start(c.program, QStringList());
    ASSERT_TRUE(qvorna.waitForStarted(10000));
    // The first dialog (the installation error, or the first question) carries its title; wait
    // until it is mapped and laid out (a busy machine can show the window a moment before its first
    // resize reaches the server).
    std::vector<XWindow> windows;
    const auto dialogShown = [&windows, &c] {
      return std::any_of(windows.begin(), windows.end(), [&c](const XWindow& w) {
        return w.viewable && w.name.startsWith(c.title) && w.size.width() >= 300 &&
               w.size.height() >= 100;
      });
    };
    for (int waited = 0; waited < 90000 && qvorna.state() == QProcess::Running && !dialogShown();
         waited += 200) {
      qvorna.waitForFinished(200);
      windows = topLevelWindows(xwininfo, display);
    }
    ASSERT_TRUE(dialogShown()) << "no start-up dialog was shown:\n"
                               << qvorna.readAllStandardError().toStdString()
                               << readAll(programLog(home)).toStdString();
    // One listing asks the server window by window, while the program goes on: a window listed
    // before the dialog (the splash screen) can be asked for while still shown and the dialog
    // after it was mapped, and the two would seem shown together. The dialog now waits for an
    // answer, so the windows settle: judge a listing that a second one repeats.
    for (int tries = 0; tries < 100; ++tries) {
      std::vector<XWindow> again = topLevelWindows(xwininfo, display);
      if (again == windows)
        break;
      windows = std::move(again);
    }
    for (const XWindow& window : windows) {
      if (!window.viewable)
        continue;
      EXPECT_TRUE(window.name.startsWith(c.title))
          << "shown beside the dialog: " << window.id.toStdString() << " "
          << window.name.toStdString();
      EXPECT_GE(window.size.width(), 300);
      EXPECT_GE(window.size.height(), 100);
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(qvorna.processId()), SIGTERM), 0);
    ASSERT_TRUE(qvorna.waitForFinished(60000));
    EXPECT_EQ(qvorna.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qvorna.exitCode(), 0);
    EXPECT_TRUE(readAll(programLog(home)).contains(QStringLiteral("REGULAR SHUTDOWN")));
  }
}

class Thrower : public QObject {
public:
  void throwText() { throw "the library refused"; }
  void throwStandard() { throw std::runtime_error("a standard exception"); }
};

TEST(StartUp, ExceptionsFromSlotsAreReportedAndTheLoopGoesOn) {
  vornaTest::useOffscreenScreen();
  int argc = 1;
  char name[] = "qvorna";
  char* argv[] = {name, nullptr};
  QVornaMainWindow::QVornaApplication app(argc, argv);
  QStringList reported;
  const auto previous =
      QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        // What was abandoned, not the bare program name.
        EXPECT_EQ(title, QStringLiteral("Operation abandoned"));
        reported << text;
        return QMessageBox::Ok;
      });
  Thrower thrower;
  bool reachedAfterwards = false;
  // Zero-time single shots are posted events, delivered in order however late the loop starts
  // (timed ones could expire together on a loaded machine and quit before the second throw).
  // Each throw posts its box; the quit is posted one round later, after both boxes.
  QTimer::singleShot(0, &thrower, &Thrower::throwText);
  QTimer::singleShot(0, &thrower, &Thrower::throwStandard);
  QTimer::singleShot(0, &app, [&] {
    QTimer::singleShot(0, &app, [&] {
      reachedAfterwards = true;
      QCoreApplication::quit();
    });
  });
  EXPECT_EQ(QApplication::exec(), 0);
  QVornaUi::setResponder(previous);
  EXPECT_TRUE(reachedAfterwards);
  ASSERT_EQ(reported.size(), 2);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("the library refused")));
  EXPECT_TRUE(reported[1].contains(QStringLiteral("a standard exception")));
}

TEST(StartUp, TranslationSearchShortensTheLocaleAndSkipsMissingRoots) {
  QTranslator translator;
  const QString dir = vornaTest::buildPath(VORNA_TEST_I18N_REL);
  QString found = QStringLiteral("unchanged");
  EXPECT_FALSE(loadAppTranslation(&translator, {QStringLiteral("/nonexistent")},
                                  QStringLiteral("de_AT"), &found));
  EXPECT_EQ(found, QStringLiteral("unchanged"));
  ASSERT_TRUE(loadAppTranslation(&translator, {QStringLiteral("/nonexistent"), dir},
                                 QStringLiteral("de_AT"), &found));
  EXPECT_EQ(found, QDir(dir).filePath(QStringLiteral("qvorna_de_AT.qm")));
  EXPECT_EQ(translator.translate("QVornaMainWindow::QVornaMain", "Open data file"),
            QStringLiteral("Datendatei öffnen"));
}

} // namespace
