#pragma once
// Legendre and spline series tables of the scalp maps: the four-shell head-model coefficients,
// the Legendre rows and the six series tables over 5001 cosines from -1 to 1, kept as coefficient
// cache files in the Legendre folder ("Leg_", "ScalpLeg_", "CsdScalpLeg_", "CortLeg_",
// "CsdCortLeg_", "PLeg_", "CsdPLeg_"). No widgets: the averaging builds missing tables with
// these functions on its own thread.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace QVorna3dHelpers {

// Samples of every table: x_k = k * 0.0004 - 1, the last sample exactly 1.
inline constexpr int kTableSamples = 5001;

// The Legendre parameter set: series terms N, order M (0 whenever a table is named), spline
// terms N2 and spline order m.
struct LegendreParameters {
  int terms = 9;
  int order = 0;
  int splineTerms = 9;
  int splineOrder = 4;
};
// The four sets the program uses, in the order they are precomputed.
inline constexpr LegendreParameters kLegendreSets[4] = {
    {18, 0, 18, 1}, {15, 0, 15, 2}, {12, 0, 12, 3}, {9, 0, 9, 4}};

// Four-shell head model coefficients of term n (n >= 1).
double scalpSeriesCoefficient(int n);
double csdScalpSeriesCoefficient(int n);
double corticalSeriesCoefficient(int n);
double csdCorticalSeriesCoefficient(int n);
// (2n+1) / (n^m (n+1)^m) of the spline series.
double splineSeriesCoefficient(int n, int m);

// The cosine grid (kTableSamples values).
arma::vec tableGrid();
// P_n at the grid for n = 1 ... terms, one column per n (kTableSamples x terms).
arma::mat legendreRows(int terms);

// What a table run did: names written and names that could not be written.
struct TableRun {
  QStringList written;
  QStringList unwritable;
};

// Makes every missing (or wrongly sized) row and table of the set in `folder`. Computes in memory
// what cannot be written; returns the scalp table "ScalpLeg_<N>_0_5001" (read or computed).
arma::vec calcLegendreCoefficients(const QString& folder, const LegendreParameters& set,
                                   TableRun* run = nullptr);
// calcLegendreCoefficients for the four sets of kLegendreSets.
void precomputeLegendreCoefficients(const QString& folder, TableRun* run = nullptr);
// The scalp table of `terms` from `folder`; when missing or short, computed by the
// precomputation (every missing table of the four sets is written). Never empty.
arma::vec scalpTable(const QString& folder, int terms, TableRun* run = nullptr);

// The file names of the Legendre folder.
QString legendreRowName(int n);
QString seriesTableName(const QString& prefix, int terms, int order);

} // namespace QVorna3dHelpers
