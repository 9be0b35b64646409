// Every reader of stored rows on one database that holds two subjects with two sessions each, on
// one channel label with different values and times, on SQLite, PostgreSQL and MariaDB: the
// results view, the ECG and EDA resume, the startle resume's question, the timing editor's and
// the delete tool's lists. Each reads exactly the rows of the recording or selection it is asked
// for, at the times stored. (scripts/test.sh runs the MariaDB cases again with every other
// client library apt knows: Debian 12's main suite hands the times of prepared statements back
// otherwise than its updates.)
#include "document/resultssignalset.h"
#include "resultsdialogsfixture.h"

#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vornaTest::Backend;

struct Recording {
  int subject;
  int session;
};
const Recording kRecordings[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
constexpr int kBeats = 5;
constexpr int kEdaRows = 40; // 2.5 s at 16 Hz

// Beat k of a recording, in seconds from its start: at other whole seconds and milliseconds in
// every recording, so a row taken from another one shows.
double beatTime(const Recording& r, int k) {
  return 2.0 + 1.7 * k + 0.1 * r.subject + 0.03 * r.session + 0.0005;
}
double heartRate(const Recording& r, int k) { return 60.0 + 10.0 * r.subject + r.session + k; }
double edaValue(const Recording& r, int i) { return 10.0 * r.subject + r.session + 0.01 * i; }
// Segment k of the marker tag "cues": [start, end) in seconds.
double segmentStart(const Recording& r, int k) { return 3.0 * k + r.subject + 0.25 * r.session; }
double segmentEnd(const Recording& r, int k) { return segmentStart(r, k) + 1.5 + 0.125 * k; }

QString recordingName(const Recording& r) {
  return QString::number(r.subject) + QLatin1Char('_') + QString::number(r.session);
}

class StoredRowReaders : public vornaTest::ResultsDialogs {
protected:
  void SetUp() override {
    ResultsDialogs::SetUp();
    if (IsSkipped())
      return;
    createTables({QVorna::ECG, QVorna::EDA, QVorna::STARTLE, QVorna::MARKER});
    for (const Recording& r : kRecordings) {
      registerRecording(r.subject, r.session);
      // R times left to the time stamps: the resume then reads every beat's time from them.
      for (int k = 0; k < kBeats; ++k)
        ASSERT_EQ(insertRow(QStringLiteral("ecg"), beatTime(r, k), QStringLiteral("ECG"),
                            {{QStringLiteral("ECG_HR"), heartRate(r, k)},
                             {QStringLiteral("ECG_IBI"),
                              k + 1 < kBeats ? QVariant(1700.0)
                                             : QVariant(QMetaType::fromType<double>())}},
                            r.subject, r.session),
                  QString());
      for (int i = 0; i < kEdaRows; ++i)
        ASSERT_EQ(insertRow(QStringLiteral("eda"), i / 16.0, QStringLiteral("ECG"),
                            {{QStringLiteral("EDA_SCL_R"), edaValue(r, i)},
                             {QStringLiteral("EDA_SCL_E"), edaValue(r, i) + 0.5}},
                            r.subject, r.session),
                  QString());
      for (int k = 0; k < 2; ++k)
        addMarker(r.subject, r.session, QStringLiteral("cues"), segmentStart(r, k),
                  segmentEnd(r, k), 10 * r.subject + r.session, k);
      // Startle: the first session's analysis completed, the second's editing under way.
      ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(QStringLiteral("startle_analysis")) +
                        QStringLiteral(" (") + id(QStringLiteral("subject_startle_analysis")) +
                        QStringLiteral(", ") + id(QStringLiteral("session_startle_analysis")) +
                        QStringLiteral(", ") +
                        id(QStringLiteral("sourcechannel_startle_analysis")) +
                        QStringLiteral(", ") + id(QStringLiteral("STARTLE_TRIALINDEX")) +
                        QStringLiteral(", ") +
                        id(QVornaDataProcessing::resultCompletionColumn(QVorna::STARTLE)) +
                        QStringLiteral(") VALUES (?, ?, ?, ?, ?);"),
                    {r.subject, r.session, QStringLiteral("ECG"), 1, r.session == 1 ? 1 : 0}),
                QString());
    }
    thread.closeConnection();
  }
  void TearDown() override {
    doc.resultsSignalSets.clear();
    ResultsDialogs::TearDown();
  }

  // The document's one recording is `r`'s, channel "ECG" at `rate` Hz for 20 s.
  void openRecording(const Recording& r, double rate) {
    addRecording(QStringLiteral("ECG"), rate, 20.0);
    doc.dataSets.front()->subjectNumber = r.subject;
    doc.dataSets.front()->runNumber = r.session;
  }
  // The resume of `type` on `r`'s recording, as the database stage calls it.
  QString resume(unsigned type, const Recording& r, double rate) {
    openRecording(r, rate);
    thread.analysisType = static_cast<int>(type);
    if (!thread.initResultsDatabase(type))
      return QStringLiteral("no connection");
    QDateTime start, end;
    QString startText, endText;
    thread.readRecordingDateTime(start, end, startText, endText);
    const QString result =
        thread.loadPreviousEditing(static_cast<int>(type), startText, endText, start);
    thread.closeConnection();
    return result;
  }
};

TEST_P(StoredRowReaders, TheResultsViewDrawsEachSelectionsRowsAtTheirStoredSeconds) {
  ResultsSignalSet shown;
  doc.resultsSignalSets.append(&shown);
  thread.analysisType = QVorna::VIEWRESULTS;
  ResultViewState& v = thread.resultViewState;
  v.viewSourceTable = QStringLiteral("ecg");
  v.viewYColumn = QStringLiteral("ECG_HR");
  v.viewLinesColumn = QStringLiteral("subject");
  v.viewPlotsColumn = QStringLiteral("session");
  // time_rel counts from the recording's start; time_abs from the table's earliest stamp, the
  // start every recording here shares.
  for (const char* x : {"time_rel", "time_abs"}) {
    SCOPED_TRACE(x);
    v.viewXColumn = QLatin1String(x);
    v.viewCommand = QStringLiteral("VIEWRESULTS_UpdateData");
    ASSERT_EQ(thread.runViewResults(nullptr, 0, 0), QString())
        << sqlTexts.join(QLatin1Char('|')).toStdString();
    std::vector<QString> drawn;
    for (const auto& record : shown.signalRecords) {
      if (record->sampleTimes.n_elem == 0)
        continue;
      drawn.push_back(record->signalName);
      const Recording* r = nullptr;
      for (const Recording& candidate : kRecordings)
        if (record->signalName == recordingName(candidate))
          r = &candidate;
      ASSERT_NE(r, nullptr) << record->signalName.toStdString();
      std::vector<double> times, rates;
      // The earliest stamp: the first beat of subject 1, session 1, at 2 s.
      const double origin = std::string(x) == "time_abs" ? 2.0 : 0.0;
      for (int k = 0; k < kBeats; ++k) {
        times.push_back(std::floor(beatTime(*r, k)) - origin);
        rates.push_back(heartRate(*r, k));
      }
      EXPECT_TRUE(vornaTest::allClose(record->sampleTimes, times, vornaTest::absTol(0.0)))
          << record->signalName.toStdString();
      EXPECT_TRUE(vornaTest::allClose(record->samples, rates, vornaTest::absTol(1e-9)))
          << record->signalName.toStdString();
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<QString>{"1_1", "1_2", "2_1", "2_2"}));
  }
}

TEST_P(StoredRowReaders, TheEcgAndEdaResumeReadTheirRecordingsRowsOnly) {
  for (const Recording& r : kRecordings) {
    SCOPED_TRACE(recordingName(r).toStdString());
    ASSERT_EQ(resume(QVorna::ECG, r, 400.0), QString());
    const vornaData::vornaEventList& beats = trace().EventLists.front();
    ASSERT_EQ(beats.Events.size(), static_cast<size_t>(kBeats));
    for (int k = 0; k < kBeats; ++k)
      EXPECT_NEAR(beats.Events[static_cast<size_t>(k)].EventTime, beatTime(r, k), 1e-9) << k;

    ASSERT_EQ(resume(QVorna::EDA, r, 400.0), QString());
    const vornaData::vornaDataTrace& eda = trace();
    EXPECT_EQ(eda.SampleRate, 16.0);
    ASSERT_GE(eda.AuxColumnA.n_elem, static_cast<arma::uword>(kEdaRows));
    for (int i = 0; i < kEdaRows; ++i) {
      EXPECT_NEAR(eda.AuxColumnA(static_cast<arma::uword>(i)), edaValue(r, i), 1e-12) << i;
      EXPECT_NEAR(eda.AuxColumnB(static_cast<arma::uword>(i)), edaValue(r, i) + 0.5, 1e-12) << i;
    }
    EXPECT_TRUE(std::isnan(eda.AuxColumnA(static_cast<arma::uword>(kEdaRows))));
  }
}

TEST_P(StoredRowReaders, TheStartleResumeSaysWhatItsRecordingHolds) {
  thread.analysisType = QVorna::STARTLE;
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::STARTLE));
  for (const Recording& r : kRecordings) {
    SCOPED_TRACE(recordingName(r).toStdString());
    QString said;
    ASSERT_EQ(thread.storedResultsDescription(r.subject, r.session, QStringLiteral("ECG"), &said),
              QString());
    EXPECT_TRUE(said.startsWith(r.session == 1 ? QLatin1String("Completed results")
                                               : QLatin1String("Previously unfinished editing")))
        << said.toStdString();
  }
}

TEST_P(StoredRowReaders, TheTimingEditorAndTheDeleteToolListEachEntryWithItsOwnRows) {
  ASSERT_TRUE(editor.showWithSavedGeometry());
  EXPECT_EQ(editor.entrySubjects, QStringList({"1", "1", "2", "2"}));
  EXPECT_EQ(editor.entrySessions, QStringList({"1", "2", "1", "2"}));
  EXPECT_EQ(editor.entryTags, QStringList({"cues", "cues", "cues", "cues"}));
  for (const Recording& r : kRecordings) {
    SCOPED_TRACE(recordingName(r).toStdString());
    const auto segments =
        editor.readMarkerSegments(QString::number(r.subject), QString::number(r.session), "cues");
    ASSERT_EQ(segments.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const auto& s = segments[static_cast<size_t>(k)];
      EXPECT_NEAR(s.start, segmentStart(r, k), 1e-9) << k;
      EXPECT_NEAR(s.end, segmentEnd(r, k), 1e-9) << k;
      EXPECT_EQ(s.conditionCode, 10 * r.subject + r.session) << k;
    }
  }
  editor.close();

  deleteDialog.showWithSavedGeometry();
  for (const char* table : {"ecg", "eda"}) {
    SCOPED_TRACE(table);
    deleteDialog.channelCombo->setCurrentText(QLatin1String(table));
    for (const char* session : {"1", "2"}) {
      SCOPED_TRACE(session);
      deleteDialog.sessionCombo->setCurrentText(QLatin1String(session));
      const QTableWidget* t = deleteDialog.deleteDataTable;
      QStringList listed;
      for (int row = 0; row < t->rowCount(); ++row)
        listed << t->item(row, 1)->text() + QLatin1Char('|') + t->item(row, 2)->text();
      EXPECT_EQ(listed, QStringList({"1|true", "2|true"}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, StoredRowReaders,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace
