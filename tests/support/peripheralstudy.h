#pragma once
// What the ECG and EDA roads over generated recordings share: a study storing into SQLite in its
// folder without a prompt, and the rows a subject's results left in a table there.
#include "study/qvornadef.h"

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

namespace vornaTest {

// Results into SQLite in the study folder ("results.sqlite"), no prompts, the ECG and EDA
// channels named.
inline QVornaData::QVornaDef peripheralSqliteStudy(const char* ecgLabel, const char* edaLabel) {
  QVornaData::QVornaDef def;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_RPromptForSettingsStatus = false;
  def.ECG_PQSTPromptForSettingsStatus = false;
  def.EDA_FilterPromptForSettingsStatus = false;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_OptimizationPromptForSettingsStatus = false;
  def.ECG_ChannelName = QString::fromLatin1(ecgLabel);
  def.EDA_ChannelName = QString::fromLatin1(edaLabel);
  return def;
}

// Rows of `table` for `subject`, session 1, in the SQLite file `results`; -1 when it cannot be
// read.
inline int storedSubjectRows(const QString& results, const QString& table, int subject) {
  int rows = -1;
  const QString connection = QStringLiteral("storedSubjectRows");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(results);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE subject_%1 = %2 AND session_%1 = 1")
                     .arg(table)
                     .arg(subject)) &&
          q.next())
        rows = q.value(0).toInt();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  return rows;
}

} // namespace vornaTest
