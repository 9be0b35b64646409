// Merging average files: plain, trial-weighted and block-weighted means, baseline and
// normalisation, the header that travels to the output, and the merges that are refused.
#include "stats/averaging/mergeaverages.h"

#include "formats/drimsaverage.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using vornaIo::vornaString;
using vornaIo::vornaStringList;

namespace {

// The tests choose file names that differ from one another's, so none overwrites an input or
// output that another relies on.
std::string scratch(const std::string& name) {
  return vornaTest::scratchFile("mergeavg", name).string();
}

// Writes an average file; values chosen exactly representable in float32.
std::string averageFile(const std::string& name, const arma::Mat<double>& data,
                        const arma::Col<double>& trials, int code1 = 3,
                        arma::Mat<double> block = arma::Mat<double>(1, 2, arma::fill::ones)) {
  // The writer reports success as an empty text. The check is an EXPECT because ASSERT cannot be
  // used in a function that returns a value; after a failed write the path is still returned and
  // the test runs on.
  const std::string p = scratch(name);
  // The fixed arguments reappear in the header checks: 250 as sampling rate, 4 as second code, 17
  // as trigger point, 10 as data type. The columns of two values and of one value show the
  // joining, since two merged files must give 4 and 2 values.
  const vornaString result = vornaFileTypes::SaveDrimsAvgFile(
      vornaString(p), data, static_cast<int>(data.n_rows), static_cast<int>(data.n_cols), trials,
      block, 250.0f, arma::Col<double>{1, 2}, arma::Col<double>{3}, code1, 4, 17, 10, 5, 6, 0, {});
  EXPECT_TRUE(result.narrow.empty()) << result.narrow;
  return p;
}

// Order counts: later files are measured against the first one, and messages number the files by
// their place in this list, starting at 0.
vornaStringList files(const std::vector<std::string>& paths) {
  vornaStringList out;
  for (const std::string& p : paths)
    out.push_back(vornaString(p));
  return out;
}

struct Output {
  vornaFileTypes::vornaDrimsHeader header;
  arma::Mat<double> data;
};

Output readOutput(const std::string& p) {
  bool error = false;
  vornaString message;
  Output o;
  // The header comes first because the matrix is read through it.
  o.header = vornaFileTypes::ReadDrimsHeader(&error, &message, vornaString(p));
  EXPECT_FALSE(error) << message.narrow;
  o.data = vornaFileTypes::ReadDrimsAvgMat(&error, &message, o.header);
  return o;
}

void expectNear(const arma::Mat<double>& got, const arma::Mat<double>& expected,
                const std::string& what) {
  // A failed ASSERT leaves only this helper, before the loop could index past the smaller matrix;
  // the calling test goes on. The relative 1e-6 leaves room for float32 rounding of about 6e-8.
  ASSERT_EQ(got.n_rows, expected.n_rows) << what;
  ASSERT_EQ(got.n_cols, expected.n_cols) << what;
  for (arma::uword k = 0; k < got.n_elem; ++k)
    EXPECT_TRUE(vornaTest::nearRel(got(k), expected(k), 1e-6))
        << what << " [" << k << "]: " << got(k) << " vs " << expected(k);
}

// Weighting 1 is the plain mean, 2 weights by trial numbers and 3 by block matrices. The defaults
// leave the data unshifted and unscaled. The returned text carries success and refusal alike.
std::string merge(const std::vector<std::string>& in, const std::string& out, int weighting,
                  bool baseline = false, int first = -1, int last = -1, int normalisation = 1) {
  return vornaMath::MergeAvgFiles(files(in), vornaString(out), weighting, baseline, first, last,
                                  normalisation)
      .narrow;
}

const arma::Mat<double> kM1 = {{1.0, 2.0, 3.0}, {-4.0, 0.5, 6.0}};
const arma::Mat<double> kM2 = {{5.0, -2.0, 1.5}, {8.0, 2.5, 0.25}};

} // namespace

TEST(MergeAverages, TrialNumbersWeightTheMean) {
  // A file's weight is its largest trial count over the channels, here 10 and 30. The maximum sits
  // in the first channel of one file and the second of the other, so weights taken from a fixed
  // channel would miss the expected mean.
  const std::string a = averageFile("a.at", kM1, {10, 8});
  const std::string b = averageFile("b.at", kM2, {25, 30});
  const std::string out = scratch("ab.at");
  EXPECT_EQ(merge({a, b}, out, 2), "Averaged file successfully written to: \n" + out);
  const Output o = readOutput(out);
  expectNear(o.data, (10.0 * kM1 + 30.0 * kM2) / 40.0, "weighted");
  // Counts add up channel by channel, 10 + 25 and 8 + 30, although the weights use only each
  // file's maximum.
  vornaTest::expectColumn(o.header.HeaderVector1, {35, 38}, 0, "summed trial counts");
  EXPECT_EQ(o.header.HeaderCode1, 3);
  EXPECT_EQ(o.header.HeaderCode2, 4);
  EXPECT_EQ(o.header.TrigPoint, 17);
  EXPECT_EQ(o.header.DataTypeVal, 10);
  EXPECT_EQ(o.header.EffectDf, 0);
  EXPECT_EQ(o.header.ErrorDf, 0);
  EXPECT_DOUBLE_EQ(o.header.SampRate, 250.0);
  EXPECT_EQ(o.header.HeaderVector2.n_elem, 4u) << "further columns joined";
  EXPECT_EQ(o.header.HeaderVector3.n_elem, 2u);

  // The plain mean of the same files ignores the trial numbers.
  EXPECT_EQ(merge({a, b}, out, 1), "Averaged file successfully written to: \n" + out);
  // The first element tells the two means apart: (1 + 5) / 2 = 3 here, against (10 * 1 + 30 * 5) /
  // 40 = 4 with trial weights.
  expectNear(readOutput(out).data, (kM1 + kM2) / 2.0, "plain");
}

TEST(MergeAverages, SingleFileAndMissingTrialCounts) {
  const std::string a = averageFile("single.at", kM1, {12, 12});
  const std::string out = scratch("single-out.at");
  merge({a}, out, 1);
  Output o = readOutput(out);
  expectNear(o.data, kM1, "one file");
  vornaTest::expectColumn(o.header.HeaderVector1, {12, 12}, 0, "its trial counts");

  // No counts: 1 per channel; a column of the wrong length: its mean for every channel.
  const std::string none = averageFile("none.at", kM1, {});
  // Three counts for two channels do not fit, so both channels get (4 + 6 + 20) / 3 = 10. The
  // weight is then 10 too, not the largest raw count 20.
  const std::string odd = averageFile("odd.at", kM2, {4, 6, 20});
  merge({none, odd}, out, 2);
  o = readOutput(out);
  vornaTest::expectColumn(o.header.HeaderVector1, {11, 11}, 0, "1 + mean 10");
  expectNear(o.data, (1.0 * kM1 + 10.0 * kM2) / 11.0, "weights 1 and 10");

  // A file whose largest count is below 1 (here negative) adds nothing to the mean.
  const std::string negative = averageFile("negative.at", kM2, {-5, -5});
  merge({a, negative}, out, 2);
  expectNear(readOutput(out).data, kM1, "weight 0");
}

TEST(MergeAverages, BaselineAndNormalisation) {
  // Every row of the first matrix has mean 2 and every row of the second mean 4, which gives each
  // file one known scale.
  const arma::Mat<double> meanTwo = {{1, 3, 2}, {2, 2, 2}};
  const arma::Mat<double> meanFour = {{4, 4, 4}, {2, 6, 4}};
  const std::string a = averageFile("n2.at", meanTwo, {1, 1});
  const std::string b = averageFile("n4.at", meanFour, {1, 1});
  const std::string out = scratch("norm.at");
  // Each file is divided by its own mean, and the average is multiplied by 3, the mean of 2 and 4,
  // to return to the original range. First element: (1/2 + 4/4) / 2 * 3 = 2.25.
  merge({a, b}, out, 1, false, -1, -1, 4);
  expectNear(readOutput(out).data, (meanTwo / 2.0 + meanFour / 4.0) / 2.0 * 3.0, "mean scaled");

  // The limits -1 and 5 lie outside the three points, and the baseline then spans all of them.
  merge({a, b}, out, 1, true, -1, 5);
  const arma::Mat<double> merged = readOutput(out).data;
  for (arma::uword r = 0; r < merged.n_rows; ++r)
    EXPECT_NEAR(arma::mean(merged.row(r)), 0.0, 1e-6) << "whole-epoch baseline, row " << r;

  // Baseline points count from 1, so 1 to 1 is the first column. Row 0 becomes 0, 2, 1 in one file
  // and 0, 0, 0 in the other, which gives 0 and 1 in the merged columns checked below.
  merge({a, b}, out, 1, true, 1, 1);
  const arma::Mat<double> first = readOutput(out).data;
  EXPECT_NEAR(first(0, 0), 0.0, 1e-6);
  EXPECT_NEAR(first(0, 1), (2.0 + 0.0) / 2.0, 1e-6);
}

TEST(MergeAverages, BlockMatricesWeightElementByElement) {
  const arma::Mat<double> w1 = {{1, 2, 4}, {0.5, 1, 2}};
  const arma::Mat<double> w2 = {{2, 2, 1}, {1, 0.25, 4}};
  const std::string a = averageFile("w1.at", kM1, {1, 1}, 3, w1);
  const std::string b = averageFile("w2.at", kM2, {1, 1}, 3, w2);
  const std::string out = scratch("weighted.at");
  EXPECT_EQ(merge({a, b}, out, 3), "Averaged file successfully written to: \n" + out);
  // Each element has its own weight 1/w. For the first one: (1/1 + 5/2) / (1/1 + 1/2) = 3.5 / 1.5,
  // about 2.333.
  expectNear(readOutput(out).data, (kM1 / w1 + kM2 / w2) / (1.0 / w1 + 1.0 / w2), "1/w weights");

  // A block of 2 values cannot weight 2 x 3 data element by element.
  const std::string wrong = averageFile("wrong.at", kM2, {1, 1}, 3, arma::Mat<double>(1, 2));
  // The successful merge above left this file behind; without removing it the check for a missing
  // output would fail.
  std::filesystem::remove(out);
  EXPECT_NE(merge({a, wrong}, out, 3).find("block matrix of 2 values"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(MergeAverages, RefusedMergesWriteNothing) {
  const std::string a = averageFile("ref.at", kM1, {1, 1});
  const std::string moreChannels =
      averageFile("c3.at", arma::Mat<double>(3, 3, arma::fill::ones), {});
  const std::string morePoints =
      averageFile("p4.at", arma::Mat<double>(2, 4, arma::fill::ones), {});
  const std::string out = scratch("refused.at");
  // Clears what an earlier run may have left, since the refusals below share this path and its
  // absence is checked once after them.
  std::filesystem::remove(out);
  EXPECT_EQ(merge({a, moreChannels}, out, 1),
            "File nr. 1 " + moreChannels +
                " has a different number of channels (3) than first file " + a +
                " which has 2 channels!");
  // The repeated first file passes, which shows that a later misfit is named by its own place, 2.
  EXPECT_EQ(merge({a, a, morePoints}, out, 1),
            "File nr. 2 " + morePoints + " has a different number of points (4) than first file " +
                a + " which has 3 points!");
  const std::string missing = scratch("missing.at");
  EXPECT_EQ(merge({a, missing}, out, 1), "error in ReadDrimsHeader - file:\n" + missing +
                                             "\ncould not be opened for reading.\n");
  EXPECT_EQ(merge({}, out, 1), "No input files given to vornaMath::MergeAvgFiles!");
  EXPECT_NE(merge({a}, out, 4).find("Unknown weighting 4"), std::string::npos);
  EXPECT_NE(merge({a}, out, 1, false, -1, -1, 5).find("Unknown normalisation 5"),
            std::string::npos);
  // Undefined weights and scales are refused instead of written as NaN.
  const std::string noTrials = averageFile("zero-trials.at", kM1, {0, 0.5});
  const std::string negativeTrials = averageFile("negative-trials.at", kM2, {-3, -3});
  EXPECT_NE(merge({noTrials, negativeTrials}, out, 2).find("trial count of 1 or more"),
            std::string::npos);
  // All-zero data leave nothing but 0 to divide by, so the scaling is refused and the file named.
  const std::string zeros = averageFile("zeros.at", arma::Mat<double>(2, 3, arma::fill::zeros), {});
  EXPECT_NE(merge({a, zeros}, out, 1, false, -1, -1, 2)
                .find("File nr. 1 " + zeros + " cannot be normalised"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(merge({a}, scratch("no-such-folder/x.at"), 1),
            "error in SaveAvgFile - file:" + scratch("no-such-folder/x.at") +
                "could not be opened for writing.");
}
