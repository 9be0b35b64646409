// The calculate dialog's stand-in: its two worker threads and its sample rate.
#include "dialogs/qvornacalculatedialog.h"

namespace QVornaDialogs {

QVornaCalculateDialog::QVornaCalculateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QVornaCalculateDialog"));
}

QVornaCalculateDialog::~QVornaCalculateDialog() {
  for (QThread* thread : {&calculatorThread, &rThread}) {
    thread->requestInterruption();
    thread->quit();
    thread->wait();
  }
}

} // namespace QVornaDialogs
