#pragma once
// A dipolar field over the head model's vertices, as a scalp map on show: +2 towards one side, -2
// towards the other, one column per interval, the field turning a little from interval to
// interval.

#include "viewer3d/headmodel.h"

#include <armadillo>

#include <cmath>

namespace vornaTest {

inline arma::mat dipolarHeadMap(int intervals) {
  const auto& vertices = QVorna3dHelpers::headModel().HeadVertices;
  arma::mat map(QVorna3dHelpers::kHeadVertices, size_t(intervals));
  for (int c = 0; c < intervals; ++c) {
    const double angle = 0.3 + 0.2 * c;
    const double dir[3] = {std::cos(angle) * 0.8, std::sin(angle) * 0.8, 0.6};
    for (size_t i = 0; i < vertices.size(); ++i) {
      const auto& p = vertices[i];
      const double r = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
      const double cosine = r > 0 ? (p[0] * dir[0] + p[1] * dir[1] + p[2] * dir[2]) / r : 0.0;
      map(i, size_t(c)) = 2.0 * cosine;
    }
  }
  return map;
}

} // namespace vornaTest
