// Defaults and copy behaviour of the decomposition data set, alone and owned by a data set.
#include "data/dataset.h"
#include "eda/edadecompdataset.h"
#include "eda/edadecompdeconvoptimizehistory.h"

#include "vornatest.h"

using EdaDecomp::EdaDecompDataset;

// Pins down the state of a freshly constructed decomposition data set, then checks that copies
// share no storage, first for the data set alone and then when a `vornaDataSet` holds it by
// pointer. Each copy test changes the copy and reads the source again, so shared memory would show
// up as a changed source value. The last test also covers a null pointer and self-assignment.
TEST(EdaDecompDataset, DefaultsFollowTheSettingsTable) {
  const EdaDecompDataset ds;
  // The tolerance of 0.0 demands exact values, so even a rounding difference in a start value
  // fails.
  vornaTest::expectColumn(ds.continuousStartTau, {1.0, 3.75}, 0.0, "continuousStartTau");
  vornaTest::expectColumn(ds.discreteTau, {0.5, 30.0}, 0.0, "discreteTau");
  EXPECT_EQ(ds.minimumTau, 0.001);
  EXPECT_EQ(ds.minimumDist0, 0.001);
  EXPECT_EQ(ds.peakThreshold, 0.001);
  EXPECT_EQ(ds.minimumTauGap, 0.01);
  EXPECT_EQ(ds.maximumTau2, 100.0);
  EXPECT_EQ(ds.smoothingWidth, 0.2);
  EXPECT_EQ(ds.tonicGridWidth, 60.0);
  EXPECT_EQ(ds.continuousTonicGridWidth, 5.0);
  EXPECT_TRUE(ds.updateDist0);
  EXPECT_FALSE(ds.constantTonic);
  EXPECT_FALSE(ds.limitTonicIncrease);
  EXPECT_EQ(ds.interpolationMethod.narrow, "spline");
  EXPECT_TRUE(ds.methodName.narrow.empty());

  // Every other column starts empty.
  for (const arma::Col<double>* c : {&ds.inputData,
                                     &ds.inputTime,
                                     &ds.data,
                                     &ds.time,
                                     &ds.driverRaw,
                                     &ds.correctedDeconvolvedDriver,
                                     &ds.initialDeconvolvedDriver,
                                     &ds.phasicDriverRaw,
                                     &ds.phasicDriverCopy,
                                     &ds.phasicDriver,
                                     &ds.deconvolvedDriver,
                                     &ds.remainder,
                                     &ds.kernel,
                                     &ds.phasicData,
                                     &ds.resultParameters,
                                     &ds.continuousTau,
                                     &ds.detrendedData,
                                     &ds.tonicLevel,
                                     &ds.tonicData,
                                     &ds.tonicDriver,
                                     &ds.groundTimes,
                                     &ds.groundLevels,
                                     &ds.discreteGroundLevels,
                                     &ds.initialGroundLevels,
                                     &ds.interImpulseTimes,
                                     &ds.interImpulseData,
                                     &ds.onsetTimes,
                                     &ds.amplitudes,
                                     &ds.responsePeakTimes,
                                     &ds.areas,
                                     &ds.impulseOnsetTimes,
                                     &ds.impulsePeakTimes,
                                     &ds.componentPeakTimes,
                                     &ds.componentPeakIndices,
                                     &ds.impulseAmplitudes,
                                     &ds.overshootAmplitudes,
                                     &ds.prefixTime,
                                     &ds.prefixData,
                                     &ds.preStartOnsetIndices,
                                     &ds.errorDeviation,
                                     &ds.errorDiscreteness})
    EXPECT_TRUE(c->is_empty());
  EXPECT_TRUE(ds.impulseMinima.is_empty());
  EXPECT_TRUE(ds.components.empty() && ds.cumulativeComponents.empty() && ds.impulses.empty() &&
              ds.overshoots.empty() && ds.preStartImpulses.empty() && ds.onsetIndices.empty() &&
              ds.impulseMaxima.empty());
  // The two polynomials are probed through different fields: no pieces in one, no break points in
  // the other.
  EXPECT_EQ(ds.tonicPolynomial.pieces, 0);
  EXPECT_TRUE(ds.continuousTonicPolynomial.breaks.is_empty());

  const EdaDecomp::EdaDecompDeconvOptimizeHistory history;
  EXPECT_TRUE(history.params.empty() && history.directions.empty() && history.steps.empty() &&
              history.stepWidths.empty() && history.errors.empty());
}

TEST(EdaDecompDataset, CopiesAreIndependent) {
  EdaDecompDataset a;
  a.data = {1.0, 2.0, 3.0};
  // `components` is a container of columns, so independence has to hold at two levels: the
  // container and the samples inside each column.
  a.components.push_back(arma::Col<double>{4.0});
  EdaDecompDataset b(a);
  // With shared storage this write would also turn `a.data(0)` from 1 into 9.
  b.data(0) = 9.0;
  b.components[0](0) = 9.0;
  EXPECT_EQ(a.data(0), 1.0);
  EXPECT_EQ(a.components[0](0), 4.0);
}

TEST(EdaDecompDataset, OwnedByTheDataSetThroughCopiesAndAssignment) {
  vornaData::vornaDataSet without;
  const vornaData::vornaDataSet copyWithout(without);
  // A null pointer has to stay null in the copy; no empty decomposition is created in its place.
  EXPECT_EQ(copyWithout.edaDataset, nullptr);

  vornaData::vornaDataSet with;
  // The raw pointer is handed over to the data set; the test itself never deletes it.
  with.edaDataset = new EdaDecompDataset();
  with.edaDataset->data = {1.0, 2.0};
  vornaData::vornaDataSet copy(with);
  // Stops the test on null, because the lines below dereference the pointer.
  ASSERT_NE(copy.edaDataset, nullptr);
  // Equal values are not enough: two data sets owning the same address would both be responsible
  // for freeing it.
  EXPECT_NE(copy.edaDataset, with.edaDataset);
  copy.edaDataset->data(0) = 5.0;
  EXPECT_EQ(with.edaDataset->data(0), 1.0);

  // The alias makes both sides of the assignment the same object without spelling out `with =
  // with`, which some compilers warn about.
  vornaData::vornaDataSet& self = with;
  // An assignment that freed its old decomposition before copying from the source would here
  // destroy the very data it is about to read.
  with = self;
  ASSERT_NE(with.edaDataset, nullptr);
  // Still 1 and 2: the 5 written earlier went only into `copy`.
  vornaTest::expectColumn(with.edaDataset->data, {1.0, 2.0}, 0.0, "after self-assignment");
}
