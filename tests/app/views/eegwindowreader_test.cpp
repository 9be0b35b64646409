// The EEG view's window reader on small recordings written here byte by byte: EDF/BDF sample
// widths, physical offsets, mixed rates, the status bits, raw EGI and TAW scaling, short files,
// the BDF record plan, and the event marks of EGI and CNT recordings.
#include "views/eegwindowreader.h"

#include "bytebuilder.h"
#include "edffixture.h"
#include "eegwindowfixture.h"
#include "vornatest.h"

#include "formats/neuroscanheader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace W = QVornaMainWindow::EegWindow;

// Writes the bytes to a scratch file and returns its path, since the reader opens recordings by
// name.
std::string writeFixture(const std::string& name, const std::string& bytes) {
  const auto path = vornaTest::scratchFile("eegwindowreader", name);
  vornaTest::writeBytes(path, bytes);
  return path.string();
}

TEST(EegWindowReader, RecordPlanOfABdfStretch) {
  // 2048-sample window moved from 1000 by 1536 samples: 512 new ones from 2536.
  const W::RecordSpan s = W::recordSpan(2536, 512, 256);
  // The stretch starts at 2536 = 9 * 256 + 232 and ends before 3048 = 11 * 256 + 232. It therefore
  // takes 24 samples of one record, a whole record of 256, and 232 of the next: 512 together. The
  // messages number records from 1, the plan from 0.
  EXPECT_EQ(s.R0, 9);
  EXPECT_EQ(s.f, 232);
  EXPECT_EQ(s.e, 3048);
  EXPECT_EQ(s.R1, 11);
  EXPECT_EQ(s.r, 232);
  EXPECT_EQ(s.n, 1);
  EXPECT_EQ(W::recordSpanLines(s, 256, 1536, 512, true),
            (QStringList{" shifting 1536 samples to the left, reading only 512 new samples:",
                         " jumping records from #1 to #9",
                         " reading last part of record #10 ignoring the first 232 samples.",
                         " reading 1complete records (#11 to #11).",
                         " reading first part of record #12 ignoring the last 24 samples."}));
  // Inside one record, and ending exactly at a record's end.
  const QStringList inside = W::recordSpanLines(W::recordSpan(10, 20, 256), 256, 5, 20, false);
  // Samples 10 to 29 of the first record: one message for the stretch and one for the read. What
  // is ignored at the end is 256 - 30 = 226.
  EXPECT_EQ(inside.size(), 2);
  EXPECT_EQ(inside.last(), " reading middle part of record #1 ignoring the first 10 samples and "
                           "ignoring the last 226 samples.");
  // Sample 312 is the 57th of the second record, and 312 + 200 = 512 is exactly the end of that
  // record. The one partial read covers it all, and the record after it must not be touched.
  const QStringList toEnd =
      W::recordSpanLines(W::recordSpan(256 + 56, 200, 256), 256, 9, 200, true);
  EXPECT_EQ(toEnd.mid(2),
            (QStringList{" reading last part of record #2 ignoring the first 56 samples.",
                         " reading no intermediate complete records.",
                         " reading no truncated record at the end."}));
}

// Two records of four samples: a 24-bit signal with unit gain, and the status signal.
edfFixture::File extremesFile() {
  edfFixture::File f;
  // The physical limits equal the digital ones, so the gain is 1 and the offset 0, and the samples
  // can be compared as plain integers. The eight values fill two records.
  edfFixture::Signal a{"A1",
                       4,
                       "-8388608",
                       "8388607",
                       "-8388608",
                       "8388607",
                       {8388607, -8388608, -1, 0, 1, 2, 3, 4}};
  // The values sit where an error would show: 0x0105 has a bit above the low byte, and 0x80 is the
  // last sample of the second record.
  edfFixture::Signal status{"Status",
                            4,
                            "-8388608",
                            "8388607",
                            "-8388608",
                            "8388607",
                            {0x05, 0, 0xFF, 0x0105, 0, 0, 0, 0x80}};
  f.signals = {a, status};
  return f;
}

TEST(EegWindowReader, BdfSamplesAreSignedTwentyFourBitsAndStatusGivesItsLowByte) {
  auto ds = vornaTest::edfBdfWindowDataSet(
      writeFixture("extremes.bdf", edfFixture::image(extremesFile())), 0);
  ASSERT_TRUE(ds);
  W::Block block;
  QString why;
  ASSERT_TRUE(W::readBlock(*ds, 0, 8, &block, &why)) << why.toStdString();
  // The status signal has a sample row of its own as well as giving the bits.
  ASSERT_EQ(block.samples.n_rows, 2u);
  EXPECT_EQ(block.samples(0, 0), 8388607.0);
  // The sign bit of the 24 must be extended: stored as 0xFFFFFF, the next sample would otherwise
  // read as 16777215 instead of -1.
  EXPECT_EQ(block.samples(0, 1), -8388608.0);
  EXPECT_EQ(block.samples(0, 2), -1.0);
  ASSERT_EQ(block.statusBits.n_rows, 8u);
  // Row 0 is the lowest bit: 0x05 is binary 101, so rows 0 and 2 are set.
  const arma::Col<unsigned long long> first = block.statusBits.col(0);
  EXPECT_EQ(arma::conv_to<std::vector<unsigned long long>>::from(first),
            (std::vector<unsigned long long>{1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(arma::accu(block.statusBits.col(2)), 8u);           // 0xFF
  EXPECT_EQ(block.statusBits(0, 3), 1u) << "only the low byte"; // 0x0105
  // 0x0105 has three bits set, and the one above the low byte is dropped, which leaves two.
  EXPECT_EQ(arma::accu(block.statusBits.col(3)), 2u);
  EXPECT_EQ(block.statusBits(7, 7), 1u);
}

TEST(EegWindowReader, EdfMixedRatesAndPhysicalOffsetsEqualTheLibraryReader) {
  edfFixture::File f;
  f.bdf = false;
  // Eight samples in half a second are 16 Hz, so the rate cannot be taken from the samples per
  // record alone.
  f.duration = "0.5";
  // A signal with a physical offset (0 .. 100 over the whole 16-bit range), one at half rate,
  // one with an inverted range.
  f.signals = {{"Fz", 8, "0", "100", "-32768", "32767", edfFixture::ramp(8 * 6, -30000, 1250)},
               {"Cz", 4, "-50", "50", "-2048", "2047", edfFixture::ramp(4 * 6, -2000, 170)},
               {"Pz", 8, "200", "-200", "-32768", "32767", edfFixture::ramp(8 * 6, 32000, -1300)}};
  auto ds = vornaTest::edfBdfWindowDataSet(writeFixture("mixed.edf", edfFixture::image(f)), 0);
  ASSERT_TRUE(ds);
  // Start and length, counted at the faster rate, where six records make 48 samples: the whole
  // file, a stretch over three records, two samples inside one record from an odd start, which the
  // half-rate signal has no sample of its own for, and exactly the last record.
  for (const auto& [p, m] : {std::pair{0, 48}, {3, 17}, {13, 2}, {40, 8}}) {
    W::Block block;
    QString why;
    ASSERT_TRUE(W::readBlock(*ds, p, m, &block, &why)) << why.toStdString();
    EXPECT_TRUE(vornaTest::allClose(block.samples, vornaTest::edfBdfBlock(*ds, p, m),
                                    vornaTest::relTol(1e-12, 1e-12)))
        << p << " + " << m;
  }
  W::Block block;
  QString why;
  ASSERT_TRUE(W::readBlock(*ds, 0, 1, &block, &why));
  // The digital value is counted from the lower limit: 2768 steps of 100 / 65535 give about
  // 4.2237.
  EXPECT_NEAR(block.samples(0, 0), (-30000.0 + 32768.0) * 100.0 / 65535.0, 1e-9);
  EXPECT_TRUE(block.statusBits.is_empty()) << "no status signal";
}

TEST(EegWindowReader, AStretchPastTheFileFailsAndLeavesTheBlock) {
  const std::string path = writeFixture("short.bdf", edfFixture::image(extremesFile()));
  auto ds = vornaTest::edfBdfWindowDataSet(path, 0);
  ASSERT_TRUE(ds);
  // The file loses its second record after its header was read.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2 * 4 * 3);
  W::Block block;
  // A block that already holds something, to show that a failed read writes nothing into it.
  block.samples = arma::Mat<double>(1, 1, arma::fill::value(7.0));
  QString why;
  // Samples 2 to 5 begin in the record that is left and end in the lost one; the read has to fail
  // as a whole, not return the first half.
  EXPECT_FALSE(W::readBlock(*ds, 2, 4, &block, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(block.samples(0, 0), 7.0);
  EXPECT_FALSE(W::readBlock(*ds, 8, 2, &block, &why)) << "wholly past the end";
  EXPECT_TRUE(W::readBlock(*ds, 0, 4, &block, &why)) << "the first record is still whole";
  // Changed between two reads: the failure that follows shows that the file is opened by this path
  // at the read itself.
  ds->biosemiHeader->filePath = vornaIo::vornaString("/nonexistent/recording.bdf");
  EXPECT_FALSE(W::readBlock(*ds, 0, 2, &block, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("could not be opened")));
}

// A raw EGI file of 16-bit samples: 3 channels, 1 event code, 4 frames; TAW holds the same
// samples channel after channel.
std::string egiImage(bool taw, int16_t bits, int16_t range) {
  vornaTest::BigEndianBytes b;
  b.i16(0).i16(2);                                   // version 2: 16-bit integers
  b.i16(2024).i16(5).i16(6).i16(23).i16(59).i16(58); // date and time
  b.i16(0).i16(500);                                 // milliseconds
  b.i16(250).i16(3).i16(1).i16(bits).i16(range);     // rate, channels, gain, bits, range
  b.i16(0).i16(4).i16(1).text("stim");               // 4 samples, one event code
  // Frames by channels. The two ends of the 12-bit range, -2048 and 2047, are in the first
  // channel, and the small values differ so that swapped channels or frames would show.
  const int16_t v[4][3] = {{-2048, 1, 2}, {3, 4, 5}, {6, 7, 8}, {2047, -1, 0}};
  // The header is the same for both layouts. TAW writes all four samples of one channel, then the
  // next, and last the row of the event code, which is zero here.
  if (taw) {
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 4; ++k)
        b.i16(v[k][c]);
    for (int k = 0; k < 4; ++k)
      b.i16(0);
  } else {
    for (const auto& frame : v)
      b.i16(frame[0]).i16(frame[1]).i16(frame[2]).i16(1); // the event value follows
  }
  return b.bytes;
}

std::unique_ptr<vornaData::vornaDataSet> egiDataSet(const std::string& path, bool taw) {
  bool error = false;
  vornaIo::vornaString message;
  auto ds = std::make_unique<vornaData::vornaDataSet>();
  ds->rawEgisHeader = new vornaFileTypes::vornaRawEgisHeader(
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path.c_str())));
  // On a header error the result is null, and the header just allocated stays with the data set
  // that is dropped.
  if (error)
    return nullptr;
  // The layout comes from the caller's flag, because the header bytes do not tell the two apart.
  ds->fileFormat =
      taw ? vornaFileTypes::vornaFormatEgiTransposed : vornaFileTypes::vornaFormatEgiRaw;
  ds->filePath = ds->rawEgisHeader->filePath;
  for (int c = 0; c < 3; ++c) {
    const vornaIo::vornaString name(("Signal " + std::to_string(c + 1)).c_str());
    // All three names enter the signal list, but only two get a trace. The reader has to find a
    // trace's place in the file through its name: the second trace is the file's third channel.
    ds->signalList.SignalNames.push_back(name);
    if (c == 1)
      continue; // the second channel is not loaded
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = name;
    ds->dataTraces.push_back(trace);
  }
  return ds;
}

TEST(EegWindowReader, EgiSixteenBitSamplesScaleByRangeOverTwoToTheBits) {
  for (const bool taw : {false, true}) {
    const std::string path =
        writeFixture(taw ? "scaled.taw" : "scaled.raw", egiImage(taw, 12, 400));
    auto ds = egiDataSet(path, taw);
    ASSERT_TRUE(ds);
    W::Block block;
    QString why;
    ASSERT_TRUE(W::readBlock(*ds, 0, 4, &block, &why)) << why.toStdString();
    ASSERT_EQ(block.samples.n_rows, 2u) << "the loaded channels only";
    // The factor is 400 / 2^12 = 0.09765625, so -2048 becomes -200.
    EXPECT_EQ(block.samples(0, 0), -200.0);
    EXPECT_DOUBLE_EQ(block.samples(0, 3), 2047 * 0.09765625);
    EXPECT_DOUBLE_EQ(block.samples(1, 2), 8 * 0.09765625) << "third channel, third frame";
    EXPECT_TRUE(block.statusBits.is_empty())
        << "the frames' event values (1 in each) give no marks: those come from the event history";
    // A read from the middle: the first column is now the third frame.
    ASSERT_TRUE(W::readBlock(*ds, 2, 2, &block, &why));
    EXPECT_DOUBLE_EQ(block.samples(1, 0), 8 * 0.09765625);
    EXPECT_FALSE(W::readBlock(*ds, 3, 2, &block, &why)) << "past the last sample";
  }
}

TEST(EegWindowReader, CntFramesAfterTheElectrodeBlocksScaledPerChannel) {
  const int channels = 3;
  // The bytes before the samples are zeros, since nothing parses them: the header object below is
  // filled by hand. Only the offset of the data has to be right.
  std::string bytes(std::size_t(W::cntDataOffset(channels)), '\0');
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < channels; ++c) {
      // Each frame and channel gets a value of its own, most of them negative, so that a wrong
      // order or a lost sign shows. The unsigned type makes the split into bytes plain.
      const auto v = static_cast<uint16_t>(int16_t(k * 100 - c * 1000 - 7));
      bytes += static_cast<char>(v & 0xFF); // little-endian
      bytes += static_cast<char>(v >> 8);
    }
  vornaData::vornaDataSet ds;
  ds.fileFormat = vornaFileTypes::vornaFormatNeuroscanCnt;
  ds.filePath = vornaIo::vornaString(writeFixture("frames.cnt", bytes).c_str());
  ds.neuroscanHeader = new vornaFileTypes::vornaNeuroscanHeader;
  ds.neuroscanHeader->setupBlock.channelCount = channels;
  ds.neuroscanHeader->values = {0.5, 1.0, 2.0};
  W::Block block;
  QString why;
  ASSERT_TRUE(W::readBlock(ds, 2, 3, &block, &why)) << why.toStdString();
  ASSERT_EQ(block.samples.n_rows, 3u);
  ASSERT_EQ(block.samples.n_cols, 3u);
  // The read starts at frame 2, so the first value is 200 - 0 - 7 = 193, times the first channel's
  // factor.
  EXPECT_EQ(block.samples(0, 0), 0.5 * 193);
  EXPECT_EQ(block.samples(2, 2), 2.0 * (400 - 2000 - 7));
  EXPECT_FALSE(W::readBlock(ds, 3, 3, &block, &why)) << "past the last frame";
}

vornaData::vornaDateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
  vornaData::vornaDateTime t;
  t.setDate(y, mo, d);
  t.setTime(h, mi, s, ms);
  return t;
}

TEST(EegWindowReader, EventTimesGoToTheNearestSample) {
  using vornaFileTypes::vornaTriggerBit;
  const auto start = at(2024, 5, 6, 10, 0, 0, 0);
  const vornaIo::vornaString code("stim");
  // One event and the column it must mark, counted from `first`.
  struct Case {
    double rate;
    vornaData::vornaDateTime recordingStart;
    vornaData::vornaDateTime event;
    int64_t first;
    int column; // -1: outside the window
  };
  // An exact half goes to the earlier sample: 10 ms at 250 Hz are 2.5 samples and give 2. Other
  // fractions go to the nearest: 3 ms at 512 Hz are 1.536 and give 2. The column is what remains
  // after `first`: 500 ms at 2048 Hz are 1024, less 1000 is 24.
  const Case cases[] = {
      {250, start, start, 0, 0},
      {250, start, at(2024, 5, 6, 10, 0, 0, 10), 0, 2}, // 2.5 samples: the earlier one
      {250, start, at(2024, 5, 6, 10, 0, 0, 14), 0, 3}, // 3.5 -> 3
      {250, start, at(2024, 5, 6, 10, 0, 1, 0), 200, 50},
      {250, start, at(2024, 5, 6, 9, 59, 59, 996), 0, -1},
      {2048, start, at(2024, 5, 6, 10, 0, 0, 1), 0, 2}, // 2.048
      {2048, start, at(2024, 5, 6, 10, 0, 0, 500), 1000, 24},
      {512, start, at(2024, 5, 6, 10, 0, 0, 3), 0, 2},                                // 1.536
      {1000, at(2024, 5, 6, 23, 59, 59, 900), at(2024, 5, 7, 0, 0, 0, 100), 150, 50}, // midnight
  };
  for (const Case& c : cases) {
    // The position of a list is the row of its marks. The first list is empty, so row 0 must stay
    // clear and the event appears in row 1.
    const std::vector<std::vector<vornaTriggerBit>> lists{{}, {vornaTriggerBit(c.event, code)}};
    const W::Marks marks = W::eventTimeMarks(lists, c.recordingStart, c.rate, c.first, 100);
    // There are eight rows, although only two lists are given.
    ASSERT_EQ(marks.n_rows, 8u);
    EXPECT_EQ(arma::accu(marks.row(0)), 0u);
    if (c.column < 0) {
      EXPECT_EQ(arma::accu(marks), 0u) << c.rate;
      continue;
    }
    EXPECT_EQ(arma::accu(marks), 1u) << c.rate << " Hz, column " << c.column;
    EXPECT_EQ(marks(1, arma::uword(c.column)), 1u) << c.rate << " Hz, column " << c.column;
  }
}

TEST(EegWindowReader, CntEventCodesMarkTheirBitRows) {
  vornaFileTypes::vornaNeuroscanEventTable table;
  const int channels = 10;
  const auto tag = [&](uint16_t code, int sample) {
    vornaFileTypes::vornaNeuroscanEventTag t;
    t.stimulusType = code;
    // The offset counts bytes: two for each channel of every frame before the event, so sample 105
    // lies at 105 * 2 * 10 = 2100.
    t.offset = sample * 2 * channels;
    table.tags.push_back(t);
  };
  // 130 is 128 + 2, and the column is 105 - 100 = 5.
  tag(130, 105); // rows 7 and 1
  tag(0, 106);   // nothing
  tag(5, 107);   // rows 2 and 0
  // The window holds samples 100 to 149, so 150 is the first one outside.
  tag(1, 150);   // first + n: outside
  tag(1, 99);    // before the window
  const W::Marks marks = W::cntEventMarks(table, channels, 100, 50);
  // Here the matrix has one row for each channel, not eight as for the event times.
  ASSERT_EQ(marks.n_rows, 10u);
  ASSERT_EQ(marks.n_cols, 50u);
  EXPECT_EQ(marks(7, 5), 1u);
  EXPECT_EQ(marks(1, 5), 1u);
  EXPECT_EQ(marks(2, 7), 1u);
  EXPECT_EQ(marks(0, 7), 1u);
  EXPECT_EQ(arma::accu(marks), 4u);
  // Fewer channels than bit rows: the missing rows are not marked.
  const W::Marks few = W::cntEventMarks(table, 4, 0, 1000);
  // The tags are the same, but four channels make frames of 8 bytes, so the events move to other
  // columns. Byte 2140 is 267.5 frames in and counts as column 267, and code 5 keeps both of its
  // rows, 2 and 0.
  EXPECT_EQ(few.n_rows, 4u);
  EXPECT_EQ(arma::accu(few.col(107 * 10 / 4)), 2u);
}

} // namespace
