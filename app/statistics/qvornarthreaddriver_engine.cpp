// The driver's side of the engine program "qvornarengine", which hosts R for the backend
// "embeddedR": the driver starts it (argument list, the study folder as working folder), connects
// to it on 127.0.0.1, sends "RunSingleANOVA\n" and waits for its last reply, passes the
// statistics dialog's R commands and "CopyRCode" on, and ends it with "Exit\n".
//
// Replies have no framing: whatever arrives at once is one reply. A progress reply holds two "*"
// with the progress digit after the first; the ANOVA's end is "ANOVA finished" or
// "ANOVA failed: ...", taken also when it arrives in one piece with a progress reply.

#include "statistics/qvornarthreaddriver.h"

#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornalogger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QMutexLocker>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QDockWidget>

namespace QVornaDataProcessing {

// Named: the unity build joins this file with the driver's others.
namespace rEngine {

QString red(const QString& text) {
  return QStringLiteral("<span style=\"color:#ff0000\">") + text + QStringLiteral("</span>");
}

// The appended text of a socket error's message, by QAbstractSocket::SocketError + 1.
const char* const kSocketErrorTexts[] = {
    "An unidentified error occurred.\n",
    "The connection was refused by the peer (or timed out).",
    "The remote host closed the connection. Note that the client\nsocket (i.e., this socket) "
    "will be closed after the remote\nclose notification has been sent..\n",
    " The host address was not found.\n",
    "The socket operation failed because the application lacked\nthe required privileges.\n",
    "The local system ran out of resources (e.g., too many sockets).",
    "The socket operation timed out.\n",
    "The datagram was larger than the operating system's limit (which\ncan be as low as 8192 "
    "bytes).\n",
    "An error occurred with the network (e.g., the network cable was\naccidentally plugged "
    "out).\n",
    "The address specified to QUdpSocket::bind() is already in use and\nwas set to be "
    "exclusive.\n",
    "The address specified to QUdpSocket::bind() does not belong to the host.\n",
    "The requested socket operation is not supported by the local\noperating system (e.g., "
    "lack of IPv6 support).\n",
    "Used by QAbstractSocketEngine only, The last operation attempted\nhas not finished yet "
    "(still in progress in the background).\n",
    "The socket is using a proxy, and the proxy requires authentication.\n",
    "The SSL/TLS handshake failed, so the connection was closed\n(only used in QSslSocket).\n",
    "Could not contact the proxy server because the connection to that\nserver was denied.\n",
    "The connection to the proxy server was closed unexpectedly (before\nthe connection to the "
    "final peer was established)\n",
    "The connection to the proxy server timed out or the proxy server\nstopped responding in "
    "the authentication phase.\n",
    "The proxy address set with setProxy() (or the application proxy)\nwas not found.\n",
    "The connection negotiation with the proxy server because the response\nfrom the proxy "
    "server could not be understood.\n"};

bool isFinalReply(const QString& reply) {
  return reply.startsWith(QLatin1String("ANOVA finished")) ||
         reply.startsWith(QLatin1String("ANOVA failed: "));
}

// How long the engine may take for one ANOVA, and for its start until it listens.
constexpr int kAnovaWaitMs = 600000;
constexpr int kListenWaitMs = 10000;

} // namespace rEngine

void QVornaRThreadDriver::startEngineProgram() {
  using rEngine::red;
  const QString program = engineProgram.isEmpty() ? QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/qvornarengine")
                                                  : engineProgram;
  if (!QFileInfo::exists(program)) {
    const QString hashes = red(QString(48, QLatin1Char('#')));
    appendLog({hashes, red(tr("## error in QVornaRThread:")),
               red(tr("## qvornarengine executable not found at:")),
               red(QStringLiteral("## ") + program.toHtmlEscaped()), hashes},
              false, true);
    return;
  }
  engineProgress = 0;
  lastEngineReply.clear();
  engineSocket = std::make_unique<QTcpSocket>();
  if (logDock) {
    QMetaObject::invokeMethod(
        logDock,
        [dock = logDock] {
          if (auto* frame = qobject_cast<QDockWidget*>(dock->parentWidget())) {
            frame->show();
            frame->raise();
          }
        },
        Qt::QueuedConnection);
  }
  // Without a study folder the log would be a file at the file system's root.
  if (!studyFolder.trimmed().isEmpty()) {
    htmlLogPath = QDir(QDir::cleanPath(studyFolder)).filePath(QStringLiteral("qvornalog.html"));
    if (logFilePathMutex && logFilePath) {
      QMutexLocker lock(logFilePathMutex);
      *logFilePath = htmlLogPath;
    }
    Q_EMIT updateLogFilePath();
  }
  engineWires << connect(engineSocket.get(), &QTcpSocket::errorOccurred, this,
                         &QVornaRThreadDriver::OnSocketError);
  engineWires << connect(engineSocket.get(), &QTcpSocket::readyRead, this,
                         &QVornaRThreadDriver::OnREngineMessage);
  connectStatsDialog();

  // The engine: its port, the design the calculate dialog has just written, the study folder.
  engineProcess = std::make_unique<QProcess>();
  engineProcess->setProgram(program);
  engineProcess->setArguments({QStringLiteral("--port"), QString::number(enginePort),
                               QStringLiteral("--design"), design->DesignFile});
  const QString folder = studyFolder.trimmed().isEmpty()
                             ? QFileInfo(design->DesignFile).absolutePath()
                             : QDir::cleanPath(studyFolder);
  engineProcess->setWorkingDirectory(folder);
  // Its standard output carries only the listening line; what R says goes to our standard error.
  engineProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  engineProcess->start();
  // The engine says when it listens (before R starts); a fixed pause would race a slow start.
  if (engineProcess->waitForStarted(rEngine::kListenWaitMs)) {
    const QDeadlineTimer deadline(rEngine::kListenWaitMs);
    QByteArray said;
    while (!said.contains("listening") && engineProcess->state() == QProcess::Running &&
           !deadline.hasExpired()) {
      if (engineProcess->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        said += engineProcess->readAllStandardOutput();
    }
  }

  const QString where = QStringLiteral("127.0.0.1-%1").arg(enginePort);
  engineSocket->connectToHost(QStringLiteral("127.0.0.1"), enginePort, QIODevice::ReadWrite,
                              QAbstractSocket::AnyIPProtocol);
  for (int attempt = 1; attempt <= 4; ++attempt) {
    if (engineSocket->waitForConnected(1000)) {
      appendLog({QStringLiteral("<span>") + tr("connected to VORNA R engine on %1.").arg(where) +
                 QStringLiteral("</span>")},
                false, true);
      // The engine is ready: the ANOVA may be sent.
      engineStarted = true;
      return;
    }
    QStringList lines{QStringLiteral("<span style=\"color:#000000\">") +
                      tr("waiting for connection to VORNA R engine ...") +
                      QStringLiteral("</span>")};
    if (attempt == 4)
      lines << QStringLiteral("<span>") + tr("giving up - server is not responding!") +
                   QStringLiteral("</span>");
    appendLog(lines, false, true);
  }
}

void QVornaRThreadDriver::OnSocketError(QAbstractSocket::SocketError socketError) {
  QString text = tr("Unable to connect to qvornarengine embedding R:\n");
  const int row = static_cast<int>(socketError) + 1;
  if (row >= 0 && row < static_cast<int>(std::size(rEngine::kSocketErrorTexts)))
    text += QLatin1String(rEngine::kSocketErrorTexts[row]);
  appendLog({text}, false, true);
  if (statisticsThread)
    statisticsThread->exit(0);
  Q_EMIT newThreadMessage(text);
}

void QVornaRThreadDriver::OnREngineMessage() {
  if (!engineSocket)
    return;
  const QByteArray bytes = engineSocket->readAll();
  if (copyRCodePending) {
    copyRCodePending = false;
    Q_EMIT clipBoardRCommands(QString::fromLocal8Bit(bytes));
    return;
  }
  const QString reply = QString::fromUtf8(bytes);
  if (reply.count(QLatin1Char('*')) >= 2) {
    engineProgress = reply.mid(1, 1).toInt();
    Q_EMIT updateLog(false, true);
    // The ANOVA's end sent right after a progress reply may come in the same piece.
    for (const QLatin1String end :
         {QLatin1String("ANOVA finished"), QLatin1String("ANOVA failed: ")}) {
      const qsizetype at = reply.indexOf(end);
      if (at >= 0)
        lastEngineReply = reply.mid(at);
    }
    return;
  }
  lastEngineReply = reply;
  // The engine answers the dialog's R code only when R refused it, with R's own text: the graph
  // will not come, and the log says why.
  if (reply.startsWith(QLatin1String("Error")) && !rEngine::isFinalReply(reply))
    appendLog({tr("error evaluating R-command:") + sentEngineCommands, reply.trimmed()}, true,
              false);
}

void QVornaRThreadDriver::OnSignalCopyRCode() {
  if (!engineSocket)
    return;
  copyRCodePending = true;
  engineSocket->write("CopyRCode\n");
}

void QVornaRThreadDriver::sendEngineCommands(const QStringList& commands) {
  const QThread* statistics = statisticsThread ? statisticsThread : QThread::currentThread();
  if (!statistics->isRunning() || !engineSocket ||
      engineSocket->state() != QAbstractSocket::ConnectedState)
    return;
  sentEngineCommands = commands.join(QLatin1Char(' '));
  engineSocket->write(sentEngineCommands.toLocal8Bit());
}

bool QVornaRThreadDriver::runSingleANOVAInEngine(QString* message) {
  lastEngineReply.clear();
  engineSocket->write("RunSingleANOVA\n");
  engineSocket->waitForBytesWritten(30000);
  // The engine computes and appends the document itself; the request ends with its last reply.
  const QDeadlineTimer deadline(rEngine::kAnovaWaitMs);
  // One wait for the whole remaining time: a socket wait that times out reports an error.
  while (!rEngine::isFinalReply(lastEngineReply) && engineSocket &&
         engineSocket->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
    engineSocket->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
  if (!rEngine::isFinalReply(lastEngineReply)) {
    *message = deadline.hasExpired()
                   ? tr("The VORNA R engine did not finish the ANOVA within 10 minutes.")
                   : tr("The VORNA R engine ended before it finished the ANOVA.");
    return false;
  }
  // A failed ANOVA ends the request canceled, its text in the log.
  if (lastEngineReply.startsWith(QLatin1String("ANOVA failed: "))) {
    *message = lastEngineReply.mid(14);
    return false;
  }
  return true;
}

void QVornaRThreadDriver::endEngineProgram() {
  // The engine closes its end after "Exit": no error message for that.
  if (engineSocket)
    disconnect(engineSocket.get(), &QTcpSocket::errorOccurred, this,
               &QVornaRThreadDriver::OnSocketError);
  if (engineSocket && engineSocket->state() == QAbstractSocket::ConnectedState) {
    engineSocket->write("Exit\n");
    engineSocket->waitForBytesWritten(30000);
    engineSocket->disconnectFromHost();
  }
  for (const QMetaObject::Connection& wire : engineWires)
    disconnect(wire);
  engineWires.clear();
  disconnectStatsDialog();
  appendLog({tr("statistical calculation done.")}, false, true);
  engineSocket.reset();
  if (engineProcess && engineProcess->state() != QProcess::NotRunning) {
    if (engineProcess->waitForFinished(1000)) {
      appendLog({tr("VORNA R engine closed normally.")}, false, true);
    } else {
      engineProcess->kill();
      appendLog({engineProcess->waitForFinished(1000)
                     ? tr("VORNA R engine process did not respond and was killed.")
                     : tr("VORNA R engine process could not be terminated or killed.")},
                false, true);
    }
  }
}

} // namespace QVornaDataProcessing
