// The painting pieces of an EEG view panel other than its data: areas, frame, marker lines,
// arrow heads, grid, tick marks, tick labels and panel texts. Geometry pieces draw in canvas
// units with y up; the text pieces run after the repaint has turned y down (and usually scaled
// the painter by the value behind textScale), so they negate y and divide by that scale.
#include "views/qvornaeegviewaxes.h"

#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "plot/devicepictures.h"
#include "views/eeglabellayouts.h"

#include "core/vornastring.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "data/intervals.h"
#include "formats/drimsheader.h"
#include "formats/waveletheader.h"
#include "widgets/numberentry.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace QVornaMainWindow {

namespace {

using Axes = QVornaEEGViewAxes;

// Tick sets of more than this many steps are refused: they come from a broken range.
constexpr int kMaxTickCount = 100;
// Arrow heads, canvas units.
constexpr double kArrowLength = 8.0;
constexpr double kArrowHalfWidth = 3.0;

bool finite(double v) { return std::isfinite(v); }

bool hasArea(const Axes& a) { return a.plotRect.width() > 0.0 && a.plotRect.height() > 0.0; }

// Painter, bound, not hidden by grouping, and a panel with an area.
bool standardGuard(const Axes& a, const QPainter* painter) {
  return painter && a.configured && !a.hiddenByGrouping && hasArea(a);
}

bool actionChecked(const Axes& a, const char* key) {
  return a.mainWindow && a.mainWindow->isActionChecked(QLatin1String(key));
}

const vornaData::vornaDataSet* firstDataSet(const Axes& a) {
  if (!a.dataSets || a.dataSets->isEmpty())
    return nullptr;
  return a.dataSets->first();
}

const vornaData::vornaDataTrace* firstTrace(const Axes& a) {
  const vornaData::vornaDataSet* ds = firstDataSet(a);
  if (!ds || ds->dataTraces.empty())
    return nullptr;
  return ds->dataTraces.front();
}

// Sampling rate of the first trace of the first displayed data set, Hz (0 when there is none).
float traceRate(const Axes& a) {
  const vornaData::vornaDataTrace* t = firstTrace(a);
  return t ? static_cast<float>(t->SampleRate) : 0.0f;
}

// Sampling rate of the first displayed data set's wavelet header, Hz (0 when there is none).
float waveletRate(const Axes& a) {
  const vornaData::vornaDataSet* ds = firstDataSet(a);
  return (ds && ds->waveletHeader) ? ds->waveletHeader->SampRate : 0.0f;
}

bool usableRate(float sr) { return std::isfinite(sr) && sr > 0.0f; }

// x of time tick i, f in samples per ms: the tick's time (first tick + i steps) less the time of
// the first shown point, which stands on the left edge. Without that time, the record's offset.
double xTick(const Axes& a, int i, double f) {
  const double fromLeft = a.xTickLower && a.xTickFirstValue
                              ? *a.xTickFirstValue + i * *a.xTickStep - *a.xTickLower
                              : i * *a.xTickStep - *a.xTickOffset;
  return a.plotRect.left() + fromLeft * f * static_cast<double>(a.xScale);
}

// y of value tick i, from the bottom edge or (mirrored) from the top edge.
double yTick(const Axes& a, int i, double scale, bool fromTop) {
  const double d = (i * *a.yTickStep - *a.yTickOffset) * scale;
  return fromTop ? a.plotRect.bottom() - d : a.plotRect.top() + d;
}

bool polarityOn(const Axes& a) { return a.polarity && *a.polarity; }

// The zero line in canvas units (mirrored from the top edge while the polarity switch is on).
double zeroLineY(const Axes& a) {
  const double s = static_cast<double>(*a.amplitudeMin) * a.yScale;
  return polarityOn(a) ? a.plotRect.bottom() + s : a.plotRect.top() - s;
}

void drawArrow(QPainter* painter, QPointF tip, QPointF base1, QPointF base2) {
  const QPointF points[3] = {tip, base1, base2};
  painter->drawPolygon(points, 3, Qt::OddEvenFill);
}

} // namespace

// QRectF's top() is the smaller y: with y up that is the panel's lower edge (B) and bottom() its
// upper edge (T). The pieces below name them that way.

bool QVornaEEGViewAxes::backgroundBrushOf(QBrush& brush) const {
  if (!configured || !hasArea(*this))
    return false;
  if (inGroup && actionChecked(*this, "2dChannelGroups")) {
    // The panel takes its channel group's colour.
    if (!channelGrouper || !channelGrouper->groupBrushes || channelGrouper->groupBrushes->isEmpty())
      return false;
    const QList<QBrush>& groups = *channelGrouper->groupBrushes;
    if (groupIndex < 0 || groupIndex >= groups.size())
      return false;
    brush = QBrush(groups.at(groupIndex).color(), Qt::SolidPattern);
    return true;
  }
  if (!backgroundBrush)
    return false;
  brush = *backgroundBrush;
  return true;
}

void QVornaEEGViewAxes::paintBackground(QPainter* painter) {
  QBrush brush;
  if (!painter || !backgroundBrushOf(brush))
    return;
  painter->setBrush(brush);
  painter->setPen(Qt::NoPen);
  painter->drawRect(plotRect);
}

QVornaEEGViewBackgrounds::QVornaEEGViewBackgrounds(QPainter* p)
    : painter(p), merging(p && p->opacity() == 1.0 && !p->testRenderHint(QPainter::Antialiasing) &&
                          (p->compositionMode() == QPainter::CompositionMode_SourceOver ||
                           p->compositionMode() == QPainter::CompositionMode_Source)) {}

QVornaEEGViewBackgrounds::~QVornaEEGViewBackgrounds() { flush(); }

void QVornaEEGViewBackgrounds::add(QVornaEEGViewAxes& axes) {
  if (!painter)
    return;
  QBrush next;
  if (!axes.backgroundBrushOf(next))
    return;
  const QRectF& r = axes.plotRect;
  // An aliased fill covers the pixels whose centres lie inside, so two rectangles of the same
  // columns whose rows overlap cover the rows of their union; a brush that lets the pixels
  // below through would blend the overlap twice.
  const bool opaque = next.style() == Qt::SolidPattern && next.color().alpha() == 255;
  if (held && merging && opaque && next == brush && r.left() == area.left() &&
      r.width() == area.width() && r.top() < area.bottom() && area.top() < r.bottom()) {
    area = area.united(r);
    return;
  }
  flush();
  if (!merging || !opaque) {
    axes.paintBackground(painter);
    return;
  }
  brush = next;
  area = r;
  held = true;
}

void QVornaEEGViewBackgrounds::flush() {
  if (!held)
    return;
  held = false;
  painter->setBrush(brush);
  painter->setPen(Qt::NoPen);
  painter->drawRect(area);
}

void QVornaEEGViewAxes::paintBaselineArea(QPainter* painter) {
  if (!painter || !configured || hiddenByGrouping)
    return;
  if (!baselineStart || !baselineEnd || !baselineBrush || *baselineEnd < *baselineStart)
    return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(*baselineBrush);
  painter->drawRect(baselineRect);
}

void QVornaEEGViewAxes::paintIntervals(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (!baselineStart || !baselineEnd || *baselineEnd < *baselineStart)
    return;
  if (!visibleIntervals || visibleIntervals->empty() || intervalRects.isEmpty())
    return;
  if (!intervalManager || !intervalManager->IntervalColorVec)
    return;
  const QList<QBrush>& brushes = *intervalManager->IntervalColorVec;
  const qsizetype n = std::min(
      {brushes.size(), intervalRects.size(), static_cast<qsizetype>(visibleIntervals->size())});
  painter->setPen(Qt::NoPen);
  for (qsizetype i = 0; i < n; ++i) {
    painter->setBrush(brushes.at(i));
    painter->drawRect(intervalRects.at(i));
  }
}

void QVornaEEGViewAxes::paintFrame(QPainter* painter) {
  if (!standardGuard(*this, painter) || !framePen)
    return;
  painter->setPen(*framePen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(plotRect);
}

void QVornaEEGViewAxes::paintHighlightFrame(QPainter* painter) {
  if (!painter || !configured || hiddenByGrouping || !(highlighted || current) || !highlightPen)
    return;
  if (outerRect.width() <= 0.0 || outerRect.height() <= 0.0)
    return;
  painter->setPen(*highlightPen);
  painter->setBrush(Qt::NoBrush);
  // The current sensor's frame keeps to the data area: the panel's name may stand on the
  // outer edge, and a line through it would cross it out.
  painter->drawRect(highlighted ? outerRect : plotRect);
}

void QVornaEEGViewAxes::paintTrialSeparators(QPainter* painter) {
  if (!standardGuard(*this, painter) || !framePen || !trialCount || *trialCount <= 0)
    return;
  if (pointCount <= 0 || !finite(xScale))
    return;
  painter->setPen(*framePen);
  painter->setBrush(Qt::NoBrush);
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  for (int i = 0; i < *trialCount; ++i) {
    const double x = plotRect.left() + static_cast<double>(i) * (pointCount - 1) * xScale;
    if (finite(x))
      painter->drawLine(QPointF(x, B), QPointF(x, T));
  }
}

void QVornaEEGViewAxes::paintZeroLine(QPainter* painter) {
  if (!standardGuard(*this, painter) || (type != Channel && type != ChannelGroup))
    return;
  if (!axisPen || !amplitudeMin || !finite(yScale))
    return;
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  const double y0 = B - static_cast<double>(*amplitudeMin) * yScale;
  if (!(B <= y0 && y0 <= T))
    return;
  const double y = zeroLineY(*this);
  painter->setPen(*axisPen);
  painter->setBrush(Qt::NoBrush);
  painter->drawLine(QPointF(plotRect.left(), y), QPointF(plotRect.right(), y));
}

namespace {

// A vertical marker at a sample strictly inside the visible range.
void paintMarkerLine(const Axes& a, QPainter* painter, const QPen* pen, const int* point) {
  if (!standardGuard(a, painter) || !pen || !point || !a.timeStart || !a.timeEnd)
    return;
  if (!finite(a.xScale) || !(*a.timeStart < *point && *point < *a.timeEnd))
    return;
  const double x = a.plotRect.left() + static_cast<double>(*point - *a.timeStart) * a.xScale;
  if (!finite(x))
    return;
  painter->setPen(*pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawLine(QPointF(x, a.plotRect.top() + 1.0), QPointF(x, a.plotRect.bottom()));
}

} // namespace

void QVornaEEGViewAxes::paintTriggerLine(QPainter* painter) {
  paintMarkerLine(*this, painter, triggerPen, triggerPoint);
}

void QVornaEEGViewAxes::paintCursorLine(QPainter* painter) {
  paintMarkerLine(*this, painter, cursorPen, cursorPoint);
}

void QVornaEEGViewAxes::paintYAxisArrows(QPainter* painter) {
  if (!standardGuard(*this, painter) || !axisPen || !arrowBrush || !yArrowType)
    return;
  double x = plotRect.left();
  const int location = yTickLocation ? *yTickLocation : 0;
  if (location == 1) {
    if (!triggerPoint || !timeStart)
      return;
    x = plotRect.left() + static_cast<double>(*triggerPoint - *timeStart) * xScale;
    if (!finite(x))
      return;
  } else if (location == 2) {
    x = plotRect.right();
  }
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  painter->setPen(*axisPen);
  painter->setBrush(*arrowBrush);
  const int kind = *yArrowType;
  if (kind == 2 || kind == 3)
    drawArrow(painter, QPointF(x, B), QPointF(x - kArrowHalfWidth, B + kArrowLength),
              QPointF(x + kArrowHalfWidth, B + kArrowLength));
  if (kind == 1 || kind == 3)
    drawArrow(painter, QPointF(x, T), QPointF(x - kArrowHalfWidth, T - kArrowLength),
              QPointF(x + kArrowHalfWidth, T - kArrowLength));
}

void QVornaEEGViewAxes::paintXAxisArrows(QPainter* painter) {
  if (!standardGuard(*this, painter) || !axisPen || !arrowBrush || !xArrowType)
    return;
  const int location = xTickLocation ? *xTickLocation : 0;
  double y = 0.0;
  if (location == 0) {
    y = plotRect.top();
  } else if (location == 2) {
    y = plotRect.bottom();
  } else if (location == 1) {
    // The axis follows the zero amplitude even when that lies outside the panel.
    if (!amplitudeMin)
      return;
    y = zeroLineY(*this);
  } else {
    return;
  }
  const double L = plotRect.left();
  const double R = plotRect.right();
  painter->setPen(*axisPen);
  painter->setBrush(*arrowBrush);
  const int kind = *xArrowType;
  if (kind == 2 || kind == 3)
    drawArrow(painter, QPointF(R, y), QPointF(R - kArrowLength, y - kArrowHalfWidth),
              QPointF(R - kArrowLength, y + kArrowHalfWidth));
  if (kind == 1 || kind == 3)
    drawArrow(painter, QPointF(L, y), QPointF(L + kArrowLength, y - kArrowHalfWidth),
              QPointF(L + kArrowLength, y + kArrowHalfWidth));
}

void QVornaEEGViewAxes::paintGrid(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (type == ChannelArtefactMatrix || type == GlobalPowerArtefactMatrix ||
      type == GlobalPowerWavelet || type == 4)
    return;
  if (!xTickCount || !yTickCount || *xTickCount > kMaxTickCount || *yTickCount > kMaxTickCount)
    return;
  if (!xTickStep || !xTickOffset || !yTickStep || !yTickOffset)
    return;
  if (!firstDataSet(*this) || !navigator || !gridPen || !finite(xScale))
    return;
  const float sr = type == ChannelWavelet ? waveletRate(*this) : traceRate(*this);
  if (!usableRate(sr))
    return;
  painter->setPen(*gridPen);
  painter->setBrush(Qt::NoBrush);
  const double L = plotRect.left();
  const double R = plotRect.right();
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  const double f = static_cast<double>(sr) / 1000.0;
  if (L >= R || B >= T || f == 0.0)
    return;
  for (int i = 0; i <= *xTickCount; ++i) {
    const double x = xTick(*this, i, f);
    if (finite(x) && L < x && x < R)
      painter->drawLine(QPointF(x, B), QPointF(x, T));
  }
  const bool mirrored =
      (type == Channel || type == ChannelGroup || type == ChannelWavelet) && polarityOn(*this);
  const double scale = type == ChannelWavelet ? frequencyScale : yScale;
  for (int i = 0; i <= *yTickCount; ++i) {
    const double y = yTick(*this, i, scale, mirrored);
    if (finite(y) && B < y && y < T)
      painter->drawLine(QPointF(L, y), QPointF(R, y));
  }
  painter->drawRect(plotRect);
}

void QVornaEEGViewAxes::paintXTicks(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (!tickPen || !xTickCount || *xTickCount > kMaxTickCount || !xTickOffset || !xTickStep ||
      !xTickLocation || !finite(xScale))
    return;
  const double L = plotRect.left();
  const double R = plotRect.right();
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  if (type == TimeStrip) {
    if (trialMode && *trialMode)
      return;
    const float sr = traceRate(*this);
    if (!framePen || !usableRate(sr))
      return;
    const double f = static_cast<double>(sr) / 1000.0;
    const double len = plotRect.height() / 4.0;
    painter->setPen(*framePen);
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i <= *xTickCount; ++i) {
      const double x = xTick(*this, i, f);
      if (!finite(x) || x <= L || x >= R)
        continue;
      const QLineF tick(QPointF(x, T), QPointF(x, T - len));
      painter->drawLine(tick);
      if (paintRecord)
        paintRecord->ticks.append(QVornaPlot::widgetTransform(painter).map(tick));
    }
    return;
  }
  if (type != Channel && type != GlobalPower && type != ChannelGroup && type != ChannelWavelet &&
      type != GlobalPowerWavelet)
    return;
  const double len = xTickLength;
  double y0 = B;
  if (*xTickLocation == 2) {
    y0 = T - len;
  } else if (*xTickLocation == 1) {
    if (!amplitudeMin)
      return;
    y0 = zeroLineY(*this);
  }
  const float sr = (type == ChannelWavelet || type == GlobalPowerWavelet) ? waveletRate(*this)
                                                                          : traceRate(*this);
  if (!usableRate(sr))
    return;
  const double f = static_cast<double>(sr) / 1000.0;
  painter->setPen(*tickPen);
  painter->setBrush(Qt::NoBrush);
  for (int i = 0; i <= *xTickCount; ++i) {
    const double x = xTick(*this, i, f);
    if (finite(x) && L < x && x < R)
      painter->drawLine(QPointF(x, y0), QPointF(x, y0 + len));
  }
}

void QVornaEEGViewAxes::paintYTicks(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (!tickPen || !yTickCount || *yTickCount > kMaxTickCount || !yTickOffset || !yTickStep ||
      !yTickLocation)
    return;
  const double L = plotRect.left();
  const double R = plotRect.right();
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  const double len = yTickLength;
  double x0 = L;
  double scale = yScale;
  bool mirrored = false;
  if (type == Channel || type == ChannelGroup || type == ChannelWavelet) {
    if (*yTickLocation == 2) {
      x0 = R - len;
    } else if (*yTickLocation == 1) {
      if (!triggerPoint || !timeStart || !finite(xScale))
        return;
      x0 = L + static_cast<double>(*triggerPoint - *timeStart) * xScale;
      if (!finite(x0))
        return;
    }
    scale = type == ChannelWavelet ? frequencyScale : yScale;
    mirrored = polarityOn(*this);
  } else if (type != GlobalPower) {
    return;
  }
  painter->setPen(*tickPen);
  painter->setBrush(Qt::NoBrush);
  for (int i = 0; i <= *yTickCount; ++i) {
    const double y = yTick(*this, i, scale, mirrored);
    if (finite(y) && B <= y && y <= T)
      painter->drawLine(QPointF(x0, y), QPointF(x0 + len, y));
  }
}

namespace {

constexpr int kNoClip = Qt::TextDontClip;

// drawText that also notes the text in the panel's paint record, in device pixels.
void drawLabel(const Axes& a, QPainter* painter, const QRectF& box, int flags, const QString& text,
               QRectF* bounds = nullptr) {
  QRectF drawn;
  EegLabelLayouts::drawText(painter, box, flags, text, &drawn);
  if (bounds)
    *bounds = drawn;
  if (a.paintRecord) {
    const QTransform toDevice = QVornaPlot::widgetTransform(painter);
    a.paintRecord->texts.append({text, toDevice.mapRect(box), toDevice.mapRect(drawn),
                                 painter->font(), (flags & Qt::TextDontClip) == 0, QRectF(),
                                 QRectF(), QRectF()});
  }
}

// One line of text in the painter's logical units, in the given font: measured by the painter
// itself, so that it is the size drawText reports.
QSizeF textSize(QPainter* painter, const QFont& font, const QString& text) {
  const QFont current = painter->font();
  painter->setFont(font);
  const QSizeF size =
      EegLabelLayouts::boundingRect(painter, QRectF(), Qt::TextSingleLine | Qt::TextDontClip, text)
          .size();
  painter->setFont(current);
  return size;
}

// The smallest size a name is written in, in points on the screen: below it the glyphs run
// together. A larger font resolution or scale factor makes the screen's pixels denser, and the
// smallest size keeps its points.
constexpr double kSmallestLabelPoints = 7.0;

// The widget's pixels per logical unit of the painter, up the text's lines (the screen's pixel
// ratio lies beyond).
double verticalScale(const QPainter* painter) {
  const QTransform t = QVornaPlot::widgetTransform(painter);
  const double sy = std::hypot(t.m21(), t.m22());
  return sy > 0.0 && std::isfinite(sy) ? sy : 1.0;
}

// The font's size in points of the painter's device (a pixel size converted).
double pointsOf(const QPainter* painter, const QFont& font) {
  if (font.pointSizeF() > 0.0)
    return font.pointSizeF();
  const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
  return font.pixelSize() * 72.0 / (dpi > 0 ? dpi : 96);
}

// The font, made smaller where it must be so that one line of text fits room (the painter's
// logical units), and never smaller on the screen than kSmallestLabelPoints: a font the layout
// scales below that is written at that size. Nothing when the text does not fit at that size.
// It shrinks in fractions of a point, so that a painter scaled up does not make it jump.
std::optional<QFont> fittedFont(QPainter* painter, const QFont& font, const QString& text,
                                const QSizeF& room) {
  QFont fitted = font;
  const double smallest = kSmallestLabelPoints / verticalScale(painter);
  if (pointsOf(painter, fitted) < smallest)
    fitted.setPointSizeF(smallest);
  const auto fits = [&](const QSizeF& need) {
    return need.width() <= room.width() && need.height() <= room.height();
  };
  for (int attempt = 0; attempt < 8; ++attempt) {
    const QSizeF need = textSize(painter, fitted, text);
    if (fits(need))
      return fitted;
    if (need.width() <= 0.0 || need.height() <= 0.0 || room.width() <= 0.0 || room.height() <= 0.0)
      return fitted;
    const double current = pointsOf(painter, fitted);
    if (current <= smallest * (1.0 + 1e-9))
      return std::nullopt;
    // Glyph sizes do not shrink quite in proportion (hinting): a little more each round.
    const double factor =
        std::min(room.width() / need.width(), room.height() / need.height()) * 0.97;
    fitted.setPointSizeF(std::max(current * factor, smallest));
  }
  if (!fits(textSize(painter, fitted, text)) &&
      pointsOf(painter, fitted) <= smallest * (1.0 + 1e-9))
    return std::nullopt;
  return fitted;
}

// The smallest stacked name's font size, in the widget's pixels.
double smallestStackedNamePixels(const QPainter* painter) {
  const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
  return kSmallestLabelPoints * (dpi > 0 ? dpi : 96) / 72.0;
}

// The stacked names' font. The stack's canvas is squeezed far more in height than in width, so
// the configured font would come out a few pixels high and stretched wide whatever the rows'
// height: this one is undistorted (its stretch undoes the squeeze) and fills most of a row of
// `rowHeight` logical units, at most kStackedNameMaxPixels high on the screen; not below the
// smallest label size where a row holds a line of it (else smaller: too small to be written).
QFont stackedNameFont(QPainter* painter, const QFont& font, double rowHeight) {
  constexpr double kRowShare = 0.85;
  constexpr double kStackedNameMaxPixels = 14.0;
  const QTransform t = QVornaPlot::widgetTransform(painter);
  const double sx = std::hypot(t.m11(), t.m12()); // device pixels per logical unit
  const double sy = std::hypot(t.m21(), t.m22());
  if (!(sx > 0.0) || !(sy > 0.0) || !(rowHeight > 0.0) || !std::isfinite(sx / sy))
    return font;
  const double smallest = smallestStackedNamePixels(painter);
  const double pixels = std::min(kRowShare * rowHeight * sy, kStackedNameMaxPixels);
  QFont sized = font;
  sized.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * sy / sx)), 1, 4000));
  // The bounding height of a line is about 1.2 times the font's pixel size.
  sized.setPixelSize(std::max(1, static_cast<int>(pixels / 1.2 / sy)));
  if (sized.pixelSize() * sy + 0.5 < smallest) {
    QFont least = sized;
    least.setPixelSize(std::max(1, static_cast<int>(std::ceil(smallest / sy))));
    if (textSize(painter, least, QStringLiteral("0")).height() <= rowHeight)
      return least;
  }
  return sized;
}

// The height of a line of the smallest size in the stacked names' font (the painter's units).
double smallestStackedLine(QPainter* painter, const QFont& font) {
  QFont smallest = stackedNameFont(painter, font, 1.0e6);
  smallest.setPixelSize(std::max(
      1, static_cast<int>(std::ceil(smallestStackedNamePixels(painter) / verticalScale(painter)))));
  return textSize(painter, smallest, QStringLiteral("0")).height();
}

// The time of a time-strip tick as one text: whole seconds, m:ss or h:mm:ss, and the
// milliseconds after the locale's decimal separator (0.6 s reads 0.600, 75.25 s 1:15.250, -90 s
// -1:30.000). Rounded to the millisecond first, so 0.9996 s reads 1.000 and a tick summed up
// to 59.9999999 s reads 1:00.000. Below zero the sign stays even on 0 (-0.3 s: -0.300).
QString tickTimeText(double v) {
  if (!std::isfinite(v) || std::abs(v) > 1.0e12)
    return QString();
  const long long ms = std::llround(v * 1000.0);
  const long long whole = ms < 0 ? -ms : ms;
  const long long s = whole / 1000;
  const long long m = s / 60;
  const long long hr = s / 3600;
  const auto padded = [](long long x, int width) {
    return QString::number(x).rightJustified(width, u'0');
  };
  // The seconds with their milliseconds in the user's locale (0,600 under a decimal comma).
  const auto seconds = [](long long millis, int width) {
    return QVornaWidgets::shownNumber(static_cast<double>(millis) / 1000.0, 3, 'f')
        .rightJustified(width, u'0');
  };
  QString text = ms < 0 ? QStringLiteral("-") : QString();
  if (hr > 0)
    text += QString::number(hr) + u':' + padded(m % 60, 2) + u':' + seconds(whole % 60000, 6);
  else if (m > 0)
    text += QString::number(m) + u':' + seconds(whole % 60000, 6);
  else
    text += seconds(whole, 1);
  return text;
}

} // namespace

namespace {

// The left edge of a time-strip label of `width` centred on the tick at `x`, kept within the
// strip's span left ... right: a tick at either end of the strip gets its text whole, beside
// the tick instead of half past the view's edge.
double stripLabelLeft(double x, double width, double left, double right) {
  const double centred = x - width / 2.0;
  if (width >= right - left)
    return centred;
  return std::clamp(centred, left, right - width);
}

} // namespace

void QVornaEEGViewAxes::paintXTickLabels(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (!xTickCount || *xTickCount > kMaxTickCount || !xTickOffset || !xTickStep ||
      !xTickFirstValue || !tickLabelFont || !tickLabelPen || !textScale || !tickLabelWidth ||
      !tickLabelHeight || !dataSets || dataSets->isEmpty() || !finite(xScale))
    return;
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  const double h = *tickLabelHeight;
  if (type != TimeStrip)
    return;

  // The time strip: trial numbers in trial mode, else the time of each tick.
  if (!framePen)
    return;
  const double ts = *textScale;
  const double w = *tickLabelWidth;
  const double L = plotRect.left();
  const double R = plotRect.right();
  painter->setPen(*framePen);
  // Never below the smallest readable size on the screen: a label that would then touch its
  // neighbour is left out below.
  QFont stripFont = *tickLabelFont;
  if (const double smallest = kSmallestLabelPoints / verticalScale(painter);
      pointsOf(painter, stripFont) < smallest)
    stripFont.setPointSizeF(smallest);
  painter->setFont(stripFont);
  if (trialMode && *trialMode) {
    if (!trialCount || *trialCount <= 0 || !trialLabelRects ||
        trialLabelRects->size() != *trialCount)
      return;
    const vornaData::vornaDataSet* ds = firstDataSet(*this);
    const qsizetype numbers = ds ? static_cast<qsizetype>(ds->trialIndices.size()) : 0;
    for (int i = 0; i < *trialCount; ++i) {
      const double x = L + static_cast<double>(i) * (pointCount - 1) * xScale;
      if (!finite(x) || i >= numbers || x < L || x > R)
        continue;
      const QString text =
          QStringLiteral("Trial ") +
          QString::number(static_cast<double>(ds->trialIndices[static_cast<size_t>(i)]) + 1.0, 'f',
                          0);
      QRectF bounds;
      drawLabel(*this, painter, QRectF(x / ts, -B / ts, 3.0 * w / ts, 3.0 * h / ts),
                Qt::AlignLeft | Qt::AlignBottom | kNoClip, text, &bounds);
      (*trialLabelRects)[i] = bounds;
    }
    return;
  }
  const float sr = traceRate(*this);
  if (!usableRate(sr))
    return;
  const double f = static_cast<double>(sr) / 1000.0;
  // A label that would touch one beside it reads as one long number with it ("0.0000.500"): it
  // is left out. Those centred on their ticks go first, those moved in from the strip's ends
  // take what room is left. Extents in the text layer's x, with a blank's width between two.
  struct Label {
    QRectF box;
    QString text;
    double left, right;
  };
  std::vector<Label> centred, moved;
  const double blank = textSize(painter, painter->font(), QStringLiteral(" ")).width();
  for (int i = 0; i <= *xTickCount; ++i) {
    const double x = xTick(*this, i, f);
    if (!finite(x) || x < L || x > R)
      continue;
    const double v = (*xTickFirstValue + i * *xTickStep) / 1000.0; // s
    // One text per tick, ending 3 label heights below the strip unless the font's line is taller
    // than that leaves; it never runs into the tick hanging a quarter of the strip from its top
    // edge: a text reaching up into it hangs lower. The box is as large as the text, centred on
    // the tick. Canvas y (up) first.
    const QString text = tickTimeText(v);
    const QSizeF size = textSize(painter, painter->font(), text);
    const double gap = h;
    const double tickEnd = T - plotRect.height() / 4.0;
    const double height = std::max(3.0 * h, size.height() * ts);
    const double top = std::min(B - 3.0 * h + height, tickEnd - gap);
    const double bottom = -(top - height) / ts; // the text layer's y, down
    const double width = std::max(3.0 * w / ts, size.width());
    const double left = stripLabelLeft(x / ts, width, L / ts, R / ts);
    const QRectF box(left, bottom - height / ts, width, height / ts);
    const double middle = box.center().x();
    Label label{box, text, middle - size.width() / 2.0, middle + size.width() / 2.0};
    (left == x / ts - width / 2.0 ? centred : moved).push_back(std::move(label));
  }
  std::vector<std::pair<double, double>> taken;
  for (const std::vector<Label>* labels : {&centred, &moved})
    for (const Label& label : *labels) {
      const bool touches = std::any_of(taken.cbegin(), taken.cend(), [&](const auto& other) {
        return label.left < other.second + blank && other.first < label.right + blank;
      });
      if (touches)
        continue;
      drawLabel(*this, painter, label.box, Qt::AlignHCenter | Qt::AlignBottom | kNoClip,
                label.text);
      taken.emplace_back(label.left, label.right);
    }
}

int QVornaEEGViewAxes::stackedNameRowSpan(QPainter* painter, double rowHeight) const {
  if (!painter || !labelFont || !(rowHeight > 0.0) || !std::isfinite(rowHeight))
    return 1;
  const double line = smallestStackedLine(painter, *labelFont);
  if (!(line > rowHeight))
    return 1;
  return static_cast<int>(std::min(1.0e6, std::ceil(line / rowHeight - 1e-9)));
}

QFont QVornaEEGViewAxes::miniatureTickLabelFont(const QFont* configured, const QFont& text) {
  QFont font = configured ? *configured : text;
  // Never below the smallest readable size, whatever the widget's own.
  font.setPointSizeF(std::max(kSmallestLabelPoints, 0.8 * QFontInfo(text).pointSizeF()));
  return font;
}

void QVornaEEGViewAxes::paintTickLabelsAtTicks(QPainter* painter, const QFont& font, bool times,
                                               bool values, QList<QRectF>* drawn,
                                               const QList<QRectF>* areas, const QRectF& own) {
  const bool globalPower = type == GlobalPower || type == GlobalPowerWavelet;
  if (!standardGuard(*this, painter) ||
      !(globalPower || type == Channel || type == ChannelGroup || type == ChannelWavelet))
    return;
  if (!tickLabelPen)
    return;
  times = times && xTickCount && *xTickCount <= kMaxTickCount && xTickOffset && xTickStep &&
          xTickFirstValue && finite(xScale) && firstTrace(*this) && (globalPower || xTickLocation);
  values = values && yTickCount && *yTickCount <= kMaxTickCount && yTickOffset && yTickStep &&
           yTickFirstValue && yTickRange && (globalPower || yTickLocation);
  if (!times && !values)
    return;
  const double L = plotRect.left();
  const double R = plotRect.right();
  const double B = plotRect.top();
  const double T = plotRect.bottom();
  // Where the labels stand, canvas units: the times under the panel, over it or under its zero
  // line; the values left of it, right of it or left of the trigger line.
  double timesY = B;
  bool timesAbove = false;
  double valuesX = L;
  bool valuesRight = false;
  double scale = yScale;
  bool mirrored = false;
  if (!globalPower) {
    if (times && *xTickLocation == 2) {
      timesY = T;
      timesAbove = true;
    } else if (times && *xTickLocation == 1) {
      if (!amplitudeMin)
        times = false;
      else
        timesY = zeroLineY(*this);
    }
    if (values && *yTickLocation == 2) {
      valuesX = R;
      valuesRight = true;
    } else if (values && *yTickLocation == 1) {
      // Placed by the trigger even when it lies outside the panel.
      if (!triggerPoint || !timeStart || !finite(xScale))
        values = false;
      else
        valuesX = L + static_cast<double>(*triggerPoint - *timeStart) * xScale;
    }
    scale = type == ChannelWavelet ? frequencyScale : yScale;
    mirrored = polarityOn(*this);
  }
  values = values && finite(scale) && finite(valuesX);
  times = times && finite(timesY);
  // Placed by where the ticks stand on the device, then written there in device pixels: a
  // panel's canvas is scaled far down, and text scaled with it would be a few pixels high.
  const QTransform toDevice = QVornaPlot::widgetTransform(painter);
  const QPaintDevice* device = painter->device();
  QRectF room(QPointF(0.0, 0.0), QVornaPlot::widgetSizeOf(painter));
  // A label the clip would cut is left out, never shown in part.
  if (painter->hasClipping())
    room = room.intersected(toDevice.mapRect(painter->clipBoundingRect()));
  const QRectF panel = toDevice.mapRect(plotRect);
  painter->save();
  painter->resetTransform();
  painter->setViewTransformEnabled(false);
  painter->setPen(*tickLabelPen);
  painter->setBrush(Qt::NoBrush);
  painter->setFont(font);
  const QFontMetricsF metrics(font, device);
  const double gap = std::max(2.0, metrics.height() / 4.0);
  const double apart = metrics.horizontalAdvance(QLatin1Char(' ')); // between two labels
  // A label is left out where it would run into one drawn before it or out of the room: fewer
  // labels, each whole and at its tick. Those nearest zero go first, so the trigger's 0 and the
  // zero line's value are the last to go.
  QList<QRectF> alone;
  QList<QRectF>& taken = drawn ? *drawn : alone;
  struct Label {
    double value;
    QRectF box;
    Qt::Alignment align;
  };
  const auto place = [&](std::vector<Label>& labels) {
    std::stable_sort(labels.begin(), labels.end(), [](const Label& x, const Label& y) {
      return std::abs(x.value) < std::abs(y.value);
    });
    for (const Label& label : labels) {
      const QRectF spaced = label.box.adjusted(-apart, -gap / 2.0, apart, gap / 2.0);
      // Another panel's room is its own even where nothing is drawn yet: a label there, or one
      // touching it where panels stand apart, would be read as that panel's (stacked rows'
      // rooms meet, their labels at the seam).
      const bool ownRoom = own.isEmpty() || own == panel;
      const QRectF near = ownRoom ? label.box.adjusted(-apart, -1.0, apart, 1.0) : label.box;
      const auto inOther = [&](const QRectF& area) {
        const QRectF common = area.intersected(near);
        return area != own && common.width() > 0.0 && common.height() > 0.0;
      };
      if (!room.contains(label.box) ||
          std::any_of(taken.cbegin(), taken.cend(),
                      [&](const QRectF& other) { return spaced.intersects(other); }) ||
          (areas && std::any_of(areas->cbegin(), areas->cend(), inOther)))
        continue;
      drawLabel(*this, painter, label.box, label.align | Qt::AlignVCenter | kNoClip,
                QVornaWidgets::shownNumber(label.value));
      if (paintRecord) {
        paintRecord->texts.last().panel = panel;
        paintRecord->texts.last().area = own.isEmpty() ? panel : own;
      }
      taken.append(label.box);
    }
  };
  const float sr =
      type == GlobalPowerWavelet ? waveletRate(*this) : traceRate(*this); // as paintXTicks
  if (times && usableRate(sr)) {
    const double f = static_cast<double>(sr) / 1000.0;
    std::vector<Label> labels;
    for (int i = 0; i <= *xTickCount; ++i) {
      const double x = xTick(*this, i, f);
      if (!finite(x) || x < L || x > R)
        continue;
      const double v = i * *xTickStep + *xTickFirstValue;
      const QPointF at = toDevice.map(QPointF(x, timesY));
      const double width = metrics.horizontalAdvance(QVornaWidgets::shownNumber(v));
      const double top = timesAbove ? at.y() - gap - metrics.height() : at.y() + gap;
      labels.push_back(
          {v, QRectF(at.x() - width / 2.0, top, width, metrics.height()), Qt::AlignHCenter});
    }
    place(labels);
  }
  if (values) {
    std::vector<Label> labels;
    for (int i = 0; i <= *yTickCount; ++i) {
      const double y = yTick(*this, i, scale, mirrored);
      if (!finite(y) || y < B || y > T)
        continue;
      // With no steps there is one label, the first value (no division by a zero count).
      const double v = *yTickCount == 0
                           ? *yTickFirstValue
                           : *yTickFirstValue + i * *yTickRange / static_cast<double>(*yTickCount);
      const QPointF at = toDevice.map(QPointF(valuesX, y));
      const double width = metrics.horizontalAdvance(QVornaWidgets::shownNumber(v));
      const double left = valuesRight ? at.x() + gap : at.x() - gap - width;
      labels.push_back({v, QRectF(left, at.y() - metrics.height() / 2.0, width, metrics.height()),
                        valuesRight ? Qt::AlignLeft : Qt::AlignRight});
    }
    place(labels);
  }
  painter->restore();
}

void QVornaEEGViewAxes::paintChannelName(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  if (!channelNames || !textScale || !channelLabelHeight || !channelLabelWidth || !widgetWidth ||
      !channelLabelPen || !labelFont || !channelLabelRects)
    return;
  if (channelIndex < 0 || channelIndex >= static_cast<int>(channelNames->size()))
    return;
  const QString label = (*channelNames)[static_cast<size_t>(channelIndex)].toQString().trimmed();
  QString text = QString::number(channelIndex + 1) + QStringLiteral(": ") + label;
  // The name in a font that fits room at a readable size: the numbered name, else the sensor's
  // label alone (the number is the shorter loss); nothing when neither can be read there.
  const auto readable = [&](const QFont& font, const QSizeF& room) {
    for (const QString& candidate : {text, label}) {
      if (const std::optional<QFont> fitted = fittedFont(painter, font, candidate, room)) {
        text = candidate;
        return fitted;
      }
    }
    return std::optional<QFont>();
  };
  painter->setPen(*channelLabelPen);
  painter->setFont(*labelFont);
  painter->setBrush(Qt::NoBrush);
  const double ts = *textScale;
  const double fh = *channelLabelHeight;
  if (actionChecked(*this, "AxesArrVertical")) {
    // Stacked: the name ends 10 pixels left of the panel, centred on its height. Its box starts
    // no further left than the view's edge and is no taller than the rows it spans, so that
    // names of neighbouring panels stay apart; a name that does not fit is written smaller.
    const double g = *widgetWidth != 0 ? 10000.0 / *widgetWidth : 0.0;
    const double cy = plotRect.center().y();
    const double right = (plotRect.left() - 10.0 * g) / ts;
    double left = (plotRect.left() - 90.0 * g) / ts;
    bool invertible = false;
    const QTransform toText = QVornaPlot::widgetTransform(painter).inverted(&invertible);
    if (invertible) {
      const QPointF a = toText.map(QPointF(1.0, 0.0));
      const QPointF b = toText.map(QPointF(2.0, 0.0));
      left = std::max(left, std::min(a.x(), b.x()));
    }
    const double row = nameRowHeight > 0.0 ? nameRowHeight : plotRect.height();
    // At most two label heights, or a line of the smallest size where those are lower.
    const double height = std::min(std::max(2.0 * fh, smallestStackedLine(painter, *labelFont)),
                                   std::max(0, nameRowSpan) * row / ts);
    const QRectF box(left, -cy / ts - height / 2.0, right - left, height);
    // A name that cannot be read at the smallest size is shortened, else left out, rather than
    // written smaller: a row too low for it is left to a neighbour named for it.
    const QFont rowFont = stackedNameFont(painter, *labelFont, height);
    const bool tallEnough =
        nameRowSpan > 0 && height > 0.0 &&
        rowFont.pixelSize() * verticalScale(painter) + 0.5 >= smallestStackedNamePixels(painter);
    std::optional<QFont> fitted = tallEnough ? readable(rowFont, box.size()) : std::nullopt;
    if (!fitted && tallEnough) {
      // Too long for the room even as the sensor's label: as much of the label as fits, in the
      // row's size, marked as cut.
      const auto fits = [&](qsizetype keep) {
        const QSizeF need = textSize(painter, rowFont, label.left(keep) + QChar(0x2026));
        return need.width() <= box.width() && need.height() <= box.height();
      };
      qsizetype low = 0; // the most that fits, where anything does
      qsizetype high = label.size();
      while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
      }
      if (low > 0 && fits(low)) {
        text = label.left(low) + QChar(0x2026);
        fitted = rowFont;
      }
    }
    if (!fitted) {
      if (channelIndex < channelLabelRects->size())
        (*channelLabelRects)[channelIndex] = QRectF();
      return;
    }
    painter->setFont(*fitted);
    QRectF bounds;
    drawLabel(*this, painter, box, Qt::AlignRight | Qt::AlignVCenter | kNoClip, text, &bounds);
    if (channelIndex < channelLabelRects->size())
      (*channelLabelRects)[channelIndex] = bounds;
    return;
  }
  const std::optional<NamePlace> place = placeNameBeside(painter);
  if (!place) {
    if (channelIndex < channelLabelRects->size())
      (*channelLabelRects)[channelIndex] = QRectF();
    return;
  }
  painter->setFont(place->font);
  // Where panels overlap each other, a name that would cover one drawn before it in this
  // repaint, or stand beside it closer than a quarter of its height (the two would read as one),
  // is left out (the view clears the list before the names are drawn).
  const QRectF wouldTake =
      EegLabelLayouts::boundingRect(painter, place->box, place->flags, place->text);
  const QRectF spaced =
      wouldTake.adjusted(-wouldTake.height() / 4.0, 0.0, wouldTake.height() / 4.0, 0.0);
  for (int k = 0; k < static_cast<int>(channelLabelRects->size()); ++k) {
    const QRectF& other = (*channelLabelRects)[k];
    if (k == channelIndex || other.isNull())
      continue;
    const QRectF common = spaced.intersected(other);
    if (common.width() > 0.0 && common.height() > 0.0) {
      if (channelIndex < channelLabelRects->size())
        (*channelLabelRects)[channelIndex] = QRectF();
      return;
    }
  }
  if (nameInside) {
    // Inside the panel the name stands on the panel's own background, over the curves drawn
    // there, so that it reads whole.
    QBrush brush(Qt::white);
    if (actionChecked(*this, "FormatBackground"))
      backgroundBrushOf(brush);
    painter->fillRect(wouldTake, brush);
  }
  QRectF bounds;
  drawLabel(*this, painter, place->box, place->flags, place->text, &bounds);
  // The name belongs to its panel: it stands on the panel's edge.
  if (paintRecord)
    paintRecord->texts.last().owner = QVornaPlot::widgetTransform(painter).mapRect(
        QRectF(plotRect.left() / ts, -plotRect.bottom() / ts, plotRect.width() / ts,
               plotRect.height() / ts));
  if (channelIndex < channelLabelRects->size())
    (*channelLabelRects)[channelIndex] = bounds;
}

std::optional<QVornaEEGViewAxes::NamePlace>
QVornaEEGViewAxes::placeNameBeside(QPainter* painter) const {
  if (!standardGuard(*this, painter) || !channelNames || !textScale || !channelLabelHeight ||
      !channelLabelWidth || !labelFont)
    return std::nullopt;
  if (channelIndex < 0 || channelIndex >= static_cast<int>(channelNames->size()))
    return std::nullopt;
  const QString label = (*channelNames)[static_cast<size_t>(channelIndex)].toQString().trimmed();
  const double ts = *textScale;
  const double fh = *channelLabelHeight;
  // Left-aligned, so a box widened to the name's length leaves the name where it was; on the
  // panel's upper edge, so that the name stands by its own trace, not over the panel above, or
  // just inside that edge where the panel above leaves no room (panels fitted to each other).
  // The numbered name where it fits the panel's width (written smaller where it must), else the
  // sensor's label alone, no smaller than can be read: a label wider than its panel stands out
  // beyond it rather than leaving the panel unnamed.
  NamePlace place;
  const double room = plotRect.width() / ts;
  std::optional<QFont> fitted;
  for (const QString& candidate :
       {QString::number(channelIndex + 1) + QStringLiteral(": ") + label, label}) {
    if (room > 0.0)
      fitted = fittedFont(painter, *labelFont, candidate, QSizeF(room, 3.0 * fh));
    if (fitted) {
      place.text = candidate;
      break;
    }
  }
  if (!fitted) {
    fitted = fittedFont(painter, *labelFont, label, QSizeF(1.0e9, 3.0 * fh));
    place.text = label;
  }
  if (!fitted || place.text.isEmpty())
    return std::nullopt;
  place.font = *fitted;
  const double width =
      std::max<double>(*channelLabelWidth, textSize(painter, place.font, place.text).width());
  const double left = nameAnchor == 1   ? plotRect.right() / ts - width
                      : nameAnchor == 2 ? plotRect.center().x() / ts - width / 2.0
                                        : plotRect.left() / ts;
  const int along = nameAnchor == 1   ? Qt::AlignRight
                    : nameAnchor == 2 ? Qt::AlignHCenter
                                      : Qt::AlignLeft;
  place.box = nameInside ? QRectF(left, -plotRect.bottom() / ts, width, 3.0 * fh)
                         : QRectF(left, -plotRect.bottom() / ts - 3.0 * fh, width, 3.0 * fh);
  place.flags = along | (nameInside ? Qt::AlignTop : Qt::AlignBottom) | kNoClip;
  return place;
}

QRectF QVornaEEGViewAxes::channelNameBounds(QPainter* painter) const {
  const std::optional<NamePlace> place = placeNameBeside(painter);
  if (!place)
    return QRectF();
  const QFont before = painter->font();
  painter->setFont(place->font);
  const QRectF bounds =
      EegLabelLayouts::boundingRect(painter, place->box, place->flags, place->text);
  painter->setFont(before);
  return QVornaPlot::widgetTransform(painter).mapRect(bounds);
}

void QVornaEEGViewAxes::paintGlobalPowerName(QPainter* painter) {
  if (!painter || !hasArea(*this))
    return;
  if (!triggerPen || !labelFont || !channelLabelWidth || !channelNames || channelNames->empty())
    return;
  painter->setPen(*triggerPen);
  // The box's window scales the name down with the box: never below the smallest readable size.
  QFont font = *labelFont;
  const double smallest = kSmallestLabelPoints / verticalScale(painter);
  if (pointsOf(painter, font) < smallest)
    font.setPointSizeF(smallest);
  painter->setFont(font);
  // The box clips: at least as wide as the name, so that the name is never cut.
  const QString name = channelNames->front().toQString();
  const double width = std::max(4.0 * *channelLabelWidth, textSize(painter, font, name).width());
  drawLabel(*this, painter, QRectF(plotRect.left(), plotRect.top() - 72.0, width, 72.0),
            Qt::AlignLeft | Qt::AlignVCenter, name);
}

namespace {

// A data set's value at the cursor line and the pen it is written in.
struct CursorValue {
  qsizetype dataSet;
  double value;
  QPen* pen;
};

// The values the cursor line meets in a channel panel, one per data set shown that has an
// ordinary trace there; with the x of the cursor line in canvas units. Empty when the panel or
// the cursor gives none.
std::vector<CursorValue> cursorValues(const Axes& a, double* x) {
  std::vector<CursorValue> values;
  if (a.type != Axes::Channel || !a.mainWindow || !a.dataSets || a.dataSets->isEmpty() ||
      !a.timeStart || !a.cursorPoint || !a.amplitudeMin || !a.tickLabelHeight ||
      !a.tickLabelWidth || !a.navigator || !finite(a.xScale) || !finite(a.yScale))
    return values;
  const int c = *a.cursorPoint - *a.timeStart; // samples after the first visible one
  *x = a.plotRect.left() + static_cast<double>(c) * a.xScale;
  if (!finite(*x) || c < 0 || a.channelIndex < 0)
    return values;
  const int count = a.mainWindow->dataSetCount;
  const QList<QPen*>& pens = a.navigator->dataSetPens;
  // The value under the cursor line is the sample the curve draws there: DataCalc entry
  // cursor - 1 (the curve's point j is entry timeStart - 1 + j).
  const qsizetype sample = static_cast<qsizetype>(*a.cursorPoint) - 1;
  for (qsizetype k = 0; k < count && k < a.dataSets->size(); ++k) {
    const vornaData::vornaDataSet* ds = a.dataSets->at(k);
    if (!ds || !ds->visible || a.channelIndex >= static_cast<int>(ds->dataTraces.size()))
      continue;
    const vornaData::vornaDataTrace* trace = ds->dataTraces[static_cast<size_t>(a.channelIndex)];
    if (!trace || trace->Excluded != 0 || k >= pens.size() || !pens.at(k))
      continue;
    const vornaData::vornaSampleView shown = trace->shown();
    if (sample < 0 || sample >= static_cast<qsizetype>(shown.size))
      continue;
    const double v = shown[static_cast<arma::uword>(sample)];
    if (finite(v))
      values.push_back({k, v, pens.at(k)});
  }
  return values;
}

} // namespace

void QVornaEEGViewAxes::paintCursorValues(QPainter* painter) {
  if (!standardGuard(*this, painter))
    return;
  double x = 0.0;
  const std::vector<CursorValue> values = cursorValues(*this, &x);
  if (values.empty())
    return;
  const double w = *tickLabelWidth;
  const double h = *tickLabelHeight;
  for (const CursorValue& v : values) {
    painter->setPen(*v.pen);
    painter->setBrush(Qt::NoBrush);
    drawLabel(*this, painter,
              QRectF(x, static_cast<double>(v.dataSet) * 3.0 * h - plotRect.bottom(), w, 3.0 * h),
              Qt::AlignLeft | Qt::AlignVCenter | kNoClip, QVornaWidgets::shownNumber(v.value));
  }
}

void QVornaEEGViewAxes::paintCursorReadout(QPainter* painter, const QFont& font,
                                           QList<QRectF>* drawn) {
  if (!standardGuard(*this, painter))
    return;
  double x = 0.0;
  const std::vector<CursorValue> values = cursorValues(*this, &x);
  if (values.empty())
    return;
  const QPointF at = QVornaPlot::widgetTransform(painter).map(QPointF(x, plotRect.bottom()));
  const QRectF panel = QVornaPlot::widgetTransform(painter).mapRect(plotRect);
  painter->save();
  painter->resetTransform();
  painter->setViewTransformEnabled(false);
  painter->setClipping(false);
  painter->setBrush(Qt::NoBrush);
  painter->setFont(font);
  const QFontMetricsF metrics(font, painter->device());
  const double gap = std::max(2.0, metrics.height() / 4.0);
  double top = at.y() + gap / 2.0;
  for (const CursorValue& v : values) {
    const QString text = QVornaWidgets::shownNumber(v.value);
    const QRectF box(at.x() + gap, top, metrics.horizontalAdvance(text), metrics.height());
    painter->setPen(*v.pen);
    drawLabel(*this, painter, box, Qt::AlignLeft | Qt::AlignVCenter | kNoClip, text);
    if (paintRecord)
      paintRecord->texts.last().panel = panel;
    if (drawn)
      drawn->append(box);
    top += metrics.height();
  }
  painter->restore();
}

void QVornaEEGViewAxes::paintTrialCounts(QPainter* painter) {
  if (!standardGuard(*this, painter) || type != Channel)
    return;
  if (!channelLabelHeight || !textScale || !dataSets || dataSets->isEmpty() || !navigator ||
      channelIndex < 0)
    return;
  const double a = *channelLabelHeight;
  const double ts = *textScale;
  const QList<QPen*>& pens = navigator->dataSetPens;
  int row = 0;
  for (qsizetype k = 0; k < dataSets->size(); ++k) {
    const vornaData::vornaDataSet* ds = dataSets->at(k);
    if (!ds || !ds->visible || !ds->drimsHeader || k >= pens.size() || !pens.at(k))
      continue;
    const arma::Col<double>& counts = ds->drimsHeader->HeaderVector1; // trials per channel
    if (static_cast<arma::uword>(channelIndex) >= counts.n_elem)
      continue;
    painter->setPen(*pens.at(k));
    painter->setBrush(Qt::NoBrush);
    drawLabel(
        *this, painter,
        QRectF((plotRect.right() - a) / ts, -plotRect.bottom() / ts - 2.0 * a + row * a, a / ts, a),
        Qt::AlignRight | Qt::AlignVCenter | kNoClip,
        QVornaWidgets::shownNumber(counts(static_cast<arma::uword>(channelIndex))));
    ++row;
  }
}

} // namespace QVornaMainWindow
