// The in-program graphs of the statistics dialog.
#include "statistics/statsgraphs.h"

#include "plot/qvornaaxes.h"
#include "plot/qvornaaxesline.h"
#include "plot/qvornacolormaps.h"
#include "plot/qvornafigure.h"
#include "statistics/statsgrouping.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <set>

namespace QVornaDataProcessing {

namespace {

QString amplitudeLabel() {
  return QCoreApplication::translate("QVornaDialogs::QVornaStatsDialog", "Amplitude [MicroV]");
}

// One panel's matrices: means, upper and lower bounds (rows f1 cells, columns f2 cells).
struct Panel {
  arma::mat means, upper, lower;
};

// Draws one panel either as bars or as one line per column of the means, with the rows as
// categories along the x axis. singleGroup allows a one-column matrix to be drawn as plain bars;
// the grids pass false and get grouped bars even for one column.
void drawPanel(QVornaPlot::QVornaAxes& axes, const Panel& panel, const QStringList& rowLabels,
               const QStringList& columnLabels, const StatsGraphRequest& request, bool singleGroup,
               int nFactors) {
  const arma::mat& m = panel.means;
  // An empty matrix stands for "no error bars" in the bar calls. It is a named local because the
  // references below may bind to it and are used until the function returns.
  const arma::mat noBounds;
  const arma::mat& up = request.errorBars ? panel.upper : noBounds;
  const arma::mat& low = request.errorBars ? panel.lower : noBounds;
  if (request.bars) {
    // Plain bars take one colour per row, grouped bars one per column: a 3 x 1 matrix gets three
    // colours, a 3 x 2 matrix two, repeated in each group.
    if (singleGroup && m.n_cols < 2) {
      const QList<QColor> colours = QVornaPlot::colormapColors(request.colourMap, int(m.n_rows));
      axes.bar(arma::vectorise(m), rowLabels, colours, arma::vectorise(up), arma::vectorise(low));
    } else {
      const QList<QColor> colours = QVornaPlot::colormapColors(request.colourMap, int(m.n_cols));
      axes.groupedBar(m, rowLabels, columnLabels, colours, up, low);
    }
    return;
  }
  // Without this return, the index x.n_elem - 1 below would wrap for a matrix with no rows, and
  // offsets would have no last element for one with no columns.
  if (m.n_rows == 0 || m.n_cols == 0)
    return;
  const QList<QColor> colours = QVornaPlot::colormapColors(request.colourMap, int(m.n_cols));
  const arma::vec x = arma::regspace(1.0, double(m.n_rows));
  // One series sits at the start of the spread (armadillo's one-point linspace is its end).
  const arma::vec offsets =
      (m.n_cols == 1 ? arma::vec{0.0} : arma::vec(arma::linspace(0.0, 0.1, m.n_cols))) - 0.05;
  // Series side by side around each category, with an eighth of the span as margin.
  const double a = x(0) + offsets(0);
  // With 3 rows and 2 columns the offsets are -0.05 and 0.05, so a is 0.95 and b is 3.05; the
  // margin is 0.2625 and the limits are 0.6875 and 3.3125.
  const double b = x(x.n_elem - 1) + offsets(offsets.n_elem - 1);
  const double margin = (b - a) * 0.125;
  axes.setXLim(a - margin, b + margin);
  axes.setXLimManual(true);
  axes.setXTickLabels(x, rowLabels);
  for (arma::uword j = 0; j < m.n_cols; ++j) {
    QVornaPlot::QVornaAxesLine line(x + offsets(j), m.col(j), Qt::black, Qt::SolidLine, 0, false, 0,
                                    5, Qt::black, false, QString(), 1);
    const QColor colour = colours.value(int(j), Qt::black);
    line.pen.setWidth(0);
    line.pen.setColor(colour);
    line.colour = colour;
    line.markerBrush = QBrush(colour, Qt::SolidPattern);
    line.markerPen = line.pen;
    line.markers = true;
    line.markerStyle = 1;
    line.markerSize = 2;
    // Lines are named only when there is a second factor, whose levels are the columns; one factor
    // alone gives nothing to tell apart.
    if (nFactors >= 2) {
      line.label = columnLabels.value(int(j));
      line.legend = true;
    }
    if (request.errorBars) {
      line.errorLow = panel.upper.col(j);
      line.errorHigh = panel.lower.col(j);
    }
    axes.addLine(line);
  }
  axes.setHideFrame(false);
  if (nFactors >= 2)
    axes.setHideLegend(false);
}

void setFonts(QVornaPlot::QVornaAxes& axes) {
  const QFont normal(QStringLiteral("Sans Serif"), 12, QFont::Normal);
  axes.labelFont = normal;
  axes.legendFont = normal;
  axes.titleFont = QFont(QStringLiteral("Sans Serif"), 18, QFont::Normal);
  // The legend stands beside the plot area, right of its top corner, not over the data.
  axes.legendShiftX = -1.3f;
  axes.legendShiftY = 0.0f;
}

// Copies one rows x columns plane out of three grouping arrays of equal shape. l is the third
// index and s the fourth, which is ignored for three dimensions. The branch must be if constexpr:
// for a three-dimensional array, means[r][c][l] is already a number and a fourth index would not
// compile.
template <typename Array>
Panel planeOf(const Array& means, const Array& upper, const Array& lower, size_t l, size_t s) {
  const size_t rows = means.shape()[0], cols = means.shape()[1];
  Panel p{arma::mat(rows, cols), arma::mat(rows, cols), arma::mat(rows, cols)};
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < cols; ++c) {
      if constexpr (Array::dimensionality == 3) {
        p.means(r, c) = means[r][c][l];
        p.upper(r, c) = upper[r][c][l];
        p.lower(r, c) = lower[r][c][l];
      } else {
        p.means(r, c) = means[r][c][l][s];
        p.upper(r, c) = upper[r][c][l][s];
        p.lower(r, c) = lower[r][c][l][s];
      }
    }
  return p;
}

} // namespace

// Gives each column except the last a list of level names, taken from the first source that has
// them: the frame's own levels, a between factor of that name, a within factor, or else the
// distinct values in the column. A frame with fewer than two columns is left as it is.
void labelFactorLevels(DataFrame& frame, const QList<AnovaFactor>& between,
                       const QList<AnovaFactor>& within) {
  if (frame.columnNames.size() < 2)
    return;
  QList<QStringList> levels;
  for (qsizetype c = 0; c + 1 < frame.columnNames.size(); ++c) {
    // value() returns an empty list past the end, so columnLevels may be shorter than the table.
    const QStringList own = frame.columnLevels.value(c);
    if (!own.isEmpty()) {
      levels.append(own);
      continue;
    }
    const QString& name = frame.columnNames[c];
    if (const int k = indexOfAnovaFactor(between, name); k >= 0) {
      levels.append(between[k].levelNames);
    } else if (const int w = indexOfAnovaFactor(within, name); w >= 0) {
      levels.append(within[w].levelNames);
    } else {
      // The set sorts and drops duplicates: 2, 1, 2 and NaN give "1" and "2". NaN has to stay out
      // because it breaks the ordering the set relies on.
      std::set<double> distinct;
      if (arma::uword(c) < frame.values.n_cols)
        for (double v : arma::vec(frame.values.col(arma::uword(c))))
          if (!std::isnan(v))
            distinct.insert(v);
      QStringList names;
      for (double v : distinct)
        names.append(QString::number(v, 'g', 6));
      // Appended even when no values were found, so that entry c still belongs to column c.
      levels.append(names);
    }
  }
  // The value column ends the table and gets no entry.
  frame.columnLevels = levels;
}

int colourMapIndex(const QString& text) {
  static const QStringList names = {"Jet",    "Galaxy", "Hot",  "Winter",
                                    "Sahara", "Gray",   "Bone", "Significance"};
  // The position in the list is the index, so the order of the names matters. An unknown name
  // gives -1, which is raised to 0, the same as "Jet".
  return std::max(0, int(names.indexOf(text.trimmed())));
}

int errorBarTypeCode(const QString& text) {
  if (text == QLatin1String("Standard error"))
    return 0;
  if (text == QLatin1String("Standard deviation"))
    return 1;
  // Any text other than the two exact matches above ends up here.
  return 2;
}

// Draws up to two factors as one panel, three as a row of panels and four as a grid. The figure is
// cleared first, so after a failed grouping it stays empty and false is returned. The reason is
// written through error, which must therefore not be null.
bool drawStatsGraphs(QVornaPlot::QVornaFigure& figure, const DataFrame& frame,
                     const StatsGraphRequest& request, QString* error) {
  const QStringList& f = request.factors;
  const int n = int(f.size());
  const QString title = f.join(QStringLiteral(" x "));
  bool failed = false;
  QString text;
  figure.clearAxes();

  if (n <= 2) {
    Panel panel;
    QStringList rowLabels, columnLabels;
    QStringList horizontal;
    if (n == 2 && !f[1].isEmpty())
      horizontal << f[1];
    panel.means =
        calcGroupedMeans(frame, failed, text, panel.upper, panel.lower, rowLabels, columnLabels,
                         {f.value(0)}, horizontal, request.errorBarType, 1.0, {});
    if (failed) {
      *error = text;
      return false;
    }
    figure.setGeometry(0, 0, 600, 600);
    QVornaPlot::QVornaAxes* axes = figure.addAxes();
    axes->relativePosition = 1;
    axes->setPosition(0.1f, 0.15f, 0.7f, 0.8f);
    drawPanel(*axes, panel, rowLabels, columnLabels, request, true, n);
    axes->setYLabel(amplitudeLabel());
    axes->setHideXAxis(request.bars);
    axes->setHideXTicks(true);
    axes->setHideBackground(true);
    setFonts(*axes);
    axes->setTitle(title);
    axes->updateLimitsAndTicks();
    return true;
  }

  QStringList rowLabels, columnLabels, layerLabels, stackLabels;
  std::vector<Panel> panels;
  size_t layers = 0, stacks = 1;
  if (n == 3) {
    // The extents start at zero and are read back from m after the call; up and low are copies, so
    // they share its storage order.
    boost::multi_array<double, 3> m(boost::extents[0][0][0], boost::fortran_storage_order());
    auto up = m, low = m;
    fillGroupingArrays3d(frame, &failed, &text, &m, &up, &low, &rowLabels, &columnLabels,
                         &layerLabels, f[0], f[1], f[2], request.errorBarType, 1.0);
    if (failed) {
      *error = text;
      return false;
    }
    layers = m.shape()[2];
    for (size_t l = 0; l < layers; ++l)
      panels.push_back(planeOf(m, up, low, l, 0));
  } else {
    boost::multi_array<double, 4> m(boost::extents[0][0][0][0], boost::fortran_storage_order());
    auto up = m, low = m;
    fillGroupingArrays4d(frame, &failed, &text, &m, &up, &low, &rowLabels, &columnLabels,
                         &layerLabels, &stackLabels, f[0], f[1], f[2], f[3], request.errorBarType,
                         1.0);
    if (failed) {
      *error = text;
      return false;
    }
    layers = m.shape()[2];
    stacks = m.shape()[3];
    // Stacks run fastest, so plane (l, s) is stored at l * stacks + s: with 3 stacks, layer 1 and
    // stack 2 are at 5. The lookup in the grid loop depends on this order; with three factors
    // stacks is 1 and the index is simply l.
    for (size_t l = 0; l < layers; ++l)
      for (size_t s = 0; s < stacks; ++s)
        panels.push_back(planeOf(m, up, low, l, s));
  }

  // The grid comes from the design; panels the data does not reach stay empty.
  const int gridRows = n == 3 ? 1 : std::max(1, request.layerPanels);
  // Three factors put the layers side by side in one row; four put the layers in rows and the
  // stacks in columns. A panel count of 0 still gives one panel in that direction.
  const int gridCols = n == 3 ? std::max(1, request.layerPanels) : std::max(1, request.stackPanels);
  if (n == 3)
    figure.setGeometry(0, 0, gridCols * 300, 600);
  else
    figure.setGeometry(0, 0, gridCols * 300, gridRows * 300);
  const QList<QVornaPlot::QVornaAxes*> grid = figure.subplots(gridRows, gridCols);
  for (int r = 0; r < gridRows; ++r)
    for (int c = 0; c < gridCols; ++c) {
      // Panels are numbered row by row: in a grid with 3 columns, row 1 and column 2 give p = 5.
      const int p = r * gridCols + c;
      QVornaPlot::QVornaAxes* axes = grid.value(p);
      if (!axes)
        continue;
      // Which plane: level p of the layer factor (three factors), else level r and c.
      const size_t l = n == 3 ? size_t(p) : size_t(r);
      const size_t s = n == 3 ? 0 : size_t(c);
      // Both indices are checked, because a stack beyond the data would otherwise pick a plane of
      // the next layer. A panel without data still gets its fonts, labels and title settings
      // below.
      if (l < layers && s < stacks)
        drawPanel(*axes, panels[l * stacks + s], rowLabels, columnLabels, request, false, n);
      setFonts(*axes);
      axes->setHideXAxis(true);
      axes->setHideXTicks(true);
      axes->setHideBackground(true);
      // Only the leftmost panel of a row shows its y axis, label and ticks.
      const bool first = n == 3 ? p == 0 : c == 0;
      axes->setHideYAxis(!first);
      axes->setHideYLabel(!first);
      axes->setHideYTicks(!first);
      axes->setHideYTickLabels(!first);
      axes->setTitle(title);
      // The title names the whole design, so it is shown once, on the first panel.
      axes->setHideTitle(p != 0);
      if (n == 3) {
        axes->setYLabel(amplitudeLabel());
        axes->setXLabel(layerLabels.value(p));
        // One legend serves the whole row and stands on the last panel.
        axes->setHideLegend(p != gridCols - 1);
      } else {
        const bool lastRow = r == gridRows - 1;
        // With four factors the y label names the layer of the row and the x label the stack of
        // the column, so they appear only along the left and bottom edges of the grid. The legend
        // stands on the top right panel.
        axes->setYLabel(layerLabels.value(r));
        axes->setXLabel(stackLabels.value(c));
        axes->setHideXTickLabels(!lastRow);
        axes->setHideXLabel(!lastRow);
        axes->setHideLegend(!(r == 0 && c == gridCols - 1));
      }
    }
  return true;
}

} // namespace QVornaDataProcessing
