#pragma once
// The parameter trees of the ECG wave-detection dialogs: views that open a value cell's editor on
// one click, and delegates that pick the editor from the cell's parameter code (Qt::UserRole) and
// commit every change of it at once, so the dialog's preview follows a spin box while it steps.

#include <QtCore/QStringList>
#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QTreeView>

class QStandardItemModel;

namespace QVornaWidgets {

// What a parameter code edits.
struct WaveDetEditor {
  enum Kind { None, Check, Double, Integer, List };
  Kind kind = None;
  double minimum = 0.0;
  double maximum = 0.0;
  double step = 1.0;
  int decimals = 0;
  QStringList items; // List: item i has the choice value i (Qt::UserRole + 1)
};

// The delegates' common work; each tree names its editors.
class QVornaWaveDetDelegate : public QItemDelegate {
  Q_OBJECT
public:
  QVornaWaveDetDelegate(QObject* parent, QStandardItemModel* model);

  virtual WaveDetEditor editorFor(int code) const = 0;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Fills the editor and connects its change signal, once however often it is refilled.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  QStandardItemModel* model = nullptr; // not owned

public Q_SLOTS:
  void OnValueChanged(double value);
  void OnValueChanged(int value);
  void OnCurrentIndexChanged(int index);
  void OnStateChanged(int state);
  void OnEditingFinished();

protected:
  // Which change signals this tree's editors report.
  bool connectsIntegerAndList = true;

private:
  void commitSender();
};

class QVornaRWaveDetDelegate : public QVornaWaveDetDelegate {
  Q_OBJECT
public:
  explicit QVornaRWaveDetDelegate(QObject* parent = nullptr, QStandardItemModel* model = nullptr);
  WaveDetEditor editorFor(int code) const override;
};

class QVornaPQSTWaveDetDelegate : public QVornaWaveDetDelegate {
  Q_OBJECT
public:
  explicit QVornaPQSTWaveDetDelegate(QObject* parent = nullptr,
                                     QStandardItemModel* model = nullptr);
  WaveDetEditor editorFor(int code) const override;
};

class QVornaRWaveDetView : public QTreeView {
  Q_OBJECT
public:
  explicit QVornaRWaveDetView(QWidget* parent = nullptr) : QTreeView(parent) {}
public Q_SLOTS:
  // A value cell with code 1 to 7 opens its editor.
  void OnItemClicked(QModelIndex index);
};

class QVornaPQSTWaveDetView : public QTreeView {
  Q_OBJECT
public:
  explicit QVornaPQSTWaveDetView(QWidget* parent = nullptr) : QTreeView(parent) {}
public Q_SLOTS:
  // A value cell with code 1 to 11 opens its editor.
  void OnItemClicked(QModelIndex index);
};

// Widens the name column (at least to `minimum` pixels) so that every name under the groups
// shows whole in the view's font, indentation and text margins included, and keeps the view at
// least wide enough for that column and a value column of `valueRoom` pixels or, when wider, of
// the widest choice the tree's delegate offers in a list cell.
void fitNameColumn(QTreeView* view, int minimum, int valueRoom);

// The style sheet both trees share: alternating rows and the branch lines drawn from resources.
QString waveDetTreeStyleSheet();

} // namespace QVornaWidgets
