// Picture-series arithmetic.
#include "viewer3d/pictureseries.h"

#include <algorithm>
#include <cmath>

namespace QVorna3dHelpers {

// Lays out a series of pictures as tiles and frames what goes into them, working only on the
// values passed in and keeping no state between calls. The planning step turns a graph type into
// data sets, pictures and a grid per data set, using the square-root grid search here for
// automatic layouts. Its totals have the form that the scene size, tile size and cell order
// calculations take. The remaining functions settle margins, selection type, render resolution,
// head framing and the non-white area of an image.
int computeGraphGrid(int stacked, int n, int d, int& rows, int& cells) {
  if (d <= 0 || n <= 0) {
    // Nothing to place: one empty cell rather than a division by zero.
    rows = 1;
    cells = 1;
    return 1;
  }
  const int c = n * d;
  const int s = static_cast<int>(std::floor(std::sqrt(static_cast<double>(c))));
  int columns = 0;
  // With n = 10 and d = 2, s is 4: stacked starts at 4 columns by 2 rows and ends at 3 rows, side
  // by side starts at 2 by 4 and ends at 5 rows.
  if (stacked == 1) {
    columns = s == 0 ? 1 : s;
    rows = static_cast<int>(std::floor(static_cast<double>(s) / d));
  } else {
    columns = static_cast<int>(std::floor(static_cast<double>(s) / d));
    // A zero column count would keep the product below at 0 and the loop would never end.
    if (columns == 0)
      columns = 1;
    rows = s;
  }
  // Rounding down can leave too few cells, or no row at all when stacked with d above s; only rows
  // grow, so the column count stays as chosen.
  while (d * columns * rows < c)
    ++rows;
  cells = rows * columns;
  return columns;
}

GraphSeriesPlan planGraphSeries(int type, int intervals, int documentDataSets, bool stacked,
                                bool manual, int spinRows, int spinColumns) {
  GraphSeriesPlan plan;
  // Types 0, 2 and 4 show a single data set.
  const bool allSets = type == 1 || type == 3 || type >= 5;
  plan.dataSets = allSets ? documentDataSets : 1;
  if (type <= 3) {
    plan.picturesPerSet = 1;
    if (manual) {
      plan.rows = spinRows;
      plan.columns = spinColumns;
      plan.cellValue = intervals;
    } else {
      plan.rows = plan.columns = plan.cellValue = 1;
    }
  } else {
    // Types 6 and 7 have no grid of their own: they take that of 4 and 5.
    plan.picturesPerSet = intervals;
    if (manual) {
      plan.rows = spinRows;
      plan.columns = spinColumns;
      plan.cellValue = intervals;
    } else {
      // The call also fills plan.rows and plan.cellValue by reference, so here cellValue is rows x
      // columns, while a manual grid stores the interval count.
      plan.columns =
          computeGraphGrid(stacked ? 1 : 0, intervals, plan.dataSets, plan.rows, plan.cellValue);
      plan.writeSpins = true;
    }
    // Exactly 60 pictures still pass without a question.
    if (type == 4 || type == 5)
      plan.ask = plan.dataSets * intervals > maxQuietPictures;
  }
  // One step more than there are pictures, so the total stays at least 1 even with no data set.
  plan.progressTotal = plan.picturesPerSet * plan.dataSets + 1;
  if (stacked) {
    plan.totalColumns = plan.columns;
    plan.totalRows = plan.rows * plan.dataSets;
  } else {
    plan.totalColumns = plan.columns * plan.dataSets;
    plan.totalRows = plan.rows;
  }
  return plan;
}

QSize graphSceneSize(int tileWidth, int tileHeight, int totalColumns, int totalRows, bool overlap,
                     int verticalPercent, int horizontalPercent) {
  if (!overlap)
    return {tileWidth * totalColumns, tileHeight * totalRows};
  // The first tile counts in full and each further one adds only its uncovered part: three tiles
  // of 100 at 25 % give 0.75 * 100 * 2 + 100 = 250.
  const double w = (1.0 - horizontalPercent / 100.0) * tileWidth * (totalColumns - 1) + tileWidth;
  const double h = (1.0 - verticalPercent / 100.0) * tileHeight * (totalRows - 1) + tileHeight;
  return {static_cast<int>(w), static_cast<int>(h)};
}

QSize graphTileSize(const QSize& viewport, int totalColumns, int totalRows, bool overlap,
                    int verticalPercent, int horizontalPercent) {
  const double columns = std::max(totalColumns, 1), rows = std::max(totalRows, 1);
  // Grid width measured in tile widths, the inverse of the scene size: three columns at 25 %
  // overlap make 2.5, so a viewport of 1000 gives tiles of 400.
  const double across =
      overlap ? 1.0 + (1.0 - horizontalPercent / 100.0) * (columns - 1.0) : columns;
  const double down = overlap ? 1.0 + (1.0 - verticalPercent / 100.0) * (rows - 1.0) : rows;
  // An overlap above 100 % can bring the divisor to zero or below; the tile then takes the whole
  // viewport side.
  const int w = across > 0.0 ? static_cast<int>(viewport.width() / across) : viewport.width();
  const int h = down > 0.0 ? static_cast<int>(viewport.height() / down) : viewport.height();
  return {std::max(w, 40), std::max(h, 30)};
}

std::vector<QPoint> graphCellOrder(int ds, int rows, int columns, bool stacked,
                                   bool timingRowMajor) {
  std::vector<QPoint> cells;
  if (rows <= 0 || columns <= 0)
    return cells;
  cells.reserve(size_t(rows) * size_t(columns));
  // Blocks follow each other by ds, counted from 0: side by side with 3 columns, data set 1 starts
  // at column 3, row 0.
  const int column0 = stacked ? 0 : ds * columns;
  const int row0 = stacked ? ds * rows : 0;
  if (timingRowMajor) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        cells.emplace_back(column0 + c, row0 + r);
  } else {
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        cells.emplace_back(column0 + c, row0 + r);
  }
  return cells;
}

std::optional<std::pair<bool, bool>> graphSceneMargins(bool dataSetNames, bool colourBar,
                                                       bool stacked) {
  if (dataSetNames && colourBar)
    return std::pair{true, true};
  // Alone, names and colour bar widen opposite sides, and stacking swaps the two.
  if (dataSetNames)
    return stacked ? std::pair{true, false} : std::pair{false, true};
  if (colourBar)
    return stacked ? std::pair{false, true} : std::pair{true, false};
  return std::nullopt;
}

std::optional<int> graphSelectionType(bool rubberBand, bool horizontal, bool hand, bool arrow,
                                      bool text) {
  if (rubberBand)
    return 0;
  if (horizontal)
    return 1;
  if (hand)
    return 2;
  if (arrow)
    return 3;
  if (text)
    return 4;
  return std::nullopt;
}

double seriesPixelScale(const QSize& scene, const QSize& viewport, double devicePixelRatio) {
  if (scene.isEmpty() || viewport.isEmpty())
    return 1.0;
  const double fit = std::min(double(viewport.width()) / scene.width(),
                              double(viewport.height()) / scene.height());
  const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  // Rounds up to quarter steps so the bitmap is not coarser than the view, up to the cap of 4: a
  // fit of 0.8 at ratio 2 gives 1.6, hence 1.75.
  return std::clamp(std::ceil(fit * ratio * 4.0) / 4.0, 1.0, 4.0);
}

QMatrix4x4 fillFrameMatrix(const std::vector<QVector3D>& points, const QMatrix4x4& clipFromWorld,
                           float fill, float topReserve) {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool any = false;
  for (const QVector3D& p : points) {
    const QVector4D c = clipFromWorld * QVector4D(p, 1.0f);
    // Points at or behind the eye plane have no usable perspective division and would distort the
    // bounds.
    if (c.w() <= 1e-6f)
      continue;
    const float x = c.x() / c.w(), y = c.y() / c.w();
    // The first usable point seeds the bounds; starting from the zeros would pull the origin into
    // the box.
    if (!any) {
      left = right = x;
      bottom = top = y;
      any = true;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  QMatrix4x4 adjust;
  const float width = right - left, height = top - bottom;
  if (!any || width <= 0.0f || height <= 0.0f)
    return adjust;
  // One factor for x and y keeps the head's proportions (the projection holds the aspect); the
  // shift applies before the division by w, hence it is scaled by w through the matrix.
  // The room below a reserved top strip: normalised y from -1 to 1 - 2 * reserve.
  const float reserve = std::clamp(topReserve, 0.0f, 0.5f);
  // Normalised coordinates span 2, hence the factor: a box 0.5 wide and 1 high with fill 0.9 and
  // no reserve allows 3.6 and 1.8, and the smaller keeps both sides inside.
  const float k = std::min(2.0f * fill / width, 2.0f * fill * (1.0f - reserve) / height);
  // Qt multiplies on the right, so points are scaled first and then shifted; the box centre is
  // therefore multiplied by k. The middle of the band below the strip lies at -reserve.
  adjust.translate(-(left + right) / 2.0f * k, -(bottom + top) / 2.0f * k - reserve, 0.0f);
  adjust.scale(k, k, 1.0f);
  return adjust;
}

QRect paintedBounds(const QImage& picture) {
  // This format has 32 bits per pixel, which lets the scan lines be read as QRgb; the mask below
  // ignores the top byte.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xffffff) != 0xffffff) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  // Both corners are inclusive, so a single painted pixel gives a 1 x 1 rectangle.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace QVorna3dHelpers
