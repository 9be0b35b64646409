#pragma once
// A real Rserve server for tests and benchmarks, on a free port of 127.0.0.1:
//   env TMPDIR=D R -q --no-save -e "library(Rserve); Rserve(port=P, args='--no-save --RS-pidfile
//   F')"
// with D the server's own temporary folder (R's session folder goes with it).
// The server daemonises and writes its pid to F; the destructor ends that pid (SIGTERM, SIGKILL
// after 2 s), also when the command was run by the code under test (startCommand()).
// With a configuration (setConfiguration before start) the server reads it from a file of its
// folder (--RS-conf), e.g. for logins, file access or control commands; path() names files
// there, for the configuration to point at.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "freetcpport.h"

namespace vornaTest {

class RserveServer {
public:
  RserveServer(); // picks the port; starts nothing
  ~RserveServer();
  RserveServer(const RserveServer&) = delete;
  RserveServer& operator=(const RserveServer&) = delete;

  int port() const { return serverPort; }
  // A file in the server's own temporary folder.
  QString path(const QString& name) const { return folder.filePath(name); }
  // Writes the text as the server's configuration file; false when it could not be written.
  bool setConfiguration(const QByteArray& text);
  // The command line that starts this server, for a start-command setting.
  QString startCommand() const;
  // Runs the command and waits until the port accepts (at most timeoutMs); false with *error.
  bool start(QString* error = nullptr, int timeoutMs = 30000);
  // Whether something accepts connections on the port now.
  bool listening() const;
  // The server's pid as its pid file gives it, 0 before it has written one.
  int pid() const;
  // Whether a process of that pid runs now (a zombie's remains do not count).
  static bool processRunning(int pid);
  // Ends the server if it runs (its pid file tells); safe to call twice.
  void stop();

private:
  QTemporaryDir folder;
  QString pidFile;
  QString configurationFile; // empty: Rserve's defaults
  int serverPort = 0;
};

} // namespace vornaTest
