#pragma once
// Saves over a file the user keeps, made so that a failure (a full disk, a folder that takes no
// new file, a crash) leaves the old file as it was: the new content goes to a file beside it,
// which replaces the old one only once it is complete.
//
// Both helpers exist because the Qt classes alone do not give that here: QSaveFile's commit()
// misses a write that fails while it flushes its buffer, and renames the cut file over the old
// one as a success; the settings class writes its INI files through the same path and reports no
// error either.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QLockFile;
class QSaveFile;
class QSettings;
class QTemporaryDir;

namespace QVornaShell {

// Flushes and commits `file` (opened for writing); false, with the old file kept and the file
// beside removed, when any write, the flush or the rename failed. The file put in place keeps the
// replaced file's permission bits, owner and group. *why (may be null) gets the reason.
bool commitSaveFile(QSaveFile& file, QString* why = nullptr);

// An INI file saved as a whole: settings() works on a file beside `path` that starts as a copy
// of it (so keys nobody touches stay, and QSettings::clear() drops them as usual), and commit()
// (or the destructor, as the settings class itself would) puts that file in place of `path` once
// every key reached the disk. The file put in place is the old text with only the keys whose
// values changed put in (inilines.h): every other line, comments and lines in a user's own form
// among them, keeps its bytes. Unchanged content leaves `path` untouched; a link keeps pointing
// at the replaced file, which keeps its permissions, owner and group. A failure leaves `path` as
// it was. A file this user may not write, or one in a folder that takes no new file, is never
// replaced: the settings then work on a copy elsewhere, and commit() refuses a change, naming
// `path` and the reason, while a save that changes nothing succeeds without a write.
class SettingsFileSave {
public:
  explicit SettingsFileSave(const QString& path);
  ~SettingsFileSave();
  SettingsFileSave(const SettingsFileSave&) = delete;
  SettingsFileSave& operator=(const SettingsFileSave&) = delete;

  QSettings& settings();
  // False, with *why (may be null) saying why, when the file could not be saved whole.
  // A save that succeeds also removes what killed saves of the same file left beside it.
  bool commit(QString* why = nullptr);

private:
  bool commitBeside(QString* why);
  // The old text with only the changed keys of `text` (the settings class's text, in the file
  // beside) put in, written to the file beside; `text` where that cannot be; empty when neither
  // could be written.
  QByteArray keptLines(const QByteArray& text);
  // Makes a new file at `path` holding `text`; false, with *why saying why, when it cannot (and
  // the file is not left behind).
  static bool copyInto(const QString& path, const QByteArray& text, QString* why);

  QString target; // the file replaced (a link's target)
  QString beside; // the file written; empty when the settings work on the target itself
  QByteArray oldText;
  QString unsaveable; // why no file beside could be made, when none was
  bool existed = false;
  bool done = false;
  std::unique_ptr<QLockFile> owner; // held while this save runs: marks `beside` as in use
  // The folder of `beside` when the target may not be replaced (`unsaveable` says why).
  std::unique_ptr<QTemporaryDir> scratch;
  std::unique_ptr<QSettings> store;
};

// Removes what killed saves of the settings file `path` left beside it: the settings class writes
// a save to `<file name>.` and six letters or digits, and renames that over the file once it is
// complete. Only while the lock the settings class holds for a save (`<file name>.lock`) can be
// taken: a save still running, in this program or another, keeps its file. Nothing else is
// touched.
void removeKilledSettingsTemporaries(const QString& path);

// SettingsFileSave on `path`, `write` filling its settings, then commit().
bool saveSettingsFile(const QString& path, const std::function<void(QSettings&)>& write,
                      QString* why = nullptr);

} // namespace QVornaShell
