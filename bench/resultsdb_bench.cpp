// Reloading stored EDA editing from the results database: one hour at 16 Hz (57,600 rows) read
// back by the analysis thread's resume, on SQLite and, when scripts/db-servers.sh has started
// them (VORNA_PG_PORT, VORNA_MYSQL_PORT, VORNA_DB_PASSWORD), on PostgreSQL and MariaDB.
// Prints the first and the best of five loads per driver; the target is under 1 s.

#include "benchresultsdb.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using benchResultsDb::now;

constexpr int kRows = 57600; // 3600 s at 16 Hz

// The recording: one EDA trace of an hour at 16 Hz.
void resetTrace(QVornaMainWindow::QVornaDoc& doc) {
  vornaData::vornaDataSet* ds = doc.dataSets.front();
  // The vector holds plain pointers, so clearing it alone would leak the traces. Replacing them
  // gives every load the same starting point instead of the result of the previous one.
  for (auto* t : ds->dataTraces)
    delete t;
  ds->dataTraces.clear();
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(QStringLiteral("EDA"));
  t->SampleRate = 16.0;
  t->Data = arma::vec(kRows, arma::fill::ones);
  t->NumberOfSamples = kRows;
  ds->dataTraces.push_back(t);
}

// Registers the recording and stores its EDA rows as one batch. Returns false when the
// registration, the batch or the commit fails.
bool fill(QSqlDatabase& db) {
  using QVornaDataProcessing::ResultsStatement;
  const ResultsStatement names(db);
  QSqlQuery q(db);
  QStringList columns{QStringLiteral("time_abs"),    QStringLiteral("time_rel"),
                      QStringLiteral("millisecond"), QStringLiteral("subject_eda"),
                      QStringLiteral("session_eda"), QStringLiteral("sourcechannel_eda"),
                      QStringLiteral("EDA_SCL_R"),   QStringLiteral("EDA_SCL_E")};
  QStringList quoted;
  for (const QString& c : columns)
    quoted << names.quoted(c);
  // Builds an INSERT with n placeholders, so n has to equal the number of columns: three columns
  // a, b, c give (a, b, c) VALUES (?, ?, ?).
  const auto statement = [&](const QString& t, const QStringList& c, int n) {
    return QStringLiteral("INSERT INTO ") + names.table(t) + QStringLiteral(" (") +
           c.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
  };
  if (!benchResultsDb::registerRecording(db))
    return false;
  // One transaction around the whole batch; without it SQLite would commit each of the 57,600 rows
  // separately.
  db.transaction();
  q.prepare(statement(QStringLiteral("eda"), quoted, 8));
  QVariantList abs, rel, ms, subject, session, channel, raw, edited;
  const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime relStart(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  for (int i = 0; i < kRows; ++i) {
    // Sixteen rows share a whole second, and the rest goes into the millisecond column: row 17 has
    // s = 1 and 62.5 ms, row 15 has s = 0 and 937.5 ms.
    const int s = i / 16;
    abs << start.addSecs(s);
    // The remainder keeps the relative time within one day. The last row is at second 3599, so
    // nothing wraps at this length.
    rel << relStart.addSecs(s % 86400);
    ms << (i % 16) * 62.5;
    // Subject 7 and session 2 are the numbers bench() gives its data set; change them together.
    subject << 7;
    session << 2;
    channel << QStringLiteral("EDA");
    raw << 1.0 + i * 1e-4;
    edited << 2.0 + i * 1e-4;
  }
  // Values are bound by position, so this order must be that of the columns list, and all lists
  // must have the same length.
  for (QVariantList* l : {&abs, &rel, &ms, &subject, &session, &channel, &raw, &edited})
    q.addBindValue(*l);
  if (!q.execBatch()) {
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
  }
  return db.commit();
}

// Measures one driver: opens the database, fills it, times five loads and cleans up. The data set
// has to be in the document before resetTrace, which works on the first one.
void bench(const char* label, const QString& driver, const QString& port, const QString& password,
           const QString& folder) {
  QVornaMainWindow::QVornaDoc doc;
  doc.dataSets.append(new vornaData::vornaDataSet);
  doc.dataSets.front()->subjectNumber = 7;
  doc.dataSets.front()->runNumber = 2;
  resetTrace(doc);
  // The process id in the name keeps benchmarks running at the same time from sharing a database.
  const QString name = QStringLiteral("vornabench%1").arg(QCoreApplication::applicationPid());
  benchResultsDb::BenchRun run(doc, driver, port, password, folder, name);
  benchResultsDb::BenchThread& thread = run.thread;
  if (!run.open(label))
    return;
  if (!fill(*thread.database)) {
    thread.close();
    return;
  }
  QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  QDateTime end;
  QString startText, endText;
  // Done once outside the timing; every load below takes the start and end texts from here.
  thread.readRecordingDateTime(start, end, startText, endText);
  double first = 0.0, best = 1e9;
  for (int pass = 0; pass < 5; ++pass) {
    // Before the clock starts, so building the trace is not counted.
    resetTrace(doc);
    const double t0 = now();
    const QString error = thread.loadPreviousEditing(QVorna::EDA, startText, endText, start);
    const double t = now() - t0;
    if (!error.isEmpty()) {
      std::printf("%-12s load failed: %s\n", label, qPrintable(error));
      break;
    }
    if (pass == 0)
      first = t;
    best = std::min(best, t);
  }
  // Looked up only after the passes, because each resetTrace deletes the trace before it.
  const vornaData::vornaDataTrace& t = *doc.dataSets.front()->dataTraces.front();
  std::printf("%-12s %d rows: first %.3f s, best %.3f s (%llu samples at %g Hz)\n", label, kRows,
              first, best, static_cast<unsigned long long>(t.Data.n_elem), t.SampleRate);
  // On a server the database outlives the connection and has to be dropped. The connection is
  // closed first, as PostgreSQL refuses to drop a database that is still in use.
  if (driver != QLatin1String("QSQLITE")) {
    QSqlQuery(*thread.database).exec(QStringLiteral("SELECT 1"));
    thread.close();
    benchResultsDb::dropServerDatabase(driver, port, password, name);
  } else {
    thread.close();
  }
}

} // namespace

int main(int argc, char** argv) { return benchResultsDb::runOnDrivers(argc, argv, bench); }
