#pragma once
// The sensor configuration of an artefact-edit matrix file and its two channel-by-channel
// matrices as plain functions: the cosines between the sensor directions and the spherical
// spline matrix (the scalp series table at those cosines), each read from the coefficient cache
// that the 3D viewer and the averaging share, or computed and cached.

#include "analysis/splinecache.h"

#include "data/sensorconfig.h"
#include "formats/fileformat.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDialogs::EditAem {

// The head-model vertex count and the table length that the cache names carry.
inline constexpr int kHeadVertexCount = splineCache::kMeshVertices;
inline constexpr int kTableSampleCount = splineCache::kTableSamples;

// N of the series: 18 above 200 channels, 15 from 101, 12 from 61 to 99, 9 for 60 or fewer and
// for exactly 100.
int legendreTermCount(int channelCount);
// The file name of the configuration up to its first ".qvcfg", or the whole file name without
// one ("EGI_GSN_129.qvcfg" gives "EGI_GSN_129"): the 3D viewer names its caches alike.
QString sensorConfigBaseName(const QString& configPath);

// The red log lines of a failed check.
QString configurationNotFoundText(int channelCount);
QString sensorCountMismatchText(int sensorCount, const QString& configPath, int channelCount);

struct SplineMatrices {
  // Empty on success; red log lines when there is no spline matrix (neither its cache nor the
  // series table could be read): the caller must not go on without it.
  QString error;
  arma::Mat<double> cosineMatrix; // n x n
  arma::Mat<double> splineMatrix; // n x n; empty on error
  // Cache files that could not be written, as the texts of warning boxes (the matrices are
  // still computed).
  QStringList warnings;
};

// The matrices of channelCount sensors at cartesianPositions (one row x, y, z each; at least
// channelCount rows, none at the origin) for the configuration `baseName` and N = terms. A
// cache is used only when it holds exactly the n x n values its layout asks for; otherwise the
// matrix is computed and the cache written whole. Empty folders mean no cache.
SplineMatrices loadSplineMatrices(const arma::Mat<double>& cartesianPositions, int channelCount,
                                  const QString& baseName, int terms, const QString& inverseFolder,
                                  const QString& legendreFolder);

struct ConfigurationRequest {
  const QVornaData::QVornaDef* definition = nullptr; // the document's study definition
  QString aemFilePath;
  int channelCount = 0;
  vornaFileTypes::vornaFileFormat fileFormat = vornaFileTypes::vornaFormatUnknown;
  QString sensorConfigFolder; // the application settings' folders, without trailing separator
  QString inverseFolder;
  QString legendreFolder;
  QString messageTitle; // the title of the box naming a missing configuration: the road's action
};

struct ConfigurationCheck {
  QString error;                             // empty on success; red log lines otherwise
  int legendreTermCount = 0;                 // always set
  QString sensorConfigPath;                  // always set; empty when no configuration was found
  bool configurationRead = false;            // a configuration was found (also when it then failed)
  QString sensorConfigBaseName;              // with configurationRead
  vornaData::vornaSensorConfig sensorConfig; // with configurationRead: replaces the document's
  bool matricesLoaded = false;               // success: the three matrices below are n x ...
  arma::Mat<double> cartesianPositions;      // the configuration's positions
  arma::Mat<double> cosineMatrix;
  arma::Mat<double> splineMatrix;
  QStringList warnings; // cache-file problems for warning boxes; the check goes on
};

// Finds the configuration of the AEM file (findChannelConfigFile, with its warning box when
// none fits), reads it and loads both matrices. An individual configuration must hold exactly
// n sensors; any configuration needs n positions, none of them at the origin.
ConfigurationCheck checkChannelConfiguration(const ConfigurationRequest& request);

} // namespace QVornaDialogs::EditAem
