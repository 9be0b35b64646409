// The import-sessions dialog's registration of 1,000 listed recordings (subjects 1 to 250,
// sessions 1 to 4) on SQLite and, when scripts/db-servers.sh has started them (VORNA_PG_PORT,
// VORNA_MYSQL_PORT, VORNA_DB_PASSWORD), on PostgreSQL and MariaDB: one run with every file new,
// then one with every path replaced. Target: each under 5 s (the GUI waits for it). On a server
// a first run creates the database (not timed).
// Also the progress window: what 1,000,000 setProgressValue calls add to a caller's loop
// (target under 0.5 s).

#include "benchguiapp.h"
#include "benchresultsdb.h"

#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "study/credentialstore.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMap>

#include <cstdio>

namespace {

// The study's password stays in memory: a bench has no desktop credential store.
class MemoryStore : public QVornaData::CredentialStore {
public:
  // An unknown name answers NotFound and leaves `*secret` as it was; the last argument is unnamed
  // in all three methods, so no message text comes back from them.
  Status read(const QString& name, QString* secret, QString*) override {
    if (!entries.contains(name))
      return Status::NotFound;
    *secret = entries.value(name);
    return Status::Ok;
  }
  Status write(const QString& name, const QString& secret, QString*) override {
    // QMap::insert replaces the value of an existing key, so a second write under the same name
    // keeps only the newer secret.
    entries.insert(name, secret);
    return Status::Ok;
  }
  Status remove(const QString& name, QString*) override {
    // QMap::remove returns the number of entries taken out, so 0 for an unknown name turns into
    // NotFound.
    return entries.remove(name) ? Status::Ok : Status::NotFound;
  }

private:
  QMap<QString, QString> entries;
};

constexpr int kFiles = 1000;

// Builds path strings only; no file is created on disk. Two folders give the same 1000 file names
// under different paths, which is what the replacing run relies on.
QStringList recordings(const QString& folder) {
  QStringList paths;
  // The index gives subject and session, padded to three and two digits: i = 0 is rec00101.bdf, i
  // = 5 is rec00202.bdf (5 / 4 + 1 = 2, 5 % 4 + 1 = 2) and i = 999 is rec25004.bdf.
  for (int i = 0; i < kFiles; ++i)
    paths << QStringLiteral("%1/rec%2%3.bdf")
                 .arg(folder)
                 .arg(i / 4 + 1, 3, 10, QLatin1Char('0'))
                 .arg(i % 4 + 1, 2, 10, QLatin1Char('0'));
  return paths;
}

// Registers `paths` through the dialog's Ok; seconds.
double registerFiles(QVornaDialogs::QVornaImportSessionsDialog& dialog, const QStringList& paths) {
  // Clearing, filling and showing the dialog come before the clock starts, so the time covers
  // accept() alone. The clearing also keeps the paths of the previous run out of this one.
  dialog.OnClearButton();
  dialog.addFiles(paths);
  dialog.show();
  QElapsedTimer clock;
  clock.start();
  dialog.accept();
  return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

// Writes a study definition for one driver into `folder`, then times two registrations through the
// window's dialog. The calls share one folder, so each overwrites the qvornadef.ini of the call
// before.
void bench(QVornaMainWindow::QVornaMain& window, const char* label, const QString& driver,
           const QString& port, const QString& password, const QString& folder) {
  // The process id keeps two benches running at once from sharing a server database. The drop at
  // the end needs this same name.
  const QString name = QStringLiteral("vornaimportbench%1").arg(QCoreApplication::applicationPid());
  QVornaData::QVornaDef& def = window.doc->studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = driver;
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("import.sqlite");
  def.RESULTS_Sql_DataBaseName = name;
  def.RESULTS_Sql_ServerAdress = QStringLiteral("127.0.0.1");
  // SQLite is called with an empty port and password, and both are then stored as the text INVALID
  // instead of an empty value.
  def.RESULTS_Sql_ServerPort = port.isEmpty() ? QStringLiteral("INVALID") : port;
  def.RESULTS_Sql_UserName = QStringLiteral("vorna");
  def.RESULTS_Sql_PassWord = password.isEmpty() ? QStringLiteral("INVALID") : password;
  window.studyFolder = folder;
  bool failed = false;
  def.saveAll(&failed, QDir(folder).filePath(QStringLiteral("qvornadef.ini")));
  // Leaving here comes before the first registration, so the drop at the end is not needed on this
  // path.
  if (failed) {
    std::printf("%-12s could not write the study\n", label);
    return;
  }
  QVornaDialogs::QVornaImportSessionsDialog& dialog = *window.importSessionsDialog;
  if (driver != QLatin1String("QSQLITE"))
    registerFiles(dialog, {}); // creates the database
  // The order matters: the second call finds the names of the first one already registered and
  // differs only in the folder, so swapping or dropping the first would leave nothing to replace.
  const double fresh = registerFiles(dialog, recordings(QStringLiteral("/data/first")));
  const double replaced = registerFiles(dialog, recordings(QStringLiteral("/data/second")));
  std::printf("%-12s %d files: all new %.3f s, paths replaced %.3f s\n", label, kFiles, fresh,
              replaced);
  dialog.OnClearButton();
  if (driver != QLatin1String("QSQLITE"))
    benchResultsDb::dropServerDatabase(driver, port, password, name);
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp gui(argc, argv);
  // Installed before the main window is built, so the window already starts with the store in
  // memory. Ownership passes to the callee.
  QVornaData::setCredentialStore(std::make_unique<MemoryStore>());
  // The registration's debug lines would be timed too.
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=false\n*.debug=false"));
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  window.setDataFormat(QVorna::BDF, false);

  {
    QVornaDialogs::QVornaProgressDialog& progress = *window.progressDialog;
    window.show();
    constexpr int calls = 1000000;
    QElapsedTimer clock;
    clock.start();
    // Volatile forces each addition to be carried out; otherwise the compiler could drop the bare
    // loop and the difference of the two times would mean nothing.
    volatile int sink = 0;
    for (int i = 0; i < calls; ++i)
      sink = sink + i % 7;
    const double bare = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    progress.startProgress(QStringLiteral("bench"), 0, calls, 0, true);
    // Restarted after startProgress, and read before finishProgress, so that opening and closing
    // the progress display are not charged to the calls.
    clock.restart();
    for (int i = 0; i < calls; ++i) {
      sink = sink + i % 7;
      progress.setProgressValue(i);
    }
    const double withProgress = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    progress.finishProgress();
    window.hide();
    std::printf("progress     %d setProgressValue calls add %.3f s to the loop\n", calls,
                withProgress - bare);
  }

  QTemporaryDir folder;
  bench(window, "SQLite", QStringLiteral("QSQLITE"), QString(), QString(), folder.path());
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const QString pg = QString::fromLocal8Bit(qgetenv("VORNA_PG_PORT"));
  const QString my = QString::fromLocal8Bit(qgetenv("VORNA_MYSQL_PORT"));
  // A server run needs both its port and the password; if either is empty, a line says that it was
  // skipped and the bench goes on.
  if (!pg.isEmpty() && !password.isEmpty())
    bench(window, "PostgreSQL", QStringLiteral("QPSQL"), pg, password, folder.path());
  else
    std::printf("PostgreSQL   skipped: run through scripts/db-servers.sh\n");
  if (!my.isEmpty() && !password.isEmpty())
    bench(window, "MariaDB", QStringLiteral("QMYSQL"), my, password, folder.path());
  else
    std::printf("MariaDB      skipped: run through scripts/db-servers.sh\n");
  return 0;
}
