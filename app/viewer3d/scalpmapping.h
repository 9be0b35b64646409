#pragma once
// The working data and maths of the scalp maps, owned by the 3D viewer: sensor intake and the
// sensor-to-vertex map, the spherified head mesh, the head cover, the cos(phi) and lead-field
// matrices with their coefficient cache files, and the spherical-spline interpolation of every
// loaded data set. No widgets and no OpenGL: the viewer shows the boxes (through `warn`) and
// draws what this object computes.

#include "analysis/splinecache.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/scalpseries.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <armadillo>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace QVorna3dHelpers {

// One record per EEG sensor: nearest head vertex (-1: none qualified), its distance from the
// origin (m) and the marker's outward direction as azimuth and elevation (degrees).
struct SensorVertexRecord {
  int32_t vertex = -1;
  float radius = 0.0f;
  float azimuth = 0.0f;
  float elevation = 0.0f;
};

using Double3 = std::array<double, 3>;

class ScalpMapping {
public:
  // Radius of the reference sensor sphere (m).
  static constexpr double kSphereRadius = 0.092;

  ScalpMapping();

  // Coefficient cache folders ("vorna3dLegCoeff", "vorna3dInvCoeff", "vorna3dVCoeff").
  QString legendreFolder, inverseFolder, vertexFolder;
  // The EEG view's MEG sensor table (x, y, z, nx, ny, nz per row); empty without MEG geometry.
  arma::mat megSensorTable;
  // Shows a warning box (title, text); unset in tests and on worker threads.
  std::function<void(const QString&, const QString&)> warn;

  // --- Sensor intake -------------------------------------------------------------------
  // False (and nothing changed) for a file name that ends in neither ".vcfg" nor ".qvcfg".
  bool setSensorConfiguration(const arma::mat& angles, int count, int columns, const QString& path);
  // Edited positions: theta, phi, radius per row; the first row's radius serves all.
  void setSensorPositions(const arma::mat& positions);
  void findSensorVertices();
  // Azimuth and elevation of every MEG sensor's orientation (columns 3 to 5 of megSensorTable).
  void calcMegSensorOrientations();
  // The sensor-set name of a configuration file name; empty for an unknown extension.
  static QString sensorSetName(const QString& fileName);
  static LegendreParameters legendreParametersFor(int sensors);

  // --- Head mesh ---------------------------------------------------------------------------
  void calcSpherifiedHeadMesh();
  void resetHeadVertices();
  // Re-derives the mesh and the sensor vertices (the viewer's prepareMapping).
  void prepareMapping();
  // groups: sensor rows of each channel group.
  void updateHeadCover(bool byDistance, bool nonGroup, const QList<QList<int>>& groups);

  // --- Lead fields ------------------------------------------------------------------------
  static arma::mat interpolateTable(const arma::mat& cosines, int rows, int cols,
                                    const arma::vec& table);
  static double cosine(const double* p, const double* q);
  arma::mat calcInvCosPhiMatrix() const;
  // Sensors x vertices, as the cache file holds it (m_forCosPhiVertices keeps its transpose).
  arma::mat calcForCosPhiVertexMatrix() const;
  arma::mat calcForCosPhiSensorMatrix() const;
  void calcCosPhiMatrices(int mode);
  void calcLeadfieldCoefficients(int type);

  // --- Interpolation ----------------------------------------------------------------------
  // Maps every data set (views: sensors x frames each). False when nothing could be mapped
  // (no data set, no lead field); a data set whose rows do not match or whose system is
  // singular keeps an empty map and is logged.
  bool interpolateScalpPotential(const QList<arma::mat>& views);
  // Range of a data set's sensor values widened by 5 % each side; none for a bad index.
  std::optional<std::pair<double, double>> sensorValueRange(int dataSet) const;
  // Drops sensors, lead fields and maps (a reset of the loaded data).
  void clear();

  // Cache names (Part examples: Scalp_net129_16002_15, InvCosPhi_net129, ...).
  QString inverseCacheName(const QString& prefix, int count = -1, int terms = -1) const;
  // Files written by the last calls (full paths), for tests and the bench.
  QStringList writtenFiles;

  // --- Members (the names the drawing code uses) -----------------------------------------
  int m_sensorCount = 0;
  bool m_sensorsValid = false;
  arma::mat m_sensorAngles, m_sensorPosSpher, m_sensorPositions, m_sensorPosDisplay;
  QString m_sensorFilePath, m_sensorFileName, m_sensorSetName;
  int m_legendreTerms = 9, m_legendreOrder = 0, m_splineTerms = 9, m_splineOrder = 4;
  double m_splineLambda = 0.02;
  bool m_sensorModelMode = false;

  float m_modelYOffset = 0.0f, m_modelZOffset = 0.0f, m_modelXStretch = 1.0f, m_thetaScaling = 1.0f,
        m_planarProjection = 0.0f;
  double m_modelXRot = 0.0;

  std::vector<Float3> m_meshVertices, m_meshNormals, m_projectedVertices, m_projectedNormals;
  std::vector<Double3> m_spherifiedMeshSpher, m_spherifiedMeshCart, m_modelSphereSpher,
      m_modelSphereCart, m_referenceSphereSpher, m_referenceSphereCart;
  arma::mat m_spherifiedVertices, m_modelSphereVertices, m_referenceSphereVertices;

  float m_coverDistance = 0.02f, m_coverEdgeWidth = 0.01f;
  std::vector<int> m_vertexCoverState;
  std::vector<double> m_vertexCoverAlpha;
  std::vector<SensorVertexRecord> m_sensorVertexList;
  // MEG markers: the placed table (single precision) and {0, 0, azimuth, elevation} per sensor.
  arma::fmat m_megSensorPositions;
  std::vector<std::array<float, 4>> m_megSensorAngles;

  // m_forCosPhiVertices and the vertex lead fields are vertex-major (16002 x sensors): the
  // transposes of their files, so that they are read, checked and used without turning 30 MB.
  // m_vertexLeadfield views the memory of m_vertexLeadfieldSaved: callers only empty it (to ask
  // for new lead fields), never write into it.
  arma::mat m_invCosPhi, m_forCosPhiVertices, m_forCosPhiSensors;
  arma::mat m_inverseLeadfield, m_inverseLeadfieldSaved, m_vertexLeadfield, m_vertexLeadfieldSaved,
      m_sensorLeadfield, m_sensorLeadfieldSaved;
  // m_splineCoefficientList: (sensors + 1) x frames, the sensor weights and then the constant.
  QList<arma::mat> CorticalMapList, m_sensorMapList, m_splineCoefficientList;

private:
  // Sensors a loop may visit: the count, or fewer matrix rows (logged).
  int sensorRows(const arma::mat& m, const char* what) const;
  void reportUnwritable(const QString& path);
  bool writeCache(const QString& path, const arma::mat& m,
                  splineCache::Layout layout = splineCache::Layout::Raw);
  bool writeRowsCache(const QString& path, const arma::mat& rowsAsColumns,
                      splineCache::Layout layout = splineCache::Layout::Raw);
  // Cosines between the sensors and the spherified vertices, vertex-major.
  void vertexCosines(arma::mat& out) const;
  // interpolateTable's lookup (the cache's one rule) over `count` cosines.
  static void lookupTable(const double* cosines, std::size_t count, const arma::vec& table,
                          double* out);
  void removeDerivedVertexFiles();
  // The scalp series table of the current set (made when missing).
  arma::vec leadfieldTable();
  // The cos(phi) files did not hold the current cosines: the lead fields built on them are
  // stale.
  bool m_inverseCosinesChanged = true;
  bool m_forwardCosinesChanged = true;
  QSet<QString> m_warnedFolders;
};

} // namespace QVorna3dHelpers
