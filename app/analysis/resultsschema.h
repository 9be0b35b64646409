#pragma once
// The tables of the results database: the registration tables "subjects" and "sessions" and the
// row and state tables of each analysis type, as one CREATE TABLE text per table and family.

#include "analysis/resultsstatement.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaDataProcessing {

// The row table of an analysis type ("ecg" for ECG ...), empty for types without one.
QString resultRowTable(int analysisType);
// The state table created beside it ("ecg_analysis" ...), empty when there is none.
QString resultStateTable(int analysisType);
// The state-table column that tells a save at the end of the analysis (1) from a save of editing
// still under way (0; NULL in rows of older versions), empty for types without one.
QString resultCompletionColumn(int analysisType);
// Every table the schema knows, registration tables first.
QStringList resultSchemaTables();
// The characters the "filename" column of the sessions table holds.
inline constexpr int kSessionFileNameLength = 200;
// Whether `column` is a time stamp column of a table of the schema (time_abs, endtime ...).
bool isTimeStampColumn(const QString& column);
// The unit of the values the schema's table `table` stores in `column` ("µS" for EDA_SCL_R),
// empty for a column without one (counts, codes, text) or one the schema does not know.
QString resultColumnUnit(const QString& table, const QString& column);
// `column` as a select item under its own name: time stamps as ResultsStatement::stampItem gives
// them, other columns quoted.
QString selectItem(const QString& column, const ResultsStatement& names);
// The rows of one recording's analysis in result table `table`, each of `columns` as
// selectItem() gives it (all columns when none is given): every row of the recording's key
// (subject, session and source channel, bound in that order) whatever its time, since rows of
// earlier versions may count from another start, in time order.
QString recordingRowsStatement(const QString& table, const QStringList& columns,
                               const ResultsStatement& names);
// The CREATE TABLE text of `table` for the helper's family, with its quoting and qualification;
// empty for an unknown table, a family without statements or a database name that is not plain.
// `twoBlanksBeforeCollate` gives the MySQL options of a freshly created database.
QString createTableStatement(const QString& table, const ResultsStatement& names,
                             bool twoBlanksBeforeCollate = false);

} // namespace QVornaDataProcessing
