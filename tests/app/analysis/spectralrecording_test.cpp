// The spectral analysis of one recording on SQLite, PostgreSQL and MariaDB, through the analysis
// thread's whole run: in a study of two subjects with two sessions each, whose ECG rows share the
// channel label and differ in their values, it loads exactly the rows of the recording its file
// name numbers, and says so when the recording has none. A run that is refused at its opening
// (SPECTRAL with the study's defaults, on a database without ECG results, EDA at a rate the save
// cannot store, STARTLE without its tag) leaves the database as it was: the SQLite file byte for
// byte, every table's rows on a server, and no new table.
#include "resultsdbfixture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlRecord>

namespace {

using vornaTest::Backend;

// Beats of every recording at the same seconds; recording (s, n) stores 1000 s + 100 n + k as
// the interval of its beat k, so rows of another recording change the series.
constexpr int kSpectralBeats = 6;
double spectralBeatTime(int k) { return 1.0 + 0.8 * k; }
double spectralIbi(int subject, int session, int k) {
  return 1000.0 * subject + 100.0 * session + k;
}

class SpectralRecording : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    thread.keepRecording = true;
    thread.analysisType = QVorna::SPECTRAL;
    thread.stage = 0;
    thread.lastStage = 1;
  }

  // The two subjects' four recordings as their ECG runs stored them, channel "ECG", and one
  // beat of another channel in subject 1's first session.
  void storeStudy() {
    ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    for (const int subject : {1, 2})
      for (const int session : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(registerRecording(subject, session));
        for (int k = 0; k < kSpectralBeats; ++k)
          ASSERT_EQ(insertRow(QStringLiteral("ecg"), spectralBeatTime(k), QStringLiteral("ECG"),
                              {{QStringLiteral("ECG_IBI"), spectralIbi(subject, session, k)}},
                              subject, session),
                    QString());
      }
    ASSERT_EQ(insertRow(QStringLiteral("ecg"), 2.0, QStringLiteral("Other"),
                        {{QStringLiteral("ECG_IBI"), 5.0}}, 1, 1),
              QString());
    thread.closeConnection();
  }

  // The recording `name` opened for SPECTRAL as the opening leaves it (neither its name nor its
  // subject and session in the data set), then the whole run of the thread; the run's log.
  QString runOn(const QString& name, const QString& channelLabel) {
    addRecording(QStringLiteral("ECG"), 400.0, 10.0);
    vornaData::vornaDataSet& ds = *doc.dataSets.front();
    ds.fileName = vornaIo::vornaString();
    ds.subjectNumber = -1;
    ds.runNumber = 0;
    thread.studyDefinition.SPECTRAL_SourceChannelLabel = channelLabel;
    thread.setFileList({folder + name});
    {
      QMutexLocker lock(&channel.logMutex);
      channel.logLines.clear();
    }
    thread.run();
    EXPECT_FALSE(thread.database) << "the run's end closes the connection";
    return log();
  }

  // What the database holds: the SQLite file's bytes (as a digest), or per table of a server
  // its rows.
  std::vector<std::string> snapshot() {
    if (!server()) {
      QFile f(folder + QStringLiteral("results.sqlite"));
      return {f.open(QIODevice::ReadOnly)
                  ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                        .toHex()
                        .toStdString()
                  : std::string("<no file>")};
    }
    std::vector<std::string> out;
    EXPECT_EQ(thread.openResultsToView(), QString());
    for (const QString& t : tables()) {
      QSqlQuery q(db());
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table(t)))
          << q.lastError().text().toStdString();
      QStringList rows;
      while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
          fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
      }
      rows.sort();
      out.push_back((t + QStringLiteral(": ") + rows.join(QStringLiteral("; "))).toStdString());
    }
    thread.closeConnection();
    return out;
  }

  const vornaData::vornaDataSet& first() const { return *doc.dataSets.front(); }
};

TEST_P(SpectralRecording, LoadsTheRowsOfItsOwnRecordingOnly) {
  ASSERT_NO_FATAL_FAILURE(storeStudy());
  for (const int subject : {1, 2})
    for (const int session : {1, 2}) {
      const QString name = QStringLiteral("ECG%1%2.bdf")
                               .arg(subject, 3, 10, QLatin1Char('0'))
                               .arg(session, 2, 10, QLatin1Char('0'));
      SCOPED_TRACE(name.toStdString());
      const QString said = runOn(name, QStringLiteral("ECG"));
      EXPECT_FALSE(said.contains(QStringLiteral("unable to continue"))) << said.toStdString();
      ASSERT_EQ(first().dataTraces.size(), 1u) << said.toStdString();
      const arma::vec& x = first().dataTraces.front()->Data;
      // Sample j at j / 4 s: the beats at 1.0, 1.8 ... 5.0 s are samples 4 ... 20, each holding
      // its own interval; the grid ends at the last beat.
      ASSERT_EQ(x.n_elem, 21u);
      EXPECT_FALSE(arma::vec(x.head(4)).is_finite());
      for (int k = 0; k < kSpectralBeats; ++k)
        if (const double at = spectralBeatTime(k) * 4.0; std::abs(at - std::round(at)) < 1e-9) {
          EXPECT_DOUBLE_EQ(x(static_cast<arma::uword>(std::round(at))),
                           spectralIbi(subject, session, k))
              << "beat " << k;
        }
      EXPECT_TRUE(said.contains(QStringLiteral("of the recording %1 (subject %2, session %3), %4 "
                                               "rows of the table")
                                    .arg(name)
                                    .arg(subject)
                                    .arg(session)
                                    .arg(kSpectralBeats)))
          << said.toStdString();
    }
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
}

// A recording without rows of the channel, or without any rows, is told so, naming the
// recording and what the table does hold of it; nothing is drawn and nothing is written.
TEST_P(SpectralRecording, ARecordingWithoutRowsIsToldSo) {
  ASSERT_NO_FATAL_FAILURE(storeStudy());
  const std::vector<std::string> stored = snapshot();
  struct Case {
    QString name, label, recording, holds;
  };
  const QString none = QStringLiteral("The table holds no rows of this recording at all");
  for (const Case& c : {
           Case{QStringLiteral("ECG00301.bdf"), QStringLiteral("ECG"),
                QStringLiteral("of the recording ECG00301.bdf (subject 3, session 1)"), none},
           Case{QStringLiteral("test.bdf"), QStringLiteral("ECG"),
                QStringLiteral("of the recording test.bdf (subject 0, session 0)"), none},
           Case{QStringLiteral("ECG00102.bdf"), QStringLiteral("Other"),
                QStringLiteral("of the recording ECG00102.bdf (subject 1, session 2)"),
                QStringLiteral("For this recording the table holds rows of \"ECG\".")},
           Case{QStringLiteral("ECG00101.bdf"), QStringLiteral("Missing"),
                QStringLiteral("of the recording ECG00101.bdf (subject 1, session 1)"),
                QStringLiteral("For this recording the table holds rows of \"ECG\", \"Other\".")},
       }) {
    SCOPED_TRACE(c.name.toStdString());
    const QString said = runOn(c.name, c.label);
    EXPECT_TRUE(said.contains(QStringLiteral("SPECTRAL found no &quot;ECG_IBI&quot; rows of the "
                                             "channel &quot;%1&quot; %2 in the table")
                                  .arg(c.label, c.recording)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(c.holds.toHtmlEscaped())) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("unable to continue")));
    EXPECT_TRUE(first().dataTraces.empty()) << "an empty plot of no rows";
  }
  EXPECT_EQ(snapshot(), stored);
}

// Refused at the opening, a run writes nothing: SPECTRAL with the study's defaults (no channel
// label) on a recording its ECG run registered elsewhere, SPECTRAL on a database without ECG
// results (and on none at all), EDA at a study rate of 0 Hz (refused at the run's start: no
// channel is resampled to it), STARTLE whose tag the timing definition lacks.
TEST_P(SpectralRecording, ARunRefusedAtItsOpeningWritesNothing) {
  // A database holding no results yet: SQLite has no file, a server an empty database.
  {
    const std::vector<std::string> empty = snapshot();
    const QString said = runOn(QStringLiteral("PHY00401.bdf"), QStringLiteral("ECG"));
    EXPECT_TRUE(said.contains(QStringLiteral("unable to continue"))) << said.toStdString();
    EXPECT_EQ(snapshot(), empty);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("results.sqlite")));
  }
  ASSERT_NO_FATAL_FAILURE(storeStudy());
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  ASSERT_NO_FATAL_FAILURE(registerRecording(4, 1));
  thread.closeConnection();
  const std::vector<std::string> stored = snapshot();

  struct Case {
    const char* what;
    int type;
    std::function<void()> set;
    QString refusal;
  };
  const QString defaultLabel = QVornaData::QVornaDef().SPECTRAL_SourceChannelLabel;
  const std::vector<Case> cases{
      {"SPECTRAL with the study's defaults", QVorna::SPECTRAL,
       [&] { thread.studyDefinition.SPECTRAL_SourceChannelLabel = defaultLabel; },
       QStringLiteral("SPECTRAL found no &quot;ECG_IBI&quot; rows of no channel")},
      {"EDA at a study rate of 0 Hz", QVorna::EDA,
       [&] {
         addRecording(QStringLiteral("EDA"), 2000.0, 4.0);
         thread.studyDefinition.EDA_AnalysisSampleRate = 0;
       },
       QStringLiteral("The EDA analysis rate 0 Hz cannot be used")},
      {"STARTLE without its tag", QVorna::STARTLE,
       [&] {
         addRecording(QStringLiteral("EMG"), 1000.0, 4.0);
         thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("probe");
       },
       QStringLiteral("Specified MARKER tag (probe) could not be found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thread.analysisType = c.type;
    addRecording(QStringLiteral("ECG"), 400.0, 10.0);
    c.set();
    vornaData::vornaDataSet& ds = *doc.dataSets.front();
    ds.fileName = vornaIo::vornaString(QStringLiteral("PHY00401.bdf"));
    ds.subjectNumber = -1;
    ds.runNumber = 0;
    thread.setFileList({folder + QStringLiteral("PHY00401.bdf")});
    {
      QMutexLocker lock(&channel.logMutex);
      channel.logLines.clear();
    }
    thread.run();
    EXPECT_TRUE(log().contains(c.refusal)) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("unable to continue"))) << log().toStdString();
    EXPECT_EQ(snapshot(), stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SpectralRecording,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace
