// Spherical-spline interpolation matrices of the averaging: the sensor configuration of the
// epoch file, the cosines between the sensor directions and the matrix G of the scalp-potential
// series at those cosines, each read from the shared coefficient cache or computed and cached.
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/splinecache.h"
#include "document/qvornadoc.h"
#include "shell/channelconfiglookup.h"
#include "shell/logcategory.h"
#include "viewer3d/scalpseries.h"

#include "data/dataset.h"
#include "data/sensorconfigfiles.h"
#include "data/sensorpositions.h"

#include <QtCore/QDir>

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::buildSplineInterpolation(const QString& dataPath) {
  const int n = sensorCount;
  const splineCache::SeriesParameters p = splineCache::seriesParameters(n);
  legendreTerms = p.terms;
  splineOrder = p.order;
  // A matrix of an earlier configuration must never stand in for this one.
  interpolationMatrix.reset();

  bool beside = false;
  const QVornaData::QVornaDef& definition = document ? document->studyDefinition : studyDefinition;
  const QString name = findChannelConfigFile(definition, &beside, dataPath, n, false);
  sensorConfigPath = name;
  if (name.isEmpty())
    return tr("No appropriate sensor configuration found!");
  if (!beside)
    sensorConfigPath = QDir::cleanPath(appSettings.sensorCfgFolder + QStringLiteral("/") + name);

  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaFileFormat format = vornaFileTypes::vornaFormatUnknown;
  if (document && !document->dataSets.isEmpty() && document->dataSets.front())
    format = document->dataSets.front()->fileFormat;
  const vornaData::vornaSensorConfig config = vornaFileTypes::ReadQVConfig(
      &error, &message, vornaIo::vornaString(sensorConfigPath), n, format, false);
  // An unreadable configuration or one of another size would interpolate from wrong positions.
  if (error)
    return erpStep::redLine(tr("Failed to read the sensor configuration:")) +
           erpStep::redLine(sensorConfigPath.toHtmlEscaped()) +
           erpStep::redLine(message.toQString().toHtmlEscaped());
  if (config.SensorPosSpher.n_rows != static_cast<arma::uword>(n) ||
      config.SensorPosSpher.n_cols < 2)
    return erpStep::redLine(tr("The sensor configuration holds %1 sensors, the artefact editing "
                               "matrix %2 channels:")
                                .arg(config.SensorPosSpher.n_rows)
                                .arg(n)) +
           erpStep::redLine(sensorConfigPath.toHtmlEscaped());

  headRadius = 0.09f;
  sensorAngles = config.SensorPosSpher.cols(0, 1);
  sensorConfigName = splineCache::configurationName(sensorConfigPath);
  sensorPositions = vornaMath::Sphere2CartD(sensorAngles, n, 2, static_cast<double>(headRadius), 1);
  return loadLegendreMatrices();
}

QString QVornaAnalysisThread::loadLegendreMatrices() {
  loadInvCosPhiMatrix();
  const int n = sensorCount;
  // Without a coefficient folder the matrices are computed every time and kept nowhere, never
  // written into whatever folder the program was started from.
  const QString matrixPath = splineCache::optionalCachePath(
      appSettings.invCoeffFolder,
      splineCache::matrixCacheName(sensorConfigName, splineCacheTags[0], legendreTerms));
  arma::Mat<double> g = splineCache::readMatrix(matrixPath, n, n, splineCache::Layout::LookedUp);
  if (!g.is_empty()) {
    interpolationMatrix = std::move(g);
    return {};
  }

  const QString tablePath = splineCache::optionalCachePath(
      appSettings.legCoeffFolder,
      splineCache::seriesTableName(legendreTerms, 0, splineCacheTags[1]));
  arma::Mat<double> table = splineCache::readMatrix(tablePath, splineCacheTags[1], 1);
  if (table.n_elem != static_cast<arma::uword>(splineCache::kTableSamples) &&
      splineCacheTags[1] == QVorna3dHelpers::kTableSamples) {
    // A fresh machine has no tables yet: they are made here, on this thread, so averaging
    // never waits for the 3D viewer (only the missing files are written).
    QVorna3dHelpers::TableRun run;
    table = QVorna3dHelpers::scalpTable(appSettings.legCoeffFolder, legendreTerms, &run);
    if (!run.written.isEmpty() || !run.unwritable.isEmpty())
      qCInfo(logCategory) << "series tables computed:" << run.written.size() << "written,"
                          << run.unwritable.size() << "not writable in"
                          << appSettings.legCoeffFolder;
  }
  if (table.n_elem != static_cast<arma::uword>(splineCache::kTableSamples)) {
    // Without the table there is no matrix: averaging must not go on as if it had one.
    interpolationMatrix.reset();
    return erpStep::redLine(tr("Failed to read the file: ")) +
           erpStep::redLine(tablePath.toHtmlEscaped()) + erpStep::redLine(tr("Check permissions!"));
  }
  interpolationMatrix =
      splineCache::legendreSeriesMatrix(cosineMatrix, n, n, arma::Col<double>(table));
  if (!matrixPath.isEmpty() &&
      !splineCache::writeMatrix(matrixPath, interpolationMatrix, splineCache::Layout::LookedUp)) {
    qCWarning(logCategory) << "cannot write" << matrixPath;
    appendLog({tr("Failed to open the file: \n") + matrixPath.toHtmlEscaped() +
               tr(" \nfor writing! Check permissions!")});
  }
  return {};
}

void QVornaAnalysisThread::loadInvCosPhiMatrix() {
  const int n = sensorCount;
  const QString path = splineCache::optionalCachePath(
      appSettings.invCoeffFolder, splineCache::cosineCacheName(sensorConfigName));
  arma::Mat<double> c = splineCache::readMatrix(path, n, n);
  if (!c.is_empty()) {
    cosineMatrix = std::move(c);
    return;
  }
  // Missing, or cached for another sensor count under the same name (the average-reference
  // pass adds the reference sensor): computed and written anew.
  cosineMatrix = splineCache::sensorCosineMatrix(sensorPositions, n);
  if (!path.isEmpty() && !splineCache::writeMatrix(path, cosineMatrix)) {
    qCWarning(logCategory) << "cannot write" << path;
    appendLog({tr("Failed to create the file: \n") + path.toHtmlEscaped() +
               tr(" \nCheck storage space and permissions!")});
  }
}

} // namespace QVornaDataProcessing
