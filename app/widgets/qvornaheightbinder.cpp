// Binding a widget's height (and a tool button's icon size) to another widget's height.
#include "widgets/qvornaheightbinder.h"

#include <QtCore/QEvent>
#include <QtWidgets/QToolButton>

namespace QVornaWidgets {

QVornaHeightBinder::QVornaHeightBinder(QWidget* sourceWidget, QWidget* targetWidget,
                                       QObject* parent)
    : QObject(parent ? parent : sourceWidget), source(sourceWidget), target(targetWidget) {
  // Goes with either widget: a binder never outlives what it binds.
  if (source) {
    source->installEventFilter(this);
    connect(source, &QObject::destroyed, this, &QObject::deleteLater);
  }
  if (target)
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
  bind();
}

bool QVornaHeightBinder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == source) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::PolishRequest:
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
  // Only a tool button's icon fills its height; other targets keep their icons.
  if (auto* button = qobject_cast<QToolButton*>(target.data()))
    button->setIconSize(QSize(button->height(), button->height()));
}

} // namespace QVornaWidgets
