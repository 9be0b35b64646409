#pragma once
// The engine program's one connection: the statistics driver's requests, read as they arrive.
// "RunSingleANOVA\n" runs the design file's single ANOVA in R through a statistics driver (the
// same script as over Rserve), appends the result document and answers "*N*" progress, then
// "ANOVA finished" or "ANOVA failed: ..."; "CopyRCode\n" answers the kept R statements;
// "Exit\n" ends the program; any other bytes are R code (an error is answered "Error: ...").

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace QVornaRServe {
class RSession;
}

namespace QVornaREngine {

class REngineServer : public QObject {
  Q_OBJECT

public:
  explicit REngineServer(QString designFile, QObject* parent = nullptr);

  // Listens on 127.0.0.1:port; false with *error when the port cannot be had.
  bool listen(quint16 port, QString* error);
  // The R session requests run on; connections are served once it is set.
  void setSession(QVornaRServe::RSession* session);

Q_SIGNALS:
  // "Exit", or the driver went away: the request is over.
  void finished();

private:
  void acceptConnection();
  void readRequests();
  void runSingleANOVA();
  void reply(const QByteArray& bytes);

  QString designFile;
  QVornaRServe::RSession* session = nullptr;
  QTcpServer server;
  QPointer<QTcpSocket> client;
  QStringList history; // the kept statements of the last ANOVA
  bool done = false;
};

} // namespace QVornaREngine
