// A value export from the results database on SQLite with the program's schema: 300 sessions of
// 3000 beats (ECG_IBI and ECG_HR) and 20 marker segments each. Timed: the calculator's job
// (database input, interval means and medians, the long table) and the calculate dialog's reads
// on opening (the source channels of ECG and the marker tags). Peer: dbexport_sqlite_timing.py.

#include "benchguiapp.h"

#include "analysis/resultsschema.h"
#include "analysis/resultsstatement.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "statistics/qvornacalculatorthread.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Writes a results database straight through Qt's SQL classes, then has the calculator thread and
// the calculate dialog read it. Both reach the file through the study definition of one QVornaDoc,
// so the file name, channel and marker tag set in main must match what fill() stored. The thread's
// job leaves a text file, whose lines are counted afterwards to show how much was exported.
constexpr int kSessions = 300, kBeats = 3000, kMarkers = 20;

// Once a step fails, ok stays false and stops the loops and the remaining statements, but the
// commit and the removal of the connection still run.
bool fill(const QString& file) {
  bool ok = true;
  {
    // The inner block ends the life of db and its queries before removeDatabase() is called; Qt
    // warns about a connection still in use otherwise.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    ok = db.open();
    const QVornaDataProcessing::ResultsStatement names(db);
    QSqlQuery q(db);
    for (const QString& t : QVornaDataProcessing::resultSchemaTables())
      ok = ok && q.exec(QVornaDataProcessing::createTableStatement(t, names));
    db.transaction();
    QSqlQuery subject(db), session(db), ecg(db), marker(db);
    subject.prepare(names.insert(QStringLiteral("subjects"), {QStringLiteral("subject")}));
    session.prepare(names.insert(QStringLiteral("sessions"),
                                 {QStringLiteral("subject_session"), QStringLiteral("sessionnum"),
                                  QStringLiteral("filename")}));
    // Rows are bound by index below, so the value lists must keep the column order given here and
    // for the marker table.
    ecg.prepare(names.insert(QStringLiteral("ecg"),
                             {QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                              QStringLiteral("millisecond"), QStringLiteral("subject_ecg"),
                              QStringLiteral("session_ecg"), QStringLiteral("sourcechannel_ecg"),
                              QStringLiteral("ECG_IBI"), QStringLiteral("ECG_HR")}));
    marker.prepare(names.insert(
        QStringLiteral("marker"),
        {QStringLiteral("time_abs"), QStringLiteral("time_rel"), QStringLiteral("millisecond"),
         QStringLiteral("subject_marker"), QStringLiteral("session_marker"),
         QStringLiteral("sourcechannel_marker"), QStringLiteral("endtime"),
         QStringLiteral("endtimemillisecond"), QStringLiteral("segmentindex"),
         QStringLiteral("condition"), QStringLiteral("tag")}));
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime day(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC);
    for (int s = 1; ok && s <= kSessions; ++s) {
      subject.addBindValue(s);
      session.addBindValue(s);
      session.addBindValue(1);
      session.addBindValue(QStringLiteral("abc%1%2.bdf")
                               .arg(s, 3, 10, QLatin1Char('0'))
                               .arg(1, 2, 10, QLatin1Char('0')));
      ok = subject.exec() && session.exec();
      for (int b = 0; ok && b < kBeats; ++b) {
        // The absolute time takes the full offset, while the relative time is split into whole
        // seconds and a rest: beat 3 lies at 2400 ms, stored as 2 s and 400. The last beat, 2999,
        // lies at 2,399,200 ms, well within an int.
        const int ms = b * 800; // one beat every 0.8 s
        // The values follow from beat and session alone, so each run exports the same data.
        // Intervals stay within 700 to 899 and rates within 60 to 99: beat 10 of session 5 gets
        // 875 and 75.
        const QVariantList v{
            start.addMSecs(ms),    day.addSecs(ms / 1000),     double(ms % 1000),       s, 1,
            QStringLiteral("ECG"), 700.0 + (b * 37 + s) % 200, 60.0 + (b * 13 + s) % 40};
        for (int k = 0; k < v.size(); ++k)
          ecg.bindValue(k, v[k]);
        ok = ecg.exec();
      }
      for (int m = 0; ok && m < kMarkers; ++m) {
        // Each marker lasts 60 s and the next starts 50 s after its end. The last one runs from
        // 2100 to 2160 s, before the final beat at 2399.2 s, so all intervals contain beats.
        const int at = 10 + m * 110;
        const QVariantList v{start.addSecs(at),        day.addSecs(at),      0.0, s, 1,
                             QStringLiteral("Status"), day.addSecs(at + 60), 0.0, m, m % 4,
                             QStringLiteral("cond")};
        for (int k = 0; k < v.size(); ++k)
          marker.bindValue(k, v[k]);
        ok = marker.exec();
      }
    }
    if (!ok)
      std::fprintf(stderr, "fill failed: %s %s\n", qPrintable(ecg.lastError().text()),
                   qPrintable(marker.lastError().text()));
    // commit() stands first so that it is called even after a failed insert; ok then keeps the
    // earlier failure.
    ok = db.commit() && ok;
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fill"));
  return ok;
}

// Returns the shortest round in seconds. It needs at least one round, as zero would return the
// start value.
double best(int rounds, const std::function<void()>& run) {
  double b = 1e9;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    b = std::min(b, t.nsecsElapsed() / 1e9);
  }
  return b;
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp gui(argc, argv);
  // The statements' debug lines would be timed too.
  QLoggingCategory::setFilterRules(QStringLiteral("vorna.debug=false"));
  QTemporaryDir folder;
  // The trailing slash is needed because file names are appended directly.
  const QString study = folder.path() + QLatin1Char('/');
  if (!fill(study + QStringLiteral("results.sqlite")))
    return 1;
  QVornaMainWindow::QVornaDoc doc;
  QVornaData::QVornaDef& d = doc.studyDefinition;
  d.filePath = study + QStringLiteral("qvornadef.ini");
  d.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  d.RESULTS_Sql_FileInStudyFolderStatus = true;
  // This must be the name passed to fill() above, in the folder that filePath points to.
  d.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_DataInERPERF = false;
  d.CALCULATE_DataInDatabaseSessionsInDatabase = true;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsSourceTimingFiles = false;
  d.CALCULATE_IntervalsSourceDatabase = true;
  // The same tag that fill() gives its markers; their condition codes run from 0 to 3, five
  // markers each per session.
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cond");
  d.CALCULATE_IntervalsValueAverage = true;
  d.CALCULATE_IntervalsValueMedian = true;
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesEdaStatus = false;
  d.CALCULATE_DataInValuesStartleStatus = false;
  d.CALCULATE_DataInValuesEcgIBI_Status = true;
  d.CALCULATE_DataInValuesEcgHR_Status = true;
  d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG");
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = study + QStringLiteral("values.txt");

  // The job holds pointers to these two, and being declared before the thread they are destroyed
  // after it.
  QMutex logMutex;
  QStringList logLines;
  CalculationJob job;
  job.document = &doc;
  job.logMutex = &logMutex;
  job.logLines = &logLines;
  job.studyFolder = study;
  QVornaDataProcessing::QVornaCalculatorThread thread;
  thread.document = &doc;
  const double jobSeconds = best(3, [&] {
    logLines.clear();
    thread.setCalculation(job);
    thread.start();
    // start() returns at once, so wait() is what makes the round cover the whole job. It also lets
    // the same thread object be started again, since start() does nothing while the thread is
    // running.
    thread.wait();
  });
  QFile out(d.CALCULATE_DataOutSelectedValuesTextFile);
  // One newline is taken off the count, so 6001 newlines are reported as 6000 rows. A file that
  // cannot be opened gives -1.
  const qint64 rows = out.open(QIODevice::ReadOnly) ? out.readAll().count('\n') - 1 : -1;
  std::printf("db value export job, %d sessions x %d beats, %d segments: %.3f s (%lld rows)\n",
              kSessions, kBeats, kMarkers, jobSeconds, static_cast<long long>(rows));

  QVornaDialogs::QVornaCalculateDialog dialog(nullptr);
  dialog.links.doc = &doc;
  // The radio buttons are set before the timing starts, so only the two reads are measured.
  dialog.filesInDataBaseRadio->setChecked(true);
  dialog.markerTablesRadio->setChecked(true);
  qsizetype channels = 0, tags = 0;
  // Each round overwrites the count, so the number printed is that of the last read.
  const double channelSeconds =
      best(3, [&] { channels = dialog.readSourceChannels(QVorna::ECG).size(); });
  const double tagSeconds = best(3, [&] { tags = dialog.readIntervalTags().size(); });
  std::printf(
      "dialog reads: source channels %.1f ms (%lld), tags %.1f ms (%lld), together %.1f ms\n",
      channelSeconds * 1e3, static_cast<long long>(channels), tagSeconds * 1e3,
      static_cast<long long>(tags), (channelSeconds + tagSeconds) * 1e3);
  return 0;
}
