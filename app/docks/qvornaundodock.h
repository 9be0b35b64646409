#pragma once
// The widget of the history dock, built from its form: the edit-history view under the label
// "editing" and the navigation-history view under "navigation", each showing one of the main
// window's undo stacks.

#include "ui_qvornaundodock.h"

#include <QtCore/QPointer>
#include <QtWidgets/QUndoView>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaUndoDock : public QWidget, public Ui_QVornaUndoDock {
  Q_OBJECT

public:
  explicit QVornaUndoDock(QWidget* parent = nullptr);

  // The form's navigation view under the name the main window uses.
  QPointer<QUndoView> navigationHistoryView;
};

} // namespace QVornaDockWidgets
