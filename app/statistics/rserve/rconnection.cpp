/*
 * Talks to an Rserve server over one TCP socket, one request and one answer at a time. connect()
 * opens the socket and either checks the server's identification or hands over a detached
 * session's key; after that every request passes through exchange(), which sends a message and
 * waits for its answer. A failed exchange closes the socket, so later requests give an error until
 * connect() runs again. Codes come in two layers: first the transport's, then, if that is 0, the
 * one the server put in its answer. socketHandle is the shared state: -1 means closed.
 */
#include "statistics/rserve/rconnection.h"

#include "statistics/rserve/socketwait.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QVornaRServe {

// Port -1 sets a family that connect() refuses before it touches a socket; any other port gets 2,
// the IPv4 family.
Rconnection::Rconnection(const char* serverHost, int serverPort)
    : host(serverHost ? serverHost : "127.0.0.1"), port(serverPort),
      family(serverPort == -1 ? -1 : 2) {}

// The key kept here is what makes connect() take the session branch instead of reading an
// identification.
Rconnection::Rconnection(const DetachedSession& session)
    : host(session.host.empty() ? "127.0.0.1" : session.host), port(session.port), family(2),
      sessionKey(session.key) {}

Rconnection::~Rconnection() { closeSocket(); }

// May be called repeatedly: the handle goes back to -1, so a second call, or the destructor after
// a failure, cannot close a descriptor number that has since been reused.
void Rconnection::closeSocket() {
  if (socketHandle >= 0)
    ::close(socketHandle);
  socketHandle = -1;
}

int Rconnection::connect() {
  if (family != 2)
    return kFamilyNotSupported;
  // Connecting again drops the earlier connection first, so its descriptor does not leak.
  closeSocket();
  socketError = 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // inet_addr() does no name lookup: host has to be a numeric address such as 127.0.0.1.
  address.sin_addr.s_addr = inet_addr(host.c_str());
  // One deadline for the TCP connect and the server's first words together: with 10000 ms, a
  // connect that takes 3000 leaves 7000 for the identification.
  const std::int64_t deadline = steadyMilliseconds() + connectTimeoutMs;

  // SOCK_CLOEXEC keeps programs started by this process from inheriting the socket and holding the
  // connection open.
  socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketHandle < 0) {
    socketError = errno;
    return kConnectFailed;
  }
  // Connected without blocking, so that an address that never answers gives up in time.
  const int flags = ::fcntl(socketHandle, F_GETFL, 0);
  ::fcntl(socketHandle, F_SETFL, flags | O_NONBLOCK);
  int result =
      ::connect(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  if (result < 0 && errno == EINPROGRESS) {
    pollfd p{socketHandle, POLLOUT, 0};
    int ready;
    // A signal may interrupt poll(); the time left is worked out anew on each turn, so signals
    // cannot stretch the wait past the deadline.
    do {
      const std::int64_t left = deadline - steadyMilliseconds();
      ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
      // errno tells why the wait failed.
    } else if (ready == 0) {
      errno = ETIMEDOUT;
    } else {
      // poll() also wakes for a connect that failed. SO_ERROR tells which it was: 0 for connected,
      // or for instance ECONNREFUSED, which is moved to errno so that all failures are reported
      // below in one way.
      int error = 0;
      socklen_t size = sizeof(error);
      ::getsockopt(socketHandle, SOL_SOCKET, SO_ERROR, &error, &size);
      errno = error;
      result = error == 0 ? 0 : -1;
    }
  }
  if (result < 0) {
    // Saved before closeSocket(), since close() may overwrite errno.
    socketError = errno;
    closeSocket();
    return kConnectFailed;
  }
  ::fcntl(socketHandle, F_SETFL, flags & ~O_NONBLOCK);
  // One small request after another: without this each answer would wait for delayed acks.
  const int one = 1;
  ::setsockopt(socketHandle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  // A server that stops reading must not block a send for ever either.
  timeval sendLimit{answerTimeoutMs / 1000, (answerTimeoutMs % 1000) * 1000};
  ::setsockopt(socketHandle, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));

  if (!sessionKey.isEmpty()) {
    // A detached session sends no identification: it waits for its key, then answers once.
    if (!sendAll(socketHandle, sessionKey.constData(), std::size_t(sessionKey.size()))) {
      closeSocket();
      return kBadIdentification;
    }
    Rmessage answer;
    const std::int64_t left = deadline - steadyMilliseconds();
    // The wait is at least 1 ms, so a deadline already passed never hands over a zero or negative
    // time.
    const int received = answer.receive(socketHandle, left > 0 ? int(left) : 1);
    if (received != 0) {
      closeSocket();
      return received;
    }
    const int status = statusOfAnswer(answer.command());
    if (status != 0)
      closeSocket();
    return status;
  }

  // The identification is 32 bytes in words of four: "Rsrv", the version, the protocol, then five
  // words of attributes.
  char id[32];
  if (receiveAll(socketHandle, id, 32, deadline) != 32) {
    closeSocket();
    return kBadIdentification;
  }
  if (std::memcmp(id, "Rsrv", 4) != 0) {
    closeSocket();
    return kNotRserve;
  }
  // The version is four digits, so comparing bytes orders it like a number: "0102" and "0103"
  // pass, "0104" is refused.
  if (std::memcmp(id + 8, "QAP1", 4) != 0 || std::memcmp(id + 4, "0103", 4) > 0) {
    closeSocket();
    return kUnsupportedProtocol;
  }
  // "ARuc" sets flags 3 and "ARpt" sets 5. authenticate() reads bit 1 as login required and bit 4
  // as plain text offered. A word starting with K replaces the salt by its next two bytes; other
  // words are skipped.
  for (int offset = 12; offset < 32; offset += 4) {
    const char* word = id + offset;
    if (std::memcmp(word, "ARuc", 4) == 0)
      authFlags |= 1 | 2;
    else if (std::memcmp(word, "ARpt", 4) == 0)
      authFlags |= 1 | 4;
    else if (word[0] == 'K') {
      salt[0] = word[1];
      salt[1] = word[2];
    }
  }
  return 0;
}

// Returns 0 as soon as an answer has arrived, even one that reports an error: reading its code is
// left to the caller. After a failed send or receive the socket is closed, because a late or
// half-read answer would otherwise be taken for the answer to the next request.
int Rconnection::exchange(Rmessage* response, const Rmessage& outgoing, bool rawAnswer) {
  if (socketHandle < 0)
    return kNotConnected;
  const QByteArray head = outgoing.headerBytes();
  if (!sendAll(socketHandle, head.constData(), 16, outgoing.bodyData(), outgoing.bodyLength)) {
    closeSocket();
    return kSendFailed;
  }
  const int result = response->receive(socketHandle, answerTimeoutMs, rawAnswer);
  if (result != 0)
    closeSocket();
  return result;
}

int Rconnection::request(Rmessage* response, std::uint32_t command, const QByteArray& text) {
  if (socketHandle < 0)
    return kNotConnected;
  return exchange(response, Rmessage(command, text));
}

// The transport code wins; the answer is looked at only when one came.
int Rconnection::statusRequest(const Rmessage& outgoing) {
  Rmessage response;
  const int result = exchange(&response, outgoing);
  return result != 0 ? result : statusOfAnswer(response.command());
}

int Rconnection::statusRequest(std::uint32_t command, const QByteArray& text) {
  if (socketHandle < 0)
    return kNotConnected;
  return statusRequest(Rmessage(command, text));
}

int Rconnection::shutdownServer(const QByteArray& key) {
  if (socketHandle < 0)
    return kNotConnected;
  // A refusal ("shutdown disable") is the server's status, not a success.
  return key.isEmpty() ? statusRequest(Rmessage(CMD_shutdown)) : statusRequest(CMD_shutdown, key);
}

int Rconnection::sendRaw(Rmessage* response, std::uint32_t command, std::uint32_t length,
                         const char* payload) {
  if (socketHandle < 0)
    return kNotConnected;
  return exchange(response, Rmessage(command, payload, length, true));
}

// Needs no check of its own for a closed socket: exchange() makes it.
int Rconnection::sendMessage(Rmessage* response, const Rmessage& message) {
  return exchange(response, message);
}

// The body is two parameters in a row, the symbol and the value. The message called name is never
// sent; it only serves to encode the symbol, and its body is copied as the start of the real one.
int Rconnection::assignValue(const QByteArray& symbol, const Rexp& value) {
  if (socketHandle < 0)
    return kNotConnected;
  const Rmessage name(CMD_setSEXP, symbol);
  QByteArray body(name.bodyData(), qsizetype(name.bodyLength));
  const std::uint64_t size = value.wireSize();
  // A parameter header holds the length in its upper 24 bits and the type in the lowest byte. From
  // 0x800000 bytes on, DT_LARGE announces a second word with the length's higher bits: 0x1000010
  // bytes put 0x000010 in the first word and 1 in the second.
  if (size >= 0x800000) {
    appendWord(&body, std::uint32_t(size << 8) | DT_SEXP | DT_LARGE);
    appendWord(&body, std::uint32_t(size >> 24));
  } else {
    appendWord(&body, std::uint32_t(size << 8) | DT_SEXP);
  }
  // Has to append exactly the wireSize() bytes announced above, or the server would misread the
  // rest.
  value.writeTo(&body);
  return statusRequest(Rmessage(CMD_setSEXP, body.constData(), std::uint32_t(body.size()), true));
}

std::unique_ptr<DetachedSession> Rconnection::detachedEvaluateVoid(const QByteArray& text,
                                                                   int* status) {
  int scratch = 0;
  // Lets the code below set a status whether or not the caller asked for one.
  int& outcome = status ? *status : scratch;
  if (socketHandle < 0) {
    outcome = kNotConnected;
    return nullptr;
  }
  Rmessage response;
  // Null and empty differ here: a null text only detaches, an empty one that is not null is still
  // sent as a statement.
  outcome = text.isNull() ? exchange(&response, Rmessage(CMD_detachSession))
                          : exchange(&response, Rmessage(CMD_detachedVoidEval, text));
  if (outcome != 0)
    return nullptr;
  // The answer is the session's port (an integer) and its key (32 raw bytes), nothing else.
  if ((response.command() & 0xFFFFFF) != RESP_OK || response.parameterCount != 2 ||
      readWord(response.bodyData() + response.parameters[0]) != 0x401 ||
      readWord(response.bodyData() + response.parameters[1]) != 0x2005) {
    outcome = kUnexpectedResponse;
    return nullptr;
  }
  auto session = std::make_unique<DetachedSession>();
  session->host = host;
  session->port = int(readWord(response.parameterContent(0)));
  // This QByteArray constructor copies the bytes, so the key outlives the response.
  session->key = QByteArray(response.parameterContent(1), 32);
  // The server has let go of this connection; the session goes on at its own port.
  closeSocket();
  outcome = 0;
  return session;
}

std::unique_ptr<DetachedSession> Rconnection::detachSession(int* status) {
  return detachedEvaluateVoid(QByteArray(), status);
}

int Rconnection::openServerFile(const QByteArray& name) {
  return statusRequest(CMD_openFile, name);
}

int Rconnection::createServerFile(const QByteArray& name) {
  return statusRequest(CMD_createFile, name);
}

// The result is a byte count from 0 to size or a negative code; 0 is a successful read without
// data. Even a closed socket gives kUnexpectedResponse here, not kNotConnected.
int Rconnection::readServerFile(char* buffer, std::uint32_t size) {
  if (socketHandle < 0)
    return kUnexpectedResponse;
  Rmessage response;
  // The answer's body is the file's bytes, not parameters.
  if (exchange(&response, Rmessage(CMD_readFile, std::int32_t(size)), true) != 0)
    return kUnexpectedResponse;
  // A refusal (no file open) has an empty body: it is no empty read.
  if ((response.command() & 0xFFFFFF) != RESP_OK)
    return kUnexpectedResponse;
  // Checked before the copy, so the buffer is never overrun. The exchange itself was complete, so
  // the connection stays open.
  if (response.bodyLength > size)
    return kMalformedMessage;
  if (response.bodyLength > 0)
    std::memcpy(buffer, response.bodyData(), response.bodyLength);
  return int(response.bodyLength);
}

int Rconnection::writeServerFile(const char* bytes, std::uint32_t count) {
  if (socketHandle < 0)
    return kNotConnected;
  Rmessage response;
  const int result = exchange(&response, Rmessage(CMD_writeFile, bytes, count, false));
  if (result != 0)
    return result;
  // Any refusal becomes this one code, while opening, creating and removing a file pass on the
  // server's own status.
  return (response.command() & 0xFFFFFF) == RESP_OK ? 0 : kUnexpectedResponse;
}

int Rconnection::closeServerFile() {
  if (socketHandle < 0)
    return kNotConnected;
  Rmessage response;
  const int result = exchange(&response, Rmessage(CMD_closeFile));
  if (result != 0)
    return result;
  return (response.command() & 0xFFFFFF) == RESP_OK ? 0 : kUnexpectedResponse;
}

int Rconnection::removeServerFile(const QByteArray& name) {
  return statusRequest(CMD_removeFile, name);
}

// Call it after connect(), which fills authFlags from the identification. With flags 3 it gives up
// before anything is sent.
int Rconnection::authenticate(const QByteArray& user, const QByteArray& password) {
  if ((authFlags & 1) == 0)
    return 0;
  if ((authFlags & 4) == 0)
    return kNoPlainTextLogin;
  // The newline separates the two parts, so a user name must not contain one.
  return statusRequest(CMD_login, user + '\n' + password);
}

int Rconnection::controlEval(const QByteArray& text) { return statusRequest(CMD_ctrlEval, text); }

int Rconnection::controlSource(const QByteArray& fileName) {
  return statusRequest(CMD_ctrlSource, fileName);
}

int Rconnection::controlShutdown() {
  if (socketHandle < 0)
    return kNotConnected;
  return statusRequest(Rmessage(CMD_ctrlShutdown));
}

int Rconnection::evaluateVoid(const QByteArray& text) {
  Rmessage response;
  const int result = request(&response, CMD_voidEval, text);
  if (result != 0)
    return result;
  return statusOfAnswer(response.command());
}

// With bit 0 of options the result is null and *status holds the transport code only;
// evaluateVoid() is the call that also reports R's own status.
std::unique_ptr<Rexp> Rconnection::evaluate(const QByteArray& text, int* status, int options) {
  int scratch = 0;
  int& outcome = status ? *status : scratch;
  auto response = std::make_shared<Rmessage>();
  const bool voidOnly = (options & 1) != 0;
  outcome = request(response.get(), voidOnly ? CMD_voidEval : CMD_eval, text);
  if (voidOnly || outcome != 0)
    return nullptr;
  if ((response->command() & 0xFFFFFF) != RESP_OK || response->parameterCount != 1 ||
      response->parameterType(0) != DT_SEXP) {
    outcome = kUnexpectedResponse;
    return nullptr;
  }
  bool malformed = false;
  // Both ends are taken before response is moved into decodeValue(), after which it must not be
  // used here.
  const char* begin = response->parameterContent(0);
  const char* end = response->parameterEnd(0);
  std::unique_ptr<Rexp> value = decodeValue(begin, end, std::move(response), &malformed);
  // The null value alone does not tell success from failure: callers have to look at the status.
  if (malformed) {
    outcome = kMalformedMessage;
    return nullptr;
  }
  outcome = 0;
  return value;
}

QString socketErrorText(int code) {
  switch (code) {
  case EBADF:
    return QStringLiteral("bad descriptor");
  case EACCES:
    return QStringLiteral("access denied");
  case EFAULT:
    return QStringLiteral("fault");
  case EINVAL:
    return QStringLiteral("already in use");
  case EAGAIN:
    return QStringLiteral("operation would block");
  case EINPROGRESS:
    return QStringLiteral("in progress");
  case EALREADY:
    return QStringLiteral("previous connect request not completed yet");
  case ENOTSOCK:
    return QStringLiteral("descriptor is not a socket");
  case EOPNOTSUPP:
    return QStringLiteral("operation not supported");
  case EADDRINUSE:
    return QStringLiteral("address already in use");
  case ENETUNREACH:
    return QStringLiteral("network is unreachable");
  case EISCONN:
    return QStringLiteral("is already connected");
  case ETIMEDOUT:
    return QStringLiteral("operation timed out");
  case ECONNREFUSED:
    return QStringLiteral("connection refused");
  // Numbers without a text of their own keep their value in the message; 0, meaning no error
  // recorded, gives "unknown socket error 0".
  default:
    return QStringLiteral("unknown socket error %1").arg(code);
  }
}

} // namespace QVornaRServe
