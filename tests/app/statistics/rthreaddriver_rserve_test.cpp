// The statistics driver's Rserve backend: the server started by the configured command after a
// refused connection, the explanation of a connection that never stands (log and one box), the
// package check of the design's R package, the command history opened and closed in the log, the
// R session offered while the backend runs, and the end of a server the command started (one that
// was running already is left alone), at once when the request does not use it.
#include "rservesuite.h"
#include "shell/applicationsettings.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rserve/rconnection.h"
#include "statistics/rsession.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>

namespace rthreaddriverrservetest {

using QVornaDataProcessing::QVornaRThreadDriver;

const QString kStart =
    QStringLiteral("<span>================ start R command history =============</span>");
const QString kEnd =
    QStringLiteral("<span>================ end R command history =============</span>");
const QString kSettingUp = QStringLiteral("<span>Setting up connection to Rserve ...</span>");
const QString kConnected = QStringLiteral("<span>Connected to Rserve.</span>");

// A driver for the Rserve backend with its own log, settings and port; the boxes it asks for.
struct RserveDriver {
  RserveDriver(int port, const QString& command, bool startBeforeConnect,
               const QString& package = QStringLiteral("base(aov)")) {
    driver.design = std::make_unique<FactorialDesign>();
    driver.design->StatisticsBackend = QStringLiteral("RviaRserve");
    driver.design->RPackage = package;
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    settings.startRserveCommand = command;
    settings.startRserveBeforeConnect = startBeforeConnect;
    driver.rserveSettings = &settings;
    driver.rservePort = port;
    QObject::connect(&driver, &QVornaRThreadDriver::newThreadMessage, &driver,
                     [this](const QString& text) { boxes << text; });
  }
  QVornaRThreadDriver driver;
  ApplicationSettings settings;
  QMutex logMutex;
  QStringList logLines;
  QStringList boxes;
};

// A start command that only counts its runs, one line each in `file`.
QString countingCommand(const QString& file) {
  return QStringLiteral("/bin/sh -c \"echo run >> '%1'\"").arg(file);
}
int runs(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

TEST(RserveStartUp, ARefusedConnectionRunsTheCommandOnceAndConnectsToTheServerItStarts) {
  vornaTest::RserveServer server; // not started: the driver's command starts it
  RserveDriver h(server.port(), server.startCommand(), false);
  h.driver.startREngine();
  EXPECT_TRUE(h.driver.engineStarted);
  EXPECT_EQ(h.logLines, QStringList({kSettingUp, kConnected, kStart}));
  EXPECT_TRUE(h.boxes.isEmpty());
  ASSERT_NE(h.driver.rSession, nullptr);
  const std::unique_ptr<QVornaRServe::RValue> names = h.driver.rSession->evaluate("PackInstNames");
  ASSERT_NE(names, nullptr);
  EXPECT_GT(names->texts.size(), 2u); // the package check's variables stay in the workspace

  const int pid = server.pid();
  ASSERT_TRUE(vornaTest::RserveServer::processRunning(pid));

  h.driver.endVornaREngine();
  EXPECT_EQ(h.logLines, QStringList({kSettingUp, kConnected, kStart, kEnd}));
  EXPECT_EQ(h.driver.rSession, nullptr);
  EXPECT_EQ(h.driver.rConnection, nullptr);
  // The server the request started ends with it.
  EXPECT_FALSE(server.listening());
  EXPECT_FALSE(vornaTest::RserveServer::processRunning(pid));
}

TEST(RserveStartUp, AServerStartedBeforeConnectingEndsWithTheDriverThatStartedIt) {
  vornaTest::RserveServer server;
  int pid = 0;
  {
    RserveDriver h(server.port(), server.startCommand(), true);
    h.driver.startREngine();
    ASSERT_TRUE(h.driver.engineStarted) << h.logLines.join('\n').toStdString();
    pid = server.pid();
    ASSERT_TRUE(vornaTest::RserveServer::processRunning(pid));
  } // torn down without the backend's end (a request that never reached it)
  EXPECT_FALSE(server.listening());
  EXPECT_FALSE(vornaTest::RserveServer::processRunning(pid));
}

TEST(RserveStartUp, NoServerGivesTwoLogLinesAndOneBoxAfterTwoAttempts) {
  QTemporaryDir folder;
  for (const bool startBeforeConnect : {false, true}) {
    SCOPED_TRACE(startBeforeConnect);
    const QString count = folder.filePath(QStringLiteral("runs%1").arg(startBeforeConnect));
    RserveDriver h(vornaTest::freeTcpPort(), countingCommand(count), startBeforeConnect);
    h.driver.startREngine();
    EXPECT_FALSE(h.driver.engineStarted);
    EXPECT_EQ(runs(count), startBeforeConnect ? 2 : 1);
    const QString message =
        QStringLiteral("Unable to connect to Rserve (result=-1, socket:connection refused).\n");
    const QString advice = QStringLiteral("Make sure the server is running and reachable!");
    EXPECT_EQ(h.logLines, QStringList({kSettingUp, message, advice}));
    EXPECT_EQ(h.boxes, QStringList{message + advice});
    // No history was opened, so none is closed.
    h.driver.endVornaREngine();
    EXPECT_EQ(h.logLines.size(), 3);
  }
  // A command that cannot run is not reported: the attempts tell.
  RserveDriver h(vornaTest::freeTcpPort(), QStringLiteral("/nonexistent/start-rserve"), true);
  h.driver.startREngine();
  EXPECT_EQ(h.boxes.size(), 1);
}

class RservePackages : public vornaTest::RserveSuite<RservePackages> {};

TEST_F(RservePackages, TheDesignsPackageIsCheckedOnlyWhenItIsEzWhichThisRLacks) {
  ASSERT_NE(server, nullptr);
  const QString ez = QStringLiteral("Required R package \"ez\" is missing on this system!\n");
  struct Case {
    const char* package;
    bool started;
  };
  for (const Case c : {Case{"base(aov)", true}, Case{"ez", false}, Case{"EZ", true}}) {
    SCOPED_TRACE(c.package);
    RserveDriver h(server->port(), QString(), false, QLatin1String(c.package));
    h.driver.startREngine();
    EXPECT_EQ(h.driver.engineStarted, c.started);
    EXPECT_EQ(h.driver.missingRPackage, !c.started);
    if (c.started) {
      EXPECT_EQ(h.logLines, QStringList({kSettingUp, kConnected, kStart}));
      EXPECT_TRUE(h.boxes.isEmpty());
    } else {
      EXPECT_EQ(h.logLines, QStringList({kSettingUp, kConnected, ez}));
      EXPECT_EQ(h.boxes, QStringList{ez});
    }
    const qsizetype before = h.logLines.size();
    h.driver.endVornaREngine();
    EXPECT_EQ(h.logLines.size(), before + (c.started ? 1 : 0));
    EXPECT_TRUE(server->listening()); // not the request's: it stays
  }
}

// A server that was running before the command ran is someone else's, also when the command is
// run first: the request's end leaves it running.
TEST_F(RservePackages, AServerThatRanBeforeTheCommandIsLeftRunning) {
  ASSERT_NE(server, nullptr);
  QTemporaryDir folder;
  const QString count = folder.filePath(QStringLiteral("runs"));
  const int pid = server->pid();
  RserveDriver h(server->port(), countingCommand(count), true);
  h.driver.startREngine();
  ASSERT_TRUE(h.driver.engineStarted);
  EXPECT_EQ(runs(count), 1);
  h.driver.endVornaREngine();
  EXPECT_TRUE(server->listening());
  EXPECT_TRUE(vornaTest::RserveServer::processRunning(pid));
}

// A server the command started that the request does not connect to (the connection failed, or
// went to a server that ran already) serves no one: it ends with the start-up instead of running
// on with no one to stop it.
TEST_F(RservePackages, AServerTheCommandStartedThatTheRequestDoesNotUseEndsAtOnce) {
  ASSERT_NE(server, nullptr);
  struct Case {
    const char* what;
    bool toTheRunningServer;
  };
  for (const Case c :
       {Case{"connected to the server that ran already", true}, Case{"no connection", false}}) {
    SCOPED_TRACE(c.what);
    vornaTest::RserveServer other; // on a port of its own: the command's server
    RserveDriver h(c.toTheRunningServer ? server->port() : vornaTest::freeTcpPort(),
                   other.startCommand(), true);
    h.driver.startREngine();
    EXPECT_EQ(h.driver.engineStarted, c.toTheRunningServer);
    EXPECT_EQ(h.boxes.size(), c.toTheRunningServer ? 0 : 1);
    const int pid = other.pid();
    EXPECT_FALSE(other.listening());
    EXPECT_FALSE(pid != 0 && vornaTest::RserveServer::processRunning(pid)) << pid;
    h.driver.endVornaREngine();
    EXPECT_TRUE(server->listening()); // someone else's
  }
}

} // namespace rthreaddriverrservetest
