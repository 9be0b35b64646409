#pragma once
// The colour legend picture of a map series: bands, value captions and a title on white, in
// either orientation. The layout is computed apart from the painting so that it can be checked
// number by number.

#include "viewer3d/maplegend.h"
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>

namespace QVorna3dHelpers {

// Everything the picture depends on, read from the dialog, the navigator and the main window.
struct LegendPictureInput {
  int colorMode = 0; // 0 N colours, 1 by amplitude, 2 P, 3 T, 4 F
  int colormap = 0;
  bool flip = false;
  int nColors = 20;
  int ampColorCount = 20;
  float ampMin = 0.0f, ampMax = 1.0f;            // the navigator's amplitude limits
  float ampRangeLow = 0.0f, ampRangeHigh = 1.0f; // the by-amplitude range
  double coverRange = 0.0;
  double pUpperMax = 1.0, pUpperMin = 0.95, pLowerMin = -0.95, pLowerMax = -1.0;
  double tUpperMax = 5.0, tUpperMin = 2.0, tLowerMin = -2.0, tLowerMax = -5.0;
  double tEdgeWidth = 0.01; // edge width of the P and T bars, as on the head
  double upperF = 10.0, lowerF = 2.0;
  int renderType = 0;
  QColor cover{Qt::lightGray};
  bool nColorOutline = false; // the main window's N colour action
  int dataType = 0; // 0 potential, 1 magnetic field, 2 Laplacian, 3 source, 4/5 statistics
};

struct LegendPictureBand {
  QRectF rect;
  QColor color;
};
struct LegendPictureText {
  QString text;
  QPoint point;
};

struct LegendPictureLayout {
  QList<LegendPictureBand> bands;
  bool outlined = false;
  bool statistics = false;
  QList<LegendPictureText> values;
  LegendPictureText title;
  bool titleRotated = false;
};

constexpr int legendPictureFontSize = 20;

LegendPictureLayout legendPictureLayout(const LegendPictureInput& in, int w, int h, bool vertical);
// Room between a value text and the bar, and between texts.
constexpr int legendPictureTextGap = 12;
// Where the picture's texts are painted (picture coordinates; the turned title's rectangle is
// the column it covers) and in which fonts: measured on `device`, each value a gap clear of
// the bar, the title clear of the values, all inside the picture.
struct LegendPictureTextRects {
  QList<QRect> values;
  QRect title;
  bool titleRotated = false;
  QFont valueFont, titleFont;
};
LegendPictureTextRects legendPictureTextRects(const LegendPictureLayout& layout, int w, int h,
                                              bool vertical, QPaintDevice* device);
// Paints a layout into a white w x h picture, at `scale` device pixels per unit (the picture's
// device pixel ratio; below 1 for a picture shown smaller) so that its text is drawn at the
// resolution it is seen at, never enlarged from a coarser bitmap.
QPixmap paintLegendPicture(const LegendPictureLayout& layout, int w, int h, bool vertical,
                           double scale = 1.0);
// How much larger than a w x h tile its legend is laid out: the layout's fixed bar, margins and
// texts need a picture of at least 400 x 300.
double legendPictureDesignFactor(int w, int h);
// Caption text of a value: two decimals, "+" before positive values, a blank before zero.
QString legendValueText(double v);
// The colour the head gives amplitude v on a scale min..max of n bands (amplitudeBandEntry).
QColor legendAmplitudeColor(float v, float min, float max, int n, int colormap, bool flip);
// The statistics mapping of a value: thresholds, edge width, cover range, fading into cover.
QColor legendStatisticsColor(double v, const StatisticsScale& s, double coverRange,
                             const QColor& cover, int colormap, bool flip, bool singlePrecision);

} // namespace QVorna3dHelpers
