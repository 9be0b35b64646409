// Electrode position files: reading, labels, size limits, failures and saving.
#include "formats/drimselectrodes.h"

#include "data/sensorconfigfiles.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <valarray>
#include <vector>

using vornaData::vornaSensorConfig;
using vornaFileTypes::ReadDrimsEConfig;
using vornaFileTypes::ReadDrimsSensorConfiguration;
using vornaFileTypes::SaveDrimsEConfig;
using vornaIo::vornaString;

namespace {

std::string path(const std::string& name) { return vornaTest::scratchFile("vcfg", name).string(); }

std::string writeFixture(const std::string& name, const std::string& bytes) {
  const std::string p = path(name);
  vornaTest::writeBytes(p, bytes);
  return p;
}

// Big-endian bytes of a 16-bit integer and of a 32-bit float, built without the file layer.
std::string be16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

std::string be32(float f) {
  uint32_t u;
  // Copies the bit pattern; the shifts then put the high byte first on any host. 1.0f is
  // 0x3F800000 and gives 3F 80 00 00.
  std::memcpy(&u, &f, 4);
  return {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}

// A whole electrode file: count, radius, both coordinate blocks and the label bytes as given
// (already in file order).
std::string electrodeFile(uint16_t count, float radius, const std::vector<float>& first,
                          const std::vector<float>& second, const std::string& labels) {
  // Count and radius take 6 bytes and each sensor adds 14: two floats and six label bytes. The
  // count is independent of the vectors, so a file can declare more sensors than it holds.
  std::string bytes = be16(count) + be32(radius);
  for (float v : first)
    bytes += be32(v);
  for (float v : second)
    bytes += be32(v);
  return bytes + labels;
}

// n sensors with distinct coordinates and labels "L0000A".."": the body a count of n needs.
std::string regularFile(uint16_t declared, std::size_t n) {
  std::vector<float> first(n), second(n);
  // Labels are stored by character position, so the first n bytes are the first characters of all
  // n sensors. Setting only those gives each sensor one letter and five blanks; the letters repeat
  // after 26 sensors.
  std::string names(6 * n, ' ');
  for (std::size_t j = 0; j < n; ++j) {
    first[j] = 0.001f * static_cast<float>(j);
    second[j] = 3.0f - 0.001f * static_cast<float>(j);
    names[j] = static_cast<char>('A' + j % 26);
  }
  return electrodeFile(declared, 10.0f, first, second, names);
}

std::vector<std::string> narrow(const vornaIo::vornaStringList& list) {
  std::vector<std::string> out;
  for (const vornaString& s : list)
    out.push_back(s.narrow);
  return out;
}

// Presets the flag and a leftover message, so every successful read in these tests also shows that
// both are reset.
vornaSensorConfig readConfig(const std::string& p, bool* error, vornaString* message) {
  *error = true;
  *message = vornaString("stale");
  return ReadDrimsSensorConfiguration(error, message, vornaString(p));
}

// The single text for every file that is long enough to be opened but whose content is refused. An
// empty path, a missing file and an empty file have their own messages.
const char* const kCorrupt = "Error in ReadDrimsSensorConfiguration: file seems corrupt or of a "
                             "file format other than expected!";

} // namespace

TEST(DrimsElectrodes, ReadsAConfigurationOfEegSensorsNamedByCharacterPosition) {
  // Labels A..L in file order: sensor 0 takes bytes 0, 2, ..., 10, sensor 1 bytes 1, 3, ..., 11.
  const std::string p = writeFixture(
      "two.vcfg", electrodeFile(2, 9.5f, {0.5f, 1.25f}, {-1.0f, 2.75f}, "ABCDEFGHIJKL"));
  bool error;
  vornaString message;
  const vornaSensorConfig c = readConfig(p, &error, &message);
  EXPECT_FALSE(error);
  EXPECT_EQ(message.narrow, "");

  EXPECT_EQ(c.NSensors, 2);
  EXPECT_EQ(c.SensorRadius, 9.5);
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"ACEGIK", "BDFHJL"}));
  // The file holds no types, flags or weights. The reader fills these lists with one default per
  // sensor, so they always match the names in length.
  EXPECT_EQ(narrow(c.SensorTypes), (std::vector<std::string>{"EEG", "EEG"}));
  EXPECT_EQ(narrow(c.SensorInRawFile), (std::vector<std::string>{"Yes", "Yes"}));
  EXPECT_EQ(narrow(c.SensorOccular), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(c.SensorRefWeight, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(c.NSensorsNotInRawFile, 0);
  // -1 stands for no such sensor.
  EXPECT_EQ(c.HEOG_L_Index, -1);

  // Every value is exactly representable in float32, so the positions compare exactly.
  const arma::Mat<double> spher = {{0.5, -1.0, 9.5}, {1.25, 2.75, 9.5}};
  // The third column repeats the file's one radius for every sensor.
  EXPECT_TRUE(arma::approx_equal(c.SensorPosSpher, spher, "absdiff", 0.0));
  // Cartesian from the defining formulas (theta polar from +z, phi azimuth), to 1e-12.
  ASSERT_EQ(c.SensorPosCart.n_rows, 2u);
  ASSERT_EQ(c.SensorPosCart.n_cols, 3u);
  for (arma::uword j = 0; j < 2; ++j) {
    // The first stored coordinate is theta and the second phi. Sensor 0 has theta 0.5, so its z is
    // 9.5 * cos(0.5), about 8.34.
    const double t = spher(j, 0), f = spher(j, 1);
    EXPECT_NEAR(c.SensorPosCart(j, 0), 9.5 * std::sin(t) * std::cos(f), 1e-12) << j;
    EXPECT_NEAR(c.SensorPosCart(j, 1), 9.5 * std::sin(t) * std::sin(f), 1e-12) << j;
    EXPECT_NEAR(c.SensorPosCart(j, 2), 9.5 * std::cos(t), 1e-12) << j;
  }

  EXPECT_EQ(c.SourceFileFormat, vornaFileTypes::vornaSensorConfigDrims);
  EXPECT_EQ(c.SourceFilePath.narrow, p);
  EXPECT_EQ(c.SourceFileName.narrow, "two.vcfg");
  // The folder keeps its trailing slash, so folder and file name can simply be joined.
  EXPECT_EQ(c.SourcePath.narrow, std::filesystem::path(p).parent_path().string() + "/");
}

TEST(DrimsElectrodes, LabelsKeepAllSixBytesIncludingPadding) {
  // Three sensors: "Fz" blank padded, a full six-character label and one padded with NULs.
  const std::string names[] = {std::string("Fz    "), std::string("PO10ab"),
                               std::string("O1\0\0\0\0", 6)};
  std::string labels(18, '?');
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t k = 0; k < 6; ++k)
      labels[k * 3 + j] = names[j][k];
  const std::string p =
      writeFixture("padded.vcfg", electrodeFile(3, 1.0f, {0, 0, 0}, {0, 0, 0}, labels));
  bool error;
  vornaString message;
  const vornaSensorConfig c = readConfig(p, &error, &message);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(c.SensorNames.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    // Blanks are not trimmed and a NUL does not end the name. Code that compares these names with
    // unpadded ones has to allow for that.
    EXPECT_EQ(c.SensorNames[j].narrow.size(), 6u) << j;
    EXPECT_EQ(c.SensorNames[j].narrow, names[j]) << j;
  }
}

TEST(DrimsElectrodes, SensorCountLimitsAndFilesShorterThanTheirCount) {
  // A complete file has 6 + 14 * n bytes. Three declared sensors need 48 and the file with two has
  // 34; the one cut in its labels has 33 of 34. The file for 2001 sensors is complete, so only the
  // limit of 2000 can refuse it, and 0xFFFF is -1 as a signed 16-bit count.
  const struct {
    const char* what;
    std::string bytes;
    bool error;
    int32_t count; // NSensors afterwards, also when refused
  } cases[] = {
      {"no sensors", electrodeFile(0, 7.0f, {}, {}, ""), false, 0},
      {"2000 sensors", regularFile(2000, 2000), false, 2000},
      {"2001 sensors (bytes 0x07 0xD1)", regularFile(2001, 2001), true, 2001},
      {"negative count", regularFile(0xFFFF, 3), true, -1},
      {"count larger than the file", regularFile(3, 2), true, 3},
      {"huge count within the limit, no body", be16(2000) + be32(1.0f), true, 2000},
      {"labels one byte short", regularFile(2, 2).substr(0, 6 + 16 + 11), true, 2},
      {"radius cut off", be16(0) + std::string(2, '\0'), true, 0},
  };
  int index = 0;
  for (const auto& c : cases) {
    // The running number gives every case a file of its own.
    const std::string p = writeFixture("count" + std::to_string(index++) + ".vcfg", c.bytes);
    bool error;
    vornaString message;
    const vornaSensorConfig config = readConfig(p, &error, &message);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(message.narrow, c.error ? kCorrupt : "") << c.what;
    // NSensors keeps the count from the file even when it is refused, 2001 or -1 for example.
    // After an error it does not describe the lists, so callers have to look at the flag first.
    EXPECT_EQ(config.NSensors, c.count) << c.what;
    EXPECT_EQ(config.SourceFileFormat, vornaFileTypes::vornaSensorConfigDrims) << c.what;
    EXPECT_EQ(config.SourceFilePath.narrow, p) << c.what;
    // A refused file leaves every list and matrix empty, never partly filled.
    const std::size_t stored = c.error ? 0 : static_cast<std::size_t>(c.count);
    EXPECT_EQ(config.SensorNames.size(), stored) << c.what;
    EXPECT_EQ(config.SensorTypes.size(), stored) << c.what;
    EXPECT_EQ(config.SensorPosSpher.n_rows, stored) << c.what;
    EXPECT_EQ(config.SensorPosCart.n_rows, stored) << c.what;
    if (c.error) {
      // The radius stays 0 even where the file holds one that could be read, such as 10 in the
      // file with a negative count.
      EXPECT_EQ(config.SensorRadius, 0.0) << c.what;
    }
  }
}

TEST(DrimsElectrodes, LargestFileKeepsTheLastSensor) {
  const std::string p = writeFixture("last.vcfg", regularFile(2000, 2000));
  bool error;
  vornaString message;
  const vornaSensorConfig c = readConfig(p, &error, &message);
  ASSERT_FALSE(error) << message.narrow;
  // The expected value repeats the float arithmetic of the fixture and is widened only afterwards.
  // Computed in double it would differ in the last digits.
  EXPECT_EQ(c.SensorPosSpher(1999, 0), static_cast<double>(0.001f * 1999.0f));
  EXPECT_EQ(c.SensorPosSpher(1999, 1), static_cast<double>(3.0f - 0.001f * 1999.0f));
  EXPECT_EQ(c.SensorNames[1999].narrow,
            std::string(1, static_cast<char>('A' + 1999 % 26)) + "     ");
}

TEST(DrimsElectrodes, FailuresBeforeReadingKeepOnlyThePathMembers) {
  // The checks run in this order: path, existence, size. Two bytes still count as an empty file,
  // while the four bytes of "radius cut off" above are already reported as corrupt.
  const struct {
    const char* what;
    vornaString path;
    std::string message;
  } cases[] = {
      {"empty path", vornaString(),
       "Error in ReadDrimsSensorConfiguration: filepath string is empty!"},
      {"missing file", vornaString(path("absent.vcfg")), "File does not exist!"},
      {"two-byte file", vornaString(writeFixture("tiny.vcfg", be16(0))), "File is empty!"},
  };
  for (const auto& c : cases) {
    bool error = false;
    vornaString message("stale");
    const vornaSensorConfig config = ReadDrimsSensorConfiguration(&error, &message, c.path);
    EXPECT_TRUE(error) << c.what;
    EXPECT_EQ(message.narrow, c.message) << c.what;
    EXPECT_TRUE(config.isEmpty()) << c.what;
    EXPECT_EQ(config.NSensors, 0) << c.what;
    // Path and format are set before the first check, so even an empty configuration tells which
    // file it was meant for.
    EXPECT_EQ(config.SourceFilePath.narrow, c.path.narrow) << c.what;
    EXPECT_EQ(config.SourceFileFormat, vornaFileTypes::vornaSensorConfigDrims) << c.what;
  }
}

TEST(DrimsElectrodes, RawReadGivesCoordinatesRadiusAndLabelsInFileOrder) {
  const std::string p = writeFixture(
      "raw.vcfg", electrodeFile(2, 9.5f, {0.5f, 0.1f}, {-1.0f, 2.75f}, "ABCDEFGHIJKL"));
  float radius = 0.0f;
  arma::Mat<double> positions;
  std::valarray<char> labels;
  // The return value is the number of sensors. The first block of the file becomes column 0 and
  // the second column 1.
  ASSERT_EQ(ReadDrimsEConfig(&radius, &positions, &labels, vornaString(p)), 2);
  EXPECT_EQ(radius, 9.5f);
  // 0.1 has no exact float32 value, so the expected number is the widened float and not the double
  // 0.1.
  const arma::Mat<double> expected = {{0.5, -1.0}, {static_cast<double>(0.1f), 2.75}};
  EXPECT_TRUE(arma::approx_equal(positions, expected, "absdiff", 0.0));
  // The labels stay interleaved by character position; only the configuration reader regroups them
  // into names.
  EXPECT_EQ(std::string(std::begin(labels), std::end(labels)), "ABCDEFGHIJKL");

  const std::string empty = writeFixture("raw_empty.vcfg", electrodeFile(0, 4.0f, {}, {}, ""));
  // 0 is also the result for a valid file without sensors. What sets it apart from a failure is
  // that the outputs are written: the radius becomes 4 and the matrix 0 x 2.
  EXPECT_EQ(ReadDrimsEConfig(&radius, &positions, &labels, vornaString(empty)), 0);
  EXPECT_EQ(radius, 4.0f);
  EXPECT_EQ(positions.n_rows, 0u);
  EXPECT_EQ(positions.n_cols, 2u);
  EXPECT_EQ(labels.size(), 0u);
}

TEST(DrimsElectrodes, RawReadFailuresLeaveTheOutputsUntouched) {
  const struct {
    const char* what;
    vornaString path;
  } cases[] = {
      {"empty path", vornaString()},
      {"missing file", vornaString(path("raw_absent.vcfg"))},
      {"count larger than the file",
       vornaString(writeFixture("raw_short.vcfg", regularFile(3, 2)))},
      {"negative count", vornaString(writeFixture("raw_negative.vcfg", regularFile(0xFFFF, 2)))},
      {"radius cut off", vornaString(writeFixture("raw_cut.vcfg", be16(0) + "ab"))},
      {"one byte", vornaString(writeFixture("raw_byte.vcfg", std::string(1, '\0')))},
  };
  for (const auto& c : cases) {
    // Values no read could leave behind: a negative radius, a 1 x 1 matrix and two label bytes.
    // The reader returns 0 for every failure, so unchanged outputs are the only sign of it.
    float radius = -3.0f;
    arma::Mat<double> positions(1, 1, arma::fill::value(42.0));
    std::valarray<char> labels(2);
    labels[0] = 'x';
    labels[1] = 'y';
    EXPECT_EQ(ReadDrimsEConfig(&radius, &positions, &labels, c.path), 0) << c.what;
    EXPECT_EQ(radius, -3.0f) << c.what;
    ASSERT_EQ(positions.n_elem, 1u) << c.what;
    EXPECT_EQ(positions(0, 0), 42.0) << c.what;
    ASSERT_EQ(labels.size(), 2u) << c.what;
    EXPECT_EQ(labels[0], 'x') << c.what;
  }
}

TEST(DrimsElectrodes, SaveWritesTheLayoutAndReadsBack) {
  // Four rows and extra label bytes: only the first `count` rows and 6 * count bytes are written.
  const arma::Mat<double> positions = {{0.1, 1.5}, {-2.25, 3.0}, {1e-3, -0.7}, {99.0, 99.0}};
  // The first 18 bytes are six groups of three, one per character position. Sensor 2 takes the
  // third byte of each group: O, 1, two blanks and two exclamation marks. The trailing signs
  // belong to no sensor.
  const std::string labelText = "FCOzz1" + std::string(6, ' ') + "  !  !" + "######";
  std::valarray<char> labels(labelText.data(), labelText.size());
  const std::string p = path("saved.vcfg");
  // The old file has 100 bytes and the new one 6 + 14 * 3 = 48, so anything left of the old
  // content would show.
  vornaTest::writeBytes(p, std::string(100, 'z')); // replaced, not overwritten in place
  SaveDrimsEConfig(vornaString(p), positions, 3, 9.25f, &labels);

  // The coordinates are stored column by column: all first values, then all second values.
  const std::string expected =
      electrodeFile(3, 9.25f, {0.1f, -2.25f, 1e-3f}, {1.5f, 3.0f, -0.7f}, labelText.substr(0, 18));
  EXPECT_EQ(vornaTest::readBytes(p), expected);

  float radius = 0.0f;
  arma::Mat<double> back;
  std::valarray<char> backLabels;
  ASSERT_EQ(ReadDrimsEConfig(&radius, &back, &backLabels, vornaString(p)), 3);
  EXPECT_EQ(radius, 9.25f);
  for (arma::uword j = 0; j < 3; ++j)
    for (arma::uword k = 0; k < 2; ++k)
      EXPECT_EQ(back(j, k), static_cast<double>(static_cast<float>(positions(j, k)))) << j << k;
  EXPECT_EQ(std::string(std::begin(backLabels), std::end(backLabels)), labelText.substr(0, 18));

  // The same file read as a configuration: sensor 2 is bytes 2, 5, 8, ... of the labels.
  bool error;
  vornaString message;
  const vornaSensorConfig c = readConfig(p, &error, &message);
  ASSERT_FALSE(error) << message.narrow;
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"Fz    ", "Cz    ", "O1  !!"}));

  // No sensors: just the count and the radius.
  SaveDrimsEConfig(vornaString(p), arma::Mat<double>(), 0, 2.0f, nullptr);
  EXPECT_EQ(vornaTest::readBytes(p), be16(0) + be32(2.0f));
}

TEST(DrimsElectrodes, SaveRefusesArgumentsItCannotWriteAndKeepsTheOldFile) {
  const std::string p = writeFixture("keep.vcfg", "old contents");
  // std::valarray takes the value first and the size second, the reverse of std::string. Two
  // sensors need 12 label bytes, so eleven is one short.
  std::valarray<char> twelve('a', 12);
  std::valarray<char> eleven('a', 11);
  const vornaString target(p);
  // One row for two sensors, then one column instead of two: both dimensions are checked before
  // writing.
  vornaTest::expectIndexOutOfBounds([&] {
    SaveDrimsEConfig(target, arma::Mat<double>(1, 2, arma::fill::zeros), 2, 1.0f, &twelve);
  });
  vornaTest::expectIndexOutOfBounds([&] {
    SaveDrimsEConfig(target, arma::Mat<double>(2, 1, arma::fill::zeros), 2, 1.0f, &twelve);
  });
  EXPECT_THROW(
      SaveDrimsEConfig(target, arma::Mat<double>(2, 2, arma::fill::zeros), 2, 1.0f, &eleven),
      std::out_of_range);
  EXPECT_THROW(
      SaveDrimsEConfig(target, arma::Mat<double>(2, 2, arma::fill::zeros), 2, 1.0f, nullptr),
      std::out_of_range);
  EXPECT_THROW(
      SaveDrimsEConfig(target, arma::Mat<double>(2, 2, arma::fill::zeros), -1, 1.0f, &twelve),
      std::invalid_argument);
  // The count is stored as a signed 16-bit integer, at most 32767. Matrix and labels would not fit
  // 40000 sensors either, but the invalid_argument shows that the count is checked first.
  EXPECT_THROW(SaveDrimsEConfig(target, arma::Mat<double>(), 40000, 1.0f, &twelve),
               std::invalid_argument);
  // None of the refused calls may have opened the file, because opening it for writing would have
  // emptied it.
  EXPECT_EQ(vornaTest::readBytes(p), "old contents");
}

TEST(DrimsElectrodes, SaveToAnUnwritablePlaceReportsOnTheDebugOutput) {
  const std::string p = (vornaTest::scratchDir() / "no_such_folder" / "x.vcfg").string();
  std::valarray<char> labels('a', 6);
  vornaSys::DebugCapture capture;
  // Valid arguments, so only the missing folder can fail. The call does not throw; the failure
  // shows in the debug text, which names the path.
  SaveDrimsEConfig(vornaString(p), arma::Mat<double>(1, 2, arma::fill::zeros), 1, 1.0f, &labels);
  EXPECT_FALSE(std::filesystem::exists(p));
  EXPECT_NE(capture.text().find("Error in SaveDrimsEConfig"), std::string::npos);
  EXPECT_NE(capture.text().find(p), std::string::npos);
}

TEST(DrimsElectrodes, UnimplementedWritersThrowOrDoNothing) {
  EXPECT_EQ(vornaTest::fatalText([] { SaveDrimsEConfig(vornaSensorConfig()); }),
            "needs to be written!");
  const std::string p = path("never.vcfg");
  vornaSensorConfig c;
  c.SensorNames.push_back(vornaString("Fz"));
  vornaFileTypes::SaveDrimsSensorConfiguration(vornaString(p), c);
  EXPECT_FALSE(std::filesystem::exists(p));
}

TEST(DrimsElectrodes, ConfigurationSavedAsElectrodeFileReadsBackThroughTheDispatcher) {
  vornaSensorConfig source;
  // Both rows have the same radius because the file has room for only one.
  const arma::Mat<double> spher = {{0.1, 0.2, 8.5}, {1.5, 3.0, 8.5}};
  source.setParameters(
      {vornaString("Fp1"), vornaString("Oz")}, {vornaString("EEG"), vornaString("EEG")},
      {vornaString("0"), vornaString("0")}, {0.0, 0.0}, {vornaString("Yes"), vornaString("Yes")},
      spher, arma::Mat<double>(), vornaFileTypes::vornaSensorConfigDrims);
  const std::string p = path("through.vcfg");
  vornaString message;
  ASSERT_TRUE(source.save(&message, vornaString(p), vornaFileTypes::vornaSensorConfigDrims))
      << message.narrow;

  bool error = true;
  // The reader is given no format and has to find out for itself that this is an electrode file.
  const vornaSensorConfig c =
      vornaFileTypes::ReadSensorConfiguration(&error, &message, vornaString(p));
  ASSERT_FALSE(error) << message.narrow;
  // Saving fills short names up to six characters with blanks, and reading does not remove them,
  // so "Fp1" does not come back as it was.
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"Fp1   ", "Oz    "}));
  EXPECT_EQ(c.SensorRadius, 8.5);
  // The third column is the radius; 8.5 is exact in float32, whereas 0.1 and 0.2 are rounded.
  for (arma::uword j = 0; j < 2; ++j)
    for (arma::uword k = 0; k < 3; ++k)
      EXPECT_EQ(c.SensorPosSpher(j, k), static_cast<double>(static_cast<float>(spher(j, k))))
          << j << k;
}
