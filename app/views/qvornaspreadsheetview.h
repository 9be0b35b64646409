#pragma once
// The spreadsheet page of the central area. For now a bare table view.

#include <QtWidgets/QTableView>

namespace QVornaMainWindow {

class QVornaSpreadSheetView : public QTableView {
  Q_OBJECT

public:
  explicit QVornaSpreadSheetView(QWidget* parent = nullptr);
};

} // namespace QVornaMainWindow
