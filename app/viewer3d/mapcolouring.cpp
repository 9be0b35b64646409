// Head value, cut and cover alphas, the head attribute block and the contour lines.
#include "viewer3d/mapcolouring.h"

#include "viewer3d/contourvisibility.h"

#include "core/workerpool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace QVorna3dHelpers {

namespace {

// Turns one column of a map into what the head shows: a value and an alpha per vertex, and contour
// lines lying just off the skin. The alphas come first and are multiplied into the attribute
// block. Separately, the levels between the colour bands are cut through the faces, chained into
// polylines, smoothed and written as vertex pairs of seven floats. Those pairs can then be culled
// by the eye's position and thinned on screen, both of which rely on the same 14 floats per
// segment. The edge look-up of the last mesh is kept per thread, and larger contour jobs are
// shared between threads with the results joined in serial order.
constexpr int kVertices = kHeadVertices;

// The thresholds of a statistics mode from highest to lowest. The fade runs at upper and lower;
// top and bottom only serve the check that the scale has any extent.
struct Scale {
  double top, upper, lower, bottom;
};

Scale statisticsScale(const ColourSettings& s) {
  switch (s.colorMode) {
  case 2:
    return {s.pUpperMax, s.pUpperMin, s.pLowerMin, s.pLowerMax};
  case 3:
    return {s.tUpperMax, s.tUpperMin, s.tLowerMin, s.tLowerMax};
  default:
    // The scale mirrors the two limits around zero, so limits 10 and 2 give 10, 2, -2, -10. In
    // mode 4 computeHeadAlphas still never shows the negative side.
    return {s.fUpper, s.fLower, -s.fLower, -s.fUpper};
  }
}

// Runs work(0) .. work(count - 1), each but the first on a thread of its own where one can be
// started (the others here, after it).
template <typename Work> void runShares(size_t count, const Work& work) {
  std::vector<std::thread> pool;
  // Reserving up front means the vector cannot have to grow, and so fail, while threads are
  // already running; destroying an unjoined thread would end the program.
  pool.reserve(count);
  // Counts the shares that have an owner. If starting a thread fails, it stays at that share, and
  // the loop after work(0) runs this one and the rest here. The work must not throw, neither on a
  // thread nor here before the joins, so callers store their exceptions per share.
  size_t started = 1;
  try {
    for (; started < count; ++started)
      pool.emplace_back([&work, started] { work(started); });
  } catch (const std::system_error&) {
  }
  work(0);
  for (size_t k = started; k < count; ++k)
    work(k);
  for (std::thread& thread : pool)
    thread.join();
}

bool validVertex(int v, int rows) { return v >= 0 && v < kVertices && v < rows; }

using V3 = std::array<double, 3>;
V3 sub(const Float3& a, const Float3& b) {
  return {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

// Converts a 1-based interval to a 0-based column, held to the last one: interval 7 of 5 gives 4.
// Intervals below 1 give 0 and an empty map gives -1 for interval 1 and up, so callers must still
// check the column against the map.
int mapColumn(int interval, int intervalCount) {
  if (interval < 1)
    return 0;
  const int c = std::min(interval, intervalCount) - 1;
  return c >= 0 ? c : -1;
}

// Measures the height of a point over a plane tilted about the x axis and fades linearly over
// edgeWidth below the cut. The tilt is a slope of xRotation / 45, not a tangent. With cut 0 and
// width 0.01, a height of -0.0025 gives 0.75.
double cutPlaneAlpha(const Float3& p, float cut, int xRotation, float edgeWidth) {
  const double h = double(p[2]) - (double(xRotation) / 45.0) * double(p[1]);
  const double c = cut;
  const double w = edgeWidth;
  if (h > c)
    return 1.0;
  // This branch is reached only with a positive width, because h is at most c here; a zero width
  // therefore gives a hard edge and no division by zero.
  if (h > c - w)
    return (h - (c - w)) / w;
  return 0.0;
}

// Multiplies the three alphas into the range 0 to 1. A product that is negative, infinite or not a
// number counts as hidden.
float combinedAlpha(double value, double cut, double sensor) {
  const double product = value * cut * sensor;
  if (!std::isfinite(product) || product < 0.0)
    return 0.0f;
  return float(std::min(product, 1.0));
}

// Visits vertices through the faces, so a shared vertex is computed several times with the same
// result. A vertex that no face uses keeps what the caller's vectors held before, since resizing
// only zeroes added entries. Face indices past the vertex limit are skipped.
AlphaOutcome computeHeadAlphas(const arma::mat& map, int column, const ColourSettings& s,
                               const std::vector<Float3>& modelVertices,
                               const std::vector<Face>& faces, const std::vector<int>& coverClass,
                               std::vector<double>& valueAlpha, std::vector<double>& cutAlpha) {
  AlphaOutcome out;
  valueAlpha.resize(kVertices, 0.0);
  cutAlpha.resize(kVertices, 0.0);
  // Leaving through here makes the whole head transparent and reports it, so that no alphas of an
  // earlier setting survive.
  const auto clear = [&] {
    std::fill(valueAlpha.begin(), valueAlpha.end(), 0.0);
    std::fill(cutAlpha.begin(), cutAlpha.end(), 0.0);
    out.cleared = true;
    return out;
  };
  const int mode = s.colorMode;
  const bool amplitude = mode == 0 || mode == 1;
  double a = 0.0, b = 0.0, upper = 0.0, lower = 0.0, e = s.edge;
  if (mode == 0) {
    const int n = s.renderType == 1 ? s.nColorsSmooth : s.nColors;
    if (n < 1)
      return clear();
  } else if (mode == 1) {
    // The lower bounds of 1e-12 keep the division defined. A range 0 to 1 with step 0.25 gives 4
    // colours, an empty range gives 1, and a zero step gives 1e12, which is clamped to 1e9 so that
    // it fits an int.
    const double step = std::max(double(s.colorByAmp), 1e-12);
    const double count = std::floor(std::max(double(s.ampHigh) - double(s.ampLow), 1e-12) / step);
    out.ampColorCount = std::isfinite(count) ? int(std::clamp(count, 1.0, 1e9)) : 1;
  } else {
    const Scale sc = statisticsScale(s);
    const double crd = double(s.coverRange) * 1000.0;
    // Only a cover range below 1 leaves anything to colour. The negated comparison also refuses a
    // value that is not a number.
    if (!(crd < 1000.0))
      return clear();
    // The fade lies on the inner side of each threshold: with upper 0.95 and edge 0.01 it starts
    // at 0.94, and 0.945 gets alpha 0.5. The lower side mirrors this.
    a = sc.upper - e;
    b = sc.lower + e;
    upper = sc.upper;
    lower = sc.lower;
    // The length of both coloured bars including their edges. For 5, 2, -2, -5 and edge 0.01 it is
    // 3.01 + 3.01 = 6.02. Nothing can be mapped onto a scale without a positive length.
    const double total = (sc.top - a) + (b - sc.bottom);
    if (!(total > 0.0))
      return clear();
  }
  const int rows = int(map.n_rows);
  const int cols = int(map.n_cols);
  const bool hasCover = s.coverBySensorDistance;
  for (const Face& face : faces)
    for (int16_t raw : face) {
      // Indices are stored in signed 16 bits but meant as unsigned, so -1 reads as 65535. The
      // result is never negative, and only the upper limit needs a test.
      const int i = int(uint16_t(raw));
      if (i >= kVertices)
        continue;
      // Class 0 is hidden by its cut alpha in every mode; the value alpha of 1 in the amplitude
      // modes does not make it visible. Vertices past the end of the class list count as not
      // covered.
      if (hasCover && size_t(i) < coverClass.size() && coverClass[size_t(i)] == 0) {
        cutAlpha[size_t(i)] = 0.0;
        valueAlpha[size_t(i)] = amplitude ? 1.0 : 0.0;
        continue;
      }
      // A vertex without a row or column in the map is treated like a measured zero: opaque in the
      // amplitude modes, judged by the thresholds in the others.
      float v = 0.0f;
      if (i < rows && column >= 0 && column < cols)
        v = float(map(size_t(i), size_t(column)));
      if (!std::isfinite(v)) {
        valueAlpha[size_t(i)] = 0.0;
        cutAlpha[size_t(i)] = 0.0;
        continue;
      }
      double va = 1.0;
      if (!amplitude) {
        const double vd = v;
        int side = 0; // 1 upper, -1 lower, 0 hidden
        // The upper side is tested first and wins if the two sides overlap.
        if (vd > a)
          side = 1;
        else if (mode != 4 && vd < b)
          side = -1;
        if (side == 0) {
          valueAlpha[size_t(i)] = 0.0;
          cutAlpha[size_t(i)] = 0.0;
          continue;
        }
        // Past the threshold the value is opaque, and between fade start and threshold it ramps.
        // The ramp is reached only if the two differ, which means e is positive, so an edge of 0
        // never divides.
        if (vd > upper || (mode != 4 && vd < lower))
          va = 1.0;
        else
          va = side > 0 ? (vd - a) / e : (b - vd) / e;
      }
      // Vertices the model does not have are cut as if they lay at the origin.
      const Float3& p =
          size_t(i) < modelVertices.size() ? modelVertices[size_t(i)] : Float3{0.0f, 0.0f, 0.0f};
      const double ca = cutPlaneAlpha(p, s.cutRealBot, s.cutRealBotXRot, s.coverEdgeWidth);
      if (ca <= 0.0 && !amplitude)
        va = 0.0;
      valueAlpha[size_t(i)] = va;
      cutAlpha[size_t(i)] = ca;
    }
  return out;
}

// Lays out four floats per vertex: the value, the product of the three alphas, and two that stay
// zero. A null map gives a block of zeros. Missing value or cut alphas hide a vertex, while a
// missing sensor alpha counts as 1, so an empty sensor list has no effect.
std::vector<float> headColourBlock(const arma::mat* map, int column,
                                   const std::vector<double>& valueAlpha,
                                   const std::vector<double>& cutAlpha,
                                   const std::vector<double>& sensorAlpha) {
  std::vector<float> block(size_t(kVertices) * 4, 0.0f);
  if (!map)
    return block;
  const int rows = int(map->n_rows);
  const int cols = int(map->n_cols);
  const bool columnOk = column >= 0 && column < cols;
  for (int i = 0; i < kVertices; ++i) {
    const size_t k = size_t(i);
    if (columnOk && i < rows)
      block[k * 4] = float((*map)(k, size_t(column)));
    const double va = k < valueAlpha.size() ? valueAlpha[k] : 0.0;
    const double ca = k < cutAlpha.size() ? cutAlpha[k] : 0.0;
    const double sa = k < sensorAlpha.size() ? sensorAlpha[k] : 1.0;
    block[k * 4 + 1] = float(va * ca * sa);
  }
  return block;
}

// Returns the values where neighbouring colour bands meet, without the two ends of the range. The
// statistics modes have no contour lines and get an empty list.
std::vector<float> contourLevels(const ColourSettings& s) {
  std::vector<float> levels;
  if (s.colorMode != 0 && s.colorMode != 1)
    return levels;
  // A single limit that is not finite is replaced by 0; if neither is finite, or the range is
  // empty or reversed, there are no levels.
  float lo = std::isfinite(s.ampLow) ? s.ampLow : 0.0f;
  float hi = std::isfinite(s.ampHigh) ? s.ampHigh : 0.0f;
  if ((!std::isfinite(s.ampLow) && !std::isfinite(s.ampHigh)) || !(hi > lo))
    return levels;
  if (s.colorMode == 0) {
    const int n = s.renderType == 1 ? s.nColorsSmooth : s.nColors;
    if (n <= 1)
      return levels;
    const float step = (hi - lo) / float(n);
    if (!(step > 0.0f) || !std::isfinite(step))
      return levels;
    // Multiplying instead of adding up keeps rounding errors from growing. Four bands over 0 to 1
    // give 0.25, 0.5 and 0.75.
    for (int k = 1; k < n; ++k)
      levels.push_back(lo + float(k) * step);
    return levels;
  }
  const float step = s.colorByAmp;
  if (!(step > 0.0f) || !std::isfinite(step))
    return levels;
  // Only whole steps count: 0 to 1 with step 0.3 gives 3 bands and levels at about 0.3 and 0.6.
  // Fewer than two whole bands have no border between them.
  const float nf = std::floor((hi - lo) / step);
  if (!(nf >= 2.0f))
    return levels;
  // The cap is applied before the conversion, because a tiny step can give a ratio too large for
  // an int.
  const int n = int(std::min(nf, 100000.0f));
  for (int k = 1; k < n; ++k)
    levels.push_back(lo + float(k) * step);
  return levels;
}

namespace {

// Every face's edges (A,B), (B,C), (C,A) as indices into the mesh's distinct edges, so that the
// crossing point of an edge is found by an array look-up. Built once per mesh and kept while the
// faces stay the same (the head's faces change only with a new model).
struct EdgeTable {
  // The faces the table was built from, kept to recognise the same mesh by its contents.
  std::vector<Face> faces;
  // Entry [t][k] is the edge from corner k of face t to the next corner.
  std::vector<std::array<int, 3>> faceEdges;
  int edgeCount = 0;
  // Every edge lies on exactly two faces that run along it in opposite directions: the faces
  // close a consistently wound surface.
  bool closed = false;
};

// The returned reference points into storage of the calling thread and is overwritten by its next
// call with other faces. Worker threads must read through a reference taken by their caller;
// calling this themselves would build a table per thread.
const EdgeTable& edgeTableOf(const std::vector<Face>& faces) {
  static thread_local EdgeTable table;
  if (table.faceEdges.size() == faces.size() && table.faces.size() == faces.size() &&
      (faces.empty() ||
       std::memcmp(table.faces.data(), faces.data(), faces.size() * sizeof(Face)) == 0))
    return table;
  table.faces = faces;
  table.faceEdges.assign(faces.size(), {});
  // (edge key, slot) pairs sorted by key: equal keys, one edge.
  std::vector<uint64_t> keyed(faces.size() * 3);
  for (size_t t = 0; t < faces.size(); ++t)
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t a = uint16_t(faces[t][k]), b = uint16_t(faces[t][(k + 1) % 3]);
      // Putting the smaller index first gives both directions of an edge one key: 5 to 3 and 3 to
      // 5 both give 3 * 65536 + 5 = 196613.
      const uint64_t key = (uint64_t(std::min(a, b)) << 16) | std::max(a, b);
      // The key sits in the upper 32 bits and the slot in the lower, so sorting groups equal edges
      // and still tells which face corner each entry came from.
      keyed[t * 3 + k] = (key << 32) | uint64_t(t * 3 + k);
    }
  std::sort(keyed.begin(), keyed.end());
  int id = -1;
  // Wider than any 32-bit key, so the first entry always opens a new edge.
  uint64_t previous = ~uint64_t(0);
  table.closed = !faces.empty();
  int uses = 0, forward = 0;
  // An edge closes if it is used twice, once from its smaller to its larger index and once back.
  // Before the first edge there is nothing to judge.
  const auto groupCloses = [&] { return id < 0 || (uses == 2 && forward == 1); };
  for (const uint64_t entry : keyed) {
    const uint32_t slot = uint32_t(entry);
    if (entry >> 32 != previous) {
      table.closed = table.closed && groupCloses();
      ++id;
      previous = entry >> 32;
      uses = forward = 0;
    }
    ++uses;
    const Face& f = faces[slot / 3];
    forward += uint16_t(f[slot % 3]) < uint16_t(f[(slot % 3 + 1) % 3]) ? 1 : 0;
    table.faceEdges[slot / 3][slot % 3] = id;
  }
  // The loop judges an edge when the next one begins, so the last edge is judged here.
  table.closed = table.closed && groupCloses();
  table.edgeCount = id + 1;
  return table;
}

// Polylines back to back in flat arrays: line i is points[start[i] .. start[i + 1]).
struct Chains {
  std::vector<int> first, cursor, list; // each point's segments, in segment order
  // Marks the segments already placed in a line, so that each is used once.
  std::vector<char> visited;
  std::vector<int> forward, backward;
  // Point indices of the lines. A closed line that is a plain loop repeats its first point at the
  // end.
  std::vector<int> points, start;
  std::vector<char> closed;
};

// Joins segments that share a point index into lines, reusing the buffers of c between calls. Each
// end must lie in 0 to pointCount - 1, because the ends index the arrays unchecked.
void chainInto(int pointCount, const std::array<int, 2>* segments, size_t segmentCount, Chains& c) {
  const size_t n = size_t(std::max(pointCount, 0));
  // Counts shifted by one and then summed give each point its range in the list. Segments {0,1}
  // and {1,2} give 0, 1, 3, 4, so the segments of point 1 are entries 1 and 2.
  c.first.assign(n + 1, 0);
  for (size_t s = 0; s < segmentCount; ++s)
    for (const int end : segments[s])
      ++c.first[size_t(end) + 1];
  for (size_t p = 0; p < n; ++p)
    c.first[p + 1] += c.first[p];
  c.list.resize(size_t(c.first[n]));
  c.cursor.assign(c.first.begin(), c.first.end() - 1);
  for (size_t s = 0; s < segmentCount; ++s)
    for (const int end : segments[s])
      c.list[size_t(c.cursor[size_t(end)]++)] = int(s);
  c.visited.assign(segmentCount, 0);
  c.points.clear();
  c.start.assign(1, 0);
  c.closed.clear();
  const auto otherEnd = [&](int s, int p) {
    return segments[size_t(s)][0] == p ? segments[size_t(s)][1] : segments[size_t(s)][0];
  };
  // Finds the first unused segment at a point that does not lead straight back to where the walk
  // came from; without that test a duplicate segment would fold the line onto itself. Returns -1
  // where the line ends.
  const auto nextSegment = [&](int current, int previous) {
    const int begin = c.first[size_t(current)], end = c.first[size_t(current) + 1];
    const bool single = end - begin == 1;
    for (int i = begin; i < end; ++i) {
      const int s = c.list[size_t(i)];
      if (!c.visited[size_t(s)] && (single || otherEnd(s, current) != previous))
        return s;
    }
    return -1;
  };
  // Extends a segment from b until it ends or returns to a, then from a the other way. The
  // backward points are put in front in reverse order, which yields one continuous line wherever
  // in it the segment lay.
  const auto walk = [&](int s) {
    c.visited[size_t(s)] = 1;
    const int a = segments[size_t(s)][0];
    const int b = segments[size_t(s)][1];
    c.forward.assign({a, b});
    bool closed = false;
    int previous = a, current = b;
    for (;;) {
      const int next = nextSegment(current, previous);
      if (next < 0)
        break;
      c.visited[size_t(next)] = 1;
      const int end = otherEnd(next, current);
      c.forward.push_back(end);
      if (end == a) {
        closed = true;
        break;
      }
      previous = current;
      current = end;
    }
    c.backward.clear();
    previous = b;
    current = a;
    for (;;) {
      const int next = nextSegment(current, previous);
      if (next < 0)
        break;
      c.visited[size_t(next)] = 1;
      const int end = otherEnd(next, current);
      c.backward.push_back(end);
      previous = current;
      current = end;
    }
    c.points.insert(c.points.end(), c.backward.rbegin(), c.backward.rend());
    c.points.insert(c.points.end(), c.forward.begin(), c.forward.end());
    c.start.push_back(int(c.points.size()));
    c.closed.push_back(closed ? 1 : 0);
  };
  // Lines with a free end go first, each from that end, so an open line comes out in one piece.
  // What remains unvisited afterwards has no free end left to start at, as in loops.
  for (size_t p = 0; p < n; ++p)
    if (c.first[p + 1] - c.first[p] == 1 && !c.visited[size_t(c.list[size_t(c.first[p])])])
      walk(c.list[size_t(c.first[p])]);
  for (size_t s = 0; s < segmentCount; ++s)
    if (!c.visited[s])
      walk(int(s));
}

// Rounds of corner cutting on `current`, through `spare`.
void cutCornersInPlace(std::vector<Float3>& current, std::vector<Float3>& spare, bool closed,
                       int rounds) {
  const auto mix = [](const Float3& p, const Float3& q, float wp) {
    return Float3{wp * p[0] + (1 - wp) * q[0], wp * p[1] + (1 - wp) * q[1],
                  wp * p[2] + (1 - wp) * q[2]};
  };
  // Each round doubles the points: two per span of a closed line, and two per span plus the kept
  // ends of an open one. Open points at 0 and 4 become 0, 1, 3, 4. Lines of fewer than two points
  // stay as they are.
  for (int r = 0; r < rounds && current.size() >= 2; ++r) {
    const size_t m = current.size();
    spare.resize(2 * m);
    Float3* next = spare.data();
    if (closed) {
      for (size_t i = 0; i < m; ++i) {
        const Float3& p = current[i];
        const Float3& q = current[i + 1 < m ? i + 1 : 0];
        *next++ = mix(p, q, 0.75f);
        *next++ = mix(p, q, 0.25f);
      }
    } else {
      *next++ = current.front();
      for (size_t i = 0; i + 1 < m; ++i) {
        *next++ = mix(current[i], current[i + 1], 0.75f);
        *next++ = mix(current[i], current[i + 1], 0.25f);
      }
      *next++ = current.back();
    }
    // Swapping leaves the result in current and keeps both allocations for the next round.
    current.swap(spare);
  }
}

// What the snapping and the cover weight need of one triangle, worked out once per polyline
// point instead of once per smoothed point (eight of them share a triangle).
struct TriangleFrame {
  bool known = false; // the point has a triangle
  bool valid = false; // its three vertices lie within the map
  bool flat = true;   // degenerate: barycentric weights (1, 0, 0)
  bool snaps = false; // a usable gradient to pull along
  // One corner and the two edges leaving it span the triangle; g is the gradient of the map value
  // within its plane.
  Float3 pa{};
  V3 e1{}, e2{}, g{};
  // Dot products of the two edges, the determinant of that 2 x 2 system, and the squared length of
  // g.
  double a11 = 0, a12 = 0, a22 = 0, det = 0, gg = 0;
  // Map values at the three corners, followed by their cover weights.
  float fa = 0, fb = 0, fc = 0;
  float wa = 0, wb = 0, wc = 0;
};

// Solves for the weights of the three corners by least squares, so a point off the triangle's
// plane counts as its foot on the plane. With edges (1,0,0) and (0,1,0), the offset (0.25, 0.5, z)
// gives 0.25, 0.25, 0.5. Points outside the triangle get weights below 0 or above 1.
std::array<double, 3> barycentricIn(const TriangleFrame& f, const Float3& p) {
  if (f.flat)
    return {1.0, 0.0, 0.0};
  const V3 v = sub(p, f.pa);
  const double d1 = dot(v, f.e1), d2 = dot(v, f.e2);
  const double wb = (f.a22 * d1 - f.a12 * d2) / f.det;
  const double wc = (f.a11 * d2 - f.a12 * d1) / f.det;
  return {1.0 - wb - wc, wb, wc};
}

} // namespace

// Copies the flat lines into separate polylines. The start list has one entry more than there are
// lines, so reading i + 1 is valid for the last one too.
std::vector<ContourPolyline> chainSegments(int pointCount,
                                           const std::vector<std::array<int, 2>>& segments) {
  Chains c;
  chainInto(pointCount, segments.data(), segments.size(), c);
  std::vector<ContourPolyline> lines(c.closed.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].points.assign(c.points.begin() + c.start[i], c.points.begin() + c.start[i + 1]);
    lines[i].closed = c.closed[i] != 0;
  }
  return lines;
}

std::vector<Float3> cutCorners(const std::vector<Float3>& points, bool closed, int rounds) {
  std::vector<Float3> current = points, spare;
  cutCornersInPlace(current, spare, closed, rounds);
  return current;
}

namespace {

// The contour line vertices, and with `normals` the (unnormalised) normal of each segment's face
// by the faces' winding.
std::vector<float> buildContours(const std::vector<Float3>& positions,
                                 const std::vector<Face>& faces, const std::vector<float>& values,
                                 int valueRows, const std::vector<float>& weights,
                                 const std::vector<float>& levels, float planarProjection,
                                 std::vector<float>* normals) {
  std::vector<float> out;
  out.reserve(120000 * 7);
  // The smallest of the three sizes, so that an index accepted by validFace can be read from both
  // values and positions. Weights may be shorter; missing ones count as 0.
  const int rows = std::min({valueRows, int(values.size()), int(positions.size())});
  const float lift = planarProjection > 0.7f ? 0.001f : 0.0f;
  const auto weightOf = [&](int v) {
    return size_t(v) < weights.size() ? weights[size_t(v)] : 0.f;
  };
  const auto validFace = [&](const Face& f, int* idx) {
    for (int k = 0; k < 3; ++k) {
      idx[k] = int(uint16_t(f[size_t(k)]));
      if (!validVertex(idx[k], rows))
        return false;
    }
    return true;
  };
  if (levels.empty() || faces.empty())
    return out;

  // One pass over the faces for all levels: each usable face goes to the list of every level
  // within the span of its values (widened by the on-level tolerance), so a level visits only
  // the faces it can cross, still in face order. A level that is not a number crosses nothing.
  std::vector<int> order;
  order.reserve(levels.size());
  for (size_t l = 0; l < levels.size(); ++l)
    if (!std::isnan(levels[l]))
      order.push_back(int(l));
  // Sorts indices rather than levels, since the output has to keep the caller's level order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return levels[size_t(a)] < levels[size_t(b)]; });
  std::vector<double> sorted(order.size());
  for (size_t j = 0; j < order.size(); ++j)
    sorted[j] = levels[size_t(order[j])];
  // The range of sorted levels each face can cross; skipped faces keep an empty one. With levels
  // 0.25, 0.5, 0.75 and corner values from 0.3 to 0.6, the range is [1, 2), just the level 0.5.
  std::vector<int> spanBegin(faces.size(), 0), spanEnd(faces.size(), 0);
  std::vector<int> levelFirst(levels.size() + 1, 0);
  for (size_t t = 0; t < faces.size(); ++t) {
    int idx[3];
    if (!validFace(faces[t], idx))
      continue;
    // A line over three corners of almost no weight would be practically invisible, so the face is
    // left out.
    if (weightOf(idx[0]) < 0.001f && weightOf(idx[1]) < 0.001f && weightOf(idx[2]) < 0.001f)
      continue;
    // Corners that are not numbers are left out of the span; a face with none usable is skipped.
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    bool any = false;
    for (const int v : idx) {
      const float x = values[size_t(v)];
      if (std::isnan(x))
        continue;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
      any = true;
    }
    if (!any)
      continue;
    // |value - level| below 1e-7 in single precision means a distance below 2e-7 here.
    spanBegin[t] =
        int(std::lower_bound(sorted.begin(), sorted.end(), double(lo) - 2e-7) - sorted.begin());
    spanEnd[t] =
        int(std::upper_bound(sorted.begin(), sorted.end(), double(hi) + 2e-7) - sorted.begin());
    for (int j = spanBegin[t]; j < spanEnd[t]; ++j)
      ++levelFirst[size_t(order[size_t(j)]) + 1];
  }
  for (size_t l = 0; l < levels.size(); ++l)
    levelFirst[l + 1] += levelFirst[l];
  std::vector<int> levelFaces(size_t(levelFirst.back()));
  {
    std::vector<int> cursor(levelFirst.begin(), levelFirst.end() - 1);
    for (size_t t = 0; t < faces.size(); ++t)
      for (int j = spanBegin[t]; j < spanEnd[t]; ++j)
        levelFaces[size_t(cursor[size_t(order[size_t(j)])]++)] = int(t);
  }

  // Fetched before any thread starts, so that all levels read the caller's table and its edge
  // numbers fit every workspace.
  const EdgeTable& edges = edgeTableOf(faces);
  // What one level works in; each thread has its own.
  struct Workspace {
    // The cut point already made on each edge, or -1. It must be all -1 again when a level is
    // finished.
    std::vector<int> edgePoint;
    std::vector<Float3> points;
    std::vector<int> pointTriangle, pointEdge;
    std::vector<std::array<int, 2>> segments;
    Chains chains;
    std::vector<Float3> smooth, spare;
    std::vector<TriangleFrame> frames;
    std::vector<float> smoothWeight, vertices;
    explicit Workspace(int edgeCount) : edgePoint(size_t(edgeCount), -1) {
      points.reserve(64000);
      pointTriangle.reserve(64000);
      pointEdge.reserve(64000);
      segments.reserve(32000);
    }
  };
  // Handles one level from cutting to finished vertices and appends to dest. It writes only to its
  // workspace and to the lists passed in, which is what lets levels run at the same time.
  const auto runLevel = [&](size_t l, Workspace& ws, std::vector<float>& dest,
                            std::vector<float>* destNormals) {
    std::vector<int>& edgePoint = ws.edgePoint;
    std::vector<Float3>& points = ws.points;
    std::vector<int>& pointTriangle = ws.pointTriangle;
    std::vector<int>& pointEdge = ws.pointEdge;
    std::vector<std::array<int, 2>>& segments = ws.segments;
    Chains& chains = ws.chains;
    std::vector<Float3>& smooth = ws.smooth;
    std::vector<Float3>& spare = ws.spare;
    std::vector<TriangleFrame>& frames = ws.frames;
    std::vector<float>& smoothWeight = ws.smoothWeight;
    std::vector<float>& vertices = ws.vertices;
    const float level = levels[l];
    points.clear();
    pointTriangle.clear();
    pointEdge.clear();
    segments.clear();
    // An edge with just one end on the level is crossed and an edge lying on it is not. Corner
    // values 0.5, 0.5, 0.8 at level 0.5 therefore cross the second and third edge, at their ends
    // on the level, and the first edge itself becomes the segment.
    const auto crosses = [&](int a, int b) {
      const float e = values[size_t(a)] - level, f = values[size_t(b)] - level;
      const bool ez = std::fabs(e) < 1e-7f, fz = std::fabs(f) < 1e-7f;
      if (ez != fz)
        return true;
      if (ez && fz)
        return false;
      return e * f < 0.0f;
    };
    // Both faces at an edge get the same point index, and chaining depends on that, since it joins
    // by index and not by position. The face that asks first is remembered as the point's
    // triangle.
    const auto pointOf = [&](int a, int b, int edge, int t) {
      int& slot = edgePoint[size_t(edge)];
      if (slot >= 0)
        return slot;
      const float va = values[size_t(a)], vb = values[size_t(b)];
      const Float3& pa = positions[size_t(a)];
      const Float3& pb = positions[size_t(b)];
      Float3 p;
      // Ends of almost equal value would make the division meaningless, so the middle is taken.
      // Otherwise level 0.3 between 0.2 and 0.6 lies at a quarter of the edge.
      if (std::isfinite(va) && std::isfinite(vb) && std::fabs(vb - va) < 1e-7f) {
        for (int k = 0; k < 3; ++k)
          p[size_t(k)] = 0.5f * (pa[size_t(k)] + pb[size_t(k)]);
      } else {
        float s = (level - va) / (vb - va);
        s = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k)
          p[size_t(k)] = pa[size_t(k)] + s * (pb[size_t(k)] - pa[size_t(k)]);
      }
      slot = int(points.size());
      points.push_back(p);
      pointTriangle.push_back(t);
      pointEdge.push_back(edge);
      return slot;
    };
    for (int f = levelFirst[l]; f < levelFirst[l + 1]; ++f) {
      const int t = levelFaces[size_t(f)];
      const Face& face = faces[size_t(t)];
      const int A = int(uint16_t(face[0])), B = int(uint16_t(face[1])), C = int(uint16_t(face[2]));
      const bool ab = crosses(A, B), bc = crosses(B, C), ca = crosses(C, A);
      if (int(ab) + int(bc) + int(ca) != 2)
        continue;
      const std::array<int, 3>& e = edges.faceEdges[size_t(t)];
      int p1, p2;
      if (!ab) {
        p1 = pointOf(B, C, e[1], t);
        p2 = pointOf(C, A, e[2], t);
      } else if (!bc) {
        p1 = pointOf(C, A, e[2], t);
        p2 = pointOf(A, B, e[0], t);
      } else {
        p1 = pointOf(A, B, e[0], t);
        p2 = pointOf(B, C, e[1], t);
      }
      segments.push_back({p1, p2});
    }
    // Resets only the slots this level used, which is cheaper than refilling the table for every
    // level.
    for (const int edge : pointEdge)
      edgePoint[size_t(edge)] = -1;

    chainInto(int(points.size()), segments.data(), segments.size(), chains);
    for (size_t line = 0; line + 1 < chains.start.size(); ++line) {
      const int begin = chains.start[line], end = chains.start[line + 1];
      if (end - begin < 2)
        continue;
      const bool closed = chains.closed[line] != 0;
      int m = end - begin;
      // Smoothing a closed line wraps round by itself, so the repeated first point is dropped;
      // kept, it would form a span of zero length.
      if (closed && points[size_t(chains.points[size_t(end - 1)])] ==
                        points[size_t(chains.points[size_t(begin)])])
        --m;
      smooth.resize(size_t(m));
      frames.resize(size_t(m));
      for (int j = 0; j < m; ++j) {
        const int p = chains.points[size_t(begin + j)];
        smooth[size_t(j)] = points[size_t(p)];
        TriangleFrame& fr = frames[size_t(j)];
        fr = TriangleFrame{};
        const int t = pointTriangle[size_t(p)];
        fr.known = t >= 0;
        int idx[3];
        if (!fr.known || !validFace(faces[size_t(t)], idx))
          continue;
        fr.valid = true;
        const Float3 &pa = positions[size_t(idx[0])], &pb = positions[size_t(idx[1])],
                     &pc = positions[size_t(idx[2])];
        fr.pa = pa;
        fr.e1 = sub(pb, pa);
        fr.e2 = sub(pc, pa);
        fr.a11 = dot(fr.e1, fr.e1);
        fr.a12 = dot(fr.e1, fr.e2);
        fr.a22 = dot(fr.e2, fr.e2);
        fr.det = fr.a11 * fr.a22 - fr.a12 * fr.a12;
        // Relative (the sine squared of the corner angle), so that it holds for meshes in metres
        // as well as for unit ones.
        fr.flat = !(std::fabs(fr.det) >= 1e-7 * fr.a11 * fr.a22) || fr.det == 0.0;
        fr.fa = values[size_t(idx[0])];
        fr.fb = values[size_t(idx[1])];
        fr.fc = values[size_t(idx[2])];
        fr.wa = weightOf(idx[0]);
        fr.wb = weightOf(idx[1]);
        fr.wc = weightOf(idx[2]);
        // Without a usable plane or three finite values the points are not pulled, but they still
        // get a weight below.
        if (fr.flat || !std::isfinite(fr.fa) || !std::isfinite(fr.fb) || !std::isfinite(fr.fc))
          continue;
        const double d1 = double(fr.fb) - fr.fa, d2 = double(fr.fc) - fr.fa;
        // Solves for the in-plane vector whose dot products with the two edges equal the value
        // differences along them. For edges (1,0,0) and (0,1,0) and corner values 0, 1, 2 this is
        // (1, 2, 0), with squared length 5.
        const double c1 = (fr.a22 * d1 - fr.a12 * d2) / fr.det,
                     c2 = (fr.a11 * d2 - fr.a12 * d1) / fr.det;
        if (!std::isfinite(c1) || !std::isfinite(c2))
          continue;
        fr.g = {c1 * fr.e1[0] + c2 * fr.e2[0], c1 * fr.e1[1] + c2 * fr.e2[1],
                c1 * fr.e1[2] + c2 * fr.e2[2]};
        fr.gg = dot(fr.g, fr.g);
        // A nearly constant triangle has no direction to pull along, and dividing by its squared
        // gradient would throw points far away.
        fr.snaps = !(fr.gg < 1e-20);
      }
      cutCornersInPlace(smooth, spare, closed, 3);
      const int k = int(smooth.size());
      smoothWeight.resize(size_t(k));
      for (int i = 0; i < k; ++i) {
        // Three rounds turn m points into 8m, so this maps each smoothed point to the original it
        // stems from: with m = 5 and k = 40, point 17 uses frame 2. The wide product avoids an
        // overflow.
        const TriangleFrame& fr =
            frames[size_t(std::clamp(int((long long)i * m / std::max(k, 1)), 0, m - 1))];
        Float3& p = smooth[size_t(i)];
        // Pull the point back onto the level along the triangle's gradient, twice.
        if (fr.snaps)
          for (int pass = 0; pass < 2; ++pass) {
            const auto w = barycentricIn(fr, p);
            // The distance of the value here from the level. The value is linear over the
            // triangle, so a step of r / gg along g removes it: for g = (1, 2, 0) and r = 0.5 the
            // step (0.1, 0.2, 0) lowers the value by 0.5. A second pass takes up rounding.
            const double r = w[0] * fr.fa + w[1] * fr.fb + w[2] * fr.fc - level;
            if (!std::isfinite(r))
              continue;
            for (int c = 0; c < 3; ++c)
              p[size_t(c)] -= float(r / fr.gg * fr.g[size_t(c)]);
          }
        float weight = 1.0f;
        if (fr.known) {
          if (!fr.valid) {
            weight = 0.0f;
          } else {
            // Computed again because the point may have moved. A smoothed point can lie outside
            // its triangle, hence the clamp.
            const auto w = barycentricIn(fr, p);
            const double cw = w[0] * fr.wa + w[1] * fr.wb + w[2] * fr.wc;
            weight = std::isfinite(cw) ? float(std::clamp(cw, 0.0, 1.0)) : 0.0f;
          }
        }
        smoothWeight[size_t(i)] = weight;
      }
      // Each smoothed point once as a vertex, then the segments written straight into place.
      vertices.resize(size_t(k) * 7);
      for (int i = 0; i < k; ++i) {
        const Float3& p = smooth[size_t(i)];
        float* v = vertices.data() + size_t(i) * 7;
        // A vertex is a position, three zeros and an alpha. Scaling by 1.002 moves the line away
        // from the origin, off the skin, so that the surface does not cover it.
        v[0] = p[0] * 1.002f;
        v[1] = p[1] * 1.002f;
        v[2] = p[2] * 1.002f + lift;
        v[3] = v[4] = v[5] = 0.0f;
        v[6] = 0.9f * smoothWeight[size_t(i)];
      }
      // A closed line needs one segment more to return to its start: 40 points give 40 segments,
      // or 39 if the line is open.
      const size_t segmentCount = size_t(std::max(k - 1, 0)) + (closed && k > 2 ? 1 : 0);
      if (segmentCount == 0)
        continue;
      const size_t base = dest.size();
      // Growing at least twofold keeps many short lines from causing a copy of everything written
      // so far each time.
      if (dest.capacity() < base + segmentCount * 14)
        dest.reserve(std::max(base + segmentCount * 14, 2 * dest.capacity()));
      dest.resize(base + segmentCount * 14);
      float* o = dest.data() + base;
      const auto copyVertex = [&](int i) {
        std::memcpy(o, vertices.data() + size_t(i) * 7, 7 * sizeof(float));
        o += 7;
      };
      for (int i = 0; i + 1 < k; ++i) {
        copyVertex(i);
        copyVertex(i + 1);
      }
      if (closed && k > 2) {
        copyVertex(k - 1);
        copyVertex(0);
      }
      // One normal per segment, in the order the segments were written, from the triangle of its
      // first point. A point without a valid triangle has zero edges and so a zero normal, which
      // copyVisibleContourSegments never treats as hidden.
      if (destNormals)
        for (size_t i = 0; i < segmentCount; ++i) {
          const TriangleFrame& fr =
              frames[size_t(std::clamp(int((long long)i * m / std::max(k, 1)), 0, m - 1))];
          const V3& a = fr.e1;
          const V3& b = fr.e2;
          destNormals->insert(destNormals->end(),
                              {float(a[1] * b[2] - a[2] * b[1]), float(a[2] * b[0] - a[0] * b[2]),
                               float(a[0] * b[1] - a[1] * b[0])});
        }
    }
  };
  // The levels do not depend on each other: with enough of them, a few threads take every n-th
  // one into lists of its own, joined in level order afterwards.
  const size_t levelCount = levels.size();
  const size_t cores = static_cast<size_t>(vornaIo::usableProcessors());
  // Small jobs do not repay the cost of starting threads. The measure is the number of face and
  // level pairs, not of faces.
  const size_t threads = levelFaces.size() < 4000 ? 1 : std::min<size_t>({cores, 4, levelCount});
  if (threads <= 1) {
    Workspace w(edges.edgeCount);
    for (size_t l = 0; l < levelCount; ++l)
      runLevel(l, w, out, normals);
    return out;
  }
  // Each level has lists of its own, so no two threads write to the same one and the joined result
  // equals that of a single thread.
  std::vector<std::vector<float>> levelOut(levelCount), levelNormals(levelCount);
  std::vector<std::exception_ptr> failures(threads);
  // Takes levels first, first + threads and so on: of three shares, share 1 takes 1, 4, 7.
  // Exceptions are stored because one leaving a thread would end the program; the first stored one
  // is rethrown after all threads have joined.
  const auto work = [&](size_t first) {
    try {
      Workspace w(edges.edgeCount);
      for (size_t l = first; l < levelCount; l += threads)
        runLevel(l, w, levelOut[l], normals ? &levelNormals[l] : nullptr);
    } catch (...) {
      failures[first] = std::current_exception();
    }
  };
  runShares(threads, work);
  for (const std::exception_ptr& failure : failures)
    if (failure)
      std::rethrow_exception(failure);
  size_t total = 0, totalNormals = 0;
  for (size_t l = 0; l < levelCount; ++l) {
    total += levelOut[l].size();
    totalNormals += levelNormals[l].size();
  }
  out.reserve(total);
  if (normals)
    normals->reserve(normals->size() + totalNormals);
  for (size_t l = 0; l < levelCount; ++l) {
    out.insert(out.end(), levelOut[l].begin(), levelOut[l].end());
    if (normals)
      normals->insert(normals->end(), levelNormals[l].begin(), levelNormals[l].end());
  }
  return out;
}

} // namespace

std::vector<float> contourVertices(const std::vector<Float3>& positions,
                                   const std::vector<Face>& faces, const std::vector<float>& values,
                                   int valueRows, const std::vector<float>& weights,
                                   const std::vector<float>& levels, float planarProjection) {
  return buildContours(positions, faces, values, valueRows, weights, levels, planarProjection,
                       nullptr);
}

// Adds to the lines what culling needs: a normal per segment and whether the faces form a closed
// surface wound outward. Only then does a normal pointing away from the eye mean that a segment is
// on the far side.
ContourGeometry contourGeometry(const std::vector<Float3>& positions,
                                const std::vector<Face>& faces, const std::vector<float>& values,
                                int valueRows, const std::vector<float>& weights,
                                const std::vector<float>& levels, float planarProjection) {
  ContourGeometry g;
  g.vertices = buildContours(positions, faces, values, valueRows, weights, levels, planarProjection,
                             &g.segmentNormals);
  // Outward winding: a closed surface wound counter-clockwise from outside has a positive signed
  // volume.
  bool closed = edgeTableOf(faces).closed;
  // Sums six times the signed volume of the tetrahedra between the origin and each face; only the
  // sign is used.
  double volume = 0.0;
  for (size_t t = 0; closed && t < faces.size(); ++t) {
    const int a = int(uint16_t(faces[t][0])), b = int(uint16_t(faces[t][1])),
              c = int(uint16_t(faces[t][2]));
    const int n = int(positions.size());
    // With a corner missing, the volume cannot be computed and the surface counts as not closed,
    // so no segment will be culled.
    if (a >= n || b >= n || c >= n) {
      closed = false;
      break;
    }
    const Float3 &pa = positions[size_t(a)], &pb = positions[size_t(b)], &pc = positions[size_t(c)];
    volume += double(pa[0]) * (double(pb[1]) * pc[2] - double(pb[2]) * pc[1]) +
              double(pa[1]) * (double(pb[2]) * pc[0] - double(pb[0]) * pc[2]) +
              double(pa[2]) * (double(pb[0]) * pc[1] - double(pb[1]) * pc[0]);
  }
  g.closedOutward = closed && volume > 0.0;
  return g;
}

// Copies the segments that may be seen from eye and returns the number of vertices, not of
// segments. Unless the surface is closed and wound outward, all are copied. The output must not be
// the geometry's own vertex list, because it is cleared first.
size_t copyVisibleContourSegments(const ContourGeometry& g, const Float3& eye,
                                  std::vector<float>& out) {
  out.clear();
  out.reserve(g.vertices.size());
  const size_t segments = std::min(g.vertices.size() / 14, g.segmentNormals.size() / 3);
  const float* in = g.vertices.data();
  const auto mayShow = [&](const float* n, const float* v) {
    const double d[3] = {double(eye[0]) - v[0], double(eye[1]) - v[1], double(eye[2]) - v[2]};
    // Negative if the face looks away from the eye. Its square over nn * dd is the squared sine of
    // the tilt past the tangent, so the test needs neither a square root nor unit normals; the
    // sign has to be tested separately because squaring loses it.
    const double nd = double(n[0]) * d[0] + double(n[1]) * d[1] + double(n[2]) * d[2];
    const double nn = double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2];
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Hidden: turned away from the eye by more than the hidden tilt past the tangent. Nearer
    // the outline a line lifted off the skin may still show past the head's edge.
    return !(nd < 0.0 && nd * nd > kContourHiddenSine * kContourHiddenSine * nn * dd);
  };
  for (size_t s = 0; s < segments; ++s) {
    const float* v = in + s * 14;
    const float* n = g.segmentNormals.data() + s * 3;
    // A segment is dropped only if both of its ends are hidden, so one that passes the outline
    // stays whole.
    if (g.closedOutward && !mayShow(n, v) && !mayShow(n, v + 7))
      continue;
    out.insert(out.end(), v, v + 14);
  }
  return out.size() / 7;
}

namespace {

// The chords of segments first .. n - 1 of `in`, appended to `out`.
void mergeSegmentRange(const std::vector<float>& in, size_t first, size_t n,
                       const ContourScreen& screen, std::vector<float>& out) {
  struct Pixel {
    double x, y;
    bool front; // in front of the eye
  };
  const auto project = [&](const float* v) {
    // The matrix is stored column by column: entries 3, 7, 11 and 15 give w.
    const float* m = screen.mvp.data();
    const double x = double(m[0]) * v[0] + double(m[4]) * v[1] + double(m[8]) * v[2] + m[12];
    const double y = double(m[1]) * v[0] + double(m[5]) * v[1] + double(m[9]) * v[2] + m[13];
    const double w = double(m[3]) * v[0] + double(m[7]) * v[1] + double(m[11]) * v[2] + m[15];
    // At or behind the eye the division would mirror or blow up the point, so it is marked as
    // having no pixel.
    if (!(w > 1e-9))
      return Pixel{0.0, 0.0, false};
    return Pixel{(x / w * 0.5 + 0.5) * screen.width, (y / w * 0.5 + 0.5) * screen.height, true};
  };
  const auto emit = [&](const float* a, const float* b) {
    out.insert(out.end(), a, a + 7);
    out.insert(out.end(), b, b + 7);
  };
  const double longest2 = kContourChordPixels * kContourChordPixels;
  const double tolerance2 = kContourChordTolerancePixels * kContourChordTolerancePixels;
  std::vector<Pixel> inner; // the points a chord leaves out
  size_t s = first;
  // In a joined run the next chord starts at the vertex just projected, and a byte comparison is
  // enough to reuse its pixel.
  const float* carried = nullptr; // the last chord's end, projected: where a joined run goes on
  Pixel carriedPixel{0.0, 0.0, false};
  while (s < n) {
    const float* a = in.data() + s * 14;
    const float* end = a + 7;
    const Pixel pa =
        carried && std::memcmp(a, carried, 7 * sizeof(float)) == 0 ? carriedPixel : project(a);
    Pixel pe = project(end);
    size_t last = s;
    // A segment with an end behind the eye has no length on screen and is copied unchanged.
    if (pa.front && pe.front) {
      inner.clear();
      for (size_t t = s + 1; t < n; ++t) {
        const float* start = in.data() + t * 14;
        const float* c = start + 7;
        // A chord grows only along vertices that are bytewise the same, and only while the last
        // four floats equal those of its start; otherwise joining would blur a change of alpha
        // along the line.
        if (std::memcmp(start, end, 7 * sizeof(float)) != 0 ||
            std::memcmp(a + 3, c + 3, 4 * sizeof(float)) != 0)
          break;
        const Pixel pc = project(c);
        if (!pc.front)
          break;
        const double dx = pc.x - pa.x, dy = pc.y - pa.y, length2 = dx * dx + dy * dy;
        // Beyond the length limit the chord stops. A length of zero, as when a small loop returns
        // to its start, gives no direction to measure distances from.
        if (!(length2 <= longest2) || !(length2 > 0.0))
          break;
        inner.push_back(pe);
        bool near = true;
        // All skipped points are tested again for each longer chord, since its direction changes.
        // From (0, 0) to (4, 0) the point (2, 0.5) has cross -2, and 4 / 16 is its squared
        // distance 0.25; along is 8, between 0 and 16, so it lies between the ends.
        for (size_t i = 0; near && i < inner.size(); ++i) {
          const Pixel& q = inner[i];
          const double cross = (q.x - pa.x) * dy - (q.y - pa.y) * dx;
          const double along = (q.x - pa.x) * dx + (q.y - pa.y) * dy;
          near = cross * cross <= tolerance2 * length2 && along >= 0.0 && along <= length2;
        }
        if (!near)
          break;
        end = c;
        pe = pc;
        last = t;
      }
    }
    emit(a, end);
    carried = end;
    carriedPixel = pe;
    s = last + 1;
  }
}

} // namespace

// Replaces runs of short segments by single chords as seen on this screen, and returns the number
// of vertices. The input and output must be different lists, as the output is cleared before the
// input is read.
size_t mergeShortContourSegments(const std::vector<float>& in, const ContourScreen& screen,
                                 std::vector<float>& out) {
  out.clear();
  out.reserve(in.size());
  const size_t n = in.size() / 14;
  const size_t cores = static_cast<size_t>(vornaIo::usableProcessors());
  const size_t threads = n < 8000 ? 1 : std::min<size_t>(cores, 4);
  if (threads <= 1) {
    mergeSegmentRange(in, 0, n, screen, out);
    return out.size() / 7;
  }
  // Pieces that start where a run of joined segments starts, so that no chord is lost at their
  // borders: the same chords as in one piece.
  std::vector<size_t> borders = {0};
  for (size_t k = 1; k < threads; ++k) {
    // An earlier border may have moved past this even share, and borders must not go back.
    size_t b = std::max(k * n / threads, borders.back());
    // Moves the border on while a segment starts where the one before it ends. If a run covers
    // segments 1900 to 2100, a border at 2000 moves to 2101. At the end of the input the remaining
    // pieces are simply empty.
    while (b > 0 && b < n &&
           std::memcmp(in.data() + b * 14, in.data() + b * 14 - 7, 7 * sizeof(float)) == 0)
      ++b;
    borders.push_back(b);
  }
  borders.push_back(n);
  std::vector<std::vector<float>> pieces(threads);
  std::vector<std::exception_ptr> failures(threads);
  // Each share writes only its own piece and its own failure slot, so no lock is needed.
  const auto work = [&](size_t k) {
    try {
      pieces[k].reserve((borders[k + 1] - borders[k]) * 14);
      mergeSegmentRange(in, borders[k], borders[k + 1], screen, pieces[k]);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  runShares(threads, work);
  for (const std::exception_ptr& failure : failures)
    if (failure)
      std::rethrow_exception(failure);
  // Joining in piece order keeps the segments in the order of the input.
  for (const std::vector<float>& piece : pieces)
    out.insert(out.end(), piece.begin(), piece.end());
  return out.size() / 7;
}

} // namespace QVorna3dHelpers
