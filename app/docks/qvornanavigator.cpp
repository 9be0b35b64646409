// Widget of the navigator dock: constructed by the main window form.
#include "docks/qvornanavigator.h"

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

} // namespace QVornaDockWidgets
