// Trigger-based epoch extraction and the epoch stage: the epoch window, the event filters and
// subdivision, the session and condition files against numpy slices of filtered data, the skip
// rule, failures and the stop at the step's progress points.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "document/qvornadoc.h"
#include "erpfixture.h"
#include "erpfixtures.h"
#include "progressstop.h"
#include "taskresponder.h"
#include "vornatest.h"

#include "core/vornastringlist.h"
#include "core/workerpool.h"
#include "formats/conditionfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

#include "erpepochs_reference.inc"

namespace fs = std::filesystem;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

int16_t be16(const std::string& b, std::size_t at) {
  return static_cast<int16_t>((static_cast<unsigned char>(b[at]) << 8) |
                              static_cast<unsigned char>(b[at + 1]));
}
uint32_t be32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

class ErpEpochs : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::ERPERF;
    thread.dataFormat = QVorna::EGI;
    thread.logFolder = q(folder("log&folder")) + "/";
    EpochsReply& e = thread.epochSettings;
    e.ERPERF_EpochsPreTrig = 50;
    e.ERPERF_EpochsPostTrig = 10;
  }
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
    erpFixture::writeTaw(dir / "s01.LP40.TAW",
                         arma::Mat<double>(channels, samples, arma::fill::zeros), 250);
    erpFixture::writeTiming(dir / "s01.t", events);
    return dir / "s01.RAW";
  }
  QString extract(const fs::path& raw, const fs::path& taw) {
    canceled = skipped = false;
    return thread.ExtractEegEpochs(canceled, skipped, session, eventTotal, typeTotal, typeNames,
                                   typeCounts, q(raw), q(taw), QVorna::EGI);
  }
  // The condition file's event names and stored positions.
  void readCondition(const fs::path& path, QStringList* names, std::vector<int32_t>* values) {
    std::vector<vornaFileTypes::vornaTriggerBit> bits;
    int32_t distinct = 0;
    vornaIo::vornaStringList codes;
    ASSERT_TRUE(vornaFileTypes::ReadConditionFile(&bits, values, &distinct, &codes,
                                                  vornaIo::vornaString(path.string())));
    for (const auto& b : bits)
      *names << b.name.toQString();
  }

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
  EXPECT_EQ(doc.triggerPositions, (QList<int>{51, 989}));
  EXPECT_EQ(eventTotal, 2);
  EXPECT_EQ(typeTotal, 2);
  EXPECT_EQ(typeNames.toQStringList(), (QStringList{"7", "8"}));
  EXPECT_EQ(typeCounts, (std::vector<int32_t>{1, 1}));
  QStringList names;
  std::vector<int32_t> values;
  readCondition(dir / "s01.LP40.SES.CON", &names, &values);
  EXPECT_EQ(names, (QStringList{"7", "8"}));
  EXPECT_EQ(values.size(), 2u);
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
  };
  const Case cases[] = {
      {true, "12 13", false, "", {"12", "13", "12"}, {"12", "13"}, 3},
      {true, "12 13", true, "12", {"13"}, {"13"}, 1},
      {false, "", true, " 0x0E 11", {"12", "13", "12"}, {"12", "13"}, 3},
      {true, "12 x 13", false, "", {"12", "12"}, {"12"}, 2},
  };
  for (const Case& c : cases) {
    const fs::path dir = folder("filters");
    const fs::path raw =
        recording(dir, {{"11", 0.4}, {"12", 0.8}, {"13", 1.2}, {"14", 1.6}, {"12", 2.0}});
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
    EXPECT_EQ(doc.triggerPositions.size(), c.names.size());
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
      float f;
      std::memcpy(&f, &kEpochFiltered[c * kEpochSamples + k], 4);
      data(static_cast<arma::uword>(c), static_cast<arma::uword>(k)) = f;
    }
  erpFixture::writeTaw(dir / "s01.LP40.TAW", data, kEpochRate);
  std::vector<std::pair<std::string, double>> events;
  for (int p : kEpochEvents)
    events.emplace_back("3", p / static_cast<double>(kEpochRate));
  erpFixture::writeTiming(dir / "s01.t", events);
  thread.epochSettings.ERPERF_EpochsPreTrig = kEpochPre;
  thread.epochSettings.ERPERF_EpochsPostTrig = kEpochPost;
  ASSERT_EQ(extract(dir / "s01.RAW", dir / "s01.LP40.TAW"), QString());
  EXPECT_EQ(doc.triggerPositions, QList<int>(std::begin(kEpochKept), std::end(kEpochKept)));

  const std::string b = vornaTest::readBytes(dir / "s01.LP40.SES");
  const int trials = static_cast<int>(std::size(kEpochKept));
  const int points = kEpochPre + kEpochPost + 1;
  const std::size_t headerLength = static_cast<std::size_t>(be16(b, 6));
  const std::size_t block = 130 + 2 + 4 * kEpochChannels;
  EXPECT_EQ(be16(b, 4), -1);
  EXPECT_EQ(b.substr(12, 24), "VORNA generated EGI file");
  EXPECT_EQ(be16(b, 104 + 2 * 7), 1);              // one category
  EXPECT_EQ(be16(b, 104 + 2 * 8), kEpochChannels); // channels
  EXPECT_EQ(be16(b, block + 82), trials);
  EXPECT_EQ(be16(b, block + 84), points);
  EXPECT_EQ(be16(b, block + 86), kEpochRate);
  EXPECT_EQ(headerLength, block + 90 + 4 * static_cast<std::size_t>(trials));
  ASSERT_EQ(b.size(), headerLength + 4u * trials * points * kEpochChannels);
  // Trial after trial, sample after sample, all channels of a sample together.
  int mismatches = 0;
  for (int t = 0; t < trials; ++t)
    for (int s = 0; s < points; ++s)
      for (int c = 0; c < kEpochChannels; ++c) {
        const uint32_t got = be32(
            b, headerLength + 4u * static_cast<std::size_t>((t * points + s) * kEpochChannels + c));
        const uint32_t want = kEpochSlices[(t * kEpochChannels + c) * points + s];
        mismatches += got != want;
      }
  EXPECT_EQ(mismatches, 0);
}

// Epochs cut on several threads give the session file of one thread, byte for byte: 97 events
// over groups of uneven size, 9 channels of random values.
TEST_F(ErpEpochs, EpochsOnAnyThreadCountGiveTheSameSessionFile) {
  arma::arma_rng::set_seed(97);
  const arma::Mat<double> data = arma::randn<arma::Mat<double>>(9, 30000);
  std::vector<std::pair<std::string, double>> events;
  for (int k = 0; k < 97; ++k)
    events.emplace_back(std::to_string(1 + k % 3), 0.5 + k * 1.17);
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
  vornaIo::setWorkerThreads(0);
  EXPECT_GT(oneThread.size(), 97u * 61 * 9 * 4);
}

TEST_F(ErpEpochs, SessionNamesFollowTheSequentialFilesCase) {
  struct Case {
    const char* taw;
    const char* session;
  };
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
  const fs::path raw = recording(dir, {{"1", 0.4}, {"1", 0.8}});
  ASSERT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  ASSERT_EQ(responder.count("ERPERF_PlotTriggerTiming"), 1);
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
  EXPECT_FALSE(fs::exists(dir / "s01.LP40.SES.tmp"));
  const std::string written = vornaTest::readBytes(dir / "s01.LP40.SES");

  session.clear();
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"),
            QStringLiteral("file exists, continuing with next step."));
  EXPECT_TRUE(skipped);
  EXPECT_EQ(session, q(dir / "s01.LP40.SES"));
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.LP40.SES"), written);

  // A session file without trials (an earlier run that found no events) is rebuilt.
  erpTest::writeSession(dir / "s01.LP40.SES");
  EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString());
  EXPECT_FALSE(skipped);
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.LP40.SES"), written);
}

TEST_F(ErpEpochs, FailuresAreReportedAndLeaveNoSessionFile) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> prepare; // returns the sequential file
    const char* text;                                 // part of the error text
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
         vornaTest::writeBytes(dir / "s01.TAW", b.substr(0, b.size() - 1000));
         erpFixture::writeTiming(dir / "s01.t", {{"1", 0.4}, {"1", 1.4}});
         return dir / "s01.TAW";
       },
       "Failed to read epoch 2 from the filtered file:"},
      {"more epochs than the header can count",
       [](const fs::path& dir) {
         erpFixture::writeTaw(dir / "s01.TAW", arma::Mat<double>(1, 400, arma::fill::zeros), 250);
         erpFixture::writeTiming(dir / "s01.t",
                                 std::vector<std::pair<std::string, double>>(8200, {"1", 0.4}));
         return dir / "s01.TAW";
       },
       "8200 epochs are more than one session file can hold"},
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
         erpFixture::writeTiming(dir / "s01.t", {{"1", 0.1}, {"2", 1.58}});
         return dir / "s01.TAW";
       },
       "s01.RAW: none of its 2 events leaves a whole epoch inside the recording - nothing to "
       "epoch!"},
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
    const QString text = extract(dir / "s01.RAW", taw);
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
    EXPECT_EQ(extract(raw, dir / "s01.LP40.TAW"), QString()) << stopAt;
    stop.release();
    EXPECT_TRUE(canceled) << stopAt;
    EXPECT_EQ(stop.seen(), stopAt);
    for (const char* name :
         {"s01.LP40.SES", "s01.LP40.SES.tmp", "s01.LP40.SES.CON", "s01.LP40.SES.CON.tmp"})
      EXPECT_FALSE(fs::exists(dir / name)) << stopAt << " " << name;
  }
}

// --- the epoch stage -------------------------------------------------------------------------

class ErpEpochStage : public ErpEpochs {
protected:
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
    EXPECT_EQ(thread.epochSettings.ERPERF_EpochsPreTrig, 25);
    EXPECT_EQ(responder.count("ERPERF_ConfigureEpochs"), 0);
  }
}

TEST_F(ErpEpochStage, ACanceledEpochsDialogEndsTheStageWithoutCutting) {
  const fs::path dir = folder("stage2cancel");
  const fs::path raw = recording(dir, {{"1", 0.4}});
  thread.studyDefinition.ERPERF_EpochsPromptForSettingsStatus = true;
  responder.on("ERPERF_ConfigureEpochs", [this] { thread.setEpochSettings(EpochsReply{}, true); });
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
  const QString result = stage2(dir / "s01.RAW", dir / "s01.LP40.TAW");
  EXPECT_TRUE(result.startsWith("A C++ exception was thrown in ExtractEegEpochs: "))
      << result.toStdString();
}

} // namespace
