#pragma once
// What result viewing works with between its stages: the result tables and columns that the
// database stage listed, and the request that the database signal list dock writes before it
// resumes the analysis (command, source table, X, Y, lines and plots columns).

#include <QtCore/QString>
#include <QtCore/QStringList>

struct ResultViewState {
  QStringList resultTables;   // user tables without the registration and "_analysis" tables
  QString currentResultTable; // the first of them, empty when there is none
  QStringList resultColumns;  // "subject", "session", "sourcechannel", then the value columns
  QString viewCommand;        // "VIEWRESULTS_Init", "VIEWRESULTS_SetSourceTable", ...UpdateData
  QString viewSourceTable;
  QString viewXColumn;
  QString viewYColumn;
  QString viewLinesColumn; // empty: no lines grouping
  QString viewPlotsColumn; // empty: no plots grouping
};
