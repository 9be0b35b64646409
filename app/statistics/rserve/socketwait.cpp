#include "statistics/rserve/socketwait.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>

namespace QVornaRServe {

std::int64_t steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long receiveSome(int socketHandle, char* buffer, std::size_t count, std::int64_t deadline) {
  for (;;) {
    int wait = -1;
    if (deadline >= 0) {
      const std::int64_t left = deadline - steadyMilliseconds();
      if (left <= 0)
        return -2;
      wait = left > 0x7FFFFFFF ? 0x7FFFFFFF : int(left);
    }
    pollfd p{socketHandle, POLLIN, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      return -1;
    }
    if (ready == 0)
      return -2;
    const ssize_t n = ::recv(socketHandle, buffer, count, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
      continue;
    return n < 0 ? -1 : long(n);
  }
}

long receiveAll(int socketHandle, char* buffer, std::size_t count, std::int64_t deadline) {
  std::size_t got = 0;
  while (got < count) {
    const long n = receiveSome(socketHandle, buffer + got, count - got, deadline);
    if (n <= 0)
      return got > 0 && n == 0 ? long(got) : n;
    got += std::size_t(n);
  }
  return long(got);
}

bool sendAll(int socketHandle, const char* bytes, std::size_t count) {
  std::size_t sent = 0;
  while (sent < count) {
    const ssize_t n = ::send(socketHandle, bytes + sent, count - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    sent += std::size_t(n);
  }
  return true;
}

} // namespace QVornaRServe
