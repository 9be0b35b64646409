// EDF/BDF block reads decoded on several threads: the same bits as on one thread, for the
// real recordings and for synthetic files with odd signal counts, a slower signal, windows that
// start and end inside records and a file whose last record is cut short.

#include "edffixture.h"
#include "vornatest.h"

#include "core/workerpool.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/biosemirawfile.h"
#include "formats/biosemirecordlayout.h"

#include <cstring>
#include <filesystem>
#include <limits>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

vornaBiosemiHeader blockThreadsHeader(const std::filesystem::path& p) {
  bool error = true;
  vornaString message;
  vornaBiosemiHeader h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

// Bit for bit, NaN included (a signal without samples reads as NaN).
bool sameBlockBits(const arma::Mat<double>& a, const arma::Mat<double>& b) {
  return a.n_rows == b.n_rows && a.n_cols == b.n_cols &&
         std::memcmp(a.memptr(), b.memptr(), a.n_elem * sizeof(double)) == 0;
}

// Positions [start, end) of every signal on `threads` threads; false when the read fails.
bool readBlockOn(const vornaBiosemiHeader& h, int64_t start, int64_t end, int threads,
                 arma::Mat<double>* out) {
  BiosemiRawFile file;
  BiosemiRecordLayout layout;
  std::string why;
  if (!file.openRead(h.filePath) || !layout.build(h, BiosemiRecordLayout::sampleWidth(h), &why))
    return false;
  out->set_size(static_cast<arma::uword>(h.signalCount), static_cast<arma::uword>(end - start));
  out->fill(-7.0); // an element left unwritten shows
  return layout.readAllSignals(file, start, end, *out, threads);
}

void expectSameOnAllCounts(const vornaBiosemiHeader& h, int64_t start, int64_t end,
                           const std::string& what) {
  arma::Mat<double> one;
  ASSERT_TRUE(readBlockOn(h, start, end, 1, &one)) << what;
  for (const int threads : {2, 3, 4, 7, 16}) {
    arma::Mat<double> many;
    ASSERT_TRUE(readBlockOn(h, start, end, threads, &many))
        << what << ", " << threads << " threads";
    EXPECT_TRUE(sameBlockBits(one, many)) << what << ", " << threads << " threads";
  }
}

TEST(BiosemiBlockThreads, RealRecordingsReadTheSameOnAnyThreadCount) {
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* name : {"bdf/test.bdf", "edf/test.edf", "edf/test_uneven_samp.edf"}) {
    const auto h = blockThreadsHeader(dir / name);
    const int64_t n = h.samplesPerRecord[0] * h.recordCount;
    expectSameOnAllCounts(h, 0, n, name);
    expectSameOnAllCounts(h, n / 3 + 1, n - n / 5 - 1, std::string(name) + " inner window");
  }
}

// 1, 7, 13 and 67 signals (the last at half the rate of the others), records of an odd sample
// count, windows over whole records, inside one record and across many, and a result large
// enough (over 8 MiB) that the reader itself chooses several threads.
TEST(BiosemiBlockThreads, SyntheticLayoutsReadTheSameOnAnyThreadCount) {
  struct Layout {
    int count, perRecord, records;
  };
  for (const Layout l :
       {Layout{1, 17, 41}, Layout{7, 301, 23}, Layout{13, 5, 397}, Layout{67, 2049, 9}}) {
    edfFixture::File f;
    for (int c = 0; c < l.count; ++c)
      f.signals.push_back({"S" + std::to_string(c), l.perRecord, std::to_string(-100 - c),
                           std::to_string(100 + 3 * c), "-8388608", "8388607",
                           edfFixture::ramp(l.perRecord * l.records, -4000 * c, 37 + c)});
    if (l.count > 1) {
      f.signals.back().samplesPerRecord = (l.perRecord + 1) / 2;
      f.signals.back().digital = edfFixture::ramp((l.perRecord + 1) / 2 * l.records, 11, -5);
    }
    const std::string name = "threads" + std::to_string(l.count) + ".bdf";
    const auto path = vornaTest::scratchFile("biosemiblockthreads", name);
    vornaTest::writeBytes(path, edfFixture::image(f));
    auto h = blockThreadsHeader(path);
    const int64_t n = int64_t(l.perRecord) * l.records;
    const std::string what = std::to_string(l.count) + " signals";
    expectSameOnAllCounts(h, 0, n, what);
    expectSameOnAllCounts(h, 1, n - 1, what + ", within the first and last records");
    expectSameOnAllCounts(h, l.perRecord + 1, l.perRecord + 3, what + ", inside one record");

    // The public reader on the library's own thread count against one thread.
    arma::Mat<double> block, one;
    ASSERT_TRUE(ReadBdfBlock(h, block, 0.0, std::numeric_limits<double>::infinity())) << what;
    ASSERT_TRUE(readBlockOn(h, 0, n, 1, &one));
    EXPECT_TRUE(sameBlockBits(block, one)) << what;
  }
}

// A file cut inside its last record after its header was read: every thread count reads the whole
// records alike and fails alike on the window that needs the missing bytes; the public reader
// refuses it and leaves no data.
TEST(BiosemiBlockThreads, FileCutInsideItsLastRecord) {
  constexpr int kCount = 5, kPer = 11, kRecords = 29;
  edfFixture::File f;
  for (int c = 0; c < kCount; ++c)
    f.signals.push_back({"S" + std::to_string(c), kPer, "-100", "100", "-8388608", "8388607",
                         edfFixture::ramp(kPer * kRecords, 1000 * c - 3000, 7 - c)});
  std::string bytes = edfFixture::image(f);
  const auto path = vornaTest::scratchFile("biosemiblockthreads", "cut.bdf");
  vornaTest::writeBytes(path, bytes);
  auto h = blockThreadsHeader(path);
  ASSERT_EQ(h.recordCount, kRecords);
  // Cut after its header was read (a recording on a failing or filling disk): the last record
  // keeps four of its five signals.
  bytes.resize(bytes.size() - 3 * kPer);
  vornaTest::writeBytes(path, bytes);
  expectSameOnAllCounts(h, 0, kPer * (kRecords - 1), "whole records");
  expectSameOnAllCounts(h, 3, kPer * (kRecords - 1) - 2, "whole records, inner window");
  for (const int threads : {1, 4}) {
    arma::Mat<double> out;
    EXPECT_FALSE(readBlockOn(h, 0, kPer * kRecords, threads, &out)) << threads << " threads";
  }
  arma::Mat<double> block(2, 2, arma::fill::ones);
  vornaString message;
  EXPECT_FALSE(ReadBdfBlockData(&message, block, h, 0, kPer * kRecords));
  EXPECT_FALSE(message.narrow.empty());
}

} // namespace
