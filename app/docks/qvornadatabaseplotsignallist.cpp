// The database signal list's column list: drops are accepted and dropped.
#include "docks/qvornadatabaseplotsignallist.h"

#include <QtGui/QDropEvent>

namespace QVornaMainWindow {

QVornaDatabasePlotSignalList::QVornaDatabasePlotSignalList(QWidget* parent) : QListWidget(parent) {}

QVornaDatabasePlotSignalList::~QVornaDatabasePlotSignalList() = default;

void QVornaDatabasePlotSignalList::dropEvent(QDropEvent* event) { event->accept(); }

} // namespace QVornaMainWindow
