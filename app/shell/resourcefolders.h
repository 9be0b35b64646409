#pragma once
// The six resource folders installed beside the program, and copying them into the user's
// writable resource root without overwriting anything.

#include <QtCore/QString>
#include <QtCore/QStringList>

// "vorna2dUtil", "vorna3dCoeff40", "vorna3dInvCoeff", "vorna3dVCoeff", "vorna3dLegCoeff",
// "vornaTestData".
QStringList resourceFolderNames();

// Makes sure the folder that is to hold path exists (path itself when it is a folder).
bool ensureParentFolder(const QString& path);

// Copies the tree below source into target: folders (empty ones too) are created, existing files
// are never overwritten, hidden entries are skipped; large files go in blocks of at most 1 MiB.
// Stops silently at the first failure, keeping what was copied.
void copyResourceFolder(const QString& source, const QString& target);

// Ends the start in an orderly way: the message goes to the log and the program exits with a
// failure status.
[[noreturn]] void fatalStartMessage(const QString& message);
