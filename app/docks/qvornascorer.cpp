// Widget of the scoring dock: constructed by the main window form; scoring switched on and off.
#include "docks/qvornascorer.h"

#include "views/qvornagraphicsview.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDockWidgets {

QVornaScorer::QVornaScorer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  auto* layout = new QVBoxLayout(this);
  blockNavigationBox = new QCheckBox(tr("block free navigation"), this);
  blockNavigationBox->setObjectName(QStringLiteral("blockNavigationBox"));
  layout->addWidget(blockNavigationBox);
  layout->addStretch(1);
  // The graphics view is handed over after construction, so it is looked up per toggle.
  connect(blockNavigationBox, &QCheckBox::toggled, this, [this](bool checked) {
    if (links.graphicsView)
      links.graphicsView->setNavigationBlocked(checked);
  });
}

void QVornaScorer::setScoringEnabled(bool enabled) {
  scoring = enabled;
  setEnabled(enabled);
}

} // namespace QVornaDockWidgets
