// The Rserve backend's start and end: the server started by the configured command when asked
// (and once more after a refused connection), the connection on 127.0.0.1, the check that R has
// the packages the ANOVA script and the graphs load, and the R command history in the log. The
// R of the connection creates files with the user's umask, not with the server's.
// A server the command started (nothing listened on the port before) is the request's: it is
// shut down when the backend ends, so none outlives the request or the program; one it started
// that the request does not connect to ends at once. One that was running already belongs to
// someone else and is left alone.

#include "statistics/qvornarthreaddriver.h"

#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rservesession.h"
#include "statistics/rserve/serverprocess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <algorithm>

Q_LOGGING_CATEGORY(rserveDriverLog, "vorna")

namespace QVornaDataProcessing {

namespace {

const char* const kPackageStatements[] = {"PackInst = installed.packages();",
                                          "PackInstNames = row.names(PackInst);"};

// What the start command's processes inherit in their environment, one value per driver: the
// servers the command started are found by it, also one this request never connected to.
const char* const kStartedByName = "VORNA_RSERVE_STARTED_BY";

QString startedByValue(const void* driver) {
  return QStringLiteral("%1-%2")
      .arg(QCoreApplication::applicationPid())
      .arg(quintptr(driver), 0, 16);
}

} // namespace

bool QVornaRThreadDriver::runRserveStartCommand(const ApplicationSettings* appSettings) {
  if (!appSettings)
    return false;
  // Split into program and arguments, never handed to a shell: the setting is text the user
  // typed, and quoting in it must not become shell syntax.
  QStringList words = QProcess::splitCommand(appSettings->startRserveCommand);
  if (words.isEmpty())
    return false;
  if (!rserveProcess)
    rserveProcess = std::make_unique<QProcess>();
  const QString program = words.takeFirst();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(kStartedByName), startedByValue(this));
  rserveProcess->setProcessEnvironment(environment);
  // The server the command leaves running inherits these: none may be a pipe of ours, which
  // would end with this process and break the server's writes.
  rserveProcess->setStandardInputFile(QProcess::nullDevice());
  rserveProcess->setStandardOutputFile(QProcess::nullDevice());
  rserveProcess->setStandardErrorFile(QProcess::nullDevice());
  rserveProcess->start(program, words, QIODevice::ReadWrite);
  // A command that cannot run or does not finish in time is not reported: the connection
  // attempt that follows tells.
  rserveProcess->waitForFinished(30000);
  return rserveProcess->error() != QProcess::FailedToStart;
}

void QVornaRThreadDriver::startRserveEngine() {
  const ApplicationSettings* appSettings =
      rserveSettings ? rserveSettings : QVornaMainWindow::settingsRecordOf(mainWindow);
  // Whether the server that answers is one the command started: nothing listened before it
  // first ran (a server slow to start may listen only when the command runs again).
  bool ourServer = false;
  bool commandRan = false;
  const auto runCommand = [&] {
    const bool listening = QVornaRServe::portAccepts(rservePort);
    const bool ran = runRserveStartCommand(appSettings);
    commandRan = commandRan || ran;
    ourServer = ourServer || (ran && !listening);
  };
  // A server the command started that this request does not use (the connection failed, or
  // went to one that ran already, the command's server listening elsewhere) serves no one: it
  // ends now instead of outliving the program.
  const auto stopUnusedServers = [&] {
    if (!commandRan)
      return;
    const QByteArray entry = QByteArray(kStartedByName) + '=' + startedByValue(this).toLatin1();
    for (const QVornaRServe::ServerProcess& process : QVornaRServe::rserveProcessesWith(entry))
      process.stop(2000);
  };
  if (appSettings && appSettings->startRserveBeforeConnect)
    runCommand();
  appendLog({tr("<span>Setting up connection to Rserve ...</span>")}, false, true);
  connectStatsDialog();

  rConnection = std::make_unique<QVornaRServe::Rconnection>("127.0.0.1", rservePort);
  int result = rConnection->connect();
  if (result != 0) {
    runCommand();
    result = rConnection->connect();
  }
  if (result != 0) {
    const QString message = QStringLiteral("Unable to connect to Rserve (result=%1, socket:%2).\n")
                                .arg(result)
                                .arg(QVornaRServe::socketErrorText(rConnection->lastSocketError()));
    const QString advice = tr("Make sure the server is running and reachable!");
    appendLog({message}, false, true);
    appendLog({advice}, false, true);
    stopUnusedServers();
    Q_EMIT newThreadMessage(message + advice);
    return;
  }
  appendLog({tr("<span>Connected to Rserve.</span>")}, false, true);
  if (ourServer) {
    if (std::optional<QVornaRServe::ServedBy> server = QVornaRServe::serverBehind(*rConnection))
      startedRserve = std::make_unique<QVornaRServe::ServedBy>(*server);
  } else {
    stopUnusedServers();
  }
  rserveSession = std::make_unique<QVornaRServe::RserveSession>(rConnection.get());
  rSession = rserveSession.get();

  // Rserve sets its own umask (0 unless its configuration names one), whoever started it, and
  // the R serving this connection writes the study's files (the workspace, the graphs' SVG):
  // they take the user's umask, this program's, as every other file of the study does.
  const QByteArray umaskStatement =
      "invisible(Sys.umask(\"" +
      QByteArray::number(QVornaRServe::processUmask(), 8).rightJustified(3, '0') + "\"));";
  if (rConnection->evaluateVoid(umaskStatement) != 0) {
    qCDebug(rserveDriverLog) << "error evaluating R-command:" << umaskStatement;
    return;
  }
  for (const char* statement : kPackageStatements) {
    if (rConnection->evaluateVoid(statement) != 0) {
      qCDebug(rserveDriverLog) << "error evaluating R-command:" << statement;
      return;
    }
  }
  missingRPackage = false;
  std::vector<QByteArray> installed;
  {
    const std::unique_ptr<QVornaRServe::Rexp> names = rConnection->evaluate("PackInstNames");
    const std::unique_ptr<QVornaRServe::Rexp> count =
        rConnection->evaluate("length(PackInstNames)");
    if (names && count && count->length >= 4 && names->type == QVornaRServe::XT_ARRAY_STR &&
        (count->type == QVornaRServe::XT_ARRAY_INT || count->type == QVornaRServe::XT_INT)) {
      const auto& texts = static_cast<const QVornaRServe::Rstrings&>(*names);
      const int n = static_cast<const QVornaRServe::Rinteger&>(*count).integerAt(0);
      for (int i = 0; i < n; ++i)
        installed.push_back(texts.textAt(std::uint32_t(i)));
    }
  }
  const auto has = [&installed](const char* name) {
    return std::find(installed.begin(), installed.end(), QByteArray(name)) != installed.end();
  };
  QString missing;
  if (!has("reshape2"))
    missing += tr("Required R package \"reshape2\" is missing on this system!\n");
  if (!has("graphics"))
    missing += tr("Required R package \"graphics\" is missing on this system!\n");
  if (design->RPackage == QLatin1String("ez") && !has("ez"))
    missing += tr("Required R package \"ez\" is missing on this system!\n");
  if (!missing.isEmpty()) {
    missingRPackage = true;
    appendLog({missing}, false, true);
    Q_EMIT newThreadMessage(missing);
    return;
  }
  appendLog({QStringLiteral("<span>================ start R command history =============</span>")},
            false, true);
  engineStarted = true;
}

void QVornaRThreadDriver::endRserveEngine() {
  // The end line closes the history only where its start line was logged: a start-up that
  // failed before the package check opened none.
  if (engineStarted && !missingRPackage)
    appendLog({QStringLiteral("<span>================ end R command history =============</span>")},
              false, true);
  rSession = nullptr;
  rserveSession.reset();
  stopStartedRserve(true);
  rConnection.reset(); // closes the socket; a server someone else started keeps running
  disconnectStatsDialog();
}

void QVornaRThreadDriver::stopStartedRserve(bool log) {
  if (!startedRserve)
    return;
  const QVornaRServe::ServedBy server = *startedRserve;
  startedRserve.reset();
  // Asked first: the server ends in order. Signals only for one that does not listen to it.
  if (rConnection && rConnection->isConnected())
    rConnection->shutdownServer();
  rConnection.reset();
  const bool stopped = server.listener.waitForEnd(2000) || server.listener.stop(2000);
  // The R of this connection ends with it; a forked one that hangs is ended as well.
  if (server.session && !server.session->waitForEnd(1000))
    server.session->stop(1000);
  if (!stopped && log)
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">") +
               tr("The Rserve started for this request (process %1) could not be stopped.")
                   .arg(server.listener.pid) +
               QStringLiteral("</span>")},
              false, true);
}

} // namespace QVornaDataProcessing
