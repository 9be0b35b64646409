// Whole ERP/ERF runs of stages 0 to 3 through the analysis thread's stage loop, one start per
// stage as the resume button gives them: an EGI raw and a BDF recording with events, the dialogs
// answered by the scripted GUI, the files each stage leaves, the document after each reload, the
// log, and the epochs against the filter applied here to the reordered samples.
#include "erprunloop.h"

namespace {

using erpTest::qpath;
namespace fs = std::filesystem;

// Events at whole seconds: codes 1 and 2 in turn from 2 s, every 3 s up to 17 s.
constexpr int kEvents = 6;
int eventSecond(int k) { return 2 + 3 * k; }
int eventCode(int k) { return 1 + k % 2; }

using erpRunLoop::correctionWithAllData;
using erpRunLoop::Opened;
using ErpRunLoop = erpRunLoop::RunLoop;

// Sample of each event.
std::vector<int> onsets(int rate) {
  std::vector<int> out;
  for (int k = 0; k < kEvents; ++k)
    out.push_back(eventSecond(k) * rate);
  return out;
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
  expectEpochs(session, source, onsets(rate));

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
  const edfFixture::File f =
      erpRunLoop::bdfRecording(labels, rate, samples, kEvents, eventSecond, eventCode);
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
      x(s) = static_cast<float>(f.signals[c].digital[s] - f.signals[4].digital[s]);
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
  expectEpochs(session, source, onsets(rate));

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
