// TAW files: channel-major offsets, segments with their range and channel checks, windows,
// trials, blocks, 16-bit rounding, offsets past 4 GiB, short files and the placeholders.

#include "egifixture.h"
#include "vornatest.h"

#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"

#include "system/debugoutput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// As the end of a segment, infinity asks for everything up to the block's last sample.
const double kInf = std::numeric_limits<double>::infinity();
const int N = egiFixture::kTawChannels;
const int S = egiFixture::kTawSamples;
// 360 / 2^10 in single precision.
const float kStep = 0.3515625f;

// The flag starts as true, so a reader that forgets to clear it on success fails here. The check
// is an EXPECT: the header is returned even after a failure, and the calling test goes on with it.
vornaRawEgisHeader header(const std::string& path) {
  bool error = true;
  vornaString message;
  vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, vornaString(path));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

// Each call places the complete fixture bytes again, so a test may cut or overwrite its file and
// call this once more for a whole one.
vornaRawEgisHeader int16Taw() {
  return header(egiFixture::place("i.taw", egiFixture::bytes(egiFixture::kTawInt16)));
}

vornaRawEgisHeader floatTaw() {
  return header(egiFixture::place("f.taw", egiFixture::bytes(egiFixture::kTawFloat)));
}

// The expected value of sample k in a block, where block N is the event block. The product is
// formed in single precision but loses nothing: the step is 45/128, and 45 x 32768 still fits the
// 24-bit significand of a float. That is why the tests can compare with zero tolerance.
double int16Value(int block, int k) {
  return static_cast<double>(static_cast<float>(egiFixture::kTawInt16Stored[block * S + k]) *
                             kStep);
}

TEST(TawSegment, ReadsWholeBlocksAndRanges) {
  vornaRawEgisHeader h = int16Taw();
  EXPECT_TRUE(h.isTaw);
  // The old text must be gone after a successful read, since callers take an empty message as
  // success.
  vornaString message("old");
  // Channels 0 and 1 and, as channel N, the event block after them.
  for (int block = 0; block <= N; ++block) {
    const arma::Col<double> all = ReadTawSegment(&message, h, block, 0.0, kInf);
    EXPECT_TRUE(message.narrow.empty()) << message.narrow;
    ASSERT_EQ(all.n_elem, static_cast<arma::uword>(S));
    for (int k = 0; k < S; ++k)
      ASSERT_EQ(all[k], int16Value(block, k)) << block << "," << k;
    // An end of S is the same request as infinity: the end is exclusive, so S itself is still in
    // range.
    EXPECT_TRUE(arma::approx_equal(ReadTawSegment(&message, h, block, 0.0, S), all, "absdiff", 0));
  }
  // Fractional bounds are cut down to whole samples: 2.7 becomes 2 and 10.2 becomes 10, which
  // leaves the 8 samples 2 to 9. Rounding to nearest would start at 3.
  const arma::Col<double> part = ReadTawSegment(&message, h, 1, 2.7, 10.2);
  ASSERT_EQ(part.n_elem, 8u);
  EXPECT_EQ(part[0], int16Value(1, 2));
  EXPECT_EQ(part[7], int16Value(1, 9));
}

TEST(TawSegment, RangeAndChannelErrors) {
  vornaRawEgisHeader h = int16Taw();
  vornaSys::DebugCapture capture;
  // The first and fourth cases sit one step beyond what is allowed: an end of S and channel N (the
  // event block) are accepted, S + 1 and N + 1 are not.
  const struct {
    int channel;
    double first, last;
    const char* message;
  } cases[] = {
      {0, 0.0, S + 1.0, "error in ReadTawSegment: requested sample does not exist in data file!"},
      {0, 20.0, 10.0,
       "error in ReadTawSegment: requested beginning sample is later than end sample!"},
      {-1, 0.0, 10.0, "error in ReadTawSegment: requested channel index >> -1 << out of range!"},
      {N + 1, 0.0, 10.0, "error in ReadTawSegment: requested channel index >> 3 << out of range!"},
      {0, -3.0, 10.0,
       "error in ReadTawSegment: requested beginning sample lies before the start "
       "of the recording!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    vornaString message;
    EXPECT_EQ(ReadTawSegment(&message, h, c.channel, c.first, c.last).n_elem, 0u);
    EXPECT_EQ(message.narrow, c.message);
  }
  // Unopenable.
  h.filePath = vornaString(vornaTest::scratchFile("egi", "none.taw").string());
  // Only the path was changed, so the request still passes the range and channel checks and the
  // failure comes from opening the file.
  vornaString message;
  EXPECT_EQ(ReadTawSegment(&message, h, 0, 0.0, kInf).n_elem, 0u);
  EXPECT_EQ(message.narrow, "error in ReadTawSegment - file:" + h.filePath.narrow +
                                "could not be opened for reading.\n");
}

TEST(TawSegment, WriterChecksSizeAndRoundsToNearest) {
  vornaRawEgisHeader h = int16Taw();
  const std::string before = vornaTest::readBytes(h.filePath.narrow);
  vornaString message;
  // Eight values for the ten samples 0 to 9: the writer must refuse before it changes a byte,
  // which the comparison with the earlier contents proves.
  arma::Col<double> eight(8, arma::fill::ones);
  WriteTawSegment(&message, h, eight, 0, 0.0, 10.0);
  EXPECT_EQ(message.narrow, "error in WriteTawSegment: data size does not match requested "
                            "write start/end-positions!");
  EXPECT_EQ(vornaTest::readBytes(h.filePath.narrow), before);
  // 1.0 / 0.3515625 = 2.84 is stored as 3; values beyond the 16-bit range are clipped.
  arma::Col<double> values{1.0, -1.0, 0.17, 1e9, -1e9};
  // In units of the step, 0.17 is about 0.48 and is stored as 0, while the two huge values end at
  // 32767 and -32768 instead of wrapping round to some other number.
  WriteTawSegment(&message, h, values, 1, 20.0, 25.0);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  const arma::Col<double> back = ReadTawSegment(&message, h, 1, 20.0, 25.0);
  vornaTest::expectColumn(
      back, {3 * 0.3515625, -3 * 0.3515625, 0.0, 32767 * 0.3515625, -32768 * 0.3515625}, 0.0,
      "rounded");
  // Looks at the stored bytes themselves, because a writer and a reader that shared a wrong offset
  // or byte order would still agree with each other. Sample 20 of channel 1 comes after the S
  // samples of channel 0, at two bytes each.
  EXPECT_EQ(vornaTest::readBytes(h.filePath.narrow)
                .substr(static_cast<std::size_t>(h.headerBytes) + 2 * (S + 20), 2),
            egiFixture::be16(3));
}

TEST(TawData, WindowsTrialsAndBlocksReadChannelMajorSamples) {
  vornaRawEgisHeader h = int16Taw();
  bool error = true;
  vornaString message;
  // The window is given in seconds: at 250 samples per second, 0.4 to 0.8 covers samples 100 to
  // 199.
  const arma::Mat<double> window = ReadTawEgisData(&error, &message, h, 0.4, 0.8);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(window.n_rows, static_cast<arma::uword>(N));
  ASSERT_EQ(window.n_cols, 100u);
  // The trial is given by its trigger sample and the samples before and after it: 150 - 50 to 150
  // + 100 is the range 100 to 250 with the end left out. The block read below asks for the same
  // range, so both matrices must be equal.
  const arma::Mat<double> trial = ReadTawTrial(&error, &message, h, 150, 50, 100);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(trial.n_cols, 150u);
  arma::Mat<double> block;
  ReadTawBlockData(&message, block, h, 100, 250);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  EXPECT_TRUE(arma::approx_equal(block, trial, "absdiff", 0.0));
  for (int c = 0; c < N; ++c) {
    for (int k = 0; k < 100; ++k)
      ASSERT_EQ(window(c, k), int16Value(c, 100 + k));
    for (int k = 0; k < 150; ++k)
      ASSERT_EQ(trial(c, k), int16Value(c, 100 + k));
  }
}

TEST(TawData, OutOfRangeRequestsFailInsteadOfReadingNeighbouringBlocks) {
  vornaRawEgisHeader h = int16Taw();
  vornaSys::DebugCapture capture;
  bool error = false;
  vornaString message;
  // The trial would start at 20 - 50 = -30. Channels lie one after another in the file, so without
  // a check channel 1 would silently take the last samples of channel 0.
  EXPECT_EQ(ReadTawTrial(&error, &message, h, 20, 50, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_FALSE(message.narrow.empty());
  error = false;
  // Here the end is the problem: S - 5 + 10 lies five samples past the channel, which for channel
  // 0 is already the start of channel 1.
  EXPECT_EQ(ReadTawTrial(&error, &message, h, S - 5, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  error = false;
  // 1.0 to 1.3 s would be samples 250 to 325, more than the recording holds.
  EXPECT_EQ(ReadTawEgisData(&error, &message, h, 1.0, 1.3).n_elem, 0u);
  EXPECT_TRUE(error);
  // A failed block read must leave the caller's matrix as it was, both its size and its contents.
  // The message is reset first, so that text from the calls above cannot pass for this one's.
  arma::Mat<double> kept(1, 1, arma::fill::value(7.0));
  message = vornaString();
  ReadTawBlockData(&message, kept, h, 290, 310);
  EXPECT_FALSE(message.narrow.empty());
  EXPECT_EQ(kept(0, 0), 7.0);
  // Five columns do not match the ten samples asked for, so nothing may be written.
  arma::Mat<double> wrongShape(N, 5);
  message = vornaString();
  const std::string before = vornaTest::readBytes(h.filePath.narrow);
  WriteTawBlockData(&message, h, wrongShape, 0, 10);
  EXPECT_FALSE(message.narrow.empty());
  EXPECT_EQ(vornaTest::readBytes(h.filePath.narrow), before);
}

// The file loses its end after the header was read: every reader fails and says so.
TEST(TawData, ShortFilesAreFailures) {
  // What remains is the 40 bytes before the samples, all of channel 0 and the first 50 samples of
  // channel 1. The header in memory still promises S samples per channel, so the requests below
  // pass the range checks and fail only when channel 1 runs out of data.
  vornaRawEgisHeader h = int16Taw();
  vornaTest::writeBytes(h.filePath.narrow,
                        vornaTest::readBytes(h.filePath.narrow).substr(0, 36 + 4 + 2 * (S + 50)));
  vornaSys::DebugCapture capture;
  bool error = false;
  vornaString message;
  EXPECT_EQ(ReadTawTrial(&error, &message, h, 100, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  error = false;
  EXPECT_EQ(ReadTawEgisData(&error, &message, h, 0.0, 0.4).n_elem, 0u);
  EXPECT_TRUE(error);
  // Reading 100 samples would have changed the size, so four elements show that the matrix was not
  // resized before the failure.
  arma::Mat<double> kept(2, 2, arma::fill::ones);
  message = vornaString();
  ReadTawBlockData(&message, kept, h, 0, 100);
  EXPECT_FALSE(message.narrow.empty());
  EXPECT_EQ(kept.n_elem, 4u);
  EXPECT_EQ(ReadTawSegment(&message, h, 1, 0.0, kInf).n_elem, 0u);
  EXPECT_FALSE(message.narrow.empty());
  // A segmented version names no layout.
  h = int16Taw();
  // Only the header in memory changes; the file is whole again, so the refusal rests on the
  // version alone.
  h.version = 3;
  EXPECT_EQ(ReadTawSegment(&message, h, 0, 0.0, 1.0).n_elem, 0u);
  EXPECT_NE(message.narrow.find("segmented"), std::string::npos);
}

TEST(TawData, FloatBlocksRoundTripAndLeaveTheRestAlone) {
  vornaRawEgisHeader h = floatTaw();
  EXPECT_EQ(h.headerBytes, 36);
  const std::string before = vornaTest::readBytes(h.filePath.narrow);
  // Random doubles carry more digits than the file's floats can keep. The expected matrix
  // therefore takes the same way through single precision, and the comparison can then be exact.
  arma::Mat<double> data(N, 50, arma::fill::randn);
  data *= 1e3;
  vornaString message;
  WriteTawBlockData(&message, h, data, 100, 150);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  arma::Mat<double> back;
  ReadTawBlockData(&message, back, h, 100, 150);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  EXPECT_TRUE(arma::approx_equal(
      back, arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::Mat<float>>::from(data)),
      "absdiff", 0.0));
  const std::string after = vornaTest::readBytes(h.filePath.narrow);
  ASSERT_EQ(after.size(), before.size());
  for (int c = 0; c < N; ++c) {
    // Byte position of the first written sample of channel c. The 100 samples before it take 400
    // bytes and the 50 written ones 200, so the two checks cover the rest of each channel and show
    // that the write did not spill into a neighbour.
    const std::size_t start = 36 + 4 * static_cast<std::size_t>(c * S + 100);
    EXPECT_EQ(after.substr(36 + 4 * c * S, 400), before.substr(36 + 4 * c * S, 400));
    EXPECT_EQ(after.substr(start + 200, 4 * (S - 150)), before.substr(start + 200, 4 * (S - 150)));
  }
  // The same check through the reader: one-sample trials give channel 1's stored values wherever
  // nothing was written.
  for (int k = 0; k < S; ++k) {
    if (k >= 100 && k < 150)
      continue;
    bool error = true;
    const arma::Mat<double> one = ReadTawTrial(&error, &message, h, k, 0, 1);
    ASSERT_FALSE(error);
    EXPECT_EQ(one(1, 0), egiFixture::kTawFloatStored[S + k]);
  }
}

// A block read into a matrix of its size already fills that matrix's memory: readers of many
// blocks on many threads keep one matrix each instead of a fresh one per block.
TEST(TawData, BlockReadsFillTheCallersMatrixOfTheirSize) {
  vornaRawEgisHeader h = floatTaw();
  vornaString message;
  arma::Mat<double> block;
  ReadTawBlockData(&message, block, h, 0, 50);
  const double* memory = block.memptr();
  ReadTawBlockData(&message, block, h, 100, 150);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  EXPECT_EQ(block.memptr(), memory);
  // A read into an empty matrix shows that nothing of the earlier block, samples 0 to 49, is left
  // in the reused memory.
  arma::Mat<double> fresh;
  ReadTawBlockData(&message, fresh, h, 100, 150);
  EXPECT_TRUE(arma::approx_equal(block, fresh, "absdiff", 0.0));
  EXPECT_EQ(block(1, 0), egiFixture::kTawFloatStored[S + 100]);
}

// Sample k of channel c lies at headerBytes + (c x S + k) x width, in 64-bit offsets.
TEST(TawData, OffsetsAreChannelMajorAndPass4GiB) {
  // With 36 header bytes, sample 10 of channel 1 is the 1010th value after them: 4040 bytes on for
  // floats, 2020 for 16-bit samples, 8080 for doubles. In the last case the index 1,190,000,000
  // still fits 32 bits, but its byte offset of about 4.76e9 does not, so the product has to be
  // formed in 64 bits.
  const struct {
    int32_t version;
    int32_t samples;
    int64_t k;
    int64_t offset; // of sample k of channel 1
  } cases[] = {{-1, 1000, 10, 36 + 4040},
               {2, 1000, 10, 36 + 2020},
               {6, 1000, 10, 36 + 8080},
               {-1, 600000000, 590000000, 36 + int64_t{4} * (600000000 + 590000000)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    const auto path = vornaTest::scratchFile("egi", "big.taw");
    // Only a header is written, though it states c.samples per channel; the first samples in the
    // file are those the writer adds.
    vornaTest::writeBytes(path, egiFixture::rawHeader(c.version, 250, 2, 10, 360, c.samples));
    vornaRawEgisHeader h = header(path.string());
    arma::Col<double> v{1.5, -2.25};
    vornaString message;
    WriteTawSegment(&message, h, v, 1, static_cast<double>(c.k), static_cast<double>(c.k + 2));
    ASSERT_TRUE(message.narrow.empty()) << message.narrow;
    // The writer extends the file as far as it writes (sparse beyond 4 GiB).
    std::ifstream in(path, std::ios::binary);
    in.seekg(c.offset);
    char got[2] = {};
    in.read(got, 2);
    // Two bytes are enough to tell a right offset from a wrong one. For 16-bit samples 1.5 /
    // 0.3515625 = 4.27 is stored as 4, and -2.25 as -6, which is also why that case reads back
    // other values than it wrote.
    const std::string want = c.version == -1  ? egiFixture::beFloat(1.5f)
                             : c.version == 6 ? egiFixture::beDouble(1.5)
                                              : egiFixture::be16(4);
    EXPECT_EQ(std::string(got, 2), want.substr(0, 2));
    const arma::Col<double> back = ReadTawSegment(&message, h, 1, c.k, c.k + 2);
    ASSERT_TRUE(message.narrow.empty()) << message.narrow;
    if (c.version != 2)
      vornaTest::expectColumn(back, {1.5, -2.25}, 0.0, "float");
    else
      vornaTest::expectColumn(back, {4 * 0.3515625, -6 * 0.3515625}, 0.0, "int16");
    bool error = true;
    // The trial also reads channel 0, whose samples were never written but lie in the gap before
    // channel 1, so the read finds bytes there and succeeds. Only row 1 has known values.
    const arma::Mat<double> trial = ReadTawTrial(&error, &message, h, static_cast<int>(c.k), 0, 2);
    ASSERT_FALSE(error) << message.narrow;
    EXPECT_TRUE(arma::approx_equal(trial.row(1).t(), back, "absdiff", 0.0));
    std::filesystem::remove(path);
  }
}

// The first call must clear the error flag, which starts as true, and return an empty name; the
// second hands back the name it was given.
TEST(TawData, Placeholders) {
  bool error = true;
  EXPECT_TRUE(TransRawTaw(&error, vornaString("x.raw")).narrow.empty());
  EXPECT_FALSE(error);
  EXPECT_EQ(FilterTawEgisFile(&error, vornaString("x.taw"), {}).narrow, "x.taw");
}

// Float samples are decoded four at a time; every bit pattern must come out as the exact double
// of its big-endian float (signed zeros, denormals, infinities, NaN payloads), for runs of any
// length and start, read contiguously (one block) and interleaved (a window, channels x samples).
TEST(TawData, FloatSamplesDecodeBitExactForAnyRun) {
  // 1001 is no multiple of four, so a channel cannot be decoded in groups of four alone, and
  // channels 1 and 2 start at other positions within a group than channel 0.
  constexpr int kN = 3, kS = 1001;
  std::vector<uint32_t> words(kN * kS);
  uint32_t state = 12345;
  for (uint32_t& w : words) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform and a failure can be repeated.
    state = state * 1664525u + 1013904223u; // every bit pattern is possible
    w = state;
  }
  const uint32_t specials[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu, 0x7F800000u,
                               0xFF800000u, 0x7FC00000u, 0x7F800001u, 0xFFFFFFFFu, 0x3F800000u};
  // The special patterns take samples 5 to 14 of channel 0. The differing starts below shift them
  // through the places of a group of four.
  std::copy(std::begin(specials), std::end(specials), words.begin() + 5);
  std::string image = egiFixture::rawHeader(-1, 250, kN, 0, 0, kS);
  for (uint32_t w : words)
    image += egiFixture::be32(static_cast<int32_t>(w));
  vornaRawEgisHeader h = header(egiFixture::place("bits.taw", image));
  ASSERT_TRUE(h.isTaw);
  // The reference decodes one value at a time: the bits are copied into a float and widened to
  // double, the plain conversion that the fast path has to match.
  auto expected = [&](int c, int k) {
    float f;
    std::memcpy(&f, &words[static_cast<std::size_t>(c) * kS + k], 4);
    return static_cast<double>(f);
  };
  // Comparing with == would not do: NaN differs from itself, and -0.0 equals 0.0.
  auto sameBits = [](double x, double y) { return std::memcmp(&x, &y, sizeof(double)) == 0; };
  vornaString message;
  for (int first : {0, 1, 2, 3, 5}) {
    // Lengths around four and eight cover a remainder alone, full groups, and both together. The
    // longest run from the last start, 5 + 996 = 1001, ends exactly at the channel's last sample.
    for (int count : {0, 1, 3, 4, 5, 7, 8, 996}) {
      for (int c = 0; c < kN; ++c) {
        // With a count of 0 start and end are equal: a valid request that gives an empty column
        // and no message.
        const arma::Col<double> run = ReadTawSegment(&message, h, c, first, first + count);
        ASSERT_TRUE(message.narrow.empty()) << message.narrow;
        ASSERT_EQ(run.n_elem, static_cast<arma::uword>(count));
        for (int k = 0; k < count; ++k)
          ASSERT_TRUE(sameBits(run(k), expected(c, first + k)))
              << "block " << c << ", sample " << first + k;
      }
    }
  }
  bool error = true;
  // At 250 samples per second this is samples 1 to 999: a start off the group boundary and a
  // length that leaves three over after 249 groups. Each channel's run lands in a row of a
  // column-major matrix, so its values are kN apart in memory.
  const arma::Mat<double> window = ReadTawEgisData(&error, &message, h, 0.004, 4.0);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(window.n_rows, static_cast<arma::uword>(kN));
  ASSERT_EQ(window.n_cols, 999u);
  for (int c = 0; c < kN; ++c)
    for (int k = 0; k < 999; ++k)
      ASSERT_TRUE(sameBits(window(c, k), expected(c, 1 + k)))
          << "channel " << c << ", sample " << k;
}

} // namespace
