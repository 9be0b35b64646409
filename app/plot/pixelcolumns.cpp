#include "plot/pixelcolumns.h"

#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdint>

namespace QVornaPlot {

namespace {

struct Run {
  int x;
  int top;
  int bottom;
};

} // namespace

bool fillPixelColumns(QPainter* painter, const std::vector<QRect>& columns, const QColor& colour) {
  const QPaintDevice* device = painter->device();
  if (!device || device->devicePixelRatioF() != 1.0 || painter->opacity() != 1.0 ||
      colour.alpha() != 255)
    return false;
  if (columns.empty())
    return true;
  QRect box;
  for (const QRect& c : columns)
    box |= c;
  box &= QRect(0, 0, device->width(), device->height());
  if (painter->hasClipping())
    box &= painter->clipBoundingRect().toAlignedRect();
  if (box.isEmpty())
    return true;
  // Each column's rows relative to the box: the first run in first and span (rows less one; an
  // empty column starts far below the box), runs a column holds besides it in extra.
  const int width = box.width();
  const int height = box.height();
  static thread_local std::vector<std::uint32_t> first;
  static thread_local std::vector<std::uint32_t> span;
  static thread_local std::vector<Run> runs;
  static thread_local std::vector<Run> extra;
  constexpr std::uint32_t kNone = 1u << 30;
  first.assign(size_t(width), kNone);
  span.assign(size_t(width), 0);
  runs.clear();
  extra.clear();
  for (const QRect& c : columns) {
    const int top = std::max(c.top(), box.top()) - box.top();
    const int bottom = std::min(c.bottom(), box.bottom()) - box.top();
    if (c.left() >= box.left() && c.left() <= box.right() && top <= bottom)
      runs.push_back({c.left() - box.left(), top, bottom});
  }
  auto before = [](const Run& a, const Run& b) {
    return a.x < b.x || (a.x == b.x && a.top < b.top);
  };
  // A curve's columns come in order already, but for the odd step back.
  if (!std::is_sorted(runs.begin(), runs.end(), before))
    std::sort(runs.begin(), runs.end(), before);
  for (size_t i = 0; i < runs.size();) {
    Run r = runs[i];
    bool firstRun = true;
    for (++i;; ++i) {
      // Runs of one column that overlap or touch are one.
      if (i < runs.size() && runs[i].x == r.x && runs[i].top <= r.bottom + 1) {
        r.bottom = std::max(r.bottom, runs[i].bottom);
        continue;
      }
      if (firstRun) {
        first[size_t(r.x)] = std::uint32_t(r.top);
        span[size_t(r.x)] = std::uint32_t(r.bottom - r.top);
        firstRun = false;
      } else {
        extra.push_back(r);
      }
      if (i >= runs.size() || runs[i].x != r.x)
        break;
      r = runs[i];
    }
  }
  // The box is written whole, row by row, every pixel the colour or clear: contiguous stores a
  // vector at a time, where a store per row of each column costs a cache line and a page walk
  // each, and nothing is left to clear afterwards.
  static thread_local QImage scratch;
  if (scratch.width() < width || scratch.height() < height)
    scratch = QImage(std::max(scratch.width(), width), std::max(scratch.height(), height),
                     QImage::Format_ARGB32_Premultiplied);
  uchar* bits = scratch.bits();
  const qsizetype stride = scratch.bytesPerLine();
  const std::uint32_t pixel = colour.rgba();
  const std::uint32_t* f = first.data();
  const std::uint32_t* l = span.data();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride);
    const auto yy = std::uint32_t(y);
    for (int x = 0; x < width; ++x)
      row[x] = yy - f[x] <= l[x] ? pixel : 0u;
  }
  for (const Run& r : extra)
    for (int y = r.top; y <= r.bottom; ++y)
      reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride)[r.x] = pixel;
  painter->drawImage(box.topLeft(), scratch, QRect(QPoint(0, 0), box.size()));
  return true;
}

} // namespace QVornaPlot
