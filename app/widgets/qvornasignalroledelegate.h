#pragma once
// Edits a channel's usage in the import dialog's table with a combo box of the roles the
// analysis offers. The map goes from the five role keys ("analyze1", "analyze2", "display",
// "ignore", "ref") to the text shown; the text "invalid" marks a role that is not offered. The
// cell holds the shown text, never the key.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtWidgets/QStyledItemDelegate>

namespace QVornaWidgets {

class QVornaSignalRoleDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  // An empty map offers every key as its own text.
  explicit QVornaSignalRoleDelegate(QObject* parent = nullptr,
                                    const QMap<QString, QString>& roleMap = {});

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // The offered texts in key order.
  QStringList offeredTexts() const;

public Q_SLOTS:
  // Every choice reaches the model at once, while the editor stays open.
  void OnCurrentIndexChanged(int index);

private:
  QMap<QString, QString> roles;
};

} // namespace QVornaWidgets
