#pragma once
// The central multi-channel view of recordings, epochs and averages: one drawing panel per
// channel on a logical canvas of 10000 x 10000 units (y upward), a time strip and an artefact
// strip under the stacked arrangement, group panels and an enlarged global-power panel. The whole
// picture is rendered by refreshPixmap into a cached image that the paint event copies.

#include "mainwindow/componentlinks.h"

#include "core/vornastringlist.h"
#include "views/eegwindowreader.h"

#include "views/megsensorgeometry.h"
#include "views/qvornaeegviewaxes.h"
#include "views/qvornaeegviewboxes.h"
#include <QtCore/QElapsedTimer>

#include "widgets/qvornatrialselect.h"
#include <QtCore/QBitArray>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <armadillo>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
struct QVornaDataSetEntry;
class QTime;
class QTimer;

namespace QVornaMainWindow {

class QVornaMain;
class QVornaEEGViewRawHorzNavigator;
class QVornaEEGViewRawVertNavigator;
class QVornaEEGViewRawHorzTopNavigator;

// The document's first data set, or null (no document, or nothing opened).
vornaData::vornaDataSet* firstDataSet(const QVornaDoc* doc);
// The columns of a data set's samples: avgMat's, or its first trace's where avgMat is not held
// (a window the view read).
int heldColumns(const vornaData::vornaDataSet& ds);

// The part of the canvas one zoom level shows, as fractions 0 ... 1 with y counted upward.
struct ZoomRange {
  double xBegin = 0.0;
  double xEnd = 1.0;
  double yBegin = 0.0;
  double yEnd = 1.0;
};

// The channel panel size the set-up after an epoch or average view settles on: the largest size
// (in canvas units, within the limits) whose panels do not overlap, less 20 units of margin.
// overlapAt(w, h) sets the panels to w x h and tells whether two of them intersect.
struct PanelSizeLimits {
  // The study configuration's panel-size spin boxes (1 to 100 steps of 10 units).
  int widthMin = 10;
  int widthMax = 1000;
  int heightMin = 10;
  int heightMax = 1000;
};
QSize fitPanelSize(int width, int height, const PanelSizeLimits& limits,
                   const std::function<bool(int, int)>& overlapAt);

// The subject's MEG sensor file beside a data file: the path up to the first ".at" of the file
// name (any case) followed by ".pmg"; empty when the file name has no ".at".
QString individualSensorFilePath(const QString& dataPath);

class QVornaEEGView : public QWidget {
  Q_OBJECT

public:
  QVornaEEGView(QWidget* parent, QVornaMain* window,
                QVornaDockWidgets::QVornaNavigator* navigatorDock,
                QVornaDockWidgets::QVornaIntervalManager* intervals,
                QVornaDialogs::QVornaConfigureStudyDialog* studyDialog);
  explicit QVornaEEGView(QWidget* parent = nullptr)
      : QVornaEEGView(parent, nullptr, nullptr, nullptr, nullptr) {}
  ~QVornaEEGView() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  QSize sizeHint() const override { return {600, 400}; }
  QSize minimumSizeHint() const override { return {300, 200}; }

  // Repaints the two overlay rectangles' areas.
  void updateRubberBandEdges();
  void updateSelectionArea();

  // Places the channel panels for the checked arrangement and programs the navigator bars.
  void arrangeAxes();
  // Loads the trials firstVisiblePoint ... + visiblePointCount - 1 into every data set and
  // repaints. An unreadable trial stops the load with an error (logged); the window stays empty.
  void loadTrialWindow();
  // Prepares the view for data set `index` after an analysis (index 0 rebuilds the panels).
  // restoreMapRequest is the 3-D viewer's map-refresh request after an epoch or average view;
  // greyPen draws this data set in grey.
  void setupAfterAnalysis(int index, const QString& name, bool restoreMapRequest, bool flag,
                          bool greyPen);
  // Labels of the channels and, with the individual sensor format, the subject's MEG sensor
  // file: 1 when the labels came from the document's own sensor configuration, else 0.
  int deduceSensorConfigName();
  // Sets every channel panel to width x height (canvas units), recomputes their geometry,
  // restores the old width and tells whether two panels of positive size intersect.
  bool panelsOverlapAt(int width, int height);
  // Binds the global-power box and the enlarged global-power panel to the navigator's settings.
  void bindAxesToNavigator();
  bool axesBoundToNavigator = false;
  // While set, a refresh recomputes the panels' geometry; the interval and range managers clear
  // it while they recompute their windows.
  bool axesGeometryEnabled = true;
  // Resets the zoom history to the one level `range`.
  void resetZoomHistory(const ZoomRange& range);
  void updateTrialSelectorVisibility();
  void updateGlobalPowerBoxVisibility();
  void updateLegendBoxVisibility();
  // The legend's and the global-power box's places: the top left and the top right, except in
  // the stacked arrangement, whose channel names fill the left edge: there both stand at the
  // right, in a column of their own (the legend under the global-power box where the view is
  // high enough), and the stack's right margin leaves that column free.
  void placeLegendBox();
  // The data-set names box, as large as its names, where the last on-screen paint drew nothing
  // and no other box stands (the bottom left corner where that is free).
  void placeLabelBox();
  // In the tiled arrangement: which names must stand inside their panels because another panel
  // covers the room above (textScale: the text layer's scale).
  void placeNamesBesidePanels(float textScale);
  void updateLabelBoxVisibility();
  // Group membership of the channel panels from the channel grouper's groups, then a repaint.
  void updateAxesGroupAffiliation();
  // The channel count of the document's first data set: its traces, or the wavelet header's
  // channel count for wavelet data; 0 without a data set.
  int currentChannelCount() const;

  // --- zoom history and time-window navigation ---------------------------------------------
  // Appends a level showing channel panel `channel` (group panel `group`) after the current
  // one, forgetting the later ones, and steps into it. An index without a panel does nothing.
  void zoomToChannel(int channel);
  void zoomToGroup(int group);
  // Marks the panel the current level zooms to (zoomTarget) and repaints.
  void applyZoomLevel();
  // Re-places the stacked channel panels for firstVisibleChannel / visibleChannelCount.
  void updateChannelAxesCentres();
  // Takes the visible channel count from the vertical bar and re-ranges its scroll bar.
  void applyVisibleChannelCount();
  // How many stacked channels fit the view's height with rows of at least kMinChannelRowPixels,
  // so that their names stay legible.
  int channelsPerPage() const;
  // The least height of a stacked row, pixels: kMinChannelRowPixels, or more where the names'
  // font needs it for a line of the smallest readable size.
  double minChannelRowPixels() const;
  // While the page is the arrangement's own choice (the user has not set a count), shows as
  // many channels as channelsPerPage allows; the scroll bar reaches the others.
  void fitChannelPage();
  static constexpr int kMinChannelRowPixels = 12;
  bool channelPageAutomatic = true;
  // Makes the first data set hold recording samples first ... first + count - 1: keeps what
  // the old window shares, reads the rest, renews the marks and the global power. False (with
  // the reason; the data set unchanged) when a stretch cannot be read.
  bool changeTimeWindow(int first, int count, EegWindow::Caller caller, QString* why);
  // changeTimeWindow's long windows, held as floats.
  bool changeFloatWindow(int first, int count, EegWindow::Caller caller, QString* why);
  void renewEventMarks(const vornaData::vornaDataSet& set, int first, int count,
                       EegWindow::Marks& marks) const;
  static void commitWindowMarks(vornaData::vornaDataSet& set, EegWindow::Marks marks, int count);
  static void renewGlobalPower(vornaData::vornaDataSet& set);
  void windowChanged(int first, int count, int held);
  // A long window being read: between its blocks the window goes on drawing (events but the
  // user's input are handled) and the status bar shows how far it got.
  class WindowReading {
  public:
    explicit WindowReading(QVornaEEGView& view);
    ~WindowReading();
    WindowReading(const WindowReading&) = delete;
    WindowReading& operator=(const WindowReading&) = delete;
    // False when the data set was replaced meanwhile.
    bool pump(double part);

  private:
    QVornaEEGView& view;
    const vornaData::vornaDataSet* set;
    qsizetype sets;
    QElapsedTimer clock;
    qint64 lastPump = 0;
    bool shown = false;
    QString before;
  };
  bool readingWindow = false;
  static inline int windowReadingPumpMs = 100; // how often the events are handled
  int windowChanges = 0;                       // completed time-window changes
  // A window of at least this many samples (channels x columns) is held in its traces as 32-bit
  // floats, read in blocks: the samples once, a quarter of two copies of doubles.
  static constexpr std::size_t kFloatWindowSamples = std::size_t(1) << 24;
  static inline std::size_t floatWindowSamples = kFloatWindowSamples;
  // Bytes allocated for the samples of the first data set's window (its matrices, marks, global
  // power and traces, spare capacity included) and for the levels of the shown traces.
  std::size_t heldSampleBytes() const;
  // Data held whole (epochs, averages): the scroll bar and the time tool bar move the shown
  // points (the navigator's MinTime ... MaxTime) rather than a window of the recording file.
  bool movesShownPoints() const;
  // Shows points first ... last, kept within the data and at least two points wide.
  void showShownPoints(int first, int last);
  // The scroll bar's handle and the time tool bar's boxes (s) as the shown points are.
  void showTimeWindowControls();
  // The point nearest to a time in seconds as the time axes count it.
  int pointAtSeconds(double seconds) const;
  // --- end of zoom history and time-window navigation ---------------------------------------

  // --- members ---------------------------------------------------------------------------------
  QStringList colorNames;             // data set i is drawn in the colour named by entry i
  int trialCount = 0;                 // largest trial count among the data sets
  bool showingArtefactMatrix = false; // the trial selector shows the artefact-matrix page
  float stackFill = 0.9F;             // share of the canvas height of the stacked channel panels
  float verticalZoom = 1.0F;          // amplitude zoom factor of all panels (0.1 ... 20)
  QPointer<QVornaMain> mainWindow;
  QPointer<QVornaDoc> document;
  bool hasData = false;          // the picture may be painted
  bool panelDragEnabled = false; // an individual sensor configuration was found: panels drag
  bool draggingPanel = false;
  int draggedPanelIndex = -1;
  int selectedPanelIndex = -1;
  QPoint pressGlobalPos;
  QPointF draggedPanelOrigin;
  float projectionExtent = 1150.0F; // half-width of the projected sensor layout
  QList<QVornaEEGViewAxes> channelAxes;
  QList<QVornaEEGViewAxes> groupAxes;
  QVornaEEGViewAxes timeStrip;
  QVornaEEGViewAxes artefactStrip;
  std::unique_ptr<QVornaEEGViewAxes> globalPowerAxes;
  QPointer<QVornaDockWidgets::QVornaNavigator> navigator;
  QPointer<QVornaDockWidgets::QVornaGLViewer> glViewer;
  QPointer<QVornaEEGViewLabelBox> labelBox;
  QPointer<QVornaEEGViewLegendBox> legendBox;
  QPointer<QVornaDockWidgets::QVornaChannelGrouper> channelGrouper;
  QPointer<QVornaDockWidgets::QVornaIntervalManager> intervalManager;
  QPointer<QVornaDockWidgets::QVornaSensorConfigEditor> sensorConfigEditor;
  QPointer<QVornaDockWidgets::QVornaMEGSensorConfigEditor> megSensorConfigEditor;
  FirstUseLink<QVornaDialogs::QVornaCalculateDialog> calculateDialog;
  QPointer<QVornaEEGViewGPBox> globalPowerBox;
  QPointer<QWidget> trialSelector; // the trial selector below (also as trialSelect)
  FirstUseLink<QVornaDialogs::QVornaConfigureStudyDialog> configureStudyDialog;
  QPointer<QVornaDockWidgets::QVornaLogger> logger;
  QPointer<QVornaDockWidgets::QVornaFrequencyManager> frequencyManager;
  std::unique_ptr<QStringList> channelLabels; // also the navigator's channel combo box
  QStringList dataSetNames;                   // one per data set shown
  QTimer* resizeTimer = nullptr;              // single shot: deferred repaint after resizing
  QString individualSensorFile;               // the subject's own sensor file (".pmg")
  QString individualSensorFileName;
  QString sensorFolder;
  arma::Mat<double> sensorPositions; // one row per sensor, at least three columns
  QByteArray megSensorFlags;         // six bytes per sensor from the MEG import
  // --- MEG sensor geometry import (qvornaeegview_megimport.cpp) ---------------------------
  MegGeometryState megGeometry;
  // Reads the system file pmgName and its companions, asks for what is missing, aligns the
  // geometry and fills the MEG editor, sensorPositionMat (spherical) and sensorLabelChars.
  // Returns the sensor count, 0 when it stopped early (importCancelled set then).
  int importMegSensorGeometry(float& radius, arma::mat& sensorPositionMat,
                              QByteArray& sensorLabelChars, bool& importCancelled,
                              const QString& pmgName);
  // The readers propose a file, ask for it only when it does not exist and append their account
  // to the log or summary text.
  arma::mat readPmgFile(QWidget* parent, QStringList& names, QString& summary, int& count,
                        bool& gradiometer, QString& fileName);
  arma::vec readCotFile(QWidget* parent, QString& word, float& radius, QString& log, QString& path);
  arma::mat readSfpFile(QWidget* parent, QStringList& pointNames, arma::mat& fiducials,
                        QStringList& fiducialNames, QString& log, QString& path, bool wholeFile);
  arma::mat readFdpFile(QWidget* parent, float& fdpXGrad, QString& report, QString& fileName);
  arma::mat readSfhFile(QWidget* parent, QString& log, QString& path);
  float readRadFile(QWidget* parent, QString& log, QString& path);
  arma::mat alignMegSensorGeometry(QWidget* parent, arma::vec& centreOut, arma::mat& fiducialsOut,
                                   arma::mat& surfacePointsOut, const arma::mat& sensors,
                                   const arma::vec& centre, const arma::mat& fiducials,
                                   const arma::mat& surfacePoints, float xAngle, float zAngle,
                                   bool gradiometer);
  // --- end of MEG sensor geometry import ----------------------------------------------------
  bool shiftHeld = false;
  bool rubberBandVisible = false;
  QRect rubberBand;
  bool selectionVisible = false;
  QRect selection;
  QRect keptSelection;
  // The panel a time selection of the tiled or projected arrangement runs in (-1: the stacked
  // one, whose panels share their time axis) and the samples the last selection covered.
  int selectionPanel = -1;
  int selectedFirstSample = 0;
  int selectedLastSample = 0;
  QPointF leftPressAt; // where the last left press was, widget pixels
  // The sample (1-based) a click at pos stands on in the panel's time axis (the stack's in the
  // stacked arrangement); 0 off every panel's data area.
  int clickedSample(const QPointF& pos) const;
  QImage cachedImage;
  QList<QPointF> panelCentres; // canvas fractions -0.5 ... 0.5, y up, one per channel
  QList<QPointF> groupCentres;
  QList<QPointF> stripCentres; // time strip, artefact strip
  QList<QRectF> stripRects;    // canvas units
  int panelWidth = 500;        // canvas units
  int panelHeight = 500;
  int timeStripHeight = 250;
  int artefactStripHeight = 350;
  int canvasLeft = -5000;
  int canvasBottom = -5000;
  int canvasWidth = 10000;
  int canvasHeight = 10000;
  int widgetWidth = 0; // pixels, kept by the resize handler
  int widgetHeight = 0;
  int stackOffset = 0; // pixels: top and height of the stacked channel panels
  int stackHeight = 0;
  static constexpr int kStackMarginTop = 5;
  int marginTop = kStackMarginTop; // deeper by the boxes' band in a narrow stacked view
  int marginBottom = 8;
  int marginLeft = 55;
  static constexpr int kStackMarginRight = 20;
  int marginRight = kStackMarginRight;      // wider by the boxes' column in the stacked arrangement
  static constexpr int kPowerBoxSize = 160; // pixels: the boxes over the view
  static constexpr int kLegendBoxSize = 140;
  static constexpr int kBoxGap = 4;
  static constexpr double kLeastBoxScale = 0.8; // the boxes shrunk to a band's width, at most
  bool powerBoxInBand = false; // the global-power box smaller, in a narrow stacked view's band
  QPoint channelSpinCorner;
  QPoint channelScrollPos;
  float labelScale = 4.0F;
  bool zoomHistoryReady = false;
  int zoomLevel = 0;
  bool arranging = false; // the navigation slots ignore the bars' signals while set
  QList<ZoomRange> zoomRanges;
  QList<bool> zoomToChannelAxes;
  QList<int> zoomChannelAxesIndex;
  QList<bool> zoomToGroupAxes;
  QList<int> zoomGroupAxesIndex;
  int zoomedAxesIndex = 0;
  bool globalPowerEnlarged = false;
  QMenu* contextMenu = nullptr;
  QMenu* formatAxesMenu = nullptr;
  QMenu* intervalsMenu = nullptr;
  float timeLabelScale = 10.0F;
  QAction* zoomSensorAction = nullptr;
  QMenu* addToGroupMenu = nullptr;
  std::unique_ptr<QList<QAction*>> addToGroupActions;
  QAction* removeFromGroupAction = nullptr;
  QAction* defineAsBadAction = nullptr;
  QAction* defineAsGoodAction = nullptr;
  int contextChannel = 0;
  bool sensorPickMode = false;
  QList<int> pickedSensors;
  std::unique_ptr<QBrush> selectionBrush;
  std::unique_ptr<QFont> labelFont;
  bool inTimedResize = false;
  bool analysisStartsWatched = false;
  void traceLevelsReady();
  bool axesArranged = false; // copied into hasData by the deferred resize
  int firstVisibleChannel = 0;
  int visibleChannelCount = 0;
  int firstVisiblePoint = 0;
  int visiblePointCount = 0;
  std::unique_ptr<QList<QRectF>> sensorLabelRects;
  std::unique_ptr<QList<QRectF>> trialLabelRects;
  std::array<int, 4> globalPowerCanvas{0, 0, 680, 680};
  std::array<int, 2> globalPowerPanelSize{340, 340};
  QPointF globalPowerCentre{0.5, 0.5};
  std::vector<vornaIo::vornaString> globalPowerNames;
  float globalPowerPrintScale = 1.0F;
  float printScale = 1.0F;
  // The bars around the view, set by the main window; the arrangement programs and shows them.
  QPointer<QVornaEEGViewRawHorzNavigator> horzNavigator;
  QPointer<QVornaEEGViewRawVertNavigator> vertNavigator;
  QPointer<QVornaEEGViewRawHorzTopNavigator> topNavigator;

  // The state the main window's display actions and resets drive.
  bool fullRedraw = false;        // decorations and segment separators are drawn while set
  bool mappingReady = false;      // the loaded data can be shown as a map on the 3D head
  bool channelZoom = false;       // one channel fills the view
  QList<int> shownDataSetIndices; // data sets set up since construction, in order
  bool sensorConfigSet = false;   // a sensor configuration came with the data
  QString sensorConfigPath;
  QString sensorConfigFolder;
  QString sensorConfigName;
  int zoomRequests = 0;                 // zoom slot calls, so the zoom actions' target can be seen
  int refreshes = 0;                    // repaints into the cached image
  QVornaEEGViewPaintRecord paintRecord; // what the last repaint drew where
  int timedResizes = 0;
  int projectedFits = 0; // the projected panels' sizes searched anew
  // Levels of the shown samples for long pages: built for a data set once it is set up (on a
  // thread of their own; the view is drawn again when they are ready), again when its samples
  // change; only the document's traces keep theirs. Shared with the analysis thread's start,
  // which stops a build.
  std::shared_ptr<EegTracePyramids> tracePyramids;
  void prepareTracePyramids(int index);
  // Before a repaint of a long page: the shown traces' stale levels built again in one go.
  void refreshTracePyramids();
  // The page has so many samples per device column that it is drawn from the levels.
  bool pageNeedsTraceLevels() const;
  // Keeps only the levels of the document's traces as their samples are now.
  void forgetStaleTraceLevels();
  // Stops a background build of the levels (before the document goes).
  void stopBuildingTraceLevels();
  int traceLevelsArrivals = 0; // background builds that ended with their levels ready

public Q_SLOTS:
  void OnSeconds();
  void OnMinutes();
  void OnTimeFormatDaytime();
  void OnHours();
  void OnMinTimeEdited();
  void OnMaxTimeEdited();
  void OnWindowSizeEdit();
  void OnTotalInterval();
  void ZoomIn();
  void ZoomOut();
  void ZoomInOnSelection() {}
  void refreshPixmap(QPaintDevice* paintDevice, bool isSvgPrinting);
  void refreshPixmap(QPaintDevice* paintDevice) { refreshPixmap(paintDevice, false); }
  void refreshPixmap() { refreshPixmap(nullptr, false); }
  void OnContextZoomSensor() {}
  void OnContextDefineAsBad();
  void OnContextDefineAsGood();
  // The context channel marked bad (1) or good (0); a changed mark is unsaved work.
  void defineChannelExcluded(int excluded);
  void OnContextZoomChannel();
  void timedResizeEvent();
  void OnNVisibleChanValueChanged(double value);
  void OnNVisibleChanEditingFinished();
  void OnFirstVisibleChanChanged(int val);
  void OnNVisiblePointsValueChanged(double value);
  void OnNVisiblePointsEditingFinished();
  void OnFirstVisiblePointChanged(int val);
  void OnNVisibleChanApplyLink(int) {}
  void OnNVisiblePointsApplyLink(int) {}
  void OnNVisibleChanApply() {}
  void OnNVisiblePointsApply() {}
  void OnCurrentTrialChanged(int value);
  void OnPreviousTrial();
  void OnNextTrial();
  void OnShowAEM(bool checked);
  void OnShowTrials(bool val);
  void OnNextParameter();
  void OnPreviousParameter();
  void OnCurrentParameterChanged(int value);

protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void buildContextMenu();
  // The normal (not enlarged global-power) picture: coordinates, panels, layers, texts.
  void paintPanels(QPainter& painter, bool wavelet);
  // The projected arrangement's panels made as much smaller as they must be for each panel and
  // its name to stand apart from the others and from the boxes over the view, within the view:
  // the sensors keep their places and the names their readable size (painter in the text
  // layer; panels of at least three tenths of their size). The size is set for the repaint
  // that calls it.
  void fitProjectedPanels(QPainter& textLayer);
  // The last fit and what it was made of.
  struct ProjectedFit {
    QByteArray key;
    int step = 0;
    std::vector<int> anchors;
  } projectedFit;
  void appendZoomLevel(const ZoomRange& range, bool channel, int index);
  void reportWindowFailure(const QString& why);
  void finishWindowChange();
  bool isChecked(const char* key) const;
  // The set-up record of a channel panel or strip, pointing into the view and navigator.
  QVornaEEGViewAxesSetup panelSetup(int type, int channel, QPointF* centre, int* height,
                                    float* textScale);
  // Appends data set `index`'s pen, colour and dark pen to the navigator's display lists.
  void addDataSetPens(int index, bool greyPen);
  int firstTraceSampleCount() const;
  double firstTraceSampleRate() const;

public:
  // Whether the view shows trials rather than a window of a continuous recording.
  bool trialModeActive() const;
  // The channel grouper's group panels: one label per group panel, and the set-up of group panel
  // `group` (panel type 5, centred on groupCentres[group], labelled from groupLabels).
  vornaIo::vornaStringList groupLabels;
  QVornaEEGViewAxesSetup groupAxesSetup(int group);

  QPointer<QVornaWidgets::QVornaTrialSelect> trialSelect; // also held as trialSelector

  // --- Interaction, trials, workspace entries (qvornaeegview_mouse.cpp, _trials.cpp,
  // _entries.cpp, _wavelet.cpp) -----------------------------------------------------------------
public:
  // A pointer position in canvas units (y up) of the square drawing area, and of the stacked
  // arrangement's plot area, under the current zoom level.
  QPointF squareUnitsAt(const QPointF& pos) const;
  // The square (widget pixels) the grid and scalp panels are drawn in: the largest centred one,
  // moved down below the legend and global-power boxes where it would run under them and the
  // view has the room, else the largest one clear of them (below or between them). Flipped: its
  // height negative.
  QRect panelSquare(bool flipped = false) const;
  QPointF stackUnitsAt(const QPointF& pos) const;
  // The widget pixel of a point in square units (the inverse of squareUnitsAt).
  QPointF pixelAtSquareUnits(const QPointF& p) const;
  // The sample (1-based) under widget column x of channel panel c: in the stacked arrangement
  // with c = -1, the first visible channel's; 0 when the panel has no time axis.
  int sampleAtPixel(double x, int c) const;
  // The first of channels 0 .. count-1 whose panel holds p (square units); -1 none.
  int channelPanelAt(const QPointF& p, int count, bool skipGrouped) const;
  // The first visible channel whose label holds p (stack units), else the visible channel whose
  // trace row does (its slot of the stack around its centre line, along its panel); -1 none.
  int channelRowAt(const QPointF& p) const;
  // The channel panel a left press at widget position pos falls on, in the arrangement shown:
  // the zoomed panel at a channel zoom; -1 for none (a group zoom, the enlarged global power).
  int channelPressedAt(const QPointF& pos) const;
  // Makes channel c the current sensor: its panel framed and its cursor values readable, and,
  // with toNavigator, the navigator's channel box showing it. Out of range: no current sensor.
  void setCurrentPanel(int c, bool toNavigator = true);
  // The current sensor's channel, -1 until one is chosen for the data shown (a press on a panel
  // in any selection mode, the navigator's channel box, a workspace).
  int currentPanel = -1;
  // Sets the context menu's items for channel c (-1: the neutral form) and returns whether it
  // may open.
  bool prepareContextMenu(int channel);
  // Starts the two-sensor distance measurement of the channel grouper.
  void startDistanceMeasure();
  // One "Add to group" action per sensor group of the channel grouper.
  void updateAddToGroupMenu();
  // The angle in degrees between two sensors on the head sphere (radius 0.092) seen from its
  // centre, from their chord; chords beyond the diameter give 180.
  static float sphericalDistanceDegrees(float chord);
  // The trial selector after an analysis: trial numbers 1 ... trialCount, first trial and
  // parameter selected.
  void resetTrialSelector();
  // The histograms of the chosen trial parameter in every channel panel and the global panels.
  void updateTrialSelector();
  // Loads the trial chosen in the trial selector into every data set and repaints. Returns false
  // (after a log line) when a trial cannot be read; the data sets then keep what they held.
  bool showSelectedTrial();
  // Shows `trial` (0-based) with its six criterion bit sets: bit i of set k clear means
  // channel i failed criterion k.
  void setTrialArtefactFlags(int trial, const std::array<QBitArray, 6>& sets);
  // The workspace record of data set i and back.
  void getDataSetEntry(QVornaDataSetEntry* entry, int i);
  void setDataSetEntry(int i, const QVornaDataSetEntry* entry);
  // The colour images of the wavelet panels.
  void refreshWaveletImages();
  // Opens the context menu at a global position (tests replace it; the menu is modal).
  std::function<void(QMenu*, const QPoint&)> popUpMenu;

  int contextMenuOpenings = 0; // context menus opened
  QPoint wheelRemainder;       // angle delta not yet worth a whole wheel step (eighths of °)
  float lastSphericalDistance = 0.0F; // degrees, the last finished measurement

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void pressLeft(const QPointF& pos, const QPoint& globalPos);
  void pressRight(const QPointF& pos, const QPoint& globalPos);
  void pickDistanceSensor(const QPointF& pos);
  // Centre of the dragged panel for a pointer at globalPos.
  QPointF draggedCentreAt(const QPoint& globalPos) const;
  void finishDrag(const QPoint& globalPos);
  void updateTrialButtons(int index);
  void updateParameterButtons();
  void recomputeTrialParameters();
  // --- end of interaction, trials, workspace entries -----------------------------------------
};

} // namespace QVornaMainWindow
