#pragma once
// For the plot tests: one painter-drawn axes on a plain widget of a given size standing in for
// its plot area (the axes reads only the widget's size and asks it for repaints), and a wheel
// event at a point of that widget.

#include "vornaapptest.h"

#include "plot/qvornaaxes.h"

#include <QtGui/QWheelEvent>

#include <memory>

namespace vornaTest {

struct AxesOnArea {
  explicit AxesOnArea(int width = 400, int height = 200) {
    application();
    area = std::make_unique<QWidget>();
    area->resize(width, height);
    axes = std::make_unique<QVornaPlot::QVornaAxes>(area.get());
  }
  std::unique_ptr<QWidget> area;
  std::unique_ptr<QVornaPlot::QVornaAxes> axes;
};

// A vertical wheel movement of `delta` eighths of a degree (120 per notch) at `position`.
inline QWheelEvent wheelAt(QPointF position, int delta) {
  return QWheelEvent(position, position, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
}

} // namespace vornaTest
