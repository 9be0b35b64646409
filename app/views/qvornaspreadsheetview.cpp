// The spreadsheet page's table view: the base classes' behaviour and an unused context menu.
#include "views/qvornaspreadsheetview.h"

#include <QtWidgets/QMenu>

namespace QVornaMainWindow {

QVornaSpreadSheetView::QVornaSpreadSheetView(QWidget* parent)
    : QTableView(parent), contextMenu(std::make_unique<QMenu>()) {}

QVornaSpreadSheetView::~QVornaSpreadSheetView() = default;

void QVornaSpreadSheetView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
}

void QVornaSpreadSheetView::mousePressEvent(QMouseEvent* event) {
  QAbstractItemView::mousePressEvent(event);
}

} // namespace QVornaMainWindow
