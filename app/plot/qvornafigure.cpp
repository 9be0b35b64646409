// The figure window's stand-in: it leaves its owner's list of open figures when closed.
#include "plot/qvornafigure.h"

#include "mainwindow/qvornamain.h"

namespace QVornaPlot {

QVornaFigure::QVornaFigure(QVornaMainWindow::QVornaMain* ownerWindow)
    : QWidget(nullptr, Qt::Window), owner(ownerWindow) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void QVornaFigure::closeEvent(QCloseEvent* event) {
  if (owner)
    owner->removeFigure(this);
  QWidget::closeEvent(event);
}

} // namespace QVornaPlot
