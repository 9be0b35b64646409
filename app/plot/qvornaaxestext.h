#pragma once
// One text annotation of a painter-drawn axes, anchored in data coordinates at the left end of
// its baseline.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

namespace QVornaPlot {

struct QVornaAxesText {
  QVornaAxesText() = default;
  QVornaAxesText(double xValue, double yValue, const QString& text)
      : x(xValue), y(yValue), content(text) {}

  double x = 0.0;
  double y = 0.0;
  QString content;
  QColor colour = QColor(0, 0, 0);
  QColor backgroundColour = QColor(255, 255, 255); // stored, not drawn
  QFont font;                                      // the application's default font
  int yAxis = 1; // 1: y is a left-axis value; otherwise a right-axis value
};

} // namespace QVornaPlot
