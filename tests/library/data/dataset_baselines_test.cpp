// Data sets: baseline correction of the traces and of the wavelet matrices.
#include "data/dataset.h"

#include "vornatest.h"

#include "data/datatrace.h"
#include "dataset_test_helpers.h"
#include "formats/waveletheader.h"
#include "stats/eeg/baseline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using vornaData::vornaDataSet;
using vornaData::vornaDataTrace;

namespace {

using vornaDataTest::traceWith;

// Three traces (one null) of 6 samples with baselineMat in place.
void ordinaryDataSet(vornaDataSet& d) {
  d.dataTraces = {traceWith({1, 2, 3, 4, 5, 6}), nullptr, traceWith({10, 20, 30, 40, 50, 60})};
  d.baselineMat = arma::Mat<double>(3, 6, arma::fill::value(-7.0));
}

TEST(DataSetBaselines, OrdinaryTracesAreCorrectedIntoTheirRows) {
  for (const bool oneOverF : {false, true}) { // the flag means nothing here
    vornaDataSet d;
    ordinaryDataSet(d);
    d.calcBaseline(5, 2, oneOverF); // either order, samples 2 .. 5
    EXPECT_TRUE(d.dataTraces[0]->BaselineActive);
    for (arma::uword c = 0; c < 6; ++c) {
      EXPECT_DOUBLE_EQ(d.baselineMat(0, c), (c + 1) - 3.5) << c;
      EXPECT_DOUBLE_EQ(d.baselineMat(2, c), 10.0 * (c + 1) - 35.0) << c;
      EXPECT_EQ(d.baselineMat(1, c), -7.0) << "row of the null entry is left alone";
    }
    d.clearBaseline(oneOverF);
    EXPECT_FALSE(d.dataTraces[0]->BaselineActive);
    for (arma::uword c = 0; c < 6; ++c) {
      EXPECT_EQ(d.baselineMat(0, c), c + 1.0);
      EXPECT_EQ(d.baselineMat(2, c), 10.0 * (c + 1));
    }
  }
}

// baselineMat is not resized: the trace without a row is corrected, then the copy fails.
TEST(DataSetBaselines, MissingBaselineRowStopsAfterThatTracesCorrection) {
  vornaDataSet d;
  ordinaryDataSet(d);
  d.baselineMat.set_size(2, 6);
  EXPECT_THROW(d.calcBaseline(1, 6, false), std::out_of_range);
  EXPECT_TRUE(d.dataTraces[2]->BaselineActive);
  EXPECT_DOUBLE_EQ(d.dataTraces[2]->DataCalc[0], -25.0);
  d.baselineMat.set_size(3, 5);
  EXPECT_THROW(d.calcBaseline(1, 6, false), std::logic_error);
}

// A baselineMat with its rows and no columns is not held: the traces alone are corrected, and
// the global power is their mean square.
TEST(DataSetBaselines, WithoutAHeldCopyTheTracesAloneAreCorrected) {
  vornaDataSet d;
  ordinaryDataSet(d);
  d.baselineMat.set_size(3, 0);
  d.calcBaseline(1, 6, false);
  EXPECT_EQ(d.baselineMat.n_rows, 3u);
  EXPECT_EQ(d.baselineMat.n_cols, 0u);
  d.calcGlobalPower();
  ASSERT_EQ(d.globalPower.n_elem, 6u);
  for (arma::uword c = 0; c < 6; ++c) {
    const double a = (c + 1) - 3.5;
    EXPECT_DOUBLE_EQ(d.dataTraces[0]->DataCalc[c], a) << c;
    EXPECT_DOUBLE_EQ(d.globalPower[c], (a * a + 100.0 * a * a) / 2.0) << c;
  }
  d.clearBaseline(false);
  EXPECT_EQ(d.baselineMat.n_cols, 0u);
  d.calcGlobalPower();
  for (arma::uword c = 0; c < 6; ++c) {
    EXPECT_EQ(d.dataTraces[2]->DataCalc[c], 10.0 * (c + 1)) << c;
    EXPECT_DOUBLE_EQ(d.globalPower[c], 101.0 * (c + 1.0) * (c + 1.0) / 2.0) << c;
  }
  // The sample matrix, not held either, is the traces' Data (0 for the null trace).
  d.avgMat.set_size(3, 0);
  EXPECT_TRUE(vornaTest::allClose(
      d.sampleMatrix(),
      arma::Mat<double>{{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {10, 20, 30, 40, 50, 60}}));
  // A trace shorter than the first one leaves no power to compute.
  d.dataTraces[2]->DataCalc.resize(4);
  EXPECT_THROW(d.calcGlobalPower(), std::out_of_range);
}

// Wavelet data set: 3 frequencies of 2 channels x 4 samples; header f = 4 + 0.5 k Hz.
struct WaveletFixture {
  vornaDataSet d;
  WaveletFixture(vornaFileTypes::vornaFileFormat format, bool header) {
    d.fileFormat = format;
    d.frequencyCount = 3;
    for (int k = 0; k < 3; ++k)
      d.waveletMats.push_back(arma::Mat<double>{{1.0 + k, 2, 3, 6}, {-4, 0, 4, 8.0 * k}});
    if (header) {
      d.waveletHeader = new vornaFileTypes::vornaWaveletHeader();
      d.waveletHeader->StartF0 = 4.0f;
      d.waveletHeader->DeltaF0 = 0.5f;
    }
  }
  // Matrix k multiplied by its frequency, written as the data set does (division by 1/f).
  arma::Mat<double> scaled(int k) const { return d.waveletMats[k] / (1.0 / (4.0 + 0.5 * k)); }
};

TEST(DataSetBaselines, WaveletMatricesAreCorrectedPerFrequency) {
  for (const auto format :
       {vornaFileTypes::vornaFormatWaveletAmplitude, vornaFileTypes::vornaFormatWaveletPhase}) {
    WaveletFixture w(format, true);
    w.d.calcBaseline(2, 3, false);
    ASSERT_EQ(w.d.waveletCalcMats.size(), 3u);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k],
                                      vornaMath::CalcBaseline(w.d.waveletMats[k], 2, 3, true)))
          << format << " " << k;
    EXPECT_DOUBLE_EQ(w.d.waveletCalcMats[1](0, 0), -0.5);

    w.d.calcBaseline(2, 3, true);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k],
                                      vornaMath::CalcBaseline(w.scaled(k), 2, 3, true)))
          << format << " " << k;
  }
}

// Switching the 1/f baseline off leaves each matrix scaled by the same frequency that
// switching it on used, so on/off/on gives the same result as on.
TEST(DataSetBaselines, ClearingTheOneOverFBaselineKeepsTheSameFrequencyPerMatrix) {
  WaveletFixture w(vornaFileTypes::vornaFormatWaveletAmplitude, true);
  w.d.calcBaseline(1, 2, true);
  const std::vector<arma::Mat<double>> corrected = w.d.waveletCalcMats;
  w.d.clearBaseline(true);
  ASSERT_EQ(w.d.waveletCalcMats.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k], w.scaled(k))) << k;
    EXPECT_TRUE(vornaTest::allClose(vornaMath::CalcBaseline(w.d.waveletCalcMats[k], 1, 2, true),
                                    corrected[k]))
        << k;
  }
  EXPECT_DOUBLE_EQ(w.d.waveletCalcMats[0](1, 3), 0.0);
  EXPECT_DOUBLE_EQ(w.d.waveletCalcMats[2](0, 0), 15.0); // 3 x 5 Hz
}

TEST(DataSetBaselines, WithoutHeaderOneOverFDoesNotScale) {
  WaveletFixture w(vornaFileTypes::vornaFormatWaveletAmplitude, false);
  w.d.calcBaseline(1, 4, true);
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k],
                                    vornaMath::CalcBaseline(w.d.waveletMats[k], 1, 4, true)));
  w.d.clearBaseline(true);
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k], w.d.waveletMats[k]));
}

// The number of processed matrices is the smaller of frequencyCount and the list length;
// calcBaseline keeps further entries of waveletCalcMats, clearBaseline(false) trims to it.
TEST(DataSetBaselines, WaveletCountsBoundTheProcessedMatrices) {
  struct Case {
    int frequencyCount;
    std::size_t calcEntriesBefore;
    std::size_t afterCalc, afterClearFalse, afterClearTrue;
  } const cases[] = {
      {0, 2, 2, 0, 2}, {5, 7, 7, 3, 7}, {2, 0, 2, 2, 2}, {3, 1, 3, 3, 3}, {-1, 4, 4, 0, 4},
  };
  for (const Case& c : cases) {
    WaveletFixture w(vornaFileTypes::vornaFormatWaveletAmplitude, true);
    w.d.frequencyCount = c.frequencyCount;
    const arma::Mat<double> marker(1, 1, arma::fill::value(99.0));
    w.d.waveletCalcMats.assign(c.calcEntriesBefore, marker);
    vornaDataSet cleared = w.d;
    vornaDataSet scaled = w.d;

    w.d.calcBaseline(1, 4, false);
    EXPECT_EQ(w.d.waveletCalcMats.size(), c.afterCalc) << c.frequencyCount;
    const int processed = std::max(0, std::min(c.frequencyCount, 3));
    for (std::size_t k = processed; k < w.d.waveletCalcMats.size(); ++k)
      EXPECT_TRUE(vornaTest::allClose(w.d.waveletCalcMats[k], marker))
          << c.frequencyCount << " kept " << k;

    cleared.clearBaseline(false);
    EXPECT_EQ(cleared.waveletCalcMats.size(), c.afterClearFalse) << c.frequencyCount;
    scaled.clearBaseline(true);
    EXPECT_EQ(scaled.waveletCalcMats.size(), c.afterClearTrue) << c.frequencyCount;
  }
}

TEST(DataSetBaselines, UpdateBaselineMatErrorTexts) {
  struct Case {
    const char* what;
    std::vector<int> lengths; // -1 = null entry
    const char* text;
  } const cases[] = {
      {"no entries", {}, "updateBaselineMat: dataTraces is empty."},
      {"all null", {-1, -1}, "updateBaselineMat: all dataTraces are null."},
      {"null entry", {4, 4, -1}, "updateBaselineMat: null dataTrace at index 2"},
      {"100 and 99 samples", {100, 99}, "updateBaselineMat: DataCalc size mismatch at trace 1"},
      {"leading null", {-1, 3}, "updateBaselineMat: null dataTrace at index 0"},
  };
  for (const Case& c : cases) {
    vornaDataSet d;
    for (const int n : c.lengths)
      d.dataTraces.push_back(n < 0 ? nullptr : traceWith(arma::Col<double>(n, arma::fill::ones)));
    EXPECT_EQ(vornaTest::thrownText<std::runtime_error>([&] { d.updateBaselineMat(); }), c.text)
        << c.what;
  }
}

TEST(DataSetBaselines, UpdateBaselineMatCopiesDataCalc) {
  vornaDataSet d;
  d.dataTraces = {traceWith({1, 2}), traceWith({3, 4})};
  d.dataTraces[1]->DataCalc = {-3, -4};
  d.updateBaselineMat();
  EXPECT_TRUE(vornaTest::allClose(d.baselineMat, arma::Mat<double>{{1, 2}, {-3, -4}}));

  // Empty DataCalc: one row per trace (null entries too) and no columns.
  vornaDataSet e;
  e.dataTraces = {traceWith(arma::Col<double>()), nullptr};
  e.updateBaselineMat();
  EXPECT_EQ(e.baselineMat.n_rows, 2u);
  EXPECT_EQ(e.baselineMat.n_cols, 0u);
}

} // namespace
