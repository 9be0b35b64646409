// Widget of the EEG sensor configuration editor dock: constructed by the main window form.
#include "docks/qvornasensorconfigeditor.h"

namespace QVornaDockWidgets {

QVornaSensorConfigEditor::QVornaSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
  actionSphericalCoordinates = new QAction(QStringLiteral("SphericalCoordinates"), this);
  actionSphericalCoordinates->setObjectName(QStringLiteral("actionSphericalCoordinates"));
  actionSphericalCoordinates->setCheckable(true);
  actionCartesianCoordinates = new QAction(QStringLiteral("CartesianCoordinates"), this);
  actionCartesianCoordinates->setObjectName(QStringLiteral("actionCartesianCoordinates"));
  actionCartesianCoordinates->setCheckable(true);
  actionRadians = new QAction(QStringLiteral("Radians"), this);
  actionRadians->setObjectName(QStringLiteral("actionRadians"));
  actionRadians->setCheckable(true);
  actionDegrees = new QAction(QStringLiteral("Degrees"), this);
  actionDegrees->setObjectName(QStringLiteral("actionDegrees"));
  actionDegrees->setCheckable(true);
}

} // namespace QVornaDockWidgets
