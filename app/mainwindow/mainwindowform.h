#pragma once
// The main window's generated form `Ui::MainWindow` (mainwindow.ui): its 444 actions, menus,
// toolbars, status bar, central widget and dock widgets, every one a member under its object
// name. Its icons are compiled-in resources: call initVornaResources() once before setupUi.

#include "ui_mainwindow.h"
