// Coefficient cache files of the spherical-spline interpolation.
#include "analysis/splinecache.h"

#include "fdm/fdm.h"
#include "shell/safesave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace splineCache {

// The cases run from many sensors to few, and each bound is exclusive: 201 sensors take {18, 1},
// 200 take {15, 2}, 61 to 99 take {12, 3}, and 60 or fewer take {9, 4}.
SeriesParameters seriesParameters(int sensors) {
  if (sensors > 200)
    return {18, 1};
  if (sensors > 100)
    return {15, 2};
  if (sensors > 60 && sensors < 100)
    return {12, 3};
  // The 3D viewer precomputes tables for these four pairs only; 100 sensors take the last.
  return {9, 4};
}

// Drops the folder and cuts at the first ".vcfg", matched case-sensitively, so "/a/net.vcfg" and
// "/b/net.vcfg.bak" both give "net". A file name without it is kept whole.
QString configurationName(const QString& configPath) {
  const QString name = QFileInfo(configPath).fileName();
  const qsizetype at = name.indexOf(QLatin1String(".vcfg"));
  return at < 0 ? name : name.left(at);
}

QString cosineCacheName(const QString& configName) {
  return QStringLiteral("InvCosPhi_") + configName;
}

// Count and terms are part of the name, so matrices of one configuration that differ in either get
// separate files, such as "Inv_net_129_15".
QString matrixCacheName(const QString& configName, int count, int terms) {
  return QStringLiteral("Inv_%1_%2_%3").arg(configName).arg(count).arg(terms);
}

QString seriesTableName(int terms, int order, int samples) {
  return QStringLiteral("ScalpLeg_%1_%2_%3").arg(terms).arg(order).arg(samples);
}

// A name over 52 characters becomes 57: its first 26, the five of the ellipsis and its last 26.
// The end stays visible because the cache names carry their numbers there.
QString displayName(const QString& name) {
  if (name.size() <= 52)
    return name;
  return name.left(26) + QStringLiteral(" ... ") + name.right(26);
}

// Removes every file directly in the folders, hidden ones included, whatever its name or age,
// except the names in the list. The folders passed in must therefore hold nothing else worth
// keeping. Subfolders stay, and a file that cannot be removed is just not counted.
int deleteCoefficientFiles(const QStringList& folders) {
  static const QStringList kept = {QStringLiteral("Contents.m"),
                                   QStringLiteral("DLoc_197_1_Cart"),
                                   QStringLiteral("DLoc_197_1_Cart.ascii"),
                                   QStringLiteral("DLoc_350_1_Cart"),
                                   QStringLiteral("DLoc_350_1_Cart.ascii"),
                                   QStringLiteral("DLoc_655_4_Cart"),
                                   QStringLiteral("DLoc_655_4_Cart.ascii")};
  int removed = 0;
  for (const QString& folder : folders) {
    // QDir takes an empty path as the working directory, whose files would be deleted without this
    // test.
    if (folder.isEmpty())
      continue;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
      if (!kept.contains(name) && dir.remove(name))
        ++removed;
  }
  return removed;
}

// An empty folder gives the bare name, which is relative to the working directory;
// optionalCachePath() gives an empty path instead.
QString cachePath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
    return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString optionalCachePath(const QString& folder, const QString& name) {
  return folder.isEmpty() ? QString() : cachePath(folder, name);
}

namespace {

// Doubles per block of the streamed reads and writes: big enough for few system calls, small
// enough to stay in the cache while its bytes are turned.
constexpr qint64 kBlock = 1 << 15;

// The size must be exactly eight bytes per value, so a truncated file or one for another matrix
// size is turned down before anything is read.
bool openSized(QFile& file, qint64 count) {
  return file.open(QIODevice::ReadOnly) && file.size() == count * 8;
}

// The files hold big-endian doubles. The bytes are turned as 64-bit integers, since a double with
// its bytes still in file order has no meaningful value.
void swapInPlace(double* values, qint64 count) {
  for (qint64 i = 0; i < count; ++i)
    values[i] = std::bit_cast<double>(qFromBigEndian(std::bit_cast<quint64>(values[i])));
}

} // namespace

// Each file row becomes a column of `out`: 2 rows of 3 values fill a 3 x 2 matrix, value c of row
// r at out(c, r). A failed check leaves `out` untouched, a failed read of the values leaves it
// empty.
bool readRows(const QString& path, int rows, int columns, arma::Mat<double>& out, Layout layout) {
  if (rows <= 0 || columns <= 0)
    return false;
  QFile file(path);
  const qint64 count = qint64(rows) * columns;
  // The mark counts towards the expected size, so a marked file is refused when read as unmarked,
  // and the reverse.
  const qint64 mark = layout == Layout::LookedUp ? qint64(sizeof kLookupMark) : 0;
  if (!file.open(QIODevice::ReadOnly) || file.size() != mark + count * 8)
    return false;
  if (mark > 0) {
    char head[sizeof kLookupMark];
    if (file.read(head, mark) != mark || !std::equal(head, head + mark, kLookupMark))
      return false;
  }
  // Straight into the matrix (its memory is kept when the size fits) and turned in place: the
  // lead-field files hold tens of megabytes.
  out.set_size(static_cast<arma::uword>(columns), static_cast<arma::uword>(rows));
  char* to = reinterpret_cast<char*>(out.memptr());
  if (file.read(to, count * 8) != count * 8) {
    out.reset();
    return false;
  }
  swapInPlace(out.memptr(), count);
  return true;
}

// Takes the matrix in the transposed form of readRows() and compares block by block, stopping at
// the first difference. The tolerance is absolute and inclusive. Only files without the lookup
// mark can match, and an empty matrix matches none.
bool fileMatches(const QString& path, const arma::Mat<double>& rowsAsColumns, double tolerance) {
  QFile file(path);
  const qint64 count = static_cast<qint64>(rowsAsColumns.n_elem);
  if (count == 0 || !openSized(file, count))
    return false;
  std::vector<double> block(static_cast<std::size_t>(std::min(count, kBlock)));
  const double* current = rowsAsColumns.memptr();
  for (qint64 at = 0; at < count; at += kBlock) {
    const qint64 n = std::min(kBlock, count - at);
    if (file.read(reinterpret_cast<char*>(block.data()), n * 8) != n * 8)
      return false;
    swapInPlace(block.data(), n);
    for (qint64 i = 0; i < n; ++i)
      if (!(std::abs(block[i] - current[at + i]) <= tolerance)) // NaN never matches
        return false;
  }
  return true;
}

// Expects one file row per matrix column, so memory order is already file order. Any early return
// leaves the save file uncommitted, and an existing file at `path` keeps its old content.
bool writeRows(const QString& path, const arma::Mat<double>& rowsAsColumns, Layout layout) {
  // Written whole under a temporary name: the viewer and the editing dialog read these files
  // from other threads and must never see half a matrix.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (layout == Layout::LookedUp &&
      file.write(kLookupMark, sizeof kLookupMark) != qint64(sizeof kLookupMark))
    return false;
  const qint64 count = static_cast<qint64>(rowsAsColumns.n_elem);
  std::vector<quint64> block(static_cast<std::size_t>(std::min(count, kBlock)));
  const double* from = rowsAsColumns.memptr();
  for (qint64 at = 0; at < count; at += kBlock) {
    const qint64 n = std::min(kBlock, count - at);
    for (qint64 i = 0; i < n; ++i)
      block[i] = qToBigEndian(std::bit_cast<quint64>(from[at + i]));
    if (file.write(reinterpret_cast<const char*>(block.data()), n * 8) != n * 8)
      return false;
  }
  return QVornaShell::commitSaveFile(file);
}

// An empty result means failure: readRows() refuses sizes of zero, so a successful read has at
// least one element.
arma::Mat<double> readMatrix(const QString& path, int rows, int columns, Layout layout) {
  // Row after row on disk, column-major in memory: read the transpose and turn it.
  arma::Mat<double> t;
  if (!readRows(path, rows, columns, t, layout))
    return {};
  return t.t();
}

bool writeMatrix(const QString& path, const arma::Mat<double>& m, Layout layout) {
  return writeRows(path, m.t(), layout);
}

// Interpolates a table of kTableSamples values spread evenly over the cosines -1 to 1: -1 falls on
// sample 0, 0 on 2500 and 1 on 5000. The table's length is not checked here; tableLookup() does
// that.
void lookup(const double* cosines, std::size_t count, const double* table, double* out) {
  constexpr double kLast = kTableSamples - 1;
  for (std::size_t i = 0; i < count; ++i) {
    // 0-based position, clamped to the table (NaN fails both tests and takes sample 0).
    double f = cosines[i] * 2500.0 + 2500.0;
    if (!(f >= 0.0))
      f = 0.0;
    if (f > kLast)
      f = kLast;
    const double below = std::floor(f);
    // On a sample the table value is returned as it stands, free of rounding from the weights.
    if (f == below) {
      out[i] = table[static_cast<std::size_t>(below)];
      continue;
    }
    // Samples lo ... lo + 3 around f: the one below f is the second, except at the ends.
    const double lo = std::clamp(below - 1.0, 0.0, kLast - 3.0);
    // Cosine 0.0001 gives f = 2500.25, lo = 2499 and u = 1.25, with weights of about -0.055,
    // 0.820, 0.273 and -0.039, which sum to 1. Inside the table u lies between 1 and 2; in the
    // first interval it is below 1, in the last above 2.
    const double u = f - lo, u1 = u - 1.0, u2 = u - 2.0, u3 = u - 3.0;
    const double* t = table + static_cast<std::size_t>(lo);
    // Lagrange weights of the nodes 0, 1, 2, 3 at u.
    out[i] = (-u1 * u2 * u3 * t[0] + 3.0 * u * u2 * u3 * t[1] - 3.0 * u * u1 * u3 * t[2] +
              u * u1 * u2 * t[3]) /
             6.0;
  }
}

arma::Mat<double> tableLookup(const arma::Mat<double>& cosines, const arma::Col<double>& table) {
  // lookup() indexes up to the last sample without a check, so a shorter table would be read past
  // its end.
  if (table.n_elem != static_cast<arma::uword>(kTableSamples))
    throw std::invalid_argument("tableLookup: the series table holds " +
                                std::to_string(table.n_elem) + " values, not 5001");
  arma::Mat<double> out(arma::size(cosines));
  lookup(cosines.memptr(), cosines.n_elem, table.memptr(), out.memptr());
  return out;
}

// Uses the first `count` rows and first three columns; further ones are ignored. The positions
// need not have unit length, but none may be the origin, as the lengths are divisors.
arma::Mat<double> sensorCosineMatrix(const arma::Mat<double>& positions, int count) {
  if (count < 0 || positions.n_rows < static_cast<arma::uword>(count) ||
      (count > 0 && positions.n_cols < 3))
    throw std::invalid_argument("sensorCosineMatrix: " + std::to_string(positions.n_rows) + " x " +
                                std::to_string(positions.n_cols) + " positions for " +
                                std::to_string(count) + " sensors");
  const auto n = static_cast<arma::uword>(count);
  // With no sensors the block is 0 x 0, so a matrix with fewer than three columns is accepted
  // then.
  const arma::Mat<double> r = positions.submat(0, 0, arma::size(n, n > 0 ? 3 : 0));
  arma::Mat<double> c(n, n, arma::fill::eye);
  for (arma::uword i = 0; i < n; ++i) {
    const double ri2 = arma::dot(r.row(i), r.row(i));
    for (arma::uword j = i + 1; j < n; ++j) {
      const double rj2 = arma::dot(r.row(j), r.row(j));
      const arma::Row<double> d = r.row(i) - r.row(j);
      // Law of cosines: (1, 0, 0) and (0, 1, 0) have a squared distance of 2, giving (1 + 1 - 2) /
      // 2 = 0. Rounding can carry a value slightly past 1 or -1, which lookup() clamps.
      const double value = (ri2 + rj2 - arma::dot(d, d)) / (2.0 * fdm_sqrt(ri2) * fdm_sqrt(rj2));
      c(i, j) = value;
      c(j, i) = value;
    }
  }
  return c;
}

// The caller states the shape it expects, so a cosine matrix of another montage or a transposed,
// non-square one throws instead of giving plausible numbers in the wrong places.
arma::Mat<double> legendreSeriesMatrix(const arma::Mat<double>& cosines, int rows, int columns,
                                       const arma::Col<double>& table) {
  if (cosines.n_rows != static_cast<arma::uword>(rows) ||
      cosines.n_cols != static_cast<arma::uword>(columns))
    throw std::invalid_argument("legendreSeriesMatrix: the cosine matrix is " +
                                std::to_string(cosines.n_rows) + " x " +
                                std::to_string(cosines.n_cols) + ", not " + std::to_string(rows) +
                                " x " + std::to_string(columns));
  return tableLookup(cosines, table);
}

} // namespace splineCache
