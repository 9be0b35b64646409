// The built-in colour maps: five from closed formulas, three (Galaxy, Sahara, Significance)
// interpolated linearly between seven given rows, exact at those rows.
#include "plot/qvornacolormaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaPlot {

namespace {

using Rgb = std::array<float, 3>;

struct Row {
  int entry;
  Rgb colour;
};

// Entries 0, 75, 250, 500, 750, 925 and 999 of the three tabulated maps.
constexpr int rowEntries[7] = {0, 75, 250, 500, 750, 925, 999};
constexpr Rgb galaxyRows[7] = {{0.0869f, 0.0000f, 0.2327f}, {0.0000f, 0.0113f, 0.6293f},
                               {0.1253f, 0.1173f, 0.9943f}, {0.6574f, 0.6874f, 0.6940f},
                               {0.9596f, 0.1983f, 0.1938f}, {0.6018f, 0.0000f, 0.0000f},
                               {0.1753f, 0.0373f, 0.1211f}};
constexpr Rgb saharaRows[7] = {{0.0615f, 0.0438f, 0.2327f}, {0.0000f, 0.0228f, 0.6293f},
                               {0.1267f, 0.2243f, 0.9943f}, {0.6579f, 0.6714f, 0.6940f},
                               {0.9589f, 0.4830f, 0.1938f}, {0.5984f, 0.1576f, 0.0000f},
                               {0.1677f, 0.0839f, 0.1211f}};
constexpr Rgb significanceRows[7] = {{0.0738f, 0.9021f, 1.0000f}, {0.0000f, 0.7459f, 0.9742f},
                                     {0.0417f, 0.0401f, 0.9469f}, {0.0684f, 0.0215f, 0.0610f},
                                     {0.9540f, 0.0566f, 0.0292f}, {0.9714f, 0.7845f, 0.0000f},
                                     {1.0000f, 0.8946f, 0.1029f}};

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

Rgb jet(int i) {
  const double t = (i + 1) / 1000.0;
  return {clamp01(1.5 - std::fabs(4 * t - 3)), clamp01(1.5 - std::fabs(4 * t - 2)),
          clamp01(1.5 - std::fabs(4 * t - 1))};
}

Rgb hot(int i) {
  const double t = (i + 1) / 1000.0;
  return {clamp01(8 * t / 3), clamp01(8 * t / 3 - 1), clamp01(4 * t - 3)};
}

Rgb winter(int i) {
  const double t = i / 999.0;
  return {0.0f, float(t), float(1 - t / 2)};
}

Rgb gray(int i) {
  const float t = float(i / 999.0);
  return {t, t, t};
}

// Gray with a touch of reversed hot: bluish darks, then cyan-grey, then white.
Rgb bone(int i) {
  const double g = i / 999.0;
  const Rgb h = hot(i);
  return {float((7 * g + h[2]) / 8), float((7 * g + h[1]) / 8), float((7 * g + h[0]) / 8)};
}

Rgb tabulated(const Rgb (&rows)[7], int i) {
  for (int k = 0; k < 7; ++k)
    if (i == rowEntries[k])
      return rows[k]; // exact, not through the interpolation's rounding
  int k = 0;
  while (k < 5 && i > rowEntries[k + 1])
    ++k;
  const double f = double(i - rowEntries[k]) / (rowEntries[k + 1] - rowEntries[k]);
  Rgb out;
  for (int c = 0; c < 3; ++c)
    out[c] = float(rows[k][c] + f * (rows[k + 1][c] - rows[k][c]));
  return out;
}

Rgb computeEntry(int map, int i) {
  switch (map) {
  case 1:
    return tabulated(galaxyRows, i);
  case 2:
    return hot(i);
  case 3:
    return winter(i);
  case 4:
    return tabulated(saharaRows, i);
  case 5:
    return gray(i);
  case 6:
    return bone(i);
  case 7:
    return tabulated(significanceRows, i);
  default:
    return jet(i);
  }
}

const std::vector<Rgb>& table() {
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
  const int step = count == 1 ? 850 : 850 / (count - 1);
  colours.reserve(count);
  for (int k = 0; k < count; ++k) {
    const Rgb rgb = colormapEntry(map, std::clamp(75 + k * step, 1, 999));
    colours.append(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
  }
  return colours;
}

} // namespace QVornaPlot
