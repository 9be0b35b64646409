// Counts the paints of the widgets it watches: the step benches time an action to the next
// painted frame, as the program shows it.
#pragma once

#include <QtCore/QEvent>
#include <QtCore/QObject>

class PaintCounter : public QObject {
public:
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return QObject::eventFilter(watched, event);
  }
};
