// Widget of the scoring dock: constructed by the main window form.
#include "docks/qvornascorer.h"

namespace QVornaDockWidgets {

QVornaScorer::QVornaScorer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

} // namespace QVornaDockWidgets
