#pragma once
// The scrolling multi-channel EEG view. For now a stand-in with what the main window drives:
// its zoom slots, its trial selector, its axes size, its redraw and its mapping-ready flag.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaEEGView : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGView(QWidget* parent = nullptr);

  // Lays out the axes; the stand-in has none.
  void arrangeAxes() {}
  // Redraws the view into device (null: its own pixmap); svg when drawing for SVG output.
  void refreshPixmap(QPaintDevice* device, bool svg);

  QPointer<QWidget> trialSelector;
  int axesHeight = 500; // ten times the height the user sets
  int axesWidth = 500;
  bool mappingReady = false; // the loaded data can be shown as a map on the 3D head
  int zoomRequests = 0;      // zoom slot calls, so the zoom actions' target can be seen
  int refreshes = 0;

public Q_SLOTS:
  void ZoomIn() { ++zoomRequests; }
  void ZoomOut() { ++zoomRequests; }
  void ZoomInOnSelection() {}
};

} // namespace QVornaMainWindow
