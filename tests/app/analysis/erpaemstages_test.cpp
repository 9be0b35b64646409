// ERP/ERF stages 4 and 5: the artefact window, the weights-file name, the order and texts of the
// stage-4 steps with and without average reference, a missing recording reference, captured
// exceptions, the choice of the editing task in stage 5, and the run from the session of one or
// two cells through the automatic edit to the averages.
#include "aemfixture.h"
#include "erpaemfixture.h"
#include "erpavgfixture.h"
#include "erpfixture.h"
#include "htmlnesting.h"
#include "scalpseries.h"
#include "vornamainwindowtest.h"

#include "analysis/erpavgfiles.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"

#include "core/vornastringlist.h"
#include "data/sensorconfigfiles.h"
#include "document/qvornadoc.h"
#include "lcg64.h"
#include "shell/channelconfiglookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using erpTest::qpath;
using QVornaDataProcessing::QVornaAnalysisThread;

TEST(ErpArtefactWindow, TheWindowAroundTheTriggerAndItsLength) {
  struct Case {
    bool total;
    int usePre, usePost;
    arma::uword first, last; // the samples set to 1
    int length;
  };
  const Case cases[] = {
      {false, 10, 50, 15, 75, 61},
      {false, 25, 100, 0, 125, 126},
      {true, 10, 50, 0, 125, 126},
      {false, 0, 0, 25, 25, 1},
  };
  for (const Case& c : cases) {
    ArtefactParametersReply a;
    a.ERPERF_ArtefactsUseTotalIntervalStatus = c.total;
    a.ERPERF_ArtefactsUseOnlyStatus = !c.total;
    a.ERPERF_ArtefactsUseOnlyPreTrig = c.usePre;
    a.ERPERF_ArtefactsUseOnlyPostTrig = c.usePost;
    const arma::Col<double> w = QVornaAnalysisThread::artefactTimeStatus(a, 25, 100);
    ASSERT_EQ(w.n_elem, 126u);
    EXPECT_EQ(arma::accu(w), static_cast<double>(c.last - c.first + 1));
    EXPECT_TRUE(arma::all(w.subvec(c.first, c.last) == 1.0));
    EXPECT_EQ(QVornaAnalysisThread::artefactWindowLength(a, 25, 100), c.length);
  }
  ArtefactParametersReply outside;
  outside.ERPERF_ArtefactsUseTotalIntervalStatus = false;
  for (const auto& [pre, post] : {std::pair{26, 10}, std::pair{10, 101}, std::pair{-5, -5}}) {
    outside.ERPERF_ArtefactsUseOnlyPreTrig = pre;
    outside.ERPERF_ArtefactsUseOnlyPostTrig = post;
    EXPECT_THROW(QVornaAnalysisThread::artefactTimeStatus(outside, 25, 100), std::out_of_range);
  }
}

TEST(ErpArtefactWindow, WeightsFileNamesReplaceTheMatrixSuffix) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/s1.SES.AEM", "/d/s1.SES.WE"},
      {"/d/s1.SES.AEM.AR", "/d/s1.SES.AR.WE"},
      {"/d/s1.ses.aem.ar", "/d/s1.ses.AR.WE"},
      {"/d/s1.ses.aem", "/d/s1.ses.WE"},
      {"/d/s1.SES.Aem", ""},
      {"/d/s1.SES", ""},
  };
  for (const auto& [aem, we] : cases)
    EXPECT_EQ(QVornaAnalysisThread::editingWeightsPath(aem), QString(we)) << aem;
}

// The log's lines after a canceled editing: a heading, then each file that stays.
const QString kStayHeading =
    QStringLiteral("<span style=\"color:#610B0B\">## artefact editing canceled: these files of "
                   "an earlier run stay beside the epochs:</span>");
QString stayLine(const fs::path& path) {
  return QStringLiteral("<span style=\"color:#610B0B\">## ") + qpath(path) +
         QStringLiteral("</span>");
}

class ErpArtefactStages : public erpTest::ErpThread {
protected:
  void SetUp() override {
    ErpThread::SetUp();
    thread.dataFormat = QVorna::EGI;
    thread.stage = 4;
    thread.epochSettings.ERPERF_EpochsPreTrig = 10;
    thread.epochSettings.ERPERF_EpochsPostTrig = 29;
    QVornaData::QVornaDef& d = thread.studyDefinition;
    d.ERPERF_ArtefactsPromptForSettingsStatus = false;
    d.ERPERF_ArtefactsUseTotalIntervalStatus = true;
    d.ERPERF_ArtefactsCalcWithARStatus = true;
    d.ERPERF_ArtefactsFindBadChanStatus = true;
    d.ERPERF_ArtefactsFindBadChanStdFac = 1.5;
    d.ERPERF_ArtefactsFindBadChanParamAbsStatus = false;
    d.ERPERF_ArtefactsFindBadTrialsStatus = true;
    d.ERPERF_ArtefactsFindBadTrialsStdFac = 2.5;
    QStringList names;
    for (int i = 0; i < aemTest::kChannels; ++i)
      names << QStringLiteral("E%1").arg(i + 1);
    std::vector<double> weights(aemTest::kChannels, 0.0);
    weights[0] = 1.0;
    doc.sensorConfig = erpTest::sensors(names, weights);
  }
  // The reference session as the working file of the stage.
  fs::path prepare(const std::string& name, aemTest::Session s = aemTest::referenceSession()) {
    const fs::path dir = folder(name);
    aemTest::writeSession(dir / "s1.SES", s);
    thread.workingFilePath = qpath(dir / "s1.SES");
    return dir;
  }
  QString stage(int index) {
    canceled = false;
    return thread.runErpErfAnalysis(canceled, index, 0);
  }
  bool canceled = false;
};

TEST_F(ErpArtefactStages, Stage4BuildsBothMatricesAndTheBadChannelFilesInOrder) {
  queue.batchRunning = false;
  const fs::path dir = prepare("stage4");
  EXPECT_EQ(stage(4), QString());
  EXPECT_FALSE(canceled);
  for (const char* f :
       {"s1.SES.AEM", "s1.SES.10est", "s1.SES.11est", "s1.SES.AEM.AWE", "s1.SES.AEM.AR"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  EXPECT_EQ(thread.currentAemPath, qpath(dir / "s1.SES.AEM.AR"));
  EXPECT_EQ(thread.sensorCount, 11);
  EXPECT_TRUE(thread.artefactCalcWithAverageReference);
  const QStringList log = channel.logLines;
  ASSERT_GE(log.size(), 11);
  EXPECT_EQ(log[0], "using predefined artefact parameter selection. ");
  EXPECT_EQ(log[1], "calculate editing parameters  (no avg ref; total interval) ...");
  EXPECT_EQ(log[2], "finding bad channels using std. limit factor = 1.5 ...");
  EXPECT_EQ(log[3], "based on [Std, Trans] ...");
  EXPECT_TRUE(log[4].startsWith("identified the following ") ||
              log[4] == " no bad sensors identified.")
      << log[4].toStdString();
  EXPECT_EQ(log[5], "finding bad channels in trials using std. limit factor = 2.5 ...");
  EXPECT_EQ(log[6], "based on [Abs, Std, Trans] ...");
  EXPECT_TRUE(log[7].startsWith("identified an average of ")) << log[7].toStdString();
  EXPECT_EQ(log[8], "calculate editing parameters  (avg ref; total interval) ...");
  EXPECT_EQ(log[9], "loading data epochs from file:");
  EXPECT_EQ(log[10], qpath(dir / "s1.SES"));
  // The steps of these stages run without the cursor, also outside batch runs; the reload
  // begins with clearing the shown data.
  ASSERT_EQ(responder.count("ERPERF_ClearData"), 1);
  EXPECT_EQ(responder.tasks.first(), "ERPERF_ClearData");
}

TEST_F(ErpArtefactStages, Stage4WithoutAverageReferenceBuildsTheFirstMatrixOnly) {
  thread.studyDefinition.ERPERF_ArtefactsCalcWithARStatus = false;
  thread.studyDefinition.ERPERF_ArtefactsUseTotalIntervalStatus = false;
  thread.studyDefinition.ERPERF_ArtefactsUseOnlyPreTrig = 5;
  thread.studyDefinition.ERPERF_ArtefactsUseOnlyPostTrig = 20;
  const fs::path dir = prepare("stage4-noar");
  EXPECT_EQ(stage(4), QString());
  EXPECT_TRUE(fs::exists(dir / "s1.SES.AEM"));
  for (const char* f : {"s1.SES.10est", "s1.SES.AEM.AWE", "s1.SES.AEM.AR"})
    EXPECT_FALSE(fs::exists(dir / f)) << f;
  EXPECT_EQ(thread.currentAemPath, qpath(dir / "s1.SES.AEM"));
  ASSERT_GE(channel.logLines.size(), 2);
  EXPECT_EQ(channel.logLines[1],
            "calculate editing parameters  (no avg ref; 5 pretrig, 20 posttrig) ...");
  EXPECT_EQ(channel.logLines[2], "loading data epochs from file:");
}

// The study's window is held in points at its data samplerate, as its epoch is: on a recording
// cut at twice that rate (the epoch's 10 and 29 points there) its 5 and 14 points are 10 and 28.
TEST_F(ErpArtefactStages, Stage4TakesThePredefinedWindowInTheRecordingsPoints) {
  QVornaData::QVornaDef& d = thread.studyDefinition;
  d.ERPERF_ArtefactsCalcWithARStatus = false;
  d.ERPERF_ArtefactsUseTotalIntervalStatus = false;
  d.ERPERF_ArtefactsUseOnlyPreTrig = 5;
  d.ERPERF_ArtefactsUseOnlyPostTrig = 14;
  thread.epochRate = 2.0 * d.ERPERF_GeneralSampleRate;
  prepare("stage4-rate");
  EXPECT_EQ(stage(4), QString());
  ASSERT_GE(channel.logLines.size(), 2);
  EXPECT_EQ(channel.logLines[1],
            "calculate editing parameters  (no avg ref; 10 pretrig, 28 posttrig) ...");
  EXPECT_EQ(thread.artefactParameters.ERPERF_ArtefactsUseOnlyPreTrig, 10);
  EXPECT_EQ(thread.artefactParameters.ERPERF_ArtefactsUseOnlyPostTrig, 28);
}

TEST_F(ErpArtefactStages, AverageReferenceWithoutARecordingReferenceEndsStage4) {
  doc.sensorConfig.SensorRefWeight.assign(aemTest::kChannels, 0.0);
  const fs::path dir = prepare("stage4-noref");
  const QString result = stage(4);
  EXPECT_EQ(result,
            "<span style=\"color:#ff0000\">## Cannot calculate artefact parameters using an "
            "average reference without</span><br><span style=\"color:#ff0000\">## a designated "
            "recording reference sensor in the configuration file!</span>");
  // Logged as the main window logs a stage's error, the log file stays well-formed HTML.
  const QString logPath = qpath(dir / "qvornalog.html");
  vornaTest::application();
  {
    QVornaDockWidgets::QVornaLogger log;
    log.setLogFilePath(logPath);
    log.appendWorkerLine(QStringLiteral("loading data epochs from file:"), false);
    log.appendWorkerLine(result, false);
    log.appendWorkerLine(QStringLiteral("<span style=\"color:#ff0000\">... unable to continue "
                                        "analysis.</span>"),
                         false);
  }
  EXPECT_EQ(vornaTest::logFileFault(logPath), QString());
  for (const char* f : {"s1.SES.AEM", "s1.SES.10est", "s1.SES.AEM.AWE"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM.AR"));
  EXPECT_EQ(responder.count("ERPERF_ClearData"), 0);
}

TEST_F(ErpArtefactStages, AnExceptionOfAStepBecomesTheResultWithoutALogLine) {
  thread.studyDefinition.ERPERF_ArtefactsFindBadChanStatus = false;
  aemTest::Session s = aemTest::referenceSession();
  s.trials[4](2, 7) = std::numeric_limits<double>::quiet_NaN();
  prepare("stage4-nan", s);
  const QString result = stage(4);
  EXPECT_TRUE(result.startsWith("A C++ exception was thrown in FindBadChanTrial: "))
      << result.toStdString();
  for (const QString& line : channel.logLines)
    EXPECT_FALSE(line.contains("exception")) << line.toStdString();
}

TEST_F(ErpArtefactStages, AWindowOutsideTheEpochEndsStage4BeforeAnyStep) {
  thread.studyDefinition.ERPERF_ArtefactsUseTotalIntervalStatus = false;
  thread.studyDefinition.ERPERF_ArtefactsUseOnlyPreTrig = 11;
  const fs::path dir = prepare("stage4-outside");
  // Its error line names both windows in points, as the dialogs do; no exception's type.
  EXPECT_EQ(stage(4).toStdString(),
            "<span style=\"color:#ff0000\">## The artefact window of 11 pretrigger and 100 "
            "posttrigger points does not lie inside the epoch of 10 pretrigger and 29 posttrigger "
            "points. Shorten the window or lengthen the epoch.<br></span>");
  EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM"));
}

TEST_F(ErpArtefactStages, ACanceledArtefactDialogEndsStage4Quietly) {
  thread.studyDefinition.ERPERF_ArtefactsPromptForSettingsStatus = true;
  responder.on("ERPERF_ConfigureArtefactParams",
               [this] { thread.setArtefactParameters(ArtefactParametersReply{}, true); });
  const fs::path dir = prepare("stage4-cancel");
  EXPECT_EQ(stage(4), QString());
  EXPECT_EQ(channel.logLines, QStringList{"prompting for artefact parameter selection ... "});
  EXPECT_FALSE(fs::exists(dir / "s1.SES.AEM"));
}

TEST_F(ErpArtefactStages, Stage5ChoosesTheEditingTaskAndStopsOnItsAnswer) {
  const fs::path dir = prepare("stage5");
  thread.currentAemPath = qpath(dir / "s1.SES.AEM.AR");
  struct Case {
    bool prompt, skip, weightsExist;
    const char* task;
    QStringList log;
  };
  const Case cases[] = {
      {true, false, false, "ERPERF_DoEditAEM", {"prompting for artefact threshold ... "}},
      {false, false, true, "ERPERF_DoEditAEMSilent", {"using automatic artefact thresholding. "}},
      {false, true, false, "ERPERF_DoEditAEMSilent", {"using automatic artefact thresholding. "}},
      {true,
       true,
       true,
       "ERPERF_EditAEMUpdateEConfig",
       {"prompting for artefact threshold ... ", "WE file exists, continuing with next step."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    thread.studyDefinition.ERPERF_ThresholdPromptForSettingsStatus = c.prompt;
    doc.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = c.skip;
    fs::remove(dir / "s1.SES.AR.WE");
    if (c.weightsExist)
      vornaTest::writeBytes(dir / "s1.SES.AR.WE", "weights");
    channel.logLines.clear();
    responder.tasks.clear();
    responder.taskTexts.clear();
    // The user cancels the editing: the stage ends before the averaging.
    responder.on(c.task, [this] { thread.aemEditingCanceled = true; });
    thread.aemEditingCanceled = false;
    EXPECT_EQ(stage(5), QString());
    EXPECT_EQ(responder.tasks, QStringList{c.task});
    EXPECT_EQ(responder.taskTexts, QStringList{qpath(dir / "s1.SES.AEM.AR")});
    // A weights file of an earlier run stays, and the log says so.
    QStringList log = c.log;
    if (c.weightsExist)
      log << kStayHeading << stayLine(dir / "s1.SES.AR.WE");
    EXPECT_EQ(channel.logLines, log);
  }
}

TEST_F(ErpArtefactStages, ACanceledEditingNamesTheFilesOfAnEarlierRunThatStay) {
  const fs::path dir = prepare("stage5-stay");
  thread.currentAemPath = qpath(dir / "s1.SES.AEM");
  thread.studyDefinition.ERPERF_ThresholdPromptForSettingsStatus = true;
  doc.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
  responder.on("ERPERF_DoEditAEM", [this] { thread.aemEditingCanceled = true; });
  const QString prompt = QStringLiteral("prompting for artefact threshold ... ");
  // Nothing of an earlier run: nothing to say.
  EXPECT_EQ(stage(5), QString());
  EXPECT_EQ(channel.logLines, QStringList{prompt});
  // What an earlier editing and averaging left beside the epochs, and files of this run's
  // earlier stages, which belong to these epochs.
  for (const char* name :
       {"s1.SES.at12.ar", "s1.SES.APP11", "s1.SES.WE.TXT", "s1.SES.at11", "s1.SES.APP.SES",
        "s1.SES.WE", "s1.SES.AEM", "s1.SES.CON", "s1.SES.10est", "s1.SES.qvcfg"})
    vornaTest::writeBytes(dir / name, "earlier");
  channel.logLines.clear();
  thread.aemEditingCanceled = false;
  EXPECT_EQ(stage(5), QString());
  EXPECT_EQ(channel.logLines,
            (QStringList{prompt, kStayHeading, stayLine(dir / "s1.SES.WE"),
                         stayLine(dir / "s1.SES.WE.TXT"), stayLine(dir / "s1.SES.APP.SES"),
                         stayLine(dir / "s1.SES.APP11"), stayLine(dir / "s1.SES.at11"),
                         stayLine(dir / "s1.SES.at12.ar")}));
  for (const QString& line : channel.logLines)
    EXPECT_EQ(vornaTest::htmlNestingFault(line), QString()) << line.toStdString();
  EXPECT_TRUE(fs::exists(dir / "s1.SES.at11"));
}

TEST_F(ErpArtefactStages, Stage5FailsOnAnEditingErrorAndOnAMatrixWithoutSuffix) {
  const fs::path dir = prepare("stage5-errors");
  thread.currentAemPath = qpath(dir / "s1.SES.AEM");
  responder.on("ERPERF_DoEditAEM", [this] {
    thread.aemEditingFailed = true;
    thread.aemErrorText = QStringLiteral("the editing files could not be opened");
  });
  EXPECT_EQ(stage(5), "the editing files could not be opened");

  thread.aemEditingFailed = false;
  responder.tasks.clear();
  thread.currentAemPath = qpath(dir / "s1.SES");
  const QString text = stage(5);
  EXPECT_TRUE(text.contains("no .AEM or .AEM.AR suffix")) << text.toStdString();
  EXPECT_TRUE(responder.tasks.isEmpty());
}

// From the session to the average: stage 4 writes the matrix and status files, the automatic
// edit of the real dialog writes the weights file of the matrix, and the averaging reads it.
class ErpArtefactStagesToAverage : public ErpArtefactStages {
protected:
  // The main window the editing dialog reads its coefficient folders from: the thread's.
  std::unique_ptr<QVornaMainWindow::QVornaMain> windowWithTheThreadsCoefficients() {
    auto window = vornaTest::mainWindow(false);
    if (!window->applicationSettings)
      window->applicationSettings = &settings;
    window->applicationSettings->legCoeffFolder = thread.appSettings.legCoeffFolder;
    window->applicationSettings->invCoeffFolder = thread.appSettings.invCoeffFolder;
    return window;
  }

  // A hand-set threshold's record: the first trial the editing record keeps is left out too.
  // Its index, or -1 when the record keeps none.
  int leaveOutFirstKeptTrial(const fs::path& weights) const {
    std::string record = vornaTest::readBytes(weights);
    const std::size_t statusAt = 4 + 4 * static_cast<std::size_t>(counts[0] * counts[1]);
    std::size_t first = statusAt;
    while (first + 1 < record.size() && record[first + 1] != 1)
      first += 2;
    if (first + 1 >= record.size())
      return -1;
    record[first + 1] = 0;
    vornaTest::writeBytes(weights, record);
    return static_cast<int>((first - statusAt) / 2);
  }

  // Stages 4 and 5 on the session in folder `name`, trials alternately of condition 11 and 12;
  // returns stage 5's result and leaves the matrix's counts in `counts`.
  QString editAndAverage(const std::string& name, const aemTest::Session& session) {
    dir = prepare(name, session);
    if (stage(4) != QString())
      return QStringLiteral("stage 4 failed");
    const QString aem = thread.currentAemPath;
    EXPECT_EQ(aem, qpath(dir / "s1.SES.AEM.AR"));
    // The session's sensors, as the individual configuration the dialog finds beside it.
    QFile matrix(aem);
    EXPECT_TRUE(matrix.open(QIODevice::ReadOnly));
    counts = aemTest::i16s(matrix.read(4).toStdString());
    matrix.close();
    if (counts.size() != 2u)
      return QStringLiteral("no matrix counts");
    scalpSeries::writeConfig(dir / "s1.qvcfg", scalpSeries::capAngles(counts[0]));
    std::vector<std::string> codes;
    for (int t = 0; t < counts[1]; ++t)
      codes.push_back(t % 2 ? "12" : "11");
    erpAvgTest::writeConditions(dir / "s1.SES.CON", codes);

    auto window = vornaTest::mainWindow(false);
    if (!window->applicationSettings)
      window->applicationSettings = &settings;
    vornaTest::useScratchCoefficientFolders(*window->applicationSettings, name);
    // The averaging and the dialog share the coefficient folders.
    thread.appSettings.legCoeffFolder = window->applicationSettings->legCoeffFolder;
    thread.appSettings.invCoeffFolder = window->applicationSettings->invCoeffFolder;
    thread.splineCacheTags[0] = 16002;
    thread.splineCacheTags[1] = 5001;
    thread.stopMutex = &channel.stopMutex;
    QVornaDialogs::QVornaEditAEMDialog dialog;
    dialog.links.mainWindow = window.get();
    editError = QStringLiteral("not run");
    responder.on("ERPERF_DoEditAEMSilent",
                 [&] { editError = dialog.startEditing(channel.taskText, true, false); });
    thread.studyDefinition.ERPERF_ThresholdPromptForSettingsStatus = false;
    doc.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
    return stage(5);
  }
  // The log line of the averaging of condition `code`.
  QString averagingLine(const QString& code) const {
    for (const QString& line : channel.logLines)
      if (line.startsWith(QStringLiteral("averaging condition \"") + code + QStringLiteral("\"")))
        return line;
    return {};
  }
  ApplicationSettings settings;
  fs::path dir;
  std::vector<int> counts;
  QString editError;
};

TEST_F(ErpArtefactStagesToAverage, TheAutomaticEditWritesTheWeightsTheAveragingReads) {
  // One cell: the averaging reads the first cell's trials, the matrix covers every trial.
  aemTest::Session session = aemTest::referenceSession();
  session.cells = {75};
  const QString result = editAndAverage("stage4to5", session);
  ASSERT_EQ(counts.size(), 2u) << result.toStdString();
  EXPECT_EQ(editError, QString());
  EXPECT_EQ(responder.tasks.count("ERPERF_DoEditAEMSilent"), 1);
  QVornaDataProcessing::erpAverage::EditingFile editing;
  QString error;
  ASSERT_TRUE(editing.read(qpath(dir / "s1.SES.AR.WE"), &error)) << error.toStdString();
  EXPECT_EQ(editing.channels, counts[0]);
  EXPECT_EQ(editing.trials, counts[1]);
  EXPECT_TRUE(fs::exists(dir / "s1.SES.AR.WE.TXT"));
  EXPECT_EQ(result.toStdString(), "");
  EXPECT_FALSE(canceled);
}

// Two cells of 40 and 35 trials: the matrix, the weights file and the condition file number
// the trials of both cells in file order, and so does the averaging.
TEST_F(ErpArtefactStagesToAverage, TrialsOfEveryCellReachTheAverages) {
  const aemTest::Session session = aemTest::referenceSession();
  ASSERT_EQ(session.cells, (std::vector<int>{40, 35}));
  const QString result = editAndAverage("stage4to5-cells", session);
  ASSERT_EQ(counts.size(), 2u) << result.toStdString();
  EXPECT_EQ(counts[1], 75);
  EXPECT_EQ(editError, QString());
  EXPECT_EQ(result.toStdString(), "");
  QVornaDataProcessing::erpAverage::EditingFile editing;
  QString error;
  ASSERT_TRUE(editing.read(qpath(dir / "s1.SES.AR.WE"), &error)) << error.toStdString();
  EXPECT_EQ(editing.trials, 75);
  // Condition 11 holds the even trials of both cells (38), 12 the odd ones (37).
  EXPECT_TRUE(averagingLine("11").contains(" of 38 (")) << averagingLine("11").toStdString();
  EXPECT_TRUE(averagingLine("12").contains(" of 37 (")) << averagingLine("12").toStdString();
  for (const char* f : {"s1.SES.at11.ar", "s1.SES.at12.ar"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  // The approximated session file holds every trial, in one cell.
  bool failed = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaEgisHeader approximated = vornaFileTypes::ReadEgisHeader(
      &failed, &message, vornaIo::vornaString((dir / "s1.SES.APP.SES").string()));
  ASSERT_FALSE(failed) << message.toQString().toStdString();
  EXPECT_EQ(approximated.categoryTrialCounts, (std::vector<int16_t>{75}));
}

// Independent noise at every channel and two channels bad throughout (no search for bad trials,
// so nothing else is rejected): every trial is interpolated from the same good channels, and
// all share one approximation error. The automatic edit keeps them, and every condition is
// averaged over all its trials.
TEST_F(ErpArtefactStagesToAverage, TrialsThatShareOneApproximationErrorAreKept) {
  aemTest::Session session{{60}, {}};
  erpFixture::Lcg rng(2027);
  for (int g = 0; g < 60; ++g) {
    arma::Mat<double> x(aemTest::kChannels, aemTest::kSamples);
    for (arma::uword k = 0; k < x.n_cols; ++k)
      for (arma::uword c = 0; c < x.n_rows; ++c)
        x(c, k) = (c == 3 || c == 8 ? 400.0 : 10.0) * (2.0 * rng.next() - 1.0);
    session.trials.push_back(
        arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::fmat>::from(x)));
  }
  thread.studyDefinition.ERPERF_ArtefactsFindBadTrialsStatus = false;
  const QString result = editAndAverage("stage4to5-shared", session);
  ASSERT_EQ(counts.size(), 2u) << result.toStdString();
  EXPECT_EQ(editError, QString());
  EXPECT_EQ(result.toStdString(), "");
  EXPECT_TRUE(averagingLine("11").contains("GoodTrials = 30 of 30 ("))
      << averagingLine("11").toStdString();
  EXPECT_TRUE(averagingLine("12").contains("GoodTrials = 30 of 30 ("))
      << averagingLine("12").toStdString();
  for (const char* f : {"s1.SES.at11.ar", "s1.SES.at12.ar"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
}

// A re-run over averages whose editing record a hand-set threshold made (a trial more left out
// than the study's thresholds leave): stage 4 writes its files again, stage 5's dialog opens
// at the study's thresholds, and OK asks before it replaces the record. Kept (and the dialog
// then cancelled), the record and the averages made from it stay as they were; replaced, the
// averages are this editing's.
TEST_F(ErpArtefactStagesToAverage, AReRunReplacesAnEarlierHandSetEditingOnlyWhenTheUserAgrees) {
  const aemTest::Session session = aemTest::referenceSession();
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "kept");
    const std::string name = replace ? "rerun-replaced" : "rerun-kept";
    ASSERT_EQ(editAndAverage(name, session).toStdString(), "");
    const fs::path weights = dir / "s1.SES.AR.WE";
    // The hand-set threshold of the earlier run left the first kept trial out as well.
    ASSERT_GE(leaveOutFirstKeptTrial(weights), 0);
    const std::string record = vornaTest::readBytes(weights);
    const std::vector<fs::path> averages = {dir / "s1.SES.at11.ar", dir / "s1.SES.at12.ar",
                                            dir / "s1.SES.APP.SES"};
    std::vector<std::string> earlier;
    for (const fs::path& f : averages)
      earlier.push_back(vornaTest::readBytes(f));

    // The same recording run again, the threshold prompted for.
    thread.workingFilePath = qpath(dir / "s1.SES");
    ASSERT_EQ(stage(4).toStdString(), "");
    auto window = windowWithTheThreadsCoefficients();
    QVornaDialogs::QVornaEditAEMDialog dialog;
    dialog.links.mainWindow = window.get();
    vornaTest::BoxAnswers boxes(QMessageBox::No);
    boxes.choose = [&](const QString&) { return replace ? QMessageBox::Yes : QMessageBox::No; };
    responder.on("ERPERF_DoEditAEM", [&] {
      ASSERT_EQ(dialog.startEditing(channel.taskText, false, false).toStdString(), "");
      // The window wires the buttons; this dialog is the test's own.
      dialog.calcApproxButton->setChecked(true);
      dialog.OnCalcApproxButton();
      ASSERT_EQ(dialog.approximationErrors.n_elem, static_cast<arma::uword>(counts[1]));
      dialog.OnSaveButton();
      // Kept: the dialog stays open, and the user cancels it, as the window then tells the run.
      thread.aemEditingCanceled = dialog.isVisible();
      if (dialog.isVisible())
        dialog.reject();
    });
    thread.studyDefinition.ERPERF_ThresholdPromptForSettingsStatus = true;
    channel.logLines.clear();
    EXPECT_EQ(stage(5).toStdString(), "");
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("An editing record of an earlier run")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(vornaTest::readBytes(weights) == record, !replace);
    for (std::size_t i = 0; i < averages.size(); ++i)
      EXPECT_EQ(vornaTest::readBytes(averages[i]) == earlier[i], !replace) << averages[i];
    EXPECT_EQ(channel.logLines.contains(kStayHeading), !replace);
  }
}

// A batch re-run over a record set by hand (its mark beside it, a trial more left out than the
// study's thresholds leave), for each answer of the batch's start: replaced (the mark goes with
// it), kept (the automatic editing does not run, the record and mark stay and the averages are
// made from it) or copied beside itself and then replaced. Each is noted for the summary.
TEST_F(ErpArtefactStagesToAverage, ABatchDoesWithARecordSetByHandWhatItsStartWasAnswered) {
  using HandSet = AnalysisJobQueue::HandSetEditing;
  const aemTest::Session session = aemTest::referenceSession();
  const struct {
    const char* what;
    HandSet answer;
  } cases[] = {{"replace", HandSet::Replace}, {"keep", HandSet::Keep}, {"copy", HandSet::KeepCopy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(editAndAverage(std::string("batch-handset-") + c.what, session).toStdString(), "");
    const fs::path weights = dir / "s1.SES.AR.WE";
    const fs::path mark = dir / "s1.SES.AR.WE.BYHAND";
    const int trial = leaveOutFirstKeptTrial(weights);
    ASSERT_GE(trial, 0);
    const std::string record = vornaTest::readBytes(weights);
    vornaTest::writeBytes(mark, "set by hand\n");
    // Trials alternate between conditions 11 and 12.
    const std::string averaged = trial % 2 ? "s1.SES.at12.ar" : "s1.SES.at11.ar";
    const std::string automatic = vornaTest::readBytes(dir / averaged);

    thread.workingFilePath = qpath(dir / "s1.SES");
    ASSERT_EQ(stage(4).toStdString(), "");
    auto window = windowWithTheThreadsCoefficients();
    QVornaDialogs::QVornaEditAEMDialog dialog;
    dialog.links.mainWindow = window.get();
    responder.on("ERPERF_DoEditAEMSilent",
                 [&] { editError = dialog.startEditing(channel.taskText, true, false); });
    responder.on("ERPERF_EditAEMUpdateEConfig", [] {});
    queue.batchRunning = true;
    queue.handSetEditing = c.answer;
    queue.handSetRecords.clear();
    responder.tasks.clear();
    channel.logLines.clear();
    EXPECT_EQ(stage(5).toStdString(), "");
    queue.batchRunning = false;
    const QString log = channel.logLines.join(QLatin1Char('\n'));
    ASSERT_EQ(queue.handSetRecords.size(), 1u) << log.toStdString();
    const AnalysisJobQueue::HandSetRecord& noted = queue.handSetRecords.front();
    EXPECT_EQ(noted.record, qpath(weights));
    EXPECT_EQ(noted.fate, c.answer);
    if (c.answer == HandSet::Keep) {
      EXPECT_TRUE(responder.tasks.contains("ERPERF_EditAEMUpdateEConfig"));
      EXPECT_FALSE(responder.tasks.contains("ERPERF_DoEditAEMSilent"));
      EXPECT_TRUE(vornaTest::readBytes(weights) == record);
      EXPECT_TRUE(fs::exists(mark));
      EXPECT_TRUE(log.contains("the editing record set by hand is kept; the recording is "
                               "averaged with it:"))
          << log.toStdString();
      // The trial the hand left out is missing from its condition's average.
      EXPECT_FALSE(vornaTest::readBytes(dir / averaged) == automatic);
    } else {
      EXPECT_TRUE(responder.tasks.contains("ERPERF_DoEditAEMSilent"));
      EXPECT_EQ(editError.toStdString(), "");
      EXPECT_FALSE(vornaTest::readBytes(weights) == record);
      EXPECT_FALSE(fs::exists(mark));
    }
    if (c.answer == HandSet::KeepCopy) {
      ASSERT_FALSE(noted.copy.isEmpty());
      EXPECT_TRUE(noted.copy.startsWith(qpath(weights) + ".BYHAND-")) << noted.copy.toStdString();
      EXPECT_TRUE(vornaTest::readBytes(fs::path(noted.copy.toStdString())) == record);
      EXPECT_TRUE(fs::exists(noted.copy.toStdString() + ".TXT"));
      EXPECT_TRUE(log.contains(noted.copy)) << log.toStdString();
    } else {
      EXPECT_TRUE(noted.copy.isEmpty());
    }
  }
}

// The epoch file numbers the trials of all its cells in file order; cells of another length or
// rate cannot be numbered as one run of trials, and the averaging refuses the file instead of
// reading trials at the wrong places.
TEST(ErpAverageEpochFile, TrialsOfAllCellsInFileOrderAndMismatchedCellsRefused) {
  const fs::path dir = vornaTest::scratchFile("erpaemstages", "cells");
  fs::remove_all(dir);
  fs::create_directories(dir);
  aemTest::Session s = aemTest::referenceSession();
  s.trials.resize(5);
  s.cells = {3, 2};
  aemTest::writeSession(dir / "same.SES", s);
  QVornaDataProcessing::erpAverage::EpochFile same;
  QString error;
  ASSERT_TRUE(same.open(qpath(dir / "same.SES"), &error)) << error.toStdString();
  EXPECT_EQ(same.trials, 5);
  arma::Mat<double> x(aemTest::kChannels, aemTest::kSamples);
  ASSERT_TRUE(same.readTrial(4, x, &error)) << error.toStdString();
  EXPECT_TRUE(arma::approx_equal(x, s.trials[4], "absdiff", 1e-4));
  EXPECT_FALSE(same.readTrial(5, x, &error));

  // The second cell's block: after the 130 fixed bytes, 2 bytes per cell, 4 per channel and the
  // first block of 90 + 3 x 4 bytes; its point count at 84, its rate at 86.
  const std::size_t block = 130 + 2 * 2 + 4 * aemTest::kChannels + 102;
  for (const auto& [field, value] : {std::pair{84, 20}, std::pair{86, 500}}) {
    std::string bytes = vornaTest::readBytes(dir / "same.SES");
    bytes[block + field] = static_cast<char>(value >> 8);
    bytes[block + field + 1] = static_cast<char>(value & 0xff);
    vornaTest::writeBytes(dir / "other.SES", bytes);
    QVornaDataProcessing::erpAverage::EpochFile other;
    error.clear();
    EXPECT_FALSE(other.open(qpath(dir / "other.SES"), &error)) << field;
    EXPECT_TRUE(error.contains("differ in their samples per trial or sampling rate"))
        << error.toStdString();
  }
}

// --- The recording reference of the shipped configurations and the criteria on it -------------

fs::path shippedConfig(const char* name) {
  return vornaTest::sourceDir() / "resources" / "sensorcfg" / name;
}

vornaData::vornaSensorConfig readConfig(const fs::path& path, int channelCount, bool skipStatus) {
  bool error = true;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig c =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path.string()),
                                   channelCount, vornaFileTypes::vornaFormatUnknown, skipStatus);
  EXPECT_FALSE(error) << path << ": " << message.narrow;
  return c;
}

int indexOf(const vornaData::vornaSensorConfig& c, const char* name) {
  for (std::size_t i = 0; i < c.SensorNames.size(); ++i)
    if (c.SensorNames[i].narrow == name)
      return static_cast<int>(i);
  return -1;
}

// Every shipped layout names the sensor it is recorded against, in the form the stages take it:
// a recorded vertex (EGI with the reference channel) or a BioSemi/10-20 Cz is the only sensor of
// weight 1, which the import (flat EGI channel) or the reordering (BDF re-referencing) takes out
// of the recording and keeps as the reference; a net without the reference channel lists the
// vertex as absent. Either way the average-reference pass finds it, and the spline reading of its
// extra channel finds the reference last.
TEST(ErpRecordingReference, EachShippedConfigurationDesignatesTheReferenceTheDefaultsNeed) {
  struct Case {
    const char* file;
    int recorded;     // sensors of the recording the file serves (the BDF import leaves out Status)
    bool inRecording; // the reference is one of the recording's channels
    bool skipStatus;
  };
  const Case cases[] = {
      {"21.qvcfg", 21, true, false},
      {"BiosemiSBNeu_72.qvcfg", 72, true, true},
      {"BiosemiSBNeu_73.qvcfg", 72, true, true},
      {"EGI_GSN_128.qvcfg", 128, false, false},
      {"EGI_GSN_129.qvcfg", 129, true, false},
      {"EGI_HC1_256.qvcfg", 256, false, false},
      {"EGI_HC1_257.qvcfg", 257, true, false},
      {"EGI_GSN_256.qvcfg", 256, false, false},
      {"EGI_GSN_257.qvcfg", 257, true, false},
  };
  std::set<std::string> tabled;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    tabled.insert(k.file);
    vornaData::vornaSensorConfig c = readConfig(shippedConfig(k.file), -1, k.skipStatus);
    ASSERT_EQ(c.NSensors, k.recorded);
    EXPECT_TRUE(QVornaAnalysisThread::designatesRecordingReference(c));
    if (k.inRecording) {
      EXPECT_EQ(c.NSensorsNotInRawFile, 0);
      const int cz = indexOf(c, "Cz");
      ASSERT_GE(cz, 0);
      // The one weight-1 EEG sensor, every other weight 0: a BDF is re-referenced to it alone.
      for (int i = 0; i < c.NSensors; ++i)
        EXPECT_EQ(c.SensorRefWeight[static_cast<std::size_t>(i)], i == cz ? 1.0 : 0.0) << i;
      EXPECT_EQ(c.SensorTypes[static_cast<std::size_t>(cz)].narrow, "EEG");
      // An EGI recording with the reference channel has it last: that is the channel the import
      // drops as the flat reference.
      if (k.file[0] == 'E') {
        EXPECT_EQ(cz, k.recorded - 1);
      }
      c.removeReference(cz);
      EXPECT_TRUE(QVornaAnalysisThread::designatesRecordingReference(c));
    }
    ASSERT_EQ(c.NSensorsNotInRawFile, 1);
    EXPECT_EQ(c.SensorNamesNotInRawFile.front().narrow, "Cz");
    const int present = c.NSensors;
    // The average-referenced data has one channel more; its configuration ends in the reference.
    if (!k.inRecording) {
      const vornaData::vornaSensorConfig merged =
          readConfig(shippedConfig(k.file), present + 1, k.skipStatus);
      ASSERT_EQ(merged.NSensors, present + 1);
      EXPECT_EQ(merged.SensorNames.back().narrow, "Cz");
      EXPECT_LT(merged.SensorPosSpher(present, 0), 0.2); // at the vertex
    }
  }
  for (const auto& entry : fs::directory_iterator(shippedConfig("")))
    if (entry.path().extension() == ".qvcfg") {
      EXPECT_TRUE(tabled.count(entry.path().filename().string())) << entry.path();
    }
}

// The recording of the issue, 64 EEG with 10-10 labels, EXG1-8 and Status at 512 Hz: the study's
// list gives its 72 signals other than Status the 72-sensor BioSemi file (the 73-sensor one when
// the whole file is viewed), and that file names its 10-10 labels in the recording's order.
TEST(ErpRecordingReference, TheBioSemiRecordingGetsTheBioSemiConfiguration) {
  const QVornaData::QVornaDef defaults;
  bool individual = true;
  const QString nowhere = QStringLiteral("/nonexistent-folder/ERP00101.bdf");
  EXPECT_EQ(findChannelConfigFile(defaults, &individual, nowhere, 72, false),
            QStringLiteral("BiosemiSBNeu_72.qvcfg"));
  EXPECT_FALSE(individual);
  EXPECT_EQ(findChannelConfigFile(defaults, &individual, nowhere, 73, false),
            QStringLiteral("BiosemiSBNeu_73.qvcfg"));
  const vornaData::vornaSensorConfig c =
      readConfig(shippedConfig("BiosemiSBNeu_72.qvcfg"), -1, true);
  ASSERT_EQ(c.NSensors, 72);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(c.SensorNames[static_cast<std::size_t>(64 + i)].narrow,
              "EXG" + std::to_string(i + 1));
  for (const char* name : {"Fp1", "Cz", "CPz", "Pz", "Oz", "T8", "Iz", "AF8"})
    EXPECT_GE(indexOf(c, name), 0) << name;
}

// A 64+8 BioSemi recording after the reordering re-referenced it to Cz: 71 channels of a smooth
// scalp field plus sensor noise, less the field at Cz, so the channels next to Cz are small. T8
// is noisy in every trial, O1 carries a spike in every tenth trial.
struct CapRecording {
  aemTest::Session session;
  vornaData::vornaSensorConfig config; // Cz kept as the absent reference
  int noisy = -1, spiked = -1;
  std::vector<int> spikedTrials;
  std::vector<int> neighbours; // of the reference
};

CapRecording capRecording() {
  CapRecording r;
  r.config = readConfig(shippedConfig("BiosemiSBNeu_72.qvcfg"), -1, true);
  const int cz = indexOf(r.config, "Cz");
  const arma::rowvec czAt = r.config.SensorPosCart.row(static_cast<arma::uword>(cz));
  r.config.removeReference(cz);
  const arma::Mat<double>& at = r.config.SensorPosCart;
  const int n = r.config.NSensors;
  r.noisy = indexOf(r.config, "T8");
  r.spiked = indexOf(r.config, "O1");
  for (const char* name : {"FCz", "C1", "C2", "CPz"})
    r.neighbours.push_back(indexOf(r.config, name));
  constexpr int kTrials = 60, kSamples = 64, kSources = 6;
  vornaTest::Lcg64 rng{20260117};
  const auto gauss = [&rng] {
    const double u = std::max(rng.next(), 1e-12);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * rng.next());
  };
  // Smooth sources: broad blobs at random places on the upper head.
  arma::Mat<double> centres(kSources, 3);
  for (int k = 0; k < kSources; ++k) {
    arma::rowvec v = {gauss(), gauss(), std::abs(gauss()) + 0.3};
    centres.row(k) = v / arma::norm(v);
  }
  const auto blob = [&](const arma::rowvec& p, int k) {
    return std::exp(-arma::accu(arma::square(p - centres.row(k))) / (2 * 0.5 * 0.5));
  };
  r.session.cells = {30, 30};
  for (int t = 0; t < kTrials; ++t) {
    arma::Mat<double> amplitude(kSources, kSamples);
    for (int k = 0; k < kSources; ++k) {
      const double f = 0.05 + 0.1 * rng.next(), phase = 6.28 * rng.next(), a = 8 + 8 * rng.next();
      for (int s = 0; s < kSamples; ++s)
        amplitude(k, s) = a * std::sin(6.283185307179586 * f * s + phase);
    }
    arma::Mat<double> x(static_cast<arma::uword>(n), kSamples);
    for (int s = 0; s < kSamples; ++s) {
      double atCz = 1.5 * gauss();
      for (int k = 0; k < kSources; ++k)
        atCz += amplitude(k, s) * blob(czAt, k);
      for (int e = 0; e < n; ++e) {
        double v = (e == r.noisy ? 30.0 : 1.5) * gauss();
        for (int k = 0; k < kSources; ++k)
          v += amplitude(k, s) * blob(at.row(static_cast<arma::uword>(e)), k);
        x(static_cast<arma::uword>(e), static_cast<arma::uword>(s)) = v - atCz;
      }
    }
    if (t % 10 == 2) {
      r.spikedTrials.push_back(t);
      x(static_cast<arma::uword>(r.spiked), 40) += 200.0;
      x(static_cast<arma::uword>(r.spiked), 41) += 120.0;
    }
    r.session.trials.push_back(x);
  }
  return r;
}

class ErpReferenceCriteria : public ErpArtefactStages {
protected:
  void SetUp() override {
    ErpArtefactStages::SetUp();
    // The study as a new user gets it, without the dialog.
    thread.studyDefinition = QVornaData::QVornaDef();
    thread.studyDefinition.ERPERF_ArtefactsPromptForSettingsStatus = false;
    thread.epochSettings.ERPERF_EpochsPreTrig = 16;
    thread.epochSettings.ERPERF_EpochsPostTrig = 47;
    cap = capRecording();
    doc.sensorConfig = cap.config;
  }
  CapRecording cap;
};

TEST_F(ErpReferenceCriteria,
       TheDefaultsFlagTheNoisyAndSpikedChannelsAndNotTheReferencesNeighbours) {
  const fs::path dir = prepare("cap-defaults", cap.session);
  // The channels next to the reference are the smallest of the recording-reference matrix.
  ASSERT_EQ(stage(4), QString());
  const std::vector<arma::Mat<double>> first = aemTest::readAem(dir / "s1.SES.AEM");
  ASSERT_EQ(first[1].n_rows, 71u);
  const arma::vec sd = arma::median(first[1], 1);
  for (int c : cap.neighbours)
    EXPECT_LT(sd[static_cast<arma::uword>(c)], 0.6 * arma::median(sd)) << c;

  // Over the recording: the noisy channel alone, in both status files.
  const std::vector<int> est = aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.71est"));
  ASSERT_EQ(est.size(), 71u);
  for (int c = 0; c < 71; ++c)
    EXPECT_EQ(est[static_cast<std::size_t>(c)], c == cap.noisy ? 0 : 1)
        << doc.sensorConfig.SensorNames[static_cast<std::size_t>(c)].narrow;
  const std::vector<int> estPlus = aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.72est"));
  ASSERT_EQ(estPlus.size(), 72u);
  EXPECT_EQ(estPlus.back(), 1);

  // Per trial: the spiked channel in each spiked trial; the reference's neighbours at most in the
  // odd trial that chance puts beyond the limit.
  const std::vector<int> awe = aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.AEM.AWE"));
  ASSERT_EQ(awe.size(), 2u + 71u * 60u);
  const auto good = [&](int c, int t) {
    return awe[2 + static_cast<std::size_t>(t) * 71 + c] == 1;
  };
  for (int t = 0; t < 60; ++t) {
    const bool spiked = std::count(cap.spikedTrials.begin(), cap.spikedTrials.end(), t) > 0;
    EXPECT_EQ(good(cap.spiked, t), !spiked) << t;
  }
  for (int c : cap.neighbours) {
    int bad = 0;
    for (int t = 0; t < 60; ++t)
      bad += good(c, t) ? 0 : 1;
    EXPECT_LE(bad, 3) << c;
  }

  // The average-reference matrix: 72 rows, the reference last, and no channel next to the
  // reference small any more.
  const std::vector<arma::Mat<double>> ar = aemTest::readAem(dir / "s1.SES.AEM.AR");
  ASSERT_EQ(ar[1].n_rows, 72u);
  EXPECT_EQ(thread.sensorCount, 72);
  const arma::vec sdAr = arma::median(ar[1], 1);
  for (int c : cap.neighbours)
    EXPECT_GT(sdAr[static_cast<arma::uword>(c)], 0.6 * arma::median(sdAr)) << c;
  EXPECT_GT(sdAr[71], 0.6 * arma::median(sdAr));
}

TEST_F(ErpReferenceCriteria, TheAverageReferencePassRunsOnTheBioSemiLayoutWithTheShippedFile) {
  // The configuration as the program reads it for the recording, before the reordering.
  doc.sensorConfig = readConfig(shippedConfig("BiosemiSBNeu_72.qvcfg"), -1, true);
  EXPECT_TRUE(QVornaAnalysisThread::designatesRecordingReference(doc.sensorConfig));
  doc.sensorConfig.removeReference(indexOf(doc.sensorConfig, "Cz"));
  const fs::path dir = prepare("cap-ar", cap.session);
  EXPECT_EQ(stage(4), QString());
  EXPECT_EQ(thread.currentAemPath, qpath(dir / "s1.SES.AEM.AR"));
  EXPECT_EQ(aemTest::readAem(dir / "s1.SES.AEM.AR")[0].n_rows, 72u);
  for (const QString& line : channel.logLines)
    EXPECT_FALSE(line.contains("Cannot calculate")) << line.toStdString();
}

// With a search switched off the pass does without its status file: all channels are good for
// that part, in a folder that never had one.
TEST_F(ErpReferenceCriteria, TheAverageReferencePassNeedsOnlyTheStatusFilesItsSearchesWrite) {
  thread.studyDefinition.ERPERF_ArtefactsFindBadChanStatus = false;
  thread.studyDefinition.ERPERF_ArtefactsFindBadTrialsStatus = false;
  const fs::path dir = prepare("cap-nosearch", cap.session);
  EXPECT_EQ(stage(4), QString());
  for (const char* f : {"s1.SES.71est", "s1.SES.72est", "s1.SES.AEM.AWE"})
    EXPECT_FALSE(fs::exists(dir / f)) << f;
  const std::vector<arma::Mat<double>> ar = aemTest::readAem(dir / "s1.SES.AEM.AR");
  ASSERT_EQ(ar[1].n_rows, 72u);
  // Every trial had its channels for the mean (none marked for too few good ones).
  EXPECT_LT(ar[1].max(), 999999.0);
}

// An earlier run's status files (another channel count, a search that marked six channels) are
// not read by a fresh run, whatever it computes; a run that reuses existing files keeps them.
TEST_F(ErpArtefactStages, StatusFilesOfAnEarlierRunFeedNoFreshRun) {
  const fs::path dir = prepare("leftover");
  const std::vector<int> sixBad = {0, 0, 0, 1, 1, 0, 1, 0, 0, 1};
  const auto leave = [&] {
    aemTest::writeI16s(dir / "s1.SES.10est", sixBad);
    std::vector<int> plus = sixBad;
    plus.push_back(1);
    aemTest::writeI16s(dir / "s1.SES.11est", plus);
    aemTest::writeI16s(dir / "s1.SES.67est", std::vector<int>(67, 0));
    std::vector<int> awe = {10, 75};
    awe.resize(2 + 750, 0);
    aemTest::writeI16s(dir / "s1.SES.AEM.AWE", awe);
  };

  // Without average reference nothing writes them: none is left for the editing to read.
  leave();
  thread.studyDefinition.ERPERF_ArtefactsCalcWithARStatus = false;
  EXPECT_EQ(stage(4), QString());
  for (const char* f : {"s1.SES.10est", "s1.SES.11est", "s1.SES.67est", "s1.SES.AEM.AWE"})
    EXPECT_FALSE(fs::exists(dir / f)) << f;
  EXPECT_TRUE(fs::exists(dir / "s1.SES.AEM"));

  // With average reference and the searches off, the pass takes every channel: the old files
  // would have left too few good channels (all 1000000.0).
  leave();
  thread.studyDefinition.ERPERF_ArtefactsCalcWithARStatus = true;
  thread.studyDefinition.ERPERF_ArtefactsFindBadChanStatus = false;
  thread.studyDefinition.ERPERF_ArtefactsFindBadTrialsStatus = false;
  EXPECT_EQ(stage(4), QString());
  const std::vector<arma::Mat<double>> ar = aemTest::readAem(dir / "s1.SES.AEM.AR");
  ASSERT_EQ(ar[0].n_rows, 11u);
  EXPECT_LT(ar[0].max(), 999999.0);
  for (const char* f : {"s1.SES.10est", "s1.SES.11est", "s1.SES.67est", "s1.SES.AEM.AWE"})
    EXPECT_FALSE(fs::exists(dir / f)) << f;

  // With the searches on, the run's own files, written from this run's matrix.
  leave();
  thread.studyDefinition.ERPERF_ArtefactsFindBadChanStatus = true;
  thread.studyDefinition.ERPERF_ArtefactsFindBadTrialsStatus = true;
  EXPECT_EQ(stage(4), QString());
  EXPECT_FALSE(fs::exists(dir / "s1.SES.67est"));
  EXPECT_NE(aemTest::i16s(vornaTest::readBytes(dir / "s1.SES.10est")), sixBad);

  // Resuming (existing files reused): the files stay and the searches take them.
  const std::string kept = vornaTest::readBytes(dir / "s1.SES.11est");
  aemTest::writeI16s(dir / "s1.SES.67est", std::vector<int>(67, 0));
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  channel.logLines.clear();
  EXPECT_EQ(stage(4), QString());
  EXPECT_EQ(vornaTest::readBytes(dir / "s1.SES.11est"), kept);
  EXPECT_TRUE(fs::exists(dir / "s1.SES.67est"));
  EXPECT_TRUE(channel.logLines.contains("file exists, continuing with next step."));
}

} // namespace
