// The EDA result rows on SQLite, PostgreSQL and MariaDB: one row per sample with its time, the
// NULLs of a recording without decomposition, the decomposition's columns and parameters, the
// overwrite of stored rows (by a longer run, and by a shorter one, which leaves none of the old
// rows), the overwrite refusals, the save of edited data, a recording too short to decompose, a
// statement and a commit that fail.
#include "eda/edadecompdataset.h"
#include "resultsdbfixture.h"
#include "study/qvornadef.h"
#include "vornatest.h"

#include <QtWidgets/QMessageBox>

using vornaTest::Backend;

namespace {

class EdaSave : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    thread.analysisType = QVorna::EDA;
    // Ten minutes at 16 Hz, with raw and edited columns as stages 0 and 1 leave them.
    setRecording(600.0);
    prepareSave(QVorna::EDA);
    thread.edaDecomposition.method = QStringLiteral("Continuous");
  }
  void setRecording(double seconds) {
    addRecording(QStringLiteral("EDA"), 16.0, seconds);
    trace().AuxColumnA = 1000.0 * trace().Data;
    trace().AuxColumnB = trace().Data;
  }
  QString save(int stage = 4) {
    bool stopped = false;
    const QString result = thread.runEdaAnalysis(&stopped, stage, 0);
    EXPECT_FALSE(QSqlDatabase::contains(thread.databaseConnectionName()));
    EXPECT_FALSE(stopped);
    return result;
  }
  void reopen() { ASSERT_TRUE(thread.initResultsDatabase(QVorna::EDA)); }
  // Columns of the channel's rows of `t`, in time order.
  std::vector<QVariantList> rows(const QString& t, const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
      quoted << item(c);
    const QString channelColumn = QStringLiteral("sourcechannel_") + t;
    QString sql = QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + table(t) + QStringLiteral(" WHERE ") +
                  id(channelColumn) + QStringLiteral(" = ?");
    if (t == QLatin1String("eda"))
      sql += QStringLiteral(" ORDER BY ") + id(QStringLiteral("time_abs")) + QStringLiteral(", ") +
             id(QStringLiteral("millisecond"));
    QSqlQuery q(db());
    q.prepare(sql);
    q.addBindValue(QStringLiteral("EDA"));
    std::vector<QVariantList> out;
    if (!q.exec()) {
      ADD_FAILURE() << q.lastError().text().toStdString();
      return out;
    }
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < columns.size(); ++i)
        row << q.value(i);
      out.push_back(row);
    }
    return out;
  }
  static QStringList sampleColumns() {
    return {"EDA_SCL_R", "EDA_SCL_E", "EDA_SCL_EF", "EDA_TON", "EDA_PHAS"};
  }
  static QStringList parameterColumns() {
    return {"EDA_TAU1", "EDA_TAU2", "EDA_DIST0", "EDA_FITTYPE"};
  }
};

TEST_P(EdaSave, TenMinutesAtSixteenHertzWithoutDecomposition) {
  ASSERT_EQ(save(), QString());
  EXPECT_TRUE(tasks.contains(QStringLiteral("SimpleMessage")));
  EXPECT_FALSE(tasks.contains(QStringLiteral("AskOverWritePreviousData")));
  reopen();
  const auto samples =
      rows(QStringLiteral("eda"), QStringList{"time_abs", "millisecond"} + sampleColumns());
  ASSERT_EQ(samples.size(), 9600u);
  // Row 17 lies at 1.0625 s.
  using QVornaDataProcessing::storedTime;
  EXPECT_EQ(recordingStart().secsTo(storedTime(samples[17][0])), 1);
  EXPECT_EQ(samples[17][1].toInt(), 62);
  EXPECT_EQ(recordingStart().secsTo(storedTime(samples[9599][0])), 599);
  // The time stamps are stored as the driver stores a bound date-time.
  ASSERT_EQ(insertRow(QStringLiteral("eda"), 1.0625, QStringLiteral("EDA-reference"), {}),
            QString());
  EXPECT_EQ(column(QStringLiteral("SELECT ") + item(QStringLiteral("time_abs")) +
                       QStringLiteral(" FROM ") + table(QStringLiteral("eda")) +
                       QStringLiteral(" WHERE ") + id(QStringLiteral("sourcechannel_eda")) +
                       QStringLiteral(" = ?"),
                   {QStringLiteral("EDA-reference")})
                .value(0)
                .toString(),
            samples[17][0].toString());
  EXPECT_EQ(samples[9599][1].toInt(), 937);
  for (const size_t i : {size_t{0}, size_t{17}, size_t{9599}}) {
    EXPECT_DOUBLE_EQ(samples[i][2].toDouble(), 1000.0 * static_cast<double>(i + 1)) << i;
    EXPECT_DOUBLE_EQ(samples[i][3].toDouble(), static_cast<double>(i + 1)) << i;
  }
  for (const auto& row : samples)
    for (const int c : {4, 5, 6})
      ASSERT_TRUE(row[c].isNull()) << c;
  const auto parameters = rows(QStringLiteral("eda_analysis"), parameterColumns());
  ASSERT_EQ(parameters.size(), 1u);
  for (const int c : {0, 1, 2})
    EXPECT_TRUE(parameters[0][c].isNull()) << c;
  EXPECT_EQ(parameters[0][3].toString(), QStringLiteral("Continuous"));
}

// A new study's value export of EDA asks for what the EDA run stores: every column ticked by
// default holds a value in every row a run without decomposition saved.
TEST_P(EdaSave, ANewStudysExportAsksForColumnsTheRunFills) {
  ASSERT_EQ(save(), QString());
  reopen();
  using Def = QVornaData::QVornaDef;
  const struct {
    bool Def::*ticked;
    const char* column;
  } exported[] = {{&Def::CALCULATE_DataInValuesEdaSCL_R_Status, "EDA_SCL_R"},
                  {&Def::CALCULATE_DataInValuesEdaSCL_E_Status, "EDA_SCL_E"},
                  {&Def::CALCULATE_DataInValuesEdaSCL_EF_Status, "EDA_SCL_EF"},
                  {&Def::CALCULATE_DataInValuesEdaTON_Status, "EDA_TON"},
                  {&Def::CALCULATE_DataInValuesEdaPHAS_Status, "EDA_PHAS"}};
  const Def study;
  QStringList asked;
  for (const auto& e : exported)
    if (study.*e.ticked)
      asked << QLatin1String(e.column);
  ASSERT_FALSE(asked.isEmpty());
  const auto samples = rows(QStringLiteral("eda"), asked);
  ASSERT_EQ(samples.size(), 9600u);
  for (const auto& row : samples)
    for (int c = 0; c < asked.size(); ++c)
      ASSERT_FALSE(row[c].isNull()) << asked[c].toStdString();
}

TEST_P(EdaSave, DecompositionColumnsAndParameters) {
  setRecording(10.0);
  auto* eds = new EdaDecomp::EdaDecompDataset;
  eds->tonicData = arma::linspace(0.5, 80.0, 160);
  eds->phasicDriver = arma::vec(160, arma::fill::value(0.25));
  eds->phasicDriver(3) = vornaTest::kNaN;
  eds->continuousTau = {0.75, 3.5};
  eds->discreteTau = {0.4, 25.0};
  eds->dist0 = 0.125;
  doc.dataSets.front()->edaDataset = eds;
  thread.edaDecomposition.method = QStringLiteral("Discrete");
  ASSERT_EQ(save(), QString());
  reopen();
  const auto samples = rows(QStringLiteral("eda"), {"EDA_TON", "EDA_PHAS"});
  ASSERT_EQ(samples.size(), 160u);
  EXPECT_DOUBLE_EQ(samples[159][0].toDouble(), 80.0);
  EXPECT_DOUBLE_EQ(samples[0][1].toDouble(), 0.25);
  EXPECT_TRUE(samples[3][1].isNull());
  const auto parameters = rows(QStringLiteral("eda_analysis"), parameterColumns());
  ASSERT_EQ(parameters.size(), 1u);
  EXPECT_DOUBLE_EQ(parameters[0][0].toDouble(), 0.4);
  EXPECT_DOUBLE_EQ(parameters[0][1].toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(parameters[0][2].toDouble(), 0.125);
  EXPECT_EQ(parameters[0][3].toString(), QStringLiteral("Discrete"));
}

TEST_P(EdaSave, UpdatesStoredRowsAndAddsThoseTheyLack) {
  setRecording(60.0);
  ASSERT_EQ(save(), QString());
  // The user edited the signal, and it is now a second longer.
  setRecording(61.0);
  trace().AuxColumnB = 2.0 * trace().Data;
  tasks.clear();
  ASSERT_EQ(save(), QString());
  EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
  reopen();
  const auto samples = rows(QStringLiteral("eda"), {"EDA_SCL_E"});
  ASSERT_EQ(samples.size(), 976u);
  EXPECT_DOUBLE_EQ(samples[10][0].toDouble(), 22.0);
  EXPECT_DOUBLE_EQ(samples[975][0].toDouble(), 2.0 * 976.0);
  EXPECT_EQ(rows(QStringLiteral("eda_analysis"), parameterColumns()).size(), 1u);
}

TEST_P(EdaSave, RefusedOverwritesWriteNothing) {
  setRecording(5.0);
  ASSERT_EQ(save(), QString());
  trace().AuxColumnB = 3.0 * trace().Data;
  const struct {
    const char* name;
    bool batch;
    int answer, batchOverwrite;
    bool refused;
  } cases[] = {{"answered Cancel", false, QMessageBox::Cancel, 0, true},
               {"batch without overwriting", true, QMessageBox::Ok, 0, true},
               {"batch with overwriting", true, QMessageBox::Cancel, 1, false}};
  for (const auto& c : cases) {
    queue.batchRunning = c.batch;
    overwriteAnswer = c.answer;
    thread.batchOptions.overwriteResults = static_cast<uint8_t>(c.batchOverwrite);
    tasks.clear();
    channel.logLines.clear();
    doc.resultsSaved = c.refused;
    EXPECT_EQ(save(), c.refused ? QStringLiteral("overwrite canceled.") : QString()) << c.name;
    EXPECT_EQ(doc.resultsSaved, !c.refused) << c.name;
    // A refusal leaves the wait cursor to the run loop; batch runs post no cursor tasks.
    EXPECT_EQ(tasks.count(QStringLiteral("EndWaitCursor")), c.batch || c.refused ? 0 : 1) << c.name;
    EXPECT_EQ(log().contains(QStringLiteral("Data was successfully saved in database!")),
              c.batch && !c.refused)
        << c.name;
    reopen();
    EXPECT_DOUBLE_EQ(rows(QStringLiteral("eda"), {"EDA_SCL_E"})[1][0].toDouble(),
                     c.refused ? 2.0 : 6.0)
        << c.name;
    thread.closeConnection();
  }
}

TEST_P(EdaSave, NoConnectionLeavesTheResultsUnsaved) {
  thread.studyDefinition.RESULTS_Sql_Driver = QStringLiteral("QNOSUCH");
  EXPECT_EQ(save(), QStringLiteral("error while connecting to database."));
  EXPECT_FALSE(doc.resultsSaved);
}

TEST_P(EdaSave, DecompositionOffAtStageTwoAndSavedEditsStoreRows) {
  setRecording(2.0);
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = false;
  def.EDA_DecompositionMethod = QStringLiteral("Discrete");
  ASSERT_EQ(save(2), QString());
  EXPECT_TRUE(log().contains(QStringLiteral("decomposition and optimization omitted ...  ")));
  reopen();
  EXPECT_EQ(rows(QStringLiteral("eda"), {"EDA_TON"}).size(), 32u);
  EXPECT_EQ(rows(QStringLiteral("eda_analysis"), {"EDA_FITTYPE"})[0][0].toString(),
            QStringLiteral("Discrete"));
  thread.closeConnection();

  // A save of edited data for another channel without rows and before any decomposition: the
  // data become the edited column, and the method is NULL.
  addRecording(QStringLiteral("EDA2"), 16.0, 1.0);
  thread.edaDecomposition = {};
  thread.saveEdited = true;
  ASSERT_EQ(save(1), QString());
  reopen();
  const QVariantList edited = column(
      QStringLiteral("SELECT ") + id(QStringLiteral("EDA_SCL_E")) + QStringLiteral(" FROM ") +
          table(QStringLiteral("eda")) + QStringLiteral(" WHERE ") +
          id(QStringLiteral("sourcechannel_eda")) + QStringLiteral(" = ? ORDER BY ") +
          id(QStringLiteral("time_abs")) + QStringLiteral(", ") + id(QStringLiteral("millisecond")),
      {QStringLiteral("EDA2")});
  ASSERT_EQ(edited.size(), 16);
  EXPECT_DOUBLE_EQ(edited[15].toDouble(), 16.0);
  EXPECT_TRUE(column(QStringLiteral("SELECT ") + id(QStringLiteral("EDA_FITTYPE")) +
                         QStringLiteral(" FROM ") + table(QStringLiteral("eda_analysis")) +
                         QStringLiteral(" WHERE ") +
                         id(QStringLiteral("sourcechannel_eda_analysis")) + QStringLiteral(" = ?"),
                     {QStringLiteral("EDA2")})
                  .value(0)
                  .isNull());
}

TEST_P(EdaSave, AShortFlatRecordingEndsTheDecompositionWithItsReasonAndStoresNoRows) {
  // 7.9 s of a constant negative test signal, raw and edited as stages 0 and 1 leave it.
  setRecording(7.9);
  trace().Data.fill(-1.5);
  trace().AuxColumnA = 1000.0 * trace().Data;
  trace().AuxColumnB = trace().Data;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.EDA_DecompositionPromptForSettingsStatus = false;
  def.EDA_DecompositionStatus = true;
  def.EDA_DecompositionMethod = QStringLiteral("Continuous");
  EXPECT_EQ(save(2),
            QStringLiteral("The EDA signal is too short for the continuous decomposition: it lasts "
                           "7.9 s, the decomposition needs at least 11.7 s."));
  EXPECT_FALSE(log().contains(QStringLiteral("exception")));
  EXPECT_EQ(doc.dataSets.front()->dataTraces.size(), 1u);
  EXPECT_EQ(doc.dataSets.front()->edaDataset, nullptr);
  reopen();
  EXPECT_TRUE(rows(QStringLiteral("eda"), {"EDA_SCL_E"}).empty());
  EXPECT_TRUE(rows(QStringLiteral("eda_analysis"), {"EDA_FITTYPE"}).empty());
}

TEST_P(EdaSave, TheParameterRowTellsCompletedResultsFromSavedEditing) {
  setRecording(2.0);
  const struct {
    bool saveEdited;
    int stage;
    int complete;
  } cases[] = {{true, 1, 0}, {false, 4, 1}, {true, 3, 0}, {false, 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "save of edited data " << c.saveEdited << " stage " << c.stage);
    thread.saveEdited = c.saveEdited;
    ASSERT_EQ(save(c.stage), QString());
    reopen();
    const auto state = rows(QStringLiteral("eda_analysis"), {"EDA_COMPLETE"});
    ASSERT_EQ(state.size(), 1u);
    EXPECT_FALSE(state[0][0].isNull());
    EXPECT_EQ(state[0][0].toInt(), c.complete);
    thread.closeConnection();
  }
}

TEST_P(EdaSave, AnOverwriteByAShorterRunLeavesOnlyItsRows) {
  // A minute stored; then 40 s of it analysed again and agreed to overwrite: the first 40 s, or
  // the section from 20 s on. Its 640 rows are all the channel keeps, with its parameter row.
  for (const double from : {0.0, 20.0}) {
    SCOPED_TRACE(from);
    useFreshDatabase();
    prepareSave(QVorna::EDA);
    thread.selection.startSeconds = 0.0;
    setRecording(60.0);
    thread.edaDecomposition.method = QStringLiteral("Continuous");
    ASSERT_EQ(save(), QString());
    reopen();
    ASSERT_EQ(insertRow(QStringLiteral("eda"), 1.0, QStringLiteral("EDA-other"), {}), QString());
    thread.closeConnection();

    thread.selection.startSeconds = from;
    setRecording(40.0);
    trace().AuxColumnB = 3.0 * trace().Data;
    thread.edaDecomposition.method = QStringLiteral("Discrete");
    tasks.clear();
    ASSERT_EQ(save(), QString());
    EXPECT_EQ(tasks.count(QStringLiteral("AskOverWritePreviousData")), 1);
    reopen();
    const auto samples = rows(QStringLiteral("eda"), {"EDA_SCL_E"});
    ASSERT_EQ(samples.size(), 640u);
    for (std::size_t i = 0; i < samples.size(); ++i)
      ASSERT_DOUBLE_EQ(samples[i][0].toDouble(), 3.0 * static_cast<double>(i + 1)) << i;
    const auto parameters = rows(QStringLiteral("eda_analysis"), parameterColumns());
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0][3].toString(), QStringLiteral("Discrete"));
    // Another channel keeps its row.
    EXPECT_EQ(count(QStringLiteral("eda")), 641);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, EdaSave,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

class EdaSaveFailure : public EdaSave {};

TEST_P(EdaSaveFailure, AFailingRowOrCommitKeepsTheStoredRowsAndFailsTheStage) {
  setRecording(5.0);
  ASSERT_EQ(save(), QString());
  trace().AuxColumnB = 5.0 * trace().Data;

  // One new row refused midway through the replacement: the old rows, deleted in the same
  // transaction, are all back.
  reopen();
  ASSERT_EQ(run(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON eda WHEN "
                               "NEW.EDA_SCL_E = 250 BEGIN SELECT RAISE(ABORT, 'row refused'); "
                               "END;")),
            QString());
  thread.closeConnection();
  doc.resultsSaved = false;
  QString result = save();
  EXPECT_TRUE(result.contains(QStringLiteral("row refused"))) << result.toStdString();
  // The reply names the statement that failed.
  EXPECT_TRUE(result.startsWith(QStringLiteral("the results were not saved: the statement INSERT")))
      << result.toStdString();
  EXPECT_EQ(sqlTexts.size(), 1);
  // A save whose transaction did not commit leaves the results unsaved.
  EXPECT_FALSE(doc.resultsSaved);
  reopen();
  ASSERT_EQ(run(QStringLiteral("DROP TRIGGER refuse_row;")), QString());
  const auto kept = rows(QStringLiteral("eda"), {"EDA_SCL_E"});
  ASSERT_EQ(kept.size(), 80u);
  EXPECT_DOUBLE_EQ(kept[1][0].toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(kept[79][0].toDouble(), 80.0);
  EXPECT_EQ(rows(QStringLiteral("eda_analysis"), parameterColumns()).size(), 1u);
  thread.closeConnection();

  // A reader that holds the file when the save commits: the commit fails, and so does the stage.
  const QString readerName = QStringLiteral("eda-test-reader");
  {
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readerName);
    reader.setDatabaseName(folder + QStringLiteral("results.sqlite"));
    ASSERT_TRUE(reader.open());
    QSqlQuery hold(reader);
    onTask = [&](const QString& task) {
      if (task != QLatin1String("AskOverWritePreviousData"))
        return;
      channel.taskAnswer = QMessageBox::Ok;
      QSqlQuery wait(QSqlDatabase::database(thread.databaseConnectionName(), false));
      ASSERT_TRUE(wait.exec(QStringLiteral("PRAGMA busy_timeout = 20;")));
      ASSERT_TRUE(reader.transaction());
      ASSERT_TRUE(hold.exec(QStringLiteral("SELECT * FROM eda;")));
      ASSERT_TRUE(hold.next());
    };
    tasks.clear();
    doc.resultsSaved = true;
    result = save();
    hold.finish();
    reader.rollback();
    reader.close();
    onTask = nullptr;
  }
  QSqlDatabase::removeDatabase(readerName);
  EXPECT_FALSE(result.isEmpty());
  EXPECT_FALSE(doc.resultsSaved);
  EXPECT_FALSE(tasks.contains(QStringLiteral("SimpleMessage")));
  reopen();
  EXPECT_DOUBLE_EQ(rows(QStringLiteral("eda"), {"EDA_SCL_E"})[1][0].toDouble(), 2.0);
}

// A trigger and a second reader of the file are SQLite's plainest ways to make a save fail.
INSTANTIATE_TEST_SUITE_P(Drivers, EdaSaveFailure, testing::Values(Backend::Sqlite),
                         vornaTest::backendName);

} // namespace
