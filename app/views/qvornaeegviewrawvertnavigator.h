#pragma once
// The bar left of the EEG view: the number of visible channels, a scroll bar over the channels
// and the number of visible seconds, programmed by the view's stacked arrangement.

#include "mainwindow/componentlinks.h"
#include "ui_qvornaeegviewrawvertnavigator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class QBrush;

namespace QVornaMainWindow {

class QVornaEEGView;

class QVornaEEGViewRawVertNavigator : public QWidget, public Ui::QVornaRawVertNav {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawVertNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaEEGViewRawVertNavigator() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  std::unique_ptr<QBrush> backgroundBrush; // white, fills the whole bar
  QPointer<QVornaEEGView> view;            // set by the main window after construction

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace QVornaMainWindow
