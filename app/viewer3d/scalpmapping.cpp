// Scalp mapping maths of the 3D viewer.
#include "viewer3d/scalpmapping.h"

#include "analysis/splinecache.h"
#include "shell/logcategory.h"

#include "fdm/fdm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace QVorna3dHelpers {

namespace {

// 360 / (2 pi), about 57.2958.
constexpr double kDegreesPerRadian = 360.0 / 6.283185307179586;
// The tag for the lead-field files. Reading and writing must name the same layout; the cosine and
// mesh files go without it.
constexpr splineCache::Layout kLookedUp = splineCache::Layout::LookedUp;

// Returns {theta, phi, r} in radians: theta is measured from the +z axis, phi runs from 0 to 2 pi
// counted from +x towards +y. For (0, -1, 0) theta is pi/2; the arc cosine gives pi/2 for phi and
// the negative y turns it into 3 pi/2. The origin gives three zeros, and a point on the z axis
// gets phi 0. The clamps matter because rounding can push a ratio just past 1, where acos()
// returns not-a-number.
Double3 spherical(double x, double y, double z) {
  const double r = std::sqrt(x * x + y * y + z * z);
  const double rho = std::sqrt(x * x + y * y);
  const double theta = r > 0 ? std::acos(std::clamp(z / r, -1.0, 1.0)) : 0.0;
  double phi = 0.0;
  if (rho > 0) {
    phi = std::acos(std::clamp(x / rho, -1.0, 1.0));
    if (y < 0)
      phi = 2.0 * std::numbers::pi - phi;
  }
  return {theta, phi, r};
}

// The way back from spherical(), in the same order {theta, phi, r}: {pi/2, 0, r} gives (r, 0, 0).
Double3 cartesian(const Double3& s) {
  return {s[2] * std::sin(s[0]) * std::cos(s[1]), s[2] * std::sin(s[0]) * std::sin(s[1]),
          s[2] * std::cos(s[0])};
}

// Azimuth and elevation (degrees) of an outward direction.
std::pair<float, float> angles(float nx, float ny, float nz) {
  // The horizontal length goes in negated, so elevation is not the usual angle above the horizon:
  // straight up is 90, the horizontal 180 and straight down -90. The direction (1, 0, 0) gives
  // azimuth 0 and elevation 180, (1, 0, 1) gives 0 and 135. The vector need not have length 1,
  // since only ratios count.
  const float h = static_cast<float>(std::sqrt(static_cast<double>(nx * nx + ny * ny)));
  return {static_cast<float>(std::atan2(double(ny), double(nx)) * kDegreesPerRadian),
          static_cast<float>(std::atan2(double(nz), -double(h)) * kDegreesPerRadian)};
}

float length(const Float3& v) {
  return static_cast<float>(
      std::sqrt(static_cast<double>((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2])));
}

// An empty cached matrix stands for a file that gave nothing and counts as different. The
// tolerance is absolute, 1e-12 per element, so rounding noise does not throw the derived files
// away.
bool sameContent(const arma::mat& cached, const arma::mat& current) {
  return !cached.is_empty() && arma::size(cached) == arma::size(current) &&
         arma::approx_equal(cached, current, "absdiff", 1e-12);
}

} // namespace

// The per-vertex lists get their full length here because calcSpherifiedHeadMesh() writes them by
// index. Cover state 2 with alpha 1 is a fully shown head, the same as updateHeadCover() sets when
// no cover is asked for.
ScalpMapping::ScalpMapping()
    : m_meshVertices(kHeadVertices), m_meshNormals(kHeadVertices),
      m_projectedVertices(kHeadVertices), m_projectedNormals(kHeadVertices),
      m_spherifiedMeshSpher(kHeadVertices), m_spherifiedMeshCart(kHeadVertices),
      m_modelSphereSpher(kHeadVertices), m_modelSphereCart(kHeadVertices),
      m_referenceSphereSpher(kHeadVertices), m_referenceSphereCart(kHeadVertices),
      m_vertexCoverState(kHeadVertices, 2), m_vertexCoverAlpha(kHeadVertices, 1.0) {}

// ---- sensor intake ------------------------------------------------------------------------

QString ScalpMapping::sensorSetName(const QString& fileName) {
  // The set name is what stands before the extension, so "cap64.vcfg" gives "cap64". It becomes
  // part of the cache file names. An unknown extension gives an empty name, which
  // setSensorConfiguration() takes as a refusal.
  for (const char* extension : {".vcfg", ".qvcfg"}) {
    const qsizetype at = fileName.indexOf(QLatin1String(extension));
    if (at >= 0)
      return fileName.left(at);
  }
  return {};
}

// More sensors get more terms: 128 give {15, 15, 15, 2}, 64 give {12, 12, 12, 3} and 32 give {9,
// 9, 9, 4}. The number of Legendre terms goes into the names of the lead-field files, so moving a
// threshold makes the sets concerned look for other files.
LegendreParameters ScalpMapping::legendreParametersFor(int sensors) {
  if (sensors > 200)
    return {18, 18, 18, 1};
  if (sensors > 100)
    return {15, 15, 15, 2};
  if (sensors > 60 && sensors < 100)
    return {12, 12, 12, 3};
  return {9, 9, 9, 4};
}

// The number of rows that loops over sensors may read: 60 rows for 64 sensors give 60 and a
// warning, 70 rows give 64. A negative sensor count gives 0.
int ScalpMapping::sensorRows(const arma::mat& m, const char* what) const {
  const int rows = static_cast<int>(m.n_rows);
  if (rows < m_sensorCount)
    qCWarning(logCategory) << what << "holds" << rows << "rows for" << m_sensorCount
                           << "sensors: the rest are left out";
  return std::min(rows, std::max(m_sensorCount, 0));
}

// Takes a new sensor set, one row per sensor with theta and phi in radians. False means refused
// with nothing changed. With a path that has no file name, only angles, positions and count are
// taken; set name, parameters, head mesh and lead fields stay as they were.
bool ScalpMapping::setSensorConfiguration(const arma::mat& angles, int count, int columns,
                                          const QString& path) {
  const QString fileName = QFileInfo(path).fileName();
  const QString setName = sensorSetName(fileName);
  // Refused before anything changes: a foreign file would leave a half-taken set behind.
  if (!fileName.isEmpty() && setName.isEmpty()) {
    qCWarning(logCategory) << "Unknown sensor file format!" << path;
    return false;
  }
  // Too few columns matter only if there are sensors to read: a count of zero with an empty matrix
  // is a valid way to empty the set.
  if ((angles.n_cols < 2 && count > 0) || count < 0) {
    qCWarning(logCategory) << "sensor angles:" << angles.n_rows << "x" << angles.n_cols << "for"
                           << count << "sensors: refused";
    return false;
  }
  if (static_cast<int>(angles.n_rows) < count) {
    qCWarning(logCategory) << "sensor angles hold" << angles.n_rows << "rows for" << count
                           << "sensors: the rest are left out";
    // From here on the shortened count is the sensor count, so the matrices and m_sensorCount
    // agree.
    count = static_cast<int>(angles.n_rows);
  }
  if (count > 0)
    m_sensorAngles = angles.head_rows(count).eval().cols(0, 1);
  else
    m_sensorAngles.reset();
  m_sensorCount = count;
  m_sensorPosSpher.set_size(count, 3);
  if (count > 0) {
    m_sensorPosSpher.cols(0, 1) = m_sensorAngles.cols(0, 1);
    m_sensorPosSpher.col(2).fill(kSphereRadius);
    m_sensorPositions.set_size(count, 3);
    for (int i = 0; i < count; ++i) {
      const Double3 c = cartesian({m_sensorAngles(i, 0), m_sensorAngles(i, 1), kSphereRadius});
      for (int k = 0; k < 3; ++k)
        m_sensorPositions(i, k) = c[k];
    }
  } else {
    m_sensorPositions.reset();
  }
  (void)columns; // every sensor is put on the reference sphere
  // Unplaced positions for now; calcSpherifiedHeadMesh() replaces them with the placed ones when
  // the set has a name.
  m_sensorPosDisplay = m_sensorPositions;
  m_sensorFilePath = path;
  m_sensorFileName = fileName;
  if (fileName.isEmpty())
    return true;
  m_sensorSetName = setName;
  const LegendreParameters p = legendreParametersFor(count);
  m_legendreTerms = p.terms;
  m_legendreOrder = p.order;
  m_splineTerms = p.splineTerms;
  m_splineOrder = p.splineOrder;
  // Must be set before calcSpherifiedHeadMesh(), which returns at once while the sensors are not
  // valid.
  m_sensorsValid = true;
  m_planarProjection = 0.0f;
  const HeadModelTables& model = headModel();
  m_meshVertices = model.HeadVertices;
  m_meshNormals = model.HeadNormals;
  m_splineLambda = 0.02;
  // Another set: its lead fields come from its own cache files.
  m_inverseLeadfield.reset();
  m_vertexLeadfield.reset();
  // The order counts: findSensorVertices() searches the spheres and the placed sensor positions
  // that calcSpherifiedHeadMesh() has just computed.
  calcSpherifiedHeadMesh();
  findSensorVertices();
  calcMegSensorOrientations();
  return true;
}

// Takes edited positions as rows of theta, phi and radius. The set name, the sensor count and the
// Legendre parameters stay, so the edited set shares its cache names with the unedited one.
void ScalpMapping::setSensorPositions(const arma::mat& positions) {
  if (positions.n_cols < 3 || positions.is_empty()) {
    qCWarning(logCategory) << "edited sensor positions:" << positions.n_rows << "x"
                           << positions.n_cols << "ignored";
    return;
  }
  m_sensorPosSpher.set_size(positions.n_rows, 3);
  if (m_sensorAngles.n_rows != positions.n_rows || m_sensorAngles.n_cols < 2)
    m_sensorAngles.set_size(positions.n_rows, 2);
  for (arma::uword j = 0; j < positions.n_rows; ++j)
    for (arma::uword k = 0; k < 3; ++k) {
      // The round trip through single precision is deliberate in effect: angles and cosines are
      // built from the rounded values, and the cache comparison sees those.
      const double v = static_cast<float>(positions(j, k));
      m_sensorPosSpher(j, k) = v;
      if (k < 2)
        m_sensorAngles(j, k) = v;
    }
  // The first row's radius is used for the whole set; the radii of the other rows reach only
  // m_sensorPosSpher, which calcSpherifiedHeadMesh() fills anew when the sensors are valid.
  double radius = static_cast<float>(positions(0, 2));
  // A radius of zero or not a number would put every sensor on the origin.
  if (!(radius > 0.0))
    radius = kSphereRadius;
  m_sensorPositions.set_size(positions.n_rows, 3);
  for (arma::uword i = 0; i < positions.n_rows; ++i) {
    const Double3 c = cartesian({m_sensorAngles(i, 0), m_sensorAngles(i, 1), radius});
    for (int k = 0; k < 3; ++k)
      m_sensorPositions(i, k) = c[k];
  }
  m_sensorPosDisplay = m_sensorPositions;
  // Same set name, new positions: the cos(phi) check finds the cached lead fields stale.
  m_inverseLeadfield.reset();
  m_vertexLeadfield.reset();
  calcSpherifiedHeadMesh();
  findSensorVertices();
  calcMegSensorOrientations();
}

// Finds for each sensor the head vertex its marker stands on, and the marker's radius and angles.
// The list gets one record per sensor in row order, also for sensors without a vertex, so that its
// index remains the sensor row.
void ScalpMapping::findSensorVertices() {
  m_sensorVertexList.clear();
  // Squared distances are compared, so the limit of 0.002 is squared as well: 4e-6.
  const float threshold = static_cast<float>(double(0.002f) * double(0.002f));
  const int count = sensorRows(m_sensorPosDisplay, "the sensor position matrix");
  const std::vector<Float3>& sensorModel = sensorModelVertices();
  const std::vector<Float3>& builtInNormals = BuiltInModelNormals();
  for (int i = 0; i < count; ++i) {
    const double x = m_sensorPosDisplay(i, 0), y = m_sensorPosDisplay(i, 1),
                 z = m_sensorPosDisplay(i, 2);
    float best = 100.0f;
    int index = -1;
    for (int v = 0; v < kHeadVertices; ++v) {
      const Double3& s = m_modelSphereCart[v];
      // Skips vertices strictly on the other side of an axis plane: a sensor at x = -0.05 passes
      // over those with x above 0. A coordinate of exactly zero excludes nothing.
      if ((x < 0 && s[0] > 0) || (y < 0 && s[1] > 0) || (z < 0 && s[2] > 0))
        continue;
      // Only the distance changes to the reference sphere in sensor-model mode; the side test
      // above still uses the model sphere.
      const Double3& q = m_sensorModelMode ? m_referenceSphereCart[v] : s;
      const float dx = static_cast<float>(q[0] - x), dy = static_cast<float>(q[1] - y),
                  dz = static_cast<float>(q[2] - z);
      const float d2 = (dx * dx + dy * dy) + dz * dz;
      if (d2 < best) {
        // Close enough ends the search: the first vertex nearer than 0.002 is taken, even if a
        // later one would be nearer still.
        if (d2 < threshold) {
          index = v;
          break;
        }
        best = d2;
        index = v;
      }
    }
    SensorVertexRecord record;
    record.vertex = index;
    if (index < 0) {
      // No vertex on the sensor's side: the marker stands on the sphere, facing outwards.
      record.radius = static_cast<float>(kSphereRadius);
      std::tie(record.azimuth, record.elevation) =
          angles(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    } else {
      // The mesh normal holds for the head itself and for a flattened picture. An unflattened
      // sensor model takes the built-in normal, which belongs to the same model as its radius.
      Float3 normal = m_meshNormals[index];
      if (m_sensorModelMode) {
        record.radius = length(sensorModel[index]);
        if (!(m_planarProjection > 0))
          normal = builtInNormals[index];
      } else {
        record.radius = length(m_meshVertices[index]);
      }
      std::tie(record.azimuth, record.elevation) = angles(normal[0], normal[1], normal[2]);
    }
    m_sensorVertexList.push_back(record);
  }
}

// ---- head mesh ------------------------------------------------------------------------------

void ScalpMapping::reportUnwritable(const QString& path) {
  qCWarning(logCategory) << "cannot write the coefficient file" << path;
  const QString folder = QFileInfo(path).absolutePath();
  // The log names each file that failed, the user is told once per folder: a second failure in the
  // same folder ends here.
  if (m_warnedFolders.contains(folder))
    return;
  m_warnedFolders.insert(folder);
  if (warn)
    warn(QObject::tr("Scalp mapping"), QObject::tr("Failed to create the file: \n") + path +
                                           QObject::tr(" \nCheck storage space and permissions!"));
}

bool ScalpMapping::writeCache(const QString& path, const arma::mat& m, splineCache::Layout layout) {
  // Armadillo keeps matrices column by column while the file goes row by row, so the transposed
  // copy has the file's order in memory. Data already in that order goes straight to
  // writeRowsCache() and saves the copy.
  return writeRowsCache(path, m.t(), layout);
}

bool ScalpMapping::writeRowsCache(const QString& path, const arma::mat& rowsAsColumns,
                                  splineCache::Layout layout) {
  // An empty path means that no cache is kept there. That is no failure, so nothing is reported.
  if (path.isEmpty())
    return false;
  if (splineCache::writeRows(path, rowsAsColumns, layout)) {
    writtenFiles << path;
    return true;
  }
  reportUnwritable(path);
  return false;
}

void ScalpMapping::removeDerivedVertexFiles() {
  QDir inverse(inverseFolder);
  // The test for an empty name is essential: QDir takes an empty path as the current directory,
  // and the removal below would then run there.
  if (inverseFolder.isEmpty() || !inverse.exists())
    return;
  const QString vertices = QString::number(kHeadVertices);
  // The patterns follow inverseCacheName(): "ForCosPhi_cap64_16002" and "Scalp_cap64_16002_12" go,
  // for whatever set. Files between sensors, such as "ForCosPhi_cap64_64", do not depend on the
  // mesh and stay.
  const QStringList derived =
      inverse.entryList({QStringLiteral("ForCosPhi_*_") + vertices,
                         QStringLiteral("Scalp_*_") + vertices + QStringLiteral("_*")},
                        QDir::Files);
  for (const QString& name : derived)
    inverse.remove(name);
}

// Puts sensors and head mesh on one common sphere. Sensors are moved by the placement, the mesh by
// the opposite rotation and offsets, so that either side can be compared with the other unmoved.
// The flattened mesh is computed on the way, and at the end the mesh files tell whether cached
// files derived from the mesh still fit.
void ScalpMapping::calcSpherifiedHeadMesh() {
  if (!m_sensorsValid)
    return;
  const double alpha = m_modelXRot / 180.0 * std::numbers::pi;
  const double c = std::cos(alpha), s = std::sin(alpha), cn = std::cos(-alpha),
               sn = std::sin(-alpha);
  const HeadModelTables& model = headModel();
  const std::vector<Float3>& reference = BuiltInModelVertices();

  // Sensor placement: rotated by +alpha, moved by the plain offsets.
  const int count = sensorRows(m_sensorPositions, "the sensor position matrix");
  m_sensorPosDisplay.set_size(count, 3);
  for (int k = 0; k < count; ++k) {
    const double x = m_sensorPositions(k, 0), y = m_sensorPositions(k, 1),
                 z = m_sensorPositions(k, 2);
    // A rotation about the x axis, then the offsets: with 90 degrees and no offsets (0, 1, 0) goes
    // to (0, 0, 1).
    m_sensorPosDisplay(k, 0) = x * m_modelXStretch;
    m_sensorPosDisplay(k, 1) = y * c - z * s + m_modelYOffset;
    m_sensorPosDisplay(k, 2) = y * s + z * c + m_modelZOffset;
  }
  // MEG sensors take the same placement (rotation in double, stretch and offsets in single
  // precision); without a table the last placed MEG sensors stay.
  if (!megSensorTable.is_empty() && megSensorTable.n_cols >= 3) {
    // The whole table is copied first, then the placed rows are written over it: rows past the
    // sensor count keep their unplaced coordinates.
    m_megSensorPositions = arma::conv_to<arma::fmat>::from(megSensorTable);
    const int megRows = sensorRows(megSensorTable, "the MEG sensor table");
    for (int k = 0; k < megRows; ++k) {
      const double u = megSensorTable(k, 0), v = megSensorTable(k, 1), w = megSensorTable(k, 2);
      m_megSensorPositions(k, 0) = static_cast<float>(u) * m_modelXStretch;
      m_megSensorPositions(k, 1) = static_cast<float>(v * c - w * s) + m_modelYOffset;
      m_megSensorPositions(k, 2) = static_cast<float>(v * s + w * c) + m_modelZOffset;
    }
  }
  m_sensorPosSpher.set_size(count, 3);
  for (int k = 0; k < count; ++k) {
    Double3 sp =
        spherical(m_sensorPosDisplay(k, 0), m_sensorPosDisplay(k, 1), m_sensorPosDisplay(k, 2));
    // Scaling theta draws the sensors towards the top or spreads them downwards; the mesh gets the
    // same factor below, or the two would no longer match. The radius is then set, so height above
    // the head plays no part.
    sp[0] *= m_thetaScaling;
    sp[2] = kSphereRadius;
    for (int j = 0; j < 3; ++j)
      m_sensorPosSpher(k, j) = sp[j];
  }

  // The whole mesh is recomputed in memory (milliseconds): the cache files only tell whether
  // the files derived from the mesh still belong to it.
  const float p = m_planarProjection;
  // Flattened coordinates are angles and far larger than head coordinates, so the scale shrinks as
  // flattening grows: 1 at p = 0, and 0.05 / 1.05, about 0.048, at p = 1.
  const double kScale = double(0.05f) / (double(p) + double(0.05f));
  arma::mat spherRecords(kHeadVertices, 12), cartRecords(kHeadVertices, 9);
  for (int i = 0; i < kHeadVertices; ++i) {
    const Float3& v = model.HeadVertices[i];
    const float rho = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Offsets grow with the vertex's distance from the origin: a vertex at 0.092 gets the plain
    // offset, one at 0.046 half of it.
    const float q = static_cast<float>(rho / 0.092);
    const double tx = double(v[0]) * m_modelXStretch;
    const double ty = v[1] * cn - v[2] * sn - double(m_modelYOffset * q);
    const double tz = v[1] * sn + v[2] * cn - double(m_modelZOffset * q);
    // Three versions of the vertex: m1 with the placement undone, m2 of the head model as it is,
    // m3 of the built-in reference model. All three then get the same radius, so only their
    // directions differ.
    Double3 m1 = spherical(tx, ty, tz), m2 = spherical(v[0], v[1], v[2]),
            m3 = spherical(reference[i][0], reference[i][1], reference[i][2]);
    m1[2] = m2[2] = m3[2] = kSphereRadius;
    m1[0] *= m_thetaScaling;
    m_spherifiedMeshSpher[i] = m1;
    m_modelSphereSpher[i] = m2;
    m_referenceSphereSpher[i] = m3;
    const float op = 1.0f - p;
    const Float3& n = model.HeadNormals[i];
    // The flat map puts a vertex at distance theta from the centre, in direction phi: the top lies
    // at the centre, a vertex level with the origin at 1.571. Fully flattened and scaled, that
    // becomes about 0.075.
    const double flat[3] = {m1[0] * std::cos(m1[1]), m1[0] * std::sin(m1[1]), 0.0};
    for (int k = 0; k < 3; ++k) {
      m_projectedVertices[i][k] = static_cast<float>(kScale * (double(op * v[k]) + p * flat[k]));
      // The normals turn towards +z with the flattening, so the flat map faces straight up. They
      // are blended, not brought back to length 1.
      m_projectedNormals[i][k] = op * n[k] + p * (k == 2 ? 1.0f : 0.0f);
    }
    m_spherifiedMeshCart[i] = cartesian(m1);
    m_modelSphereCart[i] = cartesian(m2);
    m_referenceSphereCart[i] = cartesian(m3);
    for (int k = 0; k < 3; ++k) {
      spherRecords(i, k) = m1[k];
      spherRecords(i, 3 + k) = m2[k];
      spherRecords(i, 6 + k) = m3[k];
      // With the projected vertices in the record, a change of the flattening also counts as a
      // changed mesh.
      spherRecords(i, 9 + k) = m_projectedVertices[i][k];
      cartRecords(i, k) = m_spherifiedMeshCart[i][k];
      cartRecords(i, 3 + k) = m_modelSphereCart[i][k];
      cartRecords(i, 6 + k) = m_referenceSphereCart[i][k];
    }
  }
  m_spherifiedVertices = cartRecords.cols(0, 2);
  m_modelSphereVertices = cartRecords.cols(3, 5);
  m_referenceSphereVertices = cartRecords.cols(6, 8);
  for (int k = 0; k < count; ++k) {
    // The placed positions are replaced by points on the sphere, made from the scaled angles, so
    // findSensorVertices() and updateHeadCover() measure between points of one sphere.
    // m_sensorPositions stays unplaced; the cosines use it with the mesh whose placement was
    // undone.
    const Double3 cp = cartesian({m_sensorPosSpher(k, 0), m_sensorPosSpher(k, 1), kSphereRadius});
    for (int j = 0; j < 3; ++j)
      m_sensorPosDisplay(k, j) = cp[j];
  }

  // Without a folder the mesh in memory is complete all the same; only the check on derived files
  // is left out.
  if (vertexFolder.isEmpty())
    return;
  const QString vertices = QString::number(kHeadVertices);
  bool changed = false;
  for (const auto& [prefix, records] :
       {std::pair<QString, const arma::mat*>{QStringLiteral("HMeshSpher_"), &spherRecords},
        std::pair<QString, const arma::mat*>{QStringLiteral("HMeshCart_"), &cartRecords}}) {
    const QString path = splineCache::optionalCachePath(vertexFolder, prefix + vertices);
    if (sameContent(splineCache::readMatrix(path, kHeadVertices, int(records->n_cols)), *records))
      continue;
    changed = true;
    writeCache(path, *records);
  }
  if (changed) {
    // Another model or placement: the forward files of every set were built on the old mesh.
    removeDerivedVertexFiles();
    // calcCosPhiMatrices(1) works this flag out afresh from the cosine files; it is the removal of
    // those files that makes it find a change then.
    m_forwardCosinesChanged = true;
  }
}

void ScalpMapping::calcMegSensorOrientations() {
  // Emptied before the checks, so a missing or too narrow table leaves no angles of an earlier one
  // behind.
  m_megSensorAngles.clear();
  if (megSensorTable.is_empty() || m_sensorCount <= 0)
    return;
  if (megSensorTable.n_cols < 6) {
    qCWarning(logCategory) << "the MEG sensor table has" << megSensorTable.n_cols
                           << "columns, no orientations: no MEG marker angles";
    return;
  }
  const int rows = sensorRows(megSensorTable, "the MEG sensor table");
  // Columns 3 to 5 hold the orientation; 0 to 2 are the position.
  for (int i = 0; i < rows; ++i) {
    const auto [azimuth, elevation] =
        angles(static_cast<float>(megSensorTable(i, 3)), static_cast<float>(megSensorTable(i, 4)),
               static_cast<float>(megSensorTable(i, 5)));
    m_megSensorAngles.push_back({0.0f, 0.0f, azimuth, elevation});
  }
}

// Chooses the mesh to be drawn. With flattening it takes the result of the last
// calcSpherifiedHeadMesh(), so that must have run since the flattening changed.
void ScalpMapping::resetHeadVertices() {
  const HeadModelTables& model = headModel();
  if (m_planarProjection == 0.0f) {
    m_meshVertices = model.HeadVertices;
    m_meshNormals = model.HeadNormals;
  } else {
    m_meshVertices = m_projectedVertices;
    m_meshNormals = m_projectedNormals;
  }
}

void ScalpMapping::prepareMapping() {
  calcSpherifiedHeadMesh();
  findSensorVertices();
}

// Decides per vertex how much of the head cover is shown: state 2 within the cover distance of a
// sensor, state 1 in the edge around it, state 0 with alpha 0 beyond. With nonGroup only the
// sensors in the groups count, even if byDistance is set too; groups without a usable member leave
// the whole head at state 0.
void ScalpMapping::updateHeadCover(bool byDistance, bool nonGroup,
                                   const QList<QList<int>>& groups) {
  m_vertexCoverState.assign(kHeadVertices, 2);
  m_vertexCoverAlpha.assign(kHeadVertices, 1.0);
  if (!byDistance && !nonGroup)
    return;
  const float d = m_coverDistance, w = m_coverEdgeWidth;
  // Squared limits spare a square root per vertex and sensor; the root is taken once, for vertices
  // in the edge.
  const float d2 = static_cast<float>(double(d) * double(d));
  const float dw = d + w;
  const float dw2 = static_cast<float>(double(dw) * double(dw));
  const int count = sensorRows(m_sensorPosDisplay, "the sensor position matrix");
  std::vector<int> rows;
  if (nonGroup) {
    for (const QList<int>& group : groups)
      for (int row : group) {
        // A sensor in several groups is listed more than once, which costs time but does not
        // change the smallest distance.
        if (row >= 0 && row < count)
          rows.push_back(row);
        else
          qCWarning(logCategory) << "channel group member" << row << "is no sensor row";
      }
  } else {
    for (int k = 0; k < count; ++k)
      rows.push_back(k);
  }
  for (int i = 0; i < kHeadVertices; ++i) {
    const Double3& pnt = m_referenceSphereCart[i];
    int state = 0;
    double weight = 0.0;
    float best = 10000.0f;
    bool shown = false;
    for (int k : rows) {
      const double ex = pnt[0] - m_sensorPosDisplay(k, 0), ey = pnt[1] - m_sensorPosDisplay(k, 1),
                   ez = pnt[2] - m_sensorPosDisplay(k, 2);
      const float e = static_cast<float>(ey * ey + ex * ex + ez * ez);
      if (e < best) {
        // One sensor within the distance settles the vertex, so the rest need not be measured.
        if (e < d2) {
          shown = true;
          break;
        }
        best = e;
      }
    }
    if (shown) {
      state = 2;
      weight = 1.0;
    } else if (best < dw2) {
      state = 1;
      // Falls from 1 at the cover distance to 0 at the outer edge: with d = 0.03 and w = 0.01 a
      // vertex at 0.035 gets 0.5. A width of zero does not divide by zero here, since the two
      // limits are then equal and this branch is not reached.
      weight = 1.0 - (std::sqrt(double(best)) - d) / w;
    }
    m_vertexCoverState[i] = state;
    m_vertexCoverAlpha[i] = weight;
  }
}

// ---- lead fields ----------------------------------------------------------------------------

double ScalpMapping::cosine(const double* p, const double* q) {
  // The cosine of the angle between two points seen from the origin, by the law of cosines: for
  // (1, 0, 0) and (0, 1, 0) it is (1 + 1 - 2) / 2 = 0. The lengths cancel out, so the radii may
  // differ, but neither point may be the origin.
  const double p2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
  const double q2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
  const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return (p2 + q2 - (dx * dx + dy * dy + dz * dz)) / (2.0 * fdm_sqrt(p2) * fdm_sqrt(q2));
}

void ScalpMapping::lookupTable(const double* cosines, std::size_t count, const arma::vec& table,
                               double* out) {
  splineCache::lookup(cosines, count, table.memptr(), out);
}

arma::mat ScalpMapping::interpolateTable(const arma::mat& cosines, int rows, int cols,
                                         const arma::vec& table) {
  // lookupTable() works on bare pointers and checks nothing, so the sizes are settled here.
  if (table.n_elem != static_cast<arma::uword>(kTableSamples) ||
      cosines.n_rows < static_cast<arma::uword>(rows) ||
      cosines.n_cols < static_cast<arma::uword>(cols))
    throw std::invalid_argument("interpolateTable: cosines or table of the wrong size");
  arma::mat out(rows, cols, arma::fill::none);
  // Column by column, because the cosines may have more rows than are wanted and their columns
  // then do not lie end to end as those of the result do.
  for (int j = 0; j < cols; ++j)
    lookupTable(cosines.colptr(j), std::size_t(rows), table, out.colptr(j));
  return out;
}

// The matrix is symmetric: the half above the diagonal is computed and mirrored, and the diagonal
// is exactly 1 instead of a rounded quotient.
arma::mat ScalpMapping::calcInvCosPhiMatrix() const {
  const int n = sensorRows(m_sensorPositions, "the sensor position matrix");
  const arma::mat p = m_sensorPositions.head_rows(n).t(); // 3 x n, one column per sensor
  arma::mat out(n, n, arma::fill::eye);
  for (int j = 0; j < n; ++j)
    for (int k = j + 1; k < n; ++k)
      out(j, k) = out(k, j) = cosine(p.colptr(j), p.colptr(k));
  return out;
}

// Fills one row per vertex and one column per sensor, the order the cache file and the vertex lead
// field use. The formula must stay that of cosine(), as the two kinds of cosines go through the
// same table.
void ScalpMapping::vertexCosines(arma::mat& out) const {
  const int n = sensorRows(m_sensorPositions, "the sensor position matrix");
  out.set_size(kHeadVertices, n);
  // cosine() term by term, with the squared lengths and their roots taken once per point.
  // The coordinates one array each, so that the inner loop runs over plain arrays.
  std::vector<double> qx(kHeadVertices), qy(kHeadVertices), qz(kHeadVertices), q2(kHeadVertices),
      qr(kHeadVertices);
  for (int j = 0; j < kHeadVertices; ++j) {
    const Double3& q = m_spherifiedMeshCart[j];
    qx[j] = q[0];
    qy[j] = q[1];
    qz[j] = q[2];
    q2[j] = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    qr[j] = fdm_sqrt(q2[j]);
  }
  for (int i = 0; i < n; ++i) {
    const double px = m_sensorPositions(i, 0), py = m_sensorPositions(i, 1),
                 pz = m_sensorPositions(i, 2);
    const double p2 = px * px + py * py + pz * pz;
    const double twice = 2.0 * fdm_sqrt(p2);
    double* column = out.colptr(i);
    for (int j = 0; j < kHeadVertices; ++j) {
      const double dx = px - qx[j], dy = py - qy[j], dz = pz - qz[j];
      column[j] = (p2 + q2[j] - (dx * dx + dy * dy + dz * dz)) / (twice * qr[j]);
    }
  }
}

// The same cosines turned round, one row per sensor; calcCosPhiMatrices() uses the unturned form
// to save the copy.
arma::mat ScalpMapping::calcForCosPhiVertexMatrix() const {
  arma::mat byVertex;
  vertexCosines(byVertex);
  return byVertex.t();
}

arma::mat ScalpMapping::calcForCosPhiSensorMatrix() const {
  const int n = sensorRows(m_sensorPositions, "the sensor position matrix");
  const arma::mat p = m_sensorPositions.head_rows(n).t();
  arma::mat out(n, n);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      out(i, k) = cosine(p.colptr(i), p.colptr(k));
  return out;
}

// Negative numbers leave their part out: "InvCosPhi_" for the set "cap64" gives "InvCosPhi_cap64",
// and "Scalp_" with 16002 and 12 terms gives "Scalp_cap64_16002_12". removeDerivedVertexFiles()
// finds files by this scheme, so both must change together.
QString ScalpMapping::inverseCacheName(const QString& prefix, int count, int terms) const {
  QString name = prefix + m_sensorSetName;
  if (count >= 0)
    name += QStringLiteral("_%1").arg(count);
  if (terms >= 0)
    name += QStringLiteral("_%1").arg(terms);
  return name;
}

// Mode -1 computes the cosines between sensors for the inverse, mode 1 those for the forward side;
// each also sets the flag that says whether its lead-field files are out of date.
void ScalpMapping::calcCosPhiMatrices(int mode) {
  const int n = m_sensorCount;
  // The cosines are cheap next to the lead fields; they are computed every time, and their
  // files say whether the lead-field files were built from these very cosines.
  const auto check = [&](const QString& name, const arma::mat& current) {
    const QString path = splineCache::optionalCachePath(inverseFolder, name);
    if (sameContent(splineCache::readMatrix(path, int(current.n_rows), int(current.n_cols)),
                    current))
      return false;
    // From here on the file matches the cosines, and the next run would trust the lead-field files
    // again. They must therefore be rewritten in the same run, as calcLeadfieldCoefficients() does
    // on a change.
    writeCache(path, current);
    return true;
  };
  if (mode == -1) {
    m_invCosPhi = calcInvCosPhiMatrix();
    m_inverseCosinesChanged = check(inverseCacheName(QStringLiteral("InvCosPhi_")), m_invCosPhi);
  } else if (mode == 1) {
    vertexCosines(m_forCosPhiVertices);
    m_forCosPhiSensors = calcForCosPhiSensorMatrix();
    // The vertex cosines are compared and written in the file's order, never turned.
    const QString vertexPath = splineCache::optionalCachePath(
        inverseFolder, inverseCacheName(QStringLiteral("ForCosPhi_"), kHeadVertices));
    const bool vertices = !splineCache::fileMatches(vertexPath, m_forCosPhiVertices, 1e-12);
    if (vertices)
      writeRowsCache(vertexPath, m_forCosPhiVertices);
    const bool sensors =
        check(inverseCacheName(QStringLiteral("ForCosPhi_"), n), m_forCosPhiSensors);
    // One changed file is enough, since the two forward lead fields are read or rebuilt as a pair.
    m_forwardCosinesChanged = vertices || sensors;
  }
}

arma::vec ScalpMapping::leadfieldTable() {
  TableRun run;
  // The table depends on the number of terms, not on the sensors. What the run wrote or could not
  // write is passed on to the same lists and warnings as the other cache files.
  arma::vec table = scalpTable(legendreFolder, m_legendreTerms, &run);
  writtenFiles << run.written;
  for (const QString& path : run.unwritable)
    reportUnwritable(path);
  return table;
}

// Type 1 provides the inverse lead field, type 2 the two forward ones, to the vertices and to the
// sensors. Each comes from its cache when the cosines are unchanged and the file can be read, and
// is otherwise looked up in the table and written.
void ScalpMapping::calcLeadfieldCoefficients(int type) {
  if (type != 1 && type != 2)
    return;
  const int n = static_cast<int>(
      std::min<arma::uword>(m_sensorPositions.n_rows, arma::uword(std::max(m_sensorCount, 0))));
  if (n <= 0)
    return;
  const int terms = m_legendreTerms;
  m_legendreOrder = 0;
  // Must come before the files are read: it sets the changed flags that decide whether they may
  // be.
  calcCosPhiMatrices(type == 1 ? -1 : 1);
  const QString prefix = type == 1 ? QStringLiteral("Inv_") : QStringLiteral("Scalp_");
  const QString pathA =
      splineCache::optionalCachePath(inverseFolder, inverseCacheName(prefix, kHeadVertices, terms));
  const QString pathB =
      splineCache::optionalCachePath(inverseFolder, inverseCacheName(prefix, n, terms));

  if (type == 1) {
    // The name with 16002 is the averaging's too: one content, built by the one lookup.
    arma::mat a;
    if (!m_inverseCosinesChanged)
      a = splineCache::readMatrix(pathA, n, n, kLookedUp);
    if (a.is_empty()) {
      const arma::vec table = leadfieldTable();
      a = splineCache::tableLookup(m_invCosPhi, table);
      writeCache(pathA, a, kLookedUp);
    }
    // The copy has to be made before the move empties the source. Interpolation calculates with
    // the saved matrix; the other one, when empty, asks for a new calculation.
    m_inverseLeadfield = a;
    m_inverseLeadfieldSaved = std::move(a);
    return;
  }
  // The vertex lead field is kept vertex-major (16002 x n, the file's order): it is read into
  // the memory of the last one and multiplies the spline coefficients without a transpose.
  m_vertexLeadfield.reset(); // may view the memory about to be refilled
  arma::mat b;
  bool cached = false;
  if (!m_forwardCosinesChanged) {
    // Both files or none: if one cannot be read, both lead fields are built again from the same
    // table.
    b = splineCache::readMatrix(pathB, n, n, kLookedUp);
    cached = !b.is_empty() &&
             splineCache::readRows(pathA, n, kHeadVertices, m_vertexLeadfieldSaved, kLookedUp);
  }
  if (!cached) {
    const arma::vec table = leadfieldTable();
    m_vertexLeadfieldSaved.set_size(kHeadVertices, n);
    // The whole matrix goes through the lookup as one run of numbers, which works because cosines
    // and result have the same shape.
    lookupTable(m_forCosPhiVertices.memptr(), m_forCosPhiVertices.n_elem, table,
                m_vertexLeadfieldSaved.memptr());
    b = interpolateTable(m_forCosPhiSensors, n, n, table);
    writeRowsCache(pathA, m_vertexLeadfieldSaved, kLookedUp);
    writeCache(pathB, b, kLookedUp);
  }
  // m_vertexLeadfield only tells whether the lead fields are there (the viewer empties it to
  // ask for new ones): it views the memory of m_vertexLeadfieldSaved instead of copying 30 MB.
  m_vertexLeadfield = arma::mat(m_vertexLeadfieldSaved.memptr(), m_vertexLeadfieldSaved.n_rows,
                                m_vertexLeadfieldSaved.n_cols, false, false);
  m_sensorLeadfield = b;
  m_sensorLeadfieldSaved = std::move(b);
}

// ---- interpolation --------------------------------------------------------------------------

bool ScalpMapping::interpolateScalpPotential(const QList<arma::mat>& views) {
  // Each view holds sensor values, one row per sensor and one column per time frame. The result
  // lists have one entry per view under the same index, and true means that at least one of them
  // got a map.
  const qsizetype count = views.size();
  // Lists the viewer still shares would be copied whole (tens of megabytes) on the first write:
  // fresh ones instead; a list of our own keeps its memory for the new maps.
  for (QList<arma::mat>* list : {&CorticalMapList, &m_sensorMapList, &m_splineCoefficientList}) {
    if (!list->isDetached())
      *list = QList<arma::mat>();
    list->resize(count);
  }
  if (count == 0 || !m_sensorsValid)
    return false;
  // One missing lead field has both types provided again, so that the three matrices used below
  // belong to the same set.
  if (m_inverseLeadfield.is_empty() || m_vertexLeadfield.is_empty()) {
    calcLeadfieldCoefficients(1);
    calcLeadfieldCoefficients(2);
  }
  const arma::mat& G = m_inverseLeadfieldSaved;
  const arma::mat& P = m_vertexLeadfieldSaved;
  const arma::mat& Q = m_sensorLeadfieldSaved;
  const arma::uword n = G.n_rows;
  if (n == 0 || G.n_cols != n || P.n_cols != n || P.n_rows != arma::uword(kHeadVertices) ||
      Q.n_rows != n || Q.n_cols != n) {
    qCWarning(logCategory) << "scalp interpolation: lead fields" << G.n_rows << "x" << G.n_cols
                           << "," << P.n_rows << "x" << P.n_cols << "and" << Q.n_rows << "x"
                           << Q.n_cols << "do not fit: no maps";
    return false;
  }
  // The spline with its constant term: [A, 1; 1', 0] [c; c0] = [v; 0] with A = G + r I, so that
  // the weights sum to zero and the constant is solved with them instead of being the sensor
  // mean (which is no value of the field: a mean-free remainder is far from the span of G).
  // Solved through A alone, the matrix of the same size as ever (so the solve costs what it did):
  // with y = A^-1 v and z = A^-1 1, c0 = 1'y / 1'z and c = y - c0 z.
  const double r = m_splineLambda * G(0, 0);
  const arma::mat A = G + r * arma::eye(n, n);
  // no_approx makes a singular system fail instead of giving a least-squares answer that would
  // look like a map.
  const auto opts = arma::solve_opts::fast + arma::solve_opts::no_approx;
  arma::vec z;
  // Plain LU with partial pivoting; a singular system is reported, never used.
  const bool solvable = arma::solve(z, A, arma::vec(n, arma::fill::ones), opts);
  const double zSum = solvable ? arma::accu(z) : 0.0;
  bool any = false;
  for (qsizetype k = 0; k < count; ++k) {
    // The maps of the last activation keep their memory for this one (tens of megabytes).
    const auto noMap = [&] {
      // An emptied entry says "no map"; without this the map of the last activation would stay
      // under this index.
      CorticalMapList[k].reset();
      m_sensorMapList[k].reset();
      m_splineCoefficientList[k].reset();
    };
    const arma::mat& view = views[k];
    if (view.n_rows != n || view.n_cols == 0) {
      qCWarning(logCategory) << "scalp interpolation: data set" << k << "has" << view.n_rows
                             << "sensor rows for" << n << "sensors: no map";
      noMap();
      continue;
    }
    arma::mat weights;
    // The order of the tests keeps the solve from running when the matrix has already failed, and
    // a zero sum from being divided by below.
    if (!solvable || zSum == 0.0 || !arma::solve(weights, A, view, opts)) {
      qCWarning(logCategory) << "scalp interpolation: the system of data set" << k
                             << "is singular: no map";
      noMap();
      continue;
    }
    // One constant per time frame. If a column of y sums to 6 and z sums to 3, the constant is 2,
    // and taking 2 z away leaves weights that sum to 6 - 3 * 2 = 0.
    const arma::rowvec c0 = arma::sum(weights, 0) / zSum;
    weights -= z * c0;
    // The constants first, the product added onto them (no zeroing pass over the maps).
    arma::mat& map = CorticalMapList[k];
    map.set_size(P.n_rows, weights.n_cols);
    for (arma::uword f = 0; f < weights.n_cols; ++f)
      std::fill_n(map.colptr(f), map.n_rows, c0(f));
    // Vertices x sensors times sensors x frames: one map column per time frame.
    map += P * weights;
    // The same spline evaluated at the sensors. Because of the smoothing these values are close to
    // the measured ones, not equal to them.
    m_sensorMapList[k] = Q.t() * weights;
    m_sensorMapList[k].each_row() += c0;
    // One row more than there are sensors: the last row is the constant, and an evaluation
    // elsewhere needs it as well as the weights.
    m_splineCoefficientList[k] = arma::join_cols(weights, c0);
    any = true;
  }
  return any;
}

// The range of the smoothed sensor values over the whole data set, widened by 5 % at each end: 10
// to 30 becomes 9 to 31. A field of one value gives a range of no width. An index outside the list
// or an entry without a map gives nothing.
std::optional<std::pair<double, double>> ScalpMapping::sensorValueRange(int dataSet) const {
  if (dataSet < 0 || dataSet >= m_sensorMapList.size() || m_sensorMapList[dataSet].is_empty())
    return std::nullopt;
  const double lo = m_sensorMapList[dataSet].min(), hi = m_sensorMapList[dataSet].max();
  const double t = (hi - lo) * 0.05;
  return std::make_pair(lo - t, hi + t);
}

// Drops the sensors' validity, lead fields and maps. The head mesh, the sensor positions and the
// set name stay until the next configuration.
void ScalpMapping::clear() {
  m_sensorCount = 0;
  m_sensorsValid = false;
  m_sensorVertexList.clear();
  // m_vertexLeadfield stands before m_vertexLeadfieldSaved, so the view goes before the memory it
  // looks into.
  for (arma::mat* m : {&m_inverseLeadfield, &m_inverseLeadfieldSaved, &m_vertexLeadfield,
                       &m_vertexLeadfieldSaved, &m_sensorLeadfield, &m_sensorLeadfieldSaved})
    m->reset();
  CorticalMapList.clear();
  m_sensorMapList.clear();
  m_splineCoefficientList.clear();
}

} // namespace QVorna3dHelpers
