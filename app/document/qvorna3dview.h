#pragma once
// The graphics view of the "3d view" page: the GL viewer's rendered scalp maps laid out as a grid
// of captioned tiles (overlapping when the study configuration asks for it), with row and column
// labels and a colour bar; Ctrl and the wheel zoom within 0.07 to 100, and a snapshot saves what
// the view shows.

#include "mainwindow/builtonfirstuse.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

class QGraphicsPixmapItem;
class QGraphicsTextItem;

namespace QVornaDockWidgets {
class QVornaGLViewer;
class QVornaMapper;
} // namespace QVornaDockWidgets

namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
}

namespace QVornaMainWindow {

class QVorna3dView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVorna3dView(QWidget* parent = nullptr);
  ~QVorna3dView() override;

  // Shows the view's own scene at sceneSize without dragging.
  void initScene();
  // Scene rectangle (0, 0, width, height); the size of the content to come.
  void setSceneSize(int width, int height);
  // The grid of the next picture series and its overlaps (percent); the unnamed counts are the
  // caller's and not used.
  void setTileLayout(int, int, int columnCount, int rowCount, int, bool overlap,
                     int verticalPercent, int horizontalPercent);
  // Deletes every item; the caption and label size decisions stay.
  void removeAllItems();
  // One tile at (column, row) with its caption centred on its top edge.
  void addCaptionedPixmap(int column, int row, const QPixmap& picture, const QString& caption, int,
                          int);
  // Takes over a row label (orientation 1, rotated by the caller) or a column label.
  void placeTextItem(QGraphicsTextItem* label, int tileWidth, int tileHeight, int orientation,
                     int index, int);
  // The colour bar left of the tiles (orientation 1) or above them.
  void addPixmapItem(const QPixmap& colourBar, int, int, int orientation);
  // Widens the scene rectangle by half a tile on the chosen sides.
  void updateSceneRect(bool horizontal, bool vertical);
  // Drag mode and item flags of the selection types 0 (rubber band) to 4 (text).
  void setSelectionType(int type);
  // Scales by factor when the scale stays within 0.07 to 100.
  void zoomBy(double factor);
  // In place of pictures: a text that says why there is no map and how to get one, centred in
  // the view at its own size.
  void showNote(const QString& text);
  // The note on show; empty while the view shows pictures (or nothing).
  QString noteText() const;

public Q_SLOTS:
  void OnPrint3dView();
  void OnSnapshot3dview();

protected:
  // Shown, it asks the viewer for the map on show (drawn when the view has none or an earlier
  // one).
  void showEvent(QShowEvent* event) override;
  // Pictures or a note made for another shape of the view (a dock or a tool bar opened beside
  // it, the window resized) are made anew in its new shape, whole and filling it.
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

public:
  bool captionsHalved = false;
  bool labelsHalved = false;
  QList<QGraphicsPixmapItem*> pixmapItems;              // tiles and colour bar, in adding order
  QList<QGraphicsTextItem*> textItems;                  // captions and labels
  QPointer<QVornaDockWidgets::QVornaGLViewer> glViewer; // caption font
  QPointer<QVornaDockWidgets::QVornaMapper> mapper;
  QGraphicsScene scene;
  int columns = 0;
  int rows = 0;
  QSizeF sceneSize{1000, 1000};
  bool firstTileRecorded = false;
  QRectF firstTileRect; // its size is the tile pitch
  bool zoomEnabled = false;
  bool overlapEnabled = false;
  int verticalOverlapPercent = 0;
  int horizontalOverlapPercent = 0;
  double verticalStepFactor = 1.0;
  double horizontalStepFactor = 1.0;
  float nextZ = -1.0f;
  float zStep = 0.0f;
  int contentWidth = 0;
  int contentHeight = 0;
  // The graph type of the pictures on show (-1: none) and the map they show (the viewer's
  // mapOnShowKey when they were drawn).
  int shownGraphType = -1;
  QString shownKey;
  // The view's size when the pictures or the note on show were made (its scroll bars aside).
  QSize shownViewSize;
  QGraphicsTextItem* noteItem = nullptr; // owned by the scene
  // Built on first use: reaching it builds it.
  FirstUseLink<QVornaDialogs::QVornaConfigureStudyDialog> configDialog;

private:
  // Whether the study configuration asks for overlapping tiles now.
  bool overlapChecked() const;
};

// Zoom of the 3D and statistics views: factor 2^(-delta/240), applied when the scale stays
// within 0.07 to 100. Returns whether it was applied.
bool zoomViewBy(QGraphicsView* view, double factor);

} // namespace QVornaMainWindow
