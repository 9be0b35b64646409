#pragma once
// A blocking TCP client of one Rserve server: connect, then statements evaluated with or without
// a value back, one request and one answer at a time, all in the server's one R workspace of this
// connection. Every failure is a result code (rmessage.h); nothing is printed. Destroying the
// connection closes the socket and leaves the server running.

#include "statistics/rserve/rexp.h"
#include "statistics/rserve/rmessage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <string>

namespace QVornaRServe {

class Rconnection {
public:
  explicit Rconnection(const char* serverHost = "127.0.0.1", int serverPort = 6311);
  virtual ~Rconnection();
  Rconnection(const Rconnection&) = delete;
  Rconnection& operator=(const Rconnection&) = delete;

  // 0 once the server stands connected and has identified itself as a QAP1 server of protocol
  // version up to 0103, else a negative code; a failure leaves the connection closed.
  int connect();
  // Runs the statement. 0 when R ran it; R's error status (1-127) when the server reports the
  // statement failed; otherwise a negative transport code.
  int evaluateVoid(const QByteArray& text);
  // The statement's value, or null with *status set (-12 for an R error or an answer without
  // one value; -8 for a value whose lengths run past the answer). options bit 0: evaluate for
  // the effect only (no value).
  std::unique_ptr<Rexp> evaluate(const QByteArray& text, int* status = nullptr, int options = 0);

  // Asks the server to shut down (CMD_shutdown, no key): 0 when it answered, else a transport
  // code. Only for a server this program started; a forked server ends its listening process
  // too, so every later connect is refused.
  int shutdownServer();

  bool isConnected() const { return socketHandle >= 0; }
  // The socket layer's error number of the last failed connect (errno), 0 when none.
  int lastSocketError() const { return socketError; }
  void closeSocket();

  std::string host;
  int port = 6311;
  int socketHandle = -1;
  int family = 2;
  int authFlags = 0;
  char salt[2] = {'.', '.'};
  // The connect (including the server's identification) and every answer are waited for at most
  // so long; an answer that does not come closes the connection with -13.
  int connectTimeoutMs = 10000;
  int answerTimeoutMs = 600000;

private:
  int request(Rmessage* response, std::uint32_t command, const QByteArray& text);
  int socketError = 0;
};

// The text of a socket error number for the connection-failure message.
QString socketErrorText(int code);

} // namespace QVornaRServe
