#pragma once
// Workspace files of a main window: reading and writing the working state, the current file
// with the window title and the recent-workspace list. The window's File-menu slots and its
// command line call these.

#include "matrix/matrixtypes.h"

#include <QtCore/QString>

namespace QVornaMainWindow {

class QVornaMain;

// Restores the working state from a workspace file (the caller has reset the window). Refused,
// with false, while another read runs, and with an error box naming the file and the key when
// the file cannot be read whole (empty, no text, cut off, a value out of its key's range, a
// binary value none the program writes): nothing of the file is read then. A path without a
// file reads as a file without keys.
bool readVORNAworkspace(QVornaMain& window, const QString& path);
// The same refusal, box and log lines, before anything is reset for the file: true when path
// cannot be read whole.
bool refuseUnreadableWorkspace(QVornaMain& window, const QString& path);
// Writes the working state to path (empty: "qvorna.ini" in the program folder), replacing
// whatever the file held. False, with the reason in *error, when the file was not written.
bool writeVORNAworkspace(QVornaMain& window, const QString& path, QString* error = nullptr);
// True while a workspace is read: no second open starts, and what would run the event loop
// waits until the read is over.
bool workspaceReading();

// The workspace or text file worked on: title, save action and the recent-workspace list of
// every main window.
void setCurrentWorkspaceFile(QVornaMain& window, const QString& fileName);
void updateRecentWorkspaceActions(QVornaMain& window);
// Writes the workspace and says so in the status bar, or names the file in an error box.
bool saveWorkspaceTo(QVornaMain& window, const QString& file);
QString workspaceFileFilter();

// The command line's ICA test data: up to 138,240 doubles of the file as 12 channels x 11,520
// frames, column after column, zeros where the file ends; *count the values read.
Matrix_d readIcaTestFile(const QString& path, qsizetype* count);

} // namespace QVornaMainWindow
