#pragma once
// The program's log file "vorna.log" and its message handlers. Start-up installs the console
// handler first and then calls initLogging, which routes every message of every thread and
// category into the rotating log file for the rest of the run.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QMessageLogContext;

// Files larger than this (2 MiB less one byte) are rotated before the next line is written.
inline constexpr qint64 kLogRotationLimit = 2097151;
// Generations kept beside the current file: "<path>.1" (newest) to "<path>.5" (oldest).
inline constexpr int kLogGenerations = 5;

// Opens the log file (the default "vorna.log" in the writable application-data folder when path
// is empty), sets the default filter rules unless QT_LOGGING_RULES is set, installs
// fileMessageHandler and logs "Logging initialized at" with the path. Start-up only, before any
// worker thread runs; a second call reopens the file of the new path.
void initLogging(const QString& path = QString());

// The full path of the log file initLogging opened (empty before).
QString logFilePath();

// Writes one line "[time] L/thread message (file:line, category)" under one mutex, rotating the
// file first when it has grown past kLogRotationLimit; aborts after writing a fatal message.
void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Before the log file exists: debug, warning, critical and fatal lines to standard error (info is
// dropped); aborts after a fatal message.
void consoleMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message);
