// The graph page's statistics view (stand-in).
#include "document/qvornastatsview.h"

#include <QtWidgets/QGraphicsScene>

namespace QVornaMainWindow {

QVornaStatsView::QVornaStatsView(QWidget* parent) : QGraphicsView(parent) {}

void QVornaStatsView::initScene() {
  if (!scene())
    setScene(new QGraphicsScene(this));
}

} // namespace QVornaMainWindow
