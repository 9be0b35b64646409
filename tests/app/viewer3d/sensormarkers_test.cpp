// The sensor marker meshes, marker placement, the loop limits and the ray test of picking,
// without GL.
#include "viewer3d/sensormarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace QVorna3dHelpers;

constexpr double degree = M_PI / 180.0;

QVector3D vertexPosition(const MarkerMesh& mesh, int i) {
  return {mesh.vertices[size_t(6 * i)], mesh.vertices[size_t(6 * i + 1)],
          mesh.vertices[size_t(6 * i + 2)]};
}
QVector3D vertexNormal(const MarkerMesh& mesh, int i) {
  return {mesh.vertices[size_t(6 * i + 3)], mesh.vertices[size_t(6 * i + 4)],
          mesh.vertices[size_t(6 * i + 5)]};
}

TEST(SensorMarkers, TheElectrodeIsALowOctagonalButton) {
  const MarkerMesh mesh = electrodeMarkerMesh();
  ASSERT_EQ(mesh.vertexCount(), 33);
  ASSERT_EQ(mesh.indices.size(), 120u);
  // The first corner is bottom-ring point 0 with its side normal turned 7.8612 degrees.
  const QVector3D first = vertexPosition(mesh, 0);
  EXPECT_NEAR(first.x(), 0.00305517, 1e-9);
  EXPECT_NEAR(first.y(), 0.0, 1e-9);
  EXPECT_NEAR(first.z(), -0.000538247, 1e-9);
  const QVector3D n = vertexNormal(mesh, 0);
  EXPECT_NEAR(std::atan2(n.y(), n.x()) / degree, 7.8612, 1e-4);
  EXPECT_NEAR(n.z(), 0.0, 1e-7);
  std::set<uint32_t> used(mesh.indices.begin(), mesh.indices.end());
  EXPECT_EQ(used.size(), 33u);
  EXPECT_EQ(*used.rbegin(), 32u);
  for (int i = 0; i < mesh.vertexCount(); ++i)
    EXPECT_NEAR(vertexNormal(mesh, i).length(), 1.0f, 1e-6f) << i;
  // The apex is the last vertex and points straight out.
  EXPECT_EQ(vertexNormal(mesh, 32), QVector3D(0, 0, 1));
  EXPECT_NEAR(vertexPosition(mesh, 32).z(), 0.000538247, 1e-9);
}

TEST(SensorMarkers, TheMegSlabScalesWithItsHeight) {
  const MarkerMesh tall = megMarkerMesh(1.0f);
  ASSERT_EQ(tall.vertexCount(), 82);
  ASSERT_EQ(tall.indices.size(), 384u);
  float top = 0.0f;
  for (int i = 0; i < tall.vertexCount(); ++i)
    top = std::max(top, vertexPosition(tall, i).z());
  EXPECT_NEAR(top, 0.493321 * 0.0015, 1e-9);
  // The first triangle is the bottom fan's: centre, then I(1), I(0), all facing down.
  EXPECT_EQ(vertexPosition(tall, 0), QVector3D(0, 0, 0));
  EXPECT_EQ(vertexNormal(tall, 0), QVector3D(0, 0, -1));
  EXPECT_NEAR(vertexPosition(tall, 1).x(), 0.566961 * 0.0015, 1e-9);
  EXPECT_NEAR(vertexPosition(tall, 1).y(), 0.557642 * 0.0015, 1e-9);
  EXPECT_NEAR(vertexPosition(tall, 2).x(), 0.801804 * 0.0015, 1e-9);

  const MarkerMesh flat = megMarkerMesh(0.0f);
  ASSERT_EQ(flat.vertexCount(), 82);
  ASSERT_EQ(flat.indices.size(), 384u);
  for (int i = 0; i < flat.vertexCount(); ++i)
    EXPECT_EQ(vertexPosition(flat, i).z(), 0.0f) << i;
}

// Both fiducial markers are the octahedron of radius 0.00695: the standard one shares its six
// corners among the faces, the subject's one gives every face its own three corners and normal.
TEST(SensorMarkers, FiducialMarkersAreOctahedra) {
  constexpr float r = 0.00695f, a = 0.57735f;
  const MarkerMesh standard = fiducialMarkerMesh();
  ASSERT_EQ(standard.vertexCount(), 6);
  ASSERT_EQ(standard.indices.size(), 24u);
  EXPECT_EQ(vertexPosition(standard, 0), QVector3D(0, 0, r));
  EXPECT_EQ(vertexPosition(standard, 2), QVector3D(-r, 0, 0));
  EXPECT_EQ(vertexPosition(standard, 5), QVector3D(0, 0, -r));
  // Vertex i takes normal i of the face list, not an average of its faces.
  EXPECT_EQ(vertexNormal(standard, 0), QVector3D(-a, a, a));
  EXPECT_EQ(vertexNormal(standard, 4), QVector3D(-a, a, -a));
  EXPECT_EQ(std::vector<uint32_t>(standard.indices.begin(), standard.indices.begin() + 6),
            (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(std::vector<uint32_t>(standard.indices.end() - 3, standard.indices.end()),
            (std::vector<uint32_t>{5, 1, 4}));

  const MarkerMesh subject = subjectFiducialMarkerMesh();
  ASSERT_EQ(subject.vertexCount(), 24);
  ASSERT_EQ(subject.indices.size(), 24u);
  for (int f = 0; f < 8; ++f) {
    const QVector3D n = vertexNormal(subject, 3 * f);
    QVector3D centre;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(subject.indices[size_t(3 * f + c)], uint32_t(3 * f + c));
      EXPECT_EQ(vertexNormal(subject, 3 * f + c), n) << f;
      EXPECT_NEAR(vertexPosition(subject, 3 * f + c).length(), r, 1e-9) << f;
      centre += vertexPosition(subject, 3 * f + c);
    }
    // Flat shading: the face normal points out of the face, along its centre.
    EXPECT_NEAR(QVector3D::dotProduct(n, centre.normalized()), 1.0f, 1e-4f) << f;
    const QVector3D p0 = vertexPosition(subject, 3 * f), p1 = vertexPosition(subject, 3 * f + 1),
                    p2 = vertexPosition(subject, 3 * f + 2);
    EXPECT_GT(QVector3D::dotProduct(QVector3D::crossProduct(p1 - p0, p2 - p0), n), 0.0f) << f;
  }
  EXPECT_EQ(vertexNormal(subject, 21), QVector3D(a, a, -a));
}

TEST(SensorMarkers, MarkerMatrixTurnsPlusZOntoTheOutwardNormal) {
  // Records store azimuth atan2(ny, nx) and elevation atan2(nz, -sqrt(nx^2 + ny^2)).
  for (const QVector3D& normal : {QVector3D(0.3f, -0.5f, 0.81f), QVector3D(-0.9f, 0.1f, 0.42f),
                                  QVector3D(0.0f, 0.6f, -0.8f)}) {
    const QVector3D n = normal.normalized();
    const float azimuth = float(std::atan2(n.y(), n.x()) / degree);
    const float elevation =
        float(std::atan2(n.z(), -std::sqrt(n.x() * n.x() + n.y() * n.y())) / degree);
    const QMatrix4x4 m =
        sensorMarkerMatrix(QMatrix4x4(), QVector3D(1, 2, 3), azimuth, elevation, 2.0f);
    const QVector3D axis = m.mapVector(QVector3D(0, 0, 1)) / 2.0f;
    // The outward axis: (-cos el cos az, -cos el sin az, sin el).
    const double az = azimuth * degree, el = elevation * degree;
    EXPECT_NEAR(axis.x(), -std::cos(el) * std::cos(az), 1e-5);
    EXPECT_NEAR(axis.y(), -std::cos(el) * std::sin(az), 1e-5);
    EXPECT_NEAR(axis.z(), std::sin(el), 1e-5);
    EXPECT_EQ(m.map(QVector3D()), QVector3D(1, 2, 3));
  }
}

// Two placements of the electrode: each copy is the mesh through its transform (normals turned
// with it, still unit length), in its colour, indexing its own vertices.
TEST(SensorMarkers, BakedMarkersAreTheMeshThroughEachPlacement) {
  const MarkerMesh mesh = electrodeMarkerMesh();
  const QMatrix4x4 models[2] = {
      sensorMarkerMatrix(QMatrix4x4(), QVector3D(0.01f, 0.02f, 0.09f), 30.0f, 50.0f, 1.0f),
      sensorMarkerMatrix(QMatrix4x4(), QVector3D(-0.05f, 0.0f, 0.07f), -120.0f, 10.0f, 2.5f)};
  const QVector3D colours[2] = {QVector3D(1, 0, 0), QVector3D(0.2f, 0.4f, 0.6f)};
  std::vector<float> placements;
  for (int m = 0; m < 2; ++m) {
    placements.insert(placements.end(), models[m].constData(), models[m].constData() + 16);
    placements.insert(placements.end(), {colours[m].x(), colours[m].y(), colours[m].z()});
  }
  ASSERT_EQ(placements.size(), size_t(2 * markerPlacementFloats));
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  bakeMarkers(mesh, placements, vertices, indices);
  const int n = mesh.vertexCount();
  ASSERT_EQ(vertices.size(), size_t(2 * n * bakedMarkerStride));
  ASSERT_EQ(indices.size(), 2 * mesh.indices.size());
  for (int m = 0; m < 2; ++m) {
    for (int v = 0; v < n; ++v) {
      const float* out = vertices.data() + size_t((m * n + v) * bakedMarkerStride);
      const QVector3D p = models[m].map(vertexPosition(mesh, v));
      const QVector3D normal = models[m].mapVector(vertexNormal(mesh, v)).normalized();
      const QVector3D baked(out[3], out[4], out[5]);
      EXPECT_NEAR((QVector3D(out[0], out[1], out[2]) - p).length(), 0.0f, 1e-6f) << m << v;
      EXPECT_NEAR(QVector3D::dotProduct(baked.normalized(), normal), 1.0f, 1e-5f) << m << v;
      EXPECT_EQ(QVector3D(out[6], out[7], out[8]), colours[m]);
      EXPECT_EQ(out[9], 1.0f);
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i)
      EXPECT_EQ(indices[m * mesh.indices.size() + i], mesh.indices[i] + uint32_t(m * n));
  }
  bakeMarkers(mesh, {}, vertices, indices);
  EXPECT_TRUE(vertices.empty());
  EXPECT_TRUE(indices.empty());
}

// Label images on shelves: inside the width, apart by the gap, all within the height used.
TEST(SceneText, ShelvesPackImagesApartWithinTheWidth) {
  struct Case {
    std::vector<QSize> sizes;
    int width;
    int height; // expected; -1: does not fit
  };
  const std::vector<Case> cases = {
      {{}, 64, 0},
      {{{10, 5}, {10, 5}, {10, 5}}, 38, 9},           // one shelf: 2 + 3 x 12 = 38
      {{{10, 5}, {10, 5}, {10, 5}, {10, 7}}, 38, 18}, // the fourth opens a shelf 7 high
      {{{10, 5}, {12, 9}, {30, 4}, {3, 3}}, 40, 19},  // a shelf is as high as its tallest
      {{{14, 5}}, 18, 9},                             // exactly as wide as the texture
      {{{10, 5}, {15, 5}}, 18, -1},                   // wider than the texture
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    std::vector<QRect> places;
    const int height = packShelves(k.sizes, k.width, 2, places);
    EXPECT_EQ(height, k.height) << c;
    if (height < 0)
      continue;
    ASSERT_EQ(places.size(), k.sizes.size()) << c;
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].size(), k.sizes[i]) << c << i;
      EXPECT_GE(places[i].left(), 2) << c << i;
      EXPECT_GE(places[i].top(), 2) << c << i;
      EXPECT_LE(places[i].right() + 1 + 2, k.width) << c << i;
      EXPECT_LE(places[i].bottom() + 1 + 2, height) << c << i;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(places[i].adjusted(-2, -2, 2, 2).intersects(places[j])) << c << i << j;
    }
  }
}

TEST(SensorMarkers, LiftPlacesMarkersAndLabelsAboveTheHeadRadius) {
  // A sensor on the 0.092 sphere over a head radius of 0.1: marker at 1.06 x 0.1, label 1.26.
  const QVector3D marker = liftedSensorPosition(0.0, 0.0, 0.092, 1.06f, 0.1f);
  EXPECT_NEAR(marker.z(), 0.106, 1e-6);
  const QVector3D label = liftedSensorPosition(0.0, 0.0, 0.092, 1.2f + 0.06f, 0.1f);
  EXPECT_NEAR(label.z(), 0.126, 1e-6);
  const QVector3D slanted = liftedSensorPosition(0.092 * 0.6, 0.0, 0.092 * 0.8, 1.0f, 0.092f);
  EXPECT_NEAR(slanted.length(), 0.092, 1e-6);
}

TEST(SensorMarkers, LoopsStopAtTheShortestTable) {
  struct Case {
    int count;
    std::initializer_list<long long> lengths;
    int expected;
  };
  const Case cases[] = {{64, {64, 64}, 64}, {64, {60, 64}, 60}, {64, {64, 3}, 3},
                        {10, {64, -1}, 10}, {-2, {5}, 0},       {5, {0, 9}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(sensorLoopLimit(c.count, c.lengths), c.expected) << c.count;
}

// An independent reference: the ray taken into the box's frame by the inverse matrix, then the
// axis-aligned slab test in double precision.
bool referenceHit(const QVector3D& o, const QVector3D& d, const QVector3D& lo, const QVector3D& hi,
                  const QMatrix4x4& model, double& distance) {
  const QMatrix4x4 inverse = model.inverted();
  const QVector3D lo3 = inverse.map(o);
  const QVector3D ld = inverse.mapVector(d);
  double tMin = 0.0, tMax = 1e5;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(ld[a]) < 1e-9) {
      if (lo3[a] < lo[a] || lo3[a] > hi[a])
        return false;
      continue;
    }
    double t1 = (lo[a] - lo3[a]) / ld[a], t2 = (hi[a] - lo3[a]) / ld[a];
    if (t1 > t2)
      std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax)
      return false;
  }
  distance = tMin;
  return true;
}

TEST(SensorPicking, RayBoxAgreesWithTheReferenceTable) {
  const QVector3D hi(0.0025f, 0.0025f, 0.0005f);
  const QVector3D lo = -hi;
  struct Case {
    QVector3D origin, direction, position;
    float azimuth, elevation;
    bool hit;
  };
  const Case cases[] = {
      // Straight down onto a marker lying flat at the origin.
      {{0, 0, 1}, {0, 0, -1}, {0, 0, 0}, 0, 180, true},
      // Beside it.
      {{0.01f, 0, 1}, {0, 0, -1}, {0, 0, 0}, 0, 180, false},
      // A turned and moved marker hit through its centre from a slant.
      {{0.3f, 0.2f, 0.4f},
       QVector3D(-0.2f, 0.1f, -0.3f).normalized(),
       {0.1f, 0.3f, 0.1f},
       30,
       45,
       true},
      // Pointing away from it.
      {{0.3f, 0.2f, 0.4f},
       QVector3D(0.2f, -0.1f, 0.3f).normalized(),
       {0.1f, 0.3f, 0.1f},
       30,
       45,
       false},
      // Grazing the edge of a tilted box.
      {{0.0024f, 0, 1}, {0, 0, -1}, {0, 0, 0}, 0, 85, true},
      {{0.0030f, 0, 1}, {0, 0, -1}, {0, 0, 0}, 0, 85, false},
  };
  for (const Case& c : cases) {
    const QMatrix4x4 model =
        sensorMarkerMatrix(QMatrix4x4(), c.position, c.azimuth, c.elevation, 1.0f);
    QVector3D origin = c.origin, direction = c.direction;
    if (c.position != QVector3D() && c.hit)
      direction = (c.position - origin).normalized();
    float t = -1.0f;
    double expected = -1.0;
    const bool hit = rayIntersectsOrientedBox(origin, direction, lo, hi, model, t);
    const bool reference = referenceHit(origin, direction, lo, hi, model, expected);
    EXPECT_EQ(hit, c.hit) << c.origin.x();
    EXPECT_EQ(hit, reference) << c.origin.x();
    if (hit && reference) {
      EXPECT_NEAR(t, expected, 1e-5) << c.origin.x();
    }
  }
}

TEST(SensorPicking, InsideIsDistanceZeroAndParallelOutsideMisses) {
  const QVector3D hi(0.0025f, 0.0025f, 0.0005f);
  float t = -1.0f;
  EXPECT_TRUE(rayIntersectsOrientedBox({0.001f, 0, 0}, {0, 0, 1}, -hi, hi, QMatrix4x4(), t));
  EXPECT_EQ(t, 0.0f);
  // Parallel to the z slabs, above the box.
  EXPECT_FALSE(rayIntersectsOrientedBox({-1, 0, 0.001f}, {1, 0, 0}, -hi, hi, QMatrix4x4(), t));
  // Parallel, inside the z slab: hits from the side.
  EXPECT_TRUE(rayIntersectsOrientedBox({-1, 0, 0.0001f}, {1, 0, 0}, -hi, hi, QMatrix4x4(), t));
  EXPECT_NEAR(t, 1.0 - 0.0025, 1e-6);
}

TEST(SensorPicking, TheRayUnderAPixelLeavesTheEye) {
  QMatrix4x4 view, projection;
  view.lookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  projection.perspective(45.0f, 1.0f, 0.1f, 100.0f);
  QVector3D origin, direction;
  // The pixel whose centre is the widget centre (99.5 of 200) looks straight at the target.
  pickRay(projection, view, 99.5, 99.5, 200, 200, origin, direction);
  EXPECT_NEAR(direction.z(), -1.0f, 1e-5f);
  // NDC depth 0 lies 2 n f / (f + n) in front of the eye.
  EXPECT_NEAR(origin.z(), 1.0 - 2.0 * 0.1 * 100.0 / 100.1, 1e-4);
  pickRay(projection, view, 0, 0, 200, 200, origin, direction);
  EXPECT_LT(direction.x(), 0.0f);
  EXPECT_GT(direction.y(), 0.0f);
}

TEST(SceneText, TheCacheKeyIsTextFontAndColour) {
  const QFont font(QStringLiteral("Helvetica"), 9, 300);
  const QString key = textTextureKey(QStringLiteral("Cz"), font, QColor(255, 0, 0));
  EXPECT_EQ(key, QStringLiteral("Cz|") + font.toString() + QStringLiteral("|ffff0000"));
  EXPECT_NE(key, textTextureKey(QStringLiteral("Cz"), font, QColor(0, 0, 255)));
  EXPECT_EQ(textTextureKey(QString(), font, QColor(0, 0, 0, 0)),
            QStringLiteral("|") + font.toString() + QStringLiteral("|0"));
}

} // namespace
