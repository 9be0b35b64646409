// A question with a "don't ask me again" switch (stand-in).
#include "dialogs/qvornadontaskmeagaindialog.h"

namespace QVornaDialogs {

QVornaDontAskMeAgainDialog::QVornaDontAskMeAgainDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaDontAskMeAgainDialog"));
  setWindowTitle(tr("Question"));
}

} // namespace QVornaDialogs
