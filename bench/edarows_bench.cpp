// Storing EDA results: one hour at 16 Hz (57,600 sample rows and the parameter row) inserted by
// the EDA engine's database stage, then stored again over them (the overwrite, which replaces
// them), on SQLite and, when scripts/db-servers.sh has started them (VORNA_PG_PORT,
// VORNA_MYSQL_PORT, VORNA_DB_PASSWORD), on PostgreSQL and MariaDB. The target is under 1 s each
// on SQLite.

#include "benchresultsdb.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <cstdio>

namespace {

using benchResultsDb::now;

constexpr arma::uword kRows = 57600; // 3600 s at 16 Hz

void bench(const char* label, const QString& driver, const QString& port, const QString& password,
           const QString& folder) {
  QVornaMainWindow::QVornaDoc doc;
  auto* ds = new vornaData::vornaDataSet;
  ds->subjectNumber = 7;
  ds->runNumber = 2;
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(QStringLiteral("EDA"));
  t->SampleRate = 16.0;
  t->Data = arma::linspace(2.0, 8.0, kRows);
  t->NumberOfSamples = static_cast<double>(kRows);
  t->AuxColumnA = 1000.0 * t->Data;
  t->AuxColumnB = t->Data;
  ds->dataTraces.push_back(t);
  doc.dataSets.append(ds);
  const QString name = QStringLiteral("vornaedabench%1").arg(QCoreApplication::applicationPid());
  benchResultsDb::BenchRun run(doc, driver, port, password, folder, name);
  benchResultsDb::BenchThread& thread = run.thread;
  thread.analysisType = QVorna::EDA;
  thread.batchOptions.overwriteResults = 1;
  thread.edaDecomposition.method = QStringLiteral("Continuous");
  if (!run.open(label))
    return;
  const bool registered = benchResultsDb::registerRecording(*thread.database);
  thread.close();
  if (registered) {
    double seconds[2] = {0.0, 0.0};
    for (int pass = 0; pass < 2; ++pass) {
      bool stopped = false;
      const double t0 = now();
      const QString error = thread.saveEdaResults(&stopped);
      seconds[pass] = now() - t0;
      if (!error.isEmpty()) {
        std::printf("%-12s %s failed: %s\n", label, pass == 0 ? "insert" : "replace",
                    qPrintable(error));
        seconds[1] = -1.0;
        break;
      }
      t->AuxColumnB = 2.0 * t->Data; // edited again before the second save
    }
    if (seconds[1] >= 0.0)
      std::printf("%-12s %llu rows: insert %.3f s, replace %.3f s\n", label,
                  static_cast<unsigned long long>(kRows), seconds[0], seconds[1]);
  }
  if (driver != QLatin1String("QSQLITE"))
    benchResultsDb::dropServerDatabase(driver, port, password, name);
}

} // namespace

int main(int argc, char** argv) { return benchResultsDb::runOnDrivers(argc, argv, bench); }
