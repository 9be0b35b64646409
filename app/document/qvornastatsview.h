#pragma once
// The graph page's statistics view. For now a stand-in: a graphics view over its own scene.

#include <QtWidgets/QGraphicsView>

namespace QVornaMainWindow {

class QVornaStatsView : public QGraphicsView {
  Q_OBJECT

public:
  explicit QVornaStatsView(QWidget* parent = nullptr);

  // Gives the view its (empty) scene.
  void initScene();
};

} // namespace QVornaMainWindow
