#pragma once
// The bar under the EEG view: one scroll bar over the recording's time points, programmed by the
// view's stacked arrangement.

#include "mainwindow/componentlinks.h"
#include "ui_qvornaeegviewrawhorznavigator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class QBrush;

namespace QVornaMainWindow {

class QVornaEEGView;

class QVornaEEGViewRawHorzNavigator : public QWidget, public Ui::QVornaRawHorzNav {
  Q_OBJECT

public:
  explicit QVornaEEGViewRawHorzNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaEEGViewRawHorzNavigator() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  std::unique_ptr<QBrush> backgroundBrush; // white, fills the whole bar
  QPointer<QVornaEEGView> view;            // set by the main window after construction

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace QVornaMainWindow
