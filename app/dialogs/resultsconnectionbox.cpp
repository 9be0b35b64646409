/*
 * Builds the text of a connection failure and hands it to one of two critical boxes, depending on
 * whether there is a connection to describe.
 */
#include "dialogs/resultsconnectionbox.h"

#include "analysis/resultsconnection.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QMessageBox>

namespace QVornaDialogs {

void showResultsConnectionError(QWidget* parent, const QString& title, const QSqlDatabase* db,
                                const QString& message) {
  // Returning here keeps a null db from being dereferenced by the note and the report below.
  if (!db) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, title, message);
    return;
  }
  // The labels are looked up in one fixed translation context, so they read the same whichever
  // dialog is the parent.
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("QVornaResultsConnection", text);
  };
  // A login refused for want of a password says where to enter it.
  const QString note = QVornaDataProcessing::missingPasswordNote(*db, message);
  // A note, if there is one, follows the message after a blank line. OK is the only button
  // offered, so no answer is evaluated.
  QVornaUi::askWithButtons(
      parent, QMessageBox::Critical, title,
      note.isEmpty() ? message : message + QStringLiteral("\n\n") + note,
      QVornaDataProcessing::connectionReport(*db, {tr("SQL database: "), tr("SQL driver: "),
                                                   tr("SQL hostname: "), tr("SQL port: "),
                                                   tr("SQL username: "), tr("SQL password: ")}),
      QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")}},
      QMessageBox::Ok);
}

} // namespace QVornaDialogs
