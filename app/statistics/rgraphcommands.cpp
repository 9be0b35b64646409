// The statistics dialog's graph statements for the two R backends.
#include "statistics/rgraphcommands.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <array>

namespace QVornaDataProcessing {

// Order matters here: the screen's size is read before the window is sized from it, and the
// drawing area has to be a graphics device before plot() runs, or the points would go to another
// device. On a 1920 x 1080 screen the window becomes 1152 x 648 at position 192, 108.
QStringList embeddedRGraphCommands() {
  return {QStringLiteral("library(graphics);"),
          QStringLiteral("library(reshape2);"),
          QStringLiteral("library(RGtk2);"),
          QStringLiteral("library(cairoDevice);"),
          QStringLiteral("scr = gdkScreenGetDefault();"),
          QStringLiteral("ScrWidth = gdkScreenGetWidth(scr);"),
          QStringLiteral("ScrHeight = gdkScreenGetHeight(scr);"),
          QStringLiteral("win = gtkWindow();"),
          QStringLiteral("gtkWindowResize(win,  ScrWidth*0.6, ScrHeight*0.6);"),
          QStringLiteral("gtkWindowMove(win, ScrWidth*0.1, ScrHeight*0.1);"),
          QStringLiteral("da = gtkDrawingArea();"),
          QStringLiteral("gtkWidgetShow(da);"),
          QStringLiteral("gtkWidgetSetSizeRequest(da, 600, 600);"),
          QStringLiteral("win$add(da);"),
          QStringLiteral("asCairoDevice(da);"),
          QStringLiteral("plot(1:10);"),
          QStringLiteral(" save.image();")};
}

QString rStringLiteral(const QString& text) {
  QString escaped = text;
  // Backslashes go first. With the quotes first, the backslash put before each quote would itself
  // be doubled and the quote would end the literal. The text a"b\c becomes "a\"b\\c", outer quotes
  // included.
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool isSyntacticRName(const QString& name) {
  static const std::array<const char*, 19> reserved = {
      "if",   "else",        "repeat",   "while",         "function",   "for", "in",
      "next", "break",       "TRUE",     "FALSE",         "NULL",       "Inf", "NaN",
      "NA",   "NA_integer_", "NA_real_", "NA_character_", "NA_complex_"};
  // Has to come before name.front(), which needs a non-empty string.
  if (name.isEmpty())
    return false;
  // Plain ranges instead of QChar::isLetter(), which also accepts letters such as "ä" that R takes
  // as part of a name in some locales only.
  const auto ascii = [](QChar c, bool digits) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (digits && u >= '0' && u <= '9');
  };
  const QChar first = name.front();
  // R reads ".5x" as starting a number, so it is refused; "." alone and ".x" go on to the checks
  // below.
  if (first == QLatin1Char('.')) {
    if (name.size() > 1 && name[1].isDigit())
      return false;
  } else if (!ascii(first, false)) {
    // Refuses a leading digit or underscore, as in "2x" or "_x", which the loop below would let
    // through.
    return false;
  }
  for (QChar c : name)
    if (!ascii(c, true) && c != QLatin1Char('.') && c != QLatin1Char('_'))
      return false;
  // "..." and "..1", "..2", ... name the arguments of a call.
  if (name == QLatin1String("...") ||
      (name.size() > 2 && name.startsWith(QLatin1String("..")) &&
       std::all_of(name.begin() + 2, name.end(), [](QChar c) { return c.isDigit(); })))
    return false;
  // The comparison is case-sensitive, as R is: "if" is refused, "If" is a usable name.
  return std::none_of(reserved.begin(), reserved.end(),
                      [&name](const char* word) { return name == QLatin1String(word); });
}

QStringList rserveGraphCommands(const RGraphOptions& options, QString* badName) {
  badName->clear();
  QStringList quotedFactors;
  for (const QString& factor : options.groupingFactors) {
    // One bad name gives up the whole list, so the caller gets either a complete set of statements
    // or none, with *badName telling the two apart.
    if (!isSyntacticRName(factor)) {
      *badName = factor;
      return {};
    }
    quotedFactors << rStringLiteral(factor);
  }
  // The script's path with "/" only: a backslash of a stored folder is a separator.
  QString folder = options.utilFolder;
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // An empty folder gets no "/", or the relative script path would turn into one from the root.
  // "C:\vorna" gives "C:/vorna/vornaR/QVorna_RPlot.R".
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const QString script = folder + QStringLiteral("vornaR/QVorna_RPlot.R");
  // The variables and source() come before the call that uses them. DataFr is not set here: the R
  // session must already hold it.
  return {
      QStringLiteral("GroupingList = c(") + quotedFactors.join(QStringLiteral(", ")) +
          QStringLiteral(");"),
      QStringLiteral("SvgFile = ") + rStringLiteral(options.svgFile) + QLatin1Char(';'),
      QStringLiteral("PlotType = ") + rStringLiteral(options.plotType) + QLatin1Char(';'),
      QStringLiteral("ColorMap = ") + rStringLiteral(options.colorMap) + QLatin1Char(';'),
      QStringLiteral("ErrorBarStatus = ") +
          (options.errorBars ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + QLatin1Char(';'),
      QStringLiteral("ErrorBarType = ") + rStringLiteral(options.errorBarType) + QLatin1Char(';'),
      QStringLiteral("source(") + rStringLiteral(script) + QStringLiteral(");"),
      QStringLiteral("qvorna.anovaplot(DataFr, GroupingList, SvgFile, PlotType, ColorMap, "
                     "ErrorBarStatus, ErrorBarType, 1.0);"),
      QStringLiteral("save.image();")};
}

QString rHistoryPath(const QString& designFile) {
  if (designFile.isEmpty())
    return QString();
  const QFileInfo design(designFile);
  // "/data/studyRDesign.txt" gives "/data/study.Rhistory", while "/data/study.txt" is left
  // unchanged by the replacement and so gives "/data/.Rhistory".
  QString name = design.fileName();
  name.replace(QLatin1String("RDesign.txt"), QLatin1String(".Rhistory"));
  if (name == design.fileName())
    name = QStringLiteral(".Rhistory");
  return QDir(design.path()).filePath(name);
}

void appendRHistory(const QString& path, const QStringList& statements) {
  if (path.isEmpty() || statements.isEmpty())
    return;
  // Append creates a missing file and keeps earlier statements; the file closes when it goes out
  // of scope.
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Text))
    return;
  for (const QString& statement : statements)
    file.write(statement.toUtf8() + '\n');
}

} // namespace QVornaDataProcessing
