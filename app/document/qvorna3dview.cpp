// The 3D view's tile canvas: tiles with captions, labels and colour bar on its scene, selection
// types, zoom and snapshots.
#include "document/qvorna3dview.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "document/viewsnapshot.h"
#include "shell/snapshotquality.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsTextItem>

#include <cmath>

namespace QVornaMainWindow {

namespace {

constexpr QGraphicsItem::GraphicsItemFlags kItemFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable;

// Combines with the transform the item has, so a second call would quarter it. Afterwards
// sceneBoundingRect() is halved while boundingRect() stays the same.
void halve(QGraphicsItem* item) { item->setTransform(QTransform::fromScale(0.5, 0.5), true); }

} // namespace

bool zoomViewBy(QGraphicsView* view, double factor) {
  // The width one scene unit would have on screen after the zoom. At 60, a factor of 2 gives 120,
  // beyond the limit of 100, and the view stays as it is.
  const double s = view->transform().scale(factor, factor).mapRect(QRectF(0, 0, 1, 1)).width();
  if (s < 0.07 || s > 100)
    return false;
  view->scale(factor, factor);
  return true;
}

QVorna3dView::QVorna3dView(QWidget* parent) : QGraphicsView(parent) {}

QVorna3dView::~QVorna3dView() = default;

void QVorna3dView::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  // After the tab switch has finished: the series switches tabs itself.
  QTimer::singleShot(0, this, [this] {
    if (glViewer)
      glViewer->drawOnEmptyView();
  });
}

void QVorna3dView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // An empty view has nothing to refresh, and a size equal to the one recorded for the content on
  // show needs no new drawing.
  if (glViewer && isVisible() && (!pixmapItems.isEmpty() || noteItem) && size() != shownViewSize)
    glViewer->refreshViewOfMapOnShow();
}

void QVorna3dView::initScene() {
  setScene(&scene);
  setSceneRect(0, 0, sceneSize.width(), sceneSize.height());
  setDragMode(QGraphicsView::NoDrag);
}

// Keeps the content size apart from the scene rectangle, because updateSceneRect widens from it.
void QVorna3dView::setSceneSize(int width, int height) {
  setSceneRect(0, 0, width, height);
  contentWidth = width;
  contentHeight = height;
}

void QVorna3dView::setTileLayout(int, int, int columnCount, int rowCount, int, bool overlap,
                                 int verticalPercent, int horizontalPercent) {
  columns = columnCount;
  rows = rowCount;
  overlapEnabled = overlap;
  verticalOverlapPercent = verticalPercent;
  horizontalOverlapPercent = horizontalPercent;
  // The share of a tile between one tile and the next: 25 percent overlap gives steps of 0.75
  // tile.
  verticalStepFactor = 1.0 - verticalPercent / 100.0;
  horizontalStepFactor = 1.0 - horizontalPercent / 100.0;
  // Spreads the tiles between -1 and 1 without reaching either: 3 by 3 tiles give a step of 0.2,
  // so they stand at -0.8 to 0.8, below the captions at 1.
  zStep = static_cast<float>(2.0 / (static_cast<double>(columnCount) * rowCount + 1.0));
}

void QVorna3dView::removeAllItems() {
  nextZ = -1.0f;
  // Topmost first puts children before their parents, so a child is looked at and skipped while it
  // still exists, before its parent's deletion takes it along.
  const QList<QGraphicsItem*> items = scene.items(Qt::DescendingOrder);
  for (QGraphicsItem* item : items) {
    // A child goes with its parent; only top-level items are deleted here.
    if (item->parentItem())
      continue;
    scene.removeItem(item);
    delete item;
  }
  // These lists hold the pointers just deleted, so they must be emptied with the scene.
  pixmapItems.clear();
  textItems.clear();
  noteItem = nullptr;
  shownGraphType = -1;
  shownKey.clear();
  shownViewSize = QSize();
  firstTileRecorded = false;
}

void QVorna3dView::showNote(const QString& text) {
  removeAllItems();
  // Set after removeAllItems, which clears it; resizeEvent compares against it to tell when the
  // note needs placing anew.
  shownViewSize = size();
  const QSize room = viewport()->size().expandedTo(QSize(200, 100));
  noteItem = scene.addText(text, glViewer ? glViewer->font() : font());
  // The width makes the text wrap and so decides its height; it has to be set before the box is
  // measured for centring.
  noteItem->setTextWidth(room.width() * 0.8);
  noteItem->setDefaultTextColor(Qt::black);
  const QRectF box = noteItem->boundingRect();
  noteItem->setPos((room.width() - box.width()) / 2, (room.height() - box.height()) / 2);
  // At the text's own size: a fitted scene would scale the words with the last pictures.
  resetTransform();
  setSceneRect(0, 0, room.width(), room.height());
}

QString QVorna3dView::noteText() const { return noteItem ? noteItem->toPlainText() : QString(); }

void QVorna3dView::addCaptionedPixmap(int column, int row, const QPixmap& picture,
                                      const QString& caption, int, int) {
  nextZ += zStep;
  auto* text = scene.addText(caption, glViewer ? glViewer->font() : font());
  textItems.append(text);
  text->setZValue(1.0);
  text->setTextInteractionFlags(Qt::TextEditable);
  auto* tile = scene.addPixmap(picture);
  pixmapItems.append(tile);
  tile->setZValue(nextZ);
  // The first tile after a clearing sets the grid size for all that follow. It is measured before
  // setPos, so its rectangle starts at the origin.
  if (!firstTileRecorded) {
    firstTileRect = tile->sceneBoundingRect();
    firstTileRecorded = true;
  }
  // The top left tile decides for the whole grid, so that all captions have one size. The smaller
  // side counts: on a 200 by 150 tile a caption wider than 105 is halved.
  if (column == 0 && row == 0) {
    const QRectF tileBox = tile->boundingRect();
    const double w = text->boundingRect().width();
    captionsHalved = w > 0.7 * tileBox.width() || w > 0.7 * tileBox.height();
  }
  if (captionsHalved)
    halve(text);
  const double w = firstTileRect.width();
  const double h = firstTileRect.height();
  // With tiles 200 wide and a factor of 0.75, column 2 starts at 300 instead of 400.
  const double x = overlapEnabled ? column * w * horizontalStepFactor : column * w;
  const double y = overlapEnabled ? row * h * verticalStepFactor : row * h;
  tile->setPos(x, y);
  tile->setFlags(kItemFlags);
  // The scene rectangle includes the halving, so a halved caption is centred by the width it
  // shows.
  text->setPos(x + w / 2 - text->sceneBoundingRect().width() / 2, y);
  text->setFlags(kItemFlags);
}

// The dialog's check box, where it exists, goes before the value from setTileLayout.
bool QVorna3dView::overlapChecked() const {
  if (!configDialog)
    return overlapEnabled;
  const auto* check =
      configDialog->findChild<QCheckBox*>(QStringLiteral("allowBackgroundOverlapCheck"));
  return check ? check->isChecked() : overlapEnabled;
}

void QVorna3dView::placeTextItem(QGraphicsTextItem* label, int tileWidth, int tileHeight,
                                 int orientation, int index, int) {
  const bool overlap = overlapChecked();
  const double stepX = overlap ? tileWidth * horizontalStepFactor : tileWidth;
  const double stepY = overlap ? tileHeight * verticalStepFactor : tileHeight;
  scene.addItem(label);
  textItems.append(label);
  QRectF box = label->sceneBoundingRect();
  // Label 0 decides the size for its whole row or column, measured against the picture added last.
  // Without a picture the limit is 0 and the labels are halved.
  if (index == 0) {
    const QRectF last = pixmapItems.isEmpty() ? QRectF() : pixmapItems.last()->boundingRect();
    labelsHalved =
        orientation == 1 ? box.height() > 0.7 * last.height() : box.width() > 0.7 * last.width();
  }
  if (labelsHalved) {
    halve(label);
    box = label->sceneBoundingRect();
  }
  // Orientation 1 runs down the left side, each label ending at x = 0 and starting one label
  // height below its tile's top; otherwise the labels run along the top, above y = 0.
  if (orientation == 1)
    label->setPos(-box.width(), index * stepY + box.height());
  else
    label->setPos(index * stepX, -box.height());
  label->setTextInteractionFlags(Qt::TextEditable);
  label->setFlags(kItemFlags);
}

void QVorna3dView::addPixmapItem(const QPixmap& colourBar, int, int, int orientation) {
  auto* bar = scene.addPixmap(colourBar);
  // Being in this list, the bar follows setSelectionType like a tile and counts as the last
  // picture for placeTextItem.
  pixmapItems.append(bar);
  const double w = firstTileRecorded ? firstTileRect.width() : 0.0;
  const double h = firstTileRecorded ? firstTileRect.height() : 0.0;
  // One tile width left of the grid or one tile height above it; at the origin when no tile has
  // been added.
  if (orientation == 1) {
    bar->setPos(-w, 0);
    bar->setFlags(kItemFlags);
  } else {
    bar->setPos(0, -h);
  }
}

// Adds half a tile on both sides of each direction asked for: content 800 wide with tiles of 200
// runs from -100 to 900. Starting from the stored content size keeps repeated calls from adding
// up.
void QVorna3dView::updateSceneRect(bool horizontal, bool vertical) {
  const double w = firstTileRecorded ? firstTileRect.width() : 0.0;
  const double h = firstTileRecorded ? firstTileRect.height() : 0.0;
  if (horizontal && vertical)
    setSceneRect(-w / 2, -h / 2, contentWidth + w, contentHeight + h);
  else if (horizontal)
    setSceneRect(-w / 2, 0, contentWidth + w, contentHeight);
  else if (vertical)
    setSceneRect(0, -h / 2, contentWidth, contentHeight + h);
}

void QVorna3dView::setSelectionType(int type) {
  const auto setFlagsOn = [](QGraphicsItem* item, bool on) {
    // Touches just the three flags in kItemFlags and keeps the item's others.
    item->setFlags(on ? item->flags() | kItemFlags : item->flags() & ~kItemFlags);
  };
  switch (type) {
  case 0:
    setDragMode(QGraphicsView::RubberBandDrag);
    // A picture or text is selected once its whole bounding rectangle lies in the band.
    setRubberBandSelectionMode(Qt::ContainsItemBoundingRect);
    for (QGraphicsPixmapItem* item : pixmapItems)
      setFlagsOn(item, true);
    for (QGraphicsTextItem* item : textItems) {
      // The interaction flags change ItemIsFocusable themselves: set them first.
      item->setTextInteractionFlags(Qt::NoTextInteraction);
      setFlagsOn(item, true);
    }
    break;
  case 1:
  case 2:
    // Types 1 and 2 both fix the items in place; type 2 also lets a drag scroll the view.
    setDragMode(type == 1 ? QGraphicsView::NoDrag : QGraphicsView::ScrollHandDrag);
    for (QGraphicsPixmapItem* item : pixmapItems)
      setFlagsOn(item, false);
    for (QGraphicsTextItem* item : textItems) {
      item->setTextInteractionFlags(Qt::NoTextInteraction);
      setFlagsOn(item, false);
    }
    break;
  case 3:
    // Items can be moved one by one here, without a rubber band.
    setDragMode(QGraphicsView::NoDrag);
    for (QGraphicsPixmapItem* item : pixmapItems)
      item->setFlags(kItemFlags);
    for (QGraphicsTextItem* item : textItems) {
      item->setTextInteractionFlags(Qt::NoTextInteraction);
      item->setFlags(kItemFlags);
    }
    break;
  case 4:
    setDragMode(QGraphicsView::NoDrag);
    for (QGraphicsPixmapItem* item : pixmapItems)
      setFlagsOn(item, false);
    for (QGraphicsTextItem* item : textItems) {
      item->setTextInteractionFlags(Qt::TextEditable);
      // Editing leaves out ItemIsMovable, so a drag in a text does not shift it. Set after the
      // interaction flags, which change ItemIsFocusable.
      item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
    }
    break;
  default:
    break;
  }
}

void QVorna3dView::zoomBy(double factor) { zoomViewBy(this, factor); }

void QVorna3dView::OnPrint3dView() {}

void QVorna3dView::OnSnapshot3dview() {
  // sender() is known only while the slot runs from a signal, so the title is taken at the start.
  const QString title = snapshotBoxTitle(sender());
  // Saved is the map on show, drawn now when the view has none or an earlier one (also while
  // its tab is behind); pictures drawn before the map went stay what is saved. Without any the
  // user is told why, and no blank picture is written.
  if (glViewer && (pixmapItems.isEmpty() || glViewer->noMapNote().isEmpty()))
    glViewer->drawMapOnView(true);
  QString why;
  if (pixmapItems.isEmpty()) {
    why = noteText().isEmpty() ? tr("The 3d view shows no picture.") : noteText();
  } else if (size().isEmpty()) {
    why = tr("The 3d view has no size to draw at.");
  } else {
    // A trial drawing in memory, to find a blank picture before anything is saved. The size was
    // tested above, as an image without one cannot be painted on.
    QImage shown(size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    render(&painter, QRectF(0, 0, width(), height()), QRect(0, 0, width(), height()),
           Qt::KeepAspectRatio);
    // The painter has to let go of the image before its pixels are examined.
    painter.end();
    if (QVornaShell::snapshotOfOneColour(shown))
      why = tr("The 3d view draws nothing but its background.");
  }
  // An empty reason means that there is a picture to save.
  if (!why.isEmpty()) {
    QVornaUi::showMessage(nullptr, QMessageBox::Information, title,
                          tr("The 3d view was not saved: it shows no map.\n\n%1").arg(why));
    return;
  }
  saveViewSnapshot(this, SnapshotSettings::fromDialog(configDialog), "QVorna3dView", title);
}

void QVorna3dView::wheelEvent(QWheelEvent* event) {
  if (!zoomEnabled) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  // A usual wheel notch is 120, giving 2 to the power -0.5, about 0.71: turning forward shrinks,
  // and two notches halve. A step beyond zoomViewBy's limits is dropped, yet the event is still
  // accepted, so the view does not scroll instead.
  zoomViewBy(this, std::pow(2.0, -event->angleDelta().y() / 240.0));
  event->accept();
}

void QVorna3dView::keyPressEvent(QKeyEvent* event) {
  // Holding Ctrl turns the wheel from scrolling to zooming until keyReleaseEvent ends it; other
  // keys go on to the scene and its texts.
  if (event->key() == Qt::Key_Control)
    zoomEnabled = true;
  else
    QGraphicsView::keyPressEvent(event);
}

void QVorna3dView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control)
    zoomEnabled = false;
  else
    QGraphicsView::keyReleaseEvent(event);
}

} // namespace QVornaMainWindow
