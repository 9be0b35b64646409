// Widget of the navigator dock: constructed by the main window form; the frequency controls and
// the per-data-set display lists.
#include "docks/qvornanavigator.h"

#include <QtGui/QPen>

namespace QVornaDockWidgets {

QVornaNavigator::QVornaNavigator(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  for (const char* name : {"frequencyRangeCombo", "wavelet1ByFScalingCheck", "freqHzButton",
                           "MinFreq", "MinFreqSpin", "MinFreqCaption", "MinFreqGuide", "MaxFreq",
                           "MaxFreqSpin", "MaxFreqCaption", "MaxFreqGuide"}) {
    auto* control = new QWidget(this);
    control->setObjectName(QLatin1String(name));
    control->hide();
    frequencyControls.append(control);
  }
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
