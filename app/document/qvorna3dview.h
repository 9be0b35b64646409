#pragma once
// The 3D page's view of the central area. For now a stand-in: a graphics view over its own scene.

#include <QtCore/QPointer>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>

namespace QVornaDockWidgets {
class QVornaGLViewer;
}

namespace QVornaMainWindow {

class QVorna3dView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVorna3dView(QWidget* parent = nullptr);

  // Gives the view its (empty) scene.
  void initScene();
  // Removes every item of the scene.
  void removeAllItems();

  QPointer<QVornaDockWidgets::QVornaGLViewer> glViewer; // the mapper's, for the maps it shows
};

} // namespace QVornaMainWindow
