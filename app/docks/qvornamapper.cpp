// Widget of the mapper dock: constructed by the main window form.
#include "docks/qvornamapper.h"

namespace QVornaDockWidgets {

QVornaMapper::QVornaMapper(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
