#pragma once
// The widget of the log dock: the log view, its buttons and progress bar. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include <QtCore/QPointer>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaLogger : public QWidget {
  Q_OBJECT

public:
  explicit QVornaLogger(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Empties the log view.
  void clear();

  QPointer<QPlainTextEdit> logView;
};

} // namespace QVornaDockWidgets
