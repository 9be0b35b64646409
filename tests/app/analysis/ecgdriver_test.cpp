// The ECG engine's entry and stage 0: stored coefficients, the filter dialog's paths, designs
// applied in order with a stop between them, the wait cursor, the hand-over of loaded R waves,
// and a save of edited data at stage 0.
#include "analysis/ecgbeatparameters.h"
#include "analysis/resultfilepath.h"
#include "dsp/filtering/sectionfilter.h"
#include "ecgstagetest.h"
#include "progressstop.h"
#include "vornatest.h"

#include <QtCore/QFileInfo>

namespace {

class EcgDriver : public vornaTest::EcgStageTest {
protected:
  void SetUp() override {
    EcgStageTest::SetUp();
    vornaTest::SyntheticEcgOptions o;
    o.noiseMv = 0.01;
    o.ibisMs = vornaTest::randomIbisFilling(30.0, o, 300.0, 1300.0, 1000.0, 7);
    signal = vornaTest::makeSyntheticEcg(o).samples;
    setEcg(signal);
  }
  void disableAllFilters() {
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = false;
    def.ECG_FilterStopBandStatus = def.ECG_FilterPassBandStatus = false;
  }
  void dialogReturns(const QList<QVornaFilterSet>& designs, bool canceled = false) {
    responder.on(QStringLiteral("ECG_ConfigureFilter"),
                 [this, designs, canceled] { thread.setFilterDesigns(designs, canceled); });
  }
  static QList<QVornaFilterSet> threeDesigns() {
    return {QVornaFilterSet({0.5, 0.5}, {1.0}, QStringLiteral("A"), QStringLiteral("a")),
            QVornaFilterSet({0.25, 0.5, 0.25}, {1.0}, QStringLiteral("B"), QStringLiteral("b")),
            QVornaFilterSet({0.2}, {1.0, -0.8}, QStringLiteral("C"), QStringLiteral("c"))};
  }
  static arma::vec applied(const QList<QVornaFilterSet>& designs, int count, arma::vec x) {
    for (int i = 0; i < count; ++i)
      x = designs[i].filtered(x);
    return x;
  }

  arma::vec signal;
};

TEST_F(EcgDriver, StoredCoefficientsAtTheirDefaultsAreRefused) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  EXPECT_EQ(stage(0), QStringLiteral("Lowpass filter not fully configured: filter coefficients "
                                     "are empty! Check filter options and reconfigure filter."));
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, signal, vornaTest::absTol(0.0)));
  EXPECT_FALSE(ecg().Editable);
}

TEST_F(EcgDriver, NoEnabledFilterLeavesTheEcgAndBracketsTheCursorOutsideBatchRuns) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  disableAllFilters();
  for (const bool batch : {true, false}) {
    queue.batchRunning = batch;
    responder.tasks.clear();
    channel.logLines.clear();
    EXPECT_EQ(stage(0), QString());
    EXPECT_FALSE(log().contains(QStringLiteral("filtering")));
    EXPECT_TRUE(vornaTest::allClose(ecg().Data, signal, vornaTest::absTol(0.0)));
    const QStringList cursor{"InitWaitCursor", "EndWaitCursor"};
    EXPECT_EQ(responder.tasks, batch ? QStringList() : cursor);
  }
}

TEST_F(EcgDriver, DesignsApplyInOrderAndAStopKeepsTheFirstTwo) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = true;
  dialogReturns(threeDesigns());
  ASSERT_EQ(stage(0), QString());
  EXPECT_TRUE(channel.logLines.contains(QStringLiteral("filtering ( A, B, C ) ...")));
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, applied(threeDesigns(), 3, signal),
                                  vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(ecg().DataCalc, ecg().Data, vornaTest::absTol(0.0)));
  EXPECT_FALSE(stopped);

  // The stop arrives while the second design is applied.
  setEcg(signal);
  queue.batchRunning = false;
  responder.tasks.clear();
  vornaTest::StopAtProgress stop(thread, channel, 2);
  EXPECT_EQ(stage(0), QString());
  stop.release();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(stop.seen(), 2);
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, applied(threeDesigns(), 2, signal),
                                  vornaTest::absTol(1e-12)));
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "ECG_ConfigureFilter"}));
}

TEST_F(EcgDriver, DialogPaths) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = true;
  const QVornaFilterSet valid({0.5, 0.5}, {1.0}, QStringLiteral("ok"), QStringLiteral("x"));
  const QVornaFilterSet invalid({1.0}, {1.0}, QStringLiteral("INVALID"), QStringLiteral("x"));
  const struct {
    const char* name;
    QList<QVornaFilterSet> designs;
    bool canceled;
    QString reply, result;
    bool filtered;
  } cases[] = {
      // The last design is tested too, also when it is the only one.
      {"single invalid design", {invalid}, false, "Cancel", "Analysis cancelled by user.", false},
      {"last design invalid",
       {valid, invalid},
       false,
       "Cancel",
       "Analysis cancelled by user.",
       false},
      {"canceled dialog", {}, true, "", "", false},
      {"single valid design", {valid}, false, "", "", true},
  };
  for (const auto& c : cases) {
    setEcg(signal);
    thread.ecgFilterCanceled = false;
    responder.tasks.clear();
    dialogReturns(c.designs, c.canceled);
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {c.reply});
    EXPECT_EQ(stage(0), c.result) << c.name;
    EXPECT_EQ(responder.count(QStringLiteral("FilterAutoConfigurePrompt")),
              c.reply.isEmpty() ? 0 : 1)
        << c.name;
    EXPECT_EQ(thread.ecgFilterCanceled, c.canceled) << c.name;
    EXPECT_EQ(arma::approx_equal(ecg().Data, signal, "absdiff", 0.0), !c.filtered) << c.name;
  }
}

TEST_F(EcgDriver, LoadedRWavesGoOnToTheRWaveStep) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  disableAllFilters();
  ecg().EventLists.resize(1);
  ecg().EventLists.front().Events.resize(3);
  ASSERT_EQ(stage(0), QString());
  const qsizetype handOver = channel.logLines.indexOf(
      QStringLiteral("R-waves loaded from database - continuing to R-wave editing step ..."));
  ASSERT_GE(handOver, 0);
  EXPECT_EQ(channel.logLines.value(handOver + 1),
            QStringLiteral("R-waves already loaded from database - skipping detection."));
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
}

TEST_F(EcgDriver, SaveOfEditedDataAtStageZeroRunsTheSave) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  thread.studyDefinition.RESULTS_StorageType = QStringLiteral("MATLAB");
  thread.studyFolder = QString::fromStdString(
      vornaTest::scratchFile("ecgdriver-save", "x").parent_path().string() + "/Study");
  thread.saveEdited = true;
  const QString result = stage(0);
  EXPECT_FALSE(log().contains(QStringLiteral("filter configuration")));
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, signal, vornaTest::absTol(0.0)));
  QString parametersError;
  QVornaDataProcessing::ecgBeatParameters(dataSet(), &parametersError);
  EXPECT_EQ(result, parametersError);
  const QString mat = QVornaDataProcessing::resultMatPath(thread.studyFolder, QStringLiteral("ecg"),
                                                          QStringLiteral("ECG"), 7, 2);
  EXPECT_EQ(QFileInfo::exists(mat), parametersError.isEmpty());
}

} // namespace
