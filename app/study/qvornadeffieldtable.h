#pragma once
// The field table: one entry per setting of the study definition (section, key, type, default and
// how to set and get it on a record). The study file operations are driven by it alone.

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <vector>

namespace QVornaData {

class QVornaDef;

// Whether a field is written to the study file. Every field of the table is.
enum class Persist { MemoryOnly = 0, Stored = 1 };

struct QVornaDefFieldEntry {
  // Section of the study file; "" for the version, which stands in no section. Static text.
  const char* group;
  // Key in the section; "" for the three view placeholders. Static text.
  const char* key;
  // The member's Qt meta type id: the type every value read from or written to the file is
  // converted to.
  int type;
  Persist persist;
  // Stores a value, converted to the member's type, into the entry's member of a record.
  std::function<void(QVornaDef*, const QVariant&)> setter;
  // The entry's member of a record, as a variant of the member's type.
  std::function<QVariant(const QVornaDef*)> getter;
  QVariant defaultValue;
  // The key under which files written before this field had a key of its own stored it (shared
  // with another field); read when `key` is missing. Null for all other fields.
  const char* sharedKey = nullptr;
  // fieldSettingsKey of the group with `key` and with `sharedKey` (empty without one), made once
  // with the table: every read and repair of a file looks up every field.
  QString settingsKey;
  QString sharedSettingsKey;
  // The former key belongs to no other field: once the value stands under its own key, the
  // former one goes from the file (the factorial design's fields, which moved to its group).
  bool sharedKeyRetired = false;
};

// Converts a value to the member type T the way every setter does: a value of another type goes
// through Qt's variant conversion; one that does not convert, or a null value, gives T().
template <class T> T fieldValue(const QVariant& value) {
  const QMetaType target = QMetaType::fromType<T>();
  if (value.metaType() == target)
    return value.value<T>();
  QVariant copy = value;
  if (!copy.isValid() || !copy.convert(target))
    return T();
  return copy.value<T>();
}

template <class T>
QVornaDefFieldEntry makeEntry(const char* group, const char* key, int type, Persist persist,
                              T QVornaDef::*member, const T& defaultValue,
                              const char* sharedKey = nullptr) {
  QVornaDefFieldEntry entry{
      group,
      key,
      type,
      persist,
      [member](QVornaDef* def, const QVariant& value) { def->*member = fieldValue<T>(value); },
      [member](const QVornaDef* def) { return QVariant::fromValue<T>(def->*member); },
      QVariant::fromValue<T>(defaultValue),
      sharedKey,
      {},
      {},
      false};
  return entry;
}

// The table, in the order of the record's members (851 entries). Built on the first call, safely
// against concurrent first calls, and read-only afterwards.
const std::vector<QVornaDefFieldEntry>& defFieldTable();

// The first entry whose group and key equal the given texts exactly (case-sensitive), or null.
const QVornaDefFieldEntry* findFieldEntry(const QString& group, const QString& key);

// The settings key of a field: the group, "/" unless the group is empty or already ends in one,
// then the key. An empty group gives the bare key and an empty key the bare group, as the settings
// store keeps them at the top level.
QString fieldSettingsKey(const char* group, const char* key);

// A copy of `value` converted to the meta type `typeId`; unchanged when typeId is 0 or already the
// value's type. A value that does not convert comes back as the empty value of the target type.
QVariant convertToFieldType(const QVariant& value, int typeId);

} // namespace QVornaData
