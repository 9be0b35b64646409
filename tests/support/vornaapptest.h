#pragma once
// For the program's tests: the one QApplication of a test process (offscreen, created on first
// use), so widgets, icons and fonts can be made in any test.

#include <QtWidgets/QApplication>

namespace vornaTest {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "vorna-test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

} // namespace vornaTest
