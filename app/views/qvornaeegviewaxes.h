#pragma once
// One drawing panel of the EEG view: a channel, a channel group, the global power, the time strip
// or the artefact strip under the stacked arrangement. The panel owns no settings: it points into
// the navigator, the interval manager, the channel grouper, the study configuration and the view,
// and reads them whenever it paints, so changing a setting and repainting is enough. What it
// derives (scales and rectangles, in canvas units with y up) is refreshed by updateGeometry.

#include "mainwindow/componentlinks.h"

#include <QtCore/QLineF>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QPixmap>

#include <armadillo>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace vornaData {
class vornaDataSet;
struct vornaInterval;
struct vornaRange;
} // namespace vornaData
namespace vornaIo {
class vornaString;
}

namespace QVornaMainWindow {

class EegTracePyramids;

// The bars of the artefact matrix (panel types 6 and 7): one bar per entry of x.
struct QVornaEEGViewBarSet {
  QVornaEEGViewBarSet();
  QVornaEEGViewBarSet(arma::Col<double> x, arma::Col<double> heights, arma::Col<double> widths,
                      QPen pen, QBrush brush, QList<QColor> colours);

  arma::Col<double> x;       // bar centres, artefact-matrix x units
  arma::Col<double> heights; // artefact-matrix y units
  arma::Col<double> widths;  // artefact-matrix x units
  QList<QColor> colours;     // fill and outline per bar; a bar without a colour is not drawn
  QPen pen;                  // outline; its colour is replaced per bar
  QBrush brush;              // fill; solid, its colour replaced per bar
};

// The texts and data areas one repaint drew, in the paint device's pixels: where each text was
// asked to go (box) and where the font put it (bounds). Kept for the checks of what a user
// sees: no text over another, none cut by its box, no curve outside its panel, no tick through
// a text.
struct QVornaEEGViewPaintRecord {
  struct Text {
    QString text;
    QRectF box;
    QRectF bounds;
    QFont font;
    bool clipped = false; // drawn without Qt::TextDontClip: the box cuts what does not fit
    QRectF panel;         // a tick label's panel (its data area), device pixels; else empty
    QRectF area;          // a tick label's panel's own room (as in panels); else empty
    QRectF owner;         // a sensor name's panel (its data area), device pixels; else empty
  };
  QList<Text> texts;
  QList<QRectF> plots;  // the rectangles the data of each painted panel were clipped to
  QList<QRectF> panels; // each painted panel's room: its data area; a stacked row's slot, from
                        // the view's left edge (its name) to the panel's right
  QList<QLineF> ticks;  // the time strip's tick marks
  void clear() {
    texts.clear();
    plots.clear();
    panels.clear();
    ticks.clear();
  }
};

// What a panel is bound to: every member is copied into the panel of the same name by configure.
// document is read only to size the wavelet image.
struct QVornaEEGViewAxesSetup {
  int type = 0;
  int* canvasLeft = nullptr;
  int* canvasBottom = nullptr;
  int* canvasWidth = nullptr;
  int* canvasHeight = nullptr;
  int channelIndex = 0;
  int* panelWidth = nullptr;
  int* panelHeight = nullptr;
  QPointF* centre = nullptr;
  QList<vornaData::vornaDataSet*>* dataSets = nullptr;
  std::vector<vornaIo::vornaString>* channelNames = nullptr;
  QVornaDockWidgets::QVornaChannelGrouper* channelGrouper = nullptr;
  QVornaMain* mainWindow = nullptr;
  QVornaDockWidgets::QVornaIntervalManager* intervalManager = nullptr;
  QVornaDoc* document = nullptr;
  QVornaDockWidgets::QVornaNavigator* navigator = nullptr;
  QList<QRectF>* channelLabelRects = nullptr;
  QList<QRectF>* trialLabelRects = nullptr;
  QPen* gridPen = nullptr;
  QPen* framePen = nullptr;
  QPen* axisPen = nullptr;
  QPen* cursorPen = nullptr;
  QPen* triggerPen = nullptr;
  QPen* channelLabelPen = nullptr;
  QPen* tickPen = nullptr;
  QPen* tickLabelPen = nullptr;
  QFont* tickLabelFont = nullptr;
  QFont* labelFont = nullptr;
  int* xTickCount = nullptr;
  int* yTickCount = nullptr;
  double* xTickOffset = nullptr;
  double* xTickStep = nullptr;
  double* yTickOffset = nullptr;
  double* yTickStep = nullptr;
  QBrush* backgroundBrush = nullptr;
  QBrush* baselineBrush = nullptr;
  int* baselineStart = nullptr;
  int* baselineEnd = nullptr;
  int* timeStart = nullptr;
  int* timeEnd = nullptr;
  int* cursorPoint = nullptr;
  int* triggerPoint = nullptr;
  float* amplitudeMin = nullptr;
  float* amplitudeMax = nullptr;
  float* frequencyMin = nullptr;
  float* frequencyMax = nullptr;
  std::vector<vornaData::vornaInterval>* visibleIntervals = nullptr;
  int* stepCount = nullptr;
  int* stepLength = nullptr;
  double* xTickFirstValue = nullptr;
  double* xTickLower = nullptr; // ms: the time of the first shown point
  double* yTickFirstValue = nullptr;
  int* tickLabelWidth = nullptr;
  int* tickLabelHeight = nullptr;
  double* yTickRange = nullptr;
  float* verticalZoom = nullptr;
  int* baselineOffset = nullptr;
  int* baselineLength = nullptr;
  float* textScale = nullptr;
  int* channelLabelWidth = nullptr;
  int* channelLabelHeight = nullptr;
  float* printScale = nullptr;
  QList<QBrush>* rasterBrushes = nullptr;
  QList<QPen>* rasterPens = nullptr;
  bool* polarity = nullptr;
  int* stepStart = nullptr;
  double* groupScale = nullptr;
  int* xTickLocation = nullptr;
  int* yTickLocation = nullptr;
  int* yArrowType = nullptr;
  int* xArrowType = nullptr;
  int* groupIntegrationMode = nullptr;
  bool* trialMode = nullptr;
  int* trialCount = nullptr;
  QPen* highlightPen = nullptr;
  QBrush* arrowBrush = nullptr;
  int* widgetWidth = nullptr;
  int* widgetHeight = nullptr;
  double* channelMatrixXMin = nullptr;
  double* channelMatrixXMax = nullptr;
  double* channelMatrixYMin = nullptr;
  double* channelMatrixYMax = nullptr;
  double* globalMatrixXMin = nullptr;
  double* globalMatrixXMax = nullptr;
  double* globalMatrixYMin = nullptr;
  double* globalMatrixYMax = nullptr;
  QVornaEEGViewPaintRecord* paintRecord = nullptr; // null: nothing is recorded
  // Levels of the traces' samples for long pages; null: every page walks the samples.
  EegTracePyramids* tracePyramids = nullptr;
};

// Entry k (0 ... 999) of the 1000-step jet colour table: red, green, blue as fractions.
std::array<float, 3> waveletJetColour(int k);

class QVornaEEGViewAxes {
public:
  enum Type {
    Channel = 0,
    GlobalPower = 1,
    TimeStrip = 2,
    ArtefactStrip = 3,
    ChannelGroup = 5,
    ChannelArtefactMatrix = 6,
    GlobalPowerArtefactMatrix = 7,
    ChannelWavelet = 8,
    GlobalPowerWavelet = 9
  };

  // Inert until configure: every painter and updateGeometry return at once.
  QVornaEEGViewAxes();
  QVornaEEGViewAxes(const QVornaEEGViewAxes&) = default;
  QVornaEEGViewAxes& operator=(const QVornaEEGViewAxes&) = default;
  ~QVornaEEGViewAxes() = default;

  // Binds the panel to setup (pointers copied as pointers) and takes the tick lengths from the
  // panel size; a later change of the panel size needs a new configure.
  void configure(const QVornaEEGViewAxesSetup& setup);
  // Scales and rectangles from the current settings; keeps every field when a range it divides
  // by is zero or a pointer its type needs is missing.
  void updateGeometry();
  // One zero rectangle per visible interval (the next updateGeometry places them); returns their
  // number. Needs visibleIntervals: call it on configured panels that have one.
  int resetIntervalRects();
  void refreshIntervalRects();
  void resetFrequencyRangeRects();

  // Painting pieces, in canvas units with y up (the text pieces: y down, see their file). Each
  // sets the pen, brush and font it needs and draws nothing when it misses what it needs.
  void paintBackground(QPainter* painter);
  // The brush paintBackground fills plotRect with; false where it fills nothing.
  bool backgroundBrushOf(QBrush& brush) const;
  void paintBaselineArea(QPainter* painter);
  void paintIntervals(QPainter* painter);
  void paintFrame(QPainter* painter);
  void paintHighlightFrame(QPainter* painter);
  void paintTrialSeparators(QPainter* painter);
  void paintZeroLine(QPainter* painter);
  void paintTriggerLine(QPainter* painter);
  void paintCursorLine(QPainter* painter);
  void paintYAxisArrows(QPainter* painter);
  void paintXAxisArrows(QPainter* painter);
  void paintGrid(QPainter* painter);
  void paintXTicks(QPainter* painter);
  void paintYTicks(QPainter* painter);
  // The time strip's labels (text layer).
  void paintXTickLabels(QPainter* painter);
  // The time and value labels of a channel, group or global-power panel, each at its tick where
  // View > 2D format places them, written in `font` at device size (the painter in the panel's
  // canvas units, y up): a panel's canvas is scaled far down, and text scaled with it would be a
  // few pixels high. A label that would run into one of `drawn` (device pixels; those written
  // here are added), into any of `areas` but `own` (the panels' rooms, device pixels) or stand
  // where the device or the clip cuts it is left out.
  void paintTickLabelsAtTicks(QPainter* painter, const QFont& font, bool times, bool values,
                              QList<QRectF>* drawn = nullptr, const QList<QRectF>* areas = nullptr,
                              const QRectF& own = {});
  // The tick labels' font of a miniature panel: the configured font somewhat smaller than
  // `text`, the widget's own, and not below 7 points.
  static QFont miniatureTickLabelFont(const QFont* configured, const QFont& text);
  // Stacked rows `rowHeight` apart (the painter's text units): how many rows a name in this
  // panel's font takes to be written at the smallest readable size, so that a stack too dense for
  // one name a row names every so many rows (1 where each row holds its name).
  int stackedNameRowSpan(QPainter* painter, double rowHeight) const;
  void paintChannelName(QPainter* painter);
  // Where the channel's name would stand beside its panel (the tiled and projected
  // arrangements), in the widget's pixels, the painter in the text layer; empty when it has none.
  // Nothing is drawn or noted.
  QRectF channelNameBounds(QPainter* painter) const;
  void paintGlobalPowerName(QPainter* painter);
  void paintCursorValues(QPainter* painter);
  // The same values written in device pixels in `font` (the painter in the data layer's canvas
  // units, y up), so that a miniature panel's readout can be read: from the cursor line at the
  // panel's top edge downward, one line per data set. Their boxes are added to `drawn`.
  void paintCursorReadout(QPainter* painter, const QFont& font, QList<QRectF>* drawn = nullptr);
  void paintTrialCounts(QPainter* painter);
  // The panel's data: analysisType is a QVorna::Analysis value, dataStage the index of the
  // analysis stage whose result is shown (-1 for none).
  void paintData(QPainter* painter, int analysisType, int dataStage);
  // One level per interval as a staircase over the intervals' time spans (channel, global-power
  // and group panels), in the data sets' step pens.
  void paintSteps(QPainter* painter);
  // The colour image of a wavelet panel: its visible window of the shown data set's
  // time x frequency values through the 1000-step jet table (into image and pixmap).
  void renderWaveletImage();

  QVornaEEGViewBarSet bars;
  int type = 0;
  int* groupIntegrationMode = nullptr;
  int* canvasLeft = nullptr;
  int* canvasBottom = nullptr;
  int* canvasWidth = nullptr;
  int* canvasHeight = nullptr;
  int* widgetWidth = nullptr; // pixels
  int* widgetHeight = nullptr;
  QVornaMain* mainWindow = nullptr;
  QVornaDockWidgets::QVornaNavigator* navigator = nullptr;
  QVornaDockWidgets::QVornaChannelGrouper* channelGrouper = nullptr;
  QVornaDockWidgets::QVornaIntervalManager* intervalManager = nullptr;
  QList<vornaData::vornaDataSet*>* dataSets = nullptr; // displayed, in display order
  QList<QRectF>* channelLabelRects = nullptr;
  QList<QRectF>* trialLabelRects = nullptr;
  int* panelWidth = nullptr; // canvas units
  int* panelHeight = nullptr;
  int channelIndex = 0; // -1 global power, 0 strips, group number for group panels
  bool* polarity = nullptr;
  bool configured = false;
  double* groupScale = nullptr;
  QPointF* centre = nullptr;   // fractions of the canvas width and height
  float xScale = 0.0f;         // canvas units per sample step
  float frequencyScale = 0.0f; // canvas units per frequency step
  float yScale = 0.0f;         // canvas units per amplitude unit
  float colourScale = 0.0f;    // colour steps per amplitude unit
  QRectF plotRect;             // x, y of the lower-left corner
  QRectF outerRect;
  QRectF baselineRect;
  QList<QRectF> intervalRects;
  QList<QRectF> rangeRects;
  int pointCount = 0;
  int frequencyCount = 0;
  int xTickLength = 0;
  int yTickLength = 0;
  std::vector<vornaIo::vornaString>* channelNames = nullptr;
  int groupIndex = -1;
  bool inGroup = false;
  bool highlighted = false;
  bool current = false;    // the current sensor's panel: framed as a highlighted one
  bool zoomTarget = false; // the current zoom level shows this panel alone
  QPen* gridPen = nullptr;
  QPen* framePen = nullptr;
  QPen* highlightPen = nullptr;
  QPen* axisPen = nullptr;
  QPen* cursorPen = nullptr;
  QPen* tickLabelPen = nullptr;
  QPen* triggerPen = nullptr;
  QPen* channelLabelPen = nullptr;
  QPen* tickPen = nullptr;
  QFont* tickLabelFont = nullptr;
  QFont* labelFont = nullptr;
  int* xTickCount = nullptr;
  int* yTickCount = nullptr;
  double* xTickOffset = nullptr; // ms
  double* xTickStep = nullptr;   // ms
  double* yTickOffset = nullptr;
  double* yTickStep = nullptr;
  double matrixYPerUnit = 0.0;
  double matrixXPerUnit = 0.0;
  double* channelMatrixYMax = nullptr;
  double* channelMatrixYMin = nullptr;
  double* channelMatrixXMax = nullptr;
  double* channelMatrixXMin = nullptr;
  double* globalMatrixYMax = nullptr;
  double* globalMatrixYMin = nullptr;
  double* globalMatrixXMax = nullptr;
  double* globalMatrixXMin = nullptr;
  QBrush* backgroundBrush = nullptr;
  QBrush* baselineBrush = nullptr;
  QBrush* arrowBrush = nullptr;
  int* baselineStart = nullptr; // sample numbers from 1
  int* baselineEnd = nullptr;
  int* timeStart = nullptr;
  int* timeEnd = nullptr;
  int* cursorPoint = nullptr;
  int* triggerPoint = nullptr;
  float* amplitudeMin = nullptr;
  float* amplitudeMax = nullptr;
  float* frequencyMin = nullptr; // Hz
  float* frequencyMax = nullptr;
  // Begin and end in samples from timeStart.
  std::vector<vornaData::vornaInterval>* visibleIntervals = nullptr;
  std::vector<vornaData::vornaRange>* frequencyRanges = nullptr; // bound by no set-up
  int* stepCount = nullptr;
  int* stepLength = nullptr;
  int* trialCount = nullptr;
  double* xTickFirstValue = nullptr; // ms
  double* xTickLower = nullptr;      // ms: the time of the first shown point (timeStart)
  double* yTickFirstValue = nullptr;
  int* tickLabelWidth = nullptr;
  int* tickLabelHeight = nullptr;
  double* yTickRange = nullptr;
  float* verticalZoom = nullptr;
  int* baselineOffset = nullptr;
  int* baselineLength = nullptr;
  float* textScale = nullptr;
  int* channelLabelWidth = nullptr;
  int* channelLabelHeight = nullptr;
  float* printScale = nullptr;
  QList<QBrush>* rasterBrushes = nullptr;
  QList<QPen>* rasterPens = nullptr;
  int* stepStart = nullptr;
  bool hiddenByGrouping = false;
  bool rasterSuppressed = false;
  bool* trialMode = nullptr;
  QImage image;
  QPixmap pixmap;
  int* xTickLocation = nullptr; // 0 bottom, 1 zero line, 2 top
  int* yTickLocation = nullptr; // 0 left, 1 trigger, 2 right
  int* yArrowType = nullptr;    // 0 none, 1 upper end, 2 lower end, 3 both
  int* xArrowType = nullptr;    // 0 none, 1 left end, 2 right end, 3 both
  QVornaEEGViewPaintRecord* paintRecord = nullptr;
  double nameRowHeight = 0.0; // canvas units a stacked channel name may take; 0: the panel's height
  // Stacked: the rows a name's box spans, centred on its own (stackedNameRowSpan); 0: the row is
  // not named.
  int nameRowSpan = 1;
  // A name beside the panel as it is drawn: its text, font, box and alignment (text layer).
  struct NamePlace {
    QString text;
    QFont font;
    QRectF box;
    int flags = 0;
  };
  std::optional<NamePlace> placeNameBeside(QPainter* painter) const;
  // Where a name beside the panel is aligned with it: 0 its left edge, 1 its right edge, 2 its
  // centre (the projected arrangement turns a name that would stand over another panel).
  int nameAnchor = 0;
  // Tiled arrangement: another panel takes the room above this one, so the name
  // stands just inside its upper edge rather than on it (over the other panel's traces).
  bool nameInside = false;
  // Levels of the traces' samples for long pages; null: every page walks the samples.
  EegTracePyramids* tracePyramids = nullptr;
};

// paintBackground of panels painted one after another, in that order, with neighbours of one
// opaque brush whose areas overlap filled as one rectangle: the same pixels, each written once.
// Stacked panels overlap by most of their height, so one by one they write each pixel two or
// three times. Nothing else may paint between the panels added and the flush.
class QVornaEEGViewBackgrounds {
public:
  explicit QVornaEEGViewBackgrounds(QPainter* painter);
  ~QVornaEEGViewBackgrounds();
  QVornaEEGViewBackgrounds(const QVornaEEGViewBackgrounds&) = delete;
  QVornaEEGViewBackgrounds& operator=(const QVornaEEGViewBackgrounds&) = delete;
  void add(QVornaEEGViewAxes& axes);
  // Fills what is held back.
  void flush();

private:
  QPainter* painter;
  bool merging; // the painter overwrites pixels with an opaque fill (else each panel on its own)
  bool held = false;
  QBrush brush;
  QRectF area;
};

} // namespace QVornaMainWindow
