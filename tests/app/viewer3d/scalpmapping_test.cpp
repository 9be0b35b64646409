// Sensor intake, spherified mesh, cover, lead-field caches and the scalp interpolation.
#include "analysis/splinecache.h"
#include "viewer3d/scalpmapping.h"

#include "scalpseries.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using namespace QVorna3dHelpers;

namespace {

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

class ScalpMappingTest : public testing::Test {
protected:
  void SetUp() override {
    headModel() = generateHeadModel(GeneratedModel::Head);
    dir = vornaTest::scratchDir() / "scalpmapping" /
          testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    for (const char* sub : {"leg", "inv", "v"})
      fs::create_directories(dir / sub);
    mapping.legendreFolder = qpath(dir / "leg");
    mapping.inverseFolder = qpath(dir / "inv");
    mapping.vertexFolder = qpath(dir / "v");
    mapping.warn = [this](const QString&, const QString& text) { warnings << text; };
  }
  // A cap of n sensors taken over from "<name>.vcfg".
  void takeCap(int n, const QString& name = "cap") {
    ASSERT_TRUE(
        mapping.setSensorConfiguration(scalpSeries::capAngles(n), n, 2, "/cfg/" + name + ".vcfg"));
  }
  fs::path dir;
  ScalpMapping mapping;
  QStringList warnings;
};

TEST_F(ScalpMappingTest, SetNamesAndParameterSets) {
  for (const char* name : {"cap128.vcfg", "cap128.qvcfg", "cap128.vcfg.bak"})
    EXPECT_EQ(ScalpMapping::sensorSetName(name), "cap128") << name;
  EXPECT_EQ(ScalpMapping::sensorSetName("net.qvcfg"), "net");
  EXPECT_EQ(ScalpMapping::sensorSetName("net.txt"), "");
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
  EXPECT_FALSE(mapping.setSensorConfiguration(scalpSeries::capAngles(32), 32, 2, "/x/a.txt"));
  EXPECT_EQ(mapping.m_sensorCount, 64);
  EXPECT_EQ(mapping.m_sensorFilePath, "/cfg/cap.vcfg");
  EXPECT_TRUE(arma::approx_equal(mapping.m_sensorPositions, before, "absdiff", 0.0));

  arma::mat top = {{0.0, 1.0}, {1.0, 0.0}};
  ASSERT_TRUE(mapping.setSensorConfiguration(top, 2, 2, "/cfg/two.qvcfg"));
  EXPECT_EQ(mapping.m_sensorSetName, "two");
  EXPECT_NEAR(mapping.m_sensorPositions(0, 0), 0.0, 1e-17);
  EXPECT_NEAR(mapping.m_sensorPositions(0, 1), 0.0, 1e-17);
  EXPECT_EQ(mapping.m_sensorPositions(0, 2), 0.092);
  EXPECT_EQ(mapping.m_splineLambda, 0.02);
  EXPECT_EQ(mapping.m_legendreTerms, 9);
}

TEST_F(ScalpMappingTest, EditedPositionsTakeTheFirstRadiusOrTheSphere) {
  takeCap(64);
  arma::mat edited(64, 3);
  edited.cols(0, 1) = scalpSeries::capAngles(64);
  edited.col(2).fill(0.5);
  edited(0, 2) = 0.1;
  mapping.setSensorPositions(edited);
  EXPECT_NEAR(arma::norm(mapping.m_sensorPositions.row(5)), double(0.1f), 1e-15);
  for (double bad : {0.0, -1.0, std::nan("")}) {
    edited(0, 2) = bad;
    mapping.setSensorPositions(edited);
    EXPECT_NEAR(arma::norm(mapping.m_sensorPositions.row(5)), 0.092, 1e-15) << bad;
  }
}

TEST_F(ScalpMappingTest, IdentityPlacementPutsTheModelOnTheSphere) {
  takeCap(64);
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
  mapping.m_planarProjection = 1.0f;
  mapping.calcSpherifiedHeadMesh();
  for (int i : {0, 1, 500, 8000, 16001}) {
    const double theta = mapping.m_spherifiedMeshSpher[i][0],
                 phi = mapping.m_spherifiedMeshSpher[i][1];
    const double k = 0.05 / 1.05;
    EXPECT_NEAR(mapping.m_projectedVertices[i][0], k * theta * std::cos(phi), 1e-7) << i;
    EXPECT_NEAR(mapping.m_projectedVertices[i][1], k * theta * std::sin(phi), 1e-7) << i;
    EXPECT_EQ(mapping.m_projectedVertices[i][2], 0.0f);
    EXPECT_EQ(mapping.m_projectedNormals[i], (Float3{0.0f, 0.0f, 1.0f}));
  }
  mapping.resetHeadVertices();
  EXPECT_EQ(mapping.m_meshVertices, mapping.m_projectedVertices);
  mapping.m_planarProjection = 0.0f;
  mapping.resetHeadVertices();
  EXPECT_EQ(mapping.m_meshVertices, headModel().HeadVertices);
}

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
      if ((p[0] < 0 && q[0] > 0) || (p[1] < 0 && q[1] > 0) || (p[2] < 0 && q[2] > 0))
        continue;
      best = std::min(best, (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                (q[2] - p[2]) * (q[2] - p[2]));
    }
    const SensorVertexRecord& r = mapping.m_sensorVertexList[i];
    ASSERT_GE(r.vertex, 0);
    const Double3& q = mapping.m_modelSphereCart[r.vertex];
    const double d = (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                     (q[2] - p[2]) * (q[2] - p[2]);
    // The nearest, or one within 2 mm that ended the scan early.
    EXPECT_LE(d, std::max(best * (1 + 1e-5), 4.0e-6)) << i;
    EXPECT_GT(r.elevation, -90.5f);
    EXPECT_NEAR(r.radius,
                std::hypot(headModel().HeadVertices[r.vertex][0],
                           headModel().HeadVertices[r.vertex][1],
                           headModel().HeadVertices[r.vertex][2]),
                1e-6);
  }

  // No vertex on the sensor's side: the marker stands on the sphere along its own direction.
  for (Double3& q : mapping.m_modelSphereCart)
    q = {0.05, 0.05, 0.05};
  mapping.m_sensorPosDisplay.row(0) = arma::rowvec({-0.05, -0.05, 0.0});
  mapping.findSensorVertices();
  const SensorVertexRecord& none = mapping.m_sensorVertexList[0];
  EXPECT_EQ(none.vertex, -1);
  EXPECT_FLOAT_EQ(none.radius, 0.092f);
  EXPECT_NEAR(none.azimuth, -135.0f, 1e-4);
  EXPECT_NEAR(none.elevation, 180.0f, 1e-4);
}

TEST_F(ScalpMappingTest, CoverFadesOverTheEdgeBand) {
  arma::mat one = {{0.6, 1.0}};
  ASSERT_TRUE(mapping.setSensorConfiguration(one, 1, 2, "/cfg/one.vcfg"));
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
    const int expected = d < 0.02 - 1e-6 ? 2 : d < 0.03 - 1e-6 ? 1 : 0;
    if (std::abs(d - 0.02) < 1e-6 || std::abs(d - 0.03) < 1e-6)
      continue;
    ASSERT_EQ(mapping.m_vertexCoverState[i], expected) << i << " " << d;
    if (expected == 1) {
      ++band;
      EXPECT_NEAR(mapping.m_vertexCoverAlpha[i], 1.0 - (d - 0.02) / 0.01, 1e-5);
      if (std::abs(d - 0.025) < std::abs(halfway - 0.025))
        halfway = d;
    }
  }
  EXPECT_GT(band, 10);
  EXPECT_NEAR(halfway, 0.025, 5e-4);
  // Only grouped sensors count, and there are none.
  mapping.updateHeadCover(false, true, {{}, {7}});
  EXPECT_EQ(mapping.m_vertexCoverState, std::vector<int>(kHeadVertices, 0));
}

TEST_F(ScalpMappingTest, LookupInterpolatesLinearlyBetweenSamples) {
  arma::vec table(5001);
  for (int k = 0; k < 5001; ++k)
    table(k) = (k + 1) * (k + 1); // not linear, so the half-way mean shows
  const arma::mat c = {{1.0, -1.0, 0.0, 0.0002, 1.0 + 1e-12, -1.0 - 1e-12}};
  const arma::mat got = ScalpMapping::interpolateTable(c, 1, 6, table);
  EXPECT_EQ(got(0, 0), table(5000));
  EXPECT_EQ(got(0, 1), table(0));
  EXPECT_EQ(got(0, 2), table(2500));
  EXPECT_NEAR(got(0, 3), (table(2500) + table(2501)) / 2, 1e-6);
  EXPECT_EQ(got(0, 4), table(5000));
  EXPECT_EQ(got(0, 5), table(0));
}

// Maps of the field f = 40 z + 25 x y on the unit directions.
double field(double x, double y, double z) {
  const double r = std::sqrt(x * x + y * y + z * z);
  x /= r;
  y /= r;
  z /= r;
  return 40.0 * z + 25.0 * x * y;
}

TEST_F(ScalpMappingTest, CapsReproduceASmoothFieldAndCachesAreReused) {
  for (int n : {64, 129, 256}) {
    SCOPED_TRACE(n);
    takeCap(n, QStringLiteral("cap%1").arg(n));
    arma::mat view(n, 2);
    for (int i = 0; i < n; ++i) {
      view(i, 0) = field(mapping.m_sensorPositions(i, 0), mapping.m_sensorPositions(i, 1),
                         mapping.m_sensorPositions(i, 2));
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
      if (std::acos(p[2] / 0.092) >= 70.0 / 180.0 * M_PI)
        continue;
      const double f = field(p[0], p[1], p[2]);
      err2 += (map(v, 0) - f) * (map(v, 0) - f);
      f2 += f * f;
    }
    EXPECT_LT(std::sqrt(err2 / f2), 0.01);
    EXPECT_TRUE(arma::approx_equal(mapping.m_sensorMapList[0].col(1),
                                   arma::vec(n, arma::fill::value(7.5)), "absdiff", 1e-9));
    // Range of the current data set, widened by 5 % each side.
    const auto range = mapping.sensorValueRange(0);
    ASSERT_TRUE(range);
    const double lo = mapping.m_sensorMapList[0].min(), hi = mapping.m_sensorMapList[0].max();
    EXPECT_DOUBLE_EQ(range->first, lo - 0.05 * (hi - lo));
    EXPECT_DOUBLE_EQ(range->second, hi + 0.05 * (hi - lo));
  }
  const QString inv = qpath(dir / "inv") + "/";
  for (const char* name : {"Scalp_cap129_16002_15", "Scalp_cap129_129_15", "InvCosPhi_cap129",
                           "ForCosPhi_cap129_16002", "ForCosPhi_cap129_129", "Inv_cap129_16002_15"})
    EXPECT_TRUE(QFileInfo::exists(inv + name)) << name;
  EXPECT_EQ(QFileInfo(inv + "Scalp_cap129_16002_15").size(), 129LL * 16002 * 8);
  // The averaging's name carries one content: its lookup of its table at the cosines.
  const arma::mat g = splineCache::readMatrix(inv + "Inv_cap129_16002_15", 129, 129);
  const arma::mat cosines = splineCache::readMatrix(inv + "InvCosPhi_cap129", 129, 129);
  const arma::mat table =
      splineCache::readMatrix(qpath(dir / "leg" / "ScalpLeg_15_0_5001"), 5001, 1);
  EXPECT_TRUE(
      arma::approx_equal(g, splineCache::upperSampleLookup(cosines, table.col(0)), "absdiff", 0.0));

  // Activation again (lead fields dropped): everything is read, nothing written.
  mapping.writtenFiles.clear();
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
  edited.col(0) *= 0.8;
  edited.col(2).fill(0.092);
  mapping.setSensorPositions(edited);
  mapping.writtenFiles.clear();
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  EXPECT_TRUE(mapping.writtenFiles.contains(qpath(dir / "inv" / "InvCosPhi_cap")));
  EXPECT_TRUE(mapping.writtenFiles.contains(qpath(dir / "inv" / "Scalp_cap_16002_12")))
      << mapping.writtenFiles.join(" ").toStdString();
  EXPECT_FALSE(arma::approx_equal(mapping.CorticalMapList[0], before, "absdiff", 1e-6));

  // A fresh object (a restart) with these positions computes the same maps from the files.
  ScalpMapping again;
  again.legendreFolder = mapping.legendreFolder;
  again.inverseFolder = mapping.inverseFolder;
  again.vertexFolder = mapping.vertexFolder;
  ASSERT_TRUE(again.setSensorConfiguration(scalpSeries::capAngles(64), 64, 2, "/x/cap.vcfg"));
  again.setSensorPositions(edited);
  ASSERT_TRUE(again.interpolateScalpPotential({view}));
  EXPECT_TRUE(again.writtenFiles.isEmpty()) << again.writtenFiles.join(' ').toStdString();
  EXPECT_TRUE(
      arma::approx_equal(again.CorticalMapList[0], mapping.CorticalMapList[0], "absdiff", 1e-12));
}

TEST_F(ScalpMappingTest, UnwritableFoldersWarnOnceAndMapsStillCome) {
  mapping.legendreFolder = qpath(dir / "none" / "leg");
  mapping.inverseFolder = qpath(dir / "none" / "inv");
  mapping.vertexFolder = qpath(dir / "none" / "v");
  takeCap(64);
  arma::mat view(64, 1, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
  EXPECT_EQ(mapping.CorticalMapList[0].n_rows, 16002u);
  // One box per folder (vertex, Legendre and inverse folders), however many files fail.
  EXPECT_EQ(warnings.size(), 3) << warnings.join('\n').toStdString();
}

TEST_F(ScalpMappingTest, DataSetsThatCannotBeMappedAreLeftWithoutAMap) {
  takeCap(64);
  EXPECT_FALSE(mapping.interpolateScalpPotential({}));
  arma::mat good(64, 3, arma::fill::randu), wrong(63, 3, arma::fill::randu);
  ASSERT_TRUE(mapping.interpolateScalpPotential({wrong, good}));
  EXPECT_TRUE(mapping.CorticalMapList[0].is_empty());
  EXPECT_EQ(mapping.CorticalMapList[1].n_cols, 3u);
  EXPECT_FALSE(mapping.sensorValueRange(0));
  EXPECT_FALSE(mapping.sensorValueRange(2));

  // lambda = 0 and Q = G: the sensors get their data back.
  mapping.m_splineLambda = 0.0;
  mapping.m_sensorLeadfieldSaved = mapping.m_inverseLeadfieldSaved;
  ASSERT_TRUE(mapping.interpolateScalpPotential({good}));
  EXPECT_TRUE(arma::approx_equal(mapping.m_sensorMapList[0], good, "absdiff", 1e-8));

  // A singular system gives no map.
  mapping.m_inverseLeadfieldSaved.fill(1.0);
  EXPECT_FALSE(mapping.interpolateScalpPotential({good}));
  EXPECT_TRUE(mapping.CorticalMapList[0].is_empty());
}

} // namespace
