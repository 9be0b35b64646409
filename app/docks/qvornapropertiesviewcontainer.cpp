// Widget of the properties dock: the active-signal box and the replaceable properties view.
#include "docks/qvornapropertiesviewcontainer.h"

namespace QVornaDockWidgets {

QVornaPropertiesViewContainer::QVornaPropertiesViewContainer(QWidget* parent) : QWidget(parent) {
  gridLayout = new QGridLayout(this);
  activeSignalCombo = new QComboBox(this);
  activeSignalCombo->setObjectName(QStringLiteral("ActiveSignalCombo"));
  gridLayout->addWidget(activeSignalCombo, 0, 0);
  replaceView();
}

QVornaPropertiesView* QVornaPropertiesViewContainer::replaceView() {
  delete propertiesView.data();
  propertiesView = new QVornaPropertiesView;
  gridLayout->addWidget(propertiesView, 2, 0);
  return propertiesView;
}

} // namespace QVornaDockWidgets
