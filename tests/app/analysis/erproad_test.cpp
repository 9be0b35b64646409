// The ERP/ERF road with the study defaults as a new user gets them: a generated BioSemi-style
// recording (64 EEG of the shipped 10-10 cap, EXG1-8 and Status at 512 Hz, 150 s, two conditions
// of 60 events, blinks, saccades, spikes, a noisy channel, DC offsets of tens of mV) run through
// stages 0 to 5 of the analysis thread, interactively (one start per stage, the dialogs answered
// as their defaults stand, the filters designed by the dialogs' own code at the recording's rate)
// and as a batch of two subjects with the settings predefined in the study (filters designed
// there at the study's rate); then the epochs, baselines, ocular correction, editing, averages
// and a scalp map against what the generator put in. And stages 0 and 1 of a real recording.
#include "erproad.h"

#include "aemfixture.h"
#include "browsedimport.h"
#include "failingwrites.h"
#include "sensorfilerows.h"
#include "timingwriterbench.h"
#include "vornamainwindowtest.h"

#include "analysis/ocularsensors.h"
#include "dialogs/artefactparametersreply.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "docks/qvornasensorconfigeditor.h"
#include "formats/biosemidata.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/scalpmapping.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaempentab.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <ostream>
#include <set>
#include <tuple>

#include <sys/stat.h>

namespace {

using namespace erpRoad;

// -99.6 ms at 512 Hz (the study's 25 points at its 250 Hz): the baseline -100 ... 0 ms lies in
// the epoch, its first sample -51 the one nearest to -100 ms.
constexpr int kPre = 51;
constexpr int kPost = 410;            // +800.8 ms: the late component and its fall
constexpr double kBaselineTol = 1e-3; // uV
// The averages carry what is left of the background EEG after 50-odd trials (1-2 uV at a
// channel): a component matches within this many standard errors of the trials' mean, plus a
// small allowance for the filters' ends.
constexpr double kStandardErrors = 4.0;
constexpr double kComponentSlack = 0.3; // uV, on means over +-10 ms
constexpr double kBlinkReduction = 0.8; // Fp1 peak-to-peak in blink trials
// Channels the generator gives no component, away from the eyes and the noisy T8: the
// components are compared against their mean, whatever reference the average has.
const QStringList kFarChannels{"FC5", "FC6", "C5", "C6", "T7", "FT7", "FT8"};

class ErpRoad : public erpRunLoop::RunLoop {
protected:
  void SetUp() override {
    RunLoop::SetUp();
    std::string why;
    const auto dir = recordings(&why);
    if (!dir)
      GTEST_SKIP() << why;
    generated = *dir;
    // The study definition as a new user has it.
    job.studyDefinition = QVornaData::QVornaDef();
    doc.studyDefinition = job.studyDefinition;
    config = readShippedConfiguration();
    // The editing dialog finds the coefficient folders in the main window's settings, the
    // averaging in the job's: both point at the same fresh folders, as on a new machine.
    window = vornaTest::mainWindow(false);
    if (!window->applicationSettings)
      window->applicationSettings = &settings;
    vornaTest::useScratchCoefficientFolders(*window->applicationSettings, "erproad");
    job.appSettings.legCoeffFolder = window->applicationSettings->legCoeffFolder;
    job.appSettings.invCoeffFolder = window->applicationSettings->invCoeffFolder;
    editing = std::make_unique<QVornaDialogs::QVornaEditAEMDialog>();
    editing->links.doc = &doc;
    editing->links.mainWindow = window.get();
    // The automatic editing runs in the GUI thread, as the main window runs it.
    const auto edit = [this] {
      const QString path = channel.taskText;
      QMetaObject::invokeMethod(
          editing.get(), [this, path] { editingResult = editing->startEditing(path, true, false); },
          Qt::BlockingQueuedConnection);
    };
    responder.on(QStringLiteral("ERPERF_DoEditAEM"), edit);
    responder.on(QStringLiteral("ERPERF_DoEditAEMSilent"), edit);
    responder.on(QStringLiteral("ERPERF_ConfigureArtefactParams"),
                 [this] { thread.setArtefactParameters(artefactsAsDefined(), false); });
  }

  ArtefactParametersReply artefactsAsDefined() const {
    const QVornaData::QVornaDef& d = job.studyDefinition;
    ArtefactParametersReply a;
    a.ERPERF_ArtefactsUseTotalIntervalStatus = d.ERPERF_ArtefactsUseTotalIntervalStatus;
    a.ERPERF_ArtefactsUseOnlyStatus = d.ERPERF_ArtefactsUseOnlyStatus;
    a.ERPERF_ArtefactsUseOnlyPreTrig = d.ERPERF_ArtefactsUseOnlyPreTrig;
    a.ERPERF_ArtefactsUseOnlyPostTrig = d.ERPERF_ArtefactsUseOnlyPostTrig;
    a.ERPERF_ArtefactsCalcWithoutARStatus = d.ERPERF_ArtefactsCalcWithoutARStatus;
    a.ERPERF_ArtefactsCalcWithARStatus = d.ERPERF_ArtefactsCalcWithARStatus;
    a.ERPERF_ArtefactsFindBadChanStatus = d.ERPERF_ArtefactsFindBadChanStatus;
    a.ERPERF_ArtefactsFindBadChanStdFac = d.ERPERF_ArtefactsFindBadChanStdFac;
    a.ERPERF_ArtefactsFindBadChanParamAbsStatus = d.ERPERF_ArtefactsFindBadChanParamAbsStatus;
    a.ERPERF_ArtefactsFindBadChanParamStdStatus = d.ERPERF_ArtefactsFindBadChanParamStdStatus;
    a.ERPERF_ArtefactsFindBadChanParamTransStatus = d.ERPERF_ArtefactsFindBadChanParamTransStatus;
    a.ERPERF_ArtefactsFindBadTrialsStatus = d.ERPERF_ArtefactsFindBadTrialsStatus;
    a.ERPERF_ArtefactsFindBadTrialsStdFac = d.ERPERF_ArtefactsFindBadTrialsStdFac;
    a.ERPERF_ArtefactsFindBadTrialsParamAbsStatus = d.ERPERF_ArtefactsFindBadTrialsParamAbsStatus;
    a.ERPERF_ArtefactsFindBadTrialsParamStdStatus = d.ERPERF_ArtefactsFindBadTrialsParamStdStatus;
    a.ERPERF_ArtefactsFindBadTrialsParamTransStatus =
        d.ERPERF_ArtefactsFindBadTrialsParamTransStatus;
    return a;
  }

  // The epochs dialog as it comes up from the definition, the window widened to -99.6 ...
  // +800.8 ms (the study's defaults, -100 ... 400 ms, end before the late component's fall).
  EpochsReply epochsAsAnswered() const {
    const QVornaData::QVornaDef& d = job.studyDefinition;
    EpochsReply e;
    e.ERPERF_EpochsPreTrig = kPre;
    e.ERPERF_EpochsPostTrig = kPost;
    e.ERPERF_EpochsUseAllEventsStatus = d.ERPERF_EpochsUseAllEventsStatus;
    e.ERPERF_SubtractBaseline = d.ERPERF_SubtractBaseline;
    e.ERPERF_BaselineStart = d.ERPERF_BaselineStart;
    e.ERPERF_BaselineEnd = d.ERPERF_BaselineEnd;
    return e;
  }

  // Regression on the vertical EOG of both eyes and the horizontal EOG, the channels the
  // shipped configuration marks, calibrated on all data. The dialog offers the rows of the
  // epochs, which lack the recording reference the re-referencing removed: its indices are the
  // document's, as the dialog takes them.
  OcularReply ocularAsAnswered() const {
    const vornaData::vornaSensorConfig& sensors = doc.sensorConfig;
    OcularReply o;
    o.doCorrection = true;
    o.calibrateWithAllData = job.studyDefinition.ERPERF_OccularCalibrateWithAllDataStatus;
    o.veogStatus = o.lveogStatus = o.rveogStatus = o.heogStatus = true;
    o.lveogTop = sensors.LVEOG_T_Index;
    o.lveogBottom = sensors.LVEOG_B_Index;
    o.rveogTop = sensors.RVEOG_T_Index;
    o.rveogBottom = sensors.RVEOG_B_Index;
    o.lheog = sensors.HEOG_L_Index;
    o.rheog = sensors.HEOG_R_Index;
    return o;
  }

  // Puts the recording into the document and the job as the opening does with the shipped
  // configuration: every configured sensor the recording holds loaded.
  void openRecording(const fs::path& path) {
    job.dataFormat = QVorna::BDF;
    bool error = false;
    vornaIo::vornaString message;
    const vornaIo::vornaString file(path.string());
    auto header = vornaFileTypes::ReadBiosemiHeader(&error, &message, file);
    ASSERT_FALSE(error) << message.narrow;
    auto* ds = new vornaData::vornaDataSet();
    ds->signalList = vornaFileTypes::GetHeaderSignalListERPERF(header);
    // The import dialog gives a configured sensor the recording lacks to the recording's own
    // channel at its place (the real recording names EXG2 "REOG", and so on).
    QStringList recorded;
    for (const vornaIo::vornaString& name : ds->signalList.SignalNames)
      recorded << name.toQString();
    QVornaOcular::adoptRecordingLabels(config, recorded);
    header.setEegChannelLabels(vornaIo::vornaStringList());
    ds->biosemiHeader = new vornaFileTypes::vornaBiosemiHeader(header);
    ds->fileFormat = ds->rawFileFormat = vornaFileTypes::vornaFormatEdfBdf;
    ds->filePath = file;
    doc.clearDataSets();
    doc.dataSets.append(ds);
    config.setSourceFilePath(vornaIo::vornaString(shippedConfiguration().string()));
    doc.sensorConfig = config;
    ImportSignalsSelection s;
    s.sensorConfig = config;
    s.allChannels = true;
    for (int i = 0; i < config.NSensors; ++i) {
      const int index = static_cast<int>(
          vornaIo::IndexOf(ds->signalList.SignalNames, config.SensorNames[std::size_t(i)]));
      // A configured sensor the recording lacks has nothing to load.
      if (index < 0) {
        s.allChannels = false;
        continue;
      }
      s.channels.append(ImportSignalsChannel{index, false, false, -1});
      s.roles.append(1);
    }
    s.dataSetIndex = 0;
    s.startSeconds = 0.0;
    s.endSeconds = double(header.recordCount) * header.recordDuration;
    doc.importSelections.append(new ImportSignalsSelection(s));
    job.importSelection = s;
    recording = path;
  }

  // One start of the job at `stage`; the GUI thread keeps answering (the editing runs there)
  // until the thread has ended. The log lines it added.
  QStringList runStep(int stage) {
    job.currentStage = stage;
    thread.setJob(job);
    thread.setFileList({qpath(recording)});
    const qsizetype before = channel.logLines.size();
    finishedBefore = finished;
    thread.start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return thread.isFinished(); }, 600000));
    thread.wait();
    return channel.logLines.mid(before);
  }

  // The filter, epochs and ocular dialogs answered as they come up (the low- and high-pass
  // designed by the filter dialog's own code at `rate` Hz, kept in `designed`), then stages 0 to
  // 4 of the opened recording, one start each; false when one of them did not end well.
  bool runStagesZeroToFour(double rate) {
    designed.clear();
    QList<QVornaFilterSet> handed;
    for (const DialogDesign& d : designAsTheDialogDoes(job.studyDefinition, rate)) {
      designed.push_back(d.set);
      handed << d.set;
    }
    responder.on(QStringLiteral("ERPERF_ConfigureFilter"),
                 [this, handed] { thread.setFilterDesigns(handed, false); });
    if (epochsAsShown)
      answerEpochsAsShown();
    else
      responder.on(QStringLiteral("ERPERF_ConfigureEpochs"),
                   [this] { thread.setEpochSettings(epochsAsAnswered(), false); });
    responder.on(QStringLiteral("ERPERF_ConfigureOccular"), [this] {
      // The ocular dialog as the study's defaults fill it: no correction.
      OcularReply asShown;
      asShown.doCorrection = job.studyDefinition.ERPERF_OccularDoCorrectionStatus;
      thread.setOcularSettings(ocularCorrected ? ocularAsAnswered() : asShown, false);
    });
    for (int stage = 0; stage <= 4; ++stage) {
      const QStringList lines = runStep(stage);
      expectDone(lines, stage);
      if (HasFatalFailure() || lines.join('\n').contains("unable to continue"))
        return false;
    }
    return true;
  }

  // The epochs task answered by the program's epochs dialog, in the GUI thread as the main window
  // runs it: filled from the study, OK pressed on what it shows. What it showed is kept in
  // `shownEpoch`; `epochRefused` when OK kept it open (it is then cancelled).
  void answerEpochsAsShown() {
    responder.on(QStringLiteral("ERPERF_ConfigureEpochs"), [this] {
      QMetaObject::invokeMethod(
          window.get(),
          [this] {
            QVornaDialogs::QVornaEpochsDialog dialog;
            dialog.links.doc = &doc;
            dialog.links.analysisThread = &thread;
            QTimer::singleShot(0, &dialog, [this, &dialog] {
              shownEpoch = {dialog.ERPERF_PreTrigEdit->value(),
                            dialog.ERPERF_PostTrigEdit->value()};
              epochNoticeShown = !dialog.epochNotice->isHidden();
              dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
              epochRefused = dialog.isVisible();
              if (epochRefused)
                dialog.reject();
            });
            dialog.execForAnalysis();
          },
          Qt::BlockingQueuedConnection);
    });
  }

  // A copy of subject 1's recording generated at `rate` Hz and its truth in a folder of its own
  // (empty when it could not be made: the test has failed or skipped).
  std::optional<fs::path> placeAt(const std::string& folderName, int rate) {
    std::string why;
    const auto made = rate == 512 ? recordings(&why) : recordingsAt(rate, &why);
    if (!made)
      return std::nullopt;
    const fs::path dir = folder(folderName);
    fs::copy_file(*made / "ERP00101.bdf", dir / "ERP00101.bdf");
    truths[1] = readTruth(*made / "ERP00101.json");
    return dir / "ERP00101.bdf";
  }

  // Stage 5's editing task answered in the GUI thread as the main window answers it: the main
  // window's dialog, wired as the window wires it, shown on the task's matrix without a modal
  // loop, and `user` working in it while the worker waits. How the user closed it tells the
  // worker whether the editing was canceled; a dialog the user left open is canceled.
  void editAsTheUser(std::function<void(QVornaDialogs::QVornaEditAEMDialog&)> user) {
    responder.on(QStringLiteral("ERPERF_DoEditAEM"), [this, user] {
      const QString path = channel.taskText;
      QVornaDialogs::QVornaEditAEMDialog* dialog = window->editAemDialog.data();
      QMetaObject::invokeMethod(
          dialog,
          [this, dialog, path, user] {
            editingResult = dialog->startEditing(path, false, false);
            thread.aemEditingFailed = !editingResult.isEmpty();
            thread.aemErrorText = editingResult;
            if (thread.aemEditingFailed)
              return;
            user(*dialog);
            if (dialog->isVisible())
              dialog->reject();
            thread.aemEditingCanceled = dialog->result() != QDialog::Accepted;
          },
          Qt::BlockingQueuedConnection);
    });
  }

  // A copy of the recording and its truth in a folder of its own.
  fs::path place(const std::string& folderName, int subject) {
    const fs::path dir = folder(folderName);
    const std::string name =
        "ERP001" + std::string(subject < 10 ? "0" : "") + std::to_string(subject);
    fs::copy_file(generated / (name + ".bdf"), dir / (name + ".bdf"));
    truths[subject] = readTruth(generated / (name + ".json"));
    return dir / (name + ".bdf");
  }

  void checkRoad(const fs::path& dir, const std::string& stem, const Truth& truth,
                 const std::vector<QVornaFilterSet>& filters);
  void editWrittenConfiguration(const fs::path& dir, const std::string& stem);

  fs::path generated;
  vornaData::vornaSensorConfig config;
  ApplicationSettings settings;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<QVornaDialogs::QVornaEditAEMDialog> editing;
  QString editingResult;
  std::map<int, Truth> truths;
  std::vector<QVornaFilterSet> designed;
  // The epoch the road cuts, in the recording's points, and whether stage 3 corrects the eyes.
  int epochPre = kPre, epochPost = kPost;
  bool ocularCorrected = true;
  // The epochs dialog of the program answers the epochs task (answerEpochsAsShown).
  bool epochsAsShown = false;
  std::pair<int, int> shownEpoch{-1, -1};
  bool epochNoticeShown = false, epochRefused = false;
};

// The sensor configuration the road wrote beside the epochs of stage 2 of `stem` (its reference
// Cz "No" in the raw file) opened in the sensor configuration dock as the menu opens it: every
// row as the file holds it. The weight of the sensor after Cz typed in and saved: the file
// changes in that field alone and reads back with Cz still absent and the typed weight.
void ErpRoad::editWrittenConfiguration(const fs::path& dir, const std::string& stem) {
  std::vector<fs::path> written;
  for (const fs::path& p : filesEndingIn(dir, ".SES")) {
    const std::string name = p.filename().string();
    if (name.rfind(stem, 0) == 0 && name.find(".APP") == std::string::npos &&
        name.find("hv") == std::string::npos)
      written.push_back(fs::path(p).replace_extension(".qvcfg"));
  }
  ASSERT_EQ(written.size(), 1u) << listing(dir);
  ASSERT_TRUE(fs::exists(written.front())) << listing(dir);
  const QString file = qpath(written.front());
  const QByteArray before = vornaTest::fileBytes(file);
  const QList<QList<QByteArray>> rows = vornaTest::sensorFileRows(before);
  QList<int> absent;
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r].value(2) == "No")
      absent << r;
  ASSERT_EQ(absent.size(), 1);
  EXPECT_EQ(rows[absent[0]].value(1), "Cz");
  ASSERT_LT(absent[0] + 1, rows.size());

  QVornaDockWidgets::QVornaSensorConfigEditor* editor = window->QVEConfigEd;
  QTableWidget* table = editor->ui.econfigTable;
  const auto open = [&] {
    const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
        [&file](const QString&, const QString&, const QString&) { return file; });
    window->actionOpenSensorSet->trigger();
    QVornaUi::setFileResponder(previous);
  };
  open();
  EXPECT_EQ(editor->NSensorsSpin->value(), rows.size());
  vornaTest::expectTableShowsFileRows(*table, file);
  const int edited = absent[0] + 1;
  table->item(edited, 3)->setData(Qt::EditRole, QStringLiteral("0.5"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionSaveSensorSet->trigger();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  vornaTest::expectOnlyFieldChanged(before, file, edited, 3, "0.5");
  bool error = true;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig back =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(file.toStdString()), -1,
                                   vornaFileTypes::vornaFormatUnknown, false);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(back.NSensorsNotInRawFile, 1);
  EXPECT_EQ(back.SensorNamesNotInRawFile[0].toQString(), QStringLiteral("Cz"));
  // Cz's row comes before the edited one and is not among the sensors of the raw file.
  EXPECT_EQ(back.SensorRefWeight[std::size_t(edited - 1)], 0.5);
  open();
  vornaTest::expectTableShowsFileRows(*table, file);
}

int row(const QStringList& labels, const QString& name) {
  return static_cast<int>(labels.indexOf(name));
}

double windowMean(const arma::Mat<double>& m, int r, arma::uword centre, arma::uword half) {
  return arma::mean(m.row(static_cast<arma::uword>(r)).cols(centre - half, centre + half));
}

// The window mean at `name` less the mean of the far channels' window means: what a component
// adds there, whatever the reference and the filters did to every channel alike.
double relativeToFar(const QStringList& order, const arma::Mat<double>& m, const QString& name,
                     arma::uword point, arma::uword half) {
  double far = 0.0;
  for (const QString& f : kFarChannels)
    far += windowMean(m, row(order, f), point, half);
  return windowMean(m, row(order, name), point, half) - far / kFarChannels.size();
}

// What an average of the condition should show at each EEG channel: the components, filtered as
// the recording was, baseline-corrected over the epoch's baseline points.
arma::Mat<double> expectedAverage(const Truth& truth, int code, const QStringList& labels,
                                  const std::vector<QVornaFilterSet>& filters, int pre, int post) {
  const int rate = truth.rate;
  const int margin = 10 * rate; // room for the filters to settle on either side
  const int n = 2 * margin + pre + post + 1;
  arma::Mat<double> out(static_cast<arma::uword>(labels.size()), pre + post + 1, arma::fill::zeros);
  const auto [b0, b1] = baselinePoints(pre, rate, -100, 0);
  for (int c = 0; c < labels.size(); ++c) {
    arma::Col<double> x(static_cast<arma::uword>(n), arma::fill::zeros);
    bool any = false;
    for (const Truth::Component& k : truth.components) {
      const auto w = k.weights.find(labels[c]);
      if (w == k.weights.end())
        continue;
      any = true;
      for (int i = -rate / 4; i < rate; ++i) {
        const double t = double(i) / rate - k.latency;
        x(static_cast<arma::uword>(margin + pre + i)) +=
            k.amplitude.at(code) * w->second * std::exp(-0.5 * t * t / (k.sigma * k.sigma));
      }
    }
    if (!any)
      continue;
    for (const QVornaFilterSet& f : filters)
      x = f.filtered(x);
    arma::Row<double> e = x.subvec(margin, margin + pre + post).t();
    e -= arma::mean(e.cols(b0, b1));
    out.row(static_cast<arma::uword>(c)) = e;
  }
  return out;
}

// The checks every run ends with: the files of `stem` in `dir` against the generator's truth.
void ErpRoad::checkRoad(const fs::path& dir, const std::string& stem, const Truth& truth,
                        const std::vector<QVornaFilterSet>& filters) {
  SCOPED_TRACE("files: " + listing(dir));
  // A batch leaves every subject's files in one folder.
  const auto ownFiles = [&stem](std::vector<fs::path> files) {
    std::erase_if(files,
                  [&stem](const fs::path& p) { return p.filename().string().rfind(stem, 0) != 0; });
    return files;
  };
  QStringList labels;
  for (int i = 0; i < config.NSensors; ++i)
    labels << config.SensorNames[std::size_t(i)].toQString();
  labels.removeAll(QStringLiteral("Status"));
  // The recording reference (Cz in the shipped cap) leaves the epochs at the re-referencing; the
  // average-reference pass brings it back as the last channel of the editing and the averages.
  QStringList averaged = labels;
  averaged.removeAll(QStringLiteral("Cz"));
  averaged << QStringLiteral("Cz");
  const int points = epochPre + epochPost + 1;
  const auto [b0, b1] = baselinePoints(epochPre, truth.rate, -100, 0);

  // The epochs of stage 2 and the corrected ones of stage 3.
  std::vector<fs::path> sessions, corrected;
  for (const fs::path& p : filesEndingIn(dir, ".SES")) {
    const std::string name = p.filename().string();
    if (name.rfind(stem, 0) != 0 || name.find(".APP") != std::string::npos)
      continue;
    (name.find("hv") != std::string::npos ? corrected : sessions).push_back(p);
  }
  ASSERT_EQ(sessions.size(), 1u);
  // Without the correction stage 3 writes no epochs of its own: the later stages take stage 2's.
  ASSERT_EQ(corrected.size(), ocularCorrected ? 1u : 0u);
  const std::vector<arma::Mat<double>> raw = readEpochs(sessions.front());
  const std::vector<arma::Mat<double>> clean =
      ocularCorrected ? readEpochs(corrected.front()) : raw;
  const std::vector<QString> conditions =
      readConditions(fs::path(sessions.front().string() + ".CON"));

  // Epochs = events, per condition, in their order.
  ASSERT_EQ(raw.size(), truth.onsets.size());
  ASSERT_EQ(clean.size(), truth.onsets.size());
  ASSERT_EQ(conditions.size(), truth.codes.size());
  std::map<std::string, int> perCondition, wanted;
  for (std::size_t k = 0; k < truth.codes.size(); ++k) {
    ++perCondition[conditions[k].toStdString()];
    ++wanted[std::to_string(truth.codes[k])];
    EXPECT_EQ(conditions[k], QString::number(truth.codes[k])) << "epoch " << k + 1;
  }
  EXPECT_EQ(perCondition, wanted);
  ASSERT_EQ(raw.front().n_cols, static_cast<arma::uword>(points));
  ASSERT_GE(raw.front().n_rows, 64u);

  // Baselines of the epochs: zero in every channel of every epoch.
  for (const auto* set : {&raw, &clean}) {
    double worst = 0.0;
    for (const arma::Mat<double>& e : *set)
      worst = std::max(worst, arma::abs(arma::mean(e.cols(b0, b1), 1)).max());
    EXPECT_LE(worst, kBaselineTol)
        << (set == &raw ? "epochs" : "ocular-corrected epochs")
        << ": largest baseline (uV); baseline columns " << b0 << "-" << b1;
  }

  // Blinks corrected: Fp1's peak-to-peak in the blink trials down by 80 % or more.
  const auto fp1 = static_cast<arma::uword>(row(labels, "Fp1"));
  double before = 0.0, after = 0.0;
  for (int k : truth.blinkTrials) {
    const auto a = raw[std::size_t(k)].row(fp1), b = clean[std::size_t(k)].row(fp1);
    before += a.max() - a.min();
    after += b.max() - b.min();
  }
  before /= double(truth.blinkTrials.size());
  after /= double(truth.blinkTrials.size());
  if (ocularCorrected) {
    EXPECT_LE(after, (1.0 - kBlinkReduction) * before)
        << "Fp1 peak-to-peak in blink trials: " << before << " -> " << after << " uV";
  }

  // The editing: the noisy channel bad in (nearly) every trial.
  const std::vector<fs::path> weights = ownFiles(filesEndingIn(dir, ".WE"));
  ASSERT_FALSE(weights.empty());
  const auto we = readEditing(weights.back());
  ASSERT_TRUE(we);
  ASSERT_EQ(we->trials, static_cast<int>(truth.onsets.size()));
  ASSERT_GE(we->channels, 64);
  const int noisy = row(averaged, truth.noisyChannel);
  int noisyBad = 0;
  for (const auto& f : we->flags)
    noisyBad += f[std::size_t(noisy)] == 0;
  EXPECT_GE(noisyBad, 9 * we->trials / 10) << truth.noisyChannel.toStdString() << " flagged in "
                                           << noisyBad << " of " << we->trials << " trials";
  EXPECT_TRUE(editingResult.isEmpty()) << editingResult.toStdString();

  // The averages with the default average reference, one per condition.
  std::map<int, arma::Mat<double>> averages;
  for (int code : {1, 2}) {
    SCOPED_TRACE("condition " + std::to_string(code));
    const std::vector<fs::path> files =
        ownFiles(filesEndingIn(dir, ".SES.at" + std::to_string(code) + ".ar"));
    ASSERT_EQ(files.size(), 1u);
    const auto average = readAverage(files.front());
    ASSERT_TRUE(average);
    EXPECT_EQ(average->NPoints, points);
    EXPECT_EQ(average->TrigPoint, epochPre + 1) << "the event's point, counted from 1";
    EXPECT_DOUBLE_EQ(average->SampRate, double(truth.rate));
    ASSERT_GE(average->AvgMat.n_rows, 64u);
    ASSERT_EQ(average->AvgMat.n_cols, static_cast<arma::uword>(points));
    const double base = arma::abs(arma::mean(average->AvgMat.cols(b0, b1), 1)).max();
    EXPECT_LE(base, kBaselineTol) << "largest average baseline (uV)";

    // Per-channel counts: the good trials of the condition that went into the channel.
    int good = 0;
    std::vector<int> goodPerChannel(std::size_t(we->channels), 0);
    for (int k = 0; k < we->trials; ++k) {
      if (truth.codes[std::size_t(k)] != code || we->status[std::size_t(k)] != 1)
        continue;
      ++good;
      for (int c = 0; c < we->channels; ++c)
        goodPerChannel[std::size_t(c)] += we->flags[std::size_t(k)][std::size_t(c)] == 1;
    }
    // Uncorrected, the editing takes out most of the third of the trials that hold a blink.
    EXPECT_GE(good, ocularCorrected ? 40 : 30) << "good trials of 60";
    ASSERT_GE(average->HeaderVector1.n_elem, 64u);
    for (int c = 0; c < 64; ++c) {
      EXPECT_LE(average->HeaderVector1(arma::uword(c)), good) << averaged[c].toStdString();
      if (goodPerChannel[std::size_t(c)] == good) {
        EXPECT_EQ(average->HeaderVector1(arma::uword(c)), good) << averaged[c].toStdString();
      }
    }
    averages[code] = average->AvgMat;
  }
  if (averages.size() != 2)
    return;

  // The components against the generator's, relative to channels without any.
  const arma::uword half = static_cast<arma::uword>(std::lround(0.010 * truth.rate));
  const auto at = [&](double seconds) {
    return static_cast<arma::uword>(epochPre + std::lround(seconds * truth.rate));
  };
  std::map<int, arma::Mat<double>> expected;
  for (int code : {1, 2})
    expected[code] = expectedAverage(truth, code, labels, filters, epochPre, epochPost);
  const auto relativeIn = [&](const QStringList& order, const arma::Mat<double>& m,
                              const QString& name, arma::uword point) {
    return relativeToFar(order, m, name, point, half);
  };
  const auto relative = [&](const arma::Mat<double>& m, const QString& name, arma::uword point) {
    return &m == &expected[1] || &m == &expected[2] ? relativeIn(labels, m, name, point)
                                                    : relativeIn(averaged, m, name, point);
  };
  // The standard error of the relative measure over the good trials of a condition, from the
  // corrected epochs (which lack the reference Cz).
  QStringList epochOrder = labels;
  epochOrder.removeAll(QStringLiteral("Cz"));
  const auto standardError = [&](int code, const QString& name, arma::uword point) {
    std::vector<double> values;
    for (std::size_t k = 0; k < truth.codes.size(); ++k)
      if (truth.codes[k] == code && we->status[k] == 1)
        values.push_back(relativeIn(epochOrder, clean[k], name, point));
    const arma::vec v(values);
    return v.n_elem > 1 ? arma::stddev(v) / std::sqrt(double(v.n_elem)) : 0.0;
  };
  struct Check {
    int code;
    const char* channel;
    double latency;
  };
  const Check checks[] = {{1, "O1", 0.100},  {1, "Oz", 0.100}, {1, "O2", 0.100}, {2, "O1", 0.100},
                          {2, "Oz", 0.100},  {2, "O2", 0.100}, {1, "Pz", 0.350}, {2, "Pz", 0.350},
                          {1, "CPz", 0.350}, {2, "CPz", 0.350}};
  for (const Check& c : checks) {
    const arma::uword p = at(c.latency);
    const double got = relative(averages[c.code], c.channel, p);
    const double want = relative(expected[c.code], c.channel, p);
    const double se = standardError(c.code, c.channel, p);
    EXPECT_NEAR(got, want, kStandardErrors * se + kComponentSlack)
        << "condition " << c.code << " " << c.channel << " at " << c.latency * 1000
        << " ms; standard error " << se << " uV";
  }
  // The condition difference of the late component.
  {
    const arma::uword p = at(0.350);
    const double got = relative(averages[2], "Pz", p) - relative(averages[1], "Pz", p);
    const double want = relative(expected[2], "Pz", p) - relative(expected[1], "Pz", p);
    const double se = std::hypot(standardError(1, "Pz", p), standardError(2, "Pz", p));
    EXPECT_NEAR(got, want, kStandardErrors * se + kComponentSlack)
        << "Pz difference 2 - 1 at 350 ms; standard error " << se << " uV";
    // A real difference, not noise: the generator's 7 uV stands well above its error.
    EXPECT_GT(got, 2.0 * se);
  }

  // Scalp maps of the 64 EEG channels at 100 ms (condition 1) and 350 ms (condition 2): the
  // head's highest point lies nearest to a sensor of the component.
  QVorna3dHelpers::headModel() =
      QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
  QVorna3dHelpers::ScalpMapping mapping;
  for (const char* sub : {"leg", "inv", "v"})
    fs::create_directories(dir / "maps" / sub);
  mapping.legendreFolder = qpath(dir / "maps" / "leg");
  mapping.inverseFolder = qpath(dir / "maps" / "inv");
  mapping.vertexFolder = qpath(dir / "maps" / "v");
  const arma::Mat<double> angles = config.SensorPosSpher.submat(0, 0, 63, 1);
  ASSERT_TRUE(mapping.setSensorConfiguration(angles, 64, 2, qpath(shippedConfiguration())));
  struct MapCheck {
    int code;
    double latency;
    QStringList near;
  };
  const MapCheck maps[] = {{1, 0.100, {"O1", "Oz", "O2", "POz", "Iz", "PO3", "PO4"}},
                           {2, 0.350, {"Pz", "CPz", "POz", "P1", "P2", "CP1", "CP2"}}};
  for (const MapCheck& m : maps) {
    SCOPED_TRACE("map of condition " + std::to_string(m.code) + " at " + std::to_string(m.latency));
    // The average's channels in the configuration's order, as the positions come.
    arma::Mat<double> view(64, 1);
    for (int c = 0; c < 64; ++c)
      view(arma::uword(c), 0) =
          averages[m.code](arma::uword(row(averaged, labels[c])), at(m.latency));
    ASSERT_TRUE(mapping.interpolateScalpPotential({view}));
    const arma::mat& map = mapping.CorticalMapList[0];
    const arma::uword top = map.col(0).index_max();
    const auto& v = mapping.m_spherifiedMeshCart[top];
    int nearest = -1;
    double best = -2.0;
    for (int s = 0; s < 64; ++s) {
      const arma::rowvec sensor = mapping.m_sensorPositions.row(arma::uword(s));
      const double cosine = QVorna3dHelpers::ScalpMapping::cosine(v.data(), sensor.memptr());
      if (cosine > best) {
        best = cosine;
        nearest = s;
      }
    }
    ASSERT_GE(nearest, 0);
    EXPECT_TRUE(m.near.contains(labels[nearest]))
        << "the map peaks nearest to " << labels[nearest].toStdString();
  }
}

TEST_F(ErpRoad, InteractiveRunOfStagesZeroToFiveWithTheStudyDefaults) {
  const fs::path bdf = place("interactive", 1);
  const Truth& truth = truths[1];
  ASSERT_EQ(truth.rate, 512);
  openRecording(bdf);
  // The filter dialog: low-pass and high-pass ticked, each designed at the recording's rate with
  // the values the dialog offers.
  if (!runStagesZeroToFour(512.0))
    return;
  const std::vector<QVornaFilterSet> filters = designed;
  const QStringList lines = runStep(5);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(editingResult.isEmpty()) << "editing: " << editingResult.toStdString();
  EXPECT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
      << lines.join('\n').toStdString();
  for (const char* task : {"ERPERF_ConfigureFilter", "ERPERF_ConfigureEpochs",
                           "ERPERF_ConfigureOccular", "ERPERF_ConfigureArtefactParams"})
    EXPECT_EQ(responder.count(task), 1) << task;
  checkRoad(bdf.parent_path(), "ERP00101", truth, filters);
  editWrittenConfiguration(bdf.parent_path(), "ERP00101");
}

// A new study's defaults, every prompt left as shown, on recordings at 512 and 2048 Hz: the
// epochs dialog offers the study's 25 and 100 points (at its data samplerate, 250 Hz: -100 ...
// 400 ms) in the recording's own points and OK takes them; the ocular dialog corrects nothing.
// Every stage ends well and the averages hold the generator's components.
TEST_F(ErpRoad, ANewStudysDefaultsLeftAsShownReachTheAveragesAtTheRecordingsRate) {
  const struct { int rate, pre, post; } cases[] = {{512, 51, 205}, {2048, 205, 819}};
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz");
    const auto bdf = placeAt("defaults" + std::to_string(c.rate), c.rate);
    if (!bdf)
      GTEST_SKIP() << "no generated recording at " << c.rate << " Hz";
    const Truth& truth = truths[1];
    ASSERT_EQ(truth.rate, c.rate);
    openRecording(*bdf);
    epochsAsShown = true;
    ocularCorrected = false;
    epochPre = c.pre;
    epochPost = c.post;
    shownEpoch = {-1, -1};
    if (!runStagesZeroToFour(c.rate))
      return;
    EXPECT_EQ(shownEpoch, std::make_pair(c.pre, c.post));
    EXPECT_FALSE(epochNoticeShown);
    EXPECT_FALSE(epochRefused);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    const std::vector<QVornaFilterSet> filters = designed;
    const QStringList lines = runStep(5);
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
        << lines.join('\n').toStdString();
    checkRoad(bdf->parent_path(), "ERP00101", truth, filters);
  }
}

// A configuration of the user's own chosen with "browse" in the import dialog: the shipped cap's
// sensors in reverse order, every third EEG sensor left out (but those the checks read), and two
// the recording lacks (T9, T10) added. The dialog counts the sensors the recording holds; every
// row of stage 2's epochs is the file's channel of its label (the file's samples read by hand,
// less the reference Cz, filtered as the stage filters, cut at the events and baseline-corrected);
// every average shows the generator's components at the channels that carry them and nothing at
// channels without one.
TEST_F(ErpRoad, AConfigurationOfAnotherOrderAndSizeChosenWithBrowseKeepsEveryLabelsData) {
  const fs::path bdf = place("browsed", 1);
  const Truth& truth = truths[1];
  const QStringList components{"O1", "Oz",  "O2",  "POz", "Pz", "CPz", "PO3", "PO4",
                               "Iz", "PO7", "PO8", "P1",  "P2", "CP1", "CP2"};
  const QStringList quiet{"P7", "P8", "P9", "P10", "TP7", "TP8"};
  QStringList kept = components + quiet + kFarChannels;
  kept << "Cz"
       << "Fp1"
       << "Fp2"
       << "EXG3"
       << "EXG4"
       << "EXG5"
       << "EXG6"
       << "EXG7"
       << "EXG8";
  // The file in the configuration's text form, row by row in the reverse order.
  QStringList rows{"Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho"};
  QStringList own;
  const auto number = [](double v) { return QString::number(v, 'g', 17); };
  int eeg = 0;
  for (int i = config.NSensors - 1; i >= 0; --i) {
    const auto k = std::size_t(i);
    const QString name = config.SensorNames[k].toQString();
    if (!name.startsWith("EXG") && eeg++ % 3 == 0 && !kept.contains(name))
      continue;
    if (name.startsWith("EXG") && !kept.contains(name))
      continue;
    own << name;
    rows << QStringList{config.SensorTypes[k].toQString(),
                        name,
                        "Yes",
                        number(config.SensorRefWeight[k]),
                        config.SensorOccular[k].toQString(),
                        number(config.SensorPosSpher(k, 0)),
                        number(config.SensorPosSpher(k, 1)),
                        number(config.SensorPosSpher(k, 2))}
                .join('\t');
    if (name == "Fz")
      for (const char* lacking : {"T9", "T10"})
        rows << QStringList{"EEG",
                            lacking,
                            "Yes",
                            "0",
                            "0",
                            "2.0",
                            lacking[1] == '9' ? "3.1" : "0.1",
                            "1"}
                    .join('\t');
  }
  ASSERT_GT(own.size(), 40);
  const fs::path mine = bdf.parent_path() / "mine.qvcfg";
  vornaTest::writeBytes(mine, (rows.join('\n') + '\n').toStdString());

  const browsedImport::Answer answer = browsedImport::importWithBrowse(
      *window, bdf, mine, job.studyDefinition, double(truth.samples) / truth.rate);
  ASSERT_TRUE(answer.accepted) << answer.countText.toStdString();
  EXPECT_TRUE(answer.countText.contains(QStringLiteral("(%1 signals to analyze)").arg(own.size())))
      << answer.countText.toStdString();
  // The recording as the main window hands it to the analysis.
  {
    job.dataFormat = QVorna::BDF;
    auto* ds = new vornaData::vornaDataSet();
    ds->signalList = vornaFileTypes::GetHeaderSignalListERPERF(answer.header);
    vornaFileTypes::vornaBiosemiHeader header = answer.header;
    header.setEegChannelLabels(vornaIo::vornaStringList());
    ds->biosemiHeader = new vornaFileTypes::vornaBiosemiHeader(header);
    ds->fileFormat = ds->rawFileFormat = vornaFileTypes::vornaFormatEdfBdf;
    ds->filePath = vornaIo::vornaString(bdf.string());
    doc.clearDataSets();
    doc.dataSets.append(ds);
    doc.sensorConfig = answer.selection.sensorConfig;
    doc.importSelections.append(new ImportSignalsSelection(answer.selection));
    job.importSelection = answer.selection;
    recording = bdf;
  }
  if (!runStagesZeroToFour(512.0))
    return;
  const std::vector<QVornaFilterSet> filters = designed;
  const QStringList lines = runStep(5);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
      << lines.join('\n').toStdString();
  const fs::path dir = bdf.parent_path();
  SCOPED_TRACE("files: " + listing(dir));
  const RunFileNames names = runFileNames(dir);
  const auto sensorsOf = [](const fs::path& path) {
    bool error = true;
    vornaIo::vornaString message;
    const vornaData::vornaSensorConfig c =
        vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path.string()), -1,
                                     vornaFileTypes::vornaFormatUnknown, false);
    EXPECT_FALSE(error) << path << ": " << message.narrow;
    return c.SensorNames.toQStringList();
  };

  // Stage 2's epochs, row by row, against the file's channel of the row's label.
  const browsedImport::HandRead file = browsedImport::readByHand(bdf);
  const auto fileChannel = [&](const QString& label) {
    const auto at = std::find(file.labels.begin(), file.labels.end(), label.toStdString());
    EXPECT_NE(at, file.labels.end()) << label.toStdString();
    return at == file.labels.end() ? arma::vec()
                                   : arma::vec(file.values[std::size_t(at - file.labels.begin())]);
  };
  const fs::path epochFile = dir / names.epochFile;
  const QStringList epochRows = sensorsOf(fs::path(epochFile).replace_extension(".qvcfg"));
  QStringList wantRows = own;
  wantRows.removeAll("Cz");
  // The recording's order: the reverse of the configuration's.
  std::reverse(wantRows.begin(), wantRows.end());
  ASSERT_EQ(epochRows.join(' ').toStdString(), wantRows.join(' ').toStdString());
  const std::vector<arma::Mat<double>> raw = readEpochs(epochFile);
  ASSERT_EQ(raw.size(), truth.onsets.size());
  ASSERT_EQ(raw.front().n_rows, arma::uword(epochRows.size()));
  const auto [b0, b1] = baselinePoints(kPre, truth.rate, -100, 0);
  const arma::vec cz = fileChannel("Cz");
  for (int r = 0; r < epochRows.size(); ++r) {
    SCOPED_TRACE("epoch row " + epochRows[r].toStdString());
    arma::vec x = arma::conv_to<arma::vec>::from(
        arma::conv_to<arma::fvec>::from(arma::vec(fileChannel(epochRows[r]) - cz)));
    for (const QVornaFilterSet& f : filters)
      x = arma::conv_to<arma::vec>::from(arma::conv_to<arma::fvec>::from(f.filtered(x)));
    double worst = 0.0, scale = 0.0;
    for (std::size_t k = 0; k < truth.onsets.size(); ++k) {
      const auto first = arma::uword(truth.onsets[k] - kPre);
      arma::rowvec want = x.subvec(first, first + kPre + kPost).t();
      want -= arma::mean(want.cols(b0, b1));
      worst = std::max(worst, arma::abs(raw[k].row(arma::uword(r)) - want).max());
      scale = std::max(scale, arma::abs(want).max());
    }
    EXPECT_LE(worst, 1e-3 * scale + 1e-3) << "largest difference (uV) of " << scale;
  }

  // The averages: the components where the generator put them, nothing where it put none.
  const QStringList averaged = sensorsOf(dir / (names.corrected + ".qvcfg"));
  const arma::uword half = static_cast<arma::uword>(std::lround(0.010 * truth.rate));
  const auto at = [&](double seconds) {
    return static_cast<arma::uword>(kPre + std::lround(seconds * truth.rate));
  };
  const auto relativeIn = [&](const QStringList& order, const arma::Mat<double>& m,
                              const QString& name, arma::uword point) {
    return relativeToFar(order, m, name, point, half);
  };
  for (int code : {1, 2}) {
    SCOPED_TRACE("condition " + std::to_string(code));
    const std::vector<fs::path> files =
        filesEndingIn(dir, ".SES.at" + std::to_string(code) + ".ar");
    ASSERT_EQ(files.size(), 1u);
    const auto average = readAverage(files.front());
    ASSERT_TRUE(average);
    ASSERT_EQ(average->AvgMat.n_rows, arma::uword(averaged.size()))
        << averaged.join(' ').toStdString();
    const arma::Mat<double> expected = expectedAverage(truth, code, wantRows, filters, kPre, kPost);
    for (const QString& name : components + quiet)
      for (double latency : {0.100, 0.350}) {
        const arma::uword p = at(latency);
        std::vector<double> values;
        for (std::size_t k = 0; k < truth.codes.size(); ++k)
          if (truth.codes[k] == code)
            values.push_back(relativeIn(epochRows, raw[k], name, p));
        const double se = arma::stddev(arma::vec(values)) / std::sqrt(double(values.size()));
        const double got = relativeIn(averaged, average->AvgMat, name, p);
        const double want = relativeIn(wantRows, expected, name, p);
        EXPECT_NEAR(got, want, kStandardErrors * se + kComponentSlack)
            << name.toStdString() << " at " << latency * 1000 << " ms; standard error " << se;
      }
  }
}

// The road after the marker analysis of the same recording: its timing file holds the marker
// engine's lists before stage 0 (the 240 segments of the status channel as "default" and a list
// its modification made from them, the stretch after the last trigger moved half a second past
// the end and cut there). Stage 0 replaces "default" by the 120 status events and names it, the
// modified list and the header stay byte for byte, and the epochs, corrections, editing and
// averages are those of the status events alone, as on a recording without that file.
TEST_F(ErpRoad, AfterTheMarkerAnalysisItsListsStayAndTheStagesTakeTheStatusEventsAlone) {
  const fs::path bdf = place("aftermarker", 1);
  const Truth& truth = truths[1];
  const fs::path timing = fs::path(bdf).replace_extension(".t");
  {
    // The marker channel as the marker analysis reads it: each trigger's code for its 5 samples.
    arma::vec x(static_cast<arma::uword>(truth.samples), arma::fill::zeros);
    for (std::size_t k = 0; k < truth.onsets.size(); ++k)
      x.subvec(arma::uword(truth.onsets[k]), arma::uword(truth.onsets[k] + 4)).fill(truth.codes[k]);
    vornaTest::TimingWriterBench marker("erproad-marker");
    marker.openForMarker(bdf, x, truth.rate);
    ASSERT_EQ(marker.markerStages(), QString()) << marker.log().toStdString();
    QVornaData::QVornaDef& def = marker.thread.studyDefinition;
    vornaTest::useConditionModification(def, QStringLiteral("default"), QStringLiteral("edited"),
                                        {{"0", "fromoffset [-0.5 0.5]"}});
    marker.openForMarker(bdf, x, truth.rate);
    ASSERT_EQ(marker.markerStages(), QString()) << marker.log().toStdString();
    EXPECT_TRUE(marker.log().contains(
        QStringLiteral("makes a segment that runs to 150.5 s, past the recording's end at 150 s: "
                       "it ends there.")))
        << marker.log().toStdString();
  }
  const std::string marked = vornaTest::readBytes(timing);
  const auto before = vornaTest::timingFileBlocks(marked);
  ASSERT_EQ(before.count("edited"), 1u) << marked;

  openRecording(bdf);
  if (!runStagesZeroToFour(512.0))
    return;
  const auto now = vornaTest::timingFileBlocks(vornaTest::readBytes(timing));
  for (const auto& [name, lines] : before) {
    if (name == "default")
      continue;
    EXPECT_EQ(now.count(name) ? now.at(name) : "<gone>", lines) << "list \"" << name << "\"";
  }
  EXPECT_TRUE(channel.logLines.join('\n').contains(
      (QStringLiteral("timing file ") + qpath(timing) +
       QStringLiteral(": the 240 segments of the list \"default\" were replaced by 120 segments; "
                      "the file's other lists are kept as they were."))
          .toHtmlEscaped()))
      << channel.logLines.join('\n').toStdString();
  const std::vector<QVornaFilterSet> filters = designed;
  const QStringList lines = runStep(5);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
      << lines.join('\n').toStdString();
  checkRoad(bdf.parent_path(), "ERP00101", truth, filters);
}

// What the artefact editing dialog shows, read and worked through its widgets' object names.
// Texts as std::string, which failures print as they read.
std::string shownText(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
  return label ? label->text().toStdString() : std::string("<no label ") + name + ">";
}
std::string spaced(qsizetype count, bool trailing = true) {
  return "  " + std::to_string(count) + (trailing ? "  " : "");
}
void press(QWidget& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}
// The trial threshold dragged down until the bad-trial counter changes (or to the minimum).
void lowerTrialThreshold(QWidget& dialog) {
  auto* slider = dialog.findChild<QSlider*>(QStringLiteral("approxErrorThresholdSlider"));
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->isEnabled());
  const std::string before = shownText(dialog, "badTrialsText");
  slider->setSliderDown(true);
  const int step = std::max(1, slider->singleStep());
  for (int p = slider->value() - step;
       p >= slider->minimum() && shownText(dialog, "badTrialsText") == before; p -= step)
    slider->setSliderPosition(p);
  slider->setSliderDown(false);
}
// A new Std.Factor typed in and confirmed with Return.
void typeStdFactor(QWidget& dialog, const char* text) {
  auto* spin = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("stdFactorSpin"));
  ASSERT_NE(spin, nullptr);
  spin->selectAll();
  QTest::keyClicks(spin, QLatin1String(text));
  QTest::keyClick(spin, Qt::Key_Return);
}

// The three counters and the trial threshold as shown.
struct ShownCounts {
  std::string good, bad, channels, threshold;
  bool operator==(const ShownCounts&) const = default;
};
ShownCounts shownCounts(const QWidget& d) {
  return {shownText(d, "goodTrialsText"), shownText(d, "badTrialsText"),
          shownText(d, "badChannelsText"), shownText(d, "currentThresholdText")};
}
std::ostream& operator<<(std::ostream& out, const ShownCounts& c) {
  return out << "good \"" << c.good << "\" bad \"" << c.bad << "\" channels \"" << c.channels
             << "\" threshold \"" << c.threshold << "\"";
}

using QVornaDialogs::QVornaEditAEMDialog;

// A new editing: no approximation yet, so no trial rejected, no trial threshold, an empty curve,
// the trials in file order.
void expectOpensOnThisEditing(QVornaEditAEMDialog& d) {
  SCOPED_TRACE("the dialog as it opens");
  EXPECT_FALSE(d.calcApproxButton->isChecked());
  EXPECT_FALSE(d.okButton->isEnabled());
  EXPECT_EQ(shownText(d, "goodTrialsText"), spaced(d.trialCount));
  EXPECT_EQ(shownText(d, "badTrialsText"), spaced(0));
  EXPECT_EQ(shownText(d, "currentThresholdText"), "  ");
  EXPECT_TRUE(d.ApproxErrorTabLabel->values.is_empty());
  EXPECT_EQ(d.ApproxErrorTabLabel->threshold(), 0.0);
  EXPECT_TRUE(d.approximationErrors.is_empty());
  EXPECT_FALSE(d.trialsSorted);
  std::vector<int> fileOrder(static_cast<std::size_t>(d.trialCount));
  std::iota(fileOrder.begin(), fileOrder.end(), 0);
  EXPECT_EQ(d.trialOrder, fileOrder);
}

// Each count as the maps and the labels beside them give it: a bad channel is a display row a
// checked criterion's channel label puts above its threshold, one its level scoring left unscored
// (every criterion but flat), or a bad electrode, painted whole on that criterion's map; a bad
// trial one whose approximation error lies above the trial threshold, painted whole on every map
// and rejected in the trial states the OK button saves.
void expectCountsFollowTheMaps(QVornaEditAEMDialog& d) {
  SCOPED_TRACE("counts against the maps");
  const int n = d.channelCount;
  const int m = d.trialCount;
  const bool highlight = d.highlightsCheck->isChecked();
  const bool status = d.globalElectrodeStatusCheck->isChecked();
  const bool approximated = d.calcApproxButton->isChecked();
  std::vector<bool> badRows(static_cast<std::size_t>(n), false);
  int badTrials = 0;
  for (int t = 0; approximated && t < m; ++t)
    badTrials += d.approximationErrors(arma::uword(t)) > d.ApproxErrorTabLabel->threshold();
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    const auto parts = d.criterion(c);
    if (!parts.check->isChecked())
      continue;
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(c));
    const QImage shown = parts.map->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(m, n));
    const QRgb colour = 0xFF000000u | parts.images->color;
    int unpainted = 0;
    for (int y = 0; y < n; ++y) {
      const int channel = d.channelOrder[std::size_t(y)];
      const std::vector<bool>& unscored = parts.state->unscored;
      const bool rejected =
          (arma::uword(y) < parts.pen->values.n_elem &&
           parts.pen->values(arma::uword(y)) > parts.pen->threshold()) ||
          (c != QVornaEditAEMDialog::Flat && std::size_t(channel) < unscored.size() &&
           unscored[std::size_t(channel)]) ||
          (status && arma::uword(channel) < d.globalElectrodeStatus.n_elem &&
           d.globalElectrodeStatus(arma::uword(channel)) == 0.0);
      if (!rejected)
        continue;
      badRows[std::size_t(y)] = true;
      for (int x = 0; highlight && x < m; ++x)
        unpainted += shown.pixel(x, y) != colour;
    }
    for (int x = 0; highlight && approximated && x < m; ++x)
      if (d.approximationErrors(arma::uword(d.trialOrder[std::size_t(x)])) >
          d.ApproxErrorTabLabel->threshold())
        for (int y = 0; y < n; ++y)
          unpainted += shown.pixel(x, y) != colour;
    EXPECT_EQ(unpainted, 0) << "cells of rejected rows and columns not in the criterion's colour";
  }
  const auto bad = std::count(badRows.begin(), badRows.end(), true);
  EXPECT_EQ(shownText(d, "badChannelsText"), spaced(bad, false));
  if (!approximated)
    return;
  EXPECT_EQ(shownText(d, "badTrialsText"), spaced(badTrials));
  EXPECT_EQ(shownText(d, "goodTrialsText"), spaced(m - badTrials));
  EXPECT_EQ(std::count(d.trialStatus.begin(), d.trialStatus.end(), int16_t{0}), badTrials);
  EXPECT_EQ(shownText(d, "currentThresholdText"),
            "  " + QString::number(d.ApproxErrorTabLabel->threshold(), 'g', 6).toStdString() +
                "  ");
}

// After "calc Approx.": the cells each checked criterion's map draws in its colour are the cells
// that criterion rejects in the decisions (the edit codes the OK button saves: absolute adds 2,
// standard deviation 3, gradient 4, flat sets 1, a bad electrode 33).
void expectMapsDrawTheDecisions(QVornaEditAEMDialog& d) {
  SCOPED_TRACE("map colours against the decisions");
  ASSERT_TRUE(d.calcApproxButton->isChecked());
  ASSERT_EQ(d.editCodeMatrix.n_rows, arma::uword(d.channelCount));
  ASSERT_EQ(d.editCodeMatrix.n_cols, arma::uword(d.trialCount));
  const std::map<int, std::set<int>> sums = {{QVornaEditAEMDialog::Absolute, {2, 5, 6, 9}},
                                             {QVornaEditAEMDialog::MaxStd, {3, 5, 7, 9}},
                                             {QVornaEditAEMDialog::MinStd, {3, 5, 7, 9}},
                                             {QVornaEditAEMDialog::Gradient, {4, 6, 7, 9}}};
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    const auto parts = d.criterion(c);
    if (!parts.check->isChecked())
      continue;
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(c));
    const QImage cells = parts.images->parameterPixmap.toImage();
    ASSERT_EQ(cells.size(), QSize(d.trialCount, d.channelCount));
    const QRgb colour = 0xFF000000u | parts.images->color;
    int coloured = 0, rejected = 0, differing = 0;
    for (int y = 0; y < d.channelCount; ++y)
      for (int x = 0; x < d.trialCount; ++x) {
        const int code =
            static_cast<int>(d.editCodeMatrix(arma::uword(d.channelOrder[std::size_t(y)]),
                                              arma::uword(d.trialOrder[std::size_t(x)])));
        // A bad electrode's code, or the flat code over the others, hides the criterion's part.
        if (code == 33 || (c != QVornaEditAEMDialog::Flat && code == 1))
          continue;
        const bool rejects = c == QVornaEditAEMDialog::Flat ? code == 1 : sums.at(c).count(code);
        const bool drawn = cells.pixel(x, y) == colour;
        coloured += drawn;
        rejected += rejects;
        differing += drawn != rejects;
      }
    EXPECT_EQ(differing, 0) << coloured << " cells drawn in the colour, " << rejected
                            << " rejected by the decisions";
  }
}

// The artefact editing as a user goes through it on the road: stage 5 entered with the dialog
// (calc Approx., the trials sorted by their error, the trial threshold lowered, OK); after a new
// opening of the recording entered again (a new Std.Factor, "flat" ticked, calc Approx., the
// threshold lowered again, Cancel); and entered once more after the Cancel. Every entry opens on
// its own editing, every count shown is what the maps and the decisions give, the flat map draws
// what the decisions reject, and the Cancel names the earlier run's files that stay. The last
// OK writes over the first editing's hand-lowered threshold only once the user agrees.
TEST_F(ErpRoad, ArtefactEditingOpensOnEachEditingAndItsCountsFollowTheMaps) {
  const fs::path bdf = place("editing", 1);
  openRecording(bdf);
  if (!runStagesZeroToFour(512.0))
    return;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const QString replaceQuestion = QStringLiteral("An editing record of an earlier run");
  boxes.choose = [&](const QString& text) {
    return text.startsWith(replaceQuestion) ? QMessageBox::Yes : QMessageBox::Ok;
  };

  ShownCounts automatic, lowered;
  editAsTheUser([&](QVornaEditAEMDialog& d) {
    expectOpensOnThisEditing(d);
    expectCountsFollowTheMaps(d);
    press(d, "calcApproxButton");
    automatic = shownCounts(d);
    expectCountsFollowTheMaps(d);
    expectMapsDrawTheDecisions(d);
    press(d, "sortButtonApproxError");
    EXPECT_TRUE(d.trialsSorted);
    lowerTrialThreshold(d);
    lowered = shownCounts(d);
    expectCountsFollowTheMaps(d);
    press(d, "okButton");
  });
  QStringList lines = runStep(5);
  ASSERT_FALSE(lines.isEmpty());
  ASSERT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
      << lines.join('\n').toStdString();
  // A state of its own that a later opening could show by mistake.
  ASSERT_NE(lowered.bad, automatic.bad) << automatic << " / " << lowered;
  const QString weights =
      QVornaDataProcessing::QVornaAnalysisThread::editingWeightsPath(thread.currentAemPath);
  ASSERT_TRUE(QFileInfo::exists(weights));

  // A new opening of the recording: stages 0 to 4 again, new epochs beside the old averages.
  openRecording(bdf);
  if (!runStagesZeroToFour(512.0))
    return;
  const QByteArray earlierWeights = vornaTest::fileBytes(weights);
  editAsTheUser([&](QVornaEditAEMDialog& d) {
    expectOpensOnThisEditing(d);
    expectCountsFollowTheMaps(d);
    const std::string before = shownText(d, "badChannelsText");
    typeStdFactor(d, "2");
    EXPECT_EQ(d.stdFactor, 2.0);
    expectCountsFollowTheMaps(d);
    // The factor moves the channel thresholds far enough to change the count.
    EXPECT_NE(shownText(d, "badChannelsText"), before);
    press(d, "flatCheck");
    EXPECT_FALSE(d.FlatParamWidget->isHidden());
    expectCountsFollowTheMaps(d);
    press(d, "calcApproxButton");
    expectCountsFollowTheMaps(d);
    expectMapsDrawTheDecisions(d);
    press(d, "sortButtonApproxError");
    lowerTrialThreshold(d);
    expectCountsFollowTheMaps(d);
    press(d, "cancelButton");
  });
  lines = runStep(5);
  const QString text = lines.join('\n');
  EXPECT_TRUE(text.contains("... processing canceled.")) << text.toStdString();
  // The Cancel wrote nothing, and says which files of the first editing stay.
  EXPECT_EQ(vornaTest::fileBytes(weights), earlierWeights);
  const qsizetype heading = lines.indexOf(
      QStringLiteral("<span style=\"color:#610B0B\">## artefact editing canceled: these files "
                     "of an earlier run stay beside the epochs:</span>"));
  ASSERT_GE(heading, 0) << text.toStdString();
  const QString epochFile = thread.workingFilePath;
  for (const QString& stays :
       {weights, weights + QStringLiteral(".TXT"), epochFile + QStringLiteral(".at1"),
        epochFile + QStringLiteral(".at2")}) {
    const bool named = std::any_of(lines.begin() + heading, lines.end(), [&](const QString& l) {
      return l.contains(QStringLiteral("## ") + stays.toHtmlEscaped());
    });
    EXPECT_TRUE(named) << stays.toStdString() << "\n" << text.toStdString();
  }

  // Entered again after the Cancel: this editing's state, and calc Approx. proposes what it
  // proposed for these epochs the first time.
  editAsTheUser([&](QVornaEditAEMDialog& d) {
    expectOpensOnThisEditing(d);
    expectCountsFollowTheMaps(d);
    press(d, "calcApproxButton");
    EXPECT_EQ(shownCounts(d), automatic);
    expectCountsFollowTheMaps(d);
    press(d, "okButton");
  });
  lines = runStep(5);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
      << lines.join('\n').toStdString();
  // The one question: this OK replaces the record the lowered threshold made.
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].startsWith(replaceQuestion)) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(weights)))
      << boxes.texts[0].toStdString();
  EXPECT_NE(vornaTest::fileBytes(weights), earlierWeights);
}

// Two subjects as a batch: every dialog's settings predefined in the study (nothing prompts),
// the filters designed in the study configuration at the study's sample rate (250 Hz), stages
// 0 to 5 of each file in turn.
TEST_F(ErpRoad, BatchOfTwoSubjectsWithTheSettingsPredefinedInTheStudy) {
  QVornaData::QVornaDef& def = job.studyDefinition;
  predefineEveryStage(def, kPre, kPost, shippedConfiguration());
  doc.studyDefinition = def;
  queue.batchRunning = true;

  // The filters the recordings should get: the same edges designed at their rate.
  std::vector<QVornaFilterSet> filters;
  for (const DialogDesign& d : designAsTheDialogDoes(def, 512.0))
    filters.push_back(d.set);

  const fs::path first = place("batch", 1);
  const fs::path dir = first.parent_path();
  fs::copy_file(generated / "ERP00102.bdf", dir / "ERP00102.bdf");
  truths[2] = readTruth(generated / "ERP00102.json");
  QStringList failures;
  for (int subject : {1, 2}) {
    SCOPED_TRACE("subject " + std::to_string(subject));
    queue.batchIndex = subject - 1;
    openRecording(dir / ("ERP0010" + std::to_string(subject) + ".bdf"));
    for (int stage = 0; stage <= 5; ++stage) {
      const QStringList lines = runStep(stage);
      const QString text = lines.join('\n');
      const bool failed = text.contains("unable to continue") || finished != finishedBefore + 1;
      EXPECT_FALSE(failed) << "stage " << stage << ":\n" << text.toStdString();
      if (failed) {
        failures << QStringLiteral("subject %1 stage %2").arg(subject).arg(stage);
        break;
      }
      EXPECT_EQ(lines.back().trimmed(), stage < 5 ? "done." : "ERP/ERF analysis completed.")
          << text.toStdString();
    }
  }
  // No prompt reached the GUI.
  for (const char* task :
       {"ERPERF_ConfigureFilter", "ERPERF_ConfigureEpochs", "ERPERF_ConfigureOccular",
        "ERPERF_ConfigureArtefactParams", "ERPERF_DoEditAEM"})
    EXPECT_EQ(responder.count(task), 0) << task;
  EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
  for (int subject : {1, 2}) {
    SCOPED_TRACE("subject " + std::to_string(subject));
    if (!failures.filter(QStringLiteral("subject %1").arg(subject)).isEmpty())
      continue;
    checkRoad(dir, "ERP0010" + std::to_string(subject), truths[subject], filters);
  }
}

// The regular files of `dir` that `belongs` picks, each by its identity (device, inode,
// modification time in ns): a file written again, even with the same bytes, is another file.
using Identities = std::map<std::string, std::tuple<uint64_t, uint64_t, int64_t>>;
Identities identities(const fs::path& dir, const std::function<bool(const std::string&)>& belongs) {
  Identities out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    struct stat info {};
    if (!belongs(name) || ::stat(e.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    out[name] = {uint64_t(info.st_dev), uint64_t(info.st_ino),
                 int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  }
  return out;
}

std::string names(const Identities& files) {
  std::string out;
  for (const auto& entry : files)
    out += entry.first + " ";
  return out.empty() ? "(none)" : out;
}

// Each stage of a finished road run run again with a fault a user can cause (a folder where the
// configuration or an average goes, a full disk, a configuration without a recording reference),
// after the stage has begun to write: afterwards the files of the stage that belong together are
// those of the good run, untouched, or none of them; never a file of the failed run beside one of
// the good run. The faults of the files beside the data say in the user's words what is wrong
// and what to do.
TEST_F(ErpRoad, AStageThatFailsLeavesItsLastGoodRunsFilesTogether) {
  const fs::path bdf = place("failedstages", 1);
  const fs::path dir = bdf.parent_path();
  openRecording(bdf);
  if (!runStagesZeroToFour(512.0))
    return;
  // The condition the averaging takes last: its average is written after the others.
  QString lastCondition;
  {
    const QStringList lines = runStep(5);
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
        << lines.join('\n').toStdString();
    for (const QString& line : lines)
      if (line.startsWith("averaging condition \""))
        lastCondition = line.section(u'"', 1, 1);
  }
  SCOPED_TRACE("files: " + listing(dir));
  // The good run's files.
  const RunFileNames run = runFileNames(dir);
  const std::string &sequential = run.sequential, &epochFile = run.epochFile,
                    &corrected = run.corrected;
  ASSERT_FALSE(sequential.empty() || epochFile.empty() || corrected.empty());
  const auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
  const auto startsWith = [](const std::string& name, const std::string& start) {
    return name.rfind(start, 0) == 0;
  };
  const std::string lastAverage = corrected + ".at" + lastCondition.toStdString() + ".ar";
  ASSERT_TRUE(fs::exists(dir / lastAverage)) << lastAverage;
  ASSERT_GE(filesEndingIn(dir, ".ar").size(), 2u);

  // A full disk is played by a limit on the size of the files this process writes.
  std::optional<vornaTest::FileSizeLimit> full;
  const bool diskCanFill = vornaTest::FileSizeLimit(rlim_t{1} << 40).isActive();
  vornaData::vornaSensorConfig good;
  struct Row {
    int stage;
    const char* fault;
    std::function<bool(const std::string&)> belongs; // the stage's files that go together
    std::function<void()> cause, mend;
    QStringList says; // in the stage's result, where the fault is the configuration's
  };
  const Row rows[] = {
      {1,
       "a folder stands where the configuration beside the sequential file goes",
       [&](const std::string& n) { return n == sequential || n == stem(sequential) + ".qvcfg"; },
       [&] {
         fs::remove(dir / (stem(sequential) + ".qvcfg"));
         fs::create_directory(dir / (stem(sequential) + ".qvcfg"));
       },
       [&] { fs::remove(dir / (stem(sequential) + ".qvcfg")); },
       {"could not be saved as", "a folder of that name",
        "start the analysis of the recording again"}},
      {1,
       "the disk is full when the configuration is saved beside the filtered file",
       [&](const std::string& n) { return n == sequential || n == stem(sequential) + ".qvcfg"; },
       [&] {
         responder.on(QStringLiteral("ERPERF_ClearData"), [&] {
           doc.clearDataSets();
           full.emplace(2048);
         });
       },
       [&] { responder.on(QStringLiteral("ERPERF_ClearData"), [&] { doc.clearDataSets(); }); },
       {"could not be saved as", "is the disk full?", "start the analysis of the recording again"}},
      {2,
       "the disk is full while the epochFile are written",
       [&](const std::string& n) { return n == epochFile || n == epochFile + ".CON"; },
       [&] { full.emplace(1 << 20); },
       [] {},
       {}},
      {3,
       "the disk is full while the corrected epochFile are written",
       [&](const std::string& n) {
         return n == corrected || n == corrected + ".CON" || n == stem(corrected) + ".qvcfg" ||
                n == stem(epochFile) + ".beta_at.txt";
       },
       [&] { full.emplace(1 << 20); },
       [] {},
       {}},
      {4,
       "the configuration designates no recording reference for the average reference",
       [&](const std::string& n) {
         return startsWith(n, corrected + ".AEM") ||
                (startsWith(n, corrected + ".") && n.size() > 3 && n.substr(n.size() - 3) == "est");
       },
       [&] {
         good = doc.sensorConfig;
         vornaData::vornaSensorConfig& c = doc.sensorConfig;
         c.SensorRefWeight.assign(c.SensorRefWeight.size(), 0.0);
         c.NSensorsNotInRawFile = 0;
       },
       [&] { doc.sensorConfig = good; },
       {"a designated recording reference sensor"}},
      {5,
       "a folder stands where the average of the condition averaged last goes",
       [&](const std::string& n) {
         return startsWith(n, corrected + ".at") || startsWith(n, corrected + ".APP") ||
                n == corrected + ".qvcfg" || startsWith(n, corrected + ".AR.WE") ||
                n == corrected + ".TVM.AR";
       },
       [&] {
         fs::remove(dir / lastAverage);
         fs::create_directory(dir / lastAverage);
       },
       [&] { fs::remove(dir / lastAverage); },
       {"could not be created", "start the analysis of the recording again"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("stage " + std::to_string(row.stage) + ": " + row.fault);
    if (std::string(row.fault).find("disk") != std::string::npos && !diskCanFill) {
      ADD_FAILURE() << "no file size limit can be set: the full disk is not played";
      continue;
    }
    row.cause();
    const Identities before = identities(dir, row.belongs);
    ASSERT_FALSE(before.empty());
    const QStringList lines = runStep(row.stage);
    full.reset();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("unable to continue")) << text.toStdString();
    for (const QString& words : row.says)
      EXPECT_TRUE(text.contains(words)) << words.toStdString() << " in\n" << text.toStdString();
    for (const char* routine : {"vornaSensorConfig::save", "SaveAvgFile"})
      EXPECT_FALSE(text.contains(routine)) << text.toStdString();
    const Identities after = identities(dir, row.belongs);
    EXPECT_EQ(after, before) << "before: " << names(before) << "\nafter: " << names(after);
    row.mend();
    // Mended, the stage runs again, so that the next stage starts from a good run's files.
    if (row.stage < 5) {
      const QStringList again = runStep(row.stage);
      ASSERT_FALSE(again.join('\n').contains("unable to continue"))
          << again.join('\n').toStdString();
    }
  }
}

class ErpStageGroups : public ErpRoad {};

// Every stage after the first (filtered data and configuration; epochs and conditions; corrected
// epochs, conditions, configuration and coefficients; editing matrices and bad channels; the
// editing record, averages, approximations and configuration) made to fail at each file of its
// group by a folder of that file's name, over a good earlier run, a good earlier run edited by
// hand and no earlier run: afterwards the group is what stood before, byte for byte (a failed
// first run keeps what it got to), and once the folder is gone the stage runs again to the
// complete group of a good run.
TEST_F(ErpStageGroups, AfterAFailureAtAnyOfItsFilesEachGroupIsOneRunsWhole) {
  const fs::path bdf = place("stagegroups", 1);
  const fs::path dir = bdf.parent_path();
  openRecording(bdf);
  // Each stage's reload replaces the data as the main window's clearing does: a hundred runs
  // would otherwise hold a hundred copies.
  responder.on(QStringLiteral("ERPERF_ClearData"), [&] { doc.clearDataSets(); });
  // The editing tells the stage when it could not write its record, as the main window does.
  const auto edit = [this] {
    const QString path = channel.taskText;
    QMetaObject::invokeMethod(
        editing.get(), [this, path] { editingResult = editing->startEditing(path, true, false); },
        Qt::BlockingQueuedConnection);
    thread.aemEditingFailed = !editingResult.isEmpty();
    thread.aemErrorText = editingResult;
  };
  responder.on(QStringLiteral("ERPERF_DoEditAEM"), edit);
  responder.on(QStringLiteral("ERPERF_DoEditAEMSilent"), edit);
  if (!runStagesZeroToFour(512.0))
    return;
  {
    const QStringList lines = runStep(5);
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.back().trimmed(), "ERP/ERF analysis completed.")
        << lines.join('\n').toStdString();
  }
  // What each stage starts from, taken on a second good pass over stages 1 to 5: every run of a
  // stage below starts from the same, so that a good run makes the same bytes again.
  struct Start {
    vornaData::vornaSensorConfig config;
    QString working, aem;
  };
  std::map<int, Start> starts;
  for (int stage = 1; stage <= 5; ++stage) {
    starts[stage] = {doc.sensorConfig, thread.workingFilePath, thread.currentAemPath};
    const QStringList lines = runStep(stage);
    ASSERT_FALSE(lines.join('\n').contains("unable to continue")) << lines.join('\n').toStdString();
  }
  const auto runFromItsStart = [&](int stage) {
    const Start& start = starts.at(stage);
    doc.sensorConfig = start.config;
    thread.workingFilePath = start.working;
    thread.currentAemPath = start.aem;
    return runStep(stage);
  };
  SCOPED_TRACE("files: " + listing(dir));
  const RunFileNames run = runFileNames(dir);
  const std::string &sequential = run.sequential, &epochFile = run.epochFile,
                    &corrected = run.corrected;
  ASSERT_FALSE(sequential.empty() || epochFile.empty() || corrected.empty());
  const auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
  const auto startsWith = [](const std::string& name, const std::string& start) {
    return name.rfind(start, 0) == 0;
  };
  const auto endsWith = [](const std::string& name, const std::string& end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  struct Group {
    int stage;
    std::function<bool(const std::string&)> belongs;
  };
  const Group groups[] = {
      {1,
       [&](const std::string& n) { return n == sequential || n == stem(sequential) + ".qvcfg"; }},
      {2, [&](const std::string& n) { return n == epochFile || n == epochFile + ".CON"; }},
      {3,
       [&](const std::string& n) {
         return n == corrected || n == corrected + ".CON" || n == stem(corrected) + ".qvcfg" ||
                n == stem(epochFile) + ".beta_at.txt";
       }},
      {4,
       [&](const std::string& n) {
         return startsWith(n, corrected + ".AEM") ||
                (startsWith(n, corrected + ".") && endsWith(n, "est"));
       }},
      {5, [&](const std::string& n) { return inAveragingGroup(corrected, n); }},
  };
  enum class Before { None, GoodRun, EditedByHand };
  const std::pair<Before, const char*> befores[] = {
      {Before::None, "no earlier run"},
      {Before::GoodRun, "a good earlier run"},
      {Before::EditedByHand, "a good earlier run edited by hand"}};
  const auto failed = [](const QStringList& lines) {
    return lines.join('\n').contains("unable to continue");
  };
  // The good run's files of a group, put back between the cases as a copy.
  const fs::path spare = dir.parent_path() / "stagegroups-good";
  fs::create_directories(spare);
  for (const Group& group : groups) {
    SCOPED_TRACE("stage " + std::to_string(group.stage));
    const Contents good = contents(dir, group.belongs);
    ASSERT_GE(good.size(), 2u);
    for (const auto& entry : good)
      fs::copy_file(dir / entry.first, spare / entry.first, fs::copy_options::overwrite_existing);
    const auto putGoodBack = [&] {
      for (const auto& entry : good) {
        fs::remove_all(dir / entry.first);
        fs::copy_file(spare / entry.first, dir / entry.first);
      }
    };
    // Every file over a good earlier run, and in turn over no earlier run or a hand-edited one.
    std::size_t turn = 0;
    for (const auto& [file, digest] : good) {
      const std::pair<Before, const char*> standing[] = {befores[1], befores[turn++ % 2 ? 2 : 0]};
      for (const auto& [before, beforeText] : standing) {
        SCOPED_TRACE(std::string("a folder stands where ") + file + " goes, over " + beforeText);
        if (before == Before::None)
          for (const auto& entry : good)
            fs::remove(dir / entry.first);
        if (before == Before::EditedByHand) {
          // Another file of the group, changed as a user changes a text: a line added to a text
          // of the group where it has one.
          std::string other =
              good.begin()->first == file ? good.rbegin()->first : good.begin()->first;
          for (const auto& entry : good)
            if (entry.first != file &&
                (endsWith(entry.first, ".qvcfg") || endsWith(entry.first, ".TXT") ||
                 endsWith(entry.first, ".txt") || endsWith(entry.first, ".CON")))
              other = entry.first;
          vornaTest::writeBytes(dir / other,
                                vornaTest::readBytes(dir / other) + "\n% checked by hand\n");
        }
        fs::remove(dir / file);
        fs::create_directory(dir / file);
        const Contents expected = contents(dir, group.belongs);
        const QStringList lines = runFromItsStart(group.stage);
        const Contents after = contents(dir, group.belongs);
        if (failed(lines) && before == Before::None) {
          // A failed first run keeps what it got to: its files only, no other run's.
          for (const auto& kept : after)
            EXPECT_TRUE(good.count(kept.first)) << kept.first;
        } else if (failed(lines)) {
          EXPECT_EQ(after, expected)
              << "expected: " << listed(expected) << "\nafter: " << listed(after) << "\n"
              << lines.join('\n').toStdString();
        } else {
          // The approximations' copy of the condition file and the editing's trial list alone
          // are warnings: the stage goes on and its run's other files are whole.
          EXPECT_TRUE(file == corrected + ".APP.SES.CON" || file == corrected + ".AR.WE.TXT")
              << "the stage completed without its file:\n"
              << lines.join('\n').toStdString();
          Contents whole = good;
          whole.erase(file);
          EXPECT_EQ(after, whole) << "after: " << listed(after);
        }
        putGoodBack();
      }
    }
    // Mended, the stage runs again over a failed first run's folder to a good run's whole group.
    for (const auto& entry : good)
      fs::remove(dir / entry.first);
    const QStringList again = runFromItsStart(group.stage);
    ASSERT_FALSE(failed(again)) << again.join('\n').toStdString();
    const Contents whole = contents(dir, group.belongs);
    EXPECT_EQ(whole, good) << "a good run again: " << listed(whole) << "\ngood: " << listed(good);
  }
}

// The real BioSemi recording (2048 Hz, 1 s, 72 EEG + Status): too short for epochs; stages 0
// and 1 with the study's stored filters (designed at the study's 250 Hz) must filter at the
// file's rate: the 40 Hz low-pass leaves almost nothing above 80 Hz.
TEST_F(ErpRoad, RealRecordingFiltersWithTheStoredDesignsAtItsOwnRate) {
  VORNA_REQUIRE_TESTDATA(data);
  const fs::path source = data / "bdf" / "test.bdf";
  if (!fs::exists(source))
    GTEST_SKIP() << "bdf/test.bdf not in the test recordings";
  const fs::path dir = folder("real");
  fs::copy_file(source, dir / "test.bdf");
  QVornaData::QVornaDef& def = job.studyDefinition;
  for (const DialogDesign& d : designAsTheDialogDoes(def, double(def.ERPERF_GeneralSampleRate)))
    storeDesign(def, d.state);
  def.ERPERF_FilterPromptForSettingsStatus = false;
  def.ERPERF_FilterUseTheSettingsStatus = true;
  def.ERPERF_FilterKeepIntermediateFilesStatus = true;
  doc.studyDefinition = def;
  openRecording(dir / "test.bdf");
  if (HasFatalFailure())
    return;
  expectDone(runStep(0), 0);
  const QStringList lines = runStep(1);
  expectDone(lines, 1);
  const QString text = lines.join('\n');
  EXPECT_FALSE(text.contains("unstable")) << text.toStdString();
  EXPECT_TRUE(text.contains("2048")) << "the log names the recording's rate:\n"
                                     << text.toStdString();
  // The reordered and the filtered channels, channel after channel as floats at the file's end.
  const std::vector<fs::path> reordered = filesEndingIn(dir, "_r.TAW");
  std::vector<fs::path> filtered;
  for (const fs::path& p : filesEndingIn(dir, ".TAW"))
    if (p.filename().string().find(".fh") != std::string::npos)
      filtered.push_back(p);
  SCOPED_TRACE("files: " + listing(dir));
  ASSERT_EQ(reordered.size(), 1u);
  ASSERT_EQ(filtered.size(), 1u);
  const std::string a = vornaTest::readBytes(reordered.front());
  const std::string b = vornaTest::readBytes(filtered.front());
  ASSERT_EQ(a.size(), b.size());
  constexpr int samples = 2048;
  // Every loaded channel but the reference Cz, which leaves at the re-referencing.
  const auto channels = static_cast<std::size_t>(job.importSelection.channels.size()) - 1;
  ASSERT_GE(a.size(), channels * samples * 4);
  const std::size_t head = a.size() - channels * samples * 4;
  // Power above 80 Hz in the middle half (the filters' ends aside), summed over the channels.
  double above = 0.0, aboveBefore = 0.0;
  for (std::size_t c = 0; c < channels; ++c) {
    const auto x = arma::conv_to<arma::Col<double>>::from(
        erpTest::floatsAt(a, head + c * samples * 4, samples));
    const auto y = arma::conv_to<arma::Col<double>>::from(
        erpTest::floatsAt(b, head + c * samples * 4, samples));
    const arma::cx_vec X = arma::fft(arma::Col<double>(x - arma::mean(x)));
    const arma::cx_vec Y = arma::fft(arma::Col<double>(y - arma::mean(y)));
    for (int k = 80; k < samples / 2; ++k) {
      aboveBefore += std::norm(X(arma::uword(k)));
      above += std::norm(Y(arma::uword(k)));
    }
  }
  EXPECT_LE(above, 0.01 * aboveBefore) << "power above 80 Hz, filtered / raw";
}

} // namespace
