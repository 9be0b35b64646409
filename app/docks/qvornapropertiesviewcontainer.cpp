// Widget of the properties dock: constructed by the main window form.
#include "docks/qvornapropertiesviewcontainer.h"

namespace QVornaDockWidgets {

QVornaPropertiesViewContainer::QVornaPropertiesViewContainer(QWidget* parent) : QWidget(parent) {}

} // namespace QVornaDockWidgets
