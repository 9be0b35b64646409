// Raw EGI files: header fields and sample types, values against MNE-Python's reader, the
// writer's byte image, windows, one-channel reads, failures, the EDF/BDF import, signal list.

#include "egifixture.h"
#include "vornatest.h"

#include "formats/biosemiheader.h"
#include "formats/rawegisfile.h"

#include "system/debugoutput.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// The flag starts as the opposite of the expected outcome, so the check fails if the reader leaves
// it untouched, on success as well as on failure.
vornaRawEgisHeader readHeader(const std::string& path, bool expectError = false) {
  bool error = !expectError;
  vornaString message;
  vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, vornaString(path));
  EXPECT_EQ(error, expectError) << message.narrow;
  return h;
}

// One fixture file with the values it must give. The two arrays belong to the fixture and are only
// pointed to; channel ch, sample k is found at index ch * S + k. The type letter selects the
// encoding in egiFixture::sample, and bits and range both 0 mean that the stored values are not
// scaled.
struct RawCase {
  const char* name;
  std::string image;
  const double* mne;    // channels x samples, row-major
  const double* stored; // as stored, row-major
  int32_t version;
  char type;
  int bits;
  int range;
};

std::vector<RawCase> rawCases() {
  using namespace egiFixture;
  return {{"int16", bytes(kRawInt16), kRawInt16Mne, kRawInt16Stored, 2, 'h', 12, 400},
          {"int16 unscaled", bytes(kRawInt16Unscaled), kRawInt16UnscaledMne,
           kRawInt16UnscaledStored, 2, 'h', 0, 0},
          {"float32", bytes(kRawFloat32), kRawFloat32Mne, kRawFloat32Stored, 4, 'f', 0, 0},
          {"float64", bytes(kRawFloat64), kRawFloat64Mne, kRawFloat64Stored, 6, 'd', 0, 0}};
}

// The check an opening makes: every declared frame must be in the file. A cut file, or a
// channel count overwritten with a huge one, fails with the counts named; whole files pass.
TEST(RawEgisHeader, SamplesInFileAgainstTheFileSize) {
  for (const RawCase& c : rawCases()) {
    SCOPED_TRACE(c.name);
    std::string manyChannels = c.image;
    // The channel count is the big-endian 16-bit field at offset 22, and 32767 is the largest
    // value it can hold. The file keeps its size, so the frames it now declares cannot fit.
    manyChannels.replace(22, 2, egiFixture::be16(32767));
    const std::size_t size = c.image.size();
    const struct {
      const char* what;
      std::string bytes;
      bool fits;
    } variants[] = {{"whole", c.image, true},
                    {"cut at 90 %", c.image.substr(0, size * 9 / 10), false},
                    {"cut at 50 %", c.image.substr(0, size / 2), false},
                    {"one byte short", c.image.substr(0, size - 1), false},
                    {"32767 channels", manyChannels, false}};
    for (const auto& v : variants) {
      SCOPED_TRACE(v.what);
      const auto path = egiFixture::place("fits.raw", v.bytes);
      // The header read and the sample check are separate steps: a file whose frames are cut off
      // still passes the first and is refused only by the second.
      bool error = false;
      vornaString message;
      const vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, vornaString(path));
      ASSERT_FALSE(error) << message.narrow; // the header itself reads
      // Cleared so that the texts looked for below can only come from the sample check.
      message = vornaString();
      EXPECT_EQ(RawEgisSamplesInFile(h, &message), v.fits);
      if (!v.fits) {
        EXPECT_NE(message.narrow.find(path), std::string::npos) << message.narrow;
        EXPECT_NE(message.narrow.find("its header declares"), std::string::npos) << message.narrow;
      }
    }
  }
}

TEST(RawEgisHeader, ReadsEveryFieldAndKeepsBitsAndRange) {
  const auto path = egiFixture::place("int16.raw", egiFixture::bytes(egiFixture::kRawInt16));
  const vornaRawEgisHeader h = readHeader(path);
  EXPECT_EQ(h.version, 2);
  EXPECT_EQ(h.year, 2026);
  EXPECT_EQ(h.month, 12);
  EXPECT_EQ(h.day, 17);
  EXPECT_EQ(h.hour, 10);
  EXPECT_EQ(h.minute, 20);
  EXPECT_EQ(h.second, 30);
  EXPECT_EQ(h.millisecond, 250);
  EXPECT_EQ(h.samplingRate, 250);
  EXPECT_EQ(h.channelCount, 3);
  EXPECT_EQ(h.boardGain, 1);
  EXPECT_EQ(h.conversionBits, 12);
  EXPECT_EQ(h.amplifierRange, 400);
  EXPECT_EQ(h.sampleCount, egiFixture::kRawSamples);
  EXPECT_EQ(h.eventCount, 1);
  ASSERT_EQ(h.eventCodes.size(), 1u);
  EXPECT_EQ(h.eventCodes[0].narrow, "DIN1");
  // The fixed part takes 36 bytes and each event code 4, so one code puts the first frame at byte
  // 40.
  EXPECT_EQ(h.headerBytes, 40);
  EXPECT_FALSE(h.isTaw);
  EXPECT_EQ(h.channelMask, std::vector<bool>(3, true));
  EXPECT_EQ(h.startDateTime.year, 2026);
  EXPECT_EQ(h.startDateTime.msec, 250);
  // The separate date fields are also combined into one timestamp, which is special (no real date)
  // when they do not form a valid one.
  EXPECT_FALSE(h.startDateTime.timeStamp.is_special());
  EXPECT_EQ(h.filePath.narrow, path);
}

// Every sample type reads to the values MNE-Python reads from the same bytes.
TEST(RawEgisData, AgreesWithMneForEverySampleType) {
  const int N = egiFixture::kRawChannels;
  const int S = egiFixture::kRawSamples;
  for (const RawCase& c : rawCases()) {
    SCOPED_TRACE(c.name);
    vornaRawEgisHeader h = readHeader(egiFixture::place("mne.raw", c.image));
    EXPECT_EQ(h.version, c.version);
    bool error = true;
    vornaString message;
    // S samples at 250 Hz last S / 250 s, so this window covers the whole recording.
    const arma::Mat<double> all = ReadRawEgisData(&error, &message, h, 0.0, S / 250.0);
    ASSERT_FALSE(error) << message.narrow;
    ASSERT_EQ(all.n_rows, static_cast<arma::uword>(N));
    ASSERT_EQ(all.n_cols, static_cast<arma::uword>(S));
    for (int ch = 0; ch < N; ++ch)
      for (int k = 0; k < S; ++k)
        EXPECT_TRUE(vornaTest::nearRel(all(ch, k), c.mne[ch * S + k], 1e-15))
            << ch << "," << k << ": " << all(ch, k) << " vs " << c.mne[ch * S + k];
    // One channel, and the event values after the channels, unscaled.
    const arma::Col<double> one = ReadRawEgisData(&error, &message, h, 1, 0.0, S / 250.0);
    ASSERT_FALSE(error) << message.narrow;
    // The one-channel read must match the same row of the full read exactly, without a tolerance,
    // so the two overloads cannot drift apart in scaling or position.
    EXPECT_TRUE(arma::approx_equal(one, all.row(1).t(), "absdiff", 0.0));
    // Channel indices count from 0, so N is one past the last signal channel and selects the first
    // event row.
    const arma::Col<double> din = ReadRawEgisData(&error, &message, h, N, 0.0, S / 250.0);
    ASSERT_FALSE(error) << message.narrow;
    // The 16-bit event values are expected with the same step as the channels: 400 / 4096 =
    // 0.09765625 for 12 bits, or 1 when bits and range are 0. It is computed in float so that the
    // exact comparison below holds. Float and double files are compared with the plain event
    // values.
    const float step = c.bits != 0 && c.range != 0 ? static_cast<float>(c.range / 4096.0) : 1.0f;
    for (int k = 0; k < S; ++k)
      EXPECT_EQ(din[k], c.type == 'h'
                            ? static_cast<double>(static_cast<float>(egiFixture::kRawDin[k]) * step)
                            : egiFixture::kRawDin[k]);
  }
}

// A header written here plus the same frames gives the fixture's bytes, which read back as
// the stored values scaled, and as MNE reads them.
TEST(RawEgisHeader, WriterGivesTheSameFileAsTheIndependentImage) {
  const int N = egiFixture::kRawChannels;
  const int S = egiFixture::kRawSamples;
  for (const RawCase& c : rawCases()) {
    SCOPED_TRACE(c.name);
    vornaRawEgisHeader h;
    h.version = c.version;
    h.year = 2026;
    h.month = 12;
    h.day = 17;
    h.hour = 10;
    h.minute = 20;
    h.second = 30;
    h.millisecond = 250;
    h.samplingRate = 250;
    h.channelCount = static_cast<int16_t>(N);
    h.boardGain = 1;
    h.conversionBits = static_cast<int16_t>(c.bits);
    h.amplifierRange = static_cast<int16_t>(c.range);
    h.sampleCount = S;
    h.eventCount = 1;
    // The code list is filled along with eventCount, since the 40 header bytes expected below need
    // both the count and the code itself.
    h.eventCodes.push_back(vornaString("DIN1"));
    const auto path = vornaTest::scratchFile("egi", "written.raw");
    // The writer returns a header completed with what follows from the written file: its size, its
    // path and its folder, the folder with a closing slash.
    const vornaRawEgisHeader w = WriteRawEgisHeader(vornaString(path.string()), h);
    EXPECT_EQ(w.headerBytes, 40);
    EXPECT_EQ(w.filePath.narrow, path.string());
    EXPECT_EQ(w.directory.narrow, path.parent_path().string() + "/");
    // The file stores frame after frame, each with all channels of one sample followed by its
    // event value, whereas the fixture array runs channel by channel. The sample loop therefore
    // has to be the outer one.
    std::string frames;
    for (int k = 0; k < S; ++k) {
      for (int ch = 0; ch < N; ++ch)
        frames += egiFixture::sample(c.type, c.stored[ch * S + k]);
      frames += egiFixture::sample(c.type, egiFixture::kRawDin[k]);
    }
    // The header just written is read back and put in front of the frames, so the comparison below
    // covers the writer's own bytes as well as the frame layout.
    vornaTest::writeBytes(path, vornaTest::readBytes(path) + frames);
    EXPECT_EQ(vornaTest::readBytes(path), c.image);
    vornaRawEgisHeader r = readHeader(path.string());
    bool error = true;
    vornaString message;
    const arma::Mat<double> all = ReadRawEgisData(&error, &message, r, 0.0, S / 250.0);
    ASSERT_FALSE(error) << message.narrow;
    ASSERT_EQ(all.n_elem, static_cast<arma::uword>(N * S));
    for (int ch = 0; ch < N; ++ch)
      for (int k = 0; k < S; ++k)
        EXPECT_TRUE(vornaTest::nearRel(all(ch, k), c.mne[ch * S + k], 1e-15));
  }
}

// Only 3, 5 and 7 are segmented files; a version outside the format's (99 was told as a segmented
// file, 98 and 100 read as 16-bit and float samples) is refused as unknown, naming it.
TEST(RawEgisHeader, RefusesSegmentedFilesAndUnknownSampleTypes) {
  // Being odd does not make a version segmented: 1 and 99 must be reported as unknown. Nor is
  // every negative version accepted: -2 is refused here, while -1 is read in the TAW test below.
  const struct {
    int32_t version;
    const char* why;
  } cases[] = {{3, "segmented"},
               {5, "segmented"},
               {7, "segmented EGI files (odd version 7)"},
               {0, "names no sample type"},
               {8, "names no sample type"},
               {1, "unknown EGI raw file version 1: it names no sample type"},
               {99, "unknown EGI raw file version 99: it names no sample type"},
               {98, "unknown EGI raw file version 98"},
               {100, "unknown EGI raw file version 100"},
               {-2, "unknown EGI raw file version -2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const auto path =
        egiFixture::place("bad.raw", egiFixture::rawHeader(c.version, 250, 2, 12, 400, 0));
    // Collects the debug output while it is in scope, so that the last check can see that the
    // reason is reported there as well as in the message.
    vornaSys::DebugCapture capture;
    bool error = false;
    // Starts with text so that overwriting would show; the rfind from position 0 below is true
    // only if the message still begins with it.
    vornaString message("earlier text|");
    ReadRawEgisHeader(&error, &message, vornaString(path));
    EXPECT_TRUE(error);
    EXPECT_EQ(message.narrow.rfind("earlier text|", 0), 0u) << "the message is appended to";
    EXPECT_NE(message.narrow.find(c.why), std::string::npos) << message.narrow;
    EXPECT_NE(message.narrow.find(path), std::string::npos) << message.narrow;
    EXPECT_NE(capture.text().find(c.why), std::string::npos);
  }
}

TEST(RawEgisHeader, FailsOnMissingTruncatedAndNegativeHeaders) {
  const std::string missing = vornaTest::scratchFile("egi", "missing.raw").string();
  vornaSys::DebugCapture capture;
  bool error = false;
  vornaString message;
  const vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, vornaString(missing));
  EXPECT_TRUE(error);
  // The full text is compared, so any change of wording or line breaks in the reader has to be
  // made here too.
  EXPECT_EQ(message.narrow, "error in ReadRawEgisHeader - file:\n\n" + missing +
                                "\n\ncould not be opened for reading.\n");
  // The path is filled in even when the file cannot be opened, so the returned header still tells
  // which file was meant.
  EXPECT_EQ(h.filePath.narrow, missing);

  // Two event codes make this header 36 + 8 = 44 bytes long. Cut to 30 bytes it ends in the fixed
  // part; cut to 40 it holds the first code and lacks the second.
  const std::string full = egiFixture::rawHeader(2, 250, 2, 12, 400, 10, "DIN1ABCD");
  const struct {
    const char* name;
    std::string image;
  } cases[] = {{"ends inside the fixed header", full.substr(0, 30)},
               {"ends inside the event codes", full.substr(0, 40)},
               {"negative channel count", egiFixture::rawHeader(2, 250, -2, 12, 400, 10)},
               {"negative sample count", egiFixture::rawHeader(2, 250, 2, 12, 400, -1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    message = vornaString();
    readHeader(egiFixture::place("short.raw", c.image), true);
  }
}

// Files of every sample type, raw and TAW, whose header names no channels, a rate not above
// zero or no samples: nothing to show, no time axis, or a recording of 0 s that the import
// dialog would offer and no window could be read from. The header read and the opening's check
// of the samples refuse them with the file and the fault named; the rest of the header is read
// all the same.
TEST(RawEgisHeader, RefusesHeadersWithoutChannelsRateOrSamples) {
  const int N = egiFixture::kRawChannels;
  const int S = egiFixture::kRawSamples;
  // Where several faults meet, the missing channels are named first: the rows with channels 0 and
  // also rate 0 or 0 samples expect only the channel text. The last three rows hold the smallest
  // accepted values, and two of them declare fewer frames than the file holds, so surplus bytes
  // must not lead to a refusal.
  const struct {
    int rate, channels, samples;
    const char* refusal; // empty: read
  } cases[] = {{0, N, S, "the sampling rate 0 Hz is not above zero."},
               {-250, N, S, "the sampling rate -250 Hz is not above zero."},
               {250, 0, S, "the header declares no channels."},
               {0, 0, S, "the header declares no channels."},
               {250, N, 0, "the sample count is 0: the file holds no recording."},
               {250, 0, 0, "the header declares no channels."},
               {1, N, S, ""},
               {250, 1, S, ""},
               {250, N, 1, ""}};
  for (const RawCase& r : rawCases()) {
    for (const char* name : {"broken.raw", "broken.taw"}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << r.name << " " << name << " rate " << c.rate << ", "
                                        << c.channels << " channels, " << c.samples << " samples");
        std::string image = r.image;
        // Rate and channel count are neighbouring 16-bit fields at offsets 20 and 22, so one
        // replacement of 4 bytes sets both. The sample count is the 32-bit field at offset 30.
        image.replace(20, 4, egiFixture::be16(c.rate) + egiFixture::be16(c.channels));
        image.replace(30, 4, egiFixture::be32(c.samples));
        const std::string path = egiFixture::place(name, image);
        vornaSys::DebugCapture capture;
        bool error = false;
        vornaString message;
        const vornaRawEgisHeader h = ReadRawEgisHeader(&error, &message, vornaString(path));
        // The sample check runs only on a header that was read without error, as otherwise a
        // second text would join the first. It is also the step that refuses a count of 0: the
        // header read alone accepts that, as the TAW test below relies on.
        if (!error && !RawEgisSamplesInFile(h, &message))
          error = true;
        const std::string refusal = c.refusal;
        EXPECT_EQ(error, !refusal.empty()) << message.narrow;
        if (!refusal.empty()) {
          // Exact equality also proves that one fault gives one message, with nothing added after
          // it.
          EXPECT_EQ(message.narrow,
                    "error in ReadRawEgisHeader - file:\n" + path + "\n" + refusal + "\n");
        }
        EXPECT_EQ(h.headerBytes, 40);
        ASSERT_EQ(h.eventCodes.size(), 1u);
        EXPECT_EQ(h.eventCodes[0].narrow, "DIN1");
      }
    }
  }
}

// A start date no calendar holds comes back through the flag and the message, raw or TAW,
// never as the date library's exception; the rest of the header is still read and the start
// keeps its default value.
TEST(RawEgisHeader, ImpossibleStartDatesSetTheFlag) {
  // The last column holds a part of the reason expected in the message. Days and months out of
  // range are told apart from days their month lacks: 2023 is no leap year, and April has 30 days.
  const struct {
    int year, month, day;
    const char* why;
  } dates[] = {{2026, 12, 0, "Day of month"},  {2026, 12, 40, "Day of month"},
               {2026, 13, 1, "Month number"},  {2026, 0, 5, "Month number"},
               {2023, 2, 29, "not valid for"}, {2026, 4, 31, "not valid for"},
               {1399, 1, 1, "Year"},           {-1, 6, 6, "Year"}};
  for (const char* name : {"dated.raw", "dated.taw"}) {
    for (const auto& d : dates) {
      SCOPED_TRACE(testing::Message() << name << " " << d.year << "-" << d.month << "-" << d.day);
      std::string image = egiFixture::rawHeader(2, 250, 3, 12, 400, 10, "DIN1");
      // Year, month and day are three 16-bit fields in a row from offset 4, so 6 bytes are
      // replaced and the rest of the header stays valid.
      image.replace(4, 6,
                    egiFixture::be16(d.year) + egiFixture::be16(d.month) + egiFixture::be16(d.day));
      const std::string path = egiFixture::place(name, image);
      vornaSys::DebugCapture capture;
      bool error = false;
      vornaString message;
      vornaRawEgisHeader h;
      EXPECT_NO_THROW(h = ReadRawEgisHeader(&error, &message, vornaString(path)));
      EXPECT_TRUE(error);
      EXPECT_NE(message.narrow.find(path), std::string::npos) << message.narrow;
      EXPECT_NE(message.narrow.find("invalid start date"), std::string::npos) << message.narrow;
      EXPECT_NE(message.narrow.find(d.why), std::string::npos) << message.narrow;
      // The combined timestamp stays special, while the separate fields below keep the impossible
      // numbers just as the file has them.
      EXPECT_TRUE(h.startDateTime.timeStamp.is_special());
      EXPECT_EQ(h.year, d.year);
      EXPECT_EQ(h.day, d.day);
      EXPECT_EQ(h.channelCount, 3);
      EXPECT_EQ(h.headerBytes, 40);
      EXPECT_EQ(h.isTaw, std::string(name) == "dated.taw");
    }
  }
}

TEST(RawEgisHeader, TawNamesAndEventCodeLengths) {
  // The file name decides, not the content: all three files hold the same header. Upper case
  // counts, and so does ".taw" in the middle of a name.
  const struct {
    const char* name;
    bool taw;
  } cases[] = {{"SUBJ01.TAW", true}, {"a.taw.bak", true}, {"subj01.raw", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vornaRawEgisHeader h =
        readHeader(egiFixture::place(c.name, egiFixture::rawHeader(-1, 250, 1, 0, 0, 0)));
    EXPECT_EQ(h.isTaw, c.taw);
    // With no event codes the header is just its fixed 36 bytes.
    EXPECT_EQ(h.headerBytes, 36);
    EXPECT_EQ(h.version, -1);
  }
  // Two codes add 8 bytes to the fixed 36. The count of 0 samples is no error at this step.
  const vornaRawEgisHeader two = readHeader(
      egiFixture::place("two.raw", egiFixture::rawHeader(2, 250, 1, 12, 400, 0, "DIN1DIN2")));
  EXPECT_EQ(two.headerBytes, 44);
}

// A one-channel int16 recording whose frame k holds the value k - 1000.
std::string rampFile(const std::string& name, int rate, int frames) {
  // Bits and range are 0, so values come back unscaled and each one tells its frame: a value of
  // -750 is frame 250. Starting at -1000 also covers negative samples.
  std::string image = egiFixture::rawHeader(2, rate, 1, 0, 0, frames);
  for (int k = 0; k < frames; ++k)
    image += egiFixture::be16(k - 1000);
  return egiFixture::place(name, image);
}

// The start sample is included and the end sample is not: 1.0 to 2.0 s at 250 Hz is samples 250 to
// 499. In floating point 1.001 s at 1000 Hz lands just below 1001 and truncates to 1000, so that
// window holds sample 999 alone. Equal bounds give no samples, yet no error.
TEST(RawEgisData, WindowsTruncateTheirSamplePositions) {
  const struct {
    int rate;
    double from, to;
    int first, count;
  } cases[] = {{250, 0.0, 6.0, 0, 1500},
               {250, 1.0, 2.0, 250, 250},
               {1000, 0.999, 1.001, 999, 1},
               {250, 2.0, 2.0, 500, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    vornaRawEgisHeader h = readHeader(rampFile("ramp.raw", c.rate, 2000));
    bool error = true;
    vornaString message;
    const arma::Mat<double> m = ReadRawEgisData(&error, &message, h, c.from, c.to);
    ASSERT_FALSE(error) << message.narrow;
    // The row count stays 1 even for the empty window, so a caller can still read the number of
    // channels from the result.
    ASSERT_EQ(m.n_rows, 1u);
    ASSERT_EQ(m.n_cols, static_cast<arma::uword>(c.count));
    if (c.count > 0) {
      EXPECT_EQ(m(0, 0), c.first - 1000);
      EXPECT_EQ(m(0, c.count - 1), c.first + c.count - 1 - 1000);
    }
  }
}

TEST(RawEgisData, WindowsOutsideTheFileAndBadChannelsFail) {
  vornaRawEgisHeader h = readHeader(rampFile("ramp.raw", 250, 500));
  vornaSys::DebugCapture capture;
  // The file holds 500 frames at 250 Hz, so it ends at 2.0 s. It has one channel and no event
  // codes, so 0 is the only valid index; with events, index 1 would be the first event row.
  const struct {
    const char* name;
    int channel; // -2: all channels
    double from, to;
  } cases[] = {{"past the end", -2, 1.0, 2.5},     {"before the start", -2, -1.0, 1.0},
               {"end before start", -2, 1.0, 0.5}, {"one channel past the end", 0, 1.9, 2.1},
               {"channel too large", 1, 0.0, 1.0}, {"negative channel", -1, 0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool error = false;
    vornaString message;
    arma::uword n = 0;
    // -2 is only this table's mark for the overload without a channel; -1 has to stay a real
    // argument so that the negative index reaches the reader.
    if (c.channel == -2)
      n = ReadRawEgisData(&error, &message, h, c.from, c.to).n_elem;
    else
      n = ReadRawEgisData(&error, &message, h, c.channel, c.from, c.to).n_elem;
    EXPECT_TRUE(error);
    EXPECT_FALSE(message.narrow.empty());
    EXPECT_EQ(n, 0u);
  }
  // A file that lost its last frames after the header was read.
  vornaTest::writeBytes(h.filePath.narrow,
                        vornaTest::readBytes(h.filePath.narrow).substr(0, 36 + 400));
  bool error = false;
  vornaString message;
  // 400 bytes after the header are 200 frames of 2 bytes, while the first second needs 250. The
  // header still declares 500 samples, so the window looks valid and the failure has to come from
  // reading the file itself.
  EXPECT_EQ(ReadRawEgisData(&error, &message, h, 0.0, 1.0).n_elem, 0u);
  EXPECT_TRUE(error);
  // Unopenable.
  h.filePath = vornaString(vornaTest::scratchFile("egi", "gone.raw").string());
  // Flag and message are set back first, since the previous read left both filled and the checks
  // below would otherwise prove nothing.
  error = false;
  message = vornaString();
  EXPECT_EQ(ReadRawEgisData(&error, &message, h, 0.0, 1.0).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("could not be opened for reading."), std::string::npos);
}

TEST(RawEgisHeader, ImportsAnEdfHeaderForAFloatTawFile) {
  vornaBiosemiHeader b;
  b.filePath = vornaString("/data/rec.bdf");
  b.fileName = vornaString("rec.bdf");
  b.directory = vornaString("/data/");
  // The raw header holds whole rates only, so the fraction is cut off, not rounded: 512.7 becomes
  // 512.
  b.samplingRate = 512.7;
  b.channelCount = 4;
  b.sampleCount = 10000;
  b.headerBytes = 1280;
  b.startDateTime.setDate(2026, 3, 4);
  b.startDateTime.setTime(5, 6, 7, 8);
  vornaRawEgisHeader h;
  // The import sets the event count to 0 but leaves the list of codes as it was, so the two may
  // disagree afterwards.
  h.eventCodes.push_back(vornaString("KEEP"));
  h.importBiosemiHeader(b);
  EXPECT_EQ(h.version, -1);
  EXPECT_EQ(h.samplingRate, 512);
  EXPECT_EQ(h.channelCount, 4);
  EXPECT_EQ(h.sampleCount, 10000);
  EXPECT_EQ(h.conversionBits, 0);
  EXPECT_EQ(h.amplifierRange, 0);
  EXPECT_EQ(h.boardGain, 0);
  EXPECT_EQ(h.eventCount, 0);
  EXPECT_TRUE(h.isTaw);
  // The import takes over the size of the source header, 1280 bytes, which does not describe a raw
  // file. The writer below works out its own: with an event count of 0 it is 36 bytes, and the
  // code left in the list is not written.
  EXPECT_EQ(h.headerBytes, 1280);
  EXPECT_EQ(h.year, 2026);
  EXPECT_EQ(h.second, 7);
  EXPECT_EQ(h.millisecond, 8);
  EXPECT_EQ(h.fileName.narrow, "rec.bdf");
  EXPECT_EQ(h.channelMask, std::vector<bool>(4, true));
  EXPECT_EQ(h.eventCodes.size(), 1u);
  const auto path = vornaTest::scratchFile("egi", "rec.taw");
  const vornaRawEgisHeader w = WriteRawEgisHeader(vornaString(path.string()), h);
  EXPECT_EQ(w.headerBytes, 36);
  EXPECT_EQ(vornaTest::readBytes(path).size(), 36u);
  // The file has no frames although its header declares 10000 samples; reading the header does not
  // look at that, only RawEgisSamplesInFile does. TAW is now recognised from the new file name.
  const vornaRawEgisHeader r = readHeader(path.string());
  EXPECT_EQ(r.version, -1);
  EXPECT_EQ(r.samplingRate, 512);
  EXPECT_TRUE(r.isTaw);
}

TEST(RawEgisHeader, SignalListAndPlaceholder) {
  vornaRawEgisHeader h;
  h.filePath = vornaString("/x/y.raw");
  h.channelCount = 4;
  h.samplingRate = 500;
  h.sampleCount = 10000;
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 4u);
  // The raw header carries no channel names, so the list numbers them from 1. The length follows
  // from the counts: 10000 samples at 500 Hz are 20 s.
  EXPECT_EQ(list.SignalNames[0].narrow, "Signal 1");
  EXPECT_EQ(list.SignalNames[3].narrow, "Signal 4");
  EXPECT_EQ(list.SamplingRates, std::vector<double>(4, 500.0));
  EXPECT_EQ(list.SampleCounts, std::vector<double>(4, 10000.0));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 20.0);
  EXPECT_EQ(list.SourceFilePath.narrow, "/x/y.raw");
}

} // namespace
