#pragma once
// The main window's generated form `Ui::MainWindow` (mainwindow.ui): its 444 actions, menus,
// toolbars, status bar, central widget and dock widgets, every one a member under its object
// name. Its icons are compiled-in resources: call initVornaResources() once before setupUi.

#include "ui_mainwindow.h"

class QMainWindow;

namespace QVornaForms {

// The generated set-up and text functions are very large; they are compiled once, here, for
// the program and the form's tests alike, rather than in every file that shows the form.
// `Skipped` leaves the form's images unloaded (the actions get empty icons): for a caller that
// sets every one of them itself right after, as the main window does.
enum class FormImages { Loaded, Skipped };
void setUp(Ui::MainWindow& form, QMainWindow* window, FormImages images = FormImages::Loaded);
void retranslate(Ui::MainWindow& form, QMainWindow* window);

} // namespace QVornaForms
