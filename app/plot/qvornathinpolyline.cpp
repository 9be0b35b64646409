#include "plot/qvornathinpolyline.h"

#include <QtGui/QBrush>
#include <QtGui/QImage>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace QVornaPlot {

bool isThinSolidPen(const QPen& pen, qreal dpr) {
  if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255)
    return false;
  // A cosmetic pen's width is in device pixels already; another is scaled by the pixel ratio.
  const qreal width = pen.isCosmetic() ? pen.widthF() : pen.widthF() * dpr;
  return width <= 1.0;
}

namespace {

// Painters place line ends on a grid of 1/64 pixel (truncated towards zero).
double onGrid(double v) { return std::trunc(v * 64.0) / 64.0; }

// floor(v) for v >= -1 by one truncating conversion; smaller values give -1 (outside the image).
int pixelIndex(double v, int limit) {
  return static_cast<int>(std::clamp(v, -1.0, double(limit)) + 1.0) - 1;
}

struct Segment {
  // Each segment is walked along its longer (major) axis one pixel at a time; the shorter
  // (minor) coordinate is sampled once per step.
  bool steep = false;   // major axis vertical
  bool reverse = false; // walked against the polyline's direction
  int dir = 0;          // axis and sense, to notice a turn back along the same axis
};

} // namespace

void strokeThinPolyline(QImage& image, const QPointF* points, qsizetype n, QRgb colour, bool caps) {
  if (image.depth() != 32 || n < 2 || image.isNull())
    return;
  const int width = image.width();
  const int height = image.height();
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const auto put = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride)[x] = colour;
  };
  bool haveLast = false;
  int lastX = 0;
  int lastY = 0;
  int lastDir = 0;
  for (qsizetype i = 0; i + 1 < n; ++i) {
    // (minor, major) after the swap below.
    double m1 = onGrid(points[i].x());
    double a1 = onGrid(points[i].y());
    double m2 = onGrid(points[i + 1].x());
    double a2 = onGrid(points[i + 1].y());
    if (!std::isfinite(m1) || !std::isfinite(a1) || !std::isfinite(m2) || !std::isfinite(a2)) {
      haveLast = false;
      lastDir = 0;
      continue;
    }
    Segment s;
    s.steep = std::abs(a2 - a1) > std::abs(m2 - m1);
    if (!s.steep) {
      std::swap(m1, a1);
      std::swap(m2, a2);
    }
    bool capStart = caps && i == 0;
    bool capEnd = caps && i + 2 == n;
    if (a1 > a2) {
      std::swap(m1, m2);
      std::swap(a1, a2);
      std::swap(capStart, capEnd);
      s.reverse = true;
    }
    if (a1 == a2)
      continue; // a single point: nothing between its ends
    s.dir = (s.steep ? 2 : 4) + (s.reverse ? 1 : 0);
    // Turning back along the same axis: the turning point gets the half-pixel end of a cap, so
    // the peak is not cut flat.
    if (haveLast && (lastDir ^ 1) == s.dir)
      (s.reverse ? capEnd : capStart) = true;
    lastDir = s.dir;
    const double slope = (m2 - m1) / (a2 - a1); // minor per major pixel, |slope| <= 1
    if (capStart) {
      a1 -= 0.5;
      m1 -= 0.5 * slope;
    }
    if (capEnd)
      a2 += 0.5;
    // Major pixels whose centres lie in a1 ... a2 (half-open); the minor coordinate is sampled at
    // the pixel centre going down the minor axis and at its leading edge going up.
    const int majorLimit = s.steep ? height : width;
    const int minorLimit = s.steep ? width : height;
    const double first = std::clamp(std::floor(a1 + 0.5), -2.0, double(majorLimit) + 1.0);
    const double end = std::clamp(std::floor(a2 + 0.5), -2.0, double(majorLimit) + 1.0);
    if (end <= first)
      continue;
    const double phase = slope > 0.0 ? 0.5 : 0.0;
    const auto minorAt = [&](double major) {
      return pixelIndex(m1 + (major + phase - a1) * slope, minorLimit);
    };
    // A gap at the joint to the previous segment (a sharp turn) is closed with the joint's pixel.
    const double nearMajor = s.reverse ? end - 1.0 : first;
    const double farMajor = s.reverse ? first : end - 1.0;
    const int nearMinor = minorAt(nearMajor);
    const int nearX = s.steep ? nearMinor : int(nearMajor);
    const int nearY = s.steep ? int(nearMajor) : nearMinor;
    if (haveLast && (std::abs(nearX - lastX) > 1 || std::abs(nearY - lastY) > 1))
      put(pixelIndex(points[i].x(), width), pixelIndex(points[i].y(), height));
    const int farMinor = minorAt(farMajor);
    haveLast = true;
    lastX = s.steep ? farMinor : int(farMajor);
    lastY = s.steep ? int(farMajor) : farMinor;
    const int from = std::max(int(first), 0);
    const int to = std::min(int(end), majorLimit);
    double minor = m1 + (double(from) + phase - a1) * slope;
    // The major coordinate stays inside the image by the clamp above: one test per pixel.
    if (s.steep) {
      for (int y = from; y < to; ++y, minor += slope) {
        const int x = pixelIndex(minor, width);
        if (unsigned(x) < unsigned(width))
          reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride)[x] = colour;
      }
    } else {
      for (int x = from; x < to; ++x, minor += slope) {
        const int y = pixelIndex(minor, height);
        if (unsigned(y) < unsigned(height))
          reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride)[x] = colour;
      }
    }
  }
}

} // namespace QVornaPlot
