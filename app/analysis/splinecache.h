#pragma once
// The spherical-spline coefficient cache shared by the averaging, the 3D viewer and the artefact
// editing dialog: file names, the series parameters chosen from the sensor count, the raw
// big-endian double files (no header; matrices row after row) and the lookup of a 5001-sample
// series table at a cosine.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace splineCache {

// Samples of every series table, over the cosines -1 ... 1 in steps of 1/2500.
inline constexpr int kTableSamples = 5001;
// The head-mesh vertex count that the "Inv_" names carry.
inline constexpr int kMeshVertices = 16002;

// Series terms N and spline order m for n sensors: (18, 1) above 200, (15, 2) from 101, (12, 3)
// from 61 to 99, (9, 4) for 60 or fewer and for exactly 100.
struct SeriesParameters {
  int terms = 0;
  int order = 0;
};
SeriesParameters seriesParameters(int sensors);

// The configuration name of the cache files: the file name (no folder) up to its first ".vcfg",
// or the whole file name without one ("cap64.vcfg" gives "cap64", "cap64.qvcfg" is kept).
QString configurationName(const QString& configPath);
// "InvCosPhi_<name>", "Inv_<name>_<count>_<terms>" and "ScalpLeg_<terms>_<order>_<samples>".
QString cosineCacheName(const QString& configName);
QString matrixCacheName(const QString& configName, int count, int terms);
QString seriesTableName(int terms, int order, int samples);
// The name as progress reports show it: whole up to 52 characters, else its first 26, " ... "
// and its last 26.
QString displayName(const QString& name);
// Empties the coefficient folders except "Contents.m" and the installed "DLoc_" files; returns
// the number of files removed.
int deleteCoefficientFiles(const QStringList& folders);
// A cache file in its folder, joined with "/".
QString cachePath(const QString& folder, const QString& name);

// rows x columns doubles stored row after row. Empty when the file is missing, unreadable or not
// exactly rows * columns * 8 bytes long: a short or foreign file is never taken for a cache.
arma::Mat<double> readMatrix(const QString& path, int rows, int columns);
// Writes the matrix row after row under a temporary name, renamed when whole; false on failure.
bool writeMatrix(const QString& path, const arma::Mat<double>& m);

// The table at every cosine c: the sample at position f = 2500 c + 2501 (1-based) when f falls
// on a sample, else the sample above it; positions are clamped to the table, so rounding just
// outside [-1, 1] is harmless. The table must hold kTableSamples values.
arma::Mat<double> upperSampleLookup(const arma::Mat<double>& cosines,
                                    const arma::Col<double>& table);

} // namespace splineCache
