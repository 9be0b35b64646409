// The built-in text editor window (stand-in): a separate window owned by its parent.
#include "docks/qvornatexteditor.h"
#include "shell/userdialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

namespace QVornaDockWidgets {

QVornaTextEditor::QVornaTextEditor(QWidget* parent) : QMainWindow(parent) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("QVornaTextEditor"));
  setWindowTitle(QStringLiteral("Text editor"));
  editor = new QTextEdit(this);
  editor->setAcceptRichText(false);
  setCentralWidget(editor);
  menuBar()->addMenu(tr("File"));
  menuBar()->addMenu(tr("Edit"));
  fileToolBar = addToolBar(tr("File"));
  fileToolBar->setObjectName(QStringLiteral("textFileToolBar"));
  editToolBar = addToolBar(tr("Edit"));
  editToolBar->setObjectName(QStringLiteral("textEditToolBar"));
  statusBar();
}

bool QVornaTextEditor::openTextFile(const QString& path) { return openFile(path, false); }

bool QVornaTextEditor::openHtmlFile(const QString& path) { return openFile(path, true); }

bool QVornaTextEditor::openFile(const QString& path, bool html) {
  QFile file(path);
  if (!file.open(QFile::ReadOnly | QFile::Text)) {
    QVornaUi::showMessage(this, QMessageBox::Warning, tr("Application"),
                          tr("Cannot read file %1:\n%2.").arg(path, file.errorString()));
    return false;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QTextStream in(&file);
  const QString content = in.readAll();
  if (html) {
    editor->setLineWrapMode(QTextEdit::NoWrap);
    editor->setHtml(content);
  } else {
    editor->setPlainText(content);
  }
  QGuiApplication::restoreOverrideCursor();
  currentFile = path;
  setWindowModified(false);
  setWindowTitle(tr("%1[*] - %2").arg(QFileInfo(path).fileName(), tr("Application")));
  statusBar()->showMessage(tr("File loaded"), 2000);
  show();
  raise();
  return true;
}

bool QVornaTextEditor::find(const QString& text, QTextDocument::FindFlags options) {
  return editor->find(text, options);
}

} // namespace QVornaDockWidgets
