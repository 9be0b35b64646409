// The legend picture of a map series.
#include "viewer3d/legendpicture.h"

#include "plot/qvornacolormaps.h"
#include "widgets/numberentry.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace QVorna3dHelpers {

namespace {

// These are free functions without a tr() of their own, so every lookup names the viewer's
// translation context. Under another context name the installed translations would not be found
// and the source text would show.
QString legendTr(const char* text) {
  return QCoreApplication::translate("QVornaDockWidgets::QVornaGLViewer", text);
}

QColor tableColor(int colormap, int k) {
  const auto rgb = QVornaPlot::colormapEntry(colormap, k);
  QColor c;
  c.setRedF(rgb[0]);
  c.setGreenF(rgb[1]);
  c.setBlueF(rgb[2]);
  return c;
}

// Every band count below is 1000 minus this result, so a cover range of 0.5 leaves 500 coloured
// steps and 0.7 leaves 301. The statistics layout and legendStatisticsColor must both count
// through here, or bands and colours would drift apart.
int coverSteps(double coverRange) {
  // The single-precision spin value widened before the product: 0.7 gives 699.
  return static_cast<int>(static_cast<double>(static_cast<float>(coverRange)) * 1000.0);
}

QString amplitudeTitle(int dataType) {
  switch (dataType) {
  case 0:
    return legendTr("Scalp potential [") + QChar(0x00B5) + legendTr("V]");
  case 1:
    return legendTr("Magnetic field [fT]");
  case 2:
    return legendTr("Current source density []");
  case 3:
    return legendTr("Dipole activity [pA/mm]");
  case 4:
  case 5:
    return legendTr("Statistics");
  default:
    return legendTr("Unknown signal");
  }
}

// Handles colour modes 0, 1 and 4, where 4 is the F-value scale. A vertical bar runs from the
// highest value at the top downwards, a horizontal one from the lowest at the left. The text
// points are box corners that legendPictureTextRects turns back into centres, so the offsets in
// both functions belong together.
void amplitudeLayout(const LegendPictureInput& in, int w, int h, bool vertical,
                     LegendPictureLayout& out) {
  constexpr int fs = legendPictureFontSize;
  const bool fMode = in.colorMode == 4;
  float max = in.ampMax, min = in.ampMin;
  int n = in.colorMode == 0 ? in.nColors : in.ampColorCount;
  // Only the horizontal bar of mode 1 takes the separate low and high range; the vertical one
  // keeps ampMin and ampMax.
  if (in.colorMode == 1 && !vertical) {
    min = in.ampRangeLow;
    max = in.ampRangeHigh;
  }
  if (!fMode && in.renderType == 1)
    n = 1000;
  const int cr = coverSteps(in.coverRange);
  const float upper = static_cast<float>(in.upperF), lower = static_cast<float>(in.lowerF);
  float s = (max - min) / static_cast<float>(n);
  // The colour range is made symmetric, -upper to upper, so positive F values fall in the upper
  // half of that range. The step comes from lower to upper, widened by 0.01, and not from the
  // symmetric range.
  if (fMode) {
    n = 1000 - cr;
    max = upper;
    min = -upper;
    s = (upper - (lower - 0.01f)) / 1000.0f;
  }
  // Outside F mode, render type 1 has 1000 bands, and outlines around bands that thin would hide
  // their colours.
  out.outlined = in.nColorOutline && (fMode || in.renderType != 1);
  // The vertical bar spans y = 20 to h - 20, the horizontal one x = 40 to w - 40. With h = 440 and
  // 10 bands each is 40 high and the last ends at 420. A count of zero or less gives no bands, and
  // the test avoids a division by zero.
  const double bh = n > 0 ? (h - 40.0) / n : 0.0;
  const double bw = n > 0 ? (w - 80.0) / n : 0.0;
  const float first = fMode ? upper : max;
  for (int i = 0; i < n; ++i) {
    float v = 0.0f;
    QRectF rect;
    // The colour of the values at the band's middle.
    if (vertical) {
      // The half step keeps the value off the border between two bands: from 10 to -10 in 10 bands
      // the step is 2, and the bands get 9, 7 and so on to -9.
      v = first - (static_cast<float>(i) + 0.5f) * s;
      rect = QRectF(w - 70, 20 + i * bh, 50, bh);
    } else {
      // In F mode the n steps are taken from the middle of the 1000: with 699 covered steps, i = 0
      // to 300 reads steps 349 to 649.
      v = fMode ? lower + (static_cast<float>(cr / 2 + i) + 0.5f) * s
                : min + (static_cast<float>(i) + 0.5f) * s;
      rect = QRectF(40 + i * bw, h - 70, bw, 50);
    }
    out.bands.append({rect, legendAmplitudeColor(v, min, max, n, in.colormap, in.flip)});
  }
  if (vertical) {
    const float bottom = fMode ? upper - static_cast<float>(n) * ((upper - lower + 0.01f) / n)
                               : max - static_cast<float>(n) * s;
    out.values.append({legendValueText(first), QPoint(w - 145, 20 - fs / 2)});
    out.values.append(
        {legendValueText(bottom), QPoint(w - 145, static_cast<int>(20 + n * bh - fs / 2))});
    // Given in the coordinates of a painter turned by -90 degrees, so y() is the distance from the
    // picture's left edge. legendPictureTextRects reads only that part.
    out.title.point = QPoint(-h, w - 220);
    out.titleRotated = true;
  } else {
    const float left = fMode ? lower : min;
    const int y = static_cast<int>(h - 70 - 2.5 * fs);
    // The 50 added later for the text centre puts the two values at x = 40 and x = w - 40, the
    // ends of the bar.
    out.values.append({legendValueText(left), QPoint(-10, y)});
    out.values.append({legendValueText(left + static_cast<float>(n) * s), QPoint(w - 90, y)});
    out.title.point = QPoint(static_cast<int>(w / 2 - 50), static_cast<int>(h - 70 - 5 * fs));
  }
  out.title.text = fMode ? legendTr("F-Value") : amplitudeTitle(in.dataType);
}

// Draws two coloured tails with a neutral gap between them, the highest value first (top or left).
// Example used below: top 10, upper 5, lower -5, bottom -10, edge 1, cover range 0.5.
void statisticsLayout(const LegendPictureInput& in, int w, int h, bool vertical,
                      LegendPictureLayout& out) {
  constexpr int fs = legendPictureFontSize;
  const bool p = in.colorMode == 2;
  StatisticsScale scale =
      p ? StatisticsScale{in.pUpperMax, in.pUpperMin, in.pLowerMin, in.pLowerMax, in.tEdgeWidth}
        : StatisticsScale{in.tUpperMax, in.tUpperMin, in.tLowerMin, in.tLowerMax, in.tEdgeWidth};
  // The colours begin to fade in one edge width before the thresholds. In the example a = 4 and b
  // = -4, so the coloured range is 6 + 6 = 12.
  const double a = scale.upper - scale.edge;
  const double b = scale.lower + scale.edge;
  const double range = (b - scale.bottom) + (scale.top - a);
  const int cr = coverSteps(in.coverRange);
  // In the example n = 500, n2 = 250, gap = 200 and k = 700, with a step of 0.024. The gap takes
  // extra bands and uses up none of the value range.
  const int n = 1000 - cr;
  const int n2 = n / 2;
  const int gap = static_cast<int>(0.4 * n);
  const int k = n + gap;
  const double step = range / n;
  out.statistics = true;
  const double bh = k > 0 ? (h - 80.0) / k : 0.0;
  const double bw = k > 0 ? (w - 80.0) / k : 0.0;
  // Band 0 has the value 10 and band 250 has 4, which is a; band 451 starts the lower tail at
  // -4.024. In between v stays 0, which gets the cover colour as long as 0 lies between b and a.
  for (int i = 0; i < k; ++i) {
    double v = 0.0;
    if (i <= n2)
      v = scale.top - i * step;
    else if (i > n2 + gap)
      v = b - (i - n2 - gap) * step;
    const QRectF rect =
        vertical ? QRectF(w - 70, 40 + i * bh, 50, bh) : QRectF(40 + i * bw, h - 70, bw, 50);
    out.bands.append({rect, legendStatisticsColor(v, scale, in.coverRange, in.cover, in.colormap,
                                                  in.flip, !vertical)});
  }
  const double values[4] = {scale.top, scale.upper, scale.lower, scale.bottom};
  if (vertical) {
    // The tails start at a and b, not at the thresholds, so the two inner labels move outwards by
    // the edge width in bands. In the example g = 41 and the labels stand at bands 0, 209, 491 and
    // 700.
    const int g = static_cast<int>(scale.edge / step);
    const int levels[4] = {0, n2 - g, n2 + gap + g, k};
    for (int j = 0; j < 4; ++j)
      out.values.append({legendValueText(values[j]),
                         QPoint(w - 145, static_cast<int>(40 + levels[j] * bh - fs / 2))});
    out.title = {p ? QStringLiteral("P-value") : QStringLiteral("T-value"), QPoint(-h, w - 220)};
    out.titleRotated = true;
  } else {
    // Here the inner labels stand at the borders of the gap, without the edge shift of the
    // vertical bar.
    const int levels[4] = {0, n2, n2 + gap, k};
    const int y = static_cast<int>(h - 70 - 2.5 * fs);
    for (int j = 0; j < 4; ++j)
      out.values.append(
          {legendValueText(values[j]), QPoint(static_cast<int>(40 + levels[j] * bw - 50), y)});
    out.title = {p ? legendTr("P-Value") : legendTr("T-Value"),
                 QPoint(static_cast<int>(w / 2 - 50), static_cast<int>(h - 70 - 5 * fs))};
  }
}

} // namespace

// The sign comes from the unrounded value, so 0.001 still gets a plus although two decimals show
// zero. Zero gets a blank in the sign's place, and a negative number brings its own minus.
QString legendValueText(double v) {
  const QString number = QVornaWidgets::shownNumber(v, 2, 'f');
  if (v > 0)
    return QLatin1Char('+') + number;
  if (v == 0)
    return QLatin1Char(' ') + number;
  return number;
}

// Flipping mirrors the band number before the table lookup, so with 10 bands, band 2 takes the
// colour of band 7 and the set of colours stays the same.
QColor legendAmplitudeColor(float v, float min, float max, int n, int colormap, bool flip) {
  int band = amplitudeBand(v, min, max, n);
  if (flip)
    band = n - 1 - band;
  return tableColor(colormap, amplitudeBandEntry(band, n));
}

// Closes the gap between the tails to get a position in one continuous range, turns that into a
// table entry and blends it with the cover colour near the thresholds. With the example of
// statisticsLayout, v = 4.5 gives x = -3.5, t = 0.5, k = 269 and finally entry 769, mixed half and
// half with the cover.
QColor legendStatisticsColor(double v, const StatisticsScale& s, double coverRange,
                             const QColor& cover, int colormap, bool flip, bool singlePrecision) {
  // The horizontal bar asks for intermediate results rounded to single precision, which can move a
  // value on a border to the neighbouring entry.
  const auto r = [singlePrecision](double x) {
    return singlePrecision ? static_cast<double>(static_cast<float>(x)) : x;
  };
  v = r(v);
  const double a = s.upper - s.edge;
  const double b = s.lower + s.edge;
  const double range = (b - s.bottom) + (s.top - a);
  const int cr = coverSteps(coverRange);
  const int n = 1000 - cr;
  const int n2 = n / 2;
  const double step = range / n;
  const double scale = (999 - cr) / range;
  double x = 0.0, t = 0.0;
  // With an edge of zero, a equals upper, so each v that gets here is above upper and the division
  // by the edge is not reached. The lower tail works the same way.
  if (v > a) {
    x = v - a + b;
    t = v > s.upper ? 1.0 : (v - a) / s.edge;
  } else if (v < b) {
    x = v;
    t = v < s.lower ? 1.0 : (b - v) / s.edge;
  } else {
    return cover;
  }
  x = r(x);
  t = r(t);
  const double offset = r(x - s.bottom);
  // The offset is cut down to a whole step first. The factor uses 999 - cr, not n, so the top
  // value lands on the last index: 12 * 499 / 12 = 499 in the example.
  const double kf = r(std::trunc(offset / step) * step) * scale;
  int k = 0;
  // An empty range makes this infinite or not a number, and converting such a value to int is
  // undefined. It then stays at entry 0; finite values are limited before the conversion.
  if (std::isfinite(kf))
    k = static_cast<int>(std::clamp(kf, -1.0, 2000.0));
  if (k >= n)
    k = 999 - cr;
  if (k < 0)
    k = 0;
  // Skips the middle of the table, so the lower tail uses its beginning and the upper tail its
  // end: 499 becomes 999.
  if (k > n2)
    k += 1000 - 2 * n2;
  // Needed when n is odd: with n = 301, n2 is 150 and the last index 300 becomes 1000, one past
  // the table.
  k = std::clamp(k, 0, 999);
  const auto rgb = QVornaPlot::colormapEntry(colormap, flip ? 999 - k : k);
  const double neutral[3] = {cover.redF(), cover.greenF(), cover.blueF()};
  QColor c;
  const auto mixed = [&](int j) {
    return std::clamp(r(rgb[j] * t + neutral[j] * (1.0 - t)), 0.0, 1.0);
  };
  c.setRedF(static_cast<float>(mixed(0)));
  c.setGreenF(static_cast<float>(mixed(1)));
  c.setBlueF(static_cast<float>(mixed(2)));
  return c;
}

// An unknown colour mode gives an empty layout, which paintLegendPicture turns into a plain white
// picture.
LegendPictureLayout legendPictureLayout(const LegendPictureInput& in, int w, int h, bool vertical) {
  LegendPictureLayout out;
  switch (in.colorMode) {
  case 0:
  case 1:
  case 4:
    amplitudeLayout(in, w, h, vertical, out);
    break;
  case 2:
  case 3:
    statisticsLayout(in, w, h, vertical, out);
    break;
  default:
    break;
  }
  return out;
}

namespace {

// The title in the caption font, made smaller when it would run past the picture: the centred
// text would otherwise lose both its ends (a 300 px picture is narrower than most titles).
QFont fittedTitleFont(const QFont& font, const QString& title, int room, QPaintDevice* device) {
  // The margin is kept at both ends, so a room of 300 leaves 292. A 20-point title 400 wide is
  // then first tried at 14.6 points. The size stops at 1 point, which ends the loop below even if
  // the title is still too wide.
  constexpr int margin = 4;
  const int available = std::max(room - 2 * margin, 1);
  const int width = QFontMetrics(font, device).horizontalAdvance(title);
  if (width <= available)
    return font;
  QFont smaller = font;
  smaller.setPointSizeF(std::max(font.pointSizeF() * available / width, 1.0));
  // Rounding of glyph advances may still leave it a pixel wide: step down until it fits.
  while (smaller.pointSizeF() > 1.0 &&
         QFontMetrics(smaller, device).horizontalAdvance(title) > available)
    smaller.setPointSizeF(std::max(smaller.pointSizeF() - 0.5, 1.0));
  return smaller;
}

} // namespace

// The factor by which a picture must grow to reach at least 400 x 300, and never below 1: 200 x
// 150 gives 2, 800 x 600 gives 1.
double legendPictureDesignFactor(int w, int h) {
  if (w < 1 || h < 1)
    return 1.0;
  return std::max({1.0, 400.0 / w, 300.0 / h});
}

// Measures the texts with the metrics of the device they are painted on, since the pixel size of a
// point font depends on it. The value rectangles keep the order of layout.values, because the
// painting pairs them by index.
LegendPictureTextRects legendPictureTextRects(const LegendPictureLayout& layout, int w, int h,
                                              bool vertical, QPaintDevice* device) {
  constexpr int fs = legendPictureFontSize;
  constexpr int gap = legendPictureTextGap;
  LegendPictureTextRects out;
  out.valueFont = QFont(QStringLiteral("Helvetica"), 20, QFont::Black);
  out.valueFont.setItalic(false);
  const QFontMetrics metrics(out.valueFont, device);
  // A null rectangle leaves a union unchanged, so the bar's bounds are not stretched to the
  // origin.
  QRectF bar;
  for (const LegendPictureBand& band : layout.bands)
    bar = bar.united(band.rect);
  const QRect barRect = bar.toAlignedRect();
  const int textHeight = metrics.height();
  // Must match the box height the layout had in mind: adding half of it to a text point gives the
  // centre line.
  const int boxHeight = layout.statistics && !vertical ? 50 : fs;
  for (const LegendPictureText& text : layout.values) {
    const int width = metrics.horizontalAdvance(text.text) + 2;
    const int centreY = text.point.y() + boxHeight / 2;
    QRect rect;
    if (vertical) {
      // Right-aligned, a gap clear of the bar's left edge.
      const int right = layout.bands.isEmpty() ? text.point.x() + 55 : barRect.left() - gap;
      rect = QRect(std::max(right - width, 0), centreY - textHeight / 2, width, textHeight);
    } else {
      // Centred where the layout puts it, above the bar with a gap, inside the picture.
      rect = QRect(text.point.x() + 50 - width / 2, centreY - textHeight / 2, width, textHeight);
      if (!layout.bands.isEmpty() && rect.bottom() > barRect.top() - gap)
        rect.moveBottom(barRect.top() - gap);
      // The inner maximum matters when a text is wider than the picture: std::clamp needs an upper
      // bound no smaller than the lower one. Such a text starts at the left edge.
      rect.moveLeft(std::clamp(rect.left(), 0, std::max(w - width, 0)));
    }
    rect.moveTop(std::clamp(rect.top(), 0, std::max(h - textHeight, 0)));
    out.values.append(rect);
  }
  out.titleFont = fittedTitleFont(out.valueFont, layout.title.text, vertical ? h : w, device);
  const QFontMetrics titleMetrics(out.titleFont, device);
  const int titleHeight = titleMetrics.height();
  const int titleWidth =
      std::min(titleMetrics.horizontalAdvance(layout.title.text) + 2, vertical ? h : w);
  if (vertical) {
    // A column where the layout centres it, moved left of the widest value text if need be.
    int left = layout.title.point.y() + fs / 2 - titleHeight / 2;
    for (const QRect& value : out.values)
      left = std::min(left, value.left() - gap - titleHeight);
    left = std::max(left, 0);
    out.titleRotated = true;
    // In picture coordinates, so width and height are exchanged: the text's length runs along the
    // height.
    out.title = QRect(left, (h - titleWidth) / 2, titleHeight, titleWidth);
  } else {
    // The title moves up as far as needed to stay a gap above the highest value text, but not
    // beyond the picture's top edge.
    int bottom = layout.title.point.y() + boxHeight / 2 + titleHeight / 2;
    for (const QRect& value : out.values)
      bottom = std::min(bottom, value.top() - gap);
    const int left =
        std::clamp(layout.title.point.x() + 50 - titleWidth / 2, 0, std::max(w - titleWidth, 0));
    out.title = QRect(left, std::max(bottom - titleHeight, 0), titleWidth, titleHeight);
  }
  return out;
}

// The layout and all text rectangles stay in w x h units; only the pixmap's size and the painter's
// scale carry the ratio. A scale of zero or less counts as 1, and the pixmap has at least one
// pixel each way, as a null pixmap cannot be painted on.
QPixmap paintLegendPicture(const LegendPictureLayout& layout, int w, int h, bool vertical,
                           double scale) {
  const double ratio = scale > 0.0 ? scale : 1.0;
  QPixmap picture(
      QSize(std::max(int(std::lround(w * ratio)), 1), std::max(int(std::lround(h * ratio)), 1)));
  picture.fill(Qt::white);
  // The painter's own scale, not the picture's ratio: a ratio below 1 is not applied to
  // painting. The ratio is set afterwards, for the picture's size on a scene.
  const auto finished = [&picture, ratio] {
    if (ratio >= 1.0)
      picture.setDevicePixelRatio(ratio);
    return picture;
  };
  // Without bands and values the title is left out too.
  if (layout.bands.isEmpty() && layout.values.isEmpty())
    return finished();
  QPainter painter(&picture);
  painter.scale(ratio, ratio);
  const QPen black{QColor(0, 0, 0)};
  painter.setPen(layout.outlined ? black : QPen(Qt::NoPen));
  QBrush brush(Qt::SolidPattern);
  for (const LegendPictureBand& band : layout.bands) {
    brush.setColor(band.color);
    painter.setBrush(brush);
    // Bands thinner than a pixel would leave rows unpainted: each covers at least one pixel,
    // and the next band paints over the overlap.
    QRectF rect = band.rect;
    rect.setWidth(std::max(rect.width(), 1.0));
    rect.setHeight(std::max(rect.height(), 1.0));
    painter.drawRects(&rect, 1);
  }
  // Every text in a box measured in its own font: clear of the bar, of each other and of the
  // picture's edges.
  const LegendPictureTextRects rects = legendPictureTextRects(layout, w, h, vertical, &picture);
  painter.setPen(black);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(rects.valueFont);
  for (qsizetype i = 0; i < layout.values.size() && i < rects.values.size(); ++i)
    painter.drawText(rects.values[i],
                     (vertical ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter |
                         Qt::TextDontClip,
                     layout.values[i].text);
  painter.setFont(rects.titleFont);
  if (rects.titleRotated) {
    // Turned a quarter to the left: the column's bottom edge is the text's start.
    painter.translate(rects.title.left(), rects.title.bottom() + 1);
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, rects.title.height(), rects.title.width()),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, layout.title.text);
  } else {
    painter.drawText(rects.title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip,
                     layout.title.text);
  }
  // Painting has to end before finished() changes the picture's ratio and copies it out.
  painter.end();
  return finished();
}

} // namespace QVorna3dHelpers
