#pragma once
// The scrolling multi-channel EEG view. For now a stand-in with what the main window drives:
// its amplitude zoom, its trial selector, its axes size, its resize timer, its redraw with the
// full-redraw flag and its mapping-ready flag.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QTimer;

namespace QVornaMainWindow {

class QVornaMain;

class QVornaEEGView : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGView(QWidget* parent = nullptr);

  // Lays out the axes; the stand-in has none.
  void arrangeAxes() {}
  // Redraws the view into device (null: its own pixmap); svg when drawing for SVG output.
  void refreshPixmap(QPaintDevice* device, bool svg);

  // The amplitude zoom steps: level 0 is the widest range, kLastZoomLevel the narrowest.
  static constexpr int kLastZoomLevel = 10;

  QPointer<QVornaMain> mainWindow; // told whether a further zoom step is possible
  QPointer<QWidget> trialSelector;
  // Single shot; its timeout lays the view out again at its current size.
  QTimer* resizeTimer = nullptr;
  int axesHeight = 500; // ten times the height the user sets
  int axesWidth = 500;
  int zoomLevel = 0;         // amplitude zoom step, 0 to kLastZoomLevel
  bool fullRedraw = false;   // decorations and segment separators are drawn while set
  bool mappingReady = false; // the loaded data can be shown as a map on the 3D head
  int zoomRequests = 0;      // zoom slot calls, so the zoom actions' target can be seen
  int refreshes = 0;
  int timedResizes = 0;

public Q_SLOTS:
  void ZoomIn();
  void ZoomOut();
  void ZoomInOnSelection() {}
  // Sends the view a resize event with its current size.
  void timedResizeEvent();

private:
  void reportZoomSteps();
};

} // namespace QVornaMainWindow
