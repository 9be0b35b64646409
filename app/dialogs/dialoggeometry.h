#pragma once
// Where dialogs open, and where the analysis and import dialogs remember their window geometry:
// the native settings store of the organisation "VORNA" (not the application settings'
// organisation) and the application "VORNA (Qt version)", one key per dialog, value the bytes of
// QWidget::saveGeometry.

#include <QtCore/QSettings>
#include <QtCore/QString>

class QDialog;
class QWidget;

namespace QVornaDialogs {

QString dialogGeometryOrganisation();
// That store: dialogs keep their geometry and the places they were left at there.
QSettings dialogMemoryStore();

// Moves a dialog or message box, frame and all, to the centre of the window it belongs to: its
// parent's window where that is on screen, else the program's main window, else the screen; kept
// inside the screen's free area.
void centreOnParent(QWidget& dialog);

// From the first call on, every dialog and message box of the application is centred as it
// opens, unless its geometry was set on purpose (restored or moved) before it was shown; those
// without a parent window open over mainWindow (the window of the latest call).
void centreDialogsAsTheyOpen(QWidget* mainWindow);

// Restores what is stored under key; a missing or unreadable value leaves the geometry as it is
// (the form's size for a dialog never opened).
void restoreDialogGeometry(QWidget& dialog, const QString& key);
void saveDialogGeometry(const QWidget& dialog, const QString& key);

// Restores the geometry, runs QDialog's own modal loop, stores the geometry whatever the result
// and returns the result. For the dialogs' exec overrides: never goes through their override.
int execWithStoredGeometry(QDialog& dialog, const QString& key);

} // namespace QVornaDialogs
