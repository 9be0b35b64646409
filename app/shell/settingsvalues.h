#pragma once
// The binary values of an INI file the program reads (workspace, study definition, design),
// checked before the settings class decodes them. It turns a value written as "@Variant(...)"
// (or "@DateTime(...)") into an object straight from its stream, and a stream's counts make it
// allocate before any check of ours could run: a pen whose dash pattern claims 2^30 entries, or a
// list claiming 2^32 entries, asks for gigabytes. So the file's text is read here first, by the
// same rules of lines, quotes and escapes, and every such value must be one this program writes
// into its files: a colour, a pen with a plain brush, a font, or a map of texts to texts, whole,
// each count within the bytes the value has, and nothing after it.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QSettings>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace QVornaShell {

// Empty when every binary value of the file's text passes; else why not, naming key and line.
QString checkStoredValues(QByteArrayView fileText);
// The same for the file at path. A file that does not exist or cannot be opened passes: the
// settings class reads no keys from it either.
QString checkStoredValueFile(const QString& path);

// One stream (the bytes between "@Variant(" and ")"): empty when it is a whole colour, pen, font
// or map of texts as the program writes them; else why not.
QString checkValueStream(QByteArrayView stream);

// A value's text after the '=' as the settings class reads it: unquoted, unescaped, and split
// at the commas outside quotes (isList then, with the parts in list).
struct IniValue {
  QString text;
  QStringList list;
  bool isList = false;
};
IniValue unescapeIniValue(QByteArrayView raw);

// Whether the value a settings file holds for a number setting is a number of its kind: a whole
// number within int's range (`whole`), else a finite number or one of the texts the settings
// class writes for infinite and undefined doubles ("inf", "-inf", "nan"). A value that is no text
// passes when it converts to a number.
bool holdsStoredNumber(const QVariant& stored, bool whole);
// The log line of a number setting that holds no number, read as its default instead:
// `settings <file>: the key "<key>" holds "<text>", not a number: its default <default> is used`.
QString garbledNumberText(const QString& file, const QString& key, const QVariant& stored,
                          const QVariant& defaultValue);
// The index of the first element of `list` that holds no number of its kind (as
// holdsStoredNumber says for a text), -1 when each does.
qsizetype firstNoNumber(const QStringList& list, bool whole);
// The log line of a number list whose element `at` holds no number, read as the key's default:
// `settings <file>: the key "<key>" holds "<text>" as its element <at + 1> of <n>, not a number:
// its default is used`.
QString garbledListText(const QString& file, const QString& key, const QStringList& list,
                        qsizetype at);
// `stored`, the value the settings file `file` holds under `key` for a number setting, when it
// is a number of its kind; the default when it is missing (invalid), and also (logged as
// garbledNumberText says) when it holds no number of its kind.
QVariant numberOrDefault(const QVariant& stored, const QVariant& defaultValue, bool whole,
                         const QString& file, const QString& key);
// The same for what a key of the settings' current group holds.
QVariant storedNumber(const QSettings& settings, const QString& key, const QVariant& defaultValue,
                      bool whole);

} // namespace QVornaShell
