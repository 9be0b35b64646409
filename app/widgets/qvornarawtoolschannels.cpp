/*
 * Gives the check cells of a table a QCheckBox editor that commits on each toggle instead of
 * waiting to be closed. The box's stateChanged reaches commitSender, which emits commitData; the
 * view that opened the editor answers by calling setModelData. isCheckCell is asked again at every
 * step, so a cell of another kind gets no editor, fill, write or geometry from here.
 */
#include "widgets/qvornarawtoolschannels.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>

namespace QVornaWidgets {

QVornaReduceAndDecimateChannelView::QVornaReduceAndDecimateChannelView(QWidget* parent)
    : QTableView(parent), parentWidget(parent) {}

QVornaRawToolsChannelsDelegate::QVornaRawToolsChannelsDelegate(QObject* parent,
                                                               QStandardItemModel* itemModel)
    : QItemDelegate(parent), model(itemModel) {}

// All three conditions must hold. Data that is missing or not a number converts to 0, so a
// checkable cell without the code is refused too.
bool QVornaRawToolsChannelsDelegate::isCheckCell(const QModelIndex& index) {
  // The rate cell keeps the sampling rate under the same role: a 1 Hz channel is no check cell.
  return index.isValid() && (index.flags() & Qt::ItemIsUserCheckable) &&
         index.data(Qt::UserRole).toInt() == 1;
}

QWidget* QVornaRawToolsChannelsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const {
  // A null editor tells the view that the cell cannot be opened for editing.
  if (!isCheckCell(index))
    return nullptr;
  return new QCheckBox(parent);
}

void QVornaRawToolsChannelsDelegate::setEditorData(QWidget* editor,
                                                   const QModelIndex& index) const {
  auto* box = qobject_cast<QCheckBox*>(editor);
  if (!box || !isCheckCell(index))
    return;
  // The state goes in before the signal is connected, so the first fill commits nothing. The view
  // may fill an open editor again; the unique connection keeps one toggle from then committing
  // twice.
  box->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
  connect(box, &QCheckBox::stateChanged, this, &QVornaRawToolsChannelsDelegate::OnStateChanged,
          Qt::UniqueConnection);
}

void QVornaRawToolsChannelsDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                                  const QModelIndex& index) const {
  auto* box = qobject_cast<QCheckBox*>(editor);
  if (!box || !isCheckCell(index))
    return;
  itemModel->setData(index, QString(), Qt::DisplayRole);
  itemModel->setData(index, box->isChecked() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void QVornaRawToolsChannelsDelegate::updateEditorGeometry(QWidget* editor,
                                                          const QStyleOptionViewItem& option,
                                                          const QModelIndex& index) const {
  if (!isCheckCell(index))
    return;
  // Only the left edge moves: a cell at x 100 and 80 wide gets a box at x 106 and 74 wide.
  editor->setGeometry(option.rect.adjusted(6, 0, 0, 0));
}

// sender() is set only while a slot runs in answer to a signal, so calling one of the slots
// directly commits nothing.
void QVornaRawToolsChannelsDelegate::commitSender() {
  if (auto* editor = qobject_cast<QWidget*>(sender()))
    Q_EMIT commitData(editor);
}

void QVornaRawToolsChannelsDelegate::OnValueChanged(double) { commitSender(); }
void QVornaRawToolsChannelsDelegate::OnValueChanged(int) { commitSender(); }
void QVornaRawToolsChannelsDelegate::OnCurrentIndexChanged(int) { commitSender(); }
void QVornaRawToolsChannelsDelegate::OnStateChanged(int) { commitSender(); }
void QVornaRawToolsChannelsDelegate::OnEditingFinished() { commitSender(); }

} // namespace QVornaWidgets
