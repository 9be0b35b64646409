// The data of an EEG view panel: curves of every displayed data set (single, per trial or as
// shifted copies per artefact criterion), global power, group means, the artefact raster, the
// bars of the artefact matrix and the wavelet picture. Canvas units, y up.
#include "views/qvornaeegaxesdatapainter.h"

#include "plot/devicepictures.h"
#include "views/eegtracepyramid.h"
#include "views/qvornaeegviewaxes.h"

#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QVornaMainWindow {

namespace {

bool decimationOn = true;

// Index of the last analysis stage of the ERP/ERF analysis: only its results carry artefact
// copies.
constexpr int kLastErpStage = 5;
constexpr int kArtefactCriteria = 6;
// The artefact raster shows at most this many rows.
constexpr int kMaxRasterRows = 8;
// Device columns of at least this many samples take their lowest and highest value from a
// trace's levels; fewer are walked, which is as quick.
constexpr int kLevelsFromSamples = 64;
// While a long page's levels are being built: the samples of a column looked at, at most.
constexpr long long kCoarseSamplesPerColumn = 16;
// How far ahead of the column being drawn its samples are fetched (samples of 8 bytes), and how
// many samples a cache line holds.
constexpr int kPrefetchSamples = 256;
constexpr int kSamplesPerLine = 8;

} // namespace

bool QVornaEEGAxesDataPainter::isRasterDevice(const QPainter* painter) {
  if (!painter || !painter->device())
    return false;
  const int kind = painter->device()->devType();
  return kind == QInternal::Image || kind == QInternal::Pixmap || kind == QInternal::Widget;
}

namespace {

// floor() for device coordinates: a library call per sample shows in a page's repaint. Values
// beyond a billion pixels are clamped first (far outside any device, and inside int).
inline int floorToInt(double v) {
  // NaN (a degenerate scale) lands on the low bound: a cast of NaN to int is undefined.
  v = v >= -1e9 ? std::min(v, 1e9) : -1e9;
  const int i = static_cast<int>(v);
  return i - (v < static_cast<double>(i) ? 1 : 0);
}

// Folds x[0 .. n - 1] into lo and hi as `v < lo ? v : lo` and `v > hi ? v : hi` do, so a NaN
// is passed over (lo and hi must not be NaN). A short page's column holds about ten samples: in
// two lanes and two pairs of chains they take a quarter of the steps one after the other.
inline void foldRun(const double* x, int n, double& lo, double& hi) {
  int m = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    // minpd and maxpd give their second operand unless the first wins: the ternaries above.
    __m128d lows[2] = {_mm_set1_pd(lo), _mm_set1_pd(lo)};
    __m128d highs[2] = {_mm_set1_pd(hi), _mm_set1_pd(hi)};
    for (; m + 4 <= n; m += 4)
      for (int k = 0; k < 2; ++k) {
        const __m128d pair = _mm_loadu_pd(x + m + 2 * k);
        lows[k] = _mm_min_pd(pair, lows[k]);
        highs[k] = _mm_max_pd(pair, highs[k]);
      }
    if (m + 2 <= n) {
      const __m128d pair = _mm_loadu_pd(x + m);
      lows[0] = _mm_min_pd(pair, lows[0]);
      highs[0] = _mm_max_pd(pair, highs[0]);
      m += 2;
    }
    // No lane holds a NaN, so the order of the last steps does not matter.
    const __m128d l = _mm_min_pd(lows[0], lows[1]);
    const __m128d h = _mm_max_pd(highs[0], highs[1]);
    lo = _mm_cvtsd_f64(_mm_min_pd(l, _mm_unpackhi_pd(l, l)));
    hi = _mm_cvtsd_f64(_mm_max_pd(h, _mm_unpackhi_pd(h, h)));
  }
#endif
  for (; m < n; ++m) {
    const double v = x[m];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
}

// Keeps, of each run of consecutive points in one device column, the first, lowest, highest and
// last point in sample order. Points arrive one at a time, so a curve can be thinned while it is
// built, without holding every sample.
class ColumnThinner {
public:
  explicit ColumnThinner(QPolygonF& out) : kept(out) {}
  void add(double column, const QPointF& p) {
    if (count == 0 || column != current) {
      flush();
      current = column;
      first = low = high = last = p;
      lowAt = highAt = 0;
      count = 1;
      return;
    }
    if (p.y() < low.y()) {
      low = p;
      lowAt = count;
    }
    if (p.y() > high.y()) {
      high = p;
      highAt = count;
    }
    last = p;
    ++count;
  }
  void flush() {
    if (count == 0)
      return;
    kept.append(first);
    // The lowest and highest point in sample order, each once, neither the run's first or last.
    const int lastAt = count - 1;
    const bool lowInside = lowAt != 0 && lowAt != lastAt;
    const bool highInside = highAt != 0 && highAt != lastAt && highAt != lowAt;
    if (lowInside && highInside) {
      kept.append(lowAt < highAt ? low : high);
      kept.append(lowAt < highAt ? high : low);
    } else if (lowInside) {
      kept.append(low);
    } else if (highInside) {
      kept.append(high);
    }
    if (lastAt > 0)
      kept.append(last);
    count = 0;
  }

private:
  QPolygonF& kept;
  double current = 0.0;
  QPointF first, low, high, last;
  int lowAt = 0;
  int highAt = 0;
  int count = 0;
};

// Whether a curve of count points over device columns lo .. hi is worth thinning: only with more
// than two points per column on average.
bool worthThinning(qsizetype count, double lo, double hi) {
  return count >= 5 && std::isfinite(lo) && std::isfinite(hi) &&
         static_cast<double>(count) > 2.0 * (hi - lo + 1.0);
}

// Neighbouring columns whose pixel runs do not touch meet halfway: the earlier run and the
// later rows end at the middle between them, so the joined curve has no gap.
void meetHalfway(int& runTop, int& runBottom, int& rowTop, int& rowBottom) {
  if (rowTop > runBottom) {
    const int middle = (runBottom + rowTop) >> 1; // floor
    runBottom = middle;
    rowTop = middle + 1;
  } else if (rowBottom < runTop) {
    const int middle = -((-(runTop + rowBottom)) >> 1); // ceiling
    runTop = middle;
    rowBottom = middle - 1;
  }
}

// The scale and offset of a map to device pixels; false when it rotates or shears.
struct DeviceMap {
  double sx = 1.0;
  double sy = 1.0;
  double dx = 0.0;
  double dy = 0.0;
  bool from(const QTransform& t) {
    if (t.type() > QTransform::TxScale)
      return false;
    sx = t.m11();
    sy = t.m22();
    dx = t.dx();
    dy = t.dy();
    // A degenerate layout (NaN or infinite scale) takes the general path, which draws nothing
    // it cannot place; the column walk below needs a finite mapping.
    return std::isfinite(sx) && std::isfinite(sy) && std::isfinite(dx) && std::isfinite(dy) &&
           sx != 0.0;
  }
  QPointF operator()(double x, double y) const { return QPointF(sx * x + dx, sy * y + dy); }
};

// Device points of the curve being drawn; reused so that a repaint allocates nothing per curve.
QPolygonF& deviceBuffer() {
  static QPolygonF buffer;
  buffer.clear(); // keeps the capacity
  return buffer;
}

// Whether a curve drawn with the painter's pen can be mapped to device pixels here and drawn
// without a transform: the pen must look the same at every point (a plain colour).
bool canDrawInDevicePixels(const QPainter* painter, DeviceMap& map) {
  if (!decimationOn || !QVornaEEGAxesDataPainter::isRasterDevice(painter))
    return false;
  const QPen& pen = painter->pen();
  if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern)
    return false;
  return map.from(painter->combinedTransform());
}

// The rows of each device column that curves drawn in one stretch have already set to their
// colour. Stacked panels overlap by most of their height, so each column's pixels were written
// two or three times over with the same colour; a run now skips the rows it would only write
// again. Only valid while nothing but the column runs and lines below paints into the image:
// every other drawing of the data painter forgets it, and it lives between beginCurveLayer and
// endCurveLayer alone.
struct CurveCoverage {
  bool active = false;
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int width = 0;
  int height = 0;
  QRgb colour = 0;
  // Per column the first and last row of one run of rows holding colour; none while top > bottom.
  std::vector<int> top;
  std::vector<int> bottom;

  void forget() {
    bits = nullptr;
    top.clear();
    bottom.clear();
  }
  // The coverage for an image and colour, started afresh unless it is the one kept.
  CurveCoverage* of(const uchar* image, qsizetype bytesPerLine, int w, int h, QRgb c) {
    if (!active)
      return nullptr;
    if (image != bits || bytesPerLine != stride || w != width || h != height || c != colour) {
      bits = image;
      stride = bytesPerLine;
      width = w;
      height = h;
      colour = c;
      top.assign(static_cast<size_t>(w), 1);
      bottom.assign(static_cast<size_t>(w), 0);
    }
    return this;
  }
};

CurveCoverage& curveCoverage() {
  thread_local CurveCoverage coverage;
  return coverage;
}

// Before the painter draws anything into the image in a curve stretch.
void forgetCoverage() {
  CurveCoverage& coverage = curveCoverage();
  if (coverage.bits)
    coverage.forget();
}

// The pixels of an image a thin curve can be drawn into directly, when that gives what the
// painter would: an opaque one-pixel pen, no antialiasing, plain source-over, and no clip or one
// rectangle. A thinned page is hundreds of thousands of steps of a few pixels each, and the
// painter's per-line set-up costs more than the pixels. Set up with the painter's transform
// reset (device coordinates).
class ImageCanvas {
public:
  // False leaves the drawing to the painter.
  bool open(QPainter* painter) {
    if (!painter->device() || painter->device()->devType() != QInternal::Image)
      return false;
    auto* image = static_cast<QImage*>(painter->device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
      return false;
    const QPen& pen = painter->pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        !pen.isCosmetic() || pen.widthF() > 1.0 || pen.color().alpha() != 255 ||
        painter->testRenderHint(QPainter::Antialiasing) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter->combinedTransform().isIdentity())
      return false;
    QRect area = image->rect();
    if (painter->hasClipping()) {
      const QRegion clip = painter->clipRegion();
      if (clip.rectCount() > 1)
        return false;
      area &= clip.boundingRect();
    }
    colour = pen.color().rgba();
    left = area.left();
    right = area.right();
    top = area.top();
    bottom = area.bottom();
    empty = area.isEmpty();
    if (!empty) {
      bits = image->bits(); // detaches here, before any pixel is written
      stride = image->bytesPerLine();
      covered = curveCoverage().of(bits, stride, image->width(), image->height(), colour);
    }
    // Segments are cut to the area (one pixel of margin) before they are walked, so a point far
    // off the image costs nothing.
    xMin = left - 1.0;
    xMax = right + 2.0;
    yMin = top - 1.0;
    yMax = bottom + 2.0;
    return true;
  }

  void polyline(const QPolygonF& points) {
    if (empty || points.isEmpty())
      return;
    if (points.size() == 1) {
      line(points.first(), points.first());
      return;
    }
    for (qsizetype i = 1; i < points.size(); ++i)
      line(points.at(i - 1), points.at(i));
  }

  // The pixels of device column x from row y0 to row y1 (either order).
  void column(int x, int y0, int y1) {
    if (empty || x < left || x > right)
      return;
    if (y0 > y1)
      std::swap(y0, y1);
    y0 = std::max(y0, top);
    y1 = std::min(y1, bottom);
    if (y0 > y1)
      return;
    if (!covered) {
      fill(x, y0, y1);
      return;
    }
    int& coveredTop = covered->top[static_cast<size_t>(x)];
    int& coveredBottom = covered->bottom[static_cast<size_t>(x)];
    if (coveredTop <= coveredBottom && y0 <= coveredBottom + 1 && y1 >= coveredTop - 1) {
      // Touching or overlapping what this column holds already: only the rows beyond it.
      if (y0 < coveredTop)
        fill(x, y0, coveredTop - 1);
      if (y1 > coveredBottom)
        fill(x, coveredBottom + 1, y1);
      coveredTop = std::min(coveredTop, y0);
      coveredBottom = std::max(coveredBottom, y1);
      return;
    }
    // Apart from it (or nothing held yet): the new run is kept, the next panel's lies next to it.
    fill(x, y0, y1);
    coveredTop = y0;
    coveredBottom = y1;
  }

private:
  // Rows y0 .. y1 (y0 <= y1, inside the area) of device column x.
  void fill(int x, int y0, int y1) {
    uchar* pixel = bits + static_cast<qsizetype>(y0) * stride + static_cast<qsizetype>(x) * 4;
    const QRgb c = colour; // held in a register: the stores below could alias the member
    // Four rows a step, the last four ending on the run's last row (rows between written twice,
    // with the same colour): a column runs over some thirty rows, one store a step spends more
    // on counting than on the pixels, and a loop for the rest would miss its end once more.
    const int rows = y1 - y0 + 1;
    if (rows >= 4) {
      uchar* const last = pixel + static_cast<qsizetype>(rows - 4) * stride;
      for (; pixel < last; pixel += 4 * stride)
        for (int r = 0; r < 4; ++r)
          *reinterpret_cast<QRgb*>(pixel + r * stride) = c;
      for (int r = 0; r < 4; ++r)
        *reinterpret_cast<QRgb*>(last + r * stride) = c;
      return;
    }
    for (int r = 0; r < rows; ++r, pixel += stride)
      *reinterpret_cast<QRgb*>(pixel) = c;
  }

public:
  void line(QPointF a, QPointF b) {
    if (empty)
      return;
    if (!inside(a) || !inside(b)) {
      double t0 = 0.0;
      double t1 = 1.0;
      const double dx = b.x() - a.x();
      const double dy = b.y() - a.y();
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {a.x() - xMin, xMax - a.x(), a.y() - yMin, yMax - a.y()};
      for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
          if (q[k] < 0.0)
            return;
          continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
          t0 = std::max(t0, r);
        else
          t1 = std::min(t1, r);
        if (t0 > t1)
          return;
      }
      const QPointF from(a.x() + t0 * dx, a.y() + t0 * dy);
      b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
      a = from;
    }
    int x0 = floorToInt(a.x());
    int y0 = floorToInt(a.y());
    const int x1 = floorToInt(b.x());
    const int y1 = floorToInt(b.y());
    const int ax = std::abs(x1 - x0);
    const int ay = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = ax + ay;
    for (;;) {
      plot(x0, y0);
      if (x0 == x1 && y0 == y1)
        break;
      const int e2 = 2 * error;
      if (e2 >= ay) {
        error += ay;
        x0 += sx;
      }
      if (e2 <= ax) {
        error += ax;
        y0 += sy;
      }
    }
  }

private:
  bool inside(const QPointF& p) const {
    return p.x() >= xMin && p.x() < xMax && p.y() >= yMin && p.y() < yMax;
  }
  void plot(int x, int y) {
    if (x >= left && x <= right && y >= top && y <= bottom)
      reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride)[x] = colour;
  }

  uchar* bits = nullptr;
  qsizetype stride = 0;
  QRgb colour = 0;
  int left = 0, right = -1, top = 0, bottom = -1;
  bool empty = true;
  CurveCoverage* covered = nullptr; // rows already in the colour, while curves share them
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
};

// Runs draw(canvas) with the painter's pen as a cosmetic pen of the same device width and no
// transform, when the curve can go straight into the image's pixels; false otherwise (the
// painter unchanged).
template <class Draw> bool drawInImage(QPainter* painter, const DeviceMap& map, Draw draw) {
  if (!painter->device() || painter->device()->devType() != QInternal::Image)
    return false;
  const QPen pen = painter->pen();
  const double width =
      pen.isCosmetic() ? pen.widthF() : pen.widthF() * std::sqrt(std::abs(map.sx * map.sy));
  if (width > 1.0)
    return false;
  painter->save();
  if (!pen.isCosmetic()) {
    QPen device = pen;
    device.setWidthF(width);
    device.setCosmetic(true);
    painter->setPen(device);
  }
  QVornaPlot::drawInDevicePixels(painter);
  ImageCanvas canvas;
  const bool open = canvas.open(painter);
  if (open)
    draw(canvas);
  painter->restore();
  return open;
}

// Draws a polyline of device points with no transform. Stroking through a scaling transform takes
// the raster engine's general path; in device pixels a thin pen takes its cosmetic line drawer.
// A pen sized in canvas units becomes a cosmetic pen of the same device width (for a map that
// scales x and y differently, the geometric mean of the two widths).
void drawDevicePolyline(QPainter* painter, const QPolygonF& points, const DeviceMap& map) {
  if (points.isEmpty())
    return;
  const QPen pen = painter->pen();
  painter->save();
  if (!pen.isCosmetic()) {
    QPen device = pen;
    device.setWidthF(pen.widthF() * std::sqrt(std::abs(map.sx * map.sy)));
    device.setCosmetic(true);
    painter->setPen(device);
  }
  QVornaPlot::drawInDevicePixels(painter);
  const QPen drawn = painter->pen();
  ImageCanvas canvas;
  if (canvas.open(painter)) {
    canvas.polyline(points);
    painter->restore();
    return;
  }
  forgetCoverage();
  if (drawn.widthF() <= 1.0 || points.size() < 3) {
    painter->drawPolyline(points);
  } else {
    // A wide pen is stroked into an outline and filled; one outline of a dense curve folds over
    // itself thousands of times within a few pixel rows, which the filler handles very slowly.
    // Short pieces sharing their end points, with flat ends, stroke the same picture to within
    // the pen's joins; the curve's own two ends keep the pen's cap, drawn as a tiny step along
    // the curve.
    QPen flat = drawn;
    flat.setCapStyle(Qt::FlatCap);
    painter->setPen(flat);
    constexpr qsizetype kPiece = 32;
    for (qsizetype start = 0; start + 1 < points.size(); start += kPiece)
      painter->drawPolyline(points.constData() + start,
                            static_cast<int>(std::min(kPiece + 1, points.size() - start)));
    painter->setPen(drawn);
    const auto capAt = [painter](const QPointF& end, const QPointF& next) {
      const QPointF step = next - end;
      const double length = std::hypot(step.x(), step.y());
      if (length > 0.0) {
        const QPointF cap[2] = {end, end + step * (0.01 / length)};
        painter->drawPolyline(cap, 2);
      }
    };
    capAt(points.first(), points.at(1));
    capAt(points.last(), points.at(points.size() - 2));
  }
  painter->restore();
}

} // namespace

QPolygonF QVornaEEGAxesDataPainter::decimated(const QPolygonF& curve, const QTransform& toDevice) {
  DeviceMap map;
  if (curve.size() < 5 || !map.from(toDevice))
    return curve;
  const auto column = [&map](double x) { return std::floor(map.sx * x + map.dx); };
  // The curves here run left to right, so their ends give the columns spanned; thinning is
  // correct for any order, this only decides whether it is worth doing.
  const double lo = std::min(column(curve.first().x()), column(curve.last().x()));
  const double hi = std::max(column(curve.first().x()), column(curve.last().x()));
  if (!worthThinning(curve.size(), lo, hi))
    return curve;

  QPolygonF kept;
  kept.reserve(static_cast<qsizetype>(4.0 * (hi - lo + 1.0)) + 4);
  ColumnThinner thinner(kept);
  for (const QPointF& p : curve)
    thinner.add(column(p.x()), p);
  thinner.flush();
  return kept;
}

void QVornaEEGAxesDataPainter::drawCurve(QPainter* painter, const QPolygonF& curve) {
  if (!painter || curve.isEmpty())
    return;
  DeviceMap map;
  if (!canDrawInDevicePixels(painter, map)) {
    forgetCoverage();
    painter->drawPolyline(curve);
    return;
  }
  QPolygonF& points = deviceBuffer();
  const double lo = std::min(std::floor(map(curve.first().x(), 0.0).x()),
                             std::floor(map(curve.last().x(), 0.0).x()));
  const double hi = std::max(std::floor(map(curve.first().x(), 0.0).x()),
                             std::floor(map(curve.last().x(), 0.0).x()));
  if (worthThinning(curve.size(), lo, hi)) {
    ColumnThinner thinner(points);
    for (const QPointF& p : curve) {
      const QPointF d = map(p.x(), p.y());
      thinner.add(floorToInt(d.x()), d);
    }
    thinner.flush();
  } else {
    points.reserve(curve.size());
    for (const QPointF& p : curve)
      points.append(map(p.x(), p.y()));
  }
  drawDevicePolyline(painter, points, map);
}

void QVornaEEGAxesDataPainter::beginCurveLayer() {
  CurveCoverage& coverage = curveCoverage();
  coverage.forget();
  coverage.active = true;
}

void QVornaEEGAxesDataPainter::endCurveLayer() {
  CurveCoverage& coverage = curveCoverage();
  coverage.forget();
  coverage.active = false;
}

void QVornaEEGAxesDataPainter::setDecimationEnabled(bool enabled) { decimationOn = enabled; }

bool QVornaEEGAxesDataPainter::decimationEnabled() { return decimationOn; }

namespace {

using Axes = QVornaEEGViewAxes;

// Maps samples to canvas points: point j at x0 + (offset + j) * xScale, the value from the bottom
// edge (or, mirrored, from the top edge) of the panel.
struct CurveMapping {
  double x0 = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  float xScale = 0.0f;
  double yScale = 0.0;
  double amplitudeMin = 0.0;
  bool mirrored = false;
  double shift = 0.0; // canvas units upward

  double xAt(long long xOffset, int j) const {
    return x0 + static_cast<double>(static_cast<float>(xOffset + j) * xScale);
  }
  double yAt(double v) const {
    const double d = yScale * (v - amplitudeMin);
    return (mirrored ? top - d : bottom + d) + shift;
  }

  // value(index) for index = first - 1 + j, j = 0 .. n - 1; indices outside 0 .. size - 1 and
  // non-finite points are left out, so the line joins across them.
  template <class Value>
  QPolygonF map(int first, int n, long long size, long long xOffset, Value value) const {
    QPolygonF points;
    points.reserve(std::max(n, 0));
    for (int j = 0; j < n; ++j) {
      const long long index = static_cast<long long>(first) - 1 + j;
      if (index < 0 || index >= size)
        continue;
      const double x = xAt(xOffset, j);
      const double y = yAt(value(index));
      if (std::isfinite(x) && std::isfinite(y))
        points.append(QPointF(x, y));
    }
    return points;
  }

  // The samples value(first - 1 + j) that have a place in the panel: j = begin .. end - 1.
  std::pair<int, int> sampleRange(int first, int n, long long size) const {
    const int begin = static_cast<int>(std::clamp(1LL - first, 0LL, static_cast<long long>(n)));
    const int end =
        static_cast<int>(std::clamp(size - static_cast<long long>(first) + 1,
                                    static_cast<long long>(begin), static_cast<long long>(n)));
    return {begin, end};
  }

  // Whether the curve has more than two samples per device column, and runs left to right.
  bool denseOn(int first, int n, long long size, long long xOffset, const DeviceMap& device) const {
    const auto [begin, end] = sampleRange(first, n, size);
    if (end - begin < 5 || !(device.sx * static_cast<double>(xScale) > 0.0))
      return false;
    const auto column = [&](int j) {
      return static_cast<double>(floorToInt(device.sx * xAt(xOffset, j) + device.dx));
    };
    return worthThinning(end - begin, column(begin), column(end - 1));
  }

  // Samples per device column on average, 0 for a curve that does not run left to right.
  double samplesPerColumn(int first, int n, long long size, long long xOffset,
                          const DeviceMap& device) const {
    const auto [begin, end] = sampleRange(first, n, size);
    if (end - begin < 2 || !(device.sx * static_cast<double>(xScale) > 0.0))
      return 0.0;
    const double lo = std::floor(device.sx * xAt(xOffset, begin) + device.dx);
    const double hi = std::floor(device.sx * xAt(xOffset, end - 1) + device.dx);
    const double columns = hi - lo + 1.0;
    return std::isfinite(columns) && columns >= 1.0 ? (end - begin) / columns : 0.0;
  }

  // Where a dense curve's samples j = begin .. end - 1 change device column: starts[i] is the
  // first sample of column columns[i], and starts ends with end. Every channel of a panel row
  // maps its samples alike, so the last answer is kept and found again by its inputs.
  struct ColumnStarts {
    double x0 = 0.0, sx = 0.0, dx = 0.0;
    float xScale = 0.0f;
    long long xOffset = 0;
    int begin = 0, end = -1;
    std::vector<int> starts;
    std::vector<int> columns;
  };

  const ColumnStarts& columnStarts(int begin, int end, long long xOffset,
                                   const DeviceMap& device) const {
    thread_local ColumnStarts kept;
    if (kept.x0 == x0 && kept.sx == device.sx && kept.dx == device.dx && kept.xScale == xScale &&
        kept.xOffset == xOffset && kept.begin == begin && kept.end == end)
      return kept;
    kept.x0 = x0;
    kept.sx = device.sx;
    kept.dx = device.dx;
    kept.xScale = xScale;
    kept.xOffset = xOffset;
    kept.begin = begin;
    kept.end = end;
    kept.starts.clear();
    kept.columns.clear();
    const auto column = [&](int j) { return floorToInt(device.sx * xAt(xOffset, j) + device.dx); };
    int j = begin;
    while (j < end) {
      const int c = column(j);
      // The first sample of a later column: estimated from the mapping, then made exact.
      const double nextX = (static_cast<double>(c) + 1.0 - device.dx) / device.sx;
      const double estimate =
          std::ceil((nextX - x0) / static_cast<double>(xScale)) - static_cast<double>(xOffset);
      // Written so that a NaN estimate takes the next sample (std::clamp passes NaN through).
      int next = estimate > static_cast<double>(j) + 1.0
                     ? static_cast<int>(std::min(estimate, static_cast<double>(end)))
                     : j + 1;
      while (next > j + 1 && column(next - 1) > c)
        --next;
      while (next < end && column(next) <= c)
        ++next;
      kept.starts.push_back(j);
      kept.columns.push_back(c);
      j = next;
    }
    kept.starts.push_back(end);
    return kept;
  }

  // Draws a dense curve (see denseOn) straight into an image, one device column at a time: a
  // column's samples cover its pixels from the lowest to the highest value, and its last point
  // joins the next column's first. Those are the pixels of the column-thinned polyline, found
  // with one tight pass over the samples instead of mapping each of them.
  // A long page drawn from the levels of its samples (values[first - 1 + j] is sample j of the
  // page): its samples split at the block boundaries of one level instead of at each column's own
  // first sample, each column's start moving right by less than a quarter of its samples (drawn
  // one column early), so that every column folds a few whole blocks and the page reads the levels
  // in order. Neighbouring columns join where their runs do not meet, the step splitting half and
  // half as the line between their samples does; only a join across columns without a sample
  // reads the samples. The same picture to within a pixel. False for pages too short for it.
  bool drawFromLevels(int first, int begin, int end, long long xOffset, const DeviceMap& device,
                      ImageCanvas& canvas, const EegTracePyramid& levels,
                      const EegSamples& values) const {
    const ColumnStarts& spans = columnStarts(begin, end, xOffset, device);
    const size_t columnCount = spans.starts.size() - 1;
    if (columnCount == 0 ||
        static_cast<double>(end - begin) < kLevelsFromSamples * static_cast<double>(columnCount))
      return false;
    const int level =
        levels.levelWithBlocksOf((end - begin) / (4 * static_cast<long long>(columnCount)));
    if (level < 0)
      return false;
    // Blocks of 1 << shift samples: shifts and masks instead of divisions, once per column.
    const int blockShift = EegTracePyramid::kBaseShift + level;
    const long long mask = EegTracePyramid::blockSize(level) - 1;
    const long long base = static_cast<long long>(first) - 1;
    // The first sample (in the trace) of column i; the page's ends stay where they are.
    const auto split = [&](size_t i) {
      const long long j = base + spans.starts[i];
      if (i == 0 || i == columnCount)
        return j;
      return std::min((j + mask) & ~mask, base + end);
    };
    const auto deviceX = [&](long long s) {
      return device.sx * xAt(xOffset, static_cast<int>(s - base)) + device.dx;
    };
    const auto deviceY = [&](double v) { return device.sy * yAt(v) + device.dy; };
    bool joined = false;
    // The last column's pixel run, written once the join to the next column is known, and its
    // samples, for a join across a gap.
    int runColumn = 0;
    int runTop = 0;
    int runBottom = 0;
    long long runFrom = 0;
    long long runTo = 0;
    long long to = split(0);
    for (size_t i = 0; i < columnCount; ++i) {
      const long long from = to;
      to = split(i + 1);
      double lo = 0.0;
      double hi = 0.0;
      const bool found = ((from | to) & mask) == 0 ? levels.foldBlocks(level, from >> blockShift,
                                                                       to >> blockShift, lo, hi)
                                                   : levels.range(values, from, to, lo, hi);
      if (!found)
        continue;
      const int c = spans.columns[i];
      int rowTop = floorToInt(deviceY(lo));
      int rowBottom = floorToInt(deviceY(hi));
      if (rowTop > rowBottom)
        std::swap(rowTop, rowBottom);
      if (joined && c == runColumn + 1) {
        meetHalfway(runTop, runBottom, rowTop, rowBottom);
        canvas.column(runColumn, runTop, runBottom);
      } else if (joined) {
        canvas.column(runColumn, runTop, runBottom);
        const long long a = levels.lastFinite(values, runFrom, runTo);
        const long long b = levels.firstFinite(values, from, to);
        canvas.line(QPointF(deviceX(a), deviceY(values[static_cast<arma::uword>(a)])),
                    QPointF(deviceX(b), deviceY(values[static_cast<arma::uword>(b)])));
      }
      runColumn = c;
      runTop = rowTop;
      runBottom = rowBottom;
      runFrom = from;
      runTo = to;
      joined = true;
    }
    if (joined)
      canvas.column(runColumn, runTop, runBottom);
    return true;
  }

  // A long page whose levels are still being built: each column from every stride-th of its
  // samples (at most kCoarseSamplesPerColumn), joined to its neighbour as drawFromLevels joins
  // them. A coarse first picture, which may miss a column's extremes, until the levels' one
  // replaces it; a few reads per column instead of a walk over hundreds of samples. False for
  // pages too short for it.
  bool drawCoarse(int first, int n, long long size, long long xOffset, const DeviceMap& device,
                  ImageCanvas& canvas, const EegSamples& values) const {
    const auto [begin, end] = sampleRange(first, n, size);
    const ColumnStarts& spans = columnStarts(begin, end, xOffset, device);
    const size_t columnCount = spans.starts.size() - 1;
    if (columnCount == 0 ||
        static_cast<double>(end - begin) < kLevelsFromSamples * static_cast<double>(columnCount))
      return false;
    const long long stride = std::max(
        1LL, (end - begin) / (kCoarseSamplesPerColumn * static_cast<long long>(columnCount)));
    const long long base = static_cast<long long>(first) - 1;
    const auto deviceY = [&](double v) { return device.sy * yAt(v) + device.dy; };
    bool joined = false;
    int runColumn = 0;
    int runTop = 0;
    int runBottom = 0;
    for (size_t i = 0; i < columnCount; ++i) {
      double lo = std::numeric_limits<double>::infinity();
      double hi = -lo;
      const long long to = base + spans.starts[i + 1];
      for (long long k = base + spans.starts[i]; k < to; k += stride)
        if (const double v = values[static_cast<arma::uword>(k)]; std::isfinite(v)) {
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      if (!(lo <= hi))
        continue;
      const int c = spans.columns[i];
      int rowTop = floorToInt(deviceY(lo));
      int rowBottom = floorToInt(deviceY(hi));
      if (rowTop > rowBottom)
        std::swap(rowTop, rowBottom);
      if (joined && c == runColumn + 1) {
        meetHalfway(runTop, runBottom, rowTop, rowBottom);
      }
      if (joined)
        canvas.column(runColumn, runTop, runBottom);
      runColumn = c;
      runTop = rowTop;
      runBottom = rowBottom;
      joined = true;
    }
    if (joined)
      canvas.column(runColumn, runTop, runBottom);
    return true;
  }

  template <class Value>
  void drawColumns(int first, int n, long long size, long long xOffset, Value value,
                   const DeviceMap& device, ImageCanvas& canvas,
                   const EegTracePyramid* levels = nullptr,
                   const EegSamples* samples = nullptr) const {
    const auto [begin, end] = sampleRange(first, n, size);
    if (levels && samples &&
        drawFromLevels(first, begin, end, xOffset, device, canvas, *levels, *samples))
      return;
    // Doubles are walked straight; a float window's through value.
    const double* values = samples ? samples->doubles : nullptr;
    const long long base = static_cast<long long>(first) - 1;
    const auto deviceX = [&](int j) { return device.sx * xAt(xOffset, j) + device.dx; };
    const auto deviceY = [&](double v) { return device.sy * yAt(v) + device.dy; };
    const auto at = [&](int j) { return value(base + j); };
    bool joined = false;
    // The last column's last finite sample, for a join to a later column.
    int previousLast = 0;
    double previousY = 0.0;
    // The last column's pixel run, written once the join to the next column is known.
    int runColumn = 0;
    int runTop = 0;
    int runBottom = 0;
    int previousRow = 0;
    const ColumnStarts& spans = columnStarts(begin, end, xOffset, device);
    // The samples are asked for a stretch ahead of the column being folded: a column holds one
    // or two cache lines, and waiting for the first of them was most of what a short page cost.
    const double* ahead = values ? values + base + begin : nullptr;
    const double* const aheadEnd = values ? values + base + end : nullptr;
    for (size_t i = 0; i + 1 < spans.starts.size(); ++i) {
      const int c = spans.columns[i];
      const int j = spans.starts[i];
      const int next = spans.starts[i + 1];
      if (ahead) {
        const double* const want = std::min(values + base + next + kPrefetchSamples, aheadEnd);
        for (; ahead < want; ahead += kSamplesPerLine)
          __builtin_prefetch(ahead);
      }
      int k = j;
      while (k < next && !std::isfinite(at(k)))
        ++k;
      if (k < next) {
        int last = next - 1;
        while (!std::isfinite(at(last)))
          --last;
        double lo = at(k);
        double hi = lo;
        // NaN never wins a comparison; an infinity would, and is left out on a second pass.
        if (values) {
          foldRun(values + base + k + 1, last - k - 1, lo, hi);
        } else {
          for (int m = k + 1; m < last; ++m) {
            const double v = at(m);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
          }
        }
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
          lo = hi = at(k);
          for (int m = k + 1; m < last; ++m) {
            const double v = at(m);
            if (std::isfinite(v)) {
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          }
        }
        lo = std::min(lo, at(last));
        hi = std::max(hi, at(last));
        const double startY = deviceY(at(k));
        int rowTop = floorToInt(deviceY(lo));
        int rowBottom = floorToInt(deviceY(hi));
        if (rowTop > rowBottom)
          std::swap(rowTop, rowBottom);
        const int startRow = floorToInt(startY);
        if (joined && c == runColumn + 1) {
          // A join to the neighbouring column is a line one pixel wide: its rows split about
          // half and half between the two columns, which lengthens the two runs. Selects, not
          // branches: whether a noisy curve steps up or down is a coin toss per column.
          const int sum = previousRow + startRow;
          const int floorMiddle = sum >> 1;
          const int ceilingMiddle = -((-sum) >> 1);
          const bool up = startRow > previousRow;
          const bool down = startRow < previousRow;
          runBottom = up ? std::max(runBottom, floorMiddle) : runBottom;
          rowTop = up ? std::min(rowTop, floorMiddle + 1) : rowTop;
          runTop = down ? std::min(runTop, ceilingMiddle) : runTop;
          rowBottom = down ? std::max(rowBottom, ceilingMiddle - 1) : rowBottom;
          canvas.column(runColumn, runTop, runBottom);
        } else if (joined) {
          canvas.column(runColumn, runTop, runBottom);
          canvas.line(QPointF(deviceX(previousLast), previousY), QPointF(deviceX(k), startY));
        }
        runColumn = c;
        runTop = rowTop;
        runBottom = rowBottom;
        previousLast = last;
        previousY = deviceY(at(last));
        previousRow = floorToInt(previousY);
        joined = true;
      }
    }
    if (joined)
      canvas.column(runColumn, runTop, runBottom);
  }

  // The same points mapped to device pixels by map, appended to out, thinned per device column
  // when the curve has more than two points per column: one pass over the samples, without the
  // canvas points of every sample.
  template <class Value>
  void mapToDevice(int first, int n, long long size, long long xOffset, Value value,
                   const DeviceMap& device, QPolygonF& out) const {
    const auto [begin, end] = sampleRange(first, n, size);
    if (begin >= end)
      return;
    const auto column = [&](int j) {
      return static_cast<double>(floorToInt(device.sx * xAt(xOffset, j) + device.dx));
    };
    const double lo = std::min(column(begin), column(end - 1));
    const double hi = std::max(column(begin), column(end - 1));
    const long long base = static_cast<long long>(first) - 1;
    if (!worthThinning(end - begin, lo, hi)) {
      out.reserve(end - begin);
      for (int j = begin; j < end; ++j) {
        const double x = xAt(xOffset, j);
        const double y = yAt(value(base + j));
        if (std::isfinite(x) && std::isfinite(y))
          out.append(device(x, y));
      }
      return;
    }
    out.reserve(static_cast<qsizetype>(4.0 * (hi - lo + 1.0)) + 4);
    ColumnThinner thinner(out);
    for (int j = begin; j < end; ++j) {
      const double x = xAt(xOffset, j);
      const double y = yAt(value(base + j));
      if (std::isfinite(x) && std::isfinite(y)) {
        const QPointF d = device(x, y);
        thinner.add(floorToInt(d.x()), d);
      }
    }
    thinner.flush();
  }
};

// Runs draw with pen, clipped to the panel while "ClipData" is checked; the painter's clip
// state is as before afterwards.
template <class Draw>
void withPenAndClip(QPainter* painter, const QPen& pen, const QRect* clip, Draw draw) {
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (!clip) {
    draw();
    return;
  }
  const bool hadClip = painter->hasClipping();
  const QRegion previous = hadClip ? painter->clipRegion() : QRegion();
  painter->setClipRect(*clip, Qt::ReplaceClip);
  draw();
  if (hadClip)
    painter->setClipRegion(previous, Qt::ReplaceClip);
  else
    painter->setClipping(false);
}

// Draws the curve of value(first - 1 + j), j = 0 .. n - 1 (see CurveMapping::map) with pen. On
// raster devices the samples go straight to thinned device points.
// values, when given, are the samples value reads (value(k) == values[k]): a dense page takes
// the columns' extremes from their levels in pyramids.
template <class Value>
void drawSamples(QPainter* painter, const QPen& pen, const CurveMapping& mapping, int first, int n,
                 long long size, long long xOffset, Value value, const QRect* clip,
                 EegTracePyramids* pyramids = nullptr, const EegSamples* values = nullptr) {
  if (n <= 0 || size <= 0)
    return;
  withPenAndClip(painter, pen, clip, [&] {
    DeviceMap device;
    if (!canDrawInDevicePixels(painter, device)) {
      const QPolygonF curve = mapping.map(first, n, size, xOffset, value);
      forgetCoverage();
      if (!curve.isEmpty())
        painter->drawPolyline(curve);
      return;
    }
    const bool longPage =
        pyramids && values &&
        mapping.samplesPerColumn(first, n, size, xOffset, device) >= kLevelsFromSamples;
    const EegTracePyramid* levels = longPage ? pyramids->of(*values) : nullptr;
    // Levels on their way: a coarse picture now rather than a walk over every sample.
    const bool coarse = longPage && !levels && pyramids->inBackground(values->address());
    if (mapping.denseOn(first, n, size, xOffset, device) &&
        drawInImage(painter, device, [&](ImageCanvas& canvas) {
          if (coarse && mapping.drawCoarse(first, n, size, xOffset, device, canvas, *values))
            return;
          mapping.drawColumns(first, n, size, xOffset, value, device, canvas, levels, values);
        }))
      return;
    QPolygonF& points = deviceBuffer();
    mapping.mapToDevice(first, n, size, xOffset, value, device, points);
    drawDevicePolyline(painter, points, device);
  });
}

const vornaData::vornaDataTrace* traceAt(const vornaData::vornaDataSet* ds, int channel) {
  if (!ds || channel < 0 || channel >= static_cast<int>(ds->dataTraces.size()))
    return nullptr;
  return ds->dataTraces[static_cast<size_t>(channel)];
}

const QPen* curvePen(const Axes& a, qsizetype i) {
  const QList<QPen*>& pens = a.navigator->dataSetPens;
  return i < pens.size() ? pens.at(i) : nullptr;
}

void paintChannelCurves(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                        const QRect* clip, int dataSetCount, int analysisType, int dataStage) {
  const int first = *a.timeStart;
  const int n = a.pointCount;
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  const vornaData::vornaDataSet* firstSet = sets.isEmpty() ? nullptr : sets.first();
  const bool trials = a.trialMode && *a.trialMode;
  if (trials && (!a.trialCount || *a.trialCount < 1))
    return;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    if (!ds || !ds->visible)
      continue;
    const vornaData::vornaDataTrace* trace = traceAt(ds, a.channelIndex);
    if (!trace)
      continue;
    if (!trials) {
      const vornaData::vornaDataTrace* reference = traceAt(firstSet, a.channelIndex);
      if (!reference)
        continue;
      const int bits = reference->Excluded; // bit k: artefact criterion k failed
      // The shown samples are the calculated (baseline-corrected) ones; ViewMat holds the
      // per-interval levels.
      const EegSamples values = trace->shown();
      const long long size = static_cast<long long>(values.size);
      // Doubles read straight; a long window's floats less their offset.
      const auto withSample = [&](auto draw) {
        if (const double* d = values.doubles)
          draw([d](long long k) { return d[k]; });
        else
          draw([f = values.floats, o = values.offset](long long k) {
            return static_cast<double>(f[k]) - o;
          });
      };
      if (bits == 0) {
        if (const QPen* pen = curvePen(a, i))
          withSample([&](auto sample) {
            drawSamples(painter, *pen, mapping, first, n, size, 0, sample, clip, a.tracePyramids,
                        &values);
          });
        continue;
      }
      if (analysisType != QVorna::ERPERF || dataStage != kLastErpStage)
        continue;
      // One copy per failed criterion, spread up and down by a tenth of the panel height.
      static constexpr std::array<int, 7> kSpread{0, 1, -1, 2, -2, 3, -3};
      const double step = a.plotRect.height() / 10.0;
      const QList<QPen>& pens = a.navigator->artefactPens;
      int k = 0;
      for (int bit = 0; bit < kArtefactCriteria; ++bit) {
        if (!(bits & (1 << bit)))
          continue;
        if (bit < pens.size()) {
          CurveMapping shifted = mapping;
          shifted.shift = kSpread[static_cast<size_t>(k)] * step;
          withSample([&](auto sample) {
            drawSamples(painter, pens.at(bit), shifted, first, n, size, 0, sample, clip,
                        a.tracePyramids, &values);
          });
        }
        ++k;
      }
      continue;
    }
    // Trials side by side: only for channels without artefacts in the first data set.
    if (firstSet && static_cast<int>(firstSet->dataTraces.size()) > a.channelIndex) {
      const vornaData::vornaDataTrace* reference = traceAt(firstSet, a.channelIndex);
      if (!reference || reference->Excluded != 0)
        continue;
    }
    const QPen* pen = curvePen(a, i);
    if (!pen)
      continue;
    const int count = std::min(static_cast<int>(trace->TrialData.size()), *a.trialCount);
    for (int t = 0; t < count; ++t) {
      const arma::Col<double>& column = trace->TrialData[static_cast<size_t>(t)];
      const double* values = column.memptr();
      const auto sample = [values](long long k) { return values[k]; };
      drawSamples(painter, *pen, mapping, first, n, static_cast<long long>(column.n_elem),
                  static_cast<long long>(n - 1) * t, sample, clip);
    }
  }
}

void paintGroupCurves(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                      const QRect* clip, int dataSetCount) {
  if (!a.groupIntegrationMode)
    return;
  const int mode = *a.groupIntegrationMode;
  if (mode < 0 || mode > 2)
    return;
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    const QPen* pen = curvePen(a, i);
    if (!ds || !ds->visible || !pen || a.channelIndex < 0)
      continue;
    // Mean, mean square or root mean square of the group's channels.
    const arma::Mat<double>& m =
        mode == 0 ? ds->groupMat : (mode == 1 ? ds->groupPowerMat : ds->groupRmsMat);
    if (m.n_rows <= static_cast<arma::uword>(a.channelIndex))
      continue;
    // Column-major: the row's samples lie n_rows apart.
    const double* values = m.memptr() + a.channelIndex;
    const auto stride = static_cast<long long>(m.n_rows);
    const auto sample = [values, stride](long long k) { return values[k * stride]; };
    drawSamples(painter, *pen, mapping, *a.timeStart, a.pointCount,
                static_cast<long long>(m.n_cols), 0, sample, clip);
  }
}

void paintGlobalPower(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                      int dataSetCount) {
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    const QPen* pen = curvePen(a, i);
    if (!ds || !ds->visible || !pen)
      continue;
    const arma::Col<double>& column = ds->globalPower;
    const double* values = column.memptr();
    const auto sample = [values](long long k) { return values[k]; };
    drawSamples(painter, *pen, mapping, *a.timeStart, a.pointCount,
                static_cast<long long>(column.n_elem), 0, sample, nullptr);
  }
}

void paintRaster(const Axes& a, QPainter* painter) {
  if (a.rasterSuppressed || a.dataSets->isEmpty() || !a.rasterPens || !a.rasterBrushes)
    return;
  const vornaData::vornaDataSet* ds = a.dataSets->first();
  if (!ds || ds->markerBitCount < 1)
    return;
  const int rows = std::min(ds->markerBitCount, kMaxRasterRows);
  if (a.rasterPens->size() < rows || a.rasterBrushes->size() < rows)
    return;
  const arma::Mat<unsigned long long>& m = ds->markerMat;
  if (m.n_rows == 0 || m.n_cols == 0)
    return;
  const double band = a.plotRect.height() / rows;
  const double x0 = a.plotRect.left();
  const double top = a.plotRect.bottom();
  const double step = a.xScale;
  const long long limit =
      std::min(static_cast<long long>(m.n_cols), static_cast<long long>(a.pointCount));
  const int shownRows = std::min(static_cast<int>(m.n_rows), rows);
  for (int r = 0; r < shownRows; ++r) {
    QList<QRectF> marks;
    long long c = 0;
    while (c < limit) {
      if (m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) == 0) {
        ++c;
        continue;
      }
      const long long begin = c;
      while (c < limit && m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) != 0)
        ++c;
      // The mark reaches one step past its last cell, up to the first empty cell.
      const double width = static_cast<double>(c - begin + 1) * step;
      marks.append(
          QRectF(x0 + static_cast<double>(begin) * step, top - (r + 1) * band, width, band));
    }
    if (marks.isEmpty())
      continue;
    painter->setPen(a.rasterPens->at(r));
    painter->setBrush(a.rasterBrushes->at(r));
    painter->drawRects(marks.constData(), static_cast<int>(marks.size()));
  }
}

void paintBars(const Axes& a, QPainter* painter) {
  const bool channel = a.type == Axes::ChannelArtefactMatrix;
  const double* xMin = channel ? a.channelMatrixXMin : a.globalMatrixXMin;
  const double* yMin = channel ? a.channelMatrixYMin : a.globalMatrixYMin;
  if (!xMin || !yMin)
    return;
  if (channel && (!a.channelMatrixYMax || *a.channelMatrixYMax == *a.channelMatrixYMin))
    return;
  const double xs = a.matrixXPerUnit;
  const double ys = a.matrixYPerUnit;
  if (!std::isfinite(xs) || !std::isfinite(ys) || xs == 0.0 || ys == 0.0)
    return;
  const QVornaEEGViewBarSet& bars = a.bars;
  QPen pen = bars.pen;
  QBrush brush = bars.brush;
  brush.setStyle(Qt::SolidPattern);
  const arma::uword n = std::min({bars.x.n_elem, bars.heights.n_elem, bars.widths.n_elem,
                                  static_cast<arma::uword>(bars.colours.size())});
  for (arma::uword i = 0; i < n; ++i) {
    const double x = (bars.x(i) - 0.5 * bars.widths(i) - *xMin) / xs + a.plotRect.left();
    const double y = a.plotRect.top() - *yMin / ys;
    if (!std::isfinite(x) || !std::isfinite(y))
      continue;
    const QColor colour = bars.colours.at(static_cast<qsizetype>(i));
    pen.setColor(colour);
    brush.setColor(colour);
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawRect(QRectF(x, y, bars.widths(i) / xs, bars.heights(i) / ys).normalized());
  }
}

void paintWavelet(const Axes& a, QPainter* painter) {
  const int index = a.navigator->currentDataSetIndex;
  if (index < 0 || index >= a.dataSets->size())
    return;
  const vornaData::vornaDataSet* ds = a.dataSets->at(index);
  if (!ds || !ds->visible || a.pixmap.isNull())
    return;
  const QRectF& r = a.plotRect;
  painter->drawPixmap(QRect(static_cast<int>(r.x()), static_cast<int>(r.y()),
                            static_cast<int>(r.width()), static_cast<int>(r.height())),
                      a.pixmap);
}

} // namespace

void QVornaEEGViewAxes::paintData(QPainter* painter, int analysisType, int dataStage) {
  if (!painter || !configured || hiddenByGrouping || plotRect.width() <= 0.0 ||
      plotRect.height() <= 0.0 || pointCount < 0)
    return;
  if (!dataSets || !navigator || !timeStart || !amplitudeMin || !polarity ||
      !std::isfinite(xScale) || !std::isfinite(yScale))
    return;

  // Without a main window (the global-power box's own panel in tests) every listed data set
  // counts.
  const int dataSetCount =
      mainWindow ? mainWindow->dataSetCount : static_cast<int>(dataSets->size());
  CurveMapping mapping;
  mapping.x0 = plotRect.left();
  mapping.bottom = plotRect.top();
  mapping.top = plotRect.bottom();
  mapping.xScale = xScale;
  mapping.yScale = yScale;
  mapping.amplitudeMin = *amplitudeMin;
  // Only curves add to what the column runs know of the image; anything else paints over it.
  if (type != Channel && type != ChannelGroup && type != GlobalPower)
    forgetCoverage();

  switch (type) {
  case Channel:
  case ChannelGroup: {
    if (!amplitudeMax || amplitudeMax == amplitudeMin)
      return;
    mapping.mirrored = *polarity;
    QRect clipRect;
    const bool clip = mainWindow && mainWindow->isActionChecked(QStringLiteral("ClipData"));
    if (clip)
      clipRect = QRect(static_cast<int>(plotRect.x()), static_cast<int>(plotRect.y()),
                       static_cast<int>(plotRect.width()), static_cast<int>(plotRect.height()));
    if (type == Channel)
      paintChannelCurves(*this, painter, mapping, clip ? &clipRect : nullptr, dataSetCount,
                         analysisType, dataStage);
    else
      paintGroupCurves(*this, painter, mapping, clip ? &clipRect : nullptr, dataSetCount);
    return;
  }
  case GlobalPower:
    if (!amplitudeMax || amplitudeMax == amplitudeMin)
      return;
    paintGlobalPower(*this, painter, mapping, dataSetCount);
    return;
  case ArtefactStrip:
    paintRaster(*this, painter);
    return;
  case ChannelArtefactMatrix:
  case GlobalPowerArtefactMatrix:
    paintBars(*this, painter);
    return;
  case ChannelWavelet:
  case GlobalPowerWavelet:
    paintWavelet(*this, painter);
    return;
  default:
    return;
  }
}

} // namespace QVornaMainWindow
