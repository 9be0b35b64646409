// The study configuration's epoch window in ms beside its points.
#include "dialogs/studyepochwindow.h"

#include "dialogs/epochwindow.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace QVornaDialogs {

namespace {

// The box layout (at any depth under `layout`) that holds `widget`.
QBoxLayout* epochRowHolding(QLayout* layout, QWidget* widget) {
  if (!layout)
    return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
    return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = epochRowHolding(layout->itemAt(i)->layout(), widget))
      return inner;
  return nullptr;
}

// The epoch and baseline the page shows.
EpochsReply shownEpochs(const QVornaConfigureStudyDialog& d) {
  EpochsReply e;
  e.ERPERF_EpochsPreTrig = d.ERPERF_PreTrigEdit->value();
  e.ERPERF_EpochsPostTrig = d.ERPERF_PostTrigEdit->value();
  e.ERPERF_BaselineStart = d.ERPERF_BaselineStartEdit->value();
  e.ERPERF_BaselineEnd = d.ERPERF_BaselineEndEdit->value();
  return e;
}

void showEpochWindowMs(QVornaConfigureStudyDialog& d, QLabel* label) {
  const EpochsReply e = shownEpochs(d);
  const double rate = d.ERPERF_generalSampleRateSpin->value();
  if (!(rate > 0.0)) {
    label->clear();
    label->setToolTip(QString());
    return;
  }
  label->setText(QStringLiteral("(") +
                 epochWindow::epochMs(e.ERPERF_EpochsPreTrig, e.ERPERF_EpochsPostTrig, rate) +
                 QVornaConfigureStudyDialog::tr(" at %1 Hz)").arg(rate));
  // Recordings at another rate give another window: the epoch stage checks each one; here the
  // label only warns, at the study's rate, whether or not a baseline is ticked.
  const bool outside = !epochWindow::baselineFits(e, rate);
  label->setStyleSheet(outside ? QStringLiteral("color: #ff0000;") : QString());
  label->setToolTip(outside ? epochWindow::baselineRefusal(e, rate) : QString());
}

} // namespace

void showStudyEpochWindow(QVornaConfigureStudyDialog& d) {
  auto* label = new QLabel(d.ERPERF_PostTrigEdit->parentWidget());
  label->setObjectName(QStringLiteral("ERPERF_EpochWindowLabel"));
  if (QBoxLayout* row =
          epochRowHolding(d.ERPERF_PostTrigEdit->parentWidget()->layout(), d.ERPERF_PostTrigEdit))
    row->insertWidget(row->indexOf(d.ERPERF_PostTrigEdit) + 1, label);
  const auto refresh = [&d, label] { showEpochWindowMs(d, label); };
  // The dialog's own wiring listens to the values; the label follows their texts.
  for (QSpinBox* spin : {d.ERPERF_PreTrigEdit, d.ERPERF_PostTrigEdit, d.ERPERF_BaselineStartEdit,
                         d.ERPERF_BaselineEndEdit, d.ERPERF_generalSampleRateSpin})
    QObject::connect(spin, &QSpinBox::textChanged, label, refresh);
  refresh();
}

bool studyEpochWindowsAcceptable(QVornaConfigureStudyDialog& d) {
  const EpochsReply e = shownEpochs(d);
  const double rate = d.ERPERF_generalSampleRateSpin->value();
  QStringList reasons;
  if (d.ERPERF_SubtractBaselineGroup->isChecked() && rate > 0.0 &&
      !epochWindow::baselineFits(e, rate))
    reasons << epochWindow::baselineRefusal(e, rate);
  const int windowPre = d.ERPERF_useOnlyPreTrigEdit->value();
  const int windowPost = d.ERPERF_useOnlyPostTrigEdit->value();
  if (d.ERPERF_useOnlyArtefactsRadio->isChecked() &&
      !epochWindow::artefactWindowFits(windowPre, windowPost, e.ERPERF_EpochsPreTrig,
                                       e.ERPERF_EpochsPostTrig))
    reasons << epochWindow::artefactWindowRefusal(windowPre, windowPost, e.ERPERF_EpochsPreTrig,
                                                  e.ERPERF_EpochsPostTrig, rate);
  if (reasons.isEmpty())
    return true;
  QVornaUi::showMessage(&d, QMessageBox::Warning, QVornaUi::kBoxTitle,
                        QVornaConfigureStudyDialog::tr("ERP/ERF: ") +
                            reasons.join(QStringLiteral("\n\nERP/ERF: ")),
                        QMessageBox::Ok);
  return false;
}

} // namespace QVornaDialogs
