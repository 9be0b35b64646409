// The 2D page's container of the graphics view, built from its form.
#include "views/qvornagraphicsviewcontainer.h"

namespace QVornaMainWindow {

QVornaGraphicsViewContainer::QVornaGraphicsViewContainer(QWidget* parent) : QWidget(parent) {
  setupUi(this);
}

} // namespace QVornaMainWindow
