// The epochs dialog: filled from the study definition, read back into its reply.
#include "dialogs/qvornaepochsdialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace QVornaDialogs {

QString shownEventText(const QString& stored) {
  return stored.trimmed() == QLatin1String("INVALID") ? QString() : stored;
}

QVornaEpochsDialog::QVornaEpochsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
  // The epoch is set in points and the baseline in ms: the points are shown in ms beside them.
  connect(ERPERF_PreTrigEdit, &QSpinBox::valueChanged, this, &QVornaEpochsDialog::showEpochMs);
  connect(ERPERF_PostTrigEdit, &QSpinBox::valueChanged, this, &QVornaEpochsDialog::showEpochMs);
  // A ticked baseline the epoch does not hold at the recording's rate is said below the baseline
  // box from the moment the dialog opens, with what to change.
  epochNotice = new QLabel(this);
  epochNotice->setObjectName(QStringLiteral("ERPERF_EpochWindowNotice"));
  epochNotice->setWordWrap(true);
  epochNotice->setStyleSheet(QStringLiteral("color: #ff0000;"));
  epochNotice->hide();
  verticalLayout->insertWidget(verticalLayout->indexOf(ERPERF_SubtractBaselineGroup) + 1,
                               epochNotice);
  connect(ERPERF_BaselineStartEdit, &QSpinBox::valueChanged, this,
          &QVornaEpochsDialog::showEpochMs);
  connect(ERPERF_BaselineEndEdit, &QSpinBox::valueChanged, this, &QVornaEpochsDialog::showEpochMs);
  connect(ERPERF_SubtractBaselineGroup, &QGroupBox::toggled, this,
          &QVornaEpochsDialog::showEpochMs);
}

QVornaEpochsDialog::~QVornaEpochsDialog() = default;

int QVornaEpochsDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

epochWindow::ShownRate QVornaEpochsDialog::shownRate() const {
  // The run's recording, whose epochs are being cut, else the open one.
  if (links.analysisThread && links.analysisThread->epochRate > 0.0)
    return {links.analysisThread->epochRate, epochWindow::RateSource::Recording};
  return epochWindow::shownRate(
      links.doc, links.doc ? links.doc->studyDefinition.ERPERF_GeneralSampleRate : 0.0);
}

void QVornaEpochsDialog::showEpochMs() {
  const auto [rate, source] = shownRate();
  EpochsReply shown;
  shown.ERPERF_EpochsPreTrig = ERPERF_PreTrigEdit->value();
  shown.ERPERF_EpochsPostTrig = ERPERF_PostTrigEdit->value();
  shown.ERPERF_BaselineStart = ERPERF_BaselineStartEdit->value();
  shown.ERPERF_BaselineEnd = ERPERF_BaselineEndEdit->value();
  const bool refused = ERPERF_SubtractBaselineGroup->isChecked() && rate > 0.0 &&
                       !epochWindow::baselineFits(shown, rate);
  epochNotice->setText(refused ? epochWindow::baselineRefusal(shown, rate, source) +
                                     QLatin1Char(' ') + epochWindow::baselineAdvice(shown, rate)
                               : QString());
  epochNotice->setVisible(refused);
  if (!(rate > 0.0)) {
    ERPERF_EpochWindowLabel->clear();
    return;
  }
  ERPERF_EpochWindowLabel->setText(
      QStringLiteral("(") +
      epochWindow::epochMs(ERPERF_PreTrigEdit->value(), ERPERF_PostTrigEdit->value(), rate) +
      epochWindow::atRate(rate, source) + QLatin1Char(')'));
}

void QVornaEpochsDialog::accept() {
  // A baseline outside the epoch would be refused by the epoch stage: say so while the user can
  // still change it.
  const auto [rate, source] = shownRate();
  if (ERPERF_SubtractBaselineGroup->isChecked() && rate > 0.0) {
    writeReply();
    if (!epochWindow::baselineFits(reply, rate)) {
      QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle,
                            epochWindow::baselineRefusal(reply, rate, source));
      return;
    }
  }
  QDialog::accept();
}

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
  // The study's points are meant at its data samplerate: a recording sampled otherwise is
  // offered the same window in its own points.
  const double rate = shownRate().rate;
  const EpochsReply atRate = epochWindow::studyEpochsAt(def, rate);
  ERPERF_PreTrigEdit->setValue(atRate.ERPERF_EpochsPreTrig);
  ERPERF_PostTrigEdit->setValue(atRate.ERPERF_EpochsPostTrig);
  const QString conversion = epochWindow::studyEpochConversion(def, rate);
  ERPERF_EpochWindowLabel->setToolTip(
      conversion.isEmpty() ? QString() : conversion.left(1).toUpper() + conversion.mid(1) + '.');
  ERPERF_ignoreRAAACalibrationTrials->setChecked(def.ERPERF_EpochsIgnoreTrialsStatus);
  ERPERF_ignoreEventsEdit->setText(shownEventText(def.ERPERF_EpochsIgnoreEvents));
  ERPERF_SubtractBaselineGroup->setChecked(def.ERPERF_SubtractBaseline);
  ERPERF_BaselineStartEdit->setValue(def.ERPERF_BaselineStart);
  ERPERF_BaselineEndEdit->setValue(def.ERPERF_BaselineEnd);
  showEpochMs();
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
