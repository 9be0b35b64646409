#pragma once
// The statistics dialog's graphs drawn in the program: cell means of one to four grouping factors
// of the design's data table as bars or lines with error bars, one panel per level of a third
// (and fourth) factor, on a figure that is saved as SVG.

#include "statistics/dataframe.h"
#include "statistics/qvornarthreaddriver.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaPlot {
class QVornaFigure;
}

namespace QVornaDataProcessing {

struct StatsGraphRequest {
  QStringList factors; // vertical, horizontal, layer, stack (1 to 4)
  bool bars = true;    // else lines
  bool errorBars = true;
  int errorBarType = 0; // 0 standard error, 1 standard deviation, 2 95 % t-interval
  int colourMap = 0;    // index into the plots' colour maps
  int layerPanels = 0;  // panel grid from the design: levels of the third and fourth factor
  int stackPanels = 0;
};

// Replaces the level lists of every column but the last ("dv"): text levels stay; a numeric
// column named like a between factor, else a within factor, takes that factor's labels; any
// other its distinct values ('g', 6 digits).
void labelFactorLevels(DataFrame& frame, const QList<AnovaFactor>& between,
                       const QList<AnovaFactor>& within);

// "Jet" 0 ... "Significance" 7 (blanks around the text ignored); an unknown text gives 0.
int colourMapIndex(const QString& text);
// "Standard error" 0, "Standard deviation" 1, anything else 2.
int errorBarTypeCode(const QString& text);

// Draws the request onto figure (sized and laid out here). False with the grouping's error text
// when the cell statistics could not be formed; the figure then holds no axes.
bool drawStatsGraphs(QVornaPlot::QVornaFigure& figure, const DataFrame& frame,
                     const StatsGraphRequest& request, QString* error);

} // namespace QVornaDataProcessing
