#pragma once
// The widget of the 3D page: holds the 3D view in a grid.

#include "document/qvorna3dview.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVorna3dHelpers {

class QVorna3dViewSet : public QWidget {
  Q_OBJECT

public:
  explicit QVorna3dViewSet(QWidget* parent = nullptr);

  QPointer<QVornaMainWindow::QVorna3dView> view;
};

} // namespace QVorna3dHelpers
