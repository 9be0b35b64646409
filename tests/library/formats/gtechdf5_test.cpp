// g.tec HDF5 reader on files written with h5py: description, extents, events, windows of
// recorded channels and of the event channel, and failures.

#include "formatfixtures.h"
#include "relabelled.h"
#include "vornatest.h"

#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"

#include <hdf5.h>

#include <cmath>
#include <filesystem>
#include <functional>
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

// What a g.tec file written here holds: the description with its sample rate, start and channel
// names, `samples` x `channels` samples of 1.5, and, when `events`, the group "AsynchronData"
// with its three event tables (one event type, ID 1, named "AB"). `rawData` and `asynchronData`
// say what those names are in the root group.
struct GtecContent {
  std::string rate = "256";
  std::string start = "2021-03-04T05:06:07.890";
  hsize_t samples = 5;
  hsize_t channels = 2;
  std::vector<std::string> names = {"C3", "C4"};
  bool events = false;
  std::vector<long long> times;
  std::vector<int> typeIds, values;
  enum Kind { Group, DataSet, Missing };
  Kind rawData = Group;
  Kind asynchronData = Group;
};

void writeText(hid_t group, const char* name, const std::string& value) {
  const hid_t text = H5Tcopy(H5T_C_S1);
  H5Tset_size(text, H5T_VARIABLE);
  const hid_t scalar = H5Screate(H5S_SCALAR);
  const hid_t ds = H5Dcreate2(group, name, text, scalar, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const char* chars = value.c_str();
  EXPECT_GE(H5Dwrite(ds, text, H5S_ALL, H5S_ALL, H5P_DEFAULT, &chars), 0);
  H5Dclose(ds);
  H5Sclose(scalar);
  H5Tclose(text);
}

template <class T>
void writeTable(hid_t group, const char* name, hid_t fileType, hid_t memoryType,
                const std::vector<T>& values) {
  const hsize_t n[1] = {values.size()};
  const hid_t space = H5Screate_simple(1, n, nullptr);
  const hid_t ds = H5Dcreate2(group, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (!values.empty()) {
    EXPECT_GE(H5Dwrite(ds, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
  }
  H5Dclose(ds);
  H5Sclose(space);
}

std::string writeGtec(const std::string& name, const GtecContent& c) {
  const std::string path = vornaTest::scratchFile("gtec", name).string();
  std::string channels;
  for (const std::string& n : c.names)
    channels += "<ChannelProperties><ChannelName>" + n + "</ChannelName></ChannelProperties>";
  const std::string xml = "<?xml version=\"1.0\"?><AcquisitionTaskDescription><SampleRate>" +
                          c.rate + "</SampleRate><RecordingDateBegin>" + c.start +
                          "</RecordingDateBegin><ChannelProperties_List>" + channels +
                          "</ChannelProperties_List></AcquisitionTaskDescription>";
  const hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  if (c.rawData == GtecContent::DataSet) {
    writeText(file, "RawData", xml);
  } else if (c.rawData == GtecContent::Group) {
    const hid_t raw = H5Gcreate2(file, "RawData", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    writeText(raw, "AcquisitionTaskDescription", xml);
    const hsize_t dims[2] = {c.samples, c.channels};
    const hid_t space = H5Screate_simple(2, dims, nullptr);
    const hid_t data =
        H5Dcreate2(raw, "Samples", H5T_IEEE_F32LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    const std::vector<float> values(static_cast<std::size_t>(c.samples * c.channels), 1.5f);
    if (!values.empty()) {
      EXPECT_GE(H5Dwrite(data, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    }
    H5Dclose(data);
    H5Sclose(space);
    H5Gclose(raw);
  }
  if (c.events && c.asynchronData == GtecContent::DataSet) {
    writeText(file, "AsynchronData", "no group");
  } else if (c.events && c.asynchronData == GtecContent::Group) {
    const hid_t async = H5Gcreate2(file, "AsynchronData", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    writeText(async, "AsynchronSignalTypes",
              "<?xml version=\"1.0\"?><ArrayOfAsynchronSignalDescription>"
              "<AsynchronSignalDescription><Name>AB</Name><ID>1</ID>"
              "</AsynchronSignalDescription></ArrayOfAsynchronSignalDescription>");
    writeTable(async, "Time", H5T_STD_I64LE, H5T_NATIVE_LLONG, c.times);
    writeTable(async, "TypeID", H5T_STD_I32LE, H5T_NATIVE_INT, c.typeIds);
    writeTable(async, "Value", H5T_STD_I32LE, H5T_NATIVE_INT, c.values);
    H5Gclose(async);
  }
  H5Fclose(file);
  return path;
}

// The same with the given sample rate and start texts and `samples` x `channels` samples.
std::string writeGtec(const std::string& name, const std::string& rate, const std::string& start,
                      hsize_t samples, hsize_t channels = 2) {
  GtecContent c;
  c.rate = rate;
  c.start = start;
  c.samples = samples;
  c.channels = channels;
  return writeGtec(name, c);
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

// What the header cannot know was taken without a word, and what it could not read was told in
// HDF5's words: 8 channels with 4 names opened as unnamed channels, events beyond the recording
// were dropped, tables of unequal lengths cut to the shortest, and a missing "RawData" group or
// a file that is no HDF5 file came back as "H5Gopen2 failed" and "H5Fopen failed". Each is
// refused naming the file and the field; an event at the last sample is placed there.
TEST(GTecHdf5Header, FieldsThatDoNotFitAreRefusedInTheirOwnWords) {
  const auto events = [](std::vector<long long> times, std::vector<int> typeIds,
                         std::vector<int> values) {
    GtecContent c;
    c.events = true;
    c.times = std::move(times);
    c.typeIds = std::move(typeIds);
    c.values = std::move(values);
    return c;
  };
  const auto named = [](hsize_t channels, std::vector<std::string> names) {
    GtecContent c;
    c.channels = channels;
    c.names = std::move(names);
    return c;
  };
  GtecContent noRawData;
  noRawData.rawData = GtecContent::Missing;
  GtecContent rawDataSet;
  rawDataSet.rawData = GtecContent::DataSet;
  GtecContent asyncDataSet = events({1}, {1}, {5});
  asyncDataSet.asynchronData = GtecContent::DataSet;
  const auto built = [](const GtecContent& c) {
    return [c](const std::string& name) { return writeGtec(name, c); };
  };
  const auto bytes = [](const std::string& content) {
    return [content](const std::string& name) {
      const auto p = vornaTest::scratchFile("gtec", name);
      vornaTest::writeBytes(p, content);
      return p.string();
    };
  };
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> make;
    const char* refusal; // empty: read
  } cases[] = {
      {"8 channels, 4 names", built(named(8, {"C3", "C4", "Cz", "Pz"})),
       "the description names 4 channels (its ChannelName elements) but the data set \"Samples\" "
       "holds 8: which name belongs to which channel cannot be told"},
      {"2 channels, 3 names", built(named(2, {"C3", "C4", "Cz"})),
       "names 3 channels (its ChannelName elements) but the data set \"Samples\" holds 2"},
      {"2 channels, no names", built(named(2, {})), "names 0 channels"},
      {"a name per channel", built(named(3, {"C3", "C4", "Cz"})), ""},
      {"events at the first and the last sample", built(events({0, 4}, {1, 1}, {5, 6})), ""},
      {"an event just past the end", built(events({1, 5}, {1, 1}, {5, 6})),
       "event 2 of the group \"AsynchronData\" lies at sample 5 (its \"Time\"), outside the "
       "recording's samples 0 to 4: it cannot be placed"},
      {"an event far past the end", built(events({1000000000000}, {1}, {5})),
       "event 1 of the group \"AsynchronData\" lies at sample 1000000000000"},
      {"an event before the start", built(events({-1}, {1}, {5})), "lies at sample -1"},
      {"a type missing", built(events({1, 2}, {1}, {5, 6})),
       "the event tables \"Time\", \"TypeID\" and \"Value\" of the group \"AsynchronData\" "
       "hold 2, 1 and 2 entries: each event needs one of each"},
      {"a value too many", built(events({1, 2}, {1, 1}, {5, 6, 7})), "hold 2, 2 and 3 entries"},
      {"no RawData group", built(noRawData),
       "the file holds no group \"RawData\": it is no g.tec recording, or not a whole one"},
      {"RawData a data set", built(rawDataSet), "\"RawData\" in the file is not a group"},
      {"AsynchronData a data set", built(asyncDataSet),
       "\"AsynchronData\" in the file is not a group"},
      {"a text file", bytes("Cz,Fz\n1,2\n"), "the file is not an HDF5 file"},
      {"an empty file", bytes(""), "the file is not an HDF5 file"},
      {"no file",
       [](const std::string&) {
         const auto p = vornaTest::scratchFile("gtec", "absent.hdf5");
         std::filesystem::remove(p);
         return p.string();
       },
       "the file does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const vornaString path(c.make("fit.hdf5"));
    bool error = false;
    vornaString message;
    const vornaGTecHdf5Header h = ReadGTecHdf5Header(&error, &message, path);
    const std::string refusal = c.refusal;
    EXPECT_EQ(error, !refusal.empty()) << message.narrow;
    if (!refusal.empty()) {
      EXPECT_EQ(message.narrow.rfind("error reading g.tec file " + path.narrow + ": ", 0), 0u)
          << message.narrow;
      EXPECT_NE(message.narrow.find(refusal), std::string::npos) << message.narrow;
      EXPECT_EQ(h.nChan, 0);
      EXPECT_TRUE(h.eventTimes.empty());
    } else {
      EXPECT_EQ(h.channelNames.size(), static_cast<std::size_t>(h.nChan));
      EXPECT_EQ(h.nEvents, static_cast<int>(h.eventTimes.size()));
    }
  }

  // The event at the last sample marks it; the sample after it lies beyond the recording.
  vornaGTecHdf5Header h = readHeader(writeGtec("last.hdf5", events({0, 4}, {1, 1}, {5, 6})));
  vornaTest::expectColumn(readChannel(h, "AsynchronData", 0, 5), {5.0, 5.0, 0.0, 0.0, 6.0}, 0.0,
                          "marks");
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
  EXPECT_EQ(message.narrow,
            "error reading g.tec file " + gone.filePath.narrow + ": the file does not exist");

  // One replaced by a file that is no HDF5 file, and one without the samples' group: said so.
  const auto replaced = vornaTest::scratchFile("gtec", "replaced.hdf5");
  vornaTest::writeBytes(replaced, "not a recording");
  gone.filePath = vornaString(replaced.string());
  error = false;
  EXPECT_EQ(ReadGTecHdf5Signal(&error, &message, gone, 0, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow,
            "error reading g.tec file " + replaced.string() + ": the file is not an HDF5 file");
  gone.filePath = vornaString(formatFixtures::path("gtec_norawdata.hdf5").string());
  error = false;
  EXPECT_EQ(ReadGTecHdf5Signal(&error, &message, gone, 0, 0, 10).n_elem, 0u);
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find(gone.filePath.narrow + ": the file holds no group \"RawData\""),
            std::string::npos)
      << message.narrow;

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
