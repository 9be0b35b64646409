// Whole ERP/ERF runs of stages 0 to 3 through the analysis thread's stage loop, one start per
// stage as the resume button gives them: an EGI raw and a BDF recording with events, the dialogs
// answered by the scripted GUI, the files each stage leaves, the document after each reload, the
// log, and the epochs against the filter applied here to the reordered samples.
#include "erpfixture.h"

#include "analysis/analysisjob.h"
#include "data/dataset.h"
#include "dialogs/epochsreply.h"
#include "dialogs/ocularreply.h"
#include "dsp/filtering/zerophasefilter.h"
#include "formats/biosemiheaderfile.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/tawegisfile.h"

#include <limits>

namespace {

using erpTest::qpath;
namespace fs = std::filesystem;

// Events at whole seconds: codes 1 and 2 in turn from 2 s, every 3 s up to 17 s.
constexpr int kEvents = 6;
int eventSecond(int k) { return 2 + 3 * k; }
int eventCode(int k) { return 1 + k % 2; }

// Low-pass and high-pass designs of the filter dialog (stable, second and first order).
QList<QVornaFilterSet> dialogDesigns() {
  return {QVornaFilterSet({0.0674552738890719, 0.134910547778144, 0.0674552738890719},
                          {1.0, -1.14298050253990, 0.412801598096189}, QStringLiteral("LowPass"),
                          QStringLiteral("lp")),
          QVornaFilterSet({0.98, -0.98}, {1.0, -0.96}, QStringLiteral("HighPass"),
                          QStringLiteral("hp"))};
}

// A channel as the stage's two passes leave it: each pass forward and backward, stored as floats.
arma::Col<double> filtered(arma::Col<double> x) {
  for (const QVornaFilterSet& design : dialogDesigns()) {
    x = vornaMath::FBFilterM(design.b, design.a, x);
    x = arma::conv_to<arma::Col<double>>::from(arma::conv_to<arma::Col<float>>::from(x));
  }
  return x;
}

// The recording as the opening leaves it: header, format codes, signal list, sensor
// configuration and a selection of every sensor.
struct Opened {
  fs::path recording;
  int rate = 0;
  int samples = 0;
  QStringList sensors;
  std::vector<double> weights;
};

class ErpRunLoop : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    // Outside batch runs: the stage ends ask for RESUME and the cursor tasks are answered.
    queue.batchRunning = false;
    QVornaDataProcessing::bindTaskChannel(job, channel);
    job.analysisType = QVorna::ERPERF;
    job.lastStage = 5;
    QVornaData::QVornaDef& def = job.studyDefinition;
    def.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
    def.ERPERF_FilterPromptForSettingsStatus = true;
    def.ERPERF_FilterLowPassStatus = def.ERPERF_FilterHighPassStatus = false;
    def.ERPERF_FilterStopBandStatus = def.ERPERF_FilterPassBandStatus = false;
    def.ERPERF_FilterLowPassSpatStatus = def.ERPERF_FilterHighPassSpatStatus = false;
    def.ERPERF_EpochsPromptForSettingsStatus = true;
    def.ERPERF_OccularPromptForSettingsStatus = true;

    responder.on(QStringLiteral("ERPERF_ConfigureFilter"),
                 [this] { thread.setFilterDesigns(dialogDesigns(), false); });
    responder.on(QStringLiteral("ERPERF_ConfigureEpochs"),
                 [this] { thread.setEpochSettings(epochs, false); });
    responder.on(QStringLiteral("ERPERF_ConfigureOccular"),
                 [this] { thread.setOcularSettings(ocular, false); });
    // The main window empties the document before a stage's output is loaded.
    responder.on(QStringLiteral("ERPERF_ClearData"), [this] { doc.clearDataSets(); });
    QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::threadFinished, &thread,
        [this] { ++finished; }, Qt::DirectConnection);
    QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::threadCanceled, &thread,
        [this] { ++canceled; }, Qt::DirectConnection);
  }

  fs::path folder(const std::string& name) {
    const fs::path dir = vornaTest::scratchDir() / "erprunloop" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    job.studyFolder = qpath(dir);
    return dir;
  }

  // Puts the opened recording into the document and the job, as the opening does.
  void open(int format, const Opened& o) {
    job.dataFormat = format;
    bool error = false;
    vornaIo::vornaString message;
    const vornaIo::vornaString file(o.recording.string());
    auto* ds = new vornaData::vornaDataSet();
    if (format == QVorna::BDF) {
      auto header = vornaFileTypes::ReadBiosemiHeader(&error, &message, file);
      ASSERT_FALSE(error) << message.toQString().toStdString();
      ds->signalList = vornaFileTypes::GetHeaderSignalListERPERF(header);
      header.setEegChannelLabels(vornaIo::vornaStringList());
      ds->biosemiHeader = new vornaFileTypes::vornaBiosemiHeader(header);
      ds->fileFormat = ds->rawFileFormat = vornaFileTypes::vornaFormatEdfBdf;
    } else {
      const auto header = vornaFileTypes::ReadRawEgisHeader(&error, &message, file);
      ASSERT_FALSE(error) << message.toQString().toStdString();
      ds->signalList = vornaFileTypes::GetHeaderSignalList(header);
      ds->rawEgisHeader = new vornaFileTypes::vornaRawEgisHeader(header);
      ds->fileFormat = ds->rawFileFormat = vornaFileTypes::vornaFormatEgiRaw;
    }
    ds->filePath = file;
    doc.dataSets.append(ds);
    doc.sensorConfig = erpTest::sensors(o.sensors, o.weights);
    ImportSignalsSelection s;
    s.sensorConfig = doc.sensorConfig;
    s.allChannels = true;
    for (int i = 0; i < o.sensors.size(); ++i) {
      ImportSignalsChannel entry;
      entry.channel = i;
      s.channels.append(entry);
      s.roles.append(0);
    }
    s.dataSetIndex = 0;
    s.startSeconds = 0.0;
    s.endSeconds = static_cast<double>(o.samples) / o.rate;
    doc.importSelections.append(new ImportSignalsSelection(s));
    job.importSelection = s;
    recording = o.recording;
  }

  // One start of the job at `stage`, as the dispatcher gives it; the log lines it added.
  QStringList runStage(int stage) {
    job.currentStage = stage;
    thread.setJob(job);
    thread.setFileList({qpath(recording)});
    const qsizetype before = channel.logLines.size();
    finishedBefore = finished;
    thread.start();
    EXPECT_TRUE(thread.wait(120000));
    return channel.logLines.mid(before);
  }

  // The stage ended well: no error line, the resume notice last, one finish signal.
  void expectDone(const QStringList& lines, int stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.back(), "done. Press RESUME ANALYSIS to continue processing.")
        << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains("unable to continue")) << lines.join('\n').toStdString();
    EXPECT_EQ(finished, finishedBefore + 1);
    EXPECT_EQ(canceled, 0);
  }

  // The document after a reload: one data set and one selection, loaded from `path`.
  void expectReloaded(const fs::path& path, int fileFormat, int channels, int columns) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_EQ(doc.dataSets.size(), 1);
    ASSERT_EQ(doc.importSelections.size(), 1);
    const vornaData::vornaDataSet& ds = *doc.dataSets.front();
    EXPECT_EQ(ds.filePath.toQString().toStdString(), path.string());
    EXPECT_EQ(ds.fileFormat, fileFormat);
    EXPECT_EQ(ds.avgMat.n_rows, static_cast<arma::uword>(channels));
    EXPECT_EQ(ds.avgMat.n_cols, static_cast<arma::uword>(columns));
    EXPECT_EQ(ds.dataTraces.size(), static_cast<std::size_t>(channels));
    EXPECT_EQ(doc.importSelections.front()->channels.size(), channels);
  }

  // Every epoch of the session file equals the channels' filtered samples around its event.
  void expectEpochs(const fs::path& session, const std::vector<arma::Col<double>>& channels,
                    int rate) {
    bool error = false;
    vornaIo::vornaString message;
    auto header =
        vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
    ASSERT_FALSE(error) << message.toQString().toStdString();
    ASSERT_EQ(header.categoryTrialCounts.front(), kEvents);
    const int points = epochs.ERPERF_EpochsPreTrig + epochs.ERPERF_EpochsPostTrig + 1;
    ASSERT_EQ(header.categoryPointCounts.front(), points);
    std::vector<arma::Col<double>> want;
    for (const arma::Col<double>& x : channels)
      want.push_back(filtered(x));
    for (int k = 0; k < kEvents; ++k) {
      const arma::Mat<double> trial = vornaFileTypes::ReadEgisSessionTrial(header, k + 1);
      ASSERT_EQ(trial.n_rows, channels.size());
      const arma::uword first =
          static_cast<arma::uword>(eventSecond(k) * rate - epochs.ERPERF_EpochsPreTrig);
      for (std::size_t c = 0; c < channels.size(); ++c)
        EXPECT_TRUE(vornaTest::allClose(
            arma::Col<double>(trial.row(c).t()),
            arma::Col<double>(want[c].subvec(first, first + static_cast<arma::uword>(points) - 1)),
            vornaTest::absTol(0.0)))
            << "epoch " << k + 1 << " channel " << c;
    }
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  AnalysisJob job;
  EpochsReply epochs;
  OcularReply ocular;
  fs::path recording;
  int finished = 0;
  int finishedBefore = 0;
  int canceled = 0;
};

// Sensors of both recordings: brain channels, then the eye channels above, below, left and
// right of the eyes, which the ocular dialog names.
OcularReply correctionWithAllData(const QStringList& sensors) {
  OcularReply o;
  o.doCorrection = true;
  o.calibrateWithAllData = true;
  o.veogStatus = o.lveogStatus = o.heogStatus = true;
  o.lveogTop = static_cast<int>(sensors.indexOf("VT"));
  o.lveogBottom = static_cast<int>(sensors.indexOf("VB"));
  o.lheog = static_cast<int>(sensors.indexOf("HL"));
  o.rheog = static_cast<int>(sensors.indexOf("HR"));
  return o;
}

TEST_F(ErpRunLoop, EgiRecordingRunsStagesZeroToThreeWithReloads) {
  const fs::path dir = folder("egi");
  constexpr int rate = 250, channels = 8, samples = 20 * rate;
  Opened o{dir / "sub00101.RAW", rate, samples,
           QStringList{"Fz", "Cz", "Pz", "Oz", "VT", "VB", "HL", "HR"},
           std::vector<double>(channels, 0.0)};
  const std::string raw = erpTest::egiRaw(true, channels, 1, samples);
  vornaTest::writeBytes(o.recording, raw);
  std::string hist = "EGI event history\nsubject 1\n261217 10:00:00.000 start\n";
  for (int k = 0; k < kEvents; ++k)
    hist += "261217 10:00:" + std::string(eventSecond(k) < 10 ? "0" : "") +
            std::to_string(eventSecond(k)) + ".000 Stimulus 'DIN" + std::to_string(eventCode(k)) +
            "' cel#1\n";
  vornaTest::writeBytes(dir / "sub00101.HIST", hist);
  open(QVorna::EGI, o);
  epochs.ERPERF_EpochsPreTrig = 25;
  epochs.ERPERF_EpochsPostTrig = 100;
  epochs.ERPERF_EpochsUseAllEventsStatus = true;
  ocular = correctionWithAllData(o.sensors);
  // In-place filtering: the chain's inputs give way to dummies.
  job.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = false;

  // Stage 0: the timing file of the history; the recording itself stays as it was.
  QStringList lines = runStage(0);
  expectDone(lines, 0);
  EXPECT_TRUE(lines.contains("converting HIST file ...")) << lines.join('\n').toStdString();
  EXPECT_TRUE(fs::exists(dir / "sub00101.t"));
  EXPECT_EQ(vornaTest::readBytes(o.recording), raw);

  // Stage 1: reordered, filtered in place twice, reloaded from the last file.
  lines = runStage(1);
  expectDone(lines, 1);
  EXPECT_TRUE(lines.contains("continue processing (stage 2) ..."));
  EXPECT_TRUE(lines.contains("filtering ( LowPass, HighPass ) ..."));
  const fs::path taw = dir / "sub00101.lp.hp.TAW";
  EXPECT_TRUE(fs::exists(taw));
  EXPECT_FALSE(fs::exists(dir / "sub00101.TAW"));
  EXPECT_FALSE(fs::exists(dir / "sub00101.lp.TAW"));
  EXPECT_TRUE(fs::exists(dir / "sub00101.TAW.dummy"));
  EXPECT_TRUE(fs::exists(dir / "sub00101.lp.TAW.dummy"));
  EXPECT_TRUE(fs::exists(dir / "sub00101.lp.hp.qvcfg"));
  EXPECT_EQ(fs::file_size(taw), raw.size());
  expectReloaded(taw, vornaFileTypes::vornaFormatEgiTransposed, channels, 6 * rate);
  EXPECT_EQ(responder.count("ERPERF_ConfigureFilter"), 1);

  // Stage 2: the epochs and their conditions.
  lines = runStage(2);
  expectDone(lines, 2);
  const fs::path session = dir / "sub00101.lp.hp.SES";
  EXPECT_TRUE(fs::exists(session));
  EXPECT_TRUE(fs::exists(dir / "sub00101.lp.hp.SES.CON"));
  EXPECT_FALSE(fs::exists(dir / "sub00101.lp.hp.SES.tmp"));
  expectReloaded(session, vornaFileTypes::vornaFormatEgiSession, channels, 126);
  std::vector<arma::Col<double>> source(channels, arma::Col<double>(samples));
  for (int c = 0; c < channels; ++c)
    for (int s = 0; s < samples; ++s)
      source[c](s) = static_cast<float>(((s * 131 + c * 977) % 20011) - 10005) / 16.0f;
  expectEpochs(session, source, rate);

  // Stage 3: the corrected copy with its condition file and configuration, then reloaded.
  lines = runStage(3);
  expectDone(lines, 3);
  const fs::path corrected = dir / "sub00101.lp.hp.hv_at.SES";
  EXPECT_TRUE(fs::exists(corrected));
  EXPECT_TRUE(fs::exists(dir / "sub00101.lp.hp.hv_at.SES.CON"));
  EXPECT_TRUE(fs::exists(dir / "sub00101.lp.hp.hv_at.qvcfg"));
  EXPECT_EQ(fs::file_size(corrected), fs::file_size(session));
  expectReloaded(corrected, vornaFileTypes::vornaFormatEgiSession, channels, 126);
  EXPECT_EQ(responder.count("ERPERF_ConfigureEpochs"), 1);
  EXPECT_EQ(responder.count("ERPERF_ConfigureOccular"), 1);
  EXPECT_EQ(responder.count("ERPERF_ClearData"), 3);

  // The recording opened again and run with the skip setting: every step finds its file, nothing
  // is filtered twice, and each stage still loads its file.
  const std::string filteredBytes = vornaTest::readBytes(taw);
  const std::string epochBytes = vornaTest::readBytes(session);
  const std::string correctedBytes = vornaTest::readBytes(corrected);
  job.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  doc.clearDataSets();
  open(QVorna::EGI, o);
  lines = runStage(0);
  expectDone(lines, 0);
  EXPECT_TRUE(lines.contains("file exists, continuing with next step."));
  lines = runStage(1);
  expectDone(lines, 1);
  EXPECT_TRUE(lines.contains("dummy file exists, continuing with next step."))
      << lines.join('\n').toStdString();
  expectReloaded(taw, vornaFileTypes::vornaFormatEgiTransposed, channels, 6 * rate);
  lines = runStage(2);
  expectDone(lines, 2);
  expectReloaded(session, vornaFileTypes::vornaFormatEgiSession, channels, 126);
  lines = runStage(3);
  expectDone(lines, 3);
  EXPECT_TRUE(lines.contains("corrected file exists, continuing with next step."));
  expectReloaded(corrected, vornaFileTypes::vornaFormatEgiSession, channels, 126);
  EXPECT_EQ(vornaTest::readBytes(taw), filteredBytes);
  EXPECT_EQ(vornaTest::readBytes(session), epochBytes);
  EXPECT_EQ(vornaTest::readBytes(corrected), correctedBytes);
  EXPECT_EQ(vornaTest::readBytes(o.recording), raw);
}

// Fz, Cz, Pz, Oz, the reference M1 and the eye channels at 256 Hz for 20 s with physical values
// equal to the digital ones, and a Status channel holding each event's code for five samples.
TEST_F(ErpRunLoop, BdfRecordingRunsStagesZeroToThreeWithReloads) {
  const fs::path dir = folder("bdf");
  constexpr int rate = 256, samples = 20 * rate;
  const QStringList labels{"Fz", "Cz", "Pz", "Oz", "M1", "VT", "VB", "HL", "HR"};
  edfFixture::File f;
  std::vector<std::vector<int32_t>> digital;
  for (int c = 0; c < labels.size(); ++c) {
    edfFixture::Signal s{
        labels[c].toStdString(), rate, "-8388608", "8388607", "-8388608", "8388607", {}};
    for (int64_t i = 0; i < samples; ++i)
      s.digital.push_back(static_cast<int32_t>(
          ((i * (7919 + 613 * c) + (i * i * (c + 1)) % 10007) % 400001) - 200000));
    digital.push_back(s.digital);
    f.signals.push_back(s);
  }
  edfFixture::Signal status{"Status",
                            rate,
                            "-8388608",
                            "8388607",
                            "-8388608",
                            "8388607",
                            std::vector<int32_t>(samples, 0)};
  for (int k = 0; k < kEvents; ++k)
    for (int i = 0; i < 5; ++i)
      status.digital[static_cast<std::size_t>(eventSecond(k) * rate + i)] = eventCode(k);
  f.signals.push_back(status);
  const std::string bdf = edfFixture::image(f);
  Opened o{dir / "sub00102.bdf", rate, samples, labels, std::vector<double>(labels.size(), 0.0)};
  o.weights[4] = 1.0; // M1 alone: the reference leaves the configuration
  vornaTest::writeBytes(o.recording, bdf);
  open(QVorna::BDF, o);
  epochs.ERPERF_EpochsPreTrig = 51;
  epochs.ERPERF_EpochsPostTrig = 204;
  epochs.ERPERF_EpochsUseAllEventsStatus = true;
  const QStringList kept{"Fz", "Cz", "Pz", "Oz", "VT", "VB", "HL", "HR"};
  ocular = correctionWithAllData(kept);
  // Copies: every pass leaves its input.
  job.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = true;

  QStringList lines = runStage(0);
  expectDone(lines, 0);
  EXPECT_TRUE(lines.contains("extracting BDF status channel info ..."));
  EXPECT_TRUE(fs::exists(dir / "sub00102.t"));
  EXPECT_EQ(vornaTest::readBytes(o.recording), bdf);

  lines = runStage(1);
  expectDone(lines, 1);
  EXPECT_TRUE(
      lines.contains("changing data order from interleaved to sequential and rereferencing"))
      << lines.join('\n').toStdString();
  const fs::path reordered = dir / "sub00102_r.TAW";
  const fs::path taw = dir / "sub00102_r.lp.hp.TAW";
  for (const fs::path& p : {reordered, dir / "sub00102_r.lp.TAW", taw})
    EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(dir / "sub00102_r.TAW.dummy"));
  EXPECT_TRUE(fs::exists(dir / "sub00102_r.lp.hp.qvcfg"));
  expectReloaded(taw, vornaFileTypes::vornaFormatEgiTransposed, 8, 6 * rate);
  EXPECT_EQ(doc.sensorConfig.NSensors, 8);

  // The reordered file: every kept channel minus M1, as floats, channel after channel.
  std::vector<arma::Col<double>> source;
  for (int c = 0; c < labels.size(); ++c) {
    if (c == 4)
      continue;
    arma::Col<double> x(samples);
    for (int s = 0; s < samples; ++s)
      x(s) = static_cast<float>(digital[c][s] - digital[4][s]);
    source.push_back(x);
  }
  const std::string sequential = vornaTest::readBytes(reordered);
  const std::size_t head = sequential.size() - 8 * samples * 4;
  for (std::size_t c = 0; c < source.size(); ++c) {
    const std::vector<float> got = erpTest::floatsAt(sequential, head + c * samples * 4, samples);
    EXPECT_TRUE(vornaTest::allClose(arma::conv_to<arma::Col<double>>::from(got), source[c],
                                    vornaTest::absTol(0.0)))
        << "channel " << c;
  }

  lines = runStage(2);
  expectDone(lines, 2);
  const fs::path session = dir / "sub00102_r.lp.hp.SES";
  EXPECT_TRUE(fs::exists(session));
  EXPECT_TRUE(fs::exists(dir / "sub00102_r.lp.hp.SES.CON"));
  expectReloaded(session, vornaFileTypes::vornaFormatEpochs, 8, 256);
  expectEpochs(session, source, rate);

  lines = runStage(3);
  expectDone(lines, 3);
  const fs::path corrected = dir / "sub00102_r.lp.hp.hv_at.SES";
  EXPECT_TRUE(fs::exists(corrected));
  EXPECT_TRUE(fs::exists(dir / "sub00102_r.lp.hp.hv_at.SES.CON"));
  EXPECT_TRUE(fs::exists(dir / "sub00102_r.lp.hp.hv_at.qvcfg"));
  expectReloaded(corrected, vornaFileTypes::vornaFormatEpochs, 8, 256);
  EXPECT_EQ(responder.count("ERPERF_ClearData"), 3);
}

} // namespace
