// Log dock: HTML entries in the view and in the study's UTF-8 log file, line breaking near 80
// characters, warnings when the log folder or file cannot be written.
#include "docks/qvornalogger.h"

#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/pictograms.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QTextCursor>

namespace QVornaDockWidgets {

namespace {

const QString emptyPage = QStringLiteral(
    "<html><head></head><body style=\" font-family:'Courier'; font-size:8pt; font-weight:400; "
    "font-style:normal;\"></body></html>");
const QString viewPrefix = QStringLiteral(
    "<span style=\" font-family:'Courier'; font-size:8pt; font-weight:400; font-style:normal; "
    "white-space:pre-wrap;\">");
const QString warningPrefix =
    QStringLiteral("<span style=\"color:#000088; font-family:'Courier'; font-size:8pt; "
                   "font-weight:400; font-style:normal;\">");
const QString entrySuffix = QStringLiteral("</span><br>");
// The file is UTF-8 and says so, so browsers show every character as logged. Entries keep their
// blanks (in the view too): aligned columns and the blank a line break moves stay visible.
const QString fileHeader =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head>"
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                   "<title>VORNA (Qt version) analysis log</title><style type=\"text/css\">span { "
                   "font-family:Courier; font-size:8pt; font-weight:400; font-style:normal; "
                   "white-space:pre-wrap; }body { "
                   "font-family:Courier; font-size:8pt; font-weight:400; font-style:normal; "
                   "}</style></head><body>");
const QString subFolderName = QStringLiteral("qvornalog");

constexpr qsizetype lineLength = 80;
constexpr qsizetype lowestCut = 61;
constexpr qsizetype longestUnbroken = 84;

bool htmlLike(const QString& text) {
  return text.contains(QLatin1Char('>')) &&
         (text.contains(QLatin1String("<p")) || text.contains(QLatin1String("<div")) ||
          text.contains(QLatin1String("<span")) || text.contains(QLatin1String("<img")));
}

// Pieces of a long line: cut at the last blank between indices 61 and 80, else at 80; a rest of at
// most 84 characters without such a blank stays whole. The blank begins the next piece.
QStringList brokenLine(const QString& text) {
  QStringList pieces;
  QString rest = text;
  while (rest.size() > lineLength) {
    qsizetype cut = -1;
    for (qsizetype i = lineLength; i >= lowestCut; --i) {
      if (rest.at(i).isSpace()) {
        cut = i;
        break;
      }
    }
    if (cut < 0) {
      if (rest.size() <= longestUnbroken)
        break;
      cut = lineLength;
    }
    pieces << rest.left(cut);
    rest = rest.mid(cut);
  }
  pieces << rest;
  return pieces;
}

// The tags worker lines use for colour, weight and layout; anything else that looks like a tag
// ("vector<double>", "x <- 1") is text.
bool knownTag(const QString& name) {
  static const QStringList tags = {
      QStringLiteral("a"),      QStringLiteral("b"),     QStringLiteral("big"),
      QStringLiteral("br"),     QStringLiteral("code"),  QStringLiteral("div"),
      QStringLiteral("em"),     QStringLiteral("font"),  QStringLiteral("h1"),
      QStringLiteral("h2"),     QStringLiteral("h3"),    QStringLiteral("h4"),
      QStringLiteral("h5"),     QStringLiteral("h6"),    QStringLiteral("hr"),
      QStringLiteral("i"),      QStringLiteral("img"),   QStringLiteral("li"),
      QStringLiteral("ol"),     QStringLiteral("p"),     QStringLiteral("pre"),
      QStringLiteral("s"),      QStringLiteral("small"), QStringLiteral("span"),
      QStringLiteral("strong"), QStringLiteral("sub"),   QStringLiteral("sup"),
      QStringLiteral("table"),  QStringLiteral("td"),    QStringLiteral("th"),
      QStringLiteral("tr"),     QStringLiteral("tt"),    QStringLiteral("u"),
      QStringLiteral("ul")};
  return tags.contains(name, Qt::CaseInsensitive);
}

// The markup a worker line holds at position i: a tag of knownTag() or an entity (its name
// captured), or no match.
struct WorkerMarkup {
  bool tag = false;
  QRegularExpressionMatch match;
  bool found() const { return match.hasMatch(); }
};
WorkerMarkup workerMarkupAt(const QString& line, qsizetype i) {
  static const QRegularExpression tag(QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)(?:\\s[^<>]*)?/?>"));
  static const QRegularExpression entity(
      QStringLiteral("&(amp|lt|gt|quot|apos|nbsp|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
  const QChar c = line.at(i);
  const bool isTag = c == QLatin1Char('<');
  if (!isTag && c != QLatin1Char('&'))
    return {};
  QRegularExpressionMatch m = (isTag ? tag : entity)
                                  .match(line, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
  if (!m.hasMatch() || (isTag && !knownTag(m.captured(1))))
    return {};
  return {isTag, m};
}

} // namespace

QVornaLogger::QVornaLogger(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setupUi(this);
  clearLogButton->setIcon(
      QVornaIcons::icon(QStringLiteral("ClearLog_60.xpm"), QStringLiteral("edit-clear")));
  saveLogButton->setIcon(
      QVornaIcons::icon(QStringLiteral("SaveLog_60.xpm"), QStringLiteral("document-save")));
  // Neither button clears or saves the view in this version: off, so that a click is not
  // answered with silence. The log file keeps every entry.
  clearLogButton->setToolTip(
      tr("Clear log: this version does not clear the view; the study's log file keeps every "
         "entry."));
  saveLogButton->setToolTip(
      tr("Save log: this version does not save the view; every entry is written to the log file "
         "in the study folder's \"qvornalog\" folder as it comes."));
  for (QToolButton* button : {clearLogButton, saveLogButton}) {
    button->setStatusTip(button->toolTip());
    button->setEnabled(false);
  }
  setWindowIcon(QVornaIcons::icon(QStringLiteral("qvornalogo.xpm")));
  applyDialogFont(this, children());
  logEdit->setHtml(emptyPage);
  logProgressBar->hide();
}

QVornaLogger::~QVornaLogger() {
  if (logFile.isOpen())
    logFile.close();
}

void QVornaLogger::appendText(QString text, bool breakLines) {
  QStringList parts = text.split(QLatin1Char('\n'));
  if (parts.size() > 1) {
    appendLines(parts, breakLines);
    return;
  }
  if (breakLines && text.size() > lineLength && !htmlLike(text)) {
    for (const QString& piece : brokenLine(text))
      appendEntry(piece.toHtmlEscaped());
    return;
  }
  appendEntry(text.toHtmlEscaped());
}

void QVornaLogger::appendHtml(QString html) {
  for (const QString& line : html.split(QLatin1Char('\n')))
    appendEntry(line);
}

QString QVornaLogger::workerLineHtml(const QString& line, bool* markup) {
  QString html;
  html.reserve(line.size());
  bool kept = false;
  qsizetype i = 0;
  while (i < line.size()) {
    if (const WorkerMarkup m = workerMarkupAt(line, i); m.found()) {
      html += m.match.captured(0);
      i += m.match.capturedLength(0);
      kept = true;
      continue;
    }
    const QChar c = line.at(i);
    if (c == QLatin1Char('<'))
      html += QStringLiteral("&lt;");
    else if (c == QLatin1Char('>'))
      html += QStringLiteral("&gt;");
    else if (c == QLatin1Char('&'))
      html += QStringLiteral("&amp;");
    else
      html += c;
    ++i;
  }
  if (markup)
    *markup = kept;
  return html;
}

QString QVornaLogger::workerLinePlain(const QString& line) {
  QString plain;
  plain.reserve(line.size());
  qsizetype i = 0;
  while (i < line.size()) {
    const QChar c = line.at(i);
    if (const WorkerMarkup m = workerMarkupAt(line, i); m.found()) {
      if (m.tag) {
        if (m.match.captured(1).compare(QLatin1String("br"), Qt::CaseInsensitive) == 0)
          plain += QLatin1Char('\n');
        i += m.match.capturedLength(0);
        continue;
      }
      {
        const QString name = m.match.captured(1);
        char32_t code = 0;
        if (name == QLatin1String("amp"))
          code = U'&';
        else if (name == QLatin1String("lt"))
          code = U'<';
        else if (name == QLatin1String("gt"))
          code = U'>';
        else if (name == QLatin1String("quot"))
          code = U'"';
        else if (name == QLatin1String("apos"))
          code = U'\'';
        else if (name == QLatin1String("nbsp"))
          code = U' ';
        else if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
          code = char32_t(name.mid(2).toUInt(nullptr, 16));
        else
          code = char32_t(name.mid(1).toUInt());
        // A number that names no character stays as it was written.
        if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
          plain += QString::fromUcs4(&code, 1);
          i += m.match.capturedLength(0);
          continue;
        }
      }
    }
    plain += c;
    ++i;
  }
  return plain;
}

void QVornaLogger::appendWorkerLine(const QString& line, bool breakLines) {
  for (const QString& part : line.split(QLatin1Char('\n'))) {
    bool markup = false;
    const QString html = workerLineHtml(part, &markup);
    // A break could fall inside a tag or an entity: only plain lines are broken.
    if (breakLines && !markup)
      appendText(part, true);
    else
      appendEntry(html);
  }
}

void QVornaLogger::appendLines(QStringList& lines, bool breakLines) {
  for (const QString& line : lines)
    appendText(line, breakLines);
}

QVornaLogger& QVornaLogger::operator<<(const QString& text) {
  appendText(text, true);
  return *this;
}

QVornaLogger& QVornaLogger::operator<<(const QStringList& lines) {
  for (const QString& line : lines)
    appendText(line, true);
  return *this;
}

void QVornaLogger::setLogFilePath(const QString& path) {
  if (logFile.isOpen())
    logFile.close();
  logPath = path;
  QString rest = path;
  splitFilePath(logFolder, rest);
  fileLogging = true;
  subFolderLogging = true;
}

void QVornaLogger::clear() { logEdit->clear(); }

void QVornaLogger::stepProgress() { logProgressBar->setValue(logProgressBar->value() + 1); }

void QVornaLogger::appendEntry(const QString& html) {
  // An entry whose file write failed is still shown: the warning says the file lacks it.
  if (!logPath.isEmpty() && fileLogging)
    writeToFile(html);
  insertHtml(viewPrefix + html + entrySuffix);
  // The program's log file holds what the dock showed, whoever wrote it (an analysis, the
  // calculator, the opening of a file, a reader's warning), as plain text: one file line per
  // shown line.
  if (logCategory().isDebugEnabled())
    for (const QString& part : workerLinePlain(html).split(QLatin1Char('\n')))
      qCDebug(logCategory).noquote() << "LOG:" << part;
}

void QVornaLogger::insertHtml(const QString& html) {
  logEdit->moveCursor(QTextCursor::End);
  logEdit->textCursor().insertHtml(html);
}

void QVornaLogger::showWarning(const QString& text) {
  insertHtml(warningPrefix + text + entrySuffix);
}

bool QVornaLogger::openLogFile() {
  logFile.setFileName(logPath);
  // A file that is missing or empty gets the header; an existing log is continued.
  const bool fresh = !logFile.exists() || logFile.size() == 0;
  if (!logFile.open(QIODevice::WriteOnly | QIODevice::Append))
    return false;
  if (fresh) {
    const QByteArray header = fileHeader.toUtf8();
    if (logFile.write(header) != header.size()) {
      logFile.close();
      return false;
    }
  }
  return true;
}

bool QVornaLogger::writeToFile(const QString& html) {
  if (subFolderLogging) {
    const QDir folder(logFolder.isEmpty() ? QStringLiteral(".") : logFolder);
    if (!folder.exists(subFolderName) && !folder.mkdir(subFolderName)) {
      showWarning(tr(
          "Warning: failed to create log subfolder in data directory! Check folder permissions!"));
      subFolderLogging = false;
    }
  }
  if (!logFile.isOpen() && !openLogFile()) {
    showWarning(tr("Warning: logfile cannot be written! Check permissions!"));
    fileLogging = false;
    return false;
  }
  const QByteArray bytes = (QStringLiteral("<span>") + html + entrySuffix).toUtf8();
  if (logFile.write(bytes) != bytes.size() || !logFile.flush()) {
    showWarning(tr("Warning: failed to write message to logfile."));
    // Reopened by the next entry.
    logFile.close();
    return false;
  }
  return true;
}

} // namespace QVornaDockWidgets
