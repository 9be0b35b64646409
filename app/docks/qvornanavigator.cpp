// Widget of the navigator dock: constructed by the main window form; the frequency controls and
// the per-data-set display lists.
#include "docks/qvornanavigator.h"

#include <QtGui/QPen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDockWidgets {

QVornaNavigator::QVornaNavigator(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  createWiringStandIns();
  createEegFormatObjects();
  for (const char* name : {"frequencyRangeCombo", "wavelet1ByFScalingCheck", "freqHzButton",
                           "MinFreqLabel", "MinFreqSpin", "MinFreqCaption", "MinFreqLine",
                           "MaxFreqLabel", "MaxFreqSpin", "MaxFreqCaption", "MaxFreqLine"}) {
    // The wired ones exist already (as their stand-ins); the others are plain widgets for now.
    QWidget* control = findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!control) {
      control = new QWidget(this);
      control->setObjectName(QLatin1String(name));
    }
    control->hide();
    frequencyControls.append(control);
  }
  auto* layout = new QVBoxLayout(this);
  calcBaselineCheck = new QCheckBox(tr("baseline"), this);
  calcBaselineCheck->setObjectName(QStringLiteral("calcBaselineCheck"));
  CenterAmp = new QCheckBox(tr("center amplitudes"), this);
  CenterAmp->setObjectName(QStringLiteral("CenterAmp"));
  TriggerPointSpin = new QSpinBox(this);
  TriggerPointSpin->setObjectName(QStringLiteral("TriggerPointSpin"));
  TriggerPointSpin->setRange(-1000000, 1000000);
  for (QWidget* w : std::initializer_list<QWidget*>{calcBaselineCheck, CenterAmp, TriggerPointSpin})
    layout->addWidget(w);
  layout->addStretch(1);
}

QVornaNavigator::~QVornaNavigator() {
  qDeleteAll(dataSetPens);
  qDeleteAll(dataSetDarkPens);
}

void QVornaNavigator::clearDataSetLists() {
  qDeleteAll(dataSetPens);
  dataSetPens.clear();
  dataSetLineWidths.clear();
  dataSetLineStyles.clear();
  dataSetColors.clear();
  dataSetColorNames.clear();
}

} // namespace QVornaDockWidgets
