// Widget of the batch dock: constructed by the main window form.
#include "docks/qvornabatchmanager.h"

namespace QVornaDockWidgets {

QVornaBatchManager::QVornaBatchManager(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
}

} // namespace QVornaDockWidgets
