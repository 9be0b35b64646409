// The line record: its pens are derived once, at construction.
#include "plot/qvornaaxesline.h"

namespace QVornaPlot {

// Builds a line record whose pens and marker brush come straight from the arguments, so member
// initialisation order does not matter. The style number is cast unchecked and must be a
// Qt::PenStyle value. Marker outlines share the fill colour and use width 0, which Qt draws one
// pixel wide at any scale.
QVornaAxesLine::QVornaAxesLine(const Vector_d& xValues, const Vector_d& yValues,
                               const QColor& lineColour, int lineStyle, int lineWidth,
                               bool withMarkers, int markerShape, int markerPixels,
                               const QColor& markerFill, bool inLegend, const QString& legendText,
                               int axis)
    : x(xValues), y(yValues), colour(lineColour), style(lineStyle),
      pen(QBrush(lineColour, Qt::SolidPattern), qreal(lineWidth), Qt::PenStyle(lineStyle),
          Qt::RoundCap, Qt::RoundJoin),
      width(lineWidth), markerPen(QBrush(markerFill, Qt::SolidPattern), 0, Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin),
      markers(withMarkers), markerBrush(markerFill, Qt::SolidPattern), markerStyle(markerShape),
      markerSize(markerPixels), markerColour(markerFill), legend(inLegend), label(legendText),
      yAxis(axis) {}

} // namespace QVornaPlot
