#pragma once
// The graphics view of peripheral signals. For now a stand-in with its zoom slots.

#include <QtWidgets/QGraphicsView>

namespace QVornaMainWindow {

class QVornaGraphicsView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVornaGraphicsView(QWidget* parent = nullptr);

  int zoomRequests = 0; // zoom slot calls, so the zoom actions' target can be seen

public Q_SLOTS:
  void ZoomIn() { ++zoomRequests; }
  void ZoomOut() { ++zoomRequests; }
  void ZoomInOnSelection() { ++zoomRequests; }
};

} // namespace QVornaMainWindow
