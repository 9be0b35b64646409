// The plot area: a cached picture of its axes, re-rendered when an axes asks for it, on resize
// and after a wheel zoom.
#include "plot/qvornafigureplotarea.h"

#include "plot/devicepictures.h"
#include "plot/qvornaaxes.h"
#include "shell/logcategory.h"

#include <QtCore/QSet>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QWheelEvent>

namespace QVornaPlot {

QVornaFigurePlotArea::QVornaFigurePlotArea(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {}

QVornaFigurePlotArea::~QVornaFigurePlotArea() { clearAxes(); }

void QVornaFigurePlotArea::adopt(QVornaAxes* newAxes) {
  axes.append(newAxes);
  connect(newAxes, &QVornaAxes::axesChanged, this, &QVornaFigurePlotArea::OnAxesChanged);
  // An axes deleted by someone else must not stay listed: the next render would paint it.
  connect(newAxes, &QObject::destroyed, this, [this](QObject* gone) {
    if (!clearing)
      axes.removeIf([gone](QVornaAxes* a) { return static_cast<QObject*>(a) == gone; });
  });
}

QVornaAxes* QVornaFigurePlotArea::addAxes() {
  auto* created = new QVornaAxes(this);
  adopt(created);
  return created;
}

void QVornaFigurePlotArea::clearAxes() {
  clearing = true;
  while (!axes.isEmpty())
    delete axes.takeFirst();
  // Cleared once, the area still manages the axes added later.
  clearing = false;
}

void QVornaFigurePlotArea::removeAxes(QVornaAxes* gone) {
  if (!clearing)
    axes.removeAll(gone);
}

QList<QVornaAxes*> QVornaFigurePlotArea::subplots(int rows, int columns) {
  clearAxes();
  const int W = width();
  const int H = height();
  qCDebug(logCategory) << "CurrentSize=" << size();
  if (rows <= 0 || columns <= 0)
    return axes;
  const int left = W / 10;
  const int usableWidth = W - W / 10 - W / 6;
  const int top = H / 10;
  const int usableHeight = H - 2 * (H / 10);
  const int gapX = static_cast<int>((usableWidth / columns) * 0.1);
  const int gapY = static_cast<int>((usableHeight / rows) * 0.1);
  const int w = (usableWidth - (columns - 1) * gapX) / columns;
  const int h = (usableHeight - (rows - 1) * gapY) / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto* cell = new QVornaAxes(this);
      adopt(cell);
      const int x = left + c * (w + gapX);
      const int y = top + r * (h + gapY);
      cell->relativePosition = 0;
      cell->setMargins(x, y, W - x - w, H - y - h);
      qCDebug(logCategory) << "left=" << x << "top=" << y << "right=" << W - x - w
                           << "bottom=" << H - y - h;
    }
  }
  return axes;
}

void QVornaFigurePlotArea::setBackgroundColor(const QColor& colour) {
  backgroundColour = colour;
  backgroundSet = true;
}

void QVornaFigurePlotArea::render(QPaintDevice* device, bool endPainting) {
  // In the screen's pixels: a picture of the logical size would be scaled up and blurred on a
  // high-density screen. The axes keep drawing in the widget's logical pixels.
  const qreal ratio = devicePixelRatioF();
  image = QImage(QVornaPlot::pictureSize(size(), ratio), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // Without a colour of its own the area starts clear, never with whatever memory held.
  image.fill(backgroundSet ? backgroundColour : QColor(Qt::transparent));
  if (!renderEnabled)
    return;
  QPainter painter;
  if (!painter.begin(device ? device : static_cast<QPaintDevice*>(&image)))
    return;
  for (QVornaAxes* a : std::as_const(axes))
    a->paint(&painter);
  if (device && endPainting)
    painter.end();
}

void QVornaFigurePlotArea::OnAxesChanged() {
  render();
  update();
}

void QVornaFigurePlotArea::paintEvent(QPaintEvent*) {
  // On a screen of another pixel density the picture is made again rather than scaled.
  if (!image.isNull() && image.devicePixelRatio() != devicePixelRatioF())
    render();
  QPainter painter(this);
  // Drawn whole: before the first picture, or after a resize the picture has not followed yet,
  // the rest of the area shows its background, never what lies behind the window.
  if (backgroundSet)
    for (const QRect& rest :
         QRegion(rect()).subtracted(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize())))
      painter.fillRect(rest, backgroundColour);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(0, 0, image);
}

void QVornaFigurePlotArea::resizeEvent(QResizeEvent* event) {
  if (reRenderOnResize)
    render();
  QWidget::resizeEvent(event);
}

void QVornaFigurePlotArea::mousePressEvent(QMouseEvent* event) {
  for (qsizetype i = axes.size() - 1; i >= 0; --i)
    axes.at(i)->mousePressEvent(event);
  update();
  QWidget::mousePressEvent(event);
}

void QVornaFigurePlotArea::mouseReleaseEvent(QMouseEvent* event) {
  for (qsizetype i = axes.size() - 1; i >= 0; --i)
    axes.at(i)->mouseReleaseEvent(event);
  update();
  QWidget::mouseReleaseEvent(event);
}

void QVornaFigurePlotArea::mouseMoveEvent(QMouseEvent* event) {
  for (qsizetype i = axes.size() - 1; i >= 0; --i)
    axes.at(i)->mouseMoveEvent(event);
  update();
  QWidget::mouseMoveEvent(event);
}

void QVornaFigurePlotArea::wheelEvent(QWheelEvent* event) {
  for (qsizetype i = axes.size() - 1; i >= 0; --i)
    axes.at(i)->wheelEvent(event);
  // A zoom marks the zoomed axes and their linked ones dirty; their plot areas are rendered
  // again so the user sees the new limits at once.
  QSet<QVornaFigurePlotArea*> changed;
  for (QVornaAxes* a : std::as_const(axes)) {
    if (a->ticksDirty)
      changed.insert(this);
    for (QVornaAxes* linked : std::as_const(a->linkedAxes))
      if (linked && linked->ticksDirty)
        if (auto* area = qobject_cast<QVornaFigurePlotArea*>(linked->plotArea.data()))
          changed.insert(area);
  }
  for (QVornaFigurePlotArea* area : std::as_const(changed)) {
    area->render();
    area->update();
  }
  QWidget::wheelEvent(event);
}

} // namespace QVornaPlot
