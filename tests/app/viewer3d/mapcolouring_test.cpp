// The head's map alphas by colour mode, the cut plane, the attribute block and the contour lines,
// on small hand-made meshes.
#include "viewer3d/mapcolouring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace QVorna3dHelpers;

// One vertex (index 0, at height 1, above every cut plane) with the value v.
struct OneVertex {
  arma::mat map = arma::mat(kHeadVertices, 1, arma::fill::zeros);
  std::vector<Float3> vertices = std::vector<Float3>(kHeadVertices, Float3{0.0f, 0.0f, 1.0f});
  std::vector<Face> faces = {Face{0, 1, 2}};
  std::vector<double> value, cut;
  AlphaOutcome run(const ColourSettings& s, double v, int column = 0) {
    map(0, 0) = v;
    return computeHeadAlphas(map, column, s, vertices, faces, {}, value, cut);
  }
};

ColourSettings mode(int colorMode) {
  ColourSettings s;
  s.colorMode = colorMode;
  s.edge = 0.05;
  s.pUpperMin = 0.9;
  s.pLowerMin = -0.9;
  s.pUpperMax = 0.9999;
  s.pLowerMax = -0.9999;
  return s;
}

TEST(HeadAlphas, StatisticsModesFadeBelowTheirThresholds) {
  struct Case {
    int mode;
    double v, valueAlpha, cutAlpha;
  };
  const Case cases[] = {
      {2, 0.88, 0.6, 1.0},         // upper fade band of P
      {2, -0.88, 0.6, 1.0},        // lower fade band of P
      {2, 0.0, 0.0, 0.0},          // between the bands: hidden
      {2, 0.95, 1.0, 1.0},         // fully significant
      {3, 50.0, 1.0, 1.0},         // T above its maximum still shows
      {4, 1.725 - 0.05, 0.0, 0.0}, // F at its threshold minus the edge
      {4, -20.0, 0.0, 0.0},        // F has no lower side
      {0, 123.0, 1.0, 1.0},        // amplitude modes show every value
  };
  for (const Case& c : cases) {
    OneVertex fixture;
    fixture.run(mode(c.mode), c.v);
    EXPECT_NEAR(fixture.value[0], c.valueAlpha, 1e-5) << c.mode << " " << c.v;
    EXPECT_NEAR(fixture.cut[0], c.cutAlpha, 1e-12) << c.mode << " " << c.v;
  }
}

TEST(HeadAlphas, SettingsThatHideEverythingClearBothArrays) {
  OneVertex fixture;
  fixture.value.assign(kHeadVertices, 0.7);
  fixture.cut.assign(kHeadVertices, 0.7);
  ColourSettings s = mode(2);
  s.coverRange = 1.0f;
  EXPECT_TRUE(fixture.run(s, 0.95).cleared);
  EXPECT_EQ(fixture.value[5], 0.0);
  EXPECT_EQ(fixture.cut[5], 0.0);
  ColourSettings none = mode(0);
  none.nColors = 0;
  EXPECT_TRUE(fixture.run(none, 1.0).cleared);
}

TEST(HeadAlphas, ByAmplitudeCountsItsBandsAndColumnsFollowTheInterval) {
  OneVertex fixture;
  ColourSettings s = mode(1);
  s.ampLow = -1.0f;
  s.ampHigh = 1.0f;
  s.colorByAmp = 5.0f; // a step above the range
  EXPECT_EQ(fixture.run(s, 0.0).ampColorCount, 1);
  s.colorByAmp = 0.5f;
  EXPECT_EQ(fixture.run(s, 0.0).ampColorCount, 4);

  EXPECT_EQ(mapColumn(0, 5), 0);
  EXPECT_EQ(mapColumn(3, 5), 2);
  EXPECT_EQ(mapColumn(9, 5), 4);
  EXPECT_EQ(mapColumn(2, 0), -1);
  // A column beyond the map reads 0: between the P bands, so hidden.
  fixture.run(mode(2), 0.95, 3);
  EXPECT_EQ(fixture.value[0], 0.0);
  const std::vector<float> block = headColourBlock(&fixture.map, 3, fixture.value, fixture.cut, {});
  EXPECT_EQ(block.size(), size_t(kHeadVertices) * 4);
  EXPECT_EQ(block[0], 0.0f);
}

TEST(HeadAlphas, CutPlaneRampAndTiltAndTheCombinedWeight) {
  EXPECT_NEAR(cutPlaneAlpha({0, 0, -0.005f}, 0.0f, 0, 0.01f), 0.5, 1e-6);
  EXPECT_EQ(cutPlaneAlpha({0, 0, 0.005f}, 0.0f, 0, 0.01f), 1.0);
  EXPECT_EQ(cutPlaneAlpha({0, 0, -0.01f}, 0.0f, 0, 0.01f), 0.0);
  // Tilted by 45: (0, 0.1, 0.1) lies at height 0, the ramp's top end.
  EXPECT_NEAR(cutPlaneAlpha({0, 0.1f, 0.1f}, 0.0f, 45, 0.01f),
              cutPlaneAlpha({0, 0, 0}, 0.0f, 0, 0.01f), 1e-6);
  EXPECT_EQ(combinedAlpha(1, 1, 1.2), 1.0f);
  EXPECT_EQ(combinedAlpha(1, std::nan(""), 1), 0.0f);
  EXPECT_EQ(combinedAlpha(0.5, 0.5, 1), 0.25f);
  // Below the plane a statistics vertex hides; an amplitude vertex keeps its value alpha.
  OneVertex fixture;
  fixture.vertices[0] = {0, 0, -1};
  fixture.run(mode(2), 0.95);
  EXPECT_EQ(fixture.value[0], 0.0);
  fixture.run(mode(0), 0.95);
  EXPECT_EQ(fixture.value[0], 1.0);
  EXPECT_EQ(fixture.cut[0], 0.0);
}

TEST(HeadColourBlock, CarriesValueAndUnclampedWeight) {
  arma::mat map(kHeadVertices, 2, arma::fill::zeros);
  map(7, 1) = 2.5;
  std::vector<double> value(kHeadVertices, 1.0), cut(kHeadVertices, 1.0),
      sensor(kHeadVertices, 1.0);
  sensor[7] = 1.2;
  const std::vector<float> block = headColourBlock(&map, 1, value, cut, sensor);
  EXPECT_EQ(block.size() * sizeof(float), 256032u);
  EXPECT_EQ(block[7 * 4], 2.5f);
  EXPECT_FLOAT_EQ(block[7 * 4 + 1], 1.2f);
  EXPECT_EQ(block[7 * 4 + 2], 0.0f);
  EXPECT_EQ(headColourBlock(nullptr, 0, value, cut, sensor)[7 * 4], 0.0f);
}

// A UV sphere of radius 1 with the value z at every vertex.
struct Sphere {
  std::vector<Float3> positions;
  std::vector<Face> faces;
  std::vector<float> values;
  explicit Sphere(int rings = 100, int segments = 150) {
    positions.push_back({0, 0, 1});
    for (int r = 1; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const double theta = M_PI * r / rings, phi = 2 * M_PI * s / segments;
        positions.push_back({float(std::sin(theta) * std::cos(phi)),
                             float(std::sin(theta) * std::sin(phi)), float(std::cos(theta))});
      }
    positions.push_back({0, 0, -1});
    const int last = int(positions.size()) - 1;
    const auto at = [&](int r, int s) { return int16_t(1 + (r - 1) * segments + s % segments); };
    for (int s = 0; s < segments; ++s)
      faces.push_back({0, at(1, s), at(1, s + 1)});
    for (int r = 1; r + 1 < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        faces.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
        faces.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
      }
    for (int s = 0; s < segments; ++s)
      faces.push_back({at(rings - 1, s), int16_t(last), at(rings - 1, s + 1)});
    for (const Float3& p : positions)
      values.push_back(p[2]);
  }
};

TEST(ContourLines, RingsOfASphereLieAtTheirLevels) {
  Sphere sphere;
  ColourSettings s;
  s.nColors = 5;
  s.ampLow = -1.0f;
  s.ampHigh = 1.0f;
  const std::vector<float> levels = contourLevels(s);
  ASSERT_EQ(levels.size(), 4u);
  const std::vector<float> weights(sphere.positions.size(), 1.0f);
  const std::vector<float> out = contourVertices(sphere.positions, sphere.faces, sphere.values,
                                                 int(sphere.values.size()), weights, levels, 0.0f);
  ASSERT_FALSE(out.empty());
  ASSERT_EQ(out.size() % 14, 0u);
  std::vector<int> perLevel(levels.size(), 0);
  for (size_t v = 0; v < out.size(); v += 7) {
    const float z = out[v + 2] / 1.002f;
    int nearest = -1;
    // The pull onto the level follows the flat facet of each point's triangle, which lies a
    // little inside the sphere.
    for (size_t l = 0; l < levels.size(); ++l)
      if (std::fabs(z - levels[l]) < 5e-4f)
        nearest = int(l);
    ASSERT_GE(nearest, 0) << "z " << z;
    ++perLevel[size_t(nearest)];
    EXPECT_EQ(out[v + 3], 0.0f); // black
    EXPECT_FLOAT_EQ(out[v + 6], 0.9f);
  }
  // One closed ring per level: 300 crossings (a vertical and a diagonal edge per column),
  // 8 x 300 smoothed points and as many segments.
  for (int count : perLevel)
    EXPECT_EQ(count, 2 * 8 * 300);

  // The flat view lifts every vertex by 0.001.
  const std::vector<float> flat =
      contourVertices(sphere.positions, sphere.faces, sphere.values, int(sphere.values.size()),
                      weights, levels, 0.75f);
  const std::vector<float> half = contourVertices(sphere.positions, sphere.faces, sphere.values,
                                                  int(sphere.values.size()), weights, levels, 0.5f);
  ASSERT_EQ(flat.size(), half.size());
  EXPECT_NEAR(flat[2] - half[2], 0.001f, 1e-6f);
  EXPECT_EQ(flat[0], half[0]);
}

TEST(ContourLines, LevelsAndDegenerateCrossings) {
  ColourSettings s;
  s.ampLow = 0.0f;
  s.ampHigh = 1.0f;
  s.nColors = 1;
  EXPECT_TRUE(contourLevels(s).empty());
  s.nColors = 4;
  EXPECT_EQ(contourLevels(s), (std::vector<float>{0.25f, 0.5f, 0.75f}));
  s.colorMode = 2;
  EXPECT_TRUE(contourLevels(s).empty());
  s.colorMode = 1;
  s.colorByAmp = 0.3f; // three whole bands, the partial fourth gives no level
  EXPECT_EQ(contourLevels(s).size(), 2u);

  // A level through a corner with the other two on opposite sides: three crossing edges, no
  // segment.
  const std::vector<Float3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Face> faces = {Face{0, 1, 2}};
  const std::vector<float> values = {0.5f, 1.0f, 0.0f};
  EXPECT_TRUE(contourVertices(positions, faces, values, 3, {1, 1, 1}, {0.5f}, 0.0f).empty());
  // One segment, an open line of two points: 16 after three rounds of cutting, 15 segments.
  // Covered corners give no lines at all.
  const std::vector<float> crossing = {0.0f, 1.0f, 1.0f};
  EXPECT_EQ(contourVertices(positions, faces, crossing, 3, {1, 1, 1}, {0.5f}, 0.0f).size(),
            size_t(15 * 2 * 7));
  EXPECT_TRUE(contourVertices(positions, faces, crossing, 3, {0, 0, 0}, {0.5f}, 0.0f).empty());
}

TEST(ContourLines, ChainingAndCornerCutting) {
  // A ring of four and an open line of three, given out of order.
  const std::vector<std::array<int, 2>> segments = {{0, 1}, {4, 5}, {2, 3}, {1, 2}, {3, 0}, {5, 6}};
  const std::vector<ContourPolyline> lines = chainSegments(7, segments);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].closed);
  EXPECT_EQ(lines[0].points, (std::vector<int>{4, 5, 6}));
  EXPECT_TRUE(lines[1].closed);
  EXPECT_EQ(lines[1].points.size(), 5u);
  EXPECT_EQ(lines[1].points.front(), lines[1].points.back());

  const std::vector<Float3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(cutCorners(square, true, 3).size(), 8 * square.size());
  const std::vector<Float3> open = cutCorners(square, false, 3);
  EXPECT_EQ(open.front(), square.front());
  EXPECT_EQ(open.back(), square.back());
}

} // namespace
