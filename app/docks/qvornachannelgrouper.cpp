// Widget of the sensor-groups dock: constructed by the main window form.
#include "docks/qvornachannelgrouper.h"

namespace QVornaDockWidgets {

QVornaChannelGrouper::QVornaChannelGrouper(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
}

} // namespace QVornaDockWidgets
