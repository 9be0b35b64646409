// EDF/BDF header files: real recordings, the date, duration and layout rules, failures,
// label selections, the writer's rendering and byte-exact round trips.

#include "edffixture.h"
#include "vornatest.h"

#include "formats/biosemiheaderfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

vornaBiosemiHeader readOk(const std::filesystem::path& p) {
  bool error = true;
  vornaString message("stale");
  vornaBiosemiHeader h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
  EXPECT_FALSE(error) << message.narrow;
  EXPECT_TRUE(message.narrow.empty());
  return h;
}

// The header at `p` read, or (with a `refusal`) refused with a message holding it and the path.
void expectReadOrRefused(const std::filesystem::path& p, const std::string& refusal) {
  bool error = false;
  vornaString message;
  ReadBiosemiHeader(&error, &message, vornaString(p.string()));
  EXPECT_EQ(error, !refusal.empty()) << message.narrow;
  if (!refusal.empty()) {
    EXPECT_NE(message.narrow.find(refusal), std::string::npos) << message.narrow;
    EXPECT_NE(message.narrow.find(p.string()), std::string::npos) << message.narrow;
  }
}

std::filesystem::path fixture(const std::string& name, const edfFixture::File& f) {
  const auto p = vornaTest::scratchFile("biosemiheader", name);
  vornaTest::writeBytes(p, edfFixture::image(f));
  return p;
}

edfFixture::File twoSignals() {
  edfFixture::File f;
  f.signals = {{"Fz", 4, "-100", "100", "-8388608", "8388607", edfFixture::ramp(8, 0, 1)},
               {"Status", 4, "-1", "1", "-8388608", "8388607", edfFixture::ramp(8, 0, 1)}};
  return f;
}

TEST(BiosemiHeader, RealBdfRecording) {
  VORNA_REQUIRE_TESTDATA(dir);
  const auto h = readOk(dir / "bdf/test.bdf");
  EXPECT_EQ(h.fileKind.narrow, "bdf");
  EXPECT_EQ(h.signalCount, 73);
  EXPECT_EQ(h.channelCount, 73);
  EXPECT_EQ(h.eegSignalCount, 72);
  EXPECT_EQ(h.statusChannel, 72);
  EXPECT_EQ(h.labels[0].narrow, "Fp1");
  EXPECT_EQ(h.recordCount, 1);
  EXPECT_DOUBLE_EQ(h.samplingRate, 2048.0);
  EXPECT_EQ(h.sampleCount, 2048);
  EXPECT_EQ(h.headerBytes, 256 * 74);
  EXPECT_EQ(h.startDateTime.year, 2013);
  EXPECT_EQ(h.startDateTime.month, 8);
  EXPECT_EQ(h.startDateTime.day, 1);
  EXPECT_EQ(h.startDateTime.hour, 13);
  EXPECT_EQ(h.fileName.narrow, "test.bdf");
  EXPECT_DOUBLE_EQ(h.gains(0), 524287.0 / 16777215.0);
  const auto list = GetHeaderSignalListERPERF(h);
  EXPECT_EQ(list.SignalNames.size(), 72u);
  EXPECT_DOUBLE_EQ(list.RecordingLength, 1.0);
  EXPECT_EQ(GetHeaderSignalList(h).SignalNames.size(), 73u);
}

TEST(BiosemiHeader, RealEdfRecordings) {
  VORNA_REQUIRE_TESTDATA(dir);
  const auto h = readOk(dir / "edf/test.edf");
  EXPECT_EQ(h.fileKind.narrow, "edf");
  EXPECT_EQ(h.signalCount, 140);
  EXPECT_EQ(h.labels[139].narrow, "EDF Annotations");
  // The annotation signal holds texts: it is kept in the header but listed as no signal.
  EXPECT_EQ(h.annotationSignals, std::vector<int>{139});
  EXPECT_EQ(h.statusChannel, 138);
  EXPECT_EQ(h.eegSignalCount, 138);
  EXPECT_EQ(h.sampledSignalCount(), 139);
  const auto all = GetHeaderSignalList(h);
  ASSERT_EQ(all.SignalNames.size(), 139u);
  EXPECT_EQ(all.SignalNames.back().narrow, "Status");
  EXPECT_EQ(all.SampleCounts.size(), 139u);
  const auto eeg = GetHeaderSignalListERPERF(h);
  ASSERT_EQ(eeg.SignalNames.size(), 138u);
  EXPECT_EQ(eeg.SignalNames.back().narrow, "Ergo-Right");
  EXPECT_EQ(h.startDateTime.year, 2014);
  const auto u = readOk(dir / "edf/test_uneven_samp.edf");
  EXPECT_EQ(u.samplesPerRecord, (std::vector<int>{1000, 128}));
  EXPECT_EQ(u.signalSampleCounts, (std::vector<int>{11000, 1408}));
  EXPECT_DOUBLE_EQ(u.samplingRates[1], 12.8);
  EXPECT_EQ(u.startDateTime.year, 2000);
  const auto list = GetHeaderSignalList(u);
  EXPECT_DOUBLE_EQ(list.SampleCounts[1], 1408.0);
  EXPECT_DOUBLE_EQ(list.RecordingLength, 110.0);
}

// Counts and durations that are no numbers would read as 0 and pass the size checks (0 records)
// or give infinite sampling rates: such a field is refused, a valid value padded with blanks is
// not.
TEST(BiosemiHeader, RecordCountAndDurationMustBeNumbers) {
  VORNA_REQUIRE_TESTDATA(dir);
  const std::string edf = vornaTest::readBytes(dir / "edf/test.edf");
  const struct {
    std::size_t offset; // of the 8-character field
    const char* field;
    bool refused;
  } cases[] = {// the number of data records: a whole number
               {236, "XX-9999x", true},
               {236, "        ", true},
               {236, "6x      ", true},
               {236, "1.5     ", true},
               {236, "-       ", true},
               {236, "6       ", false},
               {236, "  6     ", false},
               {236, "+6      ", false},
               {236, "0       ", true},
               // the duration of a data record: a number of seconds above zero
               {244, "abcdefgh", true},
               {244, "        ", true},
               {244, "0       ", true},
               {244, "-1      ", true},
               {244, "1s      ", true},
               {244, "inf     ", true},
               {244, "1       ", false},
               {244, " 0.5    ", false},
               {244, "+2      ", false},
               {244, "1.000000", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + ": \"" + c.field + "\"");
    std::string bytes = edf;
    bytes.replace(c.offset, 8, c.field);
    const auto p = vornaTest::scratchFile("biosemiheader", "fields.edf");
    vornaTest::writeBytes(p, bytes);
    bool error = false;
    vornaString message;
    const auto h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
    EXPECT_EQ(error, c.refused) << message.narrow;
    const char* reason =
        c.offset == 236 ? "the number of data records" : "the duration of a data record";
    if (c.refused) {
      EXPECT_NE(message.narrow.find(reason), std::string::npos) << message.narrow;
    } else {
      EXPECT_EQ(h.recordCount, 6);
      EXPECT_GT(h.samplingRate, 0.0);
    }
  }
}

// A signal that carries samples needs samples in a data record (else it has no rate), a digital
// range that is not empty (else its gain divides by zero) and a physical range that is not empty
// (else every sample reads as one value); broken copies of the real recordings are refused with
// the signal named. Annotation signals hold texts: their fields are left alone.
TEST(BiosemiHeader, SignalsWithoutRateOrScalingAreRefused) {
  VORNA_REQUIRE_TESTDATA(dir);
  const std::string edf = vornaTest::readBytes(dir / "edf/test.edf"); // 140 signals
  const std::string bdf = vornaTest::readBytes(dir / "bdf/test.bdf"); // 73 signals
  // Byte offset of signal i's entry in a per-signal field: each signal's earlier fields take
  // `before` bytes, and every field holds all ns entries in a row.
  const auto at = [](std::size_t ns, std::size_t before, std::size_t i, std::size_t width) {
    return 256 + before * ns + i * width;
  };
  enum Field { PhysicalMax, DigitalMin, DigitalMax, SamplesPerRecord };
  const struct { std::size_t before, width; } layout[] = {{112, 8}, {120, 8}, {128, 8}, {216, 8}};
  const struct {
    const char* what;
    bool isBdf;
    std::size_t signal;
    Field field;
    const char* text;
    const char* refusal; // empty: read
  } cases[] = {
      {"no samples", false, 0, SamplesPerRecord, "0",
       "signal 1 \"A1\" has 0 samples in a data record"},
      {"blank samples", false, 5, SamplesPerRecord, "",
       "signal 6 \"A6\": the number of samples in a data record \"\" is not a whole number."},
      {"fraction of a sample", false, 5, SamplesPerRecord, "0.5",
       "signal 6 \"A6\": the number of samples in a data record \"0.5\" is not a whole number."},
      {"status without samples", true, 72, SamplesPerRecord, "0",
       "signal 73 \"Status\" has 0 samples"},
      {"equal range", false, 0, DigitalMin, "100",
       "signal 1 \"A1\" has the same digital minimum and maximum (100)"},
      {"equal range bdf", true, 10, DigitalMax, "-8388608",
       "signal 11 \"FC1\" has the same digital minimum and maximum (-8388608)"},
      {"status equal range", true, 72, DigitalMin, "8388607",
       "signal 73 \"Status\" has the same digital minimum and maximum"},
      {"range no number", false, 3, DigitalMin, "nan",
       "signal 4 \"A4\": the digital minimum \"nan\" is not a number."},
      {"infinite physical range", false, 3, PhysicalMax, "1e999",
       "signal 4 \"A4\": the physical maximum \"1e999\" is not a number."},
      {"flat physical range", false, 3, PhysicalMax, "0",
       "signal 4 \"A4\" has the same physical minimum and maximum (0): its samples cannot be "
       "scaled."},
      {"flat physical range bdf", true, 3, PhysicalMax, "-262144",
       "signal 4 \"F1\" has the same physical minimum and maximum (-262144)"},
      {"physical range reversed", false, 3, PhysicalMax, "-100", ""},
      {"annotation equal range", false, 139, DigitalMin, "32767", ""},
      {"whole edf", false, 0, SamplesPerRecord, "512", ""},
      {"whole bdf", true, 0, SamplesPerRecord, "2048", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.isBdf ? bdf : edf;
    const std::size_t ns = c.isBdf ? 73 : 140;
    bytes.replace(at(ns, layout[c.field].before, c.signal, layout[c.field].width),
                  layout[c.field].width, edfFixture::field(c.text, layout[c.field].width));
    const auto p = vornaTest::scratchFile("biosemiheader", c.isBdf ? "scaled.bdf" : "scaled.edf");
    vornaTest::writeBytes(p, bytes);
    expectReadOrRefused(p, c.refusal);
  }
  // A BDF+ annotation signal without samples or range beside the data signals is read.
  auto f = twoSignals();
  f.signals.push_back({"BDF Annotations", 0, "-1", "1", "0", "0", {}});
  const auto h = readOk(fixture("emptyannotations.bdf", f));
  EXPECT_EQ(h.annotationSignals, std::vector<int>{2});
  EXPECT_EQ(GetHeaderSignalList(h).SignalNames.size(), 2u);
}

// A number field that holds no number read as 0 (or its leading digits): a physical minimum of
// "abc" drew the signal at half its range. Every such field of the real recordings is refused
// naming the signal and the field; padding, a "+" and exponents are numbers. Annotation signals
// keep texts in their limits, but their samples per record lay out the records.
TEST(BiosemiHeader, NumberFieldsThatAreNoNumbersAreRefusedNamingThem) {
  VORNA_REQUIRE_TESTDATA(dir);
  const std::string edf = vornaTest::readBytes(dir / "edf/test.edf"); // 140 signals
  const std::string bdf = vornaTest::readBytes(dir / "bdf/test.bdf"); // 73 signals
  // Where a field starts: before the signal fields (`before` < 0: at 256 + before of the fixed
  // header), or within the per-signal field that the signals' earlier fields put `before` bytes
  // per signal ahead of.
  const struct {
    const char* what;
    bool isBdf;
    int before;
    std::size_t width, signal;
    std::string text;
    const char* refusal; // empty: read
  } cases[] = {
      {"physical minimum", false, 104, 8, 0, "abc",
       "signal 1 \"A1\": the physical minimum \"abc\" is not a number."},
      {"physical minimum bdf", true, 104, 8, 72, "-",
       "signal 73 \"Status\": the physical minimum \"-\" is not a number."},
      {"physical maximum with a unit", false, 112, 8, 3, "100uV",
       "signal 4 \"A4\": the physical maximum \"100uV\" is not a number."},
      {"digital minimum blank", false, 120, 8, 1, "",
       "signal 2 \"A2\": the digital minimum \"\" is not a number."},
      {"digital maximum bdf", true, 128, 8, 10, "8388607x",
       "signal 11 \"FC1\": the digital maximum \"8388607x\" is not a number."},
      {"two numbers", true, 128, 8, 3, "1 2",
       "signal 4 \"F1\": the digital maximum \"1 2\" is not a number."},
      {"samples per record", false, 216, 8, 2, "abc",
       "signal 3 \"A3\": the number of samples in a data record \"abc\" is not a whole number."},
      {"samples per record bdf", true, 216, 8, 0, "2048.5",
       "signal 1 \"Fp1\": the number of samples in a data record \"2048.5\""},
      {"annotation samples", false, 216, 8, 139, "x",
       "signal 140 \"EDF Annotations\": the number of samples in a data record \"x\""},
      {"signal count", false, -4, 4, 0, "ab",
       "the number of signals \"ab\" is not a whole number."},
      {"signal count bdf", true, -4, 4, 0, "73x", "the number of signals \"73x\""},
      // A signal count the header length does not hold: the signal fields would be read from the
      // data records (a physical minimum of control bytes, its text cut at the first NUL).
      {"signal count beyond the header", false, -4, 4, 0, "200",
       "the number of signals 200 needs a header of 51456 bytes, but the header length field says "
       "36096 bytes (the file has 896256): the signal fields cannot be read."},
      {"signal count beyond the header bdf", true, -4, 4, 0, "100",
       "the number of signals 100 needs a header of 25856 bytes, but the header length field says "
       "18944 bytes (the file has 467456): the signal fields cannot be read."},
      {"signal count short of the header", false, -4, 4, 0, "2",
       "the number of signals 2 needs a header of 768 bytes, but the header length field says "
       "36096 bytes"},
      {"signal count beyond the file", true, -4, 4, 0, "9999",
       "the file is shorter than its header declares: the number of signals 9999 needs a header "
       "of 2560000 bytes, the file has 467456."},
      {"header length alone", false, -72, 8, 0, "768", ""},
      {"control bytes", false, 104, 8, 0, std::string("1\x01\0x", 4),
       "signal 1 \"A1\": the physical minimum \"1\\x01\\x00x\" is not a number."},
      {"record count bdf", true, -20, 8, 0, "one", "the number of data records \"one\""},
      {"duration bdf", true, -12, 8, 0, "1 s", "the duration of a data record \"1 s\""},
      {"annotation limits", false, 104, 8, 139, "text", ""},
      {"padded", false, 104, 8, 0, "  -3200", ""},
      {"plus", true, 112, 8, 3, "+262143", ""},
      {"exponent", false, 112, 8, 3, "3.2e3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.isBdf ? bdf : edf;
    const std::size_t ns = c.isBdf ? 73 : 140;
    const std::size_t at = c.before < 0 ? std::size_t(256 + c.before)
                                        : 256 + std::size_t(c.before) * ns + c.signal * c.width;
    bytes.replace(at, c.width, edfFixture::field(c.text, c.width));
    const auto p = vornaTest::scratchFile("biosemiheader", c.isBdf ? "numbers.bdf" : "numbers.edf");
    vornaTest::writeBytes(p, bytes);
    expectReadOrRefused(p, c.refusal);
    // Nothing of the refusal stays: the good file reads after it.
    vornaTest::writeBytes(p, c.isBdf ? bdf : edf);
    readOk(p);
  }
}

// A start date or time that is no date was read digit by digit ("3x.1?.zz" as 3 January 2000,
// "25.61.99" as the next day's 02:02:39): it is refused naming the field, the rest of the header
// still read.
TEST(BiosemiHeader, StartDatesAndTimesThatAreNoDatesAreRefused) {
  const struct {
    const char* date;
    const char* time;
    const char* refusal; // empty: read, as the day and the second
    int day, second;
  } cases[] = {
      {"3x.1?.zz", "04.05.06", "invalid start date \"3x.1?.zz\": not a date dd.mm.yy.", 0, 0},
      {"01.02.03", "25.61.99", "invalid start time \"25.61.99\": not a time of day hh.mm.ss.", 0,
       0},
      {"01.02.03", "12.60.00", "invalid start time \"12.60.00\"", 0, 0},
      {"01.02.03", "12.00.60", "invalid start time \"12.00.60\"", 0, 0},
      {"1.2.3", "04.05.06", "invalid start date \"1.2.3\"", 0, 0},
      {"01.02.03", "", "invalid start time \"\"", 0, 0},
      {"31.02.20", "04.05.06", "invalid start date \"31.02.20\"", 0, 0},
      {"01.13.20", "04.05.06", "invalid start date \"01.13.20\"", 0, 0},
      {"01.02.03", "23.59.59", "", 1, 59},
      {"29.02.24", "00.00.00", "", 29, 0},
      {"01-02-03", "04:05:06", "", 1, 6}, // the separators are not looked at
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    auto f = twoSignals();
    f.date = c.date;
    f.time = c.time;
    const auto p = fixture("start.bdf", f);
    expectReadOrRefused(p, c.refusal);
    bool error = false;
    vornaString message;
    const auto h = ReadBiosemiHeader(&error, &message, vornaString(p.string()));
    EXPECT_EQ(h.labels.size(), 2u); // the rest of the header is read
    if (!error) {
      EXPECT_EQ(h.startDateTime.day, c.day);
      EXPECT_EQ(h.startDateTime.second, c.second);
    }
  }
}

// A header without data records, or with a signal whose physical minimum is its maximum, gives
// no recording to show: EDF and BDF files built byte by byte are refused with the field named.
TEST(BiosemiHeader, NoRecordsOrAnEmptyPhysicalRangeAreRefused) {
  const auto edfOf = [](edfFixture::File f) {
    f.bdf = false;
    for (auto& signal : f.signals) {
      signal.digitalMin = "-32768";
      signal.digitalMax = "32767";
    }
    return f;
  };
  auto noRecords = twoSignals();
  noRecords.records = "0";
  for (auto& signal : noRecords.signals)
    signal.digital.clear();
  auto flat = twoSignals();
  flat.signals[0].physicalMax = flat.signals[0].physicalMin;
  auto flatStatus = twoSignals();
  flatStatus.signals[1].physicalMin = "1";
  const struct {
    const char* name;
    edfFixture::File file;
    const char* refusal; // empty: read
  } cases[] = {
      {"records.bdf", noRecords, "the number of data records is 0: the file holds no recording."},
      {"records.edf", edfOf(noRecords), "the number of data records is 0"},
      {"flat.bdf", flat,
       "signal 1 \"Fz\" has the same physical minimum and maximum (-100): its samples cannot be "
       "scaled."},
      {"flat.edf", edfOf(flat), "signal 1 \"Fz\" has the same physical minimum and maximum"},
      {"flatstatus.bdf", flatStatus, "signal 2 \"Status\" has the same physical minimum"},
      {"whole.bdf", twoSignals(), ""},
      {"whole.edf", edfOf(twoSignals()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = fixture(c.name, c.file);
    expectReadOrRefused(p, c.refusal);
  }
}

// Two-digit years 85-99 are 19xx, the rest 20xx; a fractional record duration is kept.
TEST(BiosemiHeader, DateAndDurationFields) {
  struct Case {
    std::string date, duration;
    int year;
    double rate;
  };
  for (const Case& c : {Case{"07.03.99", "1", 1999, 4.0}, Case{"07.03.85", "0.5", 1985, 8.0},
                        Case{"07.03.84", "2", 2084, 2.0}, Case{"07.03.00", "0.25", 2000, 16.0}}) {
    auto f = twoSignals();
    f.date = c.date;
    f.time = "23.05.09";
    f.duration = c.duration;
    const auto h = readOk(fixture("date.bdf", f));
    EXPECT_EQ(h.startDateTime.year, c.year) << c.date;
    EXPECT_EQ(h.startDateTime.month, 3);
    EXPECT_EQ(h.startDateTime.day, 7);
    EXPECT_EQ(h.startDateTime.hour, 23);
    EXPECT_EQ(h.startDateTime.minute, 5);
    EXPECT_EQ(h.startDateTime.second, 9);
    EXPECT_DOUBLE_EQ(h.samplingRate, c.rate) << c.duration;
    EXPECT_DOUBLE_EQ(GetHeaderSignalList(h).RecordingLength, 2 * std::stod(c.duration));
  }
}

// Failures come back through the flag and the message, never as an exception.
TEST(BiosemiHeader, FailuresSetTheFlag) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;
  };
  auto impossibleDate = twoSignals();
  impossibleDate.date = "00.00.00";
  auto noSignals = twoSignals();
  noSignals.signals.clear();
  auto missingRecords = twoSignals();
  missingRecords.records = "3";
  const std::string full = edfFixture::image(twoSignals());
  const std::vector<Case> cases = {
      {"date", edfFixture::image(impossibleDate), "invalid start date \"00.00.00\""},
      {"nosignals", edfFixture::image(noSignals), "declares no signals"},
      {"short", full.substr(0, 200), "shorter than the fixed header"},
      {"header", full.substr(0, 600),
       "the file is shorter than its header declares: the number of signals 2 needs a header of "
       "768 bytes, the file has 600."},
      {"data", edfFixture::image(missingRecords),
       "holds 48 bytes of data records, its header "
       "declares 72"},
      {"truncated", full.substr(0, full.size() - 1), "holds 47 bytes"}};
  for (const Case& c : cases) {
    const auto p = vornaTest::scratchFile("biosemiheader", c.name + ".bdf");
    vornaTest::writeBytes(p, c.bytes);
    bool error = false;
    vornaString message;
    EXPECT_NO_THROW(ReadBiosemiHeader(&error, &message, vornaString(p.string())));
    EXPECT_TRUE(error) << c.name;
    EXPECT_NE(message.narrow.find(c.expected), std::string::npos)
        << c.name << ": " << message.narrow;
  }
  bool error = false;
  vornaString message;
  const auto h = ReadBiosemiHeader(&error, &message, vornaString("/nonexistent/x.bdf"));
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadBiosemiHeader - file:\n/nonexistent/x.bdf\ncould not be "
                            "opened for reading.\n");
  EXPECT_EQ(h.filePath.narrow, "/nonexistent/x.bdf");
  EXPECT_EQ(h.directory.narrow, "/nonexistent/");
}

TEST(BiosemiHeader, LabelsKindAndLayoutRules) {
  auto f = twoSignals();
  f.bdf = false;
  f.signals = {{"Status", 2, "-1", "1", "-32768", "32767", {0, 0}},
               {"", 2, "-1", "1", "-32768", "32767", {0, 0}},
               {"STATUS", 2, "-1", "1", "-32768", "32767", {0, 0}},
               {"Status\t", 2, "-1", "1", "-32768", "32767", {0, 0}},
               {" Status", 2, "-1", "1", "-32768", "32767", {0, 0}}};
  f.headerBytesField = "768";
  const auto h = readOk(fixture("labels.edf", f));
  EXPECT_EQ(h.fileKind.narrow, "edf");
  EXPECT_EQ(h.labels[1].narrow, "");
  EXPECT_EQ(h.statusChannel, 3);
  EXPECT_EQ(h.eegSignalCount, 4);
  EXPECT_EQ(h.headerBytes, 256 * 6); // the header-byte field is not trusted
  EXPECT_FALSE(h.isTrialFile);

  auto one = twoSignals();
  one.signals[0].digital.resize(4);
  one.signals[1].digital.resize(4);
  EXPECT_TRUE(readOk(fixture("trial.BDT", one)).isTrialFile);
  EXPECT_FALSE(readOk(fixture("trial.edt", one)).isTrialFile);
  EXPECT_FALSE(readOk(fixture("two.bdt", twoSignals())).isTrialFile);

  auto lower = twoSignals();
  const auto p = fixture("lower.bdf", lower);
  std::string bytes = vornaTest::readBytes(p);
  bytes.replace(1, 7, "biosemi");
  vornaTest::writeBytes(p, bytes);
  EXPECT_EQ(readOk(p).fileKind.narrow, "edf");
}

// EDF+ and BDF+ annotation signals anywhere in the file are left out of the signal lists, which
// keep the other signals in file order with their own rates; a "Status" signal stays listed.
TEST(BiosemiHeader, AnnotationSignalsAreNoSignals) {
  auto f = twoSignals();
  f.signals.insert(f.signals.begin() + 1,
                   {"EDF Annotations", 2, "-1", "1", "-8388608", "8388607", {0, 0, 0, 0}});
  f.signals.push_back({"BDF Annotations", 2, "-1", "1", "-8388608", "8388607", {0, 0, 0, 0}});
  f.signals.push_back({"Cz", 4, "-100", "100", "-8388608", "8388607", edfFixture::ramp(8, 0, 1)});
  // Labels that only resemble the reserved ones are signals.
  f.signals.push_back(
      {"EDF Annotation", 4, "-1", "1", "-8388608", "8388607", edfFixture::ramp(8, 0, 1)});
  const auto h = readOk(fixture("annotations.bdf", f));
  EXPECT_EQ(h.signalCount, 6);
  EXPECT_EQ(h.annotationSignals, (std::vector<int>{1, 3}));
  EXPECT_TRUE(h.isAnnotationSignal(3));
  EXPECT_FALSE(h.isAnnotationSignal(5));
  EXPECT_EQ(h.statusChannel, 2);
  EXPECT_EQ(h.eegSignalCount, 3);
  EXPECT_EQ(h.sampledSignalCount(), 4);
  const auto names = [](const vornaSignalList& list) {
    std::vector<std::string> out;
    for (const auto& n : list.SignalNames)
      out.push_back(n.narrow);
    return out;
  };
  const auto all = GetHeaderSignalList(h);
  EXPECT_EQ(names(all), (std::vector<std::string>{"Fz", "Status", "Cz", "EDF Annotation"}));
  EXPECT_EQ(all.SamplingRates, (std::vector<double>{4, 4, 4, 4}));
  // The ERP/ERF list counts eegSignalCount signals that carry samples.
  EXPECT_EQ(names(GetHeaderSignalListERPERF(h)), (std::vector<std::string>{"Fz", "Status", "Cz"}));
}

TEST(BiosemiHeader, EegChannelSelectionAndCz) {
  vornaBiosemiHeader h;
  h.labels = {vornaString("Cz"), vornaString("Fz"), vornaString("Status")};
  h.setEegChannelLabels(vornaIo::vornaStringList{vornaString("Fz"), vornaString("cz")});
  EXPECT_EQ(h.eegChannelMask, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(h.eegChannelIndices, (std::vector<int>{1, 0}));
  EXPECT_EQ(h.channelCount, 2);
  h.setEegChannelLabels({});
  EXPECT_EQ(h.eegChannelMask, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(h.eegChannelIndices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(h.channelCount, 3);
  h.setCzLabel(vornaString("cz"));
  EXPECT_EQ(h.czChannel, -1);
  h.setCzLabel(vornaString("Fz"));
  EXPECT_EQ(h.czChannel, 1);
}

// Real headers are written back byte for byte, with a zero data area of the right width; a
// written header read back and written again gives the same bytes. test.bdf pads its record
// count with leading blanks, which a header written from numbers does not.
TEST(BiosemiHeader, RoundTripIsByteExact) {
  VORNA_REQUIRE_TESTDATA(dir);
  for (const char* name : {"bdf/test.bdf", "edf/test.edf", "edf/test_uneven_samp.edf"}) {
    const auto h = readOk(dir / name);
    const auto out = vornaTest::scratchFile("biosemiheader", "roundtrip.dat");
    WriteBiosemiHeader(vornaString(out.string()), h);
    std::string original = vornaTest::readBytes(dir / name);
    const std::string written = vornaTest::readBytes(out);
    ASSERT_EQ(written.size(), original.size()) << name;
    if (std::string(name) == "bdf/test.bdf") {
      EXPECT_EQ(original.substr(236, 8), "  1     ");
      original.replace(236, 8, "1       ");
    }
    const auto end = static_cast<std::size_t>(h.headerBytes);
    const auto diff =
        std::mismatch(written.begin(), written.begin() + static_cast<long>(end), original.begin());
    EXPECT_EQ(diff.first - written.begin(), static_cast<long>(end))
        << name << ": first differing header byte";
    EXPECT_EQ(written.find_first_not_of('\0', end), std::string::npos);

    const auto again = vornaTest::scratchFile("biosemiheader", "roundtrip2.dat");
    WriteBiosemiHeader(vornaString(again.string()), readOk(out));
    EXPECT_EQ(vornaTest::readBytes(again), written) << name;
  }
}

// Header texts that are not ASCII: every text field keeps the file's bytes, each shows as its
// Latin-1 character (0xB5 the micro sign), a field written as UTF-8 as UTF-8, and the writer puts
// the bytes back unchanged. Each case replaces one fixture text by another of its length.
TEST(BiosemiHeader, TextsThatAreNotAsciiReadAsLatinOneAndWriteBackUnchanged) {
  const auto shown = [](const char* utf8) { return QString::fromUtf8(utf8); };
  const struct {
    const char* name;
    std::string from, to; // in the file image
    std::function<vornaString(const vornaBiosemiHeader&)> field;
    QString text; // the field as the program shows it
  } cases[] = {
      {"label", "Fz              ", std::string("Fp\xE4 \xF6\xFC") + std::string(10, ' '),
       [](const vornaBiosemiHeader& h) { return h.labels[0]; }, shown("Fp\u00E4 \u00F6\u00FC")},
      {"dimension", "uV      uV      ", "\xB5V      uV      ",
       [](const vornaBiosemiHeader& h) { return h.physicalDimensions[0]; }, shown("\u00B5V")},
      {"dimension in UTF-8", "uV      uV      ", "uV      \xC2\xB5V     ",
       [](const vornaBiosemiHeader& h) { return h.physicalDimensions[1]; }, shown("\u00B5V")},
      {"transducer", "electrode", "\xE9lectrode",
       [](const vornaBiosemiHeader& h) { return h.transducerTypes[0]; }, shown("\u00E9lectrode")},
      {"prefiltering", "HP:0.1Hz",
       "HP\xB7"
       "0.1Hz",
       [](const vornaBiosemiHeader& h) { return h.prefilterings[0].deblankc(); },
       shown("HP\u00B70.1Hz")},
      {"patient", "subject ",
       "s\xFC"
       "bject ",
       [](const vornaBiosemiHeader& h) {
         return vornaString(h.subjectIdentification, 80).deblankc();
       },
       shown("s\u00FCbject")},
      {"recording", "recording ",
       "r\xE9"
       "cording ",
       [](const vornaBiosemiHeader& h) {
         return vornaString(h.recordingIdentification, 80).deblankc();
       },
       shown("r\u00E9cording")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = edfFixture::image(twoSignals());
    const std::size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(c.from.size(), c.to.size());
    bytes.replace(at, c.to.size(), c.to);
    const auto p = vornaTest::scratchFile("biosemiheader", "latin1.bdf");
    vornaTest::writeBytes(p, bytes);
    const vornaBiosemiHeader h = readOk(p);
    EXPECT_EQ(c.field(h).toQString(), c.text);
    if (std::string(c.name) == "label") {
      EXPECT_EQ(GetHeaderSignalList(h).SignalNames[0].toQString(), c.text);
    }

    const auto out = vornaTest::scratchFile("biosemiheader", "latin1-written.bdf");
    WriteBiosemiHeader(vornaString(out.string()), h);
    const std::string written = vornaTest::readBytes(out);
    const auto end = static_cast<std::size_t>(h.headerBytes);
    ASSERT_GE(written.size(), end);
    EXPECT_EQ(written.substr(0, end), bytes.substr(0, end));
  }
}

TEST(BiosemiHeader, WriterRendersFields) {
  vornaBiosemiHeader h;
  h.firstByte = '0';
  std::memset(h.identification, ' ', 7);
  std::memset(h.subjectIdentification, 'S', 80);
  std::memset(h.recordingIdentification, 'R', 80);
  std::memset(h.reservedRaw, ' ', 44);
  h.startDateTime.setDate(2024, 3, 5);
  h.startDateTime.setTime(9, 7, 3, 0);
  h.fileKind = "edf";
  h.recordCount = 2;
  h.recordDuration = 0.5;
  h.signalCount = 2;
  h.labels = {vornaString("ABCDEFGHIJKLMNOPQRST"), vornaString("B")};
  h.transducerTypes = {vornaString("t"), vornaString("t")};
  h.physicalDimensions = {vornaString("uV"), vornaString("uV")};
  h.prefilterings = {vornaString(""), vornaString("")};
  h.signalReserved = {vornaString(""), vornaString("")};
  h.physicalMinimum = {-0.000123456, -1000000.0};
  h.physicalMaximum = {1.0, 1000000.0};
  h.digitalMinimum = {-8388608.0, -32768.0};
  h.digitalMaximum = {8388607.0, 32767.0};
  h.samplesPerRecord = {3, 5};
  const auto p = vornaTest::scratchFile("biosemiheader", "rendered.edf");
  WriteBiosemiHeader(vornaString(p.string()), h);
  const std::string b = vornaTest::readBytes(p);
  ASSERT_EQ(b.size(), 768u + 2u * 2u * (3u + 5u)); // EDF: 2 bytes per sample, own rates
  EXPECT_EQ(b.substr(168, 16), "05.03.2409.07.03");
  EXPECT_EQ(b.substr(184, 8), "768     ");
  EXPECT_EQ(b.substr(244, 8), "0.5     ");
  EXPECT_EQ(b.substr(256, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(b.substr(256 + 2 * 16 + 2 * 80 + 2 * 8, 16), "-0.00012-1e+06  ");
  EXPECT_EQ(b.substr(256 + 2 * 16 + 2 * 80 + 4 * 8, 16), "1       1e+06   ");
  EXPECT_EQ(b.substr(256 + 2 * 16 + 2 * 80 + 6 * 8, 16), "-8388608-32768  ");
  const auto back = readOk(p);
  EXPECT_EQ(back.samplesPerRecord, (std::vector<int>{3, 5}));
  EXPECT_DOUBLE_EQ(back.recordDuration, 0.5);
  EXPECT_DOUBLE_EQ(back.physicalMinimum(0), -0.00012);
  EXPECT_EQ(back.startDateTime.year, 2024);
}

} // namespace
