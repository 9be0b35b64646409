// Sensor marker meshes, marker placement and the ray test of picking.
#include "viewer3d/sensormarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace QVorna3dHelpers {

namespace {

// Builds the octagonal and octahedral marker meshes, places them, and turns a mouse position into
// a ray to test against them. The octagonal meshes go through a builder that shares equal corners;
// the octahedra are written straight from tables. bakeMarkers then multiplies one mesh by a list
// of placements, each a column-major transform followed by a colour, into a single vertex and
// index list. For picking, pickRay makes a world ray from a pixel, and rayIntersectsOrientedBox
// tests such a ray against one marker's box. Nothing is kept between calls, and the triangles run
// counter-clockwise seen from outside.
constexpr double degree = M_PI / 180.0;

// Unit vector from spherical angles in degrees: azimuth turns from +x towards +y, elevation rises
// towards +z. Azimuth 90 with elevation 0 gives +y. The sums run in double and are rounded to
// float once, at the end.
QVector3D direction(double azimuth, double elevation) {
  const double a = azimuth * degree;
  const double e = elevation * degree;
  return QVector3D(float(std::cos(e) * std::cos(a)), float(std::cos(e) * std::sin(a)),
                   float(std::sin(e)));
}

// Horizontal part towards the azimuth, the given z, unit length.
QVector3D sideNormal(double azimuth, double z) {
  // The clamp keeps the root real if z lies slightly outside -1..1. For z = -0.015242 the
  // horizontal part h is about 0.99988.
  const double h = std::sqrt(std::max(0.0, 1.0 - z * z));
  const double a = azimuth * degree;
  return QVector3D(float(h * std::cos(a)), float(h * std::sin(a)), float(z));
}

// Walks corners in order; each distinct (position, normal) pair becomes one vertex the first
// time it occurs.
class MeshBuilder {
public:
  // Ids, not coordinates, decide whether a corner is new. On a repeat the position and normal
  // passed in are ignored, so one id pair must stand for the same data throughout a mesh.
  void corner(int positionId, const QVector3D& position, int normalId, QVector3D normal) {
    // Normal ids must stay below 1024 or two pairs could share a key. Position 9 with normal 17
    // gives 9 * 1024 + 17 = 9233.
    const int key = positionId * 1024 + normalId;
    // The vertex count before the insertion is the index the new vertex will get, so the map entry
    // is right as soon as it is made.
    auto [it, fresh] = m_seen.try_emplace(key, uint32_t(m_mesh.vertexCount()));
    if (fresh) {
      const float length = normal.length();
      // A zero normal cannot be scaled to unit length and becomes +z.
      normal = length > 0.0f ? normal / length : QVector3D(0, 0, 1);
      m_mesh.vertices.insert(m_mesh.vertices.end(), {position.x(), position.y(), position.z(),
                                                     normal.x(), normal.y(), normal.z()});
    }
    m_mesh.indices.push_back(it->second);
  }
  // Ends the builder's use: m_seen still holds indices into the mesh that has been moved out.
  MarkerMesh take() { return std::move(m_mesh); }

private:
  MarkerMesh m_mesh;
  std::unordered_map<int, uint32_t> m_seen;
};

} // namespace

MarkerMesh electrodeMarkerMesh() {
  constexpr double outer = 0.00305517, inner = 0.00152759;
  constexpr double zBottom = -0.000538247, zTop = 0.000176224, zInner = 0.000403143,
                   zApex = 0.000538247;
  // Degrees by which the normals lean away from their corner's own azimuth: forwards on the bottom
  // edge and the top face, backwards on the upper edge of the wall.
  constexpr double twist = 7.8612;
  const auto ring = [](double radius, int k, double z) {
    const double a = 45.0 * k * degree;
    return QVector3D(float(radius * std::cos(a)), float(radius * std::sin(a)), float(z));
  };
  const auto b = [&](int k) { return ring(outer, k % 8, zBottom); };
  const auto t = [&](int k) { return ring(outer, k % 8, zTop); };
  const auto c = [&](int k) { return ring(inner, k % 8, zInner); };
  const auto sideB = [](int k) { return direction(45.0 * (k % 8) + twist, 0.0); };
  const auto sideT = [](int k) { return direction(45.0 * (k % 8) - twist, 0.0); };
  const auto top = [](int k) { return direction(45.0 * (k % 8) + twist, 81.4718); };
  const auto innerN = [](int k) { return direction(45.0 * (k % 8) - 5.6317, 82.8755); };
  // Ids: positions b 0..7, t 8..15, c 16..23, apex 24; normals side-b 0..7, side-t 8..15,
  // top 16..23, inner 24..31, apex 32.
  MeshBuilder mesh;
  // The wall: two triangles for each of the eight sides. Side 7 closes onto corner 0 through k1.
  for (int k = 0; k < 8; ++k) {
    const int k1 = (k + 1) % 8;
    mesh.corner(k, b(k), k, sideB(k));
    mesh.corner(8 + k1, t(k1), 8 + k1, sideT(k1));
    mesh.corner(8 + k, t(k), 8 + k, sideT(k));
    mesh.corner(k, b(k), k, sideB(k));
    mesh.corner(k1, b(k1), k1, sideB(k1));
    mesh.corner(8 + k1, t(k1), 8 + k1, sideT(k1));
  }
  // The sloping ring from the upper edge to the inner ring. The t positions come back with normal
  // ids 16..23 instead of 8..15, so they become new vertices and the edge between wall and top
  // stays sharp.
  for (int k = 0; k < 8; ++k) {
    const int k1 = (k + 1) % 8;
    mesh.corner(8 + k, t(k), 16 + k, top(k));
    mesh.corner(16 + k1, c(k1), 24 + k1, innerN(k1));
    mesh.corner(16 + k, c(k), 24 + k, innerN(k));
    mesh.corner(8 + k, t(k), 16 + k, top(k));
    mesh.corner(8 + k1, t(k1), 16 + k1, top(k1));
    mesh.corner(16 + k1, c(k1), 24 + k1, innerN(k1));
  }
  const QVector3D apex(0, 0, float(zApex));
  // The cap, a fan around the apex. It reuses the inner ring's vertices because the id pairs are
  // the same, so the shading runs smoothly over that ring. The total is 8 b, 16 t, 8 c and the
  // apex: 33 vertices.
  for (int k = 0; k < 8; ++k) {
    const int k1 = (k + 1) % 8;
    mesh.corner(24, apex, 32, {0, 0, 1});
    mesh.corner(16 + k, c(k), 24 + k, innerN(k));
    mesh.corner(16 + k1, c(k1), 24 + k1, innerN(k1));
  }
  return mesh.take();
}

MarkerMesh megMarkerMesh(float sensorHeight) {
  // Distances from the axis for one ring: dx, dy apply at the diagonal azimuths and ax, ay at the
  // axis ones. The x values are slightly larger than the y values, so the octagon is not quite
  // regular.
  struct Ring {
    double dx, dy, ax, ay, z;
  };
  // Bottom inner ring, outer rings 0..5, top inner ring.
  constexpr std::array<Ring, 8> rings = {{{0.566961, 0.557642, 0.801804, 0.788624, 0},
                                          {1.13392, 1.11528, 1.60361, 1.57725, 0},
                                          {1.13736, 1.11867, 1.60847, 1.58203, 0.0986644},
                                          {1.1408, 1.12205, 1.61333, 1.58682, 0.197328},
                                          {1.14424, 1.12543, 1.6182, 1.5916, 0.295993},
                                          {1.14768, 1.12881, 1.62306, 1.59638, 0.394657},
                                          {1.15111, 1.13219, 1.62792, 1.60116, 0.493321},
                                          {0.575557, 0.566097, 0.813961, 0.800582, 0.493321}}};
  constexpr double topZ = 0.493321;
  // Wall normals for the uppermost outer ring, indexed by azimuth step like the corners.
  constexpr std::array<std::array<float, 3>, 8> rim = {{{0.989112f, -0.13885f, -0.0487546f},
                                                        {0.792681f, 0.607708f, -0.04846f},
                                                        {0.134411f, 0.989763f, -0.0479865f},
                                                        {-0.598375f, 0.79976f, -0.0482714f},
                                                        {-0.989112f, 0.13885f, -0.0487546f},
                                                        {-0.792681f, -0.607708f, -0.04846f},
                                                        {-0.134411f, -0.989763f, -0.0479865f},
                                                        {0.598375f, -0.79976f, -0.0482714f}}};
  // Only z follows sensorHeight; the outline keeps its size. At height 1 the top lies at 0.493321
  // * 0.0015, about 0.00074, and at height 2 about 0.00148. The normals do not change with the
  // height.
  const double sxy = 0.0015, sz = 0.0015 * double(sensorHeight);
  const auto scaled = [&](double x, double y, double z) {
    return QVector3D(float(x * sxy), float(y * sxy), float(z * sz));
  };
  // Point of ring r at azimuth 45 degrees x a.
  const auto point = [&](int r, int a) {
    const Ring& g = rings[size_t(r)];
    static constexpr int sx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int sy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Odd steps are the diagonals. Step 3, azimuth 135, has signs -1 and 1 and so gives (-dx, dy).
    const bool diagonal = a % 2 == 1;
    const double x = sx[a] * (diagonal ? g.dx : g.ax);
    const double y = sy[a] * (diagonal ? g.dy : g.ay);
    return scaled(x, y, g.z);
  };
  // Id 0 is left for the bottom centre. The last ring point, r = 7 and a = 7, gets 64, which
  // leaves 65 for the top centre.
  const auto pid = [](int r, int a) { return 1 + 8 * r + a; };
  const QVector3D down(0, 0, -1), up(0, 0, 1);
  // Normal ids: down 0, ring 0 side 1..8, middle rings 9..16, rim 17..24, up 25.
  const auto sideNormalOf = [&](int ring, int a, int& id) {
    if (ring == 1) {
      id = 1 + a;
      return sideNormal(45.0 * a + 7.8612, -0.015099);
    }
    if (ring == 6) {
      id = 17 + a;
      return QVector3D(rim[size_t(a)][0], rim[size_t(a)][1], rim[size_t(a)][2]);
    }
    // Rings 2 to 5 share one normal id per azimuth, as their normal does not depend on the ring.
    // Their position ids differ, so their vertices stay separate.
    id = 9 + a;
    return sideNormal(45.0 * a, -0.015242);
  };
  MeshBuilder mesh;
  const QVector3D bottomCentre = scaled(0, 0, 0), topCentre = scaled(0, 0, topZ);
  // The underside is wound clockwise as seen from above, so that it faces down.
  for (int a = 0; a < 8; ++a) {
    const int a1 = (a + 1) % 8;
    mesh.corner(0, bottomCentre, 0, down);
    mesh.corner(pid(0, a1), point(0, a1), 0, down);
    mesh.corner(pid(0, a), point(0, a), 0, down);
  }
  for (int a = 0; a < 8; ++a) {
    const int a1 = (a + 1) % 8;
    mesh.corner(pid(0, a), point(0, a), 0, down);
    mesh.corner(pid(1, a1), point(1, a1), 0, down);
    mesh.corner(pid(1, a), point(1, a), 0, down);
    mesh.corner(pid(0, a), point(0, a), 0, down);
    mesh.corner(pid(0, a1), point(0, a1), 0, down);
    mesh.corner(pid(1, a1), point(1, a1), 0, down);
  }
  // Five wall bands between outer rings 1 and 6. Those two rings also appear in the flat faces
  // with the down and up normals, so their points exist twice and the edges stay sharp.
  for (int j = 0; j < 5; ++j) {
    const int r = 1 + j, r1 = 2 + j;
    for (int a = 0; a < 8; ++a) {
      const int a1 = (a + 1) % 8;
      const auto side = [&](int ring, int az) {
        int id = 0;
        const QVector3D n = sideNormalOf(ring, az, id);
        mesh.corner(pid(ring, az), point(ring, az), id, n);
      };
      side(r, a);
      side(r1, a1);
      side(r1, a);
      side(r, a);
      side(r, a1);
      side(r1, a1);
    }
  }
  // The upper face runs the opposite way round to the underside, so that it faces up.
  for (int a = 0; a < 8; ++a) {
    const int a1 = (a + 1) % 8;
    mesh.corner(pid(6, a), point(6, a), 25, up);
    mesh.corner(pid(7, a1), point(7, a1), 25, up);
    mesh.corner(pid(7, a), point(7, a), 25, up);
    mesh.corner(pid(6, a), point(6, a), 25, up);
    mesh.corner(pid(6, a1), point(6, a1), 25, up);
    mesh.corner(pid(7, a1), point(7, a1), 25, up);
  }
  for (int a = 0; a < 8; ++a) {
    const int a1 = (a + 1) % 8;
    mesh.corner(65, topCentre, 25, up);
    mesh.corner(pid(7, a), point(7, a), 25, up);
    mesh.corner(pid(7, a1), point(7, a1), 25, up);
  }
  return mesh.take();
}

namespace {

constexpr float fiducialRadius = 0.00695f;
// Each component of a unit vector along an octant's diagonal, 1 / sqrt(3).
constexpr float octantNormal = 0.57735f;
constexpr std::array<std::array<float, 3>, 6> octahedronCorners = {{{0, 0, fiducialRadius},
                                                                    {0, fiducialRadius, 0},
                                                                    {-fiducialRadius, 0, 0},
                                                                    {0, -fiducialRadius, 0},
                                                                    {fiducialRadius, 0, 0},
                                                                    {0, 0, -fiducialRadius}}};
// Indices into octahedronCorners. The order of the faces must match octahedronFaceSigns, which is
// read with the same face number.
constexpr std::array<std::array<uint32_t, 3>, 8> octahedronFaces = {
    {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}}};
// The outward normal of each face above, in face order (signs of x, y, z).
constexpr std::array<std::array<int, 3>, 8> octahedronFaceSigns = {{{-1, 1, 1},
                                                                    {-1, -1, 1},
                                                                    {1, -1, 1},
                                                                    {1, 1, 1},
                                                                    {-1, 1, -1},
                                                                    {-1, -1, -1},
                                                                    {1, -1, -1},
                                                                    {1, 1, -1}}};

// Adds a vertex without looking for an equal one; the indices are left to the caller.
void appendVertex(MarkerMesh& mesh, const std::array<float, 3>& position,
                  const std::array<int, 3>& normalSigns) {
  mesh.vertices.insert(mesh.vertices.end(),
                       {position[0], position[1], position[2], normalSigns[0] * octantNormal,
                        normalSigns[1] * octantNormal, normalSigns[2] * octantNormal});
}

} // namespace

MarkerMesh fiducialMarkerMesh() {
  MarkerMesh mesh;
  // Vertex i takes normal i of the face list, as the marker has always been lit.
  for (size_t i = 0; i < octahedronCorners.size(); ++i)
    appendVertex(mesh, octahedronCorners[i], octahedronFaceSigns[i]);
  // The faces can be copied as indices because the vertices were added in corner order. Only the
  // first six of the eight normals are used here.
  for (const auto& face : octahedronFaces)
    mesh.indices.insert(mesh.indices.end(), face.begin(), face.end());
  return mesh;
}

MarkerMesh subjectFiducialMarkerMesh() {
  // Every corner of a face pairs its position with the face's own normal: no pair repeats.
  MarkerMesh mesh;
  for (size_t f = 0; f < octahedronFaces.size(); ++f)
    for (uint32_t corner : octahedronFaces[f]) {
      // The index must be taken before the vertex is added, while the count still equals the new
      // vertex's number.
      mesh.indices.push_back(uint32_t(mesh.vertexCount()));
      appendVertex(mesh, octahedronCorners[corner], octahedronFaceSigns[f]);
    }
  return mesh;
}

// Each call multiplies on the right, so a vertex meets them in reverse: scale, tilt about y, turn
// about z, translate, then base. The position is therefore not scaled by this marker's scale. At
// elevation 90 the tilt is zero and +z is kept.
QMatrix4x4 sensorMarkerMatrix(const QMatrix4x4& base, const QVector3D& position, float azimuth,
                              float elevation, float scale) {
  QMatrix4x4 model = base;
  model.translate(position);
  model.rotate(azimuth, 0, 0, 1);
  model.rotate(elevation - 90.0f, 0, 1, 0);
  model.scale(scale);
  return model;
}

QVector3D liftedSensorPosition(double x, double y, double z, float scale, float radius) {
  // The product is formed in float, the division in double, and the factor is rounded back to
  // float. Scale 1 and radius 0.184 give a factor of 2.
  const float f = float(double(scale * radius) / 0.092);
  return QVector3D(float(x) * f, float(y) * f, float(z) * f);
}

int sensorLoopLimit(int count, std::initializer_list<long long> lengths) {
  // A negative count becomes 0. Count 64 with lengths 60, -1 and 70 gives 60; a length of 0 gives
  // no visits at all. The result never exceeds the count, so it fits an int.
  long long limit = std::max(count, 0);
  for (long long length : lengths)
    if (length >= 0)
      limit = std::min(limit, length);
  return int(limit);
}

bool rayIntersectsOrientedBox(const QVector3D& origin, const QVector3D& direction,
                              const QVector3D& boxMin, const QVector3D& boxMax,
                              const QMatrix4x4& model, float& distance) {
  // The interval of the ray still inside every slab tested so far. Starting at 0 drops boxes
  // wholly behind the origin, and tMax limits the reach.
  float tMin = 0.0f;
  float tMax = 100000.0f;
  const QVector3D delta = model.column(3).toVector3D() - origin;
  for (int axis = 0; axis < 3; ++axis) {
    const QVector3D a = model.column(axis).toVector3D();
    const float e = QVector3D::dotProduct(a, delta);
    const float f = QVector3D::dotProduct(a, direction);
    const float lo = boxMin[axis], hi = boxMax[axis];
    if (std::abs(f) > 0.001f) {
      float t1 = (e + lo) / f;
      float t2 = (e + hi) / f;
      // A ray running against the axis meets the far plane first in t, so the pair is put in order
      // before it narrows the interval.
      if (t1 > t2)
        std::swap(t1, t2);
      tMax = std::min(t2, tMax);
      tMin = std::max(t1, tMin);
      if (tMin > tMax)
        return false;
    } else if (lo - e > 0.0f || hi - e < 0.0f) {
      return false;
    }
  }
  // Written only on a hit; after a false return the caller's value is unchanged.
  distance = tMin;
  return true;
}

void pickRay(const QMatrix4x4& projection, const QMatrix4x4& view, double x, double y, int width,
             int height, QVector3D& origin, QVector3D& direction) {
  // Adding 0.5 aims at the pixel's centre, and the lower bound of 1 avoids dividing by zero. At
  // width 200, x = 0 gives -0.995.
  const float ndcX = float(2.0 * (x + 0.5) / std::max(width, 1) - 1.0);
  // Widget y grows downwards and NDC y upwards, hence the reversed sign: at height 100, y = 0
  // gives 0.99.
  const float ndcY = float(1.0 - 2.0 * (y + 0.5) / std::max(height, 1));
  const QMatrix4x4 inverse = (projection * view).inverted();
  const auto unproject = [&](float depth) {
    QVector4D p = inverse * QVector4D(ndcX, ndcY, depth, 1.0f);
    if (p.w() != 0.0f)
      p /= p.w();
    return p.toVector3D();
  };
  // The ray starts at the pixel's point at NDC depth 0 and heads for depth 1, so hit distances are
  // measured from there.
  origin = unproject(0.0f);
  direction = (unproject(1.0f) - origin).normalized();
}

// The colour includes its alpha, so texts that differ only in opacity get separate keys. Opaque
// red ends the key with ffff0000.
QString textTextureKey(const QString& text, const QFont& font, const QColor& color) {
  return text + QLatin1Char('|') + font.toString() + QLatin1Char('|') +
         QString::number(color.rgba(), 16);
}

void bakeMarkers(const MarkerMesh& mesh, const std::vector<float>& placements,
                 std::vector<float>& vertices, std::vector<uint32_t>& indices) {
  // An incomplete placement at the end is ignored: 40 floats make 2 markers.
  const size_t markers = placements.size() / markerPlacementFloats;
  const size_t meshVertices = size_t(mesh.vertexCount());
  // Both outputs get their exact final size here, which replaces what they held and lets the loops
  // write through plain pointers.
  vertices.resize(markers * meshVertices * bakedMarkerStride);
  indices.resize(markers * mesh.indices.size());
  float* out = vertices.data();
  uint32_t* index = indices.data();
  for (size_t m = 0; m < markers; ++m) {
    const float* placement = placements.data() + m * markerPlacementFloats;
    QMatrix4x4 model;
    // Writing through data() also makes Qt treat the matrix as a general one; otherwise
    // normalMatrix() could take a shortcut meant for the identity.
    std::copy_n(placement, 16, model.data());
    const QMatrix3x3 normal = model.normalMatrix();
    const float* t = model.constData();
    for (size_t v = 0; v < meshVertices; ++v) {
      const float* in = mesh.vertices.data() + v * 6;
      for (int r = 0; r < 3; ++r)
        out[r] = t[r] * in[0] + t[4 + r] * in[1] + t[8 + r] * in[2] + t[12 + r];
      // The normals are not brought back to unit length: a placement scaled by 2 gives normals of
      // length 0.5.
      for (int r = 0; r < 3; ++r)
        out[3 + r] = normal(r, 0) * in[3] + normal(r, 1) * in[4] + normal(r, 2) * in[5];
      out[6] = placement[16];
      out[7] = placement[17];
      out[8] = placement[18];
      out[9] = 1.0f;
      out += bakedMarkerStride;
    }
    // Shifts the mesh's indices to this copy's vertices. With the 33-vertex electrode the third
    // copy starts at 66.
    const uint32_t base = uint32_t(m * meshVertices);
    for (uint32_t i : mesh.indices)
      *index++ = base + i;
  }
}

int packShelves(const std::vector<QSize>& sizes, int width, int gap, std::vector<QRect>& places) {
  places.clear();
  places.reserve(sizes.size());
  int x = gap, y = gap, shelf = 0;
  for (const QSize& size : sizes) {
    // Returns at once, leaving the places of the earlier images in the list. Passing this test
    // also means an image fits on an empty shelf, so a new shelf is begun only after the last one
    // holds something.
    if (size.width() + 2 * gap > width)
      return -1;
    // With width 100 and gap 2, sizes 60x10, 30x20 and 40x8 go to (2, 2), (64, 2) and, on a new
    // shelf, (2, 24). The height used is 24 + 8 + 2 = 34.
    if (x + size.width() + gap > width) {
      y += shelf + gap;
      x = gap;
      shelf = 0;
    }
    places.emplace_back(QPoint(x, y), size);
    x += size.width() + gap;
    shelf = std::max(shelf, size.height());
  }
  return sizes.empty() ? 0 : y + shelf + gap;
}

} // namespace QVorna3dHelpers
