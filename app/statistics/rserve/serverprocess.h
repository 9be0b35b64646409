#pragma once
// The Rserve server a start command left running, found and ended again: the start command only
// starts it (it daemonises), so the program knows the server by what it tells over its own
// connection (the pid of the R serving it) and by the process table of this machine. A process
// is named by its pid and its start time, so a pid taken over by another process later is never
// signalled.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace QVornaRServe {

class Rconnection;

// Whether something accepts TCP connections on 127.0.0.1:port now.
bool portAccepts(int port);

// The file-creation mask of this process (the user's), read without changing it: setting it to
// read it back would leave other threads a moment in which their new files get every bit.
unsigned processUmask();

struct ServerProcess {
  int pid = 0;
  unsigned long long startTime = 0; // clock ticks after boot, from the process table

  // The process of that pid, or none when there is none (or only its zombie is left).
  static std::optional<ServerProcess> of(int pid);
  // Still the same process, and not yet ended.
  bool running() const;
  // Ends it: SIGTERM, then SIGKILL when it has not ended after waitMs. True once it is gone.
  bool stop(int waitMs) const;
  // Waits up to waitMs for it to end by itself.
  bool waitForEnd(int waitMs) const;
};

// The server behind an open connection: the R process serving it (Sys.getpid()) and the
// listening process it was forked from, when that one is an Rserve too (a server that does not
// fork serves the connection itself). None when R does not tell or the process is not found.
struct ServedBy {
  ServerProcess listener;
  std::optional<ServerProcess> session; // the forked R of this connection, if it is another
};
std::optional<ServedBy> serverBehind(Rconnection& connection);

// The running Rserve processes whose environment holds the entry ("NAME=value"): a start command
// run with it hands it to every process it starts, the daemon it leaves running included.
std::vector<ServerProcess> rserveProcessesWith(const QByteArray& environmentEntry);

} // namespace QVornaRServe
