#pragma once
// Where the analysis and import dialogs remember their window geometry: the native settings store
// of the organisation "VORNA" (not the application settings' organisation) and the application
// "VORNA (Qt version)", one key per dialog, value the bytes of QWidget::saveGeometry.

#include <QtCore/QString>

class QDialog;
class QWidget;

namespace QVornaDialogs {

QString dialogGeometryOrganisation();

// Restores what is stored under key; a missing or unreadable value leaves the geometry as it is
// (the form's size for a dialog never opened).
void restoreDialogGeometry(QWidget& dialog, const QString& key);
void saveDialogGeometry(const QWidget& dialog, const QString& key);

// Restores the geometry, runs QDialog's own modal loop, stores the geometry whatever the result
// and returns the result. For the dialogs' exec overrides: never goes through their override.
int execWithStoredGeometry(QDialog& dialog, const QString& key);

} // namespace QVornaDialogs
