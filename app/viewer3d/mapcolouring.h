#pragma once
// The per-vertex side of the scalp maps on the head, as plain functions of arrays and settings:
// how much of each vertex's map colour shows in each colour mode (value, cut-plane and sensor
// cover alphas), the attribute block the head draw takes (map value and weight per vertex) and
// the contour lines at the band boundaries. No widgets and no OpenGL.

#include "viewer3d/headmodel.h"

#include <armadillo>

#include <array>
#include <cstdint>
#include <vector>

namespace QVorna3dHelpers {

using Face = std::array<int16_t, 3>;

struct ColourSettings {
  int colorMode = 0; // 0 N colours, 1 by amplitude, 2 P, 3 T, 4 F
  int renderType = 0;
  int nColors = 20;
  int nColorsSmooth = 250;
  float colorByAmp = 0.5f;
  float coverRange = 0.0f; // PColorCoverRange
  double edge = 0.05;      // fade band of the statistics modes
  double pUpperMax = 1.0, pUpperMin = 0.95, pLowerMin = -0.95, pLowerMax = -1.0;
  double tUpperMax = 10.0, tUpperMin = 1.725, tLowerMin = -1.725, tLowerMax = -10.0;
  double fUpper = 10.0, fLower = 1.725;
  float cutRealBot = -0.07f;
  int cutRealBotXRot = -20;
  float coverEdgeWidth = 0.01f;
  bool coverBySensorDistance = false;
  float ampLow = 0.0f; // the navigator's amplitude limits
  float ampHigh = 0.0f;
};

// The map column of a 1-based interval: 0 below 1, else min(interval, count) - 1; -1 when that
// is below 0.
int mapColumn(int interval, int intervalCount);

// Cut-plane alpha of a model position: 1 above the tilted plane, a ramp in its edge band, 0 below.
double cutPlaneAlpha(const Float3& position, float cut, int xRotation, float edgeWidth);

// Value x cut x sensor alpha within 0..1; not finite or negative gives 0.
float combinedAlpha(double value, double cut, double sensor);

struct AlphaOutcome {
  bool cleared = false;   // the mode's settings hide the whole map
  int ampColorCount = -1; // by-amplitude bands (-1: other mode)
};
// Fills value and cut alphas (16002 each) for one map column, walking the faces in order.
// coverClass may be empty (nothing covered).
AlphaOutcome computeHeadAlphas(const arma::mat& map, int column, const ColourSettings& s,
                               const std::vector<Float3>& modelVertices,
                               const std::vector<Face>& faces, const std::vector<int>& coverClass,
                               std::vector<double>& valueAlpha, std::vector<double>& cutAlpha);

// 16002 records of (value, weight, 0, 0); map null or column below 0 give value 0.
std::vector<float> headColourBlock(const arma::mat* map, int column,
                                   const std::vector<double>& valueAlpha,
                                   const std::vector<double>& cutAlpha,
                                   const std::vector<double>& sensorAlpha);

// The band boundaries of the amplitude modes (none in the statistics modes).
std::vector<float> contourLevels(const ColourSettings& s);

struct ContourPolyline {
  std::vector<int> points;
  bool closed = false;
};
// Chains segments (pairs of point indices) into polylines: open ends first, then the rings.
std::vector<ContourPolyline> chainSegments(int pointCount,
                                           const std::vector<std::array<int, 2>>& segments);
// Corner cutting: each round turns every segment into its quarter points; an open line keeps
// its two ends.
std::vector<Float3> cutCorners(const std::vector<Float3>& points, bool closed, int rounds);

// Line vertices (x, y, z, r, g, b, a per vertex, pairs form segments) of the iso-lines of
// `values` (one per vertex) at `levels` on the mesh; weights are the vertices' cover weights.
std::vector<float> contourVertices(const std::vector<Float3>& positions,
                                   const std::vector<Face>& faces, const std::vector<float>& values,
                                   int valueRows, const std::vector<float>& weights,
                                   const std::vector<float>& levels, float planarProjection);

} // namespace QVorna3dHelpers
