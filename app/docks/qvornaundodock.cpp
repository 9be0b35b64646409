// Widget of the history dock: constructed by the main window form.
#include "docks/qvornaundodock.h"

namespace QVornaDockWidgets {

QVornaUndoDock::QVornaUndoDock(QWidget* parent) : QWidget(parent) {}

} // namespace QVornaDockWidgets
