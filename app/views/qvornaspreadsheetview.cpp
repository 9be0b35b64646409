// The spreadsheet page of the central area. For now a bare table view.
#include "views/qvornaspreadsheetview.h"

namespace QVornaMainWindow {

QVornaSpreadSheetView::QVornaSpreadSheetView(QWidget* parent) : QTableView(parent) {}

} // namespace QVornaMainWindow
