// The window of a recording's rows on SQLite, PostgreSQL and MariaDB: a recording that ends
// within a second has rows in the first and in the last fractional second, and the search for
// earlier rows, the reload of the editing and the EDA save's look for stored rows find them all;
// rows an earlier version stamped from the file's modification time are the recording's own and
// are found, reloaded and replaced; one recording under two names is one recording on its first
// run, a re-run and a resume, and rows outside its window still belong to another.
#include "formats/biopacheader.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>

#include <cmath>

using vornaTest::Backend;

namespace resultsWindowTest {

using QVornaDataProcessing::recordingWindow;

TEST(RecordingWindow, WholeSecondsAroundTheStartAndTheEnd) {
  const QDate day(2026, 3, 2);
  const auto at = [&](int h, int m, int s, int ms = 0) {
    return QDateTime(day, QTime(h, m, s, ms), Qt::UTC);
  };
  const struct {
    QDateTime start;
    double seconds;
    QDateTime from, to;
  } cases[] = {
      {at(10, 0, 0), 60.0, at(10, 0, 0), at(10, 1, 0)},
      {at(10, 0, 0), 61.9375, at(10, 0, 0), at(10, 1, 2)},
      // The rows keep the start's fraction: the last beat of a 61.5 s recording at 61.2 s is
      // stamped 10:01:01.796, the recording ends at 10:01:02.296.
      {at(10, 0, 0, 796), 61.5, at(10, 0, 0), at(10, 1, 3)},
      {at(10, 0, 0, 796), 61.1, at(10, 0, 0), at(10, 1, 2)},
      {at(10, 0, 0, 796), 0.204, at(10, 0, 0), at(10, 0, 1)},
      {at(10, 0, 0, 500), 0.5, at(10, 0, 0), at(10, 0, 1)},
      {at(23, 59, 59, 900), 0.2, at(23, 59, 59),
       QDateTime(day.addDays(1), QTime(0, 0, 1), Qt::UTC)},
      {at(10, 0, 0, 796), vornaTest::kNaN, at(10, 0, 0), at(10, 0, 1)},
      {at(10, 0, 0), -1.0, at(10, 0, 0), at(10, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.toString(Qt::ISODateWithMs).toStdString() << " + "
                                    << c.seconds << " s");
    const QVornaDataProcessing::RecordingWindow w = recordingWindow(c.start, c.seconds);
    EXPECT_EQ(w.from.toString(Qt::ISODateWithMs).toStdString(),
              c.from.toString(Qt::ISODateWithMs).toStdString());
    EXPECT_EQ(w.to.toString(Qt::ISODateWithMs).toStdString(),
              c.to.toString(Qt::ISODateWithMs).toStdString());
  }
}

// The recording of the fixture as an AcqKnowledge file would leave it: it starts at the fixed
// start of such files, 1 January 2009, whatever its file's modification time (10:00:00.796), and
// lasts 61.5 s.
class ResultsWindow : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    stampFile = QString::fromStdString(vornaTest::scratchFile("resultswindow", "t.acq").string());
    vornaTest::writeBytes(vornaTest::scratchFile("resultswindow", "t.acq"), "acq");
    QFile f(stampFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kFileTime, QFileDevice::FileModificationTime));
  }
  static inline const QDateTime kStart{QDate(2009, 1, 1), QTime(0, 0), Qt::UTC};
  static inline const QDateTime kFileTime{QDate(2026, 3, 2), QTime(10, 0, 0, 796), Qt::UTC};
  static constexpr double kSeconds = 61.5;

  void useRecording(int type, const QString& channelName, double rate,
                    const char* fileName = "ABC00702.acq") {
    thread.analysisType = type;
    addRecording(channelName, rate, kSeconds);
    vornaData::vornaDataSet& ds = *doc.dataSets.front();
    ds.fileName = vornaIo::vornaString(QString::fromLatin1(fileName));
    ds.fileFormat = vornaFileTypes::vornaFormatBiopac;
    ds.biopacHeader = new vornaFileTypes::vornaBiopacHeader();
    ds.biopacHeader->SourceFilePath = vornaIo::vornaString(stampFile);
  }
  QString channelName() { return trace().Name.toQString(); }
  // A row of `t` as the engines write it: time_abs the start (`from`) plus the whole seconds of
  // `seconds`, the rest in the millisecond column.
  QString insertAt(const QString& t, double seconds, const std::map<QString, QVariant>& values,
                   const QDateTime& from = kStart) {
    const double whole = std::floor(seconds);
    QStringList columns{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                        QStringLiteral("millisecond")};
    columns << QVornaDataProcessing::ResultsStatement::keyColumns(t);
    QVariantList bound{
        from.addSecs(static_cast<qint64>(whole)),
        QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC).addSecs(static_cast<qint64>(whole)),
        (seconds - whole) * 1000.0,
        7,
        2,
        channelName()};
    for (const auto& [k, v] : values) {
      columns << k;
      bound << v;
    }
    return run(QVornaDataProcessing::ResultsStatement(db()).insert(t, columns), bound);
  }
  QString stateRow(const QString& t, const QString& extra = {}, const QVariant& value = {}) {
    QStringList columns = QVornaDataProcessing::ResultsStatement::keyColumns(t);
    QVariantList bound{7, 2, channelName()};
    if (!extra.isEmpty()) {
      columns << extra;
      bound << value;
    }
    return run(QVornaDataProcessing::ResultsStatement(db()).insert(t, columns), bound);
  }
  int rowsOf(const QString& t) {
    const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(t);
    return count(t, id(key[2]) + QStringLiteral(" = ?"), {channelName()});
  }
  std::pair<QString, bool> stage() {
    bool resumed = false;
    const QString text = thread.prepareDatabaseSession(&resumed, 0);
    return {text, resumed};
  }

  QString stampFile;
};

TEST_P(ResultsWindow, BeatsOfTheFirstAndTheLastFractionalSecondAreFoundAndReloaded) {
  // The last second of the recording is its 61st: its beats are stamped 00:01:01.
  const std::vector<double> cases[] = {{0.1}, {61.25}, {0.1, 30.0, 61.25}};
  for (const std::vector<double>& beats : cases) {
    SCOPED_TRACE(testing::Message() << beats.size() << " beats from " << beats.front() << " s");
    useFreshDatabase();
    useRecording(QVorna::ECG, QStringLiteral("ECG"), 400.0);
    ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    registerRecording();
    for (const double t : beats)
      ASSERT_EQ(insertAt(QStringLiteral("ecg"), t, {{QStringLiteral("ECG_RMAXTIME"), t}}),
                QString());
    ASSERT_EQ(stateRow(QStringLiteral("ecg_analysis")), QString());
    thread.closeConnection();

    resumeChoice = 0;
    tasks.clear();
    channel.logLines.clear();
    ASSERT_EQ(stage(), std::make_pair(QString(), true)) << log().toStdString();
    EXPECT_EQ(tasks.count(QStringLiteral("AskResumePreviousEditing")), 1);
    EXPECT_TRUE(log().contains(QString::number(beats.size()) +
                               QStringLiteral(" R-waves loaded from database!")))
        << log().toStdString();
    ASSERT_EQ(trace().EventLists.size(), 1u);
    const auto& events = trace().EventLists.front().Events;
    ASSERT_EQ(events.size(), beats.size());
    for (std::size_t i = 0; i < beats.size(); ++i)
      EXPECT_DOUBLE_EQ(events[i].EventTime, beats[i]) << i;
    thread.closeConnection();
  }
}

TEST_P(ResultsWindow, EdaRowsOfTheFirstAndTheLastFractionalSecondAreFoundReloadedAndKept) {
  // Two samples at 16 Hz of one second (the rate comes from them): the start's second or the
  // recording's last, fractional one.
  for (const int second : {0, 61}) {
    SCOPED_TRACE(testing::Message() << "second " << second);
    useFreshDatabase();
    useRecording(QVorna::EDA, QStringLiteral("EDA"), 16.0);
    ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
    registerRecording();
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(insertAt(QStringLiteral("eda"), second + i / 16.0,
                         {{QStringLiteral("EDA_SCL_R"), 5.0 + i},
                          {QStringLiteral("EDA_SCL_E"), 7.0 + i}}),
                QString());
    // Editing under way: the next session is asked whether to resume it.
    ASSERT_EQ(stateRow(QStringLiteral("eda_analysis"), QStringLiteral("EDA_COMPLETE"), 0),
              QString());
    thread.closeConnection();

    // The search and the reload.
    resumeChoice = 0;
    tasks.clear();
    ASSERT_EQ(stage(), std::make_pair(QString(), true)) << log().toStdString();
    EXPECT_EQ(tasks.count(QStringLiteral("AskResumePreviousEditing")), 1);
    ASSERT_EQ(trace().SampleRate, 16.0);
    ASSERT_EQ(trace().AuxColumnA.n_elem, 984u);
    const auto first = static_cast<arma::uword>(16 * second);
    EXPECT_EQ(trace().AuxColumnA(first), 5.0);
    EXPECT_EQ(trace().AuxColumnA(first + 1), 6.0);
    EXPECT_EQ(trace().AuxColumnB(first + 1), 8.0);
    EXPECT_EQ(arma::uvec(arma::find_finite(trace().AuxColumnA)).n_elem, 2u);
    thread.closeConnection();

    // The save looks for the stored rows before it writes: asked, the user keeps them.
    answerOverwrite(QMessageBox::Cancel);
    bool stopped = false;
    EXPECT_EQ(thread.runEdaAnalysis(&stopped, 4, 0), QStringLiteral("overwrite canceled."));
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    thread.closeConnection();
    ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
    EXPECT_EQ(rowsOf(QStringLiteral("eda")), 2);
    thread.closeConnection();
    onTask = nullptr;
  }
}

TEST_P(ResultsWindow, RowsStampedFromAnEarlierFileTimeAreFoundReloadedAndReplaced) {
  // An earlier version stamped the rows from the file's modification time; the file has been
  // copied since. Its rows are still the recording's: asked about, resumed at their places, and
  // replaced whole by the save, which stamps from the recording's own start.
  const QDateTime earlier(QDate(2025, 11, 20), QTime(8, 15, 42, 250), Qt::UTC);
  useRecording(QVorna::EDA, QStringLiteral("EDA"), 16.0);
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  registerRecording();
  for (const double t : {0.0, 0.0625, 61.0625})
    ASSERT_EQ(insertAt(QStringLiteral("eda"), t,
                       {{QStringLiteral("EDA_SCL_R"), 5.0 + t}, {QStringLiteral("EDA_SCL_E"), 7.0}},
                       earlier),
              QString());
  ASSERT_EQ(stateRow(QStringLiteral("eda_analysis"), QStringLiteral("EDA_COMPLETE"), 0), QString());
  thread.closeConnection();

  resumeChoice = 0;
  tasks.clear();
  ASSERT_EQ(stage(), std::make_pair(QString(), true)) << log().toStdString();
  EXPECT_EQ(tasks.count(QStringLiteral("AskResumePreviousEditing")), 1);
  ASSERT_EQ(trace().SampleRate, 16.0);
  ASSERT_EQ(trace().AuxColumnA.n_elem, 984u);
  EXPECT_EQ(trace().AuxColumnA(0), 5.0);
  EXPECT_EQ(trace().AuxColumnA(1), 5.0625);
  EXPECT_EQ(trace().AuxColumnA(977), 66.0625);
  EXPECT_EQ(arma::uvec(arma::find_finite(trace().AuxColumnA)).n_elem, 3u);
  thread.closeConnection();

  answerOverwrite(QMessageBox::Ok);
  bool stopped = false;
  EXPECT_EQ(thread.runEdaAnalysis(&stopped, 4, 0), QString()) << log().toStdString();
  EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
  onTask = nullptr;
  thread.closeConnection();
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  EXPECT_EQ(rowsOf(QStringLiteral("eda")), 984);
  EXPECT_EQ(rowsOf(QStringLiteral("eda_analysis")), 1);
  const QVariantList first = column(QStringLiteral("SELECT ") + item(QStringLiteral("time_abs")) +
                                    QStringLiteral(" FROM ") + table(QStringLiteral("eda")) +
                                    QStringLiteral(" ORDER BY ") + id(QStringLiteral("time_abs")));
  ASSERT_EQ(first.size(), 984);
  EXPECT_EQ(QVornaDataProcessing::storedTime(first.front()), kStart);
  EXPECT_EQ(QVornaDataProcessing::storedTime(first.back()), kStart.addSecs(61));
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
}

TEST_P(ResultsWindow, OneRecordingUnderTwoNamesIsOneRecordingOnEveryRun) {
  // The recording's ECG was analysed under the name ECG00702.acq, which registered subject 7,
  // session 2; its copy EDA00702.acq is analysed for EDA.
  useRecording(QVorna::ECG, QStringLiteral("EKG"), 400.0, "ECG00702.acq");
  ASSERT_EQ(stage(), std::make_pair(QString(), false));
  ASSERT_EQ(insertAt(QStringLiteral("ecg"), 1.0, {{QStringLiteral("ECG_RMAXTIME"), 1.0}}),
            QString());
  thread.closeConnection();
  useRecording(QVorna::EDA, QStringLiteral("EDA"), 16.0, "EDA00702.acq");

  // First run: nothing stored for the channel yet. Then the run's rows, over the whole
  // recording, its editing under way.
  ASSERT_EQ(stage(), std::make_pair(QString(), false));
  for (const double t : {0.0, 0.0625, 30.0, 61.4375})
    ASSERT_EQ(insertAt(QStringLiteral("eda"), t, {{QStringLiteral("EDA_SCL_R"), 1.0}}), QString());
  ASSERT_EQ(stateRow(QStringLiteral("eda_analysis"), QStringLiteral("EDA_COMPLETE"), 0), QString());
  thread.closeConnection();

  // A re-run (cancelled at the question) and a resume find the recording's own rows.
  for (const int choice : {2, 0}) {
    SCOPED_TRACE(choice);
    resumeChoice = choice;
    tasks.clear();
    const auto [text, resumed] = stage();
    EXPECT_EQ(text, choice == 2 ? QStringLiteral("previous editing results exist.") : QString());
    EXPECT_EQ(resumed, choice == 0);
    EXPECT_EQ(tasks.count(QStringLiteral("AskResumePreviousEditing")), 1);
    thread.closeConnection();
    useRecording(QVorna::EDA, QStringLiteral("EDA"), 16.0, "EDA00702.acq");
  }

  // A row of the channel outside the window is another recording's: refused with the names of
  // both files, before anything is asked or changed.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  ASSERT_EQ(insertAt(QStringLiteral("eda"), 3600.0, {{QStringLiteral("EDA_SCL_R"), 2.0}}),
            QString());
  thread.closeConnection();
  resumeChoice = 0;
  tasks.clear();
  const auto [text, resumed] = stage();
  EXPECT_TRUE(text.contains(QLatin1String("\"ECG00702.acq\"")) &&
              text.contains(QLatin1String("\"EDA00702.acq\"")))
      << text.toStdString();
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  EXPECT_EQ(rowsOf(QStringLiteral("eda")), 5);
  EXPECT_EQ(rowsOf(QStringLiteral("eda_analysis")), 1);
  const QVariantList names = column(QStringLiteral("SELECT ") + id(QStringLiteral("filename")) +
                                    QStringLiteral(" FROM ") + table(QStringLiteral("sessions")));
  ASSERT_EQ(names.size(), 1);
  EXPECT_EQ(names.front().toString(), QStringLiteral("ECG00702.acq"));
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsWindow,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace resultsWindowTest
