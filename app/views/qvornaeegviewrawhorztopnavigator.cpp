// The EEG view's top navigator (amplitude bar). For now a stand-in.
#include "views/qvornaeegviewrawhorztopnavigator.h"

namespace QVornaMainWindow {

QVornaEEGViewRawHorzTopNavigator::QVornaEEGViewRawHorzTopNavigator(QWidget* parent)
    : QWidget(parent) {
  createWiringStandIns();
}

} // namespace QVornaMainWindow
