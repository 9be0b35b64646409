// The ECG engine's entry and stage 0: stored coefficients and designs from the settings, the filter
// dialog's paths, designs applied in order with a stop between them, the wait cursor, the hand-over
// of loaded R waves, and a save of edited data at stage 0.
#include "../study/memorycredentialstore.h"
#include "analysis/ecgbeatparameters.h"
#include "analysis/resultfilepath.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dsp/filtering/sectionfilter.h"
#include "ecgstagetest.h"
#include "progressstop.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <cmath>

namespace {

// Each test starts from the same synthetic ECG with a little noise. The unfiltered samples stay in
// signal, so a test can put them back with setEcg before another run and compare what stage(0)
// leaves in ecg().Data against them.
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
  // Clears the four filter kinds only. The prompt flag is separate, so a test that wants no
  // filtering at all also sets ECG_FilterPromptForSettingsStatus to false.
  void disableAllFilters() {
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = false;
    def.ECG_FilterStopBandStatus = def.ECG_FilterPassBandStatus = false;
  }
  // Plays the filter dialog: when the stage posts ECG_ConfigureFilter, the handler passes the
  // designs to the thread. They are captured by value because the handler runs after this call has
  // returned, when a temporary list passed in is gone.
  void dialogReturns(const QList<QVornaFilterSet>& designs, bool canceled = false) {
    responder.on(QStringLiteral("ECG_ConfigureFilter"),
                 [this, designs, canceled] { thread.setFilterDesigns(designs, canceled); });
  }
  // Two moving averages and a recursive design, each with a gain of 1 at 0 Hz (for C, 0.2 / (1 -
  // 0.8) = 1). They smooth differently, so stopping after two gives other samples than running all
  // three.
  static QList<QVornaFilterSet> threeDesigns() {
    return {QVornaFilterSet({0.5, 0.5}, {1.0}, QStringLiteral("A"), QStringLiteral("a")),
            QVornaFilterSet({0.25, 0.5, 0.25}, {1.0}, QStringLiteral("B"), QStringLiteral("b")),
            QVornaFilterSet({0.2}, {1.0, -0.8}, QStringLiteral("C"), QStringLiteral("c"))};
  }
  // The expected samples after the first count designs, each fed the output of the one before: a
  // count of 2 gives B(A(x)). It uses the designs' own filtered(), so comparisons with it check
  // order and number, not the filter arithmetic. count must not exceed the list's size.
  static arma::vec applied(const QList<QVornaFilterSet>& designs, int count, arma::vec x) {
    for (int i = 0; i < count; ++i)
      x = designs[i].filtered(x);
    return x;
  }

  arma::vec signal;
};

// As shipped, with "Use the settings" chosen in the study dialog: the low-pass and high-pass on
// without coefficients. Each is designed from its settings at the recording's rate (not the
// page's 400 Hz) and the stage filters with both: the 100 Hz hum and the offset are gone.
TEST_F(EcgDriver, ShippedFiltersWithoutCoefficientsAreDesignedAtTheDataRate) {
  const double fs = 250.0;
  const arma::vec t = arma::regspace(0.0, double(signal.n_elem) - 1.0) / fs;
  const arma::vec hum = 0.3 * arma::sin(2.0 * arma::datum::pi * 100.0 * t);
  // Gives each filter something to remove: the offset of 1.0 for the high-pass, the hum for the
  // low-pass. At 250 Hz the hum lies below the Nyquist limit of 125 Hz, so it is not aliased.
  setEcg(signal + 1.0 + hum, fs);
  {
    vornaTest::ScopedMemoryStore secrets;
    vornaTest::BoxAnswers boxes{QMessageBox::Ok};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QVornaData::QVornaDef def;
    def.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
    QVornaDialogs::QVornaConfigureStudyDialog dialog{nullptr};
    dialog.setDefinition(folder.path(), def);
    dialog.ECG_filterUseTheSettingsRadio->setChecked(true);
    ASSERT_TRUE(dialog.applyToDefinition());
    // Copied out inside the block, since the dialog and its temporary folder are gone at the
    // closing brace.
    thread.studyDefinition = dialog.workingDefinition;
  }
  ASSERT_FALSE(thread.studyDefinition.ECG_FilterPromptForSettingsStatus);
  ASSERT_TRUE(thread.studyDefinition.ECG_FilterLowPassStatus &&
              thread.studyDefinition.ECG_FilterHighPassStatus);
  EXPECT_EQ(stage(0).toStdString(), "");
  for (const char* kind : {"lowpass", "highpass"})
    EXPECT_TRUE(log().contains(
        QStringLiteral("ECG %1 filter has no coefficients: designed from its settings at 250 Hz")
            .arg(QLatin1String(kind))))
        << log().toStdString();
  const arma::vec& out = ecg().Data;
  // The projection below multiplies sample by sample with t, so the lengths must agree first.
  ASSERT_EQ(out.n_elem, signal.n_elem);
  // Projects x on a cosine and a sine at 100 Hz and combines both, so a phase shift from filtering
  // does not change the result. For 0.3 * sin over N samples, s is about 0.3 * N / 2 and c about
  // 0, which gives 0.3.
  const auto amplitudeAt100Hz = [&](const arma::vec& x) {
    const double c = arma::dot(x, arma::cos(2.0 * arma::datum::pi * 100.0 * t));
    const double s = arma::dot(x, arma::sin(2.0 * arma::datum::pi * 100.0 * t));
    return 2.0 * std::hypot(c, s) / double(x.n_elem);
  };
  // Checks the measure itself on the unfiltered input, then asks for a hundredfold reduction, from
  // 0.3 to below 0.003.
  EXPECT_NEAR(amplitudeAt100Hz(signal + hum), 0.3, 0.01);
  EXPECT_LT(amplitudeAt100Hz(out), 0.003);
  EXPECT_LT(std::abs(arma::mean(out)), 0.05);
  EXPECT_FALSE(ecg().Editable);
}

TEST_F(EcgDriver, NoEnabledFilterLeavesTheEcgAndBracketsTheCursorOutsideBatchRuns) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = false;
  disableAllFilters();
  for (const bool batch : {true, false}) {
    // Tasks and log are emptied each round, so the second round is not judged by entries of the
    // first.
    queue.batchRunning = batch;
    responder.tasks.clear();
    channel.logLines.clear();
    EXPECT_EQ(stage(0), QString());
    EXPECT_FALSE(log().contains(QStringLiteral("filtering")));
    // Zero tolerance: with no filter enabled, not even rounding may change a sample.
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
  // The cursor tasks are posted only outside batch runs, and the task list checked at the end
  // includes one.
  queue.batchRunning = false;
  responder.tasks.clear();
  vornaTest::StopAtProgress stop(thread, channel, 2);
  EXPECT_EQ(stage(0), QString());
  stop.release();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(stop.seen(), 2);
  // The design under way when the stop arrives is still completed and kept; the third is not
  // applied.
  EXPECT_TRUE(vornaTest::allClose(ecg().Data, applied(threeDesigns(), 2, signal),
                                  vornaTest::absTol(1e-12)));
  // The whole list is compared: the wait cursor is requested before the dialog, and a stopped run
  // posts no EndWaitCursor.
  EXPECT_EQ(responder.tasks, (QStringList{"InitWaitCursor", "ECG_ConfigureFilter"}));
}

TEST_F(EcgDriver, DialogPaths) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = true;
  const QVornaFilterSet valid({0.5, 0.5}, {1.0}, QStringLiteral("ok"), QStringLiteral("x"));
  const QVornaFilterSet invalid({1.0}, {1.0}, QStringLiteral("INVALID"), QStringLiteral("x"));
  // An empty reply also means that the prompt must not appear at all; the expected prompt count
  // below is derived from it.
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
    // The canceled case leaves this flag true, and the valid design after it must start from
    // false.
    thread.ecgFilterCanceled = false;
    responder.tasks.clear();
    dialogReturns(c.designs, c.canceled);
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {c.reply});
    EXPECT_EQ(stage(0), c.result) << c.name;
    EXPECT_EQ(responder.count(QStringLiteral("FilterAutoConfigurePrompt")),
              c.reply.isEmpty() ? 0 : 1)
        << c.name;
    // The two ways to cancel stay apart: a canceled dialog sets the flag and returns an empty
    // result, while answering Cancel to the invalid-design prompt returns a message and leaves the
    // flag false.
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
  // indexOf gives -1 for a missing line, and the next check would then look at the first log line
  // instead.
  ASSERT_GE(handOver, 0);
  EXPECT_EQ(channel.logLines.value(handOver + 1),
            QStringLiteral("R-waves already loaded from database - skipping detection."));
  // The ECG is still the only trace, so skipping detection added no interval trace.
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
  // The expected outcome comes from running the same beat calculation on the data set: its error
  // text must be the stage's result, and the result file must exist exactly when that text is
  // empty.
  QString parametersError;
  QVornaDataProcessing::ecgBeatParameters(dataSet(), &parametersError);
  EXPECT_EQ(result, parametersError);
  const QString mat = QVornaDataProcessing::resultMatPath(thread.studyFolder, QStringLiteral("ecg"),
                                                          QStringLiteral("ECG"), 7, 2);
  EXPECT_EQ(QFileInfo::exists(mat), parametersError.isEmpty());
}

} // namespace
