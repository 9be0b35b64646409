/*
 * Takes a snapshot of the input controls under a widget and later writes it back. Collecting goes
 * through shown(), which turns a control into a variant, or into nothing if it is not to be noted.
 * Restoring picks the setter by widget type and reads the variant in the form shown() gave it, so
 * the two chains of type tests must agree: a control type added to one needs its counterpart in
 * the other.
 */
#include "widgets/controlstates.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <optional>

namespace QVornaWidgets {

namespace {

// Looks at the direct parent only, which is where Qt puts the line edit of a combo or spin box.
bool insideBox(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

std::optional<QVariant> shown(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->isCheckable() ? std::optional<QVariant>(button->isChecked()) : std::nullopt;
  if (const auto* group = qobject_cast<const QGroupBox*>(widget))
    return group->isCheckable() ? std::optional<QVariant>(group->isChecked()) : std::nullopt;
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
    return insideBox(edit) ? std::nullopt : std::optional<QVariant>(edit->text());
  // Index and text are both kept, since an editable box can show typed text that matches no item:
  // index 2 with "abc" typed is noted as {2, "abc"}.
  if (const auto* combo = qobject_cast<const QComboBox*>(widget))
    return QVariant(QVariantList{combo->currentIndex(), combo->currentText()});
  if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
    return QVariant(spin->value());
  if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(widget))
    return QVariant(spin->value());
  return std::nullopt;
}

void setChecked(QAbstractButton* button, bool checked) {
  if (button->isChecked() == checked)
    return;
  // An exclusive radio button is cleared only by checking another: the one restored as checked
  // does that, and one that no other clears is cleared alone.
  const bool exclusive = button->autoExclusive();
  if (!checked)
    button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(exclusive);
}

} // namespace

// The search covers all depths below the root but not the root itself, which must not be null.
ControlStates ControlStates::of(const QWidget* root) {
  ControlStates states;
  for (QWidget* widget : root->findChildren<QWidget*>())
    if (const std::optional<QVariant> value = shown(widget))
      states.entries.push_back({widget, *value});
  return states;
}

void ControlStates::restore() const {
  // Checked buttons and the other controls first, then the cleared buttons: an exclusive group
  // has its checked button back before any other is cleared.
  for (const bool firstPass : {true, false})
    for (const Entry& entry : entries) {
      QWidget* widget = entry.widget;
      // The guarded pointer turns null once its widget is destroyed, so the snapshot may outlive
      // the controls.
      if (!widget)
        continue;
      auto* button = qobject_cast<QAbstractButton*>(widget);
      auto* group = qobject_cast<QGroupBox*>(widget);
      if (button || group) {
        const bool checked = entry.value.toBool();
        // Say A was noted checked and B cleared, and the user then chose B. The first pass checks
        // A, which clears B within their exclusive group; the second finds B already cleared and
        // does nothing.
        if (checked != firstPass)
          continue;
        if (button)
          setChecked(button, checked);
        else if (group->isChecked() != checked)
          group->setChecked(checked);
        continue;
      }
      if (!firstPass)
        continue;
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() != entry.value.toString())
          edit->setText(entry.value.toString());
      } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QVariantList value = entry.value.toList();
        // The index goes first because setting it replaces the edit text; typed text put back
        // before it would be lost.
        combo->setCurrentIndex(value.value(0).toInt());
        if (combo->isEditable() && combo->currentText() != value.value(1).toString())
          combo->setEditText(value.value(1).toString());
      } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // Qt clamps the value to the box's present range, so a range narrowed since the snapshot
        // can alter what comes back.
        spin->setValue(entry.value.toInt());
      } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget)) {
        doubleSpin->setValue(entry.value.toDouble());
      }
    }
}

// Destroyed controls are left out, so the list can be shorter than the entries.
QStringList ControlStates::names() const {
  QStringList names;
  for (const Entry& entry : entries)
    if (entry.widget)
      names << entry.widget->objectName();
  return names;
}

} // namespace QVornaWidgets
