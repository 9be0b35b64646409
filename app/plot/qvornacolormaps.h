#pragma once
// The eight built-in colour maps of the plots (1000 entries each) and evenly spaced colours from
// them for bar plots.

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <array>

namespace QVornaPlot {

// Number of entries of each map.
inline constexpr int colormapLength = 1000;
// Number of maps: 0 Jet, 1 Galaxy, 2 Hot, 3 Winter, 4 Sahara, 5 Gray, 6 Bone, 7 Significance
// as the statistics dialog names them; the 3D viewer's colour-map choices pick them by name.
inline constexpr int colormapCount = 8;

// The names the statistics dialog shows, by map index.
QStringList colormapNames();

// Entry `index` (0..999) of map `map` (0..7) as red, green, blue fractions 0..1. A map outside
// 0..7 means map 0; the index is clamped to 0..999.
std::array<float, 3> colormapEntry(int map, int index);

// `count` opaque colours of map `map` (map 0 when outside 0..7), running from entry 75 towards
// entry 925 in equal integer steps; empty for a count below 1.
QList<QColor> colormapColors(int map, int count);

} // namespace QVornaPlot
