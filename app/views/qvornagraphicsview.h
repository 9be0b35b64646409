#pragma once
// The graphics view of peripheral signals. For now a stand-in with its zoom slots, its scene
// clear and refresh, its navigation switch, its spline edit and its properties view.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QPointer>
#include <QtWidgets/QGraphicsView>

class QGraphicsPathItem;
class QLineEdit;
class QScrollBar;

namespace QVornaDockWidgets {
class QVornaPropertiesView;
}

namespace QVornaMainWindow {

class QVornaGraphicsView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVornaGraphicsView(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Deletes the items of the scene.
  void clearScene();
  // Shows the scene as the loaded data want it; with none, the empty scene.
  void refreshScene();
  // Builds the scene of the document's data (stand-in: counts the builds) and shows the
  // document's visible time range from axes index on (rescale: recompute the amplitudes).
  void buildScene() { ++sceneBuilds; }
  void updateVisibleRange(int index, bool rescale) {
    Q_UNUSED(index);
    Q_UNUSED(rescale);
    ++visibleRangeUpdates;
  }
  int sceneBuilds = 0;
  int visibleRangeUpdates = 0;
  // Blocks (true) or frees the time navigation: the time toolbar follows.
  void setNavigationBlocked(bool blocked);

  QPointer<QVornaDockWidgets::QVornaPropertiesView> propertiesView; // the current one
  QPointer<QWidget> timeToolBar; // the main window's, blocked with the navigation
  // The container form's controls, handed over by the main window.
  QPointer<QScrollBar> timeScrollBar;
  QPointer<QLineEdit> valueMonitor;
  QPointer<QLineEdit> timeMonitor;
  QPointer<QLineEdit> annotationMonitor;
  QPointer<QWidget> monitorContainer;
  bool navigationBlocked = false;
  // A spline edit in progress (set when the user starts one) and the path it draws.
  bool splineEditing = false;
  QGraphicsPathItem* splinePath = nullptr; // owned by the scene
  int zoomRequests = 0; // zoom slot calls, so the zoom actions' target can be seen
  int sceneRefreshes = 0;

  // Undoes and redoes the last edit (stand-in: counts the requests).
  void undoEdit() { ++undoRequests; }
  void redoEdit() { ++redoRequests; }
  int undoRequests = 0;
  int redoRequests = 0;

public Q_SLOTS:
  void ZoomIn() { ++zoomRequests; }
  void ZoomOut() { ++zoomRequests; }
  void ZoomInOnSelection() { ++zoomRequests; }

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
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
  void OnExclude();
  void OnConnect();
  void OnSmooth();
  void OnSpline();
  void OnHideContextMenu();
  void OnMinTimeEdited();
  void OnMaxTimeEdited();
  void OnWindowSizeEdit();
  void OnTotalInterval();
  void OnTimeSliderMoved(int value);
  void OnTimeFormatDaytime();
  void OnSeconds();
  void OnMinutes();
  void OnHours();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaMainWindow
