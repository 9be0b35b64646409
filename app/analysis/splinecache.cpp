// Coefficient cache files of the spherical-spline interpolation.
#include "analysis/splinecache.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

namespace splineCache {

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

QString configurationName(const QString& configPath) {
  const QString name = QFileInfo(configPath).fileName();
  const qsizetype at = name.indexOf(QLatin1String(".vcfg"));
  return at < 0 ? name : name.left(at);
}

QString cosineCacheName(const QString& configName) {
  return QStringLiteral("InvCosPhi_") + configName;
}

QString matrixCacheName(const QString& configName, int count, int terms) {
  return QStringLiteral("Inv_%1_%2_%3").arg(configName).arg(count).arg(terms);
}

QString seriesTableName(int terms, int order, int samples) {
  return QStringLiteral("ScalpLeg_%1_%2_%3").arg(terms).arg(order).arg(samples);
}

QString displayName(const QString& name) {
  if (name.size() <= 52)
    return name;
  return name.left(26) + QStringLiteral(" ... ") + name.right(26);
}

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
    if (folder.isEmpty())
      continue;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
      if (!kept.contains(name) && dir.remove(name))
        ++removed;
  }
  return removed;
}

QString cachePath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
    return folder + name;
  return folder + QLatin1Char('/') + name;
}

arma::Mat<double> readMatrix(const QString& path, int rows, int columns) {
  if (rows <= 0 || columns <= 0)
    return {};
  QFile file(path);
  const qint64 count = qint64(rows) * columns;
  if (!file.open(QIODevice::ReadOnly) || file.size() != count * 8)
    return {};
  // Row after row on disk, column-major in memory: read the transpose and turn it. One read
  // and a byte swap: the lead-field files hold tens of megabytes.
  const QByteArray bytes = file.read(count * 8);
  if (bytes.size() != count * 8)
    return {};
  arma::Mat<double> t(static_cast<arma::uword>(columns), static_cast<arma::uword>(rows));
  const char* in = bytes.constData();
  for (qint64 i = 0; i < count; ++i)
    t.at(static_cast<arma::uword>(i)) = std::bit_cast<double>(qFromBigEndian<quint64>(in + 8 * i));
  return t.t();
}

bool writeMatrix(const QString& path, const arma::Mat<double>& m) {
  // Written whole under a temporary name: the viewer and the editing dialog read these files
  // from other threads and must never see half a matrix.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const arma::Mat<double> t = m.t();
  QByteArray bytes(static_cast<qsizetype>(t.n_elem) * 8, Qt::Uninitialized);
  char* out = bytes.data();
  for (arma::uword i = 0; i < t.n_elem; ++i)
    qToBigEndian<quint64>(std::bit_cast<quint64>(t.at(i)), out + 8 * i);
  return file.write(bytes) == bytes.size() && file.commit();
}

arma::Mat<double> upperSampleLookup(const arma::Mat<double>& cosines,
                                    const arma::Col<double>& table) {
  if (table.n_elem != static_cast<arma::uword>(kTableSamples))
    throw std::invalid_argument("upperSampleLookup: the series table holds " +
                                std::to_string(table.n_elem) + " values, not 5001");
  arma::Mat<double> out(arma::size(cosines));
  for (arma::uword i = 0; i < cosines.n_elem; ++i) {
    const double f = 2500.0 * cosines.at(i) + 2501.0;
    // 1-based positions, clamped to the table; NaN cosines take the first sample.
    double hi = std::ceil(f);
    if (!(hi >= 1.0))
      hi = 1.0;
    if (hi > kTableSamples)
      hi = kTableSamples;
    out.at(i) = table.at(static_cast<arma::uword>(hi) - 1);
  }
  return out;
}

} // namespace splineCache
