// DRIMS average files: writer round trips, hand-made files of the older versions, the
// file-name corrections of the data type and the refusal of truncated or inconsistent files.
#include "formats/drimsaverage.h"

#include "bytebuilder.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using vornaFileTypes::ReadDrimsAvgMat;
using vornaFileTypes::ReadDrimsData;
using vornaFileTypes::ReadDrimsHeader;
using vornaFileTypes::SaveDrimsAvgFile;
using vornaFileTypes::SaveDrimsAvgMat;
using vornaFileTypes::vornaDrimsHeader;
using vornaIo::vornaString;

namespace {

std::string scratch(const std::string& name) {
  return vornaTest::scratchFile("drimsaverage", name).string();
}

// The parts of an average file a fixture varies; version 0 means "no Version mark".
struct AvgFixture {
  int version = 0;
  // The version decides which of these reach the file: the codes from 3, the trigger point from 5,
  // the data type from 8, the degrees of freedom from 9.
  float code1 = 2, code2 = 3, trigPoint = 25, dataType = 5, effectDf = 2, errorDf = 30;
  // Nothing ties the counts to the data: nChan * nPoints has to equal data.size() for a consistent
  // file, and blockRows * blockCols has to equal block.size().
  int nChan = 2, nPoints = 3;
  std::vector<float> data = {1, 2, 3, 4, 5, 6}; // point-major
  std::vector<float> vector1 = {10, 12};
  int blockRows = 1, blockCols = 2;
  std::vector<float> block = {0.5f, 0.25f};
  float sampRate = 500;
  int vector2 = 2, vector3 = 1; // lengths
  // Each entry is one further matrix, point-major like the data and with nChan * nPoints values.
  // They are written from version 7 on.
  std::vector<std::vector<float>> extra;

  // Counts and codes are float32 from version 4 and int16 before it.
  bool floats() const { return version >= 4; }
  // A file without the mark counts as version 1.
  int effective() const { return version == 0 ? 1 : version; }

  std::string bytes() const {
    vornaTest::BigEndianBytes b;
    // Writes a number in the width the version asks for. Fields that exist only in later versions,
    // such as the trigger point, call f32 directly.
    const auto number = [&](double v) {
      floats() ? b.f32(static_cast<float>(v)) : b.i16(static_cast<int16_t>(v));
    };
    const int v = effective();
    // The mark takes 9 bytes: seven letters without a terminator and the version, which stays
    // int16 even where all other numbers are float32.
    if (version != 0)
      b.text("Version").i16(static_cast<int16_t>(version));
    if (v >= 3) {
      number(code1);
      number(code2);
    }
    if (v >= 5)
      b.f32(trigPoint);
    if (v >= 8)
      b.f32(dataType);
    if (v >= 9)
      b.f32(effectDf).f32(errorDf);
    number(nChan);
    number(nPoints);
    for (float x : data)
      b.f32(x);
    // Each vector or block is preceded by its row and column counts. A vector is stored as one
    // row, so its first count is 1.
    number(1);
    number(static_cast<double>(vector1.size()));
    for (float x : vector1)
      b.f32(x);
    number(blockRows);
    number(blockCols);
    for (float x : block)
      b.f32(x);
    // The sampling rate is stored like a block of one row and one column, with its two counts
    // before it.
    number(1);
    number(1);
    b.f32(sampRate);
    // Files of version 1 end after the sampling rate.
    if (v >= 2) {
      for (int length : {vector2, vector3}) {
        number(1);
        number(length);
        for (int i = 0; i < length; ++i)
          b.f32(99.0f);
      }
    }
    if (v >= 7) {
      // Only the number of extra matrices is stored, not their size, because they share the
      // channel and point counts of the data.
      b.f32(static_cast<float>(extra.size()));
      for (const auto& m : extra)
        for (float x : m)
          b.f32(x);
    }
    return b.bytes;
  }

  // Bytes before the data: mark and version, codes, trigger point, type, degrees of freedom
  // and the two counts.
  int dataOffset() const {
    // Has to follow the order and widths used in bytes(). Version 9 gives 9 + 8 + 4 + 4 + 8 + 8 =
    // 41, version 3 gives 9 + 4 + 4 = 17, and a file without the mark 4.
    const int n = floats() ? 4 : 2;
    const int v = effective();
    return (version != 0 ? 9 : 0) + (v >= 3 ? 2 * n : 0) + (v >= 5 ? 4 : 0) + (v >= 8 ? 4 : 0) +
           (v >= 9 ? 8 : 0) + 2 * n;
  }
};

std::string writeFixture(const std::string& name, const std::string& bytes) {
  const std::string p = scratch(name);
  vornaTest::writeBytes(p, bytes);
  return p;
}

vornaDrimsHeader readHeader(const std::string& p, bool* error, vornaString* message) {
  *error = true; // the reader must clear it
  return ReadDrimsHeader(error, message, vornaString(p));
}

// Each element depends on its row, column and scale, so swapped axes or mixed-up matrices show as
// differences.
arma::Mat<double> sampleData(arma::uword rows, arma::uword cols, double scale) {
  arma::Mat<double> m(rows, cols);
  for (arma::uword c = 0; c < cols; ++c)
    for (arma::uword r = 0; r < rows; ++r)
      m(r, c) = scale * (1.0 + r) + 0.1 * c + 1e-9; // 1e-9 does not survive float32
  return m;
}

} // namespace

TEST(DrimsAverage, WrittenFileReadsBackWithEveryField) {
  const std::string p = scratch("roundtrip.at");
  const arma::Mat<double> data = sampleData(3, 4, 1.5);
  const std::vector<arma::Mat<double>> extra = {sampleData(3, 4, -2.0), sampleData(3, 4, 7.0)};
  arma::Mat<double> block = {{1, 2, 3}, {4, 5, 6}};
  // After the three vectors and the block come the header codes 4 and 5, the trigger point 33, the
  // data type 10, the degrees of freedom 2 and 40, and the number of extra matrices.
  const vornaString result = SaveDrimsAvgFile(
      vornaString(p), data, 3, 4, arma::Col<double>{10, 11, 12}, block, 512.0f,
      arma::Col<double>{7, 8}, arma::Col<double>{9}, 4, 5, 33, 10, 2, 40, 2, extra);
  // The writer reports through its return value: an empty string means success, otherwise it is
  // the error message.
  ASSERT_TRUE(result.narrow.empty()) << result.narrow;

  bool error = true;
  vornaString message;
  vornaDrimsHeader h = readHeader(p, &error, &message);
  ASSERT_FALSE(error) << message.narrow;
  EXPECT_EQ(h.Version, 9);
  EXPECT_EQ(h.HeaderCode1, 4);
  EXPECT_EQ(h.HeaderCode2, 5); // stored, not replaced by 0
  EXPECT_EQ(h.TrigPoint, 33);
  EXPECT_EQ(h.DataTypeVal, 10);
  EXPECT_EQ(h.EffectDf, 2);
  EXPECT_EQ(h.ErrorDf, 40);
  EXPECT_EQ(h.NChan, 3);
  EXPECT_EQ(h.NPoints, 4);
  // Seven letters, two bytes of version and eight float32: two codes, trigger point, data type,
  // two degrees of freedom and the two counts.
  EXPECT_EQ(h.DataOffset, 7 + 2 + 8 * 4);
  EXPECT_DOUBLE_EQ(h.SampRate, 512.0);
  vornaTest::expectColumn(h.HeaderVector1, {10, 11, 12}, 0, "trial counts");
  // The 2 x 3 block comes back as a single row of six, so its shape is lost and only the column
  // order of its values remains.
  ASSERT_EQ(h.HeaderMatrix.n_rows, 1u);
  vornaTest::expectColumn(h.HeaderMatrix, {1, 4, 2, 5, 3, 6}, 0, "block, column by column");
  // The two further vectors with their values: a copy written from this header keeps them.
  vornaTest::expectColumn(h.HeaderVector2, {7, 8}, 0, "second header vector");
  vornaTest::expectColumn(h.HeaderVector3, {9}, 0, "third header vector");
  EXPECT_EQ(h.AvgMat.n_rows, 3u);
  EXPECT_EQ(h.AvgMat.n_cols, 4u);
  ASSERT_EQ(h.NExtraMats, 2);
  ASSERT_EQ(h.ExtraMats.size(), 2u);
  // The file holds float32, so the expected matrices take the same detour through float before an
  // exact comparison.
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_TRUE(arma::approx_equal(
        h.ExtraMats[k],
        arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::Mat<float>>::from(extra[k])),
        "absdiff", 0.0));

  // The data values come from a second call, which opens the file named in the header again.
  const arma::Mat<double> back = ReadDrimsAvgMat(&error, &message, h);
  EXPECT_FALSE(error);
  const arma::Mat<double> rounded =
      arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::Mat<float>>::from(data));
  EXPECT_TRUE(arma::approx_equal(back, rounded, "absdiff", 0.0));
  // 1.5 + 1e-9 becomes 1.5, because neighbouring float32 values near 1.5 are about 1.2e-7 apart.
  // This shows that the comparison above really needed the rounded matrix.
  EXPECT_NE(back(0, 0), data(0, 0)); // rounded to float on the way

  // The header's own writer keeps every field as well.
  h.FilePath = vornaString(scratch("rewritten.at"));
  // The matrix comes from the argument, everything else from the header. Doubling makes the new
  // data differ from the old, and it is exact in floating point, so the result can be compared
  // without tolerance.
  SaveDrimsAvgMat(&error, &message, back * 2.0, h);
  ASSERT_FALSE(error) << message.narrow;
  vornaDrimsHeader again = readHeader(h.FilePath.narrow, &error, &message);
  EXPECT_EQ(again.HeaderCode2, 5);
  EXPECT_EQ(again.ErrorDf, 40);
  // The header passed on a block that was already flattened to one row; writing it again must not
  // reorder the values.
  vornaTest::expectColumn(again.HeaderMatrix, {1, 4, 2, 5, 3, 6}, 0, "block again");
  EXPECT_TRUE(
      arma::approx_equal(ReadDrimsAvgMat(&error, &message, again), rounded * 2.0, "absdiff", 0.0));
}

// The writer's bytes are the format's, field by field: the fixture builder's version-9 file.
TEST(DrimsAverage, WrittenBytesAreTheVersionNineLayout) {
  // The other fixture defaults are repeated as arguments in the call below, so changing a default
  // means changing the call too.
  AvgFixture f;
  f.version = 9;
  f.extra = {{-1, -2, -3, -4, -5, -6}};
  // Point-major is column by column here.
  const arma::Mat<double> data =
      arma::conv_to<arma::Mat<double>>::from(arma::Mat<float>(f.data.data(), 2, 3));
  arma::Mat<double> block(1, 2);
  block(0, 0) = 0.5;
  block(0, 1) = 0.25;
  const std::string p = scratch("layout.at");
  // The extra matrix is given by rows, but its columns are written one after the other: -1, -2,
  // then -3, -4, then -5, -6, as in the fixture.
  const vornaString result =
      SaveDrimsAvgFile(vornaString(p), data, 2, 3, arma::Col<double>{10, 12}, block, 500.0f,
                       arma::Col<double>{99, 99}, arma::Col<double>{99}, 2, 3, 25, 5, 2, 30, 1,
                       {arma::Mat<double>{{-1, -3, -5}, {-2, -4, -6}}});
  ASSERT_TRUE(result.narrow.empty()) << result.narrow;
  // Comparing with bytes built without the writer catches what a round trip cannot: a mistake made
  // the same way in writer and reader.
  EXPECT_EQ(vornaTest::readBytes(p), f.bytes());
}

TEST(DrimsAverage, OlderVersionsReadWithTheirDefaults) {
  struct Case {
    // 0 selects the file without a mark, which the reader has to report as version 1.
    int version;
    int code1, code2, trigPoint, dataType, effectDf, errorDf, extraCount;
  };
  // Versions 1 (no mark) and 3 use int16 numbers, 5 and 8 float32.
  const std::vector<Case> cases = {
      {0, 1, 0, 1, 0, -1, -1, 0},
      {3, 2, 3, 1, 0, -1, -1, 0},
      {5, 2, 3, 25, 0, -1, -1, 0},
      {8, 2, 3, 25, 5, -1, -1, 1},
  };
  for (const Case& c : cases) {
    AvgFixture f;
    f.version = c.version;
    // Among these cases only version 8 is new enough to carry extra matrices.
    if (c.version >= 7)
      f.extra = {{-1, -2, -3, -4, -5, -6}};
    const std::string what = "version " + std::to_string(c.version);
    const std::string p = writeFixture("v" + std::to_string(c.version) + ".at", f.bytes());
    bool error = true;
    vornaString message;
    vornaDrimsHeader h = readHeader(p, &error, &message);
    ASSERT_FALSE(error) << what << ": " << message.narrow;
    EXPECT_EQ(h.Version, c.version == 0 ? 1 : c.version) << what;
    // Fields a version lacks get fixed defaults: without a mark the codes are 1 and 0. The trigger
    // point is 1 before version 5, the data type 0 before version 8, and both degrees of freedom
    // -1 before version 9.
    EXPECT_EQ(h.HeaderCode1, c.code1) << what;
    EXPECT_EQ(h.HeaderCode2, c.code2) << what;
    EXPECT_EQ(h.TrigPoint, c.trigPoint) << what;
    EXPECT_EQ(h.DataTypeVal, c.dataType) << what;
    EXPECT_EQ(h.EffectDf, c.effectDf) << what;
    EXPECT_EQ(h.ErrorDf, c.errorDf) << what;
    EXPECT_EQ(h.NChan, 2) << what;
    EXPECT_EQ(h.NPoints, 3) << what;
    // The expected offsets are 4, 17, 29 and 33 for the four cases, so a field read in the wrong
    // width or in the wrong version shows here.
    EXPECT_EQ(h.DataOffset, f.dataOffset()) << what;
    EXPECT_DOUBLE_EQ(h.SampRate, 500.0) << what;
    vornaTest::expectColumn(h.HeaderVector1, {10, 12}, 0, what);
    // The second and third vectors exist from version 2 on and must be empty for the file without
    // a mark.
    EXPECT_EQ(h.HeaderVector2.n_elem, c.version == 0 ? 0u : 2u) << what;
    EXPECT_EQ(h.HeaderVector3.n_elem, c.version == 0 ? 0u : 1u) << what;
    // Has to stop the test on a mismatch, because ExtraMats[0] is read next.
    ASSERT_EQ(h.NExtraMats, c.extraCount) << what;
    if (c.extraCount == 1) {
      const arma::Mat<double> expected = {{-1, -3, -5}, {-2, -4, -6}};
      EXPECT_TRUE(arma::approx_equal(h.ExtraMats[0], expected, "absdiff", 0.0)) << what;
    }
    // Point-major data: all channels of point 0 first.
    const arma::Mat<double> data = ReadDrimsAvgMat(&error, &message, h);
    const arma::Mat<double> expected = {{1, 3, 5}, {2, 4, 6}};
    EXPECT_TRUE(arma::approx_equal(data, expected, "absdiff", 0.0)) << what;
    EXPECT_FALSE(error) << what;
  }
}

TEST(DrimsAverage, StatisticsFileNamesCorrectTheDataType) {
  struct Case {
    const char* name;
    float stored;
    int expected;
  };
  // The ending of the name before .at overrides the stored type unless that already fits: for -F a
  // stored 5 becomes 11, while 21 stays. -p(F) gives 13, -t 12 and -p(t) 14. A name without such
  // an ending keeps its 5, and a further .ar after .at does not hide the ending.
  const std::vector<Case> cases = {
      {"cond-F.at", 5, 11},     {"cond-F.at", 21, 21}, {"cond-p(F).at", 5, 13},
      {"cond-p(F).at", 23, 23}, {"cond-t.at", 0, 12},  {"cond-p(t).at", 0, 14},
      {"cond-p(t).at", 24, 24}, {"cond.at", 5, 5},     {"cond-F.at.ar", 5, 11},
  };
  for (const Case& c : cases) {
    AvgFixture f;
    // Version 8 is the first that stores a data type, so there is a value to correct.
    f.version = 8;
    f.dataType = c.stored;
    const std::string p = writeFixture(c.name, f.bytes());
    bool error = true;
    vornaString message;
    EXPECT_EQ(readHeader(p, &error, &message).DataTypeVal, c.expected)
        << c.name << " stored " << c.stored;
  }
}

TEST(DrimsAverage, TruncatedOrInconsistentFilesSetTheErrorFlag) {
  AvgFixture plain;
  plain.version = 9;
  // 141 bytes: 41 before the data, 24 of data, 72 for the vectors, the block and the sampling
  // rate, and 4 for the extra count, which is 0. The patches below rely on this layout.
  const std::string whole = plain.bytes();

  AvgFixture hugeChannels = plain;
  AvgFixture negativePoints = plain;
  AvgFixture longVector = plain;
  AvgFixture manyExtras = plain;
  manyExtras.extra = {{1, 2, 3, 4, 5, 6}};
  std::string manyExtrasBytes = manyExtras.bytes();
  // The extra count (float32 1.0) sits 24 bytes before the end; claim a million matrices.
  vornaTest::BigEndianBytes million;
  million.f32(1e6f);
  // The count starts 28 bytes before the end: its own 4 bytes and the 24 of the one matrix behind
  // it.
  manyExtrasBytes.replace(manyExtrasBytes.size() - 28, 4, million.bytes);

  std::string hugeBytes = whole;
  vornaTest::BigEndianBytes bigCount;
  // 30000 * 30000 floats are 3.6e9 bytes, more than a signed 32-bit integer can hold, so a size
  // check done in that type could overflow and accept the file.
  bigCount.f32(30000.0f).f32(30000.0f);
  // The channel count starts at byte 33, behind the 9 bytes of the mark and six float32 fields;
  // the point count follows at byte 37.
  hugeBytes.replace(9 + 6 * 4, 8, bigCount.bytes); // channels and points
  std::string negativeBytes = whole;
  vornaTest::BigEndianBytes negative;
  // 2 * -3 is below any file size, so testing only for too much data would let this through.
  negative.f32(2.0f).f32(-3.0f);
  negativeBytes.replace(9 + 6 * 4, 8, negative.bytes);
  std::string nanBytes = whole;
  vornaTest::BigEndianBytes nan;
  // Comparisons such as less than or greater than are false for NaN, so it slips past a plain
  // range check, and converting it to an integer is undefined in C++.
  nan.f32(std::nanf("")).f32(3.0f);
  nanBytes.replace(9 + 6 * 4, 8, nan.bytes);
  std::string longVectorBytes = whole;
  vornaTest::BigEndianBytes longLength;
  longLength.f32(1.0f).f32(5000.0f); // header vector 1 claims 5000 values
  // 41 + 24 = 65 is the first byte behind the data, where the two counts of header vector 1 stand.
  longVectorBytes.replace(plain.dataOffset() + 24, 8, longLength.bytes);

  // The first case keeps 10 of the 24 data bytes. The last has only four bytes, fewer than the
  // seven letters the reader compares to recognise the mark.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cut in the data", whole.substr(0, plain.dataOffset() + 10)},
      {"cut before the sampling rate", whole.substr(0, whole.size() - 30)},
      {"cut in the last header vector", whole.substr(0, whole.size() - 2)},
      {"counts beyond the file", hugeBytes},
      {"negative point count", negativeBytes},
      {"count not a number", nanBytes},
      {"header vector beyond the file", longVectorBytes},
      {"extra matrices beyond the file", manyExtrasBytes},
      {"shorter than the mark", std::string("Vers")},
  };
  for (const auto& [what, bytes] : cases) {
    const std::string p = writeFixture("bad.at", bytes);
    bool error = false;
    vornaString message;
    ReadDrimsHeader(&error, &message, vornaString(p));
    EXPECT_TRUE(error) << what;
    // All of these cases share one message, so a caller cannot tell from it which field was at
    // fault.
    EXPECT_NE(message.narrow.find("truncated or its header is inconsistent"), std::string::npos)
        << what << ": " << message.narrow;
  }
  bool error = false;
  vornaString message;
  // The unpatched bytes must read without an error; otherwise the cases above could fail for a
  // reason that has nothing to do with their patch.
  ReadDrimsHeader(&error, &message, vornaString(writeFixture("good.at", whole)));
  EXPECT_FALSE(error) << message.narrow;
}

TEST(DrimsAverage, MissingFilesAndEmptyPathsAreReported) {
  bool error = false;
  vornaString message;
  // Has to exist before the call whose debug text is checked.
  vornaSys::DebugCapture capture;
  vornaDrimsHeader h = ReadDrimsHeader(&error, &message, vornaString(""));
  EXPECT_TRUE(error);
  // The message for the caller and the debug line differ: only the debug line carries the
  // namespace.
  EXPECT_EQ(message.narrow, "error in ReadDrimsHeader - filepath is empty!\n");
  EXPECT_EQ(capture.text(), "error in vornaFileTypes::ReadDrimsHeader - filepath is empty!\n");

  const std::string missing = scratch("missing.at");
  error = false;
  h = ReadDrimsHeader(&error, &message, vornaString(missing));
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadDrimsHeader - file:\n" + missing +
                                "\ncould not be opened for reading.\n");
  // The file name is filled in even though the file could not be opened.
  EXPECT_EQ(h.FileName.narrow, "missing.at");

  // The data readers report through the flag too and return nothing.
  error = false;
  EXPECT_TRUE(ReadDrimsAvgMat(&error, &message, h).is_empty());
  EXPECT_TRUE(error);
  // With these counts channel 0 and points 0 to 3 are a valid request, so the error has to come
  // from the missing file and not from the range check.
  h.NPoints = 3;
  h.NChan = 1;
  error = false;
  EXPECT_TRUE(ReadDrimsData(&error, &message, h, 0, 0, 3).is_empty());
  EXPECT_TRUE(error);

  // A header whose file has since become shorter than its data.
  AvgFixture f;
  f.version = 9;
  const std::string p = writeFixture("shrinks.at", f.bytes());
  vornaDrimsHeader ok = ReadDrimsHeader(&error, &message, vornaString(p));
  ASSERT_FALSE(error);
  // Leaves two of the six data values. The header still describes the whole file, so the data
  // reader has to check what it actually gets and may not return a partly filled matrix.
  vornaTest::writeBytes(p, f.bytes().substr(0, f.dataOffset() + 8));
  EXPECT_TRUE(ReadDrimsAvgMat(&error, &message, ok).is_empty());
  EXPECT_TRUE(error);
}

TEST(DrimsAverage, ChannelWindowsAreClampedToTheEpoch) {
  AvgFixture f;
  f.version = 9;
  f.nChan = 2;
  f.nPoints = 3;
  const std::string p = writeFixture("window.at", f.bytes());
  bool error = false;
  vornaString message;
  vornaDrimsHeader h = ReadDrimsHeader(&error, &message, vornaString(p));
  ASSERT_FALSE(error);
  // The window is cut to 0 to 3 and gives all points of channel 1. 1e12 does not fit a 32-bit
  // integer, so the limit has to be applied before any conversion to one.
  vornaTest::expectColumn(ReadDrimsData(&error, &message, h, 1, -5, 1e12), {2, 4, 6}, 0, "all");
  // Both bounds lose their fraction, 1.9 to 1 and 2.5 to 2, and the end is exclusive. That leaves
  // point 1 of channel 0, which is 3.
  vornaTest::expectColumn(ReadDrimsData(&error, &message, h, 0, 1.9, 2.5), {3}, 0, "truncated");
  // An empty or reversed window is an accepted request with an empty result and leaves the flag
  // clear.
  EXPECT_TRUE(ReadDrimsData(&error, &message, h, 0, 2, 2).is_empty());
  EXPECT_TRUE(ReadDrimsData(&error, &message, h, 0, 3, 1).is_empty());
  EXPECT_FALSE(error);
  // Channels count from 0, so 2 is the first one outside a file of two. Unlike the window, the
  // channel is not clamped.
  EXPECT_TRUE(ReadDrimsData(&error, &message, h, 2, 0, 3).is_empty());
  EXPECT_TRUE(error) << "channel outside the file";
}

TEST(DrimsAverage, WriterFailuresReachTheCaller) {
  const arma::Mat<double> data(2, 3, arma::fill::ones);
  // Always declares 2 x 3 values whatever matrix it is given; the vectors and the block stay
  // empty, which the writer accepts.
  const auto save = [&](const std::string& p, const arma::Mat<double>& d) {
    return SaveDrimsAvgFile(vornaString(p), d, 2, 3, {}, {}, 100.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0,
                            {})
        .narrow;
  };
  EXPECT_EQ(save("", data), "No output file specified in vornaFileTypes::SaveDrimsAvgFile!");
  const std::string noFolder = scratch("no-such-folder/x.at");
  EXPECT_EQ(save(noFolder, data),
            "error in SaveAvgFile - file:" + noFolder + "could not be opened for writing.");
  if (std::filesystem::exists("/dev/full")) {
    // Opening works here and writing fails, which has its own message. The writer must check the
    // stream after the data has been pushed out, not only after opening.
    EXPECT_EQ(save("/dev/full", data),
              "error in SaveAvgFile - file:/dev/fullcould not be written.");
  }

  // Too small a matrix is refused before an existing file is touched.
  const std::string keep = scratch("keep.at");
  vornaTest::writeBytes(keep, "old");
  // Four values for a declared 2 x 3 throw instead of returning a message. The check has to come
  // before the file is opened, since opening for writing would already empty it.
  EXPECT_THROW(save(keep, arma::Mat<double>(2, 2, arma::fill::ones)), std::out_of_range);
  EXPECT_EQ(vornaTest::readBytes(keep), "old");

  vornaDrimsHeader h;
  h.FilePath = vornaString(noFolder);
  h.NChan = 2;
  h.NPoints = 3;
  bool error = false;
  vornaString message;
  // This writer reports through flag and message instead of a return value, with the same text as
  // the other one.
  SaveDrimsAvgMat(&error, &message, data, h);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow,
            "error in SaveAvgFile - file:" + noFolder + "could not be opened for writing.");
}

TEST(DrimsAverage, UnfinishedEntryPoints) {
  EXPECT_EQ(vornaTest::fatalText([] {
              vornaFileTypes::SaveDrimsAvgFile(vornaString("x.at"), vornaData::vornaEegDataSet());
            }),
            "vornaFileTypes::SaveDrimsAvgFile not yet implemented!");
  int a = 5;
  arma::Mat<double> m(2, 2, arma::fill::ones);
  vornaFileTypes::ReadDrimsAvgFile(&m, &a, &a, &m, &m, nullptr, nullptr, &m, &m, &a, &a, &a, &a,
                                   vornaString("x.at"));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(m.n_elem, 4u);
}
