// The 3D page's widget, built from its form, with the dialog font on its children.
#include "document/qvorna3dviewset.h"

#include "shell/dialogfont.h"

namespace QVorna3dHelpers {

QVorna3dViewSet::QVorna3dViewSet(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  ui.setupUi(this);
  applyDialogFont(this, children());
}

QVorna3dViewSet::~QVorna3dViewSet() = default;

} // namespace QVorna3dHelpers
