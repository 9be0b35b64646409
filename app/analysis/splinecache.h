#pragma once
// The spherical-spline coefficient cache shared by the averaging, the 3D viewer and the artefact
// editing dialog: file names, the series parameters chosen from the sensor count, the big-endian
// double files (matrices row after row) and the lookup of a 5001-sample series table at a cosine.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <cstddef>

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
// The same, or none without a folder (the tables are then computed in memory only).
QString optionalCachePath(const QString& folder, const QString& name);

// How a cache file begins. Raw files hold nothing but the doubles (the cosines, the series
// tables, the mesh). Looked-up files hold series tables looked up at cosines (the "Inv_" and
// "Scalp_" matrices) and begin with the 8 bytes of kLookupMark: files of the earlier lookup
// rule have no mark, so they are never read and get rebuilt.
enum class Layout { Raw, LookedUp };
inline constexpr char kLookupMark[8] = {'V', 'S', 'P', 'L', 'C', 'U', 'B', '1'};

// rows x columns doubles stored row after row. Empty when the file is missing, unreadable, not
// exactly rows * columns * 8 bytes long (plus the mark) or without the mark its layout asks for:
// a short, old or foreign file is never taken for a cache.
arma::Mat<double> readMatrix(const QString& path, int rows, int columns,
                             Layout layout = Layout::Raw);
// Writes the matrix row after row under a temporary name, renamed when whole; false on failure.
bool writeMatrix(const QString& path, const arma::Mat<double>& m, Layout layout = Layout::Raw);
// The same files without turning them, for the wide lead-field matrices: in memory the matrix
// is columns x rows, column i holding row i of the file, so memory and file share one order.
// readRows reuses `out`'s memory when the size fits; false (out emptied when it was touched) on
// the same conditions as readMatrix.
bool readRows(const QString& path, int rows, int columns, arma::Mat<double>& out,
              Layout layout = Layout::Raw);
bool writeRows(const QString& path, const arma::Mat<double>& rowsAsColumns,
               Layout layout = Layout::Raw);
// Whether the file holds exactly the values of rowsAsColumns (layout of readRows), each within
// `tolerance`; read in blocks, never held whole.
bool fileMatches(const QString& path, const arma::Mat<double>& rowsAsColumns, double tolerance);

// The one lookup of every series table (the sensor and the vertex lead fields alike): the table
// at each cosine c, at position f = 2500 c + 2501 (1-based). A position on a sample takes that
// sample; between samples the cubic through the four samples around f (the stencil kept inside
// the table at its ends). A linear or nearest-sample lookup errs by 1e-7 to 1e-3 of the table's
// peak, enough to make the sensor matrix indefinite; the cubic errs by about 1e-13. Positions
// are clamped to the table, so rounding just outside [-1, 1] is harmless; NaN takes the first
// sample.
void lookup(const double* cosines, std::size_t count, const double* table, double* out);
// The same over a matrix; the table must hold kTableSamples values.
arma::Mat<double> tableLookup(const arma::Mat<double>& cosines, const arma::Col<double>& table);

// The cosines of the angles between the first `count` sensors seen from the origin, from their
// positions (one row x, y, z each) by the law of cosines: count x count, symmetric, exactly 1 on
// the diagonal. The averaging and the artefact editing dialog build their "InvCosPhi_" matrices
// with it. Throws std::invalid_argument when positions has fewer rows or fewer than 3 columns.
arma::Mat<double> sensorCosineMatrix(const arma::Mat<double>& positions, int count);
// The rows x columns matrix of the series table at the cosines (tableLookup), the "Inv_"
// matrices of both; throws std::invalid_argument when cosines is not rows x columns.
arma::Mat<double> legendreSeriesMatrix(const arma::Mat<double>& cosines, int rows, int columns,
                                       const arma::Col<double>& table);

} // namespace splineCache
