// Widget of the log dock: constructed by the main window form.
#include "docks/qvornalogger.h"

namespace QVornaDockWidgets {

QVornaLogger::QVornaLogger(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  logView = new QPlainTextEdit(this);
  logView->setObjectName(QStringLiteral("LogView"));
  logView->setReadOnly(true);
}

void QVornaLogger::clear() {
  if (logView)
    logView->clear();
}

} // namespace QVornaDockWidgets
