// The scrolling multi-channel EEG view (stand-in): amplitude zoom, trial selector, resize timer,
// redraw.
#include "views/qvornaeegview.h"

#include "mainwindow/qvornamain.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

namespace QVornaMainWindow {

QVornaEEGView::QVornaEEGView(QWidget* parent) : QWidget(parent) {
  createWiringStandIns();
  globalPowerBox = new QVornaEEGViewGPBox(this);
  globalPowerBox->setObjectName(QStringLiteral("GlobalPowerBox"));
  globalPowerBox->hide();
  legendBox = new QVornaEEGViewLegendBox(this);
  legendBox->setObjectName(QStringLiteral("LegendBox"));
  legendBox->hide();
  labelBox = new QVornaEEGViewLabelBox(this);
  labelBox->setObjectName(QStringLiteral("LabelBox"));
  labelBox->hide();
  resizeTimer = new QTimer(this);
  resizeTimer->setSingleShot(true);
  connect(resizeTimer, &QTimer::timeout, this, &QVornaEEGView::timedResizeEvent);
}

void QVornaEEGView::refreshPixmap(QPaintDevice* device, bool svg) {
  Q_UNUSED(svg);
  // Drawn into a device the view paints what it shows (its widgets for now).
  if (device) {
    QPainter painter(device);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return;
  }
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
