// The surroundings of a bench that runs the program's windows: a throwaway home, so nothing of
// the user's settings or data is read or written, the offscreen platform (or the one given: the
// GL benches need "xcb"), the program's resources, and message boxes answered with Ok so that no
// bench waits for a click.
#pragma once

#include "mainwindow/vornaresources.h"
#include "shell/userdialogs.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <memory>

class BenchGuiApp {
public:
  BenchGuiApp(int& argc, char** argv, const char* platform = "offscreen") {
    const QByteArray path = home.path().toLocal8Bit();
    setenv("HOME", path.constData(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (path + "/data").constData(), 1);
    setenv("QT_QPA_PLATFORM", platform, 1);
    app = std::make_unique<QApplication>(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    initVornaResources();
    QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                              QMessageBox::StandardButtons) { return QMessageBox::Ok; });
  }

private:
  QTemporaryDir home;
  std::unique_ptr<QApplication> app;
};
