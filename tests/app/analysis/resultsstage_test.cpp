// Database stage and loading of earlier editing on SQLite, PostgreSQL and MariaDB: registration,
// the Resume / Restart / Cancel decisions in and outside batch runs for ECG, EDA and startle (a
// restart deletes nothing: the save replaces the rows once agreed), what the question says is
// stored, the MAT result-file check, the restored ECG polarity, the reloaded EDA series and R
// waves, and a save on the connection after a resume.
#include "analysis/resultfilepath.h"
#include "resultsdbfixture.h"

#include <QtCore/QFile>

using vornaTest::Backend;

class ResultsStage : public vornaTest::ResultsDbTest {
protected:
  // Registration tables and the tables of `type`, with earlier rows of the recording (and of
  // another channel and session, which no step may touch).
  void seed(int type) {
    ASSERT_TRUE(thread.initResultsDatabase(static_cast<unsigned>(type)));
    registerRecording();
    registerRecording(7, 3);
    if (type == QVorna::ECG) {
      for (const double t : {1.0, 1.8, 2.5})
        ASSERT_EQ(insertRow(QStringLiteral("ecg"), t, channelName(),
                            {{QStringLiteral("ECG_RMAXTIME"), t}}),
                  QString());
      ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.0, QStringLiteral("Other"),
                          {{QStringLiteral("ECG_RMAXTIME"), 1.0}}),
                QString());
      ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.0, channelName(),
                          {{QStringLiteral("ECG_RMAXTIME"), 1.0}}, 7, 3),
                QString());
      for (const QString& c : {channelName(), QStringLiteral("Other")})
        ASSERT_EQ(stateRow(QStringLiteral("ecg_analysis"), c, invertEcg), QString());
    } else if (type == QVorna::EDA) {
      for (int i = 0; i < 3; ++i)
        ASSERT_EQ(insertRow(QStringLiteral("eda"), i / 16.0, channelName(),
                            {{QStringLiteral("EDA_SCL_R"), 1.0 + i},
                             {QStringLiteral("EDA_SCL_E"), 2.0 + i}}),
                  QString());
      ASSERT_EQ(insertRow(QStringLiteral("eda"), 0.0, QStringLiteral("Other"), {}), QString());
      for (const QString& c : {channelName(), QStringLiteral("Other")})
        ASSERT_EQ(stateRow(QStringLiteral("eda_analysis"), c, {}), QString());
    } else {
      ASSERT_EQ(insertRow(QStringLiteral("startle"), 3.0, channelName(),
                          {{QStringLiteral("STARTLE_TRIALINDEX"), 0}}),
                QString());
    }
  }
  QString stateRow(const QString& t, const QString& c, const QVariant& invert) {
    const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(t);
    QString sql = QStringLiteral("INSERT INTO ") + table(t) + QStringLiteral(" (") + id(key[0]) +
                  QStringLiteral(", ") + id(key[1]) + QStringLiteral(", ") + id(key[2]);
    QVariantList values{7, 2, c};
    if (t == QLatin1String("ecg_analysis")) {
      sql += QStringLiteral(", ") + id(QStringLiteral("invert_ecg"));
      values << invert;
    }
    sql += QStringLiteral(") VALUES (?, ?, ?") +
           QString(QStringLiteral(", ?")).repeated(static_cast<int>(values.size()) - 3) +
           QStringLiteral(");");
    return run(sql, values);
  }
  QString channelName() { return trace().Name.toQString(); }
  int rowsOf(const QString& t, const QString& c, int session = 2) {
    const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(t);
    return count(t, id(key[1]) + QStringLiteral(" = ? AND ") + id(key[2]) + QStringLiteral(" = ?"),
                 {session, c});
  }
  // The stage as the run loop calls it: the result text and the resume flag.
  std::pair<QString, bool> stage() {
    bool resumed = true;
    const QString text = thread.prepareDatabaseSession(&resumed, 0);
    return {text, resumed};
  }
  void setType(int type, double rate) {
    thread.analysisType = type;
    addRecording(channelText, rate, 60.0);
  }

  QString channelText = QStringLiteral("ECG");
  QVariant invertEcg = 0;
};

TEST_P(ResultsStage, RegistersSubjectAndSessionOnce) {
  thread.analysisType = QVorna::ECG;
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
  EXPECT_EQ(
      count(QStringLiteral("subjects"), id(QStringLiteral("age")) + QStringLiteral(" IS NULL")), 1);
  const QVariantList names = column(QStringLiteral("SELECT ") + id(QStringLiteral("filename")) +
                                    QStringLiteral(" FROM ") + table(QStringLiteral("sessions")));
  ASSERT_EQ(names.size(), 1);
  EXPECT_EQ(names.front().toString(), QStringLiteral("ABC00702.bdf"));
  EXPECT_EQ(stage().first, QString());
  doc.dataSets.front()->runNumber = 3;
  EXPECT_EQ(stage().first, QString());
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
  EXPECT_EQ(count(QStringLiteral("sessions")), 2);
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  EXPECT_EQ(tasks.count(QStringLiteral("InitWaitCursor")), 3);
  EXPECT_EQ(tasks.count(QStringLiteral("EndWaitCursor")), 3);
}

TEST_P(ResultsStage, DecisionsOnEarlierRows) {
  struct Case {
    int type;
    bool batch;
    bool loadOption;
    int choice; // -1: not asked
    bool resumed;
    const char* text;
    bool deleted;
  };
  const Case cases[] = {
      {QVorna::ECG, false, false, 0, true, "", false},
      // Restart keeps the rows, as for every type: the new run's save asks before it replaces
      // them.
      {QVorna::ECG, false, false, 1, false, "", false},
      {QVorna::ECG, false, false, 2, false, "previous editing results exist.", false},
      {QVorna::ECG, true, true, -1, false, "", false},
      {QVorna::EDA, false, false, 0, true, "", false},
      // Restart keeps the rows: the new run's save asks before it replaces them.
      {QVorna::EDA, false, false, 1, false, "", false},
      {QVorna::EDA, false, false, 2, false, "previous editing results exist.", false},
      {QVorna::EDA, true, true, -1, true, "", false},
      {QVorna::EDA, true, false, -1, false, "", false},
      {QVorna::STARTLE, false, false, 0, true, "", false},
      {QVorna::STARTLE, false, false, 1, false, "", false},
      {QVorna::STARTLE, false, false, 2, false, "previous editing results exist.", false},
      {QVorna::STARTLE, true, true, -1, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " batch " << c.batch << " choice " << c.choice);
    useFreshDatabase();
    setType(c.type, c.type == QVorna::EDA ? 16.0 : 400.0);
    seed(c.type);
    queue.batchRunning = c.batch;
    thread.batchOptions.loadEditedRawData = c.loadOption;
    resumeChoice = c.choice;
    tasks.clear();
    const auto [text, resumed] = stage();
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    EXPECT_EQ(resumed, c.resumed);
    EXPECT_EQ(tasks.contains(QStringLiteral("AskResumePreviousEditing")), c.choice >= 0);
    EXPECT_EQ(tasks.contains(QStringLiteral("InitWaitCursor")), !c.batch);
    const QString rows = c.type == QVorna::ECG   ? QStringLiteral("ecg")
                         : c.type == QVorna::EDA ? QStringLiteral("eda")
                                                 : QStringLiteral("startle");
    EXPECT_EQ(rowsOf(rows, channelName()) == 0, c.deleted);
    if (c.type != QVorna::STARTLE) {
      EXPECT_EQ(rowsOf(rows + QStringLiteral("_analysis"), channelName()) == 0, c.deleted);
      // Other channels and sessions keep their rows.
      EXPECT_EQ(rowsOf(rows, QStringLiteral("Other")), 1);
      EXPECT_EQ(rowsOf(rows + QStringLiteral("_analysis"), QStringLiteral("Other")), 1);
    }
    if (c.type == QVorna::ECG) {
      EXPECT_EQ(rowsOf(rows, channelName(), 3), 1);
    }
    if (c.type == QVorna::EDA && c.batch && !c.loadOption) {
      EXPECT_TRUE(log().contains(QLatin1String("ignoring previously edited eda data")));
    }
    EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
    queue.batchRunning = false;
  }
}

TEST_P(ResultsStage, ChannelNamesAreValuesAndEveryRowOfTheKeyCounts) {
  channelText = QStringLiteral("O'Neil\"; DROP TABLE subjects; --");
  setType(QVorna::ECG, 400.0);
  // A row of the same key after the recording's end is an earlier result too (earlier versions
  // stamped rows from the file's modification time, which a copy changes); asked, the user
  // cancels.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  registerRecording();
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 61.0, channelName(),
                      {{QStringLiteral("ECG_RMAXTIME"), 61.0}}),
            QString());
  resumeChoice = 2;
  EXPECT_EQ(stage(), std::make_pair(QStringLiteral("previous editing results exist."), false));
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  tasks.clear();
  // One row inside counts as well; a restart keeps both, and the save's replacement removes
  // exactly this channel's rows.
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 59.0, channelName(),
                      {{QStringLiteral("ECG_RMAXTIME"), 59.0}}),
            QString());
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 59.0, QStringLiteral("O'Neil"),
                      {{QStringLiteral("ECG_RMAXTIME"), 59.0}}),
            QString());
  resumeChoice = 1;
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 2);
  thread.closeConnection();
  onTask = [this](const QString& task) {
    if (task == QLatin1String("AskOverWritePreviousData"))
      channel.taskAnswer = QMessageBox::Ok;
  };
  arma::Mat<double> beat(1, 17, arma::fill::value(vornaTest::kNaN));
  beat(0, 0) = 30.0;
  bool stopped = false;
  ASSERT_EQ(thread.writeEcgRows(beat, &stopped), QString());
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 1);
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), QStringLiteral("O'Neil")), 1);
  EXPECT_EQ(count(QStringLiteral("subjects")), 1);
}

TEST_P(ResultsStage, TypesWithoutResultTablesAndTimingFileMarkersPass) {
  for (const int type : {static_cast<int>(QVorna::TOOLS_REDUCEANDDECIMATE),
                         static_cast<int>(QVorna::MARKER), static_cast<int>(QVorna::ERPERF)}) {
    SCOPED_TRACE(type);
    thread.closeConnection();
    thread.analysisType = type;
    EXPECT_EQ(stage(), std::make_pair(QString(), false));
    EXPECT_FALSE(thread.database) << "the stage opened the database";
  }
}

TEST_P(ResultsStage, ModifyModeStoresWhereItsDataOutSaysWhateverTheHiddenStorageChoice) {
  thread.closeConnection();
  thread.analysisType = QVorna::MARKER;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.MARKER_AnalysisMode = QStringLiteral("modify");
  // The standard page's "save in database", which the page hides in modify mode.
  def.MARKER_SaveTimingFiles = false;
  // Modify mode reads no channel of the recording.
  {
    vornaData::vornaDataSet& ds = *doc.dataSets.front();
    for (vornaData::vornaDataTrace* t : ds.dataTraces)
      delete t;
    ds.dataTraces.clear();
  }
  for (const char* storage : {"SQL", "MATLAB"}) {
    SCOPED_TRACE(storage);
    def.RESULTS_StorageType = QString::fromLatin1(storage);
    EXPECT_EQ(stage(), std::make_pair(QString(), false));
    EXPECT_FALSE(thread.database) << "the stage opened the database";
  }
}

TEST_P(ResultsStage, ResumedEcgTakesItsStoredPolarity) {
  for (const int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    useFreshDatabase();
    invertEcg = stored;
    setType(QVorna::ECG, 400.0);
    seed(QVorna::ECG);
    trace().Inverted = !stored;
    const arma::vec before = trace().Data;
    resumeChoice = 0;
    channel.logLines.clear();
    EXPECT_EQ(stage(), std::make_pair(QString(), true));
    EXPECT_EQ(trace().Inverted, stored == 1);
    EXPECT_TRUE(
        arma::approx_equal(trace().Data, stored ? arma::vec(-before) : before, "absdiff", 0.0));
    EXPECT_TRUE(arma::approx_equal(trace().DataCalc, trace().Data, "absdiff", 0.0));
    EXPECT_EQ(log().contains(QLatin1String("Applied polarity inversion from previous analysis "
                                           "settings.")),
              stored == 1);
  }
}

TEST_P(ResultsStage, MatlabStorageLooksForTheResultFile) {
  thread.closeConnection();
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  thread.analysisType = QVorna::ECG;
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  const QString path = folder + QStringLiteral("ecg/ECG/Study00700200.mat");
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("ecg/ECG")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::pair<int, std::pair<QString, bool>> choices[] = {
      {0, {QString(), true}},
      {1, {QString(), false}},
      {2, {QStringLiteral("previous editing results exist."), false}}};
  for (const auto& [choice, want] : choices) {
    resumeChoice = choice;
    EXPECT_EQ(stage(), want) << choice;
  }
  queue.batchRunning = true;
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_FALSE(thread.database) << "the MATLAB storage opened the database";
}

TEST_P(ResultsStage, TypesThatStoreInTheDatabaseOnlyRefuseMatFileStorageAtOnce) {
  thread.closeConnection();
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  const struct {
    int type;
    bool timingFiles;
    const char* section; // empty: no refusal
  } cases[] = {{QVorna::EDA, false, "EDA"},
               {QVorna::STARTLE, false, "STARTLE"},
               {QVorna::MARKER, false, "MARKER"},
               {QVorna::MARKER, true, ""},
               {QVorna::ECG, false, ""}};
  for (const bool batch : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " batch " << batch);
      thread.analysisType = c.type;
      thread.studyDefinition.MARKER_SaveTimingFiles = c.timingFiles;
      queue.batchRunning = batch;
      const auto [text, resumed] = stage();
      EXPECT_FALSE(resumed);
      if (*c.section == 0) {
        EXPECT_EQ(text, QString());
        continue;
      }
      EXPECT_TRUE(text.startsWith(QLatin1String(c.section) +
                                  QStringLiteral(" results are stored in a results database")))
          << text.toStdString();
      for (const char* part : {"\"MATLAB *.mat files\"", "\"Database\"", "\"Result storage type:\"",
                               "Settings > Configure study > RESULTS"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
      EXPECT_FALSE(thread.database) << "the MATLAB storage opened the database";
    }
}

TEST_P(ResultsStage, ReloadedEdaSeriesAtTheStoredRate) {
  // 60 s at 400 Hz; rows at 16 Hz over the first 20 s, one before the start and one at 10.5 s.
  setType(QVorna::EDA, 400.0);
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  registerRecording();
  for (int i = 0; i < 320; ++i)
    ASSERT_EQ(insertRow(QStringLiteral("eda"), i / 16.0, channelName(),
                        {{QStringLiteral("EDA_SCL_R"), i == 168 ? 5.0 : 1.0},
                         {QStringLiteral("EDA_SCL_E"), i == 168 ? 6.0 : 2.0}}),
              QString());
  QDateTime start;
  QDateTime end;
  QString startText;
  QString endText;
  thread.readRecordingDateTime(start, end, startText, endText);
  EXPECT_EQ(startText, QStringLiteral("2000-01-01T00:00:00Z"));
  EXPECT_EQ(endText, QStringLiteral("2000-01-01T00:01:00Z"));
  ASSERT_EQ(thread.loadPreviousEditing(QVorna::EDA, startText, endText, start), QString());
  const vornaData::vornaDataTrace& t = trace();
  EXPECT_EQ(t.SampleRate, 16.0);
  ASSERT_EQ(t.Data.n_elem, 960u);
  EXPECT_EQ(t.AuxColumnA(168), 5.0);
  EXPECT_EQ(t.AuxColumnB(168), 6.0);
  EXPECT_EQ(t.Data(168), 6.0);
  EXPECT_EQ(t.Data(0), 2.0);
  EXPECT_EQ(t.Data(319), 2.0);
  EXPECT_TRUE(std::isnan(t.Data(320)));
  EXPECT_TRUE(std::isnan(t.AuxColumnA(959)));
  EXPECT_TRUE(arma::approx_equal(t.DataCalc, t.Data, "absdiff", 0.0) || t.Data.has_nan());
  EXPECT_EQ(t.NumberOfSamples, 960.0);
}

// Saved at a rate the page takes, resumed: the samples stand at the times they were saved at.
// The recording's channel holds 8001 samples at 2000 Hz (4.0005 s); analysed at r Hz it has
// 4 r + 1, the last one begun included. The study's rate is the saved one, or changed since.
// (The rate came from one interval, the second row's millisecond: 400 Hz rows, 2.5 ms apart,
// stored 2 ms and came back as 500 Hz; and the last sample was left out.)
TEST_P(ResultsStage, AResumedEdaSessionsSamplesStandAtTheTimesTheyWereSavedAt) {
  const int fileSamples = 8001;
  prepareSave(QVorna::EDA);
  thread.analysisType = QVorna::EDA;
  thread.edaDecomposition.method = QStringLiteral("Continuous");
  for (const int rate : {16, 100, 128, 250, 256, 400, 500, 512, 1000, 3, 7, 333})
    for (const bool changed : {false, true}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz" << (changed ? ", the study's changed" : ""));
      // The session that saved its editing: sample i holds i + 1 raw and -(i + 1) edited.
      const auto samples = static_cast<arma::uword>(std::ceil(fileSamples * rate / 2000.0));
      ASSERT_EQ(samples, arma::uword(4 * rate + 1));
      addRecording(QStringLiteral("EDA"), rate, 4.0);
      trace().Data = -arma::regspace<arma::vec>(1, double(samples));
      trace().DataCalc = trace().Data;
      trace().AuxColumnA = arma::regspace<arma::vec>(1, double(samples));
      thread.studyDefinition.EDA_AnalysisSampleRate = rate;
      thread.saveEdited = true;
      bool stopped = false;
      ASSERT_EQ(thread.runEdaAnalysis(&stopped, 4, 0), QString());
      thread.saveEdited = false;

      // The next session reads the channel at its own rate and resumes.
      vornaTest::putRecording(doc, QStringLiteral("EDA"), arma::vec(fileSamples, arma::fill::zeros),
                              2000.0)
          .fileName = vornaIo::vornaString(QStringLiteral("ABC00702.bdf"));
      thread.studyDefinition.EDA_AnalysisSampleRate = changed ? (rate == 1000 ? 500 : 1000) : rate;
      ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
      QDateTime start;
      QDateTime end;
      QString startText;
      QString endText;
      thread.readRecordingDateTime(start, end, startText, endText);
      ASSERT_EQ(thread.loadPreviousEditing(QVorna::EDA, startText, endText, start), QString());
      thread.closeConnection();
      const vornaData::vornaDataTrace& t = trace();
      EXPECT_EQ(t.SampleRate, rate);
      ASSERT_EQ(t.Data.n_elem, samples);
      EXPECT_EQ(t.NumberOfSamples, double(samples));
      // Sample i, at i / r s, holds what sample i held.
      for (arma::uword i = 0; i < samples; ++i) {
        ASSERT_EQ(t.AuxColumnA(i), double(i + 1)) << "sample " << i << " at " << i / double(rate);
        ASSERT_EQ(t.Data(i), -double(i + 1)) << "sample " << i << " at " << i / double(rate);
      }
    }
}

TEST_P(ResultsStage, EdaRowsWithoutARateEndTheRecording) {
  setType(QVorna::EDA, 16.0);
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  registerRecording();
  ASSERT_EQ(insertRow(QStringLiteral("eda"), 1.0, channelName(), {}), QString());
  resumeChoice = 0;
  const arma::vec before = trace().Data;
  const auto [text, resumed] = stage();
  EXPECT_TRUE(text.contains(QLatin1String("fewer than two samples"))) << text.toStdString();
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(arma::approx_equal(trace().Data, before, "absdiff", 0.0));
  // The connection holds no open transaction: a write on it is committed at once.
  EXPECT_TRUE(db().transaction());
  EXPECT_TRUE(db().commit());
}

TEST_P(ResultsStage, ReloadedRWavesKeepTheIntervalsTheEngineStored) {
  // The engine's rows: an interval the user corrected, one set missing (NULL) and the last
  // beat's (NULL). The resume gives them back as stored, not as the differences of the times.
  setType(QVorna::ECG, 400.0);
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  registerRecording();
  const QString ibi = QStringLiteral("ECG_IBI"), r = QStringLiteral("ECG_RMAXTIME");
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.0, channelName(), {{r, 1.0}, {ibi, 812.5}}),
            QString());
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.8, channelName(), {{r, 1.8}}), QString());
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 2.5, channelName(), {{r, 2.5}, {ibi, 650.0}}),
            QString());
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 3.15, channelName(), {{r, 3.15}}), QString());
  ASSERT_EQ(stateRow(QStringLiteral("ecg_analysis"), channelName(), 0), QString());
  resumeChoice = 0;
  ASSERT_EQ(stage(), std::make_pair(QString(), true));
  ASSERT_EQ(doc.dataSets.front()->dataTraces.size(), 2u);
  EXPECT_TRUE(vornaTest::allClose(
      trace(1).Data, std::vector<double>{812.5, vornaTest::kNaN, 650.0, vornaTest::kNaN},
      vornaTest::absTol(0.0)));
  const vornaData::vornaEventList& list = trace().EventLists.front();
  ASSERT_EQ(list.Events.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(list.Events[i].EventExcluded, i == 1 || i == 3) << i;
}

TEST_P(ResultsStage, ReloadedRWavesAndASaveAfterTheResume) {
  setType(QVorna::ECG, 400.0);
  trace().EventLists.resize(2);
  trace().EventLists[1].Events.resize(4);
  seed(QVorna::ECG);
  resumeChoice = 0;
  ASSERT_EQ(stage(), std::make_pair(QString(), true));
  vornaData::vornaDataSet& ds = *doc.dataSets.front();
  ASSERT_EQ(ds.dataTraces.size(), 2u);
  ASSERT_EQ(trace().EventLists.size(), 1u);
  const vornaData::vornaEventList& list = trace().EventLists.front();
  ASSERT_EQ(list.Events.size(), 3u);
  EXPECT_EQ(list.LinkedTraceIndex, 1);
  EXPECT_TRUE(list.Active);
  EXPECT_EQ(list.MarkerCount, 80);
  const vornaData::vornaDataTrace& rr = trace(1);
  EXPECT_EQ(rr.Name.toQString(), QStringLiteral("RR interval"));
  EXPECT_EQ(rr.Unit.toQString(), QStringLiteral("ms"));
  EXPECT_TRUE(vornaTest::allClose(rr.Data, std::vector<double>{800.0, 700.0, vornaTest::kNaN},
                                  vornaTest::absTol(1e-9)));
  EXPECT_TRUE(
      vornaTest::allClose(rr.Time, std::vector<double>{1.0, 1.8, 2.5}, vornaTest::absTol(1e-12)));
  EXPECT_FALSE(rr.Equidistant);
  EXPECT_TRUE(rr.Editable);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(list.Events[i].EventMarked);
    EXPECT_EQ(list.Events[i].EventCode, 0);
    EXPECT_EQ(list.Events[i].EventExcluded, i == 2);
  }
  EXPECT_TRUE(log().contains(QLatin1String("3 R-waves loaded from database!")));

  // The engine's save: the connection again, one transaction, committed, seen by others.
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  ASSERT_TRUE(db().transaction()) << db().lastError().text().toStdString();
  ASSERT_EQ(insertRow(QStringLiteral("ecg"), 30.0, channelName(),
                      {{QStringLiteral("ECG_RMAXTIME"), 30.0}}),
            QString());
  ASSERT_TRUE(db().commit()) << db().lastError().text().toStdString();
  QSqlDatabase other = QSqlDatabase::cloneDatabase(db(), QStringLiteral("vorna-test-other"));
  {
    ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
    QSqlQuery q(other);
    const QStringList key =
        QVornaDataProcessing::ResultsStatement::keyColumns(QStringLiteral("ecg"));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table(QStringLiteral("ecg"))));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 6);
    other.close();
  }
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("vorna-test-other"));
}

TEST_P(ResultsStage, ARecordingNeverResumesOrDeletesAnotherRecordingsResults) {
  // The first recording, analysed and saved: registered under its name, with its rows over its
  // minute.
  setType(QVorna::EDA, 16.0);
  ASSERT_EQ(stage(), std::make_pair(QString(), false));
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(insertRow(QStringLiteral("eda"), i < 3 ? i / 16.0 : 50.0, channelName(),
                        {{QStringLiteral("EDA_SCL_R"), 1.0 + i}}),
              QString());
  ASSERT_EQ(stateRow(QStringLiteral("eda_analysis"), channelName(), {}), QString());
  const auto rowsIntact = [&] {
    EXPECT_EQ(rowsOf(QStringLiteral("eda"), channelName()), 4);
    EXPECT_EQ(rowsOf(QStringLiteral("eda_analysis"), channelName()), 1);
  };

  // A second file whose name gives the same subject and session, another recording of half a
  // minute (a recording is told from another by its times: this one's window ends before the
  // first one's last row): refused before anything is asked, loaded or deleted, whatever the
  // answer or the batch options would have been. The rows name no file, so the refusal claims
  // none as theirs: it names the session's registered file as what it is. Outside batch runs
  // the user is shown it in a box; the main window learns that the run refused its recording.
  addRecording(channelText, 16.0, 30.0);
  doc.dataSets.front()->fileName = vornaIo::vornaString(QStringLiteral("XYZ00702.acq"));
  thread.batchOptions.loadEditedRawData = true;
  QStringList boxes;
  onTask = [&](const QString& task) {
    if (task == QLatin1String("RefusalMessage"))
      boxes << channel.taskText;
  };
  for (const bool batch : {false, true})
    for (const int choice : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "batch " << batch << " choice " << choice);
      queue.batchRunning = batch;
      queue.recordingRefused = false;
      resumeChoice = choice;
      tasks.clear();
      boxes.clear();
      const auto [text, resumed] = stage();
      for (const char* part :
           {"registered for the recording \"ABC00702.bdf\"", "\"XYZ00702.acq\"",
            "subject 7, session 2", "4th to 6th character", "7th and 8th", "Nothing was changed."})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
      EXPECT_FALSE(text.contains(QLatin1String("from the recording \"ABC00702.bdf\"")))
          << text.toStdString();
      EXPECT_EQ(boxes, batch ? QStringList() : QStringList{text});
      EXPECT_TRUE(queue.recordingRefused);
      EXPECT_FALSE(resumed);
      EXPECT_FALSE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
      rowsIntact();
      EXPECT_EQ(count(QStringLiteral("sessions")), 1);
      EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
    }
  queue.batchRunning = false;
  onTask = {};
  queue.recordingRefused = false;

  // The second file's own channel is out of reach of the first's results.
  const QString own = QStringLiteral("EDA right");
  trace().Name = vornaIo::vornaString(own);
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  trace().Name = vornaIo::vornaString(channelText);

  // The first file itself, also as the import of sessions registers it (a whole path with
  // either separator), finds its own editing.
  addRecording(channelText, 16.0, 60.0);
  for (const char* registered :
       {"ABC00702.bdf", "/data/study/ABC00702.bdf", "C:\\data\\ABC00702.bdf"}) {
    SCOPED_TRACE(registered);
    ASSERT_EQ(run(QStringLiteral("UPDATE ") + table(QStringLiteral("sessions")) +
                      QStringLiteral(" SET ") + id(QStringLiteral("filename")) +
                      QStringLiteral(" = ?;"),
                  {QString::fromLatin1(registered)}),
              QString());
    resumeChoice = 2;
    tasks.clear();
    EXPECT_EQ(stage().first, QStringLiteral("previous editing results exist."));
    EXPECT_TRUE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
    EXPECT_FALSE(queue.recordingRefused);
    rowsIntact();
  }
}

TEST_P(ResultsStage, OnlyEditingUnderWayRaisesTheResumeQuestion) {
  struct Case {
    int type;
    QVariant complete; // of every state row; NULL: written by an older version
    bool batch;
    bool asked;
    bool resumed;
  };
  const QVariant null(QMetaType::fromType<int>());
  const Case cases[] = {
      {QVorna::EDA, 1, false, false, false},   {QVorna::EDA, 0, false, true, true},
      {QVorna::EDA, null, false, true, true},  {QVorna::EDA, 1, true, false, false},
      {QVorna::EDA, 0, true, false, true},     {QVorna::STARTLE, 1, false, false, false},
      {QVorna::STARTLE, 0, false, true, true}, {QVorna::STARTLE, null, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " complete "
                                    << c.complete.toString().toStdString() << " batch " << c.batch);
    useFreshDatabase();
    setType(c.type, c.type == QVorna::EDA ? 16.0 : 400.0);
    seed(c.type);
    const QString state =
        c.type == QVorna::EDA ? QStringLiteral("eda_analysis") : QStringLiteral("startle_analysis");
    const QString rows = c.type == QVorna::EDA ? QStringLiteral("eda") : QStringLiteral("startle");
    const QStringList key = QVornaDataProcessing::ResultsStatement::keyColumns(state);
    if (c.type == QVorna::STARTLE) {
      for (const int trial : {0, 1})
        ASSERT_EQ(run(QStringLiteral("INSERT INTO ") + table(state) + QStringLiteral(" (") +
                          id(key[0]) + QStringLiteral(", ") + id(key[1]) + QStringLiteral(", ") +
                          id(key[2]) + QStringLiteral(", ") +
                          id(QStringLiteral("STARTLE_TRIALINDEX")) +
                          QStringLiteral(") VALUES (?, ?, ?, ?);"),
                      {7, 2, channelName(), trial}),
                  QString());
    }
    const QString column =
        c.type == QVorna::EDA ? QStringLiteral("EDA_COMPLETE") : QStringLiteral("STARTLE_COMPLETE");
    ASSERT_EQ(run(QStringLiteral("UPDATE ") + table(state) + QStringLiteral(" SET ") + id(column) +
                      QStringLiteral(" = ?;"),
                  {c.complete}),
              QString());
    const int before = rowsOf(rows, channelName());
    queue.batchRunning = c.batch;
    thread.batchOptions.loadEditedRawData = true;
    resumeChoice = 0;
    tasks.clear();
    channel.logLines.clear();
    const auto [text, resumed] = stage();
    EXPECT_EQ(text, QString());
    EXPECT_EQ(resumed, c.resumed);
    EXPECT_EQ(tasks.contains(QStringLiteral("AskResumePreviousEditing")), c.asked);
    EXPECT_EQ(log().contains(QLatin1String("completed results of this recording are stored")),
              c.complete == QVariant(1));
    EXPECT_EQ(rowsOf(rows, channelName()), before);
    EXPECT_TRUE(sqlTexts.isEmpty()) << sqlTexts.join(QLatin1Char('|')).toStdString();
    queue.batchRunning = false;
  }
}

TEST_P(ResultsStage, EdaRestartKeepsTheRowsUntilTheSaveIsAgreed) {
  setType(QVorna::EDA, 16.0);
  answerOverwrite(overwriteAnswer);
  thread.edaDecomposition.method = QStringLiteral("Continuous");
  const auto save = [&] {
    bool stopped = false;
    return thread.runEdaAnalysis(&stopped, 4, 0);
  };
  const auto firstRaw = [&] {
    if (!thread.database) {
      EXPECT_TRUE(thread.initResultsDatabase(QVorna::EDA));
    }
    return column(QStringLiteral("SELECT ") + id(QStringLiteral("EDA_SCL_R")) +
                      QStringLiteral(" FROM ") + table(QStringLiteral("eda")) +
                      QStringLiteral(" WHERE ") + id(QStringLiteral("sourcechannel_eda")) +
                      QStringLiteral(" = ? ORDER BY ") + id(QStringLiteral("time_abs")) +
                      QStringLiteral(", ") + id(QStringLiteral("millisecond")) + QLatin1Char(';'),
                  {channelName()})
        .value(0)
        .toDouble();
  };
  const auto complete = [&] {
    return column(QStringLiteral("SELECT ") + id(QStringLiteral("EDA_COMPLETE")) +
                      QStringLiteral(" FROM ") + table(QStringLiteral("eda_analysis")) +
                      QStringLiteral(" WHERE ") + id(QStringLiteral("sourcechannel_eda_analysis")) +
                      QStringLiteral(" = ?;"),
                  {channelName()})
        .value(0);
  };

  // An earlier session saved its editing and ended.
  ASSERT_EQ(stage(), std::make_pair(QString(), false));
  trace().AuxColumnA = trace().Data;
  thread.saveEdited = true;
  ASSERT_EQ(save(), QString());
  thread.saveEdited = false;
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA));
  ASSERT_EQ(rowsOf(QStringLiteral("eda"), channelName()), 960);

  // This session restarts: nothing is deleted yet.
  resumeChoice = 1;
  tasks.clear();
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  EXPECT_TRUE(log().contains(QLatin1String("the stored results are kept until the new results "
                                           "are saved")));
  EXPECT_EQ(rowsOf(QStringLiteral("eda"), channelName()), 960);
  EXPECT_EQ(rowsOf(QStringLiteral("eda_analysis"), channelName()), 1);

  // The new run's save asks: a refusal keeps the stored rows, an agreement replaces them with
  // completed results.
  trace().AuxColumnA = 10.0 * trace().Data;
  for (const int answer :
       {static_cast<int>(QMessageBox::Cancel), static_cast<int>(QMessageBox::Ok)}) {
    SCOPED_TRACE(answer);
    thread.closeConnection();
    answerOverwrite(answer);
    const bool agreed = answer == QMessageBox::Ok;
    EXPECT_EQ(save(), agreed ? QString() : QStringLiteral("overwrite canceled."));
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    EXPECT_DOUBLE_EQ(firstRaw(), agreed ? 10.0 : 1.0);
    EXPECT_EQ(rowsOf(QStringLiteral("eda"), channelName()), 960);
    EXPECT_EQ(complete().toInt(), agreed ? 1 : 0);
  }
}

TEST_P(ResultsStage, EcgRestartKeepsTheRowsUntilTheSaveIsAgreed) {
  setType(QVorna::ECG, 400.0);
  answerOverwrite(overwriteAnswer);
  const auto save = [&](arma::uword beats) {
    arma::Mat<double> p(beats, 17, arma::fill::value(vornaTest::kNaN));
    for (arma::uword i = 0; i < beats; ++i)
      p(i, 0) = 1.0 + static_cast<double>(i);
    thread.closeConnection();
    bool stopped = false;
    const QString text = thread.writeEcgRows(p, &stopped);
    EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
    return text;
  };

  // An earlier session stored three beats.
  ASSERT_EQ(stage(), std::make_pair(QString(), false));
  ASSERT_EQ(save(3), QString());
  ASSERT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 3);

  // This session restarts: nothing is deleted yet, also when it ends before its save.
  resumeChoice = 1;
  tasks.clear();
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_TRUE(tasks.contains(QStringLiteral("AskResumePreviousEditing")));
  EXPECT_TRUE(log().contains(QLatin1String("the stored results are kept until the new results "
                                           "are saved")));
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 3);
  EXPECT_EQ(rowsOf(QStringLiteral("ecg_analysis"), channelName()), 1);

  // The new run's save asks: a refusal keeps the stored rows, an agreement replaces them.
  for (const int answer :
       {static_cast<int>(QMessageBox::Cancel), static_cast<int>(QMessageBox::Ok)}) {
    SCOPED_TRACE(answer);
    answerOverwrite(answer);
    const bool agreed = answer == QMessageBox::Ok;
    EXPECT_EQ(save(2), agreed ? QString() : QStringLiteral("overwrite canceled."));
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), agreed ? 2 : 3);
    EXPECT_EQ(rowsOf(QStringLiteral("ecg_analysis"), channelName()), 1);
  }
}

TEST_P(ResultsStage, TheResumeQuestionSaysWhatIsStored) {
  const QVariant null(QMetaType::fromType<int>());
  const char* const completed = "Completed results for this subject, file and source channel";
  const char* const editing = "Previously unfinished editing data for this subject";
  const char* const unknown = "whether their analysis was completed is not recorded";
  const struct {
    int type;
    const char* column; // of the state row: the stage of the last save, or the completion flag
    QVariant value;
    const char* said;
  } cases[] = {
      // The ECG's state names the stage of its last save: the last stage holds every value.
      {QVorna::ECG, "lastsaveresumepoint_ecg", 3, completed},
      {QVorna::ECG, "lastsaveresumepoint_ecg", 2, editing},
      {QVorna::ECG, "lastsaveresumepoint_ecg", null, unknown},
      {QVorna::EDA, "EDA_COMPLETE", 0, editing},
      {QVorna::EDA, "EDA_COMPLETE", null, unknown},
  };
  QString asked;
  onTask = [&](const QString& task) {
    if (task == QLatin1String("AskResumePreviousEditing"))
      asked = channel.taskText;
  };
  resumeChoice = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.column << " "
                                    << c.value.toString().toStdString());
    useFreshDatabase();
    setType(c.type, c.type == QVorna::EDA ? 16.0 : 400.0);
    seed(c.type);
    const QString state = QVornaDataProcessing::resultStateTable(c.type);
    ASSERT_EQ(run(QStringLiteral("UPDATE ") + table(state) + QStringLiteral(" SET ") +
                      id(QString::fromLatin1(c.column)) + QStringLiteral(" = ?;"),
                  {c.value}),
              QString());
    asked.clear();
    EXPECT_EQ(stage().first, QStringLiteral("previous editing results exist."));
    EXPECT_TRUE(asked.contains(QLatin1String(c.said))) << asked.toStdString();
  }

  // A result file says nothing of its analysis; the question names it.
  thread.closeConnection();
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  setType(QVorna::ECG, 400.0);
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("ecg/ECG")));
  QFile file(folder + QStringLiteral("ecg/ECG/Study00700200.mat"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  asked.clear();
  EXPECT_EQ(stage().first, QStringLiteral("previous editing results exist."));
  EXPECT_TRUE(asked.startsWith(QLatin1String("A result file for this subject, file and source "
                                             "channel exists")))
      << asked.toStdString();
  EXPECT_TRUE(asked.contains(QLatin1String("Study00700200.mat"))) << asked.toStdString();
  EXPECT_FALSE(asked.contains(QLatin1String("unfinished"))) << asked.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, ResultsStage,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

class ResultsRestart : public ResultsStage {};

TEST_P(ResultsRestart, RestartDeletesNothingAndAFailedReplacementKeepsBothTables) {
  setType(QVorna::ECG, 400.0);
  seed(QVorna::ECG);
  // The state table refuses deletions once the beat rows are already gone.
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER keep_state BEFORE DELETE ON ecg_analysis BEGIN "
                               "SELECT RAISE(ABORT, 'rows are kept'); END;")),
            QString());
  resumeChoice = 1;
  EXPECT_EQ(stage(), std::make_pair(QString(), false));
  EXPECT_TRUE(sqlTexts.isEmpty()) << "the restart ran a DELETE";
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 3);

  // The new run's save, agreed: its replacement fails whole.
  thread.closeConnection();
  onTask = [this](const QString& task) {
    if (task == QLatin1String("AskOverWritePreviousData"))
      channel.taskAnswer = QMessageBox::Ok;
  };
  arma::Mat<double> beat(1, 17, arma::fill::value(vornaTest::kNaN));
  beat(0, 0) = 30.0;
  bool stopped = false;
  const QString text = thread.writeEcgRows(beat, &stopped);
  EXPECT_TRUE(text.contains(QLatin1String("rows are kept"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("the statement DELETE"))) << text.toStdString();
  ASSERT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  EXPECT_EQ(rowsOf(QStringLiteral("ecg"), channelName()), 3);
  EXPECT_EQ(rowsOf(QStringLiteral("ecg_analysis"), channelName()), 1);
  EXPECT_EQ(sqlTexts.size(), 1);
}

// A trigger is the plainest way to make one DELETE fail; SQLite's needs no function.
INSTANTIATE_TEST_SUITE_P(Drivers, ResultsRestart, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);
