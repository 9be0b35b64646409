// Filter passes over sequential files: output names and dummy files, values against scipy's
// filtfilt and against the designs' own zero-phase filter, event channels left alone, spatial
// blocks, skips, and passes that stop or fail.
#include "erpfixture.h"

#include "core/workerpool.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/fir/filtersets.h"
#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"
#include "matrix/elementfunctions.h"
#include "stats/eeg/spatialfilters.h"

#include <vector>

namespace {

#include "erpfilter_reference.inc"

using erpTest::qpath;

class ErpFilterFiles : public erpTest::ErpThread {
protected:
  // s01.TAW of the float recording (3 EEG channels, 1 event channel) in a fresh folder.
  std::filesystem::path taw(const std::string& dirName, int samples = 600) {
    const auto dir = folder(dirName);
    vornaTest::writeBytes(dir / "s01.RAW", erpTest::egiRaw(true, 3, 1, samples));
    bool stop = false, skip = false;
    QString made;
    EXPECT_EQ(thread.TransRawTaw(stop, skip, made, qpath(dir / "s01.RAW")), QString());
    return made.toStdString();
  }
  static QList<QVornaFilterSet> butterworths() {
    return {QVornaFilterSet(arma::Col<double>(kLowB), arma::Col<double>(kLowA),
                            QStringLiteral("lowpass 30 Hz"), QStringLiteral("LP40")),
            QVornaFilterSet(arma::Col<double>(kHighB), arma::Col<double>(kHighA),
                            QStringLiteral("highpass 1 Hz"), QStringLiteral("HP01"))};
  }
  QString filter(const std::filesystem::path& input, const QList<QVornaFilterSet>& designs) {
    canceled = skipped = false;
    return thread.FilterEegFiles(canceled, skipped, output, qpath(input), designs);
  }
  static arma::Col<double> channelOf(const QString& path, int c) {
    bool error = false;
    vornaIo::vornaString message;
    auto header = vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
    return vornaFileTypes::ReadTawSegment(&message, header, c, 0.0, vornaTest::kInf);
  }
  bool canceled = false;
  bool skipped = false;
  QString output;
};

TEST_F(ErpFilterFiles, InPlacePassesRenameTheFileAndLeaveDummiesAndMatchFiltfilt) {
  const auto input = taw("chain");
  const auto dir = input.parent_path();
  const arma::Col<double> events = channelOf(qpath(input), 3);
  const arma::Col<double> other = channelOf(qpath(input), 0);
  ASSERT_EQ(filter(input, butterworths()), QString());
  EXPECT_EQ(output, qpath(dir / "s01.LP40.HP01.TAW"));
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.TAW.dummy"));
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.LP40.TAW.dummy"));
  EXPECT_FALSE(std::filesystem::exists(input));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.LP40.TAW"));
  EXPECT_EQ(std::filesystem::file_size(dir / "s01.TAW.dummy"), 0u);

  const arma::Col<double> got = channelOf(output, kFilteredChannel);
  ASSERT_EQ(got.n_elem, 600u);
  for (int s = 0; s < 600; ++s)
    ASSERT_NEAR(got(s), kFiltered[s], 2e-3) << s;
  // Each channel is exactly the design's zero-phase filter of the stored values, stored as floats.
  arma::Col<double> x = other;
  for (const QVornaFilterSet& d : butterworths())
    x = arma::conv_to<arma::Col<double>>::from(
        arma::conv_to<arma::Col<float>>::from(d.filtered(x)));
  EXPECT_TRUE(arma::all(channelOf(output, 0) == x));
  // The event channel is never filtered.
  EXPECT_TRUE(arma::all(channelOf(output, 3) == events));
}

// Channel blocks filtered on several threads give the file of one thread, byte for byte: 13 EEG
// channels and an event channel make three whole blocks of four and a short one.
TEST_F(ErpFilterFiles, ChannelBlocksOnAnyThreadCountGiveTheSameFile) {
  std::string oneThread;
  for (const int threads : {1, 2, 3, 16}) {
    vornaIo::setWorkerThreads(threads);
    const auto dir = folder("threads" + std::to_string(threads));
    vornaTest::writeBytes(dir / "s01.RAW", erpTest::egiRaw(true, 13, 1, 1500));
    bool stop = false, skip = false;
    QString made;
    ASSERT_EQ(thread.TransRawTaw(stop, skip, made, qpath(dir / "s01.RAW")), QString());
    ASSERT_EQ(filter(made.toStdString(), butterworths()), QString()) << threads;
    const std::string bytes = vornaTest::readBytes(output.toStdString());
    if (threads == 1)
      oneThread = bytes;
    else
      EXPECT_TRUE(bytes == oneThread) << threads << " threads";
  }
  vornaIo::setWorkerThreads(0);
  EXPECT_GT(oneThread.size(), 14u * 1500 * 4);
}

// The file's floats are widened and narrowed in place within each channel's column, piece by
// piece: a recording of an odd length over several pieces gives every channel exactly the
// designs' zero-phase filter of its stored values.
TEST_F(ErpFilterFiles, LongOddRecordingsMatchTheDesignsFilterExactly) {
  constexpr int kSamples = 2 * 1024 + 37;
  const auto input = taw("long", kSamples);
  std::vector<arma::Col<double>> stored;
  for (int c = 0; c < 3; ++c)
    stored.push_back(channelOf(qpath(input), c));
  ASSERT_EQ(filter(input, butterworths()), QString());
  for (int c = 0; c < 3; ++c) {
    arma::Col<double> x = stored[static_cast<std::size_t>(c)];
    for (const QVornaFilterSet& d : butterworths())
      x = arma::conv_to<arma::Col<double>>::from(
          arma::conv_to<arma::Col<float>>::from(d.filtered(x)));
    const arma::Col<double> got = channelOf(output, c);
    ASSERT_EQ(got.n_elem, static_cast<arma::uword>(kSamples));
    EXPECT_TRUE(arma::all(got == x)) << "channel " << c;
  }
}

TEST_F(ErpFilterFiles, KeptIntermediateFilesAndTheSkipSetting) {
  const auto input = taw("keep");
  const auto dir = input.parent_path();
  thread.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = true;
  ASSERT_EQ(filter(input, butterworths()), QString());
  EXPECT_TRUE(std::filesystem::exists(input));
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.LP40.TAW"));
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.LP40.HP01.TAW"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.TAW.dummy"));
  // Copying never overwrites an output.
  const QString refused = filter(input, butterworths());
  EXPECT_EQ(refused, "Error in FilterEegFiles: failed to copy file for filtering.\nCheck storage "
                     "space and write permissions!");
  // With the skip setting both outputs are found; the notice is given once.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  EXPECT_EQ(filter(input, butterworths()), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_EQ(output, qpath(dir / "s01.LP40.HP01.TAW"));
}

TEST_F(ErpFilterFiles, AnInPlacePassStopsBeforeADesignWhoseFileIsFound) {
  const auto input = taw("found");
  const auto dir = input.parent_path();
  const arma::Col<double> source = channelOf(qpath(input), 0);
  vornaTest::writeBytes(dir / "s01.LP40.HP01.TAW", "older");
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  EXPECT_EQ(filter(input, butterworths()), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_EQ(output, qpath(dir / "s01.LP40.HP01.TAW"));
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.LP40.HP01.TAW"), "older");
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.TAW.dummy"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.LP40.TAW.dummy"));
  // The low-pass file holds the low-pass alone.
  const QVornaFilterSet low = butterworths().front();
  arma::Col<double> x = source;
  const arma::Col<double> want = arma::conv_to<arma::Col<double>>::from(
      arma::conv_to<arma::Col<float>>::from(low.filtered(x)));
  EXPECT_TRUE(arma::all(channelOf(qpath(dir / "s01.LP40.TAW"), 0) == want));
}

TEST_F(ErpFilterFiles, AStoppedPassRemovesItsFileAndTheChainsDummies) {
  const auto input = taw("stop");
  const auto dir = input.parent_path();
  // First pass: 3 channels x 2 progress points; stop inside the second pass.
  progressCount = 0;
  stopAt = 8;
  EXPECT_EQ(filter(input, butterworths()), QString());
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.LP40.TAW"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.TAW.dummy"));
  EXPECT_FALSE(std::filesystem::exists(input));
  // So a rerun with the skip setting rebuilds the sequential file instead of skipping it.
  channel.stopMutex.unlock();
  stopAt = 0;
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  bool skip = false, stop = false;
  QString rebuilt;
  EXPECT_EQ(thread.TransRawTaw(stop, skip, rebuilt, qpath(dir / "s01.RAW")), QString());
  EXPECT_FALSE(skip);
}

TEST_F(ErpFilterFiles, AFailingFilterRemovesTheFileAndReportsTheLibraryText) {
  const auto input = taw("fail", 20); // too short for an order-10 filter
  QList<QVornaFilterSet> designs{QVornaFilterSet(arma::Col<double>(11, arma::fill::ones),
                                                 arma::Col<double>{1.0}, "fir", "FIR")};
  // The library's text reaches the driver's exception guard as a standard exception.
  try {
    filter(input, designs);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_TRUE(QString::fromLatin1(e.what()).contains("FBFilterM")) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(input));
  EXPECT_FALSE(std::filesystem::exists(input.parent_path() / "s01.FIR.TAW"));
}

TEST_F(ErpFilterFiles, SpatialPassesRunInBlocksOf500AndEqualOneWholeFilter) {
  for (int samples : {1000, 1001}) {
    const auto input = taw("spatial" + std::to_string(samples), samples);
    {
      // Three sensors on the unit sphere.
      QMutexLocker lock(&doc.documentMutex);
      doc.sensorConfig.SensorPosCart = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.6, 0.8, 0.0}};
    }
    arma::Mat<double> before(3, samples);
    for (int c = 0; c < 3; ++c)
      before.row(c) = channelOf(qpath(input), c).t();
    const QVornaFilterSet design(30.0, QStringLiteral("FWHM 30 deg lowpass"),
                                 QStringLiteral("SLP"));
    progressCount = 0;
    ASSERT_EQ(filter(input, {design}), QString());
    EXPECT_EQ(progressCount, 1); // after block 0 only
    arma::Mat<double> positions = doc.sensorConfig.SensorPosCart;
    const vornaFileTypes::vornaSpatFilterSet set(
        vornaMatrix::acos_d(vornaMath::CalcInvCosPhiMat(positions)),
        30.0 * 3.141592653589793 / 360.0, vornaIo::vornaString("FWHM 30 deg lowpass"),
        vornaIo::vornaString("SLP"));
    arma::Mat<double> want;
    vornaMath::SpatFilt(before, want, set);
    for (int c = 0; c < 3; ++c) {
      const arma::Col<double> got = channelOf(output, c);
      ASSERT_EQ(got.n_elem, static_cast<arma::uword>(samples));
      for (int s = 0; s < samples; ++s)
        ASSERT_EQ(got(s), static_cast<double>(static_cast<float>(want(c, s)))) << c << " " << s;
    }
  }
}

} // namespace
