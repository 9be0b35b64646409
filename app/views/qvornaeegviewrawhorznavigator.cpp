// The EEG view's horizontal navigator (time scroll bar). For now a stand-in with its scroll bar.
#include "views/qvornaeegviewrawhorznavigator.h"

namespace QVornaMainWindow {

QVornaEEGViewRawHorzNavigator::QVornaEEGViewRawHorzNavigator(QWidget* parent) : QWidget(parent) {
  createWiringStandIns();
}

} // namespace QVornaMainWindow
