// Biopac AcqKnowledge header and sample readers: the real recordings against reference values,
// built files of versions 30 to 38, 42, 45, 84 and 128 with equal and divided rates, byte-swapped
// files, compressed files and other failures.

#include "builtacq.h"
#include "formatfixtures.h"
#include "relabelled.h"
#include "vornatest.h"

#include "formats/biopacheader.h"
#include "formats/headersignallists.h"
#include "system/debugoutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;
using vornaTest::buildDividedRecording;
using vornaTest::BuiltChannel;
using vornaTest::BuiltRecording;
using vornaTest::putLittleEndian;

#include "acq_fixtures.inc"

struct ReferenceChannel {
  std::string name, unit;
  int samples, divider;
  double rate, first, last, sum, min, max;
};
struct ReferenceMarker {
  int32_t sample;
  int16_t selected;
  std::string text;
};
struct ReferenceFile {
  std::string file;
  int32_t version;
  bool swapped;
  double sampleTime;
  int64_t dataStart, dataEnd;
  int32_t markerBytes;
  std::vector<ReferenceChannel> channels;
  std::vector<ReferenceMarker> markers;
};

// Read by acq_reference.py, a parser of its own that checks each file's consistency.
const std::vector<ReferenceFile> kAcqReference = {
#include "acq_reference.inc"
};

// `bytes` with the 32-bit integer at `at` replaced by `value`, in the given byte order.
std::string withInt32(std::string bytes, std::size_t at, int32_t value, bool bigEndian) {
  const auto u = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k)
    bytes[at + static_cast<std::size_t>(bigEndian ? 3 - k : k)] =
        static_cast<char>((u >> (8 * k)) & 0xFF);
  return bytes;
}

std::string headerFailure(const std::string& bytes) {
  const auto p = vornaTest::scratchFile("biopac", "bad.acq");
  vornaTest::writeBytes(p, bytes);
  return vornaTest::fatalText([&] {
    bool e = false;
    vornaString m;
    ReadBiopacHeader(&e, &m, vornaString(p.string()));
  });
}

vornaBiopacHeader readHeader(const std::filesystem::path& p) {
  bool error = true;
  vornaString message("stale");
  vornaBiopacHeader h = ReadBiopacHeader(&error, &message, vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

arma::Col<double> readChannel(vornaBiopacHeader& h, const std::string& name, double first = 0,
                              double end = INFINITY) {
  bool error = false;
  vornaString message;
  arma::Col<double> v = ReadBiopacData(&error, &message, h, vornaString(name), first, end);
  EXPECT_FALSE(error) << message.narrow;
  return v;
}

std::vector<double> slice(const std::vector<double>& v, std::size_t from, std::size_t to) {
  return std::vector<double>(v.begin() + static_cast<long>(from),
                             v.begin() + static_cast<long>(to));
}

// ---------------------------------------------------------------- real recordings

struct RealChannel {
  std::string name;
  std::string unit;
  int samples;      // as the header states them
  double rate;      // Hz
  double low, high; // plausible physical range
  int held = -1;    // samples the file holds in time order, when fewer than stated
};

void expectRealChannels(const vornaBiopacHeader& h, const std::vector<RealChannel>& expected,
                        double seconds) {
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), expected.size());
  for (std::size_t c = 0; c < expected.size(); ++c) {
    EXPECT_EQ(list.SignalNames[c].narrow, expected[c].name);
    EXPECT_EQ(h.ChannelNames[c].narrow.size(), 40u);
    EXPECT_EQ(h.ChannelTexts68[c].deblankc().narrow, expected[c].unit);
    // The count of samples the reader gives, also where the header states more.
    const int held = expected[c].held < 0 ? expected[c].samples : expected[c].held;
    EXPECT_EQ(list.SampleCounts[c], held);
    EXPECT_EQ(GetBiopacChannelInfo(h, expected[c].name).SampleCount, held);
    EXPECT_DOUBLE_EQ(list.SamplingRates[c], expected[c].rate);
  }
  EXPECT_NEAR(list.RecordingLength, seconds, 1e-9);
}

void expectPlausible(vornaBiopacHeader& h, const std::vector<RealChannel>& expected) {
  for (const RealChannel& c : expected) {
    const arma::Col<double> v = readChannel(h, c.name);
    ASSERT_EQ(v.n_elem, static_cast<arma::uword>(c.held < 0 ? c.samples : c.held)) << c.name;
    EXPECT_GE(v.min(), c.low) << c.name;
    EXPECT_LE(v.max(), c.high) << c.name;
    EXPECT_GT(arma::stddev(v), 0.0) << c.name << " is flat";
    // A window is the matching part of the whole channel.
    const arma::Col<double> w = readChannel(h, c.name, 17.6, 117.2);
    ASSERT_EQ(w.n_elem, 100u);
    EXPECT_TRUE(arma::approx_equal(w, v.subvec(17, 116), "absdiff", 0.0)) << c.name;
  }
}

const std::vector<RealChannel> kRealShared = {
    {"EKG - ERS100C", "mV", 61893, 1000.0, -5.0, 5.0},
    {"RESP - RSP100C", "Volts", 241, 2000.0 / 512, -10.0, 10.0},
    {"EDA - GSR100C", "microsiemens", 123787, 2000.0, 0.0, 100.0},
};

TEST(BiopacRealRecording, EveryChannelWholeAndTheMarkersMatchTheReference) {
  VORNA_REQUIRE_TESTDATA(dir);
  for (const ReferenceFile& r : kAcqReference) {
    SCOPED_TRACE(r.file);
    vornaBiopacHeader h = readHeader(dir / "acq" / r.file);
    EXPECT_EQ(h.FileVersion, r.version);
    EXPECT_EQ(h.ByteSwapped, r.swapped);
    EXPECT_DOUBLE_EQ(h.SampleTime, r.sampleTime);
    EXPECT_EQ(h.DataStart, r.dataStart);
    EXPECT_EQ(h.DataEnd, r.dataEnd);
    EXPECT_EQ(h.MarkerSectionLength, r.markerBytes);
    const vornaSignalList list = GetHeaderSignalList(h);
    ASSERT_EQ(list.SignalNames.size(), r.channels.size());
    for (std::size_t k = 0; k < r.channels.size(); ++k) {
      const ReferenceChannel& c = r.channels[k];
      SCOPED_TRACE(c.name);
      EXPECT_EQ(list.SignalNames[k].narrow, c.name);
      EXPECT_EQ(h.ChannelTexts68[k].deblankc().narrow, c.unit);
      EXPECT_EQ(h.SampleDividers[k], c.divider);
      EXPECT_DOUBLE_EQ(list.SamplingRates[k], c.rate);
      const arma::Col<double> v = readChannel(h, c.name);
      ASSERT_EQ(v.n_elem, static_cast<arma::uword>(c.samples));
      EXPECT_DOUBLE_EQ(v.front(), c.first);
      EXPECT_DOUBLE_EQ(v.back(), c.last);
      EXPECT_DOUBLE_EQ(v.min(), c.min);
      EXPECT_DOUBLE_EQ(v.max(), c.max);
      EXPECT_NEAR(arma::accu(v), c.sum, 1e-9 * std::abs(c.sum));
      // Read as the data set reads it, to the recording's length: to the channel's last sample,
      // also where a slower channel comes first, and not past it.
      const arma::Col<double> section =
          readChannel(h, c.name, 0.0, SamplePosition(list.RecordingLength, c.rate));
      ASSERT_EQ(section.n_elem, static_cast<arma::uword>(c.samples));
      EXPECT_DOUBLE_EQ(section.back(), c.last);
    }
    ASSERT_EQ(h.MarkerCount, static_cast<int32_t>(r.markers.size()));
    for (std::size_t m = 0; m < r.markers.size(); ++m) {
      EXPECT_EQ(h.MarkerInts0[m], r.markers[m].sample);
      EXPECT_EQ(h.MarkerShorts4[m], r.markers[m].selected);
      EXPECT_EQ(h.MarkerTexts[m].narrow, r.markers[m].text);
      EXPECT_EQ(h.MarkerTextLengths[m], static_cast<int16_t>(r.markers[m].text.size()));
    }
  }
}

TEST(BiopacRealRecording, Version41LittleEndianWithDividedRates) {
  VORNA_REQUIRE_TESTDATA(dir);
  vornaBiopacHeader h = readHeader(dir / "acq" / "nojournal-3.8.1.acq");
  EXPECT_EQ(h.FileVersion, 41);
  EXPECT_FALSE(h.ByteSwapped);
  EXPECT_EQ(h.ChannelCount, 3);
  EXPECT_DOUBLE_EQ(h.SampleTime, 0.5);
  EXPECT_FALSE(h.EqualLengths);
  // The EDA channel's first sample of its last, partial period is not in the file: it is filled,
  // and the channel keeps its stated length. The recording lasts as long as EDA, which comes
  // after the slower ECG.
  expectRealChannels(h, kRealShared, 61.8935); // 123787 samples at 2000 Hz
  expectPlausible(h, kRealShared);
}

TEST(BiopacRealRecording, Version84SavedBigEndian) {
  VORNA_REQUIRE_TESTDATA(dir);
  vornaBiopacHeader h = readHeader(dir / "acq" / "physio-4.1.0.acq");
  EXPECT_EQ(h.FileVersion, 84);
  EXPECT_TRUE(h.ByteSwapped);
  ASSERT_EQ(h.ChannelCount, 4);
  EXPECT_EQ(h.SampleTypes[0], 1); // the computed channel is stored as doubles
  std::vector<RealChannel> expected = {
      {"EDA filtered, differentiated", "microsiemens", 123787, 2000.0, -1000.0, 1000.0}};
  expected.insert(expected.end(), kRealShared.begin(), kRealShared.end());
  expectRealChannels(h, expected, 61.8935); // 123787 samples at 2000 Hz
  expectPlausible(h, expected);
}

TEST(BiopacRealRecording, TheOlderSaveReadsToTheSamplesOfTheLaterOnes) {
  // One recording saved by four software versions: the little-endian version-41 layout and the
  // later ones must give the same samples. All end with a partial period of 512 base ticks
  // after RESP's last sample. In the later saves a channel without samples left stops taking
  // slots there; in the version-41 one the EDA channel (every base tick) is one tick late in
  // that period: the ECG's samples there sit between other slots than in the later saves, and
  // the EDA channel's first sample of it (at 61.696 s, after RESP's 241 periods of 512 ticks) is
  // not in the file: it takes the value of the sample before it, every other sample is the
  // later saves' one of the same time.
  VORNA_REQUIRE_TESTDATA(dir);
  vornaBiopacHeader old = readHeader(dir / "acq" / "nojournal-3.8.1.acq");
  EXPECT_TRUE(old.OlderLastPeriod);
  const arma::uword missing = 241 * 512;
  for (const char* later : {"nojournal-4.4.0.acq", "physio-4.1.0.acq", "physio-3.9.1.acq"}) {
    SCOPED_TRACE(later);
    vornaBiopacHeader h = readHeader(dir / "acq" / later);
    EXPECT_FALSE(h.OlderLastPeriod); // told by the samples: the version would say so too
    for (const RealChannel& c : kRealShared) {
      SCOPED_TRACE(c.name);
      const arma::Col<double> a = readChannel(old, c.name);
      arma::Col<double> b = readChannel(h, c.name);
      const auto n = static_cast<arma::uword>(c.samples);
      ASSERT_EQ(b.n_elem, n);
      ASSERT_EQ(a.n_elem, n);
      const bool late = c.name.starts_with("EDA");
      if (late) {
        EXPECT_NE(b[missing], b[missing - 1]); // the fill is told from the later save's sample
        b[missing] = b[missing - 1];
      }
      // The same 16-bit samples with the same scales: equal values.
      EXPECT_TRUE(arma::approx_equal(a, b, "absdiff", 0.0));
      // Windows over the channel's end and over the filled sample are the same parts of it.
      EXPECT_TRUE(arma::approx_equal(readChannel(old, c.name, double(n - 100), INFINITY),
                                     b.tail(100), "absdiff", 0.0));
      if (late) {
        EXPECT_TRUE(
            arma::approx_equal(readChannel(old, c.name, double(missing - 3), double(missing + 2)),
                               b.subvec(missing - 3, missing + 1), "absdiff", 0.0));
      }
    }
  }
}

TEST(BiopacRealRecording, EveryChannelLastsAsLongAsTheRecording) {
  // The length the import dialog and the log show is the longest channel's, whichever channel
  // comes first: 61.8935 s of EDA in every save (ECG, first in two of them, ends at 61.893 s);
  // every channel's samples times its interval reach it, short of it by less than one interval
  // (RESP's 241 samples of 0.256 s end 0.197 s before).
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* file :
       {"nojournal-3.8.1.acq", "nojournal-4.4.0.acq", "physio-3.9.1.acq", "physio-4.1.0.acq"}) {
    SCOPED_TRACE(file);
    vornaBiopacHeader h = readHeader(dir / "acq" / file);
    const vornaSignalList list = GetHeaderSignalList(h);
    EXPECT_NEAR(list.RecordingLength, 61.8935, 1e-9);
    for (std::size_t c = 0; c < list.SignalNames.size(); ++c) {
      const std::string name = list.SignalNames[c].narrow;
      SCOPED_TRACE(name);
      const double interval = 1.0 / list.SamplingRates[c];
      const double read = double(readChannel(h, name).n_elem);
      EXPECT_EQ(list.SampleCounts[c], read);
      EXPECT_EQ(read, double(h.BufferLengths[c]));
      EXPECT_GT(read * interval, list.RecordingLength - interval);
      EXPECT_LE(read * interval, list.RecordingLength + interval);
    }
  }
}

TEST(BiopacRealRecording, EveryChannelEndsWithoutAJump) {
  // The last 0.2 s of each channel stay near the range of the 2 s before them and take no
  // larger steps than those: samples of another layout or another channel would leave both.
  // RESP (3.9 Hz) has no samples enough in 0.2 s and is left out.
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* file :
       {"physio-3.9.1.acq", "physio-4.1.0.acq", "nojournal-3.8.1.acq", "nojournal-4.4.0.acq"}) {
    vornaBiopacHeader h = readHeader(dir / "acq" / file);
    const vornaSignalList list = GetHeaderSignalList(h);
    for (std::size_t c = 0; c < list.SignalNames.size(); ++c) {
      const double rate = list.SamplingRates[c];
      if (rate < 100.0)
        continue;
      SCOPED_TRACE(std::string(file) + " " + list.SignalNames[c].narrow);
      const arma::Col<double> v = readChannel(h, list.SignalNames[c].narrow);
      const auto end = static_cast<arma::uword>(0.2 * rate);
      const auto before = static_cast<arma::uword>(2.0 * rate);
      ASSERT_GT(v.n_elem, end + before);
      const arma::Col<double> tail = v.tail(end);
      const arma::Col<double> earlier = v.subvec(v.n_elem - end - before, v.n_elem - end - 1);
      const double margin = 0.25 * (earlier.max() - earlier.min());
      EXPECT_GE(tail.min(), earlier.min() - margin);
      EXPECT_LE(tail.max(), earlier.max() + margin);
      const double steps = arma::abs(arma::diff(v.tail(end + 1))).max();
      EXPECT_LE(steps, 1.5 * arma::abs(arma::diff(earlier)).max());
    }
  }
}

// ---------------------------------------------------------------- built files, header

TEST(BiopacHeader, LayoutPerVersion) {
  struct Case {
    std::string file;
    int32_t version;
    int32_t graphBytes;
    int64_t firstChannel; // position of the first channel header
    int32_t channelBytes;
    int32_t foreignBytes; // its 16-bit (32-bit from version 68 on) length and id included
    bool equal;
  };
  const std::vector<Case> cases = {
      {"acq_v33_equal.acq", 33, 150, 150, 112, 12, true},
      {"acq_v38_variable.acq", 38, 1894, 1894, 252, 12, false},
      {"acq_v42_longheaders.acq", 42, 2976, 2976, 256, 12, true},
      {"acq_v45_equal.acq", 45, 13104, 13104, 262, 12, true},
      {"acq_v45_variable.acq", 45, 13104, 13104, 262, 12, false},
      {"acq_v84_variable.acq", 84, 1564, 1564, 1716, 16, false},
      // A 40-byte block of its own lies between the graph header and the channel headers.
      {"acq_v128_variable_bigendian.acq", 128, 2410, 2450, 1826, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const vornaBiopacHeader h = readHeader(formatFixtures::path(c.file));
    EXPECT_EQ(h.FileVersion, c.version);
    EXPECT_EQ(h.GraphInt6, c.graphBytes);
    EXPECT_EQ(h.ChannelInts0,
              std::vector<int32_t>(static_cast<std::size_t>(h.ChannelCount), c.channelBytes));
    EXPECT_EQ(h.EqualLengths, c.equal);
    EXPECT_EQ(h.GraphShort148, 148);
    EXPECT_EQ(std::string(h.GraphText88, 7), "Seconds");
    EXPECT_EQ(h.ForeignLength, c.foreignBytes);
    EXPECT_EQ(h.ForeignId, 77);
    EXPECT_EQ(std::string(h.ForeignData.begin(), h.ForeignData.end()), "FOREIGN!");
    // Channel 0 follows the foreign data and the type headers.
    const int64_t dataStart = c.firstChannel + int64_t{h.ChannelCount} * c.channelBytes +
                              c.foreignBytes + 4 * int64_t{h.ChannelCount};
    EXPECT_EQ(h.DataStart, dataStart);
    const bool olderLayout = c.version < 68;
    if (olderLayout && c.version > 35) {
      EXPECT_EQ(h.GraphInt1890, 1890);
    }
    if (olderLayout && c.version > 44) {
      EXPECT_EQ(h.GraphInts12944.at(39), 12345);
    }
  }
}

TEST(BiopacHeader, FilesBeforeVersion38AreReadWithTheHeaderLengthsTheyState) {
  // Two channels at 100 Hz (10 ms per sample; no dividers before version 38, so both run at
  // the base rate), 40 samples each, 16-bit and double. The fixed layouts of versions 30, 34
  // and 35, then headers shorter than their version's fixed layout: fields they do not reach
  // stay 0.
  struct Case {
    std::string file;
    int32_t version;
    int32_t graphBytes;
    int32_t channelBytes;
    bool swapped;
    int16_t short164; // written where the graph header reaches it
    int32_t markers;
  };
  const std::vector<Case> cases = {
      {"acq_v30_rate100.acq", 30, 150, 112, false, 0, 0},
      {"acq_v34_rate100.acq", 34, 164, 122, false, 0, 0},
      {"acq_v35_rate100.acq", 35, 326, 122, false, 164, 1},
      {"acq_v35_shortheaders.acq", 35, 164, 112, false, 0, 0},
      {"acq_v36_graph886.acq", 36, 886, 122, false, 164, 0},
      {"acq_v37_graph886_bigendian.acq", 37, 886, 122, true, 164, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    vornaBiopacHeader h;
    ASSERT_EQ(vornaTest::fatalText([&] { h = readHeader(formatFixtures::path(c.file)); }),
              "(nothing thrown)");
    EXPECT_EQ(h.FileVersion, c.version);
    EXPECT_EQ(h.ByteSwapped, c.swapped);
    ASSERT_EQ(h.ChannelCount, 2);
    EXPECT_EQ(h.GraphInt6, c.graphBytes);
    EXPECT_EQ(h.ChannelInts0, (std::vector<int32_t>{c.channelBytes, c.channelBytes}));
    EXPECT_EQ(h.GraphShort148, 148);
    EXPECT_EQ(h.GraphShort164, c.short164);
    EXPECT_EQ(h.GraphInt1890, 0);
    EXPECT_EQ(h.DataStart, c.graphBytes + 2 * c.channelBytes + 12 + 2 * 4);
    EXPECT_EQ(h.SampleDividers, (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(h.SampleTypes, (std::vector<int16_t>{2, 1}));
    EXPECT_TRUE(h.EqualLengths);
    EXPECT_EQ(h.MarkerCount, c.markers);
    const vornaSignalList list = GetHeaderSignalList(h);
    EXPECT_EQ(list.SamplingRates, (std::vector<double>{100.0, 100.0}));
    EXPECT_EQ(list.SampleCounts, (std::vector<double>{40.0, 40.0}));
    EXPECT_DOUBLE_EQ(list.RecordingLength, 0.4);
    EXPECT_EQ(GetBiopacChannelInfo(h, vornaString("RSP")).SamplingRate, 100);
    vornaTest::expectColumn(readChannel(h, "ECG"), kAcq_early[0], 0.0, c.file + " ECG");
    vornaTest::expectColumn(readChannel(h, "RSP"), kAcq_early[1], 0.0, c.file + " RSP");
    vornaTest::expectColumn(readChannel(h, "RSP", 10, 20), slice(kAcq_early[1], 10, 20), 0.0,
                            c.file + " RSP window");
  }
}

TEST(BiopacHeader, BeforeVersion38StatedLengthsLeadingToNoDataTypesGiveWayToTheFixedLayout) {
  // The channel headers of a version-35 file state 200 bytes (plausible, inside the file) but
  // hold the 122 of the version's layout: behind the stated lengths no data types decode, so the
  // fixed layout is taken. A data type that no way of reading finds is refused.
  const std::string v35 = vornaTest::readBytes(formatFixtures::path("acq_v35_rate100.acq"));
  const auto p = vornaTest::scratchFile("biopac", "wronglengths.acq");
  std::string wrongLengths = v35;
  for (const std::size_t at : {326, 326 + 122})
    wrongLengths = withInt32(wrongLengths, at, 200, false);
  vornaTest::writeBytes(p, wrongLengths);
  vornaBiopacHeader h;
  ASSERT_EQ(vornaTest::fatalText([&] { h = readHeader(p); }), "(nothing thrown)");
  EXPECT_EQ(h.ChannelInts0, (std::vector<int32_t>{200, 200}));
  EXPECT_EQ(h.DataStart, 326 + 2 * 122 + 12 + 2 * 4);
  vornaTest::expectColumn(readChannel(h, "ECG"), kAcq_early[0], 0.0, "ECG");
  vornaTest::expectColumn(readChannel(h, "RSP"), kAcq_early[1], 0.0, "RSP");
  ASSERT_EQ(h.MarkerCount, 1);
  EXPECT_EQ(h.MarkerTexts[0].narrow, "Start");

  std::string badType = v35;
  badType[326 + 2 * 122 + 12 + 4 + 2] = 3; // channel 1's data type
  EXPECT_EQ(headerFailure(badType), "unknown channel data type!");
}

TEST(BiopacHeader, Version33HasNoDividersAndRunsAtTheBaseRate) {
  const vornaBiopacHeader h = readHeader(formatFixtures::path("acq_v33_equal.acq"));
  EXPECT_EQ(h.SampleDividers, (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(h.ChannelTexts122[0].narrow.empty());
  EXPECT_EQ(h.ChannelNames[0].narrow, std::string("ECG") + std::string(37, '\0'));
  EXPECT_EQ(h.BufferLengths, (std::vector<int32_t>{100, 97}));
  EXPECT_EQ(h.MaxBufferLength, 100);
  // 2 ms per sample: 500 Hz, not the infinite rate a zero divider gives.
  const vornaSignalList list = GetHeaderSignalList(h);
  EXPECT_EQ(list.SamplingRates, (std::vector<double>{500.0, 500.0}));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 0.2);
  const vornaBiopacChannelInfo info = GetBiopacChannelInfo(h, vornaString("RSP "));
  EXPECT_EQ(info.ChannelIndex, 1);
  EXPECT_EQ(info.SamplingRate, 500);
  EXPECT_EQ(info.SampleCount, 97);
  EXPECT_EQ(info.ChannelName.narrow, "RSP ");
  EXPECT_EQ(vornaTest::fatalText([&] { GetBiopacChannelInfo(h, vornaString("EDA")); }),
            "requested channel not found in data file!");
}

TEST(BiopacHeader, Markers) {
  const vornaBiopacHeader h = readHeader(formatFixtures::path("acq_v45_variable.acq"));
  ASSERT_EQ(h.MarkerCount, 2);
  EXPECT_EQ(h.MarkerTexts[0].narrow, "Segment 1");
  EXPECT_EQ(h.MarkerTexts[1].narrow, "End");
  EXPECT_EQ(h.MarkerTextLengths, (std::vector<int16_t>{9, 3}));
  EXPECT_EQ(h.MarkerInts0, (std::vector<int32_t>{0, 1000}));
  EXPECT_EQ(h.MarkerShorts8, (std::vector<int16_t>{0, 3}));
  EXPECT_EQ(h.FirstMarkerPosition, h.DataEnd + 8);
  // Each text is followed by a NUL byte; the section's length counts the markers only.
  EXPECT_EQ(h.MarkerSectionLength, (12 + 9 + 1) + (12 + 3 + 1));
  const vornaBiopacHeader none = readHeader(formatFixtures::path("acq_v45_equal.acq"));
  EXPECT_EQ(none.MarkerCount, 0);
  EXPECT_TRUE(none.MarkerTexts.empty());
}

TEST(BiopacHeader, BigEndianFileReadsLikeItsLittleEndianTwin) {
  const vornaBiopacHeader le = readHeader(formatFixtures::path("acq_v38_variable.acq"));
  const vornaBiopacHeader be = readHeader(formatFixtures::path("acq_v38_variable_bigendian.acq"));
  EXPECT_FALSE(le.ByteSwapped);
  EXPECT_TRUE(be.ByteSwapped);
  EXPECT_EQ(be.FileVersion, 38);
  EXPECT_EQ(be.SampleDividers, (std::vector<int16_t>{1, 2, 4}));
  EXPECT_EQ(be.BufferLengths, le.BufferLengths);
  EXPECT_EQ(be.AmplitudeScales, le.AmplitudeScales);
  EXPECT_EQ(be.DataStart, le.DataStart);
  EXPECT_DOUBLE_EQ(be.SampleTime, 1.0);
}

TEST(BiopacHeader, Failures) {
  bool error = false;
  vornaString message;
  const vornaString missing(formatFixtures::path("none.acq").string());
  const vornaBiopacHeader h = ReadBiopacHeader(&error, &message, missing);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadBiopacHeader - file:\n" + missing.narrow +
                                "\ncould not be opened for reading.\n");
  EXPECT_EQ(h.SourceFilePath.narrow, missing.narrow);
  EXPECT_EQ(h.ChannelCount, 0);

  // An empty file is told as such, through the flag, not as a wrong position.
  const auto empty = vornaTest::scratchFile("biopac", "empty.acq");
  vornaTest::writeBytes(empty, std::string());
  error = false;
  message = vornaString();
  EXPECT_NO_THROW(ReadBiopacHeader(&error, &message, vornaString(empty.string())));
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow,
            "error in ReadBiopacHeader - file:\n" + empty.string() + "\nthe file is empty.\n");

  const std::string v45 = vornaTest::readBytes(formatFixtures::path("acq_v45_equal.acq"));
  struct Case {
    std::string name;
    std::string bytes;
    std::string thrown;
  };
  std::string badType = v45;
  badType[13104 + 3 * 262 + 12 + 2] = 3; // channel 0's data type
  std::string shortData = v45.substr(0, v45.size() - 20);
  std::string garbage(200, '\x7f');
  std::string manyChannels = v45; // a 16-bit channel count at 10
  manyChannels[10] = '\xff';
  manyChannels[11] = '\x7f';
  std::string negativeChannels = v45;
  negativeChannels[11] = '\xff';
  // The block between the graph header and the channel headers states a length beyond the file.
  const std::string longBlock =
      withInt32(vornaTest::readBytes(formatFixtures::path("acq_v128_variable_bigendian.acq")), 2410,
                1 << 30, true);
  const std::vector<Case> cases = {
      {"inside channel headers", v45.substr(0, 13104 + 300),
       "the header declares more channels than the file can hold: it is damaged or truncated!"},
      {"channel count garbage", manyChannels,
       "the header declares more channels than the file can hold: it is damaged or truncated!"},
      {"negative channel count", negativeChannels,
       "the header declares a negative number of channels!"},
      {"inside graph header", v45.substr(0, 900),
       "the graph header length 13104 reaches beyond the end of the file (900 bytes): it is "
       "damaged or truncated!"},
      {"unknown type", badType, "unknown channel data type!"},
      {"samples cut off", shortData,
       "the samples reach beyond the end of the file: it is truncated or compressed!"},
      {"no version", garbage,
       "not an AcqKnowledge file: its version makes sense in neither byte order!"},
      {"extra block", longBlock,
       "a block before the channel headers reaches beyond the end of the file!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(headerFailure(c.bytes), c.thrown) << c.name;
  EXPECT_EQ(vornaTest::fatalText([&] {
              bool e = false;
              vornaString m;
              ReadBiopacHeader(
                  &e, &m, vornaString(formatFixtures::path("acq_v42_compressed.acq").string()));
            }),
            "compressed AcqKnowledge files cannot be read: save the recording uncompressed!");
}

// A graph header without channels, or whose sample interval (ms, every channel's rate is
// 1000 / (divider x interval)) is 0, negative or no number: broken copies of files of the older
// and the later layout, in both byte orders, and of the real recordings, are refused with the
// fault named. The interval is a double at 16, the channel count a 16-bit integer at 10.
TEST(BiopacHeader, HeadersWithoutChannelsOrSampleIntervalAreRefused) {
  std::vector<std::filesystem::path> files;
  for (const char* name :
       {"acq_v38_variable.acq", "acq_v45_equal.acq", "acq_v45_variable_bigendian.acq",
        "acq_v84_variable.acq", "acq_v128_variable_bigendian.acq", "acq_v35_rate100.acq"})
    files.push_back(formatFixtures::path(name));
  if (const auto data = vornaTest::testDataDir())
    for (const char* name : {"acq/nojournal-3.8.1.acq", "acq/physio-4.1.0.acq"})
      files.push_back(*data / name);
  const char* noChannels = "the header declares no channels!";
  const char* noInterval =
      "the header's sample interval is not a number of milliseconds above zero!";
  const struct {
    const char* what;
    int16_t channels; // -1: as stored
    double interval;
    bool keepInterval;  // the interval as stored
    const char* thrown; // empty: read
  } cases[] = {
      {"no channels", 0, 0.0, true, noChannels},
      {"interval 0", -1, 0.0, false, noInterval},
      {"negative interval", -1, -0.5, false, noInterval},
      {"interval NaN", -1, std::nan(""), false, noInterval},
      {"infinite interval", -1, INFINITY, false, noInterval},
      {"tiny interval", -1, 1e-300, false, ""},
      {"4 ms", -1, 4.0, false, ""},
  };
  for (const auto& file : files) {
    const std::string original = vornaTest::readBytes(file);
    const bool big = readHeader(file).ByteSwapped;
    for (const auto& c : cases) {
      SCOPED_TRACE(file.filename().string() + ": " + c.what);
      std::string bytes = original;
      if (c.channels >= 0) {
        const auto u = static_cast<uint16_t>(c.channels);
        bytes[big ? 11 : 10] = static_cast<char>(u & 0xFF);
        bytes[big ? 10 : 11] = static_cast<char>(u >> 8);
      }
      if (!c.keepInterval) {
        uint64_t u = 0;
        std::memcpy(&u, &c.interval, 8);
        for (int k = 0; k < 8; ++k)
          bytes[static_cast<std::size_t>(16 + (big ? 7 - k : k))] =
              static_cast<char>((u >> (8 * k)) & 0xFF);
      }
      const std::string thrown = c.thrown;
      EXPECT_EQ(headerFailure(bytes), thrown.empty() ? "(nothing thrown)" : thrown);
    }
  }
}

// The fields behind the channel headers, each broken alone in copies of files of every layout
// and of the real recordings: a channel that declares no samples while the others hold some, no
// samples at all, a negative foreign-data length and a sample size that does not fit its data
// type are refused with the field named (not as an unknown data type, not read as a recording
// of 0 s). The positions are found from the file's own header: the data types (4 bytes per
// channel) end at DataStart, the foreign-data block comes before them and the channel headers
// (their stated lengths) before it, each channel's sample count a 32-bit integer at 88.
TEST(BiopacHeader, SampleCountsForeignLengthAndSampleSizesAreNamed) {
  std::vector<std::filesystem::path> files;
  for (const char* name : {"acq_v35_rate100.acq", "acq_v38_variable.acq", "acq_v45_equal.acq",
                           "acq_v45_variable_bigendian.acq", "acq_v84_variable.acq",
                           "acq_v128_variable_bigendian.acq"})
    files.push_back(formatFixtures::path(name));
  if (const auto data = vornaTest::testDataDir())
    for (const char* name : {"acq/nojournal-3.8.1.acq", "acq/physio-3.9.1.acq",
                             "acq/physio-4.1.0.acq", "acq/nojournal-4.4.0.acq"})
      files.push_back(*data / name);
  enum Field { FirstChannelSamples, EverySampleCount, ForeignLength, SecondSampleSize, None };
  const struct {
    Field field;
    int32_t value;
    const char* thrown; // empty: read
  } cases[] = {
      {FirstChannelSamples, 0,
       "a channel's sample count is 0 while the other channels hold samples!"},
      {EverySampleCount, 0, "every channel's sample count is 0: the file holds no recording!"},
      {ForeignLength, -6, "the foreign data length is negative!"},
      {SecondSampleSize, 0,
       "a channel's sample size does not fit its data type (8 bytes for doubles, 2 for 16-bit "
       "integers)!"},
      {SecondSampleSize, 4,
       "a channel's sample size does not fit its data type (8 bytes for doubles, 2 for 16-bit "
       "integers)!"},
      {None, 0, ""},
  };
  for (const auto& file : files) {
    const std::string original = vornaTest::readBytes(file);
    const vornaBiopacHeader h = readHeader(file);
    const bool big = h.ByteSwapped;
    const auto put = [big](std::string& bytes, int64_t at, int64_t value, int width) {
      const auto u = static_cast<uint64_t>(value);
      for (int k = 0; k < width; ++k)
        bytes[static_cast<std::size_t>(at + (big ? width - 1 - k : k))] =
            static_cast<char>((u >> (8 * k)) & 0xFF);
    };
    const int64_t n = h.ChannelCount;
    const int fieldBytes = h.FileVersion >= 68 ? 8 : 4;
    const int64_t types = h.DataStart - 4 * n;
    const int64_t foreign = types - std::max<int64_t>(0, h.ForeignLength - fieldBytes) - fieldBytes;
    std::vector<int64_t> channelAt(static_cast<std::size_t>(n));
    int64_t at = foreign;
    for (int64_t c = n - 1; c >= 0; --c)
      channelAt[static_cast<std::size_t>(c)] = at -= h.ChannelInts0[static_cast<std::size_t>(c)];
    for (const auto& c : cases) {
      SCOPED_TRACE(file.filename().string() + ": field " + std::to_string(c.field) + " = " +
                   std::to_string(c.value));
      std::string bytes = original;
      switch (c.field) {
      case FirstChannelSamples:
        put(bytes, channelAt[0] + 88, c.value, 4);
        break;
      case EverySampleCount:
        for (const int64_t channel : channelAt)
          put(bytes, channel + 88, c.value, 4);
        break;
      case ForeignLength:
        put(bytes, foreign, c.value, fieldBytes / 2);
        break;
      case SecondSampleSize:
        put(bytes, types + 4, c.value, 2);
        break;
      case None:
        break;
      }
      const std::string thrown = c.thrown;
      EXPECT_EQ(headerFailure(bytes), thrown.empty() ? "(nothing thrown)" : thrown);
    }
    // The positions found are the fields read.
    std::string unchanged = original;
    put(unchanged, channelAt[0] + 88, h.BufferLengths[0], 4);
    put(unchanged, foreign, h.ForeignLength, fieldBytes / 2);
    put(unchanged, types + 4, h.SampleSizes[1], 2);
    EXPECT_EQ(unchanged, original) << file.filename().string();
  }
}

// A foreign data length the file cannot hold was told as whatever it sent the reader to: beyond
// the end of the file as a block without a number, within it as an "unknown channel data type!"
// read from inside the samples. Each is refused naming the length and the file's size, and the
// data types themselves only where the length leaves room for the samples.
TEST(BiopacHeader, AForeignDataLengthTheFileCannotHoldIsNamed) {
  for (const char* name : {"acq_v35_rate100.acq", "acq_v38_variable.acq", "acq_v45_equal.acq",
                           "acq_v45_variable_bigendian.acq", "acq_v84_variable.acq",
                           "acq_v128_variable_bigendian.acq"}) {
    SCOPED_TRACE(name);
    const auto file = formatFixtures::path(name);
    const std::string original = vornaTest::readBytes(file);
    const vornaBiopacHeader h = readHeader(file);
    const auto size = static_cast<int64_t>(original.size());
    const int64_t n = h.ChannelCount;
    const int fieldBytes = h.FileVersion >= 68 ? 8 : 4;
    const int64_t types = h.DataStart - 4 * n;
    const int64_t foreign = types - std::max<int64_t>(0, h.ForeignLength - fieldBytes) - fieldBytes;
    const auto put = [&](std::string& bytes, int64_t at, int64_t value, int width) {
      const auto u = static_cast<uint64_t>(value);
      for (int k = 0; k < width; ++k)
        bytes[static_cast<std::size_t>(at + (h.ByteSwapped ? width - 1 - k : k))] =
            static_cast<char>((u >> (8 * k)) & 0xFF);
    };
    const std::string sizeText = std::to_string(size);
    // The largest length the field holds reaches beyond each of these files.
    const int64_t largest = fieldBytes == 8 ? INT32_MAX : INT16_MAX;
    std::string beyond = original;
    put(beyond, foreign, largest, fieldBytes / 2);
    EXPECT_EQ(headerFailure(beyond), "the foreign data length " + std::to_string(largest) +
                                         " reaches beyond the end of the file (" + sizeText +
                                         " bytes): it is damaged or truncated!");
    // A length that puts the data types at the end of the file, on bytes that are no type.
    const int64_t intoSamples = size - 4 * n - foreign;
    ASSERT_LE(intoSamples, largest);
    std::string inside = original;
    put(inside, foreign, intoSamples, fieldBytes / 2);
    for (int64_t at = size - 4 * n; at < size; ++at)
      inside[static_cast<std::size_t>(at)] = '\x7f';
    EXPECT_EQ(headerFailure(inside), "the foreign data length " + std::to_string(intoSamples) +
                                         " leaves too little of the file (" + sizeText +
                                         " bytes) for the samples its channels declare: it is "
                                         "damaged!");
    // The same bytes at the place the file's own length gives are a data type refused as such.
    std::string badType = original;
    for (int64_t at = types; at < types + 4; ++at)
      badType[static_cast<std::size_t>(at)] = '\x7f';
    EXPECT_EQ(headerFailure(badType), "unknown channel data type!");
  }
}

// A header length that no header of the version can have (100 in a 4.1 file, whose channel
// headers are 1,716 bytes; 20, 0 or -8 for the channel headers or 8 for the graph header of a 3.8
// file) sent the reader to the fixed layout: on to bytes that are no data types ("unknown channel
// data type!") or, where the fixed layout was the file's, to a recording read without a word. It
// is refused in every version with the header and the value named. Copies of files of every
// layout and of the real recordings with the graph header's or channel 1's stated length
// patched, each followed by the good file.
TEST(BiopacHeader, HeaderLengthsThatCannotBeAreNamedInEveryVersion) {
  const auto shorter = [](const std::string& what, int32_t value, int minimum) {
    return what + " length " + std::to_string(value) +
           " is not one its header can have (at least " + std::to_string(minimum) + " bytes)!";
  };
  const auto beyond = [](const std::string& what, int32_t value, std::size_t size) {
    return what + " length " + std::to_string(value) + " reaches beyond the end of the file (" +
           std::to_string(size) + " bytes): it is damaged or truncated!";
  };
  const std::string channel = "channel 1's header";
  const std::string graph = "the graph header";
  struct Case {
    std::filesystem::path file;
    bool graphLength; // else channel 1's
    int32_t value;
    int minimum; // the refusal of a shorter length; 0: reaches beyond the file
  };
  std::vector<Case> cases = {
      {formatFixtures::path("acq_v84_variable.acq"), false, 100, 262},
      {formatFixtures::path("acq_v84_variable.acq"), false, 100000000, 0},
      {formatFixtures::path("acq_v84_variable.acq"), true, 8, 150},
      {formatFixtures::path("acq_v128_variable_bigendian.acq"), false, 100, 262},
      {formatFixtures::path("acq_v45_equal.acq"), false, 100, 262},
      {formatFixtures::path("acq_v45_equal.acq"), true, 100000000, 0},
      {formatFixtures::path("acq_v38_variable.acq"), true, 0, 1894},
      {formatFixtures::path("acq_v35_rate100.acq"), false, 20, 112},
      {formatFixtures::path("acq_v35_rate100.acq"), true, 8, 150},
  };
  if (const auto data = vornaTest::testDataDir()) {
    for (const int32_t value : {20, 0, -8})
      cases.push_back({*data / "acq/nojournal-3.8.1.acq", false, value, 254});
    cases.push_back({*data / "acq/nojournal-3.8.1.acq", true, 8, 1944});
    cases.push_back({*data / "acq/physio-4.1.0.acq", false, 100, 262});
    cases.push_back({*data / "acq/physio-4.1.0.acq", false, -1716, 262});
    cases.push_back({*data / "acq/physio-4.1.0.acq", true, 8, 150});
    cases.push_back({*data / "acq/nojournal-4.4.0.acq", false, 100, 262});
    cases.push_back({*data / "acq/physio-3.9.1.acq", false, 100, 262});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string() + (c.graphLength ? ": graph " : ": channel 1 ") +
                 std::to_string(c.value));
    const std::string original = vornaTest::readBytes(c.file);
    const vornaBiopacHeader h = readHeader(c.file);
    // The channel headers lie before the foreign data, which lies before the data types.
    const int fieldBytes = h.FileVersion >= 68 ? 8 : 4;
    int64_t first = h.DataStart - 4 * int64_t{h.ChannelCount} -
                    std::max<int64_t>(0, h.ForeignLength - fieldBytes) - fieldBytes;
    for (const int32_t length : h.ChannelInts0)
      first -= length;
    const std::size_t at = c.graphLength ? 6 : static_cast<std::size_t>(first);
    const std::string& what = c.graphLength ? graph : channel;
    const std::string bytes = withInt32(original, at, c.value, h.ByteSwapped);
    EXPECT_EQ(headerFailure(bytes), c.minimum > 0 ? shorter(what, c.value, c.minimum)
                                                  : beyond(what, c.value, original.size()));
    EXPECT_EQ(headerFailure(original), "(nothing thrown)");
  }
}

TEST(BiopacHeader, CompressedFilesAreRefusedWhateverTheirVersion) {
  // A valid file of each layout, given the version of the row and its "compressed" flag set:
  // a 32-bit integer at 1936 in the older graph header, at 972 in the later one.
  struct Case {
    std::string file;
    int32_t version;
    std::size_t flagAt;
    bool bigEndian;
  };
  const std::vector<Case> cases = {
      {"acq_v42_longheaders.acq", 41, 1936, false},
      {"acq_v45_equal.acq", 45, 1936, false},
      {"acq_v84_variable.acq", 68, 972, false},
      {"acq_v84_variable.acq", 84, 972, false},
      {"acq_v84_variable.acq", 108, 972, false},
      {"acq_v128_variable_bigendian.acq", 124, 972, true},
      {"acq_v128_variable_bigendian.acq", 128, 972, true},
      {"acq_v128_variable_bigendian.acq", 132, 972, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " as version " + std::to_string(c.version));
    const std::string plain =
        withInt32(vornaTest::readBytes(formatFixtures::path(c.file)), 2, c.version, c.bigEndian);
    const auto p = vornaTest::scratchFile("biopac", "plain.acq");
    vornaTest::writeBytes(p, plain);
    EXPECT_EQ(readHeader(p).FileVersion, c.version); // readable without the flag
    EXPECT_EQ(headerFailure(withInt32(plain, c.flagAt, 1, c.bigEndian)),
              "compressed AcqKnowledge files cannot be read: save the recording uncompressed!");
  }
}

// A version no layout is known for was read by the nearest one and refused for a block that did
// not fit (9999: "the foreign data block reaches beyond the end of the file"): it is refused
// naming the version, in either byte order, and the versions at both ends of the known range
// still read.
TEST(BiopacHeader, UnknownVersionsAreRefusedNamingThem) {
  const struct {
    const char* file;
    int32_t version;
    bool bigEndian;
  } cases[] = {
      {"acq_v84_variable.acq", 9999, false},
      {"acq_v128_variable_bigendian.acq", 9999, true},
      {"acq_v128_variable_bigendian.acq", 133, true},
      {"acq_v84_variable.acq", 0xFFFF, false},
      {"acq_v30_rate100.acq", 29, false},
      {"acq_v30_rate100.acq", 1, false},
      {"acq_v30_rate100.acq", 30, false},
      {"acq_v128_variable_bigendian.acq", 132, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as version " + std::to_string(c.version));
    const std::string bytes =
        withInt32(vornaTest::readBytes(formatFixtures::path(c.file)), 2, c.version, c.bigEndian);
    if (c.version == 30 || c.version == 132) {
      const auto p = vornaTest::scratchFile("biopac", "known.acq");
      vornaTest::writeBytes(p, bytes);
      EXPECT_EQ(readHeader(p).FileVersion, c.version);
      continue;
    }
    EXPECT_EQ(headerFailure(bytes), "the file's version " + std::to_string(c.version) +
                                        " is not one this reader knows: it reads AcqKnowledge "
                                        "files of versions 30 to 132!");
  }
}

// make_acq_rev35_bigendian.py: a revision-35 file saved on a big-endian machine, with the early
// saves' short markers (10-byte items, the text length counting its NUL).
const std::vector<std::pair<int32_t, std::string>> kRev35Markers = {
    {0, "Start"},     {3000, "Rest"},    {6000, "Task A"},      {12000, "Task B"},
    {18000, "Pause"}, {24000, "Task C"}, {31485, "End of recs"}};

TEST(BiopacHeader, Revision35BigEndianWithShortMarkersReadsWhole) {
  const auto path = formatFixtures::path("acq_v35_bigendian_markers.acq");
  vornaSys::DebugCapture log;
  vornaBiopacHeader h = readHeader(path);
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(h.ByteSwapped);
  EXPECT_EQ(h.FileVersion, 35);
  EXPECT_EQ(h.BufferLengths, (std::vector<int32_t>{31486, 31486}));
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 2u);
  EXPECT_DOUBLE_EQ(list.SamplingRates[0], 100.0);
  EXPECT_DOUBLE_EQ(list.SamplingRates[1], 100.0);
  ASSERT_EQ(h.MarkerCount, 7);
  for (std::size_t m = 0; m < kRev35Markers.size(); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(h.MarkerInts0[m], kRev35Markers[m].first);
    EXPECT_EQ(h.MarkerTexts[m].narrow, kRev35Markers[m].second);
    EXPECT_EQ(h.MarkerTextLengths[m], static_cast<int16_t>(kRev35Markers[m].second.size() + 1));
    EXPECT_EQ(h.MarkerShorts4[m], 0) << "no selected field in this layout";
    EXPECT_EQ(h.MarkerShorts6[m], static_cast<int16_t>(m % 2));
    EXPECT_EQ(h.MarkerShorts8[m], 1);
  }
  // Both channels whole, big-endian 16-bit samples scaled as the headers say.
  const arma::Col<double> ecg = readChannel(h, "ECG");
  const arma::Col<double> rsp = readChannel(h, "RSP");
  ASSERT_EQ(ecg.n_elem, 31486u);
  ASSERT_EQ(rsp.n_elem, 31486u);
  for (const arma::uword k : {0u, 25u, 31485u}) {
    EXPECT_NEAR(ecg(k), std::round(1000 * std::sin(2 * M_PI * k / 100.0)) * 0.001, 1e-12) << k;
    EXPECT_NEAR(rsp(k), ((k * 7) % 2000 - 1000.0) * 0.01 + 0.5, 1e-12) << k;
  }
}

// Markers the file does not hold whole end the list with a warning; the samples before them,
// complete, still read.
TEST(BiopacHeader, AMarkerSectionThatDoesNotFitEndsTheMarkers) {
  const std::string rev35 =
      vornaTest::readBytes(formatFixtures::path("acq_v35_bigendian_markers.acq"));
  const std::string v45 = vornaTest::readBytes(formatFixtures::path("acq_v45_variable.acq"));
  const vornaBiopacHeader v45Header = readHeader(formatFixtures::path("acq_v45_variable.acq"));
  const auto countAt = static_cast<std::size_t>(v45Header.DataEnd + 4);
  std::string manyMarkers = v45;
  manyMarkers[countAt] = '\xff';
  manyMarkers[countAt + 1] = '\x7f'; // 32767 markers in a few bytes
  struct Case {
    const char* name;
    std::string bytes;
    int32_t markers;
  };
  const Case cases[] = {
      {"the last text cut short", rev35.substr(0, rev35.size() - 3), 6},
      {"the last item cut short", rev35.substr(0, rev35.size() - 12 - 5), 6},
      {"only the two counts", rev35.substr(0, rev35.size() - 120), 0},
      {"a count far beyond the file", manyMarkers, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = vornaTest::scratchFile("biopac", "markers.acq");
    vornaTest::writeBytes(p, c.bytes);
    vornaSys::DebugCapture log;
    vornaBiopacHeader h = readHeader(p);
    EXPECT_EQ(h.MarkerCount, c.markers);
    EXPECT_EQ(h.MarkerTexts.size(), static_cast<std::size_t>(c.markers));
    EXPECT_NE(log.text().find("markers stated, but the marker section holds only " +
                              std::to_string(c.markers)),
              std::string::npos)
        << log.text();
    const std::string first = h.ChannelNames[0].deblankc().narrow;
    EXPECT_EQ(readChannel(h, first).n_elem, static_cast<arma::uword>(h.BufferLengths[0]));
  }
}

// A file whose last bytes are cut, its samples whole, opened without a word: the marker
// section's length and count (after the samples in every version) or, in the later layout, the
// section itself cut off are named in the log, and every channel still reads whole. The good file
// logs nothing of the kind.
TEST(BiopacHeader, ACutTailIsNamedInTheLog) {
  std::vector<std::filesystem::path> files;
  for (const char* name : {"acq_v35_rate100.acq", "acq_v45_variable.acq", "acq_v84_variable.acq",
                           "acq_v128_variable_bigendian.acq"})
    files.push_back(formatFixtures::path(name));
  if (const auto data = vornaTest::testDataDir())
    for (const char* name :
         {"acq/nojournal-3.8.1.acq", "acq/physio-4.1.0.acq", "acq/nojournal-4.4.0.acq"})
      files.push_back(*data / name);
  const std::string cut = "its tail is cut; the samples are whole, what followed them is lost";
  for (const auto& file : files) {
    const std::string original = vornaTest::readBytes(file);
    const vornaBiopacHeader good = readHeader(file);
    const auto end = static_cast<std::size_t>(good.DataEnd);
    struct Cut {
      const char* what;
      std::size_t size;
      std::string logged;
    };
    std::vector<Cut> cuts = {
        {"at the samples' end", end,
         "the file ends 0 bytes after the samples, before the marker section's length and count"},
        {"within the counts", end + 5,
         "the file ends 5 bytes after the samples, before the marker section's length and count"},
    };
    if (good.FileVersion >= 68 && good.MarkerSectionLength > 9)
      cuts.push_back(
          {"within the markers", end + static_cast<std::size_t>(good.MarkerSectionLength) - 1,
           "the marker section of " + std::to_string(good.MarkerSectionLength) +
               " bytes reaches beyond the end of the file, " +
               std::to_string(good.MarkerSectionLength - 1) + " bytes after the samples"});
    const vornaSignalList whole = GetHeaderSignalList(good);
    for (const Cut& c : cuts) {
      SCOPED_TRACE(file.filename().string() + ": " + c.what);
      const auto p = vornaTest::scratchFile("biopac", "cut.acq");
      vornaTest::writeBytes(p, original.substr(0, c.size));
      vornaSys::DebugCapture log;
      vornaBiopacHeader h = readHeader(p);
      EXPECT_NE(log.text().find(p.string() + ": " + c.logged + ": " + cut), std::string::npos)
          << log.text();
      const vornaSignalList list = GetHeaderSignalList(h);
      EXPECT_EQ(list.SampleCounts, whole.SampleCounts);
      for (std::size_t k = 0; k < list.SignalNames.size(); ++k)
        EXPECT_EQ(readChannel(h, list.SignalNames[k].narrow, 0, INFINITY).n_elem,
                  static_cast<arma::uword>(list.SampleCounts[k]))
            << list.SignalNames[k].narrow;
      vornaTest::writeBytes(p, original);
      vornaSys::DebugCapture goodLog;
      readHeader(p);
      EXPECT_EQ(goodLog.text().find("tail is cut"), std::string::npos) << goodLog.text();
    }
  }
}

// ---------------------------------------------------------------- built files, samples

TEST(BiopacData, EveryChannelOfEveryLayout) {
  struct Case {
    std::string file;
    const std::vector<std::vector<double>>* expected;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"acq_v38_variable.acq", &kAcq_v38_variable, {"A", "B", "C"}},
      {"acq_v38_variable_bigendian.acq", &kAcq_v38_variable, {"A", "B", "C"}},
      {"acq_v45_variable_bigendian.acq", &kAcq_v45_variable, {"EDA", "ECG", "RSP"}},
      {"acq_v45_variable.acq", &kAcq_v45_variable, {"EDA", "ECG", "RSP"}},
      {"acq_v45_equal.acq", &kAcq_v45_equal, {"X", "Y", "Z"}},
      {"acq_v42_longheaders.acq", &kAcq_v42_longheaders, {"Pulse", "Temp"}},
      {"acq_v84_variable.acq", &kAcq_v45_variable, {"EDA", "ECG", "RSP"}},
      {"acq_v128_variable_bigendian.acq", &kAcq_v45_variable, {"EDA", "ECG", "RSP"}},
  };
  for (const Case& c : cases) {
    vornaBiopacHeader h = readHeader(formatFixtures::path(c.file));
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      const std::vector<double>& all = (*c.expected)[k];
      vornaTest::expectColumn(readChannel(h, c.names[k]), all, 0.0, c.file + " " + c.names[k]);
      // Windows starting inside a period and ending inside another, and a finite end equal to
      // the whole length.
      const std::size_t n = all.size();
      vornaTest::expectColumn(readChannel(h, c.names[k], 3.7, n - 2.5), slice(all, 3, n - 3), 0.0,
                              c.file + " window " + c.names[k]);
      vornaTest::expectColumn(readChannel(h, c.names[k], 0, double(n)), all, 0.0,
                              c.file + " finite end " + c.names[k]);
      EXPECT_EQ(readChannel(h, c.names[k], 5, 5).n_elem, 0u);
    }
  }
}

TEST(BiopacData, TheLastPartialPeriodOfEachLayout) {
  // ECG every 2 base ticks (16-bit), RSP every 8 (double), EDA every tick (16-bit), in the
  // order of the real recordings, over 29 ticks: 3 whole periods, then 5 ticks from tick 24
  // on, where RSP has no sample left. The later layout (version 45) stores at each tick the
  // channels that still have a sample there. The older one (version 38) has the base-rate EDA
  // one tick late in that period: no slot at tick 24, slots at ticks 25 to 29, the last beyond
  // its 29 samples and holding none of its. Its sample 24, not in the file, takes the value of
  // sample 23.
  struct Channel {
    const char* name;
    int16_t divider, size, type;
    int32_t samples;
  };
  const Channel channels[] = {{"ECG", 2, 2, 2, 14}, {"RSP", 8, 8, 1, 3}, {"EDA", 1, 2, 2, 29}};
  const int64_t lastPeriod = 24;
  const double stray = 30000.0;
  const auto value = [](std::size_t c, int64_t k) {
    return c == 0 ? 3.0 * k - 20.0 : c == 1 ? 0.5 + k : 100.0 + k;
  };
  struct Case {
    const char* fixture;
    int64_t graphBytes, channelBytes; // the fixture's header layout
    bool older;
  };
  const Case cases[] = {{"acq_v38_variable.acq", 1894, 252, true},
                        {"acq_v45_variable.acq", 13104, 262, false}};
  for (const Case& layout : cases) {
    SCOPED_TRACE(layout.fixture);
    const auto source = formatFixtures::path(layout.fixture);
    const vornaBiopacHeader original = readHeader(source);
    ASSERT_EQ(original.ChannelCount, 3);
    std::string bytes =
        vornaTest::readBytes(source).substr(0, static_cast<std::size_t>(original.DataStart));
    for (std::size_t c = 0; c < 3; ++c) {
      const auto at =
          static_cast<std::size_t>(layout.graphBytes + layout.channelBytes * int64_t(c));
      bytes.replace(at + 6, 40, std::string(channels[c].name).append(40 - 3, '\0'));
      putLittleEndian(bytes, at + 88, channels[c].samples);
      putLittleEndian(bytes, at + 92, 1.0);  // scale
      putLittleEndian(bytes, at + 100, 0.0); // offset
      putLittleEndian(bytes, at + 250, channels[c].divider);
      const auto type = static_cast<std::size_t>(original.DataStart) - 4 * (3 - c);
      putLittleEndian(bytes, type, channels[c].size);
      putLittleEndian(bytes, type + 2, channels[c].type);
    }
    for (int64_t t = 0; t <= 29; ++t) {
      for (std::size_t c = 0; c < 3; ++c) {
        const Channel& ch = channels[c];
        bool slot = t % ch.divider == 0 && t / ch.divider < ch.samples;
        if (layout.older && ch.divider == 1 && t >= lastPeriod)
          slot = t > lastPeriod && t <= ch.samples;
        if (!slot)
          continue;
        const int64_t k = t / ch.divider;
        const double v = k < ch.samples ? value(c, k) : stray;
        std::string cell(static_cast<std::size_t>(ch.size), '\0');
        if (ch.type == 1)
          putLittleEndian(cell, 0, v);
        else
          putLittleEndian(cell, 0, static_cast<int16_t>(v));
        bytes += cell;
      }
    }
    bytes += std::string(8, '\0'); // no markers
    const auto p = vornaTest::scratchFile("biopac", "partialperiod.acq");
    vornaTest::writeBytes(p, bytes);
    vornaBiopacHeader h = readHeader(p);
    ASSERT_EQ(h.DataEnd + 8, static_cast<int64_t>(bytes.size()));
    for (std::size_t c = 0; c < 3; ++c) {
      const Channel& ch = channels[c];
      SCOPED_TRACE(ch.name);
      const bool late = layout.older && ch.divider == 1;
      std::vector<double> expected;
      for (int64_t k = 0; k < ch.samples; ++k)
        expected.push_back(value(c, late && k == lastPeriod ? k - 1 : k));
      vornaTest::expectColumn(readChannel(h, ch.name), expected, 0.0, "whole");
      const auto n = expected.size();
      vornaTest::expectColumn(readChannel(h, ch.name, double(n - 3), INFINITY),
                              slice(expected, n - 3, n), 0.0, "the last three");
      vornaTest::expectColumn(readChannel(h, ch.name, 1.5, double(ch.samples) + 10.0),
                              slice(expected, 1, n), 0.0, "a window past the end");
    }
  }
}

TEST(BiopacData, TheLastPartialPeriodIsReadByTheLayoutItsSamplesContinue) {
  // Whichever version a file states, its last partial period is read by the layout under which
  // every channel goes on from its last whole period: under the other one some channel's slots
  // hold another channel's values. Three periods of 8 base ticks, then the partial one from tick
  // 24 on, after RSP's last sample. In the older layout EDA, after RSP, is late; the base-rate
  // derived channel before RSP is not.
  const std::vector<BuiltChannel> three = {{"ECG", 2, false, 14, -20.0, 3.0},
                                           {"RSP", 8, true, 3, 0.5, 1.0},
                                           {"EDA", 1, false, 29, 100.0, 1.0}};
  std::vector<BuiltChannel> four = three;
  four.insert(four.begin(), {"EDA derived", 1, true, 29, 1000.25, 0.5});
  // Too short to tell: ECG ends before the partial period, EDA holds two samples in it, in the
  // older layout one of them and the value past its end. The version decides.
  const std::vector<BuiltChannel> short3 = {{"ECG", 2, false, 12, -20.0, 3.0},
                                            {"RSP", 8, true, 3, 0.5, 1.0},
                                            {"EDA", 1, false, 26, 100.0, 1.0}};
  struct Case {
    const char* fixture;
    const std::vector<BuiltChannel>* channels;
    bool older;
  };
  const Case cases[] = {
      {"acq_v38_variable.acq", &three, true},  {"acq_v38_variable.acq", &three, false},
      {"acq_v45_variable.acq", &three, true},  {"acq_v45_variable.acq", &three, false},
      {"acq_v84_variable.acq", &three, true},  {"acq_v84_variable.acq", &three, false},
      {"acq_v38_variable.acq", &four, true},   {"acq_v38_variable.acq", &four, false},
      {"acq_v45_variable.acq", &four, true},   {"acq_v45_variable.acq", &four, false},
      {"acq_v84_variable.acq", &four, true},   {"acq_v84_variable.acq", &four, false},
      {"acq_v38_variable.acq", &short3, true}, {"acq_v45_variable.acq", &short3, false},
  };
  for (const Case& layout : cases) {
    const std::vector<BuiltChannel>& channels = *layout.channels;
    SCOPED_TRACE(std::string(layout.fixture) + ", " + std::to_string(channels.size()) +
                 " channels of " + std::to_string(channels.back().samples) + " ticks, " +
                 (layout.older ? "older" : "later") + " layout");
    const BuiltRecording built = buildDividedRecording(layout.fixture, channels, layout.older);
    ASSERT_EQ(built.lastPeriod, 24);
    const auto p = vornaTest::scratchFile("biopac", "partiallayout.acq");
    vornaTest::writeBytes(p, built.bytes);
    vornaBiopacHeader h = readHeader(p);
    ASSERT_EQ(h.DataEnd + 8, static_cast<int64_t>(built.bytes.size()));
    ASSERT_EQ(h.ChannelCount, static_cast<int16_t>(channels.size()));
    EXPECT_EQ(h.OlderLastPeriod, layout.older);
    const vornaSignalList list = GetHeaderSignalList(h);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const BuiltChannel& ch = channels[c];
      SCOPED_TRACE(ch.name);
      // A late channel's first sample of the last period is not in the file: it takes the value
      // of the one before it.
      std::vector<double> expected;
      for (int64_t k = 0; k < ch.samples; ++k)
        expected.push_back(ch.value(built.late[c] && k == built.lastPeriod ? k - 1 : k));
      vornaTest::expectColumn(readChannel(h, ch.name), expected, 0.0, "whole");
      const auto n = expected.size();
      vornaTest::expectColumn(readChannel(h, ch.name, double(n - 3), INFINITY),
                              slice(expected, n - 3, n), 0.0, "the last three");
      EXPECT_EQ(list.SampleCounts[c], double(ch.samples));
      EXPECT_EQ(GetBiopacChannelInfo(h, ch.name).SampleCount, ch.samples);
    }
  }
}

TEST(BiopacData, ALateChannelGivesEverySampleItsSlotsHoldAndFillsTheOneTheyLack) {
  // Recordings of the older layout at several dividers, their last periods 1 to 5 ticks long:
  // every late channel gives, in order, the samples before the last period, the value of the
  // last of them for its sample at the period's first tick (not in the file), then the samples
  // its slots hold from the second tick on; it ends at its stated length, as every other
  // channel. A later version's save of the same layout, where the samples tell it, reads alike.
  const auto filledFrom = [](int64_t missing) { return missing > 0 ? missing - 1 : missing + 1; };
  struct Case {
    const char* what;
    std::vector<BuiltChannel> channels;
    int64_t lastPeriod;
    bool told; // the period holds enough samples to tell the layout without the version
  };
  const Case cases[] = {
      {"dividers 4, 1: 3 ticks",
       {{"RSP", 4, false, 5, 7.0, 2.0}, {"EDA", 1, false, 23, 100.0, 3.0}},
       20,
       true},
      {"dividers 2, 8, 1, 1: two late channels, 5 ticks",
       {{"ECG", 2, false, 14, -20.0, 3.0},
        {"RSP", 8, true, 3, 0.5, 1.0},
        {"EDA", 1, false, 29, 100.0, 1.0},
        {"EMG", 1, true, 29, -3.25, -0.5}},
       24,
       true},
      {"dividers 3, 6, 1: 3 ticks",
       {{"ECG", 3, false, 9, 40.0, -2.0},
        {"RSP", 6, true, 4, 0.5, 1.0},
        {"EDA", 1, false, 27, 200.0, 2.0}},
       24,
       true},
      // Only the slot past the end lies in the period: the file holds no sample of it.
      {"dividers 8, 1: 1 tick",
       {{"RSP", 8, true, 3, 0.5, 1.0}, {"EDA", 1, false, 25, 100.0, 1.0}},
       24,
       false},
      // No whole period, after a channel without samples: the missing first sample takes the
      // value of the one after it.
      {"dividers 16, 1: 12 ticks, no whole period",
       {{"RSP", 16, true, 0, 0.5, 1.0}, {"EDA", 1, false, 12, 100.0, 1.0}},
       0,
       false},
  };
  for (const Case& c : cases) {
    for (const char* fixture : {"acq_v38_variable.acq", "acq_v84_variable.acq"}) {
      if (!c.told && std::string(fixture) != "acq_v38_variable.acq")
        continue;
      SCOPED_TRACE(std::string(c.what) + ", " + fixture);
      const BuiltRecording built = buildDividedRecording(fixture, c.channels, true);
      ASSERT_EQ(built.lastPeriod, c.lastPeriod);
      ASSERT_NE(std::find(built.late.begin(), built.late.end(), true), built.late.end());
      const auto p = vornaTest::scratchFile("biopac", "latechannel.acq");
      vornaTest::writeBytes(p, built.bytes);
      vornaBiopacHeader h = readHeader(p);
      ASSERT_EQ(h.DataEnd + 8, static_cast<int64_t>(built.bytes.size()));
      EXPECT_TRUE(h.OlderLastPeriod);
      const vornaSignalList list = GetHeaderSignalList(h);
      for (std::size_t k = 0; k < c.channels.size(); ++k) {
        const BuiltChannel& ch = c.channels[k];
        SCOPED_TRACE(ch.name);
        std::vector<double> expected;
        for (int64_t j = 0; j < ch.samples; ++j)
          expected.push_back(ch.value(built.late[k] && j == c.lastPeriod ? filledFrom(j) : j));
        vornaTest::expectColumn(readChannel(h, ch.name), expected, 0.0, "whole");
        EXPECT_EQ(list.SampleCounts[k], double(ch.samples));
        if (!built.late[k])
          continue;
        // Windows from, to and over the filled sample.
        const auto m = static_cast<std::size_t>(c.lastPeriod);
        const auto n = expected.size();
        vornaTest::expectColumn(readChannel(h, ch.name, double(m), double(m + 1)),
                                slice(expected, m, m + 1), 0.0, "the filled sample");
        vornaTest::expectColumn(readChannel(h, ch.name, double(m), INFINITY), slice(expected, m, n),
                                0.0, "from the filled sample");
        if (m >= 2)
          vornaTest::expectColumn(readChannel(h, ch.name, double(m - 2), double(m + 1)),
                                  slice(expected, m - 2, m + 1), 0.0, "up to the filled sample");
      }
    }
  }
}

TEST(BiopacData, TheRecordingLastsAsLongAsItsLongestChannelWhicheverComesFirst) {
  // ECG every 2 base ticks of 0.5 ms, RSP every 8, EDA every tick, in the order of the real
  // recordings: ECG's 500 samples end at 0.5 s, EDA's 1001 at 0.5005 s, one tick into a last,
  // partial period. The recording lasts 0.5005 s, and each channel read over it, as the data set
  // reads it, gives every sample to its last and none past its end. 1001 x 0.5 ms taken back at
  // 2000 Hz is a hair below 1001: the section still ends at the last sample. The same channels
  // with EDA first, and with ECG last, give the same length.
  const BuiltChannel ecg{"ECG", 2, false, 500, -200.0, 1.0};
  const BuiltChannel rsp{"RSP", 8, true, 125, 0.5, 0.25};
  const BuiltChannel eda{"EDA", 1, true, 1001, 4.0, 0.001};
  struct Case {
    const char* fixture;
    std::vector<BuiltChannel> channels;
    bool older;
  };
  const Case cases[] = {
      {"acq_v45_variable.acq", {ecg, rsp, eda}, false},
      {"acq_v38_variable.acq", {ecg, rsp, eda}, true},
      {"acq_v84_variable.acq", {ecg, rsp, eda}, false},
      {"acq_v45_variable.acq", {eda, ecg, rsp}, false},
      {"acq_v45_variable.acq", {rsp, eda, ecg}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ", first " + c.channels.front().name);
    BuiltRecording built = buildDividedRecording(c.fixture, c.channels, c.older);
    putLittleEndian(built.bytes, 16, 0.5); // milliseconds per base tick
    const auto p = vornaTest::scratchFile("biopac", "longestchannel.acq");
    vornaTest::writeBytes(p, built.bytes);
    vornaBiopacHeader h = readHeader(p);
    ASSERT_DOUBLE_EQ(h.SampleTime, 0.5);
    const vornaSignalList list = GetHeaderSignalList(h);
    EXPECT_DOUBLE_EQ(list.RecordingLength, 0.5005);
    for (std::size_t k = 0; k < c.channels.size(); ++k) {
      const BuiltChannel& ch = c.channels[k];
      SCOPED_TRACE(ch.name);
      const double end = SamplePosition(list.RecordingLength, list.SamplingRates[k]);
      const arma::Col<double> v = readChannel(h, ch.name, 0.0, end);
      ASSERT_EQ(v.n_elem, static_cast<arma::uword>(ch.samples));
      const bool filled = built.late[k] && ch.samples - 1 == built.lastPeriod;
      EXPECT_EQ(v.back(), ch.value(filled ? ch.samples - 2 : ch.samples - 1));
    }
  }
}

TEST(BiopacData, EachChannelIsReadWithItsOwnLength) {
  // Frames hold every channel while all have samples; the longer channel's last samples follow
  // on their own.
  vornaBiopacHeader h = readHeader(formatFixtures::path("acq_v33_equal.acq"));
  ASSERT_TRUE(h.EqualLengths);
  vornaTest::expectColumn(readChannel(h, "RSP"), kAcq_v33_equal[1], 0.0, "RSP");
  vornaTest::expectColumn(readChannel(h, "ECG"), kAcq_v33_equal[0], 0.0, "ECG");
  // A window past the channel's end is clipped to it.
  EXPECT_EQ(readChannel(h, "RSP", 90, 200).n_elem, 7u);
  EXPECT_EQ(readChannel(h, "RSP", -10, 3).n_elem, 3u);

  // Lengths 100 and 90 in a file without dividers: read at the base rate, each to its end.
  vornaBiopacHeader u = readHeader(formatFixtures::path("acq_v33_unequal.acq"));
  ASSERT_FALSE(u.EqualLengths);
  vornaTest::expectColumn(readChannel(u, "ECG"), kAcq_v33_unequal[0], 0.0, "unequal ECG");
  vornaTest::expectColumn(readChannel(u, "RSP"), kAcq_v33_unequal[1], 0.0, "unequal RSP");
  vornaTest::expectColumn(readChannel(u, "ECG", 85, 95), slice(kAcq_v33_unequal[0], 85, 95), 0.0,
                          "unequal ECG window");
  EXPECT_EQ(GetHeaderSignalList(u).SamplingRates, (std::vector<double>{500.0, 500.0}));
}

// Copies of the built files in which the last channel takes the label of the one before it
// ("RSP" made "ECG"): each channel is read by its place with its own samples and window, a read
// by the label gives the first of the two, and a place the file lacks is an error.
TEST(BiopacData, ChannelsOfOneLabelAreReadByTheirPlace) {
  const struct {
    const char* file;
    const std::vector<std::vector<double>>* expected;
  } cases[] = {
      {"acq_v33_equal.acq", &kAcq_v33_equal},
      {"acq_v45_variable.acq", &kAcq_v45_variable},
      {"acq_v45_variable_bigendian.acq", &kAcq_v45_variable},
      {"acq_v84_variable.acq", &kAcq_v45_variable},
      {"acq_v128_variable_bigendian.acq", &kAcq_v45_variable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto p = vornaTest::relabelledCopy(formatFixtures::path(c.file), "biopac", "RSP", "ECG");
    vornaBiopacHeader h = readHeader(p);
    const std::size_t n = c.expected->size();
    const vornaSignalList list = GetHeaderSignalList(h);
    ASSERT_EQ(list.SignalNames.size(), n);
    EXPECT_EQ(list.SignalNames[n - 2].narrow, "ECG");
    EXPECT_EQ(list.SignalNames[n - 1].narrow, "ECG");
    for (std::size_t k = 0; k < n; ++k) {
      const std::vector<double>& all = (*c.expected)[k];
      bool error = false;
      vornaString message;
      const int place = static_cast<int>(k);
      vornaTest::expectColumn(ReadBiopacSignal(&error, &message, h, place, 0, INFINITY), all, 0.0,
                              "channel " + std::to_string(k));
      vornaTest::expectColumn(ReadBiopacSignal(&error, &message, h, place, 2, 7), slice(all, 2, 7),
                              0.0, "window of channel " + std::to_string(k));
      EXPECT_FALSE(error) << message.narrow;
    }
    vornaTest::expectColumn(readChannel(h, "ECG"), (*c.expected)[n - 2], 0.0, "by the label");
    for (const int place : {-1, static_cast<int>(n)}) {
      bool error = false;
      vornaString message;
      EXPECT_EQ(ReadBiopacSignal(&error, &message, h, place, 0, INFINITY).n_elem, 0u);
      EXPECT_TRUE(error);
      EXPECT_NE(message.narrow.find("the file has no channel " + std::to_string(place + 1) + "."),
                std::string::npos)
          << message.narrow;
    }
  }
}

TEST(BiopacData, Failures) {
  vornaBiopacHeader h = readHeader(formatFixtures::path("acq_v45_equal.acq"));
  bool error = false;
  vornaString message;
  EXPECT_EQ(vornaTest::fatalText([&] { ReadBiopacData(&error, &message, h, "W", 0, INFINITY); }),
            "requested channel not found in data file!");

  // The file shrinks after its header was read: no partial samples come back as a success.
  const auto p = vornaTest::scratchFile("biopac", "shrunk.acq");
  const std::string bytes = vornaTest::readBytes(formatFixtures::path("acq_v45_equal.acq"));
  vornaTest::writeBytes(p, bytes);
  vornaBiopacHeader moved = readHeader(p);
  vornaTest::writeBytes(p, bytes.substr(0, static_cast<std::size_t>(moved.DataStart) + 100));
  const arma::Col<double> v = ReadBiopacData(&error, &message, moved, "Z", 0, INFINITY);
  EXPECT_TRUE(error);
  EXPECT_EQ(v.n_elem, 0u);
  EXPECT_NE(message.narrow.find("beyond the end of the file"), std::string::npos);

  std::filesystem::remove(p);
  EXPECT_EQ(vornaTest::fatalText([&] { ReadBiopacData(&error, &message, moved, "Z", 0, 1); }),
            "error reading data file!");
}

} // namespace
