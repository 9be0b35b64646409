#pragma once
// Preferences › Reset: what it moves (the program's own settings files and the user's copies of
// the installed resource folders), the move into a dated backup folder, and the words of its
// report. The next start then finds no settings and no resource copy, as at a first start.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct ResetMoves {
  QStringList moved;  // "path -> destination"
  QStringList failed; // the paths left where they were
};

// The targets that exist: the settings files (programSettingsFiles), then the resource folders
// copied into the user resource root `resourceRoot`. Nothing of the installation
// (`installedFolder`, empty for the program's folder) is ever a target, nor a root that is empty.
QStringList resetTargets(const QString& resourceRoot, const QString& installedFolder);

// "backups/yyyyMMdd-HHmmss" (UTC) in the application-data location.
QString resetBackupFolder(const QDateTime& utc);

// Moves each target into `backupFolder` (created as needed), keeping its name; a name another
// target took there already goes into a sub-folder named after the target's own folder. A
// target that does not exist is skipped.
ResetMoves moveToBackup(const QStringList& targets, const QString& backupFolder);

// The title and text a reset's report shows: "Reset complete" only when everything was moved.
struct ResetReport {
  QString title;
  QString text;
};
ResetReport resetReport(const ResetMoves& moves);
