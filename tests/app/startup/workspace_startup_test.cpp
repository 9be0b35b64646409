// A saved session of averages named on the command line: the program starts with it restored,
// names it in the title and the log; the window is kept as a screenshot.
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logging.h"
#include "shell/names.h"
#include "shell/startup.h"
#include "vornaapptest.h"

#include "formats/drimsaverage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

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

TEST(WorkspaceStartUp, ASavedSessionOnTheCommandLineComesBack) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The layout of the averages view, as a session of them saves it.
  QByteArray layout;
  {
    QByteArray program("qvorna");
    char* argv[] = {program.data(), nullptr};
    runQVorna(1, argv, [&](QVornaMainWindow::QVornaMain& window) {
      window.setAnalysisType(QVorna::VIEWAVERAGE, true);
      window.setDataFormat(QVorna::DRIMS, true);
      layout = window.saveState(2);
      window.close();
    });
  }
  ASSERT_FALSE(layout.isEmpty());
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

} // namespace
