// The library's debug output into the program's log file, its warnings to the user.
#include "shell/libraryoutput.h"

#include "shell/logcategory.h"
#include "system/debugoutput.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <string>
#include <string_view>
#include <utility>

namespace QVornaShell {

struct LibraryOutputRouter {
  // What the library wrote on one thread since its last line end, and where its warnings go.
  struct ThreadState {
    std::string pending;
    LibraryWarningScope* scope = nullptr;
    bool endQueued = false; // the application thread ends its unfinished line from its loop
  };
  static ThreadState& state() {
    thread_local ThreadState s;
    return s;
  }

  struct Receiver {
    QMutex mutex;
    QPointer<QObject> context;
    std::function<void(const QString&)> show;
  };
  static Receiver& receiver() {
    static Receiver* r = new Receiver; // never destroyed: the library may write at exit
    return *r;
  }

  // The sink: runs on the writing thread with the debug output's lock held.
  static void write(std::string_view piece) {
    ThreadState& t = state();
    // A warning starts a line of its own, also after a text the library left without a line end.
    if (!t.pending.empty() && startsWarning(piece))
      endPending(t);
    t.pending.append(piece);
    std::size_t start = 0;
    for (std::size_t end = t.pending.find('\n'); end != std::string::npos;
         end = t.pending.find('\n', start)) {
      deliver(t, t.pending.substr(start, end - start));
      start = end + 1;
    }
    t.pending.erase(0, start);
    // A text without a line end ("... could not be opened for reading.") is whole when the
    // work that wrote it is over: on the application thread, when its loop comes back; on a
    // worker, when its scope ends.
    if (t.pending.empty() || t.scope || t.endQueued)
      return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
      return;
    t.endQueued = true;
    QMetaObject::invokeMethod(
        app,
        [] {
          ThreadState& s = state();
          s.endQueued = false;
          endPending(s);
        },
        Qt::QueuedConnection);
  }

  static bool startsWarning(std::string_view piece) {
    const std::size_t first = piece.find_first_not_of(" \t");
    return first != std::string_view::npos &&
           isLibraryWarning(QString::fromUtf8(QByteArrayView(piece.substr(first, 7))));
  }

  static void endPending(ThreadState& t) {
    if (t.pending.empty())
      return;
    const std::string line = std::move(t.pending);
    t.pending.clear();
    deliver(t, line);
  }

  static void toLogFile(const QString& text, bool warning) {
    if (warning)
      qCWarning(logCategory).noquote() << "library:" << text;
    else
      qCDebug(logCategory).noquote() << "library:" << text;
  }

  static void deliver(ThreadState& t, const std::string& line) {
    QString text = QString::fromUtf8(line);
    while (!text.isEmpty() && text.back().isSpace())
      text.chop(1);
    if (text.trimmed().isEmpty())
      return;
    if (!isLibraryWarning(text)) {
      toLogFile(text, false);
      return;
    }
    if (t.scope) {
      t.scope->show(text);
      return;
    }
    QPointer<QObject> context;
    std::function<void(const QString&)> show;
    {
      Receiver& r = receiver();
      QMutexLocker lock(&r.mutex);
      context = r.context;
      show = r.show;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!context || !show || !app) {
      toLogFile(text, true);
      return;
    }
    // Queued also on the application thread: the receiver is not called inside the library.
    QMetaObject::invokeMethod(
        app,
        [context, show, text] {
          if (context)
            show(text);
          else
            toLogFile(text, true);
        },
        Qt::QueuedConnection);
  }
};

void routeLibraryOutput() { vornaSys::setDebugSink(&LibraryOutputRouter::write); }

bool isLibraryWarning(const QString& line) {
  return line.trimmed().startsWith(QLatin1String("warning"), Qt::CaseInsensitive);
}

QString libraryWarningHtml(const QString& warning) {
  return QStringLiteral("<span style=\"color:#ff0000\">") + warning.toHtmlEscaped() +
         QStringLiteral("</span>");
}

void setLibraryWarningReceiver(QObject* context, std::function<void(const QString&)> show) {
  LibraryOutputRouter::Receiver& r = LibraryOutputRouter::receiver();
  QMutexLocker lock(&r.mutex);
  r.context = context;
  r.show = std::move(show);
}

LibraryWarningScope::LibraryWarningScope(std::function<void(const QString&)> shown)
    : show(std::move(shown)) {
  LibraryOutputRouter::ThreadState& t = LibraryOutputRouter::state();
  outer = t.scope;
  t.scope = this;
}

LibraryWarningScope::~LibraryWarningScope() {
  LibraryOutputRouter::ThreadState& t = LibraryOutputRouter::state();
  LibraryOutputRouter::endPending(t);
  t.scope = outer;
}

} // namespace QVornaShell
