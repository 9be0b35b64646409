#pragma once
// Cell statistics of the in-program graphs: for chosen grouping factors of a data table, the mean
// of "dv" in every cell with an error-bar interval, the cells' labels, and the panels of a graph
// split by a third (layer) and fourth (stack) factor.
//
// Grouping columns hold whole levels 1 to 9 (a cell code writes one digit per factor). Failures
// set the error flag and text and leave the results empty; names are compared case-sensitively.

#include "statistics/dataframe.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>
#include <boost/multi_array.hpp>

namespace QVornaDataProcessing {

struct AnovaFactor;

// Restricts the rows of a cell statistic to those holding `level` in the column `factor`.
struct CellSelector {
  QString factor;
  int level = 0;
};

// The rows of frame.values that match every selector (0 rows when none does).
arma::mat selectCellRows(const DataFrame& frame, const QList<CellSelector>& selectors);

// Cell means, one row per vertical cell and one column per horizontal cell (one column without a
// horizontal factor); upper and lower hold mean +/- errorBarScale x half-width, the half-width by
// errorBarType: 0 standard error, 1 standard deviation, 2 95 % t-interval. A combination without
// rows is 0 in all three. One label per vertical and horizontal cell is appended (levels joined by
// "-"). Rows whose "dv" is missing take no part. "subject" is the caller's to leave out: it is
// always the last grouping variable.
arma::mat calcGroupedMeans(const DataFrame& frame, bool& error, QString& errorText,
                           arma::mat& upper, arma::mat& lower, QStringList& vertLabels,
                           QStringList& horzLabels, const QStringList& vertFactors,
                           const QStringList& horzFactors, int errorBarType, double errorBarScale,
                           const QList<CellSelector>& selectors);

// Per level l of the layer (and s of the stack) factor, the cell statistics of its rows as plane
// [.][.][l] ([.][.][l][s]); extents are the factors' level counts. The vertical and horizontal
// labels are those of the first panel. Results beyond an array's extent are cut.
void fillGroupingArrays4d(const DataFrame& frame, bool* error, QString* errorText,
                          boost::multi_array<double, 4>* means,
                          boost::multi_array<double, 4>* upper,
                          boost::multi_array<double, 4>* lower, QStringList* vertLabels,
                          QStringList* horzLabels, QStringList* layerLabels,
                          QStringList* stackLabels, QString vertFactor, QString horzFactor,
                          QString layerFactor, QString stackFactor, int errorBarType,
                          double errorBarScale);
void fillGroupingArrays3d(const DataFrame& frame, bool* error, QString* errorText,
                          boost::multi_array<double, 3>* means,
                          boost::multi_array<double, 3>* upper,
                          boost::multi_array<double, 3>* lower, QStringList* vertLabels,
                          QStringList* horzLabels, QStringList* layerLabels, QString vertFactor,
                          QString horzFactor, QString layerFactor, int errorBarType,
                          double errorBarScale);

// Position of the first record named `name`, or -1.
int indexOfAnovaFactor(const QList<AnovaFactor>& factors, const QString& name);

} // namespace QVornaDataProcessing
