// The field table, generated from the list of settings, and its look-ups and conversions.
#include "study/qvornadeffieldtable.h"

#include "study/qvornadef.h"

namespace QVornaData {

namespace {

// The factorial design's fields stand in the design's own group of the study file, under the keys
// its reader and writer use (the field's key without the section prefix): one group holds the
// design. Files written before keep them in a section of their own, read while the design group
// lacks them and retired once they stand in it.
const char* const designSection = "FACTORIALDESIGN";
const QLatin1String designGroup("FactorialDesign");

void placeDesignField(QVornaDefFieldEntry& entry) {
  const QString key = QString::fromUtf8(entry.key);
  entry.settingsKey = designGroup + QLatin1Char('/') + key.mid(qstrlen(designSection) + 1);
  entry.sharedKey = entry.key;
  entry.sharedSettingsKey = fieldSettingsKey(entry.group, entry.key);
  entry.sharedKeyRetired = true;
}

std::vector<QVornaDefFieldEntry> buildTable() {
  std::vector<QVornaDefFieldEntry> table;
  table.reserve(851);
#define VORNA_DEF_FIELD(Type, group, member, defaultValue)                                         \
  table.push_back(makeEntry<Type>(group, #member, QMetaType::fromType<Type>().id(),                \
                                  Persist::Stored, &QVornaDef::member, Type(defaultValue)));
#define VORNA_DEF_FIELD_EX(Type, group, member, key, sharedKey, defaultValue)                      \
  table.push_back(makeEntry<Type>(group, key, QMetaType::fromType<Type>().id(), Persist::Stored,   \
                                  &QVornaDef::member, Type(defaultValue), sharedKey));
#include "study/qvornadeffields.inc"
#undef VORNA_DEF_FIELD
#undef VORNA_DEF_FIELD_EX
  for (QVornaDefFieldEntry& entry : table) {
    if (qstrcmp(entry.group, designSection) == 0) {
      placeDesignField(entry);
      continue;
    }
    entry.settingsKey = fieldSettingsKey(entry.group, entry.key);
    if (entry.sharedKey)
      entry.sharedSettingsKey = fieldSettingsKey(entry.group, entry.sharedKey);
  }
  return table;
}

} // namespace

const std::vector<QVornaDefFieldEntry>& defFieldTable() {
  static const std::vector<QVornaDefFieldEntry> table = buildTable();
  return table;
}

const QVornaDefFieldEntry* findFieldEntry(const QString& group, const QString& key) {
  for (const QVornaDefFieldEntry& entry : defFieldTable())
    if (group == QLatin1String(entry.group) && key == QLatin1String(entry.key))
      return &entry;
  return nullptr;
}

QString fieldSettingsKey(const char* group, const char* key) {
  QString result = QString::fromUtf8(group ? group : "");
  if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
    result += QLatin1Char('/');
  return result + QString::fromUtf8(key ? key : "");
}

QVariant convertToFieldType(const QVariant& value, int typeId) {
  if (typeId == 0 || value.metaType().id() == typeId)
    return value;
  QVariant copy = value;
  if (!copy.convert(QMetaType(typeId)))
    return QVariant(QMetaType(typeId));
  return copy;
}

} // namespace QVornaData
