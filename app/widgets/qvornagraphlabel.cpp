// Drag labels and click labels of the navigator, interval and frequency-range docks.
#include "widgets/qvornagraphlabel.h"

#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>

namespace QVornaWidgets {

namespace {

// Draws the marker pictures and turns mouse events on the small labels into calls on their dock. A
// press on a drag label takes the range and the start positions of its attached widgets, a move
// clamps the cursor's travel against them and shifts the widgets, and the release reports the
// travel once more. Travel is measured in global coordinates, because the label moves under the
// cursor and local coordinates would move with it. The click labels change their state first, then
// their picture through setMarkerPicture, and act on their owner last.
QPoint cursorOf(const QMouseEvent* event) { return event->globalPosition().toPoint(); }

// Captions the drawn stand-ins show, by resource stem.
QString captionOf(const QString& stem) {
  static const QList<QPair<QString, QString>> captions = {
      {"labelminint", "min. int"},         {"labelmaxint", "max. int"},
      {"labelminfreq", "min. f"},          {"labelmaxfreq", "max. f"},
      {"labelmeaninterval", "mean"},       {"labelmeanRange", "mean"},
      {"labelstartinterval", "start"},     {"labelmaxinterval", "max"},
      {"labelmnmeaninterval", "min/mean"}, {"labelminview", "min. view"},
      {"labelmaxview", "max. view"},       {"labelminbl", "min. bl"},
      {"labelmaxbl", "max. bl"},           {"labelcursor", "cursor"},
      {"labeltrigger", "trigger"}};
  // The appended underscore makes the whole name count, so a shorter entry cannot catch a longer
  // stem: "labelmaxinterval_75" does not start with "labelmaxint_" and goes on to
  // "labelmaxinterval_", which gives "max".
  for (const auto& c : captions)
    if (stem.startsWith(c.first + QLatin1Char('_')))
      return c.second;
  // An unlisted stem is its own caption.
  return stem;
}

} // namespace

QPixmap markerPixmap(const QString& resource, const QSize& size, qreal ratio) {
  QPixmap loaded(resource);
  // A picture that loads is returned as it is; `size` and `ratio` matter only for the drawn one.
  if (!loaded.isNull())
    return loaded;
  // A pixmap with a zero side would be null and could not be painted on, hence the fixed size for
  // empty or invalid input.
  const QSize s = size.isValid() && !size.isEmpty() ? size : QSize(15, 8);
  ratio = ratio > 0.0 ? ratio : 1.0;
  // The buffer is in device pixels, the drawing below in logical ones: 15 x 8 at ratio 2 gives a
  // 30 x 16 buffer, still addressed as 15 x 8 once the ratio is set.
  QPixmap pixmap((QSizeF(s) * ratio).toSize());
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // ":/Resource/labelmaxinterval_75.xpm" becomes "labelmaxinterval_75".
  const QString stem = resource.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
  const qreal w = s.width();
  const qreal h = s.height();
  if (stem.startsWith(QLatin1String("indicator"))) {
    // The colour word of the name: green view ends, blue baseline, red trigger, purple rows.
    const QColor fill = stem.contains(QLatin1String("gruen"))  ? QColor(0, 150, 60)
                        : stem.contains(QLatin1String("blau")) ? QColor(30, 80, 200)
                        : stem.contains(QLatin1String("rot"))  ? QColor(210, 0, 0)
                        : stem.contains(QLatin1String("lila")) ? QColor(140, 60, 160)
                                                               : QColor(Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    QPolygonF triangle;
    if (stem.contains(QLatin1String("horzbottom"))) // points down at the strip below
      triangle << QPointF(0, 0) << QPointF(w, 0) << QPointF(w / 2, h);
    else if (stem.contains(QLatin1String("vert"))) // points right at the strip beside
      triangle << QPointF(0, 0) << QPointF(w, h / 2) << QPointF(0, h);
    else // points up at the strip above
      triangle << QPointF(0, h) << QPointF(w, h) << QPointF(w / 2, 0);
    p.drawPolygon(triangle);
  } else if (stem.startsWith(QLatin1String("locked")) ||
             stem.startsWith(QLatin1String("unlocked"))) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 190, 60));
    p.drawRect(QRectF(1, h / 2, w - 2, h / 2 - 1));
    p.setBrush(Qt::NoBrush);
    // An open padlock has its shackle a quarter of the width further right: at width 12 the arc
    // starts at x = 6 instead of 3. Qt counts arc angles in sixteenths of a degree, so 180 * 16 is
    // the upper half circle.
    const qreal shift = stem.startsWith(QLatin1String("unlocked")) ? w / 4 : 0;
    p.drawArc(QRectF(w / 4 + shift, 1, w / 2, h / 2 + 2), 0, 180 * 16);
  } else {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(250, 250, 235));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    // The text at least 8 pixels high (a small tag's 6 could not be read), smaller only where
    // the tag is too narrow for it.
    const QString caption = captionOf(stem);
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    int pixels = std::max(8, int(h * 0.45));
    font.setPixelSize(pixels);
    // At height 30 the text starts at 13 pixels, at height 12 at 8 (0.45 would give 5). It then
    // shrinks until it leaves 3 pixels of width free, but stops at 6 even if the caption is still
    // too wide.
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(caption) > w - 3.0)
      font.setPixelSize(--pixels);
    p.setFont(font);
    p.setPen(QColor(20, 20, 90));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
  }
  return pixmap;
}

namespace {
constexpr const char* kMarkerPicture = "vornaMarkerPicture";
constexpr const char* kMarkerSize = "vornaMarkerSize";
} // namespace

void setMarkerPicture(QLabel* label, const QString& resource, const QSize& size) {
  if (!label)
    return;
  // The resolved size is stored, not the argument, so a later refresh draws at the same size even
  // if the label has been resized since.
  const QSize shown = size.isValid() ? size : label->size();
  // Dynamic properties keep the resource and size on the label itself, so this works for a plain
  // QLabel as well.
  label->setProperty(kMarkerPicture, resource);
  label->setProperty(kMarkerSize, shown);
  label->setPixmap(markerPixmap(resource, shown, label->devicePixelRatioF()));
}

void refreshMarkerPicture(QLabel* label) {
  // A label that never went through setMarkerPicture has no such property and keeps whatever it
  // shows.
  if (!label || !label->property(kMarkerPicture).isValid())
    return;
  if (label->pixmap().devicePixelRatio() == label->devicePixelRatioF())
    return;
  setMarkerPicture(label, label->property(kMarkerPicture).toString(),
                   label->property(kMarkerSize).toSize());
}

// QVornaGraphLabel -------------------------------------------------------------------------------
QVornaGraphLabel::QVornaGraphLabel(QVornaGraphLabelParent* parent, const QString& labelKey,
                                   bool isHorizontal, bool isVertical)
    : QLabel(parent ? parent->graphLabelParentWidget() : nullptr), key(labelKey),
      labelParent(parent), horizontal(isHorizontal), vertical(isVertical) {
  // Entry 0 must stay the label itself: mouseMoveEvent takes its position as the start of the drag
  // when it clamps.
  attachedWidgets.append(this);
  attachedPositions.append(pos());
}

// Both lists grow together, even for a null widget, because the mouse handlers use one index for
// both. The position noted here is replaced at the next press. The pointers are plain ones, so an
// attached widget has to live as long as the label can be dragged.
void QVornaGraphLabel::attachWidget(QWidget* widget) {
  attachedWidgets.append(widget);
  attachedPositions.append(widget ? widget->pos() : QPoint());
}

void QVornaGraphLabel::mousePressEvent(QMouseEvent* event) {
  // With both axes set, or neither, the label ignores the mouse altogether.
  if (!singleAxis())
    return;
  if (labelParent) {
    if (horizontal)
      minX = labelParent->graphLabelRange(&maxX, true);
    else
      maxY = labelParent->graphLabelRange(&minY, false);
  }
  pressPoint = cursorOf(event);
  // Moves are computed from these press positions, not from the previous move, so clamping and
  // cursor jumps never add up to a drift.
  for (qsizetype i = 0; i < attachedWidgets.size(); ++i)
    attachedPositions[i] = attachedWidgets[i] ? attachedWidgets[i]->pos() : QPoint();
  dragging = true;
  if (labelParent)
    labelParent->graphLabelDragState(key, true);
}

void QVornaGraphLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!singleAxis() || !dragging)
    return;
  const QPoint cursor = cursorOf(event);
  const QPoint start = attachedPositions.value(0);
  int offset = 0;
  if (horizontal) {
    offset = cursor.x() - pressPoint.x();
    // The horizontal range is for the left edge. Starting at 100 with a range of 50 to 200, a
    // travel of 130 would reach 230, so the offset becomes 200 - 100 = 100.
    const int edge = start.x() + offset;
    if (edge < minX)
      offset = minX - start.x();
    else if (edge > maxX)
      offset = maxX - start.x();
    currentPoint = QPoint(pressPoint.x() + offset, cursor.y());
  } else {
    offset = cursor.y() - pressPoint.y();
    // The vertical range is for the label's centre, so half the height goes in and out of the sum.
    // With height 8, start y 20, maxY 90 and a travel of 100, the centre would be 124; the offset
    // becomes 90 - 4 - 20 = 66, which puts the centre at 90.
    const int half = height() / 2;
    const int centre = start.y() + half + offset;
    if (centre > maxY)
      offset = maxY - half - start.y();
    else if (centre < minY)
      offset = minY - half - start.y();
    currentPoint = QPoint(cursor.x(), pressPoint.y() + offset);
  }
  for (qsizetype i = 0; i < attachedWidgets.size(); ++i) {
    if (!attachedWidgets[i])
      continue;
    // Only the label was clamped; the others follow by the same offset and may lie outside the
    // range.
    const QPoint p = attachedPositions.value(i);
    attachedWidgets[i]->move(horizontal ? QPoint(p.x() + offset, p.y())
                                        : QPoint(p.x(), p.y() + offset));
  }
  if (labelParent)
    labelParent->graphLabelMoved(offset, key);
}

void QVornaGraphLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (!singleAxis())
    return;
  const QPoint cursor = cursorOf(event);
  const int offset = horizontal ? cursor.x() - pressPoint.x() : cursor.y() - pressPoint.y();
  currentPoint = cursor;
  dragging = false;
  if (labelParent) {
    // The dock hears that the drag is over before it gets the final offset. That offset may exceed
    // the last one sent by graphLabelMoved, and the widgets stay where the last move put them.
    labelParent->graphLabelDragState(key, false);
    labelParent->graphLabelReleased(offset, key);
  }
}

// QVornaLockLabel --------------------------------------------------------------------------------
QVornaLockLabel::QVornaLockLabel(QWidget* lockOwner, const QString& labelKey)
    : QLabel(lockOwner), key(labelKey), owner(lockOwner) {}

void QVornaLockLabel::mousePressEvent(QMouseEvent* event) {
  Q_UNUSED(event);
  // The label starts locked, so the first press unlocks.
  locked = !locked;
  setMarkerPicture(this, locked ? QStringLiteral(":/Resource/locked_12.png")
                                : QStringLiteral(":/Resource/unlocked_12.png"));
  // Other keys change only the picture. The spin box is looked up by object name among all
  // descendants of the owner at each press, and nothing happens if there is none.
  if (key == QLatin1String("MaxBaselineLock") && owner)
    if (QWidget* spin = owner->findChild<QWidget*>(QStringLiteral("MaxBaselineSpin")))
      spin->setEnabled(!locked);
}

// Mean labels ------------------------------------------------------------------------------------
namespace {
// Serves both mean labels; the range label never gets as far as 3. Mode 0 and unknown values share
// the mean picture.
const char* modePixmap(int mode) {
  switch (mode) {
  case 1:
    return ":/Resource/labelstartinterval_75.xpm";
  case 2:
    return ":/Resource/labelmaxinterval_75.xpm";
  case 3:
    return ":/Resource/labelmnmeaninterval_75.xpm";
  default:
    return ":/Resource/labelmeaninterval_75.xpm";
  }
}
} // namespace

QVornaMeanIntervalLabel::QVornaMeanIntervalLabel(QVornaDockWidgets::QVornaIntervalManager* o,
                                                 const QString& labelKey)
    : QLabel(o), key(labelKey), owner(o) {}

void QVornaMeanIntervalLabel::mousePressEvent(QMouseEvent* event) {
  Q_UNUSED(event);
  // The mode is a public field, so any value outside the cycle, like 3 itself, leads back to 0.
  mode = (mode == 0 || mode == 1 || mode == 2) ? mode + 1 : 0;
  setMarkerPicture(this, QLatin1String(modePixmap(mode)));
  // The owner is told last and so finds the new mode and picture already in place.
  if (owner)
    owner->meanIntervalLabelClicked(this, key, mode);
}

QVornaMeanRangeLabel::QVornaMeanRangeLabel(QVornaDockWidgets::QVornaFrequencyManager* o,
                                           const QString& labelKey)
    : QLabel(o), key(labelKey), owner(o) {}

void QVornaMeanRangeLabel::mousePressEvent(QMouseEvent* event) {
  Q_UNUSED(event);
  mode = (mode == 0 || mode == 1) ? mode + 1 : 0;
  setMarkerPicture(this, QLatin1String(modePixmap(mode)));
  if (owner)
    owner->meanRangeLabelClicked(this, key, mode);
}

} // namespace QVornaWidgets
