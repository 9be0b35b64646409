// The main window's docks: equal sizes per dock area and the look of tabbed docks' tab bars.
#include "mainwindow/qvornamain.h"

#include <QtWidgets/QDockWidget>
#include <QtWidgets/QTabBar>

namespace QVornaMainWindow {

void QVornaMain::equalizeDockSizes(Qt::DockWidgetArea area) {
  QList<QDockWidget*> docks;
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating() && dockWidgetArea(dock) == area)
      docks.append(dock);
  if (docks.isEmpty())
    return;
  // Docks of the left and right areas stack vertically, those of the top and bottom side by side.
  const Qt::Orientation orientation =
      area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical
                                                                        : Qt::Horizontal;
  int total = 0;
  for (const QDockWidget* dock : docks)
    total += orientation == Qt::Vertical ? dock->height() : dock->width();
  const int each = total / static_cast<int>(docks.size());
  resizeDocks(docks, QList<int>(docks.size(), each), orientation);
}

void QVornaMain::styleDockTabBar(QTabBar* bar) {
  if (bar)
    bar->setDrawBase(false);
}

void QVornaMain::toolTextEditor() {}

} // namespace QVornaMainWindow
