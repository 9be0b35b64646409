#pragma once
// Why a file could not be written, in the user's words, and what the user can do about it:
// judged from the file system as it stands after the failure (a folder where the file goes, a
// folder that is missing or takes no new file, a write-protected file), else the system's own
// reason. The caller adds the step that follows ("then click OK again", "then start the
// analysis of the recording again"), which only it knows.

#include <QtCore/QString>

namespace QVornaShell {

struct WriteFailure {
  QString why;    // one sentence: "A folder of that name stands in its place."
  QString remedy; // one sentence: "Rename or remove the folder."
};

// `systemReason`: what the failed write said (QFileDevice::errorString() or the like; may be
// empty), used when the file system shows nothing in the way.
WriteFailure writeFailure(const QString& path, const QString& systemReason);

} // namespace QVornaShell
