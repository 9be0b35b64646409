#pragma once
// The small meshes that mark sensors on the head, where they are placed, and the geometry of
// picking one with the mouse. Pure functions: no GL, no widgets.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QMatrix4x4>
#include <QtGui/QVector3D>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace QVorna3dHelpers {

// An indexed mesh of interleaved vertices: position x, y, z then unit normal x, y, z.
struct MarkerMesh {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  int vertexCount() const { return int(vertices.size() / 6); }
};

// The EEG electrode: a low octagonal button, +z its outward axis (33 vertices, 120 indices).
MarkerMesh electrodeMarkerMesh();
// The MEG sensor: a flat octagonal slab whose height scales with `sensorHeight` (82, 384).
MarkerMesh megMarkerMesh(float sensorHeight);

// The standard fiducial marker: a regular octahedron of radius 0.00695 whose six vertices each
// carry one face normal of the octahedron (6 vertices, 24 indices).
MarkerMesh fiducialMarkerMesh();
// The subject's fiducial marker: the same octahedron flat-shaded, one normal per face on all
// three corners (24 vertices, 24 indices).
MarkerMesh subjectFiducialMarkerMesh();

// The marker transform: translate to the position, turn +z onto the outward direction given by
// azimuth and elevation (degrees), scale uniformly.
QMatrix4x4 sensorMarkerMatrix(const QMatrix4x4& base, const QVector3D& position, float azimuth,
                              float elevation, float scale);

// Where a marker or label goes on the 3-D head: the display position (on the 0.092 m sphere)
// times scale x radius / 0.092, in the precisions the drawing uses.
QVector3D liftedSensorPosition(double x, double y, double z, float scale, float radius);

// How many sensors a loop may visit: the shortest of the sensor count and the lengths of the
// tables it indexes (a negative length means the table is not used).
int sensorLoopLimit(int count, std::initializer_list<long long> lengths);

// The box of a marker in its own frame that a click must hit.
inline constexpr float markerPickHalfWidth = 0.0025f;
inline constexpr float markerPickHalfHeight = 0.0005f;

// Slab test of a ray (origin, unit direction, world frame) against a box given in the frame of
// `model`; writes the entry distance (0 when the ray starts inside).
bool rayIntersectsOrientedBox(const QVector3D& origin, const QVector3D& direction,
                              const QVector3D& boxMin, const QVector3D& boxMax,
                              const QMatrix4x4& model, float& distance);

// The ray under a widget pixel (x, y) of a w x h widget through the inverse of projection x view.
void pickRay(const QMatrix4x4& projection, const QMatrix4x4& view, double x, double y, int width,
             int height, QVector3D& origin, QVector3D& direction);

// A marker's placement: its transform (16 floats, column-major) and colour (3).
inline constexpr int markerPlacementFloats = 19;
// Floats per baked marker vertex: world position, world normal, colour with alpha 1.
inline constexpr int bakedMarkerStride = 10;

// Copies of the mesh in world space, one per placement: positions through the transform,
// normals through its normal matrix, the placement's colour on every vertex; the indices of each
// copy after those of the one before.
void bakeMarkers(const MarkerMesh& mesh, const std::vector<float>& placements,
                 std::vector<float>& vertices, std::vector<uint32_t>& indices);

// Shelf packing of image sizes into a texture `width` wide with `gap` pixels around images:
// their places (in order) and the height used; -1 when an image is wider than the texture.
int packShelves(const std::vector<QSize>& sizes, int width, int gap, std::vector<QRect>& places);

// The text texture cache key: text, font and colour (ARGB in lower-case hex).
QString textTextureKey(const QString& text, const QFont& font, const QColor& color);

} // namespace QVorna3dHelpers
