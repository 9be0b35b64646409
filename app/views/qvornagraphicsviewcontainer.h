#pragma once
// The 2D page's container of the graphics view: the view, its time scroll bar and the value, time
// and annotation monitors below it.

#include "ui_qvornagraphicsviewcontainer.h"

#include <QtWidgets/QWidget>

namespace QVornaMainWindow {

class QVornaGraphicsViewContainer : public QWidget, public Ui_QVornaGraphicsViewContainer {
  Q_OBJECT

public:
  explicit QVornaGraphicsViewContainer(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace QVornaMainWindow
