#include "views/freeplace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaMainWindow {

std::optional<QPoint> freePlace(const QSize& area, const QList<QRectF>& taken, const QSize& box,
                                int margin) {
  // Cells of `cell` pixels; a cell partly taken counts as taken, so a place found is clear of
  // every taken pixel.
  constexpr int cell = 4;
  const int columns = (area.width() + cell - 1) / cell;
  const int rows = (area.height() + cell - 1) / cell;
  if (columns <= 0 || rows <= 0 || box.isEmpty())
    return std::nullopt;
  // Summed taken cells: sums[(r + 1) * (columns + 1) + c + 1] counts those above and left of
  // (r, c), that cell included.
  std::vector<int> takenCells(size_t(columns) * size_t(rows), 0);
  for (const QRectF& r : taken) {
    const QRectF grown = r.adjusted(-margin, -margin, margin, margin);
    const int c0 = std::max(0, int(std::floor(grown.left() / cell)));
    const int c1 = std::min(columns - 1, int(std::ceil(grown.right() / cell)) - 1);
    const int r0 = std::max(0, int(std::floor(grown.top() / cell)));
    const int r1 = std::min(rows - 1, int(std::ceil(grown.bottom() / cell)) - 1);
    for (int y = r0; y <= r1; ++y)
      std::fill_n(takenCells.begin() + std::ptrdiff_t(y) * columns + c0, std::max(0, c1 - c0 + 1),
                  1);
  }
  std::vector<int> sums(size_t(columns + 1) * size_t(rows + 1), 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      sums[size_t(y + 1) * (columns + 1) + x + 1] =
          takenCells[size_t(y) * columns + x] + sums[size_t(y) * (columns + 1) + x + 1] +
          sums[size_t(y + 1) * (columns + 1) + x] - sums[size_t(y) * (columns + 1) + x];
  const auto takenIn = [&](int c0, int r0, int c1, int r1) { // cells c0 .. c1 - 1, r0 .. r1 - 1
    return sums[size_t(r1) * (columns + 1) + c1] - sums[size_t(r0) * (columns + 1) + c1] -
           sums[size_t(r1) * (columns + 1) + c0] + sums[size_t(r0) * (columns + 1) + c0];
  };
  const int wide = (box.width() + cell - 1) / cell;
  const int high = (box.height() + cell - 1) / cell;
  const int edge = (margin + cell - 1) / cell;
  for (int r = rows - edge - high; r >= edge; --r)
    for (int c = edge; c + wide <= columns - edge; ++c)
      if (takenIn(c, r, c + wide, r + high) == 0)
        return QPoint(c * cell, r * cell);
  return std::nullopt;
}

} // namespace QVornaMainWindow
