#pragma once
// The widget of the "3d view" page: its form holds the 3D view "QVorna3dViewer" in a grid.

#include "ui_qvorna3dviewset.h"

#include <QtWidgets/QWidget>

namespace QVorna3dHelpers {

class QVorna3dViewSet : public QWidget {
  Q_OBJECT

public:
  explicit QVorna3dViewSet(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVorna3dViewSet() override;

  Ui::QVorna3dViewSet ui;
};

} // namespace QVorna3dHelpers
