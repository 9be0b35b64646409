// The captioned frame around a criterion's status picture.
#include "widgets/qvornaeditaemframe.h"

#include <QtGui/QPainter>

namespace QVornaWidgets {

QVornaEditAEMFrame::QVornaEditAEMFrame(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags) {}

void QVornaEditAEMFrame::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.setWindow(rect());
    // The form insets the picture by 21 px on the left and 26 px at the top: the captions
    // stand in those margins.
    painter.drawText(QRect(22, 8, 80, 20), Qt::AlignLeft, tr("--  trials  -->"));
    // Rotated a quarter turn counter-clockwise: the strip x 5 to 25, y 5 to 105 of the frame,
    // read upwards from y 105.
    painter.rotate(-90.0);
    painter.drawText(QRect(-105, 5, 100, 20), Qt::AlignLeft, tr("--  channels  -->"));
  }
  QFrame::paintEvent(event);
}

} // namespace QVornaWidgets
