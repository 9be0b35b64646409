#pragma once
// The study definition: the settings record of one study (851 typed settings with defaults),
// kept in the study folder as the INI file "qvornadef.ini".

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaData {

// The default condition commands of the marker analysis: six condition numbers, each mapped to a
// text command.
QVariantMap defaultMarkerSegmentOperations();

// Backup of a study file made by a reset: in the folder of `filePath`, its name without the last
// extension, "_backup_", the local date and time `when` as year-month-dayThours-minutes-seconds,
// and ".ini"; an `attempt` above 1 adds "_" and the number before ".ini", for a name that is free.
QString defBackupPath(const QString& filePath, const QDateTime& when, int attempt = 1);
// How many names a reset tries before it gives up (and changes nothing).
constexpr int defBackupAttempts = 100;

// What a study file held for each field of the table (by its position in the table; nothing
// where the file lacked it), as a record read or wrote it last.
struct QVornaDefStored {
  QString path; // absolute
  std::vector<std::optional<QVariant>> values;
};

// A plain value: copies carry every member. Texts, lists and the map are implicitly shared, so a
// copy costs little until one side changes. Every member but `filePath`, `stored` and
// `mainWindow` is a setting with an entry in the field table (qvornadeffieldtable.h).
class QVornaDef {
public:
  QVornaDef() = default;
  // Defaults, with `filePath` set to `path`.
  explicit QVornaDef(const QString& path);

  // The study file this record was read from or is written to; empty when it has none yet.
  QString filePath;
  // What the file held when this record (or the one it was copied from) last read or wrote it;
  // null before either. saveAll writes only what the record changed since, so that what another
  // writer put in the file meanwhile (the user in the text editor, another dialog) stays.
  std::shared_ptr<const QVornaDefStored> stored;

#define VORNA_DEF_FIELD(Type, group, member, defaultValue) Type member = defaultValue;
#define VORNA_DEF_FIELD_EX(Type, group, member, key, sharedKey, defaultValue)                      \
  Type member = defaultValue;
#include "study/qvornadeffields.inc"
#undef VORNA_DEF_FIELD
#undef VORNA_DEF_FIELD_EX

  // Not a setting, never stored or owned; null unless the record belongs to a main window.
  QVornaMainWindow::QVornaMain* mainWindow = nullptr;

  // Persistence in the study file. Out-parameters may be null. A non-empty `path` replaces
  // `filePath` first; an empty one keeps it. The results-database password never stands in the
  // file: it lives in the credential store (credentialstore.h), keyed by the file's absolute path,
  // or for the session only when the store cannot be reached (said once per session, not a
  // failure of the file's save).

  // Sets the field (group, key) to `value`, converted to its type, and writes it to `filePath` at
  // once. A group and key that name no field are written unconverted and change no member.
  void saveField(const char* group, const char* key, const QVariant& value);
  // Reads every field present in the file. Strict: stops with *failed at the first missing key;
  // lenient: skips missing keys. A clear-text password found in the file is moved into the
  // credential store and the file rewritten without it.
  void loadFields(bool* failed, const QString& path, bool strict);
  // Reads every field present and writes the default of every field the file lacks (the member
  // keeps its value then); *failed also when those defaults cannot be written.
  void loadAndComplete(bool* failed, const QString& path, bool strict);
  // Writes every field this record changed since it last read or wrote the file (`stored`), and
  // every field the file lacks; all of them to a file it has not read or written. The others
  // keep what the file holds, which may be another writer's. *failed when, and only when, the
  // file could not be written; the reason is logged and goes to *why (may be null; cleared on
  // success).
  void saveAll(bool* failed, const QString& path);
  void saveAll(bool* failed, const QString& path, QString* why);
  void saveAll(bool* failed);
  // Writes the default of the field (group, key) to `filePath`; *notFound when no field matches.
  void writeFieldDefault(bool* notFound, const QString& group, const QString& key);
  // Writes every default to the file and sets every member to it. With `backup`, an existing file
  // is first renamed to a free dated backup name (defBackupPath); when that fails nothing changes
  // and *failed is set.
  void resetToDefaults(bool* failed, const QString& path, bool backup);
  // Walks the file field by field: a missing field stops a strict check (*incomplete, with its
  // position in *count and its key and group); a lenient one writes its default. Values of
  // another type are written back converted; finally the file is loaded. A missing file reports
  // *incomplete with the key "File existence" and count 0.
  void checkAndRepair(bool* incomplete, int* count, QString* key, QString* group, QString path,
                      bool strict);
};

} // namespace QVornaData
