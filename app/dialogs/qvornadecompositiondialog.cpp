// The EDA decomposition dialog: filled from the study definition, read back into its reply.
#include "dialogs/qvornadecompositiondialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaDecompositionDialog::QVornaDecompositionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
}

QVornaDecompositionDialog::~QVornaDecompositionDialog() = default;

int QVornaDecompositionDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaDecompositionDialog::accept() { QDialog::accept(); }

void QVornaDecompositionDialog::reject() { QDialog::reject(); }

void QVornaDecompositionDialog::fillFromSettings() {
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  EDA_DecompositionGroup->setChecked(def.EDA_DecompositionStatus);
  // Exact text only: a method the engine does not know shows none and comes back empty.
  EDA_DecompositionMethodCombo->setCurrentIndex(EDA_DecompositionMethodCombo->findText(
      def.EDA_DecompositionMethod, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QVornaDecompositionDialog::execForAnalysis() {
  fillFromSettings();
  reply.canceled = exec() != QDialog::Accepted;
  reply.method = EDA_DecompositionMethodCombo->currentText();
  reply.enabled = EDA_DecompositionGroup->isChecked();
  if (links.analysisThread)
    links.analysisThread->setDecompositionSettings(reply);
}

} // namespace QVornaDialogs
