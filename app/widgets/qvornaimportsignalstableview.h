#pragma once
// The import dialog's channel table. A right click on a channel's name records it as the clicked
// label and pops up the label menu: add it to or remove it from the current analysis type's
// label list and the optional channel list, and (for BDF recordings) make it the reference
// sensor of a listed label or remove it as one. Every other press is a plain table's.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QTableView>

#include <memory>

class QMenu;
class QStandardItem;

namespace QVornaDialogs {
class QVornaImportSignalsDialog;
}

namespace QVornaWidgets {

class QVornaImportSignalsTableView : public QTableView {
  Q_OBJECT
public:
  // The dialog whose form creates the view is its parent; its reference list feeds the menus.
  explicit QVornaImportSignalsTableView(QWidget* parent = nullptr);
  ~QVornaImportSignalsTableView() override;

  // Once, by the main window after it has made the dialog: the menu holds the window's four
  // label-list actions around the two reference sub-menus.
  void setupContextMenu(QVornaMainWindow::QVornaMain* window);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // The channel column shows a label that another row carries too with its row's number; the
  // label itself is behind it under this role.
  static constexpr int kLabelRole = Qt::UserRole + 1;
  // The label of a channel-column item (white space included).
  static QString labelOf(const QStandardItem* item);

  // The channel label of the row last right-clicked (white space included); the main window's
  // label-list slots read it.
  QString clickedLabel;

  // For tests: the menus as the last right click left them.
  QMenu* menu() const { return contextMenu.get(); }
  QMenu* addAsReferenceMenu() const { return addReferenceMenu.get(); }
  QMenu* removeAsReferenceMenu() const { return removeReferenceMenu.get(); }

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  // Made without parent, so they never take the table's style or font; owned here.
  std::unique_ptr<QMenu> contextMenu;
  std::unique_ptr<QMenu> addReferenceMenu;
  std::unique_ptr<QMenu> removeReferenceMenu;
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QVornaDialogs::QVornaImportSignalsDialog* dialog = nullptr;
};

} // namespace QVornaWidgets
