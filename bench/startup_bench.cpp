// Start-up time of the program to a shown main window (offscreen, throwaway home): from the
// call of the program's start-up to the moment the shown window's first event runs. Prints the
// time of one start; run it a few times for a spread.

#include "mainwindow/qvornamain.h"
#include "shell/startup.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int, char** argv) {
  QTemporaryDir home;
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit().constData(), 1);
  setenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char* args[] = {argv[0], nullptr};
  QElapsedTimer clock;
  clock.start();
  double shownAfter = 0.0;
  const int result = runQVorna(1, args, [&](QVornaMainWindow::QVornaMain& window) {
    shownAfter = double(clock.nsecsElapsed()) * 1e-9;
    window.close();
  });
  std::printf("qvorna start-up to a shown main window (offscreen): %.3f s\n", shownAfter);
  return result;
}
