#pragma once
// The 1-2-5 tick rule shared by the painter-drawn axes and the scene axes: a step of 1, 2 or 5
// times a power of ten so that four to ten intervals cover the range.

namespace QVornaPlot {

struct QVornaTicks {
  double step = 0.0;
  double first = 0.0;  // step * floor(lo / step)
  double last = 0.0;   // step * ceil(hi / step)
  double offset = 0.0; // lo - first
  double span = 0.0;   // last - first
  int count = 4;       // intervals from first to last, at least 4
};

// Ticks for the range lo..hi. A zero, negative or NaN range gives NaN values and count 4 (nothing
// of it lies inside an axes, so nothing is drawn).
QVornaTicks computeTicks(double lo, double hi);

} // namespace QVornaPlot
