#pragma once
// The widget of the properties dock: the active-signal box above the properties view. For now the
// tool buttons around the view are missing; they come with its own area.

#include "docks/qvornapropertiesview.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaPropertiesViewContainer : public QWidget {
  Q_OBJECT

public:
  explicit QVornaPropertiesViewContainer(QWidget* parent = nullptr);

  // Replaces the current properties view (deleted) by a new one at row 2, column 0.
  QVornaPropertiesView* replaceView();

  QPointer<QGridLayout> gridLayout;
  QPointer<QComboBox> activeSignalCombo;
  QPointer<QVornaPropertiesView> propertiesView;
};

} // namespace QVornaDockWidgets
