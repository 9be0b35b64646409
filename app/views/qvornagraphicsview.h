#pragma once
// The graphics view of peripheral signals: a stack of scene axes, one per signal of the document,
// with a time ruler under it, on a fixed 10000 x 10000 unit scene stretched to the widget. It
// owns the layout of the stack, the visible time window with its navigation history, and the
// scene's construction after an analysis, the mouse and keyboard, and the ECG edits (R waves,
// event states, R-wave boxes), the selection edits (exclude, smooth, connect) and the spline edit
// as entries of the main window's edit history.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

#include <vector>

class QGraphicsPathItem;
class QLineEdit;
class QOpenGLWidget;
class QRegion;
class QScrollBar;
class QUndoCommand;
struct ResultsSignal;

namespace QVornaDockWidgets {
class QVornaPropertiesView;
}
namespace QVornaPlot {
class QVornaGraphicsAxes;
class QVornaGraphicsSplineAcceptItem;
} // namespace QVornaPlot

namespace QVornaMainWindow {

class QVornaGraphicsView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVornaGraphicsView(QWidget* parent = nullptr);
  ~QVornaGraphicsView() override;
  // Whether the view draws through an OpenGL viewport on this platform and OpenGL renderer
  // (GL_RENDERER's text; empty where no context could be made): not on the headless platforms,
  // and not on a software renderer, where the raster viewport draws the same frame several
  // times faster.
  static bool openGLViewportFor(const QString& platform, const QByteArray& renderer);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Deletes the scales, the settings records (the ruler's too) and the axes.
  void clearScene();
  // Shows the scene as the loaded data want it; with none, the empty white scene.
  void refreshScene();
  // Builds the axes of the document's signals with a fresh 0 to 6 s window (an existing scene is
  // cleared first).
  void buildScene();
  // Applies the scales' time window to every axes, the spin boxes and the scroll bar.
  void updateVisibleRange(bool setScrollBarValue);
  // The main window's older call: the whole view, the scroll bar following.
  void updateVisibleRange(int index, bool rescale) {
    Q_UNUSED(index);
    Q_UNUSED(rescale);
    updateVisibleRange(true);
  }
  // Keeps a requested window inside the recording (keepWindowSize: slider and click moves).
  void clampTimeRange(double& start, double& end, bool keepWindowSize) const;
  // The viewport's picture of the exposed region (viewport pixels) as the raster engine draws
  // it, which the OpenGL viewport shows; the rest of the image is left from earlier frames.
  const QImage& composeFrame(const QRegion& exposed);
  // Pixel margins and height weights to scene rectangles of every axes.
  void layoutAxes();
  void setAxesRects();
  void updateScrollBarRange();
  // The recording's duration (s): the first trace of the first data set, or for the results view
  // the first record (longest: the longest record).
  double recordingDuration(bool longest = false) const;
  // The time scroll bar's largest value (tenths of a second, the window's centre) for a window
  // of `width` s over `duration` s: one whose window reaches the recording's end.
  static int lastScrollCentre(double duration, double width);
  int analysisType() const;

  // Blocks (true) or frees the time navigation: the time toolbar and scroll bar follow.
  void setNavigationBlocked(bool blocked);
  void pushNavigationCommand(QUndoCommand* command);
  void pushEditCommand(QUndoCommand* command);
  // Undoes and redoes the last edit on the main window's edit history.
  void undoEdit();
  void redoEdit();
  // Repaints the viewport after an edit changed the samples drawn.
  void repaintEdit();

  // Members in the class's order (see the layout in the .cpp).
  QOpenGLWidget* openGLViewport = nullptr; // owned by the scroll area
  double sceneWidth = 10000.0;
  double sceneHeight = 10000.0;
  double sceneLeft = -5000.0;
  double sceneTop = -5000.0;
  double sceneBottom = 5000.0;
  double sceneRight = 5000.0;
  double topMarginScene = 0.0;
  double leftMarginScene = 0.0;
  double rightMarginScene = 0.0;
  double bottomMarginScene = 0.0;
  double marginTopPx = 41.0;
  double marginLeftPx = 37.0;
  double marginRightPx = 37.0;
  double marginBottomPx = 40.0;
  double axesGapScene = 0.0;
  double axesGapPx = 5.0;
  double plotTopInsetScene = 0.0;
  double yLabelWidthScene = 0.0;
  double plotRightInsetScene = 0.0;
  double plotBottomInsetScene = 0.0;
  double plotInsetTopPx = 3.0;
  double plotInsetLeftPx = 80.0; // column of the amplitude ticks and labels
  double plotInsetRightPx = 3.0;
  double plotInsetBottomPx = 3.0;
  double sceneUnitsPerPixelX = 0.0; // layout: horizontal
  double sceneUnitsPerPixelY = 0.0; // layout: vertical, over verticalZoom
  double plotWidthScene = 0.0;
  double plotWidthPx = 0.0;
  double totalGapScene = 0.0;
  double totalGapPx = 0.0;
  double heightPerWeightScene = 0.0;
  double axesAreaWidthScene = 0.0;
  double heightPerWeightPx = 0.0;
  double axesAreaWidthPx = 0.0;
  double itemPixmapScale = 2.5;
  QRectF axesAreaRect;
  double plotAreaPx[4] = {0, 0, 0, 0}; // left, top, width, height
  QRectF plotsBoundingRect;
  QPointF sceneUnitsPerPixel; // scene size over widget size, every resize
  double verticalZoom = 1.0;
  bool navigationBlocked = false;
  std::vector<QVornaPlot::QVornaGraphicsAxes*> axesList; // owned
  QVornaPlot::QVornaGraphicsAxes* timeAxes = nullptr;    // owned
  double timeAxesHeightScene = 0.0;
  double timeAxesHeightPx = 20.0;
  // The trace the edits, the properties and the framed axes are about: an index of the first
  // data set's traces, which is also the index of the axes that draws it.
  int currentSignalIndex = 0;
  // Makes trace `index` the current one and frames its axes alone, so the frame the user sees is
  // always on the trace the edits and the readout away from a panel are about.
  void setCurrentSignal(int index);
  // The axes whose rectangle holds the scene point, -1 for none.
  int signalAtScene(const QPointF& scenePos) const;
  // The results sample the readout names at time t (s) for the panel of record *record: its own
  // nearest sample or, in a panel that also draws other records, the one drawn nearest to the
  // pointer (cursorViewPos), whose record is then written to *record; -1 for none.
  int nearestResultsSample(int* record, double t) const;
  double cursorTime = 0.0;
  bool keyboardDelete = false;
  QPoint cursorViewPos;
  QPointF cursorScenePos;
  QPointer<QVornaDockWidgets::QVornaPropertiesView> propertiesView; // the current one
  QPointer<QWidget> timeToolBar; // the main window's, blocked with the navigation
  bool rubberBandActive = false;
  bool selectionMenuShown = false;
  bool splineEditActive = false;
  bool wheelReady = true; // the last updateVisibleRange completed
  bool sliderUpdating = false;
  QRectF selectionSceneRect;
  QGraphicsScene graphicsScene;
  // The container form's controls, handed over by the main window.
  QPointer<QScrollBar> timeScrollBar;
  QPointer<QLineEdit> valueMonitor;
  QPointer<QLineEdit> timeMonitor;
  QPointer<QLineEdit> annotationMonitor;
  QPointer<QWidget> monitorContainer;
  QGraphicsPathItem* shadeItem = nullptr;            // owned by the scene
  QGraphicsPathItem* selectionOutlineItem = nullptr; // owned by the scene

  // Call counts the main window's tests read.
  int sceneBuilds = 0;
  int sceneRefreshes = 0;
  int zoomRequests = 0;
  int undoRequests = 0;
  int redoRequests = 0;
  // The time tool bar's boxes are this view's: it is the one in front.
  bool reachedByTimeToolBar() const;

public Q_SLOTS:
  void ZoomIn();
  void ZoomOut();
  void ZoomInOnSelection();
  void OnMinTimeEdited();
  void OnMaxTimeEdited();
  void OnWindowSizeEdit();
  void OnTotalInterval();
  void OnTimeSliderMoved(int value);
  void OnTimeFormatDaytime();
  void OnSeconds();
  void OnMinutes();
  void OnHours();

  // --- ECG editing: R waves, events set missing and active, R-wave boxes, keys ------------
public Q_SLOTS:
  void OnInsert();
  void OnInsertAt50();
  void OnInsertAt3366();
  void OnInsertBox();
  void OnDeleteBox();
  void OnContinueToTheRight();
  void OnContinueToTheLeft();
  void OnDelete();
  void OnSetMissing();
  void OnSetActive();
  // Clears a shown rubber-band selection (also when the selection menu closes).
  void OnHideContextMenu();

public:
  void hideSelection();
  // The event at or before cursorTime in the current trace's first active list (-1: none), that
  // list, and the event nearest to the cursor with its own list.
  int leftEventIndex = -1;
  int leftEventListIndex = -1;
  int nearestEventIndex = -1;
  int nearestEventListIndex = -1;

  // Mouse: the press, the rubber-band selection's corners (viewport pixels), drags handed to
  // items, and what the event menu check found.
  QPoint pressPos;
  QPointF pressScenePos;
  QPoint selectionStart;
  QPoint selectionEnd;
  bool draggingEventMarker = false;
  bool draggingSplinePoint = false;
  bool draggingStartleItem = false;
  bool eventMenuResult = false;
  bool eventInsertEnabled = false;
  bool setActiveEventEnabled = false;
  bool setMissingEventEnabled = false;
  // Finds the event under a right press (markers) and which event actions apply; false when no
  // marker is under the pointer or the trace forbids deleting.
  bool eventMenuCheck(QMouseEvent* event, int signal);
  void showCursorTime(double time, bool clear);
  void showCursorValue(double value, bool clear);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  struct RWaveEdit;
  bool rWaveEdit(RWaveEdit& edit) const;
  bool ecgAnalysis() const;
  bool rWaveEditingStage() const;
  QRectF rubberBandSceneRect() const;
  void pushRWaveInsertion(const RWaveEdit& edit, const QString& text, int position, double time,
                          double ibi, int previous, double previousValue);
  void refreshAfterRWaveEdit(const RWaveEdit& edit);
  void leftPress(QMouseEvent* event);
  void rightPress(QMouseEvent* event);
  void marginClick();
  bool selectSignalAt(const QPointF& scenePos);
  double sceneTime(double sceneX) const;
  QPoint clampedToCurrentAxes(QPoint p) const;
  // --- end of ECG editing ------------------------------------------------------------------

  // --- Startle scoring ----------------------------------------------------------------------
public:
  // Rescores startle trial `trial` of the smoothed EMG (trace 4) from its current windows and
  // redraws; a trial the list lacks is left alone.
  void rescoreStartleTrial(int trial);
  // --- end of startle scoring --------------------------------------------------------------

  // --- Selection edits: excluding, smoothing and connecting the points of the rubber band -----
public Q_SLOTS:
  // Sets the selected samples, or a series' points outside the band, to NaN (with an ECG
  // series' events set missing).
  void OnExclude();
  // Replaces a selected stretch of the EDA signal by its moving average; the selection stays.
  void OnSmooth();
  // Bridges a stretch of samples by a straight line; re-divides the RR intervals around runs
  // outside the band and rebuilds the R list; excludes on other series.
  void OnConnect();
  // --- end of selection edits ----------------------------------------------------------------

  // --- Spline editing (qvornagraphicsview_spline.cpp) ----------------------------------------
public Q_SLOTS:
  // Starts a spline edit of the current signal over the rubber band (EDA only).
  void OnSpline();
  // Writes the shaped curve into the stretch as one edit; a loop in the curve is refused.
  void OnSplineAccept();
  // Ends a pending spline edit without changing the data.
  void OnSplineCancel();

public:
  // Re-places the outline, the shading and the buttons of a pending edit from selectionDataRect.
  void placeSplineOverlay();
  bool controlPointPressed = false;
  QRect selectionViewRect;
  QRect selectionMapRect;
  QRectF selectionDataRect; // s and amplitude: x, top amplitude, width, amplitude span
  QBrush shadeBrush{QColor(80, 80, 80, 25)};
  QVornaPlot::QVornaGraphicsSplineAcceptItem* splineAcceptItem = nullptr; // owned by the scene
  QVornaPlot::QVornaGraphicsSplineAcceptItem* splineRejectItem = nullptr; // owned by the scene

private:
  void setSplineControlsEnabled(bool enabled);
  // --- end of spline editing ------------------------------------------------------------------

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
  // The OpenGL viewport's frame, composed by the raster engine (see paintEvent).
  QImage composedFrame;
  void fitSceneToWidget();
  void placeMonitors();
  void setTimeFormat(int format);
  void navigate(double start, double end, bool keep, int type, const QString& text);
};

// The index of the sample of a results record nearest to t (ties: the earlier), -1 without
// samples.
int nearestSampleIndex(const ::ResultsSignal& record, double t);

// Curve colour name k and event list colour j of a fresh scene; both wrap round their tables.
QString graphicsCurveColorName(int index);
QColor graphicsEventListColor(int index);
// The hide flags of a fresh signal axes (visible: the signal's visible flag).
void setDefaultAxesFeatures(QVornaPlot::QVornaGraphicsAxes* axes, bool visible, int analysis,
                            int visibleSignalCount);

} // namespace QVornaMainWindow
