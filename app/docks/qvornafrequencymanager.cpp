// Widget of the frequencies dock: constructed by the main window form.
#include "docks/qvornafrequencymanager.h"

namespace QVornaDockWidgets {

QVornaFrequencyManager::QVornaFrequencyManager(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
