#pragma once
// Whether a workspace file can be read whole, decided before anything of it is applied: a file
// that is empty, no text, cut off within a line, or holding a number out of its key's range is
// refused as a whole, so that the window keeps the state it had (never half the file's).

#include <QtCore/QString>

namespace QVornaMainWindow::Workspace {

// Empty when the file at path can be read; else why not, naming the key or line at fault. A
// file that does not exist passes (the reader lays out a first start for it). A geometry is
// never a reason: it is placed onto a screen instead.
QString checkWorkspaceFile(const QString& path);

} // namespace QVornaMainWindow::Workspace
