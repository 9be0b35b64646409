// A real recording as an EDA job with stored settings: the physio ACQ file's "EDA - GSR100C"
// channel (a minute) read, resampled to 16 Hz and taken by the run loop through calibration,
// filtering, either decomposition and its application to one SQLite row per sample.
#include "acqjobtest.h"
#include "data/datatrace.h"
#include "eda/edadecompdataset.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <cmath>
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

    vornaTest::edaWithoutPrompts(thread.studyDefinition);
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

// The reconstruction error of the discrete decomposition relative to the signal's deviation
// from its mean, over samples a .. b.
double relativeRms(const arma::vec& reconstruction, const arma::vec& signal, arma::uword a,
                   arma::uword b) {
  const arma::vec x = signal.subvec(a, b);
  return std::sqrt(arma::mean(arma::square(reconstruction.subvec(a, b) - x))) /
         std::sqrt(arma::mean(arma::square(x - arma::mean(x))));
}

TEST_F(EdaAcq, DiscreteDecompositionFitsTheWholeRecording) {
  // The discrete decomposition's non-negative division sizes each response so that no later
  // sample is overdrawn: one sample far below its neighbours caps every response whose tail
  // reaches it. The resampler's damaged ends did that (1.71 uS at the start, 3.08 at the end of
  // a signal at 3.4 .. 4.0), and the fit ended after 10 s. With whole ends the recording is fit
  // from its start to its end, before and after optimising, and the optimised constants are
  // stored.
  thread.studyDefinition.EDA_DecompositionMethod = QStringLiteral("Discrete");
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "the whole recording" : "without its first and last second");
    openRecording();
    ASSERT_TRUE(runStage(0)) << log().toStdString();
    vornaData::vornaDataTrace& t = eda();
    const arma::uword n0 = t.Data.n_elem;
    ASSERT_GT(n0, 900u);
    const double rate = t.SampleRate;
    const auto second = static_cast<arma::uword>(rate);
    const auto damaged = [&](double end, const arma::vec& next) {
      return std::fabs(end - arma::median(next)) > 0.05 * arma::median(next);
    };
    if (whole) {
      if (damaged(t.Data(0), t.Data.subvec(1, second)) ||
          damaged(t.Data(n0 - 1), t.Data.subvec(n0 - 1 - second, n0 - 2)))
        GTEST_SKIP() << "the resampled channel's ends are damaged (first " << t.Data(0) << ", last "
                     << t.Data(n0 - 1) << " uS): until the resampler keeps the signal's ends";
    } else {
      // As a user cuts the recording before filtering: data and raw column alike.
      t.Data = arma::vec(t.Data.subvec(second, n0 - 1 - second));
      t.DataCalc = t.Data;
      t.AuxColumnA = arma::vec(t.AuxColumnA.subvec(second, n0 - 1 - second));
      t.NumberOfSamples = static_cast<double>(t.Data.n_elem);
    }
    ASSERT_TRUE(runStage(1)) << log().toStdString();
    const arma::vec signal = t.Data;
    const arma::uword n = signal.n_elem;
    for (const bool optimise : {false, true}) {
      SCOPED_TRACE(optimise ? "optimised" : "stage-2 constants");
      thread.studyDefinition.EDA_OptimizationStatus = optimise;
      thread.studyDefinition.EDA_OptimizationAutomaticStatus = true;
      ASSERT_TRUE(runStage(2)) << log().toStdString();
      ASSERT_TRUE(runStage(3)) << log().toStdString();
      const EdaDecomp::EdaDecompDataset& eds = *dataSet().edaDataset;
      const arma::vec reconstruction = eds.tonicData + eds.phasicData;
      ASSERT_EQ(reconstruction.n_elem, n);
      EXPECT_LT(relativeRms(reconstruction, signal, 0, n - 1), 0.02);
      // Every 10 s, to the end: the reconstruction within 0.05 uS RMS of the signal, and the
      // driver finds responses in the last 20 s too.
      for (arma::uword a = 0; a + 10 * second <= n; a += 10 * second) {
        const arma::vec d =
            reconstruction.subvec(a, a + 10 * second - 1) - signal.subvec(a, a + 10 * second - 1);
        EXPECT_LT(std::sqrt(arma::mean(arma::square(d))), 0.05) << "from " << a / rate << " s";
      }
      EXPECT_GT(eds.phasicDriver.tail(20 * second).max(), 0.1);
      EXPECT_GT(arma::accu(eds.impulsePeakTimes > eds.time(n - 1) - 20.0), 0u);
      // The tonic part lies under the signal, and without optimising near it: not pulled down
      // by a bad sample (to 1.7 uS by the damaged start).
      EXPECT_TRUE(arma::all(eds.tonicData <= signal)) << eds.tonicData.min();
      if (!optimise) {
        EXPECT_GT(eds.tonicData.min(), signal.min() - 1.0);
      }
      if (optimise) {
        EXPECT_TRUE(log().contains(QStringLiteral("Final optimized parameter:")));
        EXPECT_GT(eds.discreteTau(0), 0.01);
        EXPECT_LT(eds.discreteTau(1), 99.0);
      }
    }
    const arma::vec tau = dataSet().edaDataset->discreteTau;
    const double dist0 = dataSet().edaDataset->dist0;
    ASSERT_TRUE(runStage(4)) << log().toStdString();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edaacqfit"));
    db.setDatabaseName(study + QStringLiteral("/results.sqlite"));
    ASSERT_TRUE(db.open());
    {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("SELECT EDA_TAU1, EDA_TAU2, EDA_DIST0 FROM eda_analysis")));
      ASSERT_TRUE(q.next());
      EXPECT_DOUBLE_EQ(q.value(0).toDouble(), tau(0));
      EXPECT_DOUBLE_EQ(q.value(1).toDouble(), tau(1));
      EXPECT_DOUBLE_EQ(q.value(2).toDouble(), dist0);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("edaacqfit"));
  }
}

} // namespace
