// The ICA interrupt window: its abort flag.
#include "dialogs/qvornainterrupticadialog.h"

#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaInterruptICADialog::QVornaInterruptICADialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  connect(abortButton, &QPushButton::clicked, this, &QVornaInterruptICADialog::OnAbortButton);
  abortRequested = false;
}

QVornaInterruptICADialog::~QVornaInterruptICADialog() = default;

// Nothing runs this window modally; no geometry is remembered.
int QVornaInterruptICADialog::exec() { return QDialog::exec(); }

void QVornaInterruptICADialog::accept() { QDialog::accept(); }

void QVornaInterruptICADialog::reject() {
  abortRequested = true;
  QDialog::reject();
}

void QVornaInterruptICADialog::OnAbortButton() { abortRequested = true; }

} // namespace QVornaDialogs
