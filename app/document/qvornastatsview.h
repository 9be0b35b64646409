#pragma once
// The graphics view of the "Graph" page: the statistics graphs R draws as SVG files, zoomed with
// Ctrl and the wheel (0.07 to 100) and saved as images by its snapshot.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

class QGraphicsSvgItem;
class QGraphicsTextItem;
class QSvgRenderer;

namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
}

namespace QVornaMainWindow {

class QVornaMain;

class QVornaStatsView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVornaStatsView(QWidget* parent = nullptr);
  ~QVornaStatsView() override;

  // Shows the view's own scene at sceneSize with rubber-band dragging.
  void initScene();
  // Removes every item from the scene and deletes the listed items and renderers.
  void deleteAllItems();

public Q_SLOTS:
  void OnPrintStatsView();
  // Without a configuration dialog the save dialog names the file.
  void OnSnapshotStatsview();

protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

public:
  QSvgRenderer* svgRenderer = nullptr; // owned; shared by the shown graph's item
  QList<QGraphicsTextItem*> textItems; // owned
  QList<QGraphicsSvgItem*> svgItems;   // owned
  QList<QSvgRenderer*> renderers;      // owned
  QPointer<QVornaDialogs::QVornaConfigureStudyDialog> configDialog;
  QPointer<QVornaMain> mainWindow;
  QGraphicsScene scene;
  QSizeF sceneSize{400, 400};
  bool zoomEnabled = false;
};

} // namespace QVornaMainWindow
