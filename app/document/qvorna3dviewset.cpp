// The 3D page's widget: one 3D view filling it.
#include "document/qvorna3dviewset.h"

#include <QtWidgets/QGridLayout>

namespace QVorna3dHelpers {

QVorna3dViewSet::QVorna3dViewSet(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view = new QVornaMainWindow::QVorna3dView(this);
  layout->addWidget(view, 0, 0);
}

} // namespace QVorna3dHelpers
