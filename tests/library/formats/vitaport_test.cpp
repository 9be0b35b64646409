// Vitaport header and sample readers on built version-5 and version-6 files.

#include "formatfixtures.h"
#include "relabelled.h"
#include "vornatest.h"

#include "formats/headersignallists.h"
#include "formats/vitaportheader.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

#include "vitaport_fixtures.inc"

vornaVitaportHeader readHeader(const std::string& name) {
  bool error = false;
  vornaString message;
  vornaVitaportHeader h =
      ReadVitaportHeader(&error, &message, vornaString(formatFixtures::path(name).string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

arma::Col<double> readChannel(const vornaVitaportHeader& h, const char* name, double first,
                              double end) {
  bool error = false;
  vornaString message;
  return ReadVitaportData(&error, &message, h, vornaString(name), first, end);
}

TEST(VitaportHeader, FixedExtendedAndChannelHeaders) {
  for (const std::string file : {"vitaport_v5.vpd", "vitaport_v6.vpd"}) {
    SCOPED_TRACE(file);
    const vornaVitaportHeader h = readHeader(file);
    const bool extended = file == "vitaport_v6.vpd";
    EXPECT_EQ(h.HeaderVersion, extended ? 6 : 5);
    EXPECT_EQ(h.ChannelHeaderStart, extended ? 36 : 22);
    EXPECT_EQ(h.ExtShort26, extended ? 26 : 0);
    EXPECT_EQ(h.ExtByte35, extended ? 35 : 0);
    EXPECT_EQ(h.HeaderLength, h.ChannelHeaderStart + 80);
    EXPECT_EQ(h.ChannelCount, 2);
    EXPECT_EQ(h.StartHour, 9);
    EXPECT_EQ(h.StartMinute, 30);
    EXPECT_EQ(h.StartSecond, 15);
    EXPECT_EQ(h.StartDay, 24);
    EXPECT_EQ(h.StartMonth, 12);
    EXPECT_EQ(h.StartYear, 23);
    EXPECT_EQ(h.ScanRate, 300); // scan-rate code 256
    EXPECT_EQ(h.ChannelNames[0].narrow, "EKG   ");
    EXPECT_EQ(h.ChannelTexts6[1].narrow, "unit");
    // Byte 11: 0x07 means 2 bytes per sample, 0x06 one byte.
    EXPECT_EQ(h.BytesPerSample, (std::vector<char>{2, 1}));
    EXPECT_EQ(h.SamplingRates, (std::vector<double>{150.0, 100.0}));
    // A 2-byte channel with an odd block of 41 bytes has 20 samples.
    EXPECT_EQ(h.DataLengths, (std::vector<uint32_t>{41, 30}));
    EXPECT_EQ(h.SampleCounts, (std::vector<uint32_t>{20, 30}));
    EXPECT_EQ(h.MaxSamplingRate, 150.0);
    EXPECT_EQ(h.MaxSamplingRateCopy, 150.0);
    // As long as the longest channel: RSP's 30 samples at 100 Hz, not EKG's 20 at 150 Hz.
    EXPECT_DOUBLE_EQ(h.RecordingLength, 0.3);

    const vornaSignalList list = GetHeaderSignalList(h);
    EXPECT_EQ(list.SignalNames[0].narrow, "EKG");
    EXPECT_EQ(list.SignalNames[1].narrow, "RSP");
    EXPECT_EQ(list.SamplingRates, h.SamplingRates);
    EXPECT_EQ(list.SampleCounts, (std::vector<double>{20.0, 30.0}));
    EXPECT_DOUBLE_EQ(list.RecordingLength, h.RecordingLength);
    EXPECT_EQ(list.SourceFilePath.narrow, h.SourceFilePath.narrow);
  }
}

TEST(VitaportData, WindowsAndScaling) {
  const vornaVitaportHeader h = readHeader("vitaport_v6.vpd");
  // Raw 2-byte values below the offset give negative values.
  vornaTest::expectColumn(readChannel(h, "EKG", 0, INFINITY), kVitaportEkg, 0.0, "EKG");
  ASSERT_LT(kVitaportEkg[0], 0.0);
  vornaTest::expectColumn(readChannel(h, "RSP", 0, 1000), kVitaportRsp, 0.0, "RSP all");
  // first = 2.5, end = 10 on a 1-byte channel: samples 2 .. 8.
  vornaTest::expectColumn(readChannel(h, "RSP   ", 2.5, 10),
                          std::vector<double>(kVitaportRsp.begin() + 2, kVitaportRsp.begin() + 9),
                          0.0, "RSP window");
  vornaTest::expectColumn(readChannel(h, "EKG", 18, INFINITY),
                          std::vector<double>(kVitaportEkg.begin() + 18, kVitaportEkg.end()), 0.0,
                          "EKG tail");
  EXPECT_EQ(readChannel(h, "EKG", 7, 3).n_elem, 0u);
  // A window before the channel's start starts at its first sample.
  vornaTest::expectColumn(readChannel(h, "RSP", -4, 2),
                          std::vector<double>(kVitaportRsp.begin(), kVitaportRsp.begin() + 2), 0.0,
                          "RSP before the start");
}

// Copies of the built files whose second channel takes the first one's label ("RSP" made
// "EKG"): each channel is read by its place with its own samples, scaling and window, a read by
// the label gives the first of the two, and a place the file lacks is refused.
TEST(VitaportData, ChannelsOfOneLabelAreReadByTheirPlace) {
  for (const std::string file : {"vitaport_v5.vpd", "vitaport_v6.vpd"}) {
    SCOPED_TRACE(file);
    const auto p =
        vornaTest::relabelledCopy(formatFixtures::path(file), "vitaport", "RSP   ", "EKG   ");
    bool error = false;
    vornaString message;
    const vornaVitaportHeader h = ReadVitaportHeader(&error, &message, vornaString(p.string()));
    ASSERT_FALSE(error) << message.narrow;
    const vornaSignalList list = GetHeaderSignalList(h);
    ASSERT_EQ(list.SignalNames.size(), 2u);
    EXPECT_EQ(list.SignalNames[0].narrow, "EKG");
    EXPECT_EQ(list.SignalNames[1].narrow, "EKG");
    vornaTest::expectColumn(ReadVitaportSignal(&error, &message, h, 0, 0, INFINITY), kVitaportEkg,
                            0.0, "first EKG");
    vornaTest::expectColumn(ReadVitaportSignal(&error, &message, h, 1, 0, INFINITY), kVitaportRsp,
                            0.0, "second EKG");
    vornaTest::expectColumn(ReadVitaportSignal(&error, &message, h, 1, 2.5, 10),
                            std::vector<double>(kVitaportRsp.begin() + 2, kVitaportRsp.begin() + 9),
                            0.0, "window of the second EKG");
    vornaTest::expectColumn(readChannel(h, "EKG", 0, INFINITY), kVitaportEkg, 0.0, "by the label");
    for (const int place : {-1, 2})
      EXPECT_EQ(vornaTest::fatalText([&] { ReadVitaportSignal(&error, &message, h, place, 0, 1); }),
                "requested channel not found in data file!")
          << place;
  }
}

TEST(VitaportData, Failures) {
  const vornaVitaportHeader h = readHeader("vitaport_v5.vpd");
  EXPECT_EQ(vornaTest::fatalText([&] { readChannel(h, "EMG", 0, 1); }),
            "requested channel not found in data file!");

  // A header whose counts no longer match the file (it shrank since): no samples are taken
  // from beyond it.
  vornaVitaportHeader stale = h;
  stale.SampleCounts[1] = 5000;
  EXPECT_EQ(vornaTest::fatalText([&] { readChannel(stale, "RSP", 0, INFINITY); }),
            "seek error reading data file!");

  vornaVitaportHeader gone = h;
  gone.SourceFilePath = vornaString(formatFixtures::path("none.vpd").string());
  EXPECT_EQ(vornaTest::fatalText([&] { readChannel(gone, "RSP", 0, 1); }),
            "Failed to open vitaport file for reading!");

  bool error = false;
  vornaString message;
  const vornaVitaportHeader missing = ReadVitaportHeader(&error, &message, gone.SourceFilePath);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "Failed to open vitaport file for reading!");
  EXPECT_EQ(missing.SourceFilePath.narrow, gone.SourceFilePath.narrow);
  EXPECT_EQ(missing.ChannelCount, 0);

  // Headers that cannot give a recording, or whose fields put the headers or a block beyond the
  // end, each refused naming its field (and the value where it is not 0: random bytes were told
  // as "wrong position...").
  const std::string bytes = vornaTest::readBytes(formatFixtures::path("vitaport_v5.vpd"));
  const auto patched = [&](std::initializer_list<std::pair<std::size_t, char>> bytesAt) {
    std::string b = bytes;
    for (const auto& [at, value] : bytesAt)
      b[at] = value;
    return b;
  };
  constexpr std::size_t kChannel0 = 22, kChannel1 = 22 + 40;
  std::string version6 = bytes.substr(0, 30);
  version6[6] = 6;
  const std::string size = std::to_string(bytes.size());
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } refused[] = {
      {"cut in the channel headers", bytes.substr(0, 22 + 50),
       "the channel count 2 needs channel headers up to byte 102, beyond the end of the file (72 "
       "bytes)!"},
      {"200 channels", patched({{7, '\xC8'}}),
       "the channel count 200 needs channel headers up to byte 8022, beyond the end of the file (" +
           size + " bytes)!"},
      {"cut in the fixed header", bytes.substr(0, 10),
       "the file holds 10 bytes, fewer than the 22 of the fixed header!"},
      {"version 6 cut in its extended header", version6,
       "the header version is 6, but the file holds 30 bytes, fewer than the 36 of its fixed "
       "header!"},
      {"channel 2's block claims 5000 bytes",
       patched({{kChannel1 + 30, '\x13'}, {kChannel1 + 31, '\x88'}}),
       "a channel's data block reaches beyond the end of the file: channel 2's block of 5000 "
       "bytes at offset 41 behind the header length 102 ends beyond the file's " +
           size + " bytes!"},
      {"no channels", patched({{7, '\0'}}),
       "the channel count is 0: the header declares no channels!"},
      {"scan-rate code 0", patched({{20, '\0'}, {21, '\0'}}),
       "the scan-rate code is 0: the channels have no sampling rate!"},
      {"channel 2, first divisor 0", patched({{kChannel1 + 12, '\0'}}),
       "a channel's rate divisor is 0: it has no sampling rate!"},
      {"channel 1, second divisor 0", patched({{kChannel0 + 14, '\0'}}),
       "a channel's rate divisor is 0: it has no sampling rate!"},
      {"empty blocks",
       patched({{kChannel0 + 30, '\0'},
                {kChannel0 + 31, '\0'},
                {kChannel1 + 30, '\0'},
                {kChannel1 + 31, '\0'}}),
       "every channel's data block is empty: the file holds no recording!"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const auto broken = vornaTest::scratchFile("vitaport", "broken.vpd");
    vornaTest::writeBytes(broken, c.bytes);
    EXPECT_EQ(vornaTest::fatalText([&] {
                bool e = false;
                vornaString m;
                ReadVitaportHeader(&e, &m, vornaString(broken.string()));
              }),
              c.reason);
  }
  // One channel without samples beside one with samples is still a recording.
  {
    const auto oneEmpty = vornaTest::scratchFile("vitaport", "oneempty.vpd");
    vornaTest::writeBytes(oneEmpty, patched({{kChannel1 + 30, '\0'}, {kChannel1 + 31, '\0'}}));
    bool e = false;
    vornaString m;
    const vornaVitaportHeader one = ReadVitaportHeader(&e, &m, vornaString(oneEmpty.string()));
    EXPECT_FALSE(e) << m.narrow;
    EXPECT_EQ(one.SampleCounts, (std::vector<uint32_t>{20, 0}));
  }

  vornaVitaportHeader member;
  member.read(vornaString(formatFixtures::path("vitaport_v5.vpd").string()));
  EXPECT_EQ(member.SampleCounts, h.SampleCounts);
}

} // namespace
