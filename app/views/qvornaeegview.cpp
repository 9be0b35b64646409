// The scrolling multi-channel EEG view (stand-in): amplitude zoom, trial selector, resize timer,
// redraw.
#include "views/qvornaeegview.h"

#include "mainwindow/qvornamain.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>

namespace QVornaMainWindow {

QVornaEEGView::QVornaEEGView(QWidget* parent) : QWidget(parent) {
  createWiringStandIns();
  resizeTimer = new QTimer(this);
  resizeTimer->setSingleShot(true);
  connect(resizeTimer, &QTimer::timeout, this, &QVornaEEGView::timedResizeEvent);
}

void QVornaEEGView::refreshPixmap(QPaintDevice*, bool) {
  ++refreshes;
  update();
}

void QVornaEEGView::ZoomIn() {
  ++zoomRequests;
  if (zoomLevel < kLastZoomLevel)
    ++zoomLevel;
  reportZoomSteps();
}

void QVornaEEGView::ZoomOut() {
  ++zoomRequests;
  if (zoomLevel > 0)
    --zoomLevel;
  reportZoomSteps();
}

void QVornaEEGView::reportZoomSteps() {
  if (!mainWindow)
    return;
  mainWindow->setZoomInEnabled(zoomLevel < kLastZoomLevel);
  mainWindow->setZoomOutEnabled(zoomLevel > 0);
}

void QVornaEEGView::timedResizeEvent() {
  ++timedResizes;
  QResizeEvent event(size(), size());
  QCoreApplication::sendEvent(this, &event);
}

} // namespace QVornaMainWindow
