// The pre-check of an INI file's binary values. The line and value rules below are the
// settings class's INI rules; where they differ from them in the least, a value could reach its
// decoder unchecked, so they follow them step for step (quotes spanning lines, escaped line
// ends, a stateful UTF-8 decoder across the runs between escapes, trailing blanks).
#include "shell/settingsvalues.h"

#include "formats/headerfield.h"
#include "shell/logcategory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringDecoder>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QVornaShell {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SettingsValues", text); }

// The stream version the settings class writes and reads "@Variant(" values with: Qt 4.0's, in
// which a variant is its type number and the value, without a null flag.
// The type numbers of that version.
constexpr quint32 mapType = 8;
constexpr quint32 stringType = 10;
constexpr quint32 fontType = 64;
constexpr quint32 colourType = 67;
constexpr quint32 penType = 77;

constexpr qsizetype colourBytes = 1 + 5 * 2; // kind, alpha, three channels, padding
// A font after its family name: point size, pixel size, hint, strategy, character set, weight
// and the style bits.
constexpr qsizetype fontTailBytes = 8 + 4 + 1 + 1 + 1 + 1 + 1;

class Stream {
public:
  explicit Stream(QByteArrayView bytes) : bytes_(bytes) {}
  qsizetype left() const { return bytes_.size() - at_; }
  bool skip(qsizetype n) {
    if (n < 0 || left() < n)
      return false;
    at_ += n;
    return true;
  }
  bool u8(quint8& v) {
    if (left() < 1)
      return false;
    v = quint8(bytes_[at_++]);
    return true;
  }
  bool u32(quint32& v) {
    if (left() < 4)
      return false;
    v = 0;
    for (int k = 0; k < 4; ++k)
      v = (v << 8) | quint8(bytes_[at_++]);
    return true;
  }

private:
  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

QString endsEarly() { return tr("the value ends early"); }

QString checkColour(Stream& s) {
  quint8 kind = 0;
  if (!s.u8(kind))
    return endsEarly();
  // Invalid, RGB, HSV, CMYK, HSL, extended RGB.
  if (qint8(kind) < 0 || kind > 5)
    return tr("a colour of unknown kind %1").arg(qint8(kind));
  return s.skip(colourBytes - 1) ? QString() : endsEarly();
}

QString checkPen(Stream& s) {
  quint8 style = 0;
  if (!s.u8(style))
    return endsEarly();
  // Line style (no pen to custom dashes), cap (flat, square, round), join (miter, bevel, round).
  if ((style & 0x0f) > 6 || (style & 0x30) == 0x30 || (style & 0xc0) == 0xc0)
    return tr("a pen of unknown style %1").arg(style);
  if (!s.skip(8)) // width
    return endsEarly();
  quint8 brush = 0;
  if (!s.u8(brush))
    return endsEarly();
  // A plain brush: none, solid, the dense and the hatched patterns. A gradient or a picture
  // brings counts and images of its own, and no pen the program stores has one.
  if (brush > 14)
    return tr("a pen whose brush is of style %1, not a plain one").arg(brush);
  if (QString why = checkColour(s); !why.isEmpty())
    return why;
  if (!s.skip(8)) // miter limit
    return endsEarly();
  quint32 dashes = 0;
  if (!s.u32(dashes))
    return endsEarly();
  if (quint64(dashes) * 8 > quint64(s.left()))
    return tr("a pen's dash pattern of %1 entries, more than the value holds").arg(dashes);
  s.skip(qsizetype(dashes) * 8);
  return {};
}

QString checkFont(Stream& s) {
  quint32 nameBytes = 0;
  if (!s.u32(nameBytes))
    return endsEarly();
  if (nameBytes != 0xffffffffu) { // else no name
    if (nameBytes % 2 != 0)
      return tr("a font name of an odd %1 bytes").arg(nameBytes);
    if (quint64(nameBytes) > quint64(s.left()))
      return tr("a font name of %1 bytes, more than the value holds").arg(nameBytes);
    s.skip(qsizetype(nameBytes));
  }
  return s.skip(fontTailBytes) ? QString() : endsEarly();
}

// A text: its byte count (all ones for a null text) and that many bytes of UTF-16.
QString checkText(Stream& s) {
  quint32 bytes = 0;
  if (!s.u32(bytes))
    return endsEarly();
  if (bytes == 0xffffffffu)
    return {};
  if (bytes % 2 != 0)
    return tr("a text of an odd %1 bytes").arg(bytes);
  if (quint64(bytes) > quint64(s.left()))
    return tr("a text of %1 bytes, more than the value holds").arg(bytes);
  s.skip(qsizetype(bytes));
  return {};
}

// A map of texts to texts (the study definition's segment operations): its entry count, then
// each key and value, every value a text variant.
QString checkTextMap(Stream& s) {
  quint32 count = 0;
  if (!s.u32(count))
    return endsEarly();
  // Key length, value type and value length at least.
  constexpr quint64 leastEntryBytes = 12;
  if (quint64(count) * leastEntryBytes > quint64(s.left()))
    return tr("a map of %1 entries, more than the value holds").arg(count);
  for (quint32 i = 0; i < count; ++i) {
    if (QString why = checkText(s); !why.isEmpty())
      return why;
    quint32 type = 0;
    if (!s.u32(type))
      return endsEarly();
    if (type != stringType)
      return tr("a map entry of stored type %1, which the program does not store").arg(type);
    if (QString why = checkText(s); !why.isEmpty())
      return why;
  }
  return {};
}

// The readers of the settings class's lines: a line runs to its end outside quotes, a quote
// spans lines, a backslash takes the next character (a line end too) with it, and a ';' outside
// quotes ends the line (at its start: a comment).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

struct Line {
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype equals = -1; // from the start of the data
};

bool nextLine(QByteArrayView data, qsizetype& pos, Line& line) {
  const qsizetype size = data.size();
  bool inQuotes = false;
  line.equals = -1;
  line.start = pos;
  while (line.start < size && isBlank(data[line.start]))
    ++line.start;
  qsizetype i = line.start;
  while (i < size) {
    char c = data[i];
    while (!isSpecial(c)) {
      if (++i == size)
        goto done;
      c = data[i];
    }
    ++i;
    if (c == '=') {
      if (!inQuotes && line.equals == -1)
        line.equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (i == line.start + 1) {
        ++line.start;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char escaped = data[i++];
        if (i < size) {
          const char after = data[i];
          if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n'))
            ++i;
        }
      }
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else { // ';'
      if (i == line.start + 1) {
        while (i < size && data[i] != '\n' && data[i] != '\r')
          ++i;
        while (i < size && isBlank(data[i]))
          ++i;
        line.start = i;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    }
  }
done:
  pos = i;
  line.length = i - line.start;
  return line.length > 0;
}

void chopTrailingBlanks(QString& s, qsizetype limit) {
  qsizetype n = s.size() - 1;
  while (n >= limit && (s.at(n) == u' ' || s.at(n) == u'\t'))
    s.truncate(n--);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

char simpleEscape(char c) {
  switch (c) {
  case 'a':
    return '\a';
  case 'b':
    return '\b';
  case 'f':
    return '\f';
  case 'n':
    return '\n';
  case 'r':
    return '\r';
  case 't':
    return '\t';
  case 'v':
    return '\v';
  case '"':
  case '?':
  case '\'':
  case '\\':
    return c;
  default:
    return 0;
  }
}

// The stream of a value the settings class would decode from one, or none.
std::optional<QByteArray> binaryStream(const QString& value, QString* prefix) {
  for (const char* p : {"@Variant(", "@DateTime("}) {
    const QLatin1String start(p);
    if (!value.startsWith(start))
      continue;
    *prefix = start;
    if (!value.endsWith(u')'))
      return QByteArray(); // never written so: refused below as a stream that is not whole
    return QStringView(value).sliced(start.size()).chopped(1).toLatin1();
  }
  return std::nullopt;
}

} // namespace

QString checkValueStream(QByteArrayView stream) {
  Stream s(stream);
  quint32 type = 0;
  if (!s.u32(type))
    return endsEarly();
  QString why;
  switch (type) {
  case colourType:
    why = checkColour(s);
    break;
  case penType:
    why = checkPen(s);
    break;
  case fontType:
    why = checkFont(s);
    break;
  case mapType:
    why = checkTextMap(s);
    break;
  default:
    return tr("a value of stored type %1, which the program does not store").arg(type);
  }
  if (why.isEmpty() && s.left() > 0)
    why = tr("%1 bytes after the value").arg(s.left());
  return why;
}

IniValue unescapeIniValue(QByteArrayView raw) {
  IniValue v;
  QString& out = v.text;
  bool inQuotes = false;
  bool quoted = false; // the current part had a quote: its blanks stay
  QStringDecoder utf8(QStringDecoder::Utf8);
  const qsizetype size = raw.size();
  qsizetype i = 0;
  qsizetype chopLimit = 0;
  // A value that ends inside an escape (a lone backslash, "\x", digits) keeps its blanks.
  bool chopAtEnd = true;
  const auto skipBlanks = [&] {
    while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
      ++i;
  };
  skipBlanks();
  chopLimit = out.size();
  while (i < size) {
    const char c = raw[i];
    if (c == '\\') {
      ++i;
      if (i >= size) {
        chopAtEnd = false;
        break;
      }
      const char e = raw[i++];
      if (const char simple = simpleEscape(e)) {
        out += QLatin1Char(simple);
        chopLimit = out.size();
        continue;
      }
      if (e == 'x' || (e >= '0' && e <= '7')) {
        const bool hex = e == 'x';
        if (hex && (i >= size || hexDigit(raw[i]) < 0)) {
          if (i >= size) {
            chopAtEnd = false;
            break;
          }
          chopLimit = out.size(); // "\x" without digits: dropped
          continue;
        }
        char16_t code = hex ? 0 : char16_t(e - '0');
        while (i < size) {
          const int d =
              hex ? hexDigit(raw[i]) : (raw[i] >= '0' && raw[i] <= '7' ? raw[i] - '0' : -1);
          if (d < 0)
            break;
          code = char16_t((code << (hex ? 4 : 3)) + d);
          ++i;
        }
        out += QChar(code);
        if (i >= size)
          chopAtEnd = false;
        chopLimit = out.size();
        continue;
      }
      if ((e == '\n' || e == '\r') && i < size) {
        const char after = raw[i];
        if ((after == '\n' || after == '\r') && after != e)
          ++i;
      }
      // Any other escaped character is dropped.
      chopLimit = out.size();
      continue;
    }
    if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = out.size();
      }
      continue;
    }
    if (c == ',' && !inQuotes) {
      if (!quoted)
        chopTrailingBlanks(out, chopLimit);
      if (!v.isList) {
        v.isList = true;
        v.list.clear();
      }
      v.list.append(out);
      out.clear();
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = out.size();
      continue;
    }
    qsizetype j = i + 1;
    while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
      ++j;
    out += utf8(raw.sliced(i, j - i));
    i = j;
  }
  if (chopAtEnd && !quoted)
    chopTrailingBlanks(out, chopLimit);
  if (v.isList)
    v.list.append(out);
  return v;
}

QString checkStoredValues(QByteArrayView data) {
  // A stream starts with '@', which a value holds as it stands or as an escape: a file with
  // neither holds no stream, and the line-by-line reading below is not needed.
  if (!data.contains('@') && !data.contains('\\'))
    return {};
  if (data.startsWith("\xef\xbb\xbf"))
    data = data.sliced(3);
  qsizetype pos = 0;
  Line line;
  while (nextLine(data, pos, line)) {
    const QByteArrayView text = data.sliced(line.start, line.length);
    if (text.startsWith('[') || line.equals < 0)
      continue;
    const QByteArrayView raw = data.sliced(line.equals + 1, pos - line.equals - 1);
    // Nor does a value with neither: most values need no unescaping.
    if (!raw.contains('@') && !raw.contains('\\'))
      continue;
    const IniValue value = unescapeIniValue(raw);
    const QStringList parts = value.isList ? value.list : QStringList{value.text};
    for (const QString& part : parts) {
      QString prefix;
      const std::optional<QByteArray> stream = binaryStream(part, &prefix);
      if (!stream)
        continue;
      QString why = prefix.startsWith(QLatin1String("@DateTime"))
                        ? tr("a date and time, which the program does not store")
                    : stream->isEmpty() ? tr("no whole value")
                                        : checkValueStream(*stream);
      if (why.isEmpty())
        continue;
      const QString key =
          QString::fromUtf8(data.sliced(line.start, line.equals - line.start).trimmed());
      const qsizetype lineNumber = data.first(line.start).count('\n') + 1;
      return tr("the value of \"%1\" (line %2) is none the program stores (a colour, pen, font or "
                "map of texts): %3")
          .arg(key.left(80))
          .arg(lineNumber)
          .arg(why);
    }
  }
  return {};
}

QString checkStoredValueFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray text = file.readAll();
  return checkStoredValues(text);
}

bool holdsStoredNumber(const QVariant& stored, bool whole) {
  if (stored.typeId() != QMetaType::QString) {
    bool ok = false;
    (void)stored.toDouble(&ok);
    return ok;
  }
  const std::string text = stored.toString().toStdString();
  if (whole)
    return vornaFileTypes::headerField::wholeNumber(text).has_value();
  const std::string_view core = vornaFileTypes::headerField::core(text);
  return vornaFileTypes::headerField::number(text).has_value() || core == "inf" || core == "-inf" ||
         core == "nan";
}

QString garbledNumberText(const QString& file, const QString& key, const QVariant& stored,
                          const QVariant& defaultValue) {
  return QStringLiteral("settings %1: the key \"%2\" holds \"%3\", not a number: its default %4 "
                        "is used")
      .arg(file, key, stored.toString(), defaultValue.toString());
}

qsizetype firstNoNumber(const QStringList& list, bool whole) {
  for (qsizetype k = 0; k < list.size(); ++k)
    if (!holdsStoredNumber(QVariant(list[k]), whole))
      return k;
  return -1;
}

QString garbledListText(const QString& file, const QString& key, const QStringList& list,
                        qsizetype at) {
  return QStringLiteral("settings %1: the key \"%2\" holds \"%3\" as its element %4 of %5, not "
                        "a number: its default is used")
      .arg(file, key, list.value(at))
      .arg(at + 1)
      .arg(list.size());
}

QVariant numberOrDefault(const QVariant& stored, const QVariant& defaultValue, bool whole,
                         const QString& file, const QString& key) {
  if (!stored.isValid())
    return defaultValue;
  if (!holdsStoredNumber(stored, whole)) {
    qCWarning(logCategory()).noquote() << garbledNumberText(file, key, stored, defaultValue);
    return defaultValue;
  }
  return stored;
}

QVariant storedNumber(const QSettings& settings, const QString& key, const QVariant& defaultValue,
                      bool whole) {
  return numberOrDefault(settings.value(key), defaultValue, whole, settings.fileName(),
                         settings.group().isEmpty() ? key
                                                    : settings.group() + QLatin1Char('/') + key);
}

} // namespace QVornaShell
