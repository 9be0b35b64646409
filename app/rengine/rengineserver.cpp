/*
 * Takes the single local connection, turns the bytes it sends into requests, and answers them
 * through the R session set by setSession. Accepting needs both a session and a pending
 * connection, so it is tried when either arrives. Each read is worked off from the front: named
 * requests are cut away one by one, and anything else runs as R code. An ANOVA run leaves its R
 * commands in history, which a later CopyRCode request sends back.
 */
#include "rengine/rengineserver.h"

#include "dialogs/calculate/factorialdesign.h"
#include "statistics/anovaresultdocument.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rsession.h"

#include <QtNetwork/QHostAddress>

namespace QVornaREngine {

REngineServer::REngineServer(QString design, QObject* parent)
    : QObject(parent), designFile(std::move(design)) {
  connect(&server, &QTcpServer::newConnection, this, &REngineServer::acceptConnection);
}

bool REngineServer::listen(quint16 port, QString* error) {
  if (server.listen(QHostAddress::LocalHost, port))
    return true;
  *error = server.errorString();
  return false;
}

void REngineServer::setSession(QVornaRServe::RSession* rSession) {
  session = rSession;
  // Picks up a connection left pending while session was still null.
  acceptConnection();
}

void REngineServer::acceptConnection() {
  // One connection serves one request; R must be up before it is read.
  if (!session || client || done || !server.hasPendingConnections())
    return;
  client = server.nextPendingConnection();
  // Closing drops pending connections, so the client must be taken out first; its own socket stays
  // open.
  server.close();
  connect(client, &QTcpSocket::readyRead, this, &REngineServer::readRequests);
  connect(client, &QTcpSocket::disconnected, this, [this] {
    done = true;
    Q_EMIT finished();
  });
  // Bytes that came in before readyRead was connected would otherwise wait for the next signal.
  readRequests();
}

void REngineServer::reply(const QByteArray& bytes) {
  if (!client)
    return;
  client->write(bytes);
  client->flush();
  // The ANOVA blocks the event loop, so without this wait (at most 30 s) "*1*" could sit in the
  // buffer until R is done.
  client->waitForBytesWritten(30000);
}

void REngineServer::readRequests() {
  if (!client)
    return;
  QByteArray bytes = client->readAll();
  static const QByteArray requests[] = {"RunSingleANOVA\n", "CopyRCode\n", "Exit\n"};
  while (!bytes.isEmpty()) {
    qsizetype known = -1;
    for (qsizetype r = 0; r < 3; ++r)
      if (bytes.startsWith(requests[r]))
        known = r;
    if (known == 0) {
      bytes.remove(0, requests[0].size());
      runSingleANOVA();
    } else if (known == 1) {
      bytes.remove(0, requests[1].size());
      // Never an empty answer: the driver takes its next reply as the code.
      reply((history.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLocal8Bit());
    } else if (known == 2) {
      done = true;
      client->disconnectFromHost();
      Q_EMIT finished();
      return;
    } else {
      // R code has no line end; an "Exit" sent right after it ends the piece.
      QByteArray code = bytes;
      bytes.clear();
      // "x <- 1Exit\n" runs "x <- 1" and leaves "Exit\n" for the next round. Code that succeeds
      // gets no reply.
      const bool exitAfter = code.endsWith(requests[2]);
      if (exitAfter) {
        code.chop(requests[2].size());
        bytes = requests[2];
      }
      if (session->evaluateVoid(code) != 0) {
        QString message = session->lastErrorMessage();
        if (!message.startsWith(QLatin1String("Error")))
          message.prepend(QStringLiteral("Error: "));
        reply(message.toUtf8());
      }
    }
  }
}

void REngineServer::runSingleANOVA() {
  using namespace QVornaDataProcessing;
  FactorialDesign design;
  QString error;
  if (!design.readDesignFile(designFile, &error)) {
    reply(QByteArray("ANOVA failed: ") + error.toUtf8());
    return;
  }
  design.DesignFile = designFile;
  reply("*1*");
  QVornaRThreadDriver driver;
  driver.design = std::make_unique<FactorialDesign>(design);
  driver.rSession = session;
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(design);
  QString message;
  const bool ok = driver.runANOVAInR(&message);
  // Stored before ok is looked at, so CopyRCode also returns the commands of a failed run.
  history = driver.rCommandHistory;
  reply("*9*");
  // The document shows the failure too; the reply tells the driver which one it holds.
  const bool written = writeANOVAResultHtml(
      design, header, ok ? driver.anovaResultTables : QList<AnovaResultTable>(),
      ok ? QString() : message, QString(), &error);
  // A document that could not be written is reported ahead of an R failure.
  if (!written)
    reply(QByteArray("ANOVA failed: ") + error.toUtf8());
  else if (!ok)
    reply(QByteArray("ANOVA failed: ") + message.toUtf8());
  else
    reply("ANOVA finished");
}

} // namespace QVornaREngine
