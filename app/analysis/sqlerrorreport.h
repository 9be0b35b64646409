#pragma once
// The report of a failed results-database statement shared by the worker threads: a block of
// warnings in the program's log and the text of the "SQLError" task's box. Neither ever holds
// the connection's password.

#include <QtCore/QString>

class QSqlDatabase;

// Writes the warning block, `heading` first; a null connection reports empty values and port -1.
// Returns the box's text: the quoted error, for a login refused for want of a password the note
// on where to enter it (missingPasswordNote), the statement (when not empty) and the connection.
QString sqlErrorReport(const QString& heading, const QSqlDatabase* database, const QString& error,
                       const QString& statement);
