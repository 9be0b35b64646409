// The EEG view's vertical navigator (channel scroll and counts). For now a stand-in with its
// controls.
#include "views/qvornaeegviewrawvertnavigator.h"

namespace QVornaMainWindow {

QVornaEEGViewRawVertNavigator::QVornaEEGViewRawVertNavigator(QWidget* parent) : QWidget(parent) {
  createWiringStandIns();
}

} // namespace QVornaMainWindow
