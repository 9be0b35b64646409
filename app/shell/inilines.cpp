#include "shell/inilines.h"

#include <QtCore/QHash>

#include <algorithm>

namespace QVornaShell {

namespace {

constexpr char kIniMark[] = "\xEF\xBB\xBF";

bool iniSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool iniSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// The settings class's reading of one line from `pos`: its start and length, where its first '='
// outside quotes stands (-1: none). A backslash escapes the next character (a line end too, which
// continues the line), quotes hold line ends and semicolons, a semicolon outside them starts a
// comment that runs to the line's end; blank lines and comment lines are passed over. False at
// the end of the text.
bool readIniLine(QByteArrayView data, qsizetype& pos, qsizetype& lineStart, qsizetype& lineLength,
                 qsizetype& equals) {
  const qsizetype size = data.size();
  bool inQuotes = false;
  equals = -1;
  lineStart = pos;
  while (lineStart < size && iniSpace(data[lineStart]))
    ++lineStart;
  qsizetype i = lineStart;
  while (i < size) {
    char c = data[i];
    while (!iniSpecial(c)) {
      if (++i == size)
        goto end;
      c = data[i];
    }
    ++i;
    if (c == '=') {
      if (!inQuotes && equals == -1)
        equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        goto end;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char escaped = data[i++];
        if (i < size) {
          const char next = data[i];
          if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
            ++i;
        }
      }
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else { // ';'
      if (i == lineStart + 1) {
        while (i < size && data[i] != '\n' && data[i] != '\r')
          ++i;
        while (i < size && iniSpace(data[i]))
          ++i;
        lineStart = i;
      } else if (!inQuotes) {
        --i;
        goto end;
      }
    }
  }
end:
  pos = i;
  lineLength = i - lineStart;
  return lineLength > 0;
}

// A key or section name as the settings class reads it: '\' is '/', %XX and %UXXXX are the
// characters with those hexadecimal codes.
QString iniUnescapedKey(QByteArrayView raw) {
  const QString text = QString::fromUtf8(raw);
  QString key;
  key.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == u'\\') {
      key += u'/';
      ++i;
      continue;
    }
    if (c != u'%' || i == text.size() - 1) {
      key += c;
      ++i;
      continue;
    }
    qsizetype first = i + 1;
    int digits = 2;
    if (text[first] == u'U') {
      ++first;
      digits = 4;
    }
    bool ok = false;
    const ushort code = first + digits <= text.size()
                            ? QStringView(text).sliced(first, digits).toUShort(&ok, 16)
                            : 0;
    if (!ok) {
      key += u'%';
      ++i;
      continue;
    }
    key += QChar(code);
    i = first + digits;
  }
  return key;
}

QByteArray iniFirstLineEnd(const QByteArray& text) {
  const qsizetype at = text.indexOf('\n');
  const qsizetype cr = text.indexOf('\r');
  if (cr >= 0 && (at < 0 || cr < at))
    return cr + 1 < text.size() && text[cr + 1] == '\n' ? QByteArray("\r\n") : QByteArray("\r");
  return "\n";
}

// Where the physical line holding `pos` ends, after its line end (the text's end when none).
qsizetype iniAfterLineEnd(const QByteArray& text, qsizetype pos) {
  qsizetype i = pos;
  while (i < text.size() && text[i] != '\n' && text[i] != '\r')
    ++i;
  if (i < text.size() && text[i] == '\r') {
    ++i;
    if (i < text.size() && text[i] == '\n')
      ++i;
  } else if (i < text.size()) {
    ++i;
  }
  return i;
}

struct IniEdit {
  qsizetype at = 0;
  qsizetype removed = 0;
  QByteArray inserted;
};

} // namespace

std::vector<IniLine> iniLines(const QByteArray& text) {
  std::vector<IniLine> lines;
  const QByteArrayView data(text);
  qsizetype pos = data.startsWith(QByteArrayView(kIniMark, 3)) ? 3 : 0;
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype equals = -1;
  QString section;
  while (readIniLine(data, pos, start, length, equals)) {
    IniLine line;
    line.start = start;
    line.length = length;
    const QByteArrayView bytes = data.sliced(start, length);
    if (bytes.startsWith('[')) {
      const qsizetype close = bytes.indexOf(']');
      const QByteArrayView name = bytes.first(close < 0 ? bytes.size() : close).sliced(1).trimmed();
      if (name.compare("General", Qt::CaseInsensitive) == 0)
        section.clear();
      else
        section = iniUnescapedKey(name) + u'/';
      line.kind = IniLine::Kind::Section;
    } else if (equals >= 0) {
      line.kind = IniLine::Kind::Key;
      line.key = section + iniUnescapedKey(data.sliced(start, equals - start).trimmed());
    }
    line.section = section;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<QByteArray> keepUntouchedIniLines(const QByteArray& oldText,
                                                const QByteArray& newText,
                                                const QVariantMap& oldValues,
                                                const QVariantMap& newValues) {
  const std::vector<IniLine> oldLines = iniLines(oldText);
  const std::vector<IniLine> newLines = iniLines(newText);
  // The line the settings class takes a key's value from: its last.
  QHash<QString, const IniLine*> lastOld;
  QHash<QString, const IniLine*> lastOfSection;
  for (const IniLine& line : oldLines) {
    if (line.kind == IniLine::Kind::Key)
      lastOld.insert(line.key, &line);
    if (line.kind != IniLine::Kind::Other)
      lastOfSection.insert(line.section, &line);
  }
  const QByteArray end = iniFirstLineEnd(oldText);
  std::vector<IniEdit> edits;
  // Keys added to a section the old text lacks, with the new text's header of it.
  QHash<QString, QByteArray> newSections;
  QStringList newSectionOrder;
  QHash<QString, QByteArray> addedTo; // lines added after a section's last line
  QString header;
  for (const IniLine& line : newLines) {
    const QByteArray bytes = newText.sliced(line.start, line.length);
    if (line.kind == IniLine::Kind::Section) {
      header = QString::fromUtf8(bytes);
      continue;
    }
    if (line.kind != IniLine::Kind::Key)
      return std::nullopt; // the settings class writes nothing else
    const auto value = newValues.constFind(line.key);
    if (value == newValues.constEnd())
      return std::nullopt;
    const auto was = oldValues.constFind(line.key);
    if (was != oldValues.constEnd() && *was == *value)
      continue;
    if (const IniLine* old = lastOld.value(line.key)) {
      // Blanks before a comment that follows the value stay with the comment.
      qsizetype length = old->length;
      while (length > 0 &&
             (oldText[old->start + length - 1] == ' ' || oldText[old->start + length - 1] == '\t'))
        --length;
      edits.push_back({old->start, length, bytes});
    } else if (lastOfSection.contains(line.section)) {
      addedTo[line.section] += bytes + end;
    } else {
      if (!newSections.contains(line.section)) {
        newSectionOrder << line.section;
        newSections.insert(line.section, header.toUtf8() + end);
      }
      newSections[line.section] += bytes + end;
    }
  }
  for (auto it = addedTo.cbegin(); it != addedTo.cend(); ++it) {
    const IniLine* last = lastOfSection.value(it.key());
    const qsizetype after = iniAfterLineEnd(oldText, last->start + last->length);
    // A last line without its line end gets one before the new lines.
    const bool ended = after > 0 && (oldText[after - 1] == '\n' || oldText[after - 1] == '\r');
    edits.push_back({after, 0, (ended ? QByteArray() : end) + it.value()});
  }
  for (const IniLine& line : oldLines) {
    if (line.kind != IniLine::Kind::Key || newValues.contains(line.key))
      continue;
    // Removed whole with its line when nothing else stands on it (a comment after it stays).
    qsizetype from = line.start;
    while (from > 0 && oldText[from - 1] != '\n' && oldText[from - 1] != '\r' &&
           (oldText[from - 1] == ' ' || oldText[from - 1] == '\t'))
      --from;
    const bool lineStart = from == 0 || oldText[from - 1] == '\n' || oldText[from - 1] == '\r';
    qsizetype to = line.start + line.length;
    qsizetype rest = to;
    while (rest < oldText.size() && (oldText[rest] == ' ' || oldText[rest] == '\t'))
      ++rest;
    const bool lineEnd = rest == oldText.size() || oldText[rest] == '\n' || oldText[rest] == '\r';
    if (lineStart && lineEnd)
      edits.push_back({from, iniAfterLineEnd(oldText, rest) - from, QByteArray()});
    else
      edits.push_back({line.start, line.length, QByteArray()});
  }
  if (!newSectionOrder.isEmpty()) {
    QByteArray tail;
    if (!oldText.isEmpty() && !oldText.endsWith('\n') && !oldText.endsWith('\r'))
      tail += end;
    for (const QString& section : std::as_const(newSectionOrder))
      tail += end + newSections.value(section);
    edits.push_back({oldText.size(), 0, tail});
  }
  // Applied from the end, so that every position still names the old text's bytes.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const IniEdit& a, const IniEdit& b) { return a.at > b.at; });
  QByteArray text = oldText;
  qsizetype limit = text.size();
  for (const IniEdit& edit : edits) {
    if (edit.at + edit.removed > limit)
      return std::nullopt; // two edits of one place
    text.replace(edit.at, edit.removed, edit.inserted);
    limit = edit.at;
  }
  return text;
}

} // namespace QVornaShell
