// Preferences › Reset: its targets, their move into a backup folder and its report.
#include "shell/settingsreset.h"

#include "shell/applicationsettings.h"
#include "shell/resourcefolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

// Looks texts up under the dialog's translation context, so a changed text no longer matches its
// existing translation.
QString resetText(const char* text) {
  return QCoreApplication::translate("QVornaGlobalOptionsDialog", text);
}

std::filesystem::path resetPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Compares paths with links resolved. canonicalFilePath is empty for a missing path, so two
// missing folders do not count as the same.
bool sameExistingFolder(const QString& a, const QString& b) {
  const QFileInfo first(a), second(b);
  const QString one = first.canonicalFilePath(), other = second.canonicalFilePath();
  return !one.isEmpty() && one == other;
}

// Moves one target to `to`; a failure leaves the target where it was (a copy to another file
// system goes complete or not at all). `note` says where a copy stays whose original could not be
// removed.
bool moveTarget(const QString& target, const QString& to, QString& note) {
  std::error_code error;
  std::filesystem::rename(resetPath(target), resetPath(to), error);
  if (!error)
    return true;
  // Only a move across file systems falls back to copying; any other error ends here with the
  // target untouched.
  if (error != std::errc::cross_device_link)
    return false;
  // Links are copied as links, so the copy does not pull in what they point to.
  std::filesystem::copy(resetPath(target), resetPath(to),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::copy_symlinks,
                        error);
  if (error) {
    // A separate error code selects the overload that does not throw; the partial copy goes, the
    // original stays.
    std::error_code ignored;
    std::filesystem::remove_all(resetPath(to), ignored);
    return false;
  }
  // The original is removed only once the copy is complete, so a failure here costs no data,
  // though part of the original may already be gone.
  std::filesystem::remove_all(resetPath(target), error);
  if (error) {
    note = resetText("not completely removed; a complete copy is in %1").arg(to);
    return false;
  }
  return true;
}

} // namespace

QStringList resetTargets(const QString& resourceRoot, const QString& installedFolder) {
  QStringList targets;
  for (const QString& file : programSettingsFiles())
    if (QFileInfo::exists(file) && !targets.contains(file))
      targets << file;
  const QString installed =
      installedFolder.isEmpty() ? QCoreApplication::applicationDirPath() : installedFolder;
  // An empty root would name folders at the top of the file system.
  if (resourceRoot.isEmpty() || sameExistingFolder(resourceRoot, installed))
    return targets;
  for (const QString& name : resourceFolderNames()) {
    // cleanPath also drops a trailing slash, with which moveToBackup would get an empty
    // fileName().
    const QString copy = QDir::cleanPath(QDir(resourceRoot).filePath(name));
    // A user folder that is a link to the installed one is left out.
    if (QFileInfo::exists(copy) && !sameExistingFolder(copy, QDir(installed).filePath(name)))
      targets << copy;
  }
  return targets;
}

// The name is exact to the second, so two calls within one second give the same folder.
QString resetBackupFolder(const QDateTime& utc) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir::cleanPath(QDir(data).filePath(
      QStringLiteral("backups/") + utc.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

ResetMoves moveToBackup(const QStringList& targets, const QString& backupFolder) {
  ResetMoves moves;
  for (const QString& target : targets) {
    const QFileInfo info(target);
    // exists() follows links and is false for a dangling one; the second test lets such a link be
    // moved too.
    if (!info.exists() && !info.isSymLink())
      continue;
    const QDir folder(backupFolder);
    // For a/x.conf and b/x.conf the first goes to x.conf in the backup folder, the second to
    // b/x.conf.
    QString to = folder.filePath(info.fileName());
    // Two settings files of the same name in the folders of two organisations.
    if (QFileInfo::exists(to))
      to = QDir(folder.filePath(info.absoluteDir().dirName())).filePath(info.fileName());
    QString note;
    // The order matters: a taken destination is refused first, since a rename could replace a file
    // there, and the folder is created just before the move, so an empty target list creates none.
    if (!QFileInfo::exists(to) && QDir().mkpath(QFileInfo(to).absolutePath()) &&
        moveTarget(target, to, note))
      moves.moved << target + QStringLiteral(" -> ") + to;
    else
      moves.failed << (note.isEmpty() ? target : target + QStringLiteral(" (") + note + u')');
  }
  return moves;
}

ResetReport resetReport(const ResetMoves& moves) {
  // Joins the entries after the first, whose bullet is part of the translated text.
  const QString bullet = QStringLiteral("\n\u2022 ");
  if (moves.moved.isEmpty() && moves.failed.isEmpty())
    return {resetText("Reset"),
            resetText("Nothing to reset: none of the program's settings files and resource "
                      "copies exists.")};
  QString text = moves.moved.isEmpty()
                     ? resetText("Nothing was moved.")
                     : resetText("Moved to backup:\n\u2022 %1").arg(moves.moved.join(bullet));
  if (moves.failed.isEmpty())
    return {resetText("Reset complete"), text};
  text +=
      resetText("\n\nFailed to move (still in place):\n\u2022 %1").arg(moves.failed.join(bullet));
  // Reached only with failures: "Reset failed" when nothing moved, "Reset incomplete" when some
  // targets did.
  return {moves.moved.isEmpty() ? resetText("Reset failed") : resetText("Reset incomplete"), text};
}
