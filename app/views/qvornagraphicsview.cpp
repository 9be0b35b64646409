// The graphics view of peripheral signals. For now a stand-in with its zoom slots.
#include "views/qvornagraphicsview.h"

namespace QVornaMainWindow {

QVornaGraphicsView::QVornaGraphicsView(QWidget* parent) : QGraphicsView(parent) {}

} // namespace QVornaMainWindow
