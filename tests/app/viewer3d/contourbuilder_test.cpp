// The contour builder against a plain reference (every level over every face, a hash of edge
// crossings, chaining through lists of lists) on the generated head: both must give the very
// same vertices in the same order. And the segments left out as hidden from an eye: each must lie
// behind the head.
#include "viewer3d/contourvisibility.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/mapcolouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

using namespace QVorna3dHelpers;

namespace reference {

constexpr int kVertices = kHeadVertices;

// An index has to lie within the head and within the rows that have data; rows may be the smaller
// limit, as in the 9000 rows case.
bool validVertex(int v, int rows) { return v >= 0 && v < kVertices && v < rows; }

using V3 = std::array<double, 3>;
// The first operand is widened before subtracting, so the difference of two floats is taken in
// double and close points lose no digits.
V3 sub(const Float3& a, const Float3& b) {
  return {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Weights of a, b and c for p, from the normal equations of p - a = wb * e1 + wc * e2. A point off
// the plane is treated as its projection, and outside the triangle a weight turns negative; the
// sum stays 1. With a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.5,0) the result is 0.25,
// 0.25, 0.5.
std::array<double, 3> barycentric(const Float3& p, const Float3& a, const Float3& b,
                                  const Float3& c) {
  const V3 e1 = sub(b, a), e2 = sub(c, a), v = sub(p, a);
  const double a11 = dot(e1, e1), a12 = dot(e1, e2), a22 = dot(e2, e2);
  const double det = a11 * a22 - a12 * a12;
  // The limit scales with the edge lengths, so small triangles are not taken for flat ones. The
  // negated comparison also catches NaN, and det == 0 catches an edge of no length, where both
  // sides are 0. Such a face puts the whole weight on a.
  if (!(std::fabs(det) >= 1e-7 * a11 * a22) || det == 0.0)
    return {1.0, 0.0, 0.0};
  const double d1 = dot(v, e1), d2 = dot(v, e2);
  const double wb = (a22 * d1 - a12 * d2) / det;
  const double wc = (a11 * d2 - a12 * d1) / det;
  return {1.0 - wb - wc, wb, wc};
}

std::vector<ContourPolyline> chainSegments(int pointCount,
                                           const std::vector<std::array<int, 2>>& segments) {
  std::vector<std::vector<int>> adjacency(size_t(std::max(pointCount, 0)));
  for (size_t s = 0; s < segments.size(); ++s)
    for (int end : segments[s])
      adjacency[size_t(end)].push_back(int(s));
  std::vector<char> visited(segments.size(), 0);
  std::vector<ContourPolyline> lines;
  const auto otherEnd = [&](int s, int p) {
    return segments[size_t(s)][0] == p ? segments[size_t(s)][1] : segments[size_t(s)][0];
  };
  // Takes the first unused segment at the point that does not lead straight back, or -1 when the
  // line ends. Where more than two segments meet, the order in which they were added decides the
  // way, and with it the order of the vertices.
  const auto nextSegment = [&](int current, int previous) {
    const std::vector<int>& list = adjacency[size_t(current)];
    for (int s : list)
      if (!visited[size_t(s)] && (list.size() == 1 || otherEnd(s, current) != previous))
        return s;
    return -1;
  };
  // Walks from the segment's second point as far as it goes, then from its first point the other
  // way, so a start in the middle of a line still yields the whole line.
  const auto walk = [&](int s) {
    ContourPolyline line;
    visited[size_t(s)] = 1;
    const int a = segments[size_t(s)][0];
    const int b = segments[size_t(s)][1];
    line.points = {a, b};
    int previous = a, current = b;
    for (;;) {
      const int next = nextSegment(current, previous);
      if (next < 0)
        break;
      visited[size_t(next)] = 1;
      const int end = otherEnd(next, current);
      line.points.push_back(end);
      // Back at the start: the first point now stands at both ends of the list, which
      // contourVertices() undoes before smoothing.
      if (end == line.points.front()) {
        line.closed = true;
        break;
      }
      previous = current;
      current = end;
    }
    // The backward part is gathered outwards from the start, then reversed and put in front, which
    // avoids an insertion at the head of the line for each point.
    std::vector<int> front;
    previous = b;
    current = a;
    for (;;) {
      const int next = nextSegment(current, previous);
      if (next < 0)
        break;
      visited[size_t(next)] = 1;
      const int end = otherEnd(next, current);
      front.push_back(end);
      previous = current;
      current = end;
    }
    if (!front.empty()) {
      std::reverse(front.begin(), front.end());
      line.points.insert(line.points.begin(), front.begin(), front.end());
    }
    lines.push_back(std::move(line));
  };
  // A point with one segment is the end of an open line, so open lines are walked first and from
  // an end; the visited test keeps the far end from walking the line again. What is left
  // afterwards, such as rings, starts at its lowest segment. Both orders show in the output.
  for (size_t p = 0; p < adjacency.size(); ++p)
    if (adjacency[p].size() == 1 && !visited[size_t(adjacency[p][0])])
      walk(adjacency[p][0]);
  for (size_t s = 0; s < segments.size(); ++s)
    if (!visited[s])
      walk(int(s));
  return lines;
}

// Corner cutting: each side is replaced by its points at a quarter and three quarters, so a side
// from 0 to 4 gives 1 and 3. An open line keeps its two end points as well. Either way m points
// become 2m per round, and three rounds give 8m. Fewer than two points come back unchanged.
std::vector<Float3> cutCorners(const std::vector<Float3>& points, bool closed, int rounds) {
  std::vector<Float3> current = points;
  const auto mix = [](const Float3& p, const Float3& q, float wp) {
    return Float3{wp * p[0] + (1 - wp) * q[0], wp * p[1] + (1 - wp) * q[1],
                  wp * p[2] + (1 - wp) * q[2]};
  };
  for (int r = 0; r < rounds && current.size() >= 2; ++r) {
    std::vector<Float3> next;
    const size_t m = current.size();
    next.reserve(2 * m);
    if (closed) {
      for (size_t i = 0; i < m; ++i) {
        const Float3& p = current[i];
        const Float3& q = current[(i + 1) % m];
        next.push_back(mix(p, q, 0.75f));
        next.push_back(mix(p, q, 0.25f));
      }
    } else {
      next.push_back(current.front());
      for (size_t i = 0; i + 1 < m; ++i) {
        next.push_back(mix(current[i], current[i + 1], 0.75f));
        next.push_back(mix(current[i], current[i + 1], 0.25f));
      }
      next.push_back(current.back());
    }
    current = std::move(next);
  }
  return current;
}

// Gives seven floats per vertex: position, three zeros and the opacity, with two vertices per
// segment. Levels are taken in the order given, so a repeated level gives its lines twice. Nothing
// is carried from one level to the next but the containers' memory.
std::vector<float> contourVertices(const std::vector<Float3>& positions,
                                   const std::vector<Face>& faces, const std::vector<float>& values,
                                   int valueRows, const std::vector<float>& weights,
                                   const std::vector<float>& levels, float planarProjection) {
  std::vector<float> out;
  out.reserve(120000 * 7);
  const int rows = std::min({valueRows, int(values.size()), int(positions.size())});
  // Views flattened beyond 0.7 get a small extra shift in z; the test case with 0.75 takes this
  // branch.
  const float lift = planarProjection > 0.7f ? 0.001f : 0.0f;
  // A vertex beyond the end of the weights counts as covered.
  const auto weightOf = [&](int v) {
    return size_t(v) < weights.size() ? weights[size_t(v)] : 0.f;
  };
  const auto validFace = [&](const Face& f, int* idx) {
    for (int k = 0; k < 3; ++k) {
      // The index is read as an unsigned 16-bit number, so a stored -1 becomes 65535. The caller
      // may use idx just when the result is true, since a bad corner ends the loop early.
      idx[k] = int(uint16_t(f[size_t(k)]));
      if (!validVertex(idx[k], rows))
        return false;
    }
    return true;
  };
  std::unordered_map<uint64_t, int> crossings;
  crossings.reserve(131072);
  std::vector<Float3> points;
  std::vector<int> pointTriangle;
  std::vector<std::array<int, 2>> segments;
  for (const float level : levels) {
    crossings.clear();
    points.clear();
    pointTriangle.clear();
    segments.clear();
    // An edge crosses when exactly one end lies on the level or the ends lie on either side of it;
    // with both ends on the level it does not. The zero test has to come first, because the
    // product would be 0 there. A NaN end fails both tests, so its edge crosses just when the
    // other end is on the level.
    const auto crosses = [&](int a, int b) {
      const float e = values[size_t(a)] - level, f = values[size_t(b)] - level;
      const bool ez = std::fabs(e) < 1e-7f, fz = std::fabs(f) < 1e-7f;
      if (ez != fz)
        return true;
      if (ez && fz)
        return false;
      return e * f < 0.0f;
    };
    const auto pointOf = [&](int a, int b, int t) {
      // The smaller index goes into the upper half, so edges 3-7 and 7-3 share one key.
      // Neighbouring faces thus get the same point index, which is what lets chainSegments() join
      // their segments.
      const uint64_t key = (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
      const auto found = crossings.find(key);
      if (found != crossings.end())
        return found->second;
      const float va = values[size_t(a)], vb = values[size_t(b)];
      const Float3& pa = positions[size_t(a)];
      const Float3& pb = positions[size_t(b)];
      Float3 p;
      // Ends with nearly equal values would make the division below unstable, so the crossing is
      // put half way.
      if (std::isfinite(va) && std::isfinite(vb) && std::fabs(vb - va) < 1e-7f) {
        for (int k = 0; k < 3; ++k)
          p[size_t(k)] = 0.5f * (pa[size_t(k)] + pb[size_t(k)]);
      } else {
        // Fraction of the way from a to b: values 0 and 1 with level 0.25 give 0.25. Infinite or
        // NaN ends can make it NaN, which becomes 0 and so the position of a. That has to happen
        // before the clamp, which does not remove NaN.
        float s = (level - va) / (vb - va);
        s = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k)
          p[size_t(k)] = pa[size_t(k)] + s * (pb[size_t(k)] - pa[size_t(k)]);
      }
      points.push_back(p);
      // Remembers the first face that asked for this crossing; smoothing later uses that face's
      // plane and values.
      pointTriangle.push_back(t);
      const int index = int(points.size()) - 1;
      crossings.emplace(key, index);
      return index;
    };
    for (size_t t = 0; t < faces.size(); ++t) {
      int idx[3];
      if (!validFace(faces[t], idx))
        continue;
      // A face is left out when its three corners are all covered; one visible corner keeps it,
      // and the line then fades through the interpolated weight.
      if (weightOf(idx[0]) < 0.001f && weightOf(idx[1]) < 0.001f && weightOf(idx[2]) < 0.001f)
        continue;
      const int A = idx[0], B = idx[1], C = idx[2];
      const bool ab = crosses(A, B), bc = crosses(B, C), ca = crosses(C, A);
      // A segment needs exactly two crossed edges. One corner on the level with the others on
      // either side counts three and gives none; a NaN corner between a higher and a lower one
      // counts one and gives none.
      if (int(ab) + int(bc) + int(ca) != 2)
        continue;
      int p1, p2;
      // The segment starts on the edge that follows the uncrossed one in the cycle AB, BC, CA.
      // Swapping p1 and p2 would give the same picture but another vertex order, and the
      // comparison would fail.
      if (!ab) {
        p1 = pointOf(B, C, int(t));
        p2 = pointOf(C, A, int(t));
      } else if (!bc) {
        p1 = pointOf(C, A, int(t));
        p2 = pointOf(A, B, int(t));
      } else {
        p1 = pointOf(A, B, int(t));
        p2 = pointOf(B, C, int(t));
      }
      segments.push_back({p1, p2});
    }
    const std::vector<ContourPolyline> lines = chainSegments(int(points.size()), segments);
    for (const ContourPolyline& line : lines) {
      if (line.points.size() < 2)
        continue;
      std::vector<Float3> pos;
      std::vector<int> tri;
      for (int p : line.points) {
        pos.push_back(points[size_t(p)]);
        tri.push_back(pointTriangle[size_t(p)]);
      }
      // cutCorners() joins the last point of a ring to the first by itself, so the repeated point
      // has to go; it would add a side of no length.
      if (line.closed && pos.back() == pos.front()) {
        pos.pop_back();
        tri.pop_back();
      }
      const int m = int(pos.size());
      std::vector<Float3> smooth = cutCorners(pos, line.closed, 3);
      const int k = int(smooth.size());
      // Each smoothed point takes the face of the original point it came from, by proportion. With
      // 5 points and 40 smoothed ones, number 17 gets 17 * 5 / 40 = 2. The product is taken in
      // long long so that it cannot overflow an int.
      std::vector<int> smoothTri(size_t(k), -1);
      if (!tri.empty())
        for (int i = 0; i < k; ++i)
          smoothTri[size_t(i)] =
              tri[size_t(std::clamp(int((long long)i * m / std::max(k, 1)), 0, m - 1))];
      // Pull the points back onto the level along the triangle's gradient.
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < k; ++i) {
          const int t = smoothTri[size_t(i)];
          int idx[3];
          if (t < 0 || !validFace(faces[size_t(t)], idx))
            continue;
          const float fa = values[size_t(idx[0])], fb = values[size_t(idx[1])],
                      fc = values[size_t(idx[2])];
          // Without three finite values there is no gradient, and the point stays where smoothing
          // put it.
          if (!std::isfinite(fa) || !std::isfinite(fb) || !std::isfinite(fc))
            continue;
          const Float3 &pa = positions[size_t(idx[0])], &pb = positions[size_t(idx[1])],
                       &pc = positions[size_t(idx[2])];
          const V3 e1 = sub(pb, pa), e2 = sub(pc, pa);
          const double a11 = dot(e1, e1), a12 = dot(e1, e2), a22 = dot(e2, e2);
          const double det = a11 * a22 - a12 * a12;
          if (!(std::fabs(det) >= 1e-7 * a11 * a22) || det == 0.0)
            continue;
          const double d1 = double(fb) - fa, d2 = double(fc) - fa;
          // Writes the gradient as c1 * e1 + c2 * e2, chosen so that its product with e1 is fb -
          // fa and with e2 is fc - fa. On a right triangle with unit edges and values 0, 1, 0 it
          // is e1 itself.
          const double c1 = (a22 * d1 - a12 * d2) / det, c2 = (a11 * d2 - a12 * d1) / det;
          if (!std::isfinite(c1) || !std::isfinite(c2))
            continue;
          const V3 g = {c1 * e1[0] + c2 * e2[0], c1 * e1[1] + c2 * e2[1], c1 * e1[2] + c2 * e2[2]};
          const double gg = dot(g, g);
          // On an almost level face the step r / gg would throw the point far away.
          if (gg < 1e-20)
            continue;
          // The value at the point minus the level gives the error r, and a step of r / gg along
          // the gradient removes it. With r = 0.05 and a gradient of length 2 the point moves
          // 0.025. The value is linear on the face, so the second pass has just rounding left to
          // correct.
          const auto w = barycentric(smooth[size_t(i)], pa, pb, pc);
          const double r = w[0] * fa + w[1] * fb + w[2] * fc - level;
          if (!std::isfinite(r))
            continue;
          for (int c = 0; c < 3; ++c)
            smooth[size_t(i)][size_t(c)] -= float(r / gg * g[size_t(c)]);
        }
      // Writes one vertex. The opacity is interpolated at the final position, which is why this
      // runs after the points were pulled back. The factor 1.002 moves the line outwards from the
      // origin, clear of the surface it was computed on.
      const auto emit = [&](int i) {
        const Float3& p = smooth[size_t(i)];
        float weight = 1.0f;
        const int t = smoothTri[size_t(i)];
        if (t >= 0) {
          int idx[3];
          if (!validFace(faces[size_t(t)], idx)) {
            weight = 0.0f;
          } else {
            const auto w = barycentric(p, positions[size_t(idx[0])], positions[size_t(idx[1])],
                                       positions[size_t(idx[2])]);
            const double cw =
                w[0] * weightOf(idx[0]) + w[1] * weightOf(idx[1]) + w[2] * weightOf(idx[2]);
            weight = std::isfinite(cw) ? float(std::clamp(cw, 0.0, 1.0)) : 0.0f;
          }
        }
        out.insert(out.end(), {p[0] * 1.002f, p[1] * 1.002f, p[2] * 1.002f + lift, 0.0f, 0.0f, 0.0f,
                               0.9f * weight});
      };
      // Segments are written as separate pairs, so inner points appear twice. A ring of 5
      // crossings has 40 smoothed points, 40 segments with the closing one below, and 80 vertices.
      for (int i = 0; i + 1 < k; ++i) {
        emit(i);
        emit(i + 1);
      }
      if (line.closed && k > 2) {
        emit(k - 1);
        emit(0);
      }
    }
  }
  return out;
}

} // namespace reference

// A map on the generated head: a dipolar field plus a bump that closes rings around its top,
// with the bottom covered and a fade band above it.
struct HeadMap {
  HeadModelTables model = generateHeadModel(GeneratedModel::Head);
  std::vector<float> values = std::vector<float>(kHeadVertices);
  std::vector<float> weights = std::vector<float>(kHeadVertices);
  HeadMap() {
    for (int i = 0; i < kHeadVertices; ++i) {
      const Float3& p = model.HeadVertices[size_t(i)];
      // The field depends on the direction from the origin alone; a vertex at the origin gets
      // direction 0 instead of a division by zero.
      const double r = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
      const double x = r > 0 ? p[0] / r : 0, y = r > 0 ? p[1] / r : 0, z = r > 0 ? p[2] / r : 0;
      // y is left out, so the bump rises on both sides of the head, near y = 0.65 and y = -0.65 on
      // the unit sphere.
      const double bump = std::exp(-((x - 0.3) * (x - 0.3) + (z - 0.7) * (z - 0.7)) * 20.0);
      values[size_t(i)] = float(0.8 * x + 0.5 * y + 1.2 * bump);
      // The weight is 0 up to z = -0.3 and rises to 1 at z = -0.1.
      weights[size_t(i)] = float(std::clamp((z + 0.3) * 5.0, 0.0, 1.0));
    }
  }
};

std::vector<float> levelsOf(int bands, float lo, float hi) {
  ColourSettings s;
  s.nColors = bands;
  s.ampLow = lo;
  s.ampHigh = hi;
  return contourLevels(s);
}

void expectSameVertices(const std::vector<float>& got, const std::vector<float>& want,
                        const std::string& what) {
  // The sizes must agree before std::mismatch runs, because it reads want for the whole length of
  // got.
  ASSERT_EQ(got.size(), want.size()) << what;
  const auto differs = std::mismatch(got.begin(), got.end(), want.begin(), [](float a, float b) {
    // Compares the bits: 0.0 and -0.0 count as different, and a NaN equals the same NaN, which ==
    // would deny.
    return std::memcmp(&a, &b, sizeof a) == 0;
  });
  EXPECT_TRUE(differs.first == got.end())
      << what << ": first difference at float " << (differs.first - got.begin());
}

TEST(ContourBuilder, GivesTheReferenceVerticesOnTheHead) {
  HeadMap head;
  std::vector<float> onLevels = head.values; // every value on the grid of the 16-band levels
  for (float& v : onLevels)
    v = std::round(v * 8.0f) / 8.0f;
  std::vector<float> withGaps = head.values; // not-a-number and infinite values here and there
  for (size_t i = 0; i < withGaps.size(); i += 37)
    withGaps[i] = std::numeric_limits<float>::quiet_NaN();
  withGaps[1001] = std::numeric_limits<float>::infinity();
  withGaps[9000] = -std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    const std::vector<float>* values;
    std::vector<float> levels;
    float planar;
  };
  const Case cases[] = {
      {"one level", &head.values, {0.25f}, 0.0f},
      {"5 bands", &head.values, levelsOf(5, -2.0f, 2.0f), 0.0f},
      {"20 bands", &head.values, levelsOf(20, -2.0f, 2.0f), 0.0f},
      {"249 bands, flat view", &head.values, levelsOf(249, -2.0f, 2.0f), 0.75f},
      {"levels through shared vertices", &onLevels, levelsOf(16, -1.0f, 1.0f), 0.0f},
      {"NaN and infinite values", &withGaps, levelsOf(20, -2.0f, 2.0f), 0.0f},
      {"levels out of order, repeated, NaN",
       &head.values,
       {0.5f, -0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
       0.0f},
  };
  for (const Case& c : cases) {
    const std::vector<float> want =
        reference::contourVertices(head.model.HeadVertices, head.model.HeadFaces, *c.values,
                                   kHeadVertices, head.weights, c.levels, c.planar);
    // Two empty results would agree as well, so the reference has to produce lines for the
    // comparison to mean something.
    ASSERT_FALSE(want.empty()) << c.what;
    expectSameVertices(contourVertices(head.model.HeadVertices, head.model.HeadFaces, *c.values,
                                       kHeadVertices, head.weights, c.levels, c.planar),
                       want, c.what);
  }
  // Fewer rows than vertices: faces beyond them give no lines.
  const std::vector<float> levels = levelsOf(20, -2.0f, 2.0f);
  // The values still have their full length here; just the row count shrinks, and with it the
  // faces that count as valid.
  expectSameVertices(contourVertices(head.model.HeadVertices, head.model.HeadFaces, head.values,
                                     9000, head.weights, levels, 0.0f),
                     reference::contourVertices(head.model.HeadVertices, head.model.HeadFaces,
                                                head.values, 9000, head.weights, levels, 0.0f),
                     "9000 rows");
}

// The vector keeps its address while its contents change, first at the same size and then
// shortened. Anything derived from the faces in an earlier call and reused by address or size
// would give the lines of the old faces.
TEST(ContourBuilder, FollowsFacesChangedInPlace) {
  HeadMap head;
  const std::vector<float> levels = levelsOf(20, -2.0f, 2.0f);
  std::vector<Face> faces = head.model.HeadFaces;
  const auto both = [&](const char* what) {
    expectSameVertices(contourVertices(head.model.HeadVertices, faces, head.values, kHeadVertices,
                                       head.weights, levels, 0.0f),
                       reference::contourVertices(head.model.HeadVertices, faces, head.values,
                                                  kHeadVertices, head.weights, levels, 0.0f),
                       what);
  };
  both("as generated");
  // Same vector, same size, other edges: every face turned to another neighbour's vertex.
  for (size_t t = 0; t < faces.size(); t += 2)
    std::swap(faces[t][1], faces[t + 1][2]);
  both("faces rewired in place");
  faces.resize(faces.size() / 2);
  both("half the faces");
}

// Whether the head's surface lies between `eye` and `q` (short of q by more than a hair).
bool headHides(const HeadModelTables& model, const Float3& eye, const Float3& q) {
  using D3 = std::array<double, 3>;
  const auto sub = [](const Float3& a, const Float3& b) {
    return D3{double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
  };
  const auto cross = [](const D3& a, const D3& b) {
    return D3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const auto dot = [](const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  // The direction is not normalised, so along the ray 0 is the eye and 1 is q.
  const D3 dir = sub(q, eye);
  for (const Face& f : model.HeadFaces) {
    const Float3& a = model.HeadVertices[size_t(uint16_t(f[0]))];
    const D3 e1 = sub(model.HeadVertices[size_t(uint16_t(f[1]))], a);
    const D3 e2 = sub(model.HeadVertices[size_t(uint16_t(f[2]))], a);
    const D3 p = cross(dir, e2);
    const double det = dot(e1, p);
    if (std::fabs(det) < 1e-15)
      continue;
    const D3 s = sub(eye, a);
    const double u = dot(s, p) / det;
    if (u < 0 || u > 1)
      continue;
    const D3 qv = cross(s, e1);
    const double v = dot(dir, qv) / det;
    if (v < 0 || u + v > 1)
      continue;
    // Stopping a thousandth short of q keeps the surface right at q from counting as hiding it.
    if (dot(e2, qv) / det < 0.999)
      return true;
  }
  return false;
}

TEST(ContourVisibility, SegmentsLeftOutLieBehindTheHead) {
  HeadMap head;
  const ContourGeometry g =
      contourGeometry(head.model.HeadVertices, head.model.HeadFaces, head.values, kHeadVertices,
                      head.weights, levelsOf(20, -2.0f, 2.0f), 0.0f);
  ASSERT_TRUE(g.closedOutward);
  EXPECT_EQ(g.vertices,
            contourVertices(head.model.HeadVertices, head.model.HeadFaces, head.values,
                            kHeadVertices, head.weights, levelsOf(20, -2.0f, 2.0f), 0.0f));
  // One normal of three floats belongs to each segment of 14 floats.
  ASSERT_EQ(g.segmentNormals.size(), g.vertices.size() / 14 * 3);
  const size_t all = g.vertices.size() / 7;
  // Eyes at the viewer's distance from the side, the front, above and below, and one far off,
  // with the share of the segments each may keep at most (the lines lie on the upper head).
  const struct {
    Float3 eye;
    double share;
  } views[] = {{{0.38f, 0, 0}, 0.8},
               {{0, -0.38f, 0}, 0.7},
               {{0, 0, 0.38f}, 1.0},
               {{0.2f, 0.2f, -0.3f}, 0.4},
               {{-30.0f, 20.0f, 5.0f}, 0.8}};
  std::vector<float> kept;
  for (const auto& [eye, share] : views) {
    // The result counts vertices, not segments, which is why it is halved for the walk below.
    const size_t count = copyVisibleContourSegments(g, eye, kept);
    ASSERT_EQ(kept.size(), count * 7);
    EXPECT_LE(double(count), share * double(all)) << eye[0] << " " << eye[1] << " " << eye[2];
    // A lower bound too, since a function that dropped everything would pass the upper bounds and
    // the ray checks.
    EXPECT_GT(count, all / 10);
    // The kept segments in their order, then every 50th one left out checked by a ray.
    size_t k = 0, left = 0;
    for (size_t s = 0; s < all / 2; ++s) {
      const float* v = g.vertices.data() + s * 14;
      // The kept segments must be an unchanged subsequence, so one pass with a single index finds
      // them. The test on k comes first to keep the comparison from reading past the end of kept.
      if (k < count / 2 && std::equal(v, v + 14, kept.data() + k * 14)) {
        ++k;
        continue;
      }
      // Each ray is tested against the faces one by one, so just the 1st, 51st, 101st and so on of
      // the segments left out are checked.
      if (left++ % 50 != 0)
        continue;
      for (const float* end : {v, v + 7})
        EXPECT_TRUE(headHides(head.model, eye, {end[0], end[1], end[2]}))
            << "segment " << s << " from " << eye[0] << " " << eye[1] << " " << eye[2];
    }
    // Reaching the end shows that each kept segment was found in the original order with its
    // floats unchanged.
    EXPECT_EQ(k, count / 2);
  }
}

TEST(ContourVisibility, OnlyAClosedOutwardWoundHeadIsCulled) {
  HeadMap head;
  const std::vector<float> levels = levelsOf(20, -2.0f, 2.0f);
  const auto geometryOn = [&](const std::vector<Face>& faces) {
    return contourGeometry(head.model.HeadVertices, faces, head.values, kHeadVertices, head.weights,
                           levels, 0.0f);
  };
  std::vector<Face> inward = head.model.HeadFaces;
  // Swapping two corners turns the winding of each face around while the surface stays closed;
  // removing one face below does the opposite, a hole with the winding intact.
  for (Face& f : inward)
    std::swap(f[1], f[2]);
  std::vector<Face> open = head.model.HeadFaces;
  open.pop_back();
  for (const auto& faces : {inward, open}) {
    const ContourGeometry g = geometryOn(faces);
    EXPECT_FALSE(g.closedOutward);
    std::vector<float> kept;
    // From this same eye the intact head may keep at most 0.8 of the segments, so keeping them all
    // here comes from the faces and not from the view.
    EXPECT_EQ(copyVisibleContourSegments(g, {0.38f, 0, 0}, kept), g.vertices.size() / 7);
    EXPECT_EQ(kept, g.vertices);
  }
  EXPECT_TRUE(geometryOn(head.model.HeadFaces).closedOutward);
}

// A screen where model units are pixels (x, y + 50), every point in front of the eye.
ContourScreen pixelScreen() {
  ContourScreen screen;
  // A scale of 0.02 over a clip range of 2 and a width of 100 makes one unit 0.02 * 100 / 2 = 1
  // pixel. The last row leaves w at 1, so no point falls behind the eye.
  screen.mvp = {0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  screen.width = screen.height = 100.0f;
  return screen;
}

// Segments joined end to start through `points` (x, y, alpha), as the builder lays them out.
std::vector<float> polyline(const std::vector<std::array<float, 3>>& points) {
  std::vector<float> out;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    for (const auto& p : {points[i], points[i + 1]})
      out.insert(out.end(), {p[0], p[1], 0.0f, 0.0f, 0.0f, 0.0f, p[2]});
  return out;
}

TEST(ContourChords, RunsUnderAPixelBecomeChordsThatKeepCornersAndColours) {
  std::vector<std::array<float, 3>> straight, corner, fading;
  for (int i = 0; i <= 40; ++i) // 20 px in half-pixel steps
    straight.push_back({0.5f * float(i), 0.0f, 0.9f});
  for (int i = 0; i <= 20; ++i) // along x, then a right angle up at (5, 0)
    corner.push_back(i <= 10 ? std::array<float, 3>{0.5f * float(i), 0.0f, 0.9f}
                             : std::array<float, 3>{5.0f, 0.5f * float(i - 10), 0.9f});
  for (int i = 0; i <= 8; ++i) // the cover weight changes half way
    fading.push_back({0.5f * float(i), 0.0f, i < 4 ? 0.9f : 0.45f});
  struct Case {
    const char* what;
    std::vector<float> in;
    size_t vertices;                        // after merging
    std::vector<std::array<float, 2>> ends; // points that must stay chord ends
  };
  std::vector<float> apart = polyline({{0, 0, 0.9f}, {0.5f, 0, 0.9f}});
  const std::vector<float> other = polyline({{0.6f, 0, 0.9f}, {1.0f, 0, 0.9f}});
  apart.insert(apart.end(), other.begin(), other.end());
  // The counts follow from chords of up to 4 px: 20 px straight take 5 chords, or 10 vertices, and
  // the corner takes 2 for each 5 px leg, or 8. The colour change needs 0 to 1.5, 1.5 to 2 and 2
  // to 4, or 6. The gap of 0.1 px must stay, so its two segments remain.
  const Case cases[] = {
      {"straight", polyline(straight), 10, {{0, 0}, {20, 0}}},
      {"corner", polyline(corner), 8, {{0, 0}, {5, 0}, {5, 5}}},
      {"colour change", polyline(fading), 6, {{0, 0}, {1.5f, 0}, {2, 0}, {4, 0}}},
      {"not joined", apart, 4, {{0, 0}, {0.5f, 0}, {0.6f, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<float> out;
    EXPECT_EQ(mergeShortContourSegments(c.in, pixelScreen(), out), c.vertices) << c.what;
    ASSERT_EQ(out.size(), c.vertices * 7) << c.what;
    // From the first point to the last in chords of at most 4 px, each end one of the points.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 7, c.in.begin())) << c.what;
    EXPECT_TRUE(std::equal(out.end() - 7, out.end(), c.in.end() - 7)) << c.what;
    for (size_t v = 0; v + 13 < out.size(); v += 14)
      EXPECT_LE(std::hypot(out[v + 7] - out[v], out[v + 8] - out[v + 1]), 4.0f) << c.what;
    const auto isEnd = [&](float x, float y) {
      for (size_t v = 0; v < out.size(); v += 7)
        if (out[v] == x && out[v + 1] == y)
          return true;
      return false;
    };
    // Each chord end must match an input vertex in all seven floats, so merging may drop points
    // but not move or blend them.
    for (size_t v = 0; v < out.size(); v += 7) {
      bool original = false;
      for (size_t w = 0; w < c.in.size() && !original; w += 7)
        original =
            std::equal(out.begin() + long(v), out.begin() + long(v) + 7, c.in.begin() + long(w));
      EXPECT_TRUE(original) << c.what << " vertex " << v / 7;
    }
    for (const auto& [x, y] : c.ends)
      EXPECT_TRUE(isEnd(x, y)) << c.what << " " << x << " " << y;
  }
  // Many lines at once (merged in pieces by several threads): the chords of each line alone.
  std::vector<float> many, each, chords;
  for (int copy = 0; copy < 600; ++copy) {
    std::vector<std::array<float, 3>> line = copy % 2 ? corner : straight;
    // The shift in steps of 0.25 is exact in float, so it changes no length. It also keeps each
    // line's start off the end of the line before, so no chord may run from one into the next.
    for (auto& p : line)
      p[1] += 0.25f * float(copy);
    const std::vector<float> in = polyline(line);
    many.insert(many.end(), in.begin(), in.end());
    mergeShortContourSegments(in, pixelScreen(), chords);
    each.insert(each.end(), chords.begin(), chords.end());
  }
  // 300 straight lines of 40 segments and 300 corners of 20 make 18000 segments.
  ASSERT_GT(many.size() / 14, 8000u);
  std::vector<float> out;
  mergeShortContourSegments(many, pixelScreen(), out);
  EXPECT_EQ(out, each);
}

} // namespace
