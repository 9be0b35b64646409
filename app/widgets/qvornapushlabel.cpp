// The clickable label of the navigators.
#include "widgets/qvornapushlabel.h"

#include <QtGui/QMouseEvent>

namespace QVornaWidgets {

QVornaPushLabel::QVornaPushLabel(QWidget* parent) : QLabel(parent) {}

void QVornaPushLabel::setState(int st) {
  if (st == currentState)
    return;
  currentState = st;
  Q_EMIT stateChanged(st);
}

void QVornaPushLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT clicked();
    setState(currentState ? 0 : 1);
  }
  QLabel::mouseReleaseEvent(event);
}

} // namespace QVornaWidgets
