#pragma once
// Row builders for the workspace's widget and action tables: one row per key, reading the value
// from its control for the writer and putting it back for the reader. Shared by the display and
// calculator groups.

#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacekeys.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <utility>

namespace QVornaMainWindow::Workspace::Rows {

template <class W> using Pick = std::function<W*(QVornaMain&)>;

// The first item whose text equals text exactly (letter case included); none keeps the current.
inline void selectItem(QComboBox* combo, const QString& text) {
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == text) {
      combo->setCurrentIndex(i);
      return;
    }
}

// The white-space separated words of a text, without empty ones.
inline QStringList words(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return text.split(space, Qt::SkipEmptyParts);
}

// The whole numbers of a text in decimal, up to the first word that is none.
inline QStringList wholeNumbers(const QString& text) {
  QStringList numbers;
  for (const QString& word : words(text)) {
    bool ok = false;
    const int n = word.toInt(&ok, 10);
    if (!ok)
      break;
    numbers << QString::number(n);
  }
  return numbers;
}

inline DockKey writeOnly(DockKey row) {
  row.direction = Write;
  row.set = nullptr;
  return row;
}
inline DockKey withoutSet(DockKey row) {
  row.set = nullptr;
  return row;
}

// A checkable action of the main window by its lookup name; only its check state changes.
inline DockKey actionRow(const char* key, bool def, const char* lookup) {
  return {key,
          Kind::Flag,
          def,
          ReadWrite,
          [lookup](QVornaMain& w) { return QVariant(w.isActionChecked(QLatin1String(lookup))); },
          [lookup](QVornaMain& w, const QVariant& v) {
            w.setActionCheck(QLatin1String(lookup), v.toBool(), false);
          }};
}

// A checkable button or group box: isChecked/setChecked.
template <typename Checkable> DockKey checkedRow(const char* key, bool def, Pick<Checkable> pick) {
  return {key,
          Kind::Flag,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->isChecked()); },
          [pick](QVornaMain& w, const QVariant& v) { pick(w)->setChecked(v.toBool()); }};
}
inline DockKey buttonRow(const char* key, bool def, Pick<QAbstractButton> pick) {
  return checkedRow<QAbstractButton>(key, def, std::move(pick));
}
inline DockKey groupRow(const char* key, bool def, Pick<QGroupBox> pick) {
  return checkedRow<QGroupBox>(key, def, std::move(pick));
}
// A check box whose state is set as Qt::Checked or Qt::Unchecked.
inline DockKey checkStateRow(const char* key, bool def, Pick<QCheckBox> pick) {
  return {key,
          Kind::Flag,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->checkState() == Qt::Checked); },
          [pick](QVornaMain& w, const QVariant& v) {
            pick(w)->setCheckState(v.toBool() ? Qt::Checked : Qt::Unchecked);
          }};
}
inline DockKey spinRow(const char* key, int def, Pick<QSpinBox> pick) {
  return {key,
          Kind::Int,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->value()); },
          [pick](QVornaMain& w, const QVariant& v) { pick(w)->setValue(v.toInt()); }};
}
inline DockKey doubleSpinRow(const char* key, double def, Pick<QDoubleSpinBox> pick) {
  return {key,
          Kind::Double,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->value()); },
          [pick](QVornaMain& w, const QVariant& v) { pick(w)->setValue(v.toDouble()); }};
}
inline DockKey textRow(const char* key, const QString& def, Pick<QLineEdit> pick) {
  return {key,
          Kind::Text,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->text()); },
          [pick](QVornaMain& w, const QVariant& v) { pick(w)->setText(v.toString()); }};
}
inline DockKey comboIndexRow(const char* key, int def, Pick<QComboBox> pick) {
  return {key,
          Kind::Int,
          def,
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->currentIndex()); },
          [pick](QVornaMain& w, const QVariant& v) { pick(w)->setCurrentIndex(v.toInt()); }};
}
inline DockKey comboTextRow(const char* key, const char* def, Pick<QComboBox> pick) {
  return {key,
          Kind::Text,
          QString::fromLatin1(def),
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(pick(w)->currentText()); },
          [pick](QVornaMain& w, const QVariant& v) { selectItem(pick(w), v.toString()); }};
}
// A line edit of words: written as their list, read back joined by single blanks.
inline DockKey wordsRow(const char* key, Pick<QLineEdit> pick) {
  return {key,
          Kind::TextList,
          QStringList(),
          ReadWrite,
          [pick](QVornaMain& w) { return QVariant(words(pick(w)->text())); },
          [pick](QVornaMain& w, const QVariant& v) {
            pick(w)->setText(v.toStringList().join(QLatin1Char(' ')));
          }};
}
inline DockKey numbersRow(const char* key, Pick<QLineEdit> pick) {
  DockKey row = wordsRow(key, pick);
  row.get = [pick](QVornaMain& w) { return QVariant(wholeNumbers(pick(w)->text())); };
  return row;
}

} // namespace QVornaMainWindow::Workspace::Rows
