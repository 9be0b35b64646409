#pragma once
// The program's one dialog font family, set on the widgets of every window at the end of its
// construction.

#include <QtCore/QList>
#include <QtCore/QString>

class QObject;
class QWidget;

// "MS Shell Dlg 2" maps to the family every Debian desktop has.
QString dialogFontFamily();

// Gives every widget below `widget` (children is widget->children()) the dialog family and one
// point less for matched sizes of 9 to 12 points, 12 points for 13 to 18; other sizes keep theirs.
// The widget itself keeps its font. A widget adjusted once is not adjusted again, so calling it
// twice on a window (a base and a derived constructor) equals calling it once.
void applyDialogFont(QWidget* widget, const QList<QObject*>& children);

// The widget's font with the dialog family at 9 points (dock title tab bars).
void setDialogFont(QWidget* widget);
