// Inputs the readers' fuzzing found harmful (tests/fuzz/corpus/<reader>/found-*): each is now
// refused with the reader's clear error, without the allocation or crash it once caused.
#include "vornatest.h"

#include "formats/biopacheader.h"
#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"
#include "formats/vivologicheader.h"
#include "formats/waveletfile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using vornaIo::vornaString;

std::string foundInput(const std::string& reader, const std::string& name) {
  return (vornaTest::sourceDir() / "tests" / "fuzz" / "corpus" / reader / name).string();
}

struct Finding {
  std::string reader;
  std::string input;
  // Reads the input as the program does; returns the reader's message, sets *error.
  std::function<std::string(const std::string& path, bool* error)> read;
  std::string expected; // part of the message
};

std::string waveletHeaderAndMatrices(const std::string& path, bool* error) {
  vornaString message;
  vornaFileTypes::vornaWaveletHeader header =
      vornaFileTypes::ReadWaveletHeader(error, &message, vornaString(path));
  // The matrices of such a header come back empty, with their own error.
  bool matrixError = false;
  vornaString matrixMessage;
  const auto mats = vornaFileTypes::ReadWaveletMat(&matrixError, &matrixMessage, header);
  EXPECT_TRUE(mats.empty());
  EXPECT_TRUE(matrixError);
  return message.narrow;
}

std::string gtecHeader(const std::string& path, bool* error) {
  vornaString message;
  vornaFileTypes::ReadGTecHdf5Header(error, &message, vornaString(path));
  return message.narrow;
}

// The reader reports by throwing its text.
std::string vivologicHeader(const std::string& path, bool* error) {
  try {
    vornaFileTypes::ReadVivologicHeader(vornaString(path));
  } catch (const char* text) {
    *error = true;
    return text;
  }
  return {};
}

} // namespace

TEST(FuzzFindings, EachIsRefusedWithTheReadersError) {
  const Finding findings[] = {
      // 2^24 frequencies of 0 x 0 matrices: no bytes to check them against, 3 GB of empty ones.
      {"wavelet", "found-frequencies-without-values", waveletHeaderAndMatrices, "describe no data"},
      // 2^24 x 2^24 x 2^14 extents: their byte count overflowed 64 bits and passed for small.
      {"wavelet", "found-extents-beyond-64-bits", waveletHeaderAndMatrices, "describe no data"},
      // 9,437,184 channels without points or frequencies: a signal list of that many names.
      {"wavelet", "found-channels-without-points", waveletHeaderAndMatrices, "describe no data"},
      // A null variable-length description string: the HDF5 C++ layer's string read measured it.
      {"gtechdf5", "found-null-string.hdf5", gtecHeader, "error reading g.tec file"},
      // A heap collection whose free space has size 0: the HDF5 library's walk of it never ended.
      {"gtechdf5", "found-free-space-of-size-0.hdf5", gtecHeader, "does not fit"},
      // A root group whose B-tree names the undefined address (all ones) for its symbol node: the
      // HDF5 library copied from a null buffer when counting the group's members.
      {"gtechdf5", "found-undefined-symbol-node.hdf5", gtecHeader,
       "the member list of the root group lies beyond the end of the file"},
      // A root group whose object header gives the undefined address for its B-tree and heap
      // (the superblock's cached copy was sound): the library walked the header's.
      {"gtechdf5", "found-undefined-group-tree.hdf5", gtecHeader,
       "the member list of the root group lies beyond the end of the file"},
      // A group's local heap claiming all but 2^64 bytes: the HDF5 library asked for a block that
      // large before looking a data set up in it.
      {"gtechdf5", "found-heap-beyond-the-file.hdf5", gtecHeader,
       "the member list of the group \"RawData\" lies beyond the end of the file"},
      // A text whose datatype message the HDF5 library decodes while opening it, copying a name
      // from it with strdup past the message's end.
      {"gtechdf5", "found-text-of-another-type.hdf5", gtecHeader,
       "has a type the reader does not take"},
      {"gtechdf5", "found-text-of-another-type-2.hdf5", gtecHeader,
       "has a type the reader does not take"},
      // An event table kept in its header (compact) with no bytes for its three times: the HDF5
      // library copied them from a null buffer. This one's samples are 0 by 3, which is refused
      // before the table is read; the next one's table meets the check.
      {"gtechdf5", "found-compact-table-without-data.hdf5", gtecHeader,
       "the sample count of the data set \"Samples\" is 0"},
      {"gtechdf5", "found-compact-table-without-data-2.hdf5", gtecHeader,
       "holds less data than its extents claim"},
      // A data set header whose continuation message is declared 0 bytes long, after the messages
      // its count covers: the library read the continuation's address from the bytes after it
      // anyway and asked 2^51 bytes for a block at 2^63.
      {"gtechdf5", "found-continuation-in-a-short-message.hdf5", gtecHeader,
       "the continuation of the HDF5 header of \"RawData/Samples\" lies beyond the end of the "
       "file"},
      // No samples but over a billion channels: a signal list of that many names.
      {"gtechdf5", "found-channels-without-samples.hdf5", gtecHeader,
       "claims more channels than the reader takes"},
      // A group's local heap whose free list comes back to a block: the HDF5 library followed it,
      // taking memory at every step, for as long as it was let.
      {"gtechdf5", "found-free-list-coming-back.hdf5", gtecHeader,
       "the member list of the group \"RawData\" has a free list that comes back on itself"},
      // A superblock naming a driver information block of 1.6 GB in an 11 KB file: the HDF5
      // library read that much, zeros past the end, while opening it.
      {"gtechdf5", "found-driver-information-of-1.6-GB.hdf5", gtecHeader,
       "the driver information the HDF5 file header names lies beyond the end of the file"},
      // A superblock at the file's start stating a base address of 173: the HDF5 library takes
      // its addresses from where it found the superblock instead and read the driver
      // information block at 255, which claims 4 GB, while opening the file.
      {"gtechdf5", "found-driver-information-of-4-GB-under-another-base.hdf5", gtecHeader,
       "the driver information the HDF5 file header names lies beyond the end of the file"},
      // A root group header whose continuation claims 171 GB: the HDF5 library asked for that
      // much while opening the file, before any check made after opening could run.
      {"gtechdf5", "found-root-continuation-of-171-GB.hdf5", gtecHeader,
       "the continuation of the HDF5 header of the root group lies beyond the end of the file"},
      // An event table's object header the HDF5 library fails to load (and loses memory on).
      {"gtechdf5", "found-object-header-leak.hdf5", gtecHeader, "error reading g.tec file"},
      // Record length less block word overflowed int before the chain was found to leave the file.
      {"vivologic", "found-length-difference-overflow.viv", vivologicHeader,
       "a record offset of the Vivologic file lies outside the file!"},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.reader + "/" + f.input);
    const std::string path = foundInput(f.reader, f.input);
    ASSERT_TRUE(std::filesystem::exists(path));
    bool error = false;
    const std::string message = f.read(path, &error);
    EXPECT_TRUE(error);
    EXPECT_NE(message.find(f.expected), std::string::npos) << message;
  }
}

// A TAW file with a sampling rate of 0: every window of it is empty. Reading one formed offsets
// from the empty matrix's null pointer; it reads as a matrix of its channels and no samples.
// Its header is refused for that rate, but is read whole: the window readers still meet it.
TEST(FuzzFindings, EmptyWindowOfATawFileIsEmpty) {
  const std::string path = foundInput("egitaw", "found-empty-window.taw");
  bool error = false;
  vornaString message;
  vornaFileTypes::vornaRawEgisHeader header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaString(path));
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("the sampling rate 0 Hz is not above zero."), std::string::npos)
      << message.narrow;
  ASSERT_EQ(header.samplingRate, 0);
  error = false;
  message = vornaString();
  const arma::Mat<double> window =
      vornaFileTypes::ReadTawEgisData(&error, &message, header, 0.0, 1.0);
  EXPECT_FALSE(error) << message.narrow;
  EXPECT_EQ(window.n_rows, static_cast<arma::uword>(header.channelCount));
  EXPECT_EQ(window.n_cols, 0u);
  arma::Mat<double> block;
  vornaFileTypes::ReadTawBlockData(&message, block, header, 0, 0);
  EXPECT_EQ(block.n_cols, 0u);
}

// An AcqKnowledge file whose sample time is almost 0: its channel rate (2e301 Hz) was converted
// to int. The header reads; the rate no int holds is given as 0, like one that is not finite.
TEST(FuzzFindings, ChannelRateBeyondIntIsZero) {
  const std::string path = foundInput("acq", "found-rate-beyond-int.acq");
  bool error = false;
  vornaString message;
  const vornaFileTypes::vornaBiopacHeader header =
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaString(path));
  ASSERT_FALSE(error) << message.narrow;
  const vornaFileTypes::vornaSignalList list = vornaFileTypes::GetHeaderSignalList(header);
  ASSERT_FALSE(list.SignalNames.empty());
  // The whole rate before it becomes an int: base rate over the channel's divider (1 without).
  bool anyBeyond = false;
  for (std::size_t i = 0; i < list.SignalNames.size(); ++i) {
    const vornaFileTypes::vornaBiopacChannelInfo info =
        vornaFileTypes::GetBiopacChannelInfo(header, list.SignalNames[i]);
    const int divider = i < header.SampleDividers.size() && header.SampleDividers[i] > 0
                            ? header.SampleDividers[i]
                            : 1;
    if (std::abs(1000.0 / header.SampleTime / divider) >= 2147483648.0) {
      anyBeyond = true;
      EXPECT_EQ(info.SamplingRate, 0) << "channel " << i;
    }
  }
  EXPECT_TRUE(anyBeyond);
}

// A g.tec file whose variable-length description claims 519 GB: the HDF5 library's own
// conversion asks for that much before reading (a sanitized build stops there). One of the format
// fixtures, copied into the corpus with the others now that the reader refuses it first.
TEST(FuzzFindings, HugeClaimedStringIsAReadError) {
  const std::string path = (vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" /
                            "gtec_hugestring.hdf5")
                               .string();
  bool error = false;
  const std::string message = gtecHeader(path, &error);
  EXPECT_TRUE(error);
  EXPECT_NE(message.find("error reading g.tec file"), std::string::npos) << message;
  // Its characters claim 1,216,937,985 bytes each: refused before the library sizes its buffer.
  EXPECT_NE(message.find("is not made of one-byte characters"), std::string::npos) << message;
}

// A g.tec event at the largest time a long long holds: the event channel's second pass, which
// marks the sample after each event, added 1 to it and overflowed. Such an event cannot be placed
// on the recording and its file is refused; a header holding one all the same (the record is
// the caller's) marks nothing with it.
TEST(FuzzFindings, EventAtTheLastTimeMarksNothing) {
  const std::string path = foundInput("gtechdf5", "found-event-at-the-last-time.hdf5");
  bool error = false;
  vornaString message;
  vornaFileTypes::ReadGTecHdf5Header(&error, &message, vornaString(path));
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("lies at sample 9223372036854775807 (its \"Time\"), outside the "
                                "recording's samples"),
            std::string::npos)
      << message.narrow;

  error = false;
  vornaFileTypes::vornaGTecHdf5Header header = vornaFileTypes::ReadGTecHdf5Header(
      &error, &message,
      vornaString(
          (vornaTest::sourceDir() / "tests/library/formats/fixtures/gtec_events.hdf5").string()));
  ASSERT_FALSE(error) << message.narrow;
  header.eventTimes.push_back(std::numeric_limits<long long>::max());
  header.eventTypeIds.push_back(2);
  header.eventValues.push_back(99);
  // Each event inside the recording marks its sample and the next, the second pass last.
  std::vector<double> expected(static_cast<std::size_t>(header.nSamples), 0.0);
  const std::size_t events = std::min(header.eventTimes.size(), header.eventValues.size());
  for (long long shift = 0; shift < 2; ++shift)
    for (std::size_t i = 0; i < events; ++i)
      if (header.eventTimes[i] >= 0 && header.eventTimes[i] < header.nSamples - shift)
        expected[static_cast<std::size_t>(header.eventTimes[i] + shift)] = header.eventValues[i];
  vornaString channel("AsynchronData");
  const arma::Col<double> marks = vornaFileTypes::ReadGTecHdf5Data(
      &error, &message, header, channel, 0.0, std::numeric_limits<double>::infinity());
  EXPECT_FALSE(error) << message.narrow;
  vornaTest::expectColumn(marks, expected, 0.0, "marks");
}
