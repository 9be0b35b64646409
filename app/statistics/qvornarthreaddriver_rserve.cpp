// The Rserve backend's start and end: the server started by the configured command when asked
// (and once more after a refused connection), the connection on 127.0.0.1, the check that R has
// the packages the ANOVA script and the graphs load, and the R command history in the log.

#include "statistics/qvornarthreaddriver.h"

#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "statistics/rserve/rconnection.h"
#include "statistics/rserve/rservesession.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <algorithm>

Q_LOGGING_CATEGORY(rserveDriverLog, "vorna")

namespace QVornaDataProcessing {

namespace {

const char* const kPackageStatements[] = {"PackInst = installed.packages();",
                                          "PackInstNames = row.names(PackInst);"};

} // namespace

bool QVornaRThreadDriver::runRserveStartCommand(const ApplicationSettings* settings) {
  if (!settings)
    return false;
  // Split into program and arguments, never handed to a shell: the setting is text the user
  // typed, and quoting in it must not become shell syntax.
  QStringList words = QProcess::splitCommand(settings->startRserveCommand);
  if (words.isEmpty())
    return false;
  if (!rserveProcess)
    rserveProcess = std::make_unique<QProcess>();
  const QString program = words.takeFirst();
  rserveProcess->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  // The server the command leaves running inherits these: none may be a pipe of ours, which
  // would end with this process and break the server's writes.
  rserveProcess->setStandardInputFile(QProcess::nullDevice());
  rserveProcess->setStandardOutputFile(QProcess::nullDevice());
  rserveProcess->setStandardErrorFile(QProcess::nullDevice());
  rserveProcess->start(program, words, QIODevice::ReadWrite);
  // A command that cannot run or does not finish in time is not reported: the connection
  // attempt that follows tells.
  return rserveProcess->waitForFinished(30000);
}

void QVornaRThreadDriver::startRserveEngine() {
  const ApplicationSettings* settings =
      rserveSettings ? rserveSettings : QVornaMainWindow::settingsRecordOf(mainWindow);
  if (settings && settings->startRserveBeforeConnect)
    runRserveStartCommand(settings);
  appendLog({tr("<span>Setting up connection to Rserve ...</span>")}, false, true);
  connectStatsDialog();

  rConnection = std::make_unique<QVornaRServe::Rconnection>("127.0.0.1", rservePort);
  int result = rConnection->connect();
  if (result != 0) {
    runRserveStartCommand(settings);
    result = rConnection->connect();
  }
  if (result != 0) {
    const QString message = QStringLiteral("Unable to connect to Rserve (result=%1, socket:%2).\n")
                                .arg(result)
                                .arg(QVornaRServe::socketErrorText(rConnection->lastSocketError()));
    const QString advice = tr("Make sure the server is running and reachable!");
    appendLog({message}, false, true);
    appendLog({advice}, false, true);
    Q_EMIT newThreadMessage(message + advice);
    return;
  }
  appendLog({tr("<span>Connected to Rserve.</span>")}, false, true);
  rserveSession = std::make_unique<QVornaRServe::RserveSession>(rConnection.get());
  rSession = rserveSession.get();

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
    missing += tr("Required R package \"reshape2\" is  missing on this system!\n");
  if (!has("graphics"))
    missing += tr("Required R package \"graphics\" is  missing on this system!\n");
  if (design->RPackage == QLatin1String("ez") && !has("ez"))
    missing += tr("Required R package \"ez\" is  missing on this system!\n");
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
  rConnection.reset(); // closes the socket; the server keeps running
  disconnectStatsDialog();
}

} // namespace QVornaDataProcessing
