#pragma once
// One line series of a painter-drawn axes: the points, optional error bars, line and marker
// looks, legend entry and the y axis it is drawn against.

#include "matrix/matrixtypes.h"

#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

namespace QVornaPlot {

class QVornaAxesLine {
public:
  QVornaAxesLine() = default;
  // Copies the columns and values; the error columns stay empty. pen, markerPen and markerBrush
  // are built here once: changing colour or width later does not change them.
  QVornaAxesLine(const Vector_d& x, const Vector_d& y, const QColor& colour, int style, int width,
                 bool markers, int markerStyle, int markerSize, const QColor& markerColour,
                 bool legend, const QString& label, int yAxis);

  Vector_d x;
  Vector_d y; // same length as x
  // Absolute y values of each point's error bar ends; bars are drawn only when both are non-empty.
  Vector_d errorLow;
  Vector_d errorHigh;
  QColor colour = Qt::black;
  int style = Qt::SolidLine; // a Qt::PenStyle value
  QPen pen;
  int width = 0; // pixels; 0 is a cosmetic one-pixel line
  QPen markerPen;
  bool markers = false;
  QBrush markerBrush;
  int markerStyle = 0; // shape code of the data painting
  int markerSize = 5;  // pixels
  QColor markerColour = Qt::black;
  bool legend = false;
  QString label;
  int yAxis = 1; // 1 left y axis; any other value the right one
};

} // namespace QVornaPlot
