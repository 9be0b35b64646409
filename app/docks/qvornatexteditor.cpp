// The built-in text editor window.
#include "docks/qvornatexteditor.h"

#include "mainwindow/qvornamain.h"
#include "shell/safesave.h"
#include "shell/terminationsignals.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QMoveEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <algorithm>

namespace QVornaDockWidgets {

namespace {
// Each box is titled with the editor's action that brought it, so that the user sees what it
// answers (an unsaved text asked about by New, or by a listing the program shows).
QString editorBoxTitle(const char* action) {
  return QVornaTextEditor::tr("Text editor: %1").arg(QVornaTextEditor::tr(action));
}
} // namespace

QVornaTextEditor::QVornaTextEditor(QWidget* parent) : QMainWindow(parent) {
  // A window of its own, though its parent owns it.
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("QVornaTextEditor"));
  setWindowIcon(QIcon(QStringLiteral(":/Resource/Vornalogo.png")));
  textEdit = new QTextEdit(this);
  textEdit->setObjectName(QStringLiteral("textEdit"));
  QFont font = textEdit->font();
  font.setFamily(QStringLiteral("Monospace"));
  textEdit->setFont(font);
  setCentralWidget(textEdit);
  createActions();
  createMenus();
  createToolBars();
  statusBar()->showMessage(tr("Ready"));
  readSettings();
  connect(textEdit->document(), &QTextDocument::contentsChanged, this,
          &QVornaTextEditor::documentWasModified);
  setDocumentFile(QString());
}

void QVornaTextEditor::createActions() {
  const auto make = [this](const char* name, const QString& text, const char* icon,
                           const QString& shortcut, const QString& tip) {
    auto* action =
        icon ? new QAction(QIcon(QLatin1String(icon)), text, this) : new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
      action->setShortcut(QKeySequence(shortcut));
    action->setStatusTip(tip);
    return action;
  };
  newAct =
      make("newAct", tr("&New"), ":/Resource/file1_32.xpm", tr("Ctrl+N"), tr("Create a new file"));
  connect(newAct, &QAction::triggered, this, &QVornaTextEditor::newFile);
  openAct = make("openAct", tr("&Open..."), ":/Resource/file2_32.xpm", tr("Ctrl+O"),
                 tr("Open an existing file"));
  connect(openAct, &QAction::triggered, this, &QVornaTextEditor::open);
  saveAct = make("saveAct", tr("&Save"), ":/Resource/file3_32.xpm", tr("Ctrl+S"),
                 tr("Save the document to disk"));
  connect(saveAct, &QAction::triggered, this, &QVornaTextEditor::save);
  saveAsAct = make("saveAsAct", tr("Save &As..."), nullptr, QString(),
                   tr("Save the document under a new name"));
  connect(saveAsAct, &QAction::triggered, this, &QVornaTextEditor::saveAs);
  exitAct = make("exitAct", tr("E&xit"), nullptr, tr("Ctrl+Q"), tr("Close the text editor"));
  connect(exitAct, &QAction::triggered, this, &QWidget::close);
  cutAct = make("cutAct", tr("Cu&t"), ":/Resource/edit3_32.xpm", tr("Ctrl+X"),
                tr("Cut the current selection's contents to the clipboard"));
  connect(cutAct, &QAction::triggered, textEdit, &QTextEdit::cut);
  copyAct = make("copyAct", tr("&Copy"), ":/Resource/edit4_32.xpm", tr("Ctrl+C"),
                 tr("Copy the current selection's contents to the clipboard"));
  connect(copyAct, &QAction::triggered, textEdit, &QTextEdit::copy);
  pasteAct = make("pasteAct", tr("&Paste"), ":/Resource/edit7_32.xpm", tr("Ctrl+V"),
                  tr("Paste the clipboard's contents into the current selection"));
  connect(pasteAct, &QAction::triggered, textEdit, &QTextEdit::paste);
  aboutAct =
      make("aboutAct", tr("&About"), nullptr, QString(), tr("Show the application's About box"));
  connect(aboutAct, &QAction::triggered, this, &QVornaTextEditor::about);
  cutAct->setEnabled(false);
  copyAct->setEnabled(false);
  connect(textEdit, &QTextEdit::copyAvailable, cutAct, &QAction::setEnabled);
  connect(textEdit, &QTextEdit::copyAvailable, copyAct, &QAction::setEnabled);
  // New on a new, empty file and Paste with nothing to paste would do nothing: off, saying why.
  const QString newTip = newAct->toolTip();
  const QString pasteTip = pasteAct->toolTip();
  const auto follow = [this, newTip, pasteTip] {
    const bool blank = textEdit->document()->isEmpty() && currentFile.isEmpty();
    newAct->setEnabled(!blank);
    newAct->setToolTip(blank ? tr("The editor holds a new, empty file already.") : newTip);
    const bool paste = textEdit->canPaste();
    pasteAct->setEnabled(paste);
    pasteAct->setToolTip(paste ? pasteTip : tr("The clipboard holds no text to paste."));
  };
  connect(textEdit, &QTextEdit::textChanged, this, follow);
  connect(textEdit, &QTextEdit::undoAvailable, this, follow);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, follow);
  followNewAndPaste = follow;
  follow();
}

void QVornaTextEditor::createMenus() {
  fileMenu = menuBar()->addMenu(tr("&File"));
  fileMenu->addAction(newAct);
  fileMenu->addAction(openAct);
  fileMenu->addAction(saveAct);
  fileMenu->addAction(saveAsAct);
  fileMenu->addSeparator();
  fileMenu->addAction(exitAct);
  editMenu = menuBar()->addMenu(tr("&Edit"));
  editMenu->addAction(cutAct);
  editMenu->addAction(copyAct);
  editMenu->addAction(pasteAct);
  menuBar()->addSeparator();
  helpMenu = menuBar()->addMenu(tr("&Help"));
  helpMenu->addAction(aboutAct);
}

void QVornaTextEditor::createToolBars() {
  fileToolBar = addToolBar(tr("File"));
  fileToolBar->setObjectName(QStringLiteral("textFileToolBar"));
  fileToolBar->setIconSize(QSize(32, 32));
  fileToolBar->addAction(newAct);
  fileToolBar->addAction(openAct);
  fileToolBar->addAction(saveAct);
  editToolBar = addToolBar(tr("Edit"));
  editToolBar->setObjectName(QStringLiteral("textEditToolBar"));
  editToolBar->setIconSize(QSize(32, 32));
  editToolBar->addAction(cutAct);
  editToolBar->addAction(copyAct);
  editToolBar->addAction(pasteAct);
}

void QVornaTextEditor::readSettings() {
  // Read only: nothing in the program writes these keys.
  QSettings settings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor"));
  placeStored = settings.contains(QStringLiteral("pos"));
  QPoint pos = settings.value(QStringLiteral("pos"), QPoint(200, 200)).toPoint();
  QSize size = settings.value(QStringLiteral("size"), QSize(400, 400)).toSize();
  // The study log and the editor read the same keys: each later window of this kind opens a
  // title bar lower and to the right, never exactly over the one before.
  qsizetype earlier = 0;
  if (parent())
    for (const QVornaTextEditor* other :
         parent()->findChildren<QVornaTextEditor*>(Qt::FindDirectChildrenOnly))
      earlier += other != this ? 1 : 0;
  constexpr int kCascade = 40;
  const int step = kCascade * int(earlier);
  cascade = step;
  // Kept inside the screen, frame and all, whatever the keys hold; the place is kept inside
  // before the step is added, so a window that fills the screen still opens below the other.
  const QScreen* screen =
      parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect free = screen->availableGeometry();
    const QSize frame(10, 40); // the window system's frame, before the window has one
    size = size.boundedTo(free.size() - frame - QSize(step, step)).expandedTo(minimumSizeHint());
    pos.setX(
        std::clamp(pos.x(), free.left(),
                   std::max(free.left(), free.right() + 1 - size.width() - frame.width() - step)));
    pos.setY(std::clamp(
        pos.y(), free.top(),
        std::max(free.top(), free.bottom() + 1 - size.height() - frame.height() - step)));
  }
  pos += QPoint(step, step);
  resize(size);
  move(pos);
}

void QVornaTextEditor::setVisible(bool visible) {
  if (visible && !isVisible())
    keepClearOfDataView();
  QMainWindow::setVisible(visible);
}

void QVornaTextEditor::keepClearOfDataView() {
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  QWidget* view = window ? window->centralWidget.data() : nullptr;
  if (!view || !view->isVisible() || placeStored || placedByUser)
    return;
  if (watchedView != view) {
    watchedView = view;
    view->installEventFilter(this);
  }
  const QScreen* screen = window->screen();
  if (!screen)
    return;
  const QRect free = screen->availableGeometry();
  const QRect shown(view->mapToGlobal(QPoint()), view->size());
  // The window system's frame around the window: as drawn once shown, else as it usually is.
  QSize frame = frameGeometry().size() - size();
  if (!isVisible() || frame.isEmpty())
    frame = frame.expandedTo(QSize(10, 40));
  // Beside the view (over the dock columns), then below and above it (over the bars).
  const QRect rooms[] = {
      QRect(QPoint(shown.right() + 1, shown.top()), free.bottomRight()),
      QRect(QPoint(free.left(), shown.top()), QPoint(shown.left() - 1, free.bottom())),
      QRect(QPoint(free.left(), shown.bottom() + 1), free.bottomRight()),
      QRect(free.topLeft(), QPoint(free.right(), shown.top() - 1))};
  const QSize least = minimumSizeHint().expandedTo(minimumSize()) + frame;
  for (QRect room : rooms) {
    room = room.intersected(free);
    if (room.width() < least.width() || room.height() < least.height())
      continue;
    // The size it has, as far as the room holds it; a later window of the kind one step lower
    // and to the right, inside the room too.
    const QSize whole = (size() + frame).boundedTo(room.size()).expandedTo(least);
    const QPoint corner(std::min(room.left() + cascade, room.right() + 1 - whole.width()),
                        std::min(room.top() + cascade, room.bottom() + 1 - whole.height()));
    resize(whole - frame);
    placedAt = corner;
    move(corner);
    return;
  }
}

void QVornaTextEditor::moveEvent(QMoveEvent* event) {
  if (event->spontaneous() && isVisible() && pos() != placedAt)
    placedByUser = true;
  QMainWindow::moveEvent(event);
}

bool QVornaTextEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedView && isVisible() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    keepClearOfDataView();
  return QMainWindow::eventFilter(watched, event);
}

void QVornaTextEditor::setDocumentFile(const QString& fileName) {
  currentFile = fileName;
  if (followNewAndPaste)
    followNewAndPaste();
  textEdit->document()->setModified(false);
  setWindowModified(false);
  const QString shown =
      currentFile.isEmpty() ? QStringLiteral("untitled.txt") : QFileInfo(currentFile).fileName();
  setWindowTitle(tr("%1[*] - %2").arg(shown, tr("VORNA (Qt version)")));
}

bool QVornaTextEditor::loadFile(const QString& fileName, bool html) {
  QFile file(fileName);
  QByteArray bytes;
  if (file.open(QFile::ReadOnly))
    bytes = file.readAll();
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    QVornaUi::showMessage(this, QMessageBox::Warning, editorBoxTitle(QT_TR_NOOP("Open")),
                          tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
    return false;
  }
  file.close();
  // Loaded over unsaved text, the text would be gone without a word.
  if (!promptSaveChanges(QT_TR_NOOP("Open")))
    return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const TextFileForm form = TextFileForm::of(bytes);
  const QString content = form.decode(bytes);
  if (html) {
    textEdit->setHtml(content);
    textEdit->setLineWrapMode(QTextEdit::NoWrap);
  } else {
    textEdit->setPlainText(content);
  }
  htmlContent = html;
  savedContent = content;
  fileBytes = bytes;
  fileForm = form;
  QGuiApplication::restoreOverrideCursor();
  setDocumentFile(fileName);
  statusBar()->showMessage(tr("File loaded"), 2000);
  show();
  return true;
}

bool QVornaTextEditor::openTextFile(const QString& fileName) { return loadFile(fileName, false); }

bool QVornaTextEditor::openHtmlFile(const QString& fileName) { return loadFile(fileName, true); }

namespace {

// Whether two names name one file (through links and relative paths alike).
bool sameFile(const QString& a, const QString& b) {
  const auto canonical = [](const QString& name) {
    const QFileInfo info(name);
    const QString path = info.canonicalFilePath();
    return path.isEmpty() ? info.absoluteFilePath() : path;
  };
  return !a.isEmpty() && !b.isEmpty() && canonical(a) == canonical(b);
}

} // namespace

bool QVornaTextEditor::saveFile(const QString& fileName) {
  const QString saveTitle = editorBoxTitle(QT_TR_NOOP("Save"));
  const bool ownFile = sameFile(fileName, currentFile);
  QByteArray onDisk;
  bool exists = false;
  if (ownFile) {
    QFile now(fileName);
    exists = now.open(QFile::ReadOnly);
    if (exists)
      onDisk = now.readAll();
  }
  // Another part of the program (the study dialog, an update of the study) or another program
  // wrote the file after the editor read it: written over, its changes would be gone unasked.
  if (ownFile && exists && onDisk != fileBytes &&
      QVornaUi::showMessage(
          this, QMessageBox::Warning, saveTitle,
          tr("The file %1 was changed on disk after the editor read or saved it.\nSaving writes "
             "the editor's text over those changes; Cancel keeps the file as it is now.")
              .arg(QDir::toNativeSeparators(fileName)),
          QMessageBox::Save | QMessageBox::Cancel) != QMessageBox::Save)
    return false;
  // Nothing to write: the file keeps its bytes (an HTML log its own markup).
  if (ownFile && exists && onDisk == fileBytes && !textEdit->document()->isModified()) {
    setDocumentFile(fileName);
    statusBar()->showMessage(tr("File saved"), 2000);
    return true;
  }
  QByteArray bytes;
  QString content;
  if (htmlContent) {
    // An HTML document (a listing) stays HTML: its plain text would lose the markup.
    content = textEdit->toHtml();
    bytes = content.toUtf8();
  } else {
    // Block by block, as the document holds the text: its plain-text form would turn no-break
    // spaces and line separators into others.
    QStringList lines;
    for (QTextBlock block = textEdit->document()->begin(); block.isValid(); block = block.next())
      lines << block.text();
    content = lines.join(QLatin1Char('\n'));
    const std::optional<QByteArray> encoded = fileForm.encode(lines);
    if (!encoded) {
      QVornaUi::showMessage(this, QMessageBox::Warning, saveTitle,
                            tr("Cannot write file %1:\n%2.")
                                .arg(fileName, tr("the text holds characters that the file's "
                                                  "encoding (%1) cannot hold")
                                                   .arg(fileForm.encodingName())));
      return false;
    }
    bytes = *encoded;
  }
  // Written beside and renamed when complete: a failed save keeps the old file.
  QSaveFile file(fileName);
  if (!file.open(QFile::WriteOnly)) {
    QVornaUi::showMessage(this, QMessageBox::Warning, saveTitle,
                          tr("Cannot write file %1:\n%2.").arg(fileName, file.errorString()));
    return false;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  file.write(bytes);
  QString why;
  const bool saved = QVornaShell::commitSaveFile(file, &why);
  QGuiApplication::restoreOverrideCursor();
  if (!saved) {
    QVornaUi::showMessage(this, QMessageBox::Warning, saveTitle,
                          tr("Cannot write file %1:\n%2.").arg(fileName, why));
    return false;
  }
  savedContent = content;
  fileBytes = bytes;
  setDocumentFile(fileName);
  statusBar()->showMessage(tr("File saved"), 2000);
  return true;
}

QString QVornaTextEditor::documentName() const {
  return currentFile.isEmpty() ? tr("Document: untitled.txt (shown by the program, in no file yet)")
                               : tr("Document: %1").arg(QDir::toNativeSeparators(currentFile));
}

void QVornaTextEditor::revertToSaved() {
  if (htmlContent)
    textEdit->setHtml(savedContent);
  else
    textEdit->setPlainText(savedContent);
  textEdit->document()->setModified(false);
  setWindowModified(false);
  if (followNewAndPaste)
    followNewAndPaste();
}

bool QVornaTextEditor::promptSaveChanges(const char* action) {
  if (!textEdit->document()->isModified())
    return true;
  const QMessageBox::StandardButton answer = QVornaUi::askToSaveChanges(
      this, editorBoxTitle(action),
      tr("The document has been modified.\nDo you want to save your changes?") +
          QStringLiteral("\n\n") + documentName());
  if (answer == QMessageBox::Save)
    return save();
  if (answer == QMessageBox::Cancel)
    return false;
  // Discarded text is gone: kept in the window, still marked, a later save (asked by the next
  // listing shown here) wrote it into this document's file after all.
  revertToSaved();
  return true;
}

void QVornaTextEditor::takeUntitled(const QString& content, bool html) {
  textEdit->clear();
  htmlContent = html;
  if (html)
    textEdit->setHtml(content);
  else
    textEdit->setPlainText(content);
  savedContent = content;
  fileBytes.clear();
  fileForm = TextFileForm();
  setDocumentFile(QString());
}

bool QVornaTextEditor::showGenerated(const QString& text, bool html) {
  // A cancelled prompt leaves the old document, with its file name, alone: replacing only its
  // text would let the next Save write the listing over that file.
  if (!promptSaveChanges(QT_TR_NOOP("Show text")))
    return false;
  takeUntitled(text, html);
  return true;
}

bool QVornaTextEditor::showPlainText(const QString& text) { return showGenerated(text, false); }

bool QVornaTextEditor::showHtml(const QString& html) { return showGenerated(html, true); }

bool QVornaTextEditor::find(const QString& text, QTextDocument::FindFlags options) {
  return textEdit->find(text, options);
}

void QVornaTextEditor::newFile() {
  if (!promptSaveChanges(QT_TR_NOOP("New")))
    return;
  takeUntitled(QString(), false);
}

void QVornaTextEditor::open() {
  if (!promptSaveChanges(QT_TR_NOOP("Open")))
    return;
  const QString fileName =
      QVornaUi::chooseOpenFile(this, editorBoxTitle(QT_TR_NOOP("Open")), QString(), QString());
  if (!fileName.isEmpty())
    openTextFile(fileName);
}

bool QVornaTextEditor::save() { return currentFile.isEmpty() ? saveAs() : saveFile(currentFile); }

bool QVornaTextEditor::saveAs() {
  const QString fileName = QVornaUi::chooseSaveFile(this, editorBoxTitle(QT_TR_NOOP("Save as")),
                                                    QString(), QString(), nullptr);
  if (fileName.isEmpty())
    return false;
  return saveFile(fileName);
}

void QVornaTextEditor::about() {
  QVornaUi::showMessage(this, QMessageBox::Information, tr("About VORNA (Qt version)"),
                        tr("The is the built-in text editor of  VORNA."));
}

void QVornaTextEditor::documentWasModified() {
  setWindowModified(textEdit->document()->isModified());
}

bool QVornaTextEditor::closeForExit() {
  // A terminated program has nobody to answer: the text goes with it.
  if (!QVornaShell::terminationRequested() && !promptSaveChanges(QT_TR_NOOP("Exit")))
    return false;
  hide();
  return true;
}

void QVornaTextEditor::closeEvent(QCloseEvent* event) {
  if (!QVornaShell::terminationRequested() && !promptSaveChanges(QT_TR_NOOP("Exit"))) {
    event->ignore();
    return;
  }
  // Accepted, the close only hides the window: its parent owns it.
  event->accept();
  // Only the general editor is the main window's "TextEditor"; the study-log viewer is not.
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  if (window && window->textEditor == this)
    window->setActionCheck(QStringLiteral("TextEditor"), false, false);
}

} // namespace QVornaDockWidgets
