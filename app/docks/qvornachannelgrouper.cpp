// Widget of the sensor-groups dock: constructed by the main window form.
#include "docks/qvornachannelgrouper.h"

#include "views/qvornaeegview.h"

#include <QtGui/QAction>

namespace QVornaDockWidgets {

QVornaChannelGrouper::QVornaChannelGrouper(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
}

void QVornaChannelGrouper::sensorClicked(int channel, int) { lastClickedSensor = channel; }

void QVornaChannelGrouper::notifyGroupsChanged() {
  if (!links.eegView)
    return;
  links.eegView->updateAxesGroupAffiliation();
  links.eegView->updateAddToGroupMenu();
}

void QVornaChannelGrouper::OnContextAddToGroup() {
  if (const auto* action = qobject_cast<const QAction*>(sender()))
    lastAddToGroupName = action->text();
}

} // namespace QVornaDockWidgets
