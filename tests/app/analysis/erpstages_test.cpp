// The ERP/ERF stage driver and its stage 0: the step protocol (log lines, cursor tasks, skip
// notices), BDF and EGI timing files, and the removal of the flat reference channel of EGI
// raw recordings.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "bytebuilder.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/rawegisheader.h"
#include "formats/timingset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

// The fixture runs the stage driver directly on the test's own thread: stage0() calls it and gets
// its result back as a return value. The channel stands in for the GUI side: log lines collect in
// channel.logLines and the names of posted tasks in tasks. Both outlive a call, so a test with
// several cases clears them before the next one.
class ErpStages : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    // The thread gets pointers into the channel, not values, so what one side writes to these task
    // fields the other reads directly.
    thread.taskMutex = &channel.taskMutex;
    thread.taskName = &channel.taskName;
    thread.taskText = &channel.taskText;
    thread.taskReply = &channel.taskReply;
    thread.taskCondition = &channel.taskCondition;
    thread.taskDone = &channel.taskDone;
    thread.analysisType = QVorna::ERPERF;
    // Answers every GUI task at once on the posting thread and records its name.
    QObject::connect(
        &thread, &QVornaAnalysisThread::waitingForGuiTask, &thread,
        [this] {
          // The direct connection runs this inside the emit, on the thread that posts the task, so
          // taskDone is already true when the emit returns. No event loop runs in these tests, so
          // a queued connection would never deliver the answer.
          tasks << channel.taskName;
          channel.taskDone = true;
        },
        Qt::DirectConnection);
  }
  // Runs stage 0 on one recording. An empty text means the stage went through, possibly with
  // notices in the log; otherwise the text is the error that ended it. The cancel flag is local
  // and dropped, so a test that cares about it calls runErpErfAnalysis itself.
  QString stage0(int format, const std::filesystem::path& recording) {
    thread.dataFormat = format;
    thread.fileList = {QString::fromStdString(recording.string())};
    bool canceled = false;
    return thread.runErpErfAnalysis(canceled, 0, 0);
  }

  // Members are destroyed in reverse order, so the thread goes before the channel whose fields it
  // points to. Keep it declared after the channel.
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  QStringList tasks;
};

// Status at 8 Hz: code 5 from 0.25 s, code 9 from 1.5 s.
std::filesystem::path writeBdf(const std::string& name) {
  edfFixture::File f;
  // Two seconds of data: 16 samples at 8 Hz, where sample i lies at i / 8 s. Code 5 first appears
  // at index 2, which is 0.25 s, and code 9 at index 12, which is 1.5 s. The digital limits are
  // those of a signed 24-bit sample, the width BDF stores.
  f.signals = {{"Fz", 8, "-1", "1", "-8388608", "8388607", edfFixture::ramp(16, 0, 1)},
               {"Status",
                8,
                "-1",
                "1",
                "-8388608",
                "8388607",
                {0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0}}};
  const auto path = vornaTest::scratchFile("erpstages", name);
  vornaTest::writeBytes(path, edfFixture::image(f));
  return path;
}

TEST_F(ErpStages, StagesOutsideTheTableAndOtherFormatsDoNothing) {
  bool canceled = false;
  // The file does not exist, yet stage 0 returns an empty text for this format: a format without a
  // timing step of its own passes through and is no failure.
  thread.fileList = {QStringLiteral("/nonexistent/rec.acq")};
  thread.dataFormat = QVorna::ACQ;
  EXPECT_EQ(thread.runErpErfAnalysis(canceled, 0, 0), QString());
  // The second argument picks the stage. 6 and -1 lie on either side of the table and must be
  // turned away without a log line or a GUI task.
  EXPECT_EQ(thread.runErpErfAnalysis(canceled, 6, 0), QString());
  EXPECT_EQ(thread.runErpErfAnalysis(canceled, -1, 0), QString());
  EXPECT_TRUE(channel.logLines.isEmpty());
  EXPECT_TRUE(tasks.isEmpty());
  // A stage without its input fails instead of reporting a stage that never ran as done.
  EXPECT_FALSE(thread.runErpErfAnalysis(canceled, 4, 0).isEmpty());
  // A failed stage and a canceled one are told apart: the failure above shows in the returned
  // text, while the flag stays false.
  EXPECT_FALSE(canceled);
}

TEST_F(ErpStages, BdfStatusEventsBecomeTheTimingFileWithCursorTasksOnlyOutsideBatchRuns) {
  for (bool batch : {true, false}) {
    queue.batchRunning = batch;
    tasks.clear();
    channel.logLines.clear();
    const auto recording = writeBdf("status.bdf");
    const auto timing = recording.parent_path() / "status.t";
    // Both rounds use the same file name. With the old timing file gone, the one read below can
    // only come from this round.
    std::filesystem::remove(timing);
    EXPECT_EQ(stage0(QVorna::BDF, recording), QString());
    EXPECT_EQ(channel.logLines, (QStringList{"extracting BDF status channel info ...",
                                             "status.bdf: 2 events found in the status channel."}));
    // Log and timing file are the same in both modes; just the cursor tasks differ. Outside a
    // batch they must come as a pair in this order, or the wait cursor would stay on.
    EXPECT_EQ(tasks, (batch ? QStringList{} : QStringList{"InitWaitCursor", "EndWaitCursor"}));
    vornaFileTypes::vornaTimingSet set;
    ASSERT_TRUE(set.read(vornaIo::vornaString(timing.string())));
    const auto& segments = set.conditions["default"];
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].conditionCode, 5);
    EXPECT_DOUBLE_EQ(segments[0].start, 0.25);
    EXPECT_EQ(segments[1].conditionCode, 9);
    EXPECT_DOUBLE_EQ(segments[1].start, 1.5);
  }
}

// One-sample trigger pulses become events of the timing file, and the log says how many events
// the search found and how many one-sample steps it took as glitches.
TEST_F(ErpStages, OneSampleStatusPulsesAreEventsAndTheLogCountsThem) {
  struct Case {
    const char* what;
    std::vector<int32_t> status; // 16 samples at 8 Hz
    std::vector<std::pair<int, double>> events;
    const char* said;
  };
  // A one-sample value is a pulse when the level before it and the level after it are the same,
  // and a glitch when they differ. In the second case the 4 at index 2 has 0 on both sides and is
  // an event at 2 / 8 = 0.25 s. The 1 at index 6 sits between 0 and 3, so it joins the 0 before
  // it, and code 3 starts at index 7, 0.875 s. The third case also pins the singular "1 event".
  const Case cases[] = {
      {"one-sample pulses",
       {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0},
       {{5, 0.25}, {9, 1.5}},
       "pulses.bdf: 2 events found in the status channel."},
      {"a pulse and a step through a level",
       {0, 0, 4, 0, 0, 0, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0},
       {{4, 0.25}, {3, 0.875}},
       "pulses.bdf: 2 events found in the status channel; 1 one-sample step between two other "
       "levels was taken as a glitch and joined to the level before it."},
      {"one pulse",
       {0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
       {{7, 0.875}},
       "pulses.bdf: 1 event found in the status channel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    channel.logLines.clear();
    edfFixture::File f;
    f.signals = {{"Fz", 8, "-1", "1", "-8388608", "8388607", edfFixture::ramp(16, 0, 1)},
                 {"Status", 8, "-1", "1", "-8388608", "8388607", c.status}};
    const auto recording = vornaTest::scratchFile("erpstages", "pulses.bdf");
    vornaTest::writeBytes(recording, edfFixture::image(f));
    const auto timing = recording.parent_path() / "pulses.t";
    std::filesystem::remove(timing);
    EXPECT_EQ(stage0(QVorna::BDF, recording), QString());
    // The count is the second log line, after the "extracting" line. value() gives an empty string
    // when the line is missing, so a short log fails the comparison instead of reading past the
    // list.
    EXPECT_EQ(channel.logLines.value(1), QLatin1String(c.said));
    vornaFileTypes::vornaTimingSet set;
    ASSERT_TRUE(set.read(vornaIo::vornaString(timing.string())));
    const auto& segments = set.conditions["default"];
    // This has to be an ASSERT: the loop below walks both lists with one index and would run past
    // the end of the shorter one.
    ASSERT_EQ(segments.size(), c.events.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].conditionCode, c.events[i].first) << i;
      EXPECT_DOUBLE_EQ(segments[i].start, c.events[i].second) << i;
    }
  }
}

// The real recording with nine one-sample triggers on its status channel gives its nine events.
TEST_F(ErpStages, TheNineOneSampleTriggersOfARealRecordingBecomeItsEvents) {
  VORNA_REQUIRE_TESTDATA(dir);
  const auto source = dir / "bdf" / "test_bdf_stim_channel.bdf";
  // A missing recording skips the test instead of failing it, so the suite can run where the test
  // data is not complete.
  if (!std::filesystem::exists(source))
    GTEST_SKIP() << "test recording not found: " << source.string();
  // A copy: the timing file is written beside the recording.
  const auto recording = vornaTest::scratchFile("erpstages", "test_bdf_stim_channel.bdf");
  std::filesystem::copy_file(source, recording, std::filesystem::copy_options::overwrite_existing);
  const auto timing = recording.parent_path() / "test_bdf_stim_channel.t";
  std::filesystem::remove(timing);
  EXPECT_EQ(stage0(QVorna::BDF, recording), QString());
  ASSERT_EQ(channel.logLines.size(), 2);
  // Just the start is compared, because the sentence may go on with a count of one-sample steps
  // taken as glitches.
  EXPECT_TRUE(channel.logLines[1].startsWith(
      "test_bdf_stim_channel.bdf: 9 events found in the status channel"))
      << channel.logLines[1].toStdString();
  vornaFileTypes::vornaTimingSet set;
  ASSERT_TRUE(set.read(vornaIo::vornaString(timing.string())));
  const auto& segments = set.conditions["default"];
  ASSERT_EQ(segments.size(), 9u);
  // A one-sample trigger must last one sample period, here 1 / 500 s = 2 ms. The small tolerance
  // allows for the rounding of two decimal times subtracted from each other.
  for (const auto& segment : segments)
    EXPECT_NEAR(segment.end - segment.start, 1.0 / 500.0, 1e-9);
}

TEST_F(ErpStages, AFoundTimingFileIsANoticeOnlyWithTheSkipSetting) {
  const auto recording = writeBdf("skip.bdf");
  const auto timing = recording.parent_path() / "skip.t";
  // These bytes are no valid timing file, and the stage still accepts them: with the skip setting
  // on, the file's presence decides, not its content.
  vornaTest::writeBytes(timing, "kept");
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  EXPECT_EQ(stage0(QVorna::BDF, recording), QString());
  EXPECT_EQ(channel.logLines, (QStringList{"extracting BDF status channel info ...",
                                           "timing file exists, continuing with next step."}));
  EXPECT_EQ(vornaTest::readBytes(timing), "kept");
}

// A recording that gives no event is refused by the stage, naming the status channel: one that
// holds only its idle levels, or none at all. No timing file is written, and one an earlier run
// left stays as it was.
TEST_F(ErpStages, ARecordingWithoutCodesIsRefusedNamingItsStatusChannel) {
  const struct {
    const char* what;
    std::vector<int32_t> status; // 16 samples at 8 Hz; empty: no status channel
    const char* why;
  } cases[] = {
      {"zeros", std::vector<int32_t>(16, 0), "no events found in the status channel \"Status\""},
      {"the idle levels",
       {255, 255, 255, 254, 254, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255},
       "no events found in the status channel \"Status\""},
      {"no status channel", {}, "the recording holds no status channel \"Status\""},
  };
  for (const auto& c : cases) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlier ? ", an earlier timing file" : ""));
      channel.logLines.clear();
      edfFixture::File f;
      f.signals = {{"Fz", 8, "-1", "1", "-8388608", "8388607", edfFixture::ramp(16, 0, 1)}};
      if (!c.status.empty())
        f.signals.push_back({"Status", 8, "-1", "1", "-8388608", "8388607", c.status});
      const auto recording = vornaTest::scratchFile("erpstages", "nocodes.bdf");
      vornaTest::writeBytes(recording, edfFixture::image(f));
      const auto timing = recording.parent_path() / "nocodes.t";
      // All rounds share one file name. The round with an earlier timing file leaves it on disk,
      // and without this removal the next case would find it and fail the check that none was
      // written.
      std::filesystem::remove(timing);
      const std::string kept = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
                               "default:\n5\t0.25\t0.5\n";
      if (earlier)
        vornaTest::writeBytes(timing, kept);
      // The refusal is a line of HTML in red: the recording's full path, then the reason. The same
      // string is both returned and logged, so one value serves both checks below.
      const QString refusal = "<span style=\"color:#ff0000\">## " +
                              QString::fromStdString(recording.string()) + ": " + c.why +
                              " - nothing to epoch!<br></span>";
      EXPECT_EQ(stage0(QVorna::BDF, recording), refusal);
      EXPECT_EQ(channel.logLines, (QStringList{"extracting BDF status channel info ...", refusal}));
      if (earlier)
        EXPECT_EQ(vornaTest::readBytes(timing), kept);
      else
        EXPECT_FALSE(std::filesystem::exists(timing));
    }
  }
}

TEST_F(ErpStages, BdfFailuresEndTheStageWithALoggedError) {
  // An unreadable header and a name without an EDF/BDF suffix are errors as well.
  EXPECT_FALSE(stage0(QVorna::BDF, vornaTest::scratchFile("erpstages", "absent.bdf")).isEmpty());
  // The content is a valid BDF recording and only the name is at fault. The timing file's name is
  // made by exchanging a known suffix, so with .dat there is no name to write to. The recording
  // itself must survive the failure.
  const auto dat = vornaTest::scratchFile("erpstages", "status.dat");
  std::filesystem::copy_file(writeBdf("copy.bdf"), dat,
                             std::filesystem::copy_options::overwrite_existing);
  const QString suffix = stage0(QVorna::BDF, dat);
  EXPECT_FALSE(suffix.isEmpty());
  EXPECT_TRUE(std::filesystem::exists(dat));
}

TEST_F(ErpStages, OutputNamesChangeTheSuffixOfTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* want;
  };
  const QStringList raw{".RAW"};
  // The suffix is matched without regard to case, and only at the end of the file name: the folder
  // /d.RAW keeps its name. An empty result means that no output can be named, either because the
  // suffix is not in the list or because nothing would be left before it, as with "/d/.RAW".
  // Callers have to check for it.
  const Case cases[] = {{"/d/s01.RAW", "/d/s01.t"},
                        {"/d/s01.raw", "/d/s01.t"},
                        {"/d.RAW/s01.Raw", "/d.RAW/s01.t"},
                        {"/d.RAW/s01.dat", ""},
                        {"/d/.RAW", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(QVornaAnalysisThread::erpOutputPath(c.path, raw, ".t"), QString(c.want)) << c.path;
}

// --- EGI raw recordings -------------------------------------------------------------------------

// A raw EGI file of `channels` + `events` int16 values per sample, value = 100 * channel + sample.
std::string egiRaw(int channels, int events, int samples) {
  // The fixed header takes 36 bytes, with the channel count at offset 22, followed by 4 bytes per
  // event code. The tests below compute their offsets from this layout, so a field added or moved
  // here has to be followed there.
  vornaTest::BigEndianBytes b;
  b.i16(0).i16(2);                                     // version: int16 samples
  b.i16(2026).i16(12).i16(17).i16(23).i16(59).i16(58); // start 23:59:58
  b.i16(0).i16(0);                                     // milliseconds
  b.i16(250).i16(static_cast<int16_t>(channels)).i16(0).i16(0).i16(0);
  // The sample count is a 32-bit number written as two 16-bit halves, the high one first.
  b.i16(static_cast<int16_t>(samples >> 16)).i16(static_cast<int16_t>(samples & 0xFFFF));
  b.i16(static_cast<int16_t>(events));
  // An event code must be exactly four characters, which "DIN" plus a number gives for up to nine
  // events. A tenth would shift the data behind the header.
  for (int e = 0; e < events; ++e)
    b.text("DIN" + std::to_string(e + 1));
  // Samples are interleaved: the channels of one instant, then its event values, which carry on
  // the same numbering. With 129 channels the first event column holds 12900 + s. The distinct
  // values per column show a test which column was dropped. The largest one used here, 100 * 256 +
  // 2 = 25602, still fits an int16.
  for (int s = 0; s < samples; ++s)
    for (int c = 0; c < channels + events; ++c)
      b.i16(static_cast<int16_t>(100 * c + s));
  return b.bytes;
}

// Adds a recording that exists twice, as a file on disk and as an open data set in the document.
// The reduction of the reference channel has to keep the two in step.
class ErpEgiStage : public ErpStages {
protected:
  std::filesystem::path recording(const std::string& name, int channels, int events, int samples) {
    const auto path = vornaTest::scratchFile("erpegi", name);
    // A backup left by an earlier test run would stop the reduction, since it refuses to replace
    // one, so both leftovers go first.
    for (const auto& stale :
         {path.string() + "." + std::to_string(channels), path.string() + ".tmp"})
      std::filesystem::remove(stale);
    vornaTest::writeBytes(path, egiRaw(channels, events, samples));
    auto* ds = new vornaData::vornaDataSet();
    ds->rawEgisHeader = new vornaFileTypes::vornaRawEgisHeader();
    ds->rawEgisHeader->channelCount = static_cast<int16_t>(channels);
    ds->rawEgisHeader->eventCount = static_cast<int16_t>(events);
    ds->rawEgisHeader->version = 2;
    ds->rawEgisHeader->channelMask.assign(static_cast<std::size_t>(channels), true);
    ds->channelCount = channels;
    // Traces and roles are counted by channel; the event columns have none. A reduction has to
    // shorten these lists together with the channel count and the mask.
    for (int c = 0; c < channels; ++c) {
      ds->dataTraces.push_back(new vornaData::vornaDataTrace());
      ds->traceRoles.push_back(0);
    }
    // The data set goes to the end of the list. A test that needs it as front() has to delete and
    // clear the list before it calls this again.
    doc.dataSets.append(ds);
    return path;
  }
};

TEST_F(ErpEgiStage, OnlyCountsWithAFlatReferenceAreReduced) {
  // 130 shows that the rule goes by particular counts and not by "more than 128": a recording with
  // one channel more than 129 stays whole.
  for (int channels : {64, 128, 130, 256}) {
    qDeleteAll(doc.dataSets);
    doc.dataSets.clear();
    const auto path = recording("keep" + std::to_string(channels) + ".RAW", channels, 1, 3);
    // Starts as true so that the check below proves the call itself sets it to false.
    bool skipped = true;
    EXPECT_EQ(thread.TestRawFiles(skipped, QString::fromStdString(path.string())), QString());
    EXPECT_FALSE(skipped);
    EXPECT_EQ(vornaTest::readBytes(path), egiRaw(channels, 1, 3));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    EXPECT_EQ(doc.dataSets.front()->channelCount, channels);
  }
}

TEST_F(ErpEgiStage, TheReferenceChannelIsDroppedAndTheSourceKeptUnderItsBackupName) {
  // Zero samples is the edge case of a file that ends with its header: the channel count must
  // still be lowered and the backup still made.
  for (int samples : {0, 5}) {
    qDeleteAll(doc.dataSets);
    doc.dataSets.clear();
    const auto path = recording("s0" + std::to_string(samples) + ".RAW", 129, 2, samples);
    bool skipped = false;
    EXPECT_EQ(thread.TestRawFiles(skipped, QString::fromStdString(path.string())), QString());
    const std::string reduced = vornaTest::readBytes(path);
    const std::string source = egiRaw(129, 2, samples);
    const std::size_t header = 36 + 4 * 2;
    // With two events the header has 36 + 8 = 44 bytes. Five samples of 128 channels and 2 events
    // then give 44 + 5 * 130 * 2 = 1344 bytes.
    ASSERT_EQ(reduced.size(), header + static_cast<std::size_t>(samples) * (128 + 2) * 2);
    // The channel count is big-endian, so 128 reads as the bytes 0 and 128. The rest of the header
    // from offset 24 on must be untouched.
    EXPECT_EQ(static_cast<unsigned char>(reduced[22]), 0);
    EXPECT_EQ(static_cast<unsigned char>(reduced[23]), 128);
    EXPECT_EQ(reduced.substr(24, header - 24), source.substr(24, header - 24));
    // Every sample: channels 0..127 and the two event values, bit for bit.
    for (int s = 0; s < samples; ++s) {
      // A source sample has 129 + 2 = 131 values, 262 bytes. The dropped reference is the value
      // with index 128, bytes 256 and 257, so the event values are taken from byte 258 on.
      const std::string in = source.substr(header + s * 131 * 2, 131 * 2);
      const std::string want = in.substr(0, 128 * 2) + in.substr(129 * 2, 2 * 2);
      EXPECT_EQ(reduced.substr(header + s * 130 * 2, 130 * 2), want) << s;
    }
    // The backup is named after the old channel count and holds the recording byte for byte, so
    // the reduction can be undone by renaming it.
    EXPECT_EQ(vornaTest::readBytes(path.string() + ".129"), source);
    const auto& ds = *doc.dataSets.front();
    EXPECT_EQ(ds.channelCount, 128);
    EXPECT_EQ(ds.rawEgisHeader->channelCount, 128);
    EXPECT_EQ(ds.rawEgisHeader->channelMask.size(), 128u);
    EXPECT_EQ(ds.dataTraces.size(), 128u);
    // A second run finds 128 channels and does nothing.
    EXPECT_EQ(thread.TestRawFiles(skipped, QString::fromStdString(path.string())), QString());
    EXPECT_EQ(vornaTest::readBytes(path), reduced);
  }
}

TEST_F(ErpEgiStage, AnExistingBackupOrAChangedFileStopsTheReduction) {
  const auto path = recording("busy.RAW", 65, 1, 4);
  // The name the source would be moved to is taken. The reduction must give up before it changes
  // anything: recording, older backup and document all stay as they were.
  vornaTest::writeBytes(path.string() + ".65", "older backup");
  bool skipped = false;
  const QString text = thread.TestRawFiles(skipped, QString::fromStdString(path.string()));
  EXPECT_TRUE(text.contains("Failed to rename EGI raw file")) << text.toStdString();
  EXPECT_EQ(vornaTest::readBytes(path), egiRaw(65, 1, 4));
  EXPECT_EQ(vornaTest::readBytes(path.string() + ".65"), "older backup");
  EXPECT_EQ(doc.dataSets.front()->channelCount, 65);

  qDeleteAll(doc.dataSets);
  doc.dataSets.clear();
  const auto changed = recording("changed.RAW", 129, 1, 4);
  // The document still describes 129 channels while the file now holds 128. Going by the document
  // alone would cut a real channel out of every sample, so the mismatch has to end in an error,
  // with no backup made.
  vornaTest::writeBytes(changed, egiRaw(128, 1, 4));
  EXPECT_FALSE(thread.TestRawFiles(skipped, QString::fromStdString(changed.string())).isEmpty());
  EXPECT_EQ(vornaTest::readBytes(changed), egiRaw(128, 1, 4));
  EXPECT_FALSE(std::filesystem::exists(changed.string() + ".129"));
}

// History events 1 s before and 2.5 s after midnight, the recording started at 23:59:58.
TEST_F(ErpEgiStage, HistoryEventsBecomeTimingSegmentsAcrossMidnight) {
  const auto path = recording("night.raw", 64, 1, 2);
  // Times count from the recording's start at 23:59:58. The second event is 2 s to midnight plus
  // 2.5 s after it, 4.5 s; without the date it would land almost a day too early. With 64 channels
  // the reference check leaves the recording alone.
  vornaTest::writeBytes(path.parent_path() / "night.HIST",
                        "EGI event history\nsubject 1\n261217 23:59:58.000 start\n"
                        "261217 23:59:59.000 Stimulus 'DIN1' cel#1\n"
                        "261218 00:00:02.500 Stimulus 'DIN2' cel#1\n");
  const auto timing = path.parent_path() / "night.t";
  std::filesystem::remove(timing);
  EXPECT_EQ(stage0(QVorna::EGI, path), QString());
  EXPECT_EQ(channel.logLines,
            (QStringList{"checking for flat reference channel ...", "converting HIST file ..."}));
  vornaFileTypes::vornaTimingSet set;
  ASSERT_TRUE(set.read(vornaIo::vornaString(timing.string())));
  const auto& segments = set.conditions["default"];
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].conditionCode, 1);
  EXPECT_DOUBLE_EQ(segments[0].start, 1.0);
  // A history line gives an instant and no length, so the segment gets a fixed 5 ms.
  EXPECT_DOUBLE_EQ(segments[0].end, 1.005);
  EXPECT_EQ(segments[1].conditionCode, 2);
  EXPECT_DOUBLE_EQ(segments[1].start, 4.5);
  EXPECT_NEAR(segments[1].duration, 0.005, 1e-12);
  EXPECT_EQ(vornaTest::readBytes(path), egiRaw(64, 1, 2)); // the recording is never written
}

// One trigger channel per stimulus name, one event each, 10 ms apart from 23:59:59: the k-th
// channel's event has the code 2^(k-1). Thirty-one fit a condition code; the thirty-second's
// 2147483648 read as 0 and joined condition 0; it is refused naming the event, nothing written.
TEST_F(ErpEgiStage, HistoryCodesBeyondAConditionCodeAreRefusedNamingTheEvent) {
  const struct {
    int channels;
    const char* refusal; // empty: written
  } cases[] = {
      {31, ""},
      {32, "the code of event 32 at 1.310 s \"2147483648\" is not a condition code (a whole "
           "number up to 2147483647)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    const std::string stem = "manych" + std::to_string(c.channels);
    const auto path = recording(stem + ".raw", 64, 1, 2);
    std::string hist = "EGI event history\nsubject 1\n261217 23:59:58.000 start\n";
    for (int k = 0; k < c.channels; ++k) {
      char line[80];
      // The zero-padded names sort in the same order as the times, so the codes come out the same
      // whether names or times decide the order. Event 32 has k = 31 and lies at 23:59:59.310, the
      // 1.310 s in the refusal.
      std::snprintf(line, sizeof line, "261217 23:59:59.%03d Stimulus 'S%02d' cel#1\n", 10 * k, k);
      hist += line;
    }
    vornaTest::writeBytes(path.parent_path() / (stem + ".HIST"), hist);
    const auto timing = path.parent_path() / (stem + ".t");
    std::filesystem::remove(timing);
    const QString text = stage0(QVorna::EGI, path);
    const std::string refusal = c.refusal;
    if (!refusal.empty()) {
      // The returned text is HTML, so the quotes around the code appear escaped and the expected
      // sentence needs the same escaping.
      EXPECT_TRUE(text.contains(QString::fromStdString(refusal).toHtmlEscaped()))
          << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromStdString(stem + ".HIST"))) << text.toStdString();
      EXPECT_FALSE(std::filesystem::exists(timing));
      continue;
    }
    EXPECT_EQ(text, QString());
    vornaFileTypes::vornaTimingSet set;
    ASSERT_TRUE(set.read(vornaIo::vornaString(timing.string())));
    const auto& segments = set.conditions["default"];
    ASSERT_EQ(segments.size(), static_cast<std::size_t>(c.channels));
    // The shift stays within an int up to k = 30, which gives 1073741824. The case with 32
    // channels has already left the loop body above.
    for (int k = 0; k < c.channels; ++k)
      EXPECT_EQ(segments[static_cast<std::size_t>(k)].conditionCode, 1 << k) << k;
  }
}

// A history that holds no event is refused naming it: no timing file is written, and one an
// earlier run left stays as it was.
TEST_F(ErpEgiStage, AHistoryWithoutEventsIsRefusedNamingIt) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier timing file" : "none before");
    qDeleteAll(doc.dataSets);
    doc.dataSets.clear();
    channel.logLines.clear();
    const auto path = recording("quiet.RAW", 64, 1, 2);
    const auto hist = path.parent_path() / "quiet.HIST";
    // Header and start line are in place, so the history is readable and merely empty. That is
    // refused, unlike a missing history, which is just a notice.
    vornaTest::writeBytes(hist, "EGI event history\nsubject 1\n261217 23:59:58.000 start\n");
    const auto timing = path.parent_path() / "quiet.t";
    std::filesystem::remove(timing);
    const std::string kept = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
                             "default:\n1\t1\t1.005\n";
    if (earlier)
      vornaTest::writeBytes(timing, kept);
    const QString refusal =
        "<span style=\"color:#ff0000\">## " + QString::fromStdString(path.string()) +
        ": no events found in the event history " + QString::fromStdString(hist.string()) +
        " - nothing to epoch!<br></span>";
    EXPECT_EQ(stage0(QVorna::EGI, path), refusal);
    EXPECT_EQ(channel.logLines.back(), refusal);
    if (earlier)
      EXPECT_EQ(vornaTest::readBytes(timing), kept);
    else
      EXPECT_FALSE(std::filesystem::exists(timing));
  }
}

TEST_F(ErpEgiStage, MissingHistoryIsANoticeAndAnUnnamableTimingFileAnError) {
  const auto path = recording("nohist.RAW", 64, 1, 2);
  EXPECT_EQ(stage0(QVorna::EGI, path), QString());
  EXPECT_EQ(channel.logLines.back(), "HIST file not found!");
  // As with BDF, a name without a known suffix leaves no name for the timing file, and the stage
  // fails without touching the recording.
  const auto dat = recording("other.dat", 64, 1, 2);
  EXPECT_FALSE(stage0(QVorna::EGI, dat).isEmpty());
  EXPECT_EQ(vornaTest::readBytes(dat), egiRaw(64, 1, 2));
}

} // namespace
