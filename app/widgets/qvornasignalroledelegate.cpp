// The usage editor of the import dialog's channel table.
#include "widgets/qvornasignalroledelegate.h"

#include <QtWidgets/QComboBox>

namespace QVornaWidgets {

namespace {
// Offers a fixed set of roles as a combo box whose choices are committed while it is open. This
// array, not the map, sets the order of the items. A choice runs from the combo's signal through
// OnCurrentIndexChanged and commitData to setModelData, which the view calls to store the shown
// text.
const char* const roleKeyOrder[] = {"analyze1", "analyze2", "display", "ignore", "ref"};
}

QVornaSignalRoleDelegate::QVornaSignalRoleDelegate(QObject* parent,
                                                   const QMap<QString, QString>& roleMap)
    : QStyledItemDelegate(parent), roles(roleMap) {
  if (roles.isEmpty())
    for (const char* key : roleKeyOrder)
      roles.insert(QLatin1String(key), QLatin1String(key));
}

// Looks each key up in the map and drops the marked ones: if only "display" maps to the marker,
// four texts remain, with the "ignore" text third.
QStringList QVornaSignalRoleDelegate::offeredTexts() const {
  QStringList texts;
  for (const char* key : roleKeyOrder) {
    const QString text = roles.value(QLatin1String(key));
    // The marker is stored untranslated, so it is compared as it is.
    if (text != QLatin1String("invalid"))
      texts << text;
  }
  return texts;
}

QWidget* QVornaSignalRoleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex&) const {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->addItems(offeredTexts());
  // Connected after the items are in: adding the first item to an empty combo moves its index from
  // -1 to 0, and that signal would otherwise commit a role nobody chose.
  connect(combo, &QComboBox::currentIndexChanged, this,
          &QVornaSignalRoleDelegate::OnCurrentIndexChanged);
  return combo;
}

void QVornaSignalRoleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo)
    return;
  const QString value = index.data(Qt::EditRole).toString();
  // Filling the editor is no choice of the user: nothing is written back meanwhile.
  const QSignalBlocker blocker(combo);
  // The match is exact and case-sensitive. A cell text that is not offered gives -1, which leaves
  // the combo with no item chosen rather than showing a wrong role.
  combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QVornaSignalRoleDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void QVornaSignalRoleDelegate::updateEditorGeometry(QWidget* editor,
                                                    const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

void QVornaSignalRoleDelegate::OnCurrentIndexChanged(int) {
  // One slot serves every open combo, so the sender tells which editor to commit.
  if (auto* combo = qobject_cast<QComboBox*>(sender()))
    Q_EMIT commitData(combo);
}

} // namespace QVornaWidgets
