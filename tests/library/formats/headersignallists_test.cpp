// Signal lists of hand-built Biopac, g.tec and Vivologic headers: names, rates, counts and
// lengths, and the cases the format rules single out.

#include "vornatest.h"

#include "formats/headersignallists.h"

#include <cmath>
#include <string>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

TEST(HeaderSignalList, BiopacRatesFromDividersAndSampleTime) {
  vornaBiopacHeader h;
  h.SourceFilePath = vornaString("/data/a.acq");
  h.SourceFilePath.wide = u"/data/a.acq";
  h.ChannelCount = 3;
  h.SampleTime = 0.5; // 2000 Hz base rate
  h.ChannelNames = {vornaString(std::string("ECG\0\0\0", 6)), vornaString("RSP  "),
                    vornaString("EDA")};
  h.SampleDividers = {2, 4, 0};
  h.BufferLengths = {500, 250, 1000};
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 3u);
  EXPECT_EQ(list.SignalNames[0].narrow, "ECG");
  EXPECT_EQ(list.SignalNames[1].narrow, "RSP");
  // A channel without a divider runs at the base rate, never at an infinite one.
  EXPECT_EQ(list.SamplingRates, (std::vector<double>{1000.0, 500.0, 2000.0}));
  EXPECT_EQ(list.SampleCounts, (std::vector<double>{500.0, 250.0, 1000.0}));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 0.5);
  EXPECT_EQ(list.SourceFilePath.narrow, "/data/a.acq");
  EXPECT_EQ(list.SourceFilePath.wide, u"/data/a.acq");

  // The recording lasts as long as its longest channel, whichever comes first: RSP's 250
  // samples at 500 Hz end at 0.5 s, ECG's 501 at 1000 Hz at 0.501 s, EDA's 1003 at 2000 Hz at
  // 0.5015 s.
  h.BufferLengths = {501, 250, 1003};
  EXPECT_DOUBLE_EQ(GetHeaderSignalList(h).RecordingLength, 0.5015);
  h.ChannelNames = {vornaString("RSP"), vornaString("ECG"), vornaString("EDA")};
  h.SampleDividers = {4, 2, 1};
  h.BufferLengths = {250, 501, 1000};
  EXPECT_DOUBLE_EQ(GetHeaderSignalList(h).RecordingLength, 0.501);
}

TEST(HeaderSignalList, SamplePositionsOfALengthGiveItsSampleCountBack) {
  // A length taken from a sample count and brought back to samples at the channel's rate falls a
  // hair below the count for many counts (1001 x 0.5 ms at 2000 Hz is 1000.9999999999999): the
  // position is the count, so that a section to the recording's end keeps its last sample.
  // Positions between samples and bounds that are no number stay as they are.
  struct Case {
    double seconds, rate, position;
  };
  const Case cases[] = {
      {1001 * 0.5 / 1000.0, 2000.0, 1001.0},
      {187 * 0.1 / 1000.0, 10000.0, 187.0},
      {123787 * 0.5 / 1000.0, 2000.0, 123787.0},
      {61.8935, 1000.0, 61893.5},
      {0.25, 3.0, 0.75},
      {0.0, 2000.0, 0.0},
      {-0.5, 2000.0, -1000.0},
      {vornaTest::kInf, 2000.0, vornaTest::kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.rate) + " Hz");
    EXPECT_EQ(SamplePosition(c.seconds, c.rate), c.position);
  }
  EXPECT_LT(1001 * 0.5 / 1000.0 * 2000.0, 1001.0); // the rounding the position takes back
  EXPECT_TRUE(std::isnan(SamplePosition(vornaTest::kNaN, 2000.0)));
  // Over a day at 10 kHz a position a tenth of a sample before a whole one stays where it is.
  EXPECT_EQ(SamplePosition(8639.99999, 10000.0), 8639.99999 * 10000.0);
}

TEST(HeaderSignalList, GTecNamesStayAsStored) {
  vornaGTecHdf5Header h;
  h.filePath = vornaString("/data/g.hdf5");
  h.nChan = 3;
  h.nSamples = 1000;
  h.sampleRate = 250.0;
  h.channelNames = {vornaString("Cz"), vornaString("Fz  "), vornaString("Pz")};
  const vornaSignalList list = GetHeaderSignalList(h);
  ASSERT_EQ(list.SignalNames.size(), 3u);
  EXPECT_EQ(list.SignalNames[1].narrow, "Fz  ");
  EXPECT_EQ(list.SamplingRates, (std::vector<double>(3, 250.0)));
  EXPECT_EQ(list.SampleCounts, (std::vector<double>(3, 1000.0)));
  EXPECT_DOUBLE_EQ(list.RecordingLength, 4.0);
  EXPECT_EQ(list.SourceFilePath.narrow, "/data/g.hdf5");
}

TEST(HeaderSignalList, VivologicLengthIsInMilliseconds) {
  vornaVivologicHeader h;
  h.filePath = vornaString("/data/v.viv");
  h.lengthMs = 1000;
  h.channelNames = {vornaString("EKG "), vornaString("RESP")};
  h.channelRates = {500.0, 25.0};
  const vornaSignalList list = GetHeaderSignalList(h);
  EXPECT_DOUBLE_EQ(list.RecordingLength, 1.0);
  EXPECT_EQ(list.SignalNames[0].narrow, "EKG");
  EXPECT_EQ(list.SamplingRates, (std::vector<double>{500.0, 25.0}));
  EXPECT_EQ(list.SampleCounts, (std::vector<double>{0.0, 0.0}));
}

TEST(HeaderSignalList, EmptyHeadersGiveEmptyLists) {
  const vornaSignalList biopac = GetHeaderSignalList(vornaBiopacHeader());
  EXPECT_TRUE(biopac.SignalNames.empty());
  EXPECT_EQ(biopac.RecordingLength, 0.0);
  const vornaSignalList vitaport = GetHeaderSignalList(vornaVitaportHeader());
  EXPECT_TRUE(vitaport.SamplingRates.empty());
  const vornaSignalList vivologic = GetHeaderSignalList(vornaVivologicHeader());
  EXPECT_TRUE(vivologic.SampleCounts.empty());
}

// The matrix headers name their channels from the sensor configuration, then "Signal <n>".
TEST(HeaderSignalList, MatrixHeadersNameChannelsFromTheConfiguration) {
  vornaData::vornaSensorConfig five;
  for (const char* name : {"Fz  ", "Cz", "Pz", "Oz", "T7"})
    five.SensorNames.push_back(vornaString(name));
  vornaDrimsHeader average;
  average.FilePath = vornaString("/study/s1.avg");
  average.NChan = 3;
  average.NPoints = 500;
  average.SampRate = 250.0;
  const vornaSignalList a = GetHeaderSignalList(average, five);
  ASSERT_EQ(a.SignalNames.size(), 3u);
  EXPECT_EQ(a.SignalNames[0].narrow, "Fz");
  EXPECT_EQ(a.SignalNames[2].narrow, "Pz");
  EXPECT_EQ(a.SamplingRates, (std::vector<double>(3, 250.0)));
  EXPECT_EQ(a.SampleCounts, (std::vector<double>(3, 500.0)));
  EXPECT_DOUBLE_EQ(a.RecordingLength, 2.0);
  EXPECT_EQ(a.SourceFilePath.narrow, "/study/s1.avg");

  const vornaSignalList unnamed = GetHeaderSignalList(average, vornaData::vornaSensorConfig());
  EXPECT_EQ(unnamed.SignalNames[0].narrow, "Signal 1");
  EXPECT_EQ(unnamed.SignalNames[2].narrow, "Signal 3");

  vornaWaveletHeader wavelet;
  wavelet.NChan = 64.0f;
  wavelet.NPoints = 1000.0f;
  wavelet.SampRate = 512.0f;
  const vornaSignalList w = GetHeaderSignalList(wavelet, five);
  ASSERT_EQ(w.SignalNames.size(), 64u);
  EXPECT_EQ(w.SignalNames[4].narrow, "T7");
  EXPECT_EQ(w.SignalNames[5].narrow, "Signal 6");
  EXPECT_DOUBLE_EQ(w.RecordingLength, 1000.0 / 512.0);

  vornaDrimsAppHeader approximation;
  approximation.NChan = 2;
  approximation.NPoints = 300;
  approximation.SampRate = 200;
  const vornaSignalList p = GetHeaderSignalList(approximation, five);
  ASSERT_EQ(p.SignalNames.size(), 2u);
  EXPECT_EQ(p.SamplingRates, (std::vector<double>(2, 200.0)));
  EXPECT_DOUBLE_EQ(p.RecordingLength, 1.5);
}

} // namespace
