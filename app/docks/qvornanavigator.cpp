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
                           "MinFreq", "MinFreqSpin", "MinFreqCaption", "MinFreqGuide", "MaxFreq",
                           "MaxFreqSpin", "MaxFreqCaption", "MaxFreqGuide"}) {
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
  baselineCheck = new QCheckBox(tr("baseline"), this);
  baselineCheck->setObjectName(QStringLiteral("baseline"));
  centerAmpCheck = new QCheckBox(tr("center amplitudes"), this);
  centerAmpCheck->setObjectName(QStringLiteral("CenterAmp"));
  triggerSpin = new QSpinBox(this);
  triggerSpin->setObjectName(QStringLiteral("triggerSpin"));
  triggerSpin->setRange(-1000000, 1000000);
  frequencyBandCombo = new QComboBox(this);
  frequencyBandCombo->setObjectName(QStringLiteral("frequencyBandCombo"));
  frequencyBandCombo->addItem(QStringLiteral("Total (0-64Hz)"));
  for (QWidget* w : std::initializer_list<QWidget*>{baselineCheck, centerAmpCheck, triggerSpin,
                                                    frequencyBandCombo})
    layout->addWidget(w);
  layout->addStretch(1);
}

QVornaNavigator::~QVornaNavigator() {
  qDeleteAll(dataSetPens);
  qDeleteAll(secondDataSetPens);
}

void QVornaNavigator::clearDataSetLists() {
  qDeleteAll(dataSetPens);
  dataSetPens.clear();
  dataSetLineWidths.clear();
  dataSetPenStyles.clear();
  dataSetColors.clear();
  dataSetNames.clear();
}

} // namespace QVornaDockWidgets
