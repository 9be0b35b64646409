// Sensor configurations: the text and electrode files they read and write.
#include "data/sensorconfigfiles.h"

#include "data/sensorpositions.h"
#include "failingwrites.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using vornaData::vornaSensorConfig;
using vornaFileTypes::ReadQVConfig;
using vornaFileTypes::ReadSensorConfiguration;
using vornaIo::vornaString;

namespace {

const std::string kHeader = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";

// Present and absent rows interleaved, every number in the writer's 17-digit form, no line feed
// after the last row: the writer must give these bytes back.
const std::string kInterleaved =
    kHeader + "EEG\tFp1\tYes\t1\t0\t0.10000000000000001\t0.20000000000000001\t9.5\n"
              "REF\tM1\tNo\t0.5\t0\t1.5707963267948966\t3.1415926535897931\t8\n"
              "EOG\tHEOGL\tYes\t-2.5\tHEOG_L\t1.2\t0.29999999999999999\t9.5\n"
              "REF\tM2\tNo\t0.5\t0\t1.5707963267948966\t0\t7\n"
              "EOG\tVEOGT\tYes\t9.9999999999999995e-21\tLVEOG_T\t0.59999999999999998\t4\t10\n"
              "EOG\tRef\tYes\t0\tREOGRef\t0\t0\t9.5";

// Gives a path without creating the file, which the missing-file cases rely on. The same name is
// used twice below to write a file and then read it back, so two tests that share a name would
// share the file.
std::string path(const std::string& name) { return vornaTest::scratchFile("qvcfg", name).string(); }

// Returns the path of the file it has just written, so that a test can hand it straight to a
// reader.
std::string writeFixture(const std::string& name, const std::string& bytes) {
  const std::string p = path(name);
  vornaTest::writeBytes(p, bytes);
  return p;
}

// Turns the library's string list into standard strings, which the tests can compare with a
// literal list in order, duplicates and blanks included.
std::vector<std::string> narrow(const vornaIo::vornaStringList& list) {
  std::vector<std::string> out;
  for (const vornaString& s : list)
    out.push_back(s.narrow);
  return out;
}

// Reads a file that is expected to be good. The checks are EXPECT and not ASSERT, so the record is
// returned even after a failed read and the caller's own checks still run.
vornaSensorConfig readText(const std::string& p, int channelCount = -1, bool skipStatus = false) {
  // Both outputs start with the wrong value: a reader that leaves them untouched on success would
  // fail the two checks below.
  bool error = true;
  vornaString message("stale");
  vornaSensorConfig c = ReadQVConfig(&error, &message, vornaString(p), channelCount,
                                     vornaFileTypes::vornaFormatUnknown, skipStatus);
  EXPECT_FALSE(error) << message.narrow;
  EXPECT_EQ(message.narrow, "");
  return c;
}

// Big-endian bytes of a 16-bit integer and of a 32-bit float.
std::string be16(int16_t v) {
  // The unsigned copy makes the shift well defined for negative values. The braces below build the
  // string from its two characters, zero bytes included: be16(2) is the bytes 00 02.
  const auto u = static_cast<uint16_t>(v);
  return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
}

// Copying the bits with memcpy avoids an aliasing cast, and the shifts give the same order on any
// host: 9.5f has the bits 41180000 in hex, so the string is 41 18 00 00.
std::string be32(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}

} // namespace

// The six rows hold four sensors marked Yes and two marked No. Names, types, weights and positions
// are split into the two sets, while SensorInRawFile keeps one entry per row in file order, which
// is what lets the writer interleave the sets again.
TEST(SensorConfigFiles, TextFileReadsInterleavedRowsIntoTheTwoSensorSets) {
  const std::string p = writeFixture("interleaved.qvcfg", kInterleaved);
  const vornaSensorConfig c = readText(p);
  EXPECT_EQ(narrow(c.SensorNames), (std::vector<std::string>{"Fp1", "HEOGL", "VEOGT", "Ref"}));
  EXPECT_EQ(narrow(c.SensorTypes), (std::vector<std::string>{"EEG", "EOG", "EOG", "EOG"}));
  EXPECT_EQ(c.SensorRefWeight, (std::vector<double>{1.0, -2.5, 1e-20, 0.0}));
  EXPECT_EQ(narrow(c.SensorInRawFile),
            (std::vector<std::string>{"Yes", "No", "Yes", "No", "Yes", "Yes"}));
  EXPECT_EQ(narrow(c.SensorNamesNotInRawFile), (std::vector<std::string>{"M1", "M2"}));
  // These count rows of the file from 0, not places in the absent set: M1 stands in row 1 and M2
  // in row 3.
  EXPECT_EQ(c.NotInRawFileIndices, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(c.NSensors, 4);
  EXPECT_EQ(c.NSensorsNotInRawFile, 2);
  EXPECT_EQ(c.SourceFileFormat, vornaFileTypes::vornaSensorConfigText);
  EXPECT_EQ(c.SourceFileName.narrow, "interleaved.qvcfg");
  // SourcePath has to keep its trailing separator, since the two parts are joined here without
  // one.
  EXPECT_EQ(c.SourcePath.narrow + c.SourceFileName.narrow, p);
  // Ocular indices; the REOG channels are the vertical EOG electrodes.
  EXPECT_EQ(c.HEOG_L_Index, 1);
  // One label can set two indices: LVEOG_T on VEOGT gives both this one and REOG_LT_Index. Indices
  // count present sensors only, so VEOGT is 2 although it stands in row 4 of the file.
  EXPECT_EQ(c.LVEOG_T_Index, 2);
  EXPECT_EQ(c.REOG_LT_Index, 2);
  EXPECT_EQ(c.REOG_Ref_Index, 3);
  // No row carries a label for this electrode, and -1 marks it as absent. 0 could not, being the
  // index of the first sensor.
  EXPECT_EQ(c.HEOG_R_Index, -1);
  EXPECT_EQ(c.REOG_RB_Index, -1);
  // Spherical rows keep their own radius; Cartesian ones use the first sensor's of each kind.
  EXPECT_EQ(c.SensorPosSpher(2, 2), 10.0);
  // VEOGT has Rho 10, yet its Cartesian row has length 9.5, the Rho of Fp1.
  EXPECT_NEAR(arma::norm(c.SensorPosCart.row(2)), 9.5, 1e-13);
  // The tolerance of 0 asks for the very same doubles as a direct conversion with two columns,
  // where the Rho column is ignored and 9.5 is used for each row.
  EXPECT_TRUE(arma::approx_equal(
      c.SensorPosCart, vornaMath::Sphere2CartD(c.SensorPosSpher, 4, 2, 9.5, 1), "absdiff", 0.0));
  // M2 lies at theta pi/2 and phi 0, so its x is the whole radius. That is 8, from M1 as the first
  // absent sensor, and not its own Rho of 7.
  EXPECT_NEAR(c.SensorPosCartNotInRawFile(1, 0), 8.0, 1e-13);
}

// Covers both directions: the bytes show that nothing is lost in writing, and the second read
// shows that the written file gives the same numbers and row flags.
TEST(SensorConfigFiles, TextFileRoundTripGivesTheSameBytes) {
  const std::string p = writeFixture("roundtrip.qvcfg", kInterleaved);
  vornaSensorConfig c = readText(p);
  const std::string out = path("roundtrip_out.qvcfg");
  vornaString message("stale");
  ASSERT_TRUE(c.save(&message, vornaString(out), vornaFileTypes::vornaSensorConfigText))
      << message.narrow;
  EXPECT_EQ(vornaTest::readBytes(out), kInterleaved);
  const vornaSensorConfig again = readText(out);
  EXPECT_EQ(narrow(again.SensorInRawFile), narrow(c.SensorInRawFile));
  EXPECT_TRUE(arma::approx_equal(again.SensorPosSpher, c.SensorPosSpher, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(again.SensorPosSpherNotInRawFile, c.SensorPosSpherNotInRawFile,
                                 "absdiff", 0.0));
}

// Asked for the shortest numbers, the writer gives each value in the fewest digits that read back
// to it: the same doubles, no binary noise of a typed 0.1 or 1.2.
TEST(SensorConfigFiles, ShortestNumbersReadBackToTheSameDoubles) {
  const std::string p = writeFixture("shortest.qvcfg", kInterleaved);
  vornaSensorConfig c = readText(p);
  // Puts a value in the record that was not read from the file, so the writer has to find its
  // shortest form from the double alone.
  c.SensorPosSpher(0, 0) = 1.6057;
  const std::string out = path("shortest_out.qvcfg");
  vornaString message("stale");
  // The fourth argument asks for shortest numbers; without it the round trip above gets the
  // 17-digit form. Pi shows the difference: 3.1415926535897931 loses its last digit and is still
  // the same double.
  ASSERT_TRUE(c.save(&message, vornaString(out), vornaFileTypes::vornaSensorConfigText, true))
      << message.narrow;
  EXPECT_EQ(vornaTest::readBytes(out),
            kHeader + "EEG\tFp1\tYes\t1\t0\t1.6057\t0.2\t9.5\n"
                      "REF\tM1\tNo\t0.5\t0\t1.5707963267948966\t3.141592653589793\t8\n"
                      "EOG\tHEOGL\tYes\t-2.5\tHEOG_L\t1.2\t0.3\t9.5\n"
                      "REF\tM2\tNo\t0.5\t0\t1.5707963267948966\t0\t7\n"
                      "EOG\tVEOGT\tYes\t1e-20\tLVEOG_T\t0.6\t4\t10\n"
                      "EOG\tRef\tYes\t0\tREOGRef\t0\t0\t9.5");
  const vornaSensorConfig again = readText(out);
  EXPECT_TRUE(arma::approx_equal(again.SensorPosSpher, c.SensorPosSpher, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(again.SensorPosSpherNotInRawFile, c.SensorPosSpherNotInRawFile,
                                 "absdiff", 0.0));
  EXPECT_EQ(again.SensorRefWeight, c.SensorRefWeight);
}

// Asked for the numbers as read, the writer gives each value of the source in the source's own
// text (a 17-digit 0.10000000000000001, a "+1.5" hand-written), also where a subset or the record's
// order moved it, and a value the file does not hold in the shortest form.
TEST(SensorConfigFiles, NumbersAsReadComeBackInTheSourcesText) {
  const std::string p = writeFixture(
      "asread.qvcfg", kHeader + "EEG\tFp1\tYes\t+1.5\t0\t0.10000000000000001\t0.2\t9.5\n"
                                "EEG\tFz\tYes\t0\t0\t1.2\t0.29999999999999999\t9.5\n"
                                "EEG\tCz\tYes\t0\t0\t3.1415926535897931\t0\t9.5");
  const vornaSensorConfig c = readText(p);
  // Keeps Fp1 and Cz, so Cz moves from row 2 to row 1. Its theta must still come out as
  // 3.1415926535897931: the source text has to follow the sensor, not the row number.
  vornaSensorConfig kept = c.getSubSet({0, 2});
  // This is a different double from the 0.29999999999999999 that Fz has in the file, so no source
  // text fits it and the shortest form is expected.
  kept.SensorPosSpher(0, 1) = 0.30000000000000004; // 0.1 + 0.2, a value the file does not hold
  const std::string out = path("asread_out.qvcfg");
  vornaString message;
  // Both flags are set: the last one asks for the source's text, and the one before it decides the
  // form of values that have none.
  ASSERT_TRUE(
      kept.save(&message, vornaString(out), vornaFileTypes::vornaSensorConfigText, true, true))
      << message.narrow;
  EXPECT_EQ(vornaTest::readBytes(out),
            kHeader + "EEG\tFp1\tYes\t+1.5\t0\t0.10000000000000001\t0.30000000000000004\t9.5\n"
                      "EEG\tCz\tYes\t0\t0\t3.1415926535897931\t0\t9.5");
}

// With a German numeric locale the C library's own conversions use a decimal comma. Reading and
// writing must still use the point, and must not get there by changing the process locale.
TEST(SensorConfigFiles, TextFileNumbersIgnoreTheProcessLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the buffer
  // behind the returned pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.utf8"))
    GTEST_SKIP() << "no German locale installed";
  const std::string p = writeFixture("locale.qvcfg", kInterleaved);
  vornaSensorConfig c = readText(p);
  const std::string out = path("locale_out.qvcfg");
  vornaString message;
  // The result is kept in a variable and checked only after the locale is restored. An ASSERT here
  // would leave the test early and hand the German locale to the tests that follow.
  const bool saved = c.save(&message, vornaString(out), vornaFileTypes::vornaSensorConfigOwn);
  // Queried before the restore, so that a reader or writer that had switched the locale would show
  // up in the check below.
  const std::string after = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_TRUE(saved) << message.narrow;
  EXPECT_EQ(after, "de_DE.utf8");
  EXPECT_EQ(vornaTest::readBytes(out), kInterleaved);
}

TEST(SensorConfigFiles, ChannelCountOfAllRowsMovesAbsentSensorsToTheEnd) {
  const std::string p = writeFixture("merge.qvcfg", kInterleaved);
  // 6 is the number of present and absent rows together (4 + 2). Only then does the reader treat
  // the absent sensors as recorded channels and append them after the present ones.
  const vornaSensorConfig c = readText(p, 6);
  EXPECT_EQ(narrow(c.SensorNames),
            (std::vector<std::string>{"Fp1", "HEOGL", "VEOGT", "Ref", "M1", "M2"}));
  EXPECT_EQ(narrow(c.SensorInRawFile), std::vector<std::string>(6, "Yes"));
  EXPECT_EQ(c.NSensors, 6);
  EXPECT_EQ(c.NSensorsNotInRawFile, 0);
  EXPECT_TRUE(c.SensorNamesNotInRawFile.empty());
  EXPECT_EQ(c.SensorPosSpherNotInRawFile.n_rows, 0u);
  // The merge keeps these row numbers, so they still tell where the appended sensors stood in the
  // file, although the absent set is now empty.
  EXPECT_EQ(c.NotInRawFileIndices, (std::vector<int32_t>{1, 3}));
  ASSERT_EQ(c.SensorPosSpher.n_rows, 6u);
  // M2 is now row 5 and keeps its own Rho of 7 in the spherical matrix. Its Cartesian row below
  // takes 9.5 from Fp1, now that both kinds share one set.
  EXPECT_EQ(c.SensorPosSpher(5, 2), 7.0);
  EXPECT_NEAR(arma::norm(c.SensorPosCart.row(5)), 9.5, 1e-13);
  // Any other count leaves the two sets apart.
  EXPECT_EQ(readText(p, 5).NSensorsNotInRawFile, 2);
}

TEST(SensorConfigFiles, BlankLinesAreSkippedAndStatusLinesOnRequest) {
  // The header already ends in a line feed, so the added "\r\n" makes a line that holds only a
  // carriage return. The rows mix tabs with blanks and both line endings, and the last one has a
  // ninth word, which is ignored.
  const std::string body = kHeader + "\r\n" +
                           "EEG\tFz\tYes\t1\t0\t0.5\t0.5\t1\r\n"
                           "  \t\n"
                           "Status Status Yes 0 0 0 0 1\n"
                           "EEG Cz Yes 1 0 +0.25 1e0 1 trailing\n\n";
  const std::string p = writeFixture("status.qvcfg", body);
  EXPECT_EQ(narrow(readText(p, -1, true).SensorNames), (std::vector<std::string>{"Fz", "Cz"}));
  const vornaSensorConfig withStatus = readText(p, -1, false);
  EXPECT_EQ(narrow(withStatus.SensorNames), (std::vector<std::string>{"Fz", "Status", "Cz"}));
  // Row 2 is Cz, so the position rows stay in step with the names when the status row is kept. Its
  // theta is written "+0.25", which shows that a leading plus sign is accepted.
  EXPECT_EQ(withStatus.SensorPosSpher(2, 0), 0.25);
}

TEST(SensorConfigFiles, TextReaderFailuresSetTheFlagAndTheMessage) {
  const std::string bad = "EEG\tFz\tYes\t1\t0\t0.5\t0.5\t1\nEEG\tCz\tYes\t1\t0\t0,5\t0.5\t1\n";
  const struct {
    const char* what;
    std::string name;
    const char* bytes; // nullptr: no file
    std::string message;
  } cases[] = {
      {"missing file", "missing.qvcfg", nullptr, "File does not exist!"},
      {"header only", "header.qvcfg", "Type\tName\n",
       "Error in ReadQVConfig: the file lists no "
       "sensor of the raw file!"},
      {"absent sensors only", "absent.qvcfg", "h\nREF M1 No 1 0 0 0 1\n",
       "Error in ReadQVConfig: the file lists no sensor of the raw file!"},
      {"short row", "short.qvcfg", "h\nEEG Fz Yes 1 0 0.5 0.5\n",
       "Error in ReadQVConfig: line 2 is not a sensor row of eight fields!"},
      // A number field that is no number is named with its line and sensor.
      {"decimal comma", "comma.qvcfg", nullptr,
       "Error in ReadQVConfig: line 3 (sensor Cz): Theta \"0,5\" is not a number."},
      {"weight", "weight.qvcfg", "h\nEEG Fz Yes one 0 0.5 0.5 1\n",
       "Error in ReadQVConfig: line 2 (sensor Fz): RefWeight \"one\" is not a number."},
      {"phi", "phi.qvcfg", "h\n\nEEG Fz Yes 1 0 0.5 nan 1\n",
       "Error in ReadQVConfig: line 3 (sensor Fz): Phi \"nan\" is not a number."},
      {"rho", "rho.qvcfg", "h\nREF M1 No 1 0 0 0 1e999\n",
       "Error in ReadQVConfig: line 2 (sensor M1): Rho \"1e999\" is not a number."},
      {"theta with a unit", "unit.qvcfg", "h\nEEG Fz Yes 1 0 0.5rad 0.5 1\r\n",
       "Error in ReadQVConfig: line 2 (sensor Fz): Theta \"0.5rad\" is not a number."},
      // Any word but No counted as in the raw file; a radius below 0 flips the sensor.
      {"in raw file", "maybe.qvcfg", "h\nEEG Fz Yes 1 0 0.5 0.5 1\nEEG Cz yes 1 0 0 0 1\n",
       "Error in ReadQVConfig: line 3 (sensor Cz): InRawFile \"yes\" is neither Yes nor No."},
      {"negative rho", "negative.qvcfg", "h\nEEG Fz Yes 1 0 0.5 0.5 -1\n",
       "Error in ReadQVConfig: line 2 (sensor Fz): Rho \"-1\" is below 0."},
  };
  for (const auto& c : cases) {
    // Three kinds of case: bytes given, no file at all, and the decimal comma, whose contents are
    // put together at run time and so cannot stand in the table as a literal. It is picked out by
    // its file name.
    std::string p = path(c.name);
    if (c.bytes)
      vornaTest::writeBytes(p, c.bytes);
    else if (c.name == "comma.qvcfg")
      vornaTest::writeBytes(p, kHeader + bad);
    // Starts as false here, the opposite of readText, so the reader has to raise it itself.
    bool error = false;
    vornaString message;
    const vornaSensorConfig config = ReadQVConfig(&error, &message, vornaString(p), -1,
                                                  vornaFileTypes::vornaFormatUnknown, false);
    EXPECT_TRUE(error) << c.what;
    EXPECT_EQ(message.narrow, c.message) << c.what;
    // A failure discards rows that were already read: the Fz row before a faulty Cz row is not
    // returned. The source path and format are filled in all the same, so a caller can still tell
    // which file was refused.
    EXPECT_TRUE(config.isEmpty()) << c.what;
    EXPECT_EQ(config.SourceFilePath.narrow, p) << c.what;
    EXPECT_EQ(config.SourceFileFormat, vornaFileTypes::vornaSensorConfigText) << c.what;
  }
}

TEST(SensorConfigFiles, DispatchByExtension) {
  const std::string text = writeFixture("dispatch.qvcfg", kInterleaved);
  // Two sensors named "Fz    " and "Cz    ": labels are stored character by character.
  const std::string electrodes = be16(2) + be32(9.5f) + be32(0.5f) + be32(1.0f) + be32(0.25f) +
                                 be32(2.0f) + "FCzz" + std::string(8, ' ');
  // The ".vcfg.bak" case fixes a rule that a plain comparison of the last extension would break: a
  // name with .vcfg before another extension is still read as an electrode file.
  const struct {
    const char* what;
    std::string path;
    bool error;
    std::string message;
    std::size_t sensors;
  } cases[] = {
      {"text file", text, false, "", 4},
      {"electrode file", writeFixture("caps.vcfg", electrodes), false, "", 2},
      {"electrode name before another extension", writeFixture("caps.vcfg.bak", electrodes), false,
       "", 2},
      {"missing electrode file", path("missing.vcfg"), true, "File does not exist!", 0},
      {"unknown extension", path("caps.txt"), true,
       "Error in ReadSensorConfiguration: unknown file extension!", 0},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so each case proves that the dispatcher sets
    // it, on success as well as on failure.
    bool error = !c.error;
    vornaString message("stale");
    const vornaSensorConfig config = ReadSensorConfiguration(&error, &message, vornaString(c.path));
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(message.narrow, c.message) << c.what;
    EXPECT_EQ(config.SensorNames.size(), c.sensors) << c.what;
  }
}

TEST(SensorConfigFiles, ReadReplacesTheRecordAndReturnsTheErrorFlag) {
  const std::string p = writeFixture("member.qvcfg", kInterleaved);
  vornaSensorConfig c;
  // A left-over value that the text file does not supply. It must be 0 after the read, which shows
  // that the record is replaced and not merged with its old contents.
  c.SensorRadius = 3.0;
  c.setSourceFilePath(vornaString(p));
  vornaString message;
  // read returns the error flag, so false means success. This is the reverse of save, which
  // returns true when the file was written.
  EXPECT_FALSE(c.read(&message)) << message.narrow;
  EXPECT_EQ(c.NSensors, 4);
  EXPECT_EQ(c.SensorRadius, 0.0);

  // A missing file of either kind is an error that still empties the record.
  for (const char* name : {"nothing.qvcfg", "nothing.vcfg"}) {
    vornaSensorConfig missing;
    missing.setSourceFilePath(vornaString(path(name)));
    // Old contents must not outlive a failed read, or a caller could take them for the contents of
    // the file.
    missing.SensorNames.push_back(vornaString("old"));
    EXPECT_TRUE(missing.read(&message)) << name;
    EXPECT_EQ(message.narrow, "File does not exist!") << name;
    EXPECT_TRUE(missing.SensorNames.empty()) << name;
  }

  // One sensor "O1    " on a sphere of radius 8.
  const std::string caps =
      writeFixture("member.vcfg", be16(1) + be32(8.0f) + be32(1.5f) + be32(0.5f) + "O1    ");
  vornaSensorConfig electrode;
  electrode.setSourceFilePath(vornaString(caps));
  // The electrode file stores no types. The reader has to replace this entry with one "EEG" per
  // sensor, not append to it.
  electrode.SensorTypes.push_back(vornaString("old"));
  message = vornaString("stale");
  EXPECT_FALSE(electrode.read(&message)) << message.narrow;
  EXPECT_EQ(message.narrow, "");
  EXPECT_EQ(electrode.NSensors, 1);
  EXPECT_EQ(electrode.SensorRadius, 8.0);
  // The padding blanks stay part of the name when an electrode file is read; a comparison with
  // "O1" would fail.
  EXPECT_EQ(narrow(electrode.SensorNames), std::vector<std::string>{"O1    "});
  EXPECT_EQ(narrow(electrode.SensorTypes), std::vector<std::string>{"EEG"});
  EXPECT_EQ(electrode.SourceFileFormat, vornaFileTypes::vornaSensorConfigDrims);

  vornaSensorConfig other;
  // Matches neither of the two formats. read then reports no error, whereas save refuses an
  // unknown format with a message.
  other.SourceFileFormat = static_cast<vornaFileTypes::vornaSensorConfigurationFormat>(7);
  EXPECT_FALSE(other.read(&message));
}

TEST(SensorConfigFiles, SaveWithEmptyPathAndOwnFormatUsesTheRecordsSource) {
  vornaSensorConfig c = readText(writeFixture("own.qvcfg", kInterleaved));
  const std::string target = path("own_target.qvcfg");
  // Only the record's source path changes, not its contents. An empty path given to save stands
  // for this one, so the file goes to the new target.
  c.setSourceFilePath(vornaString(target));
  vornaString message;
  EXPECT_TRUE(c.save(&message, vornaString(), vornaFileTypes::vornaSensorConfigOwn));
  EXPECT_EQ(vornaTest::readBytes(target), kInterleaved);
  // The free function takes the record and an explicit path but no format and no message: it
  // writes in the record's own format.
  EXPECT_TRUE(vornaFileTypes::SaveQVConfig(c, vornaString(path("own_copy.qvcfg"))));
  EXPECT_EQ(vornaTest::readBytes(path("own_copy.qvcfg")), kInterleaved);
}

// Each case breaks one precondition of save. The lists must agree with SensorInRawFile: as many
// entries in the present lists as there are Yes flags, and as many in the absent ones as there are
// No flags.
TEST(SensorConfigFiles, SaveFailuresReturnFalseWithAMessageAndWriteNothing) {
  const vornaSensorConfig good = readText(writeFixture("fail.qvcfg", kInterleaved));
  vornaSensorConfig missingAbsent = good;
  // Leaves one position for two absent sensors: M2 is still named and flagged No but has no row to
  // write.
  missingAbsent.SensorPosSpherNotInRawFile.shed_row(1);
  vornaSensorConfig missingPresent = good;
  missingPresent.SensorOccular.pop_back();
  vornaSensorConfig noPositions = good;
  noPositions.SensorPosSpher.reset();
  // The directory is not created, and save is expected to refuse the path rather than create it.
  const std::string noDir = (vornaTest::scratchDir() / "no_such_dir" / "x.qvcfg").string();
  const auto text = vornaFileTypes::vornaSensorConfigText;
  const auto drims = vornaFileTypes::vornaSensorConfigDrims;
  const struct {
    const char* what;
    vornaSensorConfig config;
    std::string path;
    vornaFileTypes::vornaSensorConfigurationFormat format;
    std::string message;
  } cases[] = {
      {"directory missing", good, noDir, text,
       "Error in vornaSensorConfig::save: Target directory does not exist!"},
      {"absent sensor without position", missingAbsent, path("f1.qvcfg"), text,
       "Error in vornaSensorConfig::save: the sensor lists do not match InRawFile!"},
      {"present sensor without ocular label", missingPresent, path("f2.qvcfg"), text,
       "Error in vornaSensorConfig::save: the sensor lists do not match InRawFile!"},
      {"electrode file without positions", noPositions, path("f3.vcfg"), drims,
       "Error in vornaSensorConfig::save: the sensor positions do not match the names!"},
      {"electrode file directory missing", good, noDir, drims,
       "Error in vornaSensorConfig::save: Target directory does not exist!"},
      {"unknown format", good, path("f4.qvcfg"),
       static_cast<vornaFileTypes::vornaSensorConfigurationFormat>(5),
       "Error in vornaSensorConfig::save: unknown sensor configuration format 5!"},
  };
  for (const auto& c : cases) {
    // The table is const while save is called on a record that can change, so each case works on
    // its own copy.
    vornaSensorConfig config = c.config;
    vornaString message;
    EXPECT_FALSE(config.save(&message, vornaString(c.path), c.format)) << c.what;
    EXPECT_EQ(message.narrow, c.message) << c.what;
    // A refused save must not leave an empty or partial file, so the checks on the record have to
    // come before the target is created.
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
  }

  vornaSensorConfig unnamed = good;
  // With neither an argument nor a source path there is no name to fall back on. The two formats
  // report this with different messages, and the electrode writer also sends its message to the
  // debug output.
  unnamed.SourceFilePath = vornaString();
  vornaString message;
  EXPECT_FALSE(unnamed.save(&message, vornaString(), text));
  EXPECT_EQ(message.narrow, "Error in vornaSensorConfig::save: output filename is empty!");
  // Begins after the text save, so the captured text comes from the electrode save alone.
  vornaSys::DebugCapture capture;
  EXPECT_FALSE(unnamed.save(&message, vornaString(), drims));
  EXPECT_EQ(message.narrow, "Error writing sensor configuration: output filename is empty!");
  EXPECT_EQ(capture.text(), "Error writing sensor configuration: output filename is empty!:");
}

TEST(SensorConfigFiles, SaveReportsWritesThatDidNotReachTheDisk) {
  // This Linux device opens normally but fails writes as if the disk were full. Short output can
  // sit in a stream's buffer without an error, so save must also check the flush or close to
  // notice the failure.
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  vornaSensorConfig c = readText(writeFixture("full.qvcfg", kInterleaved));
  for (auto format :
       {vornaFileTypes::vornaSensorConfigText, vornaFileTypes::vornaSensorConfigDrims}) {
    vornaString message;
    EXPECT_FALSE(c.save(&message, vornaString("/dev/full"), format)) << format;
    EXPECT_EQ(message.narrow, "Error in vornaSensorConfig::save: failed to write \"/dev/full\"!");
  }
}

TEST(SensorConfigFiles, SaveQVConfigSendsItsFailureToTheDebugOutput) {
  vornaSensorConfig c;
  // SaveQVConfig takes the format from the record, so an unknown value here is enough to make it
  // fail. It has no message parameter, which leaves the debug output as the only place for the
  // reason.
  c.SourceFileFormat = static_cast<vornaFileTypes::vornaSensorConfigurationFormat>(9);
  vornaSys::DebugCapture capture;
  EXPECT_FALSE(vornaFileTypes::SaveQVConfig(c, vornaString(path("never.qvcfg"))));
  EXPECT_EQ(capture.text(),
            "Error in vornaSensorConfig::save: unknown sensor configuration format 9!\n");
}

TEST(SensorConfigFiles, ElectrodeFileLayoutIsBigEndianWithCharacterMajorNames) {
  vornaSensorConfig c;
  // The format set here is what vornaSensorConfigOwn stands for in the save below. The names are
  // shorter than, and longer than, the 6 characters the file has room for.
  c.setParameters({vornaString("Fp1"), vornaString("Cz"), vornaString("LongName")}, {}, {}, {}, {},
                  arma::Mat<double>{{0.25, 1.5, 9.5}, {-1.0, 2.0, 3.0}, {0.1, 6.0, 9.5}},
                  arma::Mat<double>(), vornaFileTypes::vornaSensorConfigDrims);
  const std::string out = path("caps.vcfg");
  vornaString message;
  ASSERT_TRUE(c.save(&message, vornaString(out), vornaFileTypes::vornaSensorConfigOwn))
      << message.narrow;
  // The file holds one radius, the first sensor's 9.5; the second sensor's 3 is not written.
  // "LongName" is cut to "LongNa", whose letters are the last of each group of three. The whole is
  // 2 + 4 + 24 + 18 = 48 bytes.
  const std::string expected = be16(3) + be32(9.5f) + be32(0.25f) + be32(-1.0f) + be32(0.1f) +
                               be32(1.5f) + be32(2.0f) + be32(6.0f) +
                               // byte k of every name, then byte k + 1; blanks pad, 6 at most
                               "FCL" + "pzo" + "1 n" + "  g" + "  N" + "  a";
  EXPECT_EQ(vornaTest::readBytes(out), expected);
}

TEST(SensorConfigFiles, AFailedSaveLeavesTheOldFile) {
  vornaSensorConfig c = readText(writeFixture("kept-source.qvcfg", kInterleaved));
  for (auto format :
       {vornaFileTypes::vornaSensorConfigText, vornaFileTypes::vornaSensorConfigDrims}) {
    SCOPED_TRACE(format);
    // Written anew in each pass, so that the second format also starts from "old". The variable
    // hides the helper function of the same name inside the loop.
    const std::string path = writeFixture("kept.qvcfg", "old");
    vornaString message;
    {
      // Output of either format is longer than 8 bytes, so the write fails part way. The inner
      // block ends the limit before the file is read back and before the next pass writes its
      // fixture. The old bytes survive only if save does not truncate the target before the new
      // contents are complete.
      vornaTest::FileSizeLimit full(8);
      if (!full.isActive())
        GTEST_SKIP() << "the file size limit cannot be set";
      EXPECT_FALSE(c.save(&message, vornaString(path), format));
    }
    EXPECT_EQ(message.narrow,
              "Error in vornaSensorConfig::save: failed to write \"" + path + "\"!");
    EXPECT_EQ(vornaTest::readBytes(path), "old");
  }
}
