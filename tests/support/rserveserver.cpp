/*
 * Runs a real Rserve daemon on a loopback port for the tests and ends it again. The constructor
 * fixes the port and the pid file path, and startCommand() builds both into the command line, so
 * start() or the code under test can launch the same server. The daemon outlives the command that
 * launches it, so the pid file is the link by which pid() and stop() find it. A configuration must
 * be set before the command is built.
 */
#include "rserveserver.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vornaTest {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Signal 0 delivers nothing and only tests the pid; EPERM means that the process exists but
// belongs to another user.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The process is the Rserve the pid file named: its command line says so.
bool isRserve(pid_t pid) {
  // A zombie's command line reads as empty, so it does not match and ends the wait in stop().
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("Rserve");
}

} // namespace

RserveServer::RserveServer()
    : pidFile(folder.filePath(QStringLiteral("rserve.pid"))), serverPort(freeTcpPort()) {}

RserveServer::~RserveServer() { stop(); }

bool RserveServer::setConfiguration(const QByteArray& text) {
  QFile file(folder.filePath(QStringLiteral("rserve.conf")));
  // A short write counts as a failure too, and configurationFile then keeps its former value.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
    return false;
  configurationFile = file.fileName();
  return true;
}

QString RserveServer::startCommand() const {
  // R's session folder lies in the test's folder, which goes with it: a server ended by a
  // signal cannot remove that folder itself.
  const QString configuration =
      configurationFile.isEmpty() ? QString() : QStringLiteral(" --RS-conf ") + configurationFile;
  // The first arg() fills %1 with the port; the second fills %2, %3 and %4 in one pass, so a
  // percent sign in a path is not taken for a placeholder.
  return QStringLiteral("env \"TMPDIR=%3\" R -q --no-save -e \"library(Rserve); Rserve(port=%1, "
                        "args='--no-save --RS-pidfile %2%4')\"")
      .arg(serverPort)
      .arg(pidFile, folder.path(), configuration);
}

bool RserveServer::listening() const {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(serverPort);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(s);
  return ok;
}

bool RserveServer::start(QString* error, int timeoutMs) {
  QStringList words = QProcess::splitCommand(startCommand());
  const QString program = words.takeFirst();
  QProcess process;
  // The daemon must not hold pipes of this process.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, words);
  if (!process.waitForFinished(timeoutMs)) {
    if (error)
      *error = QStringLiteral("the Rserve start command did not finish: ") + process.errorString();
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // An open port alone is not enough: without the pid file, stop() could not find the server.
  while (!(QFile::exists(pidFile) && listening())) {
    if (std::chrono::steady_clock::now() > deadline) {
      if (error)
        *error = QStringLiteral("Rserve does not listen on port %1").arg(serverPort);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int RserveServer::pid() const {
  QFile file(pidFile);
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

bool RserveServer::processRunning(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
    return false;
  // The state follows the name, which ends with the last parenthesis.
  const QByteArray text = stat.readAll();
  // The name may itself hold spaces and parentheses: in "12 (a) b) S" the last one is at 8, so the
  // state S is at 10.
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && close + 2 < text.size() && text.at(close + 2) != 'Z' &&
         text.at(close + 2) != 'X';
}

void RserveServer::stop() {
  // A server just started by someone else may not have written its pid yet.
  for (int i = 0; i < 100 && !QFile::exists(pidFile) && listening(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  QFile file(pidFile);
  if (!file.open(QIODevice::ReadOnly))
    return;
  const pid_t pid = static_cast<pid_t>(file.readAll().trimmed().toLongLong());
  file.close();
  QFile::remove(pidFile);
  // Unreadable text gives 0, and kill() with 0 would signal the caller's own process group. The
  // name check spares an unrelated process that has since been given the pid.
  if (pid <= 1 || !isRserve(pid))
    return;
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (alive(pid) && isRserve(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (alive(pid) && isRserve(pid))
    ::kill(pid, SIGKILL);
}

} // namespace vornaTest
