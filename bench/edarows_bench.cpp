// Storing EDA results: one hour at 16 Hz (57,600 sample rows and the parameter row) inserted by
// the EDA engine's database stage, then stored again over them (the update path), on SQLite and,
// when scripts/db-servers.sh has started them (VORNA_PG_PORT, VORNA_MYSQL_PORT,
// VORNA_DB_PASSWORD), on PostgreSQL and MariaDB. The target is under 1 s each on SQLite.

#include "analysis/analysisjobqueue.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/resultsstatement.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <chrono>
#include <cstdio>

namespace {

constexpr arma::uword kRows = 57600; // 3600 s at 16 Hz

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class BenchThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  void close() {
    database.reset();
    QSqlDatabase::removeDatabase(databaseConnectionName());
  }
};

bool registerRecording(QSqlDatabase& db) {
  const QVornaDataProcessing::ResultsStatement names(db);
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("subjects")) +
             QStringLiteral(" (") + names.quoted(QStringLiteral("subject")) +
             QStringLiteral(") VALUES (7)")) &&
      q.exec(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("sessions")) +
             QStringLiteral(" (") + names.quoted(QStringLiteral("subject_session")) +
             QStringLiteral(", ") + names.quoted(QStringLiteral("sessionnum")) +
             QStringLiteral(") VALUES (7, 2)")))
    return true;
  std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
  return false;
}

void dropServerDatabase(const QString& driver, const QString& port, const QString& password,
                        const QString& name) {
  {
    QSqlDatabase admin = QSqlDatabase::addDatabase(driver, QStringLiteral("bench-admin"));
    admin.setHostName(QStringLiteral("127.0.0.1"));
    admin.setPort(port.toInt());
    admin.setUserName(QStringLiteral("vorna"));
    admin.setPassword(password);
    admin.setDatabaseName(driver == QLatin1String("QPSQL") ? QStringLiteral("postgres")
                                                           : QString());
    if (admin.open())
      QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE ") +
                            (driver == QLatin1String("QPSQL")
                                 ? QLatin1Char('"') + name + QLatin1Char('"')
                                 : QLatin1Char('`') + name + QLatin1Char('`')));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
}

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
  QMutex logMutex;
  QStringList logLines;
  AnalysisJobQueue queue;
  queue.batchRunning = true; // no GUI answers tasks here
  BenchThread thread;
  thread.jobQueue = &queue;
  thread.logMutex = &logMutex;
  thread.logLines = &logLines;
  thread.document = &doc;
  thread.selection.dataSetIndex = 0;
  thread.studyFolder = folder;
  thread.analysisType = QVorna::EDA;
  thread.batchOptions.overwriteResults = 1;
  thread.edaDecomposition.method = QStringLiteral("Continuous");
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = driver;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("bench.sqlite");
  const QString name = QStringLiteral("vornaedabench%1").arg(QCoreApplication::applicationPid());
  def.RESULTS_Sql_DataBaseName = name;
  def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
  def.RESULTS_Sql_ServerPort = port.isEmpty() ? QStringLiteral("INVALID") : port;
  def.RESULTS_Sql_UserName = QStringLiteral("vorna");
  def.RESULTS_Sql_PassWord = password.isEmpty() ? QStringLiteral("INVALID") : password;
  // A server creates the database on the first call and asks for a restart.
  if (!thread.initResultsDatabase(QVorna::EDA) && !thread.initResultsDatabase(QVorna::EDA)) {
    std::printf("%-12s could not open the database\n", label);
    thread.close();
    return;
  }
  const bool registered = registerRecording(*thread.database);
  thread.close();
  if (registered) {
    double seconds[2] = {0.0, 0.0};
    for (int pass = 0; pass < 2; ++pass) {
      bool stopped = false;
      const double t0 = now();
      const QString error = thread.saveEdaResults(&stopped);
      seconds[pass] = now() - t0;
      if (!error.isEmpty()) {
        std::printf("%-12s %s failed: %s\n", label, pass == 0 ? "insert" : "update",
                    qPrintable(error));
        seconds[1] = -1.0;
        break;
      }
      t->AuxColumnB = 2.0 * t->Data; // edited again before the second save
    }
    if (seconds[1] >= 0.0)
      std::printf("%-12s %llu rows: insert %.3f s, update %.3f s\n", label,
                  static_cast<unsigned long long>(kRows), seconds[0], seconds[1]);
  }
  if (driver != QLatin1String("QSQLITE"))
    dropServerDatabase(driver, port, password, name);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  bench("SQLite", QStringLiteral("QSQLITE"), QString(), QString(),
        folder.path() + QLatin1Char('/'));
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const QString pg = QString::fromLocal8Bit(qgetenv("VORNA_PG_PORT"));
  const QString my = QString::fromLocal8Bit(qgetenv("VORNA_MYSQL_PORT"));
  if (!pg.isEmpty() && !password.isEmpty())
    bench("PostgreSQL", QStringLiteral("QPSQL"), pg, password, folder.path());
  else
    std::printf("PostgreSQL   skipped: run through scripts/db-servers.sh\n");
  if (!my.isEmpty() && !password.isEmpty())
    bench("MariaDB", QStringLiteral("QMYSQL"), my, password, folder.path());
  else
    std::printf("MariaDB      skipped: run through scripts/db-servers.sh\n");
  return 0;
}
