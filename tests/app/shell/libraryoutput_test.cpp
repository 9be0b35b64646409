// The library's debug output in the program: every line into the program's log, a warning to the
// work that read the file (its scope) or else to the log dock's receiver, each line once.
#include "shell/libraryoutput.h"
#include "vornaapptest.h"

#include "core/vornadebug.h"
#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <memory>
#include <thread>
#include <utility>

namespace {

using QVornaShell::LibraryWarningScope;

// Every message of the process while it lives: "D library: ..." or "W library: ...".
class LibraryMessages {
public:
  LibraryMessages() {
    current() = this;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&,
                                         const QString& m) {
      if (current())
        current()->lines << (type == QtWarningMsg ? QStringLiteral("W ") : QStringLiteral("D ")) +
                                m;
    });
  }
  ~LibraryMessages() {
    qInstallMessageHandler(previous);
    current() = nullptr;
  }
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;
  QStringList lines;

private:
  static LibraryMessages*& current() {
    static LibraryMessages* m = nullptr;
    return m;
  }
  QtMessageHandler previous;
};

// The library's output routed for one test, then back to standard error.
struct RoutedLibraryOutput {
  RoutedLibraryOutput() {
    vornaTest::application();
    QVornaShell::routeLibraryOutput();
  }
  ~RoutedLibraryOutput() {
    vornaSys::resetDebugSink();
    QVornaShell::setLibraryWarningReceiver(nullptr, {});
  }
};

TEST(LibraryOutput, EveryLineReachesTheLogAndWarningsAtTheirLevel) {
  RoutedLibraryOutput routed;
  LibraryMessages log;
  // Pieces as the readers write them: a line in several, several lines in one, an empty line.
  for (const char* piece :
       {"FilePath = ", "/data/a.hdf5", "\n",
        "warning: AcqKnowledge file /data/a.acq: its tail is cut\n", "two\nlines\n", "\n"})
    vornaSys::debugOutput(piece);
  vornaIo::vornaDebug() << "N Trigger channels: " << 3 << "\n";
  EXPECT_EQ(log.lines,
            (QStringList{QStringLiteral("D library: FilePath = /data/a.hdf5"),
                         QStringLiteral("W library: warning: AcqKnowledge file /data/a.acq: its "
                                        "tail is cut"),
                         QStringLiteral("D library: two"), QStringLiteral("D library: lines"),
                         QStringLiteral("D library: N Trigger channels: 3")}));
  EXPECT_TRUE(QVornaShell::isLibraryWarning(QStringLiteral("  Warning: x")));
  EXPECT_FALSE(QVornaShell::isLibraryWarning(QStringLiteral("error in ReadEgisHist: x")));
}

// A worker's scope takes the warnings of its own thread (the innermost one, while it lives) and
// ends the line the library left unfinished; another thread's warning is not its.
TEST(LibraryOutput, AScopeTakesTheWarningsOfItsThreadAndEndsItsLastLine) {
  RoutedLibraryOutput routed;
  LibraryMessages log;
  QStringList outer, inner;
  std::thread worker([&] {
    LibraryWarningScope scope([&outer](const QString& w) { outer << w; });
    vornaSys::debugOutput("warning: first\n");
    {
      LibraryWarningScope nested([&inner](const QString& w) { inner << w; });
      vornaSys::debugOutput("warning: nested\n");
    }
    // A warning after a text without a line end starts a line of its own.
    for (const char* piece :
         {"error in ReadEgisHist - file:", "/data/x.hsy", "could not be opened for reading.",
          "warning: second\n", "Failed to read condition file:", "/data/c.txt"})
      vornaSys::debugOutput(piece);
  });
  worker.join();
  // The application thread, without a scope or a receiver: its warning goes to the log.
  vornaSys::debugOutput("warning: elsewhere\n");
  EXPECT_EQ(outer,
            (QStringList{QStringLiteral("warning: first"), QStringLiteral("warning: second")}));
  EXPECT_EQ(inner, QStringList{QStringLiteral("warning: nested")});
  EXPECT_EQ(log.lines, (QStringList{QStringLiteral("D library: error in ReadEgisHist - file:/data/"
                                                   "x.hsycould not be opened for reading."),
                                    QStringLiteral("D library: Failed to read condition file:/data/"
                                                   "c.txt"),
                                    QStringLiteral("W library: warning: elsewhere")}));
}

// Without a scope, warnings go to the receiver on the application thread, queued (never inside
// the library's write), from any thread; once the receiver is gone, to the log. A warning the
// application thread leaves unfinished is whole when its loop comes back.
TEST(LibraryOutput, WarningsWithoutAScopeGoToTheReceiverOnTheApplicationThread) {
  RoutedLibraryOutput routed;
  LibraryMessages log;
  auto dock = std::make_unique<QObject>();
  QStringList shown;
  QVornaShell::setLibraryWarningReceiver(dock.get(), [&shown](const QString& w) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    shown << w;
  });
  std::thread worker([] { vornaSys::debugOutput("warning: from a worker\nprogress\n"); });
  worker.join();
  vornaSys::debugOutput("warning: from the application thread\n");
  vornaSys::debugOutput("warning: unfinished");
  EXPECT_TRUE(shown.isEmpty());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("warning: from a worker"),
                                QStringLiteral("warning: from the application thread"),
                                QStringLiteral("warning: unfinished")}));
  EXPECT_EQ(log.lines, QStringList{QStringLiteral("D library: progress")});

  // One on its way when the receiver goes is logged when it arrives; one after, at once.
  vornaSys::debugOutput("warning: before the receiver went\n");
  dock.reset();
  vornaSys::debugOutput("warning: after it went\n");
  QCoreApplication::processEvents();
  EXPECT_EQ(shown.size(), 3);
  EXPECT_EQ(log.lines.mid(1),
            (QStringList{QStringLiteral("W library: warning: after it went"),
                         QStringLiteral("W library: warning: before the receiver went")}));
}

} // namespace
