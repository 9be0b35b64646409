// Editors of the properties tree's value cells: chosen by the cell's codes, filled from the cell,
// committed on every change and written back as the properties view reads them.
#include "widgets/qvornapropertydelegate.h"

#include "docks/qvornapropertiesview.h"
#include "shell/names.h"
#include "shell/pictograms.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace QVornaWidgets {

namespace {

// The icon of a colour: a 20 x 20 pixel square filled with it.
QIcon propertyColourSwatch(const QColor& colour) {
  QPixmap swatch(20, 20);
  swatch.fill(colour);
  return QIcon(swatch);
}

// The line styles offered: the pen styles from the solid to the dash-dot-dot line, each item at
// its pen style's value less one.
QStringList propertyLineStyles() {
  return QVornaDockWidgets::penStyleNames().mid(int(Qt::SolidLine), 5);
}

QIcon propertyIconAt(PropertyEditor::Kind kind, int position) {
  if (kind == PropertyEditor::LineStyle)
    return QVornaIcons::icon(QVornaDockWidgets::penStyleIconPath(position + int(Qt::SolidLine)));
  return markerTypeIcons().value(position);
}

bool isPropertyCombo(PropertyEditor::Kind kind) {
  return kind == PropertyEditor::LineStyle || kind == PropertyEditor::Marker ||
         kind == PropertyEditor::Colour;
}

} // namespace

QVornaPropertyDelegate::QVornaPropertyDelegate(QObject* parent, QStandardItemModel* itemModel)
    : QItemDelegate(parent), model(itemModel) {}

PropertyEditor QVornaPropertyDelegate::editorOf(const QModelIndex& index,
                                                const char* warning) const {
  const int code = index.data(QVornaDockWidgets::CategoryRole).toInt();
  const int group = index.data(QVornaDockWidgets::GroupRole).toInt();
  const int item = index.data(QVornaDockWidgets::IndexRole).toInt();
  if (code != delegateCode()) {
    QVornaUi::showMessage(nullptr, QMessageBox::Warning,
                          QCoreApplication::translate("QVornaPropertyDelegate", "Properties"),
                          QCoreApplication::translate(metaObject()->className(), warning),
                          QMessageBox::Ok);
    return {};
  }
  return editorFor(group, item);
}

void QVornaPropertyDelegate::fitRange(int, int, PropertyEditor&) const {}

QWidget* QVornaPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
  PropertyEditor e = editorOf(index, "Wrong delegate called while creating editor for property!");
  switch (e.kind) {
  case PropertyEditor::Double: {
    fitRange(index.data(QVornaDockWidgets::GroupRole).toInt(),
             index.data(QVornaDockWidgets::IndexRole).toInt(), e);
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(e.minimum, e.maximum);
    spin->setAccelerated(true);
    return spin;
  }
  case PropertyEditor::Integer: {
    auto* spin = new QSpinBox(parent);
    spin->setRange(static_cast<int>(e.minimum), static_cast<int>(e.maximum));
    spin->setAccelerated(true);
    return spin;
  }
  case PropertyEditor::LineStyle:
  case PropertyEditor::Marker: {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    const QStringList names =
        e.kind == PropertyEditor::LineStyle ? propertyLineStyles() : markerTypeNames();
    for (int i = 0; i < names.size(); ++i)
      combo->addItem(propertyIconAt(e.kind, i), names[i]);
    return combo;
  }
  case PropertyEditor::Colour: {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    for (const QString& name : QColor::colorNames())
      combo->addItem(propertyColourSwatch(QColor::fromString(name)), name);
    return combo;
  }
  case PropertyEditor::Check: {
    // Opaque like the other editors: the cell's own check mark, painted beneath, would show
    // beside the editor's.
    auto* box = new QCheckBox(parent);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
  }
  case PropertyEditor::Text:
  case PropertyEditor::Unknown:
    break;
  }
  return new QLineEdit(parent);
}

void QVornaPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const PropertyEditor e = editorOf(index, "Wrong delegate called while setting editor data!");
  auto* self = const_cast<QVornaPropertyDelegate*>(this);
  // The view refills an open editor whenever its cell changes, also in the middle of a commit:
  // a fill is no change of the user's, and an editor that already shows the cell's value is left
  // as it is (a spin box being typed into keeps its text and cursor). The change signal is
  // connected after the value is in, once however often the editor is refilled.
  const QSignalBlocker quiet(editor);
  if (e.kind == PropertyEditor::Text) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const QString text = index.data(Qt::EditRole).toString();
      if (line->text() != text)
        line->setText(text);
      connect(line, &QLineEdit::editingFinished, self, &QVornaPropertyDelegate::OnEditingFinished,
              Qt::UniqueConnection);
    }
  } else if (e.kind == PropertyEditor::Double) {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
      const double value = index.data(Qt::EditRole).toDouble();
      if (spin->value() != value)
        spin->setValue(value);
      connect(spin, &QDoubleSpinBox::valueChanged, self,
              qOverload<double>(&QVornaPropertyDelegate::OnValueChanged), Qt::UniqueConnection);
    }
  } else if (e.kind == PropertyEditor::Integer) {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      const int value = index.data(Qt::EditRole).toInt();
      if (spin->value() != value)
        spin->setValue(value);
      connect(spin, &QSpinBox::valueChanged, self,
              qOverload<int>(&QVornaPropertyDelegate::OnValueChanged), Qt::UniqueConnection);
    }
  } else if (isPropertyCombo(e.kind)) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const QString text = index.data(Qt::DisplayRole).toString();
      const int position = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
      combo->setCurrentIndex(position);
      if (e.kind == PropertyEditor::Colour && position >= 0)
        combo->setItemData(position, QColor::fromString(text), Qt::DecorationRole);
      connect(combo, &QComboBox::currentIndexChanged, self,
              &QVornaPropertyDelegate::OnCurrentIndexChanged, Qt::UniqueConnection);
    }
  } else if (e.kind == PropertyEditor::Check) {
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
      box->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
      connect(box, &QCheckBox::stateChanged, self, &QVornaPropertyDelegate::OnStateChanged,
              Qt::UniqueConnection);
    }
  }
}

void QVornaPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                          const QModelIndex& index) const {
  const PropertyEditor e = editorOf(index, "Wrong delegate called while setting model data!");
  // Every value is read before the first write: a write refills the open editor. A spin box is
  // not made to interpret its text here: that would reformat it while the user types, and the
  // box itself takes a typed value when it is left.
  if (e.kind == PropertyEditor::Text) {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      itemModel->setData(index, line->text(), Qt::EditRole);
  } else if (e.kind == PropertyEditor::Double) {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
      itemModel->setData(index, spin->value(), Qt::EditRole);
  } else if (e.kind == PropertyEditor::Integer) {
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
      itemModel->setData(index, spin->value(), Qt::EditRole);
  } else if (isPropertyCombo(e.kind)) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    // A cell whose text the list lacks opens with no item chosen; closing it unchosen keeps the
    // cell as it was instead of blanking it.
    if (!combo || combo->currentIndex() < 0)
      return;
    const QString text = combo->currentText();
    const QIcon icon = e.kind == PropertyEditor::Colour
                           ? propertyColourSwatch(QColor::fromString(text))
                           : propertyIconAt(e.kind, combo->currentIndex());
    itemModel->setData(index, text, Qt::DisplayRole);
    itemModel->setData(index, icon, Qt::DecorationRole);
  } else if (e.kind == PropertyEditor::Check) {
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
      const Qt::CheckState state = box->isChecked() ? Qt::Checked : Qt::Unchecked;
      itemModel->setData(index, QString(), Qt::DisplayRole);
      itemModel->setData(index, state, Qt::CheckStateRole);
    }
  }
}

void QVornaPropertyDelegate::updateEditorGeometry(QWidget* editor,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
  const PropertyEditor e = editorOf(index, "Wrong delegate called while updating editor geometry!");
  if (e.kind == PropertyEditor::Check)
    editor->setGeometry(option.rect.adjusted(6, 0, 0, 0));
  else if (e.kind != PropertyEditor::Unknown)
    editor->setGeometry(option.rect);
}

void QVornaPropertyDelegate::commitSender() {
  if (auto* editor = qobject_cast<QWidget*>(sender()))
    Q_EMIT commitData(editor);
}

void QVornaPropertyDelegate::OnValueChanged(double) { commitSender(); }
void QVornaPropertyDelegate::OnValueChanged(int) { commitSender(); }
void QVornaPropertyDelegate::OnCurrentIndexChanged(int) { commitSender(); }
void QVornaPropertyDelegate::OnStateChanged(int) { commitSender(); }
void QVornaPropertyDelegate::OnEditingFinished() { commitSender(); }

} // namespace QVornaWidgets
