// The results-database dialogs on a marker table of 100 subjects x 4 sessions x 5 tags x 20
// segments (40,000 rows), on SQLite and, when scripts/db-servers.sh has started them
// (VORNA_PG_PORT, VORNA_MYSQL_PORT, VORNA_DB_PASSWORD), on PostgreSQL and MariaDB:
//   - the timing editor's openDatabaseAndFill (connection, one statement over the marker rows,
//     selectors and table); target under 0.5 s;
//   - the delete dialog's fill with a batch of 200 timing files of 5 tags each (connection,
//     sessions, the tags of the files and of the marker table); target under 0.3 s.
// Each figure is the best of three runs.

#include "benchguiapp.h"
#include "benchresultsdb.h"

#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornabatchmanager.h"
#include "formats/timingset.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchResultsDb::now;

// Generates marker rows and timing files of known shape, then times two dialogs reading them back.
// Each call of bench() handles one database driver: it opens the results database through the
// thread of a BenchRun, fills the table on that connection and closes it before the dialogs are
// timed. Both dialogs then share one QVornaDoc, whose study definition is copied from that thread,
// and one batch manager listing the timing files. main gives each call the same temporary folder,
// so the calls write their timing files to the same paths.
constexpr int kSubjects = 100, kSessions = 4, kTags = 5, kSegments = 20, kFiles = 200;

bool fillMarkerTable(QSqlDatabase& db) {
  const QVornaDataProcessing::ResultsStatement names(db);
  // One transaction spans all the inserts; on SQLite each row would otherwise be committed on its
  // own, which is very slow for this many rows.
  db.transaction();
  QSqlQuery subject(db), session(db), marker(db);
  subject.prepare(QStringLiteral("INSERT INTO ") + names.table(QStringLiteral("subjects")) +
                  QStringLiteral(" (") + names.quoted(QStringLiteral("subject")) +
                  QStringLiteral(") VALUES (?)"));
  session.prepare(names.insert(QStringLiteral("sessions"),
                               {QStringLiteral("subject_session"), QStringLiteral("sessionnum")}));
  // The values below are bound by position, so their order must stay that of these eleven columns.
  marker.prepare(names.insert(QStringLiteral("marker"),
                              {QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                               QStringLiteral("millisecond"), QStringLiteral("subject_marker"),
                               QStringLiteral("session_marker"),
                               QStringLiteral("sourcechannel_marker"), QStringLiteral("endtime"),
                               QStringLiteral("endtimemillisecond"), QStringLiteral("segmentindex"),
                               QStringLiteral("condition"), QStringLiteral("tag")}));
  const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime day(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
  for (int s = 1; s <= kSubjects; ++s) {
    // exec() resets the position addBindValue() counts from, so the prepared statement takes fresh
    // values on each pass.
    subject.addBindValue(s);
    if (!subject.exec())
      return false;
    for (int n = 1; n <= kSessions; ++n) {
      session.addBindValue(s);
      session.addBindValue(n);
      if (!session.exec())
        return false;
      for (int t = 0; t < kTags; ++t) {
        for (int i = 0; i < kSegments; ++i) {
          // Segments of one tag start 4 s apart and last 2 s, and tags start 100 s apart, so no
          // two segments of a session overlap: tag 1, segment 19 runs from 176 to 178 s and tag 2
          // begins at 200 s.
          const int at = t * 100 + i * 4;
          const QVariantList values{start.addSecs(at),
                                    day.addSecs(at),
                                    250.0,
                                    s,
                                    n,
                                    QStringLiteral("Status"),
                                    day.addSecs(at + 2),
                                    500.0,
                                    i,
                                    i % 3,
                                    QStringLiteral("tag%1").arg(t)};
          // Binding by index replaces the values of the previous row.
          for (int b = 0; b < values.size(); ++b)
            marker.bindValue(b, values[b]);
          if (!marker.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(marker.lastError().text()));
            return false;
          }
        }
      }
    }
  }
  // A failed commit counts as a failed fill, as none of the rows would be stored.
  return db.commit();
}

// Takes the minimum rather than the mean, so one-time costs such as cold caches in the first run
// drop out. The start value of 1e9 s only has to exceed any real run.
double best(const std::function<void()>& run) {
  double b = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double t0 = now();
    run();
    b = std::min(b, now() - t0);
  }
  return b;
}

void bench(const char* label, const QString& driver, const QString& port, const QString& password,
           const QString& folder) {
  QVornaMainWindow::QVornaDoc doc;
  // The process id keeps two runs on the same server from sharing a database. The same name is
  // needed again at the end to drop it.
  const QString name = QStringLiteral("vornadlgbench%1").arg(QCoreApplication::applicationPid());
  benchResultsDb::BenchRun run(doc, driver, port, password, folder, name);
  benchResultsDb::BenchThread& thread = run.thread;
  // The second call is made only when the first returns false; the driver is given up when both
  // fail.
  if (!thread.initResultsDatabase(QVorna::MARKER) && !thread.initResultsDatabase(QVorna::MARKER)) {
    std::printf("%-12s could not open the database\n", label);
    thread.close();
    return;
  }
  const bool filled = fillMarkerTable(*thread.database);
  thread.close();
  if (filled) {
    // The path is set after the copy, which would otherwise overwrite it.
    doc.studyDefinition = thread.studyDefinition;
    doc.studyDefinition.filePath = QDir(folder).filePath(QStringLiteral("qvornadef.ini"));

    // The batch: 200 timing files of 5 tags with 20 segments each.
    QVornaDockWidgets::QVornaBatchManager manager;
    const QString batch = QDir(folder).filePath(QStringLiteral("batch"));
    QDir().mkpath(batch);
    for (int f = 0; f < kFiles; ++f) {
      vornaFileTypes::vornaTimingSet set;
      for (int t = 0; t < kTags; ++t)
        for (int i = 0; i < kSegments; ++i) {
          vornaData::vornaNamedIntervalF s;
          s.conditionCode = i % 3;
          s.setStart(i * 4.0);
          s.setEnd(i * 4.0 + 2.0);
          // These tags, file0 to file4, differ from tag0 to tag4 of the marker rows, so a tag read
          // from the files cannot coincide with one read from the table.
          set.conditions["file" + std::to_string(t)].push_back(s);
        }
      // File numbers become a three-digit and a two-digit part, four files to each first part: f =
      // 0 gives abc00101.t, f = 7 gives abc00204.t and f = 199 gives abc05004.t.
      const QString path = batch + QStringLiteral("/abc%1%2.t")
                                       .arg(f / kSessions + 1, 3, 10, QLatin1Char('0'))
                                       .arg(f % kSessions + 1, 2, 10, QLatin1Char('0'));
      set.save(vornaIo::vornaString(path), true);
      manager.batchList << path;
    }

    QVornaDialogs::QVornaTimingEditorDialog editor;
    editor.links.doc = &doc;
    editor.links.batchManager = &manager;
    bool ok = true;
    // The call stands left of && so that it runs in all three rounds. With ok first, a failure
    // would skip the later calls, and best() would return the time of an empty round.
    const double editorSeconds = best([&] { ok = editor.openDatabaseAndFill() && ok; });
    QVornaDialogs::QVornaDeleteDataDialog remover;
    remover.links.doc = &doc;
    remover.links.batchManager = &manager;
    const double deleteSeconds = best([&] { remover.fillFromDatabase(); });
    std::printf("%-12s %d marker rows, %lld entries: timing editor fill %.3f s%s; delete dialog "
                "fill with %d timing files %.3f s (%d tags)\n",
                label, kSubjects * kSessions * kTags * kSegments,
                static_cast<long long>(editor.entryTags.size()), editorSeconds,
                ok ? "" : " (failed)", kFiles, deleteSeconds, remover.tagCombo->count());
  } else {
    std::printf("%-12s could not fill the marker table\n", label);
  }
  // By now the thread's connection is closed and both dialogs are destroyed with their block,
  // which matters because PostgreSQL refuses to drop a database that is still in use. The SQLite
  // run needs no such step, as its files go with the temporary folder.
  if (driver != QLatin1String("QSQLITE"))
    benchResultsDb::dropServerDatabase(driver, port, password, name);
}

} // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before the first widget is built, and bench() builds several.
  BenchGuiApp gui(argc, argv);
  // The statements' debug lines would be timed too.
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=false"));
  QTemporaryDir folder;
  bench("SQLite", QStringLiteral("QSQLITE"), QString(), QString(),
        folder.path() + QLatin1Char('/'));
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const QString pg = QString::fromLocal8Bit(qgetenv("VORNA_PG_PORT"));
  const QString my = QString::fromLocal8Bit(qgetenv("VORNA_MYSQL_PORT"));
  // An unset variable reads as an empty string, so a server is skipped unless both its port and
  // the password are given.
  if (!pg.isEmpty() && !password.isEmpty())
    bench("PostgreSQL", QStringLiteral("QPSQL"), pg, password, folder.path() + QLatin1Char('/'));
  else
    std::printf("PostgreSQL   skipped: run through scripts/db-servers.sh\n");
  if (!my.isEmpty() && !password.isEmpty())
    bench("MariaDB", QStringLiteral("QMYSQL"), my, password, folder.path() + QLatin1Char('/'));
  else
    std::printf("MariaDB      skipped: run through scripts/db-servers.sh\n");
  return 0;
}
