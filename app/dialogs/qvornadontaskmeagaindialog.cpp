// The question dialog with its "Don't ask me again" box.
#include "dialogs/qvornadontaskmeagaindialog.h"

#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaDontAskMeAgainDialog::QVornaDontAskMeAgainDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // The form connects only Yes; No answers the question too.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace QVornaDialogs
