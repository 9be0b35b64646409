// Wavelet matrix files: writer round trip with every field, hand-made older versions (data at
// byte 48, 68 and 80), frequency access, and the refusal of malformed files.
#include "formats/waveletfile.h"

#include "bytebuilder.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using vornaFileTypes::ReadFloatWaveletMat;
using vornaFileTypes::ReadWaveletFrequency;
using vornaFileTypes::ReadWaveletHeader;
using vornaFileTypes::ReadWaveletMat;
using vornaFileTypes::SaveWaveletMat;
using vornaFileTypes::vornaWaveletHeader;
using vornaIo::vornaString;

namespace {

// Every file of these tests goes under the one scratch group "wavelet", so a name used twice
// stands for the same path.
std::string scratch(const std::string& name) {
  return vornaTest::scratchFile("wavelet", name).string();
}

// A file of the given version with NDim `nDim`, 2 channels, 3 points and 2 frequencies; value
// k of the data is k + 1. Items 10 to 17 hold 10 ... 17 where the version has them.
std::string waveletFile(float version, float nDim = 3.0f) {
  // The nine items up to NDim are in every version. The later blocks are cumulative: each version
  // adds its items behind those of the version before, so a version-4 file has 14 items and a
  // version-5 file 17.
  vornaTest::BigEndianBytes b;
  b.f32s({version, 256.0f, 1.0f, 4.0f, 8.0f, 2.0f, 7.0f, 5.0f, nDim});
  if (version > 1)
    b.f32s({10, 11, 12});
  if (version > 2)
    b.f32(13);
  if (version > 3)
    b.f32(14);
  if (version > 4)
    b.f32s({15, 16, 17});
  // The extents (channels, points, frequencies) follow the last item the version has, so their
  // place moves with it: byte 36 in version 1, 56 in version 4, 68 in version 5. The data start 12
  // bytes later, at 48, 68 and 80.
  b.f32s({2, 3, 2});
  for (int k = 0; k < 12; ++k)
    b.f32(static_cast<float>(k + 1));
  return b.bytes;
}

// The loops below reuse one name for all their cases, so a case must finish reading its file
// before the next one is written.
std::string writeFixture(const std::string& name, const std::string& bytes) {
  const std::string p = scratch(name);
  vornaTest::writeBytes(p, bytes);
  return p;
}

// Clears the error flag on each call but leaves the message as it is, so a caller can put text
// there first and see whether the reader appends to it.
vornaWaveletHeader readHeader(const std::string& p, bool* error, vornaString* message) {
  *error = false;
  return ReadWaveletHeader(error, message, vornaString(p));
}

} // namespace

// Nearly every argument differs from its neighbours, so two fields swapped between writer and
// reader show up. Version, NDim and the extents are not passed in: the writer supplies them, the
// extents from the matrices.
TEST(WaveletFile, WrittenFileKeepsEveryField) {
  arma::Mat<double> a(3, 4), b(3, 4);
  for (arma::uword k = 0; k < a.n_elem; ++k) {
    // Multiples of 0.1 have no exact float form, so this matrix shows the rounding to 4-byte
    // values; the whole numbers in b survive unchanged.
    a(k) = 0.1 * static_cast<double>(k) + 1e-9;
    b(k) = -static_cast<double>(k);
  }
  const std::string p = scratch("roundtrip.awa");
  const vornaString result =
      SaveWaveletMat({a, b}, vornaString(p), 500, 1, 2, 40, 2, 7, 5, 1, 4, 0, 38, 101, 11, 2, 74);
  ASSERT_TRUE(result.narrow.empty()) << result.narrow;
  bool error = false;
  vornaString message;
  vornaWaveletHeader h = readHeader(p, &error, &message);
  ASSERT_FALSE(error) << message.narrow;
  EXPECT_EQ(h.Version, 5.0f);
  EXPECT_EQ(h.SampRate, 500.0f);
  EXPECT_EQ(h.AvgRef, 1.0f);
  EXPECT_EQ(h.StartF0, 2.0f);
  EXPECT_EQ(h.EndF0, 40.0f);
  EXPECT_EQ(h.DeltaF0, 2.0f);
  EXPECT_EQ(h.NTap, 7.0f);
  EXPECT_EQ(h.SigmaM, 5.0f);
  EXPECT_EQ(h.NDim, 3.0f);
  EXPECT_EQ(h.EegMegStatus, 1.0f);
  EXPECT_EQ(h.NChanExtra, 4.0f);
  EXPECT_EQ(h.AmpPhaseStatus, 0.0f);
  EXPECT_EQ(h.NTrials, 38.0f);
  EXPECT_EQ(h.TrigPoint, 101.0f);
  // The data type and both degrees of freedom are stored, not dropped.
  EXPECT_EQ(h.DataTypeVal, 11.0f);
  EXPECT_EQ(h.EffectDf, 2.0f);
  EXPECT_EQ(h.ErrorDf, 74.0f);
  EXPECT_EQ(h.DataOffset, 80);
  // Rows are channels and columns are points; the third extent is the number of matrices passed
  // in, one for each frequency.
  EXPECT_EQ(h.Dims, (std::vector<float>{3, 4, 2}));

  const std::vector<arma::Mat<double>> mats = ReadWaveletMat(&error, &message, h);
  ASSERT_EQ(mats.size(), 2u);
  // The expected values take the same trip through float as the stored ones, which lets the
  // comparison use a tolerance of 0.
  const arma::Mat<double> roundedA =
      arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::Mat<float>>::from(a));
  EXPECT_TRUE(arma::approx_equal(mats[0], roundedA, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(mats[1], b, "absdiff", 0.0));
  const std::vector<arma::Mat<float>> floats = ReadFloatWaveletMat(&error, &message, h);
  ASSERT_EQ(floats.size(), 2u);
  EXPECT_TRUE(
      arma::approx_equal(floats[0], arma::conv_to<arma::Mat<float>>::from(a), "absdiff", 0.0f));
  EXPECT_TRUE(
      arma::approx_equal(ReadWaveletFrequency(&error, &message, h, 1), mats[1], "absdiff", 0.0));
  // Frequencies count from 0, so -1 and 2 lie on either side of the two stored. Such an index
  // gives a zero matrix of the usual size and leaves the error flag unset, as the check after the
  // loop confirms.
  for (int outside : {-1, 2})
    EXPECT_TRUE(arma::approx_equal(ReadWaveletFrequency(&error, &message, h, outside),
                                   arma::Mat<double>(3, 4, arma::fill::zeros), "absdiff", 0.0))
        << outside;
  EXPECT_FALSE(error);
}

TEST(WaveletFile, OlderVersionsTakeTheDefaultsOfWhatTheyLack) {
  struct Case {
    float version;
    int dataOffset;
    float eegMeg, nTrials, trigPoint, dataType, effectDf, errorDf;
  };
  // Version 1 ends at item 9, so all six fields take defaults. Version 4 reaches item 14 and lacks
  // only the data type and the degrees of freedom, which become 0 and -1.
  const std::vector<Case> cases = {
      {1, 48, 0, 1, 1, 0, -1, -1},
      {4, 68, 10, 13, 14, 0, -1, -1},
      {5, 80, 10, 13, 14, 15, 16, 17},
  };
  for (const Case& c : cases) {
    const std::string what = "version " + std::to_string(c.version);
    const std::string p = writeFixture("old.awa", waveletFile(c.version));
    bool error = false;
    vornaString message;
    vornaWaveletHeader h = readHeader(p, &error, &message);
    ASSERT_FALSE(error) << what << message.narrow;
    EXPECT_EQ(h.DataOffset, c.dataOffset) << what;
    EXPECT_EQ(h.EegMegStatus, c.eegMeg) << what;
    EXPECT_EQ(h.NTrials, c.nTrials) << what;
    EXPECT_EQ(h.TrigPoint, c.trigPoint) << what;
    EXPECT_EQ(h.DataTypeVal, c.dataType) << what;
    EXPECT_EQ(h.EffectDf, c.effectDf) << what;
    EXPECT_EQ(h.ErrorDf, c.errorDf) << what;
    EXPECT_EQ(h.Dims, (std::vector<float>{2, 3, 2})) << what;
    // Point by point, channel fastest: frequency 1 starts with value 7.
    const arma::Mat<double> expected = {{7, 9, 11}, {8, 10, 12}};
    EXPECT_TRUE(
        arma::approx_equal(ReadWaveletFrequency(&error, &message, h, 1), expected, "absdiff", 0.0))
        << what;
    EXPECT_TRUE(
        arma::approx_equal(ReadWaveletMat(&error, &message, h)[1], expected, "absdiff", 0.0))
        << what;
  }
}

TEST(WaveletFile, MalformedFilesAreRefused) {
  bool error = false;
  vornaString message;
  // Only NDim is changed here; the extents and data remain those of a good file. The refusal comes
  // as a fatal text, not through the error flag as in the cases below.
  const std::string twoDims = writeFixture("twodims.awa", waveletFile(5, 2.0f));
  EXPECT_EQ(vornaTest::fatalText([&] { readHeader(twoDims, &error, &message); }),
            "unknown wavelet file format!");

  const std::string whole = waveletFile(5);
  vornaTest::BigEndianBytes huge;
  huge.f32s({2, 3, 1e6f});
  std::string manyFrequencies = whole;
  // Byte 68 is where the extents of a version-5 file start, 17 items of 4 bytes in. The million
  // frequencies would need 24 million bytes of data, where the file has 48.
  manyFrequencies.replace(68, 12, huge.bytes);
  vornaTest::BigEndianBytes fraction;
  fraction.f32s({2.5f, 3, 2});
  std::string fractional = whole;
  // Cut down to 2, the channel count 2.5 would fit the data exactly, so the fraction itself has to
  // be noticed.
  fractional.replace(68, 12, fraction.bytes);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cut in the data", whole.substr(0, whole.size() - 4)},
      {"cut in the header", whole.substr(0, 30)},
      {"more frequencies than data", manyFrequencies},
      {"a fractional channel count", fractional},
  };
  for (const auto& [what, bytes] : cases) {
    const std::string p = writeFixture("bad.awa", bytes);
    vornaWaveletHeader h = readHeader(p, &error, &message);
    EXPECT_TRUE(error) << what;
    // The data readers refuse the same header instead of returning zeros as data.
    error = false;
    // The flag was cleared just before because the header read had already set it; otherwise the
    // next check would pass whatever this call did.
    ReadWaveletMat(&error, &message, h);
    EXPECT_TRUE(error) << what;
  }

  // No test in this file writes this name, so opening it must fail.
  const std::string missing = scratch("missing.awa");
  vornaWaveletHeader h = readHeader(missing, &error, &message);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadWaveletHeader - file:\n" + missing +
                                "\ncould not be opened for reading.\n");
  // The open failure above is expected to stand alone in the message, whereas the empty path adds
  // its text behind what is already there.
  message = vornaString("before: ");
  readHeader("", &error, &message);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "before: error in ReadWaveletHeader  - filepath is empty!");
}

TEST(WaveletFile, WriterEdgeCasesAndFailures) {
  const std::string p = scratch("empty.awa");
  // No matrices is not a failure: an empty result text means success, and the file is a complete
  // header of 80 bytes that reads back without error.
  EXPECT_TRUE(SaveWaveletMat({}, vornaString(p), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, -1, -1)
                  .narrow.empty());
  EXPECT_EQ(std::filesystem::file_size(p), 20u * 4u) << "17 header values and three zero extents";
  bool error = false;
  vornaString message;
  const vornaWaveletHeader h = readHeader(p, &error, &message);
  EXPECT_FALSE(error);
  EXPECT_EQ(h.Dims, (std::vector<float>{0, 0, 0}));

  EXPECT_FALSE(SaveWaveletMat({}, vornaString(""), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, -1, -1)
                   .narrow.empty());
  const std::string noFolder = scratch("no-such-folder/x.awa");
  EXPECT_NE(SaveWaveletMat({}, vornaString(noFolder), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, -1, -1)
                .narrow.find("could not be opened for writing"),
            std::string::npos);
  // On Linux this device opens normally but refuses written data as if the disk were full, which
  // separates a failed write from a failed open. Where it does not exist the check is skipped.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_NE(SaveWaveletMat({arma::Mat<double>(40, 40, arma::fill::ones)},
                             vornaString("/dev/full"), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, -1,
                             -1)
                  .narrow.find("could not be written"),
              std::string::npos);
  }
  // The second matrix has one column fewer than the first. Unlike the path and write failures
  // above, this mismatch arrives as an exception, not as a returned text.
  EXPECT_THROW(SaveWaveletMat({arma::Mat<double>(3, 4), arma::Mat<double>(3, 3)}, vornaString(p), 1,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, -1, -1),
               std::out_of_range);
}

TEST(WaveletFile, HeaderValuesAreTracedOnTheDebugOutput) {
  const std::string p = writeFixture("traced.awa", waveletFile(1));
  // The capture has to exist before the header is read, or the trace would be missed. With a
  // version-1 file the trace holds the nine stored items and the three extents, without lines for
  // defaulted fields.
  vornaSys::DebugCapture capture;
  bool error = false;
  vornaString message;
  readHeader(p, &error, &message);
  EXPECT_EQ(capture.text(), "start reading wavelet header from file:  \n" + p +
                                "\nfile version: 1\nSampRate: 256\nAvgRef: 1\nStartF0: 4\n"
                                "EndF0: 8\nDeltaF0: 2\nNTap: 7\nSigmaM: 5\nNDim: 3\nNChan: 2\n"
                                "NPoints: 3\nNFrequ: 2\n");
}
