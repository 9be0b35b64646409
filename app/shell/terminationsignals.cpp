// SIGTERM and SIGINT: a self-pipe from the handler to the GUI thread.
#include "shell/terminationsignals.h"

#include "shell/logcategory.h"

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QVornaShell {

namespace {

int g_signalPipe[2] = {-1, -1};
bool g_requested = false;
QPointer<TerminationWatch> g_watch;
struct sigaction g_previousTerm = {};
struct sigaction g_previousInt = {};

void onTerminationSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a request: a lost byte changes nothing.
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
  errno = savedErrno;
}

// Rejects the open modal dialogs from the innermost out. Each one leaves the modal stack at once;
// its exec returns when the event that got us here is done, and the caller sees a rejection.
void rejectModalWidgets() {
  for (int left = 64; left > 0; --left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
      return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    if (QApplication::activeModalWidget() == modal)
      modal->hide();
  }
}

} // namespace

TerminationWatch::TerminationWatch() {
  if (g_watch || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
    return;
  for (const int fd : g_signalPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_watch = this;
  notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
  connect(notifier.get(), &QSocketNotifier::activated, this, &TerminationWatch::onSignalByte);
  struct sigaction action = {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &g_previousTerm);
  sigaction(SIGINT, &action, &g_previousInt);
}

TerminationWatch::~TerminationWatch() {
  if (!notifier)
    return;
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  sigaction(SIGINT, &g_previousInt, nullptr);
  notifier.reset();
  for (int& fd : g_signalPipe) {
    ::close(fd);
    fd = -1;
  }
}

void TerminationWatch::onSignalByte() {
  char bytes[16];
  while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  requestTermination();
}

bool terminationRequested() { return g_requested; }

void requestTermination() {
  qCInfo(logCategory) << "termination signal received: ending the program";
  g_requested = true;
  rejectModalWidgets();
  if (g_watch)
    Q_EMIT g_watch->requested();
}

} // namespace QVornaShell
