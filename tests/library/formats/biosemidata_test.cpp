// EDF/BDF samples: real recordings against reference matrices, sample decoding, scaling with
// offsets, windows, mixed rates, failures, writers, trials and offsets past 4 GiB.

#include "edffixture.h"
#include "vornatest.h"

#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"

#include "matfile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// Runs the sample readers and writers on real recordings and on small files that edfFixture builds
// with known digital values. A test usually turns an edfFixture::File into a scratch file, reads
// its header and passes that header to the readers or writers, which find the data through its
// path and layout, so the file must stay on disk while the header is in use. Synthetic ramps make
// a sample's value tell its position, and the block reader is checked against the single-signal
// reader. Sample windows are half-open, and the infinite end below stands for the end of the
// recording.
const double kInf = std::numeric_limits<double>::infinity();

// The flag starts as true, so a reader that forgot to clear it would fail here. The check is not
// fatal: after a failed read the caller still gets a header and goes on.
vornaBiosemiHeader readHeader(const std::filesystem::path& p) {
  bool error = true;
  vornaString message;
  vornaBiosemiHeader h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

// Writes the image under the given name and reads it back as a header. The extension can matter:
// the trial test relies on ".bdt".
vornaBiosemiHeader fixtureHeader(const std::string& name, const edfFixture::File& f) {
  const auto p = vornaTest::scratchFile("biosemidata", name);
  vornaTest::writeBytes(p, edfFixture::image(f));
  return readHeader(p);
}

using vornaTest::readMatData;

// The references hold single-precision values.
void expectFloatClose(const arma::Row<double>& ours, const arma::Row<double>& ref,
                      const std::string& what) {
  // Equal lengths are required before the loop indexes both rows. A fatal check leaves only this
  // helper, not the calling test.
  ASSERT_EQ(ours.n_elem, ref.n_elem) << what;
  std::size_t bad = 0;
  // The tolerance is relative plus a small absolute part, so values near zero do not need an
  // impossible relative match: for a reference of 100 it is 0.000101. Mismatches are counted to
  // give one failure per row rather than one per sample.
  for (arma::uword j = 0; j < ours.n_elem; ++j)
    if (std::abs(ours[j] - ref[j]) > 1e-6 * std::abs(ref[j]) + 1e-6)
      ++bad;
  EXPECT_EQ(bad, 0u) << what;
}

// The block [0, to) s: a row per reference signal plus the status channel, `cols` samples, and
// every signal within single precision of the reference.
void readMatchingBlock(arma::Mat<double>* data, vornaBiosemiHeader& h, const arma::Mat<double>& ref,
                       double to, arma::uword cols) {
  // These fatal checks only return from the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
  // otherwise they would go on with an unfilled or wrongly sized matrix.
  ASSERT_TRUE(ReadBdfBlock(h, *data, 0.0, to));
  ASSERT_EQ(data->n_rows, ref.n_rows + 1);
  ASSERT_EQ(data->n_cols, cols);
  for (arma::uword c = 0; c < ref.n_rows; ++c)
    expectFloatClose(data->row(c), ref.row(c), "signal " + std::to_string(c));
}

TEST(BiosemiData, RealBdfMatchesReference) {
  VORNA_REQUIRE_TESTDATA(dir);
  auto h = readHeader(dir / "bdf/test.bdf");
  const arma::Mat<double> ref = readMatData(dir / "bdf/test_bdf_eeglab.mat");
  ASSERT_EQ(ref.n_rows, 72u);
  arma::Mat<double> data;
  ASSERT_NO_FATAL_FAILURE(readMatchingBlock(&data, h, ref, kInf, 2048));
  vornaString message;
  // The label is "Fp1" in the recording, so this also needs a lookup that ignores case. The window
  // 100 to 612 excludes its end and gives 512 samples, the same as the inclusive columns 100 to
  // 611 of the reference.
  const arma::Col<double> fp1 = ReadBdfSegment(&message, h, vornaString("fp1"), 100, 612);
  EXPECT_TRUE(message.narrow.empty());
  expectFloatClose(fp1.t(), ref.row(0).cols(100, 611), "Fp1 window");
}

TEST(BiosemiData, RealEdfMatchesReference) {
  VORNA_REQUIRE_TESTDATA(dir);
  auto h = readHeader(dir / "edf/test.edf");
  const arma::Mat<double> ref = readMatData(dir / "edf/test_edf_eeglab.mat");
  ASSERT_EQ(ref.n_rows, 139u);
  arma::Mat<double> data;
  ASSERT_NO_FATAL_FAILURE(readMatchingBlock(&data, h, ref, 6.0, 3072)); // 6 s at 512 Hz
  vornaString message;
  arma::Mat<double> part;
  // This reader takes sample positions where ReadBdfBlock takes seconds. With 512 samples per
  // record the window crosses the boundary at 1024, and the zero tolerance demands the same
  // doubles whatever position the decoding starts from.
  EXPECT_TRUE(ReadBdfBlockData(&message, part, h, 700, 1500));
  EXPECT_TRUE(message.narrow.empty());
  EXPECT_TRUE(arma::approx_equal(part, data.cols(700, 1499), "absdiff", 0.0));
}

// Each signal is read at its own rate; the block reader holds the slower signal's latest
// sample at each position of the first signal, as the reference does at 1600 Hz.
TEST(BiosemiData, RealMixedRateFile) {
  VORNA_REQUIRE_TESTDATA(dir);
  auto h = readHeader(dir / "edf/test_uneven_samp.edf");
  const arma::Mat<double> ref = readMatData(dir / "edf/test_uneven_samp.mat");
  // 110 s at 1600 Hz. The 100 Hz signal has one sample per 16 reference columns (176000 / 16 =
  // 11000), the 12.8 Hz signal one per 125 (176000 / 125 = 1408).
  ASSERT_EQ(ref.n_cols, 176000u);
  vornaString message;
  const arma::Col<double> fast = ReadBdfSegment(&message, h, h.labels[0], 0, kInf);
  const arma::Col<double> slow = ReadBdfSegment(&message, h, h.labels[1], 0, kInf);
  ASSERT_EQ(fast.n_elem, 11000u);
  ASSERT_EQ(slow.n_elem, 1408u);
  // regspace includes its end only when a step lands on it: here the last index is 175984, for the
  // step of 125 it is 175875, which gives exactly 11000 and 1408 indices.
  const arma::uvec every16 = arma::regspace<arma::uvec>(0, 16, 175999);
  const arma::uvec every125 = arma::regspace<arma::uvec>(0, 125, 175999);
  expectFloatClose(fast.t(), arma::Row<double>(ref.row(0)).cols(every16).eval(), "100 Hz signal");
  expectFloatClose(slow.t(), arma::Row<double>(ref.row(1)).cols(every125).eval(), "12.8 Hz signal");
  arma::Mat<double> block;
  ASSERT_TRUE(ReadBdfBlock(h, block, 0.0, kInf));
  ASSERT_EQ(block.n_cols, 11000u);
  // Row 1 has the slow signal on the 100 Hz grid, so it is compared at every 16th column. Position
  // 7 is at 0.07 s, where 0.07 x 12.8 = 0.896 still holds sample 0; position 8 gives 1.024 and
  // moves on to sample 1.
  expectFloatClose(block.row(1), arma::Row<double>(ref.row(1)).cols(every16).eval(),
                   "held 12.8 Hz signal");
}

// 24-bit and 16-bit two's complement, and physical = pmin + (d - dmin) * gain for ranges that
// are not symmetric.
TEST(BiosemiData, DecodesAndScalesSamples) {
  // The limits are texts because they go into the header's character fields as written; the
  // digital values go into the data records.
  struct Case {
    bool bdf;
    std::string pmin, pmax, dmin, dmax;
    std::vector<int32_t> digital;
    std::vector<double> expected;
  };
  // In the third case the gain is 6500 / 13000 = 0.5, so digital 0 gives -3200 + 1000 x 0.5 =
  // -2700. In the last case -32768 lies below the digital minimum of -100 and still scales
  // linearly to -32668 / 1100: reading does not clip, unlike writing.
  const std::vector<Case> cases = {
      {true,
       "-8388608",
       "8388607",
       "-8388608",
       "8388607",
       {8388607, -8388608, -1, 0},
       {8388607.0, -8388608.0, -1.0, 0.0}},
      {true, "0", "100", "0", "1000", {0, 500, 1000, 250}, {0.0, 50.0, 100.0, 25.0}},
      {true,
       "-3200",
       "3300",
       "-1000",
       "12000",
       {-1000, 12000, 0, 2000},
       {-3200, 3300, -2700, -1700}},
      {false,
       "-10",
       "10",
       "-2048",
       "2048",
       {-2048, 192, 2048, -1},
       {-10.0, 0.9375, 10.0, -0.0048828125}},
      {false,
       "0",
       "1",
       "-100",
       "1000",
       {-100, 1000, 0, -32768},
       {0.0, 1.0, 100.0 / 1100, -32668.0 / 1100}}};
  int n = 0;
  for (const Case& c : cases) {
    edfFixture::File f;
    f.bdf = c.bdf;
    // Two samples per record spread the four values over two records, so each case also crosses a
    // record boundary.
    f.signals = {{"S", 2, c.pmin, c.pmax, c.dmin, c.dmax, c.digital}};
    auto h = fixtureHeader("scale" + std::to_string(n++) + (c.bdf ? ".bdf" : ".edf"), f);
    vornaString message;
    vornaTest::expectColumn(ReadBdfSegment(&message, h, vornaString("S"), 0, kInf), c.expected,
                            1e-12, c.pmin + ".." + c.pmax);
  }
}

// Physical and digital ranges are equal, so the gain is 1 and samples read back as the stored
// integers: sample i is -500 + 3i in Fz and 7 - 2i in Cz. A misplaced offset or swapped signal
// therefore shows in the values.
edfFixture::File rampFile(int perRecord, int records) {
  edfFixture::File f;
  f.signals = {{"Fz", perRecord, "-8388608", "8388607", "-8388608", "8388607",
                edfFixture::ramp(perRecord * records, -500, 3)},
               {"Cz", perRecord, "-8388608", "8388607", "-8388608", "8388607",
                edfFixture::ramp(perRecord * records, 7, -2)}};
  return f;
}

TEST(BiosemiData, WindowsAcrossRecords) {
  auto h = fixtureHeader("windows.bdf", rampFile(256, 4));
  struct Case {
    double start, end;
    std::size_t count;
  };
  // The recording has 1024 samples. The window 250 to 760 touches three records, an empty window
  // is a success with no samples, a NaN end reads to the end like infinity, and the fractional end
  // 9.5 counts as 9, leaving samples 3 to 8.
  for (const Case& c : {Case{0, kInf, 1024}, Case{5, 5, 0}, Case{250, 760, 510},
                        Case{256, 512, 256}, Case{1023, std::nan(""), 1}, Case{3, 9.5, 6}}) {
    // The old text must be gone after a successful read; ReadBdfBlockData, by contrast, keeps what
    // its message already holds.
    vornaString message("stale");
    const arma::Col<double> cz = ReadBdfSegment(&message, h, vornaString("CZ"), c.start, c.end);
    EXPECT_TRUE(message.narrow.empty()) << message.narrow;
    ASSERT_EQ(cz.n_elem, c.count) << c.start;
    for (arma::uword i = 0; i < cz.n_elem; ++i)
      EXPECT_EQ(cz[i], 7.0 - 2.0 * (static_cast<double>(i) + std::floor(c.start))) << c.start;
    arma::Mat<double> block;
    vornaString blockMessage;
    // The block reader takes integer positions, and an infinite or NaN end cannot be converted to
    // int, so the end is formed from the expected count.
    ASSERT_TRUE(ReadBdfBlockData(&blockMessage, block, h, static_cast<int>(c.start),
                                 static_cast<int>(c.start) + static_cast<int>(c.count)));
    ASSERT_EQ(block.n_cols, c.count);
    EXPECT_TRUE(arma::approx_equal(block.row(1), cz.t(), "absdiff", 0.0));
  }
}

// The block reader decodes tiles of columns and streams them out: for every signal count (tiles
// of 64 columns up to 64 signals, narrower beyond) and odd windows across records, each row
// equals the single-signal reader's decoding of that signal, a half-rate signal included.
TEST(BiosemiData, BlockRowsEqualTheSingleSignalReads) {
  struct Layout {
    int count, perRecord, records;
  };
  // The last layout gives a result of more than 8 MiB, which is written past the caches.
  for (const Layout l :
       {Layout{1, 301, 3}, Layout{7, 301, 3}, Layout{8, 301, 3}, Layout{63, 301, 3},
        Layout{64, 301, 3}, Layout{65, 301, 3}, Layout{130, 301, 3}, Layout{65, 2049, 9}}) {
    // Only the last layout passes 8 MiB: 65 rows x 18441 columns x 8 bytes = 9589320 bytes. With
    // 130 signals and 903 columns the result stays below 1 MB.
    const int count = l.count, kPerRecord = l.perRecord, kRecords = l.records;
    edfFixture::File f;
    // Each signal gets its own range, start and step, so a row decoded with a neighbour's scaling
    // or data would differ.
    for (int c = 0; c < count; ++c)
      f.signals.push_back({"S" + std::to_string(c), kPerRecord, std::to_string(-100 - c),
                           std::to_string(100 + 3 * c), "-8388608", "8388607",
                           edfFixture::ramp(kPerRecord * kRecords, -4000 * c, 37 + c)});
    // A lone signal stays at full rate, since the first signal sets the positions of the block.
    // Otherwise the last one gets half the samples rounded up, 151 for 301, so the ratio is not a
    // whole number.
    if (count > 1) {
      f.signals.back().samplesPerRecord = (kPerRecord + 1) / 2;
      f.signals.back().digital = edfFixture::ramp((kPerRecord + 1) / 2 * kRecords, 11, -5);
    }
    auto h = fixtureHeader(
        "tiles" + std::to_string(count) + "x" + std::to_string(kPerRecord) + ".bdf", f);
    struct Window {
      int start, end;
    };
    // With 301 samples per record, 299 to 604 takes the last two positions of one record, a whole
    // record and two positions of a third. The window 63 to 128 starts one column before a
    // multiple of 64, and 1 to 2 is a single column.
    for (const Window w :
         {Window{0, kPerRecord * kRecords}, Window{1, 2}, Window{63, 128}, Window{299, 604},
          Window{65, 66 + 2 * kPerRecord}, Window{1, kPerRecord * kRecords}}) {
      arma::Mat<double> block;
      vornaString message;
      ASSERT_TRUE(ReadBdfBlockData(&message, block, h, w.start, w.end)) << message.narrow;
      ASSERT_EQ(block.n_rows, static_cast<arma::uword>(count));
      ASSERT_EQ(block.n_cols, static_cast<arma::uword>(w.end - w.start));
      for (int c = 0; c < count; ++c) {
        const bool half = count > 1 && c == count - 1;
        // A window given to ReadBdfSegment counts the signal's own samples, while w counts
        // positions of the first signal. The slow signal is therefore read whole and indexed by
        // the mapping below.
        if (half) {
          // Each position takes the sample of its own time within the record.
          const arma::Col<double> all =
              ReadBdfSegment(&message, h, vornaString("S" + std::to_string(c)), 0, kInf);
          for (int j = w.start; j < w.end; ++j) {
            const int k = j / kPerRecord;
            // Records before this one contribute their full slow samples, then the place within
            // the record is scaled down and truncated. With 301 and 151, position 303 is place 2
            // of record 1: 151 + 2 x 151 / 301 = 151 + 1 = 152.
            const int q =
                k * ((kPerRecord + 1) / 2) + (j % kPerRecord) * ((kPerRecord + 1) / 2) / kPerRecord;
            ASSERT_LT(static_cast<arma::uword>(q), all.n_elem);
            EXPECT_EQ(block(static_cast<arma::uword>(c), static_cast<arma::uword>(j - w.start)),
                      all(static_cast<arma::uword>(q)))
                << count << " signals, position " << j;
          }
          continue;
        }
        const arma::Col<double> row =
            ReadBdfSegment(&message, h, vornaString("S" + std::to_string(c)), w.start, w.end);
        EXPECT_TRUE(
            arma::approx_equal(block.row(static_cast<arma::uword>(c)), row.t(), "absdiff", 0.0))
            << count << " signals, signal " << c << ", window " << w.start << "-" << w.end;
      }
    }
  }
}

// The block reader decodes four signals four positions at a time where it can: at both sample
// widths, with the digital extremes and the values around zero, scalings whose products round,
// runs of four signals broken by a slower one and remainders of signals and positions, every
// row equals the single-signal reader's decoding bit for bit.
TEST(BiosemiData, WideBlockDecodingEqualsTheSingleSignalReads) {
  for (const bool bdf : {true, false}) {
    // The lowest value at either width is -top - 1, as two's complement has one more negative
    // value than positive ones.
    const int32_t top = bdf ? 8388607 : 32767;
    const std::vector<int32_t> special = {-top - 1, -top, -2, -1, 0, 1, 2, top - 1, top, 0x5A5A};
    constexpr int kPerRecord = 37, kRecords = 5, kCount = 11;
    edfFixture::File f;
    f.bdf = bdf;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same data on every
    // run and platform.
    uint32_t state = 12345;
    for (int c = 0; c < kCount; ++c) {
      const int per = c == 6 ? 19 : kPerRecord; // signal 6 breaks the run of 4 .. 7
      std::vector<int32_t> digital(static_cast<std::size_t>(per * kRecords));
      for (std::size_t i = 0; i < digital.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // About a third of the samples come from the special list, shifted by signal so that
        // neighbours differ. The others lie between 0 and top: the shift leaves at most 24 bits,
        // so the cast cannot turn negative. Negative samples therefore come from the list alone.
        digital[i] = (i + static_cast<std::size_t>(c)) % 3 == 0
                         ? special[(i + 3 * static_cast<std::size_t>(c)) % special.size()]
                         : static_cast<int32_t>(state >> 8) % (top + 1);
      }
      f.signals.push_back({"S" + std::to_string(c), per, std::to_string(-187.3 - c),
                           std::to_string(262143.7 + 11 * c), std::to_string(-top - 1),
                           std::to_string(top), digital});
    }
    auto h = fixtureHeader(std::string("wide") + (bdf ? ".bdf" : ".edf"), f);
    struct Window {
      int start, end;
    };
    // The lengths are 185, 147 and 9, none a multiple of four, so positions remain after the
    // groups of four. The last window splits at the record boundary 37 into 2 and 7 positions.
    for (const Window w : {Window{0, kPerRecord * kRecords}, Window{3, 3 + 4 * kPerRecord - 1},
                           Window{kPerRecord - 2, kPerRecord + 7}}) {
      arma::Mat<double> block;
      vornaString message;
      ASSERT_TRUE(ReadBdfBlockData(&message, block, h, w.start, w.end)) << message.narrow;
      for (int c = 0; c < kCount; ++c) {
        // Signal 6 has 19 samples per record, so its own sample numbers do not match block
        // positions and the two results cannot be compared element by element.
        if (c == 6)
          continue;
        const arma::Col<double> row =
            ReadBdfSegment(&message, h, vornaString("S" + std::to_string(c)), w.start, w.end);
        ASSERT_EQ(row.n_elem, block.n_cols);
        // Comparing bytes also tells 0.0 from -0.0, which == would not. The row is evaluated into
        // its own vector first because Armadillo stores matrices by column, so a row is not
        // contiguous in the block.
        EXPECT_EQ(std::memcmp(row.memptr(), block.row(static_cast<arma::uword>(c)).eval().memptr(),
                              row.n_elem * sizeof(double)),
                  0)
            << (bdf ? "BDF" : "EDF") << ", signal " << c << ", window " << w.start << "-" << w.end;
      }
    }
  }
}

// Every failure sets the flag and leaves a message; no unset values come back as success.
TEST(BiosemiData, FailuresAreReported) {
  const auto path = vornaTest::scratchFile("biosemidata", "fail.bdf");
  vornaTest::writeBytes(path, edfFixture::image(rampFile(256, 4)));
  auto h = readHeader(path);
  struct Case {
    std::string channel;
    double start, end;
    std::string expected;
  };
  // The recording has samples 0 to 1023, so an end of 1024 would be the last valid one and 1025 is
  // the first that fails.
  const std::vector<Case> cases = {
      {"Pz", 0, 10, "requested channel >> Pz << not found in data file!"},
      {"Fz", 0, 1025, "requested sample does not exist in data file!"},
      {"Fz", 10, 5, "requested beginning sample is later than end sample!"},
      {"Fz", -4, 5, "lies before the start of the recording"}};
  for (const Case& c : cases) {
    // Starting at false shows that the reader itself sets the flag.
    bool error = false;
    vornaString message;
    const auto v =
        ReadBiosemiData(&error, &message, h, vornaString(c.channel), c.start, c.end, false);
    EXPECT_TRUE(error) << c.channel;
    EXPECT_TRUE(v.is_empty());
    EXPECT_NE(message.narrow.find(c.expected), std::string::npos) << message.narrow;
  }
  // A file cut short after its header was read, a missing file and an unknown kind.
  const std::string bytes = vornaTest::readBytes(path);
  // The header in h still describes the full file. Each signal takes 768 bytes of a record and Cz
  // comes second, so the cut leaves 668 bytes of its last block: 222 whole samples, up to sample
  // 989.
  vornaTest::writeBytes(path, bytes.substr(0, bytes.size() - 100));
  bool error = false;
  vornaString message;
  EXPECT_TRUE(ReadBiosemiData(&error, &message, h, vornaString("Cz"), 0, kInf, false).is_empty());
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("the file ends before"), std::string::npos);
  // The window ends at 900, before the cut, so the same shortened file reads fine. Only a window
  // that needs missing bytes fails, and the flag goes back to false.
  EXPECT_FALSE(ReadBiosemiData(&error, &message, h, vornaString("Cz"), 0, 900, false).is_empty());
  EXPECT_FALSE(error);
  // A failed block read must leave the caller's matrix as it was, so its 2 x 2 size is checked
  // afterwards.
  arma::Mat<double> kept(2, 2, arma::fill::ones);
  EXPECT_FALSE(ReadBdfBlock(h, kept, 0, kInf));
  EXPECT_EQ(kept.n_cols, 2u);
  auto other = h;
  other.filePath = vornaString("/nonexistent/x.bdf");
  ReadBiosemiData(&error, &message, other, vornaString("Cz"), 0, 1, false);
  EXPECT_TRUE(error);
  other = h;
  // The path is valid here, so the refusal comes from the kind stored in the header.
  other.fileKind = vornaString("gdf");
  ReadBiosemiData(&error, &message, other, vornaString("Cz"), 0, 1, false);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadBdfSegment: unknown file format!");
}

// Per-signal samples per record with a fractional record duration (0.5 s).
TEST(BiosemiData, MixedRatesAndFractionalDuration) {
  // A record of 0.5 s gives rates of 8, 4 and 2 Hz, and three records make 1.5 s. The sample
  // counts per record must not be taken for rates.
  edfFixture::File f;
  f.duration = "0.5";
  f.signals = {
      {"A", 4, "-8388608", "8388607", "-8388608", "8388607", edfFixture::ramp(12, 0, 1)},
      {"B", 2, "-8388608", "8388607", "-8388608", "8388607", edfFixture::ramp(6, 100, 10)},
      {"Status", 1, "-8388608", "8388607", "-8388608", "8388607", {0x0105, 0xFF02, 0x0003}}};
  auto h = fixtureHeader("mixed.bdf", f);
  EXPECT_DOUBLE_EQ(h.samplingRates[1], 4.0);
  vornaString message;
  vornaTest::expectColumn(ReadBdfSegment(&message, h, vornaString("B"), 1, 5), {110, 120, 130, 140},
                          0, "B");
  // The marker reader keeps the low byte of each status sample: 0x0105 gives 5 and 0xFF02 gives 2.
  vornaTest::expectColumn(ReadBdfMarkerSegment(&message, h, 0, kInf), {5, 2, 3}, 0, "status bytes");
  arma::Mat<double> block;
  ASSERT_TRUE(ReadBdfBlock(h, block, 0.5, 1.5)); // positions 4 .. 11
  vornaTest::expectColumn(block.row(0), {4, 5, 6, 7, 8, 9, 10, 11}, 0, "A");
  // The block starts at record 1, whose first B sample is number 2, 100 + 2 x 10 = 120. Each B
  // sample covers two positions of A, each Status sample four.
  vornaTest::expectColumn(block.row(1), {120, 120, 130, 130, 140, 140, 150, 150}, 0, "B held");
  vornaTest::expectColumn(block.row(2), {0xFF02, 0xFF02, 0xFF02, 0xFF02, 3, 3, 3, 3}, 0,
                          "Status held");
  // "Status" spelled otherwise reaches the physical reader.
  bool error = true;
  // The whole value 0x0105 comes back instead of the marker byte 5, which shows that this spelling
  // did not take the marker path.
  vornaTest::expectColumn(ReadBiosemiData(&error, &message, h, vornaString("status"), 0, 1, false),
                          {0x0105}, 0, "status as physical");
  EXPECT_FALSE(error);
}

// The writers round to the nearest digital step, clip to the digital range, use the record
// layout of all signals whatever the EEG selection, and write 2-byte samples for EDF.
TEST(BiosemiData, WritersRoundClipAndShareTheLayout) {
  for (bool bdf : {true, false}) {
    edfFixture::File f;
    f.bdf = bdf;
    f.signals = {{"A", 3, "-100", "100", "-1000", "1000", edfFixture::ramp(6, 0, 0)},
                 {"B", 2, "0", "10", "0", "100", edfFixture::ramp(4, 0, 0)},
                 {"C", 3, "-1", "1", "-1000", "1000", edfFixture::ramp(6, 0, 0)}};
    auto h = fixtureHeader(bdf ? "template.bdf" : "template.edf", f);
    const auto target = vornaTest::scratchFile("biosemidata", bdf ? "written.bdf" : "written.edf");
    // With no file at the target, the first write has to create it from the header, header bytes
    // and zeroed records included.
    std::filesystem::remove(target);
    h.filePath = vornaString(target.string());
    // Only A is selected as EEG, which sets channelCount to 1. The writers must still place B and
    // C by the layout of all three signals.
    h.setEegChannelLabels(vornaIo::vornaStringList{vornaString("A")});
    ASSERT_EQ(h.channelCount, 1);
    vornaString message;
    // The gain of B is 10 / 100 = 0.1: 0.05 is half a step and rounds up to digital 1, read back
    // as 0.1, while 99 and -3 clip to the limits 10 and 0.
    arma::Col<double> b{0.05, 2.0, 99.0, -3.0};
    WriteBdfSegment(&message, h, b, vornaString("B"), 0, kInf);
    EXPECT_TRUE(message.narrow.empty()) << message.narrow;
    // The gain of C is 0.001, so 0.5004 becomes digital 500 and reads back as 0.5, and 7 clips to
    // 1. The window 2 to 5 writes the last sample of record 0 and two of record 1.
    arma::Col<double> c{0.5004, -0.25, 7.0};
    WriteBdfSegment(&message, h, c, vornaString("C"), 2, 5);
    EXPECT_TRUE(message.narrow.empty()) << message.narrow;
    // The header takes 256 bytes plus 256 per signal, 1024 in all. Two records of 3 + 2 + 3
    // samples add 48 bytes for BDF or 32 for EDF.
    EXPECT_EQ(std::filesystem::file_size(target), 256u * 4 + (bdf ? 3u : 2u) * 2 * 8);
    auto back = readHeader(target);
    vornaTest::expectColumn(ReadBdfSegment(&message, back, vornaString("B"), 0, kInf),
                            {0.1, 2.0, 10.0, 0.0}, 1e-12, "B clipped");
    // Samples outside the window keep the zeros of the new file; digital 0 is physical 0 for C, as
    // its ranges are symmetric.
    vornaTest::expectColumn(ReadBdfSegment(&message, back, vornaString("C"), 0, kInf),
                            {0.0, 0.0, 0.5, -0.25, 1.0, 0.0}, 1e-12, "C window");
    // The writer looks labels up with their case, so "b" does not find "B", although the readers
    // accept "CZ" for "Cz".
    WriteBdfSegment(&message, h, b, vornaString("b"), 0, kInf);
    EXPECT_NE(message.narrow.find("requested channel >> b << not found"), std::string::npos);
  }
}

// 24-bit samples as bytes: -1 is FF FF FF; values past the digital range are clipped, never
// wrapped (8388608 would otherwise turn into -8388608).
TEST(BiosemiData, WriterEncodesAndClips24BitSamples) {
  edfFixture::File f;
  f.signals = {{"S", 4, "-8388608", "8388607", "-8388608", "8388607", {0, 0, 0, 0}}};
  const auto path = vornaTest::scratchFile("biosemidata", "bytes.bdf");
  vornaTest::writeBytes(path, edfFixture::image(f));
  auto h = readHeader(path);
  arma::Col<double> v{-1.0, 8388608.0, -9e6, 1.4};
  vornaString message;
  WriteBdfSegment(&message, h, v, vornaString("S"), 0, kInf);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  // The data start after 256 header bytes for the file and 256 for the one signal. Samples are
  // stored low byte first, so 8388607 is FF FF 7F and -8388608 is 00 00 80. The explicit length 12
  // is needed because the text contains NUL bytes.
  EXPECT_EQ(vornaTest::readBytes(path).substr(512), std::string("\xFF\xFF\xFF\xFF\xFF\x7F"
                                                                "\x00\x00\x80\x01\x00\x00",
                                                                12));
  // Reading into a header that is already filled must replace its contents; signals appended to
  // the old ones would give a count of 2.
  h.read(vornaString(path.string()));
  EXPECT_EQ(h.signalCount, 1);
  vornaTest::expectColumn(ReadBdfSegment(&message, h, vornaString("S"), 0, kInf),
                          {-1, 8388607, -8388608, 1}, 0, "read back");
  // The block reader's message collects failures instead of being cleared.
  arma::Mat<double> data;
  vornaString collected("earlier. ");
  EXPECT_FALSE(ReadBdfBlockData(&collected, data, h, 0, 5));
  EXPECT_EQ(collected.narrow, "earlier. error in ReadBdfBlockData: requested sample does not exist "
                              "in data file!");
}

TEST(BiosemiData, BlockWriterStaysInOneRecord) {
  const auto path = vornaTest::scratchFile("biosemidata", "block.bdf");
  vornaTest::writeBytes(path, edfFixture::image(rampFile(8, 3)));
  auto h = readHeader(path);
  arma::Mat<double> data{{1, 2, 3, 4, 5, 6, 7, 8}, {-1, -2, -3, -4, -5, -6, -7, -8}};
  vornaString message;
  // Positions 8 to 16 are exactly record 1 of three. The gain is 1 and the values are whole
  // numbers, so they come back without rounding.
  WriteBdfBlockData(&message, h, data, 8, 16);
  EXPECT_TRUE(message.narrow.empty()) << message.narrow;
  arma::Mat<double> back;
  ASSERT_TRUE(ReadBdfBlockData(&message, back, h, 8, 16));
  EXPECT_TRUE(arma::approx_equal(back, data, "absdiff", 0.0));
  // Sample 7 is the last of record 0, directly before the written window, and must still hold its
  // ramp value -479.
  vornaTest::expectColumn(ReadBdfSegment(&message, h, vornaString("Fz"), 7, 8), {-500 + 21}, 0,
                          "neighbour kept");
  // Nine columns from position 0 reach into the second record of eight samples, which this writer
  // refuses with a fatal error rather than through the message.
  arma::Mat<double> wide(2, 9, arma::fill::zeros);
  EXPECT_EQ(vornaTest::fatalText([&] { WriteBdfBlockData(&message, h, wide, 0, 9); }),
            "WriteBdfBlockData not yet implemented für multiple data records!");
  arma::Mat<double> wrongRows(3, 8, arma::fill::zeros);
  message = vornaString();
  WriteBdfBlockData(&message, h, wrongRows, 0, 8);
  EXPECT_NE(message.narrow.find("number of channels"), std::string::npos);
}

TEST(BiosemiData, TrialsOfTransposedFiles) {
  auto h = fixtureHeader("trial.bdt", rampFile(64, 1));
  EXPECT_TRUE(h.isTrialFile);
  bool error = true;
  vornaString message;
  // Sample 20 is the trigger, with 5 samples before it and 3 from it on: the trial covers samples
  // 15 to 22, so Fz starts at -500 + 3 x 15 = -455 and ends at -434.
  arma::Mat<double> trial = ReadBdtTrial(&error, &message, h, 20, 5, 3);
  EXPECT_FALSE(error);
  ASSERT_EQ(trial.n_rows, 2u);
  vornaTest::expectColumn(trial.row(0), {-455, -452, -449, -446, -443, -440, -437, -434}, 0, "Fz");
  // Trials hold only the selected EEG channels, so one row is left and it is Cz; the selection
  // ignores case.
  h.setEegChannelLabels(vornaIo::vornaStringList{vornaString("cz")});
  trial = ReadBdtTrial(&error, &message, h, 20, 5, 3);
  ASSERT_EQ(trial.n_rows, 1u);
  EXPECT_EQ(trial(0, 0), 7.0 - 2.0 * 15);
  // 62 + 3 = 65 passes the 64 samples of the file and ends in a fatal error. A trial that would
  // begin before sample 0, 2 - 5 = -3 below, is reported through the flag instead.
  EXPECT_EQ(vornaTest::fatalText([&] { ReadBdtTrial(&error, &message, h, 62, 5, 3); }),
            "Requested sample is beyond end of file!");
  ReadBdtTrial(&error, &message, h, 2, 5, 3);
  EXPECT_TRUE(error);
}

// A recording beyond 4 GiB is read correctly at its end: the offsets are 64-bit. The file is
// sparse, so only its header and last record take disk space.
TEST(BiosemiData, ReadsAtTheEndOfALargeFile) {
  const int perRecord = 2048;
  const int records = 400000; // 2 signals x 2048 x 3 bytes x 400000 = 4.9 GB
  edfFixture::File f = rampFile(perRecord, 1);
  // The image holds one record while its header claims 400000; the missing ones are supplied by
  // the gap left when seeking.
  f.records = std::to_string(records);
  std::string header = edfFixture::image(f);
  const std::string lastRecord = header.substr(768);
  header.resize(768);
  const auto path = vornaTest::scratchFile("biosemidata", "large.bdf");
  {
    // The stream lives in its own block so that it is flushed and closed before the size is
    // checked and the header read.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    // The product is formed in 64 bits from its first factor on: 768 + 399999 x 12288 = 4915188480
    // does not fit in 32 bits.
    const int64_t lastOffset = 768 + int64_t(records - 1) * 2 * perRecord * 3;
    out.seekp(lastOffset);
    out << lastRecord;
    ASSERT_TRUE(out.good());
  }
  ASSERT_GT(std::filesystem::file_size(path), 4ull << 30);
  auto h = readHeader(path);
  ASSERT_EQ(h.sampleCount, perRecord * records);
  vornaString message;
  const double last = h.sampleCount;
  // The last record repeats a one-record ramp, so the final samples are numbered 2045 to 2047
  // within it, not by their place in the recording. Data read from the gap would be zeros.
  vornaTest::expectColumn(ReadBdfSegment(&message, h, vornaString("Cz"), last - 3, last),
                          {7 - 2 * 2045, 7 - 2 * 2046, 7 - 2 * 2047}, 0, "end of Cz");
  arma::Mat<double> block;
  ASSERT_TRUE(ReadBdfBlockData(&message, block, h, h.sampleCount - 2, h.sampleCount));
  vornaTest::expectColumn(block.row(0), {-500 + 3 * 2046, -500 + 3 * 2047}, 0, "end of Fz");
  std::filesystem::remove(path);
}

} // namespace

namespace {

// Signals are read by their place in the signal list, whatever their labels: of three signals
// where the first and the last share a label and an annotation signal stands between them, each
// entry gives its own signal's samples (the annotation signal is no entry), and an entry past
// the list is refused with a reason.
TEST(BiosemiData, SignalsAreReadByTheirPlaceInTheList) {
  edfFixture::File f;
  f.signals.push_back(
      {"EEG F1-Ref", 2, "-100", "100", "-8388608", "8388607", edfFixture::ramp(4, 100, 1)});
  f.signals.push_back(
      {"EEG F2-Ref", 2, "-100", "100", "-8388608", "8388607", edfFixture::ramp(4, 200, 1)});
  f.signals.push_back({"BDF Annotations", 2, "-1", "1", "-8388608", "8388607", {0, 0, 0, 0}});
  f.signals.push_back(
      {"EEG F1-Ref", 2, "-100", "100", "-8388608", "8388607", edfFixture::ramp(4, 300, 1)});
  vornaBiosemiHeader h = fixtureHeader("duplicates.bdf", f);
  // The digital range spans 8388607 + 8388608 = 16777215 steps for 200 physical units, about
  // 0.000012 per step. The tolerance of 1e-9 below therefore catches an error of a single step.
  const double gain = 200.0 / 16777215.0;
  for (const int entry : {0, 1, 2}) {
    SCOPED_TRACE(entry);
    bool error = true;
    vornaString message;
    const arma::Col<double> samples = ReadBiosemiSignal(&error, &message, h, entry, 0.0, kInf);
    ASSERT_FALSE(error) << message.narrow;
    ASSERT_EQ(samples.n_elem, 4u);
    // The ramps start at 100, 200 and 300, so the first value tells which signal was read. Entry 2
    // must give 300, from the second signal labelled "EEG F1-Ref"; a lookup by label could return
    // the first one.
    const double first = 100.0 * (entry + 1);
    for (arma::uword s = 0; s < samples.n_elem; ++s)
      EXPECT_NEAR(samples(s), -100.0 + (first + double(s) + 8388608.0) * gain, 1e-9) << s;
  }
  // List entries and file signals both count from 0. The annotation signal is file signal 2, so
  // entry 2 maps to file signal 3, and entry 3 has no signal and gives -1.
  EXPECT_EQ(BiosemiListedSignal(h, 2), 3);
  EXPECT_EQ(BiosemiListedSignal(h, 3), -1);
  bool error = false;
  vornaString message;
  EXPECT_TRUE(ReadBiosemiSignal(&error, &message, h, 3, 0.0, kInf).is_empty());
  EXPECT_TRUE(error);
  EXPECT_FALSE(message.narrow.empty());
}

} // namespace
