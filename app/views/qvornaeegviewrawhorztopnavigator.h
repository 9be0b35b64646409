#pragma once
// The bar above the EEG view: a button that pops up the twelve amplitude zoom factors 0.1 ... 20.

#include "mainwindow/componentlinks.h"
#include "ui_qvornaeegviewrawhorztopnavigator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class QBrush;
class QMenu;

namespace QVornaMainWindow {

class QVornaEEGView;

class QVornaEEGViewRawHorzTopNavigator : public QWidget, public Ui::QVornaRawHorzTopNav {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzTopNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaEEGViewRawHorzTopNavigator() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  std::unique_ptr<QBrush> backgroundBrush; // white, fills the whole bar
  std::unique_ptr<QMenu> factorMenu;       // the twelve factor actions, without a parent
  QPointer<QVornaEEGView> view;            // set by the main window after construction

public Q_SLOTS:
  // Opens the factor menu under the button with "Zoom x1" at the button's lower-left corner.
  void OnVertZoomFactorButton();
  void onVertZoomFactorp1();
  void onVertZoomFactorp2();
  void onVertZoomFactorp5();
  void onVertZoomFactor1();
  void onVertZoomFactor2();
  void onVertZoomFactor3();
  void onVertZoomFactor4();
  void onVertZoomFactor5();
  void onVertZoomFactor8();
  void onVertZoomFactor10();
  void onVertZoomFactor15();
  void onVertZoomFactor20();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Shows the factor's icon on the button, sets the view's amplitude zoom when data are shown,
  // repaints and releases the button.
  void chooseFactor(QAction* action, float factor);
};

} // namespace QVornaMainWindow
