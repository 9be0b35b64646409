#pragma once
// One axes of the graphics view: a scene rectangle item that owns and places its child items
// (background and frame, grid, ticks, tick labels, labels, x axis, curves and sample markers) from
// its settings record and the shared scales. It caches no drawing state: every update re-reads
// the records and re-places the children, which are created on first need and then reused.

#include "mainwindow/componentlinks.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QTransform>
#include <QtWidgets/QGraphicsRectItem>

#include <array>
#include <string>
#include <vector>

class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;

namespace QVornaPlot {

class QVornaGraphicsEventItem;
class QVornaGraphicsSegmentItem;
class QVornaGraphicsSplineControlPointItem;
class QVornaGraphicsStartleResponseItem;
class QVornaGraphicsStartleWindowLine;

class QVornaGraphicsAxesSettings;
class QVornaGraphicsScales;

// Which edge of rect the segment from the inside point to the outside point leaves through:
// 0 lower (y), 1 upper (y + height), 2 right, 3 left. An outside point that is not outside
// (a caller's mistake) answers by the nearest edge instead of stopping.
int intersectionEdge(const QRectF& rect, const QPointF& inside, const QPointF& outside);

// An upright label beside an axes is shrunk to its length, but to no less than this part of its
// size: a smaller text cannot be read.
inline constexpr double kSmallestLabelScale = 0.7;

// The name a signal label shows in `length` font pixels (the axes' height at the label's
// scale), `around` being the text the label adds to the name and `margin` its text box's margin
// on each side: the whole name where it fits at the smallest scale, else its start with an
// ellipsis.
QString fittedSignalName(const QString& name, const QString& around, const QFont& font,
                         double margin, double length);

// Where a text item draws its text, in its own coordinates: its box less the document's margin.
QRectF drawnTextRect(const QGraphicsTextItem* item);

class QVornaGraphicsAxes : public QGraphicsRectItem {
public:
  QVornaGraphicsAxes(QVornaGraphicsAxesSettings* settings, QGraphicsItem* parent,
                     QGraphicsScene* scene, QVornaMainWindow::QVornaDoc* document,
                     QGraphicsView* view);
  ~QVornaGraphicsAxes() override;
  QVornaGraphicsAxes(const QVornaGraphicsAxes&) = delete;
  QVornaGraphicsAxes& operator=(const QVornaGraphicsAxes&) = delete;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // Hide flags (0 shows, 1 hides); nothing changes on screen before updateAll.
  void setHideGrid(const int& v);
  void setHideBackground(const int& v);
  void setHideFrame(const int& v);
  void setHideXAxis(const int& v);
  void setHideYAxis(const int& v);
  void setHideXTicks(const int& v);
  void setHideYTicks(const int& v);
  void setHideXTickLabels(const int& v);
  void setHideYTickLabels(const int& v);
  void setHideXLabel(const int& v);
  void setHideYLabel(const int& v);
  void setHideCurves(const int& v);
  void setHideSignalLabel(const int& v);
  void setHideMarkers(const int& v);
  void setHideEvents(const int& v);
  void setHideSegments(const int& v);
  // 1 time display, 0 spectrum display. A signal without spectrum keeps a zero frequency span
  // (and so shows no curve) instead of failing.
  void setTimeDomain(const int& v);

  void updateAll();
  void updateYScale();
  void refreshCurves() { updateCurves(); }
  void refreshEventItems() { updateEventItems(); }

  // Steps of updateAll.
  void updateScale();
  void updateBackgroundAndFrame();
  void updateGrid();
  void updateYTicks();
  void updateYTickLabels();
  void updateYLabel();
  void updateXAxis();
  void updateXTicks();
  void updateXTickLabels();
  void updateXLabel();
  void updateSignalLabel();
  void updateCurves();
  // The legend of a results panel: a swatch of each curve's pen and its name.
  void updateLegend();
  // Places the pooled event markers of every event list of the trace in the visible window.
  void updateEventItems();
  // A marker dropped offset (dx, dy) scene units away from where it was pressed: checks the new
  // place and pushes one edit for the event and the values derived from it.
  void commitEventDrag(int slot, double dx, int dragType, double dy);
  // The event marker slot shows in list l, -1 when the slot is empty.
  int visibleEvent(int list, int slot) const;
  // Shades the segments of the document's segment map that overlap the window.
  void updateSegments();

  // Segment operations of the curve builder (points in data units; see the .cpp).
  void addXYSegment(QPainterPath& path, QPointF p1, QPointF p2, const QRectF& clip,
                    int visibleCount, QPainterPath& markers, double aspect, bool timeDomain,
                    int markerLimit);
  void addSampledSegment(QPainterPath& path, QPointF p1, QPointF p2, const QRectF& clip,
                         int visibleCount, QPainterPath& markers, double aspect, bool decimating,
                         bool filled, int markerLimit);
  void addCrossingSegment(QPainterPath& path, const QRectF& clip, QPointF p1, QPointF p2,
                          bool filled);
  void addSampleMarker(QPointF point, QPainterPath& markers, double aspect) const;

  // The tick label text of time v (s) in the given format (0 clock, 1 s, 2 min, 3 h).
  static QString timeLabel(double v, int format);

  QVornaGraphicsAxesSettings* settings = nullptr;
  QVornaGraphicsScales* scales = nullptr;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QGraphicsView* view = nullptr;
  QList<QPen*> eventPens;            // shared with the settings record
  QList<QPen*> deactivatedEventPens; // shared with the settings record

  // Label metrics and marker extents of the last updateScale.
  float pixelRect[4] = {0, 0, 0, 0};
  double labelMetric[4] = {0, 0, 0, 0};
  double markerExtent1 = 0.0;
  double markerExtent2 = 0.0;
  double unitsPerPixelX = 0.0; // horizontal scene units per pixel
  double unitsPerPixelY = 0.0; // vertical scene units per pixel over the vertical stretch
  double verticalStretch = 1.0;
  double aspectRatio = 1.0; // view width over view height, for marker shapes

  QGraphicsRectItem* backgroundItem = nullptr;
  QGraphicsTextItem* signalLabel = nullptr;
  QList<QGraphicsPathItem*> curveItems;
  QList<QGraphicsPathItem*> markerItems;
  QList<QGraphicsLineItem*> gridLines;
  QList<QGraphicsTextItem*> yTickLabels;
  QGraphicsTextItem* yLabel = nullptr;
  QList<QGraphicsTextItem*> legendLabels;
  QList<QGraphicsLineItem*> legendSwatches;
  QGraphicsRectItem* legendBox = nullptr;
  QList<QGraphicsLineItem*> yTicks;
  QList<QGraphicsTextItem*> xTickLabels;
  QGraphicsTextItem* xLabel = nullptr;
  QList<QGraphicsLineItem*> xTicks;
  QGraphicsLineItem* xAxisLine = nullptr;
  QGraphicsPolygonItem* xAxisArrow = nullptr;
  // Event markers: one pool of kEventPool per event list, and the indices of the events each
  // pool's slots show in the current window.
  static constexpr int kEventPool = 200;
  QList<QList<QVornaGraphicsEventItem*>> eventItems;
  std::vector<std::vector<int>> visibleEvents;
  // Segments: a pool of kSegmentPool shaded rectangles with their number and name labels, the
  // positions of the segments shown, and the segment list shown (empty: the map's first, which
  // is then written here).
  static constexpr int kSegmentPool = 1000;
  QList<QVornaGraphicsSegmentItem*> segmentItems;
  QList<QGraphicsTextItem*> segmentNumberLabels;
  QList<QGraphicsTextItem*> segmentNameLabels;
  std::vector<int> visibleSegments;
  std::string segmentListName;

  // Startle scoring of the current trial (qvornagraphicsaxes_startle.cpp): the nine lines of the
  // set in the order of QVornaGraphicsStartleWindowLine::Role and the response marker, made by
  // the first update that finds a trial table. The onset, onset threshold and second onset lines
  // are lent to the axes of the traces linked to this one; they stay this axes' to delete.
  void updateStartleItems();
  void moveStartleCompanions(QVornaGraphicsStartleWindowLine* line, double dx);
  void commitStartleWindowDrag(QVornaGraphicsStartleWindowLine* line, double dx);
  void commitStartleResponseDrag(QVornaGraphicsStartleResponseItem* marker, double dx, double dy,
                                 int sampleIndex);
  // Deletes the own lines wherever they are lent and gives borrowed ones back (destructor).
  void releaseStartleItems();
  std::array<QVornaGraphicsStartleWindowLine*, 9> startleLines{};
  QVornaGraphicsStartleResponseItem* startleResponseItem = nullptr;

  // Spline editing (qvornagraphicssplineitems.cpp): the stretch from splineFirstSample to the
  // sample after splineLastSample is drawn as a cubic with two draggable control points.
  // Control points in data units (s, amplitude); drag offsets, start, end and the placed control
  // points in scene units.
  void moveSplineControlPoint(QGraphicsItem* handle, double dx, double dy);
  bool splineEditing = false;
  int splineFirstSample = -1;
  int splineLastSample = -1;
  QPointF splineStartPoint;
  QPointF splineEndPoint;
  QPointF splineControlPoint1;
  QPointF splineControlPoint2;
  QPointF splineDragOffset1;
  QPointF splineDragOffset2;
  QPointF splineControlScene1;
  QPointF splineControlScene2;
  QBrush splineControlBrush{Qt::white};
  QPen splineHandlePen;
  QVornaGraphicsSplineControlPointItem* splineControlItem1 = nullptr;
  QVornaGraphicsSplineControlPointItem* splineControlItem2 = nullptr;
  QGraphicsPathItem* splinePathItem = nullptr;
  QGraphicsLineItem* splineHandleLine1 = nullptr;
  QGraphicsLineItem* splineHandleLine2 = nullptr;

private:
  QPointF signalLabelHome; // where updateSignalLabel put the name, before making room for the unit
  QTransform sceneToItem;  // scene to item coordinates, fixed for one curve update
  bool sceneShiftOnly = false; // sceneToItem only shifts
  bool signalAxes() const;
  bool hiddenByWeight() const;
  QPointF mapped(QPointF data, bool timeDomain) const;
  bool showElement(int hideFlag) const;
  void drawCurve(int curve, QPainterPath& path, QPainterPath& markers, double aspect);
  // Places the spline path, handles and handle lines for the n values y at rate (Hz); the curve
  // path continues from the spline's end point.
  void placeSpline(const double* y, int n, double rate, QPainterPath& path);
  void hideSplineItems();
};

} // namespace QVornaPlot
