// EGI session files: header fields and category blocks, trials of 16-bit and float data,
// byte-identical rewriting, the writer's length handling and refusals, rounding, failures.

#include "egifixture.h"
#include "vornatest.h"

#include "formats/egissessionfile.h"

#include "system/debugoutput.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

vornaEgisHeader readHeader(const std::string& path) {
  bool error = true;
  vornaString message;
  vornaEgisHeader h = ReadEgisHeader(&error, &message, vornaString(path));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

std::string session16() { return egiFixture::bytes(egiFixture::kSession16); }

arma::Mat<double> fixtureTrial(const double* trials, int t) {
  // Rows are channels: the generator wrote each 3 x 5 trial row-major.
  arma::Mat<double> m(3, 5);
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 5; ++s)
      m(c, s) = trials[t * 15 + c * 5 + s];
  return m;
}

TEST(EgisHeader, ReadsFieldsCategoriesAndScales) {
  const vornaEgisHeader h = readHeader(egiFixture::place("a.ses", session16()));
  EXPECT_EQ(std::string(h.fileTag, 4), "SES1");
  EXPECT_EQ(h.version, 3);
  EXPECT_EQ(h.headerBytes, 512);
  EXPECT_EQ(h.reservedValue, 123456);
  EXPECT_EQ(h.headerText.narrow, std::string("session fixture") + std::string(65, ' '));
  EXPECT_EQ(h.day, 17);
  EXPECT_EQ(h.month, 12);
  EXPECT_EQ(h.year, 2026);
  EXPECT_EQ(h.hour, 10);
  EXPECT_EQ(h.second, 30);
  EXPECT_EQ(h.sessionFields[7], 2);
  EXPECT_EQ(h.sessionFields[8], 3);
  EXPECT_EQ(h.conversionBits, 10);
  EXPECT_EQ(h.amplifierRange, 366);
  EXPECT_EQ(h.categoryLengths, (std::vector<int16_t>{102, 102}));
  EXPECT_EQ(h.channelGains, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(h.categoryCodes, (std::vector<int16_t>{1, 2}));
  ASSERT_EQ(h.categoryNames.size(), 2u);
  EXPECT_EQ(h.categoryNames[1].narrow, std::string("Deviant") + std::string(73, ' '));
  EXPECT_EQ(h.categoryTrialCounts, (std::vector<int16_t>{3, 2}));
  EXPECT_EQ(h.categoryPointCounts, (std::vector<int16_t>{5, 5}));
  EXPECT_EQ(h.categorySamplingRates, (std::vector<int16_t>{250, 250}));
  EXPECT_EQ(h.categorySpecLengths, (std::vector<int16_t>{4, 6}));
  EXPECT_EQ(h.trialSpecs,
            (std::vector<std::vector<int16_t>>{{1, 2}, {3, 4}, {5, 6}, {7, 8, 9}, {10, 11, 12}}));
  vornaTest::expectColumn(h.channelScales,
                          {egiFixture::kSession16Scales[0], egiFixture::kSession16Scales[1],
                           egiFixture::kSession16Scales[2]},
                          1e-15, "scales");
}

TEST(EgisSessionTrial, ReadsScaledIntegerAndFloatTrialsWithClampedNumbers) {
  vornaEgisHeader h = readHeader(egiFixture::place("a.ses", session16()));
  const struct { int asked, read; } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const arma::Mat<double> m = ReadEgisSessionTrial(h, c.asked);
    const arma::Mat<double> want = fixtureTrial(egiFixture::kSession16Trials, c.read - 1);
    ASSERT_EQ(m.n_rows, 3u);
    ASSERT_EQ(m.n_cols, 5u);
    for (arma::uword i = 0; i < m.n_elem; ++i)
      EXPECT_TRUE(vornaTest::nearRel(m[i], want[i], 1e-14)) << m[i] << " vs " << want[i];
  }
  // The categories announce 3 + 2 trials, the file holds the samples of three: a number above
  // them reads the fifth, which is not there.
  EXPECT_EQ(ReadEgisSessionTrial(h, 7).n_elem, 0u);
  // Bits field 12: float data whatever the version says, not scaled.
  vornaEgisHeader f =
      readHeader(egiFixture::place("f.ses", egiFixture::bytes(egiFixture::kSessionFloat)));
  EXPECT_EQ(f.version, -1);
  EXPECT_EQ(f.conversionBits, 12);
  EXPECT_EQ(f.amplifierRange, 1000);
  for (int t = 1; t <= 3; ++t)
    EXPECT_TRUE(arma::approx_equal(ReadEgisSessionTrial(f, t),
                                   fixtureTrial(egiFixture::kSessionFloatTrials, t - 1), "absdiff",
                                   0.0));
}

// Header and trials written back from what was read give the same bytes, trial information
// values included. Reading a float file (bits field 12) sets its version to -1, which the
// writer stores.
TEST(EgisSessionWriter, RewritesTheFixtureByteForByte) {
  std::string floatImage = egiFixture::bytes(egiFixture::kSessionFloat);
  const std::string floatSource = floatImage;
  floatImage.replace(4, 2, egiFixture::be16(-1));
  for (const auto& [source, image] :
       {std::pair{session16(), session16()}, std::pair{floatSource, floatImage}}) {
    const vornaEgisHeader h = readHeader(egiFixture::place("src.ses", source));
    const auto out = vornaTest::scratchFile("egi", "copy.ses");
    vornaEgisHeader w = WriteEgisHeader(vornaString(out.string()), h);
    EXPECT_EQ(w.headerBytes, h.headerBytes);
    EXPECT_EQ(vornaTest::readBytes(out), image.substr(0, static_cast<std::size_t>(h.headerBytes)));
    w.filePath = vornaString(out.string());
    const double* trials =
        h.version == -1 ? egiFixture::kSessionFloatTrials : egiFixture::kSession16Trials;
    for (int t = 3; t >= 1; --t)
      WriteEgisSessionTrial(w, t, fixtureTrial(trials, t - 1));
    EXPECT_EQ(vornaTest::readBytes(out), image);
  }
}

vornaEgisHeader smallHeader(int trials, int specLength) {
  vornaEgisHeader h;
  std::memcpy(h.fileTag, "TAG0", 4);
  h.version = 1;
  h.sessionFields[7] = 1;
  h.sessionFields[8] = 2;
  h.sessionFields[10] = 16;
  h.categoryLengths = {static_cast<int16_t>(90 + trials * specLength)};
  h.channelZeros = {0, 0};
  h.channelGains = {1, 1};
  h.categoryCodes = {0};
  h.categoryNames.push_back(vornaString("cat"));
  h.categoryTrialCounts = {static_cast<int16_t>(trials)};
  h.categoryPointCounts = {4};
  h.categorySamplingRates = {250};
  h.categorySpecLengths = {static_cast<int16_t>(specLength)};
  return h;
}

TEST(EgisSessionWriter, HeaderLengthGrowsOrIsZeroFilledAndUnmarkedTrialsGetMinusOneZero) {
  const auto out = vornaTest::scratchFile("egi", "small.ses");
  // 130 + 2 + 8 = 140 bytes of fixed fields and lists, then a 102-byte block.
  vornaEgisHeader w = WriteEgisHeader(vornaString(out.string()), smallHeader(3, 4));
  EXPECT_EQ(w.headerBytes, 242);
  std::string bytes = vornaTest::readBytes(out);
  ASSERT_EQ(bytes.size(), 242u);
  EXPECT_EQ(bytes.substr(6, 2), egiFixture::be16(242));
  EXPECT_EQ(bytes.substr(12, 80), std::string(80, ' '));
  EXPECT_EQ(bytes.substr(142, 80), "cat" + std::string(77, ' '));
  vornaEgisHeader r = readHeader(out.string());
  EXPECT_EQ(r.headerText.narrow, std::string(80, ' '));
  EXPECT_EQ(r.trialSpecs, (std::vector<std::vector<int16_t>>(3, {-1, 0})));
  // A longer length is kept, the gap zero-filled; given values are written, cut or padded.
  vornaEgisHeader longer = smallHeader(2, 6);
  longer.headerBytes = 400;
  longer.trialSpecs = {{5, 6, 7, 8}, {9}};
  w = WriteEgisHeader(vornaString(out.string()), longer);
  EXPECT_EQ(w.headerBytes, 400);
  bytes = vornaTest::readBytes(out);
  ASSERT_EQ(bytes.size(), 400u);
  EXPECT_EQ(bytes.substr(242), std::string(158, '\0'));
  r = readHeader(out.string());
  EXPECT_EQ(r.trialSpecs, (std::vector<std::vector<int16_t>>{{5, 6, 7}, {9, 0, 0}}));
}

TEST(EgisSessionWriter, RefusesHeadersItCannotStore) {
  const auto out = vornaTest::scratchFile("egi", "refused.ses");
  EXPECT_NE(vornaTest::fatalText([&] {
              WriteEgisHeader(vornaString(out.string()), smallHeader(1000, 100));
            }).find("16-bit length field"),
            std::string::npos);
  vornaEgisHeader shortLists = smallHeader(1, 4);
  shortLists.channelGains = {1};
  EXPECT_NE(vornaTest::fatalText([&] {
              WriteEgisHeader(vornaString(out.string()), shortLists);
            }).find("shorter than"),
            std::string::npos);
}

TEST(EgisSessionWriter, RefusesTrialsOutsideTheFileAndLeavesItUnchanged) {
  const std::string path = egiFixture::place("t.ses", session16());
  vornaEgisHeader h = readHeader(path);
  for (int t : {0, -1, 6}) { // the two categories hold 3 + 2 trials
    SCOPED_TRACE(t);
    EXPECT_NE(vornaTest::fatalText([&] {
                WriteEgisSessionTrial(h, t, arma::Mat<double>(3, 5, arma::fill::ones));
              }).find("outside"),
              std::string::npos);
    EXPECT_EQ(vornaTest::readBytes(path), session16());
  }
  EXPECT_THROW(WriteEgisSessionTrial(h, 1, arma::Mat<double>(2, 5)), std::out_of_range);
}

// Two categories of 3 and 2 trials (2 channels x 4 float samples, 500 samples per second),
// the samples placed behind the header by hand: trial g of the file holds 100 g + 10 c + s.
std::string twoCategoryFile() {
  vornaEgisHeader h = smallHeader(3, 4);
  h.sessionFields[7] = 2;
  h.sessionFields[10] = 0; // float samples
  h.categoryLengths = {90 + 3 * 4, 90 + 2 * 4};
  h.categoryCodes = {1, 2};
  h.categoryNames.push_back(vornaString("second"));
  h.categoryTrialCounts = {3, 2};
  h.categoryPointCounts = {4, 4};
  h.categorySamplingRates = {500, 500};
  h.categorySpecLengths = {4, 4};
  const auto out = vornaTest::scratchFile("egi", "cells.ses");
  WriteEgisHeader(vornaString(out.string()), h);
  std::string image = vornaTest::readBytes(out);
  for (int g = 1; g <= 5; ++g)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 2; ++c)
        image += egiFixture::beFloat(static_cast<float>(100 * g + 10 * c + s));
  vornaTest::writeBytes(out, image);
  return out.string();
}

arma::Mat<double> cellTrial(int g) {
  arma::Mat<double> m(2, 4);
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 4; ++s)
      m(c, s) = 100 * g + 10 * c + s;
  return m;
}

TEST(EgisSessionTrial, ReachesEveryTrialOfEveryCategory) {
  vornaSys::DebugCapture capture;
  const std::string path = twoCategoryFile();
  vornaEgisHeader h = readHeader(path);
  EXPECT_EQ(h.samplingRate, 500);
  ASSERT_EQ(EgisSessionTrialCount(h), 5);
  // By number over the file, by category and number within it; numbers clamp to the file's
  // trials or to the category's own.
  const struct {
    int cell, trial, number; // cell 0: `trial` numbers the file's trials
  } cases[] = {{0, 1, 1}, {0, 3, 3}, {0, 4, 4}, {0, 5, 5}, {0, 9, 5}, {0, 0, 1},
               {1, 1, 1}, {1, 3, 3}, {1, 4, 3}, {2, 1, 4}, {2, 2, 5}, {2, 7, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.cell << " trial " << c.trial);
    const arma::Mat<double> m =
        c.cell == 0 ? ReadEgisSessionTrial(h, c.trial) : ReadEgisSessionTrial(h, c.cell, c.trial);
    ASSERT_EQ(m.n_rows, 2u);
    ASSERT_EQ(m.n_cols, 4u);
    EXPECT_TRUE(arma::approx_equal(m, cellTrial(c.number), "absdiff", 0.0));
  }
  EXPECT_EQ(ReadEgisSessionTrial(h, 3, 1).n_elem, 0u);
  EXPECT_EQ(ReadEgisSessionTrial(h, 0, 1).n_elem, 0u);

  // The second category's last trial is written in place, the others keep their samples.
  const arma::Mat<double> last(2, 4, arma::fill::value(-7.5));
  WriteEgisSessionTrial(h, 2, 2, last);
  EXPECT_TRUE(arma::approx_equal(ReadEgisSessionTrial(h, 5), last, "absdiff", 0.0));
  WriteEgisSessionTrial(h, 4, 2.0 * last);
  EXPECT_TRUE(arma::approx_equal(ReadEgisSessionTrial(h, 2, 1), 2.0 * last, "absdiff", 0.0));
  for (int g = 1; g <= 3; ++g)
    EXPECT_TRUE(arma::approx_equal(ReadEgisSessionTrial(h, g), cellTrial(g), "absdiff", 0.0));
  const std::size_t size = vornaTest::readBytes(path).size();
  EXPECT_EQ(size, static_cast<std::size_t>(h.headerBytes) + 5 * 2 * 4 * 4);
  for (const auto& [cell, trial] : {std::pair{2, 3}, {2, 0}, {3, 1}, {0, 1}})
    EXPECT_NE(
        vornaTest::fatalText([&] { WriteEgisSessionTrial(h, cell, trial, last); }).find("outside"),
        std::string::npos)
        << cell << " " << trial;
  EXPECT_EQ(vornaTest::readBytes(path).size(), size);
}

// A file that cannot be opened (it is gone) or written (the device is full) is an error the
// caller sees, naming the file, never only a line on the debug output.
TEST(EgisSessionWriter, TrialThatCannotBeWrittenThrowsNamingTheFile) {
  vornaEgisHeader h = readHeader(egiFixture::place("w.ses", session16()));
  struct Case {
    std::string file;
    const char* expected;
  };
  std::vector<Case> cases = {
      {(vornaTest::scratchDir() / "no such folder" / "w.ses").string(), "could not be opened"}};
  if (std::filesystem::exists("/dev/full"))
    cases.push_back({"/dev/full", "trial 2 could not be written"});
  for (const Case& c : cases) {
    h.filePath = vornaString(c.file);
    try {
      WriteEgisSessionTrial(h, 2, arma::Mat<double>(3, 5, arma::fill::ones));
      ADD_FAILURE() << c.file << ": nothing thrown";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

// 16-bit values are data / scale rounded to the nearest step and clipped.
TEST(EgisSessionWriter, RoundsToNearestAndClips) {
  const std::string path = egiFixture::place("r.ses", session16());
  vornaEgisHeader h = readHeader(path);
  h.channelScales = {0.25, 0.25, 0.25};
  arma::Mat<double> data(3, 5, arma::fill::zeros);
  data(0, 0) = 1.1;
  data(1, 0) = -1.1;
  data(2, 0) = 1.2;
  data(0, 1) = -1.2;
  data(1, 1) = 1e9;
  data(2, 1) = -1e9;
  WriteEgisSessionTrial(h, 2, data);
  const arma::Mat<double> back = ReadEgisSessionTrial(h, 2);
  EXPECT_EQ(back(0, 0), 1.0);
  EXPECT_EQ(back(1, 0), -1.0);
  EXPECT_EQ(back(2, 0), 1.25);
  EXPECT_EQ(back(0, 1), -1.25);
  EXPECT_EQ(back(1, 1), 32767 * 0.25);
  EXPECT_EQ(back(2, 1), -32768 * 0.25);
}

// A session file image: fixed fields and lists of `gains`, one 90-byte block with no trials.
std::string gainsImage(int bits, const std::vector<int>& gains) {
  std::string b = "TAG0" + egiFixture::be16(1) + egiFixture::be16(0) + egiFixture::be32(0) +
                  std::string(80, ' ') + std::string(12, '\0');
  const int fields[13] = {0, 0, 0, 0, 0, 0, 0, 1, static_cast<int>(gains.size()), 0, bits, 0, 0};
  for (int f : fields)
    b += egiFixture::be16(f);
  b += egiFixture::be16(90);
  for (std::size_t i = 0; i < gains.size(); ++i)
    b += egiFixture::be16(0);
  for (int g : gains)
    b += egiFixture::be16(g);
  return b + std::string(90, '\0');
}

TEST(EgisHeader, ChannelScalesFromGains) {
  const double f = 366.0 / 1024.0;
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::vector<int> gains;
    std::vector<double> scales;
  } cases[] = {
      {{1, 1, 1}, {f, f, f}}, {{1, 2, 3}, {2 * f, f, 2.0 / 3.0 * f}}, {{0, 2}, {inf, 0.5 * f}}};
  for (const auto& c : cases) {
    const vornaEgisHeader h = readHeader(egiFixture::place("g.ses", gainsImage(16, c.gains)));
    EXPECT_EQ(h.version, 1);
    vornaTest::expectColumn(h.channelScales, c.scales, 1e-15, "gains");
  }
}

TEST(EgisHeader, FailsOnMissingShortAndNegativeFiles) {
  vornaSys::DebugCapture capture;
  const std::string missing = vornaTest::scratchFile("egi", "missing.ses").string();
  bool error = false;
  vornaString message("old");
  const vornaEgisHeader h = ReadEgisHeader(&error, &message, vornaString(missing));
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow,
            "error in ReadEgisHeader - file:\n" + missing + "could not be opened for reading.\n");
  EXPECT_EQ(h.filePath.narrow, missing);

  std::string negative = gainsImage(16, {1, 1});
  negative.replace(120, 2, egiFixture::be16(-3));
  const std::string full = session16();
  const struct {
    const char* name;
    std::string image;
  } cases[] = {{"inside the fixed fields", full.substr(0, 100)},
               {"inside the gain list", full.substr(0, 140)},
               {"inside a category block", full.substr(0, 200)},
               {"inside trial information", full.substr(0, 248 + 90 + 3)},
               {"negative channel count", negative}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    error = false;
    ReadEgisHeader(&error, &message, vornaString(egiFixture::place("bad.ses", c.image)));
    EXPECT_TRUE(error);
    EXPECT_FALSE(message.narrow.empty());
  }
  // Trials the file does not hold read as empty.
  vornaEgisHeader cut = readHeader(egiFixture::place("cut.ses", full.substr(0, 512 + 20)));
  EXPECT_EQ(ReadEgisSessionTrial(cut, 1).n_elem, 0u);
  cut.filePath = vornaString(missing);
  EXPECT_EQ(ReadEgisSessionTrial(cut, 1).n_elem, 0u);
}

TEST(EgisHeader, RefusesMoreTrialsThanTheFileHasBytes) {
  vornaSys::DebugCapture capture;
  // Category blocks without trial information may lie on one another: 2,000 of them in a file of
  // 4 kB, each announcing 32,767 trials, made 65 million trial lists before this was refused.
  const int categories = 2000;
  vornaEgisHeader h = smallHeader(32767, 0);
  h.sessionFields[7] = categories;
  h.categoryLengths.assign(categories, 0);
  h.categoryCodes.assign(categories, 0);
  h.categoryNames = vornaIo::vornaStringList(categories, vornaString("cat"));
  h.categoryTrialCounts.assign(categories, 32767);
  h.categoryPointCounts.assign(categories, 4);
  h.categorySamplingRates.assign(categories, 250);
  h.categorySpecLengths.assign(categories, 0);
  const auto out = vornaTest::scratchFile("egi", "stacked.ses");
  WriteEgisHeader(vornaString(out.string()), h);
  ASSERT_LT(std::filesystem::file_size(out), 5000u);
  bool error = false;
  vornaString message;
  const vornaEgisHeader r = ReadEgisHeader(&error, &message, vornaString(out.string()));
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("more trials than the file has bytes"), std::string::npos)
      << message.narrow;
  EXPECT_LE(r.trialSpecs.size(), std::filesystem::file_size(out));
}

// What the trial functions read must lie in the file: the opening refuses a session file
// without trials or cut inside them, and says how many trials are whole.
TEST(EgisSessionSamples, TheTrialsMustLieInTheFile) {
  // 512 header bytes, 3 + 2 trials of 3 x 5 int16 values; the fixture holds the samples of the
  // first three, the last two are added.
  const std::string full = session16() + std::string(2 * 30, '\0');
  const vornaEgisHeader read = readHeader(egiFixture::place("whole.ses", full));
  ASSERT_EQ(full.size(), 512u + 5u * 30u);
  const auto same = [](vornaEgisHeader&) {};
  const struct {
    const char* name;
    std::size_t keep; // bytes of the fixture in the file
    std::function<void(vornaEgisHeader&)> change;
    const char* fault; // empty: the file passes
  } cases[] = {
      {"whole", full.size(), same, ""},
      {"header only", 512, same, "holds 0 bytes of trials, its header declares 150 (5 trials"},
      {"cut in the first trial", 512 + 20, same, "0 trials are whole"},
      {"cut in the fourth trial", 512 + 100, same,
       "holds 100 bytes of trials, its header declares 150 (5 trials of 3 channels): 3 trials "
       "are whole."},
      {"header length beyond the file", full.size(),
       [](vornaEgisHeader& h) { h.headerBytes = 30000; },
       "header length of 30000 bytes lies beyond the end of the file (662 bytes)"},
      {"negative header length", full.size(), [](vornaEgisHeader& h) { h.headerBytes = -2; },
       "is negative"},
      {"no samples per trial", full.size(),
       [](vornaEgisHeader& h) { h.categoryPointCounts[1] = 0; },
       "category 2 holds 2 trials of 0 samples"},
      {"no category", full.size(),
       [](vornaEgisHeader& h) {
         h.sessionFields[7] = 0;
         h.categoryTrialCounts.clear();
         h.categoryPointCounts.clear();
       },
       "holds no category"},
      {"no trials", full.size(),
       [](vornaEgisHeader& h) {
         h.categoryTrialCounts = {0, 0};
       },
       "hold no trials"},
      {"no channels", full.size(), [](vornaEgisHeader& h) { h.sessionFields[8] = 0; },
       "holds no channels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vornaEgisHeader h = read;
    h.filePath = vornaString(egiFixture::place("samples.ses", full.substr(0, c.keep)));
    c.change(h);
    vornaString message("old");
    const bool held = EgisSessionSamplesInFile(h, &message);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(held) << message.narrow;
      continue;
    }
    EXPECT_FALSE(held);
    EXPECT_NE(message.narrow.find(c.fault), std::string::npos) << message.narrow;
  }
  vornaEgisHeader missing = read;
  missing.filePath = vornaString(vornaTest::scratchFile("egi", "gone.ses").string());
  vornaString message;
  EXPECT_FALSE(EgisSessionSamplesInFile(missing, &message));
  EXPECT_NE(message.narrow.find("could not be opened"), std::string::npos) << message.narrow;
}

// Each field that leaves a session file without a recording is named when the file is opened:
// by the header reader (counts the blocks' places depend on) or by the check of what the trials
// need (a rate for their time axis, a gain for every channel's scale). Copies of the 16-bit
// fixture (3 channels; categories of 3 and 2 trials at 250 Hz, their blocks at 146 and 248)
// with one 16-bit field patched.
TEST(EgisSessionSamples, FieldsThatGiveNoRecordingAreNamed) {
  vornaSys::DebugCapture capture;
  const std::string full = session16() + std::string(2 * 30, '\0');
  const struct {
    const char* name;
    std::size_t at; // of the big-endian 16-bit field
    int value;
    const char* fault; // empty: the file passes
  } cases[] = {
      {"whole", 228, 3, ""},
      {"no channels", 120, 0, "the channel count is 0: the header declares no channels."},
      {"negative channels", 120, -2, "the channel count -2 is negative."},
      {"negative categories", 118, -1, "the category count -1 is negative."},
      {"negative trials", 228, -3,
       "category 1 declares -3 trials: a trial count cannot be negative."},
      {"negative trials in the second category", 330, -3, "category 2 declares -3 trials"},
      {"no sampling rate", 232, 0,
       "category 1 has the sampling rate 0 Hz: its trials have no time axis."},
      {"negative rate in the second category", 334, -250,
       "category 2 has the sampling rate -250 Hz"},
      {"gain 0", 142, 0, "channel 2 has the gain 0: its samples cannot be scaled."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = full;
    bytes.replace(c.at, 2, egiFixture::be16(c.value));
    const std::string path = egiFixture::place("fields.ses", bytes);
    bool error = false;
    vornaString message;
    const vornaEgisHeader h = ReadEgisHeader(&error, &message, vornaString(path));
    if (!error && !EgisSessionSamplesInFile(h, &message))
      error = true;
    const std::string fault = c.fault;
    EXPECT_EQ(error, !fault.empty()) << message.narrow;
    if (!fault.empty()) {
      EXPECT_NE(message.narrow.find(fault), std::string::npos) << message.narrow;
      EXPECT_EQ(message.narrow.find("beyond the end"), std::string::npos) << message.narrow;
    }
  }
}

// A category block that does not fit the file is told by the field that put it there, with its
// value: a category name written past its 80 bytes into the trial count ("ab", 24930 trials), a
// block length that puts the next block beyond the end. Copies of the 16-bit fixture (662
// bytes; blocks at 146 and 248, each: code, 80-byte name, trial count at +82).
TEST(EgisHeader, BlocksThatDoNotFitNameTheirField) {
  vornaSys::DebugCapture capture;
  const std::string full = session16() + std::string(2 * 30, '\0');
  const auto with = [&](std::size_t at, const std::string& bytes) {
    std::string b = full;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"name into the trial count", with(148, std::string(80, 'N') + "ab"),
       "category 1's trial count 24930"},
      {"name into the second trial count", with(250, std::string(80, 'N') + "zz"),
       "category 2's trial count 31354"},
      {"block length beyond the file", with(130, egiFixture::be16(30000)),
       "category 2's block at byte 30146 (behind category 1's block length of 30000 bytes) does "
       "not lie within the file (662 bytes)."},
      {"negative block length", with(130, egiFixture::be16(-200)),
       "category 2's block at byte -54 (behind category 1's block length of -200 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool error = false;
    vornaString message;
    ReadEgisHeader(&error, &message, vornaString(egiFixture::place("blocks.ses", c.bytes)));
    EXPECT_TRUE(error);
    EXPECT_NE(message.narrow.find(c.fault), std::string::npos) << message.narrow;
  }
}

// The trials start at the header length: one that puts them past the end of the file is refused
// by the header reader itself, naming the field and its value, before a list of the header is
// filled; a header length at the file's very end (a header without its trials yet, as the writer
// leaves it) is read. Copies of the 16-bit fixture (662 bytes, its header length at byte 6).
TEST(EgisHeader, AHeaderLengthPastTheFileIsRefusedNamingIt) {
  vornaSys::DebugCapture capture;
  const std::string full = session16() + std::string(2 * 30, '\0');
  const struct {
    const char* name;
    int headerBytes;
    const char* fault; // empty: the header is read
  } cases[] = {
      {"the fixture's own", 512, ""},
      {"at the end of the file", 662, ""},
      {"one byte past the end", 663,
       "the header length of 663 bytes lies beyond the end of the file (662 bytes)."},
      {"far past the end", 30000,
       "the header length of 30000 bytes lies beyond the end of the file (662 bytes)."},
      {"negative", -2, "the header length -2 is negative."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = full;
    bytes.replace(6, 2, egiFixture::be16(c.headerBytes));
    bool error = false;
    vornaString message;
    const vornaEgisHeader h =
        ReadEgisHeader(&error, &message, vornaString(egiFixture::place("length.ses", bytes)));
    const std::string fault = c.fault;
    EXPECT_EQ(error, !fault.empty()) << message.narrow;
    EXPECT_EQ(h.headerBytes, c.headerBytes);
    if (fault.empty()) {
      EXPECT_EQ(h.categoryTrialCounts, (std::vector<int16_t>{3, 2}));
      continue;
    }
    EXPECT_NE(message.narrow.find(fault), std::string::npos) << message.narrow;
    EXPECT_TRUE(h.categoryLengths.empty());
    EXPECT_TRUE(h.trialSpecs.empty());
    EXPECT_EQ(h.channelScales.n_elem, 0u);
  }
}

TEST(EgisHeader, SignalList) {
  vornaEgisHeader h;
  h.filePath = vornaString("/s.ses");
  h.sessionFields[8] = 3;
  h.categorySamplingRates = {250};
  h.categoryPointCounts = {500};
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 3u);
  EXPECT_EQ(list.SignalNames[2].narrow, "Signal 3");
  EXPECT_EQ(list.SamplingRates, std::vector<double>(3, 250.0));
  EXPECT_EQ(list.SampleCounts, std::vector<double>(3, 500.0));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 2.0);
}

} // namespace
