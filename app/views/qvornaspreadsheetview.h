#pragma once
// The table view of the "Spreadsheet" page: an editable grid of empty cells (the main window
// gives it its 500 x 200 model), with an empty context menu that is never shown.

#include <QtWidgets/QTableView>

#include <memory>

class QMenu;

namespace QVornaMainWindow {

class QVornaSpreadSheetView : public QTableView {
  Q_OBJECT

public:
  explicit QVornaSpreadSheetView(QWidget* parent = nullptr);
  ~QVornaSpreadSheetView() override;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  std::unique_ptr<QMenu> contextMenu;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

} // namespace QVornaMainWindow
