// The curves of a graphics axes: the visible samples of each curve, thinned to what the pixels
// can show, clipped segment by segment to the visible data window and turned into paths.
#include "document/qvornadoc.h"
#include "matrix/selection.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/eegtracepyramid.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicscurveitem.h"

#include <QtGui/QPen>
#include <QtWidgets/QGraphicsPathItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaPlot {

namespace {

bool finitePoint(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// p == q as QPointF compares (fuzzily), spelt out for the curve's loops, where the operator is
// not inlined.
bool sameCoordinate(double a, double b) {
  return (a == 0.0 || b == 0.0) ? std::abs(a - b) <= 1e-12
                                : std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}
bool samePoint(const QPointF& p, const QPointF& q) {
  return sameCoordinate(p.x(), q.x()) && sameCoordinate(p.y(), q.y());
}

// Inside the clip rectangle, edges included; an unknown amplitude counts as inside when its time
// is, so that a NaN sample becomes a gap rather than a clipped stroke.
bool inside(const QRectF& clip, const QPointF& p) {
  const double lo = clip.top();
  const double hi = clip.top() + clip.height();
  return p.x() >= clip.left() && p.x() <= clip.left() + clip.width() && !(p.y() < lo) &&
         !(p.y() > hi);
}

void moveTo(QPainterPath& path, const QPointF& p) {
  if (finitePoint(p))
    path.moveTo(p);
}

void lineTo(QPainterPath& path, const QPointF& p) {
  if (finitePoint(p))
    path.lineTo(p);
}

// Where the line through in and out meets the given edge of clip; the inside point's coordinate
// stands in where the slope cannot place the crossing (flat or vertical lines).
QPointF edgePoint(const QRectF& clip, int edge, const QPointF& in, const QPointF& out) {
  const double dx = out.x() - in.x();
  const double m = in.y() != out.y() ? (out.y() - in.y()) / dx : 0.0;
  const double b = in.y() - m * in.x();
  const double lower = clip.top();
  const double upper = clip.top() + clip.height();
  if (edge == 0 || edge == 1) {
    const double y = edge == 0 ? lower : upper;
    if (m == 0.0 || !std::isfinite(m))
      return {in.x(), y};
    return {(y - b) / m, y};
  }
  const double x = edge == 2 ? clip.left() + clip.width() : clip.left();
  if (m == 0.0 || !std::isfinite(m))
    return {x, in.y()};
  return {x, m * x + b};
}

// Extremes of v[from .. to-1] without NaN; false when every sample there is NaN.
bool bucketExtremes(const double* v, int from, int to, double& mn, double& mx) {
  mn = std::numeric_limits<double>::infinity();
  mx = -mn;
  for (int i = from; i < to; ++i) {
    const double x = v[i];
    if (x < mn)
      mn = x;
    if (x > mx)
      mx = x;
  }
  return mn <= mx;
}

// Widens a bucket's extremes to the sample before it: the buckets are separate strokes, and a
// step between the last sample of one and the first of the next would otherwise not be drawn.
void joinPrevious(const double* v, int b, int first, double& mn, double& mx) {
  if (b > first && !std::isnan(v[b - 1])) {
    mn = std::min(mn, v[b - 1]);
    mx = std::max(mx, v[b - 1]);
  }
}

} // namespace

int intersectionEdge(const QRectF& rect, const QPointF& a, const QPointF& bOut) {
  const double x = rect.left();
  const double y = rect.top();
  const double right = x + rect.width();
  const double upper = y + rect.height();
  const double m = a.y() != bOut.y() ? (bOut.y() - a.y()) / (bOut.x() - a.x()) : 0.0;
  if (bOut.x() >= right) {
    const double mLow = (y - a.y()) / (right - a.x());
    const double mHigh = (upper - a.y()) / (right - a.x());
    if (m < mLow)
      return 0;
    return m > mHigh ? 1 : 2;
  }
  if (bOut.x() <= x) {
    const double mLow = (y - a.y()) / (x - a.x());
    const double mHigh = (upper - a.y()) / (x - a.x());
    if (m > mLow)
      return 0;
    return m >= mHigh ? 3 : 1;
  }
  if (bOut.y() <= y)
    return 0;
  if (bOut.y() >= upper)
    return 1;
  // Not outside at all: answer with the nearer amplitude edge rather than give up.
  return bOut.y() - y < upper - bOut.y() ? 0 : 1;
}

// Every sample of a curve passes here: inlined into the curve's loops, with the usual shift of
// the scene to the item (checked once a curve) added in place, as QTransform adds it.
[[gnu::always_inline]] inline QPointF QVornaGraphicsAxes::mapped(QPointF p, bool timeDomain) const {
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& r = s.plotRect;
  const int k = s.signalIndex;
  double x = 0.0;
  if (timeDomain)
    x = (p.x() - scales->tMin) / scales->timePerUnit + r.left();
  else
    x = (p.x() - scales->freqMin[k]) / scales->freqPerUnit[k] + r.left();
  const double y = r.top() + r.height() - (p.y() - s.yMin) / s.amplitudePerUnit;
  if (sceneShiftOnly)
    return {x + sceneToItem.dx(), y + sceneToItem.dy()};
  return sceneToItem.map(QPointF(x, y));
}

void QVornaGraphicsAxes::addSampleMarker(QPointF p, QPainterPath& markers, double r) const {
  const double s = settings->markerSize;
  const double x = p.x();
  const double y = p.y();
  auto polygon = [&](std::initializer_list<QPointF> points) {
    markers.addPolygon(QPolygonF(points));
    markers.closeSubpath();
  };
  switch (settings->markerShape) {
  case 0:
    markers.addEllipse(QRectF(x - 5 * s, y - 5 * s * r, 10 * s, 10 * s * r));
    break;
  case 1:
    markers.addEllipse(QRectF(x - 10 * s, y - 10 * s * r, 20 * s, 20 * s * r));
    break;
  case 2:
    polygon({{x + 10 * s, y + 10 * s * r}, {x - 10 * s, y + 10 * s * r}, {x, y - 10 * s * r}});
    break;
  case 3: {
    const double u = 5 * s;
    polygon({{x - 0.7 * u, y},
             {x, y - 2.6 * u * r},
             {x + 0.7 * u, y},
             {x + 3 * u, y},
             {x + u, y + u * r},
             {x + 2 * u, y + 3 * u * r},
             {x, y + 1.3 * u * r},
             {x - 2 * u, y + 3 * u * r},
             {x - u, y + u * r},
             {x - 3 * u, y}});
    break;
  }
  case 4:
    polygon({{x - 5 * s, y - 5 * s * r},
             {x, y - 15 * s * r},
             {x + 5 * s, y - 5 * s * r},
             {x + 15 * s, y},
             {x + 5 * s, y + 5 * s * r},
             {x, y + 15 * s * r},
             {x - 5 * s, y + 5 * s * r},
             {x - 15 * s, y}});
    break;
  case 5:
    markers.addRect(
        QRectF(std::trunc(x - 10 * s), std::trunc(y - 10 * s * r), 20 * s, std::trunc(20 * s * r)));
    break;
  case 6:
    polygon({{x, y + 10 * s * r}, {x - 10 * s, y}, {x, y - 10 * s * r}, {x + 10 * s, y}});
    break;
  default:
    break;
  }
}

void QVornaGraphicsAxes::addXYSegment(QPainterPath& path, QPointF p1, QPointF p2,
                                      const QRectF& clip, int visibleCount, QPainterPath& markers,
                                      double aspect, bool timeDomain, int markerLimit) {
  const bool p1xNan = std::isnan(p1.x());
  const bool p1yNan = std::isnan(p1.y());
  const bool p2Nan = std::isnan(p2.x()) || std::isnan(p2.y());
  auto marker = [&] {
    const QPointF m1 = mapped(p1, timeDomain);
    if (!settings->hideMarkers && visibleCount < markerLimit && finitePoint(m1))
      addSampleMarker(m1, markers, aspect);
  };
  if (p1xNan)
    return;
  if (p1yNan) {
    if (!p2Nan && p1.x() >= clip.left() && p1.x() <= clip.left() + clip.width())
      moveTo(path, mapped(p2, timeDomain));
    return;
  }
  if (std::isnan(p2.x()))
    return;
  const bool in1 = inside(clip, p1);
  if (std::isnan(p2.y())) {
    if (in1)
      marker();
    return;
  }
  const bool in2 = inside(clip, p2);
  if (in1 && in2) {
    lineTo(path, mapped(p2, timeDomain));
  } else if (!in1 && in2) {
    const QPointF i = edgePoint(clip, intersectionEdge(clip, p2, p1), p2, p1);
    moveTo(path, mapped(i, timeDomain));
    lineTo(path, mapped(p2, timeDomain));
    return;
  } else if (in1 && !in2) {
    const QPointF i = edgePoint(clip, intersectionEdge(clip, p1, p2), p1, p2);
    lineTo(path, mapped(i, timeDomain));
  } else {
    return;
  }
  marker();
}

void QVornaGraphicsAxes::addSampledSegment(QPainterPath& path, QPointF p1, QPointF p2,
                                           const QRectF& clip, int visibleCount,
                                           QPainterPath& markers, double aspect, bool decimating,
                                           bool filled, int markerLimit) {
  if (p1 == p2)
    return;
  const bool in1 = inside(clip, p1);
  const bool in2 = inside(clip, p2);
  const QPointF m1 = mapped(p1, true);
  auto marker = [&] {
    if (!settings->hideMarkers && visibleCount < markerLimit && finitePoint(m1))
      addSampleMarker(m1, markers, aspect);
  };
  if (in1 && in2) {
    const QPointF m2 = mapped(p2, true);
    if (!finitePoint(m1) || !finitePoint(m2)) {
      marker();
      moveTo(path, m2);
      return;
    }
    if (decimating && !filled)
      path.moveTo(m1);
    path.lineTo(m2);
    marker();
    return;
  }
  if (!in1 && in2) {
    const QPointF i = mapped(edgePoint(clip, intersectionEdge(clip, p2, p1), p2, p1), true);
    const QPointF m2 = mapped(p2, true);
    if (!finitePoint(i) || !finitePoint(m2)) {
      moveTo(path, m2);
      return;
    }
    if (filled)
      path.lineTo(i);
    else
      path.moveTo(i);
    path.lineTo(m2);
    return;
  }
  if (in1 && !in2) {
    const QPointF i = mapped(edgePoint(clip, intersectionEdge(clip, p1, p2), p1, p2), true);
    if (decimating)
      moveTo(path, m1);
    lineTo(path, i);
    if (!filled)
      moveTo(path, mapped(p2, true));
    marker();
    return;
  }
  addCrossingSegment(path, clip, p1, p2, filled);
}

void QVornaGraphicsAxes::addCrossingSegment(QPainterPath& path, const QRectF& clip, QPointF p,
                                            QPointF q, bool filled) {
  if (p == q || !finitePoint(p) || !finitePoint(q))
    return;
  // Clip the segment to the window (parametric form): whatever part of it passes through the
  // window is drawn, whether it spans the amplitude range or cuts a corner.
  const double dx = q.x() - p.x();
  const double dy = q.y() - p.y();
  double t0 = 0.0;
  double t1 = 1.0;
  const double edges[4][2] = {{-dx, p.x() - clip.left()},
                              {dx, clip.left() + clip.width() - p.x()},
                              {-dy, p.y() - clip.top()},
                              {dy, clip.top() + clip.height() - p.y()}};
  for (const auto& [d, dist] : edges) {
    if (d == 0.0) {
      if (dist < 0.0)
        return;
      continue;
    }
    const double t = dist / d;
    if (d < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1)
    return;
  const QPointF a = mapped(QPointF(p.x() + t0 * dx, p.y() + t0 * dy), true);
  const QPointF b = mapped(QPointF(p.x() + t1 * dx, p.y() + t1 * dy), true);
  if (finitePoint(a)) {
    if (filled)
      path.lineTo(a);
    else
      path.moveTo(a);
  }
  lineTo(path, b);
  if (!filled)
    moveTo(path, mapped(q, true));
}

void QVornaGraphicsAxes::updateCurves() {
  if (!signalAxes() || !scales)
    return;
  auto hideCurves = [this](qsizetype from) {
    for (qsizetype i = from; i < curveItems.size(); ++i) {
      curveItems[i]->hide();
      markerItems[i]->hide();
    }
  };
  const QVornaGraphicsAxesSettings* weightRecord =
      document ? document->graphicsAxesSettings.value(settings->signalIndex, nullptr) : nullptr;
  if ((weightRecord ? weightRecord->heightWeight : settings->heightWeight) < 1 ||
      settings->hideCurves) {
    hideCurves(0);
    return;
  }
  GraphicsSignalSource main;
  if (!settings->source(main)) {
    hideCurves(0);
    return;
  }
  const bool traceSpectrum = settings->dataOwner == 0 && settings->timeDomain == 0;
  const int count = traceSpectrum ? 1 : 1 + int(main.overlays ? main.overlays->size() : 0);
  while (curveItems.size() < count) {
    auto* curve = new QVornaGraphicsCurveItem(this);
    curve->setFlag(QGraphicsItem::ItemIsSelectable, false);
    curve->setZValue(20);
    curveItems.append(curve);
    auto* marker = new QGraphicsPathItem(this);
    marker->setFlag(QGraphicsItem::ItemIsSelectable, false);
    marker->setZValue(20);
    markerItems.append(marker);
  }
  // Items left over from a curve list that has since shrunk hold stale paths.
  for (qsizetype i = count; i < curveItems.size(); ++i) {
    curveItems[i]->setPath(QPainterPath());
    markerItems[i]->setPath(QPainterPath());
  }
  hideCurves(count);
  sceneToItem = sceneTransform().inverted();
  const QTransform& m = sceneToItem;
  sceneShiftOnly = m.m11() == 1.0 && m.m22() == 1.0 && m.m12() == 0.0 && m.m21() == 0.0 &&
                   m.m13() == 0.0 && m.m23() == 0.0 && m.m33() == 1.0;
  hideSplineItems(); // shown again where a spline edit replaces samples
  for (int j = 0; j < count; ++j) {
    QPainterPath path;
    QPainterPath markers;
    drawCurve(j, path, markers, aspectRatio);
  }
}

void QVornaGraphicsAxes::drawCurve(int j, QPainterPath& path, QPainterPath& markers,
                                   double aspect) {
  const QVornaGraphicsAxesSettings& s = *settings;
  GraphicsSignalSource main;
  settings->source(main);
  GraphicsSignalSource src = main;
  const QVornaGraphicsAxesSettings* penRecord = settings;
  bool filled = main.filled;
  if (j > 0) {
    const int index = (*main.overlays)[size_t(j - 1)];
    if (!settings->sourceAt(index, src)) {
      curveItems[j]->hide();
      markerItems[j]->hide();
      return;
    }
    filled = size_t(j - 1) < main.overlayFilled.size() && main.overlayFilled[size_t(j - 1)];
    if (document)
      if (const auto* other = document->graphicsAxesSettings.value(index, nullptr))
        penRecord = other;
  }
  const bool traceSpectrum = s.dataOwner == 0 && s.timeDomain == 0;
  const arma::vec* values = src.values;
  const arma::vec* xs = src.times;
  bool regular = src.regular;
  if (traceSpectrum) {
    values = src.spectrumY;
    xs = src.spectrumX;
    regular = false;
    filled = false;
  }
  QGraphicsPathItem* curve = curveItems[j];
  QGraphicsPathItem* marker = markerItems[j];
  auto empty = [&] {
    curve->resetTransform();
    curve->setPath(QPainterPath());
    curve->hide();
    marker->resetTransform();
    marker->setPath(QPainterPath());
    marker->hide();
  };
  const int k = s.signalIndex;
  if (!values || values->is_empty() ||
      (traceSpectrum && (k >= scales->freqMin.size() || scales->freqSpan[k] <= 0.0))) {
    // A spectrum display without a spectrum (or with no frequency span) has nothing to show.
    empty();
    return;
  }
  const int n = int(values->n_elem);
  const double* v = values->memptr();
  const int pixels = std::max(1, int(s.plotPixelRect.width()));
  const QRectF& r = s.plotRect;
  bool brushFill = false;
  if (!regular) {
    if (!xs || int(xs->n_elem) < n) {
      empty();
      return;
    }
    const double* x = xs->memptr();
    // The window's run of samples: the main signal's was found with the amplitude range; an
    // overlay has times of its own (another subject's rows end later) and finds its own run, or
    // it would end where the main signal ends.
    int firstVisible = s.firstVisibleIndex;
    int lastVisible = s.lastVisibleIndex;
    if (j > 0 && int(xs->n_elem) == n) {
      double mn = 0.0;
      double mx = 0.0;
      int minAt = -1;
      int maxAt = -1;
      firstVisible = vornaMatrix::FindMinMaxAndTimeLimit(&lastVisible, &mn, &minAt, &mx, &maxAt,
                                                         *values, *xs, scales->tMin, scales->tMax);
    }
    const int first = std::max(firstVisible - 1, 0);
    if (first > n - 1) {
      empty();
      return;
    }
    const int last = std::min(lastVisible + 1, n);
    const int visible = last - first;
    const bool time = !traceSpectrum;
    const QRectF clip =
        time ? QRectF(scales->tMin, s.yMin, scales->timeSpan, s.amplitudeSpan)
             : QRectF(scales->freqMin[k], s.yMin, scales->freqSpan[k], s.amplitudeSpan);
    const double perPixel = double(visible) / pixels;
    moveTo(path, mapped(QPointF(x[first], v[first]), time));
    if (perPixel > 10.0) {
      const int half = std::max(1, int(perPixel) / 2);
      // The last bucket may be short: the window's end is drawn too.
      for (int b = first; b < last; b += half) {
        double mn = 0.0;
        double mx = 0.0;
        if (!bucketExtremes(v, b, std::min(b + half, last), mn, mx))
          continue; // all NaN: a gap, not a stroke
        joinPrevious(v, b, first, mn, mx);
        if (mn == mx)
          mx = mn + 0.001 * s.amplitudeSpan;
        addXYSegment(path, QPointF(x[b], mn), QPointF(x[b], mx), clip, visible, markers, aspect,
                     time, src.markerLimit);
      }
    } else {
      for (int i = first; i < last; ++i) {
        const QPointF p1(x[i], v[i]);
        const QPointF p2 = i + 1 < n ? QPointF(x[i + 1], v[i + 1]) : p1;
        addXYSegment(path, p1, p2, clip, visible, markers, aspect, time, src.markerLimit);
      }
    }
  } else {
    const double rate = src.rate;
    const double firstTime = std::trunc(scales->tMin * rate);
    if (!(firstTime >= 0.0) || firstTime > double(n - 1)) {
      empty();
      return;
    }
    const int first = int(firstTime);
    int last = int(std::min(std::ceil(scales->tMax * rate) + 1.0, double(n)));
    if (last >= n)
      last = n - 1;
    const int visible = last - first;
    const QRectF clip(scales->tMin, s.yMin, scales->timeSpan, s.amplitudeSpan);
    const double perPixel = double(visible) / pixels;
    // Room for the elements up front: growing the path element by element copies it over.
    if (perPixel > 20.0) {
      moveTo(path, mapped(QPointF(first / rate, v[first]), true));
      int step = std::max(1, int(perPixel * 0.5));
      // A long window reads each bucket's extremes from the trace's levels.
      const QVornaMainWindow::EegTracePyramid* levels =
          src.recorded && step >= 64 ? scales->levels.of(*values) : nullptr;
      // With levels the buckets end on the levels' block edges, a step of whole blocks (never
      // wider than the even split, so no stroke spans more than half a pixel): an edge inside
      // a block costs a walk over its samples on either side.
      constexpr int block = 1 << QVornaMainWindow::EegTracePyramid::kBaseShift;
      constexpr int kAhead = 8;
      if (levels)
        step = step / block * block;
      path.reserve(path.elementCount() + 2 * (visible / step) + 8);
      bool splineDrawn = false;
      const bool noBucketMarkers = s.hideMarkers || visible >= src.markerLimit;
      // The last bucket may be short: the window's end is drawn too.
      for (int b = first, end = 0; b < last; b = end) {
        end = std::min(levels ? (b + step) / block * block : b + step, last);
        // The sample before each bucket (joinPrevious) is the one read from the samples
        // themselves, a cache line and page of its own each bucket: asked for a few buckets
        // ahead, its wait overlaps the work on these.
        if (levels)
          __builtin_prefetch(v + std::min(b + kAhead * step, last) - 1);
        // A spline edit draws its curve in place of the buckets of the stretch.
        if (splineEditing && b >= splineFirstSample && !splineDrawn) {
          if (b < splineLastSample)
            continue;
          placeSpline(v, n, rate, path);
          splineDrawn = true;
          continue;
        }
        double mn = 0.0;
        double mx = 0.0;
        if (!GraphicsTraceLevels::extremes(levels, v, b, end, mn, mx))
          continue; // all NaN: a gap, not a full-height stroke
        joinPrevious(v, b, first, mn, mx);
        const QPointF p1(b / rate, mn);
        const QPointF p2(end / rate, mx);
        // Without markers, a bucket inside the window is its own stroke (as addSampledSegment
        // draws it), without the call.
        if (noBucketMarkers && !samePoint(p1, p2) && inside(clip, p1) && inside(clip, p2)) {
          const QPointF m1 = mapped(p1, true);
          const QPointF m2 = mapped(p2, true);
          if (finitePoint(m1) && finitePoint(m2)) {
            path.moveTo(m1);
            path.lineTo(m2);
          } else {
            moveTo(path, m2);
          }
          continue;
        }
        addSampledSegment(path, p1, p2, clip, visible, markers, aspect, true, false,
                          src.markerLimit);
      }
    } else {
      if (splineEditing)
        filled = false; // the spline is drawn as a line over an unfilled curve
      double baseline = r.top() + r.height() + s.yMin / s.amplitudePerUnit;
      if (s.yMin > 0.0)
        baseline = r.top() + r.height();
      else if (s.yMax < 0.0)
        baseline = r.top();
      path.reserve(path.elementCount() + 2 * visible + 8);
      if (filled)
        moveTo(path, sceneToItem.map(QPointF(r.left(), baseline)));
      else
        moveTo(path, mapped(QPointF(first / rate, v[first]), true));
      const bool spline = splineEditing;
      // Without markers, a segment with both ends inside the window is a line to its end (as
      // addSampledSegment draws it), and its start is the end mapped one segment before.
      const bool noMarkers = s.hideMarkers || visible >= src.markerLimit;
      QPointF previous;
      bool havePrevious = false;
      for (int i = first; i < last; ++i) {
        if (spline && i >= splineFirstSample && i <= splineLastSample) {
          if (i == splineLastSample)
            placeSpline(v, n, rate, path);
          havePrevious = false;
          continue;
        }
        const QPointF p1(i / rate, v[i]);
        const QPointF p2((i + 1) / rate, v[i + 1]);
        if (noMarkers && inside(clip, p1) && inside(clip, p2)) {
          const QPointF m1 = havePrevious ? previous : mapped(p1, true);
          const QPointF m2 = mapped(p2, true);
          previous = m2;
          havePrevious = true;
          if (finitePoint(m1) && finitePoint(m2))
            path.lineTo(m2);
          else
            moveTo(path, m2);
          continue;
        }
        havePrevious = false;
        addSampledSegment(path, p1, p2, clip, visible, markers, aspect, false, filled,
                          src.markerLimit);
      }
      if (filled) {
        lineTo(path, sceneToItem.map(QPointF(r.left() + r.width(), baseline)));
        lineTo(path, sceneToItem.map(QPointF(r.left(), baseline)));
        brushFill = true;
      }
    }
  }
  const QTransform shift = QTransform::fromTranslate(sceneTransform().dx(), sceneTransform().dy());
  curve->resetTransform();
  curve->setTransform(shift);
  curve->setPath(path);
  curve->setPen(penRecord->curvePen);
  curve->setBrush(brushFill ? penRecord->markerBrush : QBrush(Qt::NoBrush));
  curve->setToolTip(src.name);
  curve->show();
  marker->resetTransform();
  marker->setTransform(shift);
  marker->setPath(markers);
  marker->setPen(penRecord->curvePen);
  marker->setBrush(penRecord->markerBrush);
  marker->show();
}

} // namespace QVornaPlot
