// The bar plot entry points of the axes: records built from a caller's numbers, appended to the
// bar list, with limits and ticks brought up to date and a repaint asked for.
#include "plot/qvornaaxes.h"
#include "plot/qvornacolormaps.h"

#include "matrix/conversions.h"

namespace QVornaPlot {

namespace {

// Positions 1, 2, ..., n.
Vector_d categoryPositions(arma::uword n) {
  // An empty height vector gives an empty position vector here, so the callers need no case of
  // their own for zero bars.
  Vector_d positions(n);
  for (arma::uword i = 0; i < n; ++i)
    positions[i] = double(i + 1);
  return positions;
}

QBrush barBrush() { return QBrush(QColor(0, 0, 255), Qt::SolidPattern); }

} // namespace

// Draws one bar per height at 1, 2, ..., n. The bars join those already in the list, while tick
// labels and tick positions replace what an earlier call set.
void QVornaAxes::bar(const Vector_d& heights, const QStringList& names,
                     const QList<QColor>& colours, const Vector_d& errorLow,
                     const Vector_d& errorHigh) {
  const arma::uword n = heights.n_elem;
  // A caller's colour list goes on as given, whatever its length; only an empty one is filled from
  // the colour map, one colour per bar.
  const QList<QColor> barColours = colours.isEmpty() ? colormapColors(colourMap, int(n)) : colours;
  const Vector_d positions = categoryPositions(n);
  const Vector_d widths(n, arma::fill::ones); // neighbouring bars touch
  // Error bars need both sides. With just one given, errors is false and both sides go on as empty
  // vectors.
  const bool errors = !errorLow.is_empty() && !errorHigh.is_empty();
  addBars(QVornaAxesBars(positions, heights, widths, QPen(), barBrush(), barColours, 1, false,
                         QString(), errors, errors ? errorLow : Vector_d(),
                         errors ? errorHigh : Vector_d()));
  xTickLabels = names;
  xTickPositions = positions;
  hideLegend = 1;
}

void QVornaAxes::groupedBar(const Matrix_d& heights, const QStringList& groupNames,
                            const QStringList& levelNames, const QList<QColor>& colours,
                            const Matrix_d& errorLow, const Matrix_d& errorHigh) {
  const arma::uword groups = heights.n_rows;
  // Colours count the columns, not the rows, so a level can look the same in each group: 3 rows by
  // 2 columns take 2 colours at 3 positions.
  const QList<QColor> levelColours =
      colours.isEmpty() ? colormapColors(colourMap, int(heights.n_cols)) : colours;
  const Vector_d positions = categoryPositions(groups);
  const Vector_d widths(groups, arma::fill::value(0.8)); // groups 0.2 apart
  const bool errors = !vornaMatrix::isempty(errorLow) && !vornaMatrix::isempty(errorHigh);
  addBars(QVornaAxesBars(positions, heights, widths, QPen(), barBrush(), levelColours, 1, true,
                         levelNames, errors, errors ? errorLow : Matrix_d(),
                         errors ? errorHigh : Matrix_d()));
  xTickPositions = positions;
  xTickLabels = groupNames;
  hideLegend = 0;
}

// Unlike the other two entry points, this one leaves tick labels, tick positions and the legend
// flag as they are. Positions and heights must have the same length, since colours are counted
// from the first and widths from the second.
void QVornaAxes::barXY(const Vector_d& positions, const Vector_d& heights, double width) {
  const QList<QColor> barColours = colormapColors(colourMap, int(positions.n_elem));
  const Vector_d widths(heights.n_elem, arma::fill::value(width));
  addBars(QVornaAxesBars(positions, heights, widths, QPen(), barBrush(), barColours, 1, false,
                         QString(), false, Vector_d(), Vector_d()));
}

void QVornaAxes::addBars(const QVornaAxesBars& series) {
  // The series joins the list before the limits are updated; the other way round they could not
  // take it into account.
  bars.append(series);
  updateLimitsAndTicks();
  if (plotArea)
    plotArea->update();
}

} // namespace QVornaPlot
