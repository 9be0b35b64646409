// Binding a widget's height (and a tool button's icon size) to another widget's height.
#include "widgets/qvornaheightbinder.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>

namespace QVornaWidgets {

QVornaHeightBinder::QVornaHeightBinder(QWidget* sourceWidget, QWidget* targetWidget,
                                       QObject* parent)
    : QObject(parent), source(sourceWidget), target(targetWidget) {
  if (source)
    source->installEventFilter(this);
  bind();
}

bool QVornaHeightBinder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == source) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      bind();
      break;
    default:
      break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void QVornaHeightBinder::bind() {
  if (!source || !target)
    return;
  const int height = source->height() > 0 ? source->height() : source->sizeHint().height();
  target->setFixedHeight(height);
  if (auto* button = qobject_cast<QAbstractButton*>(target.data()))
    button->setIconSize(QSize(height, height));
}

} // namespace QVornaWidgets
