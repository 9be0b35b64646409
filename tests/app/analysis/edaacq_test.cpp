// A real recording as an EDA job with stored settings: the physio ACQ file's "EDA - GSR100C"
// channel (a minute) read, resampled to 16 Hz and taken by the run loop through calibration,
// filtering, either decomposition and its application to one SQLite row per sample.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "eda/edadecompdataset.h"
#include "formats/biopacheader.h"
#include "taskresponder.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <filesystem>

namespace {

const char* const kChannel = "EDA - GSR100C";

class EdaJob : public QVornaDataProcessing::QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::run;
};

class EdaAcq : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    const auto dir = vornaTest::testDataDir();
    if (!dir)
      GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
    path = vornaTest::scratchFile("edaacq", "ABC00712.acq");
    std::filesystem::copy_file(*dir / "acq/physio-4.1.0.acq", path,
                               std::filesystem::copy_options::overwrite_existing);
    study = QString::fromStdString(path.parent_path().string()) + QStringLiteral("/Study");
    QDir(study).removeRecursively();
    QDir().mkpath(study);
    thread.studyFolder = study;
    thread.analysisType = QVorna::EDA;
    thread.dataFormat = QVorna::ACQ;
    thread.lastStage = 4;
    thread.setFileList({QString::fromStdString(path.string())});
    // A second job over the same recording replaces its rows.
    thread.batchOptions.overwriteResults = 1;

    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("SQL");
    def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
    def.RESULTS_Sql_FileInStudyFolderStatus = true;
    def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
    def.EDA_FilterPromptForSettingsStatus = false;
    def.EDA_DecompositionPromptForSettingsStatus = false;
    def.EDA_DecompositionStatus = true;
    def.EDA_OptimizationPromptForSettingsStatus = false;
    def.EDA_OptimizationStatus = false;
  }
  void TearDown() override {
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
  }

  // The data set as opening the file leaves it: the header and the one chosen channel.
  void openRecording() {
    {
      QMutexLocker lock(&doc.documentMutex);
      for (auto* ds : doc.dataSets)
        delete ds;
      doc.dataSets.clear();
    }
    bool error = true;
    vornaIo::vornaString message;
    auto header = std::make_unique<vornaFileTypes::vornaBiopacHeader>(
        vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(path.string())));
    ASSERT_FALSE(error) << message.narrow;
    const vornaFileTypes::vornaBiopacChannelInfo info =
        vornaFileTypes::GetBiopacChannelInfo(*header, vornaIo::vornaString(kChannel));
    auto* ds = new vornaData::vornaDataSet;
    ds->signalList.SignalNames = {info.ChannelName};
    ds->signalList.SamplingRates = {static_cast<double>(info.SamplingRate)};
    ds->signalList.SampleCounts = {static_cast<double>(info.SampleCount)};
    ds->biopacHeader = header.release();
    doc.dataSets.append(ds);
    thread.selection.dataSetIndex = 0;
    thread.selection.startSeconds = 0.0;
    thread.selection.endSeconds = info.SampleCount / static_cast<double>(info.SamplingRate);
    thread.selection.channels = {ImportSignalsChannel{0, false, false, -1}};
    thread.selection.roles = {0};
  }
  // One stage of the job through the run loop; false when it did not end as done.
  bool runStage(int index) {
    thread.stage = index;
    queue.currentStage = index;
    channel.logLines.clear();
    thread.run();
    return !log().contains(QStringLiteral("unable to continue")) &&
           !log().contains(QStringLiteral("canceled"));
  }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  vornaData::vornaDataTrace& eda() { return *dataSet().dataTraces.front(); }
  // The stored rows of the channel and its first time constant.
  std::pair<int, QVariant> stored() {
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edaacq"));
    db.setDatabaseName(study + QStringLiteral("/results.sqlite"));
    std::pair<int, QVariant> out{-1, {}};
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM eda WHERE sourcechannel_eda = 'EDA - "
                                "GSR100C' AND subject_eda = 7 AND session_eda = 12")) &&
          q.next())
        out.first = q.value(0).toInt();
      if (q.exec(QStringLiteral("SELECT EDA_TAU1 FROM eda_analysis")) && q.next())
        out.second = q.value(0);
      q.finish();
      db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("edaacq"));
    return out;
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  EdaJob thread;
  vornaTest::TaskResponder responder{thread, channel};
  std::filesystem::path path;
  QString study;
};

TEST_F(EdaAcq, BothDecompositionsRunToRowsInSqlite) {
  for (const char* method : {"Continuous", "Discrete"}) {
    SCOPED_TRACE(method);
    thread.studyDefinition.EDA_DecompositionMethod = QString::fromLatin1(method);
    openRecording();
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("resampling EDA channel from")));
    EXPECT_DOUBLE_EQ(eda().SampleRate, 16.0);
    EXPECT_TRUE(eda().Editable);
    const arma::uword n = eda().Data.n_elem;
    ASSERT_GT(n, 900u); // about a minute
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    ASSERT_TRUE(runStage(2)) << log().toStdString();
    ASSERT_EQ(dataSet().dataTraces.size(), 4u);
    ASSERT_NE(dataSet().edaDataset, nullptr);
    EXPECT_EQ(dataSet().dataTraces[2]->Data.n_elem, n);
    ASSERT_TRUE(runStage(3)) << log().toStdString();
    const EdaDecomp::EdaDecompDataset& eds = *dataSet().edaDataset;
    EXPECT_EQ(eds.phasicDriver.n_elem, n);
    EXPECT_EQ(eds.tonicData.n_elem, n);
    EXPECT_TRUE(eds.phasicDriver.is_finite());
    // The skin conductance lies above its tonic part.
    EXPECT_GT(arma::mean(eda().Data - eds.tonicData), 0.0);
    ASSERT_TRUE(runStage(4)) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Data was successfully saved in database!")));
    const auto [rows, tau1] = stored();
    EXPECT_EQ(rows, static_cast<int>(n));
    EXPECT_FALSE(tau1.isNull());
    EXPECT_GT(tau1.toDouble(), 0.0);
  }
}

} // namespace
