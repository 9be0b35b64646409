#pragma once
// What the 3D viewer's colour legend and latency text show, as plain functions of the settings:
// the bar's coloured bands, its caption texts and their points, and the text naming the time
// interval of the map on show. No widgets and no OpenGL: the viewer paints what these return.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <armadillo>

#include <array>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace QVorna3dHelpers {

// "+2.50", " 0.00", "-1.25": two decimals, a sign column for positive values and zero.
QString legendCaption(double value);

// The amplitude legend's title for a data type code (0 potential, 1 magnetic field, 2 Laplacian,
// 3 source strength, 4 and 5 statistics), untranslated.
QString amplitudeLegendTitle(int dataType);

// The bands of the amplitude colour modes, one rule for the head, the legends and the legend
// picture. Band b (0 holds the lowest values) of n takes the colour-map entry at its middle on
// entries 0 ... 998, mirrored about entry 499 (the middle of the maps' symmetric part): bands b
// and n - 1 - b take entries k and 998 - k, and up to 499 bands each their own entry. The head's
// fragment program computes the same in GLSL.
int amplitudeBandEntry(int band, int bands);
// The band of value v on low ... high as the head's colouring bands it: values beyond an end are
// in that end's band; equal limits give the middle band.
int amplitudeBand(double v, double low, double high, int bands);

// The settings one legend is made from.
struct LegendSettings {
  int width = 0;     // widget pixels
  int height = 0;    // widget pixels
  int colorMode = 0; // 0 N colours, 1 colour by amplitude, 2 P, 3 T, 4 F
  int renderType = 0;
  int nColors = 20;
  int colorMap = 0;
  bool flip = false;
  float coverRange = 0.0f;
  float ampMin = 0.0f;
  float ampMax = 0.0f;
  // The smallest and largest value of the map on show (NaN: not known). The amplitude bar keeps
  // the navigator's range; an end the map goes beyond gets "≥" or "≤" before its caption, since
  // the head shows those values in the end colour.
  double mapMin = std::numeric_limits<double>::quiet_NaN();
  double mapMax = std::numeric_limits<double>::quiet_NaN();
  double pUpperMax = 0.9999, pUpperMin = 0.9, pLowerMin = -0.9, pLowerMax = -0.9999;
  double tUpperMax = 5.0, tUpperMin = 2.0, tLowerMin = -2.0, tLowerMax = -5.0;
  double fUpper = 10.0, fLower = 3.0;
  double edgeWidth = 0.05; // the head's fade band, used by every statistics legend
  QColor coverColor = QColor(200, 200, 200);
  // The data type's title of the amplitude legend ("Scalp potential [µV]", ...).
  QString amplitudeTitle;
  QString pTitle = QStringLiteral("P-value");
  QString tTitle = QStringLiteral("T-value");
  QString fTitle = QStringLiteral("F-value");
  // The bar's longest length in pixels: shorter where the head reaches under its lower end.
  float barHeight = 100.0f;
};

struct LegendLists {
  QList<QPair<QRectF, QColor>> patches; // top band first
  QStringList captions;                 // value captions, then the title
  QList<QPoint> positions;              // parallel to captions
};

// A colour-map entry (index within all maps) as red, green and blue 0..1.
using ColormapLookup = std::function<std::array<float, 3>(int)>;

// The bands and captions of the legend; an empty patch list when the settings give no bar.
LegendLists computeLegend(const LegendSettings& s, const ColormapLookup& lookup);

// The length the bar may have so that no caption's box (`captionBox` of its position and text)
// covers a point of the head as drawn (`head`, widget pixels): the full length where none does,
// else shorter in steps of 5 pixels down to `shortest`; the full length where even that does
// not clear the head (the captions keep their plates).
float barHeightClearOfHead(LegendSettings s, const ColormapLookup& lookup,
                           const std::function<QRect(const QPoint&, const QString&)>& captionBox,
                           const std::vector<QPointF>& head, float shortest = 30.0f);

// Which ends of the amplitude bar the map goes beyond: bit 0 the top (mapMax above ampMax), bit
// 1 the bottom (mapMin below ampMin). 0 in the statistics modes and when the extent is unknown.
int amplitudeClipping(const LegendSettings& s);

// The smallest and largest finite value of one map column over the vertices whose alpha is above
// 0 (alpha empty: every vertex); NaN, NaN when there is none.
std::pair<double, double> mapColumnExtent(const arma::mat& map, int column,
                                          const std::vector<double>& alpha);

// The five parameters of a statistics scale (top, upper and lower threshold, bottom, edge).
struct StatisticsScale {
  double top = 0.0, upper = 0.0, lower = 0.0, bottom = 0.0, edge = 0.0;
};
// The scale of a statistics colour mode (2, 3, 4) from the settings.
StatisticsScale statisticsScale(const LegendSettings& s);
// The colour of value v on a statistics scale, fading into the cover colour at the edges.
QColor statisticsColour(double v, const StatisticsScale& scale, int cr, int colorMap, bool flip,
                        const QColor& neutral, const ColormapLookup& lookup);

// The time of the interval on show.
struct LatencyInput {
  double sampleRate = 0.0;                // of the first trace of the first data set
  int trigger = 0;                        // sample of time zero
  bool custom = false;                    // custom interval list instead of fixed-length intervals
  QList<QPair<int, int>> customIntervals; // first, last sample
  int fixedLength = 1;
  int firstSample = 1; // first sample of the 3-D time range
  int valueMode = 0;   // 0 interval mean, 1 interval start, 2 maximum, 3 other
  int interval = 1;    // 1-based interval on show
};
// The text the frame shows (empty: none). forPictures takes the milliseconds per sample in
// single precision and the fixed length as given, as the picture series do.
QString latencyString(const LatencyInput& in, bool forPictures = false);

} // namespace QVorna3dHelpers
