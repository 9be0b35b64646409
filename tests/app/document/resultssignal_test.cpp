// Results-view signals: the processing chain against Octave's filtfilt, baseline windows, block
// and interval means, failures, and the value semantics of signals and sets.
#include "document/resultssignalset.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

#include "resultssignal_fixture.inc"

arma::vec column(const std::vector<double>& v) { return arma::vec(v); }

// Sample k, counted from 1, has the value k, so the mean over an inclusive window is the midpoint
// of its bounds: 2 to 3 gives 2.5.
ResultsSignal ramp(int n) {
  ResultsSignal s;
  s.samples = arma::regspace<arma::vec>(1, n);
  return s;
}

} // namespace

TEST(ResultsSignalProcessing, ChainMatchesOctaveFiltfilt) {
  ResultsSignal s;
  s.samples = column(kSamples);
  s.filter1B = column(kB1);
  s.filter1A = column(kA1);
  s.filter2B = column(kB2);
  s.filter2A = column(kA2);
  s.setBaseline(1, 20);
  EXPECT_TRUE(vornaTest::close(s.baselineValue, kBaselineValue, 1e-14));
  // Filters are not applied by setBaseline.
  EXPECT_TRUE(vornaTest::allClose(s.processedSamples, s.samples - kBaselineValue,
                                  vornaTest::absTol(1e-14)));
  // Loaded coefficients have no effect until these flags are on, and the flags none until the next
  // update.
  s.filter1Active = true;
  s.filter2Active = true;
  s.updateProcessedSamples();
  EXPECT_FALSE(s.processingFailed);
  EXPECT_TRUE(
      vornaTest::allClose(s.processedSamples, column(kFiltered), vornaTest::relAboveOne(1e-9)));
  s.derivativeActive = true;
  s.updateProcessedSamples();
  EXPECT_TRUE(
      vornaTest::allClose(s.processedSamples, column(kDifferenced), vornaTest::relAboveOne(1e-9)));

  // Without the baseline the filtered signal of the raw samples.
  s.clearBaseline();
  // The filter and derivative flags are still on, yet the result equals the raw samples:
  // clearBaseline resets processedSamples without running the chain, so a separate update has to
  // follow.
  EXPECT_TRUE(vornaTest::allIdentical(s.processedSamples, s.samples));
  EXPECT_EQ(s.baselineFirst, -1);
  EXPECT_EQ(s.baselineValue, 0.0);
  s.derivativeActive = false;
  s.updateProcessedSamples();
  // A signal that never had a baseline serves as reference; exact equality shows that clearing
  // leaves no trace of the old offset.
  ResultsSignal raw;
  raw.samples = s.samples;
  raw.filter1Active = raw.filter2Active = true;
  raw.filter1B = s.filter1B;
  raw.filter1A = s.filter1A;
  raw.filter2B = s.filter2B;
  raw.filter2A = s.filter2A;
  raw.updateProcessedSamples();
  EXPECT_TRUE(vornaTest::allIdentical(s.processedSamples, raw.processedSamples));
}

TEST(ResultsSignalProcessing, BaselineAndDerivativeCases) {
  ResultsSignal s = ramp(10);
  // A window of one sample is valid. Its mean is 1, so the ramp 1..10 becomes 0..9.
  s.setBaseline(1, 1);
  EXPECT_EQ(s.processedSamples[0], 0.0);
  EXPECT_EQ(s.processedSamples[9], 9.0);
  s.baselineActive = false;
  s.updateProcessedSamples();
  EXPECT_TRUE(vornaTest::allIdentical(s.processedSamples, s.samples));
  s.derivativeActive = true;
  s.updateProcessedSamples();
  ASSERT_EQ(s.processedSamples.n_elem, 10u);
  // The derivative is a forward difference, here 2 - 1. The length stays 10, and the last element,
  // having no successor, becomes NaN.
  EXPECT_EQ(s.processedSamples[0], 1.0);
  EXPECT_TRUE(std::isnan(s.processedSamples[9]));
}

TEST(ResultsSignalProcessing, FailuresKeepWhatTheyReachedAndMarkTheSignal) {
  ResultsSignal s = ramp(10);
  s.setBaseline(2, 3);
  const arma::vec before = s.processedSamples;
  // Window bounds count from 1, so 0 is out of range. The new bound is stored before the throw,
  // while baselineValue (2.5 from samples 2 and 3) and processedSamples still belong to the
  // previous window.
  EXPECT_THROW(s.setBaseline(0, 3), std::logic_error);
  EXPECT_TRUE(s.baselineActive);
  EXPECT_EQ(s.baselineFirst, 0);
  EXPECT_EQ(s.baselineValue, 2.5);
  EXPECT_TRUE(vornaTest::allIdentical(s.processedSamples, before));
  EXPECT_THROW(s.setBaseline(5, 11), std::logic_error);

  // A fresh window of -1 with the baseline switched on fails after the copy of the samples.
  ResultsSignal fresh = ramp(5);
  fresh.baselineActive = true;
  EXPECT_THROW(fresh.updateProcessedSamples(), std::logic_error);
  EXPECT_TRUE(fresh.processingFailed);
  EXPECT_TRUE(vornaTest::allIdentical(fresh.processedSamples, fresh.samples));

  // A filter whose steady state cannot be solved (a pole at z = 1) is reported, not ignored.
  ResultsSignal pole = ramp(40);
  pole.filter1Active = true;
  pole.filter1B = {1.0, 0.0};
  // The denominator coefficients sum to 1 - 1 = 0, which leaves the steady-state equation without
  // a unique solution.
  pole.filter1A = {1.0, -1.0};
  EXPECT_NE(vornaTest::fatalText([&] { pole.updateProcessedSamples(); }), "(nothing thrown)");
  EXPECT_TRUE(pole.processingFailed);

  ResultsSignal empty;
  empty.derivativeActive = true;
  EXPECT_ANY_THROW(empty.updateProcessedSamples());
}

TEST(ResultsSignalProcessing, BlockAndIntervalMeans) {
  ResultsSignal s = ramp(10);
  // ramp fills only samples; this call copies them into processedSamples.
  s.clearBaseline();
  // Two blocks of five samples from sample 1: 1..5 averages 3 and 6..10 averages 8.
  s.calcBlockMeans(1, 5, 2);
  EXPECT_TRUE(vornaTest::allIdentical(s.segmentMeans, arma::vec{3.0, 8.0}));
  // The third block would need samples 11..15 of ten. The throw comes after segmentMeans has grown
  // to three elements, with the second mean in place.
  EXPECT_THROW(s.calcBlockMeans(1, 5, 3), std::logic_error);
  ASSERT_EQ(s.segmentMeans.n_elem, 3u);
  EXPECT_EQ(s.segmentMeans[1], 8.0);
  // Intervals may overlap, include both ends and give their means in list order: 2 / 1 = 2, then
  // 55 / 10 = 5.5.
  s.calcIntervalMeans({{2, 2}, {1, 10}});
  EXPECT_TRUE(vornaTest::allIdentical(s.segmentMeans, arma::vec{2.0, 5.5}));
  // Zero blocks and an empty interval list both leave the two earlier means untouched.
  s.calcBlockMeans(1, 5, 0);
  s.calcIntervalMeans({});
  EXPECT_EQ(s.segmentMeans.n_elem, 2u);

  ResultsSignal none;
  none.segmentMeans = {1.0};
  // Without samples, block means drop the old result and do not throw, whereas interval means
  // throw.
  none.calcBlockMeans(1, 5, 4);
  EXPECT_TRUE(none.segmentMeans.is_empty());
  EXPECT_THROW(none.calcIntervalMeans({{1, 1}}), std::logic_error);
}

TEST(ResultsSignalValues, AssignmentKeepsTheTargetsExpressionAndLists) {
  ResultsSignal source = ramp(3);
  source.signalName = QStringLiteral("ECG_HR");
  source.sourceExpression = QStringLiteral("select ...");
  source.matrixList1.push_back(arma::mat(2, 2, arma::fill::ones));
  source.valueList = {1.0};
  source.eventLists.resize(2);
  ResultsSignal target;
  target.sourceExpression = QStringLiteral("own");
  target.matrixList3.push_back(arma::mat(1, 1, arma::fill::zeros));
  // Assignment copies the name, samples and eventLists but skips sourceExpression, the matrix
  // lists and valueList. Skipped members are not cleared either: the target's own matrixList3
  // entry survives.
  target = source;
  EXPECT_EQ(target.signalName, "ECG_HR");
  EXPECT_EQ(target.sourceExpression, "own");
  EXPECT_TRUE(target.matrixList1.empty());
  EXPECT_TRUE(target.valueList.empty());
  EXPECT_EQ(target.matrixList3.size(), 1u);
  EXPECT_EQ(target.eventLists.size(), 2u);
  EXPECT_EQ(target.samples.n_elem, 3u);
  ResultsSignal& alias = target;
  target = alias;
  EXPECT_EQ(target.sourceExpression, "own");
}

TEST(ResultsSignalValues, SetCopiesOwnTheirRecords) {
  auto source = std::make_unique<ResultsSignalSet>();
  source->label = QStringLiteral("ecg");
  source->value2 = 4;
  for (int i = 0; i < 3; ++i) {
    // Lengths 1, 2 and 3 make the records distinguishable, so the size check below also proves
    // their order.
    auto s = std::make_unique<ResultsSignal>(ramp(i + 1));
    s->sourceExpression = QStringLiteral("expr");
    s->matrixList2.push_back(arma::mat(1, 1, arma::fill::ones));
    source->signalRecords.push_back(std::move(s));
  }
  source->auxRecord = std::make_unique<ResultsSetAuxRecord>();
  source->auxRecord->text1 = QStringLiteral("aux");

  ResultsSignalSet copy(*source);
  ASSERT_EQ(copy.signalRecords.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(copy.signalRecords[i].get(), source->signalRecords[i].get());
    // Copied records are new objects, and the members that signal assignment skips start out empty
    // in them.
    EXPECT_TRUE(copy.signalRecords[i]->sourceExpression.isEmpty());
    EXPECT_TRUE(copy.signalRecords[i]->matrixList2.empty());
    EXPECT_EQ(copy.signalRecords[i]->samples.n_elem, i + 1);
  }
  ASSERT_NE(copy.auxRecord, nullptr);
  EXPECT_NE(copy.auxRecord.get(), source->auxRecord.get());
  EXPECT_EQ(copy.label, "ecg");
  EXPECT_EQ(copy.value2, 4);
  // Destroying the source first means the read below succeeds only if the copy owns its auxiliary
  // record.
  source.reset();
  EXPECT_EQ(copy.auxRecord->text1, "aux");

  ResultsSignalSet four;
  for (int i = 0; i < 4; ++i)
    four.signalRecords.push_back(std::make_unique<ResultsSignal>());
  ResultsSignalSet one;
  one.signalRecords.push_back(std::make_unique<ResultsSignal>(ramp(7)));
  // Assigning a shorter set drops the surplus records, and a null auxRecord in the source is
  // accepted.
  four = one;
  ASSERT_EQ(four.signalRecords.size(), 1u);
  EXPECT_EQ(four.signalRecords[0]->samples.n_elem, 7u);
  EXPECT_EQ(four.auxRecord, nullptr);
  ResultsSignalSet& alias = four;
  // Self-assignment must not empty the record list before reading from it.
  four = alias;
  EXPECT_EQ(four.signalRecords.size(), 1u);
}
