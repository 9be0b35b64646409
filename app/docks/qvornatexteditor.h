#pragma once
// The built-in text editor: a window of its own around one text pane, with File, Edit and Help
// menus, File and Edit tool bars and a status bar. It shows, edits and saves text and HTML files
// and generated listings (sensor sets, the study log). Closing it only hides it, after asking
// whether unsaved changes are to be saved (not once the program is being terminated). The main
// window owns it and closes it with itself; the study-log viewer is a second instance with its
// bars hidden.

#include "docks/textfileform.h"
#include "mainwindow/componentlinks.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QTextDocument>
#include <QtWidgets/QMainWindow>

#include <functional>

class QAction;
class QMenu;
class QTextEdit;
class QToolBar;

namespace QVornaDockWidgets {

class QVornaTextEditor : public QMainWindow {
  Q_OBJECT

public:
  // A separate window whose parent (the main window) owns it.
  explicit QVornaTextEditor(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Makes fileName the current file (empty: untitled), clears the modified marks, sets the title.
  void setDocumentFile(const QString& fileName);
  // Loads the file as plain text (openHtmlFile: as HTML, and lines stop wrapping for good) and
  // shows the window. A file that cannot be read gives a warning and changes nothing: false; so
  // does Cancel when the document shown holds unsaved changes.
  bool openTextFile(const QString& fileName);
  bool openHtmlFile(const QString& fileName);
  // Writes the document to the file: HTML when it was loaded or shown as HTML, else plain text
  // with the encoding, byte-order mark and line end of the file it came from. A file that was
  // written by something else since the editor read or saved it is asked about first.
  bool saveFile(const QString& fileName);
  // True when the current document may be replaced: unmodified, saved or discarded (Discard
  // brings back the document as it was last loaded, saved or shown). `action` (untranslated:
  // "New", "Exit") names the question's box; its text names the document's file.
  bool promptSaveChanges(const char* action);
  // The program's exit: asks about unsaved text as a close does and hides the window; false,
  // with the window left open, when the user cancels.
  bool closeForExit();
  // Replace the content by a generated text without a file name. When the user cancels the save
  // prompt nothing changes: false.
  bool showPlainText(const QString& text);
  bool showHtml(const QString& html);
  // Searches forward from the cursor and selects the next occurrence; false when there is none.
  bool find(const QString& text, QTextDocument::FindFlags options = {});

  QTextEdit* textEdit = nullptr;
  QString currentFile; // empty: untitled
  // Sets New and Paste on or off, with their tips, for the text, file and clipboard now.
  std::function<void()> followNewAndPaste;
  bool htmlContent = false; // the document came as HTML and is saved as HTML
  // The document as it was last loaded, saved or shown (HTML when htmlContent).
  QString savedContent;
  // The bytes of currentFile as the editor last read or wrote them, and how its text stands in
  // them; empty (and the default form) for an untitled document.
  QByteArray fileBytes;
  TextFileForm fileForm;
  QMenu* fileMenu = nullptr;
  QMenu* editMenu = nullptr;
  QMenu* helpMenu = nullptr;
  QToolBar* fileToolBar = nullptr;
  QToolBar* editToolBar = nullptr;
  QAction* newAct = nullptr;
  QAction* openAct = nullptr;
  QAction* saveAct = nullptr;
  QAction* saveAsAct = nullptr;
  QAction* exitAct = nullptr;
  QAction* cutAct = nullptr;
  QAction* copyAct = nullptr;
  QAction* pasteAct = nullptr;
  QAction* aboutAct = nullptr;

public Q_SLOTS:
  void newFile();
  void open();
  bool save();
  bool saveAs();
  void about();
  void documentWasModified();

  // Shows it, the first time (and until the user moves it) beside the main window's data view
  // rather than over it.
  void setVisible(bool visible) override;
  // Places the window where it covers no part of the main window's data view (the central
  // view), within the screen: beside the view, over the dock columns or the bars. Does nothing
  // once the user has moved it, when the settings hold its place, or without a main window.
  void keepClearOfDataView();

protected:
  // Hides after the save prompt; Cancel keeps it open. An accepted close lets a quit of the
  // program, which closes every window, go on.
  void closeEvent(QCloseEvent* event) override;
  // A move by the user keeps the window where the user put it.
  void moveEvent(QMoveEvent* event) override;
  // The data view moved or resized (another layout, docks opened): out of its way again.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool placeStored = false;  // the settings hold the window's place: it stays there
  bool placedByUser = false; // moved by the user since it was shown
  QPoint placedAt;           // where the program last put it
  int cascade = 0;           // px the window stands lower and righter than the kind's first
  QPointer<QWidget> watchedView;
  void createActions();
  void createMenus();
  void createToolBars();
  void readSettings();
  bool loadFile(const QString& fileName, bool html);
  bool showGenerated(const QString& text, bool html);
  // Puts `content` in as the new document without a file.
  void takeUntitled(const QString& content, bool html);
  void revertToSaved();
  // The current file as a box names it, or that the document has none.
  QString documentName() const;
};

} // namespace QVornaDockWidgets
