// A whole SPECTRAL run through the analysis thread's stage loop on SQLite: the engine loads the
// stored IBI series of the recording, the run writes nothing (the ECG run that stored the rows
// registered the recording), and the end of the run removes the results-database connection.
#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

namespace {

// Reading is replaced by a recording of one channel "ECG", subject 7, session 2.
class SpectralRunThread : public QVornaDataProcessing::QVornaAnalysisThread {
protected:
  QString readData(int) override {
    QMutexLocker lock(&document->documentMutex);
    auto* ds = new vornaData::vornaDataSet;
    ds->subjectNumber = 7;
    ds->runNumber = 2;
    ds->fileName = vornaIo::vornaString(QStringLiteral("ABC00702.bdf"));
    auto* t = new vornaData::vornaDataTrace;
    t->Name = vornaIo::vornaString(QStringLiteral("ECG"));
    t->SampleRate = 400.0;
    t->Data = arma::vec(24000, arma::fill::zeros);
    t->NumberOfSamples = 24000.0;
    ds->dataTraces.push_back(t);
    document->dataSets.append(ds);
    return {};
  }
};

} // namespace

TEST(ResultsRun, SpectralRunLoadsWritesNothingAndClosesTheConnection) {
  vornaTest::application();
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("resultsrun", "x").parent_path().string()) +
      QStringLiteral("/Study/");
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("results.sqlite");
  {
    // Stored IBI values of the channel, as an earlier ECG run left them.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE ecg (time_abs timestamp, time_rel timestamp, "
                                      "millisecond DOUBLE PRECISION, subject_ecg INTEGER, "
                                      "session_ecg INTEGER, sourcechannel_ecg VARCHAR(80), "
                                      "ECG_IBI DOUBLE PRECISION)")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE sessions (subject_session INTEGER, sessionnum "
                                      "INTEGER, filename VARCHAR(200))")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO sessions VALUES (7, 2, 'ABC00702.bdf')")));
    // Beats 1 s and 2 s into the recording (time_rel counts from 2 January 1970).
    for (const auto& [t, ibi] : {std::pair{1, 900.0}, std::pair{2, 1000.0}}) {
      q.prepare(QStringLiteral("INSERT INTO ecg VALUES (?, ?, 0, 7, 2, 'ECG', ?)"));
      q.addBindValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0, t), Qt::UTC));
      q.addBindValue(QDateTime(QDate(1970, 1, 2), QTime(0, 0, t), Qt::UTC));
      q.addBindValue(ibi);
      ASSERT_TRUE(q.exec());
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("seed"));
  QFile seededFile(file);
  ASSERT_TRUE(seededFile.open(QIODevice::ReadOnly));
  const QByteArray seeded = seededFile.readAll();
  seededFile.close();

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  auto job = std::make_unique<AnalysisJob>();
  QVornaDataProcessing::bindTaskChannel(*job, channel);
  job->studyFolder = folder;
  job->analysisType = QVorna::SPECTRAL;
  job->lastStage = 1;
  job->importSelection.dataSetIndex = 0;
  job->studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");
  job->studyDefinition.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  job->studyDefinition.SPECTRAL_SourceChannelLabel = QStringLiteral("ECG");
  queue.jobs.push_back(std::move(job));
  queue.jobFiles << QStringLiteral("/data/ABC00702.bdf");
  QVornaMainWindow::QVornaDoc doc;
  SpectralRunThread thread;
  thread.jobQueue = &queue;
  thread.document = &doc;
  thread.setJob(*queue.jobs.front());
  thread.setFileList(queue.jobFiles);
  QObject receiver;
  QStringList tasks;
  QObject::connect(
      &thread, &QVornaDataProcessing::QVornaAnalysisThread::waitingForGuiTask, &receiver,
      [&] {
        tasks << channel.taskName;
        channel.taskDone = true;
      },
      Qt::DirectConnection);
  int finished = 0;
  QObject::connect(&thread, &QVornaDataProcessing::QVornaAnalysisThread::threadFinished, &receiver,
                   [&] { ++finished; });
  queue.jobsStarted = 1;
  thread.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return thread.isFinished(); }, 60000));
  QCoreApplication::processEvents(); // the run's queued report
  EXPECT_EQ(finished, 1) << channel.logLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("VORNAdbConnection")));
  EXPECT_FALSE(thread.database);
  // Loading is all the run does: it says what it loaded and that the analysis has ended, not
  // that a stage is left to resume.
  ASSERT_FALSE(channel.logLines.isEmpty());
  EXPECT_TRUE(channel.logLines.back().startsWith(
      QStringLiteral("done: the &quot;ECG_IBI&quot; series of the channel &quot;ECG&quot;")))
      << channel.logLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(channel.logLines.back().contains(QStringLiteral("the analysis has ended")));
  EXPECT_FALSE(channel.logLines.join(QLatin1Char('\n')).contains(QStringLiteral("RESUME")));
  EXPECT_TRUE(queue.runEnded);
  ASSERT_GE(doc.dataSets.size(), 1);
  ASSERT_EQ(doc.dataSets.front()->dataTraces.size(), 1u);
  const vornaData::vornaDataTrace& t = *doc.dataSets.front()->dataTraces.front();
  EXPECT_EQ(t.Name.toQString(), QStringLiteral("ECG_IBI"));
  EXPECT_EQ(t.Data.n_elem, 9u); // 0 s to 2 s of the recording at 4 Hz, the beats from 1 s
  EXPECT_FALSE(arma::vec(t.Data.head(4)).is_finite());
  EXPECT_DOUBLE_EQ(t.Data(4), 900.0);
  EXPECT_DOUBLE_EQ(t.Data(6), 950.0);
  EXPECT_FALSE(tasks.contains(QStringLiteral("SQLError")));
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_TRUE(after.readAll() == seeded) << "the spectral run wrote into the results database";
}
