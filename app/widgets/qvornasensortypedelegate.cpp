// The type editor of the sensor configuration editor's table.
#include "widgets/qvornasensortypedelegate.h"

#include <QtWidgets/QComboBox>

#include <algorithm>

namespace QVornaWidgets {

QVornaSensorTypeDelegate::QVornaSensorTypeDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QStringList QVornaSensorTypeDelegate::knownTypes() {
  return {QStringLiteral("EEG"), QStringLiteral("Status")};
}

bool QVornaSensorTypeDelegate::takes(const QString& text, const QString& own) {
  return knownTypes().contains(text) || text == own;
}

QWidget* QVornaSensorTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->addItems(knownTypes());
  // A type read from a file stays choosable for its row, so editing the cell does not lose it;
  // an empty cell (a row not filled yet) may stay empty, so opening it makes no sensor.
  const QString own = index.data(Qt::EditRole).toString();
  if (own.isEmpty())
    combo->insertItem(0, QString());
  else if (combo->findText(own, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    combo->addItem(own);
  return combo;
}

void QVornaSensorTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString(),
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

void QVornaSensorTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void QVornaSensorTypeDelegate::updateEditorGeometry(QWidget* editor,
                                                    const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

} // namespace QVornaWidgets
