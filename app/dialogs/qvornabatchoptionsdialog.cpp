// The batch options dialog: two choices, accepted or canceled, handed to the analysis thread.
#include "dialogs/qvornabatchoptionsdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"

namespace QVornaDialogs {

// execForBatch drives one round: exec shows the form, accept or reject ends it, and the radio
// buttons are then read into reply.
QVornaBatchOptionsDialog::QVornaBatchOptionsDialog(
    QVornaDataProcessing::QVornaAnalysisThread* thread, QWidget* parent)
    : QDialog(parent), analysisThread(thread) {
  setupUi(this);
  applyDialogFont(this, children());
}

QVornaBatchOptionsDialog::~QVornaBatchOptionsDialog() = default;

int QVornaBatchOptionsDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaBatchOptionsDialog::accept() { QDialog::accept(); }

void QVornaBatchOptionsDialog::reject() { QDialog::reject(); }

bool QVornaBatchOptionsDialog::execForBatch() {
  // Leaving here on a cancel keeps reply as the last accepted round left it.
  if (exec() != QDialog::Accepted)
    return false;
  reply.loadEditedRawData = BATCH_loadEditRawDataRadio->isChecked() ? 1 : 0;
  reply.overwriteResults = BATCH_overwriteCalculatedDataRadio->isChecked() ? 1 : 0;
  // Without a thread the choices stay in reply alone, and the result is still true.
  if (analysisThread)
    analysisThread->setBatchOptions(reply);
  return true;
}

} // namespace QVornaDialogs
