// Many program instances on one results server: the rows per second that one writer stores,
// against eight writers at once, each a process of its own (this program started again) with its
// own connection. Each writer stores 20 EDA recordings of one minute at 16 Hz (960 sample rows
// and the parameter row each) through the EDA engine's save, one subject per writer and one
// session per recording, opening the database and registering the recording before each save,
// as a run does. Needs the servers: run it as
//   bash scripts/db-servers.sh build/bench/bench_sharedserver
// (VORNA_PG_PORT, VORNA_MYSQL_PORT, VORNA_DB_PASSWORD).

#include "benchresultsdb.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QProcess>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchResultsDb::now;

constexpr int kRecordings = 20;           // per writer
constexpr arma::uword kSamples = 60 * 16; // one minute at 16 Hz
constexpr int kRowsPerSave = static_cast<int>(kSamples) + 1;

// One writer: stores its recordings when its parent says so; prints "ready", then
// "stored <rows>" or "failed <text>".
int writer(const QString& driver, const QString& port, const QString& password, const QString& name,
           int index) {
  QVornaMainWindow::QVornaDoc doc;
  auto* ds = new vornaData::vornaDataSet;
  ds->subjectNumber = index + 1;
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(QStringLiteral("EDA"));
  t->SampleRate = 16.0;
  t->Data = arma::linspace(2.0, 8.0, kSamples);
  t->NumberOfSamples = static_cast<double>(kSamples);
  t->AuxColumnA = 1000.0 * t->Data;
  t->AuxColumnB = t->Data;
  ds->dataTraces.push_back(t);
  doc.dataSets.append(ds);
  QTemporaryDir folder;
  benchResultsDb::BenchRun run(doc, driver, port, password, folder.path(), name);
  benchResultsDb::BenchThread& thread = run.thread;
  thread.analysisType = QVorna::EDA;
  thread.edaDecomposition.method = QStringLiteral("Continuous");
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  int rows = 0;
  for (int r = 0; r < kRecordings; ++r) {
    ds->runNumber = r + 1;
    if (!thread.initResultsDatabase(QVorna::EDA)) {
      std::cout << "failed to open the database" << std::endl;
      return 1;
    }
    const QString registered =
        thread.registerRecording(ds->subjectNumber, ds->runNumber, QStringLiteral("bench.bdf"));
    thread.close();
    bool stopped = false;
    const QString error = registered.isEmpty() ? thread.saveEdaResults(&stopped) : registered;
    if (!error.isEmpty()) {
      std::cout << "failed " << qPrintable(error) << std::endl;
      return 1;
    }
    rows += kRowsPerSave;
  }
  std::cout << "stored " << rows << std::endl;
  return 0;
}

// `count` writers at once into a new database; rows per second of them all together, or a
// negative value after a failure.
double writers(const char* label, const QString& driver, const QString& port,
               const QString& password, int count) {
  const QString name =
      QStringLiteral("vornasharedbench%1x%2").arg(QCoreApplication::applicationPid()).arg(count);
  {
    // The database and its tables first: the first open makes the database, the second the
    // EDA tables.
    QVornaMainWindow::QVornaDoc doc;
    QTemporaryDir folder;
    benchResultsDb::BenchRun setUp(doc, driver, port, password, folder.path(), name);
    if (!setUp.open(label))
      return -1.0;
    setUp.thread.close();
  }
  std::vector<std::unique_ptr<QProcess>> processes;
  for (int i = 0; i < count; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--writer"), driver, name, QString::number(i)});
    processes.push_back(std::move(p));
  }
  bool ok = true;
  for (auto& p : processes) {
    while (ok && !p->canReadLine())
      ok = p->waitForReadyRead(60000);
    ok = ok && p->readLine().trimmed() == "ready";
  }
  const double t0 = now();
  // Written out at once: QProcess sends what it was given only when asked to wait for it.
  for (auto& p : processes)
    p->write("go\n");
  for (auto& p : processes)
    ok = p->waitForBytesWritten(30000) && ok;
  long long rows = 0;
  for (auto& p : processes) {
    ok = ok && p->waitForFinished(600000) && p->exitCode() == 0;
    const QByteArray said = p->readAll().trimmed();
    if (said.startsWith("stored "))
      rows += said.mid(7).toLongLong();
    else
      std::printf("%-12s writer: %s\n", label, said.constData());
  }
  const double seconds = now() - t0;
  benchResultsDb::dropServerDatabase(driver, port, password, name);
  if (!ok)
    return -1.0;
  std::printf("%-12s %d writer%s: %lld rows in %.2f s, %.0f rows/s\n", label, count,
              count == 1 ? " " : "s", rows, seconds, static_cast<double>(rows) / seconds);
  return static_cast<double>(rows) / seconds;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const QString pg = QString::fromLocal8Bit(qgetenv("VORNA_PG_PORT"));
  const QString my = QString::fromLocal8Bit(qgetenv("VORNA_MYSQL_PORT"));
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--writer")) {
    const QString driver = args[2];
    return writer(driver, driver == QLatin1String("QPSQL") ? pg : my, password, args[3],
                  args[4].toInt());
  }
  const struct {
    const char* label;
    QString driver, port;
  } servers[] = {{"PostgreSQL", QStringLiteral("QPSQL"), pg},
                 {"MariaDB", QStringLiteral("QMYSQL"), my}};
  for (const auto& s : servers) {
    if (s.port.isEmpty() || password.isEmpty()) {
      std::printf("%-12s skipped: run through scripts/db-servers.sh\n", s.label);
      continue;
    }
    const double one = writers(s.label, s.driver, s.port, password, 1);
    const double eight = writers(s.label, s.driver, s.port, password, 8);
    if (one > 0.0 && eight > 0.0)
      std::printf("%-12s 8 writers store %.1f times the rows per second of one\n", s.label,
                  eight / one);
  }
  return 0;
}
