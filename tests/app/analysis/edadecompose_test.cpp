// Stages 2 and 3 of the EDA engine: both decompositions recover known Bateman responses through
// the stages, the result traces and their sample counts, a method the engine does not know,
// another pass, a stopped or empty optimisation keeping the time constants, and signals the
// decompositions cannot analyse.
#include "../../library/eda/synthetic_eda.h"
#include "eda/edadecompdataset.h"
#include "edastagetest.h"
#include "vornatest.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Drives stages 2 and 3 on synthetic recordings whose responses are known, then checks the data
// set, traces, log and counters they leave. A test loads a signal as trace 0 and runs stage 2,
// which adds the decomposition data set and three result traces. Stage 3 then optimises or applies
// the time constants on that data set, so it has to come second. Both settings dialogs start
// switched off; a test that needs one switches it on and registers an answer with the responder.
// Rounds of a looping test share one thread, queue and log.
class EdaDecompose : public vornaTest::EdaStageTest {
protected:
  // With both prompts off the stages take their settings from the study definition. Optimisation
  // is off as well, so a plain stage 3 applies the time constants of stage 2 unchanged unless a
  // test asks for more.
  void SetUp() override {
    EdaStageTest::SetUp();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.EDA_DecompositionPromptForSettingsStatus = false;
    def.EDA_DecompositionStatus = true;
    def.EDA_OptimizationPromptForSettingsStatus = false;
    def.EDA_OptimizationStatus = false;
  }
  // Valid only after a stage 2 that got as far as making the data set. A refused signal, an
  // unknown method or a canceled dialog leaves the pointer null, so the tests for those cases look
  // at the pointer itself.
  EdaDecomp::EdaDecompDataset& decomposition() { return *dataSet().edaDataset; }
  // The optimisation dialog stand-in answers with `reply`.
  void optimizationDialogAnswers(const OptimizationReply& reply) {
    // The prompt stays on after this call, so a test that loops over several recordings has to
    // switch it off again itself.
    thread.studyDefinition.EDA_OptimizationPromptForSettingsStatus = true;
    // The handler holds its own copy of the reply. Changing the caller's object afterwards has no
    // effect until this helper is called again with it.
    responder.on(QStringLiteral("EDA_ConfigureOptimization"),
                 [this, reply] { thread.edaOptimization = reply; });
  }
  // Responses of time constants 1 s and 3.75 s (continuous start values) or 0.5 s and 30 s
  // (discrete start values), every 25 s on average, at 10 Hz.
  static edaTest::Recording recording(double seconds, bool discrete, double rate = 10.0) {
    // The time constants equal the ones stage 2 logs as its own, [1 3.75] and [0.5 30], so the
    // known responses can be recovered without optimising.
    return discrete ? edaTest::makeRecording(seconds, rate, 25.0, 0.5, 30.0, 0.0, 0.002, 7)
                    : edaTest::makeRecording(seconds, rate, 25.0, 1.0, 3.75, 0.002, 0.002, 7);
  }
};

TEST_F(EdaDecompose, BothDecompositionsRecoverKnownResponsesThroughTheStages) {
  for (const bool discrete : {false, true}) {
    SCOPED_TRACE(discrete ? "discrete" : "continuous");
    // The method is matched by its exact spelling: a lower-case "continuous" makes stage 2 do
    // nothing, as the last test here shows.
    thread.studyDefinition.EDA_DecompositionMethod =
        discrete ? QStringLiteral("Discrete") : QStringLiteral("Continuous");
    const edaTest::Recording rec = recording(300.0, discrete);
    setEda(rec.data, 10.0);
    // The line about full resolution is the same for both methods, so one left from the continuous
    // round would satisfy the check in the discrete round.
    channel.logLines.clear();
    ASSERT_EQ(stage(2), QString());
    EXPECT_TRUE(log().contains(discrete ? QStringLiteral("starting discrete decomposition "
                                                         "(nonnegative deconvolution) analysis")
                                        : QStringLiteral("starting continuous decomposition "
                                                         "(simple deconvolution) analysis ...")));
    EXPECT_TRUE(log().contains(discrete ? QStringLiteral("tau=[0.5 30]  dist=")
                                        : QStringLiteral("tau =[1 3.75] ")));
    // The signal plus three result traces. The count holds in the second round too, so loading a
    // signal must drop the results of the round before.
    ASSERT_EQ(dataSet().dataTraces.size(), 4u);
    // A copy, not a reference, so the comparison after stage 3 is against what stage 2 found even
    // if stage 3 rewrites the field.
    const arma::vec stageTwo = decomposition().resultParameters;
    // The discrete method has a third parameter, dist, after the two time constants; comparisons
    // with a tau vector therefore take head(2).
    ASSERT_EQ(stageTwo.n_elem, discrete ? 3u : 2u);

    ASSERT_EQ(stage(3), QString());
    EXPECT_TRUE(log().contains(QStringLiteral("applying decomposition in full resolution ...")));
    const EdaDecomp::EdaDecompDataset& eds = decomposition();
    // Without optimising, the stage-2 time constants are applied.
    const arma::vec& tau = discrete ? eds.discreteTau : eds.continuousTau;
    EXPECT_TRUE(vornaTest::allClose(tau, stageTwo.head(2), vornaTest::absTol(0.0)));
    // Each known response is found within a sample of its onset, its amplitude within 5 %.
    const arma::vec& onsets = discrete ? eds.impulsePeakTimes : eds.onsetTimes;
    // index_min below needs at least one element, so an empty result has to end the test here.
    ASSERT_FALSE(onsets.is_empty());
    for (const edaTest::Response& r : rec.responses) {
      // The index of the nearest found onset also selects the amplitude, because onsets and
      // amplitudes run in parallel.
      const arma::uword k = arma::abs(onsets - r.onset).index_min();
      // One sample at 10 Hz is 0.1 s; the extra 1e-9 keeps rounding from failing an onset that is
      // exactly one sample away.
      EXPECT_NEAR(onsets(k), r.onset, 0.1 + 1e-9) << r.onset;
      // Dividing makes the tolerance relative: a known amplitude of 0.4 accepts 0.38 to 0.42.
      EXPECT_NEAR(eds.amplitudes(k) / r.amplitude, 1.0, 0.05) << r.onset;
    }
    // The result traces show the full-rate results.
    EXPECT_TRUE(
        vornaTest::allClose(eda(1).Data, eds.tonicData + eds.phasicData, vornaTest::absTol(0.0)));
    // Zero tolerance, because the trace has to hold the very values of the data set rather than a
    // recalculation of them.
    EXPECT_TRUE(vornaTest::allClose(eda(2).Data, eds.phasicDriver, vornaTest::absTol(0.0)));
    EXPECT_TRUE(vornaTest::allClose(eda(3).Data, eds.tonicData, vornaTest::absTol(0.0)));
    for (size_t i = 1; i < 4; ++i) {
      EXPECT_EQ(eda(i).Data.n_elem, rec.data.n_elem) << i;
      EXPECT_EQ(eda(i).SampleRate, 10.0) << i;
    }
  }
}

TEST_F(EdaDecompose, ResultTracesCarryTheirOwnRateAndSampleCount) {
  // 300 s at 16 Hz: 4800 samples, decomposed at 8 Hz.
  const edaTest::Recording rec = recording(300.0, false, 16.0);
  setEda(rec.data, 16.0);
  ASSERT_EQ(stage(2), QString());
  const EdaDecomp::EdaDecompDataset& eds = decomposition();
  // These are positions in the list of traces, where 0 is the signal; eda(i) below uses the same
  // numbering.
  EXPECT_EQ(eds.reconstructionTraceIndex, 1);
  EXPECT_EQ(eds.phasicDriverTraceIndex, 2);
  EXPECT_EQ(eds.tonicDataTraceIndex, 3);
  // Rows stand in trace order, so trace i is described by row i - 1.
  const struct {
    const char* name;
    bool filled, visible;
    int displayIndex;
  } traces[] = {{"Reconstr.", true, true, -1},
                {"phasic driver", true, true, -1},
                {"tonic data", false, false, 1}};
  for (size_t i = 1; i < 4; ++i) {
    const vornaData::vornaDataTrace& t = eda(i);
    SCOPED_TRACE(traces[i - 1].name);
    EXPECT_EQ(t.Name.toQString(), QString::fromLatin1(traces[i - 1].name));
    EXPECT_EQ(t.Unit.toQString(), QStringLiteral("[muS]"));
    EXPECT_EQ(t.DrawFromAxis, traces[i - 1].filled);
    EXPECT_EQ(t.Visible, traces[i - 1].visible);
    // The tonic trace is hidden as a trace of its own; the reconstruction, trace 1, lists it as
    // trace 3 among its overlays instead.
    EXPECT_EQ(t.DisplayIndex, traces[i - 1].displayIndex);
    EXPECT_EQ(t.SampleRate, 8.0);
    EXPECT_EQ(t.Data.n_elem, 2400u);
    // The count is stored apart from the data and as a floating-point number, so both have to
    // follow the halved rate: 4800 / 2 = 2400.
    EXPECT_EQ(t.NumberOfSamples, 2400.0);
    EXPECT_TRUE(vornaTest::allClose(t.DataCalc, t.Data, vornaTest::absTol(0.0)));
  }
  EXPECT_EQ(eda(1).OverlayTraces, std::vector<int32_t>{3});
  EXPECT_EQ(eda(1).OverlayDrawFromAxis, std::vector<bool>{true});
  // The signal's own trace keeps its 4800 samples; the reduction to 8 Hz touches just the result
  // traces.
  EXPECT_EQ(eda().NumberOfSamples, 4800.0);

  // Finishing recomputes them at the recording's rate.
  ASSERT_EQ(stage(3), QString());
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(eda(i).SampleRate, 16.0) << i;
    EXPECT_EQ(eda(i).Data.n_elem, 4800u) << i;
    EXPECT_EQ(eda(i).NumberOfSamples, 4800.0) << i;
  }
}

TEST_F(EdaDecompose, AnotherPassRepeatsStageThreeAtTheReducedRate) {
  const edaTest::Recording rec = recording(300.0, false, 16.0);
  setEda(rec.data, 16.0);
  ASSERT_EQ(stage(2), QString());
  // Another pass moves both the queue's counter and the job's counter, so a job has to be queued
  // with both at 3 before the stage runs.
  auto job = std::make_unique<AnalysisJob>();
  job->currentStage = 3;
  queue.jobs.push_back(std::move(job));
  queue.currentStage = 3;

  OptimizationReply manual;
  manual.optimize = true;
  manual.automatic = false;
  manual.manual = true;
  manual.manualTau1 = 0.8;
  manual.manualTau2 = 4.5;
  manual.choice = OptimizationReply::AnotherPass;
  optimizationDialogAnswers(manual);
  // Copied now, since the pass overwrites this trace and the later check needs the driver of stage
  // 2 to compare with.
  const arma::vec before = eda(2).Data;
  ASSERT_EQ(stage(3), QString());
  EXPECT_TRUE(channel.logLines.contains(QStringLiteral("manually setting tau=[0.8 4.5] ...")));
  // Both counters step back from 3 to 2 together; if just one moved, queue and job would disagree
  // about which stage comes next.
  EXPECT_EQ(queue.currentStage, 2);
  EXPECT_EQ(queue.jobs.front()->currentStage, 2);
  EXPECT_TRUE(vornaTest::allClose(decomposition().continuousTau, arma::vec{0.8, 4.5},
                                  vornaTest::absTol(1e-12)));
  // The traces show the pass's results, still at the analysis rate.
  EXPECT_TRUE(
      vornaTest::allClose(eda(2).Data, decomposition().phasicDriver, vornaTest::absTol(0.0)));
  // Proves that the driver was recomputed with 0.8 s and 4.5 s instead of being left as stage 2
  // made it from 1 s and 3.75 s.
  EXPECT_FALSE(arma::approx_equal(eda(2).Data, before, "absdiff", 1e-9));
  EXPECT_EQ(eda(2).SampleRate, 8.0);

  // Canceled: nothing optimised or applied, the counters stay.
  manual.choice = OptimizationReply::Canceled;
  // Registered again because the earlier handler still answers with its copy, whose choice is
  // another pass.
  optimizationDialogAnswers(manual);
  ASSERT_EQ(stage(3), QString());
  EXPECT_TRUE(thread.edaOptimizationCanceled);
  // Still 2 from the pass before. Had the canceled reply counted as one more pass, the counter
  // would have moved again.
  EXPECT_EQ(queue.currentStage, 2);
  EXPECT_EQ(eda(2).SampleRate, 8.0);
}

TEST_F(EdaDecompose, DoneOptimizingAppliesWhatThePassReached) {
  // A pass (manual, then automatic), then "done optimizing": the dialog clears optimise, and the
  // constants applied at full resolution are the pass's, not the decomposition's own. The
  // dialog's second prompt is handed what the pass reached.
  for (const bool discrete : {false, true}) {
    for (const bool automatic : {false, true}) {
      SCOPED_TRACE(std::string(discrete ? "discrete" : "continuous") +
                   (automatic ? " automatic" : " manual"));
      thread.studyDefinition.EDA_DecompositionMethod =
          discrete ? QStringLiteral("Discrete") : QStringLiteral("Continuous");
      // The helper switched the prompt on in the previous round; this puts back the state SetUp
      // gives.
      thread.studyDefinition.EDA_OptimizationPromptForSettingsStatus = false;
      const edaTest::Recording rec = recording(120.0, discrete);
      setEda(rec.data, 10.0);
      ASSERT_EQ(stage(2), QString());
      const arma::vec stageTwo = decomposition().resultParameters;

      OptimizationReply pass;
      pass.automatic = automatic;
      // A single run of the search is enough here, since the test asks whether its result is
      // carried over, not how good it is.
      pass.automaticSteps = 1;
      pass.manual = !automatic;
      // Chosen away from the stage-2 values, 0.5 s and 30 s or 1 s and 3.75 s, so the constants of
      // the pass can be told from the decomposition's own.
      pass.manualTau1 = discrete ? 0.7 : 0.8;
      pass.manualTau2 = discrete ? 20.0 : 4.5;
      pass.manualDist = 0.05;
      pass.startTau1SDeco = pass.startTau2SDeco = pass.startTau1NNDeco = pass.startTau2NNDeco = {};
      pass.choice = OptimizationReply::AnotherPass;
      optimizationDialogAnswers(pass);
      ASSERT_EQ(stage(3), QString());
      // Stage 3 leaves the parameters of a pass on the thread, which is how they outlast the pass
      // and reach the next prompt. Copied before the next run of the stage.
      const arma::vec reached = thread.edaPassParameters;
      ASSERT_EQ(reached.n_elem, discrete ? 3u : 2u);
      // Just the manual values are known beforehand. They are recorded exactly as entered, so no
      // tolerance is needed.
      if (!automatic) {
        EXPECT_TRUE(vornaTest::allClose(
            reached.head(2), arma::vec{pass.manualTau1, pass.manualTau2}, vornaTest::absTol(0.0)));
      }
      // If the pass had ended where it started, the final comparison could not tell whose
      // constants were applied.
      EXPECT_FALSE(arma::approx_equal(reached.head(2), stageTwo.head(2), "absdiff", 1e-6));

      OptimizationReply done = pass;
      // The reply still carries the manual values of the pass; with optimise cleared they are not
      // what stage 3 goes by.
      done.optimize = false;
      done.choice = OptimizationReply::Finish;
      // Declared outside the handler, which fills it by reference while stage 3 runs.
      OptimizationReply::Reached shown;
      thread.studyDefinition.EDA_OptimizationPromptForSettingsStatus = true;
      // The reached values have to be read first: assigning the reply replaces the whole object,
      // including the part that holds them.
      responder.on(QStringLiteral("EDA_ConfigureOptimization"), [this, done, &shown] {
        shown = thread.edaOptimization.reached;
        thread.edaOptimization = done;
      });
      ASSERT_EQ(stage(3), QString());
      EXPECT_TRUE(log().contains(QStringLiteral("applying decomposition in full resolution ...")));
      EXPECT_DOUBLE_EQ(shown.tau1, reached(0));
      EXPECT_DOUBLE_EQ(shown.tau2, reached(1));
      EXPECT_TRUE(std::isfinite(shown.error));
      // The continuous method has no dist, which is shown as NaN; the discrete one shows a number.
      EXPECT_EQ(std::isnan(shown.dist), !discrete);
      const EdaDecomp::EdaDecompDataset& eds = decomposition();
      const arma::vec& tau = discrete ? eds.discreteTau : eds.continuousTau;
      // The analyses keep the constants as they clamp them; these are within range.
      EXPECT_TRUE(vornaTest::allClose(tau, reached.head(2), vornaTest::absTol(1e-12)));
      for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(eda(i).Data.n_elem, rec.data.n_elem) << i;
    }
  }
  // Without a pass in the job, finishing applies the decomposition's own constants.
  thread.studyDefinition.EDA_DecompositionMethod = QStringLiteral("Continuous");
  thread.studyDefinition.EDA_OptimizationPromptForSettingsStatus = false;
  setEda(recording(120.0, false).data, 10.0);
  ASSERT_EQ(stage(2), QString());
  // The four rounds above left parameters on this same thread, so stage 2 has to clear them or a
  // new recording would inherit another one's constants.
  EXPECT_TRUE(thread.edaPassParameters.is_empty());
  OptimizationReply done;
  done.optimize = false;
  done.choice = OptimizationReply::Finish;
  optimizationDialogAnswers(done);
  ASSERT_EQ(stage(3), QString());
  // Exactly the start values, where a leftover manual pass would have given 0.8 and 4.5.
  EXPECT_TRUE(vornaTest::allClose(decomposition().continuousTau, arma::vec{1.0, 3.75},
                                  vornaTest::absTol(0.0)));
}

TEST_F(EdaDecompose, AStoppedOrEmptyOptimisationKeepsTheTimeConstants) {
  // The prompt remains off, so the optimisation is requested through the study definition alone.
  thread.studyDefinition.EDA_OptimizationStatus = true;
  thread.studyDefinition.EDA_OptimizationAutomaticStatus = true;
  const edaTest::Recording rec = recording(120.0, false);
  setEda(rec.data, 10.0);
  ASSERT_EQ(stage(2), QString());
  const arma::vec stageTwo = decomposition().resultParameters;

  // No runs: the stage-2 time constants.
  thread.studyDefinition.EDA_OptimizationAutomaticSteps = 0;
  ASSERT_EQ(stage(3), QString());
  EXPECT_TRUE(vornaTest::allClose(decomposition().continuousTau, stageTwo, vornaTest::absTol(0.0)));

  // A stop during the search: the stage ends at once, without the cursor's end, and the time
  // constants are those it started from, not empty.
  setEda(rec.data, 10.0);
  ASSERT_EQ(stage(2), QString());
  thread.studyDefinition.EDA_OptimizationAutomaticSteps = 1;
  // Batch runs post no cursor tasks, so in batch mode the check for a missing EndWaitCursor would
  // pass whatever the stage did.
  queue.batchRunning = false;
  // The first half of the test ran to its end, so tasks and log may still hold its cursor end and
  // its line about applying the decomposition.
  responder.tasks.clear();
  channel.logLines.clear();
  // A held stop mutex is the signal to stop. Locked before the call, it is already in force when
  // the search starts, and it is released once the stage has returned.
  channel.stopMutex.lock();
  // A stop is not an error, so the returned text is empty; the stopped flag tells it from a normal
  // end.
  EXPECT_EQ(stage(3), QString());
  channel.stopMutex.unlock();
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(vornaTest::allClose(decomposition().continuousTau, stageTwo, vornaTest::absTol(0.0)));
  EXPECT_EQ(responder.count(QStringLiteral("EndWaitCursor")), 0);
  EXPECT_FALSE(log().contains(QStringLiteral("applying decomposition")));
}

TEST_F(EdaDecompose, ASignalTheDecompositionCannotAnalyseEndsTheStageWithTheReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Lengths are rounded to whole samples at 16 Hz: 7.9 s gives 126.4, so 126 samples or 7.875 s,
  // which the message shows as 7.9 s; 60 s gives 960.
  const auto constant = [](double seconds, double value) {
    return arma::vec(static_cast<arma::uword>(std::llround(seconds * 16.0)),
                     arma::fill::value(value));
  };
  // Every other sample missing, from the first.
  arma::vec gaps = recording(60.0, false, 16.0).data;
  // Indices 0, 2, ... 958 make 480 of the 960 samples NaN. The first is at index 0, hence the 0.00
  // s in the expected text.
  for (arma::uword k = 0; k < gaps.n_elem; k += 2)
    gaps(k) = nan;
  const QString tooShort =
      QStringLiteral("The EDA signal is too short for the continuous decomposition: it lasts "
                     "7.9 s, the decomposition needs at least 11.7 s.");
  const QString noNumbers =
      QStringLiteral("The EDA signal holds no valid samples (all are NaN or infinite): it is not "
                     "a skin-conductance signal that can be decomposed.");
  struct Case {
    const char* name;
    const char* method;
    arma::vec data;
    QString text;
    bool refused; // before the decomposition data set is made
  };
  // The same all-NaN signal ends differently by method: the continuous one refuses it before a
  // data set exists, the discrete one fails afterwards and counts 960 bad samples.
  const Case cases[] = {
      {"7.9 s of a constant negative test signal", "Continuous", constant(7.9, -1.5), tooShort,
       true},
      {"7.9 s constant", "Continuous", constant(7.9, 2.0), tooShort, true},
      {"no samples", "Continuous", arma::vec(),
       QStringLiteral("The EDA signal holds no samples: there is nothing to decompose."), true},
      {"all NaN", "Continuous", constant(60.0, nan), noNumbers, true},
      {"gaps", "Continuous", gaps,
       QStringLiteral("The decomposition failed: 480 of the 960 samples of the EDA signal are not "
                      "numbers (NaN or infinite), the first at 0.00 s. Fill or cut them out and "
                      "run the analysis again."),
       false},
      {"all NaN, discrete", "Discrete", constant(60.0, nan),
       QStringLiteral("The decomposition failed: 960 of the 960 samples of the EDA signal are not "
                      "numbers (NaN or infinite), the first at 0.00 s. Fill or cut them out and "
                      "run the analysis again."),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    thread.studyDefinition.EDA_DecompositionMethod = QString::fromLatin1(c.method);
    setEda(c.data, 16.0);
    channel.logLines.clear();
    // The reason is the stage's return value, which is empty on success.
    EXPECT_EQ(stage(2), c.text);
    // The reason has to arrive as readable text, without a logged exception and without time
    // constants from a decomposition that did not happen.
    EXPECT_FALSE(log().contains(QStringLiteral("exception")));
    EXPECT_FALSE(log().contains(QStringLiteral("tau")));
    // No result traces; a refused signal leaves no decomposition data set either, and the
    // signal stays as it was.
    EXPECT_EQ(dataSet().dataTraces.size(), 1u);
    EXPECT_EQ(dataSet().edaDataset == nullptr, c.refused);
    EXPECT_TRUE(vornaTest::allClose(eda().Data, c.data, vornaTest::absTol(0.0)));
  }
}

TEST_F(EdaDecompose, UnknownMethodsAndCanceledDialogsDecomposeNothing) {
  setEda(recording(60.0, false).data, 10.0);
  // Differs from the known name in its first letter alone. It is passed over without an error
  // text.
  thread.studyDefinition.EDA_DecompositionMethod = QStringLiteral("continuous");
  EXPECT_EQ(stage(2), QString());
  EXPECT_EQ(dataSet().edaDataset, nullptr);
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
  // Stage 3 has nothing to optimise.
  EXPECT_EQ(stage(3), QString());
  EXPECT_EQ(dataSet().edaDataset, nullptr);

  // The decomposition dialog rejected.
  thread.studyDefinition.EDA_DecompositionPromptForSettingsStatus = true;
  // The reply names a method the engine knows, so the missing data set is owed to the cancel and
  // not to the name.
  responder.on(QStringLiteral("EDA_ConfigureDecomposition"), [this] {
    thread.edaDecomposition = {true, QStringLiteral("Continuous"), true};
  });
  EXPECT_EQ(stage(2), QString());
  EXPECT_TRUE(thread.edaDecompositionCanceled);
  EXPECT_EQ(dataSet().edaDataset, nullptr);
}

} // namespace
