// Every reader of recordings whose channels may run at different rates gives the recording the
// length of its longest channel, whichever channel comes first: AcqKnowledge (channel dividers),
// Vitaport (rate divisors) and EDF/BDF (samples per record). The other formats' channels share
// one rate (raw and session EGI, g.tec, the DRIMS matrices) or carry no sample counts (Vivologic,
// whose header states the length).

#include "builtacq.h"
#include "edffixture.h"
#include "formatfixtures.h"
#include "vornatest.h"

#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/headersignallists.h"
#include "formats/vitaportheader.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;

// The length of channel i: its samples at its rate (s).
double channelSeconds(const vornaSignalList& list, std::size_t i) {
  return list.SampleCounts[i] / list.SamplingRates[i];
}

// An EDF (or BDF) file of two signals, `fast` and `slow` samples per record of 0.5 s, the slower
// one first, over 6 records.
std::string twoRateEdf(bool bdf) {
  edfFixture::File f;
  f.bdf = bdf;
  f.duration = "0.5";
  const std::string digitalMin = bdf ? "-8388608" : "-32768";
  const std::string digitalMax = bdf ? "8388607" : "32767";
  f.signals.push_back({"Resp", 2, "-100", "100", digitalMin, digitalMax});
  f.signals.back().digital.assign(2 * 6, 0);
  f.signals.push_back({"ECG", 8, "-100", "100", digitalMin, digitalMax});
  f.signals.back().digital.assign(8 * 6, 0);
  return edfFixture::image(f);
}

vornaSignalList biopacList(const std::filesystem::path& p) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaBiopacHeader h = ReadBiopacHeader(&error, &message, vornaIo::vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return GetHeaderSignalList(h);
}

vornaSignalList vitaportList(const std::filesystem::path& p) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaVitaportHeader h =
      ReadVitaportHeader(&error, &message, vornaIo::vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  const vornaSignalList list = GetHeaderSignalList(h);
  // The header's own length is the list's.
  EXPECT_DOUBLE_EQ(h.RecordingLength, list.RecordingLength);
  return list;
}

vornaSignalList biosemiList(const std::filesystem::path& p) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaBiosemiHeader h =
      ReadBiosemiHeader(&error, &message, vornaIo::vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  return GetHeaderSignalList(h);
}

TEST(RecordingLength, EveryReaderTakesTheLongestChannel) {
  struct Case {
    std::string what;
    std::filesystem::path file;
    vornaSignalList (*list)(const std::filesystem::path&);
    bool firstEndsEarlier; // the fixture's first channel ends before the longest one
  };
  // A slow first channel that ends before the faster ones (ticks of the base rate: RSP's 3
  // samples every 8 end at 24, EDA's 29 every tick at 29).
  const vornaTest::BuiltRecording slowFirst =
      vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                       {{"RSP", 8, true, 3, 0.5, 1.0},
                                        {"ECG", 2, false, 14, -20.0, 3.0},
                                        {"EDA", 1, false, 29, 100.0, 1.0}},
                                       false);
  const auto built = vornaTest::scratchFile("recordinglength", "slowfirst.acq");
  vornaTest::writeBytes(built, slowFirst.bytes);
  const auto edf = vornaTest::scratchFile("recordinglength", "tworates.edf");
  vornaTest::writeBytes(edf, twoRateEdf(false));
  const auto bdf = vornaTest::scratchFile("recordinglength", "tworates.bdf");
  vornaTest::writeBytes(bdf, twoRateEdf(true));
  std::vector<Case> cases = {
      {"AcqKnowledge, slow first channel", built, biopacList, true},
      {"AcqKnowledge 3.8", formatFixtures::path("acq_v38_variable.acq"), biopacList, false},
      {"AcqKnowledge 4.x", formatFixtures::path("acq_v84_variable.acq"), biopacList, false},
      {"Vitaport 5", formatFixtures::path("vitaport_v5.vpd"), vitaportList, true},
      {"Vitaport 6", formatFixtures::path("vitaport_v6.vpd"), vitaportList, true},
      {"EDF of two rates", edf, biosemiList, false},
      {"BDF of two rates", bdf, biosemiList, false},
  };
  if (const auto data = vornaTest::testDataDir()) {
    cases.push_back(
        {"EDF of uneven rates", *data / "edf/test_uneven_samp.edf", biosemiList, false});
    cases.push_back({"AcqKnowledge 4.1", *data / "acq/physio-4.1.0.acq", biopacList, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vornaSignalList list = c.list(c.file);
    ASSERT_GE(list.SignalNames.size(), 2u);
    double longest = 0.0;
    for (std::size_t i = 0; i < list.SignalNames.size(); ++i)
      longest = std::max(longest, channelSeconds(list, i));
    EXPECT_NEAR(list.RecordingLength, longest, 1e-12 * longest);
    if (c.firstEndsEarlier) {
      EXPECT_LT(channelSeconds(list, 0), longest);
    }
    // Rates differ: the file is one of several rates.
    EXPECT_NE(*std::min_element(list.SamplingRates.begin(), list.SamplingRates.end()),
              *std::max_element(list.SamplingRates.begin(), list.SamplingRates.end()));
  }
}

} // namespace
