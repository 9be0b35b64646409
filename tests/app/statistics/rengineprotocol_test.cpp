// The driver's side of the engine program for "embeddedR": its start-up (missing program,
// refused connection), the replies it reads (progress, R code for the clipboard), the R commands
// it passes on, and a whole request with the real engine program: the document appended, the
// request finished once, the engine gone after "Exit", R's files with the user's umask.
#include "filemodes.h"
#include "freetcpport.h"
#include "statistics/qvornarthread.h"
#include "statistics/qvornarthreaddriver.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

// Named: the unity build joins this file with the other tests of the folder.
namespace rengineprotocoltest {

using QVornaDataProcessing::QVornaRThreadDriver;

// A driver for "embeddedR" with its own log, study folder and port; what it signals, in order.
struct EngineDriver {
  EngineDriver() {
    driver.design = std::make_unique<FactorialDesign>();
    driver.design->StatisticsBackend = QStringLiteral("embeddedR");
    driver.design->DesignFile = study.filePath(QStringLiteral("RDesign.txt"));
    driver.design->ResultFile = study.filePath(QStringLiteral("qvornastatslog.html"));
    driver.logMutex = &logMutex;
    driver.logLines = &logLines;
    driver.logFilePathMutex = &logMutex;
    driver.logFilePath = &logFilePath;
    driver.studyFolder = study.path();
    driver.enginePort = vornaTest::freeTcpPort();
    QObject::connect(&driver, &QVornaRThreadDriver::newThreadMessage,
                     [this](const QString& text) { boxes << text; });
    QObject::connect(&driver, &QVornaRThreadDriver::updateLog,
                     [this](bool decode, bool breakLines) {
                       updates << QStringLiteral("%1%2").arg(decode).arg(breakLines);
                     });
    QObject::connect(&driver, &QVornaRThreadDriver::anovaFinished,
                     [this] { ends << QStringLiteral("finished"); });
    QObject::connect(&driver, &QVornaRThreadDriver::anovaCanceled,
                     [this] { ends << QStringLiteral("canceled"); });
    QObject::connect(&driver, &QVornaRThreadDriver::clipBoardRCommands,
                     [this](const QString& text) { clipboard << text; });
  }
  QTemporaryDir study;
  QVornaRThreadDriver driver;
  QMutex logMutex;
  QStringList logLines;
  QString logFilePath;
  QStringList boxes, updates, ends, clipboard;
};

const QString kWaiting = QStringLiteral(
    "<span style=\"color:#000000\">waiting for connection to VORNA R engine ...</span>");

TEST(EngineProtocol, AMissingProgramIsLoggedAndNothingStarts) {
  EngineDriver h;
  h.driver.engineProgram = h.study.filePath(QStringLiteral("qvornarengine"));
  h.driver.startREngine();
  EXPECT_FALSE(h.driver.engineStarted);
  const QString hashes =
      QStringLiteral("<span style=\"color:#ff0000\">") + QString(48, '#') + "</span>";
  EXPECT_EQ(
      h.logLines,
      (QStringList{
          hashes, QStringLiteral("<span style=\"color:#ff0000\">## error in QVornaRThread:</span>"),
          QStringLiteral(
              "<span style=\"color:#ff0000\">## qvornarengine executable not found at:</span>"),
          QStringLiteral("<span style=\"color:#ff0000\">## ") + h.driver.engineProgram + "</span>",
          hashes}));
  EXPECT_TRUE(h.boxes.isEmpty());
}

// A program that exits at once: nobody listens, the one attempt is refused.
TEST(EngineProtocol, ARefusedConnectionWaitsFourTimesGivesUpAndShowsOneBox) {
  EngineDriver h;
  h.driver.engineProgram = QStringLiteral("/bin/true");
  h.driver.run();
  EXPECT_EQ(h.logLines.count(kWaiting), 4);
  const QString givingUp = QStringLiteral("<span>giving up - server is not responding!</span>");
  ASSERT_TRUE(h.logLines.contains(givingUp));
  EXPECT_EQ(h.logLines.indexOf(givingUp), h.logLines.lastIndexOf(kWaiting) + 1);
  const QString refused =
      QStringLiteral("Unable to connect to qvornarengine embedding R:\nThe connection was "
                     "refused by the peer (or timed out).");
  EXPECT_EQ(h.boxes, QStringList{refused});
  EXPECT_TRUE(h.logLines.contains(refused));
  EXPECT_EQ(h.ends, QStringList{QStringLiteral("canceled")});
  EXPECT_EQ(h.logFilePath, QDir(h.study.path()).filePath(QStringLiteral("qvornalog.html")));
}

// Through the statistics thread's own wiring: the message is one box, and the thread ends.
TEST(EngineProtocol, ARefusedEngineShowsOneBoxThroughTheStatisticsThread) {
  vornaTest::application();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QTemporaryDir study;
  QVornaDataProcessing::QVornaRThread thread;
  FactorialDesign design;
  design.StatisticsBackend = QStringLiteral("embeddedR");
  design.DesignFile = study.filePath(QStringLiteral("RDesign.txt"));
  thread.setDesign(design);
  const quint16 port = vornaTest::freeTcpPort();
  thread.work = [port](QVornaRThreadDriver& driver) {
    driver.engineProgram = QStringLiteral("/bin/true");
    driver.enginePort = port;
    driver.run();
  };
  thread.start();
  ASSERT_TRUE(thread.wait(30000));
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Unable to connect to qvornarengine embedding R:\nThe "
                                       "connection was refused by the peer (or timed out).")});
}

// Socket error rows: a known value appends its text, one beyond the table nothing.
TEST(EngineProtocol, SocketErrorMessagesAppendTheirRow) {
  EngineDriver h;
  h.driver.OnSocketError(QAbstractSocket::SocketTimeoutError);
  h.driver.OnSocketError(static_cast<QAbstractSocket::SocketError>(19));
  EXPECT_EQ(h.boxes,
            (QStringList{QStringLiteral("Unable to connect to qvornarengine embedding "
                                        "R:\nThe socket operation timed out.\n"),
                         QStringLiteral("Unable to connect to qvornarengine embedding R:\n")}));
}

// The test is the engine: a server of its own on the driver's port.
struct ScriptedEngine : EngineDriver {
  ScriptedEngine() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, driver.enginePort));
    driver.engineProgram = QStringLiteral("/bin/true");
    driver.startREngine();
    EXPECT_TRUE(driver.engineStarted);
    EXPECT_TRUE(server.waitForNewConnection(5000));
    peer = server.nextPendingConnection();
  }
  // The peer's bytes as one reply, read by the driver.
  void send(const QByteArray& reply) {
    peer->write(reply);
    peer->waitForBytesWritten(5000);
    ASSERT_TRUE(driver.engineSocket->waitForReadyRead(5000));
  }
  QByteArray received() {
    QByteArray bytes;
    while (peer->waitForReadyRead(1000))
      bytes += peer->readAll();
    return bytes;
  }
  QTcpServer server;
  QTcpSocket* peer = nullptr;
};

TEST(EngineProtocol, RepliesSetTheProgressOrAreKeptAsTheLastReply) {
  ScriptedEngine h;
  ASSERT_TRUE(h.peer);
  EXPECT_TRUE(h.logLines.contains(
      QStringLiteral("<span>connected to VORNA R engine on 127.0.0.1-%1.</span>")
          .arg(h.driver.enginePort)));
  h.updates.clear();
  struct Case {
    QByteArray reply;
    int progress;
    const char* last;
    bool update;
  };
  const Case cases[] = {{"*7*", 7, "", true},
                        {"*12*", 1, "", true},
                        {"*x*", 0, "", true},
                        {"one * only", 0, "one * only", false},
                        {"*9*ANOVA finished", 9, "ANOVA finished", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    h.driver.lastEngineReply.clear();
    h.updates.clear();
    h.send(c.reply);
    EXPECT_EQ(h.driver.engineProgress, c.progress);
    EXPECT_EQ(h.driver.lastEngineReply, QLatin1String(c.last));
    EXPECT_EQ(h.updates, c.update ? QStringList{QStringLiteral("01")} : QStringList());
  }
}

TEST(EngineProtocol, CopyRCodeTakesTheNextReplyForTheClipboard) {
  ScriptedEngine h;
  ASSERT_TRUE(h.peer);
  h.driver.OnSignalCopyRCode();
  h.driver.engineSocket->waitForBytesWritten(5000);
  EXPECT_EQ(h.received(), QByteArray("CopyRCode\n"));
  h.driver.engineProgress = 3;
  h.send("x = c(1, 2);\ny = \"*a*\";\n");
  EXPECT_EQ(h.clipboard, QStringList{QStringLiteral("x = c(1, 2);\ny = \"*a*\";\n")});
  EXPECT_EQ(h.driver.engineProgress, 3);
  // Only that one reply.
  h.send("*5*");
  EXPECT_EQ(h.clipboard.size(), 1);
  EXPECT_EQ(h.driver.engineProgress, 5);
}

TEST(EngineProtocol, DialogCommandsGoJoinedWhileConnectedOnly) {
  ScriptedEngine h;
  ASSERT_TRUE(h.peer);
  h.driver.sendEngineCommands({QStringLiteral("a = 1;"), QStringLiteral("b = \"\u00e4\";")});
  h.driver.engineSocket->waitForBytesWritten(5000);
  EXPECT_EQ(h.received(), QStringLiteral("a = 1; b = \"\u00e4\";").toLocal8Bit());
  h.driver.endVornaREngine();
  EXPECT_EQ(h.received(), QByteArray("Exit\n"));
  EXPECT_FALSE(h.driver.engineSocket);
  h.driver.sendEngineCommands({QStringLiteral("c = 1;")}); // dropped: no connection
  EXPECT_TRUE(h.boxes.isEmpty());
  EXPECT_TRUE(h.logLines.contains(QStringLiteral("statistical calculation done.")));
}

// The real engine program on a design with a between factor G and a within factor A.
TEST(EngineProtocol, TheEngineRunsTheDesignAppendsItsDocumentAndEndsOnExit) {
  const vornaTest::ScopedUmask userMask(022); // the engine program inherits it
  EngineDriver h;
  h.driver.engineProgram = vornaTest::buildPath(VORNA_RENGINE_PROGRAM_REL);
  FactorialDesign& d = *h.driver.design;
  d.DataFile = h.study.filePath(QStringLiteral("RExport.txt"));
  ASSERT_TRUE(QFile::copy(vornaTest::sourcePath(VORNA_RENGINE_FIXTURE_REL "/mixed_RExport.txt"),
                          d.DataFile));
  d.RPackage = QStringLiteral("base(aov)");
  d.FirstCustomWithinStatus = true;
  d.FirstCustomWithinName = QStringLiteral("A");
  d.FirstCustomWithinNCells = 3;
  d.FirstCustomWithinCellLabels = {QStringLiteral("a1"), QStringLiteral("a2"),
                                   QStringLiteral("a3")};
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.FirstBetweenNCells = 2;
  d.FirstBetweenGroupNames = {QStringLiteral("g1"), QStringLiteral("g2")};
  d.NNetWithinFactors = 1;
  d.NNetBetweenFactors = 1;
  ASSERT_TRUE(d.writeDesignFile(QString()));

  QString rErrorReply;
  h.driver.serveStatsDialog = [&] {
    // Served after the ANOVA has been reported finished.
    EXPECT_EQ(h.ends, QStringList{QStringLiteral("finished")});
    h.driver.OnSignalCopyRCode();
    ASSERT_TRUE(h.driver.engineSocket->waitForReadyRead(10000));
    // R code of the dialog runs in the same session; an error is answered.
    h.driver.sendEngineCommands({QStringLiteral("nosuchfunction(DataFr);")});
    ASSERT_TRUE(h.driver.engineSocket->waitForReadyRead(10000));
    rErrorReply = h.driver.lastEngineReply;
  };
  h.driver.run();
  EXPECT_EQ(h.ends, QStringList{QStringLiteral("finished")}) << h.logLines.join('\n').toStdString();
  EXPECT_TRUE(h.boxes.isEmpty()) << h.boxes.join('\n').toStdString();
  ASSERT_EQ(h.clipboard.size(), 1);
  EXPECT_TRUE(h.clipboard[0].contains(
      QStringLiteral("AnovaResult = aov(dv ~ G*A + Error(subject/(A)), data = DataFr);")))
      << h.clipboard[0].toStdString();
  EXPECT_TRUE(rErrorReply.startsWith(QStringLiteral("Error"))) << rErrorReply.toStdString();
  EXPECT_TRUE(rErrorReply.contains(QStringLiteral("nosuchfunction"))) << rErrorReply.toStdString();
  // The log names the code and gives R's answer.
  const qsizetype failed =
      h.logLines.indexOf(QStringLiteral("error evaluating R-command:nosuchfunction(DataFr);"));
  ASSERT_GE(failed, 0) << h.logLines.join('\n').toStdString();
  ASSERT_LT(failed + 1, h.logLines.size());
  EXPECT_EQ(h.logLines[failed + 1], rErrorReply.trimmed());

  QFile file(d.ResultFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString document = QString::fromUtf8(file.readAll());
  EXPECT_EQ(document.count(QStringLiteral("<!DOCTYPE HTML")), 1);
  EXPECT_TRUE(document.contains(QStringLiteral("<td class=\"left\"> A x G</td>")));
  EXPECT_TRUE(QFile::exists(h.study.filePath(QStringLiteral(".Rhistory"))));
  // R's save of the workspace and the document: no write bit for group or others.
  for (const QString& path : {h.study.filePath(QStringLiteral(".RData")), d.ResultFile})
    EXPECT_EQ(vornaTest::permissionBits(path), "644") << path.toStdString();
  // "Exit" ended it: no kill needed.
  ASSERT_TRUE(h.driver.engineProcess);
  EXPECT_EQ(h.driver.engineProcess->state(), QProcess::NotRunning);
  EXPECT_TRUE(h.logLines.contains(QStringLiteral("VORNA R engine closed normally.")))
      << h.logLines.join('\n').toStdString();
}

// An engine (a scripted one, in its own process) that takes longer than one of the driver's
// socket waits: the request still ends finished, with no error box.
TEST(EngineProtocol, ASlowEngineAnovaIsWaitedForWithoutAnError) {
  EngineDriver h;
  h.driver.engineProgram = h.study.filePath(QStringLiteral("slowengine"));
  QFile script(h.driver.engineProgram);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/usr/bin/python3\n"
               "import socket, sys, time\n"
               "port = int(sys.argv[sys.argv.index('--port') + 1])\n"
               "server = socket.create_server(('127.0.0.1', port))\n"
               "print('listening', flush=True)\n"
               "client, _ = server.accept()\n"
               "assert client.recv(100) == b'RunSingleANOVA\\n'\n"
               "time.sleep(2.5)\n"
               "client.sendall(b'ANOVA finished')\n"
               "client.recv(100)\n");
  script.close();
  script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  h.driver.serveStatsDialog = [] {};
  h.driver.run();
  EXPECT_EQ(h.ends, QStringList{QStringLiteral("finished")}) << h.logLines.join('\n').toStdString();
  EXPECT_TRUE(h.boxes.isEmpty()) << h.boxes.join('\n').toStdString();
}

// An engine that fails the ANOVA: the request ends canceled with the engine's text, R's reason
// included, in the log.
TEST(EngineProtocol, AFailedEngineAnovaEndsTheRequestCanceled) {
  EngineDriver h;
  h.driver.engineProgram = vornaTest::buildPath(VORNA_RENGINE_PROGRAM_REL);
  FactorialDesign& d = *h.driver.design;
  d.DataFile = h.study.filePath(QStringLiteral("missing/RExport.txt"));
  d.FirstBetweenStatus = true;
  d.FirstBetweenName = QStringLiteral("G");
  d.NNetBetweenFactors = 1;
  ASSERT_TRUE(d.writeDesignFile(QString()));
  bool served = false;
  h.driver.serveStatsDialog = [&] { served = true; };
  h.driver.run();
  EXPECT_FALSE(served);
  EXPECT_EQ(h.ends, QStringList{QStringLiteral("canceled")});
  // The failing statement with R's own reason, as the engine's R gave it.
  const QString failure =
      QStringLiteral("error evaluating R-command:setwd(\"%1\"); - Error in setwd(")
          .arg(h.study.filePath("missing"));
  const QStringList lines = h.logLines.filter(failure);
  ASSERT_EQ(lines.size(), 1) << h.logLines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("cannot change working directory")));
  EXPECT_EQ(h.driver.engineProcess->state(), QProcess::NotRunning);
}

} // namespace rengineprotocoltest
