#pragma once
// What the two item delegates of the properties tree share: each value cell names its editor by
// three codes (which delegate, the group, the item within the group); the editor is filled from
// the cell and every change of it is committed at once, so the properties view applies a spin
// step or a combo choice while the editor stays open.

#include "docks/qvornapropertiesroles.h"

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QItemDelegate>

namespace QVornaWidgets {

// The editor of one property cell.
struct PropertyEditor {
  enum Kind { Unknown, Text, Double, Integer, LineStyle, Marker, Colour, Check };
  Kind kind = Unknown;
  double minimum = 0.0;
  double maximum = 0.0;
};

class QVornaPropertyDelegate : public QItemDelegate {
  Q_OBJECT

public:
  QVornaPropertyDelegate(QObject* parent, QStandardItemModel* itemModel);

  // The delegate code (QVornaDockWidgets::CategoryRole) of the cells this delegate edits.
  virtual int delegateCode() const = 0;
  // The editor of a cell of this delegate's kind, with its fixed range.
  virtual PropertyEditor editorFor(int group, int item) const = 0;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Fills the editor, then connects its change signal, once however often it is refilled.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  QPointer<QStandardItemModel> model; // not owned

public Q_SLOTS:
  // Each commits the sending editor, whatever the argument.
  void OnValueChanged(double value);
  void OnValueChanged(int value);
  void OnCurrentIndexChanged(int index);
  void OnStateChanged(int state);
  void OnEditingFinished();

protected:
  // A range that follows the data, set when the editor is created.
  virtual void fitRange(int group, int item, PropertyEditor& editor) const;

private:
  // The editor the cell's codes name; Unknown (and a warning box with `warning`) for a cell of
  // the other delegate.
  PropertyEditor editorOf(const QModelIndex& index, const char* warning) const;
  void commitSender();
};

} // namespace QVornaWidgets
