// The rotating log file and the console and file message handlers.
#include "shell/logging.h"

#include "shell/logcategory.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>

#include <cstdio>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sends Qt's log messages to standard error or to a log file that is renamed and begun anew once
// it grows too large. One process-wide state holds the file, the text stream on it and the mutex
// that fileMessageHandler takes for each message. initLogging opens the file before it installs
// that handler, which then rotates if due, formats, writes and flushes, in that order. While no
// file is open its lines are dropped, but a fatal message still aborts.
constexpr QIODevice::OpenMode kOpenMode =
    QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text;

// The log state lives for the whole process; the handler may run on any thread.
struct LogState {
  QFile file;
  QTextStream stream;
  QMutex mutex;
};

LogState& state() {
  static LogState s;
  return s;
}

QChar levelLetter(QtMsgType type) {
  switch (type) {
  case QtDebugMsg:
    return QLatin1Char('D');
  case QtInfoMsg:
    return QLatin1Char('I');
  case QtWarningMsg:
    return QLatin1Char('W');
  case QtCriticalMsg:
    return QLatin1Char('E');
  case QtFatalMsg:
    return QLatin1Char('F');
  }
  return QLatin1Char('?');
}

QString generation(const QString& base, int n) { return QStringLiteral("%1.%2").arg(base).arg(n); }

// The file must be closed on entry, since a QFile takes a new name only while closed. On failure
// the stream is left without a device and isOpen() stays false, which the handler tests before it
// writes.
void openLogFile(LogState& s, const QString& path) {
  s.file.setFileName(path);
  if (s.file.open(kOpenMode))
    s.stream.setDevice(&s.file);
  else
    s.stream.setDevice(nullptr);
}

// Moves every generation up one number (dropping the fifth) and starts an empty current file.
// Failures are ignored: a file that cannot be renamed is reopened and rotated again next time.
void rotate(LogState& s) {
  // The stream buffers text of its own, so it is emptied into the file before the file closes.
  s.stream.flush();
  s.file.flush();
  s.file.close();
  const QString base = s.file.fileName();
  // Counting down frees each target first: .4 becomes .5, then .3 becomes .4, until .1 becomes .2.
  // QFile::rename refuses an existing target, hence the removals.
  for (int n = kLogGenerations; n >= 2; --n) {
    if (QFile::exists(generation(base, n)))
      QFile::remove(generation(base, n));
    if (QFile::exists(generation(base, n - 1)))
      QFile::rename(generation(base, n - 1), generation(base, n));
  }
  if (QFile::exists(generation(base, 1)))
    QFile::remove(generation(base, 1));
  QFile::rename(base, generation(base, 1));
  openLogFile(s, base);
}

void writeConsole(const char* prefix, const QString& message) {
  std::fprintf(stderr, "%s%s\n", prefix, message.toUtf8().constData());
  std::fflush(stderr);
}

} // namespace

void initLogging(const QString& path) {
  LogState& s = state();
  QString logPath = path;
  if (logPath.isEmpty()) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Opening a file does not create its folder, so the default one is made here.
    QDir().mkpath(folder);
    logPath = QDir(folder).filePath(QStringLiteral("vorna.log"));
  }
  if (s.file.isOpen()) {
    s.stream.flush();
    s.file.flush();
    s.file.close();
  }
  openLogFile(s, logPath);
  if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    QLoggingCategory::setFilterRules(QStringLiteral("vorna.info=true\nvorna.debug=true"));
  qInstallMessageHandler(fileMessageHandler);
  // Passes through the handler just installed, which locks the non-recursive mutex: holding that
  // mutex here would deadlock.
  qCInfo(logCategory) << "Logging initialized at" << logPath;
}

QString logFilePath() { return state().file.fileName(); }

void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LogState& s = state();
  QMutexLocker lock(&s.mutex);
  // Tested before writing, so a line may carry the file past the limit and the next one rotates
  // it: 2097151 bytes still pass, 2097152 do not.
  if (s.file.isOpen() && s.file.size() > kLogRotationLimit)
    rotate(s);
  // The multi-argument arg() fills all places in one pass, so a "%1" inside a message stays as
  // typed.
  const QString line =
      QStringLiteral("[%1] %2/%3 %4 (%5:%6, %7)\n")
          .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QString(levelLetter(type)),
               QString::number(static_cast<qulonglong>(::syscall(SYS_gettid)), 16), message,
               context.file ? QString::fromUtf8(context.file) : QStringLiteral("?"),
               QString::number(context.line),
               context.category ? QString::fromUtf8(context.category) : QString());
  if (s.file.isOpen()) {
    s.stream << line;
    s.stream.flush();
  }
  // The mutex is still held, so no other thread's line can follow the fatal one in the file.
  if (type == QtFatalMsg)
    std::abort();
}

void consoleMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  switch (type) {
  case QtDebugMsg:
    writeConsole("Debug: ", message);
    break;
  case QtWarningMsg:
    writeConsole("Warning: ", message);
    break;
  case QtCriticalMsg:
    writeConsole("Critical: ", message);
    break;
  case QtFatalMsg:
    writeConsole("Fatal: ", message);
    std::abort();
  default:
    break;
  }
}
