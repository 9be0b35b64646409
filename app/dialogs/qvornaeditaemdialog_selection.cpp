// The artefact editing dialog's selection of a trial and a channel, and its sorting buttons. The
// selectors are filled with the dialog's selection guard set, so filling them selects nothing.
#include "dialogs/qvornaeditaemdialog.h"

#include <QtGui/QMouseEvent>

namespace QVornaDialogs {

void QVornaEditAEMDialog::OnSelectTrial(int) {
  if (selectionGuard)
    return;
}

void QVornaEditAEMDialog::OnSelectChan(int) {
  if (selectionGuard)
    return;
}

void QVornaEditAEMDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  QDialog::mouseDoubleClickEvent(event);
}

void QVornaEditAEMDialog::OnSortButtonReset() {}
void QVornaEditAEMDialog::OnSortButtonFlat() {}
void QVornaEditAEMDialog::OnSortButtonMinStd() {}
void QVornaEditAEMDialog::OnSortButtonGradient() {}
void QVornaEditAEMDialog::OnSortButtonMaxStd() {}
void QVornaEditAEMDialog::OnSortButtonAbsolute() {}
void QVornaEditAEMDialog::OnSortButtonApproxError() {}

} // namespace QVornaDialogs
