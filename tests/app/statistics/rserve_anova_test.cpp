// An "RviaRserve" request from start to end on a real Rserve: the server started by the driver's
// command, the ANOVA computed in R and its tables read back, the result document written, then
// the statistics dialog's graph task evaluated in the same R session (the ANOVA's DataFr) until
// R has written the SVG file, and the history closed at the end; the files R wrote take the
// user's umask, not the server's. A model R rejects ends with R's own words of it beside the
// statement, in the log and in the result document.
#include "filemodes.h"
#include "rserveserver.h"
#include "shell/applicationsettings.h"
#include "statistics/anovaresultdocument.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rgraphcommands.h"
#include "statistics/rsession.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cmath>

namespace rserveanovatest {

using QVornaDataProcessing::AnovaResultTable;
using QVornaDataProcessing::collectANOVAResultTables;
using QVornaDataProcessing::QVornaRThreadDriver;
using QVornaDataProcessing::RGraphOptions;

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RserveAnova, ADesignComputesInRShowsItsTablesAndDrawsItsGraphInTheSameSession) {
  // The user's umask: Rserve's own (0 unless configured) would make R's files world-writable.
  const vornaTest::ScopedUmask userMask(022);
  vornaTest::RserveServer server; // started by the driver's command
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
  driver.logMutex = &logMutex;
  driver.logLines = &logLines;
  ApplicationSettings settings;
  settings.startRserveCommand = server.startCommand();
  driver.rserveSettings = &settings;
  driver.rservePort = server.port();

  driver.design = std::make_unique<FactorialDesign>();
  FactorialDesign& d = *driver.design;
  d.StatisticsBackend = QStringLiteral("RviaRserve");
  d.RPackage = QStringLiteral("base(aov)");
  d.DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
  d.DataFile = QDir(study.path()).filePath(QStringLiteral("RExport.txt"));
  d.ResultFile = QDir(study.path()).filePath(QStringLiteral("qvornastatslog.html"));
  d.SvgFile = QDir(study.path()).filePath(QStringLiteral("RGraph.svg"));
  ASSERT_TRUE(QFile::copy(vornaTest::sourcePath(VORNA_RENGINE_FIXTURE_REL "/mixed_RExport.txt"),
                          d.DataFile));
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = QStringList{QStringLiteral("young"), QStringLiteral("old")};
  d.NNetBetweenFactors = 1;
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.FirstCustomWithinNCells = 3;
  d.FirstCustomWithinCellLabels =
      QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")};
  d.NNetWithinFactors = 1;

  QStringList ends;
  QObject::connect(&driver, &QVornaRThreadDriver::anovaFinished, &driver,
                   [&] { ends << QStringLiteral("finished"); });
  QObject::connect(&driver, &QVornaRThreadDriver::anovaCanceled, &driver,
                   [&] { ends << QStringLiteral("canceled"); });
  QStringList tasks;
  QObject::connect(&driver, &QVornaRThreadDriver::statsDialogTaskFinished, &driver,
                   [&](const QString& task) { tasks << task; });
  QStringList boxes;
  QObject::connect(&driver, &QVornaRThreadDriver::newThreadMessage, &driver,
                   [&](const QString& text) { boxes << text; });

  // The dialog's "Graph" while the thread serves it, with the factors dragged into the list.
  driver.serveStatsDialog = [&] {
    RGraphOptions o;
    o.groupingFactors = QStringList{QStringLiteral("A"), QStringLiteral("G")};
    o.svgFile = d.SvgFile;
    o.plotType = QStringLiteral("bar");
    o.colorMap = QStringLiteral("Terrain");
    o.errorBarType = QStringLiteral("Standard error");
    o.utilFolder = vornaTest::buildPath(VORNA_PROGRAM_REL "/vorna2dUtil/");
    QString badName;
    const QStringList commands = QVornaDataProcessing::rserveGraphCommands(o, &badName);
    ASSERT_FALSE(commands.isEmpty()) << badName.toStdString();
    driver.OnNewStatsDialogTask(commands, QStringLiteral("RGraph"));
  };
  driver.run();

  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  // One end per request: the calculate dialog unlocks its design once.
  EXPECT_EQ(ends, QStringList{QStringLiteral("finished")}) << logLines.join("\n").toStdString();
  // Two strata: G against the subjects, A and its interaction against the within residuals.
  ASSERT_EQ(driver.anovaResultTables.size(), 2);
  EXPECT_EQ(driver.anovaResultTables[0].names.size(), 1u);
  ASSERT_EQ(driver.anovaResultTables[1].names.size(), 2u);
  // Named as the program's engine names it: the within factor first, as the design lists it.
  EXPECT_EQ(driver.anovaResultTables[1].names[1], QByteArray("A x G"));
  EXPECT_NEAR(driver.anovaResultTables[0].f[0], 4.883602457238065, 1e-8);
  const QByteArray document = contents(d.ResultFile);
  EXPECT_TRUE(document.contains("A x G")) << document.left(400).toStdString();

  EXPECT_EQ(tasks, QStringList{QStringLiteral("RGraphReady")}) << logLines.join("\n").toStdString();
  const QByteArray svg = contents(d.SvgFile);
  EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(200).toStdString();
  EXPECT_FALSE(svg.contains("<symbol"));
  // The history beside the design holds the ANOVA's statements, then the graph's.
  const QByteArray history = contents(QDir(study.path()).filePath(QStringLiteral(".Rhistory")));
  EXPECT_TRUE(history.contains("AnovaSummary = summary(AnovaResult);"));
  EXPECT_TRUE(history.contains("qvorna.anovaplot(DataFr"));
  EXPECT_EQ(logLines.last(),
            QStringLiteral("<span>================ end R command history =============</span>"));
  EXPECT_EQ(driver.rSession, nullptr);
  // R's save of the workspace and its SVG device: no write bit for group or others.
  for (const char* name : {".RData", "RGraph.svg"})
    EXPECT_EQ(vornaTest::permissionBits(QDir(study.path()).filePath(QLatin1String(name))), "644")
        << name;
}

// The within factor "B" is no column of the data: R refuses the model, and its reason is what
// the user needs to mend the design.
TEST(RserveAnova, AModelRRejectsShowsRsOwnMessageInTheLogAndTheDocument) {
  vornaTest::RserveServer server;
  QString error;
  ASSERT_TRUE(server.start(&error)) << error.toStdString();
  QTemporaryDir study;
  ASSERT_TRUE(study.isValid());
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
  driver.logMutex = &logMutex;
  driver.logLines = &logLines;
  ApplicationSettings settings;
  // The server runs already: the program's default command would start a second one on the
  // default port, for nothing.
  settings.startRserveCommand.clear();
  driver.rserveSettings = &settings;
  driver.rservePort = server.port();
  driver.design = std::make_unique<FactorialDesign>();
  FactorialDesign& d = *driver.design;
  d.StatisticsBackend = QStringLiteral("RviaRserve");
  d.RPackage = QStringLiteral("base(aov)");
  d.DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
  d.DataFile = QDir(study.path()).filePath(QStringLiteral("RExport.txt"));
  d.ResultFile = QDir(study.path()).filePath(QStringLiteral("qvornastatslog.html"));
  ASSERT_TRUE(QFile::copy(vornaTest::sourcePath(VORNA_RENGINE_FIXTURE_REL "/mixed_RExport.txt"),
                          d.DataFile));
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = QStringList{QStringLiteral("young"), QStringLiteral("old")};
  d.NNetBetweenFactors = 1;
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("B");
  d.FirstCustomWithinNCells = 3;
  d.FirstCustomWithinCellLabels =
      QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")};
  d.NNetWithinFactors = 1;
  QStringList ends;
  QObject::connect(&driver, &QVornaRThreadDriver::anovaFinished, &driver,
                   [&] { ends << QStringLiteral("finished"); });
  QObject::connect(&driver, &QVornaRThreadDriver::anovaCanceled, &driver,
                   [&] { ends << QStringLiteral("canceled"); });
  driver.serveStatsDialog = [] {};
  driver.run();

  // The statement and R's message, together: the log line and the document's error text.
  const QString statement = QStringLiteral(
      "error evaluating R-command:AnovaResult = aov(dv ~ G*B + Error(subject/(B)), data = "
      "DataFr); - Error in ");
  const QStringList failures = logLines.filter(statement);
  ASSERT_EQ(failures.size(), 1) << logLines.join("\n").toStdString();
  EXPECT_TRUE(failures[0].contains(QStringLiteral("object 'B' not found")))
      << failures[0].toStdString();
  const QString document = QString::fromUtf8(contents(d.ResultFile));
  EXPECT_TRUE(document.contains(QStringLiteral("An error occured during the analysis.")));
  EXPECT_TRUE(document.contains(statement.toHtmlEscaped())) << document.right(600).toStdString();
  EXPECT_TRUE(document.contains(QStringLiteral("object 'B' not found")));
  // The document is shown: the request ends finished, once.
  EXPECT_EQ(ends, QStringList{QStringLiteral("finished")});
  // The server was running before the request: it is left alone.
  EXPECT_TRUE(server.listening());
}

// The effects of one design from both engines: the program's own and R's summary(aov)
// name every effect alike, with its factors in the design's order (sensor groups, intervals, the
// custom factors, then the between factors), and a design of within factors lists them in the
// same order in both. The data table has the value export's columns and column order.
TEST(RserveAnova, BothEnginesNameAndOrderTheEffectsOfADesignAlike) {
  vornaTest::RserveServer server;
  QString error;
  ASSERT_TRUE(server.start(&error)) << error.toStdString();
  constexpr int kSubjects = 6;
  const QList<int> groups{1, 1, 1, 2, 2, 2};
  const struct {
    const char* name;
    bool between;
    const char* package;
  } cases[] = {{"three within factors", false, "base(aov)"},
               {"three within and one between factor", true, "base(aov)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir study;
    ASSERT_TRUE(study.isValid());
    FactorialDesign d;
    d.NSubjects = kSubjects;
    d.SelectedSensorsAndTimePointsStatus = true;
    d.SensorGroupsStatus = true;
    d.NSensorGroups = 2;
    d.SensorGroupLabels = {"front", "back"};
    d.IntervalsStatus = true;
    d.NIntervals = 2;
    d.IntervalLabels = {"early", "late"};
    d.FirstCustomWithinStatus = true;
    d.FirstCustomWithinName = QStringLiteral("condition");
    d.FirstCustomWithinNCells = 2;
    d.FirstCustomWithinCellLabels = {"c1", "c2"};
    d.NNetWithinFactors = 3;
    d.NNetCustomWithinFactors = 1;
    d.NWithinCells = 8;
    if (c.between) {
      d.FirstBetweenStatus = true;
      d.FirstBetweenName = QStringLiteral("G");
      d.FirstBetweenNCells = 2;
      d.FirstBetweenGroupNames = {"young", "old"};
      d.FirstBetweenGroupIndices = groups;
      d.NNetBetweenFactors = 1;
    }
    d.StatisticsBackend = QStringLiteral("RviaRserve");
    d.RPackage = QLatin1String(c.package);
    d.DesignFile = QDir(study.path()).filePath(QStringLiteral("RDesign.txt"));
    d.DataFile = QDir(study.path()).filePath(QStringLiteral("RExport.txt"));
    d.ResultFile = QDir(study.path()).filePath(QStringLiteral("qvornastatslog.html"));

    // Cell w of subject s (the last factor varying fastest) for the program; the same values as
    // the export's table for R.
    QList<arma::Mat<double>> cells;
    QFile table(d.DataFile);
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&table);
    out << "file\tsubject\tinterval\tsensorgroup\tcondition" << (c.between ? "\tG" : "")
        << "\tdv\n";
    for (int w = 0; w < d.NWithinCells; ++w)
      for (int s = 0; s < kSubjects; ++s) {
        const int sensorGroup = w / 4 + 1, interval = w / 2 % 2 + 1, condition = w % 2 + 1;
        const double value = std::sin(1.3 * w + 0.7 * s * s) + 0.4 * sensorGroup * interval +
                             0.3 * condition * (s % 3);
        cells << arma::Mat<double>(1, 1, arma::fill::value(value));
        out << w * kSubjects + s + 1 << '\t' << s + 1 << '\t' << interval << '\t' << sensorGroup
            << '\t' << condition;
        if (c.between)
          out << '\t' << groups[s];
        out << '\t' << QString::number(value, 'g', 17) << '\n';
      }
    out.flush();
    table.close();

    QVornaRThreadDriver own;
    own.design = std::make_unique<FactorialDesign>(d);
    own.cellMatrices = cells;
    QString message;
    bool canceled = false;
    ASSERT_TRUE(own.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1)) << message.toStdString();
    QList<QByteArray> ownNames;
    for (const AnovaResultTable& t : collectANOVAResultTables(
             own.withinFactors, own.betweenFactors, own.effectStatistics, own.effectFactorNumbers))
      for (const QByteArray& name : t.names)
        ownNames << name;

    QVornaRThreadDriver driver;
    QMutex logMutex;
    QStringList logLines;
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    ApplicationSettings settings;
    settings.startRserveCommand.clear();
    driver.rserveSettings = &settings;
    driver.rservePort = server.port();
    driver.design = std::make_unique<FactorialDesign>(d);
    driver.serveStatsDialog = [] {};
    driver.run();
    QList<QByteArray> rNames;
    for (const AnovaResultTable& t : driver.anovaResultTables)
      for (const QByteArray& name : t.names)
        rNames << name;
    ASSERT_FALSE(rNames.isEmpty()) << logLines.join("\n").toStdString();

    // R's strata hold the between effects apart from the within ones: the rows of a mixed
    // design come in another grouping, under the same names.
    if (!c.between) {
      EXPECT_EQ(rNames, ownNames);
      EXPECT_EQ(rNames.first(), QByteArray("sensorgroup"));
      EXPECT_EQ(rNames.last(), QByteArray("sensorgroup x interval x condition"));
    }
    std::sort(ownNames.begin(), ownNames.end());
    std::sort(rNames.begin(), rNames.end());
    EXPECT_EQ(rNames, ownNames);
  }
}

} // namespace rserveanovatest
