// Widget of the scoring dock: constructed by the main window form; scoring switched on and off.
#include "docks/qvornascorer.h"

namespace QVornaDockWidgets {

QVornaScorer::QVornaScorer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void QVornaScorer::setScoringEnabled(bool enabled) {
  scoring = enabled;
  setEnabled(enabled);
}

} // namespace QVornaDockWidgets
