// Sensor intake, spherified mesh, cover, lead-field caches and the scalp interpolation.
#include "analysis/splinecache.h"
#include "viewer3d/scalpmapping.h"

#include "scalpseries.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using namespace QVorna3dHelpers;

namespace {

// Model samples, sensor vertices and maps of the numpy replica (scalpmapping_reference.py).
#include "scalpmapping_reference.inc"

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// Each test gets a new mapper, empty cache folders of its own and the generated head. The mapper
// is driven through its public members, so a test can set a placement, drop a cached matrix or
// move a vertex before the next call.
class ScalpMappingTest : public testing::Test {
protected:
  void SetUp() override {
    // headModel() hands out one shared object by reference, so it is filled anew here and no test
    // depends on the model an earlier one left behind.
    headModel() = generateHeadModel(GeneratedModel::Head);
    // The running test's name is part of the path, so two tests that both use the set name "cap"
    // never read each other's cache files.
    dir = vornaTest::scratchDir() / "scalpmapping" /
          testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would be found and read, and the checks on writtenFiles, which
    // count on an empty start, would then fail.
    fs::remove_all(dir);
    for (const char* sub : {"leg", "inv", "v"})
      fs::create_directories(dir / sub);
    mapping.legendreFolder = qpath(dir / "leg");
    mapping.inverseFolder = qpath(dir / "inv");
    mapping.vertexFolder = qpath(dir / "v");
    // Warnings are collected instead of shown, which lets a test count them and compare their
    // titles. The lambda holds this, so the mapper must not be used beyond the fixture's life.
    mapping.warn = [this](const QString& title, const QString& text) {
      titles << title;
      warnings << text;
    };
  }
  // A cap of n sensors taken over from "<name>.vcfg".
  void takeCap(int n, const QString& name = "cap") {
    // The angles are passed in directly and the path gives the set its name, "cap" by default,
    // which then appears in the cache file names. A failed ASSERT leaves just this helper: the
    // test itself goes on with the failure recorded.
    ASSERT_TRUE(
        mapping.setSensorConfiguration(scalpSeries::capAngles(n), n, 2, "/cfg/" + name + ".vcfg"));
  }
  fs::path dir;
  ScalpMapping mapping;
  QStringList titles, warnings;
};

// Both functions are static and need no sensors. The name is the file name cut at the .vcfg or
// .qvcfg ending, with anything after it dropped too, and an unknown ending gives an empty name.
TEST_F(ScalpMappingTest, SetNamesAndParameterSets) {
  for (const char* name : {"cap128.vcfg", "cap128.qvcfg", "cap128.vcfg.bak"})
    EXPECT_EQ(ScalpMapping::sensorSetName(name), "cap128") << name;
  EXPECT_EQ(ScalpMapping::sensorSetName("net.qvcfg"), "net");
  EXPECT_EQ(ScalpMapping::sensorSetName("net.txt"), "");
  // The counts sit on both sides of each limit. The series does not simply grow with the sensors:
  // 99 sensors take 12 terms of order 3, 100 fall back to 9 terms of order 4, and 101 take 15 of
  // order 2. Cache file names carry the term count, so a shifted limit also changes which files
  // are looked for.
  const struct {
    int sensors, terms, order;
  } cases[] = {{60, 9, 4},   {61, 12, 3},  {99, 12, 3}, {100, 9, 4},
               {101, 15, 2}, {200, 15, 2}, {201, 18, 1}};
  for (const auto& c : cases) {
    const LegendreParameters p = ScalpMapping::legendreParametersFor(c.sensors);
    EXPECT_EQ(p.terms, c.terms) << c.sensors;
    EXPECT_EQ(p.splineTerms, c.terms) << c.sensors;
    EXPECT_EQ(p.splineOrder, c.order) << c.sensors;
  }
}

TEST_F(ScalpMappingTest, IntakeRefusesUnknownFilesBeforeChangingAnything) {
  takeCap(64);
  const arma::mat before = mapping.m_sensorPositions;
  // The refused set has 32 sensors instead of 64, so a count, path or position taken over before
  // the name was checked would show up below.
  EXPECT_FALSE(mapping.setSensorConfiguration(scalpSeries::capAngles(32), 32, 2, "/x/a.txt"));
  EXPECT_EQ(mapping.m_sensorCount, 64);
  EXPECT_EQ(mapping.m_sensorFilePath, "/cfg/cap.vcfg");
  EXPECT_TRUE(arma::approx_equal(mapping.m_sensorPositions, before, "absdiff", 0.0));

  // Rows are polar angle and azimuth in radians. The first sensor has polar angle 0 and must land
  // on the z axis at (0, 0, 0.092).
  arma::mat top = {{0.0, 1.0}, {1.0, 0.0}};
  ASSERT_TRUE(mapping.setSensorConfiguration(top, 2, 2, "/cfg/two.qvcfg"));
  EXPECT_EQ(mapping.m_sensorSetName, "two");
  EXPECT_NEAR(mapping.m_sensorPositions(0, 0), 0.0, 1e-17);
  EXPECT_NEAR(mapping.m_sensorPositions(0, 1), 0.0, 1e-17);
  EXPECT_EQ(mapping.m_sensorPositions(0, 2), 0.092);
  EXPECT_EQ(mapping.m_splineLambda, 0.02);
  // Two sensors belong to the lowest range of the parameter table, hence 9 terms.
  EXPECT_EQ(mapping.m_legendreTerms, 9);
}

// The third column is a radius, and the first row's value holds for the whole set. Here row 0 says
// 0.1 and the others 0.5, yet row 5 must end up at 0.1.
TEST_F(ScalpMappingTest, EditedPositionsTakeTheFirstRadiusOrTheSphere) {
  takeCap(64);
  arma::mat edited(64, 3);
  edited.cols(0, 1) = scalpSeries::capAngles(64);
  edited.col(2).fill(0.5);
  edited(0, 2) = 0.1;
  mapping.setSensorPositions(edited);
  // The radius passes through a float: 0.1f is about 0.1000000015 as a double, so comparing with
  // plain 0.1 would miss the 1e-15 tolerance.
  EXPECT_NEAR(arma::norm(mapping.m_sensorPositions.row(5)), double(0.1f), 1e-15);
  // Zero, negative and NaN radii fall back to the 0.092 sphere. NaN needs its own case because
  // each ordered comparison with it is false, so a test for "radius <= 0" would let it through.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    edited(0, 2) = bad;
    mapping.setSensorPositions(edited);
    EXPECT_NEAR(arma::norm(mapping.m_sensorPositions.row(5)), 0.092, 1e-15) << bad;
  }
}

TEST_F(ScalpMappingTest, IdentityPlacementPutsTheModelOnTheSphere) {
  takeCap(64);
  // With no rotation, stretch or offset the placed mesh must equal the model sphere bit for bit,
  // so the check is EXPECT_EQ. A stride of 97 samples the whole vertex range without testing each
  // one.
  for (int i = 0; i < kHeadVertices; i += 97) {
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(mapping.m_spherifiedMeshCart[i][k], mapping.m_modelSphereCart[i][k]);
    const Double3& p = mapping.m_spherifiedMeshCart[i];
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.092, 1e-15);
  }
  // The generated head is the reference: both spheres agree.
  EXPECT_EQ(mapping.m_referenceSphereCart[100], mapping.m_modelSphereCart[100]);
  // Sensors stay where they were.
  EXPECT_TRUE(
      arma::approx_equal(mapping.m_sensorPosDisplay, mapping.m_sensorPositions, "absdiff", 1e-15));
}

TEST_F(ScalpMappingTest, FullPlanarProjectionFlattensTheHead) {
  takeCap(64);
  // Setting the member does nothing by itself; calcSpherifiedHeadMesh has to run again before the
  // projected vertices follow it.
  mapping.m_planarProjection = 1.0f;
  mapping.calcSpherifiedHeadMesh();
  for (int i : {0, 1, 500, 8000, 16001}) {
    const double theta = mapping.m_spherifiedMeshSpher[i][0],
                 phi = mapping.m_spherifiedMeshSpher[i][1];
    // The flat map keeps the azimuth and makes the distance from the centre proportional to the
    // polar angle. A vertex at the equator, theta = pi/2, lands about 0.0748 from the centre.
    const double k = 0.05 / 1.05;
    EXPECT_NEAR(mapping.m_projectedVertices[i][0], k * theta * std::cos(phi), 1e-7) << i;
    EXPECT_NEAR(mapping.m_projectedVertices[i][1], k * theta * std::sin(phi), 1e-7) << i;
    EXPECT_EQ(mapping.m_projectedVertices[i][2], 0.0f);
    EXPECT_EQ(mapping.m_projectedNormals[i], (Float3{0.0f, 0.0f, 1.0f}));
  }
  // The projection value decides what is copied into the drawn mesh: the projected vertices at 1,
  // the model's own at 0. The projected tables are still filled in the second case and must not be
  // used.
  mapping.resetHeadVertices();
  EXPECT_EQ(mapping.m_meshVertices, mapping.m_projectedVertices);
  mapping.m_planarProjection = 0.0f;
  mapping.resetHeadVertices();
  EXPECT_EQ(mapping.m_meshVertices, headModel().HeadVertices);
}

// The expected distance comes from a plain search over the whole mesh, so the mapper's early end
// of its scan is measured against the true minimum.
TEST_F(ScalpMappingTest, SensorVerticesAreTheNearestOnTheirSide) {
  takeCap(129);
  ASSERT_EQ(mapping.m_sensorVertexList.size(), 129u);
  for (int i = 0; i < 129; ++i) {
    const double* s = mapping.m_sensorPosDisplay.colptr(0);
    const double p[3] = {mapping.m_sensorPosDisplay(i, 0), mapping.m_sensorPosDisplay(i, 1),
                         mapping.m_sensorPosDisplay(i, 2)};
    (void)s;
    double best = 1e9;
    for (int v = 0; v < kHeadVertices; ++v) {
      const Double3& q = mapping.m_modelSphereCart[v];
      // Only negative sensor coordinates restrict the choice. A sensor at x = -0.03 refuses
      // vertices with x > 0, while one at x = 0.03 still accepts x < 0; a vertex coordinate of
      // exactly 0 passes in both cases.
      if ((p[0] < 0 && q[0] > 0) || (p[1] < 0 && q[1] > 0) || (p[2] < 0 && q[2] > 0))
        continue;
      best = std::min(best, (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                (q[2] - p[2]) * (q[2] - p[2]));
    }
    const SensorVertexRecord& r = mapping.m_sensorVertexList[i];
    ASSERT_GE(r.vertex, 0);
    const Double3& q = mapping.m_modelSphereCart[r.vertex];
    // Distances stay squared, so the 2 mm limit appears below as 4.0e-6 square metres. The factor
    // 1 + 1e-5 leaves room for rounding when two vertices are almost equally near.
    const double d = (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                     (q[2] - p[2]) * (q[2] - p[2]);
    // The nearest, or one within 2 mm that ended the scan early.
    EXPECT_LE(d, std::max(best * (1 + 1e-5), 4.0e-6)) << i;
    EXPECT_GT(r.elevation, -90.5f);
    // The radius belongs to the real head surface, not to the sphere on which the search was made;
    // the marker would otherwise float above the skin or sink into it.
    EXPECT_NEAR(r.radius,
                std::hypot(headModel().HeadVertices[r.vertex][0],
                           headModel().HeadVertices[r.vertex][1],
                           headModel().HeadVertices[r.vertex][2]),
                1e-6);
  }

  // No vertex on the sensor's side: the marker stands on the sphere along its own direction.
  for (Double3& q : mapping.m_modelSphereCart)
    q = {0.05, 0.05, 0.05};
  // With the whole mesh at positive x and y, a sensor at negative x and y finds no candidate. The
  // index becomes -1, which a reader of the list must check before using it to index the vertex
  // tables.
  mapping.m_sensorPosDisplay.row(0) = arma::rowvec({-0.05, -0.05, 0.0});
  mapping.findSensorVertices();
  const SensorVertexRecord& none = mapping.m_sensorVertexList[0];
  EXPECT_EQ(none.vertex, -1);
  EXPECT_FLOAT_EQ(none.radius, 0.092f);
  EXPECT_NEAR(none.azimuth, -135.0f, 1e-4);
  // A direction with z = 0 is expected at elevation 180, not 0; the horizontal MEG sensor further
  // down gets the same value.
  EXPECT_NEAR(none.elevation, 180.0f, 1e-4);
}

// A single sensor makes the distance to the nearest sensor a plain distance, so the expected state
// of each vertex can be worked out here.
TEST_F(ScalpMappingTest, CoverFadesOverTheEdgeBand) {
  arma::mat one = {{0.6, 1.0}};
  ASSERT_TRUE(mapping.setSensorConfiguration(one, 1, 2, "/cfg/one.vcfg"));
  // With both flags off the cover is not limited to the sensors, and the full state 2 is expected
  // on the whole head.
  mapping.updateHeadCover(false, false, {});
  EXPECT_EQ(mapping.m_vertexCoverState, std::vector<int>(kHeadVertices, 2));
  mapping.updateHeadCover(true, false, {});
  int band = 0;
  double halfway = 1.0;
  for (int i = 0; i < kHeadVertices; ++i) {
    const Double3& p = mapping.m_referenceSphereCart[i];
    const double d = std::sqrt(std::pow(p[0] - mapping.m_sensorPosDisplay(0, 0), 2) +
                               std::pow(p[1] - mapping.m_sensorPosDisplay(0, 1), 2) +
                               std::pow(p[2] - mapping.m_sensorPosDisplay(0, 2), 2));
    // Up to 20 mm from the sensor a vertex is fully covered (2), from there to 30 mm it is in the
    // fading band (1), and beyond that it is bare (0).
    const int expected = d < 0.02 - 1e-6 ? 2 : d < 0.03 - 1e-6 ? 1 : 0;
    // Within 1e-6 of a limit, rounding alone could pick either state, so such vertices are not
    // judged.
    if (std::abs(d - 0.02) < 1e-6 || std::abs(d - 0.03) < 1e-6)
      continue;
    ASSERT_EQ(mapping.m_vertexCoverState[i], expected) << i << " " << d;
    if (expected == 1) {
      ++band;
      // Alpha falls linearly across the band: 1 at 20 mm, 0.5 at 25 mm, 0 at 30 mm.
      EXPECT_NEAR(mapping.m_vertexCoverAlpha[i], 1.0 - (d - 0.02) / 0.01, 1e-5);
      if (std::abs(d - 0.025) < std::abs(halfway - 0.025))
        halfway = d;
    }
  }
  // Without these two checks the loop would also pass on a mesh with no vertex in the band. The
  // second asks for a vertex within 0.5 mm of the middle, where alpha lies between 0.45 and 0.55.
  EXPECT_GT(band, 10);
  EXPECT_NEAR(halfway, 0.025, 5e-4);
  // Only grouped sensors count, and there are none.
  mapping.updateHeadCover(false, true, {{}, {7}});
  // One group is empty and the other names index 7 in a set of one sensor. Such an index must be
  // passed over, neither covering anything nor reading past the sensor positions.
  EXPECT_EQ(mapping.m_vertexCoverState, std::vector<int>(kHeadVertices, 0));
}

TEST_F(ScalpMappingTest, LookupTakesSamplesAndTheCubicBetweenThem) {
  // A cubic table comes back exactly between samples, where a linear lookup is off; samples and
  // the clamped ends take the sample itself.
  arma::vec table(5001);
  // A lookup through four neighbouring samples reproduces a cubic exactly, so the error left is
  // rounding. A table of degree four or more could not separate a correct lookup from a nearly
  // correct one.
  const auto cubic = [](double k) { return 1e-6 * k * k * k - 2e-3 * k * k + k + 3.0; };
  for (int k = 0; k < 5001; ++k)
    table(k) = cubic(k);
  // The sample position is (cosine + 1) * 2500: 0.0002 gives 2500.5, halfway between two samples.
  // Positions 0.25 and 4999.75 lie in the outermost intervals, where one neighbour is missing and
  // the lookup must still be exact for a cubic. Cosines just outside -1 to 1, which rounding in a
  // dot product can produce, take the end sample.
  const struct {
    double cosine, position; // 0-based sample position
  } cases[] = {{1.0, 5000},         {-1.0, 0},         {0.0, 2500},
               {0.0002, 2500.5},    {-0.9999, 0.25},   {0.9999, 4999.75},
               {1.0 + 1e-12, 5000}, {-1.0 - 1e-12, 0}, {0.3337, 3334.25}};
  arma::mat c(1, std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    c(0, i) = cases[i].cosine;
  const arma::mat got = ScalpMapping::interpolateTable(c, 1, int(std::size(cases)), table);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(got(0, i), cubic(cases[i].position), 1e-9 * std::abs(cubic(cases[i].position)))
        << cases[i].cosine;
  // On a sample the result must be the stored number itself, not merely close to it, hence the
  // exact comparison.
  EXPECT_EQ(got(0, 0), table(5000));
  EXPECT_EQ(got(0, 2), table(2500));
  // The analysis thread's lookup is the same rule.
  EXPECT_TRUE(arma::approx_equal(splineCache::tableLookup(c, table), got, "absdiff", 0.0));
  EXPECT_THROW(ScalpMapping::interpolateTable(c, 1, 2, arma::vec(5000)), std::invalid_argument);
}

// Maps of the field f = 40 z + 25 x y on the unit directions.
double field(double x, double y, double z) {
  // Dividing by the length first lets callers pass positions on the 0.092 sphere as they are.
  const double r = std::sqrt(x * x + y * y + z * z);
  x /= r;
  y /= r;
  z /= r;
  return 40.0 * z + 25.0 * x * y;
}

TEST_F(ScalpMappingTest, CapsReproduceASmoothFieldAndCachesAreReused) {
  for (int n : {64, 129, 256}) {
    SCOPED_TRACE(n);
    // Each cap has a name of its own, so the three sets keep separate files and the ones of cap129
    // can be examined after the loop has moved on to 256 sensors.
    takeCap(n, QStringLiteral("cap%1").arg(n));
    arma::mat view(n, 2);
    for (int i = 0; i < n; ++i) {
      view(i, 0) = field(mapping.m_sensorPositions(i, 0), mapping.m_sensorPositions(i, 1),
                         mapping.m_sensorPositions(i, 2));
      // A constant can come only from the spline's constant term, since the kernel weights sum to
      // zero. It must therefore come back as 7.5 on the whole head, also far from the sensors.
      view(i, 1) = 7.5; // a constant frame
    }
    ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
    const arma::mat& map = mapping.CorticalMapList[0];
    ASSERT_EQ(map.n_rows, 16002u);
    ASSERT_EQ(map.n_cols, 2u);
    double err2 = 0, f2 = 0;
    for (int v = 0; v < kHeadVertices; ++v) {
      const Double3& p = mapping.m_spherifiedMeshCart[v];
      EXPECT_NEAR(map(v, 1), 7.5, 1e-9);
      // The smooth field is scored only within 70 degrees of the top; the constant frame was
      // already checked for this vertex. If rounding puts p[2] / 0.092 just above 1, acos gives
      // NaN, the comparison is false and the vertex is still scored.
      if (std::acos(p[2] / 0.092) >= 70.0 / 180.0 * M_PI)
        continue;
      const double f = field(p[0], p[1], p[2]);
      err2 += (map(v, 0) - f) * (map(v, 0) - f);
      f2 += f * f;
    }
    // This is the RMS error relative to the field's RMS over the scored vertices, so at most 1 %
    // is allowed regardless of the field's scale.
    EXPECT_LT(std::sqrt(err2 / f2), 0.01);
    EXPECT_TRUE(arma::approx_equal(mapping.m_sensorMapList[0].col(1),
                                   arma::vec(n, arma::fill::value(7.5)), "absdiff", 1e-9));
    // Range of the current data set, widened by 5 % each side.
    const auto range = mapping.sensorValueRange(0);
    ASSERT_TRUE(range);
    // The range follows the sensor maps, not the measured input. Values from -20 to 40 would give
    // -23 to 43.
    const double lo = mapping.m_sensorMapList[0].min(), hi = mapping.m_sensorMapList[0].max();
    EXPECT_DOUBLE_EQ(range->first, lo - 0.05 * (hi - lo));
    EXPECT_DOUBLE_EQ(range->second, hi + 0.05 * (hi - lo));
  }
  const QString inv = qpath(dir / "inv") + "/";
  // The names hold the set, the number of target points and, for lead fields, the term count,
  // which is 15 for 129 sensors. The cosine files have no term count because they depend on the
  // geometry alone.
  for (const char* name : {"Scalp_cap129_16002_15", "Scalp_cap129_129_15", "InvCosPhi_cap129",
                           "ForCosPhi_cap129_16002", "ForCosPhi_cap129_129", "Inv_cap129_16002_15"})
    EXPECT_TRUE(QFileInfo::exists(inv + name)) << name;
  // The matrix takes 8 bytes per value. The 8 bytes on top are the mark that tells these files
  // from bare doubles written under the earlier rule.
  EXPECT_EQ(QFileInfo(inv + "Scalp_cap129_16002_15").size(), 129LL * 16002 * 8 + 8);
  EXPECT_EQ(QFileInfo(inv + "Inv_cap129_16002_15").size(), 129LL * 129 * 8 + 8);
  // The averaging's name carries one content: the one lookup of the table at the cosines.
  const arma::mat g =
      splineCache::readMatrix(inv + "Inv_cap129_16002_15", 129, 129, splineCache::Layout::LookedUp);
  const arma::mat cosines = splineCache::readMatrix(inv + "InvCosPhi_cap129", 129, 129);
  const arma::mat table =
      splineCache::readMatrix(qpath(dir / "leg" / "ScalpLeg_15_0_5001"), 5001, 1);
  ASSERT_EQ(g.n_rows, 129u);
  EXPECT_TRUE(
      arma::approx_equal(g, splineCache::tableLookup(cosines, table.col(0)), "absdiff", 0.0));

  // Activation again (lead fields dropped): everything is read, nothing written.
  mapping.writtenFiles.clear();
  // Without these resets the matrices in memory would be used again and the file reading would not
  // be exercised. The mapper still holds the last set of the loop, cap256, so the new view needs
  // 256 rows.
  mapping.m_inverseLeadfield.reset();
  mapping.m_vertexLeadfield.reset();
  mapping.prepareMapping();
  arma::mat view(256, 1, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  EXPECT_TRUE(mapping.writtenFiles.isEmpty()) << mapping.writtenFiles.join(' ').toStdString();
  EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(ScalpMappingTest, EditedSensorsUnderTheSameNameRewriteTheirCaches) {
  takeCap(64);
  arma::mat view(64, 1, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  const arma::mat before = mapping.CorticalMapList[0];
  arma::mat edited(64, 3);
  edited.cols(0, 1) = scalpSeries::capAngles(64);
  // Shrinking the polar angles moves the sensors while the set keeps its name, so the file names
  // stay the same. Only a comparison of the contents can reveal that the files on disk are out of
  // date.
  edited.col(0) *= 0.8;
  edited.col(2).fill(0.092);
  mapping.setSensorPositions(edited);
  mapping.writtenFiles.clear();
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  EXPECT_TRUE(mapping.writtenFiles.contains(qpath(dir / "inv" / "InvCosPhi_cap")));
  EXPECT_TRUE(mapping.writtenFiles.contains(qpath(dir / "inv" / "Scalp_cap_16002_12")))
      << mapping.writtenFiles.join(" ").toStdString();
  // The input is the same as before, so a map within 1e-6 of the old one would mean that an old
  // lead field was used.
  EXPECT_FALSE(arma::approx_equal(mapping.CorticalMapList[0], before, "absdiff", 1e-6));

  // A fresh object (a restart) with these positions computes the same maps from the files.
  ScalpMapping again;
  again.legendreFolder = mapping.legendreFolder;
  again.inverseFolder = mapping.inverseFolder;
  again.vertexFolder = mapping.vertexFolder;
  // The unedited cap is taken first, as after a restart, and the edited positions follow. Neither
  // step may write, or the files of the edited sensors would be replaced by others and
  // writtenFiles would not stay empty.
  ASSERT_TRUE(again.setSensorConfiguration(scalpSeries::capAngles(64), 64, 2, "/x/cap.vcfg"));
  again.setSensorPositions(edited);
  ASSERT_TRUE(again.interpolateScalpPotential({view}));
  EXPECT_TRUE(again.writtenFiles.isEmpty()) << again.writtenFiles.join(' ').toStdString();
  EXPECT_TRUE(
      arma::approx_equal(again.CorticalMapList[0], mapping.CorticalMapList[0], "absdiff", 1e-12));
}

TEST_F(ScalpMappingTest, UnwritableFoldersWarnOnceAndMapsStillCome) {
  // The parent folder "none" is never created, so nothing can be stored under these paths. The
  // cache only saves time: the maps must still be computed from the matrices in memory.
  mapping.legendreFolder = qpath(dir / "none" / "leg");
  mapping.inverseFolder = qpath(dir / "none" / "inv");
  mapping.vertexFolder = qpath(dir / "none" / "v");
  takeCap(64);
  arma::mat view(64, 1, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  EXPECT_EQ(mapping.CorticalMapList[0].n_rows, 16002u);
  // One box per folder (vertex, Legendre and inverse folders), however many files fail.
  EXPECT_EQ(warnings.size(), 3) << warnings.join('\n').toStdString();
  // Titled with what failed, not only with the program's name.
  EXPECT_EQ(titles, QStringList(3, QStringLiteral("Scalp mapping")));
}

TEST_F(ScalpMappingTest, DataSetsThatCannotBeMappedAreLeftWithoutAMap) {
  takeCap(64);
  EXPECT_FALSE(mapping.interpolateScalpPotential({}));
  arma::mat good(64, 3, arma::fill::randu), wrong(63, 3, arma::fill::randu);
  // One usable data set is enough for success. The 63-row set does not fit the 64 sensors but
  // keeps its place in the list with an empty map, so index 1 still means the second data set.
  ASSERT_TRUE(mapping.interpolateScalpPotential({wrong, good}));
  EXPECT_TRUE(mapping.CorticalMapList[0].is_empty());
  EXPECT_EQ(mapping.CorticalMapList[1].n_cols, 3u);
  EXPECT_FALSE(mapping.sensorValueRange(0));
  // Index 2 lies past the end of the two data sets and gives no value, just like the unmapped set
  // at index 0.
  EXPECT_FALSE(mapping.sensorValueRange(2));

  // lambda = 0 and Q = G: the sensors get their data back.
  mapping.m_splineLambda = 0.0;
  // Without smoothing the spline passes through its data, provided it is evaluated with the same
  // matrix that was solved. Both are set here after a first run, since the interpolation goes on
  // using the saved matrices.
  mapping.m_sensorLeadfieldSaved = mapping.m_inverseLeadfieldSaved;
  ASSERT_TRUE(mapping.interpolateScalpPotential({good}));
  EXPECT_TRUE(arma::approx_equal(mapping.m_sensorMapList[0], good, "absdiff", 1e-8));

  // A singular system gives no map.
  mapping.m_inverseLeadfieldSaved.fill(1.0);
  // A matrix filled with ones has rank 1, so the weights of 64 sensors cannot be determined. The
  // map of the previous call must be emptied as well, or a viewer would go on showing it for the
  // new data.
  EXPECT_FALSE(mapping.interpolateScalpPotential({good}));
  EXPECT_TRUE(mapping.CorticalMapList[0].is_empty());
}

TEST_F(ScalpMappingTest, WideCacheFilesAreReadAndCheckedInTheirOwnOrder) {
  // Memory columns are file rows: written by writeRows, the file is the 2 x 3 transpose.
  const arma::mat rowsAsColumns = {{1.0, 4.0}, {2.0, 5.0}, {3.0, 6.0}};
  const QString path = qpath(dir / "inv" / "wide");
  // Armadillo stores columns one after another, so the file holds 1 2 3 4 5 6. Read as 2 rows of
  // 3, these are the rows 1 2 3 and 4 5 6.
  ASSERT_TRUE(splineCache::writeRows(path, rowsAsColumns));
  EXPECT_TRUE(
      arma::approx_equal(splineCache::readMatrix(path, 2, 3), rowsAsColumns.t(), "absdiff", 0.0));
  arma::mat into(3, 2, arma::fill::zeros);
  const double* memory = into.memptr();
  ASSERT_TRUE(splineCache::readRows(path, 2, 3, into));
  EXPECT_EQ(into.memptr(), memory); // the matrix's own memory is reused
  EXPECT_TRUE(arma::approx_equal(into, rowsAsColumns, "absdiff", 0.0));
  // The file has 6 values and 9 are asked for: a wrong size is a failed read, not a partly filled
  // matrix.
  EXPECT_FALSE(splineCache::readRows(path, 3, 3, into));

  EXPECT_TRUE(splineCache::fileMatches(path, rowsAsColumns, 1e-12));
  arma::mat other = rowsAsColumns;
  // The entry 6 moves by twice the tolerance. Doubles near 6 are about 1e-15 apart, so the change
  // is not lost to rounding.
  other(2, 1) += 2e-12;
  EXPECT_FALSE(splineCache::fileMatches(path, other, 1e-12));
  // NaN must count as a mismatch. A check written as "difference > tolerance" would be false for
  // it and accept the file.
  other(2, 1) = std::nan("");
  EXPECT_FALSE(splineCache::fileMatches(path, other, 1e-12));
  EXPECT_FALSE(splineCache::fileMatches(path, rowsAsColumns.head_rows(2), 1e-12));
  EXPECT_FALSE(splineCache::fileMatches(path + "missing", rowsAsColumns, 1e-12));
}

TEST_F(ScalpMappingTest, MegSensorsTakeThePlacementAndTheirOrientations) {
  // Three MEG sensors: up, horizontal, down; a quarter turn about x, a stretch and offsets.
  mapping.megSensorTable = {{0.01, 0.02, 0.1, 0.0, 0.0, 1.0},
                            {0.1, 0.0, 0.0, 1.0, 1.0, 0.0},
                            {0.0, -0.05, -0.08, 0.0, 0.0, -1.0}};
  // The placement is set before the cap is taken over, because the intake computes the placed
  // positions from it.
  mapping.m_modelXRot = 90.0;
  mapping.m_modelXStretch = 1.5f;
  mapping.m_modelYOffset = 0.01f;
  mapping.m_modelZOffset = -0.02f;
  takeCap(3);
  ASSERT_EQ(mapping.m_megSensorPositions.n_rows, 3u);
  ASSERT_EQ(mapping.m_megSensorPositions.n_cols, 6u);
  for (int k = 0; k < 3; ++k) {
    const double u = mapping.megSensorTable(k, 0), v = mapping.megSensorTable(k, 1),
                 w = mapping.megSensorTable(k, 2);
    // y' = v cos a - w sin a, z' = v sin a + w cos a with a = 90 degrees.
    EXPECT_FLOAT_EQ(mapping.m_megSensorPositions(k, 0), float(u) * 1.5f) << k;
    // For the first sensor, v = 0.02 and w = 0.1 give y' = -0.1 + 0.01 = -0.09 and z' = 0.02 -
    // 0.02 = 0. The offsets are added after the turn and are not rotated with it.
    EXPECT_NEAR(mapping.m_megSensorPositions(k, 1), -w + 0.01, 1e-7) << k;
    EXPECT_NEAR(mapping.m_megSensorPositions(k, 2), v - 0.02, 1e-7) << k;
    // The EEG sensors move the same way.
    const double x = mapping.m_sensorPositions(k, 0), y = mapping.m_sensorPositions(k, 1),
                 z = mapping.m_sensorPositions(k, 2);
    // The offsets are written as floats turned into doubles because the members are floats: 0.01f
    // differs from 0.01 by about 2e-10, far more than the 1e-12 allowed below.
    const double placed[3] = {x * 1.5, -z + double(0.01f), y + double(-0.02f)};
    // EEG sensors are put back on the 0.092 sphere after the placement, so only their direction
    // changes. The MEG sensors above keep their placed distance.
    const double r =
        std::sqrt(placed[0] * placed[0] + placed[1] * placed[1] + placed[2] * placed[2]);
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(mapping.m_sensorPosDisplay(k, j), placed[j] / r * 0.092, 1e-12) << k;
  }
  ASSERT_EQ(mapping.m_megSensorAngles.size(), 3u);
  // Azimuth and elevation come from the table's last three columns without the quarter turn: the
  // first sensor still points up at 90 degrees although its position was rotated. The second,
  // along (1, 1, 0), has azimuth 45.
  const float expected[3][2] = {{0.0f, 90.0f}, {45.0f, 180.0f}, {0.0f, -90.0f}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(mapping.m_megSensorAngles[k][0], 0.0f);
    EXPECT_NEAR(mapping.m_megSensorAngles[k][2], expected[k][0], 1e-5) << k;
    EXPECT_NEAR(mapping.m_megSensorAngles[k][3], expected[k][1], 1e-5) << k;
  }

  // A table shorter than the sensor count: the rows it has, the rest left out (logged).
  mapping.megSensorTable.shed_row(2);
  // Changing the table has no effect until the positions are set again, which rebuilds the placed
  // MEG sensors and their angles.
  mapping.setSensorPositions(arma::join_rows(scalpSeries::capAngles(3), arma::vec(3).fill(0.092)));
  EXPECT_EQ(mapping.m_megSensorAngles.size(), 2u);
  EXPECT_EQ(mapping.m_megSensorPositions.n_rows, 2u);
  // Without a table the placed MEG sensors stay and there are no angles.
  const arma::fmat placed = mapping.m_megSensorPositions;
  // The angles are cleared when the table is gone, but the two placed positions stay, so the two
  // lists can differ in length and must not be walked with one shared count.
  mapping.megSensorTable.reset();
  mapping.setSensorPositions(arma::join_rows(scalpSeries::capAngles(3), arma::vec(3).fill(0.092)));
  EXPECT_TRUE(mapping.m_megSensorAngles.empty());
  EXPECT_TRUE(arma::approx_equal(mapping.m_megSensorPositions, placed, "absdiff", 0.0f));
}

TEST_F(ScalpMappingTest, MapsHandedOutStayAsTheyWereAndOwnMapsAreRefilled) {
  takeCap(64);
  const arma::mat first(64, 2, arma::fill::value(1.0)), second(64, 2, arma::fill::value(2.0));
  ASSERT_TRUE(mapping.interpolateScalpPotential({first}));
  // Copying a QList shares its data until one side changes it. Refilling the maps in place without
  // detaching first would alter the picture the viewer is still holding.
  const QList<arma::mat> shown = mapping.CorticalMapList; // the viewer's copy
  ASSERT_TRUE(mapping.interpolateScalpPotential({second}));
  // A constant frame gives the same value at each vertex, so one entry is enough to tell the old
  // maps from the new.
  EXPECT_NEAR(shown[0](100, 1), 1.0, 1e-12);
  EXPECT_NEAR(mapping.CorticalMapList[0](100, 1), 2.0, 1e-12);
  // Not shared: the next maps are written into the same memory.
  const double* memory = mapping.CorticalMapList[0].memptr();
  // The size matches the previous maps, so no new matrix is needed. Here the address is compared,
  // which would change if each call allocated its result anew.
  ASSERT_TRUE(mapping.interpolateScalpPotential({first}));
  EXPECT_EQ(mapping.CorticalMapList[0].memptr(), memory);
  EXPECT_NEAR(mapping.CorticalMapList[0](100, 1), 1.0, 1e-12);
}

TEST_F(ScalpMappingTest, ValueRangeOfEqualSensorValuesIsThatValue) {
  takeCap(64);
  ASSERT_TRUE(mapping.interpolateScalpPotential({arma::mat(64, 2, arma::fill::value(3.25))}));
  const auto range = mapping.sensorValueRange(0);
  ASSERT_TRUE(range);
  // With equal values hi - lo is 0 and the 5 % widening adds nothing, so both ends coincide. Code
  // that divides by the width of the range has to allow for 0.
  EXPECT_NEAR(range->first, 3.25, 1e-12);
  EXPECT_NEAR(range->second, 3.25, 1e-12);
}

// The replica's three frames: a smooth field, a rough sequence and a slow cosine.
arma::mat referenceView(const arma::mat& positions) {
  arma::mat view(positions.n_rows, 3);
  for (arma::uword i = 0; i < positions.n_rows; ++i) {
    const double x = positions(i, 0), y = positions(i, 1), z = positions(i, 2);
    const double r = std::sqrt(x * x + y * y + z * z);
    view(i, 0) = 40.0 * z / r + 25.0 * (x / r) * (y / r);
    // This frame and the next depend on the sensor's index rather than its place, so the sensors
    // must be in the replica's order for the reference maps to apply.
    view(i, 1) = 10.0 * std::sin(1.7 * double(i)) + 0.1 * double(i);
    view(i, 2) = 5.0 * std::cos(0.3 * double(i));
  }
  return view;
}

TEST_F(ScalpMappingTest, ModelFileAsNumpyReadsItHoldsTheGeneratedHead) {
  // numpy read the built QVornaHead.qmd ('>f4', '>i2', '>i4', each table component-major).
  const HeadModelTables& model = headModel();
  for (const ModelSample& s : kModelReference) {
    SCOPED_TRACE(s.vertex);
    EXPECT_EQ(model.HeadVertices[s.vertex], (Float3{s.x, s.y, s.z}));
    EXPECT_EQ(model.HeadNormals[s.vertex], (Float3{s.nx, s.ny, s.nz}));
  }
  // A sum shows a wrong or missing entry but not two that changed places, which is why one face is
  // also compared component by component below.
  const auto sum = [](const auto& table) {
    long long total = 0;
    for (const auto& e : table)
      for (auto c : e)
        total += c;
    return total;
  };
  EXPECT_EQ(sum(model.HeadFaces), kModelSums[0]);
  EXPECT_EQ(sum(model.HeadLines), kModelSums[1]);
  EXPECT_EQ(sum(model.HeadTriAdjacency), kModelSums[2]);
  EXPECT_EQ(sum(model.HeadEdgeRecords), kModelSums[3]);
  EXPECT_EQ(model.HeadFaces[777],
            (std::array<int16_t, 3>{int16_t(kModelFace777[0]), int16_t(kModelFace777[1]),
                                    int16_t(kModelFace777[2])}));
}

TEST_F(ScalpMappingTest, SensorVerticesAndMapsMatchTheNumpyReplica) {
  for (const MapReference& ref : kMapReference) {
    SCOPED_TRACE(ref.sensors);
    takeCap(ref.sensors, QString::fromLatin1(ref.set));
    ASSERT_EQ(mapping.m_legendreTerms, ref.terms);
    ASSERT_EQ(mapping.m_sensorVertexList.size(), std::size_t(ref.sensors));
    // The same vertex index is required, not just an equally near one, so the order of the scan
    // and its early end are part of what must agree with the replica.
    for (int i = 0; i < ref.sensors; ++i)
      EXPECT_EQ(mapping.m_sensorVertexList[i].vertex, ref.vertex[i]) << "sensor " << i;

    ASSERT_TRUE(mapping.interpolateScalpPotential({referenceView(mapping.m_sensorPositions)}));
    const arma::mat& map = mapping.CorticalMapList[0];
    // The tolerance is absolute near zero and relative for large values: a wanted value of 40
    // allows about 4.1e-8.
    const auto near = [](double got, double want) {
      return std::abs(got - want) <= 1e-9 * (1.0 + std::abs(want));
    };
    // The reference map is packed, three frames for each listed vertex, so it is indexed by the
    // position in the list and not by the vertex number.
    int row = 0;
    for (int v : kReferenceVertices) {
      for (int f = 0; f < 3; ++f)
        EXPECT_PRED2(near, map(v, f), ref.map[3 * row + f]) << "vertex " << v << " frame " << f;
      ++row;
    }
    // The first, middle and last sensor are compared; for 129 sensors these are 0, 64 and 128.
    const int sensors[] = {0, ref.sensors / 2, ref.sensors - 1};
    for (int s = 0; s < 3; ++s)
      for (int f = 0; f < 3; ++f)
        EXPECT_PRED2(near, mapping.m_sensorMapList[0](sensors[s], f), ref.sensorMap[3 * s + f])
            << "sensor " << sensors[s] << " frame " << f;
  }
}

// ---- the spline against a standard one, on dipole fields ---------------------------------------

#include "heldout_reference.inc"

// Unit directions of a held-out montage's sensors (rows).
arma::mat montageDirections(const HeldOutMontage& m) {
  arma::mat u(m.sensors, 3);
  for (int i = 0; i < m.sensors; ++i) {
    u(i, 0) = std::sin(m.theta[i]) * std::cos(m.phi[i]);
    u(i, 1) = std::sin(m.theta[i]) * std::sin(m.phi[i]);
    u(i, 2) = std::cos(m.theta[i]);
  }
  return u;
}

TEST_F(ScalpMappingTest, HeldOutSensorsOfDipoleFieldsMatchAStandardSpline) {
  // The maps of the kept sensors, evaluated where the held-out sensors are (the first mesh
  // vertices are put there), err at most 1.5 times a standard spherical spline fitted to the same
  // sensors, or 1 % of the field's RMS. Subtracting the sensor mean instead of solving the
  // constant term erred by 2 to 6 %.
  for (const HeldOutMontage& m : kHeldOutMontages) {
    SCOPED_TRACE(m.sensors);
    // The held-out sensors take no part in the fit. Their measured values serve only as the truth
    // against which the map is compared.
    const std::vector<int> held(m.heldOut, m.heldOut + m.heldOutCount);
    std::vector<int> kept;
    for (int i = 0; i < m.sensors; ++i)
      if (std::find(held.begin(), held.end(), i) == held.end())
        kept.push_back(i);
    const int n = int(kept.size());
    arma::mat angles(n, 2), view(n, kHeldOutFrames);
    for (int r = 0; r < n; ++r) {
      angles(r, 0) = m.theta[kept[r]];
      angles(r, 1) = m.phi[kept[r]];
      for (int f = 0; f < kHeldOutFrames; ++f)
        view(r, f) = m.field[kept[r] * kHeldOutFrames + f];
    }
    ASSERT_TRUE(mapping.setSensorConfiguration(angles, n, 2,
                                               QStringLiteral("/cfg/held%1.vcfg").arg(m.sensors)));
    const arma::mat u = montageDirections(m);
    // The order matters: the intake computes the sphere mesh and would overwrite these points,
    // while the interpolation builds the lead field from them. The factor 0.092 puts them on the
    // same sphere as the rest of the mesh.
    for (int h = 0; h < m.heldOutCount; ++h)
      for (int k = 0; k < 3; ++k)
        mapping.m_spherifiedMeshCart[h][k] = 0.092 * u(held[h], k);
    ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
    const arma::mat& map = mapping.CorticalMapList[0];
    for (int f = 0; f < kHeldOutFrames; ++f) {
      double field2 = 0.0, error2 = 0.0;
      for (int i = 0; i < m.sensors; ++i)
        field2 += std::pow(m.field[i * kHeldOutFrames + f], 2);
      for (int h = 0; h < m.heldOutCount; ++h)
        error2 += std::pow(map(h, f) - m.field[held[h] * kHeldOutFrames + f], 2);
      // The error is the RMS over the held-out sensors divided by the field's RMS over the whole
      // montage, so a few held-out sensors with small values cannot inflate it.
      const double error = std::sqrt(error2 / m.heldOutCount) / std::sqrt(field2 / m.sensors);
      EXPECT_LE(error, std::max(1.5 * m.referenceError[f], 0.01)) << "frame " << f;
    }
    // The weights of every frame sum to zero; the constant term follows them.
    const arma::mat& c = mapping.m_splineCoefficientList[0];
    // Each column holds the n sensor weights followed by the constant term in the last row, which
    // is why only the first n entries are summed.
    ASSERT_EQ(c.n_rows, arma::uword(n + 1));
    for (int f = 0; f < kHeldOutFrames; ++f)
      EXPECT_NEAR(arma::accu(c.col(f).head(n)), 0.0, 1e-9 * arma::abs(c.col(f)).max());
  }
}

TEST_F(ScalpMappingTest, SensorLeadFieldIsPositiveDefinite) {
  // The sensor kernel is a sum of Legendre polynomials with positive weights: positive definite
  // while the sensors are fewer than its rank. Looking it up at the sample above each cosine
  // made it indefinite from about 56 sensors on (and a linear lookup from about 140). (100
  // sensors take the 9-term series, of rank 99: no lookup can make that matrix definite.)
  for (int n : {32, 48, 60, 64, 80, 99, 101, 129, 150, 175, 200, 201, 256}) {
    SCOPED_TRACE(n);
    takeCap(n, QStringLiteral("cap%1").arg(n));
    mapping.calcLeadfieldCoefficients(1);
    const arma::mat& g = mapping.m_inverseLeadfieldSaved;
    ASSERT_EQ(g.n_rows, arma::uword(n));
    // Symmetry comes first because eig_sym expects a symmetric matrix, and its eigenvalues would
    // say nothing about another one.
    ASSERT_TRUE(g.is_symmetric());
    const arma::vec eigenvalues = arma::eig_sym(g);
    // On failure the smallest eigenvalue is printed relative to the diagonal, which tells a
    // rounding-sized miss from a truly indefinite matrix.
    EXPECT_GT(eigenvalues.min(), 0.0) << eigenvalues.min() / g(0, 0);
  }
}

TEST_F(ScalpMappingTest, OldLeadFieldFilesAreRebuiltNotRead) {
  takeCap(64);
  arma::mat view(64, 2, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  // Both are copies, so the values the files must lead back to do not depend on later changes in
  // the first mapper.
  const arma::mat maps = mapping.CorticalMapList[0], g = mapping.m_inverseLeadfieldSaved;
  // Files of the earlier rule: the bare doubles, no mark (here values that would show).
  const fs::path inv = dir / "inv";
  const auto oldFile = [&](const char* name, int rows, int cols) {
    // writeMatrix stores the values without the mark. The names and the value counts are right, so
    // only the missing mark can tell the mapper to reject these files; if they were read, the 0.5
    // entries would spoil the maps.
    ASSERT_TRUE(splineCache::writeMatrix(qpath(inv / name), arma::mat(rows, cols).fill(0.5)));
  };
  oldFile("Inv_cap_16002_12", 64, 64);
  oldFile("Scalp_cap_16002_12", 64, 16002);
  oldFile("Scalp_cap_64_12", 64, 64);
  // A restart with the same sensors: the cosine files hold, the lead-field files are rebuilt.
  ScalpMapping again;
  again.legendreFolder = mapping.legendreFolder;
  again.inverseFolder = mapping.inverseFolder;
  again.vertexFolder = mapping.vertexFolder;
  // The folder differs from the first mapper's "/cfg", but the set name is again "cap", so the
  // same cache files are found.
  ASSERT_TRUE(again.setSensorConfiguration(scalpSeries::capAngles(64), 64, 2, "/x/cap.vcfg"));
  ASSERT_TRUE(again.interpolateScalpPotential({view}));
  for (const char* name : {"Inv_cap_16002_12", "Scalp_cap_16002_12", "Scalp_cap_64_12"})
    EXPECT_TRUE(again.writtenFiles.contains(qpath(inv / name))) << name;
  // The cosine files carry no mark and depend only on the sensor positions, which have not
  // changed, so rebuilding them would be wasted work.
  EXPECT_FALSE(again.writtenFiles.contains(qpath(inv / "InvCosPhi_cap")));
  // The rebuilt matrix must be identical to the last bit, because it is the same table looked up
  // at the same stored cosines.
  EXPECT_TRUE(arma::approx_equal(again.m_inverseLeadfieldSaved, g, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(again.CorticalMapList[0], maps, "absdiff", 1e-12));
  // 64 x 64 values of 8 bytes plus the mark make 32776 bytes, so the rebuilt file replaced the
  // unmarked one of 32768.
  EXPECT_EQ(fs::file_size(inv / "Inv_cap_16002_12"), 64u * 64u * 8u + 8u);
}

} // namespace
