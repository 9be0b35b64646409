// The study configuration's EDA analysis rate, refused beside its box where the save cannot
// store it.
#include "dialogs/studyedarate.h"

#include "analysis/edaanalysisrate.h"
#include "dialogs/qvornaconfigurestudydialog.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace QVornaDialogs {

namespace {

const QString kNoticeName = QStringLiteral("EDA_AnalysisSampleRateNotice");

// The box layout (at any depth under `layout`) that holds `widget`.
QBoxLayout* rowHolding(QLayout* layout, QWidget* widget) {
  if (!layout)
    return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
    return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = rowHolding(layout->itemAt(i)->layout(), widget))
      return inner;
  return nullptr;
}

// The words for the rate the box shows; empty when it works.
QString shownRefusal(const QVornaConfigureStudyDialog& d) {
  return QVornaDataProcessing::edaRateRefusal(d.EDA_AnalysisSampleRateSpin->value());
}

void showRefusal(const QVornaConfigureStudyDialog& d, QLabel* notice) {
  const QString refusal = shownRefusal(d);
  notice->setText(refusal);
  notice->setVisible(!refusal.isEmpty());
}

} // namespace

void showStudyEdaRate(QVornaConfigureStudyDialog& d) {
  QDoubleSpinBox* spin = d.EDA_AnalysisSampleRateSpin;
  auto* notice = new QLabel(spin->parentWidget());
  notice->setObjectName(kNoticeName);
  notice->setWordWrap(true);
  // Red, as the study page's other refusals.
  notice->setStyleSheet(QStringLiteral("color: #ff0000;"));
  notice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  notice->hide();
  // After the unit that follows the box, so that the row reads "rate [Hz]: 2000 Hz  words".
  if (QBoxLayout* row = rowHolding(spin->parentWidget()->layout(), spin)) {
    const int unit = row->indexOf(d.label_176);
    row->insertWidget((unit >= 0 ? unit : row->indexOf(spin)) + 1, notice, 1);
  }
  // The dialog's own wiring listens to the value; the words follow its text.
  QObject::connect(spin, &QDoubleSpinBox::textChanged, notice,
                   [&d, notice] { showRefusal(d, notice); });
  showRefusal(d, notice);
}

bool studyEdaRateAcceptable(QVornaConfigureStudyDialog& d) {
  const QString refusal = shownRefusal(d);
  if (refusal.isEmpty())
    return true;
  // The rate as the study holds it (a file edited by hand) is not refused here: the words say
  // so beside the box since the page opened, OK keeps it, and the run's start refuses it. Only an
  // edit to a rate that does not work is.
  if (d.shownDefinition &&
      d.EDA_AnalysisSampleRateSpin->value() == d.workingDefinition.EDA_AnalysisSampleRate)
    return true;
  // The page with the box, so that the words beside it are in view.
  d.refuse(d.EDA_AnalysisSampleRateSpin, refusal);
  return false;
}

} // namespace QVornaDialogs
