// Widget of the history dock: its form with the two undo views.
#include "docks/qvornaundodock.h"

namespace QVornaDockWidgets {

QVornaUndoDock::QVornaUndoDock(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  navigationHistoryView = navHistoryView;
}

} // namespace QVornaDockWidgets
