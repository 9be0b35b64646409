// The check a workspace file passes before the reader applies any of it.
#include "mainwindow/workspacecheck.h"

#include "shell/names.h"
#include "shell/settingsvalues.h"

#include "formats/fileformat.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStringDecoder>

#include <limits>
#include <span>

namespace QVornaMainWindow::Workspace {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("QVornaMainWindow::QVornaMain", text);
}

constexpr int kMost = std::numeric_limits<int>::max();

struct Range {
  const char* key; // a general key, or a data set's field after its number
  int least;
  int most;
};

// The general keys whose numbers name one of a fixed set of things. The last of each is the
// writer's "none chosen" (a window without a checked type), which the reader applies as nothing.
const Range kGeneralRanges[] = {
    {"AnalysisType", QVorna::ECG, QVorna::UnknownAnalysis},
    {"DataFormat", QVorna::EGI, QVorna::UnknownDataFormat},
};

// The fields of "DataFiles/DataSet" n and "LoadInfo" n with a range: format codes, Qt's pen
// styles, counts, and indexes where -1 means none.
const Range kDataSetRanges[] = {
    {"Format", vornaFileTypes::vornaFormatBiopac, vornaFileTypes::vornaFormatGTecHdf5},
    {"SecondFormat", vornaFileTypes::vornaFormatBiopac, vornaFileTypes::vornaFormatGTecHdf5},
    {"PenStyle", Qt::NoPen, Qt::CustomDashLine},
    {"LineWidth", 0, kMost},
    {"NTrials", 0, kMost},
    {"NChan", 0, kMost},
    {"NPoints", 0, kMost},
    {"NFrequ", 0, kMost},
    {"NTotalPoints", 0, kMost},
};
const Range kLoadRanges[] = {
    {"SegmentIndex", -1, kMost},
    {"Condition", -1, kMost},
    {"DataSetIndex", -1, kMost},
};

// Why the key's value is out of range; empty when it is in range, missing or no whole number
// (the reader logs a garbled number and takes the key's default).
QString outOfRange(const QSettings& settings, const QString& key, const Range& range) {
  const QVariant stored = settings.value(key);
  if (!stored.isValid() || !QVornaShell::holdsStoredNumber(stored, true))
    return {};
  const int value = stored.toString().trimmed().toInt();
  if (value >= range.least && value <= range.most)
    return {};
  const QString name = settings.group().isEmpty() ? key : settings.group() + u'/' + key;
  if (range.most == kMost)
    return tr("the key \"%1\" holds %2, below its least value %3")
        .arg(name)
        .arg(value)
        .arg(range.least);
  return tr("the key \"%1\" holds %2, outside its range %3 to %4")
      .arg(name)
      .arg(value)
      .arg(range.least)
      .arg(range.most);
}

QString rangesOf(const QString& path) {
  QSettings settings(path, QSettings::IniFormat);
  for (const Range& range : kGeneralRanges)
    if (QString why = outOfRange(settings, QLatin1String(range.key), range); !why.isEmpty())
      return why;
  settings.beginGroup(QStringLiteral("DataFiles"));
  static const QRegularExpression numbered(QStringLiteral("^(DataSet|LoadInfo)[0-9]+(.+)$"));
  for (const QString& key : settings.childKeys()) {
    const QRegularExpressionMatch match = numbered.match(key);
    if (!match.hasMatch())
      continue;
    const bool load = match.captured(1) == QLatin1String("LoadInfo");
    const QString field = match.captured(2);
    for (const Range& range :
         load ? std::span<const Range>(kLoadRanges) : std::span<const Range>(kDataSetRanges))
      if (field == QLatin1String(range.key))
        if (QString why = outOfRange(settings, key, range); !why.isEmpty())
          return why;
  }
  return {};
}

// The key a line sets, with the group it stands in ("line n" for a line of no key).
QString lineName(QByteArrayView line, const QString& group, qsizetype number) {
  const qsizetype equals = line.indexOf('=');
  if (equals <= 0)
    return tr("line %1").arg(number);
  const QString key = QString::fromUtf8(line.first(equals)).trimmed();
  return tr("the key \"%1\"")
      .arg(group.isEmpty() || group == QLatin1String("General") ? key : group + u'/' + key);
}

// The file's text, line by line: text throughout, each line a group, a key with its value, a
// comment or blank, and the last one ended (the settings class ends every line it writes). Lines
// end as the settings class takes them (LF, CR LF or CR), a byte-order mark may lead, and a line
// ending in a backslash goes on in the next.
QString textOf(const QByteArray& text) {
  if (text.trimmed().isEmpty())
    return tr("the file is empty");
  QStringDecoder utf8(QStringDecoder::Utf8);
  (void)utf8.decode(text);
  if (utf8.hasError())
    return tr("it holds bytes that are no text: it is no workspace");
  QString group;
  bool keys = false;
  bool continued = false;
  qsizetype number = 0;
  qsizetype start = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
  while (start < text.size()) {
    ++number;
    qsizetype end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
      ++end;
    const bool ended = end < text.size();
    const QByteArrayView line = QByteArrayView(text).sliced(start, end - start);
    start = end +
            (ended && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    for (const char c : line)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
        return tr("line %1 holds bytes that are no text: it is no workspace").arg(number);
    const QByteArrayView kept = line.trimmed();
    if (!ended)
      return tr("the file ends within %1: it was cut off").arg(lineName(kept, group, number));
    const bool goesOn = continued;
    continued = kept.endsWith('\\');
    if (goesOn || kept.isEmpty() || kept.startsWith(';') || kept.startsWith('#'))
      continue;
    if (kept.startsWith('[')) {
      if (!kept.endsWith(']'))
        return tr("line %1 is no group, key or comment").arg(number);
      group = QString::fromUtf8(kept.sliced(1, kept.size() - 2));
      continue;
    }
    if (kept.indexOf('=') <= 0)
      return tr("line %1 is no group, key or comment").arg(number);
    keys = true;
  }
  if (!keys)
    return tr("it holds no key");
  return {};
}

} // namespace

QString checkWorkspaceFile(const QString& path) {
  QFile file(path);
  if (!file.exists())
    return {};
  if (!file.open(QIODevice::ReadOnly))
    return tr("it cannot be opened: %1").arg(file.errorString());
  const QByteArray text = file.readAll();
  if (QString why = textOf(text); !why.isEmpty())
    return why;
  // The binary values before the settings class decodes them.
  if (QString why = QVornaShell::checkStoredValues(text); !why.isEmpty())
    return why;
  return rangesOf(path);
}

} // namespace QVornaMainWindow::Workspace
