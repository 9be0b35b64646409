// The scrolling multi-channel EEG view (stand-in): zoom slots, trial selector, redraw.
#include "views/qvornaeegview.h"

namespace QVornaMainWindow {

QVornaEEGView::QVornaEEGView(QWidget* parent) : QWidget(parent) {
  trialSelector = new QWidget(this);
  trialSelector->setObjectName(QStringLiteral("TrialSelector"));
  trialSelector->hide();
}

void QVornaEEGView::refreshPixmap(QPaintDevice*, bool) {
  ++refreshes;
  update();
}

} // namespace QVornaMainWindow
