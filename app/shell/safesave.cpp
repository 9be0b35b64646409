#include "shell/safesave.h"

#include "shell/inilines.h"
#include "system/filereplace.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace QVornaShell {

namespace {

QString saveTr(const char* text) { return QCoreApplication::translate("QVornaShell", text); }

void setWhy(QString* why, const QString& text) {
  if (why)
    *why = text;
}

// Whether the INI text holds `keys` whole key lines and ends with its last line's end: a file cut
// short lacks a line or ends inside one. Keys are written one per line, and a '[' opening a key
// is escaped, so the other lines are section headers and blank lines.
bool wholeIniText(const QByteArray& text, qsizetype keys) {
  if (text.isEmpty())
    return keys == 0;
  if (!text.endsWith('\n'))
    return false;
  // Counted in place: splitting the text made two copies of every line.
  qsizetype lines = 0;
  const QByteArrayView all(text);
  for (qsizetype start = 0; start < all.size();) {
    qsizetype end = all.indexOf('\n', start);
    if (end < 0)
      end = all.size();
    const QByteArrayView trimmed = all.sliced(start, end - start).trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith('['))
      ++lines;
    start = end + 1;
  }
  return lines == keys;
}

// Whether the INI text holds a key line, by the settings class's rules (comments are none).
bool iniHoldsKeys(const QByteArray& text) {
  const std::vector<IniLine> lines = iniLines(text);
  return std::any_of(lines.begin(), lines.end(),
                     [](const IniLine& line) { return line.kind == IniLine::Kind::Key; });
}

// Every key of the INI file at `path` with its value, as the settings class reads them.
QVariantMap iniValues(const QString& path) {
  QSettings settings(path, QSettings::IniFormat);
  QVariantMap values;
  for (const QString& key : settings.allKeys())
    values.insert(key, settings.value(key));
  return values;
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(bytes);
  return commitSaveFile(file);
}

std::filesystem::path nativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::string nativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString errorText(int error) {
  return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

// Why this user may not write the file at `path` (as the system tells it), empty when they may.
// Root may write a file whatever its mode: it is written then, its mode kept.
QString notWritable(const QString& path) {
  const int refused = vornaSys::writeRefusal(nativeName(path));
  return refused ? saveTr("it is not writable (%1)").arg(errorText(refused)) : QString();
}

// What a save of `target` leaves beside it when it is killed: the file beside
// (`<name>.saving-<hex>`), the lock the settings class holds while it writes that file (".lock"),
// the temporary it writes through (six letters or digits), and the lock that marks the file beside
// as in use for as long as its save runs (".owner"). Removed only once both locks can be taken:
// a save still running, in this program or another, holds them.
void removeStaleLeftovers(const QString& target, const QString& ownBeside) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  static const QString tail = QStringLiteral(R"(\.saving-[0-9a-f]{1,8})");
  const QRegularExpression pattern(QStringLiteral("^(%1%2)(\\.lock|\\.owner|\\.[A-Za-z0-9]{6})?$")
                                       .arg(QRegularExpression::escape(info.fileName()), tail));
  QStringList stems;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (match.hasMatch() && !stems.contains(match.captured(1)))
      stems.append(match.captured(1));
  }
  const QString own = QFileInfo(ownBeside).fileName();
  for (const QString& stem : std::as_const(stems)) {
    if (stem == own)
      continue;
    const QString leftover = folder.filePath(stem);
    // Only a dead owner makes a lock stale here, never its age: a slow save keeps its files.
    QLockFile writing(leftover + QStringLiteral(".lock"));
    writing.setStaleLockTime(0);
    QLockFile owner(leftover + QStringLiteral(".owner"));
    owner.setStaleLockTime(0);
    if (!writing.tryLock(0) || !owner.tryLock(0))
      continue;
    const QRegularExpression companion(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(stem)));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (companion.match(name).hasMatch())
        QFile::remove(folder.filePath(name));
    }
    QFile::remove(leftover);
  } // the locks' destructors remove the lock files
}

} // namespace

void removeKilledSettingsTemporaries(const QString& path) {
  const QFileInfo info(path);
  const QDir folder = info.absoluteDir();
  const QRegularExpression temporary(
      QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
  const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
  if (std::none_of(names.begin(), names.end(),
                   [&](const QString& name) { return temporary.match(name).hasMatch(); }))
    return;
  // The settings class's own lock; a dead holder's lock is stale, a live one's never.
  QLockFile saving(info.absoluteFilePath() + QStringLiteral(".lock"));
  saving.setStaleLockTime(0);
  if (!saving.tryLock(0))
    return;
  for (const QString& name : names)
    if (temporary.match(name).hasMatch() && QFile::remove(folder.filePath(name)))
      qInfo().noquote() << "removed what a cut-off save of the settings left:"
                        << folder.filePath(name);
}

namespace {

// Qt's settings objects know a file they have read by its size and time: a file put in place of
// one of its size within the same millisecond would be read back as the old text in this
// process. The new file is dated a millisecond after the one it replaced.
void dateAfter(const QString& path, const QDateTime& replaced) {
  if (!replaced.isValid() || QFileInfo(path).lastModified() > replaced)
    return;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly))
    file.setFileTime(replaced.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace

bool commitSaveFile(QSaveFile& file, QString* why) {
  const auto cancel = [&](const QString& reason) {
    setWhy(why, reason);
    file.cancelWriting();
    file.commit(); // removes the file beside
    return false;
  };
  if (!file.flush())
    return cancel(file.errorString());
  // The file put in place is new: it takes the replaced file's mode, owner and group.
  if (const int failed = vornaSys::takeAccessOf(file.handle(), nativeName(file.fileName())))
    return cancel(saveTr("the file %1 could not keep its permissions: %2")
                      .arg(file.fileName(), errorText(failed)));
  const QDateTime replaced = QFileInfo(file.fileName()).lastModified();
  if (!file.commit()) {
    setWhy(why, file.errorString());
    return false;
  }
  dateAfter(file.fileName(), replaced);
  return true;
}

SettingsFileSave::SettingsFileSave(const QString& path) {
  const QFileInfo info(path);
  target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  const QFileInfo old(target);
  existed = old.exists();
  bool readable = !existed;
  if (existed && !old.isFile()) {
    unsaveable = old.isDir() ? saveTr("a folder stands in its place") : saveTr("it is no file");
  } else if (existed) {
    QFile in(target);
    if (in.open(QIODevice::ReadOnly)) {
      oldText = in.readAll();
      readable = in.error() == QFileDevice::NoError;
    }
    if (!readable)
      unsaveable = in.errorString();
  }
  if (readable && existed)
    unsaveable = notWritable(target);
  // A new name beside the file, so that the rename stays on its file system. Where it can, the
  // name starts as a second link to the file: the settings read the old content through it, and
  // their own save replaces the link, never the file. Elsewhere it starts as a copy.
  for (int attempt = 0; readable && unsaveable.isEmpty() && attempt < 16 && beside.isEmpty();
       ++attempt) {
    const QString candidate = QFile::decodeName(vornaSys::besideName(nativeName(target)).c_str());
    if (QFileInfo::exists(candidate))
      continue;
    // Taken before the file exists, so that another save's cleanup never sees it unowned.
    auto lock = std::make_unique<QLockFile>(candidate + QStringLiteral(".owner"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
      if (lock->error() == QLockFile::PermissionError)
        unsaveable = saveTr("no file can be made beside it (%1)").arg(errorText(EACCES));
      else if (lock->error() != QLockFile::LockFailedError)
        unsaveable = saveTr("no file can be made beside it");
      continue;
    }
    owner = std::move(lock);
    if (existed) {
      std::error_code ec;
      std::filesystem::create_hard_link(nativePath(target), nativePath(candidate), ec);
      if (!ec) {
        beside = candidate;
        break;
      }
    }
    if (!copyInto(candidate, oldText, &unsaveable)) {
      if (QFileInfo::exists(candidate))
        continue;
      break;
    }
    beside = candidate;
  }
  if (beside.isEmpty()) {
    owner.reset();
    if (readable && unsaveable.isEmpty())
      unsaveable = saveTr("no file can be made beside it");
  }
  // A file this user may not replace still gets its settings on a copy, in a folder of the
  // program's own: the copy tells at commit whether the save changes anything. A save that
  // changes nothing is then no failure (opening a study in a read-only folder writes nothing and
  // says nothing); one that does is refused naming the file.
  if (readable && beside.isEmpty()) {
    scratch = std::make_unique<QTemporaryDir>();
    const QString copy = scratch->isValid() ? scratch->filePath(old.fileName()) : QString();
    QString ignored; // the reason the file itself may not be written stands
    if (!copy.isEmpty() && copyInto(copy, oldText, &ignored))
      beside = copy;
    else
      scratch.reset();
  }
  store = std::make_unique<QSettings>(beside.isEmpty() ? path : beside, QSettings::IniFormat);
}

bool SettingsFileSave::copyInto(const QString& path, const QByteArray& text, QString* why) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (!QFileInfo::exists(path))
      *why = saveTr("no file can be made beside it (%1)").arg(out.errorString());
    return false;
  }
  const bool copied = out.write(text) == text.size() && out.flush();
  out.close();
  if (!copied || out.error() != QFileDevice::NoError) {
    *why = saveTr("no copy can be made beside it (%1)").arg(out.errorString());
    QFile::remove(path);
    return false;
  }
  return true;
}

SettingsFileSave::~SettingsFileSave() {
  if (done)
    return;
  QString why;
  if (!commit(&why))
    qWarning().noquote() << "settings file not saved:" << target << "-" << why;
}

QSettings& SettingsFileSave::settings() { return *store; }

bool SettingsFileSave::commit(QString* why) {
  if (done)
    return true;
  done = true;
  const bool saved = commitBeside(why);
  owner.reset();
  // A killed save's files stay until a later save of the same file succeeds.
  if (saved && !beside.isEmpty() && !scratch)
    removeStaleLeftovers(target, beside);
  return saved;
}

bool SettingsFileSave::commitBeside(QString* why) {
  // With nothing set the settings class writes nothing, and the file beside keeps the old text,
  // which the checks below cannot tell from a write that failed (a line it cannot read, such as a
  // "#" comment, hides the failure from its status). So it writes its text all the same: a key set
  // to its own value; the old lines are put back below.
  if (!beside.isEmpty()) {
    const QStringList held = store->allKeys();
    if (!held.isEmpty())
      store->setValue(held.first(), store->value(held.first()));
  }
  store->sync();
  // A line the settings class cannot read (one a user typed) is a format error of the old text,
  // not of the save: the keys are written all the same, and the line is kept below.
  const bool synced = store->status() == QSettings::NoError ||
                      (!beside.isEmpty() && store->status() == QSettings::FormatError);
  const qsizetype keys = store->allKeys().size();
  store.reset();
  if (beside.isEmpty()) {
    if (!synced)
      setWhy(why, unsaveable.isEmpty()
                      ? saveTr("the file %1 could not be written").arg(target)
                      : saveTr("the file %1 could not be written: %2").arg(target, unsaveable));
    return synced;
  }
  const auto fail = [&](const QString& reason) {
    QFile::remove(beside);
    setWhy(why, reason);
    return false;
  };
  // Named by the user's file: the file beside is no name of theirs.
  if (!synced)
    return fail(saveTr("the file %1 could not be written").arg(target));
  QFile written(beside);
  if (!written.open(QIODevice::ReadOnly))
    return fail(saveTr("the file %1 could not be written: %2").arg(target, written.errorString()));
  QByteArray text = written.readAll();
  written.close();
  // No key to write leaves nothing for the settings class to write: the file holds none.
  const bool nothingToWrite = keys == 0 && !iniHoldsKeys(text);
  if (!nothingToWrite && !wholeIniText(text, keys))
    return fail(saveTr("the file %1 could not be written whole (is the disk full?)").arg(target));
  if (existed && text != oldText) {
    text = keptLines(text);
    if (text.isEmpty() && keys > 0)
      return fail(saveTr("the file %1 could not be written whole (is the disk full?)").arg(target));
  }
  if (existed && text == oldText) { // nothing changed: the file and its time stay
    QFile::remove(beside);
    return true;
  }
  if (scratch)
    return fail(saveTr("the file %1 could not be written: %2").arg(target, unsaveable));
  if (existed) {
    if (const QString reason = notWritable(target); !reason.isEmpty())
      return fail(saveTr("the file %1 could not be written: %2").arg(target, reason));
  }
  // The file put in place keeps the replaced file's mode, owner and group.
  const QDateTime replaced = QFileInfo(target).lastModified();
  if (const int failed = vornaSys::replaceKeepingAccess(nativeName(beside), nativeName(target)))
    return fail(saveTr("the file %1 could not be replaced: %2").arg(target, errorText(failed)));
  dateAfter(target, replaced);
  return true;
}

QByteArray SettingsFileSave::keptLines(const QByteArray& text) {
  // Only against the text the save started from: a file changed since is written as the
  // settings class wrote it.
  QFile now(target);
  if (!now.open(QIODevice::ReadOnly) || now.readAll() != oldText)
    return text;
  // The values as read back from the text (a flag set is read as the text "true").
  const QVariantMap values = iniValues(beside);
  const std::optional<QByteArray> kept =
      keepUntouchedIniLines(oldText, text, iniValues(target), values);
  if (!kept || *kept == text)
    return text;
  if (*kept == oldText)
    return oldText;
  // Kept only when it reads as the settings class's own text: else that text stands.
  if (writeWhole(beside, *kept) && iniValues(beside) == values)
    return *kept;
  return writeWhole(beside, text) ? text : QByteArray();
}

bool saveSettingsFile(const QString& path, const std::function<void(QSettings&)>& write,
                      QString* why) {
  SettingsFileSave save(path);
  write(save.settings());
  return save.commit(why);
}

} // namespace QVornaShell
