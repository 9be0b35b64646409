// Vivologic header reader: time and length fields, the record chain, loops and stray offsets.

#include "formatfixtures.h"
#include "vornatest.h"

#include "formats/headersignallists.h"
#include "formats/vivologicheader.h"

#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

vornaString fixture(const std::string& name) {
  return vornaString(formatFixtures::path(name).string());
}

TEST(VivologicHeader, TimeLengthAndChain) {
  const vornaVivologicHeader h = ReadVivologicHeader(fixture("vivologic_chain.viv"));
  // Time word 0x4A60.
  EXPECT_EQ(h.timeText.narrow, "9:19:0");
  EXPECT_EQ(h.lengthMs, 3723456u);
  EXPECT_EQ(h.lengthMsCopy, 3723456u);
  EXPECT_EQ(h.lengthText.narrow, "1:2:3:456");
  // The head record is overwritten by the first "_VAL" record; the record of rate 0 keeps a
  // slot but is no channel; the chain ends with "ABCD".
  std::vector<std::string> tags;
  for (const vornaString& t : h.recordTags)
    tags.push_back(t.narrow);
  EXPECT_EQ(tags, (std::vector<std::string>{"_VAL", "_VAL", "_VAL", "ABCD"}));
  EXPECT_EQ(h.recordNames[1].narrow, "RESP  ");
  EXPECT_EQ(h.recordBlocks[0].narrow.size(), 150u);
  EXPECT_EQ(h.recordNext, (std::vector<int>{400, 600, 800, 0}));
  EXPECT_EQ(h.recordBlockWord, (std::vector<int>{1200, 1400, 1600, 1800}));
  EXPECT_EQ(h.recordLengthRest[3], 5 - 1800);
  EXPECT_EQ(h.recordRates, (std::vector<double>{500.0, 50.0, 0.0, 0.0}));
  ASSERT_EQ(h.channelNames.size(), 2u);
  EXPECT_EQ(h.channelNames[0].narrow, "EKG");
  EXPECT_EQ(h.channelRates, (std::vector<double>{500.0, 50.0}));
  EXPECT_EQ(h.channelRecords, (std::vector<int>{0, 1}));

  // The length is in milliseconds; no sample counts are known.
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 2u);
  EXPECT_EQ(list.SignalNames[1].narrow, "RESP");
  EXPECT_EQ(list.SamplingRates, h.channelRates);
  EXPECT_EQ(list.SampleCounts, (std::vector<double>{0.0, 0.0}));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 3723.456);
}

TEST(VivologicHeader, BadChainsAndFiles) {
  EXPECT_EQ(vornaTest::fatalText([] { ReadVivologicHeader(fixture("vivologic_loop.viv")); }),
            "the record chain of the Vivologic file runs in a loop!");
  EXPECT_EQ(vornaTest::fatalText([] { ReadVivologicHeader(fixture("vivologic_outside.viv")); }),
            "a record offset of the Vivologic file lies outside the file!");
  EXPECT_EQ(vornaTest::fatalText([] { ReadVivologicHeader(fixture("none.viv")); }),
            "Unable to open file for reading!");
  vornaVivologicHeader h;
  h.read(fixture("vivologic_chain.viv"));
  EXPECT_EQ(h.channelRates.size(), 2u);
}

} // namespace
