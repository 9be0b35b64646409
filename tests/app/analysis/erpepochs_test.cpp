// Trigger-based epoch extraction and the epoch stage: the epoch window, the event filters and
// subdivision, the session and condition files against numpy slices of filtered data, the skip
// rule, failures and the stop at the step's progress points.
#include "analysis/analysisjobqueue.h"
#include "analysis/erpavgfiles.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "document/qvornadoc.h"
#include "erpfixture.h"
#include "erpfixtures.h"
#include "failingwrites.h"
#include "filesnapshot.h"
#include "progressstop.h"
#include "taskresponder.h"
#include "vornatest.h"

#include "core/vornastringlist.h"
#include "core/workerpool.h"
#include "formats/conditionfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

#include "erpepochs_reference.inc"

namespace fs = std::filesystem;

// Cuts epochs out of small synthetic recordings with ExtractEegEpochs, directly and through the
// stage that calls it, and checks the session file, the condition file, the log and the document's
// trigger positions. A test writes a sequential file and a timing file into a fresh folder, sets
// the epoch settings on the thread, calls extract or stage2 and reads the results back from disk.
// The big-endian readers below decode the session file independently of the library's own reader.
// An empty text means success, but also a stop or a canceled dialog, so those tests look at the
// flags as well. The fixture's thread keeps its settings between calls within one test.
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The bytes go through unsigned char because a plain char may be signed: 0xFF would widen to -1
// and overwrite the high byte. The final cast brings the sign back, so FF FF reads as -1, which is
// the version number checked below.
int16_t be16(const std::string& b, std::size_t at) {
  return static_cast<int16_t>((static_cast<unsigned char>(b[at]) << 8) |
                              static_cast<unsigned char>(b[at + 1]));
}
// Returns the raw bits, so that floats can be compared bit for bit as well as by value.
uint32_t be32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// memcpy moves the bits into the float; reading them through a float pointer would break the
// aliasing rules of C++.
float beFloat(const std::string& b, std::size_t at) {
  const uint32_t bits = be32(b, at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// The values of a session file written by ExtractEegEpochs, trial by trial: [t](channel, sample).
std::vector<arma::Mat<double>> sessionTrials(const std::string& b, int channels, int points) {
  // The header grows with the number of channels and trials, so its length is taken from the file,
  // at byte 6, and not assumed.
  const std::size_t headerLength = static_cast<std::size_t>(be16(b, 6));
  const std::size_t trialBytes = 4u * static_cast<std::size_t>(channels * points);
  std::vector<arma::Mat<double>> trials;
  // A trial cut off at the end of the file is left out without a word. Callers therefore check the
  // number of trials before they compare values.
  for (std::size_t at = headerLength; at + trialBytes <= b.size(); at += trialBytes) {
    arma::Mat<double> trial(static_cast<arma::uword>(channels), static_cast<arma::uword>(points));
    // In the file the channels of one sample lie together: with 4 channels, channel 2 of sample 3
    // (both from 0) is value 3 x 4 + 2 = 14.
    for (int s = 0; s < points; ++s)
      for (int c = 0; c < channels; ++c)
        trial(static_cast<arma::uword>(c), static_cast<arma::uword>(s)) =
            beFloat(b, at + 4u * static_cast<std::size_t>(s * channels + c));
    trials.push_back(trial);
  }
  return trials;
}

class ErpEpochs : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::ERPERF;
    thread.dataFormat = QVorna::EGI;
    // The ampersand in the folder name lets the plot test see whether the path is escaped in the
    // log. The slash at the end is needed because the picture's path is made by appending to this
    // string.
    thread.logFolder = q(folder("log&folder")) + "/";
    EpochsReply& e = thread.epochSettings;
    // At 250 Hz, the rate of most recordings here, 50 points reach back 200 ms and 10 points reach
    // forward 40 ms. With the trigger's own sample an epoch has 61 samples.
    e.ERPERF_EpochsPreTrig = 50;
    e.ERPERF_EpochsPostTrig = 10;
  }
  // Wipes what an earlier run or an earlier pass of a loop left under the same name; otherwise an
  // old session file could pass for a new one. Two folders needed at the same time must have
  // different names.
  fs::path folder(const std::string& name) {
    const fs::path dir = vornaTest::scratchDir() / "erpepochs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
  // A recording "s01.RAW" (never read) with its timing file and a sequential file of `samples`
  // zero samples at 250 Hz.
  fs::path recording(const fs::path& dir, const std::vector<std::pair<std::string, double>>& events,
                     int samples = 1000, int channels = 2) {
    // The defaults give 4 s of data: 1000 samples at 250 Hz. The timing file shares the base name
    // s01 with the recording, whose path is returned although no such file exists.
    erpFixture::writeTaw(dir / "s01.LP40.TAW",
                         arma::Mat<double>(channels, samples, arma::fill::zeros), 250);
    erpFixture::writeTiming(dir / "s01.t", events);
    return dir / "s01.RAW";
  }
  QString extract(const fs::path& raw, const fs::path& taw) {
    // Only these two flags are reset. The session name and the totals keep their former values,
    // which lets the failure tests see that a failed call leaves the session name alone.
    canceled = skipped = false;
    return thread.ExtractEegEpochs(canceled, skipped, session, eventTotal, typeTotal, typeNames,
                                   typeCounts, q(raw), q(taw), QVorna::EGI);
  }
  // The condition file's event names and stored positions.
  void readCondition(const fs::path& path, QStringList* names, std::vector<int32_t>* values) {
    // The results come back through pointers because ASSERT_TRUE needs a function that returns
    // void. Names are appended, so callers pass an empty list.
    std::vector<vornaFileTypes::vornaTriggerBit> bits;
    int32_t distinct = 0;
    vornaIo::vornaStringList codes;
    ASSERT_TRUE(vornaFileTypes::ReadConditionFile(&bits, values, &distinct, &codes,
                                                  vornaIo::vornaString(path.string())));
    for (const auto& b : bits)
      *names << b.name.toQString();
  }

  // Members are destroyed in reverse order: the responder, which refers to the thread and the
  // channel, goes first, then the thread, and only after it the queue, channel and document that
  // were attached to it.
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  bool canceled = false;
  bool skipped = false;
  QString session;
  int eventTotal = 0;
  int typeTotal = 0;
  vornaIo::vornaStringList typeNames;
  std::vector<int32_t> typeCounts;
};

TEST_F(ErpEpochs, EpochWindowDropsEventsThatLeaveTheRecording) {
  const fs::path dir = folder("window");
  // 250 Hz, 50 samples before and 10 after: 200 ms is not after the first 200 ms, 204 ms is
  // (position 51); position 989 + 10 < 1000 stays, 990 + 10 = 1000 leaves.
  const fs::path raw =
      recording(dir, {{"7", 0.200}, {"7", 0.204}, {"8", 989 * 0.004}, {"9", 990 * 0.004}});
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_EQ(session, q(dir / "s01.LP40.SES"));
  // At 250 Hz the four events lie at samples 50, 51, 989 and 990. The first would begin at sample
  // 0 and the last would end at 1000, one past the end, so the middle two stay.
  EXPECT_EQ(doc.triggerPositions, (QList<int>{51, 989}));
  // The totals and the type list describe the events that were kept: code 9 occurs just once, in a
  // dropped event, and so is missing from the types.
  EXPECT_EQ(eventTotal, 2);
  EXPECT_EQ(typeTotal, 2);
  EXPECT_EQ(typeNames.toQStringList(), (QStringList{"7", "8"}));
  EXPECT_EQ(typeCounts, (std::vector<int32_t>{1, 1}));
  QStringList names;
  std::vector<int32_t> values;
  readCondition(dir / "s01.LP40.SES.CON", &names, &values);
  EXPECT_EQ(names, (QStringList{"7", "8"}));
  EXPECT_EQ(values.size(), 2u);
  // Each event left out is named in the log with why.
  EXPECT_EQ(channel.logLines.filter(" left out: "),
            (QStringList{"event 1 (code 7 at sample 50) left out: its epoch would start at sample "
                         "0, 50 samples before the trigger, and must start after the recording's "
                         "first sample.",
                         "event 4 (code 9 at sample 990) left out: its epoch would end at sample "
                         "1000, 10 samples after the trigger, past the recording's last sample "
                         "999."}))
      << channel.logLines.join('\n').toStdString();
  // The output is built under temporary names; after a success none of these may remain beside the
  // finished files.
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES.tmp"));
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES.CON.tmp"));
}

TEST_F(ErpEpochs, EventsPastMidnightKeepTheirDistanceFromTheStart) {
  const fs::path dir = folder("midnight");
  // Starts at 23:59:59; an event 2 s later lies on the next day.
  erpFixture::Start start;
  start.hour = 23;
  start.minute = 59;
  start.second = 59;
  erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 1000, arma::fill::zeros), 250, start);
  erpFixture::writeTiming(dir / "s01.t", {{"5", 2.0}});
  // The event falls at 00:00:01, which as a mere time of day lies 86398 s before the start. With
  // the date counted in, the distance is 2 s, or 500 samples at 250 Hz.
  EXPECT_EQ(extract(dir / "s01.RAW", dir / "s01.TAW"), QString());
  EXPECT_EQ(doc.triggerPositions, (QList<int>{500}));
}

TEST_F(ErpEpochs, KeepOnlyAndIgnoreFilterEventsAndTheirTypes) {
  struct Case {
    bool keep;
    const char* keepText;
    bool ignore;
    const char* ignoreText;
    QStringList names; // events left, in order
    QStringList types; // types left
    int events;        // event total
    QStringList log;   // the events left out, as the log names them
  };
  const QString notUsed = " left out: code %1 is not among the event codes to use.";
  const QString ignored = " left out: code %1 is among the event codes to ignore.";
  // The five events have the codes 11, 12, 13, 14, 12. The use-only list is applied first and the
  // ignore list to what it leaves, as the second case and the order of its log lines show. The
  // third case has a leading blank and a hexadecimal code: 0x0E is 14. In the fourth the entry x
  // ends the list, so 13 behind it is not used and two events of 12 remain.
  const Case cases[] = {
      {true,
       "12 13",
       false,
       "",
       {"12", "13", "12"},
       {"12", "13"},
       3,
       {"event 1 (code 11)" + notUsed.arg(11), "event 4 (code 14)" + notUsed.arg(14)}},
      {true,
       "12 13",
       true,
       "12",
       {"13"},
       {"13"},
       1,
       {"event 1 (code 11)" + notUsed.arg(11), "event 4 (code 14)" + notUsed.arg(14),
        "events 2, 5 (code 12)" + ignored.arg(12)}},
      {false,
       "",
       true,
       " 0x0E 11",
       {"12", "13", "12"},
       {"12", "13"},
       3,
       {"event 1 (code 11)" + ignored.arg(11), "event 4 (code 14)" + ignored.arg(14)}},
      {true,
       "12 x 13",
       false,
       "",
       {"12", "12"},
       {"12"},
       2,
       {"event 1 (code 11)" + notUsed.arg(11), "event 3 (code 13)" + notUsed.arg(13),
        "event 4 (code 14)" + notUsed.arg(14)}},
  };
  for (const Case& c : cases) {
    channel.logLines.clear();
    // The folder is emptied in every pass, so the condition file read below comes from this case's
    // settings.
    const fs::path dir = folder("filters");
    const fs::path raw =
        recording(dir, {{"11", 0.4}, {"12", 0.8}, {"13", 1.2}, {"14", 1.6}, {"12", 2.0}});
    // All four settings are written in every pass because the thread would otherwise carry over
    // those of the case before.
    EpochsReply& e = thread.epochSettings;
    e.ERPERF_EpochsUseOnlyEventsStatus = c.keep;
    e.ERPERF_EpochsUseOnlyEvents = c.keepText;
    e.ERPERF_EpochsIgnoreTrialsStatus = c.ignore;
    e.ERPERF_EpochsIgnoreEvents = c.ignoreText;
    ASSERT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString()) << c.keepText << c.ignoreText;
    QStringList names;
    std::vector<int32_t> values;
    readCondition(dir / "s01.LP40.SES.CON", &names, &values);
    EXPECT_EQ(names, c.names) << c.keepText << " / " << c.ignoreText;
    EXPECT_EQ(typeNames.toQStringList(), c.types) << c.keepText << " / " << c.ignoreText;
    EXPECT_EQ(eventTotal, c.events) << c.keepText << " / " << c.ignoreText;
    EXPECT_EQ(typeTotal, static_cast<int>(c.types.size()));
    // The document's trigger positions must match the condition file in number, or later steps
    // would pair triggers with the wrong codes.
    EXPECT_EQ(doc.triggerPositions.size(), c.names.size());
    EXPECT_EQ(channel.logLines.filter(" left out: "), c.log)
        << c.keepText << " / " << c.ignoreText << "\n"
        << channel.logLines.join('\n').toStdString();
  }
}

TEST_F(ErpEpochs, SubdivisionNumbersThePartsOfEachType) {
  struct Case {
    int parts;
    QStringList names;
  };
  // Five events of 12 in two parts: 2.5 per part, so the third is the first of part 2. Three
  // events of 7 in ten parts rise one part per event.
  const Case cases[] = {
      {2, {"121", "71", "121", "72", "122", "122", "72", "122"}},
      {10, {"122", "72", "123", "73", "124", "125", "74", "126"}},
  };
  for (const Case& c : cases) {
    // The part number is appended to the code, so 12 in part 1 becomes "121". In two parts the
    // three events of 7 have 1.5 per part and become 71, 72, 72. In ten parts a part has half an
    // event of 12, so even the first event is past part 1 and becomes "122".
    const fs::path dir = folder("subdivide");
    const fs::path raw = recording(dir, {{"12", 0.4},
                                         {"7", 0.6},
                                         {"12", 0.8},
                                         {"7", 1.0},
                                         {"12", 1.2},
                                         {"12", 1.6},
                                         {"7", 1.8},
                                         {"12", 2.0}});
    thread.epochSettings.ERPERF_EpochsSubdivideInNPartsStatus = true;
    thread.epochSettings.ERPERF_EpochsSubdivideNParts = c.parts;
    ASSERT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
    QStringList names;
    std::vector<int32_t> values;
    readCondition(dir / "s01.LP40.SES.CON", &names, &values);
    // Two types are expected, not the subdivided names such as "121" that go into the condition
    // file.
    EXPECT_EQ(names, c.names) << c.parts;
    // The bookkeeping keeps the undivided types.
    EXPECT_EQ(typeNames.toQStringList(), (QStringList{"12", "7"}));
  }
}

TEST_F(ErpEpochs, SessionFileHoldsNumpySlicesOfTheFilteredData) {
  const fs::path dir = folder("slices");
  arma::Mat<double> data(kEpochChannels, kEpochSamples);
  for (int c = 0; c < kEpochChannels; ++c)
    for (int k = 0; k < kEpochSamples; ++k) {
      // The reference arrays hold floats as their 32-bit patterns, one channel after the other.
      // Copying the bits keeps the values exact, where decimal text might round them.
      float f;
      std::memcpy(&f, &kEpochFiltered[c * kEpochSamples + k], 4);
      data(static_cast<arma::uword>(c), static_cast<arma::uword>(k)) = f;
    }
  erpFixture::writeTaw(dir / "s01.LP40.TAW", data, kEpochRate);
  // Sample positions are turned into seconds, the unit of the timing file; the step has to find
  // its way back to the same samples.
  std::vector<std::pair<std::string, double>> events;
  for (int p : kEpochEvents)
    events.emplace_back("3", p / static_cast<double>(kEpochRate));
  erpFixture::writeTiming(dir / "s01.t", events);
  thread.epochSettings.ERPERF_EpochsPreTrig = kEpochPre;
  thread.epochSettings.ERPERF_EpochsPostTrig = kEpochPost;
  // The reference slices are the filtered data as they are, so any subtraction would spoil the
  // comparison of bits.
  thread.epochSettings.ERPERF_SubtractBaseline = false;
  // Taken after the inputs are written and before the step runs, so a later difference can come
  // only from the step.
  const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir);
  ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
  EXPECT_EQ(doc.triggerPositions, QList<int>(std::begin(kEpochKept), std::end(kEpochKept)));
  // The filtered recording and its timing file stay byte for byte.
  EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{});

  const std::string b = vornaTest::readBytes(dir / "s01.LP40.SES");
  const int trials = static_cast<int>(std::size(kEpochKept));
  // The one extra point is the sample of the trigger itself.
  const int points = kEpochPre + kEpochPost + 1;
  const std::size_t headerLength = static_cast<std::size_t>(be16(b, 6));
  // The 13 session fields of 16 bits start at byte 104 and end at 130. One 16-bit category length
  // follows, then a zero and a gain of 16 bits for each channel; the category's own block begins
  // behind them.
  const std::size_t block = 130 + 2 + 4 * kEpochChannels;
  // Version -1 goes with trials stored as floats.
  EXPECT_EQ(be16(b, 4), -1);
  EXPECT_EQ(b.substr(12, 24), "VORNA generated EGI file");
  EXPECT_EQ(be16(b, 104 + 2 * 7), 1);              // one category
  EXPECT_EQ(be16(b, 104 + 2 * 8), kEpochChannels); // channels
  EXPECT_EQ(be16(b, block + 82), trials);
  EXPECT_EQ(be16(b, block + 84), points);
  EXPECT_EQ(be16(b, block + 86), kEpochRate);
  // The category block has 90 fixed bytes and 4 more for each trial, and the data begins directly
  // behind it.
  EXPECT_EQ(headerLength, block + 90 + 4 * static_cast<std::size_t>(trials));
  // An ASSERT, because the loops below index straight into the string and would run past the end
  // of a shorter file.
  ASSERT_EQ(b.size(), headerLength + 4u * trials * points * kEpochChannels);
  // Trial after trial, sample after sample, all channels of a sample together.
  int mismatches = 0;
  for (int t = 0; t < trials; ++t)
    for (int s = 0; s < points; ++s)
      for (int c = 0; c < kEpochChannels; ++c) {
        // File and reference are ordered differently: in the file the channel runs fastest, in the
        // reference the sample does. With 2 channels and 5 points, channel 1 of sample 3 in trial
        // 0 is value 7 in the file and value 8 in the reference.
        const uint32_t got = be32(
            b, headerLength + 4u * static_cast<std::size_t>((t * points + s) * kEpochChannels + c));
        const uint32_t want = kEpochSlices[(t * kEpochChannels + c) * points + s];
        mismatches += got != want;
      }
  EXPECT_EQ(mismatches, 0);

  // The averaging step's reader takes every trial back with the very floats written.
  QVornaDataProcessing::erpAverage::EpochFile epochs;
  QString error;
  // The trial, channel and point counts are asserted next, since x and the loops are sized from
  // the expected numbers and not from the file.
  ASSERT_TRUE(epochs.open(erpTest::qpath(dir / "s01.LP40.SES"), &error)) << error.toStdString();
  ASSERT_EQ(epochs.trials, trials);
  ASSERT_EQ(epochs.channels, kEpochChannels);
  ASSERT_EQ(epochs.points, points);
  EXPECT_EQ(epochs.rate, kEpochRate);
  arma::Mat<double> x(kEpochChannels, points);
  int misread = 0;
  for (int t = 0; t < trials; ++t) {
    ASSERT_TRUE(epochs.readTrial(t, x, &error)) << error.toStdString();
    for (int s = 0; s < points; ++s)
      for (int c = 0; c < kEpochChannels; ++c) {
        float want;
        std::memcpy(&want, &kEpochSlices[(t * kEpochChannels + c) * points + s], 4);
        // Every float has an exact double, so a plain comparison is enough here; no tolerance is
        // needed.
        misread += x(static_cast<arma::uword>(c), static_cast<arma::uword>(s)) != double(want);
      }
  }
  EXPECT_EQ(misread, 0);
}

// The reference slices with each channel's mean over the first 26 samples (-100 ... 0 ms at
// 250 Hz with 25 pretrigger samples) taken off.
TEST_F(ErpEpochs, SessionFileHoldsTheSlicesLessTheirBaselines) {
  const fs::path dir = folder("slices-baseline");
  arma::Mat<double> data(kEpochChannels, kEpochSamples);
  for (int c = 0; c < kEpochChannels; ++c)
    for (int k = 0; k < kEpochSamples; ++k) {
      float f;
      std::memcpy(&f, &kEpochFiltered[c * kEpochSamples + k], 4);
      data(static_cast<arma::uword>(c), static_cast<arma::uword>(k)) = f;
    }
  erpFixture::writeTaw(dir / "s01.LP40.TAW", data, kEpochRate);
  std::vector<std::pair<std::string, double>> events;
  for (int p : kEpochEvents)
    events.emplace_back("3", p / static_cast<double>(kEpochRate));
  erpFixture::writeTiming(dir / "s01.t", events);
  EpochsReply& e = thread.epochSettings;
  e.ERPERF_EpochsPreTrig = kEpochPre;
  e.ERPERF_EpochsPostTrig = kEpochPost;
  // Switched on explicitly, with the window given in ms; the epoch itself is set in samples.
  e.ERPERF_SubtractBaseline = true;
  e.ERPERF_BaselineStart = -100;
  e.ERPERF_BaselineEnd = 0;
  ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
  // The log gives the window in samples too: 100 ms at 250 Hz are 25 samples.
  EXPECT_TRUE(channel.logLines.contains(
      "subtracting the baseline -100 ... 0 ms (samples -25 ... 0 of the trigger at 250 Hz) from "
      "every epoch."))
      << channel.logLines.join('\n').toStdString();
  const int points = kEpochPre + kEpochPost + 1;
  const std::vector<arma::Mat<double>> trials =
      sessionTrials(vornaTest::readBytes(dir / "s01.LP40.SES"), kEpochChannels, points);
  ASSERT_EQ(trials.size(), std::size(kEpochKept));
  double worst = 0.0;
  for (std::size_t t = 0; t < trials.size(); ++t)
    for (int c = 0; c < kEpochChannels; ++c) {
      arma::Row<double> slice(points);
      for (int k = 0; k < points; ++k) {
        float f;
        std::memcpy(&f, &kEpochSlices[(t * kEpochChannels + c) * points + k], 4);
        slice(k) = f;
      }
      // The columns 0 to kEpochPre include the trigger's own sample because the window ends at 0
      // ms. Leaving it out would shift every value of the channel by the difference of the two
      // means.
      slice -= arma::mean(slice.cols(0, kEpochPre));
      worst = std::max(worst, arma::abs(trials[t].row(c) - slice).max());
    }
  // The values are compared with a tolerance and not bit for bit, since the subtracted result is
  // rounded to float when it is written.
  EXPECT_LT(worst, 1e-4);
}

// Recordings with DC offsets of tens of mV (a BioSemi amplifier without a high-pass): every
// channel of every epoch has a zero mean over its baseline window, far below the offsets' float
// resolution, while the rest of the epoch keeps its shape; unticked, the offsets stay.
TEST_F(ErpEpochs, BaselinesOfTheEpochsAreZeroDespiteOffsetsOfTensOfMillivolts) {
  const int rate = 512;
  const int channels = 4;
  const int samples = 20 * rate;
  const double offsets[channels] = {12500.0, -48000.0, 75000.0, 30.0}; // µV
  arma::arma_rng::set_seed(512);
  // A fixed seed gives the same noise in every run, so a failure can be repeated.
  arma::Mat<double> data = 20.0 * arma::randn<arma::Mat<double>>(channels, samples);
  for (int c = 0; c < channels; ++c)
    for (int k = 0; k < samples; ++k)
      data(static_cast<arma::uword>(c), static_cast<arma::uword>(k)) +=
          offsets[c] + 500.0 * std::sin(k * 0.0007 * (c + 1)); // a slow drift besides
  std::vector<std::pair<std::string, double>> events;
  // At 512 Hz, 223.7 samples are 0.437 s. The fraction changes from event to event, so triggers
  // fall between samples and the step has to choose one. The last event, near sample 9237, still
  // has its 100 points before the end at 10240.
  for (int i = 0; i < 40; ++i) // off the millisecond grid: 1 s + i x 0.437 s, 1/3 sample late
    events.emplace_back(i % 2 ? "2" : "1", (rate + i * 223.7 + 1.0 / 3) / rate);
  // The limits in ms go to the nearest sample: -100 ms is -51.2 and becomes -51, -50 ms is -25.6
  // and becomes -26, 195 ms is 99.84 and becomes 100. The window 0 ... 0 holds one sample, the
  // trigger's, and the last window lies wholly behind the trigger.
  const struct {
    int start, end;  // ms
    int first, last; // samples from the trigger
  } windows[] = {{-100, 0, -51, 0}, {-50, 20, -26, 10}, {0, 0, 0, 0}, {100, 195, 51, 100}};
  for (const auto& w : windows) {
    for (const bool subtract : {true, false}) {
      SCOPED_TRACE(std::to_string(w.start) + " ... " + std::to_string(w.end) +
                   (subtract ? " ms subtracted" : " ms not subtracted"));
      const fs::path dir = folder("offsets");
      erpFixture::writeTaw(dir / "s01.TAW", data, rate);
      erpFixture::writeTiming(dir / "s01.t", events);
      EpochsReply& e = thread.epochSettings;
      e.ERPERF_EpochsPreTrig = 52; // -101.6 ms
      e.ERPERF_EpochsPostTrig = 100;
      e.ERPERF_SubtractBaseline = subtract;
      e.ERPERF_BaselineStart = w.start;
      e.ERPERF_BaselineEnd = w.end;
      ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.TAW"), QString());
      // An epoch has 52 + 1 + 100 = 153 samples, and the trigger is column 52.
      const std::vector<arma::Mat<double>> trials =
          sessionTrials(vornaTest::readBytes(dir / "s01.SES"), channels, 153);
      ASSERT_EQ(trials.size(), events.size());
      double worstBaseline = 0.0;
      double worstShape = 0.0;
      for (std::size_t t = 0; t < trials.size(); ++t) {
        // The position comes from the document, so the check does not have to repeat how the step
        // rounds an event that falls between two samples.
        const int trigger = doc.triggerPositions.at(static_cast<int>(t));
        // What was stored, as floats, around the trigger.
        arma::Mat<double> stored(channels, 153);
        // The sequential file holds floats, so the comparison must start from the rounded values.
        // Near 75000 neighbouring floats are about 0.008 apart, more than the tolerance used
        // below.
        for (int c = 0; c < channels; ++c)
          for (int k = 0; k < 153; ++k)
            stored(static_cast<arma::uword>(c), static_cast<arma::uword>(k)) = static_cast<float>(
                data(static_cast<arma::uword>(c), static_cast<arma::uword>(trigger - 52 + k)));
        // Column 52 + w.first is the window's first sample: -51 gives column 1. The mean runs
        // along the samples and leaves one value per channel.
        const arma::Col<double> means =
            arma::mean(trials[t].cols(static_cast<arma::uword>(52 + w.first),
                                      static_cast<arma::uword>(52 + w.last)),
                       1);
        worstBaseline = std::max(worstBaseline, arma::abs(means).max());
        // Built from the stored floats with the mean taken in double. A mean rounded to float near
        // 75000 could be off by almost 0.004 and fail the limit of 0.001.
        arma::Mat<double> expected = stored;
        if (subtract)
          expected.each_col() -= arma::mean(stored.cols(static_cast<arma::uword>(52 + w.first),
                                                        static_cast<arma::uword>(52 + w.last)),
                                            1);
        worstShape = std::max(worstShape, arma::abs(trials[t] - expected).max());
      }
      // The other branch proves that the offsets really are in the data: without subtraction the
      // largest mean stays above 10000, so the near-zero means come from the subtraction.
      if (subtract)
        EXPECT_LT(worstBaseline, 1e-3);
      else
        EXPECT_GT(worstBaseline, 10000.0);
      // Without subtraction the floats pass through unchanged, hence the far tighter limit.
      EXPECT_LT(worstShape, subtract ? 1e-3 : 0.0 + 1e-9);
    }
  }
}

// The epoch is set in samples and the baseline in ms: a baseline that does not lie inside the
// epoch (each end taken at its nearest sample) is refused naming both windows, and nothing is
// written; unticked, it is no matter.
TEST_F(ErpEpochs, ABaselineOutsideTheEpochIsRefusedNamingBothWindows) {
  // At 512 Hz -100 ms is sample -51.2, taken as -51. An epoch with 51 points before the trigger
  // holds it, although it starts at -99.6 ms, and one with 50 does not. Likewise 196 ms is 100.35
  // and fits into 100 points after the trigger. A window that ends before it starts has its own
  // message.
  const struct Case {
    int pre, post, start, end;
    bool subtract;
    const char* refusal; // empty: accepted
  } cases[] = {
      {25, 100, -100, 0, true,
       "The baseline window -100 ... 0 ms does not lie inside the epoch -48.8 ... 195.3 ms (25 "
       "pretrigger and 100 posttrigger points at 512 Hz)."},
      {52, 100, 0, 300, true,
       "The baseline window 0 ... 300 ms does not lie inside the epoch -101.6 ... 195.3 ms (52 "
       "pretrigger and 100 posttrigger points at 512 Hz)."},
      {52, 100, 0, -100, true,
       "The baseline window 0 ... -100 ms holds no sample: it ends before it starts. The epoch "
       "is -101.6 ... 195.3 ms (52 pretrigger and 100 posttrigger points at 512 Hz)."},
      {51, 100, -100, 0, true, ""}, // -100 ms is sample -51 (-99.6 ms)
      {50, 100, -100, 0, true,
       "The baseline window -100 ... 0 ms does not lie inside the epoch -97.7 ... 195.3 ms"},
      {52, 100, 190, 196, true, ""}, // 196 ms is sample 100
      {25, 100, -100, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pre) + "/" + std::to_string(c.post) + " " +
                 std::to_string(c.start) + " ... " + std::to_string(c.end));
    const fs::path dir = folder("outside");
    erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 2048, arma::fill::zeros), 512);
    erpFixture::writeTiming(dir / "s01.t", {{"1", 1.0}, {"1", 2.0}});
    EpochsReply& e = thread.epochSettings;
    e.ERPERF_EpochsPreTrig = c.pre;
    e.ERPERF_EpochsPostTrig = c.post;
    e.ERPERF_SubtractBaseline = c.subtract;
    e.ERPERF_BaselineStart = c.start;
    e.ERPERF_BaselineEnd = c.end;
    // A marker that a refused call must leave in place; an accepted one replaces it.
    session = "unchanged";
    const QString text = extract(dir / "s01.RAW", dir / "s01.TAW");
    // An empty refusal text marks the cases that must succeed and leave a session file.
    if (*c.refusal == 0) {
      EXPECT_EQ(text, QString());
      EXPECT_TRUE(fs::exists(dir / "s01.SES"));
      continue;
    }
    // Only the beginning is compared, since the message goes on with advice and one case lists
    // just its first part.
    EXPECT_TRUE(text.startsWith("<span style=\"color:#ff0000\">## " + QString(c.refusal)))
        << text.toStdString();
    EXPECT_EQ(session, "unchanged");
    for (const char* name : {"s01.SES", "s01.SES.tmp", "s01.SES.CON"})
      EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
}

// Events saved to the microsecond at every residue of the sampling grid are cut at their own
// sample: the trigger column of each epoch holds the event's sample number (the data is a ramp).
TEST_F(ErpEpochs, EachEpochIsCutAtItsEventsOwnSampleAtEveryResidueOfTheGrid) {
  for (const int rate : {250, 512, 1000, 2048}) {
    SCOPED_TRACE(rate);
    const fs::path dir = folder("grid");
    // The last event is at sample 2 x rate - 1 and needs 4 more; the 20 spare samples keep its
    // epoch inside the recording.
    const int samples = 2 * rate + 20;
    arma::Mat<double> ramp(1, static_cast<arma::uword>(samples));
    for (int k = 0; k < samples; ++k)
      ramp(0, static_cast<arma::uword>(k)) = k;
    erpFixture::writeTaw(dir / "s01.TAW", ramp, rate);
    std::vector<std::pair<std::string, double>> events;
    QList<int> own;
    // One event on every sample of a whole second. At 2048 Hz sample 2049 is 1.00048828 s, saved
    // as 1.000488, which multiplied back gives 2048.9994: cutting off the fraction would land one
    // sample early, while rounding finds 2049.
    for (int k = rate; k < 2 * rate; ++k) {
      events.emplace_back("1", static_cast<double>(k) / rate);
      own << k;
    }
    erpFixture::writeTiming(dir / "s01.t", events);
    thread.epochSettings.ERPERF_EpochsPreTrig = 3;
    thread.epochSettings.ERPERF_EpochsPostTrig = 4;
    thread.epochSettings.ERPERF_SubtractBaseline = false; // the ramp as it is
    ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.TAW"), QString());
    EXPECT_EQ(doc.triggerPositions, own);
    const std::vector<arma::Mat<double>> trials =
        sessionTrials(vornaTest::readBytes(dir / "s01.SES"), 1, 8);
    ASSERT_EQ(trials.size(), static_cast<std::size_t>(rate));
    int early = 0;
    // Column 3 is the trigger, behind 3 samples before it. Because the ramp's value is the sample
    // number, a wrong cut shows up as a wrong value; any mismatch counts, early or late.
    for (int i = 0; i < rate; ++i)
      early += trials[static_cast<std::size_t>(i)](0, 3) != own[i];
    EXPECT_EQ(early, 0);
  }
}

// Epochs cut on several threads give the session file of one thread, byte for byte: 97 events
// over groups of uneven size, 9 channels of random values.
TEST_F(ErpEpochs, EpochsOnAnyThreadCountGiveTheSameSessionFile) {
  // Random data make an epoch in the wrong place visible, and the fixed seed keeps the data the
  // same between runs.
  arma::arma_rng::set_seed(97);
  const arma::Mat<double> data = arma::randn<arma::Mat<double>>(9, 30000);
  std::vector<std::pair<std::string, double>> events;
  // The events run from 0.5 s to 112.82 s in a recording of 120 s, so all 97 epochs are whole. As
  // 97 is prime, no thread count above 1 divides them evenly.
  for (int k = 0; k < 97; ++k)
    events.emplace_back(std::to_string(1 + k % 3), 0.5 + k * 1.17);
  // Filled in the first pass, so the thread count 1 has to stay first in the list.
  std::string oneThread;
  for (const int threads : {1, 2, 5, 16}) {
    vornaIo::setWorkerThreads(threads);
    const fs::path dir = folder("threads" + std::to_string(threads));
    erpFixture::writeTaw(dir / "s01.LP40.TAW", data, 250);
    erpFixture::writeTiming(dir / "s01.t", events);
    ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString()) << threads;
    const std::string bytes = vornaTest::readBytes(dir / "s01.LP40.SES");
    if (threads == 1)
      oneThread = bytes;
    else
      EXPECT_TRUE(bytes == oneThread) << threads << " threads";
  }
  // The worker count is set outside the fixture and would outlast this test, so it is put back to
  // 0.
  vornaIo::setWorkerThreads(0);
  // Guards against comparing empty or shortened files with each other: 97 epochs of 61 points, 9
  // channels and 4 bytes are 213012 bytes, and the header comes on top.
  EXPECT_GT(oneThread.size(), 97u * 61 * 9 * 4);
}

TEST_F(ErpEpochs, SessionNamesFollowTheSequentialFilesCase) {
  struct Case {
    const char* taw;
    const char* session;
  };
  // The extension keeps its case, .TAW becoming .SES and .taw becoming .ses, while the condition
  // file always adds .CON in capitals.
  const Case cases[] = {{"s01.LP40.TAW", "s01.LP40.SES"}, {"s01.lp40.taw", "s01.lp40.ses"}};
  for (const Case& c : cases) {
    const fs::path dir = folder("names");
    erpFixture::writeTaw(dir / c.taw, arma::Mat<double>(1, 400, arma::fill::zeros), 250);
    erpFixture::writeTiming(dir / "s01.t", {{"1", 0.5}});
    ASSERT_EQ(extract(dir / "s01.RAW", dir / c.taw), QString());
    EXPECT_EQ(session, q(dir / c.session));
    EXPECT_TRUE(fs::exists(dir / c.session));
    EXPECT_TRUE(fs::exists(dir / (std::string(c.session) + ".CON")));
  }
}

TEST_F(ErpEpochs, TheTriggerTimingPlotIsAskedForAndShownInTheLog) {
  const fs::path dir = folder("plot");
  // Two triggers are the fewest that have a distance between them to plot.
  const fs::path raw = recording(dir, {{"1", 0.4}, {"1", 0.8}});
  ASSERT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  ASSERT_EQ(responder.count("ERPERF_PlotTriggerTiming"), 1);
  // The responder keeps task names and texts in step, so the index of the name finds the text,
  // here the path of the picture.
  const QString image = responder.taskTexts.at(responder.tasks.indexOf("ERPERF_PlotTriggerTiming"));
  EXPECT_TRUE(image.startsWith(thread.logFolder + "qvornalog/triggertiming"))
      << image.toStdString();
  EXPECT_TRUE(image.endsWith(".jpg"));
  EXPECT_TRUE(channel.logLines.contains("<p><img src=\"" + image.toHtmlEscaped() +
                                        "\" height=\"200\" width=\"400\"></p>"));
  EXPECT_TRUE(image.contains("log&folder")); // the log line carries it escaped
}

// One trigger (as in a short recording) gives no distance to plot: the log says so and no
// picture is asked for or shown.
TEST_F(ErpEpochs, OneTriggerIsToldInTheLogInsteadOfAnEmptyPlot) {
  const fs::path dir = folder("plot-one");
  const fs::path raw = recording(dir, {{"1", 0.4}});
  ASSERT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_EQ(doc.triggerPositions.size(), 1);
  EXPECT_EQ(responder.count("ERPERF_PlotTriggerTiming"), 0);
  EXPECT_TRUE(channel.logLines.filter("<img").isEmpty());
  // The line is looked for once, with the number of triggers in brackets.
  EXPECT_EQ(channel.logLines.filter("Trigger timing: too few triggers for a plot (1;").size(), 1)
      << channel.logLines.join('\n').toStdString();
  EXPECT_TRUE(fs::exists(dir / "s01.LP40.SES"));
}

TEST_F(ErpEpochs, AFinishedSessionFileIsSkippedAndAnUnfinishedOneIsNot) {
  const fs::path dir = folder("skip");
  const fs::path raw = recording(dir, {{"1", 0.4}});
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  // A session file cut short by a crash is only a temporary file: it does not count.
  vornaTest::writeBytes(dir / "s01.LP40.SES.tmp", "cut");
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_FALSE(skipped);
  // The leftover neither blocks the step nor survives it, so a session file under its final name
  // was written to the end.
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES.tmp"));
  const std::string written = vornaTest::readBytes(dir / "s01.LP40.SES");

  // Cleared so that the next check proves that a skipped step reports the session name too; the
  // steps after it need the name whether or not the file was made anew.
  session.clear();
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"),
            QStringLiteral("file exists, continuing with next step."));
  EXPECT_TRUE(skipped);
  EXPECT_EQ(session, q(dir / "s01.LP40.SES"));
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.LP40.SES"), written);

  // A session file without trials (an earlier run that found no events) is rebuilt.
  erpTest::writeSession(dir / "s01.LP40.SES");
  // The existence of the file is not enough: without trials the step runs again and gives the same
  // bytes as before.
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_FALSE(skipped);
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.LP40.SES"), written);
}

TEST_F(ErpEpochs, FailuresAreReportedAndLeaveNoSessionFile) {
  // Each case prepares its own folder and names a part of the expected text. The checks after the
  // call are the same for all: the session name stays as it was, and neither finished nor
  // temporary files are left.
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> prepare; // returns the sequential file
    const char* text;                                 // part of the error text
    rlim_t diskBytes = 0; // a full disk past that file size, during the step; 0: none
  };
  const Case cases[] = {
      {"no sequential file", [](const fs::path& dir) { return dir / "none.TAW"; },
       "Failed to read the header of the sequential file:"},
      {"no timing file",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         return dir / "s01.TAW";
       },
       "The timing file of the recording could not be found:"},
      {"a cut-short sequential file",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(2, 400, arma::fill::zeros), 250);
         const std::string b = vornaTest::readBytes(dir / "s01.TAW");
         // At 4 bytes a value, 1000 bytes are 125 samples of two channels, so about 275 of the 400
         // remain. The epoch at sample 100 can be read and the one at 350 cannot. The header still
         // promises 400, so the failure appears only while reading.
         vornaTest::writeBytes(dir / "s01.TAW", b.substr(0, b.size() - 1000));
         erpFixture::writeTiming(dir / "s01.t", {{"1", 0.4}, {"1", 1.4}});
         return dir / "s01.TAW";
       },
       "Failed to read epoch 2 from the filtered file:"},
      {"more epochs than the header can count",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         // The header keeps the length of the category block, 4 bytes for each trial plus 90, in a
         // signed 16-bit number. 8200 epochs would need 32890, beyond 32767.
         erpFixture::writeTiming(dir / "s01.t",
                                 std::vector<std::pair<std::string, double>>(8200, {"1", 0.4}));
         return dir / "s01.TAW";
       },
       "8200 epochs are more than one session file can hold"},
      {"a timing file row whose time is no number",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         // The first event is valid, yet the whole file is refused: dropping one row silently
         // would shift the numbering of the events. The text gives the row with its quotes
         // escaped, as the log is HTML.
         vornaTest::writeBytes(dir / "s01.t", "Condition\tStart\n1\t0.4\n2\t0.8s\n");
         return dir / "s01.TAW";
       },
       "s01.t, line 3 (&quot;2\t0.8s&quot;): its Start &quot;0.8s&quot; is not a number."},
      {"no events",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         erpFixture::writeTiming(dir / "s01.t", {});
         return dir / "s01.TAW";
       },
       "s01.RAW: no events found in the event history - nothing to epoch!"},
      {"no event leaves a whole epoch",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         // At 250 Hz the events are at samples 25 and 395. The first lacks 50 points before it,
         // and the second would end at 405 in a recording of 400 samples.
         erpFixture::writeTiming(dir / "s01.t", {{"1", 0.1}, {"2", 1.58}});
         return dir / "s01.TAW";
       },
       "s01.RAW: none of its 2 events leaves a whole epoch inside the recording - nothing to "
       "epoch!"},
      // 20 epochs of 2 x 60 floats do not fit: the step stops before its first epoch.
      {"a full disk",
       [](const fs::path& dir) {
         // Header and first epoch would fit into 4096 bytes, but all twenty would not, at 61
         // points of two floats or 488 bytes each. The error names epoch 1 because the shortage is
         // noticed before any epoch is written.
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(2, 4000, arma::fill::zeros), 250);
         std::vector<std::pair<std::string, double>> events;
         for (int k = 1; k <= 20; ++k)
           events.emplace_back("1", 0.6 * k);
         erpFixture::writeTiming(dir / "s01.t", events);
         return dir / "s01.TAW";
       },
       "Failed to write epoch 1 to the session file:", 4096},
      // Last: it keeps its code selection.
      {"no event has a selected code",
       [this](const fs::path& dir) {
         thread.epochSettings.ERPERF_EpochsUseOnlyEventsStatus = true;
         thread.epochSettings.ERPERF_EpochsUseOnlyEvents = "5";
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         erpFixture::writeTiming(dir / "s01.t", {{"1", 0.4}});
         return dir / "s01.TAW";
       },
       "s01.RAW: none of its events has a selected event code - nothing to epoch!"},
  };
  for (const Case& c : cases) {
    const fs::path dir = folder("failures");
    const fs::path taw = c.prepare(dir);
    session = "unchanged";
    QString text;
    if (c.diskBytes > 0) {
      // The limit starts after the inputs are written, since the sequential file alone is larger
      // than 4096 bytes, and ends with this block, before the next case writes its files.
      const vornaTest::FileSizeLimit fullDisk(c.diskBytes);
      // Where the limit cannot be set the case is passed over, as the step would simply succeed.
      if (!fullDisk.isActive())
        continue;
      text = extract(dir / "s01.RAW", taw);
    } else {
      text = extract(dir / "s01.RAW", taw);
    }
    EXPECT_TRUE(text.contains(c.text)) << c.what << ": " << text.toStdString();
    EXPECT_EQ(session, "unchanged") << c.what;
    EXPECT_FALSE(fs::exists(dir / "s01.SES")) << c.what;
    EXPECT_FALSE(fs::exists(dir / "s01.SES.tmp")) << c.what;
    EXPECT_FALSE(fs::exists(dir / "s01.SES.CON")) << c.what;
    EXPECT_FALSE(fs::exists(dir / "s01.SES.CON.tmp")) << c.what;
  }
}

TEST_F(ErpEpochs, StopAtAProgressPointLeavesNoFiles) {
  // Two epochs: progress around the condition file (2), then after each read and write (4).
  for (int stopAt : {1, 2, 3, 6}) {
    const fs::path dir = folder("stop");
    const fs::path raw = recording(dir, {{"1", 0.4}, {"1", 0.8}});
    vornaTest::StopAtProgress stop(thread, channel, stopAt);
    // A stop is not an error: the text stays empty and the canceled flag carries the news.
    EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString()) << stopAt;
    stop.release();
    EXPECT_TRUE(canceled) << stopAt;
    // The step must end at the very point where the stop came and report no further progress.
    // Point 6 comes after the last epoch is written, and even then the files have to go.
    EXPECT_EQ(stop.seen(), stopAt);
    for (const char* name :
         {"s01.LP40.SES", "s01.LP40.SES.tmp", "s01.LP40.SES.CON", "s01.LP40.SES.CON.tmp"})
      EXPECT_FALSE(fs::exists(dir / name)) << stopAt << " " << name;
  }
}

// --- the epoch stage -------------------------------------------------------------------------

class ErpEpochStage : public ErpEpochs {
protected:
  // Hands the stage one recording and the sequential file to cut. The working path serves as input
  // and result: after a success it names the session file, otherwise it still names the sequential
  // file.
  QString stage2(const fs::path& raw, const fs::path& taw) {
    thread.fileList = {q(raw)};
    thread.workingFilePath = q(taw);
    bool stop = false;
    return thread.runErpErfAnalysis(stop, 2, 0);
  }
};

TEST_F(ErpEpochStage, PredefinedSettingsAreSummarisedAndTheEpochsCut) {
  struct Case {
    bool all, only, ignore, subdivide;
    QStringList lines; // after the first summary line
  };
  // Several options can be set together, and the log shows which one wins: all codes before the
  // use-only list, and that before the ignore list. Subdividing adds a line of its own. With
  // nothing chosen the summary leaves an empty line.
  const Case cases[] = {
      {true, true, true, false, {"using all event codes..."}},
      {false, true, true, false, {"using only the event codes 1 2..."}},
      {false,
       false,
       true,
       true,
       {"using all event codes but ignoring 3...", "subdividing each event type in 2 parts."}},
      {false, false, false, false, {""}},
  };
  for (const Case& c : cases) {
    const fs::path dir = folder("stage2");
    const fs::path raw = recording(dir, {{"1", 0.4}, {"2", 0.8}});
    QVornaData::QVornaDef& def = thread.studyDefinition;
    // Without the prompt the study's values are used directly, and the responder must see no
    // request for the dialog.
    def.ERPERF_EpochsPromptForSettingsStatus = false;
    def.ERPERF_EpochsPreTrig = 25;
    def.ERPERF_EpochsPostTrig = 100;
    def.ERPERF_EpochsUseAllEventsStatus = c.all;
    def.ERPERF_EpochsUseOnlyEventsStatus = c.only;
    def.ERPERF_EpochsUseOnlyEvents = "1 2";
    def.ERPERF_EpochsIgnoreTrialsStatus = c.ignore;
    def.ERPERF_EpochsIgnoreEvents = "3";
    def.ERPERF_EpochsSubdivideInNPartsStatus = c.subdivide;
    def.ERPERF_EpochsSubdivideNParts = 2;
    channel.logLines.clear();
    ASSERT_EQ(stage2(raw, dir / "s01.LP40.TAW"), QString());
    QStringList want{"using predefined epoch settings. ",
                     "extracting trigger based epochs (25 pretrigger, 100 posttrigger), "};
    want << c.lines;
    EXPECT_EQ(channel.logLines.mid(0, want.size()), want);
    EXPECT_EQ(thread.workingFilePath, q(dir / "s01.LP40.SES"));
    // The step reads its settings from the thread, so the study's values must have been copied
    // there.
    EXPECT_EQ(thread.epochSettings.ERPERF_EpochsPreTrig, 25);
    EXPECT_EQ(responder.count("ERPERF_ConfigureEpochs"), 0);
  }
}

// The study's default epoch predefined, as a batch takes it, on recordings at the rates they come
// in: its 25 and 100 points, meant at the study's 250 Hz, are cut as the same -100 ... 400 ms in
// each recording's points, the log says so, and the baseline is taken off every epoch.
TEST_F(ErpEpochStage, ThePredefinedDefaultsAreCutAtEveryRecordingsRate) {
  // The points are scaled by rate / 250 and rounded: at 512 Hz 25 becomes 51.2, so 51, and 100
  // becomes 204.8, so 205. The baseline start of -100 ms rounds in the same way, so it falls
  // exactly on the first sample of the epoch at every rate.
  const struct {
    int rate, pre, post;
  } cases[] = {{250, 25, 100}, {256, 26, 102}, {512, 51, 205}, {1024, 102, 410}, {2048, 205, 819}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const fs::path dir = folder("stage2rate" + std::to_string(c.rate));
    // A constant signal is its own mean, so a subtracted baseline leaves exact zeros, and 7.5
    // would remain if it were not taken off.
    erpFixture::writeTaw(dir / "s01.LP40.TAW", 7.5 * arma::ones<arma::Mat<double>>(2, 4 * c.rate),
                         c.rate);
    erpFixture::writeTiming(dir / "s01.t", {{"1", 1.0}, {"2", 2.5}});
    thread.studyDefinition.ERPERF_EpochsPromptForSettingsStatus = false;
    channel.logLines.clear();
    ASSERT_EQ(stage2(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
    QStringList want{"using predefined epoch settings. "};
    // At the study's own rate nothing is converted, and the log must not claim that it was.
    if (c.rate != 250)
      want << QStringLiteral("the study's 25 pretrigger and 100 posttrigger points at its data "
                             "samplerate of 250 Hz are %1 and %2 points at %3 Hz, the "
                             "recording's rate. ")
                  .arg(c.pre)
                  .arg(c.post)
                  .arg(c.rate);
    want << QStringLiteral("extracting trigger based epochs (%1 pretrigger, %2 posttrigger), ")
                .arg(c.pre)
                .arg(c.post);
    EXPECT_EQ(channel.logLines.mid(0, want.size()), want);
    EXPECT_EQ(thread.epochSettings.ERPERF_EpochsPreTrig, c.pre);
    EXPECT_EQ(thread.epochSettings.ERPERF_EpochsPostTrig, c.post);
    // The expected length goes into the split of the file, so a wrong number of points would give
    // a wrong trial count as well.
    const std::vector<arma::Mat<double>> trials =
        sessionTrials(vornaTest::readBytes(dir / "s01.LP40.SES"), 2, c.pre + c.post + 1);
    ASSERT_EQ(trials.size(), 2u);
    for (const arma::Mat<double>& trial : trials)
      EXPECT_EQ(arma::abs(trial).max(), 0.0);
  }
}

// Prompted, the dialog is told the rate of the recording the epochs are cut from, and the log
// says what it offers of the study's points.
TEST_F(ErpEpochStage, ThePromptIsToldTheRateOfTheRecordingCut) {
  const fs::path dir = folder("stage2prompt");
  erpFixture::writeTaw(dir / "s01.LP40.TAW", arma::Mat<double>(1, 2048, arma::fill::zeros), 512);
  erpFixture::writeTiming(dir / "s01.t", {{"1", 1.0}});
  thread.studyDefinition.ERPERF_EpochsPromptForSettingsStatus = true;
  double told = 0.0;
  responder.on("ERPERF_ConfigureEpochs", [this, &told] {
    // Read at the moment of the request, because the dialog needs the rate before it opens. The
    // true in the reply cancels, so the stage ends here without cutting.
    told = thread.epochRate;
    thread.setEpochSettings(EpochsReply{}, true);
  });
  EXPECT_EQ(stage2(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
  EXPECT_EQ(told, 512.0);
  // The conversion is logged before the prompt, so the user can see where the offered 51 and 205
  // points come from.
  EXPECT_EQ(channel.logLines.mid(0, 2),
            (QStringList{"the study's 25 pretrigger and 100 posttrigger points at its data "
                         "samplerate of 250 Hz are 51 and 205 points at 512 Hz, the recording's "
                         "rate: the dialog offers these. ",
                         "prompting for epoch settings ... "}));
}

// A study whose 25 points are meant at 512 Hz (48.8 ms), shorter than its default baseline
// (-100 ... 0 ms): the stage ends with the red line naming both, and cuts nothing.
TEST_F(ErpEpochStage, APredefinedBaselineOutsideTheEpochEndsTheStage) {
  const fs::path dir = folder("stage2baseline");
  erpFixture::writeTaw(dir / "s01.LP40.TAW", arma::Mat<double>(1, 2048, arma::fill::zeros), 512);
  erpFixture::writeTiming(dir / "s01.t", {{"1", 1.0}});
  QVornaData::QVornaDef& def = thread.studyDefinition;
  // The study's rate now equals the recording's, so the 25 points are not scaled to 51 and really
  // span just 48.8 ms.
  def.ERPERF_GeneralSampleRate = 512;
  def.ERPERF_EpochsPromptForSettingsStatus = false;
  // The test rests on these defaults of the study; if one of them changes, it stops here instead
  // of failing with a puzzling text below.
  ASSERT_TRUE(def.ERPERF_SubtractBaseline);
  ASSERT_EQ(def.ERPERF_EpochsPreTrig, 25);
  ASSERT_EQ(def.ERPERF_BaselineStart, -100);
  const QString result = stage2(dir / "s01.RAW", dir / "s01.LP40.TAW");
  EXPECT_EQ(result, "<span style=\"color:#ff0000\">## The baseline window -100 ... 0 ms does not "
                    "lie inside the epoch -48.8 ... 195.3 ms (25 pretrigger and 100 posttrigger "
                    "points at 512 Hz). Lengthen the epoch or shorten the baseline.<br></span>");
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES"));
  // After a refusal the working path must still name the sequential file, so that a second try
  // starts from the same input.
  EXPECT_EQ(thread.workingFilePath, q(dir / "s01.LP40.TAW"));

  // With 52 points (-101.6 ms) the same baseline is taken off every epoch.
  def.ERPERF_EpochsPreTrig = 52;
  erpFixture::writeTaw(dir / "s01.LP40.TAW", 7.5 * arma::ones<arma::Mat<double>>(1, 2048), 512);
  // The same study object is used again, so the larger number of points alone makes the
  // difference: the baseline begins at sample -51 and the epoch at -52.
  ASSERT_EQ(stage2(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
  const std::vector<arma::Mat<double>> trials =
      sessionTrials(vornaTest::readBytes(dir / "s01.LP40.SES"), 1, 153);
  ASSERT_EQ(trials.size(), 1u);
  EXPECT_EQ(arma::abs(trials[0]).max(), 0.0);
}

TEST_F(ErpEpochStage, ACanceledEpochsDialogEndsTheStageWithoutCutting) {
  const fs::path dir = folder("stage2cancel");
  const fs::path raw = recording(dir, {{"1", 0.4}});
  thread.studyDefinition.ERPERF_EpochsPromptForSettingsStatus = true;
  // The reply carries default settings and true for canceled, as pressing Cancel in the dialog
  // would.
  responder.on("ERPERF_ConfigureEpochs", [this] { thread.setEpochSettings(EpochsReply{}, true); });
  // Canceling is the user's choice and no failure, so the result is empty; epochsCanceled tells it
  // from a success.
  EXPECT_EQ(stage2(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_TRUE(thread.epochsCanceled);
  EXPECT_EQ(responder.count("ERPERF_ConfigureEpochs"), 1);
  EXPECT_EQ(channel.logLines.first(), "prompting for epoch settings ... ");
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES"));
  EXPECT_EQ(thread.workingFilePath, q(dir / "s01.LP40.TAW"));
}

TEST_F(ErpEpochStage, AnExceptionOfTheStepBecomesTheStageResult) {
  const fs::path dir = folder("stage2throw");
  erpFixture::writeTaw(dir / "s01.LP40.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
  // A date the timing-file reader refuses.
  vornaTest::writeBytes(dir / "s01.t", "Condition\tStart\n1\t1e12\n");
  thread.studyDefinition.ERPERF_EpochsPromptForSettingsStatus = false;
  // The stage catches the exception and returns it as text with the name of the step, so it does
  // not escape from the analysis thread.
  const QString result = stage2(dir / "s01.RAW", dir / "s01.LP40.TAW");
  EXPECT_TRUE(result.startsWith("A C++ exception was thrown in ExtractEegEpochs: "))
      << result.toStdString();
}

} // namespace
