// Start-up time of the program to a shown main window (offscreen, throwaway home), from the call of
// the program's start-up to the moment the shown window's first event runs, for two kinds of start:
// - first start: no settings yet; the first-start questions are answered through the program's
//   prompt interface (a personal copy in the standard location), which copies the resource
//   folders laid out beside the built program;
// - returning start: the same home again, which finds its copy and asks nothing.
// Each start runs in a child process of its own, as the program does. Nothing waits for a person:
// every box is answered, and a child that still runs after five minutes is killed and reported.
// Usage: bench_startup [runs] (3 by default; every run uses a fresh home).

#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned kChildLimitSeconds = 300;

void useHome(const QString& home) {
  setenv("HOME", home.toLocal8Bit().constData(), 1);
  for (const auto& [variable, folder] :
       {std::pair{"XDG_CONFIG_HOME", "/config"}, std::pair{"XDG_DATA_HOME", "/data"},
        std::pair{"XDG_CACHE_HOME", "/cache"}})
    setenv(variable, (home + QLatin1String(folder)).toLocal8Bit().constData(), 1);
  const QString runtime = home + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// One start in this (child) process: writes the seconds to the shown window and the number of
// boxes asked to `report`, then ends the process with the program's result.
[[noreturn]] void startOnce(char* program, int report) {
  alarm(kChildLimitSeconds);
  int asked = 0;
  QVornaUi::setResponder([&asked](QMessageBox::Icon, const QString&, const QString&,
                                  QMessageBox::StandardButtons buttons) {
    ++asked;
    if (buttons & QMessageBox::Yes)
      return QMessageBox::Yes;
    return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
  });
  // The standard location is accepted, so no folder is chosen; a chooser would get none.
  QVornaUi::setFileResponder(
      [](const QString&, const QString&, const QString&) { return QString(); });
  char* args[] = {program, nullptr};
  QElapsedTimer clock;
  clock.start();
  double shownAfter = -1.0;
  const int result = runQVorna(
      1, args,
      [&](QVornaMainWindow::QVornaMain& window) {
        shownAfter = double(clock.nsecsElapsed()) * 1e-9;
        window.close();
      },
      [](ApplicationSettings& settings) {
        settings.installedFolder = QStringLiteral(VORNA_PROGRAM_DIR);
      });
  const std::string line = std::to_string(shownAfter) + " " + std::to_string(asked) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(report, line.data(), line.size());
  std::fflush(nullptr);
  std::_Exit(result);
}

struct Start {
  bool ok = false;
  double seconds = 0.0;
  int asked = 0;
};

Start runChild(char* program) {
  int channel[2];
  if (::pipe(channel) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    startOnce(program, channel[1]);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[128];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(got));
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child)
    return {};
  Start start;
  if (WIFSIGNALED(status))
    std::fprintf(stderr, "a start was ended by signal %d%s\n", WTERMSIG(status),
                 WTERMSIG(status) == SIGALRM ? " (it did not finish in time)" : "");
  start.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             std::sscanf(text.c_str(), "%lf %d", &start.seconds, &start.asked) == 2 &&
             start.seconds >= 0.0;
  return start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<double> first;
  std::vector<double> returning;
  for (int run = 0; run < runs; ++run) {
    QTemporaryDir home;
    if (!home.isValid())
      return EXIT_FAILURE;
    useHome(home.path());
    const Start a = runChild(argv[0]);
    const Start b = runChild(argv[0]);
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "run %d: a start failed\n", run + 1);
      return EXIT_FAILURE;
    }
    std::printf("run %d: first start %.3f s (%d questions answered), returning start %.3f s "
                "(%d questions)\n",
                run + 1, a.seconds, a.asked, b.seconds, b.asked);
    std::fflush(stdout);
    first.push_back(a.seconds);
    returning.push_back(b.seconds);
  }
  std::printf("qvorna start-up to a shown main window (offscreen), median of %d: first start "
              "%.3f s, returning start %.3f s\n",
              runs, median(first), median(returning));
  return EXIT_SUCCESS;
}
