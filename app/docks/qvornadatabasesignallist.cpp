// Widget of the database signal list dock: constructed by the main window form.
#include "docks/qvornadatabasesignallist.h"

namespace QVornaDockWidgets {

QVornaDatabaseSignalList::QVornaDatabaseSignalList(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
