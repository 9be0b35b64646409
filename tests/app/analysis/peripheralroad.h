#pragma once
// What the EDA and startle road tests share: the synthetic AcqKnowledge recordings and their
// truth (make_peripheral_road_recordings.py, run once per test run into the scratch folder), a
// job bench that runs the stages of one recording copied under a name of the study's naming
// into a fresh study with SQLite results, as a user at the program would (no batch), and readers
// of the stored rows.

#include "acqjobtest.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/biopacheader.h"
#include "generatedrecordings.h"
#include "taskresponder.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <armadillo>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace periRoad {

namespace fs = std::filesystem;

inline QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// The generated recordings (EDA00101.acq to EDA00501.acq, EMG00101.acq, EMG90101.acq and their
// truth), made once per test run; empty with `why` when python3 is missing.
inline std::optional<fs::path> recordings(std::string* why) {
  static std::string failure;
  static const std::optional<fs::path> made = vornaTest::generatedRecordings(
      "peripheralroad", "make_peripheral_road_recordings.py", {}, false, 120000, &failure);
  if (why)
    *why = failure;
  return made;
}

inline QJsonObject readTruth(const fs::path& json) {
  QFile f(qpath(json));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

inline std::vector<double> numbers(const QJsonValue& v) {
  std::vector<double> out;
  for (const QJsonValue& x : v.toArray())
    out.push_back(x.toDouble());
  return out;
}

// The samples of one channel of an AcqKnowledge file as stored, at the file's rate.
inline arma::vec readChannel(const fs::path& file, const QString& channel) {
  bool error = true;
  vornaIo::vornaString message;
  vornaFileTypes::vornaBiopacHeader header =
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(file.string()));
  EXPECT_FALSE(error) << message.narrow;
  if (error)
    return {};
  const vornaFileTypes::vornaBiopacChannelInfo info =
      vornaFileTypes::GetBiopacChannelInfo(header, vornaIo::vornaString(channel));
  arma::vec x =
      vornaFileTypes::ReadBiopacData(&error, &message, header, vornaIo::vornaString(channel), 0.0,
                                     static_cast<double>(info.SampleCount));
  EXPECT_FALSE(error) << message.narrow;
  return x;
}

class AcqThread : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::run;
};

// One job of `type` over AcqKnowledge recordings, stage by stage through the run loop, into
// results.sqlite of a fresh study folder in the scratch sub-folder `scratchName`.
class PeripheralJobTest : public ::testing::Test {
protected:
  PeripheralJobTest(int type, int lastStage, const char* scratchName)
      : analysisType(type), lastJobStage(lastStage), scratch(scratchName) {}
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    // A user at the program: the questions and dialogs are asked.
    queue.batchRunning = false;
    folder = vornaTest::scratchDir() / scratch;
    fs::remove_all(folder);
    fs::create_directories(folder);
    study = qpath(folder / "Study");
    QDir().mkpath(study);
    thread.studyFolder = study;
    thread.analysisType = analysisType;
    thread.dataFormat = QVorna::ACQ;
    thread.lastStage = lastJobStage;
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  }
  void TearDown() override {
    thread.database.reset();
    QSqlDatabase::removeDatabase(thread.databaseConnectionName());
    doc.clearDataSets();
  }

  // `source` copied into the study's data folder as `name`, modified at `modified` (which says
  // nothing of an AcqKnowledge recording's start), and opened with its channel `label` as the
  // job's one file.
  void useRecording(const fs::path& source, const std::string& name, const QString& label,
                    const QDateTime& modified) {
    recording = folder / name;
    fs::copy_file(source, recording, fs::copy_options::overwrite_existing);
    fs::permissions(recording, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add);
    {
      QFile f(qpath(recording));
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    thread.setFileList({qpath(recording)});
    openRecording(label);
  }
  // The document as opening the file leaves it: the header and the channel `label`.
  void openRecording(const QString& label) {
    vornaTest::openAcqChannel(doc, thread, recording, label);
  }
  // One stage of the job through the run loop; false when it did not end as done.
  bool runStage(int index) {
    thread.stage = index;
    queue.currentStage = index;
    channel.logLines.clear();
    thread.run();
    allLog << channel.logLines;
    return !log().contains(QStringLiteral("unable to continue")) &&
           !log().contains(QStringLiteral("canceled"));
  }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }

  // One column of `table`'s rows of subject and session in `order`, as stored; through a
  // connection of its own.
  QVariantList values(const QString& table, const QString& name, int subject, int session,
                      const QString& order = QStringLiteral("time_abs, millisecond")) const {
    QVariantList out;
    const QString connection = QStringLiteral("periroad-read");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
      db.setDatabaseName(study + QStringLiteral("/results.sqlite"));
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE subject_%2 = %3 AND "
                                         "session_%2 = %4 ORDER BY %5")
                              .arg(name, table)
                              .arg(subject)
                              .arg(session)
                              .arg(order);
      EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
      while (q.next())
        out << q.value(0);
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return out;
  }
  // The same as numbers, NULL as NaN.
  std::vector<double> column(const QString& table, const QString& name, int subject, int session,
                             const QString& order = QStringLiteral("time_abs, millisecond")) const {
    std::vector<double> out;
    for (const QVariant& v : values(table, name, subject, session, order))
      out.push_back(v.isNull() ? std::nan("") : v.toDouble());
    return out;
  }

  const int analysisType;
  const int lastJobStage;
  const std::string scratch;
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  AcqThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  fs::path folder, recording;
  QString study;
  QStringList allLog; // every stage's log lines, for the messages of a failure
};

// The mean of x over [from, to) seconds at `rate` Hz.
inline double level(const arma::vec& x, double rate, double from, double to) {
  const auto first = static_cast<arma::uword>(std::max(0.0, std::round(from * rate)));
  const auto last =
      std::min<arma::uword>(x.n_elem, static_cast<arma::uword>(std::round(to * rate)));
  return last > first ? arma::mean(x.subvec(first, last - 1)) : std::nan("");
}

} // namespace periRoad
