#pragma once
// For the program's tests: an offscreen platform with one 1920 x 1080 screen at the origin, and
// the one QApplication of a test process (created on first use), so widgets, icons and fonts can
// be made in any test.

#include "vornatest.h"

#include <QtCore/QSettings>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <fstream>
#include <string>

namespace vornaTest {

// Points the offscreen platform at a screen of known geometry (before any application exists).
inline void useOffscreenScreen() {
  const std::filesystem::path config = scratchFile("qpa", "screen.json");
  std::ofstream(config)
      << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920,)"
      << R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const std::string platform = "offscreen:configfile=" + config.string();
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// A user resource root with its "vorna2dUtil" folder inside the scratch folder, stored as
// "Folders/DataDir" in the native settings store (of this process, or the ".conf" file below
// configHome for a child process), so that a start asks no first-start questions.
inline std::filesystem::path presetResourceRoot(const std::filesystem::path& configHome = {}) {
  const std::filesystem::path root =
      (configHome.empty() ? scratchDir() : configHome.parent_path()) / "resources";
  std::filesystem::create_directories(root / "vorna2dUtil");
  const QString value = QString::fromStdString(root.string());
  if (configHome.empty()) {
    QSettings store(QStringLiteral("qvorna"), QStringLiteral("VORNA (Qt version)"));
    store.setValue(QStringLiteral("Folders/DataDir"), value);
    store.sync();
  } else {
    QSettings store(
        QString::fromStdString((configHome / "qvorna" / "VORNA (Qt version).conf").string()),
        QSettings::IniFormat);
    store.setValue(QStringLiteral("Folders/DataDir"), value);
    store.sync();
  }
  return root;
}

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "vorna-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit it would outlive Qt's own statics (the input devices that
  // showing a window registers) and crash tearing them down.
  static QApplication* app = [] {
    useOffscreenScreen();
    return new QApplication(argc, argv);
  }();
  return *app;
}

} // namespace vornaTest
