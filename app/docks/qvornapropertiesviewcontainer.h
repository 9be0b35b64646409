#pragma once
// The widget of the properties dock: the active-signal box with its clear-set button, a bar of
// four tool buttons (alphabetic and grouped order, set for all and set for one; the main window
// gives them its actions) and the properties tree, which the main window replaces per document.

#include "docks/qvornapropertiesview.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

class QSpacerItem;

namespace QVornaDockWidgets {

class QVornaPropertiesViewContainer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaPropertiesViewContainer(QWidget* parent = nullptr);

  // Replaces the current properties view (deleted) by a new one at row 2, column 0, bound to
  // the combo box.
  QVornaPropertiesView* replaceView();

  QPointer<QVornaPropertiesView> propertiesView;
  QPointer<QComboBox> activeSignalCombo;
  QBoxLayout* buttonLayout = nullptr;
  QHBoxLayout* comboLayout = nullptr;
  QPointer<QGridLayout> mainLayout;
  QPointer<QToolButton> alphabeticOrderButton;
  QPointer<QToolButton> groupedOrderButton;
  QPointer<QToolButton> setForAllButton;
  QPointer<QToolButton> setForOneButton;
  QPointer<QToolButton> clearSetButton;
  QSpacerItem* buttonSpacer = nullptr;    // owned by buttonLayout
  QSpacerItem* buttonGapSpacer = nullptr; // owned by buttonLayout

private:
  void bindView(QVornaPropertiesView* view);
};

} // namespace QVornaDockWidgets
