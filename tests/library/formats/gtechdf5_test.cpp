// g.tec HDF5 reader on files written with h5py: description, extents, events, windows of
// recorded channels and of the event channel, and failures.

#include "formatfixtures.h"
#include "relabelled.h"
#include "vornatest.h"

#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"

#include <hdf5.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

vornaGTecHdf5Header readHeader(const std::string& name) {
  bool error = false;
  vornaString message;
  vornaGTecHdf5Header h =
      ReadGTecHdf5Header(&error, &message, vornaString(formatFixtures::path(name).string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

arma::Col<double> readChannel(vornaGTecHdf5Header& h, const char* name, double from, double to) {
  bool error = false;
  vornaString message;
  vornaString channel(name);
  arma::Col<double> v = ReadGTecHdf5Data(&error, &message, h, channel, from, to);
  EXPECT_FALSE(error) << message.narrow;
  return v;
}

// Sample k of channel c as the fixture script wrote it.
std::vector<double> expected(int c, int from, int to) {
  std::vector<double> v;
  for (int k = from; k < to; ++k)
    v.push_back(c * 100 + k * 0.5);
  return v;
}

TEST(GTecHdf5Header, DescriptionExtentsAndEvents) {
  const vornaGTecHdf5Header h = readHeader("gtec_events.hdf5");
  EXPECT_EQ(h.sampleRate, 256.0);
  EXPECT_EQ(h.nChan, 3);
  EXPECT_EQ(h.nSamples, 50);
  EXPECT_EQ(h.thirdExtent, 0);
  EXPECT_DOUBLE_EQ(h.duration, 50.0 / 256.0);
  ASSERT_EQ(h.channelNames.size(), 3u);
  EXPECT_EQ(h.channelNames[1].narrow, "Fz  ");
  EXPECT_EQ(h.recordingDateBegin.year, 2021);
  EXPECT_EQ(h.recordingDateBegin.month, 3);
  EXPECT_EQ(h.recordingDateBegin.day, 4);
  EXPECT_EQ(h.recordingDateBegin.hour, 5);
  EXPECT_EQ(h.recordingDateBegin.minute, 6);
  EXPECT_EQ(h.recordingDateBegin.second, 7);
  EXPECT_EQ(h.recordingDateBegin.msec, 890);
  EXPECT_EQ(h.nEvents, 3);
  EXPECT_EQ(h.eventTimes, (std::vector<long long>{10, 11, 49}));
  EXPECT_EQ(h.eventTypeIds, (std::vector<int>{2, 2, 1}));
  // Type "A" (one character) gives 'A' + 255; type "AB" keeps the stored values.
  EXPECT_EQ(h.eventValues, (std::vector<int>{5, 7, 320}));
  EXPECT_EQ(h.asyncTypeNames.size(), 2u);
  EXPECT_EQ(h.asyncTypeIds[1].narrow, "1");
  EXPECT_TRUE(h.spareText1.narrow.empty());

  const vornaSignalList list = GetHeaderSignalList(h);
  EXPECT_EQ(list.SignalNames[1].narrow, "Fz  ");
  EXPECT_DOUBLE_EQ(list.RecordingLength, 50.0 / 256.0);
}

TEST(GTecHdf5Header, FixedLengthTextAndNoEvents) {
  const vornaGTecHdf5Header h = readHeader("gtec_noevents.hdf5");
  EXPECT_EQ(h.nChan, 2);
  EXPECT_EQ(h.nSamples, 20);
  EXPECT_EQ(h.recordingDateBegin.second, 7);
  EXPECT_EQ(h.recordingDateBegin.msec, 0);
  EXPECT_EQ(h.nEvents, 0);
  EXPECT_TRUE(h.asynchronSignalTypes.narrow.empty());
  vornaGTecHdf5Header copy = h;
  EXPECT_TRUE(arma::all(readChannel(copy, "AsynchronData", 0, 20) == 0.0));
}

TEST(GTecHdf5Header, ThirdExtent) {
  vornaGTecHdf5Header h = readHeader("gtec_threedim.hdf5");
  EXPECT_EQ(h.nSamples, 12);
  EXPECT_EQ(h.nChan, 2);
  EXPECT_EQ(h.thirdExtent, 1);
  EXPECT_EQ(h.recordingDateBegin.msec, 6); // "6" after the dot is read as a number
  vornaTest::expectColumn(readChannel(h, "C4", 2, 6), expected(1, 2, 6), 0.0, "C4");
}

TEST(GTecHdf5Header, FailuresAreReported) {
  for (const std::string name : {"gtec_norawdata.hdf5", "gtec_baddate.hdf5", "none.hdf5"}) {
    bool error = false;
    vornaString message;
    const vornaString path(formatFixtures::path(name).string());
    const vornaGTecHdf5Header h = ReadGTecHdf5Header(&error, &message, path);
    EXPECT_TRUE(error) << name;
    EXPECT_NE(message.narrow.find(path.narrow), std::string::npos) << message.narrow;
    EXPECT_EQ(h.filePath.narrow, path.narrow);
    EXPECT_EQ(h.nChan, 0);
  }
  vornaGTecHdf5Header member;
  member.read(vornaString(formatFixtures::path("gtec_events.hdf5").string()));
  EXPECT_EQ(member.nSamples, 50);
}

// A g.tec file written here with the HDF5 library: the description with the given sample rate
// and start texts, and `samples` x `channels` samples.
std::string writeGtec(const std::string& name, const std::string& rate, const std::string& start,
                      hsize_t samples, hsize_t channels = 2) {
  const std::string path = vornaTest::scratchFile("gtec", name).string();
  const std::string xml = "<?xml version=\"1.0\"?><AcquisitionTaskDescription><SampleRate>" + rate +
                          "</SampleRate><RecordingDateBegin>" + start +
                          "</RecordingDateBegin><ChannelProperties_List><ChannelProperties>"
                          "<ChannelName>C3</ChannelName></ChannelProperties><ChannelProperties>"
                          "<ChannelName>C4</ChannelName></ChannelProperties>"
                          "</ChannelProperties_List></AcquisitionTaskDescription>";
  const hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  const hid_t raw = H5Gcreate2(file, "RawData", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const hid_t text = H5Tcopy(H5T_C_S1);
  H5Tset_size(text, H5T_VARIABLE);
  const hid_t scalar = H5Screate(H5S_SCALAR);
  const hid_t description = H5Dcreate2(raw, "AcquisitionTaskDescription", text, scalar, H5P_DEFAULT,
                                       H5P_DEFAULT, H5P_DEFAULT);
  const char* chars = xml.c_str();
  EXPECT_GE(H5Dwrite(description, text, H5S_ALL, H5S_ALL, H5P_DEFAULT, &chars), 0);
  const hsize_t dims[2] = {samples, channels};
  const hid_t space = H5Screate_simple(2, dims, nullptr);
  const hid_t data =
      H5Dcreate2(raw, "Samples", H5T_IEEE_F32LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const std::vector<float> values(static_cast<std::size_t>(samples * channels), 1.5f);
  if (!values.empty()) {
    EXPECT_GE(H5Dwrite(data, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
  }
  for (const hid_t id : {data, description})
    H5Dclose(id);
  H5Sclose(space);
  H5Sclose(scalar);
  H5Tclose(text);
  H5Gclose(raw);
  H5Fclose(file);
  return path;
}

// A sample rate that is no number gave every channel a rate of 0 or NaN, a start that is no date
// the date library's bare range error, and a file without samples reached the import dialog as a
// recording of 0 s (and one without channels as a recording nothing can be read from): each is
// refused naming its element and the value.
TEST(GTecHdf5Header, FieldsThatGiveNoRecordingAreRefusedNamingThem) {
  const std::string start = "2021-03-04T05:06:07.890";
  const struct {
    const char* what;
    std::string rate, start;
    hsize_t samples;
    const char* refusal; // empty: read
    hsize_t channels = 2;
  } cases[] = {
      {"rate text", "abc", start, 5,
       "the sample rate SampleRate \"abc\" is not a number of samples per second above zero."},
      {"rate missing", "", start, 5, "the sample rate SampleRate \"\" is not a number"},
      {"rate with a unit", "256Hz", start, 5, "the sample rate SampleRate \"256Hz\""},
      {"rate 0", "0", start, 5, "the sample rate SampleRate \"0\""},
      {"rate padded", " 256 ", start, 5, ""},
      {"start text", "256", "yesterday", 5,
       "the recording start RecordingDateBegin \"yesterday\" is not a date and time "
       "yyyy-MM-ddTHH:mm:ss."},
      {"start month 13", "256", "2021-13-04T05:06:07", 5,
       "RecordingDateBegin \"2021-13-04T05:06:07\""},
      {"start hour 25", "256", "2021-03-04T25:06:07.5", 5,
       "RecordingDateBegin \"2021-03-04T25:06:07.5\""},
      {"milliseconds text", "256", "2021-03-04T05:06:07.8x", 5,
       "RecordingDateBegin \"2021-03-04T05:06:07.8x\""},
      {"before the calendar", "256", "1300-03-04T05:06:07", 5,
       "RecordingDateBegin \"1300-03-04T05:06:07\""},
      {"no samples", "256", start, 0,
       "the sample count of the data set \"Samples\" is 0: the file holds no recording"},
      {"no channels", "256", start, 5,
       "the channel count of the data set \"Samples\" is 0: the file holds no channels", 0},
      {"no samples and no channels", "256", start, 0, "the sample count", 0},
      {"whole", "256", start, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const vornaString path(writeGtec("fields.hdf5", c.rate, c.start, c.samples, c.channels));
    bool error = false;
    vornaString message;
    const vornaGTecHdf5Header h = ReadGTecHdf5Header(&error, &message, path);
    const std::string refusal = c.refusal;
    EXPECT_EQ(error, !refusal.empty()) << message.narrow;
    if (!refusal.empty()) {
      EXPECT_NE(message.narrow.find(refusal), std::string::npos) << message.narrow;
      EXPECT_NE(message.narrow.find(path.narrow), std::string::npos) << message.narrow;
    } else {
      EXPECT_EQ(h.sampleRate, 256.0);
      EXPECT_EQ(h.nSamples, 5);
      EXPECT_EQ(h.recordingDateBegin.msec, 890);
    }
  }
}

TEST(GTecHdf5Data, RecordedChannelsAndTheEventChannelShareOneWindow) {
  vornaGTecHdf5Header h = readHeader("gtec_events.hdf5");
  vornaTest::expectColumn(readChannel(h, "Fz  ", 0, 50), expected(1, 0, 50), 0.0, "whole");
  vornaTest::expectColumn(readChannel(h, "Trig", 10.9, 20.2), expected(2, 10, 20), 0.0, "window");
  vornaTest::expectColumn(readChannel(h, "Cz", -5, 150), expected(0, 0, 50), 0.0, "clipped");
  EXPECT_EQ(readChannel(h, "Cz", 0, 10).n_elem, 10u);
  EXPECT_EQ(readChannel(h, "AsynchronData", 0, 10).n_elem, 10u);
  EXPECT_EQ(readChannel(h, "Cz", 30, 30).n_elem, 0u);

  // Events at 10 and 11 (values 5, 7) mark samples 10, 11, 12 as 5, 5, 7; the event at the last
  // sample is read too.
  const arma::Col<double> marks = readChannel(h, "AsynchronData", 0, INFINITY);
  ASSERT_EQ(marks.n_elem, 50u);
  EXPECT_EQ(marks[9], 0.0);
  EXPECT_EQ(marks[10], 5.0);
  EXPECT_EQ(marks[11], 5.0);
  EXPECT_EQ(marks[12], 7.0);
  EXPECT_EQ(marks[13], 0.0);
  EXPECT_EQ(marks[49], 320.0);
  EXPECT_EQ(arma::accu(marks != 0.0), 4u);
  vornaTest::expectColumn(readChannel(h, "AsynchronData", 11, 13), {5.0, 7.0}, 0.0, "marks");
  // The event at 11 marks the window's first sample from outside it.
  vornaTest::expectColumn(readChannel(h, "AsynchronData", 12, 14), {7.0, 0.0}, 0.0, "after");
}

// Copies of the built files in which the last channel takes the label of the one before it in
// the description ("Trig" made "Fz  ", "C4" made "C3"): each channel is read by its place with its
// own column of the samples, a read by the label gives the first of the two, and a place beyond
// the recorded channels is an error.
TEST(GTecHdf5Data, ChannelsOfOneLabelAreReadByTheirPlace) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    int samples;
  } cases[] = {
      {"gtec_events.hdf5", "<ChannelName>Trig<", "<ChannelName>Fz  <", 50},
      {"gtec_threedim.hdf5", "<ChannelName>C4<", "<ChannelName>C3<", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto p = vornaTest::relabelledCopy(formatFixtures::path(c.file), "gtec", c.from, c.to);
    bool error = false;
    vornaString message;
    vornaGTecHdf5Header h = ReadGTecHdf5Header(&error, &message, vornaString(p.string()));
    ASSERT_FALSE(error) << message.narrow;
    const vornaSignalList list = GetHeaderSignalList(h);
    const std::size_t n = list.SignalNames.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(list.SignalNames[n - 2].narrow, list.SignalNames[n - 1].narrow);
    for (int k = 0; k < static_cast<int>(n); ++k) {
      SCOPED_TRACE(k);
      vornaTest::expectColumn(ReadGTecHdf5Signal(&error, &message, h, k, 0, INFINITY),
                              expected(k, 0, c.samples), 0.0, "whole");
      vornaTest::expectColumn(ReadGTecHdf5Signal(&error, &message, h, k, 3.5, 9), expected(k, 3, 9),
                              0.0, "window");
      EXPECT_FALSE(error) << message.narrow;
    }
    vornaTest::expectColumn(readChannel(h, list.SignalNames[n - 1].narrow.c_str(), 0, INFINITY),
                            expected(static_cast<int>(n) - 2, 0, c.samples), 0.0, "by the label");
    for (const int place : {-1, static_cast<int>(n)}) {
      error = false;
      message = vornaString();
      EXPECT_EQ(ReadGTecHdf5Signal(&error, &message, h, place, 0, 10).n_elem, 0u);
      EXPECT_TRUE(error) << place;
      EXPECT_NE(message.narrow.find("requested channel " + std::to_string(place + 1)),
                std::string::npos)
          << message.narrow;
    }
  }
}

// Reading a file leaves none of the HDF5 library's property lists open: one stayed for good with
// every file the reader opened. The library numbers the lists it hands out in order, so every
// list made while reading lies between two made around it, and none of those may still be open.
TEST(GTecHdf5Data, ReadingLeavesNoPropertyListOpen) {
  vornaGTecHdf5Header h = readHeader("gtec_events.hdf5");
  const hid_t first = H5Pcreate(H5P_FILE_ACCESS);
  ASSERT_GE(first, 0);
  for (int i = 0; i < 3; ++i) {
    h = readHeader("gtec_events.hdf5");
    EXPECT_EQ(readChannel(h, "Cz", 0, 10).n_elem, 10u);
  }
  const hid_t last = H5Pcreate(H5P_FILE_ACCESS);
  ASSERT_GT(last, first);
  int open = 0;
  for (hid_t id = first + 1; id < last; ++id)
    if (H5Iis_valid(id) > 0)
      ++open;
  EXPECT_EQ(open, 0);
  EXPECT_GE(H5Pclose(first), 0);
  EXPECT_GE(H5Pclose(last), 0);
}

TEST(GTecHdf5Data, Failures) {
  vornaGTecHdf5Header h = readHeader("gtec_events.hdf5");
  bool error = false;
  vornaString message;
  vornaString channel("Oz");
  EXPECT_EQ(ReadGTecHdf5Data(&error, &message, h, channel, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("Oz"), std::string::npos);

  // A file that is gone: HDF5's failure comes back through the flag.
  vornaGTecHdf5Header gone = h;
  gone.filePath = vornaString(formatFixtures::path("none.hdf5").string());
  error = false;
  message = vornaString();
  channel = vornaString("Cz");
  EXPECT_EQ(ReadGTecHdf5Data(&error, &message, gone, channel, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_FALSE(message.narrow.empty());

  // The form without a channel reads nothing and leaves flag and message alone.
  error = false;
  message = vornaString("kept");
  const arma::Mat<double> m = ReadGTecHdf5Data(&error, &message, h, 0.0, 10.0);
  EXPECT_EQ(m.n_rows, 0u);
  EXPECT_EQ(m.n_cols, 0u);
  EXPECT_FALSE(error);
  EXPECT_EQ(message.narrow, "kept");
}

} // namespace
