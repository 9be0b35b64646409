#pragma once
// Keeping an INI file's lines when the settings class saves it. The settings class writes the
// whole file anew in its own form: comments and lines it cannot read vanish, and a line the user
// typed in another form ("key = value", quotes, CR LF) is written in its own. These functions
// put only the keys whose values changed into the old text, so that everything else another
// writer or the user put in the file keeps its bytes.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>
#include <vector>

namespace QVornaShell {

// One line of an INI text as the settings class reads it: a section header, a key (its whole
// name, section and all, as the settings class names it) or any other line. `start` and `length`
// are the bytes the settings class reads as the line (a value continued over lines, a comment
// after it left out).
struct IniLine {
  enum class Kind { Section, Key, Other };
  Kind kind = Kind::Other;
  qsizetype start = 0;
  qsizetype length = 0;
  QString section; // the section's name as a key prefix: "" or "ECG/"
  QString key;     // Key: the whole name, "ECG/ECG_ChannelName"
};

// The lines of `text`, read by the settings class's rules.
std::vector<IniLine> iniLines(const QByteArray& text);

// `oldText` with the keys of `newValues` that `oldValues` lacks or holds with another value taken
// from `newText` (the settings class's own text of `newValues`), and the keys `newValues` lacks
// removed: replaced where they stand, added after the last line of their section (or in a new
// section at the end), removed with their line. Nothing when the change cannot be made that way;
// the caller checks that the result reads as `newValues`.
std::optional<QByteArray> keepUntouchedIniLines(const QByteArray& oldText,
                                                const QByteArray& newText,
                                                const QVariantMap& oldValues,
                                                const QVariantMap& newValues);

} // namespace QVornaShell
