// The image label of the study configuration and calculate forms.
#include "widgets/qvornapixmaplabel.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

#include <algorithm>
#include <cmath>

namespace QVornaWidgets {

namespace {

// Rounds half away from zero, as sizes and heights are meant here.
int pixmapLabelRounded(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

// Builds no pixmap yet; the first resizeEvent does. In a layout the explicit minimum of 32 x 24
// takes precedence over minimumSizeHint, so the label can become narrower than 96.
QVornaPixmapLabel::QVornaPixmapLabel(QWidget* parent)
    : QLabel(parent), placeholderText(tr("No image")) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setMinimumSize(32, 24);
  setAlignment(Qt::AlignCenter);
}

void QVornaPixmapLabel::setImagePath(const QString& imagePath) {
  // Setting the same path again does not read the file again, even if its content has changed.
  if (imagePath == path)
    return;
  path = imagePath;
  // Goes out before the file is read, so a slot that needs the result has to wait for imageLoaded.
  Q_EMIT imagePathChanged(path);
  reloadImage();
  rebuildShownPixmap();
  update();
}

// Every placeholder setting rebuilds what is shown, so a placeholder on screen never keeps a
// stale colour or text.
void QVornaPixmapLabel::setFallbackBackground(const QColor& colour) {
  background = colour;
  rebuildShownPixmap();
  update();
}

void QVornaPixmapLabel::setFallbackForeground(const QColor& colour) {
  foreground = colour;
  rebuildShownPixmap();
  update();
}

void QVornaPixmapLabel::setFallbackText(const QString& text) {
  placeholderText = text;
  rebuildShownPixmap();
  update();
}

// The hints follow the aspect ratio, not the pixmap on show, so a rebuilt pixmap does not change
// the size the label asks for. At ratio 2 this is 320 x 160.
QSize QVornaPixmapLabel::sizeHint() const { return {320, heightForWidth(320)}; }

QSize QVornaPixmapLabel::minimumSizeHint() const { return {96, heightForWidth(96)}; }

int QVornaPixmapLabel::heightForWidth(int width) const {
  if (width <= 0)
    return QLabel::heightForWidth(width);
  return aspectRatio > 0.0 ? pixmapLabelRounded(width / aspectRatio) : width;
}

bool QVornaPixmapLabel::hasHeightForWidth() const { return true; }

void QVornaPixmapLabel::paintEvent(QPaintEvent* event) { QLabel::paintEvent(event); }

void QVornaPixmapLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rebuildShownPixmap();
}

// An empty path and a failed read both end with `loaded` false and still emit imageLoaded. The
// aspect ratio then stays that of the last image read.
void QVornaPixmapLabel::reloadImage() {
  image = QPixmap();
  loaded = false;
  if (!path.isEmpty()) {
    QPixmap read;
    if (read.load(path)) {
      image = read;
      loaded = true;
      if (image.width() > 0 && image.height() > 0)
        aspectRatio = double(image.width()) / double(image.height());
    }
  }
  Q_EMIT imageLoaded(path, loaded);
}

void QVornaPixmapLabel::rebuildShownPixmap() {
  if (width() < 1 || height() < 1)
    return;
  const double ratio = devicePixelRatioF();
  const QSize target(pixmapLabelRounded(width() * ratio), pixmapLabelRounded(height() * ratio));
  if (loaded && !image.isNull()) {
    // Scaled from the full image each time, so repeated resizing loses no sharpness. A 100 x 50
    // label at ratio 2 has a target of 200 x 100 device pixels; a square image becomes 100 x 100
    // and is shown 50 wide, centred.
    shown = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
  } else {
    shown = placeholder();
  }
  setPixmap(shown);
}

QPixmap QVornaPixmapLabel::placeholder() const {
  const double ratio = devicePixelRatioF();
  QPixmap made(pixmapLabelRounded(width() * ratio), pixmapLabelRounded(height() * ratio));
  made.setDevicePixelRatio(ratio);
  made.fill(background);
  const int pixelWidth = made.width();
  const int pixelHeight = made.height();
  const double w = pixelWidth / ratio;
  const double h = pixelHeight / ratio;
  QPainter painter(&made);
  painter.setPen(QPen(foreground, 1));
  painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  painter.setOpacity(0.15);
  // The hatch lines slope down to the right at 45 degrees; starting one height left of the edge
  // fills the lower left corner too.
  for (int x = -pixelHeight; x < pixelWidth; x += 12)
    painter.drawLine(QPointF(x, 0), QPointF(x + pixelHeight, pixelHeight));
  painter.setOpacity(1.0);
  painter.setPen(foreground);
  QFont font = painter.font();
  // A sixth of the height, but at least 4 points: height 120 gives 20, height 12 gives 4.
  font.setPointSizeF(std::max(4.0, h / 6.0));
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, placeholderText);
  return made;
}

} // namespace QVornaWidgets
