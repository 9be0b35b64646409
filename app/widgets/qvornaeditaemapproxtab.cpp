// The approximation-error label of the artefact editing dialog: its data and its picture.
#include "widgets/qvornaeditaemapproxtab.h"

#include "widgets/qvornaeditaemcurve.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace QVornaWidgets {

// As the criterion labels: a label outside a layout keeps its parent.
QVornaEditAEMApproxTab::QVornaEditAEMApproxTab(QWidget* parent) : QLabel(parent) {}

void QVornaEditAEMApproxTab::setData(Vector_d newValues, double newMinimum, double newMaximum,
                                     double newReference, double newThreshold, int newCount) {
  values = std::move(newValues);
  minimum = newMinimum;
  maximum = newMaximum;
  reference = newReference;
  thresholdValue = newThreshold;
  count = newCount;
  valid = true;
  curve.invalidate();
}

void QVornaEditAEMApproxTab::setValues(Vector_d newValues) {
  values = std::move(newValues);
  curve.invalidate();
}

void QVornaEditAEMApproxTab::setThreshold(double newThreshold) {
  thresholdValue = newThreshold;
  update();
}

void QVornaEditAEMApproxTab::clear() { valid = false; }

void QVornaEditAEMApproxTab::paintEvent(QPaintEvent*) {
  if (!valid)
    return;
  QPainter painter(this);
  painter.setWindow(rect());
  painter.fillRect(rect(), Qt::white);
  const double ratio = editAemDevicePixels(painter);
  const int w = width();
  const int h = height();
  const double s = (maximum - minimum) / h; // value units per pixel
  // The dialog keeps count equal to the number of values; more points than values are never
  // drawn. A zero range or a count of 0 (no trials) shows the white background only; empty
  // values with a count (no approximation computed) still show both lines.
  const int n = std::min(count, int(values.n_elem));
  if (w <= 0 || count <= 0 || !std::isfinite(s) || s == 0.0)
    return;
  painter.setBrush(Qt::NoBrush);
  const auto drawHorizontal = [&](double value, const QPen& pen) {
    const double y = editAemLineInside(h - (value - minimum) / s, h, ratio);
    if (!std::isfinite(y))
      return;
    painter.setPen(pen);
    painter.drawLine(QPointF(0, y), QPointF(w, y));
  };
  drawHorizontal(reference, editAemCosmeticPen(Qt::gray, Qt::DashLine));
  drawHorizontal(thresholdValue, editAemCosmeticPen(Qt::red, Qt::DashLine));
  if (n <= 0)
    return;
  painter.drawImage(QPointF(0.0, 0.0), curve.picture(size(), ratio, [&] {
    const double perPixel = double(n) / w; // trials per pixel
    return editAemCurvePicture(editAemCurveRuns(
                                   n,
                                   [&](int i) {
                                     return QPointF(i / perPixel,
                                                    h - (values[arma::uword(i)] - minimum) / s);
                                   },
                                   true, ratio),
                               size(), ratio, true);
  }));
}

} // namespace QVornaWidgets
