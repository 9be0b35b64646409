// Widget of the EEG sensor configuration editor dock: constructed by the main window form.
#include "docks/qvornasensorconfigeditor.h"

namespace QVornaDockWidgets {

QVornaSensorConfigEditor::QVornaSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
