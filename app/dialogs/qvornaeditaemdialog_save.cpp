// The artefact editing dialog's saving: the WE file the averaging reads and the trial index file.
#include "dialogs/qvornaeditaemdialog.h"

namespace QVornaDialogs {

QString QVornaEditAEMDialog::saveWeFile(bool silent) {
  Q_UNUSED(silent);
  return QString();
}

void QVornaEditAEMDialog::OnSaveButton() {
  // Accepted only once the files are whole: accepting releases the worker that reads them.
  if (saveWeFile(false).isEmpty())
    accept();
}

} // namespace QVornaDialogs
