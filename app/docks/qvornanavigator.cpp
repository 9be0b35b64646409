// Widget of the navigator dock: constructed by the main window form.
#include "docks/qvornanavigator.h"

namespace QVornaDockWidgets {

QVornaNavigator::QVornaNavigator(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
