#pragma once
// The contour lines with what it takes to draw fewer segments for the same picture: the lines lie
// on the skin, so on a closed head a segment whose face is turned well away from the eye cannot
// be seen; and the smoothed lines are made of segments about a pixel long, which can be drawn as
// longer chords where the points left out lie well within a pixel of them. Each segment drawn
// costs the rasteriser time. No OpenGL.

#include "viewer3d/mapcolouring.h"

#include <array>
#include <cstddef>
#include <vector>

namespace QVorna3dHelpers {

// Past the tangent plane, the tilt away from the eye beyond which a segment counts as hidden:
// sin 20 degrees, far more than a line lifted by 0.2 % off a head-sized curve can peek round.
inline constexpr double kContourHiddenSine = 0.342;

struct ContourGeometry {
  std::vector<float> vertices;       // as contourVertices gives them
  std::vector<float> segmentNormals; // per vertex pair, its face's normal by the winding
  bool closedOutward = false;        // the faces close the surface, wound anticlockwise outside
};

ContourGeometry contourGeometry(const std::vector<Float3>& positions,
                                const std::vector<Face>& faces, const std::vector<float>& values,
                                int valueRows, const std::vector<float>& weights,
                                const std::vector<float>& levels, float planarProjection);

// The segments of `g` an eye at `eye` (model coordinates) may see, copied into `out` in their
// order; every segment when the surface is not closed and outward wound. Returns the vertices
// kept.
size_t copyVisibleContourSegments(const ContourGeometry& g, const Float3& eye,
                                  std::vector<float>& out);

// How model positions land on the screen: clip = mvp * (x, y, z, 1), then the viewport.
struct ContourScreen {
  std::array<float, 16> mvp{}; // column-major
  float width = 0.0f, height = 0.0f;
};
// Chords of at most this many pixels, whose left-out points lie within the tolerance of them.
inline constexpr double kContourChordPixels = 4.0;
inline constexpr double kContourChordTolerancePixels = 0.1;

// Runs of joined segments (each starting at the vertex the last one ended at, with the same
// colour) of `in` drawn as chords, into `out`; returns the vertices written.
size_t mergeShortContourSegments(const std::vector<float>& in, const ContourScreen& screen,
                                 std::vector<float>& out);

} // namespace QVorna3dHelpers
