#pragma once
// The built-in text editor window. For now a stand-in: a separate window with a plain text pane,
// its menu bar with "File" and "Edit", tool bars of the same names and a status bar, which the
// main window shows and hides with its text-editor action (the study-log viewer hides all but
// the pane).

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QMainWindow>

class QPlainTextEdit;
class QToolBar;

namespace QVornaDockWidgets {

class QVornaTextEditor : public QMainWindow {
  Q_OBJECT

public:
  explicit QVornaTextEditor(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  QPlainTextEdit* editor = nullptr;
  QToolBar* fileToolBar = nullptr;
  QToolBar* editToolBar = nullptr;
};

} // namespace QVornaDockWidgets
