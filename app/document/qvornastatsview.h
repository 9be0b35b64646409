#pragma once
// The graphics view of the "Graph" page: the statistics graphs R draws as SVG files, zoomed with
// Ctrl and the wheel (0.07 to 100) and saved as images by its snapshot.

#include "mainwindow/builtonfirstuse.h"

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

  // --- Statistics graphs saved as SVG files ---
  // Deletes the numbered siblings name_i_j.svg (i, j 1 to 10) an earlier plot left beside svgFile.
  static void removeNumberedSvgFiles(const QString& svgFile);
  // Rewrites the file (micro sign in "[MicroV]", no white backdrop), shows it as the view's only
  // picture, centred with a tenth of its size as margin, and brings the statistics tab forward.
  void showSvgFile(const QString& path);
  // --- end of statistics graphs ---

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
  // Built on first use: reaching it builds it.
  FirstUseLink<QVornaDialogs::QVornaConfigureStudyDialog> configDialog;
  QPointer<QVornaMain> mainWindow;
  QGraphicsScene scene;
  QSizeF sceneSize{400, 400};
  bool zoomEnabled = false;
};

} // namespace QVornaMainWindow
