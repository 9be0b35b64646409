#pragma once
// The widget of the log dock: shows the program's log as HTML, one entry per line, mirrors every
// entry into the study's "qvornalog.html" and carries the progress bar the main window drives.
// Used on the GUI thread only; worker threads hand their lines to their owner, which appends them.

#include "ui_qvornalog.h"

#include "mainwindow/componentlinks.h"
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

class QVornaLogger : public QWidget, public Ui::QVornaLog {
  Q_OBJECT

public:
  explicit QVornaLogger(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  ~QVornaLogger() override;

  // Appends plain text (shown as written: "<", "&" and the like are escaped); a text with line
  // feeds gives one entry per line; with breakLines, lines over 80 characters are broken near 80.
  void appendText(QString text, bool breakLines);
  // Appends text the caller marks as HTML (coloured or bold entries); inserted unchanged and never
  // broken, since a break could fall inside a tag. Line feeds still give one entry per line.
  void appendHtml(QString html);
  // Appends a line of a worker thread (analysis, calculator, statistics), whichever owner hands it
  // on: HTML whose tags and entities are kept and whose other "<", ">" and "&" are shown as
  // written, so a text the worker escaped is escaped once and a bare R "<-" or file name with "&"
  // still reads right. With breakLines, a line without markup is broken as appendText does.
  void appendWorkerLine(const QString& line, bool breakLines);
  // The line as the view shows it: known tags and entities kept, every other "<", ">" and "&"
  // escaped. `markup` (if given) tells whether a tag or entity was kept.
  static QString workerLineHtml(const QString& line, bool* markup = nullptr);
  // The line as plain text, for the program's log file: the tags workerLineHtml keeps are
  // dropped (a line break tag becomes "\n"), its entities read as their characters, everything
  // else stays as written.
  static QString workerLinePlain(const QString& line);
  void appendLines(QStringList& lines, bool breakLines);
  QVornaLogger& operator<<(const QString& text);
  QVornaLogger& operator<<(const QStringList& lines);

  // Entries from now on also go to this file; its folder gets the sub-folder "qvornalog".
  void setLogFilePath(const QString& path);
  QString logFilePath() const { return logPath; }
  // Empties the view; the log file is left as it is.
  void clear();
  // One step of the progress bar; at its maximum the value stays (the owner resets it).
  void stepProgress();

private:
  void appendEntry(const QString& html);
  void insertHtml(const QString& html);
  void showWarning(const QString& text);
  // False when the entry could not be written (the warning has been shown).
  bool writeToFile(const QString& html);
  bool openLogFile();

  QString logPath;
  QString logFolder;
  // Kept open between entries (one write and flush per entry); reopened after a failure.
  QFile logFile;
  bool fileLogging = false;
  bool subFolderLogging = false;
};

} // namespace QVornaDockWidgets
