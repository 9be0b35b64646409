#pragma once
// A dock's form that a crowded dock column may leave less room than its rows need scrolls
// instead of squashing them.

#include <QtCore/QString>

class QScrollArea;
class QWidget;

namespace QVornaDockWidgets {

// Moves the form's layout, with its widgets, into a body widget ("<name>Body") that a frameless
// scroll area ("<name>ScrollArea") filling the form holds at least at its minimum size. Call it
// once the form is set up and its font applied; null where the form has no layout.
QScrollArea* scrollFormBody(QWidget& form, const QString& name);

} // namespace QVornaDockWidgets
