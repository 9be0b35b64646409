// Widget of the properties dock: the active-signal box, the tool-button bar and the tree.
#include "docks/qvornapropertiesviewcontainer.h"

#include "widgets/qvornaheightbinder.h"

#include <QtWidgets/QSpacerItem>

namespace QVornaDockWidgets {

// Builds the dock's fixed frame once and leaves only the tree exchangeable. The grid has one
// column: combo box and clear button in row 0, the tool-button bar in row 1, the properties view
// in row 2. The combo box belongs to the container and outlives the views, so bindView hands it to
// each new view and connects its index changes. replaceView can therefore swap the view without
// touching rows 0 and 1.
QVornaPropertiesViewContainer::QVornaPropertiesViewContainer(QWidget* parent) : QWidget(parent) {
  mainLayout = new QGridLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  buttonLayout = new QBoxLayout(QBoxLayout::LeftToRight);
  alphabeticOrderButton = new QToolButton(this);
  groupedOrderButton = new QToolButton(this);
  setForAllButton = new QToolButton(this);
  setForOneButton = new QToolButton(this);
  alphabeticOrderButton->setObjectName(QStringLiteral("alphabeticOrderButton"));
  groupedOrderButton->setObjectName(QStringLiteral("groupedOrderButton"));
  setForAllButton->setObjectName(QStringLiteral("setForAllButton"));
  setForOneButton->setObjectName(QStringLiteral("setForOneButton"));
  // The expanding spacer at the end of the bar takes up the spare width, which keeps the buttons
  // together at the left; the fixed 10-pixel one separates the order pair from the set pair.
  buttonSpacer = new QSpacerItem(500, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  buttonGapSpacer = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  for (QToolButton* button : {alphabeticOrderButton.data(), groupedOrderButton.data(),
                              setForAllButton.data(), setForOneButton.data()})
    button->setMaximumSize(20, 20);
  buttonLayout->addWidget(alphabeticOrderButton);
  buttonLayout->addWidget(groupedOrderButton);
  buttonLayout->addItem(buttonGapSpacer);
  buttonLayout->addWidget(setForAllButton);
  buttonLayout->addWidget(setForOneButton);
  buttonLayout->addItem(buttonSpacer);
  buttonLayout->setContentsMargins(2, 2, 2, 2);
  mainLayout->addLayout(buttonLayout, 1, 0);

  comboLayout = new QHBoxLayout;
  comboLayout->setContentsMargins(0, 0, 0, 0);
  comboLayout->setSpacing(0);
  activeSignalCombo = new QComboBox(this);
  activeSignalCombo->setObjectName(QStringLiteral("ActiveSignalCombo"));
  activeSignalCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  clearSetButton = new QToolButton(this);
  clearSetButton->setObjectName(QStringLiteral("clearSetButton"));
  clearSetButton->setAutoRaise(true);
  clearSetButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  clearSetButton->setFixedWidth(22);
  clearSetButton->setStyleSheet(QStringLiteral("QToolButton{margin:0;padding:0;border:0;}"));
  // Stretch 1 against 0: when the dock widens, the combo box takes the extra width and the button
  // keeps its 22 pixels.
  comboLayout->addWidget(activeSignalCombo, 1);
  comboLayout->addWidget(clearSetButton, 0);
  mainLayout->addLayout(comboLayout, 0, 0);
  // The button follows the combo box's height through every restyle and resize.
  new QVornaWidgets::QVornaHeightBinder(activeSignalCombo, clearSetButton, this);

  propertiesView = new QVornaPropertiesView(this);
  mainLayout->addWidget(propertiesView, 2, 0);
  setMinimumWidth(200);
  bindView(propertiesView);
}

// Connecting emits nothing by itself, so the view's slot first runs at the next index change.
// Qt::UniqueConnection keeps a second call for the same view from making the slot run twice per
// change.
void QVornaPropertiesViewContainer::bindView(QVornaPropertiesView* view) {
  view->activeSignalCombo = activeSignalCombo;
  connect(activeSignalCombo, &QComboBox::currentIndexChanged, view,
          &QVornaPropertiesView::OnActiveSignalChanged, Qt::UniqueConnection);
}

QVornaPropertiesView* QVornaPropertiesViewContainer::replaceView() {
  // Deleting the old view also takes it out of the grid and drops its connection to the combo box,
  // so cell (2, 0) is free for the new one. A raw pointer to the old view dangles from here on;
  // callers go on with the returned one, which the container owns as its parent.
  delete propertiesView.data();
  propertiesView = new QVornaPropertiesView(this);
  mainLayout->addWidget(propertiesView, 2, 0);
  bindView(propertiesView);
  return propertiesView;
}

} // namespace QVornaDockWidgets
