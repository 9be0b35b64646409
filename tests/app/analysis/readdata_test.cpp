// Data reading of the analysis thread: a real BDF recording against the EEGLAB matrix (as one
// block and channel by channel) and a window of it against MNE-Python, rereferencing, file-name
// bookkeeping, a reader's failure, the sensor-configuration shrink and the formats that read
// nothing.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "builtacq.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "matfile.h"
#include "vornaapptest.h"

#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/conditionfile.h"
#include "formats/egisheader.h"
#include "formats/headersignallists.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <tuple>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

class ReadingThread : public QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::readConditionFile;
  using QVornaAnalysisThread::readData;
  using QVornaAnalysisThread::readEditingFile;
};

class ReadData : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::VIEWRAW;
    thread.dataFormat = QVorna::BDF;
    thread.selection.dataSetIndex = 0;
    thread.selection.startSeconds = 0.0;
    thread.selection.endSeconds = 10.0;
    thread.setFileList({QStringLiteral("recording.bdf")});
    doc.dataSets.append(new vornaData::vornaDataSet());
  }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }

  // The BDF header of `path` in the data set, with its channel lists, as the opening leaves it.
  bool openBdf(const std::filesystem::path& path) {
    bool error = true;
    vornaIo::vornaString message;
    auto header = std::make_unique<vornaFileTypes::vornaBiosemiHeader>(
        vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path.string())));
    if (error)
      return false;
    dataSet().signalList = vornaFileTypes::GetHeaderSignalList(*header);
    dataSet().filePath = header->filePath;
    dataSet().biosemiHeader = header.release();
    return true;
  }
  void select(std::initializer_list<int> channels) {
    thread.selection.channels.clear();
    thread.selection.roles.clear();
    for (int c : channels) {
      thread.selection.channels.append(ImportSignalsChannel{c, false, false, -1});
      thread.selection.roles.append(c % 2);
    }
  }
  std::optional<std::filesystem::path> recording() {
    const auto dir = vornaTest::testDataDir();
    if (!dir)
      return std::nullopt;
    return *dir / "bdf/test.bdf";
  }
  // A copy of the recording under another name, for the name bookkeeping and a failing read.
  std::filesystem::path copyAs(const std::string& name) {
    const auto path = vornaTest::scratchFile("readdata", name);
    std::filesystem::copy_file(*recording(), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  QString log() const { return channel.logLines.join(QLatin1Char('|')); }

  GuiTaskChannel channel;
  AnalysisJobQueue queue;
  QVornaMainWindow::QVornaDoc doc;
  ReadingThread thread;
};

#include "bdf_window_mne.inc"

// The reference holds single-precision values.
testing::AssertionResult sameAsReference(const arma::Col<double>& ours,
                                         const arma::Row<double>& ref) {
  if (ours.n_elem != ref.n_elem)
    return testing::AssertionFailure() << ours.n_elem << " samples, expected " << ref.n_elem;
  for (arma::uword j = 0; j < ours.n_elem; ++j)
    if (std::abs(ours[j] - ref[j]) > 1e-6 * std::abs(ref[j]) + 1e-6)
      return testing::AssertionFailure() << "sample " << j << ": " << ours[j] << " vs " << ref[j];
  return testing::AssertionSuccess();
}

TEST_F(ReadData, BdfViewRawGivesTheEeglabMatrixAsBlockAndChannelWise) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  const arma::Mat<double> ref =
      vornaTest::readMatData(recording()->parent_path() / "test_bdf_eeglab.mat");
  ASSERT_EQ(ref.n_rows, 72u);
  for (const bool block : {true, false}) {
    SCOPED_TRACE(block ? "block" : "channel by channel");
    doc.dataSets.front()->clear();
    ASSERT_TRUE(openBdf(*recording()));
    thread.selection.allChannels = block;
    thread.selection.channels.clear();
    thread.selection.roles.clear();
    for (int c = 0; c < 72; ++c) {
      thread.selection.channels.append(ImportSignalsChannel{c, false, false, -1});
      thread.selection.roles.append(c % 2);
    }
    channel.logLines.clear();
    ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();

    const vornaData::vornaDataSet& ds = dataSet();
    ASSERT_EQ(ds.dataTraces.size(), 72u);
    ASSERT_EQ(ds.traceRoles.size(), 72u);
    for (arma::uword c = 0; c < 72; ++c) {
      EXPECT_TRUE(sameAsReference(ds.dataTraces[c]->Data, ref.row(c))) << "channel " << c;
      EXPECT_EQ(ds.traceRoles[c], static_cast<int>(c % 2));
    }
    EXPECT_EQ(ds.dataTraces[0]->Name.toQString(), ds.signalList.SignalNames[0].toQString());
    // The file's unit, whichever way the channels are read.
    EXPECT_EQ(ds.dataTraces[0]->Unit.toQString(), QStringLiteral("uV"));
    EXPECT_EQ(ds.dataTraces[0]->SampleRate, 2048.0);
    EXPECT_EQ(ds.fileFormat, vornaFileTypes::vornaFormatEdfBdf);
    EXPECT_EQ(ds.channelCount, 72);
    EXPECT_EQ(ds.pointCount, 2048);
    EXPECT_EQ(ds.markerBitCount, 8);
    ASSERT_NE(ds.markerRecord, nullptr);
    EXPECT_EQ(ds.markerRecord->MarkerMat.n_cols, ds.markerMat.n_cols);
    EXPECT_EQ(ds.fileName.toQString(), QStringLiteral("test.bdf"));
    // Many chosen channels are read for display: the first six seconds whatever the section,
    // also for the later reads of the job.
    EXPECT_EQ(thread.selection.endSeconds, block ? 10.0 : 6.0);
    thread.selection.endSeconds = 10.0;
  }
}

// One reader serves EDF and BDF: the log names the format the file is, also where ERP/ERF reads
// the whole recording for its first stage.
TEST_F(ReadData, WholeFileReadLogNamesTheFilesFormat) {
  const struct {
    bool bdf;
    int analysis;
    const char* logged;
  } cases[] = {
      {false, QVorna::VIEWRAW, "reading 8 raw EDF data ..."},
      {true, QVorna::VIEWRAW, "reading 8 raw BDF data ..."},
      {false, QVorna::ERPERF, "reading 8 channel EDF data ..."},
      {true, QVorna::ERPERF, "reading 8 channel BDF data ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    edfFixture::File f;
    f.bdf = c.bdf;
    for (int k = 0; k < 8; ++k)
      f.signals.push_back({"C" + std::to_string(k + 1), 4, "-100", "100",
                           c.bdf ? "-8388608" : "-32768", c.bdf ? "8388607" : "32767",
                           std::vector<int32_t>(8, k)});
    const auto path = vornaTest::scratchFile("readdata", c.bdf ? "kind.bdf" : "kind.edf");
    vornaTest::writeBytes(path, edfFixture::image(f));
    doc.dataSets.front()->clear();
    ASSERT_TRUE(openBdf(path));
    thread.analysisType = c.analysis;
    thread.selection.allChannels = true;
    select({0, 1, 2, 3, 4, 5, 6, 7});
    channel.logLines.clear();
    ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
    EXPECT_TRUE(channel.logLines.contains(QLatin1String(c.logged))) << log().toStdString();
    EXPECT_EQ(dataSet().dataTraces.size(), 8u);
  }
}

// A few channels are read over the section only, as MNE-Python reads the same window.
TEST_F(ReadData, BdfWindowOfFewChannelsMatchesMne) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  ASSERT_TRUE(openBdf(*recording()));
  thread.selection.startSeconds = kMneWindowStartSeconds;
  thread.selection.endSeconds = kMneWindowEndSeconds;
  select({kMneWindowChannels[0], kMneWindowChannels[1], kMneWindowChannels[2]});
  ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
  ASSERT_EQ(dataSet().dataTraces.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const vornaData::vornaDataTrace& trace = *dataSet().dataTraces[i];
    EXPECT_EQ(trace.Name.narrow, kMneWindowNames[i]);
    const arma::Row<double> ref(kMneWindow[i], kMneWindowSamples);
    EXPECT_TRUE(sameAsReference(trace.Data, ref)) << kMneWindowNames[i];
  }
  EXPECT_EQ(dataSet().traceRoles, (std::vector<int32_t>{0, 1, 1}));
}

TEST_F(ReadData, RereferencedChannelLessItsReferenceAndReferenceOnlyEntriesSkipped) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  const arma::Mat<double> ref =
      vornaTest::readMatData(recording()->parent_path() / "test_bdf_eeglab.mat");
  ASSERT_TRUE(openBdf(*recording()));
  thread.selection.endSeconds = 0.5;
  thread.selection.channels = {ImportSignalsChannel{0, true, false, 1},
                               ImportSignalsChannel{1, false, true, -1}};
  thread.selection.roles = {0, 3};
  ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();

  ASSERT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_EQ(dataSet().traceRoles, (std::vector<int32_t>{0}));
  const arma::Row<double> difference = ref.row(0).cols(0, 1023) - ref.row(1).cols(0, 1023);
  // Both references are single precision: allow one step of each.
  const arma::Col<double>& data = dataSet().dataTraces[0]->Data;
  ASSERT_EQ(data.n_elem, 1024u);
  EXPECT_LT(arma::abs(data - difference.t()).max(), 1e-3);
  const QStringList lines = channel.logLines;
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("reading data from 0.00s to 0.50s of channel")));
  EXPECT_TRUE(lines[1].contains(dataSet().signalList.SignalNames[1].toQString()));
  EXPECT_EQ(lines[2], QStringLiteral("rereferencing ..."));
}

TEST_F(ReadData, SubjectAndSessionFromTheFileName) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  // told: the line that names the file whose name gives no numbers.
  const struct Case {
    const char* name;
    int subject;
    int session;
    const char* told;
  } cases[] = {{"ABC00712.bdf", 7, 12, nullptr},
               {"a.bdf", 0, 0, "too short"},
               {"ab.bdf", 0, 0, nullptr},
               {"XYZ042.bdf", 42, 0, nullptr},
               // Another naming: a minus sign is no negative number.
               {"physio-4.1.0.bdf", 0, 0, "session number set to 0"},
               {"ABC-0712.bdf", 0, 12, "subject number set to 0"},
               {"ABC-07-1.bdf", 0, 0, "subject and session numbers set to 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dataSet().clear();
    channel.logLines.clear();
    ASSERT_TRUE(openBdf(copyAs(c.name)));
    select({0, 2});
    ASSERT_EQ(thread.readData(0), QString());
    EXPECT_EQ(dataSet().subjectNumber, c.subject);
    EXPECT_EQ(dataSet().runNumber, c.session);
    EXPECT_EQ(dataSet().fileName.toQString(), QString::fromLatin1(c.name));
    // Told once, however many channels are read, with the file's name.
    const QStringList told = channel.logLines.filter(QLatin1String(c.name));
    if (c.told) {
      ASSERT_EQ(told.size(), 1) << channel.logLines.join('\n').toStdString();
      EXPECT_TRUE(told.front().contains(QLatin1String(c.told))) << told.front().toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }
  }
}

// The same bookkeeping for a Biopac recording: its first channel read over its first second.
TEST_F(ReadData, AcqRecordingNamedABC00712IsSubject7Session12) {
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << "shared test data not found";
  const auto path = vornaTest::scratchFile("readdata", "ABC00712.acq");
  std::filesystem::copy_file(*dir / "acq/physio-4.1.0.acq", path,
                             std::filesystem::copy_options::overwrite_existing);
  bool error = true;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiopacHeader>(
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(path.string())));
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_FALSE(header->ChannelNames.empty());
  const vornaFileTypes::vornaBiopacChannelInfo info =
      vornaFileTypes::GetBiopacChannelInfo(*header, header->ChannelNames.front());
  dataSet().signalList.SignalNames = {info.ChannelName};
  dataSet().signalList.SamplingRates = {static_cast<double>(info.SamplingRate)};
  dataSet().signalList.SampleCounts = {static_cast<double>(info.SampleCount)};
  dataSet().biopacHeader = header.release();
  thread.analysisType = QVorna::ECG;
  thread.dataFormat = QVorna::ACQ;
  thread.selection.endSeconds = 1.0;
  select({0});
  thread.setFileList({QString::fromStdString(path.string())});
  ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
  EXPECT_EQ(dataSet().subjectNumber, 7);
  EXPECT_EQ(dataSet().runNumber, 12);
  EXPECT_EQ(dataSet().fileName.toQString(), QStringLiteral("ABC00712.acq"));
  EXPECT_EQ(dataSet().fileFormat, vornaFileTypes::vornaFormatBiopac);
  ASSERT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_EQ(dataSet().dataTraces[0]->Data.n_elem, static_cast<arma::uword>(info.SamplingRate));
}

// A status channel holds trigger codes: it shows the dimension its file gives it ("Boolean" in
// BioSemi recordings) and none where the file gives none, never an invented "mV".
TEST_F(ReadData, TheStatusChannelShowsTheUnitItsFileGivesOrNone) {
  const struct {
    const char* dimension;
    const char* unit;
  } cases[] = {{"Boolean", "Boolean"}, {"", ""}, {"uV", "uV"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dimension);
    edfFixture::File f;
    f.signals.push_back(edfFixture::Signal{"Fp1", 4, "-100", "100", "-8388608", "8388607",
                                           std::vector<int32_t>(8, 1), ""});
    f.signals.push_back(edfFixture::Signal{"Status", 4, "-8388608", "8388607", "-8388608",
                                           "8388607", std::vector<int32_t>(8, 0), c.dimension});
    const auto path = vornaTest::scratchFile("readdata", "status.bdf");
    vornaTest::writeBytes(path, edfFixture::image(f));
    doc.dataSets.front()->clear();
    ASSERT_TRUE(openBdf(path));
    thread.setFileList({QString::fromStdString(path.string())});
    for (const auto type : {QVorna::MARKER, QVorna::VIEWRAW}) {
      thread.analysisType = type;
      dataSet().dataTraces.clear();
      dataSet().traceRoles.clear();
      select({0, 1});
      ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
      ASSERT_FALSE(dataSet().dataTraces.empty());
      const vornaData::vornaDataTrace& status = *dataSet().dataTraces.back();
      EXPECT_EQ(status.Name.toQString(), QStringLiteral("Status"));
      EXPECT_EQ(status.Unit.toQString(), QLatin1String(c.unit)) << type;
    }
    // An EEG channel without a dimension keeps the program's "mV".
    EXPECT_EQ(dataSet().dataTraces.front()->Unit.toQString(), QStringLiteral("mV"));
  }
}

TEST_F(ReadData, EveryAnalysisReadsEachAcqChannelToItsOwnLastSample) {
  // An AcqKnowledge recording whose first channel is slower than a later one: ECG every 2 base
  // ticks of 0.5 ms (500 samples, to 0.5 s), RSP every 8 (125), EDA every tick (1001, to
  // 0.5005 s, whose length taken back at 2000 Hz is a hair below 1001). Selected whole, as the
  // import dialog's entire file gives it, every analysis reads each channel to its last sample
  // and no slower channel past its end: the traces are the channels as the reader gives them.
  const std::vector<vornaTest::BuiltChannel> channels = {{"ECG", 2, false, 500, -200.0, 1.0},
                                                         {"RSP", 8, true, 125, 0.5, 0.25},
                                                         {"EDA", 1, true, 1001, 4.0, 0.001}};
  const auto path = vornaTest::scratchFile("readdata", "slowfirst.acq");
  vornaTest::writeBytes(
      path, vornaTest::buildDividedRecording("acq_v45_variable.acq", channels, false).bytes);
  bool error = true;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiopacHeader>(
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(path.string())));
  ASSERT_FALSE(error) << message.narrow;
  std::vector<arma::Col<double>> whole;
  for (int c = 0; c < 3; ++c)
    whole.push_back(
        vornaFileTypes::ReadBiopacSignal(&error, &message, *header, c, 0.0, vornaTest::kInf));
  dataSet().signalList = vornaFileTypes::GetHeaderSignalList(*header);
  dataSet().biopacHeader = header.release();
  thread.dataFormat = QVorna::ACQ;
  thread.selection.endSeconds = dataSet().signalList.RecordingLength;
  thread.setFileList({QString::fromStdString(path.string())});
  for (const int analysis :
       {QVorna::ECG, QVorna::EDA, QVorna::STARTLE, QVorna::MARKER, QVorna::VIEWRAW}) {
    thread.analysisType = analysis;
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(analysis) + " " + channels[std::size_t(c)].name);
      dataSet().dataTraces.clear();
      dataSet().traceRoles.clear();
      select({c});
      ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
      ASSERT_EQ(dataSet().dataTraces.size(), 1u);
      const arma::Col<double>& read = dataSet().dataTraces[0]->Data;
      ASSERT_EQ(whole[std::size_t(c)].n_elem,
                static_cast<arma::uword>(channels[std::size_t(c)].samples));
      EXPECT_TRUE(vornaTest::allIdentical(read, whole[std::size_t(c)]));
    }
  }
}

TEST_F(ReadData, TracesCarryTheUnitTheFileGivesTheirChannel) {
  // The graphics view labels each amplitude axis with its trace's unit: the Biopac channels'
  // own units, the EDF/BDF physical dimensions; "mV" only where the file names none.
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << "shared test data not found";
  bool error = true;
  vornaIo::vornaString message;
  auto header =
      std::make_unique<vornaFileTypes::vornaBiopacHeader>(vornaFileTypes::ReadBiopacHeader(
          &error, &message, vornaIo::vornaString((*dir / "acq/physio-4.1.0.acq").string())));
  ASSERT_FALSE(error) << message.narrow;
  dataSet().signalList = vornaFileTypes::GetHeaderSignalList(*header);
  dataSet().biopacHeader = header.release();
  thread.analysisType = QVorna::EDA;
  thread.dataFormat = QVorna::ACQ;
  thread.selection.endSeconds = 1.0;
  thread.setFileList({QString::fromStdString((*dir / "acq/physio-4.1.0.acq").string())});
  const std::pair<const char*, const char*> acq[] = {
      {"EDA - GSR100C", "microsiemens"}, {"RESP - RSP100C", "Volts"}, {"EKG - ERS100C", "mV"}};
  for (const auto& [name, unit] : acq) {
    const auto& names = dataSet().signalList.SignalNames;
    int c = 0;
    while (c < int(names.size()) && names[size_t(c)].narrow != name)
      ++c;
    ASSERT_LT(c, int(names.size())) << name;
    dataSet().dataTraces.clear();
    dataSet().traceRoles.clear();
    select({c});
    ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
    ASSERT_EQ(dataSet().dataTraces.size(), 1u);
    EXPECT_EQ(dataSet().dataTraces[0]->Unit.toQString(), QLatin1String(unit)) << name;
  }

  // The BDF status channel of a marker job, and an EEG channel.
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  for (const auto& [type, channelName, unit] : {std::tuple{QVorna::MARKER, "Status", "Boolean"},
                                                std::tuple{QVorna::VIEWRAW, "Fp1", "uV"}}) {
    doc.dataSets.front()->clear();
    ASSERT_TRUE(openBdf(*recording()));
    thread.analysisType = type;
    thread.dataFormat = QVorna::BDF;
    thread.setFileList({QString::fromStdString(recording()->string())});
    const auto& names = dataSet().signalList.SignalNames;
    int c = 0;
    while (c < int(names.size()) && names[size_t(c)].narrow != channelName)
      ++c;
    ASSERT_LT(c, int(names.size())) << channelName;
    select({c});
    ASSERT_EQ(thread.readData(0), QString()) << log().toStdString();
    ASSERT_FALSE(dataSet().dataTraces.empty());
    EXPECT_EQ(dataSet().dataTraces[0]->Unit.toQString(), QLatin1String(unit)) << channelName;
  }
}

TEST_F(ReadData, ReaderFailureReturnsItsMessageAndStops) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  const auto path = copyAs("gone.bdf");
  ASSERT_TRUE(openBdf(path));
  std::filesystem::remove(path);
  select({0, 1});
  const QString result = thread.readData(0);
  EXPECT_FALSE(result.isEmpty());
  EXPECT_TRUE(dataSet().dataTraces.empty());
}

TEST_F(ReadData, SensorConfigurationKeepsNamesAndPositionsOfTheSameSensors) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  ASSERT_TRUE(openBdf(*recording()));
  vornaData::vornaSensorConfig& config = doc.sensorConfig;
  for (int k = 0; k < 5; ++k) {
    config.SensorNames.push_back(vornaIo::vornaString(QStringLiteral("s%1").arg(k)));
    config.SensorTypes.push_back(vornaIo::vornaString(QStringLiteral("EEG")));
    config.SensorOccular.push_back(vornaIo::vornaString(QStringLiteral("none")));
    config.SensorRefWeight.push_back(k);
  }
  config.SensorPosSpher = arma::regspace<arma::Col<double>>(0, 4) * arma::Row<double>{1, 1, 1};
  config.SensorPosCart = config.SensorPosSpher * 10.0;
  config.NSensors = 5;
  // Entries out of channel order: names and positions still describe the same sensors.
  select({3, 1});
  ASSERT_EQ(thread.readData(0), QString());

  ASSERT_EQ(config.SensorNames.size(), 2u);
  EXPECT_EQ(config.SensorNames[0].toQString(), QStringLiteral("s1"));
  EXPECT_EQ(config.SensorNames[1].toQString(), QStringLiteral("s3"));
  EXPECT_EQ(config.SensorRefWeight, (std::vector<double>{1, 3}));
  ASSERT_EQ(config.SensorPosSpher.n_rows, 2u);
  EXPECT_EQ(config.SensorPosSpher(0, 0), 1.0);
  EXPECT_EQ(config.SensorPosSpher(1, 0), 3.0);
  EXPECT_EQ(config.SensorPosCart(1, 2), 30.0);
  EXPECT_EQ(config.NSensors, 2);
  EXPECT_EQ(dataSet().channelCount, 2);
}

TEST_F(ReadData, FormatsAndTypesThatReadNoSamples) {
  const struct Case {
    int type;
    int format;
    int code;
    std::size_t traces;
  } cases[] = {
      {QVorna::SPECTRAL, QVorna::BDF, vornaFileTypes::vornaFormatUnknown, 0},
      {QVorna::VIEWRESULTS, QVorna::ACQ, vornaFileTypes::vornaFormatUnknown, 0},
      {QVorna::ECG, QVorna::CNT, vornaFileTypes::vornaFormatNeuroscanCnt, 0},
      {QVorna::ECG, QVorna::TXT, vornaFileTypes::vornaFormatText, 0},
      {QVorna::ECG, QVorna::VIV, vornaFileTypes::vornaFormatVivologic, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    dataSet().clear();
    dataSet().signalList.SignalNames = {vornaIo::vornaString(QStringLiteral("a")),
                                        vornaIo::vornaString(QStringLiteral("b"))};
    dataSet().signalList.SamplingRates = {100.0, 100.0};
    dataSet().signalList.SampleCounts = {1000.0, 1000.0};
    thread.analysisType = c.type;
    thread.dataFormat = c.format;
    select({0, 1});
    EXPECT_EQ(thread.readData(0), QString());
    EXPECT_EQ(dataSet().fileFormat, c.code);
    EXPECT_EQ(dataSet().dataTraces.size(), c.traces);
    // Every trace carries its role.
    EXPECT_EQ(dataSet().traceRoles.size(), c.traces);
  }
}

// An artefact-editing file of five 1 x 1 matrices holding `value`: 16-bit big-endian counts,
// then the values as big-endian floats.
void writeEditingFile(const QString& path, float value) {
  QByteArray bytes;
  quint32 bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int m = 0; m < 5; ++m) {
    bytes.append(char(0)).append(char(1)).append(char(0)).append(char(1));
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.append(char((bits >> shift) & 0xff));
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST_F(ReadData, EditingFilesOfEpochFiles) {
  const QString base =
      QString::fromStdString(vornaTest::scratchFile("readdata", "S01.ses").string());
  dataSet().filePath = vornaIo::vornaString(base);
  QFile::remove(base + ".AEM");
  QFile::remove(base + ".AEM.AR");
  // BDF variant: the file its choice names, a warning when that one is missing.
  writeEditingFile(base + ".AEM", 1.0f);
  thread.artefactCalcWithAverageReference = true;
  thread.readEditingFile(dataSet(), true);
  EXPECT_TRUE(dataSet().autoEditMats.empty());
  EXPECT_TRUE(
      log().contains(QStringLiteral("warning: AEM-file could not be found:|") + base + ".AEM.AR"))
      << log().toStdString();
  thread.artefactCalcWithAverageReference = false;
  thread.readEditingFile(dataSet(), true);
  ASSERT_EQ(dataSet().autoEditMats.size(), 5u);
  EXPECT_EQ(dataSet().autoEditMats[0](0, 0), 1.0);
  // EGI variant: the average-reference file first.
  writeEditingFile(base + ".AEM.AR", 2.0f);
  thread.readEditingFile(dataSet(), false);
  EXPECT_EQ(dataSet().autoEditMats[4](0, 0), 2.0);
  // A broken file leaves the last matrices and says why.
  QFile broken(base + ".AEM.AR");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("\x00\x09");
  broken.close();
  channel.logLines.clear();
  thread.readEditingFile(dataSet(), false);
  EXPECT_EQ(dataSet().autoEditMats[4](0, 0), 2.0);
  EXPECT_TRUE(log().contains(QStringLiteral("warning: "))) << log().toStdString();
}

TEST_F(ReadData, ConditionFileOfAnEpochFile) {
  const QString base =
      QString::fromStdString(vornaTest::scratchFile("readdata", "S02.ses").string());
  dataSet().filePath = vornaIo::vornaString(base);
  const std::vector<vornaFileTypes::vornaTriggerBit> bits = {
      {vornaData::vornaDateTime(), vornaIo::vornaString("11")},
      {vornaData::vornaDateTime(), vornaIo::vornaString("12")}};
  bool ok = false;
  vornaFileTypes::WriteConditionFile(&ok, vornaIo::vornaString(base + ".CON"), bits, {1, 2});
  ASSERT_TRUE(ok);
  thread.readConditionFile(dataSet());
  EXPECT_EQ(dataSet().conditionTriggers.size(), 2u);
  EXPECT_EQ(dataSet().conditionValues.size(), 2u);
  EXPECT_TRUE(log().startsWith(QStringLiteral("reading condition file: ") + base + ".CON"));
  // A missing file is told, not silently skipped.
  QFile::remove(base + ".CON");
  channel.logLines.clear();
  thread.readConditionFile(dataSet());
  EXPECT_TRUE(log().contains(QStringLiteral("warning: condition file could not be read")));
  EXPECT_EQ(dataSet().conditionTriggers.size(), 2u);
}

TEST_F(ReadData, UnreadableEpochFileReportsAndAddsNoTrace) {
  thread.dataFormat = QVorna::EGI;
  thread.analysisType = QVorna::VIEWEPOCH;
  select({0});
  dataSet().signalList.SignalNames = {vornaIo::vornaString("E1")};
  dataSet().egisHeader = new vornaFileTypes::vornaEgisHeader();
  dataSet().egisHeader->filePath = vornaIo::vornaString("/no/such/file.ses");
  const QString result = thread.readData(0);
  EXPECT_TRUE(result.contains(QStringLiteral("could not be read"))) << result.toStdString();
  EXPECT_TRUE(dataSet().dataTraces.empty());
}

TEST_F(ReadData, WaitsForTheGuiToLetGoOfTheDocument) {
  if (!recording())
    GTEST_SKIP() << "shared test data not found";
  ASSERT_TRUE(openBdf(*recording()));
  select({0, 1});
  QString result = QStringLiteral("not run");
  std::thread worker;
  {
    // The GUI reads the data set: the worker's traces must wait for it.
    QMutexLocker lock(&doc.documentMutex);
    worker = std::thread([&] { result = thread.readData(0); });
    // A worker blocked on the mutex shows no sign; the pause is the time in which one that
    // ignored it would fill the traces, and a loaded machine can only shorten it (a pass),
    // never fail a worker that waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(dataSet().dataTraces.empty());
  }
  worker.join();
  EXPECT_EQ(result, QString());
  EXPECT_EQ(dataSet().dataTraces.size(), 2u);
}

} // namespace
