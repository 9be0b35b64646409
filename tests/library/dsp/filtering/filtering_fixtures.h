#pragma once
// Reference tables from make_filtering_fixtures.py (scipy), shared by the filtering tests.

#include <vector>

namespace filteringFixtures {

struct LfilterCase {
  const char* name;
  std::vector<double> b, a, x, zi, y, zf;
};
struct FiltfiltCase {
  const char* name;
  std::vector<double> b, a, x, y;
};
struct ConvolveCase {
  const char* name;
  std::vector<double> u, v, w;
};
struct DeconvolveCase {
  const char* name;
  std::vector<double> y, a, q, r;
};

namespace {
#include "filtering_fixtures.inc"
} // namespace

} // namespace filteringFixtures
