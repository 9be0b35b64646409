#pragma once
// What the window state of a GUI mode stores besides the main window's saveState: toolbar and
// dock visibility, display options by action key, and the docks a first-time layout shows.

#include "mainwindow/mainwindowform.h"

#include <span>

namespace QVornaMainWindow {

struct ToolbarEntry {
  const char* suffix;
  QToolBar* Ui::MainWindow::*toolbar;
  bool defaultVisible;
};

struct DockEntry {
  const char* suffix;
  QDockWidget* Ui::MainWindow::*dock;
};

// One display option: stored under group / mode name + suffix from the check state of key.
struct OptionEntry {
  const char* group;
  const char* suffix;
  const char* key;
  bool defaultValue;
};

std::span<const ToolbarEntry> windowStateToolbars(); // the 11 toolbars
std::span<const DockEntry> windowStateDocks();       // the 12 docks with an entry
std::span<const DockEntry> allDocks();               // the 13 docks of the form
// Options in writing order: "2dFormat" (15), "2dFormatExtended" (4), "SelectionType" (5),
// "AxesLayout" (2), "3dFormat" (10).
std::span<const OptionEntry> windowStateOptions();
// The docks a first-time layout of mode shows, in showing order.
std::span<QDockWidget * Ui::MainWindow::*const> firstTimeDocks(int mode);

} // namespace QVornaMainWindow
