// The graphics axes item: construction, hide flags, scale factors and the frame items around the
// data (background and frame, grid, ticks, tick labels, labels, x axis).
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicslineitem.h"
#include "views/qvornagraphicssplineitems.h"

#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "widgets/numberentry.h"

#include <QtCore/QTime>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QGraphicsLineItem>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsPolygonItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QGraphicsView>

#include <algorithm>
#include <cmath>

namespace QVornaPlot {

namespace {

// Line items are made as lines drawn in device pixels.
template <class Item> struct Made { using type = Item; };
template <> struct Made<QGraphicsLineItem> { using type = QVornaGraphicsLineItem; };

template <class Item> Item* child(QGraphicsItem* parent, qreal z) {
  auto* item = new typename Made<Item>::type(parent);
  item->setFlag(QGraphicsItem::ItemIsSelectable, false);
  item->setZValue(z);
  return item;
}

template <class Item>
void ensurePool(QList<Item*>& pool, int count, QGraphicsItem* parent, qreal z) {
  while (pool.size() < count)
    pool.append(child<Item>(parent, z));
}

template <class Item> void hideAll(const QList<Item*>& pool, int from = 0) {
  for (qsizetype i = from; i < pool.size(); ++i)
    pool[i]->hide();
}

template <class Item> void hideItem(Item* item) {
  if (item)
    item->hide();
}

// Edges count as inside, with room for the rounding of a tick placed exactly on one.
bool withinTickSlack(double v, double lo, double hi) {
  const double slack = 1e-9 * std::max(1.0, std::fabs(hi - lo));
  return v >= lo - slack && v <= hi + slack;
}

constexpr int kTickPool = 20;
constexpr int kGridPool = 40;

// Label setters that leave what is already so alone: each set lays the text out again, and
// every step through time sets every label, most of them to what they show already.
constexpr int kLabelHtmlKey = 0x6c68; // item data: the markup the label was last given

void setLabelFont(QGraphicsTextItem* label, const QFont& font) {
  if (label->font() != font)
    label->setFont(font);
}

void setLabelText(QGraphicsTextItem* label, const QString& text) {
  if (label->toPlainText() != text)
    label->setPlainText(text);
}

void setLabelHtml(QGraphicsTextItem* label, const QString& html) {
  if (label->data(kLabelHtmlKey).toString() == html)
    return;
  label->setHtml(html);
  label->setData(kLabelHtmlKey, html);
}

// One line: the text never wraps.
void setLabelUnwrapped(QGraphicsTextItem* label) {
  if (label->textWidth() != -1)
    label->setTextWidth(-1);
}

} // namespace

QString fittedSignalName(const QString& name, const QString& around, const QFont& font,
                         double margin, double length) {
  if (!(length > 0.0) || !std::isfinite(length))
    return name;
  const QFontMetricsF metrics(font);
  const double room =
      length / kSmallestLabelScale - 2.0 * margin - metrics.horizontalAdvance(around);
  return metrics.elidedText(name, Qt::ElideRight, std::max(room, 0.0));
}

QRectF drawnTextRect(const QGraphicsTextItem* item) {
  const double m = item->document()->documentMargin();
  return item->boundingRect().adjusted(m, m, -m, -m);
}

QVornaGraphicsAxes::QVornaGraphicsAxes(QVornaGraphicsAxesSettings* record, QGraphicsItem* parent,
                                       QGraphicsScene* /*scene*/, QVornaMainWindow::QVornaDoc* doc,
                                       QGraphicsView* owner)
    : QGraphicsRectItem(parent), settings(record), scales(record ? record->scales : nullptr),
      document(doc), view(owner) {
  if (settings) {
    eventPens = settings->eventPens;
    deactivatedEventPens = settings->deactivatedEventPens;
  }
  splineControlItem1 = child<QVornaGraphicsSplineControlPointItem>(this, 30);
  splineControlItem2 = child<QVornaGraphicsSplineControlPointItem>(this, 30);
  for (QVornaGraphicsSplineControlPointItem* handle : {splineControlItem1, splineControlItem2}) {
    handle->setBrush(splineControlBrush);
    handle->hide();
  }
  splinePathItem = child<QGraphicsPathItem>(this, 20);
  splineHandleLine1 = child<QGraphicsLineItem>(this, 25);
  splineHandleLine2 = child<QGraphicsLineItem>(this, 25);
  splinePathItem->hide();
  splineHandleLine1->hide();
  splineHandleLine2->hide();
}

// The children are child items: the base destructor deletes them and removes them from the scene.
// Startle lines lent between axes are settled first.
QVornaGraphicsAxes::~QVornaGraphicsAxes() { releaseStartleItems(); }

QRectF QVornaGraphicsAxes::boundingRect() const { return settings ? settings->axesRect : QRectF(); }

void QVornaGraphicsAxes::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                               QWidget* widget) {
  QGraphicsRectItem::paint(painter, option, widget);
}

void QVornaGraphicsAxes::setHideGrid(const int& v) { settings->hideGrid = v; }
void QVornaGraphicsAxes::setHideBackground(const int& v) { settings->hideBackground = v; }
void QVornaGraphicsAxes::setHideFrame(const int& v) { settings->hideFrame = v; }
void QVornaGraphicsAxes::setHideXAxis(const int& v) { settings->hideXAxis = v; }
void QVornaGraphicsAxes::setHideYAxis(const int& v) { settings->hideYAxis = v; }
void QVornaGraphicsAxes::setHideXTicks(const int& v) { settings->hideXTicks = v; }
void QVornaGraphicsAxes::setHideYTicks(const int& v) { settings->hideYTicks = v; }
void QVornaGraphicsAxes::setHideXTickLabels(const int& v) { settings->hideXTickLabels = v; }
void QVornaGraphicsAxes::setHideYTickLabels(const int& v) { settings->hideYTickLabels = v; }
void QVornaGraphicsAxes::setHideXLabel(const int& v) { settings->hideXLabel = v; }
void QVornaGraphicsAxes::setHideYLabel(const int& v) { settings->hideYLabel = v; }
void QVornaGraphicsAxes::setHideCurves(const int& v) { settings->hideCurves = v; }
void QVornaGraphicsAxes::setHideSignalLabel(const int& v) { settings->hideSignalLabel = v; }
void QVornaGraphicsAxes::setHideMarkers(const int& v) { settings->hideMarkers = v; }
void QVornaGraphicsAxes::setHideEvents(const int& v) { settings->hideEvents = v; }
void QVornaGraphicsAxes::setHideSegments(const int& v) { settings->hideSegments = v; }

void QVornaGraphicsAxes::setTimeDomain(const int& v) {
  settings->timeDomain = v;
  const int k = settings->signalIndex;
  if (!scales || k < 0 || k >= scales->freqMin.size())
    return;
  scales->freqMin[k] = 0.0;
  scales->freqMax[k] = 0.0;
  GraphicsSignalSource src;
  if (v == 0 && settings->source(src) && src.spectrumX && !src.spectrumX->is_empty()) {
    scales->freqMin[k] = src.spectrumX->front();
    scales->freqMax[k] = src.spectrumX->back();
  }
}

void QVornaGraphicsAxes::updateAll() {
  updateScale();
  updateBackgroundAndFrame();
  updateGrid();
  updateYTicks();
  updateYTickLabels();
  updateYLabel();
  updateXAxis();
  updateXTicks();
  updateXTickLabels();
  updateXLabel();
  updateSignalLabel();
  updateCurves();
  updateLegend();
  updateEventItems();
  updateSegments();
  updateStartleItems();
}

void QVornaGraphicsAxes::updateYScale() {
  updateScale();
  updateGrid();
  updateYTicks();
  updateYTickLabels();
  updateYLabel();
  updateCurves();
  // Markers centred on the signal stand in amplitude units too.
  updateEventItems();
}

bool QVornaGraphicsAxes::signalAxes() const { return settings && settings->signalIndex >= 0; }

bool QVornaGraphicsAxes::hiddenByWeight() const {
  return signalAxes() && settings->heightWeight < 1;
}

bool QVornaGraphicsAxes::showElement(int hideFlag) const { return !hideFlag && !hiddenByWeight(); }

void QVornaGraphicsAxes::updateScale() {
  if (!settings || !scales || hiddenByWeight())
    return;
  const QRectF& px = settings->axesPixelRect;
  pixelRect[0] = float(px.x());
  pixelRect[1] = float(px.y());
  pixelRect[2] = float(px.width());
  pixelRect[3] = float(px.height());
  const QRectF& plot = settings->plotRect;
  const int k = settings->signalIndex;
  const bool spectrum = signalAxes() && settings->timeDomain == 0 && k < scales->freqMin.size();
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  if (!spectrum) {
    scales->timeSpan = scales->tMax - scales->tMin;
    scales->timePerUnit = scales->timeSpan / plot.width();
    scales->xTickLength = int(5.0 * sy);
  } else {
    scales->freqSpan[k] = scales->freqMax[k] - scales->freqMin[k];
    scales->freqPerUnit[k] = scales->freqSpan[k] / plot.width();
    scales->freqTickLength[k] = int(5.0 * sy);
  }
  settings->amplitudeSpan = settings->yMax - settings->yMin;
  settings->amplitudePerUnit = settings->amplitudeSpan / plot.height();
  settings->yTickLength = float(5.0 * sx);
  if (signalAxes()) {
    markerExtent1 = 8.0 * sx;
    markerExtent2 = 8.0 * sy;
  } else {
    markerExtent1 = 8.0 * sy / verticalStretch;
    markerExtent2 = 8.0 * sx;
  }
  const double w = px.width();
  const double h = px.height();
  labelMetric[0] = std::min(20.0, w / 15.0);
  labelMetric[1] = std::min(15.0, h / 15.0);
  labelMetric[2] = std::min(30.0, h / 12.0);
  labelMetric[3] = std::min(120.0, w / 5.0);
}

void QVornaGraphicsAxes::updateBackgroundAndFrame() {
  if (!signalAxes())
    return;
  if (hiddenByWeight() || (settings->hideBackground && settings->hideFrame)) {
    hideItem(backgroundItem);
    return;
  }
  if (!backgroundItem)
    backgroundItem = child<QGraphicsRectItem>(this, 0.5);
  backgroundItem->setRect(settings->plotRect);
  backgroundItem->setBrush(settings->hideBackground ? QBrush(Qt::NoBrush)
                                                    : settings->backgroundBrush);
  backgroundItem->setPen(settings->hideFrame ? QPen(Qt::NoPen) : settings->framePen);
  backgroundItem->show();
}

void QVornaGraphicsAxes::updateGrid() {
  if (!signalAxes())
    return;
  if (!showElement(settings->hideGrid)) {
    hideAll(gridLines);
    return;
  }
  ensurePool(gridLines, kGridPool, this, 1.5);
  const QRectF& plot = settings->plotRect;
  const QVornaGraphicsAxesSettings& s = *settings;
  int i = 0;
  for (; i <= s.yTickCount && i < kTickPool; ++i) {
    const double y = plot.bottom() + (s.yTickOffset - i * s.yTickStep) / s.amplitudePerUnit;
    QGraphicsLineItem* line = gridLines[i];
    line->setPen(s.gridPen);
    line->setLine(plot.x() + s.yTickLength, y, plot.right(), y);
    line->setVisible(withinTickSlack(y, plot.y(), plot.bottom()));
  }
  for (; i < kTickPool; ++i)
    gridLines[i]->hide();
  const int k = s.signalIndex;
  const bool spectrum = s.timeDomain == 0 && k < scales->freqMin.size();
  const int n = spectrum ? scales->freqTickCount[k] : scales->timeTickCount;
  int j = 0;
  for (; j <= n && j < kTickPool; ++j) {
    const double x =
        spectrum
            ? plot.x() +
                  (j * scales->freqTickStep[k] - scales->freqTickOffset[k]) / scales->freqPerUnit[k]
            : plot.x() + (j * scales->timeTickStep - scales->timeTickOffset) / scales->timePerUnit;
    QGraphicsLineItem* line = gridLines[kTickPool + j];
    line->setPen(s.gridPen);
    line->setLine(x, plot.y(), x, plot.bottom());
    line->setVisible(withinTickSlack(x, plot.x(), plot.right()));
  }
  for (; j < kTickPool; ++j)
    gridLines[kTickPool + j]->hide();
}

void QVornaGraphicsAxes::updateYTicks() {
  if (!signalAxes())
    return;
  if (!showElement(settings->hideYTicks)) {
    hideAll(yTicks);
    return;
  }
  ensurePool(yTicks, kTickPool, this, 2.2);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  int i = 0;
  for (; i <= s.yTickCount && i < kTickPool; ++i) {
    const double y = plot.bottom() + (s.yTickOffset - i * s.yTickStep) / s.amplitudePerUnit;
    yTicks[i]->setPen(s.framePen);
    yTicks[i]->setLine(plot.x() + s.yTickLength, y, plot.x() - 5.0, y);
    yTicks[i]->setVisible(withinTickSlack(y, plot.y(), plot.bottom()));
  }
  hideAll(yTicks, i);
}

void QVornaGraphicsAxes::updateYTickLabels() {
  if (!signalAxes())
    return;
  if (!showElement(settings->hideYTickLabels)) {
    hideAll(yTickLabels);
    return;
  }
  ensurePool(yTickLabels, kTickPool, this, 2.2);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const QRectF& axes = s.axesRect;
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  // Ticks closer than a label's line label every k-th of them only, so no label covers the next;
  // a label shows only where its text lies wholly inside the axes.
  const double lineHeight = 0.5 * sy * QFontMetricsF(s.tickLabelFont).height();
  const double spacing = s.amplitudePerUnit > 0.0 ? s.yTickStep / s.amplitudePerUnit : 0.0;
  const int every = spacing > 0.0 ? std::max(1, int(std::ceil(1.2 * lineHeight / spacing))) : 1;
  int i = 0;
  for (; i <= s.yTickCount && i < kTickPool; ++i) {
    const double yc =
        axes.y() + axes.height() + (s.yTickOffset - i * s.yTickStep) / s.amplitudePerUnit;
    QGraphicsTextItem* label = yTickLabels[i];
    const double value = s.yFirstTick + s.yTickRange * i / s.yTickCount;
    // The font first: the size measured below is the size drawn, and the text never wraps.
    setLabelFont(label, s.tickLabelFont);
    setLabelText(label, QVornaWidgets::shownNumber(value, 2, 'f'));
    setLabelUnwrapped(label);
    // The text's own size: a transform does not change it.
    const QRectF b = label->boundingRect();
    label->setTransform(QTransform::fromScale(0.5 * sx, 0.5 * sy));
    label->setPos(plot.x() - 0.5 * sx * b.width() - s.yTickLength,
                  yc - 0.5 * sy * b.height() / 1.5);
    const QRectF text = label->mapRectToParent(drawnTextRect(label));
    label->setVisible(i % every == 0 && withinTickSlack(yc, axes.y(), axes.y() + axes.height()) &&
                      text.top() >= axes.top() && text.bottom() <= axes.bottom());
  }
  hideAll(yTickLabels, i);
}

namespace {

// A label turned upright beside the axes: its unscaled bounds and its length along the edge.
struct UprightLabel {
  QRectF bounds;
  double length = 0.0;
};

// Turns label upright at the scale (scaleX, scaleY), shrunk to height when its length along the
// edge (lengthScale times its text width) would be longer.
UprightLabel setUpright(QGraphicsTextItem* label, double scaleX, double scaleY, double lengthScale,
                        double height) {
  label->setRotation(-90);
  UprightLabel up{label->boundingRect(), 0.0};
  up.length = lengthScale * up.bounds.width();
  QTransform t = QTransform::fromScale(scaleX, scaleY);
  if (up.length > height && up.length > 0.0) {
    const double f = height / up.length;
    t = QTransform::fromScale(f, f) * t;
    up.length = height;
  }
  // Set once: an item whose transform is set to what it is already is left as it is.
  label->setTransform(t);
  return up;
}

} // namespace

void QVornaGraphicsAxes::updateYLabel() {
  if (!signalAxes())
    return;
  if (!showElement(settings->hideYLabel)) {
    hideItem(yLabel);
    return;
  }
  if (!yLabel)
    yLabel = child<QGraphicsTextItem>(this, 1);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& axes = s.axesRect;
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  setLabelHtml(yLabel, QStringLiteral("<body style=\"color:#444444\">") +
                           s.yLabelText.toHtmlEscaped() + QStringLiteral("</body>"));
  setLabelFont(yLabel, s.tickLabelFont);
  // One line: a long text is shrunk to the axes' height below, never broken.
  setLabelUnwrapped(yLabel);
  const UprightLabel up = setUpright(yLabel, 0.5 * sx, 0.5 * sy, 0.5 * sy, axes.height());
  double x = axes.x() + 0.25 * sx * up.bounds.height();
  const bool named = signalLabel && signalLabel->isVisible();
  // Now that the label carries the unit, it stands beside the signal label, not over it.
  if (named) {
    signalLabel->setPos(signalLabelHome);
    x = std::max(x, signalLabel->mapRectToParent(drawnTextRect(signalLabel)).right() + 2.0 * sx);
  }
  yLabel->setPos(x, axes.y() + axes.height() - (axes.height() - up.length) / 2.0);
  // Its text starts where its box does, less the box's margin; and it ends left of the tick
  // labels. Where the column is too narrow, name and unit move left into the margin beside the
  // axes as far as the view's edge; where even that is too little, the unit is left out.
  yLabel->moveBy(x - yLabel->mapRectToParent(drawnTextRect(yLabel)).left(), 0.0);
  double right = s.plotRect.x() - s.yTickLength;
  for (const QGraphicsTextItem* tick : yTickLabels)
    if (tick->isVisible())
      right = std::min(right, tick->mapRectToParent(drawnTextRect(tick)).left());
  double overlap = yLabel->mapRectToParent(drawnTextRect(yLabel)).right() - (right - sx);
  if (overlap > 0.0 && named) {
    const double edge = view ? mapFromScene(view->mapToScene(QPoint(0, 0))).x() + sx : axes.x();
    const double room = signalLabel->mapRectToParent(drawnTextRect(signalLabel)).left() - edge;
    const double shift = std::min(overlap, std::max(0.0, room));
    signalLabel->moveBy(-shift, 0.0);
    yLabel->moveBy(-shift, 0.0);
    overlap -= shift;
  }
  yLabel->setVisible(overlap <= 0.0);
}

void QVornaGraphicsAxes::updateXAxis() {
  if (!settings || !scales)
    return;
  if (!xAxisLine) {
    xAxisLine = child<QGraphicsLineItem>(this, 1);
    xAxisLine->hide();
    xAxisArrow = child<QGraphicsPolygonItem>(this, 1);
    xAxisArrow->hide();
  }
  if (!showElement(settings->hideXAxis)) {
    xAxisLine->hide();
    xAxisArrow->hide();
    return;
  }
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const bool spectrum = signalAxes() && s.timeDomain == 0;
  const double y0 = spectrum ? plot.bottom() + s.yMin / s.amplitudePerUnit : plot.bottom();
  const double e1 = markerExtent1;
  const double e2 = markerExtent2;
  if (scales->tMax > 0.0 || scales->tMin < 0.0) {
    QPolygonF head;
    if (scales->tMax > 0.0)
      head << QPointF(plot.right() + 0.5 * e2, y0) << QPointF(plot.right(), y0 + 0.5 * e1)
           << QPointF(plot.right(), y0 - 0.5 * e1);
    else
      head << QPointF(plot.x() - 0.5 * e2, y0) << QPointF(plot.x(), y0 - 0.5 * e1)
           << QPointF(plot.x(), y0 + 0.5 * e1);
    xAxisArrow->setPolygon(head);
    xAxisArrow->setBrush(QBrush(s.xAxisArrowColor));
    xAxisArrow->setPen(Qt::NoPen);
    xAxisArrow->show();
  }
  xAxisLine->setPen(s.xAxisPen);
  xAxisLine->setLine(plot.x(), y0, plot.right(), y0);
  xAxisLine->show();
}

void QVornaGraphicsAxes::updateXTicks() {
  if (!settings || !scales)
    return;
  if (!showElement(settings->hideXTicks)) {
    hideAll(xTicks);
    return;
  }
  ensurePool(xTicks, kTickPool, this, 2.2);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const int k = s.signalIndex;
  const bool spectrum = signalAxes() && s.timeDomain == 0 && k < scales->freqMin.size();
  const int n = spectrum ? scales->freqTickCount[k] : scales->timeTickCount;
  const double zeroY = plot.bottom() + s.yMin / s.amplitudePerUnit;
  int i = 0;
  for (; i <= n && i < kTickPool; ++i) {
    double x = 0.0;
    QLineF line;
    if (spectrum) {
      x = plot.x() +
          (i * scales->freqTickStep[k] - scales->freqTickOffset[k]) / scales->freqPerUnit[k];
      line = QLineF(x, zeroY + scales->freqTickLength[k], x, zeroY - 3.0);
    } else {
      x = plot.x() + (i * scales->timeTickStep - scales->timeTickOffset) / scales->timePerUnit;
      line = QLineF(x, plot.bottom() + scales->xTickLength, x, plot.bottom() - 3.0);
    }
    xTicks[i]->setPen(s.framePen);
    xTicks[i]->setLine(line);
    xTicks[i]->setVisible(withinTickSlack(x, plot.x(), plot.right()));
  }
  hideAll(xTicks, i);
}

QString QVornaGraphicsAxes::timeLabel(double v, int format) {
  switch (format) {
  case 0: {
    // Clock time of the magnitude; a time before the start carries a minus sign instead of
    // wrapping round the day.
    // Whole milliseconds are truncated, but a tick time summed in floating point (1.2 held as
    // 1.19999...) keeps its millisecond: a nanosecond of slack absorbs the representation error.
    const double magnitude = std::fabs(v);
    const auto total = static_cast<long long>(std::floor(magnitude * 1000.0 + 1e-6));
    const long long s = total / 1000;
    const auto ms = static_cast<int>(total % 1000);
    const QTime t = QTime(0, 0).addSecs(int(s % 86400)).addMSecs(ms);
    // The seconds and milliseconds with the locale's decimal separator, as the other numbers.
    const QString seconds =
        QVornaWidgets::shownNumber(static_cast<double>(total % 60000) / 1000.0, 3, 'f')
            .rightJustified(6, u'0');
    QString text;
    if (s <= 59)
      text = seconds;
    else if (s <= 3599)
      text = t.toString(QStringLiteral("mm:")) + seconds;
    else
      text = t.toString(QStringLiteral("hh:mm:")) + seconds;
    return v < 0.0 && (s > 0 || ms > 0) ? QLatin1Char('-') + text : text;
  }
  case 1:
    return QVornaWidgets::shownNumber(v, 3, 'f');
  case 2:
    return QVornaWidgets::shownNumber(v / 60.0, 3, 'f');
  case 3:
    return QVornaWidgets::shownNumber(v / 60.0 / 60.0, 3, 'f');
  default:
    return QString();
  }
}

void QVornaGraphicsAxes::updateXTickLabels() {
  if (!settings || !scales)
    return;
  if (!showElement(settings->hideXTickLabels)) {
    hideAll(xTickLabels);
    return;
  }
  ensurePool(xTickLabels, kTickPool, this, 2.2);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  const int k = s.signalIndex;
  const bool spectrum = signalAxes() && s.timeDomain == 0 && k < scales->freqMin.size();
  const int n = spectrum ? scales->freqTickCount[k] : scales->timeTickCount;
  const double zeroY = plot.bottom() + s.yMin / s.amplitudePerUnit;
  int i = 0;
  for (; i <= n && i < kTickPool; ++i) {
    QGraphicsTextItem* label = xTickLabels[i];
    double x = 0.0;
    double y = 0.0;
    if (spectrum) {
      x = plot.x() +
          (i * scales->freqTickStep[k] - scales->freqTickOffset[k]) / scales->freqPerUnit[k];
      y = zeroY + scales->freqTickLength[k];
      setLabelText(label,
                   QVornaWidgets::shownNumber(scales->freqMin[k] - scales->freqTickOffset[k] +
                                                  i * scales->freqTickStep[k],
                                              2, 'f'));
    } else {
      x = plot.x() + (i * scales->timeTickStep - scales->timeTickOffset) / scales->timePerUnit;
      y = plot.bottom() + scales->xTickLength;
      const double v = scales->tMin - scales->timeTickOffset + i * scales->timeTickStep;
      setLabelText(label, timeLabel(v, scales->timeFormat));
    }
    setLabelFont(label, s.tickLabelFont);
    setLabelUnwrapped(label);
    const QRectF b = label->boundingRect();
    label->setPos(x - 0.25 * sx * b.width(), y);
    label->setTransform(QTransform::fromScale(0.5 * sx, 0.5 * sy));
    label->setVisible(withinTickSlack(x, plot.x(), plot.right()));
  }
  hideAll(xTickLabels, i);
}

void QVornaGraphicsAxes::updateXLabel() {
  if (!settings || !showElement(settings->hideXLabel) || xLabel)
    return;
  xLabel = new QGraphicsTextItem(this);
  xLabel->setFlag(QGraphicsItem::ItemIsSelectable, false);
}

void QVornaGraphicsAxes::updateSignalLabel() {
  if (!signalAxes())
    return;
  if (!showElement(settings->hideSignalLabel)) {
    hideItem(signalLabel);
    return;
  }
  if (!signalLabel)
    signalLabel = child<QGraphicsTextItem>(this, 1);
  const QVornaGraphicsAxesSettings& s = *settings;
  GraphicsSignalSource src;
  QString name = s.source(src) ? src.name : QString();
  // A results panel is titled by its value, unit and plots value; its legend names the curves.
  // Without a title it names every curve it holds (it draws the other lines of its plot too).
  const bool results = s.dataOwner != 0 || s.analysisType == QVorna::VIEWRESULTS;
  if (results && !src.title.isEmpty()) {
    name = src.title;
  } else if (results && src.overlays && !src.overlays->empty()) {
    QStringList names{name};
    for (const int overlay : *src.overlays) {
      GraphicsSignalSource other;
      if (s.sourceAt(overlay, other))
        names << other.name;
    }
    name = names.join(QStringLiteral(", "));
  }
  const QString before = s.timeDomain == 1 ? QString() : QStringLiteral("fft( ");
  const QString after = s.timeDomain == 1 ? QString() : QStringLiteral(" )");
  const QRectF& axes = s.axesRect;
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  const QString shown =
      fittedSignalName(name, before + after, s.signalLabelFont,
                       signalLabel->document()->documentMargin(), axes.height() / (0.5 * sy));
  const QString tip = shown == name ? QString() : before + name + after;
  if (signalLabel->toolTip() != tip)
    signalLabel->setToolTip(tip);
  const QString body = QStringLiteral("<body style=\"color:#444444\">");
  setLabelHtml(signalLabel,
               body + (before + shown + after).toHtmlEscaped() + QStringLiteral("</body>"));
  setLabelFont(signalLabel, s.signalLabelFont);
  setLabelUnwrapped(signalLabel);
  const UprightLabel up = setUpright(signalLabel, 0.5 * sx, 0.5 * sy, 0.5 * sy, axes.height());
  signalLabel->setPos(axes.x() + 0.125 * sy * up.bounds.height(),
                      axes.y() + axes.height() - (axes.height() - up.length) / 2.0);
  signalLabelHome = signalLabel->pos();
  signalLabel->show();
  if (yLabel && yLabel->isVisible())
    updateYLabel();
}

void QVornaGraphicsAxes::updateLegend() {
  // Results panels only: one entry per curve that has a name, in the curve's pen, at the top
  // right of the plot, so every line can be told by its colour in any panel.
  struct Entry {
    QString name;
    QPen pen;
  };
  std::vector<Entry> entries;
  const bool results =
      settings && (settings->dataOwner != 0 || settings->analysisType == QVorna::VIEWRESULTS);
  GraphicsSignalSource main;
  if (results && signalAxes() && showElement(settings->hideCurves) && settings->source(main)) {
    entries.push_back({main.legend, settings->curvePen});
    if (main.overlays)
      for (const int overlay : *main.overlays) {
        GraphicsSignalSource other;
        const QVornaGraphicsAxesSettings* pen =
            document ? document->graphicsAxesSettings.value(overlay, nullptr) : nullptr;
        if (settings->sourceAt(overlay, other))
          entries.push_back({other.legend, pen ? pen->curvePen : settings->curvePen});
      }
    std::erase_if(entries, [](const Entry& e) { return e.name.isEmpty(); });
  }
  const int n = int(entries.size());
  ensurePool(legendLabels, n, this, 25);
  ensurePool(legendSwatches, n, this, 25);
  hideAll(legendLabels, n);
  hideAll(legendSwatches, n);
  if (!legendBox) {
    // A white box under the entries: a curve running through the corner does not cross a name.
    legendBox = child<QGraphicsRectItem>(this, 24);
    legendBox->setBrush(QBrush(Qt::white));
    legendBox->setPen(QPen(QBrush(QColor(200, 200, 200)), 0));
  }
  legendBox->hide();
  if (n == 0)
    return;
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const double sx = unitsPerPixelX;
  const double sy = unitsPerPixelY;
  double y = plot.top() + 2.0 * sy;
  QRectF box;
  for (int i = 0; i < n; ++i) {
    QGraphicsTextItem* label = legendLabels[i];
    setLabelFont(label, s.tickLabelFont);
    setLabelHtml(label, QStringLiteral("<body style=\"color:#444444\">") +
                            entries[size_t(i)].name.toHtmlEscaped() + QStringLiteral("</body>"));
    setLabelUnwrapped(label);
    label->setTransform(QTransform::fromScale(0.5 * sx, 0.5 * sy));
    const QRectF b = label->boundingRect();
    const double height = 0.5 * sy * b.height();
    const double x = plot.right() - 0.5 * sx * b.width() - 4.0 * sx;
    label->setPos(x, y);
    // The swatch: a stretch of the curve's line left of the name, three pixels thick.
    QPen pen = entries[size_t(i)].pen;
    pen.setCosmetic(true);
    pen.setWidthF(3.0);
    pen.setCapStyle(Qt::FlatCap);
    QGraphicsLineItem* swatch = legendSwatches[i];
    swatch->setPen(pen);
    const double mid = y + 0.5 * height;
    swatch->setLine(x - 24.0 * sx, mid, x - 2.0 * sx, mid);
    // An entry that does not fit the plot's height is left out rather than drawn over the frame.
    const bool fits = y + height <= plot.bottom();
    label->setVisible(fits);
    swatch->setVisible(fits);
    if (fits)
      box |= QRectF(QPointF(x - 26.0 * sx, y), QPointF(plot.right() - 2.0 * sx, y + height));
    y += height;
  }
  if (!box.isEmpty()) {
    legendBox->setRect(box);
    legendBox->show();
  }
}

} // namespace QVornaPlot
