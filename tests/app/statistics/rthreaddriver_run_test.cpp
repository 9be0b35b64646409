// The statistics driver's request: one end signal per request whatever the backend, the loop
// that R backends and unknown names keep for the statistics dialog, the pointwise path's quiet
// success and its stop lines, the exception handlers, and the statistics thread's loop and box.
#include "anovacases.h"
#include "document/qvornastatsview.h"
#include "pointwisedriver.h"
#include "rserveserver.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "statistics/qvornarthread.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMutexLocker>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <random>
#include <stdexcept>

// Named: the unity build joins this file with the other tests of the folder.
namespace rthreaddriverruntest {

using QVornaDataProcessing::QVornaRThread;
using QVornaDataProcessing::QVornaRThreadDriver;
using vornaTest::PointwiseDriver;

const QString kSeparator(73, QLatin1Char('-'));

// The driver's end signals and error texts, in order.
struct Ends {
  explicit Ends(QVornaRThreadDriver& driver) {
    QObject::connect(&driver, &QVornaRThreadDriver::anovaFinished, &driver,
                     [this] { signals << QStringLiteral("finished"); });
    QObject::connect(&driver, &QVornaRThreadDriver::anovaCanceled, &driver,
                     [this] { signals << QStringLiteral("canceled"); });
    QObject::connect(&driver, &QVornaRThreadDriver::threadError, &driver,
                     [this](const QString& text) { errors << text; });
  }
  QStringList signals;
  QStringList errors;
};

// One within factor of two levels, four subjects, one value per cell: a single ANOVA that runs,
// its document in the study folder.
void singleAnova(PointwiseDriver& h, const QString& backend) {
  QVornaRThreadDriver& driver = h.driver;
  *driver.design = vornaTest::anovaDesign({2}, {}, 4);
  driver.design->StatisticsBackend = backend;
  driver.design->ResultFile = h.studyPath(QStringLiteral("qvornastatslog.html"));
  driver.cellMatrices.clear();
  for (const double v : {1.0, 2.5, 3.0, 4.5, 2.0, 4.0, 3.5, 7.0})
    driver.cellMatrices << arma::Mat<double>(1, 1, arma::fill::value(v));
}

// The same factor over a 2 x 3 map of every sensor and time point, six subjects.
void pointwiseAnova(QVornaRThreadDriver& driver) {
  *driver.design = vornaTest::anovaDesign({2}, {}, 6);
  driver.design->StatisticsBackend = QStringLiteral("VORNA");
  driver.design->AllSensorsAndTimePointsStatus = true;
  std::mt19937 generator(7);
  std::normal_distribution<double> normal;
  driver.cellMatrices.clear();
  for (int c = 0; c < 12; ++c) {
    arma::Mat<double> m(2, 3);
    for (double& v : m)
      v = normal(generator) + (c >= 6 ? 0.5 : 0.0);
    driver.cellMatrices << m;
  }
}

TEST(StatisticsDriverRun, EveryBackendEndsTheRequestOnceAndOnlyOthersThanVornaKeepTheLoop) {
  struct Case {
    const char* backend;
    const char* end;
    bool served;
  };
  const Case cases[] = {{"VORNA", "finished", false},
                        {"SomethingElse", "finished", true},
                        {"embeddedR", "canceled", false},
                        {"RviaRserve", "canceled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backend);
    PointwiseDriver h;
    Ends ends(h.driver);
    int served = 0;
    h.driver.serveStatsDialog = [&] {
      // The dialog's loop runs after the ANOVA has been reported finished.
      EXPECT_EQ(ends.signals, QStringList{QStringLiteral("finished")});
      ++served;
    };
    singleAnova(h, QLatin1String(c.backend));
    // Rserve on a port nothing listens on, and no start command: the backend cannot start.
    ApplicationSettings noServer;
    noServer.startRserveCommand.clear();
    h.driver.rserveSettings = &noServer;
    h.driver.rservePort = vornaTest::freeTcpPort();
    // The engine program is looked for where no test puts one.
    h.driver.engineProgram = h.studyPath(QStringLiteral("qvornarengine"));
    h.driver.run();
    EXPECT_EQ(ends.signals, QStringList{QLatin1String(c.end)})
        << h.logLines.join("\n").toStdString();
    EXPECT_EQ(served, c.served ? 1 : 0);
    EXPECT_TRUE(ends.errors.isEmpty());
    EXPECT_FALSE(h.tasks.contains(QStringLiteral("EndWaitCursor")));
    if (QLatin1String(c.backend) == QLatin1String("RviaRserve")) {
      EXPECT_EQ(h.logLines.size(), 3);
      EXPECT_TRUE(h.logLines.value(1).startsWith(QStringLiteral("Unable to connect to Rserve")));
    } else if (QLatin1String(c.backend) == QLatin1String("embeddedR")) {
      // No engine program beside the test: said in the log, nothing started.
      ASSERT_EQ(h.logLines.size(), 5) << h.logLines.join("\n").toStdString();
      EXPECT_TRUE(h.logLines[2].contains(QStringLiteral("qvornarengine executable not found at:")));
    } else if (QLatin1String(c.end) == QLatin1String("canceled")) {
      EXPECT_EQ(h.logLines,
                QStringList{QStringLiteral("The statistics backend %1 is not available.")
                                .arg(QLatin1String(c.backend))});
    }
  }
}

TEST(StatisticsDriverRun, ASingleAnovaAppendsItsDocumentAnUnwritableOneEndsCanceled) {
  PointwiseDriver h;
  Ends ends(h.driver);
  singleAnova(h, QStringLiteral("VORNA"));
  h.driver.design->FirstCustomWithinName = QStringLiteral("<b>x");
  h.driver.run();
  EXPECT_EQ(ends.signals, QStringList{QStringLiteral("finished")});
  QFile file(h.driver.design->ResultFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString document = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(document.contains(QStringLiteral("1-factorial ANOVA:")));
  EXPECT_TRUE(document.contains(QStringLiteral("&lt;b&gt;x (2)"))) << document.toStdString();
  EXPECT_EQ(document.count(QStringLiteral("<tr> <td class=\"left\"> ")), 1);

  PointwiseDriver unwritable;
  Ends unwritableEnds(unwritable.driver);
  singleAnova(unwritable, QStringLiteral("VORNA"));
  unwritable.driver.design->ResultFile = unwritable.studyPath(QStringLiteral("no/such.html"));
  unwritable.driver.run();
  EXPECT_EQ(unwritableEnds.signals, QStringList{QStringLiteral("canceled")});
  ASSERT_EQ(unwritable.logLines.size(), 1);
  EXPECT_TRUE(unwritable.logLines[0].startsWith(QStringLiteral("<span style=\"color:#ff0000\">")));
  EXPECT_TRUE(unwritable.logLines[0].contains(QStringLiteral("no/such.html")));
}

// A t-test with many permutations reports them on each percent (the bar's value, out of the
// design's number), not once per permutation: a queue of 20000 signals would keep the GUI
// thread busy long after the test was done. Fewer than 100 are each reported.
TEST(StatisticsDriverRun, APermutationTTestReportsItsProgressOnEachPercent) {
  for (const int permutations : {20000, 37}) {
    SCOPED_TRACE(permutations);
    PointwiseDriver h;
    Ends ends(h.driver);
    QVornaRThreadDriver& driver = h.driver;
    driver.design->StatisticsBackend = QStringLiteral("VORNA");
    driver.design->ResultFile = h.studyPath(QStringLiteral("qvornastatslog.html"));
    driver.design->NPermutations = permutations;
    driver.calculationType = 8;
    driver.tTestKind = QVornaDataProcessing::TTestKind::Paired;
    driver.tTestSubjects = 3;
    driver.tTestCells = {
        {QStringLiteral("Group1, Pts5-12"), arma::vec{1.0, 2.5, 3.0, 2.0, 4.0, 7.5}}};
    driver.permutationSeed = 11;
    QList<int> done;
    QObject::connect(
        &driver, &QVornaRThreadDriver::permutationProgress, &driver, [&done](int k) { done << k; },
        Qt::DirectConnection);
    driver.run();
    EXPECT_EQ(ends.signals, QStringList{QStringLiteral("finished")})
        << h.logLines.join("\n").toStdString();
    EXPECT_EQ(h.progressCount, 0);
    EXPECT_EQ(done.size(), std::min(permutations, 100));
    ASSERT_FALSE(done.isEmpty());
    EXPECT_EQ(done.last(), permutations);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  }
}

TEST(StatisticsDriverRun, PointwiseSuccessIsCanceledOnlyAStopLogsItsLinesAndRestoresTheCursor) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    PointwiseDriver h;
    Ends ends(h.driver);
    pointwiseAnova(h.driver);
    // The GUI's held stop mutex is what the engine looks for between permutations.
    std::unique_ptr<QMutexLocker<QMutex>> held;
    if (stop) {
      h.driver.design->CalculatePermutationsStatus = true;
      h.driver.design->NPermutations = 3;
      held = std::make_unique<QMutexLocker<QMutex>>(&h.stopMutex);
    }
    h.driver.run();
    EXPECT_EQ(ends.signals, QStringList{QStringLiteral("canceled")});
    EXPECT_TRUE(ends.errors.isEmpty());
    EXPECT_EQ(h.tasks.contains(QStringLiteral("EndWaitCursor")), stop);
    EXPECT_EQ(h.logLines.contains(kSeparator), stop);
    if (stop) {
      ASSERT_GE(h.logLines.size(), 3);
      EXPECT_EQ(h.logLines.mid(h.logLines.size() - 3),
                (QStringList{kSeparator, QStringLiteral("... calculation stopped on user request."),
                             kSeparator}));
    }
  }
}

TEST(StatisticsDriverRun, ExceptionsAreLoggedSignalledAndEndNoRequestTwice) {
  struct Case {
    std::function<void()> thrower;
    QString logLine; // empty: none
    QString error;   // empty: no threadError
  };
  const QString stopText = QStringLiteral("Calculation stopped on user request!");
  const Case cases[] = {{[] { throw std::runtime_error("no engine"); }, QStringLiteral("no engine"),
                         QStringLiteral("no engine")},
                        {[stopText] { throw stopText; }, QString(), QString()},
                        {[] { throw QStringLiteral("<b>x"); },
                         QStringLiteral("An exception occurred: <b>x"),
                         QStringLiteral("An exception occurred: <b>x")},
                        {[] { throw 42; }, QStringLiteral("An unknown exception occurred!"),
                         QStringLiteral("An unknown exception occurred!")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine.toStdString());
    PointwiseDriver h;
    Ends ends(h.driver);
    bool htmlDecoded = false;
    QObject::connect(&h.driver, &QVornaRThreadDriver::updateLog, &h.driver,
                     [&](bool decode, bool) { htmlDecoded = decode; });
    singleAnova(h, QStringLiteral("SomethingElse"));
    h.driver.serveStatsDialog = c.thrower;
    h.driver.run();
    // The ANOVA had been reported finished: nothing ends the request a second time.
    EXPECT_EQ(ends.signals, QStringList{QStringLiteral("finished")});
    EXPECT_EQ(ends.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
    EXPECT_EQ(h.logLines, c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine});
    EXPECT_EQ(h.tasks.contains(QStringLiteral("EndWaitCursor")), !c.error.isEmpty());
    // The text goes to the log as it is, "<" shown literally.
    EXPECT_EQ(htmlDecoded, !c.logLine.isEmpty());
  }
}

TEST(StatisticsThread, OtherBackendsServeTheLoopUntilTheDialogEndsItVornaEndsAtOnce) {
  for (const char* backend : {"VORNA", "SomethingElse"}) {
    SCOPED_TRACE(backend);
    QVornaRThread thread;
    QTemporaryDir folder;
    FactorialDesign design;
    design.StatisticsBackend = QLatin1String(backend);
    // No values: the error document is written and the ANOVA counts as finished.
    design.ResultFile = folder.filePath(QStringLiteral("qvornastatslog.html"));
    thread.setDesign(design);
    thread.start();
    const bool loops = QLatin1String(backend) != QLatin1String("VORNA");
    if (loops) {
      EXPECT_FALSE(thread.wait(200)); // still serving
    }
    thread.OnFinishANOVAThread();
    ASSERT_TRUE(thread.wait(30000));
    // Ending it again, with no request running, does nothing.
    thread.OnFinishANOVAThread();
    EXPECT_FALSE(thread.isRunning());
  }
}

TEST(StatisticsThread, MessagesShowInABoxWithTheProgramsTitle) {
  QVornaRThread thread;
  QStringList seen;
  const auto previous =
      QVornaUi::setResponder([&seen](QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(buttons, QMessageBox::Ok);
        seen << title << text;
        return QMessageBox::Ok;
      });
  thread.OnNewThreadMessage(QStringLiteral("Rserve did not start."));
  QVornaUi::setResponder(previous);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("VORNA (Qt version"),
                               QStringLiteral("Rserve did not start.")}));
}

// A finished R graph is the design's graph file on the statistics view; the task name is
// compared exactly, and the design is the one last given to the thread.
TEST(StatisticsThread, OnlyRGraphReadyShowsTheDesignsGraphFile) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString svg = folder.filePath(QStringLiteral("RGraph.svg"));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
             "<text x=\"10\" y=\"50\">graph</text></svg>");
  file.close();
  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  QVornaRThread thread;
  thread.statsView = &view;
  FactorialDesign design;
  design.SvgFile = folder.filePath(QStringLiteral("elsewhere.svg"));
  thread.setDesign(design);
  design.SvgFile = svg;
  thread.setDesign(design);
  for (const char* other : {"rgraphready", "RGraphReady ", ""})
    thread.OnStatsDialogTaskFinished(QLatin1String(other));
  EXPECT_TRUE(view.svgItems.empty());
  thread.OnStatsDialogTaskFinished(QStringLiteral("RGraphReady"));
  EXPECT_EQ(view.svgItems.size(), 1);
}

} // namespace rthreaddriverruntest
