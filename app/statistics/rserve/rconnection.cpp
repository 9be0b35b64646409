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

Rconnection::Rconnection(const char* serverHost, int serverPort)
    : host(serverHost ? serverHost : "127.0.0.1"), port(serverPort),
      family(serverPort == -1 ? -1 : 2) {}

Rconnection::~Rconnection() { closeSocket(); }

void Rconnection::closeSocket() {
  if (socketHandle >= 0)
    ::close(socketHandle);
  socketHandle = -1;
}

int Rconnection::connect() {
  if (family != 2)
    return kFamilyNotSupported;
  closeSocket();
  socketError = 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = inet_addr(host.c_str());
  const std::int64_t deadline = steadyMilliseconds() + connectTimeoutMs;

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
    do {
      const std::int64_t left = deadline - steadyMilliseconds();
      ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
      // errno tells why the wait failed.
    } else if (ready == 0) {
      errno = ETIMEDOUT;
    } else {
      int error = 0;
      socklen_t size = sizeof(error);
      ::getsockopt(socketHandle, SOL_SOCKET, SO_ERROR, &error, &size);
      errno = error;
      result = error == 0 ? 0 : -1;
    }
  }
  if (result < 0) {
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

  char id[32];
  if (receiveAll(socketHandle, id, 32, deadline) != 32) {
    closeSocket();
    return kBadIdentification;
  }
  if (std::memcmp(id, "Rsrv", 4) != 0) {
    closeSocket();
    return kNotRserve;
  }
  if (std::memcmp(id + 8, "QAP1", 4) != 0 || std::memcmp(id + 4, "0103", 4) > 0) {
    closeSocket();
    return kUnsupportedProtocol;
  }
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

int Rconnection::request(Rmessage* response, std::uint32_t command, const QByteArray& text) {
  if (socketHandle < 0)
    return kNotConnected;
  const Rmessage outgoing(command, text);
  const QByteArray head = outgoing.headerBytes();
  if (!sendAll(socketHandle, head.constData(), 16) ||
      !sendAll(socketHandle, outgoing.bodyData(), outgoing.bodyLength)) {
    closeSocket();
    return kSendFailed;
  }
  const int result = response->receive(socketHandle, answerTimeoutMs);
  if (result != 0)
    closeSocket();
  return result;
}

int Rconnection::shutdownServer() {
  if (socketHandle < 0)
    return kNotConnected;
  const Rmessage outgoing(CMD_shutdown);
  const QByteArray head = outgoing.headerBytes();
  if (!sendAll(socketHandle, head.constData(), 16)) {
    closeSocket();
    return kSendFailed;
  }
  Rmessage response;
  const int result = response.receive(socketHandle, answerTimeoutMs);
  if (result != 0)
    closeSocket();
  return result;
}

int Rconnection::evaluateVoid(const QByteArray& text) {
  Rmessage response;
  const int result = request(&response, CMD_voidEval, text);
  if (result != 0)
    return result;
  if ((response.command() & 0xFFFFFF) == RESP_OK)
    return 0;
  // An R error: the server's status sits in the top byte of the response code.
  const int status = int(response.command() >> 24 & 0x7F);
  return status != 0 ? status : kUnexpectedResponse;
}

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
  const char* begin = response->parameterContent(0);
  const char* end = response->parameterEnd(0);
  std::unique_ptr<Rexp> value = decodeValue(begin, end, std::move(response), &malformed);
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
  default:
    return QStringLiteral("unknown socket error %1").arg(code);
  }
}

} // namespace QVornaRServe
