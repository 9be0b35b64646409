// The epochs dialog: filled from the study definition, read back into its reply.
#include "dialogs/qvornaepochsdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"

#include <QtWidgets/QPushButton>

namespace QVornaDialogs {

QString shownEventText(const QString& stored) {
  return stored.trimmed() == QLatin1String("INVALID") ? QString() : stored;
}

QVornaEpochsDialog::QVornaEpochsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

QVornaEpochsDialog::~QVornaEpochsDialog() = default;

int QVornaEpochsDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaEpochsDialog::fillFromSettings() {
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  // The radio buttons are one exclusive choice: a false key leaves the checked one as it is, so
  // the last true key wins and with none true the previous choice stays.
  ERPERF_useAllEventsRadio->setChecked(def.ERPERF_EpochsUseAllEventsStatus);
  ERPERF_useOnlyEventsRadio->setChecked(def.ERPERF_EpochsUseOnlyEventsStatus);
  ERPERF_useOnlyEventsEdit->setText(shownEventText(def.ERPERF_EpochsUseOnlyEvents));
  ERPERF_subdivideEventsCheck->setChecked(def.ERPERF_EpochsSubdivideInNPartsStatus);
  ERPERF_NPartsEdit->setValue(def.ERPERF_EpochsSubdivideNParts);
  ERPERF_PreTrigEdit->setValue(def.ERPERF_EpochsPreTrig);
  ERPERF_PostTrigEdit->setValue(def.ERPERF_EpochsPostTrig);
  ERPERF_ignoreRAAACalibrationTrials->setChecked(def.ERPERF_EpochsIgnoreTrialsStatus);
  ERPERF_ignoreEventsEdit->setText(shownEventText(def.ERPERF_EpochsIgnoreEvents));
  ERPERF_SubtractBaselineGroup->setChecked(def.ERPERF_SubtractBaseline);
  ERPERF_BaselineStartEdit->setValue(def.ERPERF_BaselineStart);
  ERPERF_BaselineEndEdit->setValue(def.ERPERF_BaselineEnd);
}

void QVornaEpochsDialog::writeReply() {
  EpochsReply& r = reply;
  r.ERPERF_EpochsUseAllEventsStatus = ERPERF_useAllEventsRadio->isChecked();
  r.ERPERF_EpochsUseOnlyEventsStatus = ERPERF_useOnlyEventsRadio->isChecked();
  r.ERPERF_EpochsUseOnlyEvents = ERPERF_useOnlyEventsEdit->text();
  r.ERPERF_EpochsSubdivideInNPartsStatus = ERPERF_subdivideEventsCheck->isChecked();
  r.ERPERF_EpochsSubdivideNParts = ERPERF_NPartsEdit->value();
  r.ERPERF_EpochsPreTrig = ERPERF_PreTrigEdit->value();
  r.ERPERF_EpochsPostTrig = ERPERF_PostTrigEdit->value();
  r.ERPERF_EpochsIgnoreTrialsStatus = ERPERF_ignoreRAAACalibrationTrials->isChecked();
  r.ERPERF_EpochsIgnoreEvents = ERPERF_ignoreEventsEdit->text();
  r.ERPERF_SubtractBaseline = ERPERF_SubtractBaselineGroup->isChecked();
  r.ERPERF_BaselineStart = ERPERF_BaselineStartEdit->value();
  r.ERPERF_BaselineEnd = ERPERF_BaselineEndEdit->value();
}

void QVornaEpochsDialog::execForAnalysis() {
  fillFromSettings();
  const bool canceled = exec() == QDialog::Rejected;
  writeReply();
  if (links.analysisThread)
    links.analysisThread->setEpochSettings(reply, canceled);
}

} // namespace QVornaDialogs
