// Select all for the focused editor before the window's shortcut of the same key.
#include "mainwindow/editorselectall.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace QVornaMainWindow {

EditorSelectAll::EditorSelectAll(QObject* parent) : QObject(parent) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool EditorSelectAll::ownsSelectAll(const QWidget* widget) {
  if (!widget)
    return false;
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
    return true;
  if (const auto* combo = qobject_cast<const QComboBox*>(widget))
    return combo->isEditable();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget))
    return text->textInteractionFlags() &
           (Qt::TextEditable | Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
    return text->textInteractionFlags() &
           (Qt::TextEditable | Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // A list or table selects all its items only where more than one may be selected.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
    const QAbstractItemView::SelectionMode mode = view->selectionMode();
    return mode == QAbstractItemView::MultiSelection ||
           mode == QAbstractItemView::ExtendedSelection ||
           mode == QAbstractItemView::ContiguousSelection;
  }
  return false;
}

bool EditorSelectAll::eventFilter(QObject* watched, QEvent* event) {
  // A shortcut is offered to the focus widget first; accepting the offer sends it the key press
  // instead of triggering the shortcut.
  if (event->type() != QEvent::ShortcutOverride || watched != QApplication::focusWidget())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!key->matches(QKeySequence::SelectAll) || !ownsSelectAll(static_cast<QWidget*>(watched)))
    return false;
  key->accept();
  return true;
}

} // namespace QVornaMainWindow
