/*
 * Turns a failed write into one sentence of cause and one of remedy by testing the path and its
 * folder in a fixed order, the first match winning; the system's reason is used only when no test
 * matches.
 */
#include "shell/writefailure.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace QVornaShell {

namespace {

QString failureTr(const char* text) { return QCoreApplication::translate("QVornaShell", text); }

} // namespace

WriteFailure writeFailure(const QString& path, const QString& systemReason) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (file.isDir())
    return {failureTr("A folder of that name stands in its place."),
            failureTr("Rename or remove the folder.")};
  // Tested before writability, since a missing folder is not writable either and would otherwise
  // get the wrong remedy.
  if (!folder.isDir())
    return {failureTr("Its folder does not exist."), failureTr("Make the folder again.")};
  // The file is written beside and renamed into place: the folder must take a new file.
  if (!folder.isWritable())
    return {failureTr("Its folder takes no new file."), failureTr("Allow writing to the folder.")};
  // A file that is not there also reads as not writable, so its existence is asked first.
  if (file.exists() && !file.isWritable())
    return {failureTr("The file is write-protected."),
            failureTr("Allow writing to the file (or remove it).")};
  const QString reason = systemReason.trimmed();
  return {reason.isEmpty()
              ? failureTr("It could not be written whole (is the disk full?).")
              : failureTr("It could not be written whole (%1; is the disk full?).").arg(reason),
          failureTr("Free space on the disk.")};
}

} // namespace QVornaShell
