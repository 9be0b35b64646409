// EDF/BDF status signal: trigger bits over time windows and the timing file of its events.

#include "edffixture.h"
#include "vornatest.h"

#include "formats/biosemiheaderfile.h"
#include "formats/biosemimarker.h"
#include "formats/timingset.h"

#include <filesystem>
#include <limits>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

const double kInf = std::numeric_limits<double>::infinity();

vornaBiosemiHeader writeAndRead(const std::filesystem::path& p, const edfFixture::File& f) {
  std::filesystem::create_directories(p.parent_path());
  vornaTest::writeBytes(p, edfFixture::image(f));
  bool error = true;
  vornaString message;
  vornaBiosemiHeader h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

// Status samples at 8 Hz in one-second records: 0 0 5 5 5 0 0 0 | 7 7 7 3 0 0 0 0 | ...
edfFixture::File statusFile(bool bdf) {
  edfFixture::File f;
  f.bdf = bdf;
  std::vector<int32_t> status = {0, 0, 5, 5, 5,    0,        0, 0, 7, 7, 7, 3,
                                 0, 0, 0, 0, 0x81, 0x7FFF81, 0, 0, 0, 0, 0, 0};
  if (!bdf)
    status[17] = -127; // 0xFF81 as a 16-bit sample: low byte 0x81
  const std::string dmin = bdf ? "-8388608" : "-32768";
  const std::string dmax = bdf ? "8388607" : "32767";
  f.signals = {{"Fz", 8, "-1", "1", dmin, dmax, edfFixture::ramp(24, 0, 1)},
               {"Status", 8, "-1", "1", dmin, dmax, status}};
  return f;
}

std::vector<unsigned long long> column(const arma::Mat<unsigned long long>& m, arma::uword j) {
  return arma::conv_to<std::vector<unsigned long long>>::from(m.col(j));
}

TEST(BiosemiMarker, TriggerBitsOfTheLowStatusByte) {
  for (bool bdf : {true, false}) {
    auto h = writeAndRead(vornaTest::scratchFile("biosemimarker", bdf ? "bits.bdf" : "bits.edf"),
                          statusFile(bdf));
    const auto all = ReadBdfMarkerMat(h, vornaString(), 0.0, kInf);
    ASSERT_EQ(all.n_rows, 8u);
    ASSERT_EQ(all.n_cols, 24u);
    EXPECT_EQ(column(all, 2), (std::vector<unsigned long long>{1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(column(all, 16), (std::vector<unsigned long long>{1, 0, 0, 0, 0, 0, 0, 1}));
    // The second and third bytes of a sample never matter.
    EXPECT_EQ(column(all, 17), column(all, 16)) << (bdf ? "bdf" : "edf");
    // A window starting inside a record: 1.25 s to 1.5 s.
    const auto part = ReadBdfMarkerMat(h, vornaString(), 1.25, 1.5);
    ASSERT_EQ(part.n_cols, 2u);
    EXPECT_EQ(column(part, 0), (std::vector<unsigned long long>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(column(part, 1), (std::vector<unsigned long long>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ReadBdfMarkerMat(h, vornaString(), 0.0, 4.0).is_empty()); // beyond the end
  }
}

TEST(BiosemiMarker, WithoutStatusSignalTheBitsAreZero) {
  auto f = statusFile(true);
  f.signals[1].label = "Trigger";
  const auto p = vornaTest::scratchFile("biosemimarker", "nostatus.bdf");
  auto h = writeAndRead(p, f);
  const auto bits = ReadBdfMarkerMat(h, vornaString(), 0.0, 1.0);
  EXPECT_EQ(bits.n_rows, 8u);
  EXPECT_EQ(bits.n_cols, 8u);
  EXPECT_EQ(arma::accu(bits), 0u);
  const auto timing = vornaTest::scratchFile("biosemimarker", "nostatus.t");
  std::filesystem::remove(timing);
  EXPECT_EQ(ReadBdfMarker(h).narrow, "requested channel >> Status << not found in data file!");
  EXPECT_FALSE(std::filesystem::exists(timing));
}

// The events of the status signal become the timing file beside the recording; only the
// file name's extension (any letter case) is replaced.
TEST(BiosemiMarker, EventsGoToTheTimingFile) {
  struct Case {
    std::string recording, timing;
    bool bdf;
  };
  const auto root = vornaTest::scratchFile("biosemimarker", "x").parent_path();
  const std::vector<Case> cases = {{"rec.bdf", "rec.t", true},
                                   {"REC.BDF", "REC.t", true},
                                   {"rec.Bdf", "rec.t", true},
                                   {"data.bdf/rec.bdf", "data.bdf/rec.t", true},
                                   {"rec.edf", "rec.t", false}};
  for (const Case& c : cases) {
    const auto recording = root / c.recording;
    const auto timing = root / c.timing;
    std::filesystem::remove(timing);
    auto h = writeAndRead(recording, statusFile(c.bdf));
    EXPECT_EQ(ReadBdfMarker(h).narrow, "");
    vornaTimingSet set;
    ASSERT_TRUE(set.read(vornaString(timing.string()))) << c.recording;
    const auto& segs = set.conditions["default"];
    // BDF codes are the low status byte; EDF codes the whole 16-bit value, so there the
    // samples 0x81 and 0xFF81 differ: the 0x81 is a step on the way (a glitch), the one-sample
    // 0xFF81 a pulse of its own.
    ASSERT_EQ(segs.size(), 3u) << c.recording;
    EXPECT_EQ(segs[0].conditionCode, 5);
    EXPECT_DOUBLE_EQ(segs[0].start, 0.25);
    EXPECT_DOUBLE_EQ(segs[0].end, 0.625);
    EXPECT_EQ(segs[1].conditionCode, 7); // the one-sample 3 joins the 7 before it
    EXPECT_DOUBLE_EQ(segs[1].start, 1.0);
    EXPECT_DOUBLE_EQ(segs[1].end, 1.5);
    EXPECT_EQ(segs[2].conditionCode, c.bdf ? 0x81 : -127);
    EXPECT_DOUBLE_EQ(segs[2].start, c.bdf ? 2.0 : 2.125);
    EXPECT_DOUBLE_EQ(segs[2].end, 2.25);
  }
  auto h = writeAndRead(root / "rec.dat", statusFile(true));
  EXPECT_EQ(vornaTest::fatalText([&] { ReadBdfMarker(h); }), "Unknown file extension!");
}

// The events replace the file's list "default" and nothing else: the lists other writers keep
// in the recording's timing file stay byte for byte, however they are laid out. A timing file
// that cannot be written is the call's failure, no silent success.
TEST(BiosemiMarker, TheEventsReplaceTheDefaultListAndKeepEveryOtherOne) {
  const auto root = vornaTest::scratchFile("biosemimarker", "x").parent_path();
  const auto recording = root / "shared.bdf";
  const auto timing = root / "shared.t";
  const std::string head = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  const std::string others = "new:\n3  0.3 0.9 x\r\n\n cues :\n1\t0.1\t0.2\n";
  vornaTest::writeBytes(timing, head + "\n5\t0.25\t0.5\n0\t0.625\t1.375\n\n" + others);
  auto h = writeAndRead(recording, statusFile(true));
  ASSERT_EQ(ReadBdfMarker(h).narrow, "");
  EXPECT_EQ(vornaTest::readBytes(timing),
            head +
                "\n5\t0.25\t0.625\t0.375\t1\t1\n7\t1\t1.5\t0.5\t2\t1\n129\t2\t2.25\t0.25\t3\t1"
                "\n\n\n" +
                others);

  const auto blocked = root / "blocked.bdf";
  std::filesystem::remove_all(root / "blocked.t");
  std::filesystem::create_directories(root / "blocked.t");
  h = writeAndRead(blocked, statusFile(true));
  EXPECT_NE(ReadBdfMarker(h).narrow, "");
}

} // namespace
