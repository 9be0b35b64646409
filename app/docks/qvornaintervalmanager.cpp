// Widget of the intervals dock: constructed by the main window form.
#include "docks/qvornaintervalmanager.h"

namespace QVornaDockWidgets {

QVornaIntervalManager::QVornaIntervalManager(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
}

} // namespace QVornaDockWidgets
