#pragma once
// A blocking TCP client of one Rserve server: connect, then statements evaluated with or without
// a value back, one request and one answer at a time, all in the server's one R workspace of this
// connection; besides, the protocol's further requests (login, assignment, files on the server,
// detached sessions, server control). Every failure is a result code (rmessage.h); nothing is
// printed. Destroying the connection closes the socket and leaves the server running.

#include "statistics/rserve/rexp.h"
#include "statistics/rserve/rmessage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <string>

namespace QVornaRServe {

// Where a detached R session waits to be taken up again: the server's address, the port the
// server listens on for this session only, and the 32-byte key that opens it.
struct DetachedSession {
  std::string host;
  int port = 0;
  QByteArray key;
};

class Rconnection {
public:
  explicit Rconnection(const char* serverHost = "127.0.0.1", int serverPort = 6311);
  // A connection that takes up the detached session: its connect sends the key instead of
  // reading an identification.
  explicit Rconnection(const DetachedSession& session);
  virtual ~Rconnection();
  Rconnection(const Rconnection&) = delete;
  Rconnection& operator=(const Rconnection&) = delete;

  // 0 once the server stands connected and has identified itself as a QAP1 server of protocol
  // version up to 0103, else a negative code; a failure leaves the connection closed. With a
  // session key: 0 once the server has taken the key up (-2 when the key did not go out whole,
  // the server's status when it refused it).
  int connect();
  // Runs the statement. 0 when R ran it; R's error status (1-127) when the server reports the
  // statement failed; otherwise a negative transport code.
  int evaluateVoid(const QByteArray& text);
  // The statement's value, or null with *status set (-12 for an R error or an answer without
  // one value; -8 for a value whose lengths run past the answer). options bit 0: evaluate for
  // the effect only (no value).
  std::unique_ptr<Rexp> evaluate(const QByteArray& text, int* status = nullptr, int options = 0);

  // Asks the server to shut down (CMD_shutdown, with the key as parameter when one is given): 0
  // when it agreed, its status when it refused, else a transport code. Only for a server this
  // program started; a forked server ends its listening process too, so every later connect is
  // refused.
  int shutdownServer(const QByteArray& key = QByteArray());

  // One exchange of a request built by the caller: the header (command, length, 0, 0) and the
  // length payload bytes, or the message as it stands; the answer goes to *response. Transport
  // codes only: the answer's own code is the caller's to read.
  int sendRaw(Rmessage* response, std::uint32_t command, std::uint32_t length, const char* payload);
  int sendMessage(Rmessage* response, const Rmessage& message);

  // Assigns the value (with its attribute) to the symbol in the workspace. The status: 0, the
  // server's status, or a transport code.
  int assignValue(const QByteArray& symbol, const Rexp& value);
  // Runs the statement, then detaches the session (a null text: only detaches). The session's
  // record, or null with *status set (-12 for a refusal or an answer that is not a port and a
  // key, else the transport code). The connection is closed afterwards: the session goes on
  // only through the record.
  std::unique_ptr<DetachedSession> detachedEvaluateVoid(const QByteArray& text,
                                                        int* status = nullptr);
  std::unique_ptr<DetachedSession> detachSession(int* status = nullptr);

  // Files in the session's working folder on the server; one file is open at a time. Statuses,
  // except: readServerFile gives the number of bytes copied into the buffer (-8 when the answer
  // holds more than size, -12 when the server refused or the exchange failed); writeServerFile
  // and closeServerFile give -12 for a refusal.
  int openServerFile(const QByteArray& name);
  int createServerFile(const QByteArray& name);
  int readServerFile(char* buffer, std::uint32_t size);
  int writeServerFile(const char* bytes, std::uint32_t count);
  int closeServerFile();
  int removeServerFile(const QByteArray& name);

  // Logs in with the plain-text method: 0 without a login when the server asks for none, -20
  // when it asks for one but offers no plain text; else the status.
  int authenticate(const QByteArray& user, const QByteArray& password);

  // Server control (the server's own R, its shutdown), where the server allows it: statuses.
  int controlEval(const QByteArray& text);
  int controlSource(const QByteArray& fileName);
  int controlShutdown();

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
  // The 32-byte key of the detached session to take up, empty for a fresh connection.
  QByteArray sessionKey;
  // The connect (including the server's identification) and every answer are waited for at most
  // so long; an answer that does not come closes the connection with -13.
  int connectTimeoutMs = 10000;
  int answerTimeoutMs = 600000;

private:
  int request(Rmessage* response, std::uint32_t command, const QByteArray& text);
  int exchange(Rmessage* response, const Rmessage& outgoing, bool rawAnswer = false);
  // The text request's status: the transport code, else 0 for RESP_OK, else the server's status.
  int statusRequest(std::uint32_t command, const QByteArray& text);
  int statusRequest(const Rmessage& outgoing);
  int socketError = 0;
};

// The text of a socket error number for the connection-failure message.
QString socketErrorText(int code);

} // namespace QVornaRServe
