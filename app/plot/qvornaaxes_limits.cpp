// Limits, ticks and layout of the axes: automatic limits from the data, the 1-2-5 ticks of each
// scale, and the axes rectangle, legend box and pixel scales in plot-area pixels.
#include "plot/qvornaaxes.h"
#include "plot/qvornaaxisscale.h"
#include "plot/qvornaticks.h"

#include "matrix/reductions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaPlot {

namespace {

// Starting value of the limit searches: the minimum begins at +largest and the maximum at
// -largest, so the first finite value replaces both.
constexpr double largest = std::numeric_limits<double>::max();

// Call it once the limits are final: the tick fields are copies and do not follow later changes of
// min or max. The pixel scale is not set here but in updateLayout.
void applyTicks(QVornaAxisScale& scale) {
  const QVornaTicks ticks = computeTicks(scale.min, scale.max);
  scale.tickStep = ticks.step;
  scale.tickCount = ticks.count;
  scale.firstTick = ticks.first;
  scale.lastTick = ticks.last;
  scale.tickOffset = ticks.offset;
  scale.tickSpan = ticks.span;
}

// NaN, which paintData treats as a gap in a line, leaves the range alone.
void widen(double& min, double& max, double value) {
  if (!std::isnan(value)) {
    min = std::min(min, value);
    max = std::max(max, value);
  }
}

// A zero range (a constant line, a single point) would leave nothing drawable: no tick and a
// data rectangle without area. Opening it by a tenth of the value (1 at zero) shows the data.
void openZeroRange(double& min, double& max) {
  // Worked numbers: 5..5 becomes 4.5..5.5, -20..-20 becomes -22..-18 and 0..0 becomes -1..1. fabs
  // keeps the opening positive for negative values.
  if (min == max && std::isfinite(min)) {
    const double half = min == 0.0 ? 1.0 : 0.1 * std::fabs(min);
    min -= half;
    max += half;
  }
}

} // namespace

void QVornaAxes::updateLimitsAndTicks() {
  if (limitsDirty) {
    // x first: the y limits are taken over the data inside these x limits.
    if (xScale.manualLimits == 0)
      xScale.min = autoXLimits(xScale.max);
    // Manual x limits count here too: they decide which points the automatic y limits cover.
    if (yScale.manualLimits == 0)
      yScale.min = autoYLimits(yScale.max, 1);
    if (hideRightAxis == 0 && y2Scale.manualLimits == 0)
      y2Scale.min = autoYLimits(y2Scale.max, 2);
    limitsDirty = false;
  }
  // Outside the block above, because manual limits and limits kept from an earlier call need
  // matching ticks as well.
  applyTicks(xScale);
  applyTicks(yScale);
  if (hideRightAxis == 0)
    applyTicks(y2Scale);
}

// Lines and bars of both y axes count, since they share the one x scale.
double QVornaAxes::autoXLimits(double& max) const {
  double min = largest;
  max = -largest;
  for (const QVornaAxesLine& line : lines) {
    min = std::min(min, vornaMatrix::min_d(line.x));
    max = std::max(max, vornaMatrix::max_d(line.x));
  }
  // A whole bar width on either side of each centre keeps the bars off the axes' edges.
  for (const QVornaAxesBars& series : bars) {
    const arma::uword n = std::min(series.positions.n_elem, series.widths.n_elem);
    for (arma::uword i = 0; i < n; ++i) {
      // Bars 1 wide at 1, 2 and 3 give the limits 0..4, though the outer bars only reach 0.5 and
      // 3.5.
      widen(min, max, series.positions[i] - series.widths[i]);
      widen(min, max, series.positions[i] + series.widths[i]);
    }
  }
  openZeroRange(min, max);
  return min;
}

double QVornaAxes::autoYLimits(double& max, int axis) const {
  double min = largest;
  max = -largest;
  const double xMin = xScale.min;
  const double xMax = xScale.max;
  for (const QVornaAxesLine& line : lines) {
    if (line.yAxis != axis)
      continue;
    const bool errors = !line.errorLow.is_empty() && !line.errorHigh.is_empty();
    const arma::uword n = std::min(line.x.n_elem, line.y.n_elem);
    for (arma::uword i = 0; i < n; ++i) {
      if (!within(line.x[i], xMin, xMax))
        continue;
      widen(min, max, line.y[i]);
      // The error columns hold y values, not distances from the point, so they widen the range
      // directly. Points past the end of either column count without errors, just as paintData
      // draws them.
      if (errors && i < line.errorLow.n_elem && i < line.errorHigh.n_elem) {
        widen(min, max, line.errorLow[i]);
        widen(min, max, line.errorHigh[i]);
      }
    }
  }
  for (const QVornaAxesBars& series : bars) {
    if (series.yAxis != axis)
      continue;
    // A bar counts by its centre alone. Each column is checked against its own length, so a short
    // one drops only its own values.
    for (arma::uword i = 0; i < series.positions.n_elem; ++i) {
      if (!within(series.positions[i], xMin, xMax))
        continue;
      if (!series.grouped) {
        if (i < series.heights.n_elem)
          widen(min, max, series.heights[i]);
        if (series.hasErrors) {
          if (i < series.errorHigh.n_elem)
            widen(min, max, series.errorHigh[i]);
          if (i < series.errorLow.n_elem)
            widen(min, max, series.errorLow[i]);
        }
        continue;
      }
      // Row i belongs to the group at positions[i], with one column per level.
      const auto widenRow = [&](const Matrix_d& m) {
        if (i < m.n_rows)
          for (arma::uword j = 0; j < m.n_cols; ++j)
            widen(min, max, m(i, j));
      };
      widenRow(series.groupHeights);
      if (series.hasErrors) {
        widenRow(series.groupErrorHigh);
        widenRow(series.groupErrorLow);
      }
    }
  }
  // Taken before either bound moves, so both margins are equal: 0..10 becomes -1..11. Lines take
  // precedence when there are bars too, and zero is then not forced into the range.
  const double d = max - min;
  if (!lines.isEmpty()) {
    max += 0.1 * d;
    min -= 0.1 * d;
  } else if (!bars.isEmpty()) {
    // Bars rise from zero, so zero is always in the range.
    const double top = max + 0.1 * d;
    const double bottom = min - 0.1 * d;
    // The margin is dropped on the side where zero becomes the limit: heights -10..-5 give
    // -10.5..0, heights 5..10 give 0..10.5. Heights 0.2..10 already reach below zero with their
    // margin and keep it, as about -0.78..10.98.
    if (top < 0) {
      min = bottom;
      max = 0;
    } else if (bottom > 0) {
      min = 0;
      max = top;
    } else {
      min = bottom;
      max = top;
    }
  }
  // Comes after the margins, which are zero for a zero range. A constant line at 5 ends as
  // 4.5..5.5, while a single bar of height 5 already has 0..5 and stays so.
  openZeroRange(min, max);
  return min;
}

// Must count the same rows that paintLegend draws, because the box height is derived from it.
int QVornaAxes::legendRowCount() const {
  int rows = 0;
  for (const QVornaAxesLine& line : lines)
    rows += line.legend ? 1 : 0;
  for (const QVornaAxesBars& series : bars)
    if (series.inLegend)
      rows += series.grouped ? std::max(series.levelCount, 0) : 1;
  return rows;
}

// Needs final limits, as the pixel scales divide them by the rectangle's size; paint therefore
// calls it after updateLimitsAndTicks.
void QVornaAxes::updateLayout() {
  const float W = plotArea ? float(plotArea->width()) : 0.0f;
  const float H = plotArea ? float(plotArea->height()) : 0.0f;
  // With the default position, a 1000 x 400 plot area gives a 700 x 280 rectangle at (150, 60).
  if (relativePosition == 1)
    pixelRect = {W * position.left, H * position.top, W * position.width, H * position.height};
  else
    pixelRect = {margins.left, margins.top, W - margins.left - margins.right,
                 H - margins.top - margins.bottom};
  rect = QRectF(pixelRect.x, pixelRect.y, pixelRect.width, pixelRect.height);
  const float X = pixelRect.x;
  const float Y = pixelRect.y;
  const float w = pixelRect.width;
  const float h = pixelRect.height;

  if (hideLegend == 0) {
    // The 10 extra pixels are the 5 above the first row, where paintLegend starts, and 5 below the
    // last.
    legendHeight = float(legendRowCount()) * legendRowHeight + 10.0f;
    legendWidth = float(legendExtraWidth) + 0.25f * w;
    const float lh = legendHeight;
    const float lw = legendWidth;
    const float sx = legendShiftX * lw;
    const float sy = legendShiftY * lh;
    // A positive shift moves centred and right-hand boxes left and left-hand boxes right;
    // vertically it moves bottom boxes up and the others down.
    const float centreLeft = X + w / 2 - lw / 2 - sx;
    const float leftLeft = X + 5 + sx;
    const float rightLeft = X + w - 5 - lw - sx;
    const float topTop = Y + 5 + sy;
    const float bottomTop = Y + h - 5 - lh - sy;
    // The top edge stands a twelfth of the height above the middle whatever the number of rows, so
    // a tall legend extends mostly downwards.
    const float middleTop = Y + h / 2 - h / 12 + sy;
    const auto place = [&](float left, float top) { legendRect = QRectF(left, top, lw, lh); };
    switch (legendLocation) {
    case 0:
      place(centreLeft, topTop);
      break;
    case 1:
      place(centreLeft, bottomTop);
      break;
    case 2:
      place(leftLeft, middleTop);
      break;
    case 3:
      place(rightLeft, middleTop);
      break;
    case 4:
      place(leftLeft, topTop);
      break;
    case 5:
      place(rightLeft, topTop);
      break;
    case 6:
      place(leftLeft, bottomTop);
      break;
    case 7:
      place(rightLeft, bottomTop);
      break;
    default:
      break; // keeps the previous box
    }
  }

  // Limits 0..14 over 700 pixels give 0.02 units per pixel, so xToPixel puts the value 7 at 350
  // pixels from the left edge.
  xScale.range = xScale.max - xScale.min;
  xScale.unitsPerPixel = xScale.range / rect.width();
  yScale.range = yScale.max - yScale.min;
  yScale.unitsPerPixel = yScale.range / rect.height();
  y2Scale.range = y2Scale.max - y2Scale.min;
  y2Scale.unitsPerPixel = y2Scale.range / rect.height();

  // Sizes shrink with a small axes and are capped on a large one: x ticks reach their full 7
  // pixels at a height of 140.
  xTickLength = std::min(h / 20, 7.0f);
  yTickLength = std::min(w / 20, 7.0f);
  tickLabelBox = {std::min(w / 15, 20.0f), std::min(h / 15, 15.0f)};
  titleBox.height = 15.0f;
  // Capped from a width of 600 on. A longer title is not cut, since paintTitle draws it with
  // TextDontClip.
  titleBox.width = std::min(w / 5, 120.0f);
}

} // namespace QVornaPlot
