/*
 * Lets a test paint a single panel without the view around it and then check the result as pixels
 * or as SVG text. A test adjusts fields of EegPanelSettings, adds data sets if it needs them, and
 * calls panel(), which binds a panel to those fields by address. The panel then draws through the
 * painter of a CanvasImage or an SvgCanvas. Asking either canvas for its result ends its painter,
 * so drawing must be finished before the first check. The settings object must outlive the panels
 * made from it.
 */
#pragma once
// For the tests of the EEG view's panels: the settings a panel points into, held in one place
// with values that give a 500 x 500 unit channel panel centred on the canvas origin, showing
// samples 1 .. 501 at 500 Hz over amplitudes -10 .. 20, and a painter that draws the canvas 1:1
// into an image (one canvas unit per pixel, y up, canvas origin at the image centre).

#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "views/qvornaeegviewaxes.h"
#include "vornaapptest.h"

#include "core/vornastring.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "data/intervals.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgGenerator>

#include <armadillo>

#include <memory>
#include <vector>

namespace vornaTest {

// setup() hands out addresses of these fields, so a value changed later is seen through an
// existing panel's pointers. The fields are independent plain values: a test that changes one must
// also change those that have to agree with it.
struct EegPanelSettings {
  EegPanelSettings() = default;
  EegPanelSettings(const EegPanelSettings&) = delete; // panels point into it
  EegPanelSettings& operator=(const EegPanelSettings&) = delete;

  int canvasLeft = -5000, canvasBottom = -5000, canvasWidth = 10000, canvasHeight = 10000;
  int widgetWidth = 1000, widgetHeight = 1000;
  int panelWidth = 500, panelHeight = 500;
  QPointF centre{0.0, 0.0};
  // Holds bare pointers for the panels to read; those added by addDataSet() are owned by
  // ownedDataSets. A pointer appended here directly is not owned by this struct.
  QList<vornaData::vornaDataSet*> dataSets;
  std::vector<std::unique_ptr<vornaData::vornaDataSet>> ownedDataSets;
  std::vector<vornaIo::vornaString> channelNames;
  QList<QRectF> channelLabelRects;
  QList<QRectF> trialLabelRects;
  // Width 0 makes a cosmetic pen, one pixel wide whatever the painter's scale. The grid, axis,
  // cursor, trigger, tick and highlight pens differ in colour, so a pixel check can tell their
  // lines apart.
  QPen gridPen{QColor(0, 0, 255), 0};
  QPen framePen{QColor(0, 0, 0), 0};
  QPen axisPen{QColor(255, 0, 0), 0};
  QPen cursorPen{QColor(0, 128, 0), 0};
  QPen triggerPen{QColor(128, 0, 128), 0};
  QPen channelLabelPen{Qt::black};
  QPen tickPen{QColor(255, 128, 0), 0};
  QPen tickLabelPen{Qt::black};
  QPen highlightPen{QColor(0, 200, 200), 0};
  QFont tickLabelFont;
  QFont labelFont;
  int xTickCount = 5, yTickCount = 3;
  // At the 500 Hz default of addDataSet(), a step of 100 ms is 50 samples.
  double xTickOffset = 0.0, xTickStep = 100.0; // ms
  double yTickOffset = 0.0, yTickStep = 10.0;
  QBrush backgroundBrush{QColor(236, 236, 236)};
  QBrush baselineBrush{QColor(220, 220, 255)};
  QBrush arrowBrush{Qt::black};
  int baselineStart = 1, baselineEnd = 50;
  int timeStart = 1, timeEnd = 501;
  int cursorPoint = 100, triggerPoint = 101;
  float amplitudeMin = -10.0f, amplitudeMax = 20.0f;
  float frequencyMin = 0.0f, frequencyMax = 10.0f;
  std::vector<vornaData::vornaInterval> visibleIntervals;
  int stepCount = 0, stepLength = 0;
  // The first y tick equals amplitudeMin, and yTickRange below is the amplitude span, 20 - (-10) =
  // 30. Nothing recomputes them when the amplitudes change.
  double xTickFirstValue = 0.0, yTickFirstValue = -10.0;
  int tickLabelWidth = 30, tickLabelHeight = 7;
  double yTickRange = 30.0;
  float verticalZoom = 1.0f;
  // The length is baselineEnd - baselineStart, 50 - 1 = 49, and has to be kept in step with them
  // by hand.
  int baselineOffset = 0, baselineLength = 49;
  float textScale = 1.0f;
  int channelLabelWidth = 100, channelLabelHeight = 10;
  float printScale = 1.0f;
  QList<QBrush> rasterBrushes;
  QList<QPen> rasterPens;
  bool polarity = false;
  int stepStart = 1;
  double groupScale = 1.0;
  int xTickLocation = 0, yTickLocation = 0, yArrowType = 0, xArrowType = 0;
  int groupIntegrationMode = 0;
  bool trialMode = false;
  int trialCount = 1;
  double channelMatrixXMin = 0.0, channelMatrixXMax = 10.0;
  double channelMatrixYMin = 0.0, channelMatrixYMax = 10.0;
  double globalMatrixXMin = 0.0, globalMatrixXMax = 10.0;
  double globalMatrixYMin = 0.0, globalMatrixYMax = 10.0;
  // Unlike the settings above, these four pointers are copied by value in setup(). One that a test
  // needs must be set before setup() or panel() is called; a later change does not reach an
  // existing panel.
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;
  QVornaDockWidgets::QVornaNavigator* navigator = nullptr;
  QVornaDockWidgets::QVornaChannelGrouper* channelGrouper = nullptr;
  QVornaDockWidgets::QVornaIntervalManager* intervalManager = nullptr;
  // One record is shared by the panels made from this object.
  QVornaMainWindow::QVornaEEGViewPaintRecord paintRecord; // what the panels drew where

  // A data set of `channels` traces of `samples` zero samples at rate Hz, appended to dataSets.
  vornaData::vornaDataSet& addDataSet(int channels, int samples, double rate = 500.0) {
    // Only the sample rate and DataCalc of the traces are filled; a test that needs other data of
    // the set fills it through the returned reference.
    auto ds = std::make_unique<vornaData::vornaDataSet>();
    for (int c = 0; c < channels; ++c) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->SampleRate = rate;
      trace->DataCalc.zeros(static_cast<arma::uword>(samples));
      ds->dataTraces.push_back(trace);
    }
    // The bare pointer is taken before the move, which leaves ds null. Moving the unique_ptr does
    // not move the data set, so this pointer and the returned reference stay valid when
    // ownedDataSets grows.
    dataSets.append(ds.get());
    ownedDataSets.push_back(std::move(ds));
    return *ownedDataSets.back();
  }

  // Type and channel index are stored as values, so panels of different types or channels can
  // share one settings object.
  QVornaMainWindow::QVornaEEGViewAxesSetup setup(int type, int channelIndex = 0) {
    QVornaMainWindow::QVornaEEGViewAxesSetup s;
    s.type = type;
    s.canvasLeft = &canvasLeft;
    s.canvasBottom = &canvasBottom;
    s.canvasWidth = &canvasWidth;
    s.canvasHeight = &canvasHeight;
    s.channelIndex = channelIndex;
    s.panelWidth = &panelWidth;
    s.panelHeight = &panelHeight;
    s.centre = &centre;
    s.dataSets = &dataSets;
    s.channelNames = &channelNames;
    s.channelGrouper = channelGrouper;
    s.mainWindow = mainWindow;
    s.intervalManager = intervalManager;
    s.navigator = navigator;
    s.channelLabelRects = &channelLabelRects;
    s.trialLabelRects = &trialLabelRects;
    s.gridPen = &gridPen;
    s.framePen = &framePen;
    s.axisPen = &axisPen;
    s.cursorPen = &cursorPen;
    s.triggerPen = &triggerPen;
    s.channelLabelPen = &channelLabelPen;
    s.tickPen = &tickPen;
    s.tickLabelPen = &tickLabelPen;
    s.tickLabelFont = &tickLabelFont;
    s.labelFont = &labelFont;
    s.xTickCount = &xTickCount;
    s.yTickCount = &yTickCount;
    s.xTickOffset = &xTickOffset;
    s.xTickStep = &xTickStep;
    s.yTickOffset = &yTickOffset;
    s.yTickStep = &yTickStep;
    s.backgroundBrush = &backgroundBrush;
    s.baselineBrush = &baselineBrush;
    s.baselineStart = &baselineStart;
    s.baselineEnd = &baselineEnd;
    s.timeStart = &timeStart;
    s.timeEnd = &timeEnd;
    s.cursorPoint = &cursorPoint;
    s.triggerPoint = &triggerPoint;
    s.amplitudeMin = &amplitudeMin;
    s.amplitudeMax = &amplitudeMax;
    s.frequencyMin = &frequencyMin;
    s.frequencyMax = &frequencyMax;
    s.visibleIntervals = &visibleIntervals;
    s.stepCount = &stepCount;
    s.stepLength = &stepLength;
    s.xTickFirstValue = &xTickFirstValue;
    s.yTickFirstValue = &yTickFirstValue;
    s.tickLabelWidth = &tickLabelWidth;
    s.tickLabelHeight = &tickLabelHeight;
    s.yTickRange = &yTickRange;
    s.verticalZoom = &verticalZoom;
    s.baselineOffset = &baselineOffset;
    s.baselineLength = &baselineLength;
    s.textScale = &textScale;
    s.channelLabelWidth = &channelLabelWidth;
    s.channelLabelHeight = &channelLabelHeight;
    s.printScale = &printScale;
    s.rasterBrushes = &rasterBrushes;
    s.rasterPens = &rasterPens;
    s.polarity = &polarity;
    s.stepStart = &stepStart;
    s.groupScale = &groupScale;
    s.xTickLocation = &xTickLocation;
    s.yTickLocation = &yTickLocation;
    s.yArrowType = &yArrowType;
    s.xArrowType = &xArrowType;
    s.groupIntegrationMode = &groupIntegrationMode;
    s.trialMode = &trialMode;
    s.trialCount = &trialCount;
    s.highlightPen = &highlightPen;
    s.arrowBrush = &arrowBrush;
    s.widgetWidth = &widgetWidth;
    s.widgetHeight = &widgetHeight;
    s.channelMatrixXMin = &channelMatrixXMin;
    s.channelMatrixXMax = &channelMatrixXMax;
    s.channelMatrixYMin = &channelMatrixYMin;
    s.channelMatrixYMax = &channelMatrixYMax;
    s.globalMatrixXMin = &globalMatrixXMin;
    s.globalMatrixXMax = &globalMatrixXMax;
    s.globalMatrixYMin = &globalMatrixYMin;
    s.globalMatrixYMax = &globalMatrixYMax;
    s.paintRecord = &paintRecord;
    return s;
  }

  // A panel bound to these settings, its geometry updated.
  QVornaMainWindow::QVornaEEGViewAxes panel(int type, int channelIndex = 0) {
    QVornaMainWindow::QVornaEEGViewAxes axes;
    axes.configure(setup(type, channelIndex));
    // Follows configure(), which supplies the settings the geometry depends on.
    axes.updateGeometry();
    return axes;
  }
};

// A white image of side x side pixels with a painter that maps canvas units 1:1 onto it, y up.
struct CanvasImage {
  explicit CanvasImage(int side = 600) : image(side, side, QImage::Format_ARGB32_Premultiplied) {
    image.fill(Qt::white);
    painter.begin(&image);
    // The negative height turns the y axis upwards: with side 600 the window starts at (-300,
    // 300), so canvas y = 300 falls on the top row and the origin on pixel (300, 300).
    painter.setWindow(-side / 2, side / 2, side, -side);
  }
  ~CanvasImage() { end(); }
  // Can be called repeatedly, because the checks below and the destructor all go through it.
  // Nothing more can be drawn with this painter afterwards unless it is begun again.
  void end() {
    if (painter.isActive())
      painter.end();
  }
  // The pixel at canvas point (x, y).
  QColor at(double x, double y) {
    // With side 600, canvas (-250, 250) is pixel (50, 50). The right and bottom edges lie outside
    // the image: x = 300 would be column 600, while the last is 599.
    end();
    const int side = image.width();
    return image.pixelColor(static_cast<int>(x + side / 2), static_cast<int>(side / 2 - y));
  }
  // Whether a pixel within r pixels of canvas point (x, y) has colour c.
  bool around(double x, double y, const QColor& c, int r = 1) {
    end();
    const int side = image.width();
    const int col = static_cast<int>(x + side / 2);
    const int row = static_cast<int>(side / 2 - y);
    // Searches a square, 3 x 3 pixels for r = 1, which absorbs a line landing one pixel off. The
    // colour must match exactly, so an antialiased blend does not count. Positions outside the
    // image are skipped.
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (image.valid(col + dx, row + dy) && image.pixelColor(col + dx, row + dy) == c)
          return true;
    return false;
  }
  // Whether nothing was drawn.
  bool blank() {
    end();
    // Compares contents with a fresh white image, so anything painted in pure white still counts
    // as blank.
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
  }
  // Whether any pixel of the image row at canvas y has colour c.
  bool rowHas(double y, const QColor& c) {
    end();
    // Looks at exactly one row, without the tolerance of around(): y = 0 is row 300 of 600.
    const int row = static_cast<int>(image.height() / 2 - y);
    for (int col = 0; col < image.width(); ++col)
      if (image.pixelColor(col, row) == c)
        return true;
    return false;
  }
  // Declared before the painter so that it is destroyed after it; a painter must not outlive its
  // device.
  QImage image;
  QPainter painter;
};

// Paints into an SVG document in memory; text() ends the painter and returns the document.
struct SvgCanvas {
  SvgCanvas() {
    // The buffer has to be open, and the generator's device, size and view box set, before
    // begin(); the generator does not accept changes to them while it is being painted on. No
    // window is set here, so y runs down from the top left corner, unlike in CanvasImage.
    buffer.open(QIODevice::WriteOnly);
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(600, 600));
    generator.setViewBox(QRect(0, 0, 600, 600));
    painter.begin(&generator);
  }
  QString text() {
    // The generator writes the document to the buffer when painting ends, so reading it earlier
    // would miss the drawing. A second call returns the same text.
    if (painter.isActive())
      painter.end();
    return QString::fromUtf8(buffer.data());
  }
  // Declared in order of dependence: destruction runs in reverse, ending the painter before the
  // generator and the buffer go.
  QBuffer buffer;
  QSvgGenerator generator;
  QPainter painter;
};

} // namespace vornaTest
