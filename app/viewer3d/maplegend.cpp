// The colour legend's bands and captions and the latency text, as plain functions.
#include "viewer3d/maplegend.h"
#include "widgets/numberentry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVorna3dHelpers {

namespace {

constexpr int kEntries = 1000; // entries of one colour map
constexpr float kFontSize = 9.0f;

// trunc toward zero into an int; a value that is not finite gives fallback.
int truncOr(double v, int fallback) {
  // Casting a double outside the int range is undefined, so NaN and infinities leave here and the
  // clamp below keeps the rest within two thousand million either way.
  if (!std::isfinite(v))
    return fallback;
  return int(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

QColor entryColour(const ColormapLookup& lookup, int colorMap, int k, bool flip) {
  // All maps lie end to end in the lookup, 1000 entries each. Flipping mirrors k within its own
  // map: map 2 with k = 0 reads entry 2000, or 2999 when flipped.
  const int index = colorMap * kEntries + (flip ? kEntries - 1 - k : k);
  const std::array<float, 3> c = lookup(index);
  return QColor::fromRgbF(std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f),
                          std::clamp(c[2], 0.0f, 1.0f), 1.0f);
}

void addBand(LegendLists& out, int width, int i, float bh, const QColor& colour) {
  // The lower edge of band i and the upper edge of band i + 1 come from the same expression, so
  // the bands join without gaps at fractional heights.
  const QRectF rect(QPointF(width - 32, 40.0f + float(i) * bh),
                    QPointF(width - 20, 40.0f + float(i + 1) * bh));
  out.patches.append({rect, colour});
}

void addCaption(LegendLists& out, int x, double level, float bh, double value) {
  // The level counts bands from the top of the bar and may be fractional or equal the band count,
  // which is the bar's lower end. Half the font size moves the text down so that it centres on
  // that height.
  const float y = 40.0f + float(level) * bh + kFontSize * 0.5f;
  out.positions.append(QPoint(x, truncOr(y, 0)));
  out.captions.append(legendCaption(value));
}

void addTitle(LegendLists& out, int x, const QString& title) {
  out.positions.append(QPoint(x, 20));
  out.captions.append(title);
}

int coverSteps(float coverRange) { return truncOr(double(coverRange) * 1000.0, 0); }

} // namespace

int amplitudeBandEntry(int band, int bands) {
  if (bands < 1)
    return 499;
  band = std::clamp(band, 0, bands - 1);
  const int mirror = bands - 1 - band;
  // The lower half rounds its middles to the nearest entry; the upper half mirrors it.
  const int low = std::min(band, mirror);
  // Integer form of (low + 0.5) * 998 / bands, rounded to nearest. With 20 bands, band 0 gives
  // 1018 / 40 = 25 and band 19 mirrors it to 973; a single band gives 499.
  const int k = ((2 * low + 1) * 998 + bands) / (2 * bands);
  return band <= mirror ? k : 998 - k;
}

int amplitudeBand(double v, double low, double high, int bands) {
  if (bands < 1)
    return 0;
  const double range = high - low;
  // Equal limits would divide by zero, so they take the middle directly. A quotient that is not
  // finite, as from a NaN value, ends there too.
  double t = range != 0.0 ? (v - low) / range : 0.5;
  t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.5;
  // The upper limit itself gives t = 1 and so floor(t * bands) = bands, one past the last band;
  // the clamp puts it back into the top one.
  return std::clamp(int(std::floor(t * bands)), 0, bands - 1);
}

QString legendCaption(double value) {
  QString text = QVornaWidgets::shownNumber(value, 2, 'f');
  // The sign is chosen from the unrounded value, so a tiny positive number keeps its plus even
  // where two decimals show zero.
  if (value > 0)
    text.prepend(QLatin1Char('+'));
  else if (value == 0)
    text.prepend(QLatin1Char(' '));
  return text;
}

QString amplitudeLegendTitle(int dataType) {
  switch (dataType) {
  case 0:
    return QStringLiteral("Scalp potential [") + QChar(0x00B5) + QStringLiteral("V]");
  case 1:
    return QStringLiteral("Magnetic field [fT]");
  case 2:
    return QStringLiteral("Current source density []");
  case 3:
    return QStringLiteral("Dipole activity [pA/mm]");
  case 4:
  case 5:
    return QStringLiteral("Statistics");
  default:
    return QStringLiteral("Unknown signal");
  }
}

StatisticsScale statisticsScale(const LegendSettings& s) {
  StatisticsScale scale;
  scale.edge = s.edgeWidth;
  switch (s.colorMode) {
  case 2:
    scale.top = s.pUpperMax;
    scale.upper = s.pUpperMin;
    scale.lower = s.pLowerMin;
    scale.bottom = s.pLowerMax;
    break;
  case 3:
    scale.top = s.tUpperMax;
    scale.upper = s.tUpperMin;
    scale.lower = s.tLowerMin;
    scale.bottom = s.tLowerMax;
    break;
  default:
    scale.top = s.fUpper;
    scale.upper = s.fLower;
    // The F scale has no negative side of its own; mirroring its limits lets statisticsColour use
    // the same two-sided formula for all three modes.
    scale.lower = -s.fLower;
    scale.bottom = -s.fUpper;
    break;
  }
  return scale;
}

// Values between b and a are neutral. The two coloured ranges outside that gap are joined into one
// stretch, which is spread over the map's entries with the middle cr entries left out. A NaN value
// fails both comparisons and comes out neutral.
QColor statisticsColour(double v, const StatisticsScale& sc, int cr, int colorMap, bool flip,
                        const QColor& neutral, const ColormapLookup& lookup) {
  const double a = sc.upper - sc.edge;
  const double b = sc.lower + sc.edge;
  const double range = (b - sc.bottom) + (sc.top - a);
  const int n = kEntries - cr;
  const int n2 = n / 2;
  const double step = range / n;
  const double scale = (kEntries - 1 - cr) / range;
  double x = 0.0;
  double t = 0.0;
  if (v > a) {
    // Shifts the upper range down by the width of the gap, so that a lands on b and x runs on from
    // the lower range.
    x = v - a + b;
    // Weight of the map colour against the neutral one: with upper = 3 and edge = 0.05, a value of
    // 2.975 gives 0.5. With edge 0 the division is never reached, since v > a then means v >
    // upper.
    t = v > sc.upper ? 1.0 : (v - a) / sc.edge;
  } else if (v < b) {
    x = v;
    t = v < sc.lower ? 1.0 : (b - v) / sc.edge;
  } else {
    return neutral;
  }
  // The inner truncation snaps the value to a whole step before it is scaled to an entry. When cr
  // uses up all entries, step is not finite and truncOr falls back to 0.
  int k = truncOr(double(truncOr((x - sc.bottom) / step, 0)) * step * scale, 0);
  if (k >= n)
    k = kEntries - 1 - cr;
  // Must follow the upper limit above, which yields -1 when n is 0.
  if (k < 0)
    k = 0;
  // Jumps over the left-out middle entries: with cr = 200, n2 is 400, so k = 400 stays and k = 401
  // becomes 601.
  if (k > n2)
    k = k + kEntries - 2 * n2;
  // An odd n can overshoot by one: cr = 201 gives n2 = 399, and the last k of 798 becomes 1000.
  k = std::clamp(k, 0, kEntries - 1);
  const int index = colorMap * kEntries + (flip ? kEntries - 1 - k : k);
  const std::array<float, 3> entry = lookup(index);
  const double neutralRgb[3] = {neutral.redF(), neutral.greenF(), neutral.blueF()};
  double rgb[3];
  for (int c = 0; c < 3; ++c) {
    const double mixed = double(entry[size_t(c)]) * t + neutralRgb[c] * (1.0 - t);
    rgb[c] = std::isfinite(mixed) ? std::clamp(mixed, 0.0, 1.0) : 0.0;
  }
  return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]), 1.0f);
}

int amplitudeClipping(const LegendSettings& s) {
  if (s.colorMode != 0 && s.colorMode != 1)
    return 0;
  int clipped = 0;
  // An unknown extent is NaN, for which both comparisons are false, so no bit is set.
  if (s.mapMax > double(s.ampMax))
    clipped |= 1;
  if (s.mapMin < double(s.ampMin))
    clipped |= 2;
  return clipped;
}

std::pair<double, double> mapColumnExtent(const arma::mat& map, int column,
                                          const std::vector<double>& alpha) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  if (column >= 0 && arma::uword(column) < map.n_cols)
    for (arma::uword r = 0; r < map.n_rows; ++r) {
      // With a non-empty alpha, rows past its end count as hidden, and the negated test also drops
      // a NaN alpha.
      if (!alpha.empty() && (r >= alpha.size() || !(alpha[r] > 0.0)))
        continue;
      const double v = map(r, arma::uword(column));
      if (!std::isfinite(v))
        continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // The start values are still crossed only if no row was accepted.
  if (lo > hi)
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  return {lo, hi};
}

LegendLists computeLegend(const LegendSettings& s, const ColormapLookup& lookup) {
  LegendLists out;
  // The bar starts 40 pixels down and the 80 keeps as much free below it: a widget 150 pixels high
  // allows a bar of 70.
  const float height = std::min({s.barHeight, 100.0f, float(s.height - 80)});
  const int w = s.width;
  const int map = s.colorMap;
  if (s.colorMode == 0 || s.colorMode == 1) {
    const float mx = s.ampMax;
    const float mn = s.ampMin;
    const float d = mx - mn;
    const int n = s.renderType == 1 ? kEntries : s.nColors;
    // Written as a negation so that NaN limits also give an empty legend.
    if (!(d > 0.0f) || n < 1)
      return out;
    const float bh = height / float(n);
    const float step = d / float(n);
    // Each band shows the colour the head gives the values at its middle (flipped: the band's
    // mirror image, as the head takes it).
    for (int i = 0; i < n; ++i) {
      // Bands run from the top down while amplitudeBand counts from the lowest value. For limits
      // -10 and 10 with 20 bands, i = 0 has its middle at 9.5, which is band 19 and entry 973.
      const double middle = double(mx) - (double(i) + 0.5) * double(step);
      int band = amplitudeBand(middle, mn, mx, n);
      if (s.flip)
        band = n - 1 - band;
      // The flip is already done on the band, so entryColour gets false. Its own flip mirrors
      // about 999 instead of 998 and would turn entry 973 into 26, not the 25 of the mirrored
      // band.
      addBand(out, w, i, bh, entryColour(lookup, map, amplitudeBandEntry(band, n), false));
    }
    addCaption(out, w - 68, 0, bh, mx);
    addCaption(out, w - 68, n, bh, mx - float(n) * step);
    // The marks below address captions by index, so the top caption must be added first and the
    // bottom one second.
    const int clipped = amplitudeClipping(s);
    if (clipped & 1)
      out.captions[0].prepend(QChar(0x2265));
    if (clipped & 2)
      out.captions[1].prepend(QChar(0x2264));
    addTitle(out, w - 116, s.amplitudeTitle);
    return out;
  }
  if (s.colorMode < 2 || s.colorMode > 4)
    return out;

  const StatisticsScale scale = statisticsScale(s);
  const int cr = coverSteps(s.coverRange);
  const int n = kEntries - cr;
  const int n2 = n / 2;
  // These repeat the geometry inside statisticsColour, so that moving one band moves the value by
  // one of its steps. Change both together.
  const double a = scale.upper - scale.edge;
  const double b = scale.lower + scale.edge;
  const double range = (b - scale.bottom) + (scale.top - a);
  const double step = range / n;
  const auto colourOf = [&](double v) {
    return statisticsColour(v, scale, cr, map, s.flip, s.coverColor, lookup);
  };

  if (s.colorMode == 4) {
    // Only the positive half is drawn: n2 steps lead from the top limit down to a, where the
    // colour has faded to neutral.
    const float bh = height / float(n2);
    if (cr <= 998)
      for (int i = 0; i < n2; ++i)
        addBand(out, w, i, bh, colourOf(scale.top - i * step));
    addCaption(out, w - 80, 0, bh, s.fUpper);
    addCaption(out, w - 80, n2, bh, s.fLower);
    addTitle(out, w - 68, s.fTitle);
    return out;
  }

  // The n coloured steps plus 200 neutral bands for the gap. With cr = 200, bands 0 to 400 run
  // down from the top limit, 401 to 600 keep v = 0, and 601 to 999 continue below b.
  const int levels = 1200 - cr;
  const float bh = height / float(levels);
  if (cr <= 1199)
    for (int i = 0; i < levels; ++i) {
      double v = 0.0;
      if (i <= n2)
        v = scale.top - i * step;
      else if (i > n2 + 200)
        v = b - (i - n2 - 200) * step;
      addBand(out, w, i, bh, colourOf(v));
    }
  if (s.colorMode == 2) {
    // The threshold captions stand where the fade band ends, one edge width inside the gap.
    const int g = truncOr(scale.edge / step, 0);
    addCaption(out, w - 80, 0, bh, s.pUpperMax);
    // For limits of 0.9999 and 0.9 on both sides, edge 0.05 and cr = 0, step is 0.0002998 and g is
    // 166, so the captions stand at bands 334 and 866, where the values are close to 0.9 and -0.9.
    addCaption(out, w - 80, n2 - g, bh, s.pUpperMin);
    addCaption(out, w - 80, n2 + 200 + g, bh, s.pLowerMin);
    addCaption(out, w - 80, levels, bh, s.pLowerMax);
    addTitle(out, w - 68, s.pTitle);
  } else {
    addCaption(out, w - 80, 0, bh, s.tUpperMax);
    addCaption(out, w - 80, n2, bh, s.tUpperMin);
    addTitle(out, w - 68, s.tTitle);
  }
  return out;
}

// Tries heights from the longest down, laying out the whole legend for each. The settings come by
// value, so the trial heights stay local. The title and top caption do not move with the height; a
// head point under either rules out every height and the full one is returned.
float barHeightClearOfHead(LegendSettings s, const ColormapLookup& lookup,
                           const std::function<QRect(const QPoint&, const QString&)>& captionBox,
                           const std::vector<QPointF>& head, float shortest) {
  const float full = s.barHeight;
  const auto clear = [&](float height) {
    s.barHeight = height;
    const LegendLists lists = computeLegend(s, lookup);
    const qsizetype n = std::min(lists.captions.size(), lists.positions.size());
    for (qsizetype i = 0; i < n; ++i) {
      // The caption's plate round its text, and a pixel of background beyond it.
      const QRectF plate =
          QRectF(captionBox(lists.positions[i], lists.captions[i])).adjusted(-2, -2, 2, 2);
      if (std::any_of(head.begin(), head.end(),
                      [&](const QPointF& p) { return plate.contains(p); }))
        return false;
    }
    return true;
  };
  for (float height = full; height >= shortest; height -= 5.0f)
    if (clear(height))
      return height;
  return full;
}

namespace {
QString singleTime(double ms) {
  return QVornaWidgets::shownNumber(ms, 1, 'f') + QStringLiteral(" ms");
}
QString timeRange(double first, double last) {
  return QVornaWidgets::shownNumber(first, 1, 'f') + QStringLiteral(" - ") +
         QVornaWidgets::shownNumber(last, 1, 'f') + QStringLiteral(" ms");
}
} // namespace

QString latencyString(const LatencyInput& in, bool forPictures) {
  const float rate = float(in.sampleRate);
  if (!(rate > 0.0f))
    return {};
  // The two precisions can differ in the last digits, for instance at 300 samples per second,
  // where 1000 / rate has no exact value.
  const double m = forPictures ? double(1000.0f / rate) : 1000.0 / double(rate);
  const int z = in.trigger;
  const int k = in.interval;
  if (in.custom) {
    if (k < 1 || k > in.customIntervals.size())
      return {};
    // The interval number is 1-based, the list 0-based. Times count from the trigger sample, so
    // earlier samples come out negative.
    const auto [first, last] = in.customIntervals[k - 1];
    if (in.valueMode == 0)
      return first == last ? singleTime((first - z) * m)
                           : timeRange((first - z) * m, (last - z) * m);
    if (in.valueMode == 1)
      return singleTime((first - z) * m);
    return {};
  }
  const int f = in.firstSample;
  if (forPictures) {
    // Interval k covers samples f + (k - 1) * w to f + k * w - 1. With f = 1, w = 10, z = 1 and
    // 1000 samples per second, interval 3 is samples 21 to 30, or 20 to 29 ms.
    const int w = in.fixedLength;
    if (in.valueMode == 1)
      return singleTime(double((k - 1) * w + f - z) * m);
    if (in.valueMode == 0)
      return w == 1 ? singleTime(double(k + f - z - 1) * m)
                    : timeRange(double((k - 1) * w + f - z) * m, double(f + k * w - z - 1) * m);
    return {};
  }
  // Here a length below 1 counts as one sample, so successive intervals still advance.
  const int w = std::max(in.fixedLength, 1);
  const int d = (k - 1) * w;
  if (in.valueMode == 1)
    return singleTime(double(f + d - z) * m);
  if (in.valueMode == 0)
    return in.fixedLength > 1 ? timeRange(double(f + d - z) * m, double(f + k * w - z - 1) * m)
                              : singleTime(double(f + d - z) * m);
  return {};
}

} // namespace QVorna3dHelpers
