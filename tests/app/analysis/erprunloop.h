#pragma once
// What the whole-run ERP/ERF tests share: the filter designs the scripted dialog returns, the
// filtering they stand for, and a fixture that opens a recording into the document and runs one
// stage per start of the thread, as the resume button does.
#include "erpfixture.h"
#include "statusrecording.h"

#include "analysis/analysisjob.h"
#include "data/dataset.h"
#include "dialogs/epochsreply.h"
#include "dialogs/ocularreply.h"
#include "dsp/filtering/sectionfilter.h"
#include "formats/biosemiheaderfile.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/tawegisfile.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace erpRunLoop {

using erpTest::qpath;
namespace fs = std::filesystem;

// Low-pass and high-pass designs of the filter dialog (stable, second and first order).
inline QList<QVornaFilterSet> dialogDesigns() {
  return {QVornaFilterSet({0.0674552738890719, 0.134910547778144, 0.0674552738890719},
                          {1.0, -1.14298050253990, 0.412801598096189}, QStringLiteral("LowPass"),
                          QStringLiteral("lp")),
          QVornaFilterSet({0.98, -0.98}, {1.0, -0.96}, QStringLiteral("HighPass"),
                          QStringLiteral("hp"))};
}

// A channel as the stage's two passes leave it: each pass forward and backward, stored as floats.
inline arma::Col<double> filtered(arma::Col<double> x) {
  for (const QVornaFilterSet& design : dialogDesigns()) {
    x = design.filtered(x);
    x = arma::conv_to<arma::Col<double>>::from(arma::conv_to<arma::Col<float>>::from(x));
  }
  return x;
}

using edfFixture::statusRecording;

// The recording as the opening leaves it: header, format codes, signal list, sensor
// configuration and a selection of every sensor.
struct Opened {
  fs::path recording;
  int rate = 0;
  int samples = 0;
  QStringList sensors;
  std::vector<double> weights;
};

class RunLoop : public ::testing::Test {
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
                    const std::vector<int>& onsets) {
    bool error = false;
    vornaIo::vornaString message;
    auto header =
        vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
    ASSERT_FALSE(error) << message.toQString().toStdString();
    ASSERT_EQ(header.categoryTrialCounts.front(), static_cast<int>(onsets.size()));
    const int points = epochs.ERPERF_EpochsPreTrig + epochs.ERPERF_EpochsPostTrig + 1;
    ASSERT_EQ(header.categoryPointCounts.front(), points);
    std::vector<arma::Col<double>> want;
    for (const arma::Col<double>& x : channels)
      want.push_back(filtered(x));
    for (std::size_t k = 0; k < onsets.size(); ++k) {
      const arma::Mat<double> trial =
          vornaFileTypes::ReadEgisSessionTrial(header, static_cast<int>(k) + 1);
      ASSERT_EQ(trial.n_rows, channels.size());
      const arma::uword first = static_cast<arma::uword>(onsets[k] - epochs.ERPERF_EpochsPreTrig);
      for (std::size_t c = 0; c < channels.size(); ++c) {
        arma::Col<double> slice =
            want[c].subvec(first, first + static_cast<arma::uword>(points) - 1);
        // With a baseline, each channel less its mean over the samples nearest the window's ends.
        double tolerance = 0.0;
        if (epochs.ERPERF_SubtractBaseline) {
          const auto at = [&](int ms) {
            return static_cast<arma::uword>(
                epochs.ERPERF_EpochsPreTrig +
                std::lround(ms * static_cast<double>(header.categorySamplingRates.front()) /
                            1000.0));
          };
          slice = arma::conv_to<arma::Col<double>>::from(arma::conv_to<arma::fvec>::from(slice));
          slice -= arma::mean(
              slice.subvec(at(epochs.ERPERF_BaselineStart), at(epochs.ERPERF_BaselineEnd)));
          tolerance = 1e-3 + 1e-6 * arma::abs(slice).max(); // the stored floats
        }
        EXPECT_TRUE(vornaTest::allClose(arma::Col<double>(trial.row(c).t()), slice,
                                        vornaTest::absTol(tolerance)))
            << "epoch " << k + 1 << " channel " << c;
      }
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
inline OcularReply correctionWithAllData(const QStringList& sensors) {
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

} // namespace erpRunLoop
