// The job-done dialog.
#include "dialogs/qvornajobdonedlg.h"

#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaJobDoneDlg::QVornaJobDoneDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  connect(okButton, &QPushButton::clicked, this, &QVornaJobDoneDlg::OnOK);
}

// Forwarding to accept makes the button end the dialog with QDialog::Accepted; Escape still goes
// through QDialog's own reject and gives Rejected.
void QVornaJobDoneDlg::OnOK() { accept(); }

} // namespace QVornaDialogs
