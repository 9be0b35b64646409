#pragma once
// What became of each file of a batch run, and the closing summary built from it: files that
// failed are counted apart from those processed and named with the error line their run logged.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace QVornaBatch {

struct FileOutcome {
  enum class State { Pending, Processed, Failed };
  QString file;
  State state = State::Pending;
  QString reason; // the error line of a failed file
};

// The error line of a failed file, taken from the HTML log lines its run wrote: the line the
// run's "unable to continue" line follows (or the exception text that line announces), else the
// step a canceled stage stopped at; a fixed text when the run logged none of these.
QString failureReason(const QStringList& htmlLines);
// A log line's text (HTML as the worker logs it) on one line, as the log dock shows it.
QString logLineText(const QString& htmlLine);

// The reason a file's opening refused it, for the log and the summary line that already name
// the file: a reader's "error in <reader> - file:" heading, the framing "The file ... cannot be
// opened:" and the path itself are dropped, the rest joined on one line.
QString openingReason(const QString& refusal, const QString& path);

// The closing summary: the lines for the log (between dash lines), and the message box's text.
// `halted`: the run ended at the failed file without going on to the files after it; `stopped`:
// the user asked it to end after the file it had at hand.
struct Summary {
  QStringList logLines;
  QString boxText;
  int processed = 0;
  int failed = 0;
};
Summary summarize(const std::vector<FileOutcome>& outcomes, bool halted, bool stopped = false);

} // namespace QVornaBatch
