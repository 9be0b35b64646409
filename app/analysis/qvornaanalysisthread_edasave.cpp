// The result rows of the EDA engine: one `eda` row per sample of the EDA trace (raw and edited
// signal, the edited-filtered column, which the engine leaves empty and so NULL, tonic data and
// phasic driver) and one `eda_analysis` row with the decomposition's parameters; an agreed
// overwrite replaces the recording's rows whole.
#include "analysis/edaanalysisrate.h"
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

namespace QVornaDataProcessing {

namespace {

const char* const kSampleValues[] = {"EDA_SCL_R", "EDA_SCL_E", "EDA_SCL_EF", "EDA_TON", "EDA_PHAS"};

// Binds `bound` in order and writes one row.
bool writeRow(QSqlQuery& insert, const QVariantList& bound) {
  for (int p = 0; p < bound.size(); ++p)
    insert.bindValue(p, bound[p]);
  return insert.exec();
}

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
  // The rows' times count from the recording's start; the overwrite replaces the key's rows
  // whatever their time, so the window itself is not needed here.
  QDateTime start;
  readRecordingWindow(&start);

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

  // Earlier rows of this recording and channel: the parameter row is one per subject, session
  // and channel, so every row of theirs is the recording's, whatever its time.
  const QStringList key = ResultsStatement::keyColumns(QStringLiteral("eda"));
  const QVariantList keyValues{subject, session, channel};
  bool existing = false;
  {
    QString statement, text;
    if (!keyHoldsResults(QStringLiteral("eda"), QStringLiteral("eda_analysis"), keyValues,
                         &existing, &statement, &text)) {
      reportSqlError(text, QString());
      return failure(text);
    }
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

  // All rows in one transaction, the removal of the earlier ones included: a save that fails
  // keeps them as they were.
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

  // An overwrite replaces the rows whole: none of a longer earlier run, nor of a second the
  // recording's time window leaves out, stays beside the new ones.
  if (existing) {
    QString statement, text;
    if (!removeStoredResults(QStringLiteral("eda"), QStringLiteral("eda_analysis"), keyValues,
                             &statement, &text))
      return abandon(text, statement);
  }

  QStringList sampleColumns{QStringLiteral("time_abs"),
                            QStringLiteral("time_rel"),
                            QStringLiteral("millisecond"),
                            key[0],
                            key[1],
                            key[2]};
  for (const char* c : kSampleValues)
    sampleColumns << QString::fromLatin1(c);
  const QString insertSample = names.insert(QStringLiteral("eda"), sampleColumns);
  qCDebug(logCategory) << "executing SQL query: " << insertSample;
  // One prepared statement for all rows, rebound per row.
  QSqlQuery samples(db);
  if (!samples.prepare(insertSample))
    return abandon(samples.lastError().text(), insertSample);

  const double step = 1.0 / trace->SampleRate;
  const QDateTime dayStart(QDate(1970, 1, 2), QTime(0, 0));
  QVariantList bound;
  bound.resize(11);
  bound[3] = subject;
  bound[4] = session;
  bound[5] = channel;
  qint64 boundSecond = -1;
  for (arma::uword i = 0; i < n; ++i) {
    // The row's whole milliseconds: one of its own for every sample up to 1000 Hz, the rate the
    // run's start let through.
    const qint64 count = edaRowMillisecond(i, step);
    const auto seconds = count / 1000;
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
    bound[2] = static_cast<int>(count - seconds * 1000);
    for (int c = 0; c < 5; ++c)
      bound[6 + c] = ResultsStatement::value((*columns[c])(i));
    if (!writeRow(samples, bound)) {
      qCDebug(logCategory).noquote()
          << QStringLiteral("(%1): INSERT (%2) ").arg(i).arg(boundText(bound));
      return abandon(samples.lastError().text(), insertSample);
    }
  }
  samples.finish();

  // The parameter row; without a decomposition its parameters are NULL.
  const bool discrete = edaDecomposition.method == QLatin1String("Discrete");
  const arma::Col<double>* tau =
      eds ? (discrete ? &eds->discreteTau : &eds->continuousTau) : nullptr;
  const auto tauValue = [&](arma::uword k) {
    return tau && tau->n_elem > k ? ResultsStatement::value((*tau)(k))
                                  : QVariant(QMetaType::fromType<double>());
  };
  QStringList stateColumns = ResultsStatement::keyColumns(QStringLiteral("eda_analysis"));
  stateColumns << QStringList{QStringLiteral("EDA_TAU1"), QStringLiteral("EDA_TAU2"),
                              QStringLiteral("EDA_DIST0"), QStringLiteral("EDA_FITTYPE"),
                              QStringLiteral("EDA_COMPLETE")};
  const QString insertState = names.insert(QStringLiteral("eda_analysis"), stateColumns);
  qCDebug(logCategory) << "executing SQL query: " << insertState;
  const QString& method = edaDecomposition.method;
  const QVariantList stateValues{
      subject, session, channel, tauValue(0), tauValue(1),
      eds ? ResultsStatement::value(eds->dist0) : QVariant(QMetaType::fromType<double>()),
      method.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(method),
      // A save of edited data leaves the analysis under way; the next run may resume it.
      saveEdited ? 0 : 1};
  {
    QSqlQuery state(db);
    if (!state.prepare(insertState) || !writeRow(state, stateValues)) {
      qCDebug(logCategory).noquote()
          << QStringLiteral("(0): INSERT (%1) ").arg(boundText(stateValues));
      return abandon(state.lastError().text(), insertState);
    }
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
