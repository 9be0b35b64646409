#pragma once
// The model of one painter-drawn coordinate system: hide flags, position, pens, fonts, the three
// axis scales with limits and ticks, the legend geometry and zoom settings, and the lines, bar
// series and texts drawn into it. An axes is not a widget: a plot area owns it, gives it its size
// and paints it with its own painter. Changing an axes never repaints it; whoever changed it emits
// axesChanged when the picture is to be rebuilt.

#include "matrix/matrixtypes.h"
#include "plot/qvornaaxesbars.h"
#include "plot/qvornaaxesline.h"
#include "plot/qvornaaxestext.h"
#include "plot/qvornaaxisscale.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

#include <cmath>
#include <limits>
#include <vector>

class QMouseEvent;
class QPainter;
class QWheelEvent;

namespace QVornaPlot {

class QVornaAxes : public QObject {
  Q_OBJECT

public:
  // Fractions of the plot-area width and height.
  struct Position {
    float left = 0.15f;
    float top = 0.15f;
    float width = 0.7f;
    float height = 0.7f;
  };
  // Distances in pixels from the plot-area edges.
  struct Margins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };
  // A rectangle in plot-area pixels, single precision.
  struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };
  struct BoxSize {
    float width = 0.0f;
    float height = 0.0f;
  };

  // Side codes of axisIntersectionSide.
  enum Side { NoSide = -1, TopSide = 0, BottomSide = 1, RightSide = 2, LeftSide = 3 };

  // plotArea gives the size of the layout and receives repaint requests; it is not owned and may
  // be null (then the axes lays itself out on a zero size).
  explicit QVornaAxes(QWidget* plotArea);
  ~QVornaAxes() override;

  // Hide flags (0 or 1).
  void setHideGrid(int flag) { hideGrid = flag; }
  void setHideBackground(int flag) { hideBackground = flag; }
  void setHideXAxis(int flag) { hideXAxis = flag; }
  void setHideXTicks(int flag) { hideXTicks = flag; }
  void setHideXTickLabels(int flag) { hideXTickLabels = flag; }
  void setHideXLabel(int flag) { hideXLabel = flag; }
  void setHideYTicks(int flag) { hideYTicks = flag; }
  void setHideYAxis(int flag) { hideYAxis = flag; }
  void setHideYTickLabels(int flag) { hideYTickLabels = flag; }
  void setHideYLabel(int flag) { hideYLabel = flag; }
  void setHideY2Ticks(int flag) { hideY2Ticks = flag; }
  void setHideY2Axis(int flag) { hideY2Axis = flag; }
  void setHideY2TickLabels(int flag) { hideY2TickLabels = flag; }
  void setHideY2Label(int flag) { hideY2Label = flag; }
  void setHideFrame(int flag) { hideFrame = flag; }
  void setHideData(int flag) { hideData = flag; }
  void setHideTitle(int flag) { hideTitle = flag; }
  void setHideLegend(int flag) { hideLegend = flag; }
  void setHideRightAxis(int flag) { hideRightAxis = flag; }

  void setLegendLocation(int code) { legendLocation = code; }
  void setLegendWidth(int pixels) { legendExtraWidth = pixels; }
  void setLegendFontSize(int points) { legendFont.setPointSize(points); }
  void setPosition(float left, float top, float width, float height);
  void setMargins(int left, int top, int right, int bottom);

  // Also gives every axes of linkedAxes the same x limits (one level deep: their own links are
  // not followed, their manual flags are left alone).
  void setXLim(double min, double max);
  void setYLim(double min, double max);
  void setY2Lim(double min, double max);
  void setXLimManual(int flag);
  void setYLimManual(int flag);
  void setY2LimManual(int flag);
  void setTitle(const QString& text) { title = text; }
  void setXLabel(const QString& text) { xScale.label = text; }
  void setYLabel(const QString& text) { yScale.label = text; }
  void setY2Label(const QString& text) { y2Scale.label = text; }
  void setXZoomBoundMin(double value) { xZoomMin = value; }
  void setXZoomBoundMax(double value) { xZoomMax = value; }
  void setYZoomBoundMin(double value) { yZoomMin = value; }
  void setYZoomBoundMax(double value) { yZoomMax = value; }
  // Positions and texts are stored unchanged; the counts are not checked against each other.
  void setXTickLabels(const Vector_d& positions, const QStringList& labels);
  void setYTickLabels(const Vector_d& positions, const QStringList& labels);
  // The next paint re-derives the automatic limits of every scale without manual limits.
  void invalidate();

  // One-way links: a linked axes follows this one's x limits. Adding twice keeps one entry; an
  // axes that is deleted leaves every list it is in.
  void addLinkedAxes(QVornaAxes* other);
  void removeLinkedAxes(QVornaAxes* other);

  // Empties lines, bars and texts; scales, flags and everything else stay.
  void clear();

  // Lines and texts. Only plot recomputes limits and ticks (and asks the plot area to repaint).
  void plot(const Vector_d& x, const Vector_d& y, const QColor& colour, int style, int width,
            bool markers, int markerStyle, int markerSize, const QColor& markerColour, bool legend,
            const QString& label);
  // A line bound to the right axis (yAxis 2) switches the right axis on.
  void addLine(const QVornaAxesLine& line);
  void setLine(int index, const QVornaAxesLine& line);
  void setLineData(int index, const Vector_d& x, const Vector_d& y);
  // Removes the lines (texts) at index n and above.
  void removeLinesFrom(int n);
  void text(double x, double y, const QString& content);
  void addText(const QVornaAxesText& annotation);
  void removeTextsFrom(int n);

  // Bar plots. Each appends one series, recomputes limits and ticks and asks for a repaint.
  // bar: one bar per height at 1..n, 1 wide, category names as x tick labels, legend hidden;
  // error bars only when both error columns are non-empty; no colours means colourMap colours.
  void bar(const Vector_d& heights, const QStringList& names, const QList<QColor>& colours,
           const Vector_d& errorLow, const Vector_d& errorHigh);
  // groupedBar: groups x levels heights, groups at 1..G, each 0.8 wide, group names as x tick
  // labels, a legend of the level names.
  void groupedBar(const Matrix_d& heights, const QStringList& groupNames,
                  const QStringList& levelNames, const QList<QColor>& colours,
                  const Matrix_d& errorLow, const Matrix_d& errorHigh);
  // barXY: bars at the given positions with one common width; labels and legend left alone.
  void barXY(const Vector_d& positions, const Vector_d& heights, double width);
  void addBars(const QVornaAxesBars& series);

  // Limits and ticks. The automatic limits are re-derived only while limitsDirty is set.
  void updateLimitsAndTicks();
  // Automatic x limits over every line and bar series: returns the minimum, writes the maximum.
  double autoXLimits(double& max) const;
  // Automatic limits of y axis `axis` (1 left, 2 right) over the data within the x limits, with a
  // 10 % margin (bar plots include zero): returns the minimum, writes the maximum.
  double autoYLimits(double& max, int axis) const;

  // Layout in plot-area pixels: rect and pixelRect, the legend box, the pixel scales, tick
  // lengths and label boxes. Recomputed on every paint from the current plot-area size.
  void updateLayout();
  // Rows of the legend: lines with their legend flag, then one per single bar series and one per
  // level of a grouped series in the legend.
  int legendRowCount() const;
  // Pixel position of data value v on the x axis, and on y axis `axis` (1 left, else right).
  double xToPixel(double v) const { return rect.x() + (v - xScale.min) / xScale.unitsPerPixel; }
  double yToPixel(double v, int axis = 1) const {
    const QVornaAxisScale& s = axis == 1 ? yScale : y2Scale;
    return rect.y() + rect.height() - (v - s.min) / s.unitsPerPixel;
  }

  // Painting with the caller's painter, in plot-area pixels. paint recomputes limits and ticks
  // first while ticksDirty is set (and clears it); updateAndPaint always recomputes them and
  // leaves ticksDirty alone.
  void paint(QPainter* painter);
  void updateAndPaint(QPainter* painter);
  void paintBackground(QPainter* painter);
  void paintFrame(QPainter* painter);
  void paintGrid(QPainter* painter);
  void paintXAxis(QPainter* painter);
  void paintYAxis(QPainter* painter);
  void paintXTicks(QPainter* painter);
  void paintYTicks(QPainter* painter);
  void paintXTickLabels(QPainter* painter);
  void paintYTickLabels(QPainter* painter);
  void paintXLabel(QPainter* painter);
  void paintYLabel(QPainter* painter);
  void paintTitle(QPainter* painter);
  void paintData(QPainter* painter);
  void paintLegend(QPainter* painter);

  // Zoom. The clamps bring a proposed pair of limits inside the zoom bounds (NaN: unbounded);
  // with keepRange the proposal's range is kept where the bounds allow it.
  void clampXToZoomBounds(double& min, double& max, bool keepRange) const;
  void clampYToZoomBounds(double& min, double& max, bool keepRange) const;
  // Zooms (wheelZoom) when the event lies inside rect and no zoom is under way.
  void wheelEvent(QWheelEvent* event);
  // Zooms the axes of zoomMode about the cursor by 1.5 per notch; wheel movements smaller than a
  // notch add up until they make one.
  void wheelZoom(QWheelEvent* event);
  void mousePressEvent(QMouseEvent* event);
  void mouseReleaseEvent(QMouseEvent* event);
  void mouseMoveEvent(QMouseEvent* event);

  // The edge through which the segment from `from` (inside the rectangle) to `to` leaves it:
  // TopSide (the edge at y), BottomSide (y + height), RightSide (x + width), LeftSide (x);
  // NoSide when `to` lies inside too. The integer rectangle's far edges are at x + width and
  // y + height.
  static int axisIntersectionSide(const QRectF& rectangle, const QPointF& from, const QPointF& to);
  static int axisIntersectionSide(const QRect& rectangle, const QPointF& from, const QPointF& to);
  static Vector_d toColumn(const std::vector<double>& values);

  int hideGrid = 1;
  int hideBackground = 0;
  int hideXAxis = 0;
  int hideXTicks = 0;
  int hideXTickLabels = 0;
  int hideXLabel = 0;
  int hideYTicks = 0;
  int hideYAxis = 0;
  int hideYTickLabels = 0;
  int hideYLabel = 0;
  int hideY2Ticks = 1; // the four right-axis flags are stored only; hideRightAxis rules
  int hideY2Axis = 1;
  int hideY2TickLabels = 1;
  int hideY2Label = 1;
  int hideFrame = 1;
  int hideData = 0;
  int hideTitle = 0;
  int hideLegend = 1;
  int hideRightAxis = 1; // nothing of the right axis is computed or drawn while set
  // 0 top centre, 1 bottom centre, 2 middle left, 3 middle right, 4 top left, 5 top right,
  // 6 bottom left, 7 bottom right; any other value keeps the previous legend box.
  int legendLocation = 5;
  // 1: the axes rectangle is position times the plot-area size; 0: the plot area minus margins.
  int relativePosition = 1;
  int legendExtraWidth = 0; // pixels added to a quarter of the axes width
  QPointer<QWidget> plotArea;
  bool zoomReady = true; // false only while wheelZoom runs
  Position position;
  Margins margins;
  int maxMarkerPoints = 200; // markers only while fewer points lie within the x limits
  PixelRect pixelRect;
  float xTickLength = 0.0f;
  float yTickLength = 0.0f;
  BoxSize tickLabelBox; // tick labels and the x label
  BoxSize titleBox;
  float arrowLength = 8.0f;
  float arrowWidth = 6.0f;
  QBrush arrowBrush;
  QRectF rect; // the axes rectangle every painting step uses
  QRectF legendRect;
  QString title;
  bool ticksDirty = true;  // the next paint recomputes limits and ticks
  bool limitsDirty = true; // the next computation also re-derives the automatic limits
  QPen gridPen;
  QPen axisPen;
  QPen labelPen;
  QPen titlePen;
  QFont labelFont;
  QFont titleFont;
  QFont legendFont;
  QBrush backgroundBrush;
  QList<QVornaAxes*> linkedAxes; // not owned
  float legendRowHeight = 15.0f;
  float legendHeight = 0.0f;
  float legendWidth = 0.0f;
  // The legend box moves by these multiples of its own size, away from the edges it is anchored to.
  float legendShiftX = 0.0f;
  float legendShiftY = 0.0f;
  QVornaAxisScale xScale;
  Vector_d xTickPositions; // custom x ticks (drawn when both are non-empty)
  QStringList xTickLabels;
  QVornaAxisScale yScale;
  Vector_d yTickPositions;
  QStringList yTickLabels;
  QVornaAxisScale y2Scale;
  // Bounds that zooming keeps the limits within; NaN: unbounded.
  double xZoomMin = std::numeric_limits<double>::quiet_NaN();
  double xZoomMax = std::numeric_limits<double>::quiet_NaN();
  double yZoomMin = std::numeric_limits<double>::quiet_NaN();
  double yZoomMax = std::numeric_limits<double>::quiet_NaN();
  // What the wheel zooms: 0 both axes, 1 x only, 2 y only, any other value nothing.
  int zoomMode = 3;
  QList<QVornaAxesLine> lines;
  QList<QVornaAxesBars> bars;
  QList<QVornaAxesText> texts;
  int colourMap = 0; // map of the bar plots that are given no colours

Q_SIGNALS:
  void axesChanged();

private:
  // The plot area's rectangle, in its pixels (empty without a plot area).
  QRectF areaRect() const {
    return plotArea ? QRectF(0.0, 0.0, plotArea->width(), plotArea->height()) : QRectF();
  }
  // Vertical wheel movement (eighths of a degree) not yet used for a zoom: less than a notch.
  int pendingWheelDelta = 0;
  // How far the tick labels of the last paint reach: the axis titles keep clear of them.
  double xTickLabelsBottom = 0.0;
  double yTickLabelsLeft = 0.0;
  double y2TickLabelsRight = 0.0;
};

} // namespace QVornaPlot
