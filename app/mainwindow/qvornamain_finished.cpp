// The end of an analysis stage in the main window: the save-only shortcut, batch steps, the next
// queued job, and otherwise the data sets the stage left in the document set up in the EEG view
// or the graphics view with the properties tree, navigator and scorer; the canceled end; and the
// control states of the analysis controls.
#include "analysis/analysisjobdispatcher.h"
#include "analysis/startletrialtag.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "document/resultssignal.h"
#include "document/resultssignalset.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsheader.h"
#include "formats/waveletheader.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <exception>
#include <utility>

namespace QVornaMainWindow {

namespace {

QVornaDockWidgets::QVornaPropertiesView*
propertiesViewOf(QVornaDockWidgets::QVornaPropertiesViewContainer* container) {
  return container ? container->propertiesView.data() : nullptr;
}

} // namespace

void QVornaMain::OnPostponedAnalysisTimer() {
  QTimer& timer = jobDispatcher->postponedAnalysisTimer();
  // The thread still ends its run (it closes its connection and gives the cursor back): the
  // timer starts the next job once it is idle.
  if (!timer.isActive()) {
    timer.setInterval(500);
    timer.start();
  }
}

void QVornaMain::setTimeSpinMaximum(double seconds) {
  if (!timeLeftSpin && timeToolBar) {
    for (QPointer<QDoubleSpinBox>* spin : {&timeLeftSpin, &timeRightSpin, &timeSizeSpin}) {
      *spin = new QDoubleSpinBox(timeToolBar);
      (*spin)->setDecimals(3);
      (*spin)->setSuffix(QStringLiteral(" s"));
      timeToolBar->addWidget(*spin);
    }
    timeLeftSpin->setObjectName(QStringLiteral("timeLeftSpin"));
    timeRightSpin->setObjectName(QStringLiteral("timeRightSpin"));
    timeSizeSpin->setObjectName(QStringLiteral("timeSizeSpin"));
  }
  for (QDoubleSpinBox* spin : {timeLeftSpin.data(), timeRightSpin.data(), timeSizeSpin.data()})
    if (spin)
      spin->setMaximum(seconds);
}

double QVornaMain::documentDuration() const {
  QMutexLocker lock(&doc->documentMutex);
  const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return 0.0;
  const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
  return trace.SampleRate > 0.0 ? double(trace.sampleCount()) / trace.SampleRate : 0.0;
}

void QVornaMain::refreshProperties() {
  QVornaDockWidgets::QVornaPropertiesView* view = propertiesViewOf(QVornaPropertiesWnd);
  if (!view)
    return;
  view->updatesSuppressed = true;
  view->fillSignalCombo();
  view->fillPropertyTree(true);
  view->updatesSuppressed = false;
  view->fillPropertyTree(false);
}

namespace {
// Whichever way a finish or cancel handler leaves, an end that locks the study, type and format
// controls tells the user how to go on.
struct WayOnAfterAnalysis {
  QVornaMain& window;
  bool queueChecked;
  ~WayOnAfterAnalysis() { window.noteWayOnAfterAnalysis(queueChecked); }
};

void setVisibleRange(QVornaDoc& doc, double start, double end) {
  if (!doc.graphicsScales)
    doc.graphicsScales = new QVornaPlot::QVornaGraphicsScales();
  doc.graphicsScales->tMin = start;
  doc.graphicsScales->tMax = end;
}
} // namespace

void QVornaMain::setupGraphicsDataSet(int index, double spinMaximum) {
  if (graphicsView)
    graphicsView->buildScene();
  if (auto* view = propertiesViewOf(QVornaPropertiesWnd))
    view->mode = 1;
  if (index == 0)
    fillDataSetProperties(true);
  refreshProperties();
  // The navigator names the recording as opened and leaves no amplitude range of the file
  // before it on show.
  if (navigator && index == 0) {
    navigator->updateDataInfo();
    navigator->AdjustAmpBoth(0);
    navigator->AdjustAmpBoth(1);
  }
  setVisibleRange(*doc, 0.0, documentDuration());
  setTimeSpinMaximum(spinMaximum);
  if (graphicsView)
    graphicsView->updateVisibleRange(0, true);
}

void QVornaMain::refreshGraphics() {
  if (graphicsView) {
    graphicsView->clearScene();
    graphicsView->buildScene();
  }
  refreshProperties();
  setVisibleRange(*doc, 0.0, documentDuration());
  if (graphicsView)
    graphicsView->updateVisibleRange(0, true);
  updateControlsForState(1, true, false, false);
}

void QVornaMain::markDataSetShown(int index, bool updateAverages) {
  // The views draw the data sets up to this count.
  dataSetCount = std::max(dataSetCount, index + 1);
  if (updateAverages) {
    // The average is the baseline the EEG view starts from.
    QMutexLocker lock(&doc->documentMutex);
    if (vornaData::vornaDataSet* ds = doc->dataSets.value(index, nullptr)) {
      ds->updateAvgMat();
      ds->baselineMat = ds->avgMat;
    }
  }
  {
    QMutexLocker lock(&analysisJobs.mutex);
    ++analysisJobs.shownDataSets;
  }
  // The calculate dialog may be on screen: its list of the opened data sets names this one too.
  if (QVornaDialogs::QVornaCalculateDialog* dialog = calculateDialog.ifBuilt())
    dialog->showOpenedDataSets(true);
}

void QVornaMain::setupEegDataSet(int index, const QString& arrangement, bool mapper, bool legend) {
  setActionCheck(arrangement, true, true);
  markDataSetShown(index, true);
  if (eegView)
    eegView->setupAfterAnalysis(index, QString(), mapper, true, legend);
  if (auto* view = propertiesViewOf(QVornaPropertiesWnd))
    view->mode = 0;
  if (index == 0)
    fillDataSetProperties(false);
  refreshProperties();
  if (eegView)
    eegView->refreshPixmap(nullptr, false);
}

void QVornaMain::resetNavigator() {
  if (!navigator)
    return;
  navigator->calcBaselineCheck->setChecked(true);
  navigator->OnCalcBaselineStateChanged(Qt::Checked);
  navigator->CenterAmp->setChecked(true);
  navigator->AdjustAmpBoth(0);
  navigator->AdjustAmpBoth(1);
  navigator->updateViewScales();
}

void QVornaMain::checkFormatActions(int column, int analysis) {
  // Columns: 1 ERPERF stages 0 and 1, 2 ERPERF stages 2 to 5, 3 VIEWRAW in the EEG view, 4 the
  // view types.
  const bool views = column == 4;
  setActionCheck(QStringLiteral("FormatDataSetNames"), views, true);
  setActionCheck(QStringLiteral("FormatGlobalPower"), column == 2 || views, true);
  setActionCheck(QStringLiteral("FormatFrame"), false, true);
  setActionCheck(QStringLiteral("FormatBackground"), views, true);
  for (const char* key : {"FormatTrigger", "FormatCursor", "FormatXTick", "FormatYTick",
                          "FormatXTickLabel", "FormatYTickLabel"})
    setActionCheck(QLatin1String(key), false, true);
  setActionCheck(QStringLiteral("FormatSensorNames"), true, true);
  if (column != 1)
    setActionCheck(QStringLiteral("ShowTrialSelector"),
                   column == 2 || (views && analysis == QVorna::VIEWEPOCH), true);
}

void QVornaMain::setupStartleDataSet(int index) {
  if (graphicsView)
    graphicsView->buildScene();
  if (auto* view = propertiesViewOf(QVornaPropertiesWnd))
    view->mode = 1;
  if (index == 0)
    fillDataSetProperties(true);
  refreshProperties();
  const QVornaData::QVornaDef& def = doc->studyDefinition;
  // The list the run scored: an unset tag reads the marker analysis's own.
  const QString tag =
      QVornaDataProcessing::startleTrialList(def.STARTLE_MarkerTag, doc->timingSet).tag;
  const std::vector<vornaData::vornaNamedIntervalF>& trials =
      doc->timingSet.conditions[tag.toStdString()];
  const double duration = documentDuration();
  if (trials.empty()) {
    // Nothing to score: the whole recording stays visible, and the user is told why.
    if (QVLog)
      QVLog->appendHtml(
          tr("No startle trials found under the marker tag \"%1\": the whole recording is shown.")
              .arg(tag)
              .toHtmlEscaped());
    setVisibleRange(*doc, 0.0, duration);
  } else {
    const double t0 = trials.front().start;
    const double start = std::max(0.0, t0 - def.STARTLE_StartleOnsetPosition / 1000.0);
    const double end = std::min(
        duration, t0 + (def.STARTLE_TotalWindowSize - def.STARTLE_StartleOnsetPosition) / 1000.0);
    setVisibleRange(*doc, start, end);
  }
  setTimeSpinMaximum(duration);
  if (graphicsView) {
    graphicsView->setNavigationBlocked(true);
    graphicsView->updateVisibleRange(0, true);
  }
  doc->startleTrials = trials;
  doc->currentStartleTrial = 0;
  doc->startleTrialCount = static_cast<int>(trials.size());
  if (QVornaScore) {
    QVornaScore->setTrialCount(doc->startleTrialCount);
    QVornaScore->updateTrialInfo();
  }
  if (graphicsView)
    graphicsView->updateVisibleRange(0, true);
}

void QVornaMain::setupViewDataSet(int index, int analysis) {
  if (index == 0) {
    const vornaData::vornaSensorConfig& config = doc->sensorConfig;
    if (eegView) {
      eegView->sensorConfigSet = true;
      eegView->sensorConfigPath = config.SourceFilePath.toQString();
      eegView->sensorConfigFolder = config.SourcePath.toQString();
      eegView->sensorConfigName = config.SourceFileName.toQString();
    }
  }
  // Without a configuration nothing places the sensors: the panels stand in a grid, as the
  // channels of a raw recording stand in rows.
  const bool placed = !doc->sensorConfig.isEmpty();
  setActionCheck(placed ? QStringLiteral("AxesArrProjected") : QStringLiteral("AxesArrTiled"), true,
                 true);
  markDataSetShown(index, analysis == QVorna::VIEWEPOCH || analysis == QVorna::VIEWAVERAGE);
  if (eegView) {
    eegView->setupAfterAnalysis(index, QString(), true, true, false);
    // Epochs, averages and wavelets come with the document's sensor set: the head can show
    // their maps, and the viewer and its camera take the mouse (updateDataActions enables them).
    eegView->mappingReady = true;
  }
  if (auto* view = propertiesViewOf(QVornaPropertiesWnd)) {
    if (index == 0) {
      view->mode = 0;
      view->updatesSuppressed = true;
      fillDataSetProperties(false);
      view->fillSignalCombo();
      view->fillPropertyTree(true);
      view->updatesSuppressed = false;
    } else {
      view->updatesSuppressed = true;
      view->fillSignalCombo();
      view->updatesSuppressed = false;
    }
  }
  checkFormatActions(4, analysis);
  if (navigator && index == 0 && analysis == QVorna::VIEWAVERAGE) {
    int kind = -1;
    int trigger = 0;
    bool header = false;
    {
      QMutexLocker lock(&doc->documentMutex);
      const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
      if (ds && ds->drimsHeader) {
        header = true;
        trigger = ds->drimsHeader->TrigPoint;
        kind = ds->drimsHeader->DataTypeVal;
      }
    }
    // Outside the lock: with the baseline box checked the navigator recomputes the baselines,
    // which takes the document's lock itself.
    if (header)
      navigator->setTriggerPoint(trigger);
    const auto boxes = [this](bool baseline, bool center) {
      navigator->calcBaselineCheck->setChecked(baseline);
      navigator->OnCalcBaselineStateChanged(baseline ? Qt::Checked : Qt::Unchecked);
      navigator->CenterAmp->setChecked(center);
    };
    switch (kind) {
    case 0:
    case 10:
      boxes(true, true);
      break;
    case 12:
    case 14:
    case 22:
    case 24:
      boxes(false, true);
      break;
    case 11:
    case 13:
    case 20:
    case 21:
    case 23:
      boxes(false, false);
      break;
    default:
      break;
    }
  }
  if (navigator && index == 0 && analysis == QVorna::VIEWWAVELET) {
    int trigger = 0;
    {
      QMutexLocker lock(&doc->documentMutex);
      const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
      if (ds && ds->waveletHeader)
        trigger = static_cast<int>(ds->waveletHeader->TrigPoint);
    }
    navigator->TriggerPointSpin->setValue(trigger);
    navigator->setTriggerPoint(trigger);
    navigator->frequencyRangeCombo->setCurrentIndex(navigator->frequencyRangeCombo->count() - 1);
  }
  if (navigator) {
    navigator->AdjustAmpBoth(0);
    navigator->AdjustAmpBoth(1);
    navigator->updateViewScales();
  }
  if (eegView)
    eegView->refreshPixmap(nullptr, false);
}

void QVornaMain::setupResultView() {
  ResultsSignalSet* first = doc->resultsSignalSets.value(0, nullptr);
  if (!first || !first->hasEntry()) {
    updateControlsForState(3, true, false, false);
    return;
  }
  if (graphicsView) {
    graphicsView->clearScene();
    graphicsView->buildScene();
  }
  if (QVornaPropertiesWnd) {
    // A new, empty properties view for the results.
    replacePropertiesView();
    if (QVornaPropertiesWnd->propertiesView)
      QVornaPropertiesWnd->propertiesView->mode = 1;
  }
  fillDataSetProperties(true);
  refreshProperties();
  // The whole of the longest result signal: one standing at its rows' times lasts until its
  // last row, one of regular rows one unit per row.
  const double longest = graphicsView ? graphicsView->recordingDuration(true) : 0.0;
  setVisibleRange(*doc, 0.0, longest);
  setTimeSpinMaximum(longest);
  if (graphicsView)
    graphicsView->updateVisibleRange(0, true);
  dockDatabaseSignalList->setEnabled(true);
  updateControlsForState(3, true, false, false);
}

void QVornaMain::finishedStageZero(int analysis) {
  int started = 0;
  qsizetype queued = 0;
  int shown = 0;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    started = analysisJobs.jobsStarted;
    queued = analysisJobs.jobFiles.size();
    shown = analysisJobs.shownDataSets;
  }
  if (started < queued && !finishCalledDirectly) {
    // Further jobs are queued: the queue is drawn once, when its last job has finished.
    qCDebug(logCategory) << "OnAnalysisThreadFinished OnPostponedAnalysisTimer";
    OnPostponedAnalysisTimer();
    QVLog->logProgressBar->hide();
    return;
  }
  if (stopRequested)
    releaseStopRequest();
  actionRunPreProcessing->setEnabled(true);
  QVLog->logProgressBar->hide();
  const bool eegInFront =
      centralTabWidget && centralTabWidget->widget(0) == eegViewContainer.data();
  for (int i = shown; i < started; ++i) {
    switch (analysis) {
    case QVorna::ECG: {
      setupGraphicsDataSet(i, documentDuration());
      // Beats after the first stage were resumed from the database and are being edited: they
      // can be saved as after the R-wave stage.
      bool beats = false;
      {
        QMutexLocker lock(&doc->documentMutex);
        const vornaData::vornaDataSet* ds = doc->dataSets.value(i, nullptr);
        beats = ds && !ds->dataTraces.empty() && ds->dataTraces.front() &&
                !ds->dataTraces.front()->EventLists.empty() &&
                !ds->dataTraces.front()->EventLists.front().Events.empty();
      }
      updateControlsForState(1, true, true, beats);
      break;
    }
    case QVorna::EDA:
    case QVorna::MARKER:
      setupGraphicsDataSet(i, documentDuration());
      updateControlsForState(1, true, false, false);
      break;
    case QVorna::STARTLE:
      setupStartleDataSet(i);
      updateControlsForState(1, true, false, false);
      break;
    case QVorna::ERPERF:
      setupEegDataSet(i, QStringLiteral("AxesArrVertical"), false, false);
      checkFormatActions(1, analysis);
      resetNavigator();
      updateControlsForState(1, true, false, false);
      break;
    case QVorna::VIEWRAW:
      if (eegInFront) {
        setupEegDataSet(i, QStringLiteral("AxesArrVertical"), false, false);
        checkFormatActions(3, analysis);
        if (i == 0)
          resetNavigator();
      } else {
        setupGraphicsDataSet(i, 15.0); // s: the raw view pages through long recordings
      }
      updateControlsForState(3, true, false, false);
      break;
    case QVorna::VIEWEPOCH:
    case QVorna::VIEWAVERAGE:
    case QVorna::VIEWWAVELET:
      setupViewDataSet(i, analysis);
      updateControlsForState(4, true, false, false);
      break;
    case QVorna::VIEWRESULTS:
      if (!doc->resultsSignalSets.isEmpty()) {
        dockDatabaseSignalList->setEnabled(true);
        if (QVornaDBSignalList)
          QVornaDBSignalList->updatesBlocked = false;
        // The next step is made in the list.
        showDockWhole(dockDatabaseSignalList);
      }
      updateControlsForState(3, true, false, false);
      break;
    default:
      setupGraphicsDataSet(i, documentDuration());
      updateControlsForState(3, true, false, false);
      break;
    }
  }
  QVLog->logProgressBar->hide();
  // The sensor editor shows the set of the viewed epochs, averages or wavelets.
  if (QVEConfigEd && started > shown &&
      (analysis == QVorna::VIEWEPOCH || analysis == QVorna::VIEWAVERAGE ||
       analysis == QVorna::VIEWWAVELET))
    QVEConfigEd->setSensorConfiguration(vornaData::vornaSensorConfig(doc->sensorConfig));
  // The docks and actions that need data follow what is loaded now.
  updateDataActions();
}

void QVornaMain::finishedLaterStage(int analysis, int stage, bool runEnded) {
  // Every request of the results dock is a stage of its own, so their count has no end: each
  // one is drawn, the seventh as the first.
  if (analysis == QVorna::VIEWRESULTS) {
    setupResultView();
  } else if (stage > 6) {
    updateControlsForState(3, true, false, false);
  } else if (analysis == QVorna::ERPERF && stage <= 5) {
    const bool projected = stage >= 2;
    setupEegDataSet(
        0, projected ? QStringLiteral("AxesArrProjected") : QStringLiteral("AxesArrVertical"),
        false, stage >= 4);
    checkFormatActions(projected ? 2 : 1, analysis);
    resetNavigator();
    if (stage == 2)
      axesToolbar->setEnabled(true);
    updateControlsForState(stage == 5 ? 3 : 1, true, false, false);
  } else if (analysis == QVorna::ECG && (stage == 1 || stage == 2)) {
    refreshGraphics();
  } else if (analysis == QVorna::EDA && stage <= 4) {
    refreshGraphics();
    // The stage that stored the result rows ends the analysis (the decomposition chosen in its
    // prompt decides which stage that is): nothing is left to resume.
    if (runEnded)
      updateControlsForState(3, true, false, false);
  } else if (stage == 3 && analysis != QVorna::ERPERF) {
    actionResumeAnalysis->setEnabled(false);
  } else {
    updateControlsForState(3, true, false, false);
  }
  // A stop that arrived after the stage had finished is over now as well.
  if (stopRequested)
    releaseStopRequest();
  QVLog->logProgressBar->hide();
  updateDataActions();
}

void QVornaMain::OnAnalysisThreadFinished() {
  const WayOnAfterAnalysis wayOn{*this, true};
  const int analysis = currentAnalysisType();
  bool saveOnly = false;
  bool runEnded = false;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    runEnded = std::exchange(analysisJobs.runEnded, false);
    const int started = analysisJobs.jobsStarted;
    if (started >= 1 && started <= static_cast<int>(analysisJobs.jobs.size()) &&
        analysisJobs.jobs[static_cast<std::size_t>(started - 1)]->saveEdited) {
      analysisJobs.jobs[static_cast<std::size_t>(started - 1)]->saveEdited = false;
      saveOnly = true;
    }
  }
  if (saveOnly) {
    // A save that ended without storing (an overwrite declined) keeps the edits unsaved.
    const bool stored = doc && doc->resultsSaved;
    if (stored)
      forgetUnsavedEdits();
    endUnsavedEditsSave(stored);
    updateControlsForState(controlState, true, false, false);
    return;
  }
  if (runEnded)
    endUnsavedEditsWithJob(analysis);
  if (batchRunning) {
    if (!stopRequested) {
      continueBatchRun();
      return;
    }
    releaseStopRequest();
    actionRunPreProcessing->setEnabled(true);
    endBatchRun();
    // The stop came after the stage had ended, so the thread's own stop path did not give the
    // cursor back: the batch's wait cursor and progress bar end here.
    setCursor(Qt::ArrowCursor);
    QVLog->logProgressBar->hide();
    updateControlsForState(0, true, false, false);
    return;
  }
  try {
    const int stage = currentStage;
    if (stage < 0)
      QVLog->logProgressBar->hide();
    else if (stage == 0) {
      finishedStageZero(analysis);
      applyWorkspaceStyles();
    } else
      finishedLaterStage(analysis, stage, runEnded);
  } catch (const std::exception& e) {
    QVornaUi::showMessage(this, QMessageBox::Question, workerBoxTitle(),
                          tr("A C++ exception was thrown in OnAnalysisThreadFinished: ") +
                              QStringLiteral("\n\n") + QString::fromLatin1(e.what()));
    updateControlsForState(3, true, false, false);
  } catch (...) {
    QVornaUi::showMessage(this, QMessageBox::Question, workerBoxTitle(),
                          tr("An unknown error occured in OnAnalysisThreadFinished."));
    updateControlsForState(3, true, false, false);
  }
}

void QVornaMain::OnAnalysisThreadCanceled() {
  // Queued jobs wait for the user after a cancel, so the way on is said with them too.
  const WayOnAfterAnalysis wayOn{*this, false};
  // The canceled run has moved the queue back to its own start; the postponed-job timer would
  // start that very job again every 500 ms, for ever. Queued jobs wait for the user instead.
  if (jobDispatcher)
    jobDispatcher->postponedAnalysisTimer().stop();
  bool saveOnly = false;
  bool readFailed = false;
  QString readFailure;
  QString unreadFile;
  bool refused = false;
  bool runRefused = false;
  int refusedStage = 0;
  QString refusal;
  QString failure;
  bool onlyJob = false;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    readFailed = std::exchange(analysisJobs.readFailed, false);
    readFailure = std::exchange(analysisJobs.readFailure, QString());
    // A run that could not read, or was refused, has undone its start: its job is the one at
    // jobsStarted.
    unreadFile = analysisJobs.jobFiles.value(analysisJobs.jobsStarted);
    refused = std::exchange(analysisJobs.recordingRefused, false);
    runRefused = std::exchange(analysisJobs.runRefused, false);
    refusedStage = std::exchange(analysisJobs.refusedStage, 0);
    refusal = std::exchange(analysisJobs.refusal, QString());
    failure = std::exchange(analysisJobs.failure, QString());
    onlyJob = analysisJobs.jobs.size() == 1;
    // The job that ran is the one at jobsStarted - 1, as in the finished handler.
    const int at = analysisJobs.jobsStarted - 1;
    if (at >= 0 && at < static_cast<int>(analysisJobs.jobs.size()) &&
        analysisJobs.jobs[static_cast<std::size_t>(at)]->saveEdited) {
      analysisJobs.jobs[static_cast<std::size_t>(at)]->saveEdited = false;
      saveOnly = true;
    }
  }
  if (saveOnly) {
    endUnsavedEditsSave(false);
    updateControlsForState(controlState, true, false, false);
    return;
  }
  if (batchRunning && !stopRequested) {
    // The file failed: the run has said why, in the words of its log; a run that did not (a
    // stand-in of the tests) leaves its lines to be searched (the last of them may still wait in
    // the channel).
    OnAnalysisUpdateLog();
    noteBatchOutcome(true, failure.isEmpty() ? QVornaBatch::failureReason(batchFileLog)
                                             : QVornaBatch::logLineText(failure));
    if (doc->studyDefinition.ERPERF_GeneralContinueWithNextFileIfErrorStatus) {
      currentStage = lastStageIndex();
      continueBatchRun();
      return;
    }
    // Without "continue with the next file" the batch ends here rather than waiting for ever
    // with its flag set; the failed file stays shown.
    if (QVLog)
      QVLog->appendHtml(tr("... batch processing ended: the current file could not be "
                           "processed."));
    const QVornaBatch::Summary summary = reportBatchSummary(true);
    endBatchRun();
    updateControlsForState(0, true, false, false);
    showBatchSummary(summary);
    return;
  }
  if (batchRunning) {
    releaseStopRequest();
    actionRunPreProcessing->setEnabled(true);
    endBatchRun();
    QVLog->logProgressBar->hide();
    // The thread reports before its run has ended; a reset now would ask to stop it again.
    waitForAnalysisEnd();
    NewVorna(false);
    updateControlsForState(0, true, false, false);
    return;
  }
  // A stop request is over once its run has ended, also outside batch runs: otherwise the held
  // mutex would stop the next run at once.
  if (stopRequested)
    releaseStopRequest();
  int dataSets = 0;
  {
    QMutexLocker lock(&doc->documentMutex);
    dataSets = static_cast<int>(doc->dataSets.size());
  }
  // A file whose samples could not be read was never opened: it leaves no job behind, or every
  // later opening would start that job again before its own. Opened into an empty window, the
  // window goes back to where it was before the opening (its error stays in the log) instead of
  // naming the file and offering to analyse or save it; opened beside other data sets, it goes
  // alone and the jobs queued behind it run. The reason is told in a box as an opening's is.
  if (readFailed && !workspaceReading()) {
    // The reader's own heading ("error in ReadBiopacData - file:") and the path again are left
    // out: the box names the file.
    const QString told = tr("The file\n\n%1\n\ncannot be read:\n\n%2")
                             .arg(unreadFile, QVornaBatch::openingReason(readFailure, unreadFile));
    QVLog->logProgressBar->hide();
    waitForAnalysisEnd();
    // A calculation still running keeps the workspace (NewVorna asks to stop it first): the
    // file then goes alone as beside other data sets.
    if (!(onlyJob && dataSets <= 1 && NewVorna(false))) {
      dropUnreadOpening();
      bool kept = false;
      {
        QMutexLocker lock(&doc->documentMutex);
        kept = !doc->dataSets.isEmpty();
      }
      updateControlsForState(kept ? 1 : 0, true, false, false);
    }
    reportOpeningRefusal(told);
    return;
  }
  // A refused recording (another recording's results hold its key) has nothing to resume and
  // nothing of its own to save: the window is as after an ended analysis. So has any run that
  // was refused: a resume would only meet the same refusal, and its reason names what to mend
  // before the analysis starts again. What earlier stages left can still be saved. Only a run
  // canceled by the user waits to be resumed.
  if (refused || (runRefused && refusedStage == 0))
    updateControlsForState(3, true, true, false);
  else if (runRefused)
    updateControlsForState(3, true, false, false);
  else
    updateControlsForState(1, true, false, false);
  QVLog->logProgressBar->hide();
  // The reason comes in a box as well as in the log (unless the run has shown one itself),
  // naming the recording.
  if (!refusal.isEmpty()) {
    const QString reason = QVornaDockWidgets::QVornaLogger::workerLinePlain(refusal).trimmed();
    QVornaUi::showMessage(
        this, QMessageBox::Warning, workerBoxTitle(),
        unreadFile.isEmpty()
            ? tr("The analysis cannot go on:\n\n%1").arg(reason)
            : tr("The analysis of\n\n%1\n\ncannot go on:\n\n%2").arg(unreadFile, reason));
  }
}

void QVornaMain::dropUnreadOpening() {
  dropOpeningDataSet(analysisJobs.takeUnreadJob());
  // The title names the file opened last of those that stay, as its opening did.
  QString last;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    last = analysisJobs.jobFiles.isEmpty() ? QString() : analysisJobs.jobFiles.last();
  }
  if (last.isEmpty())
    setCurrentWorkspaceFile(*this, QString());
  else
    setWindowTitle(tr("%1[*] - %2").arg(QFileInfo(last).fileName(), QVornaUi::kBoxTitle));
  if (jobDispatcher)
    jobDispatcher->continueQueue();
}

void QVornaMain::endBatchRun() { resetBatchState(); }

void QVornaMain::continueBatchRun() { advanceBatch(); }

} // namespace QVornaMainWindow
