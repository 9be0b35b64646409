#pragma once
// What the user sees of a study key on the calculate dialog's pages, as the tests of its store
// judge it: the key's control and kind, whether the pages of the entry show the control and a run
// takes it, and what a control shows for a value the study holds.
#include "dialogs/calculate/calculatefieldtable.h"
#include "dialogs/calculate/qvornacalculatedialog.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

namespace calculateDialogPages {

using QVornaDialogs::CalcField;
using QVornaDialogs::CalcFieldKind;
using QVornaDialogs::QVornaCalculateDialog;

// The control of each key on the dialog's pages and its kind. The 1/f scaling is the navigator's
// and the configure error the store's own outcome: neither has a control on the pages.
struct KeyControl {
  QWidget* widget;
  CalcFieldKind kind;
};
// A filter's coefficients and type names are edits no page shows: the user sees them through
// the filter page's type line, which the filter's configuration sets with them.
inline QMap<QString, KeyControl> keyControls(QVornaCalculateDialog& dialog) {
  QMap<QString, KeyControl> controls;
  for (const CalcField& field : QVornaDialogs::calculateFieldTable()) {
    if (field.key)
      controls.insert(QLatin1String(field.key), {field.widget(dialog), field.kind});
    if (field.secondKey)
      controls.insert(QLatin1String(field.secondKey), {field.widget(dialog), field.kind});
  }
  for (const char* filter : {"LowPass", "HighPass", "StopBand", "PassBand"}) {
    const QString prefix = QStringLiteral("CALCULATE_Filter") + QLatin1String(filter);
    QWidget* typeLine = controls.value(prefix + QStringLiteral("Type")).widget;
    for (const char* hidden : {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"})
      controls[prefix + QLatin1String(hidden)].widget = typeLine;
  }
  controls.insert(QStringLiteral("CALCULATE_CalcBaseline"),
                  {dialog.baselineGroup, CalcFieldKind::Group});
  controls.insert(QStringLiteral("CALCULATE_BaselineStartPoint"),
                  {dialog.baselineStartSpin, CalcFieldKind::DoubleSpin});
  controls.insert(QStringLiteral("CALCULATE_BaselineEndPoint"),
                  {dialog.baselineEndSpin, CalcFieldKind::DoubleSpin});
  controls.insert(QStringLiteral("CALCULATE_DifferenceReference"),
                  {dialog.calcDifferenceReferenceCombo, CalcFieldKind::TextCombo});
  return controls;
}

// Whether the user can see the control: it lies on a tab the entry shows, on a step page the
// step list lets the user open, and on the part of its page in front (the data-out page shows
// one of its three).
inline bool inFront(QVornaCalculateDialog& dialog, const QWidget* control) {
  QWidget* tab = nullptr;
  for (int i = 0; i < dialog.calculateTabWidget->count(); ++i)
    if (dialog.calculateTabWidget->widget(i)->isAncestorOf(control))
      tab = dialog.calculateTabWidget->widget(i);
  if (!tab)
    return false;
  QWidget* page = tab;
  for (int row = 0; row < dialog.calculatorStackWidget->count(); ++row)
    if (dialog.calculatorStackWidget->widget(row)->isAncestorOf(control)) {
      if (!(dialog.calculatorList->item(row)->flags() & Qt::ItemIsSelectable))
        return false;
      page = dialog.calculatorStackWidget->widget(row);
    }
  return control->isVisibleTo(page);
}

// Whether the user sees the control and the run takes it: in front and not greyed (a step
// switched off greys its settings, as a page or an option the entry or the data source does not
// offer). A greyed button of a choice that another button of it lets the user make is the
// entry's fixed part of that choice: shown and taken with it.
inline bool shownAndUsed(QVornaCalculateDialog& dialog, QWidget* control) {
  if (!inFront(dialog, control))
    return false;
  if (control->isEnabled())
    return true;
  auto* button = qobject_cast<QAbstractButton*>(control);
  QList<QAbstractButton*> choice;
  if (button && button->group())
    choice = button->group()->buttons();
  else if (button && button->autoExclusive())
    for (QAbstractButton* other :
         button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
      if (other->autoExclusive())
        choice << other;
  for (QAbstractButton* other : choice)
    if (other != button && other->isEnabled() && inFront(dialog, other))
      return true;
  return false;
}

// What a control of `kind` shows for the study's value: a path edit no text for "INVALID", a
// number edit six digits.
inline QVariant shownAs(CalcFieldKind kind, const QVariant& held) {
  switch (kind) {
  case CalcFieldKind::PathEdit:
  case CalcFieldKind::CleanPath:
    return held.toString() == QLatin1String("INVALID") ? QString() : held.toString();
  case CalcFieldKind::NumberEdit:
    return QString::number(held.toDouble(), 'g', 6).toDouble();
  default:
    return held;
  }
}

// The keys the pages show and a run takes, as the controls stand now; a combo box without a
// current item shows no value.
inline QMap<QString, CalcFieldKind> keysInUse(QVornaCalculateDialog& dialog) {
  QMap<QString, CalcFieldKind> inUse;
  const QMap<QString, KeyControl> controls = keyControls(dialog);
  for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
    const auto* combo = qobject_cast<const QComboBox*>(it->widget);
    if (shownAndUsed(dialog, it->widget) && !(combo && combo->currentIndex() < 0))
      inUse.insert(it.key(), it->kind);
  }
  return inUse;
}

} // namespace calculateDialogPages
