#pragma once
// The desktop-layout actions of the form and the GUI mode each switches to.

#include "mainwindow/mainwindowform.h"

#include <span>

namespace QVornaMainWindow {

struct DesktopLayout {
  QAction* Ui::MainWindow::*action;
  int mode; // QVorna::GuiMode
};

// The 26 desktop layouts, in the order of the form's layout menu.
std::span<const DesktopLayout> desktopLayoutTable();

} // namespace QVornaMainWindow
