#pragma once
// An item delegate that edits a cell with a single-line editor and commits when editing ends.

#include <QtWidgets/QItemDelegate>

namespace QVornaMainWindow {

class QVornaSpreadSheetViewDelegate : public QItemDelegate {
  Q_OBJECT

public:
  explicit QVornaSpreadSheetViewDelegate(QObject* parent = nullptr);
  ~QVornaSpreadSheetViewDelegate() override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

public Q_SLOTS:
  // Commits the line edit whose editing finished.
  void OnEditingFinished();
};

} // namespace QVornaMainWindow
