// ERP/ERF stages 4 and 5: the artefact window, the weights-file name, the order and texts of the
// stage-4 steps with and without average reference, a missing recording reference, captured
// exceptions, the choice of the editing task in stage 5, and the run from the session of one or
// two cells through the automatic edit to the averages.
#include "aemfixture.h"
#include "erpaemfixture.h"
#include "erpavgfixture.h"
#include "erpfixture.h"
#include "scalpseries.h"
#include "vornamainwindowtest.h"

#include "analysis/erpavgfiles.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "mainwindow/qvornamain.h"

#include "core/vornastringlist.h"
#include "document/qvornadoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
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

TEST_F(ErpArtefactStages, AverageReferenceWithoutARecordingReferenceEndsStage4) {
  doc.sensorConfig.SensorRefWeight.assign(aemTest::kChannels, 0.0);
  const fs::path dir = prepare("stage4-noref");
  EXPECT_EQ(stage(4),
            "<span style=\"color:#ff0000\">## Cannot calculate artefact parameters using an "
            "average reference without<span><br><span style=\"color:#ff0000\">## a designated "
            "recording reference sensor in the configuration file!<span>");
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
  EXPECT_THROW(stage(4), std::out_of_range);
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
    EXPECT_EQ(channel.logLines, c.log);
  }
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

} // namespace
