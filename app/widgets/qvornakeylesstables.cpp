// Tables that ignore key presses.
#include "widgets/qvornakeylesstables.h"

namespace QVornaWidgets {

// Gives each of the three tables an empty keyPressEvent, so key presses never reach QTableWidget's
// handler; the events stay accepted and do not travel on to the parent widget.
QVornaMarkerModifyTable::QVornaMarkerModifyTable(QWidget* parent) : QTableWidget(parent) {}

void QVornaMarkerModifyTable::keyPressEvent(QKeyEvent*) {}

QVornaDeleteDataTableWidget::QVornaDeleteDataTableWidget(QWidget* parent) : QTableWidget(parent) {}

void QVornaDeleteDataTableWidget::keyPressEvent(QKeyEvent*) {}

QVornaTimingEditorTableWidget::QVornaTimingEditorTableWidget(QWidget* parent)
    : QTableWidget(parent) {}

void QVornaTimingEditorTableWidget::keyPressEvent(QKeyEvent*) {}

} // namespace QVornaWidgets
