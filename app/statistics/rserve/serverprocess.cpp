/*
 * Finds Rserve processes through /proc and ends them by signal. A lookup pairs the pid with the
 * start time from the stat line, and later checks read that line again and compare, so a reused
 * pid counts as ended. A server is found either from the pid R reports over an open connection,
 * going up to the parent, or by scanning the process table for an environment entry. A /proc file
 * that cannot be opened makes the process count as no match.
 */
#include "statistics/rserve/serverprocess.h"

#include "statistics/rserve/rconnection.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QThread>

#include <chrono>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QVornaRServe {

// Named: the unity build joins this file with the client's others.
namespace serverProcess {

// State, parent pid and start time from /proc/<pid>/stat; the name field may hold blanks and
// parentheses, so the fields are counted from its closing parenthesis.
struct StatLine {
  char state = 0;
  int parent = 0;
  unsigned long long startTime = 0;
};

std::optional<StatLine> statOf(int pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray text = file.readAll();
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0)
    return std::nullopt;
  // Fields after the name: 3 state, 4 parent, ..., 22 start time.
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  // The list begins at field 3, so field n is at index n - 3: the start time, field 22, is at 19,
  // which needs at least 20 entries.
  if (fields.size() < 20 || fields[0].isEmpty())
    return std::nullopt;
  StatLine line;
  line.state = fields[0].at(0);
  line.parent = fields[1].toInt();
  line.startTime = fields[19].toULongLong();
  return line;
}

bool isRserve(int pid) {
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  return file.open(QIODevice::ReadOnly) && file.readAll().contains("Rserve");
}

// A zombie keeps its /proc entry until its parent collects it; counted as running, it would hold
// waitForEnd() to its deadline.
bool hasEnded(const StatLine& line) { return line.state == 'Z' || line.state == 'X'; }

bool environmentHolds(int pid, const QByteArray& entry) {
  QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
  // Entries are separated by zero bytes and compared whole, so "A=1" does not match "A=12".
  return file.open(QIODevice::ReadOnly) && file.readAll().split('\0').contains(entry);
}

} // namespace serverProcess

using namespace serverProcess;

bool portAccepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(s);
  return ok;
}

unsigned processUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (!line.startsWith("Umask:"))
        continue;
      bool ok = false;
      // The mask is written in octal: "0022" becomes 18.
      const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok)
        return mask & 0777u;
    }
  }
  // A kernel that does not tell: set and put back.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return unsigned(mask) & 0777u;
}

std::optional<ServerProcess> ServerProcess::of(int pid) {
  const std::optional<StatLine> line = statOf(pid);
  if (!line || hasEnded(*line))
    return std::nullopt;
  return ServerProcess{pid, line->startTime};
}

bool ServerProcess::running() const {
  const std::optional<StatLine> line = statOf(pid);
  return line && line->startTime == startTime && !hasEnded(*line);
}

bool ServerProcess::waitForEnd(int waitMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  // The process is checked before the clock, so a wait of 0 still succeeds for one that has
  // already ended. Polling also works for processes that are not children of this one, which
  // waitpid() cannot wait for.
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    QThread::msleep(10);
  }
  return true;
}

bool ServerProcess::stop(int waitMs) const {
  if (!running())
    return true;
  ::kill(pid, SIGTERM);
  if (waitForEnd(waitMs))
    return true;
  // Checked again because the process may have ended, and its pid been reused, since the wait gave
  // up.
  if (running())
    ::kill(pid, SIGKILL);
  return waitForEnd(1000);
}

std::optional<ServedBy> serverBehind(Rconnection& connection) {
  const std::unique_ptr<Rexp> value = connection.evaluate("Sys.getpid()");
  // The type check makes the cast to Rinteger below valid, and the length check ensures that
  // element 0 exists.
  if (!value || (value->type != XT_ARRAY_INT && value->type != XT_INT) || value->length < 4)
    return std::nullopt;
  const int served = static_cast<const Rinteger&>(*value).integerAt(0);
  const std::optional<StatLine> line = statOf(served);
  const std::optional<ServerProcess> session = ServerProcess::of(served);
  if (!line || !session || !isRserve(served))
    return std::nullopt;
  // Forked per connection: the listener is the parent, an Rserve as well.
  if (const std::optional<ServerProcess> parent = ServerProcess::of(line->parent);
      parent && isRserve(line->parent))
    return ServedBy{*parent, session};
  return ServedBy{*session, std::nullopt};
}

std::vector<ServerProcess> rserveProcessesWith(const QByteArray& environmentEntry) {
  std::vector<ServerProcess> found;
  const QStringList pids =
      QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : pids) {
    bool number = false;
    const int pid = name.toInt(&number);
    // Entries of /proc that are not processes, such as "self", fail the conversion to a number and
    // are skipped first.
    if (!number || !isRserve(pid) || !environmentHolds(pid, environmentEntry))
      continue;
    // The process may have ended since the checks above; then there is nothing to add.
    if (const std::optional<ServerProcess> process = ServerProcess::of(pid))
      found.push_back(*process);
  }
  return found;
}

} // namespace QVornaRServe
