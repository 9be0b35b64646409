// The result rows of the EDA engine: one `eda` row per sample of the EDA trace (raw, edited and
// edited-filtered signal, tonic data and phasic driver) and one `eda_analysis` row with the
// decomposition's parameters, inserted, or updated when the recording has rows already.
#include "analysis/onexit.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "eda/edadecompdataset.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <cmath>
#include <limits>
#include <vector>

namespace QVornaDataProcessing {

namespace {

const char* const kSampleValues[] = {"EDA_SCL_R", "EDA_SCL_E", "EDA_SCL_EF", "EDA_TON", "EDA_PHAS"};

// "a = :a AND b = :b ..." over `columns`, quoted for the connection.
QString matching(const ResultsStatement& names, const QStringList& columns) {
  QStringList parts;
  for (const QString& c : columns)
    parts << names.quoted(c) + QStringLiteral("=:") + c;
  return parts.join(QStringLiteral(" AND "));
}

QString insertStatement(const ResultsStatement& names, const QString& table,
                        const QStringList& columns) {
  QStringList quoted, marks;
  for (const QString& c : columns) {
    quoted << names.quoted(c);
    marks << QLatin1Char(':') + c;
  }
  return QStringLiteral("INSERT INTO ") + names.table(table) + QStringLiteral(" (") +
         quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
         marks.join(QStringLiteral(", ")) + QStringLiteral(");");
}

QString updateStatement(const ResultsStatement& names, const QString& table,
                        const QStringList& values, const QStringList& key) {
  QStringList set;
  for (const QString& c : values)
    set << names.quoted(c) + QStringLiteral("=:") + c;
  return QStringLiteral("UPDATE ") + names.table(table) + QStringLiteral(" SET ") +
         set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + matching(names, key) +
         QLatin1Char(';');
}

QString existsStatement(const ResultsStatement& names, const QString& table,
                        const QStringList& key) {
  return QStringLiteral("SELECT 1 FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
         matching(names, key) + QLatin1Char(';');
}

// One row's statements: the insert, and with earlier rows the update, the look-up that tells an
// update which matched no row (a server may count only the rows it changed) and the insert for
// such a row.
struct RowWriter {
  QSqlQuery insert, update, exists;
  bool updating = false;
  // Per placeholder of each statement, in order, the position of its value in a row's values
  // (the key columns, then the value columns): positions bind faster than names.
  std::vector<int> insertOrder, updateOrder, existsOrder;
  QString failedStatement;

  explicit RowWriter(QSqlDatabase& db) : insert(db), update(db), exists(db) {}

  bool prepare(const ResultsStatement& names, const QString& table, const QStringList& values,
               const QStringList& key, bool withUpdate) {
    updating = withUpdate;
    const int k = static_cast<int>(key.size());
    const int v = static_cast<int>(values.size());
    insertOrder.clear();
    updateOrder.clear();
    existsOrder.clear();
    for (int i = 0; i < k + v; ++i)
      insertOrder.push_back(i);
    for (int i = 0; i < v; ++i)
      updateOrder.push_back(k + i);
    for (int i = 0; i < k; ++i) {
      updateOrder.push_back(i);
      existsOrder.push_back(i);
    }
    QStringList columns = key + values;
    const QString ins = insertStatement(names, table, columns);
    qCDebug(logCategory) << "executing SQL query: " << ins;
    if (!insert.prepare(ins)) {
      failedStatement = ins;
      return false;
    }
    if (!updating)
      return true;
    const QString upd = updateStatement(names, table, values, key);
    const QString sel = existsStatement(names, table, key);
    qCDebug(logCategory) << "executing SQL query: " << upd;
    exists.setForwardOnly(true);
    if (!update.prepare(upd)) {
      failedStatement = upd;
      return false;
    }
    if (!exists.prepare(sel)) {
      failedStatement = sel;
      return false;
    }
    return true;
  }

  // Binds `bound` (the key columns' values, then the value columns') and writes the row; false
  // with the failed query in *failed.
  bool write(const QVariantList& bound, QSqlQuery** failed) {
    const auto bind = [&](QSqlQuery& q, const std::vector<int>& positions) {
      for (std::size_t p = 0; p < positions.size(); ++p)
        q.bindValue(static_cast<int>(p), bound[positions[p]]);
    };
    if (updating) {
      bind(update, updateOrder);
      if (!update.exec()) {
        *failed = &update;
        return false;
      }
      if (update.numRowsAffected() > 0)
        return true;
      bind(exists, existsOrder);
      if (!exists.exec()) {
        *failed = &exists;
        return false;
      }
      const bool found = exists.next();
      exists.finish();
      if (found)
        return true;
      // A row the earlier save did not write is added, not lost.
    }
    bind(insert, insertOrder);
    if (!insert.exec()) {
      *failed = &insert;
      return false;
    }
    return true;
  }
};

QString boundText(const QVariantList& bound) {
  QStringList out;
  for (const QVariant& v : bound)
    out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
  return out.join(QStringLiteral(", "));
}

} // namespace

QString QVornaAnalysisThread::saveEdaResults(bool*) {
  setResultsSaved(false);
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no EDA channel.");
  const vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  QDateTime start;
  const RecordingWindow window = readRecordingWindow(&start);

  // Every way out releases the connection, after the statements that use it are gone.
  OnExit close{[this] { closeDatabase(); }};
  if (!initResultsDatabase(QVorna::EDA)) {
    edaLeavesCursor = true;
    return tr("error while connecting to database.");
  }
  // The results count as saved only once their transaction committed: a failed statement, a
  // refused overwrite and a stop leave the flag clear, and the user is asked before closing.
  bool saveEnd = false;
  OnExit markSaved{[&] {
    if (saveEnd)
      setResultsSaved(true);
  }};
  QSqlDatabase& db = *database;
  const ResultsStatement names(db);
  const int subject = ds->subjectNumber;
  const int session = ds->runNumber;
  const QString channel = trace->Name.toQString();
  const auto failure = [this](const QString& text) {
    return text.isEmpty() ? tr("saving the EDA results to the database failed.") : text;
  };

  // Earlier rows of this recording and channel.
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("eda"));
  const QString search =
      QStringLiteral("SELECT * FROM ") + names.table(QStringLiteral("eda")) +
      QStringLiteral(" WHERE ") + recordingInterval(names) + QStringLiteral(" AND ") +
      names.quoted(key[0]) + QStringLiteral(" = ? AND ") + names.quoted(key[1]) +
      QStringLiteral(" = ? AND ") + names.quoted(key[2]) + QStringLiteral(" = ?;");
  bool existing = false;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, search,
                   intervalValues(names, window) + QVariantList{subject, session, channel})) {
      qCDebug(logCategory) << "SELECT failed: " << search;
      const QString text = q.lastError().text();
      reportSqlError(text, QString());
      return failure(text);
    }
    existing = q.next();
  }

  if (existing && !overwriteAgreed(false)) {
    saveEnd = false;
    edaLeavesCursor = true;
    return tr("overwrite canceled.");
  }

  // Every column holds a value per sample; what the analysis did not fill is NULL.
  const arma::uword n = trace->Data.n_elem;
  const EdaDecomp::EdaDecompDataset* eds = ds->edaDataset;
  const arma::Col<double> none(n, arma::fill::value(kNaN));
  const arma::Col<double>* columns[] = {trace->AuxColumnA.is_empty() ? &none : &trace->AuxColumnA,
                                        trace->AuxColumnB.is_empty() ? &none : &trace->AuxColumnB,
                                        trace->AuxColumnC.is_empty() ? &none : &trace->AuxColumnC,
                                        !eds || eds->tonicData.is_empty() ? &none : &eds->tonicData,
                                        !eds || eds->phasicDriver.is_empty() ? &none
                                                                             : &eds->phasicDriver};
  for (int c = 0; c < 5; ++c) {
    // A decomposition left at its reduced rate cannot be stored sample by sample.
    if (columns[c]->n_elem < n)
      return tr("the %1 column holds %2 values for %3 samples of %4: nothing was saved.")
          .arg(QLatin1String(kSampleValues[c]))
          .arg(columns[c]->n_elem)
          .arg(n)
          .arg(channel);
  }

  // All rows in one transaction: a save that fails keeps the earlier rows as they were.
  if (!db.transaction()) {
    const QString text = db.lastError().text();
    reportSqlError(text, QString());
    return failure(text);
  }
  // The reply names the statement that failed, so that the log says which it was.
  const auto abandon = [&](const QString& text, const QString& statement) {
    db.rollback();
    reportSqlError(text, statement);
    if (statement.isEmpty())
      return tr("the results were not saved: committing their transaction failed: %1")
          .arg(failure(text));
    return tr("the results were not saved: the statement %1 failed: %2")
        .arg(statement, failure(text));
  };

  RowWriter samples(db);
  QStringList sampleColumns;
  for (const char* c : kSampleValues)
    sampleColumns << QString::fromLatin1(c);
  const QStringList sampleKey{QStringLiteral("time_abs"),
                              QStringLiteral("time_rel"),
                              QStringLiteral("millisecond"),
                              key[0],
                              key[1],
                              key[2]};
  if (!samples.prepare(names, QStringLiteral("eda"), sampleColumns, sampleKey, existing))
    return abandon(samples.insert.lastError().text() + samples.update.lastError().text() +
                       samples.exists.lastError().text(),
                   samples.failedStatement);

  const double step = 1.0 / trace->SampleRate;
  const QDateTime dayStart(QDate(1970, 1, 2), QTime(0, 0));
  QVariantList bound;
  bound.resize(11);
  bound[3] = subject;
  bound[4] = session;
  bound[5] = channel;
  qint64 boundSecond = -1;
  for (arma::uword i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * step;
    const double whole = std::floor(t);
    const auto seconds = static_cast<qint64>(whole);
    // The samples of one second share their time stamps.
    if (seconds != boundSecond) {
      const QDateTime abs = start.addSecs(seconds);
      const QDateTime rel = dayStart.addSecs(seconds % 86400);
      // SQLite keeps time stamps as the texts its driver makes of them; made here once per
      // second, not once per row.
      if (names.family() == SqlFamily::Sqlite) {
        bound[0] = abs.toString(Qt::ISODateWithMs);
        bound[1] = rel.toString(Qt::ISODateWithMs);
      } else {
        bound[0] = abs;
        bound[1] = rel;
      }
      boundSecond = seconds;
    }
    bound[2] = static_cast<int>((t - whole) * 1000.0);
    for (int c = 0; c < 5; ++c)
      bound[6 + c] = ResultsStatement::value((*columns[c])(i));
    QSqlQuery* failed = nullptr;
    if (!samples.write(bound, &failed)) {
      qCDebug(logCategory).noquote()
          << QStringLiteral("(%1): %2 (%3) ")
                 .arg(i)
                 .arg(existing ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"))
                 .arg(boundText(bound));
      return abandon(failed->lastError().text(), failed->lastQuery());
    }
  }
  samples.insert.finish();
  samples.update.finish();

  // The parameter row; without a decomposition its parameters are NULL.
  const bool discrete = edaDecomposition.method == QLatin1String("Discrete");
  const arma::Col<double>* tau =
      eds ? (discrete ? &eds->discreteTau : &eds->continuousTau) : nullptr;
  const auto tauValue = [&](arma::uword k) {
    return tau && tau->n_elem > k ? ResultsStatement::value((*tau)(k))
                                  : QVariant(QMetaType::fromType<double>());
  };
  const QStringList stateKey = ResultsStatement::keyColumns(QStringLiteral("eda_analysis"));
  RowWriter state(db);
  if (!state.prepare(names, QStringLiteral("eda_analysis"),
                     {QStringLiteral("EDA_TAU1"), QStringLiteral("EDA_TAU2"),
                      QStringLiteral("EDA_DIST0"), QStringLiteral("EDA_FITTYPE"),
                      QStringLiteral("EDA_COMPLETE")},
                     stateKey, existing))
    return abandon(state.insert.lastError().text() + state.update.lastError().text() +
                       state.exists.lastError().text(),
                   state.failedStatement);
  const QString& method = edaDecomposition.method;
  const QVariantList stateValues{
      subject, session, channel, tauValue(0), tauValue(1),
      eds ? ResultsStatement::value(eds->dist0) : QVariant(QMetaType::fromType<double>()),
      method.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(method),
      // A save of edited data leaves the analysis under way; the next run may resume it.
      saveEdited ? 0 : 1};
  QSqlQuery* failed = nullptr;
  if (!state.write(stateValues, &failed)) {
    qCDebug(logCategory).noquote()
        << QStringLiteral("(0): %1 (%2) ")
               .arg(existing ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"))
               .arg(boundText(stateValues));
    return abandon(failed->lastError().text(), failed->lastQuery());
  }

  if (!db.commit()) {
    const QString text = db.lastError().text();
    qCDebug(logCategory) << "commiting SQL transaction failed. last error is: " << text;
    return abandon(text, QString());
  }
  saveEnd = true;
  const QString saved = tr("Data was successfully saved in database!");
  if (batchRunning())
    appendLog({saved});
  else
    postGuiTask(
        QStringLiteral("SimpleMessage"), [&] { *taskText = saved; }, [] {});
  return {};
}

} // namespace QVornaDataProcessing
