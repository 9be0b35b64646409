// The start-up splash screen.
#include "widgets/qvornasplashscreen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace QVornaWidgets {

QVornaSplashScreen::QVornaSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags) {}

bool QVornaSplashScreen::eventFilter(QObject* watched, QEvent* event) {
  // A window gets its show event before it is mapped, so the splash is gone before the modal
  // window appears.
  if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->isWindow() && widget->isModal())
      hide();
  }
  return false;
}

// Only while it shows does the splash look at the other windows' events.
void QVornaSplashScreen::showEvent(QShowEvent* event) {
  QCoreApplication::instance()->installEventFilter(this);
  QSplashScreen::showEvent(event);
}

void QVornaSplashScreen::hideEvent(QHideEvent* event) {
  QCoreApplication::instance()->removeEventFilter(this);
  QSplashScreen::hideEvent(event);
}

} // namespace QVornaWidgets
