// The sensor groups' arithmetic on plain matrices: a cluster grown from a sensor, the partition of
// all sensors into compact groups, and a group's mirror image.
#include "docks/qvornachannelgrouper_maths.h"
#include "sensorhemisphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>

namespace {

namespace sg = QVornaDockWidgets::sensorGroups;
using vornaTest::kHeadRadius;

// Sensors on the sphere from (x, y) offsets around the vertex: x right, y front.
struct Scalp {
  arma::mat cartesian;
  arma::mat spherical;
  arma::mat phi;
};

Scalp scalpFromDirections(const arma::mat& directions) {
  Scalp s;
  s.cartesian.set_size(directions.n_rows, 3);
  s.spherical.set_size(directions.n_rows, 3);
  for (arma::uword r = 0; r < directions.n_rows; ++r) {
    const arma::rowvec u = directions.row(r) / arma::norm(directions.row(r));
    s.cartesian.row(r) = kHeadRadius * u;
    s.spherical(r, 0) = std::acos(u(2));
    s.spherical(r, 1) = std::atan2(u(1), u(0));
    s.spherical(r, 2) = kHeadRadius;
  }
  const arma::mat unit = s.cartesian / kHeadRadius;
  arma::mat cosines = arma::clamp(unit * unit.t(), -1.0, 1.0);
  cosines.diag().ones();
  s.phi = sg::angularDistances(cosines);
  return s;
}

// Twelve sensors on a ring at 60 degrees from the vertex.
Scalp ring(int n = 12) {
  arma::mat d(arma::uword(n), 3);
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    d.row(arma::uword(i)) = {std::sin(1.0) * std::cos(a), std::sin(1.0) * std::sin(a),
                             std::cos(1.0)};
  }
  return scalpFromDirections(d);
}

int ringDistance(int a, int b, int n) {
  const int d = std::abs(a - b) % n;
  return std::min(d, n - d);
}

// A seed far left, its one left neighbour A, and six sensors right of the midline that lie
// closer to A than the seed does: A's six nearest are all on the right.
Scalp sideFixture() {
  const arma::mat d = {{-0.30, 0.0, 1.0}, {-0.05, 0.0, 1.0}, {0.02, 0.03, 1.0},  {0.02, -0.03, 1.0},
                       {0.05, 0.0, 1.0},  {0.04, 0.05, 1.0}, {0.04, -0.05, 1.0}, {0.07, 0.02, 1.0}};
  return scalpFromDirections(d);
}

bool unique(const std::vector<int>& v) {
  return std::set<int>(v.begin(), v.end()).size() == v.size();
}

TEST(SensorGroupGrowth, AmplitudeTypesCompareSignedValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    int type;
    bool passes;
  };
  const Case cases[] = {{2.0, 1, true},  {20.0, 1, true}, {20.5, 1, false}, {25, 2, true},
                        {19, 2, false},  {-3, 3, true},   {3, 3, false},    {-5, 4, false},
                        {2, 4, true},    {-50, 5, true},  {21, 5, false},   {nan, 1, false},
                        {nan, 5, false}, {5, 0, false},   {5, 6, false}};
  for (const Case& c : cases)
    EXPECT_EQ(sg::amplitudePasses(c.v, c.type, 2.0, 20.0), c.passes) << c.v << " type " << c.type;
}

TEST(SensorGroupGrowth, BreadthFirstOverTheSixNearest) {
  const Scalp s = ring();
  const arma::vec values(12, arma::fill::zeros);
  const sg::ClusterGrowth g =
      sg::growCluster(0, s.phi, s.spherical, s.cartesian, values, {}, sg::ClusterSettings{});
  ASSERT_TRUE(g.complete);
  ASSERT_EQ(g.accepted.size(), 11u);
  EXPECT_TRUE(unique(g.accepted));
  EXPECT_EQ(std::count(g.accepted.begin(), g.accepted.end(), 0), 0) << "never the clicked one";
  // The seed's six nearest first (ring distances 1, 1, 2, 2, 3, 3), then what their expansions
  // add, nearer rings before farther ones.
  for (size_t i = 1; i < g.accepted.size(); ++i)
    EXPECT_LE(ringDistance(0, g.accepted[i - 1], 12), ringDistance(0, g.accepted[i], 12)) << i;
  EXPECT_EQ(ringDistance(0, g.accepted[5], 12), 3);

  // Four sensors: each expansion sees the three others.
  const Scalp four = ring(4);
  const sg::ClusterGrowth small = sg::growCluster(2, four.phi, four.spherical, four.cartesian,
                                                  arma::vec(4, arma::fill::zeros), {}, {});
  EXPECT_EQ(std::set<int>(small.accepted.begin(), small.accepted.end()), (std::set<int>{0, 1, 3}));
}

TEST(SensorGroupGrowth, SensorsOfOtherGroupsNeverJoin) {
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(64);
  const arma::mat phi = sg::angularDistances(h.cosines);
  // Sensors 1 to 3 are the vertex sensor's nearest; another group holds them.
  const std::vector<int> excluded{1, 2, 3, 5};
  const sg::ClusterGrowth g = sg::growCluster(0, phi, h.spherical, h.cartesian, h.values.col(0),
                                              excluded, sg::ClusterSettings{});
  ASSERT_TRUE(g.complete);
  EXPECT_TRUE(unique(g.accepted));
  for (const int e : excluded)
    EXPECT_EQ(std::count(g.accepted.begin(), g.accepted.end(), e), 0) << e;
  EXPECT_FALSE(g.accepted.empty());
}

TEST(SensorGroupGrowth, APositionEndKeepsTheAcceptedAnAmplitudeEndDropsThem) {
  const Scalp s = sideFixture();
  sg::ClusterSettings left;
  left.leftRight = 2;
  const arma::vec flat(8, arma::fill::value(5.0));
  const sg::ClusterGrowth byPosition =
      sg::growCluster(0, s.phi, s.spherical, s.cartesian, flat, {}, left);
  EXPECT_EQ(byPosition.accepted, (std::vector<int>{1}))
      << "A's right-hand neighbours end the growth, A stays";

  sg::ClusterSettings byValue;
  byValue.byValue = true;
  byValue.amplitudeType = 4; // >= min
  byValue.minAmp = 2.0;
  arma::vec values(8, arma::fill::value(-5.0)); // signed: -5 is below 2
  values(0) = 5.0;
  values(1) = 5.0;
  const sg::ClusterGrowth byAmplitude =
      sg::growCluster(0, s.phi, s.spherical, s.cartesian, values, {}, byValue);
  EXPECT_TRUE(byAmplitude.complete);
  EXPECT_TRUE(byAmplitude.accepted.empty()) << "no neighbour of A passes: A is dropped";
}

TEST(SensorGroupGrowth, NeighbourWindowsExcludeTheirBounds) {
  Scalp s = ring();
  // Sensor 1 exactly at 90 degrees, sensor 11 exactly on the midline (x = 0 only by setting).
  s.spherical(1, 0) = std::numbers::pi / 2.0;
  s.cartesian(11, 0) = 0.0;
  sg::ClusterSettings sup;
  sup.maxAngle = 90;
  const arma::vec values(12, arma::fill::zeros);
  const sg::ClusterGrowth g = sg::growCluster(0, s.phi, s.spherical, s.cartesian, values, {}, sup);
  EXPECT_EQ(std::count(g.accepted.begin(), g.accepted.end(), 1), 0);
  EXPECT_NE(std::count(g.accepted.begin(), g.accepted.end(), 2), 0);

  // Front/back on y: "back only" keeps y < 0; sensor 0 of the ring lies at y = 0.
  sg::ClusterSettings back;
  back.frontBack = 3;
  const sg::ClusterGrowth b = sg::growCluster(9, s.phi, s.spherical, s.cartesian, values, {}, back);
  EXPECT_EQ(std::count(b.accepted.begin(), b.accepted.end(), 0), 0);
  for (const int c : b.accepted)
    EXPECT_LT(s.cartesian(arma::uword(c), 1), 0.0) << c;

  sg::ClusterSettings leftOnly;
  leftOnly.leftRight = 2;
  const sg::ClusterGrowth l =
      sg::growCluster(6, s.phi, s.spherical, s.cartesian, values, {}, leftOnly);
  EXPECT_EQ(std::count(l.accepted.begin(), l.accepted.end(), 11), 0) << "x = 0 is not left";
}

TEST(SensorGroupGrowth, CloseNeighboursLieUnderTheMedian) {
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(64);
  const arma::mat phi = sg::angularDistances(h.cosines);
  // channelgrouper_sensors_reference.py
  const double median = sg::neighbourMedian(phi, 5);
  EXPECT_NEAR(median, 0.3877786518241615, 1e-12);
  EXPECT_TRUE(std::isnan(sg::neighbourMedian(phi, 0)));
  EXPECT_TRUE(std::isnan(sg::neighbourMedian(phi, 65)));
  EXPECT_FALSE(std::isnan(sg::neighbourMedian(phi, 64)));

  const std::vector<int> accepted{1, 2};
  const std::vector<int> found = sg::closeNeighbours(phi, accepted, 5, median, {0});
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(unique(found));
  std::set<int> candidates; // the five nearest of each accepted sensor under the median
  for (const int c : accepted) {
    const arma::uvec order = arma::stable_sort_index(phi.row(arma::uword(c)).t());
    for (int i = 0; i < 5; ++i)
      if (phi(arma::uword(c), order(arma::uword(i))) < median)
        candidates.insert(int(order(arma::uword(i))));
  }
  candidates.erase(0);
  candidates.erase(1);
  candidates.erase(2);
  EXPECT_EQ(std::set<int>(found.begin(), found.end()), candidates)
      << "every new neighbour, the first one too; never the clicked or an accepted sensor";
  EXPECT_TRUE(sg::closeNeighbours(phi, {}, 5, median, {0}).empty());
  EXPECT_TRUE(sg::closeNeighbours(phi, accepted, 0, median, {0}).empty());
  EXPECT_TRUE(sg::closeNeighbours(phi, accepted, 65, median, {0}).empty());

  // Through the growth: k = 5 from the vertex sensor with a narrow window.
  sg::ClusterSettings s;
  s.maxAngle = 30;
  s.addNeighbours = true;
  const sg::ClusterGrowth g =
      sg::growCluster(0, phi, h.spherical, h.cartesian, h.values.col(0), {7}, s);
  for (const int c : g.neighbours) {
    EXPECT_NE(c, 0);
    EXPECT_NE(c, 7) << "a sensor of another group";
    EXPECT_EQ(std::count(g.accepted.begin(), g.accepted.end(), c), 0);
  }
  s.neighbourCount = 0;
  EXPECT_TRUE(
      sg::growCluster(0, phi, h.spherical, h.cartesian, h.values.col(0), {}, s).neighbours.empty());
}

// Ten sensors of the hemisphere fixture.
arma::mat tenSensors() { return vornaTest::sensorHemisphere(10).cartesian; }

std::vector<size_t> sizes(const sg::GeneratedGroups& g) {
  std::vector<size_t> s;
  for (const auto& group : g.groups)
    s.push_back(group.size());
  return s;
}

bool partitions(const sg::GeneratedGroups& g, int n) {
  std::vector<int> all;
  for (const auto& group : g.groups)
    all.insert(all.end(), group.begin(), group.end());
  std::sort(all.begin(), all.end());
  std::vector<int> expected(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    expected[size_t(i)] = i;
  return all == expected;
}

TEST(SensorGroupGeneration, GroupSizesFollowTheMode) {
  const arma::mat p = tenSensors();
  struct Case {
    int mode, rows, groups;
    float distance;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {sg::ByGroupCount, 0, 4, 0.0F, {3, 3, 3, 1}},
      {sg::ByGroupCount, 0, 6, 0.0F, {2, 2, 2, 2, 2}},
      {sg::BySensorsPerGroup, 10, 0, 0.0F, {10}},
      {sg::BySensorsPerGroup, 25, 0, 0.0F, {10}},
      {sg::BySphericalDistance, 0, 0, 0.0F, std::vector<size_t>(10, 1)},
      {sg::BySphericalDistance, 0, 0, 180.0F, {10}},
  };
  for (const Case& c : cases)
    for (const int random : {0, 12345, 32767}) {
      const sg::GeneratedGroups g =
          sg::generateGroups(p, 10, c.mode, c.rows, c.groups, c.distance, random);
      EXPECT_EQ(sizes(g), c.sizes) << "mode " << c.mode << " random " << random;
      EXPECT_TRUE(partitions(g, 10));
      EXPECT_EQ(g.largest, int(*std::max_element(c.sizes.begin(), c.sizes.end())));
    }
}

TEST(SensorGroupGeneration, StartSensorAndItsEdges) {
  const arma::mat p = tenSensors();
  // r = 32767 would point one past the end: the last sensor starts.
  EXPECT_EQ(sg::generateGroups(p, 10, 0, 10, 0, 0.0F, 32767).groups[0][0], 9);
  EXPECT_EQ(sg::generateGroups(p, 10, 0, 10, 0, 0.0F, 0).groups[0][0], 0);
  EXPECT_EQ(sg::generateGroups(p, 10, 0, 10, 0, 0.0F, 16384).groups[0][0], 5);

  const sg::GeneratedGroups one = sg::generateGroups(p.rows(0, 0), 1, 0, 4, 0, 0.0F, 32767);
  EXPECT_EQ(one.groups, (std::vector<std::vector<int>>{{0}}));
  EXPECT_TRUE(sg::generateGroups(p, 11, 0, 4, 0, 0.0F, 0).groups.empty()) << "too few rows";
  EXPECT_TRUE(sg::generateGroups(p.cols(0, 1), 10, 0, 4, 0, 0.0F, 0).groups.empty());
  EXPECT_TRUE(sg::generateGroups(p, 0, 0, 4, 0, 0.0F, 0).groups.empty());

  // No distance below the bound: the first remaining sensor opens a group.
  const arma::mat lost(3, 3, arma::fill::value(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(sg::generateGroups(lost, 3, 0, 3, 0, 0.0F, 0).groups,
            (std::vector<std::vector<int>>{{0}, {1}, {2}}));
}

TEST(SensorGroupGeneration, TheSphericalDistanceClosesGroups) {
  // channelgrouper_sensors_reference.py: sensor 3 is sensor 0's nearest, 15.70 degrees away.
  const arma::mat p = vornaTest::sensorHemisphere(64).cartesian;
  const sg::GeneratedGroups wide =
      sg::generateGroups(p, 64, sg::BySphericalDistance, 0, 0, 16.0F, 0, false);
  ASSERT_GE(wide.groups[0].size(), 2u);
  EXPECT_EQ(wide.groups[0][1], 3);
  const sg::GeneratedGroups narrow =
      sg::generateGroups(p, 64, sg::BySphericalDistance, 0, 0, 15.0F, 0, false);
  EXPECT_EQ(narrow.groups[0], std::vector<int>{0});
  EXPECT_EQ(narrow.groups[1][0], 3);
}

TEST(SensorGroupGeneration, ANearestSensorBeyondTheDiameterOpensAGroup) {
  // Two pairs a metre apart: 179 degrees would take every sensor on the sphere.
  const arma::mat p = {{0.0, 0.0, 0.092}, {0.01, 0.0, 0.0915}, {1.0, 0.0, 0.0}, {1.01, 0.0, 0.0}};
  const sg::GeneratedGroups g = sg::generateGroups(p, 4, sg::BySphericalDistance, 0, 0, 179.0F, 0);
  EXPECT_EQ(g.groups, (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
}

// The exchange as plainly stated: every trial a copy of the grouping, both spreads computed.
std::vector<std::vector<int>> plainExchange(const arma::mat& p, std::vector<std::vector<int>> g) {
  for (bool traded = true; traded;) {
    traded = false;
    for (size_t a = 0; a < g.size() && !traded; ++a) {
      const float sa = sg::groupSpread(p, g[a]);
      for (size_t i = 0; i < g[a].size() && !traded; ++i)
        for (size_t b = a + 1; b < g.size() && !traded; ++b) {
          const float sb = sg::groupSpread(p, g[b]);
          for (size_t j = 0; j < g[b].size() && !traded; ++j) {
            std::vector<std::vector<int>> trial = g;
            std::swap(trial[a][i], trial[b][j]);
            if (sa + sb > sg::groupSpread(p, trial[a]) + sg::groupSpread(p, trial[b])) {
              g = trial;
              traded = true;
            }
          }
        }
    }
  }
  return g;
}

TEST(SensorGroupGeneration, TheExchangeTradesAsPlainlyStated) {
  const arma::mat p64 = vornaTest::sensorHemisphere(64).cartesian;
  const arma::mat p10 = vornaTest::sensorHemisphere(10).cartesian;
  for (const int random : {0, 5000, 13000, 26000, 32767}) {
    for (const auto& [p, n, groups] :
         {std::tuple{&p64, 64, 6}, std::tuple{&p64, 64, 16}, std::tuple{&p10, 10, 4}}) {
      const sg::GeneratedGroups grown =
          sg::generateGroups(*p, n, sg::ByGroupCount, 0, groups, 0.0F, random, false);
      std::vector<std::vector<int>> fast = grown.groups;
      sg::exchangeMembers(*p, fast);
      EXPECT_EQ(fast, plainExchange(*p, grown.groups)) << n << " " << groups << " " << random;
    }
  }
}

TEST(SensorGroupGeneration, TheExchangeKeepsSizesAndNeverSpreadsTheGroups) {
  const arma::mat p = vornaTest::sensorHemisphere(64).cartesian;
  const auto total = [&p](const std::vector<std::vector<int>>& groups) {
    float sum = 0.0F;
    for (const auto& g : groups)
      if (g.size() > 1)
        sum += sg::groupSpread(p, g);
    return sum;
  };
  long trades = 0;
  for (const int random : {0, 7000, 20000, 32767}) {
    const sg::GeneratedGroups grown =
        sg::generateGroups(p, 64, sg::ByGroupCount, 0, 6, 0.0F, random, false);
    const sg::GeneratedGroups final =
        sg::generateGroups(p, 64, sg::ByGroupCount, 0, 6, 0.0F, random);
    EXPECT_EQ(sizes(grown), sizes(final));
    EXPECT_EQ(grown.largest, final.largest);
    EXPECT_TRUE(partitions(final, 64));
    EXPECT_LE(total(final.groups), total(grown.groups));
    trades += final.trades;
    // Converged: another exchange finds no trade; one-member groups are left alone.
    std::vector<std::vector<int>> again = final.groups;
    EXPECT_EQ(sg::exchangeMembers(p, again), 0);
    EXPECT_EQ(again, final.groups);
    // The same start gives the same groups.
    EXPECT_EQ(sg::generateGroups(p, 64, sg::ByGroupCount, 0, 6, 0.0F, random).groups, final.groups);
  }
  EXPECT_GT(trades, 0);
  std::vector<std::vector<int>> withSingle{{0}, {1, 2, 63}, {62, 3}};
  sg::exchangeMembers(p, withSingle);
  EXPECT_EQ(withSingle[0], std::vector<int>{0});
  EXPECT_FALSE(std::isfinite(sg::groupSpread(p, {5}))) << "one member: no finite spread";
}

// Mirror-symmetric sensors: 0 and 1 mirror each other across the sagittal plane, 0 and 2
// across the coronal one; 4 and 5 lie on the sagittal plane, 6 at the vertex.
arma::mat symmetricSensors() {
  const double a = 0.05;
  const double b = 0.04;
  const double c = std::sqrt(kHeadRadius * kHeadRadius - a * a - b * b);
  const double e = std::sqrt(kHeadRadius * kHeadRadius - 0.06 * 0.06);
  return {{-a, b, c},
          {a, b, c},
          {-a, -b, c},
          {a, -b, c},
          {0.0, 0.06, e},
          {0.0, -0.06, e},
          {0.0, 0.0, kHeadRadius}};
}

TEST(SensorGroupMirror, PartnersAcrossEitherPlane) {
  const arma::mat p = symmetricSensors();
  std::vector<int> free{1, 3, 4, 5, 6};
  std::vector<sg::MirrorPick> picks = sg::mirrorGroup({0, 2}, free, p, true);
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0].sensor, 1);
  EXPECT_EQ(picks[1].sensor, 3);
  EXPECT_NEAR(picks[0].distance, 0.0F, 1e-7F);
  EXPECT_EQ(free, (std::vector<int>{4, 5, 6}));

  free = {2, 3, 4, 5, 6};
  picks = sg::mirrorGroup({0, 1, 4}, free, p, false);
  EXPECT_EQ(picks[0].sensor, 2);
  EXPECT_EQ(picks[1].sensor, 3);
  EXPECT_EQ(picks[2].sensor, 5);

  // Source and target the same group: a sensor on the plane is its own partner.
  free = {0, 1, 2, 3, 4, 5, 6};
  picks = sg::mirrorGroup({4}, free, p, true);
  EXPECT_EQ(picks[0].sensor, 4);
  EXPECT_EQ(picks[0].distance, 0.0F);
  // Otherwise the nearest other free sensor; equal distances take the lower number.
  free = {0, 1};
  picks = sg::mirrorGroup({6}, free, p, true);
  EXPECT_EQ(picks[0].sensor, 0);
}

TEST(SensorGroupMirror, RunningOutAndMissingPositions) {
  const arma::mat p = symmetricSensors();
  std::vector<int> free{1};
  std::vector<sg::MirrorPick> picks = sg::mirrorGroup({0, 2, 4}, free, p, true);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[0].sensor, 1);
  EXPECT_EQ(picks[1].sensor, -1);
  EXPECT_TRUE(picks[1].positioned);
  EXPECT_EQ(picks[2].sensor, -1);

  // A number without a position row is neither mirrored nor a candidate.
  free = {99, -1, 1};
  picks = sg::mirrorGroup({99, 0, -1}, free, p, true);
  EXPECT_FALSE(picks[0].positioned);
  EXPECT_EQ(picks[1].sensor, 1);
  EXPECT_FALSE(picks[2].positioned);
  EXPECT_EQ(free, (std::vector<int>{99, -1}));
}

} // namespace
