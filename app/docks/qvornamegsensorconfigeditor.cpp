// Widget of the MEG sensor configuration editor dock: constructed by the main window form.
#include "docks/qvornamegsensorconfigeditor.h"

namespace QVornaDockWidgets {

QVornaMEGSensorConfigEditor::QVornaMEGSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
