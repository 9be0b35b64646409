// The bar series record; the grouped constructor lays the colours out level by level.
#include "plot/qvornaaxesbars.h"

namespace QVornaPlot {

// Turns ready-made positions, sizes and looks into one bar series record, from height vectors for
// a single series or matrices for a grouped one. The single form only copies, leaving grouped
// false so that the width and edge helpers treat each width as one bar's. The grouped form takes
// its counts from the height matrix, then reorders the colours to suit groupColour.
QVornaAxesBars::QVornaAxesBars(const Vector_d& barPositions, const Vector_d& barHeights,
                               const Vector_d& barWidths, const QPen& outline, const QBrush& fill,
                               const QList<QColor>& barColours, int axis, bool legend,
                               const QString& legendText, bool errors, const Vector_d& low,
                               const Vector_d& high)
    : positions(barPositions), heights(barHeights), errorLow(low), errorHigh(high),
      widths(barWidths), colours(barColours), pen(outline), brush(fill), yAxis(axis),
      hasErrors(errors), inLegend(legend), label(legendText) {}

QVornaAxesBars::QVornaAxesBars(const Vector_d& groupPositions, const Matrix_d& heightMatrix,
                               const Vector_d& groupWidths, const QPen& outline, const QBrush& fill,
                               const QList<QColor>& given, int axis, bool legend,
                               const QStringList& levelNames, bool errors, const Matrix_d& low,
                               const Matrix_d& high)
    : positions(groupPositions), groupHeights(heightMatrix), groupErrorLow(low),
      groupErrorHigh(high), groupCount(int(heightMatrix.n_rows)),
      levelCount(int(heightMatrix.n_cols)), widths(groupWidths), pen(outline), brush(fill),
      yAxis(axis), grouped(true), hasErrors(errors), inLegend(legend), legendNames(levelNames) {
  const int groups = groupCount;
  const int levels = levelCount;
  // With an empty matrix the colour list stays empty, though grouped is already true, so
  // groupColour has no valid index.
  if (groups <= 0 || levels <= 0)
    return;
  colours.reserve(groups * levels);
  const qsizetype givenCount = given.size();
  // Levels must be the outer loop: appending then puts each colour at j * groupCount + i.
  for (int j = 0; j < levels; ++j)
    for (int i = 0; i < groups; ++i) {
      // For 2 groups and 3 levels, six given colours are stored in the order 0, 3, 1, 4, 2, 5.
      if (givenCount == qsizetype(groups) * levels)
        colours.append(given.at(i * levels + j)); // given group by group
      else if (givenCount == levels)
        colours.append(given.at(j));
      else
        colours.append(QColor(QStringLiteral("blue")));
    }
}

} // namespace QVornaPlot
