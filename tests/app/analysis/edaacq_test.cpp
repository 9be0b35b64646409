// A real recording as an EDA job with stored settings: the physio ACQ file's "EDA - GSR100C"
// channel (a minute) read, resampled to 16 Hz and taken by the run loop through calibration,
// filtering, either decomposition and its application to one SQLite row per sample.
#include "acqjobtest.h"
#include "data/datatrace.h"
#include "eda/edadecompdataset.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <utility>

namespace {

const char* const kChannel = "EDA - GSR100C";

class EdaAcq : public vornaTest::AcqJobTest {
protected:
  EdaAcq() : AcqJobTest(QVorna::EDA, 4, "edaacq", kChannel) {}
  void SetUp() override {
    AcqJobTest::SetUp();
    if (IsSkipped())
      return;
    // A second job over the same recording replaces its rows.
    thread.batchOptions.overwriteResults = 1;

    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_FilterPromptForSettingsStatus = false;
    def.EDA_DecompositionPromptForSettingsStatus = false;
    def.EDA_DecompositionStatus = true;
    def.EDA_OptimizationPromptForSettingsStatus = false;
    def.EDA_OptimizationStatus = false;
  }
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
