// The colour maps: the formula maps against an independent reference (colormap_reference.py),
// the polynomial maps at their published rows and between them, evenly spaced colours, and how a
// bar series record lays out its colours.
#include "plotaxes.h"

#include "plot/qvornaaxesbars.h"
#include "plot/qvornacolormaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "colormap_reference.inc"

using QVornaPlot::colormapColors;
using QVornaPlot::colormapEntry;
using QVornaPlot::QVornaAxesBars;

namespace {

// QColor rounds each channel when it stores it, so expected colours go through the same conversion
// before they are compared for equality.
QColor entryColour(int map, int entry) {
  const auto rgb = colormapEntry(map, entry);
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

TEST(Colormaps, FormulaMapsMatchTheReferenceWithinOneStep) {
  for (const ColormapReferenceRow& row : colormapReferenceRows) {
    // The allowed deviation differs from map to map and is looked up by map number.
    const auto* step =
        std::find_if(std::begin(colormapReferenceSteps), std::end(colormapReferenceSteps),
                     [&](const ColormapReferenceStep& s) { return s.map == row.map; });
    // Stops the test here, because the loop below reads through step, and the end of the array
    // holds no element.
    ASSERT_NE(step, std::end(colormapReferenceSteps));
    const auto rgb = colormapEntry(row.map, row.entry);
    const double want[3] = {row.r, row.g, row.b};
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(std::fabs(rgb[c] - want[c]), step->step + 1e-6)
          << "map " << row.map << " entry " << row.entry << " channel " << c;
  }
}

TEST(Colormaps, TabulatedMapsPassThroughTheirRowsAndStayInRange) {
  struct Row {
    // The map number and the entry within it, followed by the expected red, green and blue.
    int map, entry;
    float r, g, b;
  } rows[] = {
      {1, 0, 0.0869f, 0.0000f, 0.2327f},   {1, 500, 0.6574f, 0.6874f, 0.6940f},
      {1, 999, 0.1753f, 0.0373f, 0.1211f}, {4, 75, 0.0000f, 0.0228f, 0.6293f},
      {4, 750, 0.9589f, 0.4830f, 0.1938f}, {7, 250, 0.0417f, 0.0401f, 0.9469f},
      {7, 925, 0.9714f, 0.7845f, 0.0000f},
  };
  // The rows are published to four places.
  for (const Row& r : rows) {
    const auto rgb = colormapEntry(r.map, r.entry);
    // Half a unit in the fourth decimal is the most that rounding to four places can hide; the
    // 1e-7 allows for single precision.
    EXPECT_NEAR(rgb[0], r.r, 0.5e-4 + 1e-7);
    EXPECT_NEAR(rgb[1], r.g, 0.5e-4 + 1e-7);
    EXPECT_NEAR(rgb[2], r.b, 0.5e-4 + 1e-7);
  }
  // Between the rows the map follows its ramp, not a straight line: halfway between entries 500
  // and 750 Galaxy's green is 0.5555, well above the rows' mean (0.4429).
  EXPECT_NEAR(colormapEntry(1, 625)[1], 0.555502, 1e-6);
  // Walks through every entry of every map. The check is written so that NaN fails it too, as NaN
  // satisfies neither comparison.
  for (int map = 0; map < QVornaPlot::colormapCount; ++map)
    for (int i = 0; i < QVornaPlot::colormapLength; ++i)
      for (float v : colormapEntry(map, i))
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << map << " " << i;
}

TEST(Colormaps, EvenlySpacedColours) {
  const QList<QColor> jet = colormapColors(0, 2);
  ASSERT_EQ(jet.size(), 2);
  // Map numbers outside the valid range, above or below, fall back to map 0.
  EXPECT_EQ(colormapColors(9, 2), jet);
  EXPECT_EQ(colormapColors(-1, 2), jet);
  EXPECT_NEAR(jet[0].blueF(), 0.804, 1e-4);
  EXPECT_EQ(jet[0].red(), 0);
  EXPECT_NEAR(jet[1].redF(), 0.796, 1e-4);
  EXPECT_EQ(jet[1].alpha(), 255);

  // A single colour comes from entry 75, the same start as for longer lists, so there is no
  // division by count - 1 = 0 to worry about in the result.
  EXPECT_EQ(colormapColors(3, 1), QList<QColor>{entryColour(3, 75)});
  // A count of zero or less gives an empty list.
  EXPECT_TRUE(colormapColors(3, 0).isEmpty());
  EXPECT_TRUE(colormapColors(3, -3).isEmpty());

  struct Case {
    int count;
    // Entries start at 75 and advance by a whole-number stride, 850 / (count - 1) rounded down.
    // Four colours use 283, so the last is 924 rather than 925; seven use 141 and end at 921.
    std::vector<int> entries;
  } cases[] = {
      {3, {75, 500, 925}}, {4, {75, 358, 641, 924}}, {7, {75, 216, 357, 498, 639, 780, 921}}};
  for (const Case& c : cases) {
    const QList<QColor> colours = colormapColors(6, c.count);
    ASSERT_EQ(colours.size(), c.count);
    for (int k = 0; k < c.count; ++k)
      EXPECT_EQ(colours[k], entryColour(6, c.entries[k])) << c.count << " colours, " << k;
  }
  EXPECT_EQ(QVornaPlot::colormapNames().size(), QVornaPlot::colormapCount);
  EXPECT_EQ(QVornaPlot::colormapNames()[7], "Significance");
}

QVornaAxesBars grouped(int groups, int levels, const QList<QColor>& colours) {
  // Only the shape of the height matrix matters to these checks, so it is not filled with values.
  return QVornaAxesBars(Vector_d(groups, arma::fill::ones), Matrix_d(groups, levels),
                        Vector_d(groups, arma::fill::ones), QPen(), QBrush(), colours, 1, true, {},
                        false, Matrix_d(), Matrix_d());
}

TEST(Colormaps, GroupedRecordStoresColoursLevelByLevel) {
  const QList<QColor> six = {Qt::red,  Qt::green,  Qt::blue,
                             Qt::cyan, Qt::yellow, Qt::magenta}; // group by group
  const QVornaAxesBars fromSix = grouped(3, 2, six);
  // The input runs group by group and the record level by level, so level 0 of the three groups
  // takes six[0], six[2] and six[4]. Code that indexes colours directly has to use level *
  // groupCount + group.
  EXPECT_EQ(fromSix.colours, (QList<QColor>{six[0], six[2], six[4], six[1], six[3], six[5]}));
  EXPECT_EQ(fromSix.groupColour(1, 0), six[2]); // level 0 of group 1
  EXPECT_EQ(fromSix.groupCount, 3);
  EXPECT_EQ(fromSix.levelCount, 2);

  // As many colours as levels means one colour per level, repeated across the groups.
  const QVornaAxesBars fromTwo = grouped(3, 2, {Qt::red, Qt::green});
  EXPECT_EQ(fromTwo.colours,
            (QList<QColor>{Qt::red, Qt::red, Qt::red, Qt::green, Qt::green, Qt::green}));

  // Neither four colours nor none matches the 2 levels or the 6 bars, so the record fills itself
  // with blue.
  for (const QList<QColor>& odd :
       {QList<QColor>{Qt::red, Qt::green, Qt::red, Qt::green}, QList<QColor>{}}) {
    const QVornaAxesBars fallback = grouped(3, 2, odd);
    EXPECT_EQ(fallback.colours, QList<QColor>(6, QColor(QStringLiteral("blue"))));
  }
  // With no groups there are no bars to colour, and the six colours given are dropped.
  EXPECT_TRUE(grouped(0, 2, six).colours.isEmpty());

  const QVornaAxesBars single(Vector_d{1, 2}, Vector_d{1, 2}, Vector_d{1, 1}, QPen(), QBrush(), six,
                              1, false, QString(), false, Vector_d(), Vector_d());
  // An ungrouped record keeps its list as given, even with more colours than bars.
  EXPECT_EQ(single.colours, six);
  // The value -1 marks a record without groups, so the count must not be used as a size before
  // grouped is checked.
  EXPECT_EQ(single.groupCount, -1);
  EXPECT_FALSE(single.grouped);
}

} // namespace
