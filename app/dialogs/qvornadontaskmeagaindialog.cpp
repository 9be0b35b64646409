// The question dialog with its "Don't ask me again" box.
#include "dialogs/qvornadontaskmeagaindialog.h"

#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaDontAskMeAgainDialog::QVornaDontAskMeAgainDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // The form's size is what it needs under its own fonts; other fonts may need more.
  growToLayout(*this);
  // The form connects only Yes; No answers the question too.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace QVornaDialogs
