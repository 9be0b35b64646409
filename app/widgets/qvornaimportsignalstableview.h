#pragma once
// The import dialog's channel table. A right click on a channel's name records it as the clicked
// label and pops up the label menu: add it to or remove it from the current analysis type's
// label list and the optional channel list, and (for BDF recordings) make it the reference
// sensor of a listed label or remove it as one.

#include "mainwindow/componentlinks.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

class QMenu;

namespace QVornaWidgets {

class QVornaImportSignalsTableView : public QTableView {
  Q_OBJECT
public:
  explicit QVornaImportSignalsTableView(QWidget* parent = nullptr);
  // The main window whose actions, analysis type, data format and definition the menu uses.
  QVornaMainWindow::ComponentLinks links;
  // The dialog's copy of the current type's label list, which the reference sub-menus offer.
  const QStringList* labelListCopy = nullptr;

  // The first-column text of the row last right-clicked (as shown, white space included).
  QString clickedLabel;
  // Builds the menu for clickedLabel (replacing the previous one, which this view owns).
  QMenu* prepareContextMenu();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  QPointer<QMenu> contextMenu;
};

} // namespace QVornaWidgets
