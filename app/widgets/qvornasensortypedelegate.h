#pragma once
// Edits a sensor's type in the sensor configuration editor's table with a combo box of the types
// the sensor configuration files use: "EEG" (what the analyses take as an EEG channel) and
// "Status" (the trigger channel), plus the cell's own type when a file brought another one (or
// nothing, for an empty cell). A typed text never becomes a type.

#include <QtWidgets/QStyledItemDelegate>

namespace QVornaWidgets {

class QVornaSensorTypeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit QVornaSensorTypeDelegate(QObject* parent = nullptr);

  // The types always offered, in their order.
  static QStringList knownTypes();
  // Whether a text may become the type of a cell that holds `own`: a known type, or the cell's
  // own (a paste takes what a choice could give).
  static bool takes(const QString& text, const QString& own);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

} // namespace QVornaWidgets
