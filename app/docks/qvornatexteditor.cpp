// The built-in text editor window (stand-in): a separate window owned by its parent.
#include "docks/qvornatexteditor.h"

namespace QVornaDockWidgets {

QVornaTextEditor::QVornaTextEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("QVornaTextEditor"));
  setWindowTitle(QStringLiteral("Text editor"));
}

} // namespace QVornaDockWidgets
