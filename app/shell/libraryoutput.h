#pragma once
// The library's debug output in the program. The library writes its progress and its problem
// reports, whole pieces from any thread, to one process-wide sink (standard error unless
// switched). The program takes every line of it into its log file, and the library's warnings
// (a read that goes on tells what it left out: "warning: ...") to the user as well: to the log
// of the work that read the file (a scope below), else to the log dock. A line reaches the log
// file once: a warning handed on is written there by the log it went to.

#include <QtCore/QString>

#include <functional>

class QObject;

namespace QVornaShell {

// From now on the library's output is routed as above. Start-up calls it after the log file is
// open; calling it again changes nothing.
void routeLibraryOutput();

// Whether a line the library wrote is one of its warnings.
bool isLibraryWarning(const QString& line);

// A warning as a line of the log dock (red, its text escaped).
QString libraryWarningHtml(const QString& warning);

// The receiver of the warnings of threads without a scope of their own: `show` runs on the
// application's thread, queued, while `context` lives (the log dock; after it, the warnings go
// to the log file). One at a time: a later call replaces it.
void setLibraryWarningReceiver(QObject* context, std::function<void(const QString&)> show);

// While it lives, the warnings the library writes on the thread that made it go to `show`,
// called at once on that thread, inside the library's write: `show` must not call the library
// (it keeps the text, or appends it to a worker's pending log lines). A line the library left
// unfinished is ended when the scope goes. Scopes nest: the innermost takes the warnings.
class LibraryWarningScope {
public:
  explicit LibraryWarningScope(std::function<void(const QString&)> show);
  ~LibraryWarningScope();
  LibraryWarningScope(const LibraryWarningScope&) = delete;
  LibraryWarningScope& operator=(const LibraryWarningScope&) = delete;

private:
  friend struct LibraryOutputRouter;
  std::function<void(const QString&)> show;
  LibraryWarningScope* outer = nullptr;
};

} // namespace QVornaShell
