// Start-up and shutdown of the whole program: in-process with a recording on the command line,
// the built program ended by SIGTERM, exceptions in slots, and the translation search.
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "matfile.h"
#include "shell/logging.h"
#include "shell/names.h"
#include "shell/qvornaapplication.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <string>

namespace {

QString testRecording() {
  const auto dir = vornaTest::testDataDir();
  return dir ? QString::fromStdString((*dir / "bdf" / "test.bdf").string()) : QString();
}

QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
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
  const QString png = QStringLiteral(VORNA_TEST_OUTPUT_DIR "/startup-mainwindow.png");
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
  const int result = runQVorna(2, argv, [&](QVornaMainWindow::QVornaMain& window) {
    // The command line queued the recording: wait until the analysis thread has read it and the
    // finished run has been laid out.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && !idle) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QMutexLocker lock(&window.analysisJobs.mutex);
      idle = !window.analysisThread.isRunning() && window.analysisJobs.jobsStarted == 1 &&
             window.analysisJobs.shownDataSets == 1;
    }
    // The raw layout starts with the log dock only; the user opens the properties beside it.
    window.dockProperties->show();
    QCoreApplication::processEvents();
    windowSize = window.size();
    guiMode = window.guiMode;
    logShown = window.dockLog->isVisible();
    eegViewInFront = window.centralTabWidget->widget(0) == window.eegViewContainer.data();
    propertiesShown = window.QVornaPropertiesWnd->propertiesView->isVisible();
    propertyGroups = window.QVornaPropertiesWnd->propertiesView->itemModel()->rowCount();
    title = window.windowTitle();
    {
      QMutexLocker lock(&window.doc->documentMutex);
      if (!window.doc->dataSets.isEmpty())
        for (const vornaData::vornaDataTrace* trace : window.doc->dataSets.front()->dataTraces) {
          traceNames << (trace ? trace->Name.toQString().trimmed() : QString());
          traces.push_back(trace ? trace->Data : arma::Col<double>());
        }
    }
    window.grab().save(png);
    window.close();
  });
  EXPECT_EQ(result, 0);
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

TEST(StartUp, TheBuiltProgramClosesOnSigtermAndExitsCleanly) {
  const QString recording = testRecording();
  if (recording.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* sub : {"config", "data", "cache"})
    QDir(home.path()).mkpath(QString::fromLatin1(sub));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
  vornaTest::presetResourceRoot(home.filePath(QStringLiteral("config")).toStdString());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess qvorna;
  qvorna.setProcessEnvironment(env);
  qvorna.start(QStringLiteral(VORNA_QVORNA_BINARY), {recording});
  ASSERT_TRUE(qvorna.waitForStarted(10000));
  const QString log = home.filePath(QStringLiteral("data/qvorna/vorna.log"));
  // Generous limits: on a loaded machine start-up can take many seconds.
  for (int waited = 0; waited < 90000 && qvorna.state() == QProcess::Running &&
                       !readAll(log).contains(QStringLiteral("opened test.bdf"));
       waited += 100)
    qvorna.waitForFinished(100);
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
  EXPECT_TRUE(
      QFile::exists(home.filePath(QStringLiteral("config/qvorna/VORNA (Qt version).conf"))));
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
      QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        reported << text;
        return QMessageBox::Ok;
      });
  Thrower thrower;
  bool reachedAfterwards = false;
  QTimer::singleShot(0, &thrower, &Thrower::throwText);
  QTimer::singleShot(10, &thrower, &Thrower::throwStandard);
  QTimer::singleShot(50, &app, [&] {
    reachedAfterwards = true;
    QCoreApplication::quit();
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
  const QString dir = QStringLiteral(VORNA_TEST_I18N_DIR);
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
