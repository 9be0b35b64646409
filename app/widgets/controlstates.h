#pragma once
// What the input controls inside a widget show (check boxes, radio buttons, checkable group boxes,
// line edits, combo boxes, spin boxes), noted so that a dialog's Cancel can put each one back as
// it was, whether or not a settings record carries it.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

namespace QVornaWidgets {

class ControlStates {
public:
  // Notes every input control below `root`; the line edits inside combo and spin boxes are
  // their box's.
  static ControlStates of(const QWidget* root);
  // Sets each noted control that still exists back to what it showed; controls that show it
  // already get no signal.
  void restore() const;
  // The object names of the noted controls, in the order they were found.
  QStringList names() const;
  bool isEmpty() const { return entries.isEmpty(); }

private:
  struct Entry {
    QPointer<QWidget> widget;
    QVariant value;
  };
  QList<Entry> entries;
};

} // namespace QVornaWidgets
