// The built-in colour maps: five from closed formulas, three (Galaxy, Sahara, Significance) from
// polynomial ramps. The 3D viewer's colour-map texture is made of this same table.
#include "plot/qvornacolormaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaPlot {

namespace {

using Rgb = std::array<float, 3>;

// Galaxy, Sahara and Significance are sixth-degree polynomial ramps in t = i / 999, one per
// channel (coefficients c0 .. c6); they pass the maps' published rows (entries 0, 75, 250, 500,
// 750, 925, 999) to four places.
using Coefficients = std::array<double, 7>;
// Rows are red, green and blue. At t = 0 only the first column counts, so entry 0 is 0.0869, 0
// (clamped from -0.0137) and 0.2327.
constexpr Coefficients galaxyRamp[3] = {
    {0.0869, -2.4472, 15.4203, -25.0807, 22.9087, -12.2481, 1.5354},
    {-0.0137, 2.0132, -35.3935, 203.8369, -433.5121, 386.9796, -123.8731},
    {0.2327, 6.1492, -9.9033, -28.4966, 98.011, -106.9364, 41.0645}};
// The blue row equals Galaxy's, so the two maps differ in red and green only.
constexpr Coefficients saharaRamp[3] = {
    {0.0615, -1.9804, 12.5299, -16.688, 10.4332, -3.0454, -1.1431},
    {0.0438, -0.5632, 2.0375, 29.1047, -84.9237, 78.035, -23.6502},
    {0.2327, 6.1492, -9.9033, -28.4966, 98.011, -106.9364, 41.0645}};
constexpr Coefficients significanceRamp[3] = {
    {0.0738, -4.3452, 57.7556, -281.4773, 601.1334, -566.1227, 194.0639},
    {0.9021, 1.8423, -75.2989, 356.2258, -703.6594, 633.4182, -212.5355},
    {1.0606, -4.4949, 65.9712, -332.3481, 668.5742, -592.4566, 193.7965}};

// The formulas overshoot 0..1 on purpose of their shape or by rounding, and a colour fraction must
// not.
float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

Rgb jet(int i) {
  // Here t runs from 0.001 to 1. Entry 499 has t = 0.5 and gives red 0.5, green 1.5 clamped to 1,
  // and blue 0.5.
  const double t = (i + 1) / 1000.0;
  return {clamp01(1.5 - std::fabs(4 * t - 3)), clamp01(1.5 - std::fabs(4 * t - 2)),
          clamp01(1.5 - std::fabs(4 * t - 1))};
}

Rgb hot(int i) {
  const double t = (i + 1) / 1000.0;
  // The channels fill one after the other: red is full at t = 0.375, green rises from there to
  // 0.75, and blue takes the last quarter.
  return {clamp01(8 * t / 3), clamp01(8 * t / 3 - 1), clamp01(4 * t - 3)};
}

Rgb winter(int i) {
  const double t = i / 999.0;
  // Runs from pure blue (0, 0, 1) at entry 0 to (0, 1, 0.5) at entry 999.
  return {0.0f, float(t), float(1 - t / 2)};
}

Rgb gray(int i) {
  const float t = float(i / 999.0);
  return {t, t, t};
}

// Gray with a touch of reversed hot: bluish darks, then cyan-grey, then white.
Rgb bone(int i) {
  const double g = i / 999.0;
  // Hot's channels are used in reverse, its blue going into red. The weights 7/8 and 1/8 add up to
  // 1, so no clamp is needed.
  const Rgb h = hot(i);
  return {float((7 * g + h[2]) / 8), float((7 * g + h[1]) / 8), float((7 * g + h[0]) / 8)};
}

Rgb polynomial(const Coefficients (&ramp)[3], int i) {
  const double t = i / 999.0;
  Rgb out;
  for (int c = 0; c < 3; ++c) {
    double v = 0.0;
    // Horner's scheme, from c6 down to c0; the coefficient order in the tables depends on this
    // direction.
    for (int k = 6; k >= 0; --k)
      v = v * t + ramp[c][size_t(k)];
    out[size_t(c)] = clamp01(v);
  }
  return out;
}

Rgb computeEntry(int map, int i) {
  switch (map) {
  case 1:
    return polynomial(galaxyRamp, i);
  case 2:
    return hot(i);
  case 3:
    return winter(i);
  case 4:
    return polynomial(saharaRamp, i);
  case 5:
    return gray(i);
  case 6:
    return bone(i);
  case 7:
    return polynomial(significanceRamp, i);
  // Map 0, Jet, has no case of its own and is handled here.
  default:
    return jet(i);
  }
}

const std::vector<Rgb>& table() {
  // Built on the first call and only read afterwards; the language makes this initialisation run
  // once even with several threads. Entry i of map m lies at m * 1000 + i, the same index
  // colormapEntry uses.
  static const std::vector<Rgb> entries = [] {
    std::vector<Rgb> all(colormapCount * colormapLength);
    for (int m = 0; m < colormapCount; ++m)
      for (int i = 0; i < colormapLength; ++i)
        all[m * colormapLength + i] = computeEntry(m, i);
    return all;
  }();
  return entries;
}

} // namespace

QStringList colormapNames() {
  return {QStringLiteral("Jet"),    QStringLiteral("Galaxy"),      QStringLiteral("Hot"),
          QStringLiteral("Winter"), QStringLiteral("Sahara"),      QStringLiteral("Gray"),
          QStringLiteral("Bone"),   QStringLiteral("Significance")};
}

std::array<float, 3> colormapEntry(int map, int index) {
  if (map < 0 || map >= colormapCount)
    map = 0;
  index = std::clamp(index, 0, colormapLength - 1);
  return table()[map * colormapLength + index];
}

QList<QColor> colormapColors(int map, int count) {
  QList<QColor> colours;
  if (count < 1)
    return colours;
  // A single colour is split off to avoid dividing by zero. The division drops the remainder: 3
  // colours take entries 75, 500 and 925, 4 take 75, 358, 641 and 924. From 852 colours on the
  // step is 0 and each one is entry 75.
  const int step = count == 1 ? 850 : 850 / (count - 1);
  colours.reserve(count);
  for (int k = 0; k < count; ++k) {
    const Rgb rgb = colormapEntry(map, std::clamp(75 + k * step, 1, 999));
    colours.append(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
  }
  return colours;
}

} // namespace QVornaPlot
