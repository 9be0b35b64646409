// Whole ERP/ERF runs of stages 0 to 3 through the analysis thread's stage loop, one start per
// stage as the resume button gives them: an EGI raw, a BDF and an EDF recording with events, the
// dialogs answered by the scripted GUI, the files each stage leaves, the document after each
// reload, the log, and the epochs against the filter applied here to the reordered samples; and
// the jobs that end with an error (no events, a name of no known format).
#include "erprunloop.h"

#include "filesnapshot.h"
#include "formats/biosemidata.h"

namespace {

using erpTest::qpath;
namespace fs = std::filesystem;

// Events at whole seconds: codes 1 and 2 in turn from 2 s, every 3 s up to 17 s.
constexpr int kEvents = 6;
int eventSecond(int k) { return 2 + 3 * k; }
int eventCode(int k) { return 1 + k % 2; }

using erpRunLoop::correctionWithAllData;
using erpRunLoop::Opened;

class ErpRunLoop : public erpRunLoop::RunLoop {
protected:
  void runBiosemi(const std::string& name, bool bdf);
};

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
// equal to the digital ones, and a Status channel holding each event's code for five samples:
// stages 0 to 3 of a BDF or EDF recording `name` (the file kind sets the sample width; the
// name's suffix may be in either letter case).
void ErpRunLoop::runBiosemi(const std::string& name, bool bdf) {
  const std::string stem = name.substr(0, name.rfind('.'));
  const fs::path dir = folder(stem);
  constexpr int rate = 256, samples = 20 * rate;
  const QStringList labels{"Fz", "Cz", "Pz", "Oz", "M1", "VT", "VB", "HL", "HR"};
  const edfFixture::File f =
      erpRunLoop::statusRecording(labels, rate, samples, kEvents, eventSecond, eventCode, bdf);
  const std::string image = edfFixture::image(f);
  Opened o{dir / name, rate, samples, labels, std::vector<double>(labels.size(), 0.0)};
  o.weights[4] = 1.0; // M1 alone: the reference leaves the configuration
  vornaTest::writeBytes(o.recording, image);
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
  EXPECT_TRUE(fs::exists(dir / (stem + ".t")));
  EXPECT_EQ(vornaTest::readBytes(o.recording), image);

  lines = runStage(1);
  expectDone(lines, 1);
  EXPECT_TRUE(
      lines.contains("changing data order from interleaved to sequential and rereferencing"))
      << lines.join('\n').toStdString();
  const fs::path reordered = dir / (stem + "_r.TAW");
  const fs::path taw = dir / (stem + "_r.lp.hp.TAW");
  for (const fs::path& p : {reordered, dir / (stem + "_r.lp.TAW"), taw})
    EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(dir / (stem + "_r.TAW.dummy")));
  EXPECT_TRUE(fs::exists(dir / (stem + "_r.lp.hp.qvcfg")));
  expectReloaded(taw, vornaFileTypes::vornaFormatEgiTransposed, 8, 6 * rate);
  EXPECT_EQ(doc.sensorConfig.NSensors, 8);
  // The filtered data keep the recording's events (those of the six-second window) as markers.
  {
    const vornaData::vornaDataSet& ds = *doc.dataSets.front();
    EXPECT_TRUE(ds.hasMarker);
    EXPECT_EQ(ds.markerBitCount, 8);
    arma::Mat<unsigned long long> want(8, 6 * rate, arma::fill::zeros);
    for (int k = 0; eventSecond(k) < 6; ++k)
      for (int i = 0; i < 5; ++i)
        want(eventCode(k) - 1, eventSecond(k) * rate + i) = 1;
    EXPECT_TRUE(arma::approx_equal(arma::conv_to<arma::mat>::from(ds.markerMat),
                                   arma::conv_to<arma::mat>::from(want), "absdiff", 0.0));
    ASSERT_NE(ds.markerRecord, nullptr);
    EXPECT_EQ(ds.markerRecord->MarkerMat.n_cols, want.n_cols);
  }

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
  const fs::path session = dir / (stem + "_r.lp.hp.SES");
  EXPECT_TRUE(fs::exists(session));
  EXPECT_TRUE(fs::exists(dir / (stem + "_r.lp.hp.SES.CON")));
  expectReloaded(session, vornaFileTypes::vornaFormatEpochs, 8, 256);
  expectEpochs(session, source, onsets(rate));

  lines = runStage(3);
  expectDone(lines, 3);
  const fs::path corrected = dir / (stem + "_r.lp.hp.hv_at.SES");
  EXPECT_TRUE(fs::exists(corrected));
  EXPECT_TRUE(fs::exists(dir / (stem + "_r.lp.hp.hv_at.SES.CON")));
  EXPECT_TRUE(fs::exists(dir / (stem + "_r.lp.hp.hv_at.qvcfg")));
  expectReloaded(corrected, vornaFileTypes::vornaFormatEpochs, 8, 256);
  EXPECT_EQ(responder.count("ERPERF_ClearData"), 3);
}

TEST_F(ErpRunLoop, BdfRecordingRunsStagesZeroToThreeWithReloads) {
  runBiosemi("sub00102.bdf", true);
}

TEST_F(ErpRunLoop, EdfRecordingRunsStagesZeroToThreeWithReloads) {
  runBiosemi("sub00103.EDF", false);
}

// A configuration that names a sensor the recording labels otherwise (its EXG8 is the file's
// HR): the reordering drops HR, and the sensor leaves the configuration saved beside the
// sequential file, so the reload reads the three channels the file holds and the epochs follow.
TEST_F(ErpRunLoop, ASensorTheBdfRecordingLabelsOtherwiseLeavesTheConfiguration) {
  const fs::path dir = folder("renamed");
  constexpr int rate = 256, samples = 20 * rate;
  const edfFixture::File f = erpRunLoop::statusRecording({"Fz", "Cz", "Pz", "HR"}, rate, samples,
                                                         kEvents, eventSecond, eventCode);
  Opened o{dir / "sub00107.bdf", rate, samples, {"Fz", "Cz", "Pz", "EXG8"}, {0.0, 0.0, 0.0, 0.0}};
  vornaTest::writeBytes(o.recording, edfFixture::image(f));
  open(QVorna::BDF, o);
  epochs.ERPERF_EpochsPreTrig = 51;
  epochs.ERPERF_EpochsPostTrig = 204;
  epochs.ERPERF_EpochsUseAllEventsStatus = true;
  expectDone(runStage(0), 0);
  const QStringList lines = runStage(1);
  expectDone(lines, 1);
  EXPECT_TRUE(lines.contains("dropping 2 channels: HR, Status")) << lines.join('\n').toStdString();
  expectReloaded(dir / "sub00107_r.lp.hp.TAW", vornaFileTypes::vornaFormatEgiTransposed, 3,
                 6 * rate);
  EXPECT_EQ(doc.sensorConfig.SensorNames.toQStringList(), (QStringList{"Fz", "Cz", "Pz"}));
  expectDone(runStage(2), 2);
  expectReloaded(dir / "sub00107_r.lp.hp.SES", vornaFileTypes::vornaFormatEpochs, 3, 256);
}

const QString kUnable =
    QStringLiteral("<span style=\"color:#ff0000\">... unable to continue analysis.</span>");

// The job ended with an error: the error once, the run loop's closing line, no "done.", the
// cancel signal, and the stage counter back for the resume button.
void expectEndedWith(const QStringList& lines, const QString& error, int finishedBefore,
                     int finished, int canceled, const AnalysisJobQueue& queue, int stage) {
  const std::string log = lines.join('\n').toStdString();
  EXPECT_EQ(lines.count(error), 1) << log;
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.back(), kUnable) << log;
  EXPECT_FALSE(lines.join('\n').contains("done.")) << log;
  EXPECT_FALSE(lines.join('\n').contains("&lt;")) << log; // nothing shown as escaped markup
  EXPECT_EQ(finished, finishedBefore);
  EXPECT_EQ(canceled, 1);
  // The first stage has none before it: the resume button starts it again.
  EXPECT_EQ(queue.currentStage, std::max(stage - 1, 0));
}

// A recording that gives no epoch is refused at the stage that reads its status channel, naming
// the channel: a status channel that never leaves its idle level, or none at all. The job ends
// there, before filtering, and no file is written: in an empty folder, and over the files of an
// earlier good run of a recording under the same name, which stay byte for byte.
TEST_F(ErpRunLoop, ARecordingWithoutCodesIsRefusedAtItsFirstStageAndWritesNothing) {
  constexpr int rate = 256, samples = 20 * rate;
  const QStringList labels{"Fz", "Cz", "Pz"};
  const struct {
    const char* what;
    bool bdf;
    bool statusChannel;
    const char* why;
  } cases[] = {
      {"a BDF status channel of zeros", true, true,
       "no events found in the status channel \"Status\""},
      {"an EDF status channel of zeros", false, true,
       "no events found in the status channel \"Status\""},
      {"no status channel", true, false, "the recording holds no status channel \"Status\""},
  };
  for (const auto& c : cases) {
    for (const bool earlierRun : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlierRun ? ", over an earlier run" : ""));
      const fs::path dir = folder(std::string("nocodes") + (c.bdf ? "b" : "e") +
                                  (c.statusChannel ? "s" : "n") + (earlierRun ? "1" : "0"));
      // The run's log goes to the study folder: the recording's folder holds only the run's files.
      const fs::path study = dir.parent_path() / (dir.filename().string() + "study");
      fs::remove_all(study);
      fs::create_directories(study);
      const std::string name = c.bdf ? "sub00104.bdf" : "sub00104.edf";
      Opened o{dir / name, rate, samples, labels, std::vector<double>(3, 0.0)};
      finished = canceled = 0;
      doc.clearDataSets();
      epochs.ERPERF_EpochsPreTrig = 51;
      epochs.ERPERF_EpochsPostTrig = 204;
      epochs.ERPERF_EpochsUseAllEventsStatus = true;
      if (earlierRun) {
        vornaTest::writeBytes(o.recording,
                              edfFixture::image(erpRunLoop::statusRecording(
                                  labels, rate, samples, kEvents, eventSecond, eventCode, c.bdf)));
        open(QVorna::BDF, o);
        job.studyFolder = qpath(study);
        expectDone(runStage(0), 0);
        expectDone(runStage(1), 1);
        ASSERT_TRUE(fs::exists(dir / "sub00104.t"));
        ASSERT_TRUE(fs::exists(dir / "sub00104_r.lp.hp.TAW"));
        doc.clearDataSets();
      }
      edfFixture::File f =
          erpRunLoop::statusRecording(labels, rate, samples, 0, eventSecond, eventCode, c.bdf);
      if (!c.statusChannel)
        f.signals.pop_back();
      vornaTest::writeBytes(o.recording, edfFixture::image(f));
      open(QVorna::BDF, o);
      job.studyFolder = qpath(study);
      const vornaTest::FolderBytes before = vornaTest::folderBytes(dir);
      queue.currentStage = 0;
      const QStringList lines = runStage(0);
      expectEndedWith(lines,
                      "<span style=\"color:#ff0000\">## " + qpath(o.recording) + ": " +
                          QString(c.why) + " - nothing to epoch!<br></span>",
                      finishedBefore, finished, canceled, queue, 0);
      EXPECT_FALSE(lines.join('\n').contains("continue processing"))
          << lines.join('\n').toStdString();
      const vornaTest::FolderBytes after = vornaTest::folderBytes(dir);
      std::string names;
      for (const auto& [path, bytes] : after)
        names += path.filename().string() + " ";
      EXPECT_EQ(after.size(), before.size()) << names;
      EXPECT_TRUE(after == before) << names;
    }
  }
}

// A recording whose name is neither EDF nor BDF is refused by the reordering; the text is
// logged once, as the red lines it is.
TEST_F(ErpRunLoop, AnUnknownExtensionIsReportedOnce) {
  const fs::path dir = folder("unknownext");
  constexpr int rate = 256, samples = 4 * rate;
  const QStringList labels{"Fz", "Cz"};
  const edfFixture::File f =
      erpRunLoop::statusRecording(labels, rate, samples, 1, eventSecond, eventCode);
  Opened o{dir / "sub00106.dat", rate, samples, labels, std::vector<double>(2, 0.0)};
  vornaTest::writeBytes(o.recording, edfFixture::image(f));
  open(QVorna::BDF, o);
  queue.currentStage = 1;
  const QStringList lines = runStage(1);
  expectEndedWith(lines,
                  "<span style=\"color:#ff0000\">## Unrecognized Biosemi file extension!<br></span>"
                  "<span style=\"color:#ff0000\">## " +
                      qpath(o.recording) + "</span>",
                  finishedBefore, finished, canceled, queue, 1);
  EXPECT_FALSE(fs::exists(dir / "sub00106_r.TAW"));
}

// The EDF+ recording of a real amplifier (138 channels, "Status" and "EDF Annotations" at
// 512 Hz for 6 s, 16-bit samples): reordered with the reader's physical values and filtered;
// its status channel holds single-sample trigger pulses, each one an event the epoch stage cuts
// out.
TEST_F(ErpRunLoop, RealEdfRecordingIsFilteredAndItsOneSamplePulsesAreEpoched) {
  VORNA_REQUIRE_TESTDATA(data);
  const fs::path dir = folder("realedf");
  constexpr int rate = 512, samples = 6 * rate;
  Opened o{dir / "test.edf", rate, samples, {}, {}};
  fs::copy_file(data / "edf" / "test.edf", o.recording);
  fs::permissions(o.recording, fs::perms::owner_write, fs::perm_options::add);
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaBiosemiHeader header = vornaFileTypes::ReadBiosemiHeader(
      &error, &message, vornaIo::vornaString(o.recording.string()));
  ASSERT_FALSE(error) << message.toQString().toStdString();
  ASSERT_EQ(header.fileKind.toQString(), "edf");
  for (const vornaIo::vornaString& label : header.labels)
    if (label.toQString() != "Status" && label.toQString() != "EDF Annotations")
      o.sensors << label.toQString();
  ASSERT_EQ(o.sensors.size(), 138);
  o.weights.assign(o.sensors.size(), 0.0);
  open(QVorna::BDF, o);
  epochs.ERPERF_EpochsPreTrig = 51;
  epochs.ERPERF_EpochsPostTrig = 204;
  epochs.ERPERF_EpochsUseAllEventsStatus = true;
  job.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = true;

  const QStringList opened = runStage(0);
  expectDone(opened, 0);
  EXPECT_TRUE(opened.contains("test.edf: 13 events found in the status channel."))
      << opened.join('\n').toStdString();
  EXPECT_TRUE(fs::exists(dir / "test.t"));
  expectDone(runStage(1), 1);
  const fs::path reordered = dir / "test_r.TAW";
  expectReloaded(dir / "test_r.lp.hp.TAW", vornaFileTypes::vornaFormatEgiTransposed, 138, samples);
  // The first and the last kept channel as the reader gives them, stored as floats.
  const std::string sequential = vornaTest::readBytes(reordered);
  const std::size_t head = sequential.size() - std::size_t{138} * samples * 4;
  for (const int c : {0, 137}) {
    const arma::Col<double> want = vornaFileTypes::ReadBdfSegment(
        &message, header, vornaIo::vornaString(o.sensors[c].toStdString()), 0.0, vornaTest::kInf);
    ASSERT_EQ(want.n_elem, static_cast<arma::uword>(samples)) << message.toQString().toStdString();
    const std::vector<float> got =
        erpTest::floatsAt(sequential, head + std::size_t(c) * samples * 4, samples);
    EXPECT_TRUE(vornaTest::allClose(
        arma::conv_to<arma::Col<double>>::from(got),
        arma::conv_to<arma::Col<double>>::from(arma::conv_to<arma::Col<float>>::from(want)),
        vornaTest::absTol(1e-3)))
        << o.sensors[c].toStdString();
  }

  queue.currentStage = 2;
  expectDone(runStage(2), 2);
  expectReloaded(dir / "test_r.lp.hp.SES", vornaFileTypes::vornaFormatEpochs, 138, 256);
}

} // namespace
