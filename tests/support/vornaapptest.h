#pragma once
// For the program's tests: the one QApplication of a test process (offscreen, created on first
// use), so widgets, icons and fonts can be made in any test.

#include <QtWidgets/QApplication>

namespace vornaTest {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "vorna-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit it would outlive Qt's own statics (the input devices that
  // showing a window registers) and crash tearing them down.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

} // namespace vornaTest
