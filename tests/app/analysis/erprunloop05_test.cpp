// A whole ERP/ERF run of stages 0 to 5 through the analysis thread's stage loop, one start per
// stage as the resume button gives them: a 64-channel BDF recording with events of three
// conditions, every dialog answered by the scripted GUI, the editing answered with a weights file
// that rejects one trial, and each condition's average against the mean of its good epochs.
#include "erpavgfixture.h"
#include "erprunloop.h"

#include "analysis/splinecache.h"
#include "dialogs/artefactparametersreply.h"
#include "formats/conditionfile.h"
#include "formats/drimsaverage.h"

#include <map>
#include <string>
#include <vector>

namespace {

using erpRunLoop::Opened;
using erpTest::qpath;
namespace fs = std::filesystem;

// Events every 2 s from 2 s on, codes 1, 2 and 3 in turn; the trial at `kRejected` (0-based)
// is marked bad in the weights file.
constexpr int kEvents = 9;
constexpr int kRejected = 4;
int eventSecond(int k) { return 2 + 2 * k; }
int eventCode(int k) { return 1 + k % 3; }

class ErpRunLoopToAverages : public erpRunLoop::RunLoop {
protected:
  void SetUp() override {
    RunLoop::SetUp();
    QVornaData::QVornaDef& def = job.studyDefinition;
    def.ERPERF_ArtefactsPromptForSettingsStatus = true;
    def.ERPERF_ThresholdPromptForSettingsStatus = false;
    def.ERPERF_AvgSaveAppStatus = true;
    artefacts.ERPERF_ArtefactsUseTotalIntervalStatus = true;
    artefacts.ERPERF_ArtefactsUseOnlyStatus = false;
    artefacts.ERPERF_ArtefactsCalcWithoutARStatus = true;
    artefacts.ERPERF_ArtefactsCalcWithARStatus = false;
    artefacts.ERPERF_ArtefactsFindBadChanStatus = false;
    artefacts.ERPERF_ArtefactsFindBadTrialsStatus = false;
    responder.on(QStringLiteral("ERPERF_ConfigureArtefactParams"),
                 [this] { thread.setArtefactParameters(artefacts, false); });
    // The editing dialog saves its decisions beside the matrix: every cell good, one trial
    // rejected.
    responder.on(QStringLiteral("ERPERF_DoEditAEMSilent"), [this] {
      const QString we =
          QVornaDataProcessing::QVornaAnalysisThread::editingWeightsPath(channel.taskText);
      std::vector<int16_t> status(kEvents, rejectEvery ? 0 : 1);
      status[kRejected] = 0;
      erpAvgTest::writeEditing(
          we.toStdString(),
          std::vector<std::vector<int16_t>>(kEvents, std::vector<int16_t>(editingChannels, 1)),
          status);
      weightsFile = we;
    });
  }

  void runToAverages(bool reference);

  ArtefactParametersReply artefacts;
  bool rejectEvery = false; // the editing rejects every trial
  QString weightsFile;
  int editingChannels = 0;
};

// Runs the recording of 64 EEG channels (and with `reference` a recorded reference M1) through
// all stages and checks the averages.
void ErpRunLoopToAverages::runToAverages(bool reference) {
  const fs::path dir = folder(reference ? "bdf64ar" : "bdf64");
  constexpr int rate = 256, channels = 64, samples = 21 * rate;
  artefacts.ERPERF_ArtefactsCalcWithARStatus = reference;
  artefacts.ERPERF_ArtefactsFindBadChanStatus = reference;
  artefacts.ERPERF_ArtefactsFindBadChanStdFac = 3.0;
  artefacts.ERPERF_ArtefactsFindBadTrialsStatus = reference;
  artefacts.ERPERF_ArtefactsFindBadTrialsStdFac = 3.0;
  const int K = channels + (reference ? 1 : 0);
  editingChannels = K;
  // The spline step finds empty coefficient folders, as on a fresh machine: it makes the series
  // table of 64 sensors itself.
  fs::create_directories(dir / "leg");
  fs::create_directories(dir / "inv");
  job.appSettings.legCoeffFolder = qpath(dir / "leg");
  job.appSettings.invCoeffFolder = qpath(dir / "inv");

  QStringList labels;
  for (int c = 0; c < K; ++c)
    labels << (c < channels ? QStringLiteral("E%1").arg(c + 1) : QStringLiteral("M1"));
  const edfFixture::File f =
      erpRunLoop::statusRecording(labels, rate, samples, kEvents, eventSecond, eventCode);
  const std::string bdf = edfFixture::image(f);
  Opened o{dir / "sub00105.bdf", rate, samples, labels, std::vector<double>(K, 0.0)};
  if (reference)
    o.weights.back() = 1.0;
  vornaTest::writeBytes(o.recording, bdf);
  open(QVorna::BDF, o);
  epochs.ERPERF_EpochsPreTrig = 51;
  epochs.ERPERF_EpochsPostTrig = 204;
  epochs.ERPERF_EpochsUseAllEventsStatus = true;
  ocular.doCorrection = false;
  job.studyDefinition.ERPERF_FilterKeepIntermediateFilesStatus = true;

  for (int stage = 0; stage <= 3; ++stage)
    expectDone(runStage(stage), stage);
  const fs::path session = dir / "sub00105_r.lp.hp.SES";
  ASSERT_TRUE(fs::exists(session));

  QStringList lines = runStage(4);
  expectDone(lines, 4);
  const fs::path aem =
      dir / (reference ? "sub00105_r.lp.hp.SES.AEM.AR" : "sub00105_r.lp.hp.SES.AEM");
  EXPECT_TRUE(fs::exists(aem));
  if (reference) {
    for (const char* file : {"sub00105_r.lp.hp.SES.AEM", "sub00105_r.lp.hp.SES.AEM.AWE"})
      EXPECT_TRUE(fs::exists(dir / file)) << file;
  }
  EXPECT_EQ(responder.count("ERPERF_ConfigureArtefactParams"), 1);

  lines = runStage(5);
  SCOPED_TRACE(lines.join('\n').toStdString());
  ASSERT_FALSE(lines.isEmpty());
  if (rejectEvery) {
    // No average: the stage has failed, in red in the log, and the run ends canceled, as a
    // failed stage ends, never as completed.
    EXPECT_FALSE(lines
                     .filter(QStringLiteral("No average was written: no condition has a good "
                                            "trial"))
                     .isEmpty());
    EXPECT_TRUE(lines.back().contains(QStringLiteral("unable to continue analysis")));
    EXPECT_TRUE(lines.back().contains(QStringLiteral("color:#ff0000")));
    EXPECT_TRUE(lines.filter(QStringLiteral("analysis completed")).isEmpty());
    EXPECT_EQ(finished, finishedBefore);
    EXPECT_EQ(canceled, 1);
    for (const char* condition : {"1", "2", "3"})
      EXPECT_FALSE(fs::exists(dir / (std::string("sub00105_r.lp.hp.SES.at") + condition)));
    EXPECT_EQ(thread.workingFilePath, qpath(session));
    return;
  }
  EXPECT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.");
  EXPECT_EQ(finished, finishedBefore + 1);
  EXPECT_EQ(canceled, 0);
  EXPECT_EQ(fs::file_size(dir / "leg" / "ScalpLeg_12_0_5001"), 40008u);
  EXPECT_EQ(responder.taskTexts.at(responder.tasks.indexOf("ERPERF_DoEditAEMSilent")), qpath(aem));
  EXPECT_EQ(weightsFile,
            qpath(dir / (reference ? "sub00105_r.lp.hp.SES.AR.WE" : "sub00105_r.lp.hp.SES.WE")));
  const fs::path approximated = dir / "sub00105_r.lp.hp.SES.APP.SES";
  EXPECT_TRUE(fs::exists(approximated));
  // Viewing the final epochs finds their conditions; no run warns of a missing condition file.
  EXPECT_TRUE(fs::exists(dir / "sub00105_r.lp.hp.SES.APP.SES.CON"));
  EXPECT_TRUE(lines.filter(QStringLiteral("condition file could not be")).isEmpty());
  if (reference) {
    // The reload reads the reference row too; the shown traces are those of the recorded
    // sensors.
    ASSERT_EQ(doc.dataSets.size(), 1);
    EXPECT_EQ(doc.dataSets.front()->avgMat.n_rows, static_cast<arma::uword>(K));
  } else {
    expectReloaded(approximated, vornaFileTypes::vornaFormatEpochs, K, 256);
  }

  // The condition of each epoch, as stage 2 wrote it.
  std::vector<vornaFileTypes::vornaTriggerBit> bits;
  std::vector<int32_t> values;
  int32_t distinct = 0;
  vornaIo::vornaStringList names;
  ASSERT_TRUE(vornaFileTypes::ReadConditionFile(&bits, &values, &distinct, &names,
                                                vornaIo::vornaString(session.string() + ".CON")));
  ASSERT_EQ(bits.size(), static_cast<std::size_t>(kEvents));
  ASSERT_EQ(names.size(), 3u);

  bool error = false;
  vornaIo::vornaString message;
  auto header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
  ASSERT_FALSE(error) << message.toQString().toStdString();
  std::map<std::string, std::vector<arma::Mat<double>>> good;
  for (int k = 0; k < kEvents; ++k) {
    EXPECT_EQ(bits[static_cast<std::size_t>(k)].name.toQString(), QString::number(eventCode(k)));
    if (k != kRejected)
      good[bits[static_cast<std::size_t>(k)].name.toQString().toStdString()].push_back(
          vornaFileTypes::ReadEgisSessionTrial(header, k + 1));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string condition = names[i].toQString().toStdString();
    SCOPED_TRACE("condition " + condition);
    const std::vector<arma::Mat<double>>& trials = good[condition];
    ASSERT_GE(trials.size(), 2u);
    arma::Mat<double> mean(trials.front().n_rows, trials.front().n_cols, arma::fill::zeros);
    for (const arma::Mat<double>& t : trials)
      mean += t;
    mean /= static_cast<double>(trials.size());
    if (reference) {
      // The recorded reference reads 0; every channel is good, so the average reference of the
      // mean is the mean of the re-referenced trials.
      const arma::Row<double> m = arma::sum(mean, 0) / static_cast<double>(K);
      mean = arma::join_cols(arma::Mat<double>(mean.each_row() - m), arma::Mat<double>(-m));
    }
    const fs::path averageFile =
        dir / ("sub00105_r.lp.hp.SES.at" + condition + (reference ? ".ar" : ""));
    ASSERT_TRUE(fs::exists(averageFile));
    EXPECT_TRUE(fs::exists(dir / ("sub00105_r.lp.hp.SES.APP" + condition)));
    auto average = vornaFileTypes::ReadDrimsHeader(&error, &message,
                                                   vornaIo::vornaString(averageFile.string()));
    ASSERT_FALSE(error) << message.toQString().toStdString();
    average.AvgMat = vornaFileTypes::ReadDrimsAvgMat(&error, &message, average);
    ASSERT_FALSE(error) << message.toQString().toStdString();
    ASSERT_EQ(average.AvgMat.n_rows, static_cast<arma::uword>(K));
    ASSERT_EQ(average.AvgMat.n_cols, mean.n_cols);
    // Stored as floats: within their rounding of values up to some 10^5.
    const double scale = arma::abs(mean).max();
    EXPECT_LE(arma::abs(average.AvgMat - mean).max(), 1e-6 * scale)
        << arma::abs(average.AvgMat - mean).max() << " of " << scale;
    // The event at point 52 of 256: 51 pretrigger points before it.
    EXPECT_EQ(average.TrigPoint, 52);
    EXPECT_TRUE(arma::approx_equal(
        average.HeaderVector1,
        arma::Col<double>(static_cast<arma::uword>(K), arma::fill::value(double(trials.size()))),
        "absdiff", 0.0))
        << average.HeaderVector1.t();
  }
  EXPECT_EQ(responder.count("ERPERF_ClearData"), 5);
}

TEST_F(ErpRunLoopToAverages, BdfRecordingRunsStagesZeroToFiveAndAveragesTheGoodEpochs) {
  runToAverages(false);
}

TEST_F(ErpRunLoopToAverages, AverageReferenceRunAddsTheReferenceToEveryAverage) {
  runToAverages(true);
}

TEST_F(ErpRunLoopToAverages, EditingThatRejectsEveryTrialFailsTheLastStage) {
  rejectEvery = true;
  runToAverages(false);
}

} // namespace
