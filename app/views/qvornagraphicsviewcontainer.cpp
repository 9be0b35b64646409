// The 2D page's container of the graphics view, built from its form.
#include "views/qvornagraphicsviewcontainer.h"

#include <QtGui/QPainter>

namespace QVornaMainWindow {

QVornaGraphicsViewContainer::QVornaGraphicsViewContainer(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}

void QVornaGraphicsViewContainer::paintEvent(QPaintEvent* event) {
  // The same grey as the scene, whatever the style paints.
  QPainter painter(this);
  painter.fillRect(rect(), QColor(228, 228, 228));
  painter.end();
  QWidget::paintEvent(event);
}

} // namespace QVornaMainWindow
