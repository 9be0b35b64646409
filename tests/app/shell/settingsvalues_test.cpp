// The check of an INI file's binary values before the settings class decodes them: what the
// program writes passes and reads back as before, every other kind of stream is refused with the
// key and line named, however the file's text quotes or escapes it.
#include "vornatest.h"

#include "shell/settingsvalues.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>

#include <gtest/gtest.h>

#include <cctype>

namespace {

namespace ws = QVornaShell;

// The stream the settings class writes for a value.
QByteArray streamOf(const QVariant& value) {
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  // The stream version decides the byte layout, so it must be set before the value is written. The
  // settings class uses this old version for its @Variant texts.
  s.setVersion(QDataStream::Qt_4_0);
  s << value;
  return bytes;
}

// A value's text as the file holds it, escaped as the settings class escapes it.
QByteArray escaped(const QByteArray& stream) {
  // Works byte by byte and remembers whether the last thing written was a numeric escape, since
  // such an escape has no end mark and would swallow hex digits that follow.
  QByteArray out = "@Variant(";
  bool digitEscaped = false;
  for (const char c : stream) {
    // A plain char may be negative, which isxdigit doesn't accept and which would break the range
    // tests below.
    const auto u = quint8(c);
    const bool hexDigit = std::isxdigit(u) != 0;
    // A zero byte followed by the character 4 becomes \0\x34, because \04 would read as one octal
    // number. The flag stays set on this path, so a run of hex digits is escaped to its end; the
    // first other character clears it.
    if (digitEscaped && hexDigit) {
      out += "\\x" + QByteArray::number(u, 16);
      continue;
    }
    digitEscaped = false;
    if (u == 0) {
      out += "\\0";
      digitEscaped = true;
    } else if (u < 0x20 || u >= 0x7f) {
      out += "\\x" + QByteArray::number(u, 16);
      digitEscaped = true;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + ')';
}

// Builds a pen's stream by hand, so that a test can claim a dash count that doesn't match the
// bytes behind it. Each dash is an eight-byte double: a count of 2 is whole with 16 dashBytes.
QByteArray pen(quint8 style, quint8 brush, quint32 dashes, int dashBytes) {
  QByteArray b;
  QDataStream s(&b, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_4_0);
  s << quint32(77) << style << 1.0 << brush;
  s << qint8(1) << quint16(0xffff) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
  s << 2.0 << dashes;
  return b + QByteArray(dashBytes, '\0');
}

class WorkspaceValues : public testing::Test {
protected:
  QString write(const QByteArray& text) {
    // The counter goes up first, giving w1.vws, w2.vws and so on, so no text overwrites an earlier
    // one within a test.
    const QString file = dir.filePath(QStringLiteral("w%1.vws").arg(++files));
    QFile f(file);
    // A fatal ASSERT can't be used here, as it returns without a value and this function returns a
    // string. The file is closed when f goes out of scope, before the caller checks it.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
  }
  QTemporaryDir dir;
  int files = 0;
};

TEST_F(WorkspaceValues, WhatTheProgramWritesPassesAndReadsBackTheSame) {
  QPen dashed(QBrush(QColor(255, 0, 0), Qt::SolidPattern), 2, Qt::DashLine, Qt::SquareCap,
              Qt::BevelJoin);
  QPen custom(Qt::blue);
  custom.setDashPattern({1.5, 2.5, 3.0, 0.5});
  // A non-ASCII letter, quotes and a comma all have a meaning of their own in an INI file, so this
  // name tests the escaping inside a font.
  QFont named(QStringLiteral("Ärial \"Neu\", 12"), 9);
  const QList<std::pair<const char*, QVariant>> values = {
      {"invalidColour", QVariant::fromValue(QColor())},
      {"rgbColour", QVariant::fromValue(QColor(1, 2, 3, 4))},
      {"hsvColour", QVariant::fromValue(QColor::fromHsv(100, 50, 60))},
      {"cmykColour", QVariant::fromValue(QColor::fromCmyk(1, 2, 3, 4))},
      {"defaultPen", QVariant::fromValue(QPen())},
      {"dashedPen", QVariant::fromValue(dashed)},
      {"customDashPen", QVariant::fromValue(custom)},
      {"noPen", QVariant::fromValue(QPen(Qt::NoPen))},
      {"sansFont", QVariant::fromValue(QFont(QStringLiteral("Sans"), 10))},
      {"namedFont", QVariant::fromValue(named)},
      {"list", QVariantList{QStringLiteral("1"), QColor(9, 8, 7)}},
  };
  const QString file = dir.filePath(QStringLiteral("written.vws"));
  {
    // The scope ends before the check, so the settings are written out by then.
    QSettings s(file, QSettings::IniFormat);
    for (const auto& [key, value] : values)
      s.setValue(QLatin1String(key), value);
    // Puts one pen into a section of its own, so that the file check also meets a value outside
    // the general keys.
    s.beginGroup(QStringLiteral("DataFiles"));
    s.setValue(QStringLiteral("DataSet1Pen"), QVariant::fromValue(dashed));
    s.endGroup();
  }
  // An empty string means that nothing was refused; otherwise the result is the reason.
  EXPECT_EQ(ws::checkStoredValueFile(file), QString());

  QSettings s(file, QSettings::IniFormat);
  for (const auto& [key, value] : values)
    EXPECT_EQ(s.value(QLatin1String(key)), value) << key;

  // The stream found in each line is the very stream written.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  for (const QByteArray& line : f.readAll().split('\n')) {
    for (const auto& [key, value] : values) {
      // The '=' belongs to the prefix, so a key can't match a longer key that begins with it.
      // Lists are skipped because they hold several values rather than one stream.
      const QByteArray start = QByteArray(key) + '=';
      if (!line.startsWith(start) || value.typeId() == QMetaType::QVariantList)
        continue;
      const ws::IniValue read = ws::unescapeIniValue(QByteArrayView(line).sliced(start.size()));
      ASSERT_FALSE(read.isList) << key;
      // Drops the nine characters of "@Variant(" and the closing bracket. Each stream byte was
      // unescaped to one character below 256, so Latin-1 turns the text back into the same bytes.
      EXPECT_EQ(QStringView(read.text).sliced(9).chopped(1).toLatin1(), streamOf(value)) << key;
    }
  }
}

TEST(WorkspaceIniValue, UnescapesAsTheSettingsClassReads) {
  struct Case {
    QByteArray raw;
    QStringList parts; // one part: no list
  };
  // Blanks at the ends are trimmed unless quoted or escaped, and \101 is octal for A. A hex escape
  // takes all digits that follow but keeps the low 16 bits, so \x1234567 gives 0x4567. An unknown
  // escape such as \q vanishes with its letter, and \x without digits gives nothing.
  const Case cases[] = {
      {"  plain text  ", {"plain text"}},
      {"\"  quoted, kept  \"", {"  quoted, kept  "}},
      {"a, b ,c", {"a", "b", "c"}},
      {"\\x41\\x42z\\0\\101\\t\\\"\\\\", {QStringLiteral("ABz") + QChar(0) + "A\t\"\\"}},
      {"\\x1234567", {QString(QChar(char16_t(0x4567)))}},
      {"one\\qtwo \\x", {"onetwo "}},
      {"caf\xc3\xa9 \xe2\x82\xac", {QStringLiteral("café €")}},
      {"tail \\t ", {"tail \t"}},
  };
  for (const Case& c : cases) {
    const ws::IniValue v = ws::unescapeIniValue(c.raw);
    EXPECT_EQ(v.isList, c.parts.size() > 1) << c.raw.constData();
    EXPECT_EQ(v.isList ? v.list : QStringList{v.text}, c.parts) << c.raw.constData();
  }

  // The same texts through the settings class.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("values.ini"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    int n = 0;
    for (const Case& c : cases)
      f.write("k" + QByteArray::number(n++) + '=' + c.raw + '\n');
  }
  // Reads the same raw texts through QSettings against the same expected parts, so the table can't
  // drift from what the class really does. The counter restarts at 0 to meet the keys k0, k1 and
  // so on in the order written.
  QSettings s(file, QSettings::IniFormat);
  int n = 0;
  for (const Case& c : cases) {
    const QVariant v = s.value(QStringLiteral("k%1").arg(n++));
    EXPECT_EQ(c.parts.size() > 1 ? v.toStringList() : QStringList{v.toString()}, c.parts)
        << c.raw.constData();
  }
}

TEST_F(WorkspaceValues, EveryOtherStreamIsRefusedHoweverTheTextWritesIt) {
  QByteArray listOfInt;
  {
    QDataStream s(&listOfInt, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_4_0);
    s << QVariant::fromValue(QList<int>{1, 2});
  }
  const QByteArray colour = streamOf(QVariant::fromValue(QColor(1, 2, 3)));
  // Claims 1073741824 dashes with only 16 bytes behind them. At eight bytes each the size is 2^33,
  // which wraps to 0 in 32 bits, so such a product couldn't be compared with the bytes left.
  const QByteArray badPen = escaped(pen(0x51, 1, 0x40000000, 16));
  QByteArray font = streamOf(QVariant::fromValue(QFont(QStringLiteral("Sans"), 10)));
  // The second text is a null string, which a data stream marks with the length 0xffffffff and no
  // characters. The check must accept that mark while refusing real lengths beyond the value.
  const QByteArray textMap = streamOf(QVariantMap{
      {QStringLiteral("1"), QStringLiteral("subdivide 5")}, {QStringLiteral("2"), QString()}});
  const QByteArray numberMap = streamOf(QVariantMap{{QStringLiteral("1"), 5}});
  struct Case {
    const char* what;
    QByteArray line;
    const char* expected; // part of the reason; empty: passes
  };
  // The hex streams start with a four-byte type followed by a count or length, high byte first:
  // 00100000 is 1048576. An odd font name length is refused because the text has two bytes per
  // character. In the later cases the bad pen stays the same and only its spelling changes, for
  // instance \x40 or \100 for '@'; a doubled '@' stands for a literal one, so nothing is decoded.
  const Case cases[] = {
      {"dash count beyond the bytes", "Pen=" + badPen, "dash pattern of 1073741824 entries"},
      {"whole dash pattern", "Pen=" + escaped(pen(0x51, 1, 2, 16)), ""},
      {"gradient brush", "Pen=" + escaped(pen(0x51, 15, 0, 0)), "brush is of style 15"},
      {"picture brush", "Pen=" + escaped(pen(0x51, 24, 0, 0)), "brush is of style 24"},
      {"unknown pen style", "Pen=" + escaped(pen(0x5f, 1, 0, 0)), "pen of unknown style"},
      {"unknown colour kind",
       "C=" + escaped(QByteArray::fromHex("00000043") + char(9) + QByteArray(10, '\0')),
       "colour of unknown kind 9"},
      {"truncated colour", "C=" + escaped(colour.chopped(1)), "ends early"},
      {"bytes after a colour", "C=" + escaped(colour + "x"), "1 bytes after the value"},
      {"other stored type", "L=" + escaped(listOfInt), "stored type 127"},
      {"invalid variant", "V=" + escaped(QByteArray(4, '\0')), "stored type 0"},
      {"font name of odd length", "F=" + escaped(QByteArray::fromHex("0000004000000003")),
       "odd 3 bytes"},
      {"font name beyond the value", "F=" + escaped(QByteArray::fromHex("0000004000100000")),
       "1048576 bytes"},
      {"whole font", "F=" + escaped(font), ""},
      {"whole map of texts", "M=" + escaped(textMap), ""},
      {"map count beyond the bytes", "M=" + escaped(QByteArray::fromHex("0000000840000000")),
       "a map of 1073741824 entries"},
      {"map of numbers", "M=" + escaped(numberMap), "map entry of stored type 2"},
      {"map text beyond the value",
       "M=" + escaped(QByteArray::fromHex("000000080000000100100000") + QByteArray(12, '\0')),
       "a text of 1048576 bytes"},
      {"date and time", "D=@DateTime(\\0\\0\\0\\x43\\x1\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0)",
       "a date and time"},
      {"not closed", "P=@Variant(\\0\\0\\0M", "no whole value"},
      // The text as the settings class reads it, not as it stands.
      {"escaped '@'", "Pen=\\x40" + badPen.mid(1), "dash pattern"},
      {"'@' escaped in octal", "Pen=\\100" + badPen.mid(1), "dash pattern"},
      {"quoted", "Pen=\"" + badPen + "\"", "dash pattern"},
      {"trailing blanks", "Pen=" + badPen + "  \t", "dash pattern"},
      {"in a list", "Pens=1, " + badPen, "dash pattern"},
      {"continued line", "Pen=" + badPen.left(9) + "\\\n" + badPen.mid(9), "dash pattern"},
      {"quote across lines", "Pen=\"x\n\", " + badPen, "dash pattern"},
      {"comment", "; Pen=" + badPen, ""},
      {"section name", "[" + badPen + "]", ""},
      {"doubled '@' is text", "Pen=@" + badPen, ""},
  };
  for (const Case& c : cases) {
    const QString file = write("[General]\nfirst=1\n" + c.line + "\nlast=2\n");
    const QString why = ws::checkStoredValueFile(file);
    // Every string contains the empty one, so passing cases need this exact comparison instead of
    // the search below.
    if (*c.expected == '\0') {
      EXPECT_EQ(why, QString()) << c.what;
      continue;
    }
    EXPECT_TRUE(why.contains(QLatin1String(c.expected))) << c.what << ": " << why.toStdString();
    EXPECT_TRUE(why.contains(QLatin1String("(line 3)"))) << c.what << ": " << why.toStdString();
  }
  // The text can also be checked without a file or a section header; the reason then opens with
  // the key.
  EXPECT_TRUE(
      ws::checkStoredValues("Pen=" + badPen).startsWith(QLatin1String("the value of \"Pen\"")));
  // A file that doesn't exist has no values to refuse and gives the same empty result as one that
  // passes.
  EXPECT_EQ(ws::checkStoredValueFile(dir.filePath(QStringLiteral("missing.vws"))), QString());
}

} // namespace
