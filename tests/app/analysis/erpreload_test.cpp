// Header reading for the stage reloads: format codes per format and stage, the sensor
// configuration lookup, the selection that tells readData to read everything, the window title,
// the reuse of the first data set, and failed header reads that end the stage.
#include "erpfixture.h"
#include "statusrecording.h"

#include "data/dataset.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"

#include <cstring>

namespace {

using erpTest::qpath;
using erpTest::writeSession;

class ErpReload : public erpTest::ErpThread {
protected:
  void SetUp() override {
    ErpThread::SetUp();
    dir = folder("reload");
    vornaTest::writeBytes(dir / "s01.RAW", erpTest::egiRaw(true, 3, 1, 10));
    std::filesystem::copy_file(dir / "s01.RAW", dir / "s01.TAW");
    writeSession(dir / "s01.SES");
    doc.sensorConfig = erpTest::sensors({"a", "b", "c"}, {0.0, 0.0, 0.0});
  }
  vornaData::vornaDataSet& first() { return *doc.dataSets.front(); }
  std::filesystem::path dir;
};

TEST_F(ErpReload, FormatCodesFollowFormatAndStage) {
  struct Case {
    int format;
    int stage;
    const char* file;
    int code;        // both format codes
    bool configKept; // the document's sensor configuration stays
  };
  const Case cases[] = {
      {QVorna::EGI, 1, "s01.TAW", 9, true},   {QVorna::EGI, 1, "s01.RAW", 6, true},
      {QVorna::EGI, 2, "s01.SES", 10, true},  {QVorna::EGI, 4, "s01.SES", 10, true},
      {QVorna::EGI, 5, "s01.SES", 11, false}, {QVorna::BDF, 1, "s01.TAW", 9, false},
      {QVorna::BDF, 3, "s01.SES", 11, false},
  };
  const vornaData::vornaSensorConfig original = doc.sensorConfig;
  for (const Case& c : cases) {
    doc.sensorConfig = original;
    thread.dataFormat = c.format;
    thread.stage = c.stage;
    ASSERT_EQ(thread.readDataFileHeader(qpath(dir / c.file)), QString()) << c.file;
    EXPECT_EQ(first().fileFormat, c.code) << c.file << " stage " << c.stage;
    EXPECT_EQ(first().rawFileFormat, c.code) << c.file << " stage " << c.stage;
    // No configuration file fits in this folder: a lookup empties the configuration.
    EXPECT_EQ(doc.sensorConfig.NSensors, c.configKept ? 3 : 0) << c.file << " stage " << c.stage;
    const ImportSignalsSelection& s = *doc.importSelections.front();
    EXPECT_EQ(s.channels.size(), c.configKept ? 3 : 0);
    EXPECT_EQ(s.roles, QList<int>(s.channels.size(), 0));
    for (int i = 0; i < s.channels.size(); ++i) {
      EXPECT_EQ(s.channels[i].channel, i);
      EXPECT_EQ(s.channels[i].referenceChannel, -1);
    }
    EXPECT_TRUE(s.allChannels);
    EXPECT_EQ(s.startSeconds, 0.0);
    EXPECT_EQ(s.endSeconds, vornaTest::kInf);
    EXPECT_EQ(s.dataSetIndex, 0);
    EXPECT_EQ(thread.selection.channels.size(), s.channels.size());
    EXPECT_EQ(thread.selection.dataSetIndex, 0);
  }
  // One data set and one selection however often the stages reload.
  EXPECT_EQ(doc.dataSets.size(), 1);
  EXPECT_EQ(doc.importSelections.size(), 1);
}

// Without a configuration beside the file the study's list entry is read from the sensor
// configuration folder of the resources (not from the 2-D utility folder above it).
TEST_F(ErpReload, AListedConfigurationIsReadFromTheSensorConfigurationFolder) {
  const auto resources = dir / "vorna2dUtil";
  const auto folder = resources / "SensorCfg";
  std::filesystem::create_directories(folder);
  thread.appSettings.resourcePath = qpath(resources) + "/";
  thread.appSettings.sensorCfgFolder = qpath(folder) + "/";
  vornaData::vornaSensorConfig listed = erpTest::sensors({"x", "y", "z"}, {0.0, 0.0, 0.0});
  vornaIo::vornaString message;
  ASSERT_TRUE(listed.save(&message, vornaIo::vornaString((folder / "cap_3.qvcfg").string()),
                          vornaFileTypes::vornaSensorConfigText));
  doc.studyDefinition.SENSORCONFIGURATIONS_ConfigurationFileNames = {"cap_3.qvcfg"};
  thread.dataFormat = QVorna::BDF;
  thread.stage = 1;
  ASSERT_EQ(thread.readDataFileHeader(qpath(dir / "s01.TAW")), QString());
  EXPECT_EQ(doc.sensorConfig.SourceFilePath.toQString(), qpath(folder / "cap_3.qvcfg"))
      << channel.logLines.join('\n').toStdString();
  EXPECT_EQ(doc.sensorConfig.SensorNames.toQStringList(), (QStringList{"x", "y", "z"}));
}

TEST_F(ErpReload, OtherFormatsAndTheTitle) {
  // Formats without a header reader here empty the configuration and read nothing.
  for (int format : {QVorna::VIV, QVorna::CNT, QVorna::TXT}) {
    doc.sensorConfig.NSensors = 3;
    thread.dataFormat = format;
    EXPECT_EQ(thread.readDataFileHeader(qpath(dir / "s01.RAW")), QString());
    EXPECT_EQ(doc.sensorConfig.NSensors, 0);
    EXPECT_EQ(first().fileFormat, vornaFileTypes::vornaFormatUnknown);
  }
  thread.dataFormat = QVorna::GTEC;
  EXPECT_EQ(thread.readDataFileHeader(qpath(dir / "s01.RAW")), "Needs to be written!");
  EXPECT_EQ(responder.taskTexts.back(), "s01.RAW[*] - VORNA (Qt version)");
  EXPECT_EQ(responder.count("SetWindowTitle"), 4);
  // With data sets already there the first is filled and nothing is appended.
  doc.dataSets.append(new vornaData::vornaDataSet());
  thread.dataFormat = QVorna::EGI;
  thread.stage = 1;
  EXPECT_EQ(thread.readDataFileHeader(qpath(dir / "s01.TAW")), QString());
  EXPECT_EQ(doc.dataSets.size(), 2);
  EXPECT_EQ(first().fileFormat, vornaFileTypes::vornaFormatEgiTransposed);
  EXPECT_EQ(doc.dataSets.back()->fileFormat, vornaFileTypes::vornaFormatUnknown);
}

TEST_F(ErpReload, AFailedHeaderReadEndsTheStageWithTheReadersMessage) {
  queue.batchRunning = false; // readData would bracket its reading with the cursor tasks
  thread.dataFormat = QVorna::EGI;
  thread.stage = 2;
  thread.workingFilePath = qpath(dir / "absent.SES");
  const QString result = thread.reloadErpErfStage(2);
  EXPECT_FALSE(result.isEmpty());
  EXPECT_EQ(responder.tasks.front(), "ERPERF_ClearData");
  EXPECT_EQ(responder.taskTexts.front(), thread.workingFilePath);
  EXPECT_EQ(channel.logLines.mid(0, 2),
            (QStringList{"loading data epochs from file:", thread.workingFilePath}));
  // readData never ran on the header that failed.
  EXPECT_EQ(responder.count("InitWaitCursor"), 0);
  EXPECT_TRUE(first().dataTraces.empty());
}

TEST_F(ErpReload, StagesOneAndThreeSaveTheConfigurationBesideTheirOutput) {
  thread.dataFormat = QVorna::EGI;
  thread.stage = 1;
  thread.workingFilePath = qpath(dir / "s01.TAW");
  EXPECT_EQ(thread.reloadErpErfStage(1), QString());
  const auto config = dir / "s01.qvcfg";
  EXPECT_TRUE(std::filesystem::exists(config));
  EXPECT_EQ(channel.logLines.mid(0, 4),
            (QStringList{"writing adjusted sensor configuration to file:", qpath(config),
                         "loading transposed/filtered data from file:", qpath(dir / "s01.TAW")}));
  // The data were read into the first data set.
  EXPECT_EQ(first().channelCount, 3);
  // Stage 3 replaces ".SES", stage 5 cuts before ".APP.E1".
  thread.stage = 3;
  thread.workingFilePath = qpath(dir / "s01.SES");
  std::filesystem::remove(config);
  EXPECT_EQ(thread.reloadErpErfStage(3), QString());
  EXPECT_TRUE(std::filesystem::exists(config));
  writeSession(dir / "s02.SES.APP.E1");
  doc.sensorConfig = erpTest::sensors({"a", "b"}, {0.0, 0.0});
  thread.stage = 5;
  thread.workingFilePath = qpath(dir / "s02.SES.APP.E1");
  EXPECT_EQ(thread.reloadErpErfStage(5), QString());
  EXPECT_TRUE(std::filesystem::exists(dir / "s02.SES.qvcfg"));
  // The lookup found the configuration just saved beside the epochs.
  EXPECT_EQ(doc.sensorConfig.NSensors, 2);
  // A path without the stage's suffix is never overwritten by a configuration.
  thread.dataFormat = QVorna::VIV;
  thread.workingFilePath = qpath(dir / "s01.RAW");
  const std::string before = vornaTest::readBytes(dir / "s01.RAW");
  thread.reloadErpErfStage(3);
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.RAW"), before);
}

// The reordered file of a BDF recording has no status channel: its reload takes the recording's
// markers, each marked sample moved to the filtered file's rate (500 Hz recording, 250 Hz file)
// without losing a one-sample trigger, bits of samples meeting in one column kept together.
TEST_F(ErpReload, BdfStageOneReloadCarriesTheRecordingsMarkersToTheFilteredRate) {
  constexpr int rate = 500, samples = 2 * rate;
  edfFixture::File f = edfFixture::statusRecording(
      {"a", "b", "c"}, rate, samples, 0, [](int) { return 0; }, [](int) { return 0; });
  std::vector<int32_t>& status = f.signals.back().digital;
  struct Pulse {
    int sample;
    int code;
    int column; // round(sample / 2), the last column at most
  };
  const Pulse pulses[] = {{101, 1, 51}, {333, 1, 167}, {334, 2, 167}, {998, 4, 499}, {999, 8, 499}};
  for (const Pulse& p : pulses)
    status[static_cast<std::size_t>(p.sample)] = p.code;
  const auto recording = dir / "s02.bdf";
  vornaTest::writeBytes(recording, edfFixture::image(f));
  vornaTest::writeBytes(dir / "s02.TAW", erpTest::egiRaw(true, 3, 0, 2 * 250));

  thread.dataFormat = QVorna::BDF;
  thread.stage = 1;
  thread.erpRecordingPath = qpath(recording);
  thread.workingFilePath = qpath(dir / "s02.TAW");
  ASSERT_EQ(thread.reloadErpErfStage(1), QString());
  ASSERT_EQ(first().avgMat.n_cols, 500u);
  arma::Mat<unsigned long long> want(8, 500, arma::fill::zeros);
  for (const Pulse& p : pulses)
    for (int bit = 0; bit < 8; ++bit)
      if (p.code & (1 << bit))
        want(bit, p.column) = 1;
  EXPECT_TRUE(first().hasMarker);
  EXPECT_EQ(first().markerBitCount, 8);
  EXPECT_TRUE(arma::approx_equal(arma::conv_to<arma::mat>::from(first().markerMat),
                                 arma::conv_to<arma::mat>::from(want), "absdiff", 0.0));
  ASSERT_NE(first().markerRecord, nullptr);
  EXPECT_TRUE(arma::approx_equal(arma::conv_to<arma::mat>::from(first().markerRecord->MarkerMat),
                                 arma::conv_to<arma::mat>::from(want), "absdiff", 0.0));

  // A recording that is gone leaves the data without markers, and says so.
  std::filesystem::remove(recording);
  channel.logLines.clear();
  ASSERT_EQ(thread.reloadErpErfStage(1), QString());
  EXPECT_FALSE(first().hasMarker);
  EXPECT_EQ(first().markerBitCount, 0);
  EXPECT_TRUE(first().markerMat.is_empty());
  EXPECT_TRUE(channel.logLines.contains("warning: the event markers of " + qpath(recording) +
                                        " could not be read"))
      << channel.logLines.join('\n').toStdString();
  EXPECT_EQ(first().avgMat.n_cols, 500u);
}

// The averaging stage saves its adjusted configuration under the name the lookup tries first for
// the final epoch file, so the reload (and every later opening of that file) uses it.
TEST_F(ErpReload, StageFiveReloadUsesTheConfigurationItSaved) {
  thread.dataFormat = QVorna::EGI;
  thread.stage = 5;
  struct Case {
    const char* file;
    const char* config;
  };
  const Case cases[] = {
      {"s02.APP.E1", "s02.APP.qvcfg"},
      {"s03.APP.SES", "s03.APP.qvcfg"},
      {"s04.E1.APP.E1", "s04.E1.qvcfg"},
      {"s05.ses.app.ses", "s05.ses.app.qvcfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = dir / c.file;
    const auto config = dir / c.config;
    writeSession(file);
    doc.sensorConfig = erpTest::sensors({"x", "y"}, {0.0, 0.0});
    thread.workingFilePath = qpath(file);
    channel.logLines.clear();
    EXPECT_EQ(thread.reloadErpErfStage(5), QString());
    EXPECT_EQ(channel.logLines.mid(0, 2),
              (QStringList{"writing adjusted sensor configuration to file:", qpath(config)}));
    EXPECT_TRUE(std::filesystem::exists(config));
    EXPECT_EQ(doc.sensorConfig.SourceFilePath.toQString(), qpath(config));
    EXPECT_EQ(doc.sensorConfig.SensorNames.toQStringList(), (QStringList{"x", "y"}));
  }
}

} // namespace
