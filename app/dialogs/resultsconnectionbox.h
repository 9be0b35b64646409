#pragma once
// The error box of a results-database dialog whose connection failed.

#include <QtCore/QString>

class QSqlDatabase;
class QWidget;

namespace QVornaDialogs {

// A critical box with message; when a connection was set up (db not null), its settings go into
// the details, the password masked, and a login it refused for want of a password adds to the
// message where to enter one (missingPasswordNote).
void showResultsConnectionError(QWidget* parent, const QString& title, const QSqlDatabase* db,
                                const QString& message);

} // namespace QVornaDialogs
