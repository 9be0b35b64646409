#pragma once
// SIGTERM and SIGINT end the program in an orderly way at any moment after the application object
// exists: while a start-up question is open, while the main window is being built and once the
// event loop runs. The handler only writes a byte to a socket pair; the GUI thread reads it and
// does the rest, so nothing but async-signal-safe calls happen in the handler.

#include <QtCore/QObject>

#include <memory>

class QSocketNotifier;

namespace QVornaShell {

// Watches SIGTERM and SIGINT for as long as it lives (one at a time per process); the handlers
// of both signals go back to their default actions when it is destroyed.
class TerminationWatch : public QObject {
  Q_OBJECT
public:
  TerminationWatch();
  ~TerminationWatch() override;
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // False when the socket pair could not be made: the signals then keep their default actions.
  bool isWatching() const { return notifier != nullptr; }

Q_SIGNALS:
  // After a termination was requested and every open modal dialog was rejected (GUI thread).
  void requested();

private:
  void onSignalByte();

  std::unique_ptr<QSocketNotifier> notifier;
};

// True once a termination signal arrived (or requestTermination ran) in this process. Start-up
// asks nothing more and skips what is left of it; the event loop is not entered.
bool terminationRequested();

// What a termination signal does on the GUI thread: sets the flag, logs it, rejects every open
// modal dialog, innermost first, so their event loops return, and emits `requested` of the live
// watch.
void requestTermination();

} // namespace QVornaShell
