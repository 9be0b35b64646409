// The study definition's INI file: reading, completing, saving, resetting with a backup and the
// field-by-field check. Everything is driven by the field table; the results-database password
// goes to the credential store and the file holds "INVALID" in its place.
#include "study/qvornadef.h"

#include "shell/logcategory.h"
#include "shell/safesave.h"
#include "shell/settingsvalues.h"
#include "study/credentialstore.h"
#include "study/qvornadeffieldtable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QSettings>

#include <optional>
#include <utility>
#include <vector>

namespace QVornaData {

namespace {

const char* const passwordGroup = "RESULTS";
const char* const passwordKey = "RESULTS_Sql_PassWord";

QString invalidText() { return QStringLiteral("INVALID"); }

bool isPassword(const QVornaDefFieldEntry& entry) {
  return qstrcmp(entry.group, passwordGroup) == 0 && qstrcmp(entry.key, passwordKey) == 0;
}

// The credential store entry of the password of the study file `filePath`: unique to the file
// (its absolute path) and the field.
QString credentialName(const QString& filePath) {
  return QFileInfo(filePath).absoluteFilePath() + QLatin1Char('#') + QLatin1String(passwordKey);
}

// No password to keep: "INVALID", or nothing typed.
bool isNoPassword(const QString& password) {
  return password.isEmpty() || password == invalidText();
}

// Keeps `password` for the file: in the credential store, or for the session when the store
// cannot be reached (said once per session, by the store's session). No password needs no store:
// an entry the file had goes if the store can be reached, and nothing is reported otherwise.
// True when the password is in the store (or there is none to keep), so that a clear-text copy
// elsewhere may go.
bool storePassword(const QString& filePath, const QString& password) {
  if (filePath.isEmpty())
    return isNoPassword(password);
  if (isNoPassword(password)) {
    SessionSecrets::forget(credentialName(filePath));
    return true;
  }
  return SessionSecrets::keep(credentialName(filePath), password) == SessionSecrets::Kept::InStore;
}

// The password kept for the file, or "INVALID" when it has none.
QString storedPassword(const QString& filePath) {
  if (filePath.isEmpty())
    return invalidText();
  QString secret;
  if (SessionSecrets::find(credentialName(filePath), &secret))
    return secret;
  return invalidText();
}

// A password standing in the file in clear text (anything but "INVALID", nothing, or the empty
// marker).
bool isClearTextPassword(const QVariant& inFile) {
  if (!inFile.isValid())
    return false;
  const QString text = convertToFieldType(inFile, QMetaType::QString).toString();
  return !text.isEmpty() && text != invalidText();
}

// What the file holds in place of `password`: nothing for an empty one (which is no secret and
// needs no store), else "INVALID".
QString fileTextOfPassword(const QString& password) {
  return password.isEmpty() ? QString() : invalidText();
}

// Writes `value` of `entry` under `settingsKey`; the password goes to the credential store (or
// the session's memory) and "INVALID" into the file. Only the file can fail: its status tells.
void writeField(QSettings& settings, const QString& settingsKey, const QVornaDefFieldEntry& entry,
                const QVariant& value, const QString& filePath) {
  if (!isPassword(entry)) {
    settings.setValue(settingsKey, value);
    return;
  }
  const QString password = convertToFieldType(value, QMetaType::QString).toString();
  settings.setValue(settingsKey, fileTextOfPassword(password));
  storePassword(filePath, password);
}

// The keys a file held when an operation opened it: a formerly shared key counts only if the file
// had it then, not once the operation has written the field that owns it. Only the shared keys
// are looked up: listing every key of the file cost more than the rest of the read.
QSet<QString> keysInFile(const QSettings& settings) {
  QSet<QString> keys;
  for (const QVornaDefFieldEntry& entry : defFieldTable())
    if (entry.sharedKey) {
      const QString& shared = entry.sharedSettingsKey;
      if (settings.contains(shared))
        keys.insert(shared);
    }
  return keys;
}

// Handed to QSettings::value as the default, so that one look-up tells whether a key is there and
// gives its value (contains and then value looked every key up twice). Recognised by its shared
// storage, which a value read from a file never has, not merely by its type.
struct AbsentMarker {
  char storage[64] = {};
};

const QVariant& absentMarker() {
  static const QVariant marker = QVariant::fromValue(AbsentMarker{});
  return marker;
}

// Whether a flag setting's value is one the store writes or a user types for it: true, false
// (any case), 1 or 0. A value that is no text passes when it is a flag already.
bool holdsStoredFlag(const QVariant& stored) {
  if (stored.metaType().id() == QMetaType::Bool)
    return true;
  if (stored.metaType().id() != QMetaType::QString)
    return stored.canConvert<bool>();
  const QString text = stored.toString().trimmed();
  return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
         text == QLatin1String("1") || text == QLatin1String("0");
}

// A number or flag setting whose text holds no value of its kind: read as its default (and
// logged), never written back as what a conversion made of it (0, true), so the user's line
// stays for the user to mend.
bool holdsGarbledValue(const QVornaDefFieldEntry& entry, const QVariant& value) {
  if (!value.isValid() || isPassword(entry))
    return false;
  switch (entry.type) {
  case QMetaType::Int:
  case QMetaType::Double:
    return !QVornaShell::holdsStoredNumber(value, entry.type == QMetaType::Int);
  case QMetaType::Bool:
    return !holdsStoredFlag(value);
  default:
    return false;
  }
}

// The file's value under `settingsKey`, or nothing when the file does not hold the key.
std::optional<QVariant> fileValue(const QSettings& settings, const QString& settingsKey) {
  QVariant value = settings.value(settingsKey, absentMarker());
  if (value.metaType() == absentMarker().metaType() &&
      value.constData() == absentMarker().constData())
    return std::nullopt;
  return value;
}

// Where and what the file holds for an entry: under its own key, else under the key it shared
// with another field in files written before it had its own; no key when the file holds neither.
struct PresentValue {
  QString settingsKey;
  QVariant value;
};

PresentValue presentValue(const QSettings& settings, const QVornaDefFieldEntry& entry,
                          const QSet<QString>& keysBefore) {
  const QString& own = entry.settingsKey;
  if (std::optional<QVariant> value = fileValue(settings, own))
    return {own, std::move(*value)};
  if (entry.sharedKey) {
    const QString& shared = entry.sharedSettingsKey;
    if (keysBefore.contains(shared))
      return {shared, settings.value(shared)};
  }
  return {};
}

// Sets the entry's member of `def` from `inFile`, the file's value under `settingsKey`. A
// clear-text password is used, moved into the credential store and replaced by "INVALID" in the
// file (it stays only when the store refuses it, so that it is not lost).
void applyStoredValue(QVornaDef* def, QSettings& settings, const QString& settingsKey,
                      const QVornaDefFieldEntry& entry, const QVariant& inFile) {
  if (entry.type == QMetaType::Bool && !holdsStoredFlag(inFile)) {
    // Any other text would read as true: the default, and the log says so.
    qCWarning(logCategory()).noquote()
        << QStringLiteral("settings %1: the key \"%2\" holds \"%3\", not true or false: its "
                          "default %4 is used")
               .arg(settings.fileName(), settingsKey, inFile.toString(),
                    entry.defaultValue.toString());
    entry.setter(def, convertToFieldType(entry.defaultValue, entry.type));
    return;
  }
  if (!isPassword(entry)) {
    // A number setting that holds no number would read as 0: its default, and the log says so,
    // naming the user's file (the settings may work on a file beside it).
    const bool number = entry.type == QMetaType::Int || entry.type == QMetaType::Double;
    entry.setter(
        def, convertToFieldType(number ? QVornaShell::numberOrDefault(inFile, entry.defaultValue,
                                                                      entry.type == QMetaType::Int,
                                                                      def->filePath, settingsKey)
                                       : inFile,
                                entry.type));
    return;
  }
  if (!isClearTextPassword(inFile)) {
    // An empty password stands in the file as it is: nothing to look up.
    const bool none =
        inFile.isValid() && convertToFieldType(inFile, QMetaType::QString).toString().isEmpty();
    entry.setter(def, none ? QString() : storedPassword(def->filePath));
    return;
  }
  const QString password = convertToFieldType(inFile, QMetaType::QString).toString();
  entry.setter(def, password);
  if (storePassword(def->filePath, password))
    settings.setValue(settingsKey, invalidText());
  else
    qCWarning(logCategory()) << "The results-database password stays in clear text in"
                             << def->filePath;
}

// Why the settings class must not read the file at path, empty when it may: a binary value the
// program never writes there could make it allocate gigabytes (every read, and every write,
// which reads the file again first).
QString refusal(const QString& path) {
  const QString why = QVornaShell::checkStoredValueFile(path);
  if (!why.isEmpty())
    qCWarning(logCategory()) << "The study definition" << path << "is not read:" << why;
  return why;
}

// Renames the study file to a free backup name. The backup keeps the password: the file's clear
// text or the store's entry for the file goes to the store under the backup's name, and the
// backup holds "INVALID" in its place.
bool backUpFile(const QString& filePath) {
  const QDateTime now = QDateTime::currentDateTime();
  QString target;
  for (int attempt = 1; attempt <= defBackupAttempts && target.isEmpty(); ++attempt) {
    const QString candidate = defBackupPath(filePath, now, attempt);
    if (!QFileInfo::exists(candidate))
      target = candidate;
  }
  if (target.isEmpty() || !QFile::rename(filePath, target)) {
    qCWarning(logCategory()) << "Could not back up the study definition" << filePath
                             << "; it is left unchanged";
    return false;
  }
  if (!refusal(target).isEmpty())
    return true; // kept as it was; a password in it is not moved
  QSettings backup(target, QSettings::IniFormat);
  const QString settingsKey = fieldSettingsKey(passwordGroup, passwordKey);
  const QVariant inFile = backup.value(settingsKey);
  const bool clearText = isClearTextPassword(inFile);
  const QString password = clearText ? convertToFieldType(inFile, QMetaType::QString).toString()
                                     : storedPassword(filePath);
  if (password != invalidText() && storePassword(target, password) && clearText) {
    backup.setValue(settingsKey, invalidText());
    backup.sync();
  }
  return true;
}

// Whether the store would write `converted` as the very text the file holds for `inFile`: a flag
// or number read as its own text. The store writes both through QVariant::toString, and neither
// holds the '@' that it would escape.
bool writesStoredText(const QVariant& inFile, const QVariant& converted) {
  if (inFile.metaType().id() != QMetaType::QString)
    return false;
  switch (converted.metaType().id()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::Double:
    return converted.toString() == inFile.toString();
  default:
    return false;
  }
}

// The flag (*failed, or local when failed is null) cleared and the def's file path taken from
// `path` unless empty; null when that file is refused (the flag then set).
bool* openedSettingsPath(bool* failed, bool& local, QString& filePath, const QString& path) {
  bool& fail = failed ? *failed : local;
  if (!path.isEmpty())
    filePath = path;
  fail = !refusal(filePath).isEmpty();
  return fail ? nullptr : &fail;
}

// Runs `body(fail, settings)` on the settings file at `path`, which becomes the def's file path
// unless empty; the flag (*failed, or a local one when failed is null) starts cleared.
template <class Body>
void withSettingsFile(bool* failed, QString& filePath, const QString& path, Body body) {
  bool local = false;
  bool* fail = openedSettingsPath(failed, local, filePath, path);
  if (!fail)
    return;
  QSettings settings(filePath, QSettings::IniFormat);
  body(*fail, settings);
}

// withSettingsFile for a body that writes: the file is replaced only once written whole, and a
// save that did not reach the disk sets the flag and *why (may be null): the file refused, or
// the reason the save gives.
template <class Body>
void withSavedSettingsFile(bool* failed, QString* why, QString& filePath, const QString& path,
                           Body body) {
  bool local = false;
  bool* fail = openedSettingsPath(failed, local, filePath, path);
  if (!fail) {
    if (why)
      *why = QVornaShell::checkStoredValueFile(filePath);
    return;
  }
  QVornaShell::SettingsFileSave save(filePath);
  body(*fail, save.settings());
  if (!save.commit(why))
    *fail = true;
}

template <class Body>
void withSavedSettingsFile(bool* failed, QString& filePath, const QString& path, Body body) {
  withSavedSettingsFile(failed, nullptr, filePath, path, body);
}

// A retired former key of the entry goes once the entry is written or read under its own: the
// file then holds the setting once.
void retireFormerKey(QSettings& settings, const QVornaDefFieldEntry& entry) {
  if (entry.sharedKeyRetired && settings.contains(entry.sharedSettingsKey))
    settings.remove(entry.sharedSettingsKey);
}

// The field's position in the table, which is its place in a stored record.
std::size_t tableIndex(const QVornaDefFieldEntry& entry) {
  return std::size_t(&entry - defFieldTable().data());
}

// A new record of what the file at `path` holds: a copy of the def's when that is of the same
// file (the fields an operation does not touch keep theirs), else one that knows nothing.
std::shared_ptr<QVornaDefStored> storedRecordFor(const QVornaDef& def, const QString& path) {
  auto record = std::make_shared<QVornaDefStored>();
  record->path = QFileInfo(path).absoluteFilePath();
  if (def.stored && def.stored->path == record->path)
    record->values = def.stored->values;
  record->values.resize(defFieldTable().size());
  return record;
}

} // namespace

void QVornaDef::saveField(const char* group, const char* key, const QVariant& value) {
  if (filePath.isEmpty())
    qCDebug(logCategory()) << "QVornaDef::saveField called without a filePath set";
  const QVornaDefFieldEntry* entry =
      findFieldEntry(QLatin1String(group ? group : ""), QLatin1String(key ? key : ""));
  QVariant toWrite = value;
  if (entry) {
    toWrite = convertToFieldType(value, entry->type);
    entry->setter(this, toWrite);
  }
  if (filePath.isEmpty() || !refusal(filePath).isEmpty())
    return;
  QVornaShell::SettingsFileSave save(filePath);
  QSettings& settings = save.settings();
  if (entry) {
    writeField(settings, entry->settingsKey, *entry, toWrite, filePath);
    retireFormerKey(settings, *entry);
  } else {
    settings.setValue(fieldSettingsKey(group, key), toWrite);
  }
  if (save.commit() && entry && stored && stored->path == QFileInfo(filePath).absoluteFilePath()) {
    auto record = std::make_shared<QVornaDefStored>(*stored);
    record->values[tableIndex(*entry)] = entry->getter(this);
    stored = std::move(record);
  }
}

void QVornaDef::loadFields(bool* failed, const QString& path, bool strict) {
  withSettingsFile(failed, filePath, path, [&](bool& fail, QSettings& settings) {
    const QSet<QString> keysBefore = keysInFile(settings);
    std::shared_ptr<QVornaDefStored> record = storedRecordFor(*this, filePath);
    for (const QVornaDefFieldEntry& entry : defFieldTable()) {
      std::optional<QVariant>& held = record->values[tableIndex(entry)];
      held.reset();
      const PresentValue present = presentValue(settings, entry, keysBefore);
      if (present.settingsKey.isEmpty()) {
        if (strict) {
          fail = true;
          return;
        }
        continue;
      }
      try {
        applyStoredValue(this, settings, present.settingsKey, entry, present.value);
        held = entry.getter(this);
      } catch (...) {
        if (strict) {
          fail = true;
          return;
        }
      }
    }
    stored = std::move(record);
  });
}

void QVornaDef::loadAndComplete(bool* failed, const QString& path, bool strict) {
  bool localFailed = false;
  bool& completeFailed = failed ? *failed : localFailed;
  std::shared_ptr<QVornaDefStored> record;
  withSavedSettingsFile(&completeFailed, filePath, path, [&](bool& fail, QSettings& settings) {
    const QSet<QString> keysBefore = keysInFile(settings);
    record = storedRecordFor(*this, filePath);
    for (const QVornaDefFieldEntry& entry : defFieldTable()) {
      if (entry.persist != Persist::Stored)
        continue;
      std::optional<QVariant>& held = record->values[tableIndex(entry)];
      const QString& own = entry.settingsKey;
      const PresentValue present = presentValue(settings, entry, keysBefore);
      if (present.settingsKey.isEmpty()) {
        const QVariant value = convertToFieldType(entry.defaultValue, entry.type);
        writeField(settings, own, entry, value, filePath);
        held = value;
        continue;
      }
      try {
        applyStoredValue(this, settings, present.settingsKey, entry, present.value);
        held = entry.getter(this);
        // A value found under a formerly shared key gets its own key, completing the file.
        if (present.settingsKey != own)
          settings.setValue(own, entry.getter(this));
        retireFormerKey(settings, entry);
      } catch (...) {
        held.reset();
        if (strict) {
          fail = true;
          return;
        }
      }
    }
    // Defaults that could not be written leave the file incomplete: not a success.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
      fail = true;
  });
  if (!completeFailed && record)
    stored = std::move(record);
}

void QVornaDef::saveAll(bool* failed, const QString& path) { saveAll(failed, path, nullptr); }

void QVornaDef::saveAll(bool* failed, const QString& path, QString* why) {
  bool localFailed = false;
  bool& saveFailed = failed ? *failed : localFailed;
  QString reason;
  std::shared_ptr<QVornaDefStored> record;
  withSavedSettingsFile(&saveFailed, &reason, filePath, path, [&](bool&, QSettings& settings) {
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    const bool known = stored && stored->path == absolute;
    record = storedRecordFor(*this, filePath);
    for (const QVornaDefFieldEntry& entry : defFieldTable()) {
      if (entry.persist != Persist::Stored)
        continue;
      std::optional<QVariant>& held = record->values[tableIndex(entry)];
      const QVariant now = entry.getter(this);
      retireFormerKey(settings, entry);
      // Not changed by this record and still in the file: whatever the file holds now is the
      // last writer's (the user's edit in the text editor, another dialog's save), not stale.
      if (known && held && *held == now && settings.contains(entry.settingsKey))
        continue;
      writeField(settings, entry.settingsKey, entry, convertToFieldType(now, entry.type), filePath);
      held = now;
    }
    // Whether the file was written is the save's to tell: the settings' status also reports a
    // line of the old text they cannot read (a "#" comment), which the save keeps as it stands.
  });
  if (saveFailed)
    qCWarning(logCategory()).noquote()
        << "The study definition" << filePath << "could not be written:" << reason;
  if (why)
    *why = saveFailed ? reason : QString();
  if (!saveFailed && record)
    stored = std::move(record);
}

void QVornaDef::saveAll(bool* failed) {
  const QString path = filePath;
  saveAll(failed, path);
}

void QVornaDef::writeFieldDefault(bool* notFound, const QString& group, const QString& key) {
  bool localNotFound = false;
  bool& missing = notFound ? *notFound : localNotFound;
  const QVornaDefFieldEntry* entry = findFieldEntry(group, key);
  if (!entry) {
    missing = true;
    return;
  }
  if (!refusal(filePath).isEmpty())
    return;
  QVornaShell::SettingsFileSave save(filePath);
  writeField(save.settings(), entry->settingsKey, *entry, entry->defaultValue, filePath);
  retireFormerKey(save.settings(), *entry);
  missing = false;
  // The member keeps its value: only what the file holds is the default now.
  if (save.commit() && stored && stored->path == QFileInfo(filePath).absoluteFilePath()) {
    auto record = std::make_shared<QVornaDefStored>(*stored);
    record->values[tableIndex(*entry)] = convertToFieldType(entry->defaultValue, entry->type);
    stored = std::move(record);
  }
}

void QVornaDef::resetToDefaults(bool* failed, const QString& path, bool backup) {
  bool localFailed = false;
  bool& fail = failed ? *failed : localFailed;
  if (!path.isEmpty())
    filePath = path;
  fail = false;
  // A file the settings class must not read is set aside as a backup whether asked or not, so
  // that the defaults go into a new file and nothing of it is lost.
  if (!backup && QFileInfo::exists(filePath) && !refusal(filePath).isEmpty())
    backup = true;
  if (backup && QFileInfo::exists(filePath) && !backUpFile(filePath)) {
    fail = true;
    return;
  }
  QVornaShell::SettingsFileSave save(filePath);
  QSettings& settings = save.settings();
  std::shared_ptr<QVornaDefStored> record = storedRecordFor(*this, filePath);
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    if (entry.persist != Persist::Stored)
      continue;
    const QVariant value = convertToFieldType(entry.defaultValue, entry.type);
    writeField(settings, entry.settingsKey, entry, value, filePath);
    retireFormerKey(settings, entry);
    try {
      entry.setter(this, value);
    } catch (...) {
    }
    record->values[tableIndex(entry)] = entry.getter(this);
  }
  if (!save.commit())
    fail = true;
  else
    stored = std::move(record);
}

void QVornaDef::checkAndRepair(bool* incomplete, int* count, QString* key, QString* group,
                               QString path, bool strict) {
  bool localIncomplete = false;
  int localCount = 0;
  QString localKey;
  QString localGroup;
  bool& notComplete = incomplete ? *incomplete : localIncomplete;
  int& position = count ? *count : localCount;
  QString& atKey = key ? *key : localKey;
  QString& atGroup = group ? *group : localGroup;

  notComplete = false;
  position = 0;
  atKey.clear();
  atGroup.clear();
  if (!path.isEmpty())
    filePath = std::move(path);
  atKey = QStringLiteral("File existence");
  if (!QFileInfo::exists(filePath)) {
    notComplete = true;
    return;
  }
  // Not repaired: the file stays as it is for the user to edit, back up or reset.
  if (const QString why = refusal(filePath); !why.isEmpty()) {
    notComplete = true;
    atKey = why;
    return;
  }

  // Repairs replace the file only once written whole (when this ends, as the settings would).
  QVornaShell::SettingsFileSave save(filePath);
  QSettings& settings = save.settings();
  const QSet<QString> keysBefore = keysInFile(settings);
  // The field reached, told the caller when the check stops: naming every field on the way
  // cost two texts per field.
  const QVornaDefFieldEntry* reached = nullptr;
  const auto tellReached = [&] {
    if (!reached)
      return;
    atKey = QLatin1String(reached->key);
    atGroup = QLatin1String(reached->group);
  };
  // What the file holds for each field once repaired: what was read or written, which is what
  // reading the file again gives (empty only where the check neither read nor wrote the field).
  std::vector<std::optional<QVariant>> held(defFieldTable().size());
  // The value writeField leaves in the file for `value`.
  const auto written = [](const QVornaDefFieldEntry& entry, const QVariant& value) {
    return isPassword(entry) ? QVariant(fileTextOfPassword(
                                   convertToFieldType(value, QMetaType::QString).toString()))
                             : value;
  };
  int n = 0;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    ++n;
    position = n;
    reached = &entry;
    const QString& own = entry.settingsKey;
    const PresentValue present = presentValue(settings, entry, keysBefore);
    const QVariant& value = present.value;
    // The empty-variant marker is how the store writes an empty list: for a list field it is a
    // value like any other, so a file written by saveAll always passes the check.
    const bool missing =
        present.settingsKey.isEmpty() || (!value.isValid() && entry.type != QMetaType::QStringList);
    if (missing) {
      if (strict) {
        notComplete = true;
        tellReached();
        return;
      }
      if (entry.persist == Persist::Stored) {
        writeField(settings, own, entry, entry.defaultValue, filePath);
        held[std::size_t(n - 1)] = written(entry, entry.defaultValue);
        retireFormerKey(settings, entry);
      }
      continue;
    }
    const QVariant converted = convertToFieldType(value, entry.type);
    // A value whose conversion writes the very text the file holds is not written back: the
    // line stays as it stands.
    if (holdsGarbledValue(entry, value) ||
        (present.settingsKey == own && converted.metaType() != value.metaType() &&
         writesStoredText(value, converted))) {
      held[std::size_t(n - 1)] = value;
    } else if (converted.metaType() != value.metaType() || present.settingsKey != own) {
      writeField(settings, own, entry, converted, filePath);
      held[std::size_t(n - 1)] = written(entry, converted);
    } else {
      held[std::size_t(n - 1)] = value;
    }
    retireFormerKey(settings, entry);
  }
  tellReached();
  // The save writes the repairs when this ends: written here as well, the file was written and
  // then read back whole a second time.
  // The repaired file loaded leniently, from the values just read and written rather than by
  // looking every key up again.
  notComplete = false;
  std::optional<QSet<QString>> keysAfter;
  std::shared_ptr<QVornaDefStored> record = storedRecordFor(*this, filePath);
  std::size_t i = 0;
  for (const QVornaDefFieldEntry& entry : defFieldTable()) {
    std::optional<QVariant>& loaded = record->values[i];
    loaded.reset();
    std::optional<QVariant>& value = held[i++];
    QString settingsKey = entry.settingsKey;
    if (!value) {
      if (!keysAfter)
        keysAfter = keysInFile(settings);
      PresentValue present = presentValue(settings, entry, *keysAfter);
      if (present.settingsKey.isEmpty())
        continue;
      settingsKey = std::move(present.settingsKey);
      value = std::move(present.value);
    }
    try {
      applyStoredValue(this, settings, settingsKey, entry, *value);
      loaded = entry.getter(this);
    } catch (...) {
    }
  }
  stored = std::move(record);
}

} // namespace QVornaData
