#pragma once
// The reduce-and-decimate tool's channel table: the view its form places and the item delegate
// of the whole table. The delegate edits with a check box only check-type cells (checkable, with
// the edit code 1 under Qt::UserRole); the names and the rates are not edited in place, and the
// check column's indicators are toggled by the base delegate without an editor.

#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QTableView>

class QStandardItemModel;

namespace QVornaWidgets {

class QVornaReduceAndDecimateChannelView : public QTableView {
  Q_OBJECT
public:
  explicit QVornaReduceAndDecimateChannelView(QWidget* parent = nullptr);

private:
  QWidget* parentWidget = nullptr; // not owned
};

class QVornaRawToolsChannelsDelegate : public QItemDelegate {
  Q_OBJECT
public:
  QVornaRawToolsChannelsDelegate(QObject* parent, QStandardItemModel* model);

  // True for the cells this delegate edits with a check box.
  static bool isCheckCell(const QModelIndex& index);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

public Q_SLOTS:
  // Each commits the sending editor at once.
  void OnValueChanged(double value);
  void OnValueChanged(int value);
  void OnCurrentIndexChanged(int index);
  void OnStateChanged(int state);
  void OnEditingFinished();

private:
  void commitSender();
  QStandardItemModel* model = nullptr; // not owned
};

} // namespace QVornaWidgets
