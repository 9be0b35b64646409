// Result viewing and stored-series loading on SQLite, PostgreSQL and MariaDB: the listed result
// tables and columns, averages grouped into lines and panels, a dock table name that is not a
// table, and the per-beat IBI series interpolated onto a 4 Hz grid.
#include "document/resultssignalset.h"
#include "resultsdbfixture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using vornaTest::Backend;

// Drives the result viewer the way a session would: a test fills a results database through the
// fixture, sets table and column names in thread.resultViewState, and sends a command string
// through view(). The worker's answer comes back as text, empty on success, while its side effects
// are read from the shared task list, the log and the signal set registered with the document. The
// tables have to exist before rows are inserted, and the view state must be set before the command
// that reads it. The last test switches the same thread to spectral analysis and reads the loaded
// trace instead.
class ResultsView : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    // A skip in the base SetUp() returns only from that function, so without this check the set-up
    // below would still run for a skipped backend.
    if (IsSkipped())
      return;
    // The document gets the address of a fixture member, so it must not delete it and must drop it
    // again in TearDown().
    doc.resultsSignalSets.append(&signals);
    thread.analysisType = QVorna::VIEWRESULTS;
  }
  void TearDown() override {
    // Done before the base tears down, so that the document holds no pointer to the member while
    // the rest is dismantled. After a skipped SetUp() the list is already empty and clearing it
    // does nothing.
    doc.resultsSignalSets.clear();
    ResultsDbTest::TearDown();
  }
  // Sends one viewer command as stage 0 would. The other fields of resultViewState must be set
  // beforehand; the returned text is empty on success and otherwise the message for the user.
  QString view(const QString& command) {
    thread.resultViewState.viewCommand = command;
    return thread.runViewResults(nullptr, 0, 0);
  }
  // Receives the records a plot command produces. The name compiles only with Qt's keyword macros
  // switched off, since Qt otherwise defines signals as a macro.
  ResultsSignalSet signals;
};

TEST_P(ResultsView, ListsResultTablesAndTheFirstOnesColumns) {
  // Starts as true so that the EXPECT_FALSE below proves the call wrote it.
  bool resumed = true;
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  // A table of the user's own with "_analysis" inside its name. It must stay out of the list, as
  // must subjects, sessions and the ecg_analysis table that the ECG set-up makes.
  ASSERT_EQ(run(QStringLiteral("CREATE TABLE ") + table(QStringLiteral("my_analysis_notes")) +
                QStringLiteral(" (") + id(QStringLiteral("x")) + QStringLiteral(" INTEGER);")),
            QString());
  EXPECT_EQ(thread.prepareDatabaseSession(&resumed, 0), QString());
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(tasks.contains(QStringLiteral("VIEWRESULTS_InitDatabaseListControls")));
  const ResultViewState& v = thread.resultViewState;
  // A sorted copy, since the order of the tables is left to the driver. The view state keeps its
  // own order, whose first entry is the current table.
  QStringList listed = v.resultTables;
  listed.sort();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("ecg"), QStringLiteral("eda")}));
  EXPECT_EQ(v.currentResultTable, v.resultTables.value(0));
  // These five columns lead both tables. The rest depends on which table the driver listed first,
  // so the expectation branches on the current table.
  QStringList want{QStringLiteral("subject"), QStringLiteral("session"),
                   QStringLiteral("sourcechannel"), QStringLiteral("time_abs"),
                   QStringLiteral("time_rel")};
  if (v.currentResultTable == QLatin1String("ecg"))
    want << QStringLiteral("ECG_IBI") << QStringLiteral("ECG_HR") << QStringLiteral("ECG_TWA")
         << QStringLiteral("ECG_PQ") << QStringLiteral("ECG_QT") << QStringLiteral("ECG_QTC_BAZETT")
         << QStringLiteral("ECG_RWA") << QStringLiteral("ECG_PONSETTIME")
         << QStringLiteral("ECG_QONSETTIME") << QStringLiteral("ECG_RMAXTIME")
         << QStringLiteral("ECG_SMINTIME") << QStringLiteral("ECG_TMAXTIME")
         << QStringLiteral("ECG_TOFFTIME") << QStringLiteral("ECG_BASELEVEL")
         << QStringLiteral("basestart") << QStringLiteral("baseend");
  else
    want << QStringLiteral("EDA_SCL_R") << QStringLiteral("EDA_SCL_E")
         << QStringLiteral("EDA_SCL_EF") << QStringLiteral("EDA_TON") << QStringLiteral("EDA_PHAS");
  EXPECT_EQ(v.resultColumns, want);

  // Choosing the other table lists its columns.
  thread.resultViewState.viewSourceTable = QStringLiteral("eda");
  // Forgets the tasks of the first listing, so that the signal list update found below comes from
  // choosing the table.
  tasks.clear();
  EXPECT_EQ(view(QStringLiteral("VIEWRESULTS_SetSourceTable")), QString());
  // mid(3) skips subject, session and sourcechannel, which were compared in full above or are
  // common to both tables.
  EXPECT_EQ(thread.resultViewState.resultColumns.mid(3),
            (QStringList{QStringLiteral("time_abs"), QStringLiteral("time_rel"),
                         QStringLiteral("EDA_SCL_R"), QStringLiteral("EDA_SCL_E"),
                         QStringLiteral("EDA_SCL_EF"), QStringLiteral("EDA_TON"),
                         QStringLiteral("EDA_PHAS")}));
  EXPECT_TRUE(tasks.contains(QStringLiteral("VIEWRESULTS_UpdateSignalList")));
  EXPECT_EQ(view(QStringLiteral("VIEWRESULTS_Init")), QString());
}

// Viewing only reads: a study without a results database, a database without result tables and
// a result table without rows are said in words, and nothing is made in the database.
TEST_P(ResultsView, WhatIsNotThereIsSaidAndNothingIsMade) {
  const QString file = folder + QStringLiteral("results.sqlite");
  // Returns a marker for a file that cannot be opened, so that a missing file and an empty one
  // compare as different.
  const auto fileBytes = [&]() -> QByteArray {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  bool resumed = true;
  // A study that stores MAT files has no results database to view.
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  EXPECT_TRUE(thread.prepareDatabaseSession(&resumed, 0)
                  .contains(QLatin1String("it has no results database to view")));
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");
  // No database: SQLite has no file (and gets none), a server has no such database.
  if (server())
    thread.studyDefinition.RESULTS_Sql_DataBaseName = databaseName + QStringLiteral("none");
  // Looks twice: had the first look made the database, the second would give another message.
  // Closing the connection in between makes the second one connect anew.
  for (int look = 0; look < 2; ++look) {
    const QString said = thread.prepareDatabaseSession(&resumed, 0);
    EXPECT_TRUE(said.contains(QLatin1String("no analysis has stored results there yet")))
        << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    thread.closeConnection();
  }
  EXPECT_FALSE(tasks.contains(QStringLiteral("VIEWRESULTS_InitDatabaseListControls")));
  thread.studyDefinition.RESULTS_Sql_DataBaseName = databaseName;

  // A database that holds no result table: an empty SQLite file stays empty; the
  // registration tables alone are no results either.
  if (!server()) {
    // A file of zero bytes is a valid, empty SQLite database, so this opens without an error and
    // gets as far as the search for result tables.
    QFile empty(file);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString said = thread.prepareDatabaseSession(&resumed, 0);
    EXPECT_TRUE(said.contains(QLatin1String("holds no results yet"))) << said.toStdString();
    // An empty array means the file is still there with no bytes; the marker "<missing>" would
    // fail here.
    EXPECT_EQ(fileBytes(), QByteArray());
    thread.closeConnection();
  }
  // For TEMP only subjects and sessions are made, as the table check below confirms, which gives a
  // database with registration tables and no result table.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::TEMP));
  thread.closeConnection();
  const QByteArray registered = fileBytes();
  EXPECT_TRUE(
      thread.prepareDatabaseSession(&resumed, 0).contains(QLatin1String("holds no results yet")));
  EXPECT_FALSE(tasks.contains(QStringLiteral("VIEWRESULTS_InitDatabaseListControls")));
  // Finding no results leaves the connection open, and tables() needs it for the check that
  // follows.
  ASSERT_TRUE(thread.database && thread.database->isOpen());
  EXPECT_EQ(tables(), (std::set<QString>{QStringLiteral("subjects"), QStringLiteral("sessions")}));

  // A result table without rows: listed, said on listing and choosing, and a plot of it is
  // refused with the same words.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  thread.closeConnection();
  // Taken with the connection closed, after the eda table was made and before any viewing. The
  // viewing below must leave the file byte for byte like this.
  const QByteArray made = fileBytes();
  EXPECT_EQ(thread.prepareDatabaseSession(&resumed, 0), QString());
  EXPECT_EQ(thread.resultViewState.resultTables, QStringList{QStringLiteral("eda")});
  // The log holds HTML, in which the quotes around eda become &quot;, so log checks compare the
  // escaped form. The text returned by view() is compared unescaped.
  const QString words = QStringLiteral("The result table \"eda\" holds no rows");
  EXPECT_TRUE(log().contains(words.toHtmlEscaped())) << log().toStdString();
  ResultViewState& v = thread.resultViewState;
  v.viewSourceTable = QStringLiteral("eda");
  {
    // Empties the log, as the same words are already in it from the listing and would satisfy the
    // next check by themselves. The inner block releases the mutex before view() runs.
    QMutexLocker lock(&channel.logMutex);
    channel.logLines.clear();
  }
  EXPECT_EQ(view(QStringLiteral("VIEWRESULTS_SetSourceTable")), QString());
  EXPECT_TRUE(log().contains(words.toHtmlEscaped())) << log().toStdString();
  // Stands in for a plot already on screen. The refused plot must remove it, so that old curves
  // are not shown under the new choice.
  signals.signalRecords.push_back(std::make_unique<ResultsSignal>()); // the last plot's
  v.viewXColumn = QStringLiteral("time_rel");
  v.viewYColumn = QStringLiteral("EDA_SCL_R");
  EXPECT_TRUE(view(QStringLiteral("VIEWRESULTS_UpdateData")).startsWith(words));
  EXPECT_FALSE(signals.hasEntry());
  thread.closeConnection();
  if (!server()) {
    EXPECT_EQ(fileBytes(), made);
    // Shows that the byte comparison can notice a change: making the eda table did alter the file.
    EXPECT_NE(made, registered);
  }
  EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
}

TEST_P(ResultsView, AveragesPerLinesAndPlotsValue) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::STARTLE));
  registerRecording();
  // Conditions 1 and 2 on three channels; at each of two times two trials to average.
  const QStringList channels{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  // Counts on through all loops, so the 24 rows (3 channels, 2 conditions, 2 times, 2 trials) have
  // the trial indexes 0 to 23, none of them twice.
  int trial = 0;
  for (int c = 0; c < 3; ++c)
    for (int condition = 1; condition <= 2; ++condition)
      for (const double t : {1.0, 2.0})
        for (int k = 0; k < 2; ++k)
          ASSERT_EQ(insertRow(QStringLiteral("startle"), t, channels[c],
                              {{QStringLiteral("STARTLE_TRIALINDEX"), trial++},
                               {QStringLiteral("STARTLE_CONDITION"), condition},
                               {QStringLiteral("STARTLE_AMPLITUDE"),
                                100.0 * c + 10.0 * condition + t + k}}),
                    QString());
  ResultViewState& v = thread.resultViewState;
  v.viewSourceTable = QStringLiteral("startle");
  v.viewXColumn = QStringLiteral("time_rel");
  v.viewYColumn = QStringLiteral("STARTLE_AMPLITUDE");
  v.viewLinesColumn = QStringLiteral("STARTLE_CONDITION");
  v.viewPlotsColumn = QStringLiteral("sourcechannel");
  ASSERT_EQ(view(QStringLiteral("VIEWRESULTS_UpdateData")), QString())
      << sqlTexts.join(QLatin1Char('|')).toStdString();
  // One record for each pair of condition and channel: 2 x 3 = 6. The channel changes slowest, so
  // record 3 is channel B with condition 2, named "2_B".
  ASSERT_EQ(signals.signalRecords.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const ResultsSignal& s = *signals.signalRecords[i];
    const int c = static_cast<int>(i / 2);
    const int condition = static_cast<int>(i % 2) + 1;
    EXPECT_EQ(s.signalName, QString::number(condition) + QLatin1Char('_') + channels[c]);
    EXPECT_EQ(s.ownPanel, i % 2 == 0);
    // The two trials differ by 1, so their mean lies 0.5 above the first. For channel B, condition
    // 2 at 1 s the rows hold 121 and 122, giving 121.5 = 100 + 20 + 1.5.
    EXPECT_TRUE(vornaTest::allClose(
        s.samples,
        std::vector<double>{100.0 * c + 10.0 * condition + 1.5, 100.0 * c + 10.0 * condition + 2.5},
        vornaTest::absTol(1e-9)));
    // At the seconds time_rel stores, which count from the recording's start.
    EXPECT_TRUE(
        vornaTest::allClose(s.sampleTimes, std::vector<double>{1.0, 2.0}, vornaTest::absTol(1e-9)));
    // The rate follows from the spacing of the times: 1 s and 2 s are one second apart, and there
    // are two of them.
    EXPECT_EQ(s.sampleRate, 1.0);
    EXPECT_EQ(s.sampleCount, 2.0);
    EXPECT_EQ(s.unit, QString()) << "the table gives startle amplitudes no unit";
    // The record that opens a panel lists the indexes of the other records drawn in it: record 2
    // lists 3, and record 3 lists nothing.
    EXPECT_EQ(s.overlays, i % 2 == 0 ? std::vector<int32_t>{static_cast<int32_t>(i + 1)}
                                     : std::vector<int32_t>{});
    EXPECT_EQ(s.overlayFlags.size(), i % 2 == 0 ? 1u : 0u);
    EXPECT_EQ(s.valueLabel, i % 2 == 0 ? QStringLiteral("AVG(\"STARTLE_AMPLITUDE\")") : QString());
  }

  // Neither grouping: one nameless record opening its panel.
  v.viewLinesColumn.clear();
  v.viewPlotsColumn.clear();
  ASSERT_EQ(view(QStringLiteral("VIEWRESULTS_UpdateData")), QString());
  ASSERT_EQ(signals.signalRecords.size(), 1u);
  EXPECT_TRUE(signals.signalRecords[0]->signalName.isEmpty());
  EXPECT_TRUE(signals.signalRecords[0]->ownPanel);
}

// Several subjects of a study, subject 1 without a second session: each line is one record,
// drawn once, in the panel of its plots value, which the first of its lines with rows opens (the
// first subject's too); a combination without rows is left out and said.
TEST_P(ResultsView, EachLineOnceInThePanelOfItsPlotsValue) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  // Each factor has its own digit, so a wrong value tells where it came from: 521 is subject 5,
  // session 2, beat 1.
  const auto ibi = [](int subject, int session, int k) {
    return 100.0 * subject + 10.0 * session + k;
  };
  for (const int subject : {1, 2, 5, 7})
    for (const int session : {1, 2}) {
      if (subject == 1 && session == 2)
        continue;
      registerRecording(subject, session);
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.0 + k, QStringLiteral("ECG"),
                            {{QStringLiteral("ECG_IBI"), ibi(subject, session, k)}}, subject,
                            session),
                  QString());
    }
  ResultViewState& v = thread.resultViewState;
  v.viewSourceTable = QStringLiteral("ecg");
  v.viewXColumn = QStringLiteral("time_rel");
  v.viewYColumn = QStringLiteral("ECG_IBI");

  // One panel per plots value, given by its opening record, its lines' names and their values.
  struct Line {
    const char* name;
    std::vector<double> samples;
  };
  // What a line holds when session is neither lines nor plots column: the mean over both sessions.
  // Subject 2 at the first beat gives (210 + 220) / 2 = 215; subject 1 has just the one session,
  // so its values stay as they are.
  const auto averaged = [&](int subject) { // over the subject's sessions
    std::vector<double> out;
    for (int k = 0; k < 3; ++k)
      out.push_back(subject == 1 ? ibi(1, 1, k) : 0.5 * (ibi(subject, 1, k) + ibi(subject, 2, k)));
    return out;
  };
  const auto of = [&](int subject, int session) {
    std::vector<double> out;
    for (int k = 0; k < 3; ++k)
      out.push_back(ibi(subject, session, k));
    return out;
  };
  struct Case {
    const char* what;
    const char* lines;
    const char* plots;
    // In the order in which the records must come; the first line of a panel is its opener.
    std::vector<std::vector<Line>> panels;
    const char* leftOut; // the log's words for the combinations without rows
  };
  // Names are lines value, underscore, plots value. "1_2" is therefore subject 1 in session 2
  // where subject makes the lines, but session 1 of subject 2 in the last case.
  const Case cases[] = {
      {"Lines alone: one panel of every subject",
       "subject",
       "",
       {{{"1", averaged(1)}, {"2", averaged(2)}, {"5", averaged(5)}, {"7", averaged(7)}}},
       nullptr},
      {"Plots session: subject 1 opens the first panel, 2 the second",
       "subject",
       "session",
       {{{"1_1", of(1, 1)}, {"2_1", of(2, 1)}, {"5_1", of(5, 1)}, {"7_1", of(7, 1)}},
        {{"2_2", of(2, 2)}, {"5_2", of(5, 2)}, {"7_2", of(7, 2)}}},
       "Left out of the plot, holding no rows: subject 1, session 2."},
      {"Plots subject: the last line of subject 1 is left out",
       "session",
       "subject",
       {{{"1_1", of(1, 1)}},
        {{"1_2", of(2, 1)}, {"2_2", of(2, 2)}},
        {{"1_5", of(5, 1)}, {"2_5", of(5, 2)}},
        {{"1_7", of(7, 1)}, {"2_7", of(7, 2)}}},
       "Left out of the plot, holding no rows: session 2, subject 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v.viewLinesColumn = QLatin1String(c.lines);
    v.viewPlotsColumn = QLatin1String(c.plots);
    {
      // Each case must be judged by its own log, as the first one expects no "Left out" at all and
      // the others name different combinations.
      QMutexLocker lock(&channel.logMutex);
      channel.logLines.clear();
    }
    ASSERT_EQ(view(QStringLiteral("VIEWRESULTS_UpdateData")), QString())
        << sqlTexts.join(QLatin1Char('|')).toStdString();
    // Runs on over the panels and is not reset, because overlays hold indexes into the whole
    // record list. With session as plots the first panel takes records 0 to 3 and the second 4 to
    // 6, so the openers list {1, 2, 3} and {5, 6}.
    size_t at = 0;
    std::set<int32_t> drawn;
    for (size_t p = 0; p < c.panels.size(); ++p) {
      const std::vector<Line>& lines = c.panels[p];
      ASSERT_LT(at, signals.signalRecords.size()) << "panel " << p;
      const ResultsSignal& opener = *signals.signalRecords[at];
      EXPECT_TRUE(opener.ownPanel) << "panel " << p;
      EXPECT_EQ(opener.valueLabel, QStringLiteral("AVG(\"ECG_IBI\")"));
      std::vector<int32_t> want;
      for (size_t l = 1; l < lines.size(); ++l)
        want.push_back(static_cast<int32_t>(at + l));
      EXPECT_EQ(opener.overlays, want) << "panel " << p;
      // The flags run parallel to the overlays, one for each, and start out false.
      EXPECT_EQ(opener.overlayFlags, std::vector<bool>(want.size(), false));
      for (size_t l = 0; l < lines.size(); ++l, ++at) {
        SCOPED_TRACE(testing::Message() << "panel " << p << ", line " << lines[l].name);
        ASSERT_LT(at, signals.signalRecords.size());
        const ResultsSignal& s = *signals.signalRecords[at];
        EXPECT_TRUE(drawn.insert(static_cast<int32_t>(at)).second) << "drawn twice";
        EXPECT_EQ(s.signalName, QLatin1String(lines[l].name));
        EXPECT_TRUE(vornaTest::allClose(s.samples, lines[l].samples, vornaTest::absTol(1e-9)));
        EXPECT_TRUE(vornaTest::allClose(s.sampleTimes, std::vector<double>{1.0, 2.0, 3.0},
                                        vornaTest::absTol(1e-9)));
        if (l > 0) {
          EXPECT_FALSE(s.ownPanel) << "a line of a panel opens one of its own";
          EXPECT_TRUE(s.overlays.empty());
          EXPECT_TRUE(s.valueLabel.isEmpty());
        }
      }
    }
    EXPECT_EQ(signals.signalRecords.size(), at) << "records beyond the panels' lines";
    if (c.leftOut) {
      EXPECT_TRUE(log().contains(QLatin1String(c.leftOut))) << log().toStdString();
    } else {
      EXPECT_FALSE(log().contains(QLatin1String("Left out"))) << log().toStdString();
    }
  }
}

// A panel names the averaged value with the unit its table stores it in, and its plots value;
// each record names its curve by its lines value and keeps the place of that value, so that a
// line has one colour in every panel, also where a panel lacks a line before it.
TEST_P(ResultsView, PanelsNameValueAndUnitAndRecordsTheirLine) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::STARTLE));
  // Subject 1 has no second session.
  for (const auto& [subject, session] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}) {
    registerRecording(subject, session);
    // The values are the same in all rows, since only names, units and line places are checked
    // here.
    for (int k = 0; k < 2; ++k) {
      const double t = 1.0 + k;
      ASSERT_EQ(insertRow(QStringLiteral("ecg"), t, QStringLiteral("ECG"),
                          {{QStringLiteral("ECG_TWA"), 0.3}, {QStringLiteral("ECG_IBI"), 800.0}},
                          subject, session),
                QString());
      ASSERT_EQ(insertRow(QStringLiteral("eda"), t, QStringLiteral("EDA"),
                          {{QStringLiteral("EDA_SCL_R"), 4.0}}, subject, session),
                QString());
      ASSERT_EQ(insertRow(QStringLiteral("startle"), t, QStringLiteral("EMG"),
                          {{QStringLiteral("STARTLE_TRIALINDEX"), k + 1},
                           {QStringLiteral("STARTLE_AMPLITUDE"), 20.0},
                           {QStringLiteral("STARTLE_LATENCY"), 45.0}},
                          subject, session),
                QString());
    }
  }
  struct Record {
    const char* title; // of a panel's first record; empty for the others
    const char* legend;
    // The place among the lines values of the whole plot, not within the panel. Subject 2 keeps 1
    // in the panel of session 2, although it is the first and only line there.
    int line;
  };
  const struct {
    const char* table;
    const char* y;
    const char* unit;
    const char* lines;
    const char* plots;
    std::vector<Record> records;
  } cases[] = {
      {"eda", "EDA_SCL_R", "\u00b5S", "", "", {{"EDA_SCL_R [\u00b5S]", "", 0}}},
      {"ecg",
       "ECG_TWA",
       "mV",
       "subject",
       "",
       {{"ECG_TWA [mV]", "subject 1", 0}, {"", "subject 2", 1}}},
      {"ecg",
       "ECG_IBI",
       "ms",
       "subject",
       "session",
       {{"ECG_IBI [ms], session 1", "subject 1", 0},
        {"", "subject 2", 1},
        {"ECG_IBI [ms], session 2", "subject 2", 1}}},
      {"startle",
       "STARTLE_LATENCY",
       "ms",
       "",
       "subject",
       {{"STARTLE_LATENCY [ms], subject 1", "", 0}, {"STARTLE_LATENCY [ms], subject 2", "", 0}}},
      {"startle", "STARTLE_AMPLITUDE", "", "", "", {{"STARTLE_AMPLITUDE", "", 0}}},
  };
  ResultViewState& v = thread.resultViewState;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.table << " " << c.y << " by " << c.lines << "/" << c.plots);
    v.viewSourceTable = QLatin1String(c.table);
    v.viewXColumn = QStringLiteral("time_rel");
    v.viewYColumn = QLatin1String(c.y);
    v.viewLinesColumn = QLatin1String(c.lines);
    v.viewPlotsColumn = QLatin1String(c.plots);
    ASSERT_EQ(view(QStringLiteral("VIEWRESULTS_UpdateData")), QString())
        << sqlTexts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(signals.signalRecords.size(), c.records.size());
    for (size_t i = 0; i < c.records.size(); ++i) {
      SCOPED_TRACE(i);
      const ResultsSignal& s = *signals.signalRecords[i];
      // The micro sign takes two bytes in UTF-8, which QLatin1String would read as two characters.
      // The legends are plain ASCII and can use it.
      EXPECT_EQ(s.unit, QString::fromUtf8(c.unit));
      EXPECT_EQ(s.panelTitle, QString::fromUtf8(c.records[i].title));
      // An empty title in the table therefore also states that the record does not open a panel.
      EXPECT_EQ(s.ownPanel, !s.panelTitle.isEmpty());
      EXPECT_EQ(s.legendName, QLatin1String(c.records[i].legend));
      EXPECT_EQ(s.lineIndex, c.records[i].line);
    }
  }
}

TEST_P(ResultsView, NamesFromTheDockMustBeTablesAndColumns) {
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  ResultViewState& v = thread.resultViewState;
  // Begins with the name of a real table, so a check of the beginning alone would let it through.
  v.viewSourceTable = QStringLiteral("ecg; DROP TABLE subjects");
  EXPECT_FALSE(view(QStringLiteral("VIEWRESULTS_SetSourceTable")).isEmpty());
  v.viewSourceTable = QStringLiteral("ecg");
  v.viewXColumn = QStringLiteral("time_rel");
  // The quote would end the quoted column name inside AVG("...") if the text went into the
  // statement unchecked.
  v.viewYColumn = QStringLiteral("ECG_IBI\") FROM subjects; --");
  EXPECT_FALSE(view(QStringLiteral("VIEWRESULTS_UpdateData")).isEmpty());
  // One reported text for each of the two refused names.
  EXPECT_EQ(sqlTexts.size(), 2);
  std::set<QString> want{QStringLiteral("subjects"), QStringLiteral("sessions"),
                         QStringLiteral("ecg"), QStringLiteral("ecg_analysis")};
  EXPECT_EQ(tables(), want);
}

TEST_P(ResultsView, StoredIbiSeriesOnAFourHertzGrid) {
  // Replaces the type set by SetUp(), as this test runs the spectral analysis instead of the
  // viewer.
  thread.analysisType = QVorna::SPECTRAL;
  thread.studyDefinition.SPECTRAL_SourceChannelLabel = QStringLiteral("ECG");
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  registerRecording();
  // Beats at 0.5, 1.5 and 2.25 s with their IBI; another channel's beat stays out.
  const std::vector<std::pair<double, double>> beats = {{0.5, 1000.0}, {1.5, 800.0}, {2.25, 900.0}};
  for (const auto& [t, ibi] : beats)
    ASSERT_EQ(insertRow(QStringLiteral("ecg"), t, QStringLiteral("ECG"),
                        {{QStringLiteral("ECG_IBI"), ibi}}),
              QString());
  // Lies at 1 s, right between two beats of the source channel, where the grid expects 900. If it
  // were read too, its value of 5 would show up there.
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.0, QStringLiteral("Other"),
                      {{QStringLiteral("ECG_IBI"), 5.0}}),
            QString());
  EXPECT_EQ(thread.runSpectralAnalysis(nullptr, 0, 0), QString())
      << sqlTexts.join(QLatin1Char('|')).toStdString();
  // The loaded series goes into the first data set; the second is there but still without traces.
  ASSERT_EQ(doc.dataSets.size(), 2);
  ASSERT_EQ(doc.dataSets.front()->dataTraces.size(), 1u);
  EXPECT_TRUE(doc.dataSets.back()->dataTraces.empty());
  const vornaData::vornaDataTrace& t = trace();
  EXPECT_EQ(t.Name.toQString(), QStringLiteral("ECG_IBI"));
  EXPECT_EQ(t.SampleRate, 4.0);
  // Every 0.25 s of the recording's time axis up to the last beat: nothing before the first
  // beat (0 and 0.25 s), then the beats' intervals at 0.5, 0.75, ..., 2.25 s.
  ASSERT_EQ(t.Data.n_elem, 10u);
  EXPECT_FALSE(arma::vec(t.Data.head(2)).is_finite());
  // Linear between beats: from 1000 to 800 over 1 s is 50 less per step of 0.25 s, and from 800 to
  // 900 over 0.75 s is 33.3 more. With the two empty places in front this makes 2.25 x 4 + 1 = 10
  // samples.
  EXPECT_TRUE(vornaTest::allClose(arma::vec(t.Data.tail(8)),
                                  std::vector<double>{1000.0, 950.0, 900.0, 850.0, 800.0,
                                                      833.3333333333334, 866.6666666666666, 900.0},
                                  vornaTest::absTol(1e-9)));
  EXPECT_EQ(t.NumberOfSamples, 10.0);
  EXPECT_FALSE(t.Editable);

  // Stage 1 only sets the cursor; MATLAB storage ends with a message.
  tasks.clear();
  EXPECT_EQ(thread.runSpectralAnalysis(nullptr, 1, 0), QString());
  EXPECT_EQ(tasks,
            (QStringList{QStringLiteral("InitWaitCursor"), QStringLiteral("EndWaitCursor")}));
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  EXPECT_FALSE(thread.runSpectralAnalysis(nullptr, 0, 0).isEmpty());
  // Still the one trace from the first run: neither stage 1 nor the refused run added or removed
  // any.
  EXPECT_EQ(doc.dataSets.front()->dataTraces.size(), 1u);
}

// Runs every test above once per driver, so an expectation has to hold for all three or ask
// server() where they differ.
INSTANTIATE_TEST_SUITE_P(Drivers, ResultsView,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);
