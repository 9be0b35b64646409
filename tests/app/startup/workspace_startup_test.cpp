// A saved session of averages named on the command line: the program starts with it restored,
// names it in the title and the log; the window is kept as a screenshot.
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "shell/logging.h"
#include "shell/names.h"
#include "shell/startup.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornaapptest.h"

#include "formats/drimsaverage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// Two averages of 32 channels x 200 points (a slow and a fast wave) and a workspace that shows
// them with the layout of the averages view.
QString writeSession(const QTemporaryDir& dir, const QByteArray& layout) {
  QStringList files, names, load;
  for (int c = 0; c < 32; ++c) {
    names << QStringLiteral("E%1").arg(c + 1);
    load << QString::number(c);
  }
  for (int i = 0; i < 2; ++i) {
    arma::Mat<double> d(32, 200);
    for (arma::uword c = 0; c < d.n_rows; ++c)
      for (arma::uword p = 0; p < d.n_cols; ++p)
        d(c, p) = (5.0 + c * 0.1) * std::sin(0.03 * (i + 1) * double(p) + 0.2 * double(c));
    const QString file = dir.filePath(QStringLiteral("s%1.E1.at1").arg(i + 1));
    EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file), d, 32, 200, {}, {},
                                                 250.0f, {}, {}, 1, 0, 50, 0, -1, -1, 0, {})
                    .narrow.empty());
    files << file;
  }
  const QString path = dir.filePath(QStringLiteral("saved.vws"));
  QSettings s(path, QSettings::IniFormat);
  s.setValue("VornaState", layout);
  s.setValue("AnalysisType", int(QVorna::VIEWAVERAGE));
  s.setValue("DataFormat", int(QVorna::DRIMS));
  s.setValue("size", QSize(1100, 750));
  // The sensor set of the session: 32 positions on four rings (projected radius, angle in
  // radians), column after column as the document's matrices are stored.
  QStringList positions = {"32", "3"};
  for (int c = 0; c < 32; ++c)
    positions << QString::number(0.2 + 0.25 * (c % 4));
  for (int c = 0; c < 32; ++c)
    positions << QString::number(2 * M_PI * (c / 4) / 8.0 + 0.3 * (c % 4), 'g', 6);
  for (int c = 0; c < 32; ++c)
    positions << QStringLiteral("0.09");
  s.beginGroup("SensorConfiguration");
  s.setValue("DocumentSensorNames", names);
  s.setValue("DocumentSensorEPosSpher", positions);
  s.setValue("DocumentSourceFileName", "cap32.qvcfg");
  s.endGroup();
  s.beginGroup("DataFiles");
  s.setValue("DataFiles", files);
  s.setValue("SignalListSignalNames", names);
  s.setValue("SignalListSignalSampleRates", QStringList(32, QStringLiteral("250")));
  s.setValue("SignalListSignalNSamples", QStringList(32, QStringLiteral("200")));
  s.setValue("SignalListnSecDuration", 0.8);
  for (int n = 1; n <= 2; ++n) {
    s.setValue(QStringLiteral("DataSet%1FilePath").arg(n), files[n - 1]);
    s.setValue(QStringLiteral("DataSet%1LineWidth").arg(n), 2);
    s.setValue(QStringLiteral("DataSet%1LineColor").arg(n),
               n == 1 ? QColor(25, 25, 112) : QColor(200, 30, 30));
    s.setValue(QStringLiteral("LoadInfo%1LoadVec").arg(n), load);
    s.setValue(QStringLiteral("LoadInfo%1DataSetIndex").arg(n), n - 1);
    s.setValue(QStringLiteral("LoadInfo%1tEnd").arg(n), 0.8);
  }
  s.endGroup();
  s.sync();
  return path;
}

// The layout of the averages view, as a session of them saves it, from a start of its own.
QByteArray averagesLayout() {
  QByteArray layout;
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
    window.setAnalysisType(QVorna::VIEWAVERAGE, true);
    window.setDataFormat(QVorna::DRIMS, true);
    layout = window.saveState(2);
    window.close();
  });
  return layout;
}

// Each start-up runs offscreen over the preset resources, in a folder of its own, with the
// averages' layout a first start leaves.
class WorkspaceStartUp : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::useOffscreenScreen();
    vornaTest::presetResourceRoot();
    ASSERT_TRUE(dir.isValid());
    layout = averagesLayout();
    ASSERT_FALSE(layout.isEmpty());
  }
  QTemporaryDir dir;
  QByteArray layout;
};

TEST_F(WorkspaceStartUp, ASavedSessionOnTheCommandLineComesBack) {
  const QString session = writeSession(dir, layout);

  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QString png = vornaTest::buildPath(VORNA_SCREENSHOT_REL "/workspace-session.png");
  QByteArray program("qvorna"), file = session.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  QString title;
  int dataSets = 0, analysis = -1;
  arma::uword sensorRows = 0;
  QStringList sensorNames;
  QImage picture;
  const int result = runQVorna(2, argv, [&](QVornaMainWindow::QVornaMain& window) {
    // The session is read through the event loop: wait for its sensor set and analysis.
    vornaTest::waitFor(
        [&] {
          return window.doc->dataSets.size() == 2 &&
                 window.currentAnalysisType() == QVorna::VIEWAVERAGE &&
                 window.doc->sensorConfig.SensorPosSpher.n_rows == 32 &&
                 window.windowTitle().startsWith(QStringLiteral("saved.vws"));
        },
        30000);
    title = window.windowTitle();
    dataSets = int(window.doc->dataSets.size());
    analysis = window.currentAnalysisType();
    sensorRows = window.doc->sensorConfig.SensorPosSpher.n_rows;
    for (const vornaIo::vornaString& name : window.doc->sensorConfig.SensorNames)
      sensorNames << name.toQString();
    picture = window.grab().toImage();
    picture.save(png);
    window.close();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(title, QStringLiteral("saved.vws[*] - VORNA (Qt version)"));
  EXPECT_EQ(dataSets, 2);
  EXPECT_EQ(analysis, QVorna::VIEWAVERAGE);
  // The session's sensor set, not one made up from the channel numbers.
  EXPECT_EQ(sensorRows, 32u);
  EXPECT_EQ(sensorNames.value(31), QStringLiteral("E32"));
  EXPECT_TRUE(readAll(logFilePath())
                  .contains(QStringLiteral("workspace read: saved.vws with 2 "
                                           "data sets")))
      << readAll(logFilePath()).toStdString();
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 600);
}

// The workspace read and every read it started have ended: the data sets it names are shown, the
// thread is idle and no job waits, so nothing is left to refit the navigator.
bool everyReadEnded(QVornaMainWindow::QVornaMain& window, int dataSets) {
  if (QVornaMainWindow::workspaceReading() || window.analysisThread.isRunning() ||
      !window.workspaceReopenings.isEmpty())
    return false;
  {
    QMutexLocker lock(&window.doc->documentMutex);
    if (window.doc->dataSets.size() != dataSets)
      return false;
  }
  QMutexLocker lock(&window.analysisJobs.mutex);
  return window.analysisJobs.shownDataSets == dataSets &&
         window.analysisJobs.jobsStarted == window.analysisJobs.jobFiles.size();
}

// What the user sees of the amplitude, the baseline switch and the map.
struct ShownState {
  double boxMin = 0.0, boxMax = 0.0; // the navigator's boxes
  float navigatorMax = 0.0F;
  float viewMin = 0.0F, viewMax = 0.0F; // the range the EEG view's panels draw over
  double tickUpper = 0.0;               // the panels' amplitude ticks end there
  bool baseline = true;
  bool planarChecked = false;
  float planar = -1.0F;
};

ShownState shownState(QVornaMainWindow::QVornaMain& window) {
  ShownState a;
  const QVornaDockWidgets::QVornaNavigator& nav = *window.navigator;
  a.boxMin = nav.MinAmpSpin->value();
  a.boxMax = nav.MaxAmpSpin->value();
  a.navigatorMax = nav.MaxAmp;
  if (!window.eegView->channelAxes.empty()) {
    const auto& axes = window.eegView->channelAxes.front();
    a.viewMin = axes.amplitudeMin ? *axes.amplitudeMin : 0.0F;
    a.viewMax = axes.amplitudeMax ? *axes.amplitudeMax : 0.0F;
  }
  a.tickUpper = nav.viewAmpTicks.upper;
  a.baseline = nav.calcBaselineCheck->isChecked();
  a.planarChecked = window.actionPlanarView->isChecked();
  if (window.glViewer)
    a.planar = window.glViewer->m_planarProjection;
  return a;
}

// Saved with the amplitude typed as 8, the baseline off and the planar map, a session comes back
// with all three on the next start, once every read the workspace set off has ended: averages
// read with the workspace, and a recording the analysis thread reads again after it, whose
// set-up fits the navigator to the data.
TEST_F(WorkspaceStartUp, TheSavedAmplitudeBaselineAndPlanarMapComeBackOnTheNextStart) {
  const auto data = vornaTest::testDataDir();
  struct Case {
    const char* what;
    QString opened; // on the first start's command line
    int dataSets;
    bool imported; // the import dialog asks first
  };
  std::vector<Case> cases = {{"averages", writeSession(dir, layout), 2, false}};
  if (data)
    cases.push_back({"recording read again by the thread",
                     QString::fromStdString((*data / "bdf" / "test.bdf").string()), 1, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString saved = dir.filePath(QStringLiteral("saved-%1.vws").arg(c.dataSets));
    QByteArray program("qvorna"), file = c.opened.toUtf8(), workspace = saved.toUtf8();
    char* first[] = {program.data(), file.data(), nullptr};
    // The first start: the user types 8 as the curves' maximum, unticks the baseline, picks the
    // planar map and saves the workspace.
    bool firstRead = false;
    ShownState before;
    std::unique_ptr<vornaTest::ModalAnswerer> answer;
    runQVorna(
        2, first,
        [&](QVornaMainWindow::QVornaMain& window) {
          vornaTest::waitFor([&] { return everyReadEnded(window, c.dataSets); }, 30000);
          firstRead = everyReadEnded(window, c.dataSets);
          window.dockNavigator->show();
          QVornaDockWidgets::QVornaNavigator& nav = *window.navigator;
          nav.navigateTypeCombo->setCurrentIndex(0);
          nav.OnNavigateTypeComboActivated(0);
          if (!nav.CenterAmp->isChecked())
            nav.CenterAmp->click();
          QLineEdit* edit = nav.MaxAmpSpin->findChild<QLineEdit*>();
          edit->selectAll();
          QTest::keyClicks(edit, QStringLiteral("8"));
          QTest::keyClick(edit, Qt::Key_Return);
          if (nav.calcBaselineCheck->isChecked())
            nav.calcBaselineCheck->click();
          window.actionPlanarView->trigger();
          before = shownState(window);
          QVornaMainWindow::saveWorkspaceTo(window, saved);
          window.close();
        },
        [&](ApplicationSettings&) {
          if (c.imported)
            answer = vornaTest::answerImportSignalsWithOk();
        });
    ASSERT_TRUE(firstRead) << "not read: " << c.opened.toStdString();
    ASSERT_DOUBLE_EQ(before.boxMax, 8.0);
    ASSERT_FALSE(before.baseline);
    ASSERT_TRUE(before.planarChecked);
    {
      QSettings stored(saved, QSettings::IniFormat);
      ASSERT_EQ(stored.value("Amplitude/MaxAmp").toDouble(), 8.0);
      ASSERT_EQ(stored.value("Amplitude/MinAmp").toDouble(), -8.0);
    }

    // The next start with the saved workspace on the command line.
    char* next[] = {program.data(), workspace.data(), nullptr};
    bool read = false;
    ShownState after;
    const int result = runQVorna(2, next, [&](QVornaMainWindow::QVornaMain& window) {
      vornaTest::waitFor([&] { return everyReadEnded(window, c.dataSets); }, 30000);
      read = everyReadEnded(window, c.dataSets);
      after = shownState(window);
      window.close();
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(read) << "the saved session was not read";
    EXPECT_DOUBLE_EQ(after.boxMin, -8.0);
    EXPECT_DOUBLE_EQ(after.boxMax, 8.0);
    EXPECT_FLOAT_EQ(after.navigatorMax, 8.0F);
    EXPECT_FLOAT_EQ(after.viewMin, -8.0F);
    EXPECT_FLOAT_EQ(after.viewMax, 8.0F);
    EXPECT_DOUBLE_EQ(after.tickUpper, 8.0);
    EXPECT_FALSE(after.baseline);
    EXPECT_TRUE(after.planarChecked);
    EXPECT_FLOAT_EQ(after.planar, 1.0F);
  }
}

} // namespace
