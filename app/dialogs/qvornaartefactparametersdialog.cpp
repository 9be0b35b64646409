// Artefact detection parameters (stand-in).
#include "dialogs/qvornaartefactparametersdialog.h"

namespace QVornaDialogs {

QVornaArtefactParametersDialog::QVornaArtefactParametersDialog(QWidget* parent,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaArtefactParametersDialog"));
  setWindowTitle(tr("Artefact parameters"));
}

} // namespace QVornaDialogs
