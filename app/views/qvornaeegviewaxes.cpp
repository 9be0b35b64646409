// The EEG view's panel record: binding to its settings and the geometry derived from them.
#include "views/qvornaeegviewaxes.h"

#include "document/qvornadoc.h"
#include "formats/waveletheader.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/intervals.h"

#include <utility>

namespace QVornaMainWindow {

// Binds a drawing panel to settings owned elsewhere and turns them into scales and rectangles in
// canvas units. configure copies the pointers and sets the configured flag, without which
// updateGeometry and the refresh methods do nothing. resetIntervalRects then makes one empty
// placeholder per visible interval, and updateGeometry fills those in along with plotRect, the
// scales and the baseline area. The order matters: with no placeholders, updateGeometry places no
// intervals. The painting methods read these fields later, so updateGeometry has to run again
// after a bound setting changes.
QVornaEEGViewBarSet::QVornaEEGViewBarSet() = default;

// The arguments are taken by value and moved in, so a caller that passes temporaries copies no
// column data. The lengths of the columns and of the colour list are not compared here.
QVornaEEGViewBarSet::QVornaEEGViewBarSet(arma::Col<double> x_, arma::Col<double> heights_,
                                         arma::Col<double> widths_, QPen pen_, QBrush brush_,
                                         QList<QColor> colours_)
    : x(std::move(x_)), heights(std::move(heights_)), widths(std::move(widths_)),
      colours(std::move(colours_)), pen(std::move(pen_)), brush(std::move(brush_)) {}

QVornaEEGViewAxes::QVornaEEGViewAxes()
    : bars(arma::Col<double>(), arma::Col<double>(), arma::Col<double>(), QPen(), QBrush(),
           QList<QColor>()) {}

// Settings are bound as pointers, so what they point to must outlive the panel. Scales and
// rectangles are not computed here; updateGeometry does that afterwards. The document pointer is
// used only during this call and is not kept.
void QVornaEEGViewAxes::configure(const QVornaEEGViewAxesSetup& s) {
  type = s.type;
  if (type == ChannelWavelet || type == GlobalPowerWavelet) {
    // Time points x frequency steps of the first data set's wavelet header; the wavelet
    // renderer fills the pixels.
    const vornaFileTypes::vornaWaveletHeader* header = nullptr;
    // An empty document or a null first data set leaves header null, which gives zero sizes and a
    // null image below instead of a crash.
    if (s.document && !s.document->dataSets.isEmpty() && s.document->dataSets.first())
      header = s.document->dataSets.first()->waveletHeader;
    const int w = header ? static_cast<int>(header->NPoints) : 0;
    const int h = header ? static_cast<int>(header->NFrequ) : 0;
    // The new image's pixels are uninitialised until the wavelet renderer writes them. Panels of
    // other types skip this block and keep the image they had.
    image = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_ARGB32) : QImage();
  }
  canvasLeft = s.canvasLeft;
  canvasBottom = s.canvasBottom;
  canvasWidth = s.canvasWidth;
  canvasHeight = s.canvasHeight;
  channelIndex = s.channelIndex;
  panelWidth = s.panelWidth;
  panelHeight = s.panelHeight;
  centre = s.centre;
  dataSets = s.dataSets;
  channelNames = s.channelNames;
  channelGrouper = s.channelGrouper;
  mainWindow = s.mainWindow;
  intervalManager = s.intervalManager;
  navigator = s.navigator;
  channelLabelRects = s.channelLabelRects;
  trialLabelRects = s.trialLabelRects;
  gridPen = s.gridPen;
  framePen = s.framePen;
  axisPen = s.axisPen;
  cursorPen = s.cursorPen;
  triggerPen = s.triggerPen;
  channelLabelPen = s.channelLabelPen;
  tickPen = s.tickPen;
  tickLabelPen = s.tickLabelPen;
  tickLabelFont = s.tickLabelFont;
  labelFont = s.labelFont;
  xTickCount = s.xTickCount;
  yTickCount = s.yTickCount;
  xTickOffset = s.xTickOffset;
  xTickStep = s.xTickStep;
  yTickOffset = s.yTickOffset;
  yTickStep = s.yTickStep;
  backgroundBrush = s.backgroundBrush;
  baselineBrush = s.baselineBrush;
  baselineStart = s.baselineStart;
  baselineEnd = s.baselineEnd;
  timeStart = s.timeStart;
  timeEnd = s.timeEnd;
  cursorPoint = s.cursorPoint;
  triggerPoint = s.triggerPoint;
  amplitudeMin = s.amplitudeMin;
  amplitudeMax = s.amplitudeMax;
  frequencyMin = s.frequencyMin;
  frequencyMax = s.frequencyMax;
  visibleIntervals = s.visibleIntervals;
  stepCount = s.stepCount;
  stepLength = s.stepLength;
  xTickFirstValue = s.xTickFirstValue;
  xTickLower = s.xTickLower;
  yTickFirstValue = s.yTickFirstValue;
  tickLabelWidth = s.tickLabelWidth;
  tickLabelHeight = s.tickLabelHeight;
  yTickRange = s.yTickRange;
  verticalZoom = s.verticalZoom;
  baselineOffset = s.baselineOffset;
  baselineLength = s.baselineLength;
  textScale = s.textScale;
  channelLabelWidth = s.channelLabelWidth;
  channelLabelHeight = s.channelLabelHeight;
  printScale = s.printScale;
  rasterBrushes = s.rasterBrushes;
  rasterPens = s.rasterPens;
  polarity = s.polarity;
  stepStart = s.stepStart;
  groupScale = s.groupScale;
  xTickLocation = s.xTickLocation;
  yTickLocation = s.yTickLocation;
  yArrowType = s.yArrowType;
  xArrowType = s.xArrowType;
  groupIntegrationMode = s.groupIntegrationMode;
  trialMode = s.trialMode;
  trialCount = s.trialCount;
  highlightPen = s.highlightPen;
  arrowBrush = s.arrowBrush;
  widgetWidth = s.widgetWidth;
  widgetHeight = s.widgetHeight;
  channelMatrixXMin = s.channelMatrixXMin;
  channelMatrixXMax = s.channelMatrixXMax;
  channelMatrixYMin = s.channelMatrixYMin;
  channelMatrixYMax = s.channelMatrixYMax;
  globalMatrixXMin = s.globalMatrixXMin;
  globalMatrixXMax = s.globalMatrixXMax;
  globalMatrixYMin = s.globalMatrixYMin;
  globalMatrixYMax = s.globalMatrixYMax;
  paintRecord = s.paintRecord;
  tracePyramids = s.tracePyramids;
  // Tick lengths follow the panel size at binding time (integer division).
  xTickLength = panelHeight ? *panelHeight / 40 : 0;
  // A panel 600 units wide gets ticks of 15; one narrower than 40 gets 0. The length is a stored
  // number, not a pointer, so it does not follow later size changes.
  yTickLength = panelWidth ? *panelWidth / 40 : 0;
  configured = true;
}

// Discards the old positions as well as the old count, so updateGeometry must follow before the
// intervals are painted. Without bound intervals the list ends up empty and 0 is returned.
int QVornaEEGViewAxes::resetIntervalRects() {
  intervalRects.clear();
  const int n = visibleIntervals ? static_cast<int>(visibleIntervals->size()) : 0;
  intervalRects.reserve(n);
  for (int i = 0; i < n; ++i)
    intervalRects.append(QRectF());
  return n;
}

// Unlike a direct call to resetIntervalRects, this leaves the existing rectangles alone when the
// panel is not configured or has no intervals.
void QVornaEEGViewAxes::refreshIntervalRects() {
  if (configured && visibleIntervals)
    resetIntervalRects();
}

// configure does not set frequencyRanges, so this returns early unless that pointer has been
// assigned separately.
void QVornaEEGViewAxes::resetFrequencyRangeRects() {
  if (!configured || !frequencyRanges)
    return;
  rangeRects.clear();
  const auto n = static_cast<qsizetype>(frequencyRanges->size());
  rangeRects.reserve(n);
  for (qsizetype i = 0; i < n; ++i)
    rangeRects.append(QRectF());
}

// Every early return comes before the first field is written, so a failed check leaves the
// previous geometry complete rather than half updated.
void QVornaEEGViewAxes::updateGeometry() {
  // Type 4 lies inside the numeric range but has no enumerator, so it is excluded by hand.
  if (!configured || type < Channel || type > GlobalPowerWavelet || type == 4)
    return;
  if (!canvasWidth || !canvasHeight || !panelWidth || !panelHeight || !centre)
    return;
  // centre holds fractions: 0.25 on a canvas 10000 wide gives cx 2500, and a panel 800 wide then
  // starts at x 2100.
  const double cx = static_cast<double>(*canvasWidth) * centre->x();
  const double cy = static_cast<double>(*canvasHeight) * centre->y();
  const int W = *panelWidth;
  const int H = *panelHeight;
  const auto centred = [cx, cy](double w, double h) {
    return QRectF(cx - w / 2.0, cy - h / 2.0, w, h);
  };

  if (type == ChannelArtefactMatrix || type == GlobalPowerArtefactMatrix) {
    const bool channel = type == ChannelArtefactMatrix;
    double* xMin = channel ? channelMatrixXMin : globalMatrixXMin;
    double* xMax = channel ? channelMatrixXMax : globalMatrixXMax;
    double* yMin = channel ? channelMatrixYMin : globalMatrixYMin;
    double* yMax = channel ? channelMatrixYMax : globalMatrixYMax;
    if (!xMin || !xMax || !yMin || !yMax || !verticalZoom)
      return;
    const double yRange = *yMax - *yMin;
    const double xRange = *xMax - *xMin;
    if (yRange == 0.0 || xRange == 0.0)
      return;
    const float Z = *verticalZoom;
    // These two are matrix units per canvas unit, the inverse of xScale and yScale. A y range of
    // 50 on a height of 500 at zoom 2 gives 0.05.
    matrixYPerUnit = static_cast<float>(yRange) / (static_cast<float>(H) * Z);
    matrixXPerUnit = static_cast<float>(xRange) / static_cast<float>(W);
    plotRect = centred(W, static_cast<double>(H) * Z);
    hiddenByGrouping = false;
    return;
  }

  // Every other type maps the visible samples and amplitudes.
  if (!timeStart || !timeEnd || !amplitudeMin || !amplitudeMax)
    return;
  // N counts steps, not samples: 101 to 601 is 500 steps and 501 points. On a panel 1000 wide with
  // one trial, xScale is 2.
  const int N = *timeEnd - *timeStart;
  const float A = *amplitudeMax - *amplitudeMin;
  if (N == 0 || A == 0.0f)
    return;
  const bool strip = type == TimeStrip || type == ArtefactStrip;
  // Strips ignore zoom and baseline, so they may lack these pointers; the other types dereference
  // them further down without another check.
  if (!strip && (!verticalZoom || !baselineOffset || !baselineLength))
    return;

  int T = 1;
  // In trial mode the trials share the width side by side: 4 trials of 500 steps on 1000 units
  // give an xScale of 0.5. Other panel types keep T at 1.
  if ((type == Channel || strip) && trialMode && *trialMode && trialCount) {
    T = *trialCount;
    if (T < 1)
      return;
  }

  if (strip) {
    xScale = static_cast<float>(W) / static_cast<float>(T * N);
    pointCount = N + 1;
    yScale = static_cast<float>(H) / A;
    plotRect = centred(W, H);
    hiddenByGrouping = false;
    return;
  }

  const float Z = *verticalZoom;
  float S = 1.0f;
  if (type == ChannelGroup) {
    if (!groupScale)
      return;
    S = static_cast<float>(*groupScale);
  }
  int F = 0;
  if (type == ChannelWavelet) {
    if (!frequencyMin || !frequencyMax)
      return;
    // The range is cut to whole steps: 0.5 to 40 gives 39 steps and 40 rows. A range below 1
    // becomes 0 and would divide by zero in frequencyScale, hence the return.
    F = static_cast<int>(*frequencyMax - *frequencyMin);
    if (F == 0)
      return;
  }

  const double panelW = static_cast<double>(W) * S;
  const double panelH = static_cast<double>(H) * Z * S;
  xScale = static_cast<float>(W) * S / static_cast<float>(T * N);
  pointCount = N + 1;
  if (type == ChannelWavelet) {
    frequencyCount = F + 1;
    frequencyScale = static_cast<float>(H) * Z / static_cast<float>(F);
    // Spreads the amplitude range over the 1000 entries of the jet table; a range of 20 gives 50
    // colour steps per unit.
    colourScale = 1000.0f / A;
  } else {
    yScale = static_cast<float>(H) * Z * S / A;
  }
  plotRect = centred(panelW, panelH);
  if (type == Channel || type == ChannelWavelet)
    outerRect = QRectF(cx - W / 1.73, cy - static_cast<double>(H) * Z / 1.73, 1.17 * W,
                       1.17 * static_cast<double>(H) * Z);
  // Offset and length are in sample steps: offset 50 and length 100 at xScale 2 start 100 units
  // from the left edge and span 200.
  baselineRect = QRectF(plotRect.x() + *baselineOffset * static_cast<double>(xScale), plotRect.y(),
                        *baselineLength * static_cast<double>(xScale), panelH);

  if (visibleIntervals && !intervalRects.isEmpty()) {
    const auto intervals = static_cast<qsizetype>(visibleIntervals->size());
    const qsizetype rects = intervalRects.size();
    // Channel and group panels widen each interval by 0.4 sample steps so that neighbouring
    // intervals meet; the global-power panels do not.
    const double widen = (type == GlobalPower || type == GlobalPowerWavelet) ? 0.0 : 0.4;
    bool write = false;
    // The placeholder count may differ from the interval count if the intervals changed since the
    // last reset. Channel and group panels then need at least enough placeholders, wavelet panels
    // an exact match, while global power fills as many as it can.
    switch (type) {
    case Channel:
    case ChannelGroup:
      write = rects >= intervals;
      break;
    case ChannelWavelet:
    case GlobalPowerWavelet:
      write = rects == intervals;
      break;
    case GlobalPower:
      write = intervals > 0;
      break;
    default:
      break;
    }
    if (write) {
      // Bounds the loop by the shorter list, which matters for global power, where placeholders
      // may be too few. Surplus rectangles keep their old values.
      const qsizetype n = std::min(intervals, rects);
      for (qsizetype i = 0; i < n; ++i) {
        const vornaData::vornaInterval& iv = (*visibleIntervals)[static_cast<size_t>(i)];
        // An interval from 10 to 20 at xScale 2 is 20.8 units wide in a channel panel and 20 in a
        // global-power one.
        intervalRects[i] =
            QRectF(plotRect.x() + iv.begin * static_cast<double>(xScale), plotRect.y(),
                   (iv.end - iv.begin + widen) * static_cast<double>(xScale), panelH);
      }
    }
  }

  hiddenByGrouping = false;
  // Only single-channel panels can be hidden, and only while they belong to a group and the
  // GroupAxes action is checked. Most painting methods test this flag, so toggling the action
  // takes effect after the next updateGeometry.
  if (type == Channel || type == ChannelWavelet)
    hiddenByGrouping =
        inGroup && mainWindow && mainWindow->isActionChecked(QStringLiteral("GroupAxes"));
}

} // namespace QVornaMainWindow
