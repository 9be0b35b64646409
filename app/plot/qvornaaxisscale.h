#pragma once
// One axis of a painter-drawn axes: its limits, whether they stay as set, the tick layout of the
// last limits-and-ticks computation, its label and the pixel scale of the last layout.

#include <QtCore/QString>

namespace QVornaPlot {

struct QVornaAxisScale {
  // Limits in data units.
  double min = 0.0;
  double max = 1.0;
  // Number of tick intervals; the tick values are firstTick + i * tickStep for i = 0..tickCount.
  int tickCount = 5;
  double firstTick = 0.0;  // a multiple of tickStep at or below min
  double lastTick = 1.0;   // a multiple of tickStep at or above max
  double tickOffset = 0.0; // min - firstTick
  double tickStep = 0.2;
  double tickSpan = 1.0; // lastTick - firstTick
  QString label;
  // 1: min and max stay as set; 0: they follow the data whenever the automatic limits are derived.
  int manualLimits = 0;
  // Written by the layout: max - min, and data units per pixel of the axes rectangle.
  double range = 1.0;
  double unitsPerPixel = 0.0;
};

// Whether v lies in [lo, hi] (a NaN never does).
inline bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

} // namespace QVornaPlot
