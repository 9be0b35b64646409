// The closing summary of a batch run from the outcomes of its files.
#include "mainwindow/batchsummary.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocumentFragment>

namespace QVornaBatch {

namespace {

QString trMain(const char* text) {
  return QCoreApplication::translate("QVornaMainWindow::QVornaMain", text);
}

// "1 file ...", "2 files ...": the count with its noun.
QString fileCount(qsizetype n, const char* one, const char* many) {
  return trMain(n == 1 ? one : many).arg(n);
}

// A failed file's reason as its summary line shows it, after the file's name: without the red
// lines' "## " markers of the log, and without the file's name where the reason begins with it.
QString shownReason(const QString& file, const QString& reason) {
  static const QRegularExpression marker(QStringLiteral("(^|\\s)## "));
  QString shown = reason;
  shown.replace(marker, QStringLiteral("\\1"));
  for (const QString& name : {file, QDir::toNativeSeparators(file)})
    if (!name.isEmpty() && shown.startsWith(name + QStringLiteral(": "))) {
      shown.remove(0, name.size() + 2);
      break;
    }
  return shown;
}

} // namespace

QString logLineText(const QString& htmlLine) {
  return QTextDocumentFragment::fromHtml(htmlLine).toPlainText().simplified();
}

QString failureReason(const QStringList& htmlLines) {
  QStringList texts;
  for (const QString& line : htmlLines) {
    const QString text = logLineText(line);
    if (!text.isEmpty() && text != QString(text.size(), QLatin1Char('-')))
      texts << text;
  }
  const QLatin1String unable("unable to continue");
  for (qsizetype k = texts.size() - 1; k >= 0; --k) {
    const QString& text = texts.at(k);
    const qsizetype at = text.indexOf(unable, 0, Qt::CaseInsensitive);
    if (at < 0)
      continue;
    // "... unable to continue processing - <what happened>" names the failure itself; an
    // announcement ending in ':' is followed by the exception's own text.
    const qsizetype dash = text.indexOf(QLatin1String(" - "), at);
    if (dash >= 0) {
      QString what = text.mid(dash + 3).trimmed();
      if (what.endsWith(QLatin1Char(':')) && k + 1 < texts.size())
        what += QLatin1Char(' ') + texts.at(k + 1);
      return what;
    }
    // "... unable to continue analysis." follows the error line of the stage.
    return k > 0 ? texts.at(k - 1) : text;
  }
  for (qsizetype k = texts.size() - 1; k >= 0; --k) {
    if (!texts.at(k).contains(QLatin1String("processing canceled"), Qt::CaseInsensitive))
      continue;
    return k > 0 ? trMain("%1 (processing canceled)").arg(texts.at(k - 1))
                 : trMain("processing canceled");
  }
  return trMain("the run ended without a result (no error was logged)");
}

QString openingReason(const QString& refusal, const QString& path) {
  // "error in ReadBiosemiHeader - file:", "error reading g.tec file": the reader's own heading.
  static const QRegularExpression heading(
      QStringLiteral("^error (in [A-Za-z_:]+\\s*(-\\s*(file:?)?)?|reading( [\\w.]+)? file)\\s*"),
      QRegularExpression::CaseInsensitiveOption);
  // The readers' bare texts that name neither the file nor what in it failed, as the user
  // would say them.
  static const struct {
    const char* text;
    const char* words;
  } bare[] = {
      {"error reading data file!", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                                                     "the file could not be opened for reading.")},
      {"Failed to open vitaport file for reading!",
       QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                         "the file could not be opened for reading.")},
      {"seek error reading data file!",
       QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                         "the samples asked for lie beyond the end of the "
                         "file: it is damaged or truncated.")},
      {"unknown wavelet file format!",
       QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                         "the header's number of dimensions is not 3: the file holds no wavelet "
                         "data of channels, points and frequencies.")},
      {"seek error!", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                                        "the samples asked for lie beyond the end of the file: "
                                        "it is damaged or truncated.")},
  };
  const QString native = QDir::toNativeSeparators(path);
  QStringList kept;
  for (QString line : refusal.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    for (const auto& b : bare)
      if (line == QLatin1String(b.text)) {
        line = trMain(b.words);
        break;
      }
    if (line.contains(heading)) {
      line.remove(heading);
      line = line.trimmed();
      // The heading's path, when the reason follows it on the same line ("<path>: <reason>",
      // or the path and the reason run together).
      for (const QString& name : {path, native})
        if (!name.isEmpty() && line.startsWith(name)) {
          line = line.mid(name.size());
          if (line.startsWith(QLatin1Char(':')))
            line = line.mid(1);
          line = line.trimmed();
          break;
        }
    }
    if (line.isEmpty() || line == path || line == native ||
        line.compare(QLatin1String("The file"), Qt::CaseInsensitive) == 0 ||
        line.compare(QLatin1String("cannot be opened:"), Qt::CaseInsensitive) == 0)
      continue;
    kept << line;
  }
  QString reason = kept.join(QLatin1Char(' ')).simplified();
  if (reason.isEmpty())
    return refusal.simplified();
  // A reader that wrote "file:\n<path>\nis truncated ..." meant the file: the path gone, the
  // reason says so itself.
  for (const char* verb : {"is ", "could not ", "holds ", "ends ", "has "})
    if (reason.startsWith(QLatin1String(verb))) {
      reason.prepend(trMain("the file "));
      break;
    }
  return reason;
}

Summary summarize(const std::vector<FileOutcome>& outcomes, bool halted, bool stopped) {
  Summary s;
  QStringList failedLines;
  QStringList notReached;
  for (const FileOutcome& o : outcomes) {
    if (o.state == FileOutcome::State::Processed)
      ++s.processed;
    else if (o.state == FileOutcome::State::Failed) {
      ++s.failed;
      failedLines << trMain("%1: %2").arg(o.file, shownReason(o.file, o.reason));
    } else {
      notReached << o.file;
    }
  }
  const QString title = stopped  ? trMain("Batch processing stopped on request:")
                        : halted ? trMain("Batch processing ended after a failure:")
                                 : trMain("Batch processing completed:");
  const QString processed =
      fileCount(s.processed, "%1 file has been processed.", "%1 files have been processed.");
  s.logLines << title << processed;
  QString details;
  if (s.failed > 0) {
    const QString head =
        fileCount(s.failed, "%1 file could not be processed:", "%1 files could not be processed:");
    s.logLines << head << failedLines;
    details +=
        QStringLiteral("\n\n") + head + QLatin1Char('\n') + failedLines.join(QLatin1Char('\n'));
  }
  if (!notReached.isEmpty()) {
    const QString head =
        fileCount(notReached.size(), "%1 file was not started:", "%1 files were not started:");
    s.logLines << head << notReached;
    details +=
        QStringLiteral("\n\n") + head + QLatin1Char('\n') + notReached.join(QLatin1Char('\n'));
  }
  s.boxText = title + QStringLiteral("\n\n") + processed + details;
  return s;
}

} // namespace QVornaBatch
