#include "statistics/rserve/socketwait.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace QVornaRServe {

std::int64_t steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long receiveSome(int socketHandle, char* buffer, std::size_t count, std::int64_t deadline) {
  for (;;) {
    // Bytes that are there already are taken without a wait: most reads of a large answer find
    // them queued, and a poll before each would only add a system call.
    const ssize_t ready = ::recv(socketHandle, buffer, count, MSG_DONTWAIT);
    if (ready >= 0)
      return long(ready);
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return -1;
    break;
  }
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

bool sendAll(int socketHandle, const char* head, std::size_t headCount, const char* bytes,
             std::size_t count) {
  // One system call (and one segment, with TCP_NODELAY) for both parts: a header sent alone
  // would wake the server for a read that then waits for the rest.
  iovec parts[2] = {{const_cast<char*>(head), headCount}, {const_cast<char*>(bytes), count}};
  int first = 0;
  while (first < 2) {
    if (parts[first].iov_len == 0) {
      ++first;
      continue;
    }
    msghdr message{};
    message.msg_iov = parts + first;
    message.msg_iovlen = std::size_t(2 - first);
    const ssize_t n = ::sendmsg(socketHandle, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    auto sent = std::size_t(n);
    while (first < 2 && sent >= parts[first].iov_len) {
      sent -= parts[first].iov_len;
      ++first;
    }
    if (first < 2) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + sent;
      parts[first].iov_len -= sent;
    }
  }
  return true;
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
