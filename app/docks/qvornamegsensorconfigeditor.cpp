// Widget of the MEG sensor configuration editor dock: constructed by the main window form.
#include "docks/qvornamegsensorconfigeditor.h"

namespace QVornaDockWidgets {

QVornaMEGSensorConfigEditor::QVornaMEGSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  actionMagnetoMeter = new QAction(QStringLiteral("MagnetoMeter"), this);
  actionMagnetoMeter->setObjectName(QStringLiteral("actionMagnetoMeter"));
  actionMagnetoMeter->setCheckable(true);
  actionGradioMeter = new QAction(QStringLiteral("GradioMeter"), this);
  actionGradioMeter->setObjectName(QStringLiteral("actionGradioMeter"));
  actionGradioMeter->setCheckable(true);
}

} // namespace QVornaDockWidgets
