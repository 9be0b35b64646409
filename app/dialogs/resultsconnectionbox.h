#pragma once
// The error box of a results-database dialog whose connection failed.

#include <QtCore/QString>

class QSqlDatabase;
class QWidget;

namespace QVornaDialogs {

// A critical box with message; when a connection was set up (db not null), its settings go into
// the details, the password masked.
void showResultsConnectionError(QWidget* parent, const QString& title, const QSqlDatabase* db,
                                const QString& message);

} // namespace QVornaDialogs
