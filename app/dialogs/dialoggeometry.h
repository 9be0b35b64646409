#pragma once
// Where dialogs open, and where the analysis and import dialogs remember their window geometry:
// in the dialogs' memory (shell/applicationsettings.h), one key per dialog, value the bytes of
// QWidget::saveGeometry.

#include "shell/applicationsettings.h"

#include <QtCore/QSettings>
#include <QtCore/QString>

class QDialog;
class QScrollArea;
class QWidget;

namespace QVornaDialogs {

// The store lives with the other settings stores; the dialogs reach it under their own namespace.
using ::dialogGeometryOrganisation;
using ::dialogMemoryStore;

// Moves a dialog or message box, frame and all, to the centre of the window it belongs to: its
// parent's window where that is on screen, else the program's main window, else the screen; kept
// inside the screen's free area.
void centreOnParent(QWidget& dialog);

// Makes a window larger than the free area of its screen (frame and all) as small as that area,
// never smaller than its minimum size.
void fitIntoScreen(QWidget& dialog);

// The dialog opens, the first time it shows without a stored geometry, as tall as its form
// needs: its layout's size hint, and more where a page of its scrolled parts would scroll else,
// within the screen. Its width stays the form's.
void openAtFormsHeight(QDialog& dialog);

// A form whose size its form file caps (fixed, or a largest size) grows to what its layout needs
// with the fonts in use: a fixed size stays fixed, only never smaller than the layout.
void growToLayout(QWidget& form);

// Puts content into a scroll area at its place in its parent's layout or splitter: a form taller
// than the screen scrolls there instead of growing off the screen. Of a page stack only the page
// shown counts for the height, so a short page shows no scroll bar. Null where content has no
// such place.
QScrollArea* scrollWhereTaller(QWidget& content);

// From the first call on, every dialog and message box of the application fits its screen and is
// centred as it opens, unless its geometry was set on purpose (restored or moved) before it was
// shown and it fits the screen there; those without a parent window open over mainWindow (the
// window of the latest call).
void centreDialogsAsTheyOpen(QWidget* mainWindow);

// Restores what is stored under key; a missing or unreadable value leaves the geometry as it is
// (the form's size for a dialog never opened).
void restoreDialogGeometry(QWidget& dialog, const QString& key);
void saveDialogGeometry(const QWidget& dialog, const QString& key);

// Restores the geometry, runs QDialog's own modal loop, stores the geometry whatever the result
// and returns the result. For the dialogs' exec overrides: never goes through their override.
int execWithStoredGeometry(QDialog& dialog, const QString& key);

// The same for dialogs that share a place: the geometry under placeKey gives the position (where
// the last of them was left), the size stored under sizeKey the dialog's own size; without one it
// opens at its form's size, not at the size of another form.
int execWithSharedPlace(QDialog& dialog, const QString& placeKey, const QString& sizeKey);

} // namespace QVornaDialogs
