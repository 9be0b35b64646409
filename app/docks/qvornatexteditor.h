#pragma once
// The built-in text editor window. For now a stand-in: a plain text window that the main window
// shows and hides with its text-editor action.

#include <QtWidgets/QPlainTextEdit>

namespace QVornaDockWidgets {

class QVornaTextEditor : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit QVornaTextEditor(QWidget* parent = nullptr);
};

} // namespace QVornaDockWidgets
