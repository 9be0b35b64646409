// The spreadsheet's line-edit delegate: editor, data transfer both ways and commit on finish.
#include "views/qvornaspreadsheetviewdelegate.h"

#include <QtWidgets/QLineEdit>

namespace QVornaMainWindow {

QVornaSpreadSheetViewDelegate::QVornaSpreadSheetViewDelegate(QObject* parent)
    : QItemDelegate(parent) {}

QVornaSpreadSheetViewDelegate::~QVornaSpreadSheetViewDelegate() = default;

// The line edit becomes a child of the given parent, which therefore owns it. It starts empty;
// setEditorData fills it from the model.
QWidget* QVornaSpreadSheetViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                     const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setText(QString());
  // The connection carries no editor argument, so the slot has to find the finished editor through
  // sender().
  connect(editor, &QLineEdit::editingFinished, this,
          &QVornaSpreadSheetViewDelegate::OnEditingFinished);
  return editor;
}

// The index must be valid, because its model is dereferenced unchecked. An editor that is not a
// line edit is left alone.
void QVornaSpreadSheetViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor))
    edit->setText(index.model()->data(index, Qt::EditRole).toString());
}

void QVornaSpreadSheetViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                 const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor))
    model->setData(index, QVariant(edit->text()), Qt::EditRole);
}

void QVornaSpreadSheetViewDelegate::updateEditorGeometry(QWidget* editor,
                                                         const QStyleOptionViewItem& option,
                                                         const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

// Emitting commitData makes the view call setModelData for that editor. Called directly instead of
// by a signal, sender() is null and nothing is committed.
void QVornaSpreadSheetViewDelegate::OnEditingFinished() {
  if (auto* editor = qobject_cast<QWidget*>(sender()))
    Q_EMIT commitData(editor);
}

} // namespace QVornaMainWindow
