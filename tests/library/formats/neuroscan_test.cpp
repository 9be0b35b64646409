// Neuroscan and Ans records and their reader entry points, which return empty results.

#include "vornatest.h"

#include "formats/headersignallists.h"
#include "formats/neuroscanfile.h"

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// Every field is first moved off its default, so a check can only pass if read itself puts the
// value back. The path names no file, so no value can come from disk.
TEST(Neuroscan, ReadResetsTheHeaderWithoutOpeningAFile) {
  vornaNeuroscanHeader h;
  h.text2 = vornaString("changed");
  h.channelHeaders.resize(3);
  h.eventTable.tags.assign(2, vornaNeuroscanEventTag());
  h.eventTable.value2 = 9;
  h.trailerValue = 4;
  h.values = arma::Col<double>{1.0, 2.0};
  h.read(vornaString("/no/such/file.cnt"));
  EXPECT_TRUE(h.text2.narrow.empty());
  EXPECT_TRUE(h.channelHeaders.empty());
  EXPECT_TRUE(h.eventTable.tags.empty());
  EXPECT_EQ(h.eventTable.value2, 0);
  EXPECT_EQ(h.trailerValue, 0);
  EXPECT_EQ(h.values.n_elem, 0u);
}

TEST(Neuroscan, EntryPointsReturnEmptyResults) {
  vornaNeuroscanHeader h = ReadNeuroscanHeader(vornaString("/no/such/file.cnt"));
  EXPECT_TRUE(h.channelHeaders.empty());
  // A column vector keeps its one column when it is empty, so this result is 0 x 1, while the
  // block below is a matrix and comes back 0 x 0.
  const arma::Col<double> segment = ReadNeuroscanSegment(h, vornaString("Cz"), 0, 1000);
  EXPECT_EQ(segment.n_rows, 0u);
  EXPECT_EQ(segment.n_cols, 1u);
  const arma::Mat<double> block = ReadNeuroscanBlock(h, -5, 1e9);
  EXPECT_EQ(block.n_rows, 0u);
  EXPECT_EQ(block.n_cols, 0u);
  const vornaData::vornaDataSet set = ReadNeuroscanFile(vornaString("/no/such/file.cnt"));
  EXPECT_EQ(set.neuroscanHeader, nullptr);
  (void)ReadAnsHeader(vornaString("/no/such/file.ans"));
}

TEST(Neuroscan, SignalListsAreEmpty) {
  vornaNeuroscanHeader h;
  // The path and the four channels are set on purpose: the list must stay empty, source path
  // included, even when the header holds something to list.
  h.text1 = vornaString("/some/path.cnt");
  h.channelHeaders.resize(4);
  for (const vornaSignalList& list :
       {GetHeaderSignalList(h), GetHeaderSignalList(vornaAnsHeader())}) {
    EXPECT_TRUE(list.SignalNames.empty());
    EXPECT_TRUE(list.SamplingRates.empty());
    EXPECT_TRUE(list.SampleCounts.empty());
    EXPECT_EQ(list.RecordingLength, 0.0);
    EXPECT_TRUE(list.SourceFilePath.narrow.empty());
  }
}

} // namespace
