#pragma once
// The built-in text editor window. For now a stand-in: a separate window with a text pane, its
// menu bar with "File" and "Edit", tool bars of the same names and a status bar, which the main
// window shows and hides with its text-editor action (the study-log viewer hides all but the
// pane). It opens a file as plain text or as HTML and finds a text in it.

#include "mainwindow/componentlinks.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QMainWindow>

class QTextEdit;
class QToolBar;

namespace QVornaDockWidgets {

class QVornaTextEditor : public QMainWindow {
  Q_OBJECT

public:
  explicit QVornaTextEditor(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Shows the file's text (or, for openHtmlFile, the file as HTML without word wrap) and the
  // window; a file that cannot be read gives a warning and leaves the content as it was.
  // False then.
  bool openTextFile(const QString& path);
  bool openHtmlFile(const QString& path);
  // Searches forward from the cursor and selects the next occurrence; false when there is none.
  bool find(const QString& text, QTextDocument::FindFlags options = {});
  QString currentFile; // the file last opened

  QTextEdit* editor = nullptr;
  QToolBar* fileToolBar = nullptr;
  QToolBar* editToolBar = nullptr;

private:
  bool openFile(const QString& path, bool html);
};

} // namespace QVornaDockWidgets
