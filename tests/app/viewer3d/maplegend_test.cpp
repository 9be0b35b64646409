// The colour legend's bands and captions in each colour mode, and the latency text.
#include "viewer3d/legendpicture.h"
#include "viewer3d/maplegend.h"

#include "plot/qvornacolormaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using namespace QVorna3dHelpers;

std::array<float, 3> table(int index) {
  const auto c = QVornaPlot::colormapEntry(index / 1000, index % 1000);
  return {c[0], c[1], c[2]};
}

LegendSettings settings(int mode) {
  LegendSettings s;
  s.width = 800;
  s.height = 600;
  s.colorMode = mode;
  s.nColors = 20;
  s.ampMin = -2.0f;
  s.ampMax = 2.0f;
  s.pUpperMax = 1.0;
  s.pUpperMin = 0.95;
  s.pLowerMin = -0.95;
  s.pLowerMax = -1.0;
  s.edgeWidth = 0.05;
  s.amplitudeTitle = amplitudeLegendTitle(0);
  return s;
}

TEST(ColourLegend, CaptionTextsAndTitles) {
  EXPECT_EQ(legendCaption(2.5), "+2.50");
  EXPECT_EQ(legendCaption(0.0), " 0.00");
  EXPECT_EQ(legendCaption(-1.25), "-1.25");
  EXPECT_EQ(amplitudeLegendTitle(0), QStringLiteral("Scalp potential [\u00b5V]"));
  EXPECT_EQ(amplitudeLegendTitle(1), "Magnetic field [fT]");
  EXPECT_EQ(amplitudeLegendTitle(2), "Current source density []");
  EXPECT_EQ(amplitudeLegendTitle(3), "Dipole activity [pA/mm]");
  EXPECT_EQ(amplitudeLegendTitle(5), "Statistics");
  EXPECT_EQ(amplitudeLegendTitle(9), "Unknown signal");
}

TEST(ColourLegend, BandCountsPerMode) {
  struct Case {
    int mode, renderType;
    float cover;
    int bands, captions;
  };
  const Case cases[] = {
      {0, 0, 0.0f, 20, 3},   {1, 1, 0.0f, 1000, 3}, {2, 0, 0.0f, 1200, 5},
      {3, 0, 0.0f, 1200, 3}, {4, 0, 0.0f, 500, 3},  {2, 0, 0.7f, 1200 - 699, 5},
      {4, 0, 0.7f, 150, 3},  {4, 0, 0.999f, 0, 3},  {5, 0, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    LegendSettings s = settings(c.mode);
    s.renderType = c.renderType;
    s.coverRange = c.cover;
    const LegendLists lists = computeLegend(s, table);
    EXPECT_EQ(lists.patches.size(), c.bands) << c.mode << " " << c.cover;
    EXPECT_EQ(lists.captions.size(), c.captions) << c.mode;
    EXPECT_EQ(lists.positions.size(), lists.captions.size());
  }
}

TEST(ColourLegend, AmplitudeBarGeometryCaptionsAndFlip) {
  LegendSettings s = settings(0);
  s.height = 150; // the bar shrinks to 70 pixels
  s.nColors = 10;
  const LegendLists lists = computeLegend(s, table);
  ASSERT_EQ(lists.patches.size(), 10);
  EXPECT_EQ(lists.patches.first().first, QRectF(QPointF(768, 40), QPointF(780, 47)));
  EXPECT_FLOAT_EQ(float(lists.patches.last().first.bottom()), 110.0f);
  EXPECT_EQ(lists.captions, (QStringList{"+2.00", "-2.00", amplitudeLegendTitle(0)}));
  EXPECT_EQ(lists.positions[0], QPoint(732, 44));
  EXPECT_EQ(lists.positions[1], QPoint(732, 114));
  EXPECT_EQ(lists.positions[2], QPoint(684, 20));
  // The top band shows the maximum in the high end of the map; flipped, the bands run the
  // other way.
  s.flip = true;
  const LegendLists flipped = computeLegend(s, table);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(flipped.patches[i].second, lists.patches[9 - i].second) << i;
  EXPECT_NE(lists.patches.first().second, flipped.patches.first().second);
  // No extent, no legend.
  s.ampMax = s.ampMin;
  EXPECT_TRUE(computeLegend(s, table).patches.isEmpty());
}

// The amplitude bars of the viewer's legend and of the series' legend picture (Jet): each band
// its own colour, and the red half the mirror image of the blue half, whatever the range (the
// range of -5.6 ... 5.6 once gave the fourth and fifth band from the top one colour).
TEST(ColourLegend, EachAmplitudeBandItsOwnColourMirroredAboutTheMiddle) {
  struct Case {
    float low, high;
    int bands;
  };
  const Case cases[] = {{-2.0f, 2.0f, 20},   {-5.6f, 5.6f, 20}, {-3.0f, 7.0f, 20},
                        {-4.77f, 4.77f, 16}, {-1.0f, 1.0f, 7},  {-0.3f, 0.3f, 250}};
  for (const Case& c : cases) {
    LegendSettings s = settings(0);
    s.ampMin = c.low;
    s.ampMax = c.high;
    s.nColors = c.bands;
    LegendPictureInput in;
    in.ampMin = c.low;
    in.ampMax = c.high;
    in.nColors = c.bands;
    QList<QColor> viewer, picture;
    for (const auto& patch : computeLegend(s, table).patches)
      viewer << patch.second;
    for (const LegendPictureBand& band : legendPictureLayout(in, 400, 300, true).bands)
      picture << band.color;
    for (const auto& [name, colours] : {std::pair{"viewer", viewer}, {"picture", picture}}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(c.low) + " ... " +
                   std::to_string(c.high) + " in " + std::to_string(c.bands));
      ASSERT_EQ(colours.size(), c.bands);
      for (int i = 0; i < c.bands; ++i) {
        for (int j = i + 1; j < c.bands; ++j)
          EXPECT_NE(colours[i].rgb(), colours[j].rgb()) << "bands " << i << " and " << j;
        const QColor& top = colours[i];
        const QColor& bottom = colours[c.bands - 1 - i];
        EXPECT_EQ(top.red(), bottom.blue()) << i;
        EXPECT_EQ(top.green(), bottom.green()) << i;
        EXPECT_EQ(top.blue(), bottom.red()) << i;
      }
    }
  }
}

// The amplitude bar keeps the navigator's range; an end the map goes beyond says so, since the
// head shows everything past it in the end colour.
TEST(ColourLegend, AmplitudeEndsTheMapGoesBeyondAreMarkedClipped) {
  struct Case {
    double mapMin, mapMax;
    int mode;
    QString top, bottom;
  };
  const QString ge = QString(QChar(0x2265)), le = QString(QChar(0x2264));
  const Case cases[] = {
      {-1.0, 1.5, 0, "+2.00", "-2.00"},           {-2.0, 2.0, 1, "+2.00", "-2.00"},
      {-1.0, 2.95, 0, ge + "+2.00", "-2.00"},     {-2.5, 1.0, 1, "+2.00", le + "-2.00"},
      {-3.0, 5.9, 0, ge + "+2.00", le + "-2.00"}, {NAN, NAN, 0, "+2.00", "-2.00"},
  };
  for (const Case& c : cases) {
    LegendSettings s = settings(c.mode);
    s.mapMin = c.mapMin;
    s.mapMax = c.mapMax;
    const LegendLists lists = computeLegend(s, table);
    ASSERT_EQ(lists.captions.size(), 3);
    EXPECT_EQ(lists.captions[0], c.top) << c.mapMin << " " << c.mapMax;
    EXPECT_EQ(lists.captions[1], c.bottom) << c.mapMin << " " << c.mapMax;
  }
  // The statistics scales are thresholds, not a clipped range: no marks.
  LegendSettings t = settings(3);
  t.mapMax = 50.0;
  EXPECT_EQ(computeLegend(t, table).captions[0], "+5.00");
  EXPECT_EQ(amplitudeClipping(t), 0);
}

TEST(ColourLegend, MapExtentSkipsCoveredVerticesAndOtherColumns) {
  arma::mat map = {{1.0, 9.0}, {-4.0, 0.0}, {3.0, -7.0}, {NAN, 2.0}};
  auto [lo, hi] = mapColumnExtent(map, 0, {});
  EXPECT_DOUBLE_EQ(lo, -4.0);
  EXPECT_DOUBLE_EQ(hi, 3.0);
  std::tie(lo, hi) = mapColumnExtent(map, 1, {1.0, 0.5, 0.0, 1.0});
  EXPECT_DOUBLE_EQ(lo, 0.0);
  EXPECT_DOUBLE_EQ(hi, 9.0);
  std::tie(lo, hi) = mapColumnExtent(map, 2, {});
  EXPECT_TRUE(std::isnan(lo) && std::isnan(hi));
}

TEST(ColourLegend, StatisticsBarsFadeOverTheHeadsEdgeWidth) {
  LegendSettings s = settings(2);
  const LegendLists p = computeLegend(s, table);
  int neutral = 0;
  for (const auto& patch : p.patches)
    neutral += patch.second == s.coverColor ? 1 : 0;
  EXPECT_GE(neutral, 200); // the middle block, and at most the band on the gap's edge
  EXPECT_LE(neutral, 201);
  EXPECT_EQ(p.captions.last(), "P-value");
  EXPECT_EQ(p.captions.first(), "+1.00");
  // The fade band is the head's edge width: half-way into it the colour is half the cover
  // colour.
  const StatisticsScale scale = statisticsScale(s);
  EXPECT_DOUBLE_EQ(scale.edge, 0.05);
  const QColor full = statisticsColour(0.97, scale, 0, 0, false, Qt::white, table);
  const QColor half = statisticsColour(0.925, scale, 0, 0, false, Qt::white, table);
  EXPECT_NE(full, half);
  EXPECT_EQ(statisticsColour(0.0, scale, 0, 0, false, Qt::white, table), QColor(Qt::white));
  EXPECT_GT(half.blueF(), 0.4); // half white
  s.edgeWidth = 0.01;
  EXPECT_NE(computeLegend(s, table).patches, p.patches);
  // T: two value captions and the title.
  const LegendLists t = computeLegend(settings(3), table);
  EXPECT_EQ(t.captions.size(), 3);
  EXPECT_EQ(t.captions.last(), "T-value");
}

// In a narrow mapper the head reaches under the bar's lower end (as the mapper dock of a
// 1600 x 1000 screen draws it: a sphere of radius 100 about (128, 185) in 258 x 300 pixels): the
// bar is shortened until no caption's plate covers the head; where the head leaves room the bar
// keeps its length, and a head no length clears leaves the bar as it was.
TEST(ColourLegend, TheBarEndsWhereItsCaptionsStandBesideTheHead) {
  const auto disc = [](QPointF centre, double radius) {
    std::vector<QPointF> points;
    for (double y = -radius; y <= radius; y += 1.0)
      for (double x = -radius; x <= radius; x += 1.0)
        if (x * x + y * y <= radius * radius)
          points.emplace_back(centre.x() + x, centre.y() + y);
    return points;
  };
  // A caption's box: 6 pixels a character, 11 high, its baseline at the position.
  const auto box = [](const QPoint& at, const QString& text) {
    return QRect(at.x(), at.y() - 9, 6 * int(text.size()), 11);
  };
  const auto covers = [&](const LegendSettings& s, const std::vector<QPointF>& head) {
    const LegendLists lists = computeLegend(s, table);
    for (qsizetype i = 0; i < lists.captions.size(); ++i) {
      const QRectF plate =
          QRectF(box(lists.positions[i], lists.captions[i])).adjusted(-1, -1, 1, 1);
      for (const QPointF& p : head)
        if (plate.contains(p))
          return true;
    }
    return false;
  };
  LegendSettings s = settings(0);
  s.width = 258;
  s.height = 300;
  s.ampMin = -802.45f;
  s.ampMax = 802.45f;
  const std::vector<QPointF> head = disc({128, 185}, 100);
  ASSERT_TRUE(covers(s, head)) << "the full bar's lower caption lies over the head";
  s.barHeight = barHeightClearOfHead(s, table, box, head);
  EXPECT_LT(s.barHeight, 100.0f);
  EXPECT_GE(s.barHeight, 30.0f);
  EXPECT_FALSE(covers(s, head));
  EXPECT_EQ(computeLegend(s, table).captions[1], QStringLiteral("-802.45"));
  // A wide mapper: the head stands clear of the whole bar.
  s = settings(0);
  EXPECT_FLOAT_EQ(barHeightClearOfHead(s, table, box, disc({400, 330}, 250)), 100.0f);
  // A head under the whole legend: nothing helps, the bar stays.
  EXPECT_FLOAT_EQ(barHeightClearOfHead(s, table, box, disc({400, 300}, 700)), 100.0f);
}

TEST(LatencyText, FixedAndCustomIntervals) {
  LatencyInput in;
  in.sampleRate = 500.0;
  in.trigger = 100;
  in.fixedLength = 10;
  in.firstSample = 100;
  in.interval = 3;
  EXPECT_EQ(latencyString(in), "40.0 - 58.0 ms");
  EXPECT_EQ(latencyString(in, true), "40.0 - 58.0 ms");
  in.valueMode = 1;
  EXPECT_EQ(latencyString(in), "40.0 ms");
  in.valueMode = 2;
  EXPECT_EQ(latencyString(in), "");
  in.valueMode = 0;
  in.fixedLength = 1;
  EXPECT_EQ(latencyString(in), "4.0 ms");
  EXPECT_EQ(latencyString(in, true), "4.0 ms");

  LatencyInput custom;
  custom.sampleRate = 1000.0;
  custom.trigger = 100;
  custom.custom = true;
  custom.customIntervals = {{150, 150}, {50, 80}};
  custom.interval = 1;
  EXPECT_EQ(latencyString(custom), "50.0 ms");
  custom.interval = 2;
  EXPECT_EQ(latencyString(custom), "-50.0 - -20.0 ms");
  custom.valueMode = 1;
  EXPECT_EQ(latencyString(custom), "-50.0 ms");
  custom.interval = 3;
  EXPECT_EQ(latencyString(custom), "");
  custom.sampleRate = 0.0;
  custom.interval = 1;
  EXPECT_EQ(latencyString(custom), "");
}

} // namespace
