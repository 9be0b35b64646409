// The built-in text editor window (stand-in): a separate window owned by its parent.
#include "docks/qvornatexteditor.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

namespace QVornaDockWidgets {

QVornaTextEditor::QVornaTextEditor(QWidget* parent) : QMainWindow(parent) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("QVornaTextEditor"));
  setWindowTitle(QStringLiteral("Text editor"));
  editor = new QPlainTextEdit(this);
  setCentralWidget(editor);
  menuBar()->addMenu(tr("File"));
  menuBar()->addMenu(tr("Edit"));
  fileToolBar = addToolBar(tr("File"));
  fileToolBar->setObjectName(QStringLiteral("textFileToolBar"));
  editToolBar = addToolBar(tr("Edit"));
  editToolBar->setObjectName(QStringLiteral("textEditToolBar"));
  statusBar();
}

} // namespace QVornaDockWidgets
