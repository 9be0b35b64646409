// Coefficient cache files of the spherical-spline interpolation.
#include "analysis/splinecache.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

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
  QDataStream in(&file);
  in.setByteOrder(QDataStream::BigEndian);
  in.setFloatingPointPrecision(QDataStream::DoublePrecision);
  // Row after row on disk, column-major in memory: read the transpose and turn it.
  arma::Mat<double> t(static_cast<arma::uword>(columns), static_cast<arma::uword>(rows));
  for (qint64 i = 0; i < count; ++i)
    in >> t.at(static_cast<arma::uword>(i));
  if (in.status() != QDataStream::Ok)
    return {};
  return t.t();
}

bool writeMatrix(const QString& path, const arma::Mat<double>& m) {
  // Written whole under a temporary name: the viewer and the editing dialog read these files
  // from other threads and must never see half a matrix.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::BigEndian);
  out.setFloatingPointPrecision(QDataStream::DoublePrecision);
  const arma::Mat<double> t = m.t();
  for (arma::uword i = 0; i < t.n_elem; ++i)
    out << t.at(i);
  return out.status() == QDataStream::Ok && file.commit();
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
