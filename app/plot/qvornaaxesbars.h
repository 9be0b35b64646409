#pragma once
// One bar series of a painter-drawn axes: either a single series (one bar per position) or a
// grouped one (a groups x levels matrix, one group of adjacent bars per position), with optional
// error bars, the bars' looks and what the legend shows.

#include "matrix/matrixtypes.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

namespace QVornaPlot {

class QVornaAxesBars {
public:
  QVornaAxesBars() = default;
  // A single series; the colour list is stored unchanged (colour i for bar i).
  QVornaAxesBars(const Vector_d& positions, const Vector_d& heights, const Vector_d& widths,
                 const QPen& pen, const QBrush& brush, const QList<QColor>& colours, int yAxis,
                 bool inLegend, const QString& label, bool hasErrors, const Vector_d& errorLow,
                 const Vector_d& errorHigh);
  // A grouped series of groupHeights.n_rows groups x n_cols levels. The colours are stored level
  // by level: groups x levels given colours are read group by group; one per level is repeated
  // for every group; any other count gives "blue" for every bar.
  QVornaAxesBars(const Vector_d& positions, const Matrix_d& groupHeights, const Vector_d& widths,
                 const QPen& pen, const QBrush& brush, const QList<QColor>& colours, int yAxis,
                 bool inLegend, const QStringList& legendNames, bool hasErrors,
                 const Matrix_d& groupErrorLow, const Matrix_d& groupErrorHigh);

  // Colour of level `level` in group `group` of a grouped series.
  QColor groupColour(int group, int level) const { return colours.at(level * groupCount + group); }
  // Width in x data units of bar i of a single series, or of each bar in group i of a grouped one
  // (the group's width shared by its levels).
  double barWidth(int i) const { return grouped ? widths[i] / levelCount : widths[i]; }
  // Left edge in x data units of bar i (single) or of level j in group i (grouped).
  double barLeft(int i, int j = 0) const {
    return positions[i] - widths[i] / 2 + (grouped ? j * barWidth(i) : 0.0);
  }

  Vector_d positions; // centre of each bar (single) or each group (grouped), x data units
  Vector_d heights;   // single series; empty when grouped
  Vector_d errorLow;  // single series: absolute y values of the error bar ends
  Vector_d errorHigh;
  Matrix_d groupHeights; // grouped series: groups x levels
  Matrix_d groupErrorLow;
  Matrix_d groupErrorHigh;
  int groupCount = -1; // rows of groupHeights; -1 for a single series
  int levelCount = -1; // columns of groupHeights; -1 for a single series
  Vector_d widths;     // of each bar (single) or each whole group (grouped), x data units
  // Single: colour of bar i at i. Grouped: colour of level j in group i at j * groupCount + i.
  QList<QColor> colours;
  QPen pen;      // outline of the bars and legend swatch; draws the error bars
  QBrush brush;  // fill; its colour is replaced by each bar's colour
  int yAxis = 1; // 1 left y axis; any other value the right one
  bool grouped = false;
  bool hasErrors = false;
  bool inLegend = false;
  QString label;           // legend text of a single series
  QStringList legendNames; // legend texts of the levels of a grouped series
};

} // namespace QVornaPlot
