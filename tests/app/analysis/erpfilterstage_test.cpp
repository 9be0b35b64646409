// Stage 1 of the ERP/ERF engine through the driver: filter configuration, reordering with the
// reference chosen from the sensor weights, filtering, the adjusted sensor configuration and the
// reload, and the stage's early ends.
#include "erpfixture.h"

#include "data/dataset.h"
#include "data/sensorconfigfiles.h"

#include <functional>

namespace {

#include "erpfilter_reference.inc"

using erpTest::qpath;

// Seventeen significant digits are enough for a double to come back unchanged from its text, so
// the stage filters with the very coefficients of the reference arrays.
QString words(const std::vector<double>& values) {
  QStringList out;
  for (double v : values)
    out << QString::number(v, 'g', 17);
  return out.join(QLatin1Char(' '));
}

// Runs stage 1 by a direct call on the test's own thread. A recording helper comes first, because
// it sets the sensor configuration that the stage reads and may replace.
class ErpFilterStage : public erpTest::ErpThread {
protected:
  void SetUp() override {
    ErpThread::SetUp();
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ERPERF_FilterPromptForSettingsStatus = false;
  }
  // The short names matter beyond the log: they are appended to the output's stem in filter order,
  // low-pass first, so s01 becomes s01.LP30.HP1.
  void useButterworths() {
    QVornaData::QVornaDef& def = thread.studyDefinition;
    def.ERPERF_FilterLowPassStatus = true;
    def.ERPERF_FilterLowPassNum = words(kLowB);
    def.ERPERF_FilterLowPassDen = words(kLowA);
    def.ERPERF_FilterLowPassTypeStr = QStringLiteral("lowpass 30 Hz");
    def.ERPERF_FilterLowPassShortTypeStr = QStringLiteral("LP30");
    def.ERPERF_FilterHighPassStatus = true;
    def.ERPERF_FilterHighPassNum = words(kHighB);
    def.ERPERF_FilterHighPassDen = words(kHighA);
    def.ERPERF_FilterHighPassTypeStr = QStringLiteral("highpass 1 Hz");
    def.ERPERF_FilterHighPassShortTypeStr = QStringLiteral("HP1");
  }
  // An empty text means that there was no error, not that the stage completed: a stopped run
  // returns empty as well. Callers that need the difference look at canceled.
  QString stage1(int format, const std::filesystem::path& recording) {
    thread.dataFormat = format;
    thread.stage = 1;
    thread.fileList = {qpath(recording)};
    canceled = false;
    return thread.runErpErfAnalysis(canceled, 1, 0);
  }
  // The weights are all zero, so the reordering takes no reference. The configuration names the
  // three EEG channels; the recording's fourth channel carries events and has no sensor.
  std::filesystem::path egi(const std::string& name) {
    const auto path = folder(name) / "s01.RAW";
    vornaTest::writeBytes(path, erpTest::egiRaw(true, 3, 1, 600));
    doc.sensorConfig = erpTest::sensors({"a", "b", "c"}, {0.0, 0.0, 0.0});
    return path;
  }
  // The weights follow the configuration's order, which differs from the file's (Fz, Cz, M1, Pz,
  // M2, EOG, Status). A weight in third place therefore means Fz, although the file's third
  // channel is M1.
  std::filesystem::path bdf(const std::string& name, const std::vector<double>& weights) {
    const auto path = folder(name) / "S01.bdf";
    vornaTest::writeBytes(path, erpTest::rereferenceBdf());
    doc.sensorConfig = erpTest::sensors({"Pz", "M2", "Fz", "M1", "Cz"}, weights);
    return path;
  }
  bool canceled = false;
};

// Ticked on the page without its configure button: the stage designs it from its settings, as
// the ECG's and the EDA's filters are, and filters with it.
TEST_F(ErpFilterStage, ALowPassWithoutCoefficientsIsDesignedFromItsSettings) {
  const auto recording = egi("incomplete");
  thread.studyDefinition.ERPERF_FilterLowPassStatus = true;
  // The precondition of the test: a new study carries no coefficients. With any others the stage
  // would have no reason to design a filter.
  ASSERT_EQ(thread.studyDefinition.ERPERF_FilterLowPassNum, QStringLiteral("INVALID"));
  queue.batchRunning = false;
  EXPECT_EQ(stage1(QVorna::EGI, recording), QString());
  const QString log = channel.logLines.join(u'\n');
  EXPECT_TRUE(log.contains(QStringLiteral("ERPERF lowpass filter has no coefficients: designed "
                                          "from its settings")))
      << log.toStdString();
  // The filtering line shows that the designed filter was also put to use and not merely
  // announced.
  EXPECT_TRUE(log.contains(QStringLiteral("filtering ( "))) << log.toStdString();
}

TEST_F(ErpFilterStage, EgiRecordingsAreReorderedFilteredAndReloaded) {
  const auto recording = egi("egi");
  useButterworths();
  queue.batchRunning = false;
  EXPECT_EQ(stage1(QVorna::EGI, recording), QString());
  EXPECT_FALSE(canceled);
  const auto dir = recording.parent_path();
  const QString filtered = qpath(dir / "s01.LP30.HP1.TAW");
  EXPECT_EQ(thread.workingFilePath, filtered);
  const QStringList want{"using predefined filter configuration. ",
                         "changing data order from interleaved to sequential...",
                         "filtering ( lowpass 30 Hz, highpass 1 Hz ) ...",
                         "writing adjusted sensor configuration to file:",
                         qpath(dir / "s01.LP30.HP1.qvcfg"),
                         "loading transposed/filtered data from file:",
                         filtered};
  // Only the start of the log is compared, so lines that the reload adds afterwards do not matter.
  EXPECT_EQ(channel.logLines.mid(0, want.size()), want);
  // The low-pass renames the sequential file and leaves this empty marker under the old name. The
  // repeated run below depends on it to know that the reordering is done.
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.TAW.dummy"));
  EXPECT_TRUE(std::filesystem::exists(dir / "s01.LP30.HP1.qvcfg"));
  // Each step is bracketed by the cursor outside batch runs; the reload follows.
  const QStringList steps = responder.tasks.mid(0, 5);
  EXPECT_EQ(steps, (QStringList{"InitWaitCursor", "EndWaitCursor", "InitWaitCursor",
                                "EndWaitCursor", "ERPERF_ClearData"}));
  // front() on an empty list is undefined, so the test has to end here if the reload brought no
  // data.
  ASSERT_FALSE(doc.dataSets.isEmpty());
  EXPECT_EQ(doc.dataSets.front()->fileFormat, vornaFileTypes::vornaFormatEgiTransposed);
  EXPECT_EQ(doc.dataSets.front()->channelCount, 3);

  // Repeated with the skip setting: every step finds its output.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  // Without clearing, the checks below could be met by lines of the first run.
  channel.logLines.clear();
  EXPECT_EQ(stage1(QVorna::EGI, recording), QString());
  EXPECT_TRUE(channel.logLines.contains("dummy file exists, continuing with next step."));
  // One line with two notices, one for each filter: the low-pass finds the dummy its file left
  // behind, the high-pass finds the finished file.
  EXPECT_TRUE(channel.logLines.contains(
      " dummy file exists, continuing with next step.file exists, continuing with next step."));
  EXPECT_EQ(thread.workingFilePath, filtered);
}

// No filter is ticked here, so the test relies on a new study having both switched off. The
// working file is then the plain sequential file.
TEST_F(ErpFilterStage, WithoutFiltersTheSequentialFileIsReloaded) {
  const auto recording = egi("nofilter");
  EXPECT_EQ(stage1(QVorna::EGI, recording), QString());
  for (const QString& line : channel.logLines)
    EXPECT_FALSE(line.startsWith("filtering")) << line.toStdString();
  EXPECT_EQ(thread.workingFilePath, qpath(recording.parent_path() / "s01.TAW"));
}

TEST_F(ErpFilterStage, TheReferenceComesFromTheSensorWeights) {
  struct Case {
    std::vector<double> weights; // Pz, M2, Fz, M1, Cz
    QStringList lines;           // the reordering's log lines
    int sensorsAfter;            // in the saved configuration
  };
  // A weight of 1 on Fz makes it the reference, and it leaves the saved configuration: 5 - 1 = 4
  // sensors. Two halves on the mastoids remove nobody, so 5 remain, and the log names m2 before m1
  // as the configuration does, not as the file does. All zeros give a plain reordering.
  const Case cases[] = {
      {{0.0, 0.0, 1.0, 0.0, 0.0},
       {"changing data order from interleaved to sequential and rereferencing", "to fz"},
       4},
      {{0.0, 0.5, 0.0, 0.5, 0.0},
       {"changing data order from interleaved to sequential and rereferencing",
        "to (0.5*m2 + 0.5*m1) ..."},
       5},
      {{0.0, 0.0, 0.0, 0.0, 0.0}, {"changing data order from interleaved to sequential..."}, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto recording = bdf("reference" + std::to_string(n++), c.weights);
    channel.logLines.clear();
    ASSERT_EQ(stage1(QVorna::BDF, recording), QString());
    // The comparison starts at the second line because the first one reports the filter
    // configuration.
    EXPECT_EQ(channel.logLines.mid(1, c.lines.size()), c.lines);
    // The stem is S01_r in all three cases, also in the one without a reference.
    const auto saved = recording.parent_path() / "S01_r.qvcfg";
    bool error = false;
    vornaIo::vornaString message;
    const auto config =
        vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(saved.string()), -1,
                                     vornaFileTypes::vornaFormatEgiTransposed, false);
    ASSERT_FALSE(error) << message.toQString().toStdString();
    EXPECT_EQ(config.NSensors, c.sensorsAfter);
    // The reload looked up the configuration saved beside the sequential file.
    EXPECT_EQ(doc.sensorConfig.NSensors, c.sensorsAfter);
    EXPECT_EQ(doc.dataSets.front()->fileFormat, vornaFileTypes::vornaFormatEgiTransposed);
  }
}

// A configuration that cannot be saved beside the sequential file stops the stage in the user's
// words, naming the file, what is wrong and what to do; never the library routine's name.
TEST_F(ErpFilterStage, AConfigurationThatDoesNotSaveIsRefusedInTheUsersWords) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> cause;
    QStringList says;
  };
  const Case cases[] = {
      {"more raw-file flags than sensors",
       [this](const std::filesystem::path&) {
         doc.sensorConfig.SensorInRawFile.push_back(vornaIo::vornaString("Yes"));
       },
       {"the configuration lists other sensors than its column \"InRawFile\" marks as recorded.",
        "\"browse\"", "then start the analysis of the recording again."}},
      {"a folder where the configuration goes",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "S01_r.qvcfg");
       },
       {"a folder of that name stands there.", "Rename or remove the folder"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto recording = bdf("notsaved" + std::to_string(n++), {0.0, 0.0, 1.0, 0.0, 0.0});
    // This has to follow bdf(), which empties the folder and assigns a new sensor configuration;
    // either would undo the cause.
    c.cause(recording.parent_path());
    const QString result = stage1(QVorna::BDF, recording);
    const QString config = qpath(recording.parent_path() / "S01_r.qvcfg");
    EXPECT_TRUE(result.startsWith("The sensor configuration of this stage's data could not "
                                  "be saved as " +
                                  config + ": "))
        << result.toStdString();
    // The stage's message is HTML, so a quoted word such as "browse" appears in it as
    // &quot;browse&quot; and the expected text needs the same escaping.
    for (const QString& words : c.says)
      EXPECT_TRUE(result.contains(words.toHtmlEscaped())) << result.toStdString();
    EXPECT_FALSE(result.contains("vornaSensorConfig")) << result.toStdString();
    // The configuration as it was: the reference stays in it for the next run.
    EXPECT_EQ(doc.sensorConfig.NSensors, 5);
  }
}

TEST_F(ErpFilterStage, AStageThatDoesNotCompleteKeepsTheReferenceInTheConfiguration) {
  const auto recording = bdf("stopped", {0.0, 0.0, 1.0, 0.0, 0.0});
  // The weight on Fz would reduce the configuration to 4 sensors if the stage completed. After the
  // stop it must still hold 5, or a rerun would find no reference.
  stopAt = 3; // inside the reordering, after its first block
  EXPECT_EQ(stage1(QVorna::BDF, recording), QString());
  EXPECT_TRUE(canceled);
  EXPECT_EQ(doc.sensorConfig.NSensors, 5);
  EXPECT_FALSE(std::filesystem::exists(recording.parent_path() / "S01_r.TAW"));
}

TEST_F(ErpFilterStage, StopBeforeTheReorderingAndCancelledPrompts) {
  const auto recording = egi("early");
  // Holding this mutex is how a pressed stop looks to the thread. It is released by hand below,
  // since TearDown unlocks it only when stopAt was used, and a held mutex would stop the second
  // run too.
  channel.stopMutex.lock();
  EXPECT_EQ(stage1(QVorna::EGI, recording), QString());
  channel.stopMutex.unlock();
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(std::filesystem::exists(recording.parent_path() / "s01.TAW"));

  thread.studyDefinition.ERPERF_FilterPromptForSettingsStatus = true;
  thread.studyDefinition.ERPERF_FilterLowPassStatus = true;
  // The dialog hands over a ticked low-pass whose settings design nothing: the run asks.
  responder.on("ERPERF_ConfigureFilter", [this] {
    QVornaFilterSet invalid({1.0}, {1.0}, QStringLiteral("INVALID"), QStringLiteral("x"));
    invalid.kind = QStringLiteral("LowPass");
    thread.setFilterDesigns({invalid}, false);
  });
  responder.reply("FilterAutoConfigurePrompt", {"Cancel"});
  EXPECT_EQ(stage1(QVorna::EGI, recording), "Analysis cancelled by user.");
  // The dialog is opened once only: cancelling the question that follows ends the run instead of
  // returning to the dialog.
  EXPECT_EQ(responder.count("ERPERF_ConfigureFilter"), 1);
  EXPECT_FALSE(std::filesystem::exists(recording.parent_path() / "s01.TAW"));
}

} // namespace
