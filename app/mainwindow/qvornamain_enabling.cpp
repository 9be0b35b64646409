// Which actions and docks are enabled: data-dependent actions, mapping actions, the ERP/ERF
// statistics entries; the stage count per analysis type; small slots run by GUI tasks.
#include "analysis/analysisjob.h"
#include "data/dataset.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornascorer.h"
#include "docks/qvornatexteditor.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include <QtGui/QUndoStack>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <initializer_list>

namespace QVornaMainWindow {

namespace {

// A menu shows the tips of its entries only when asked to: every menu holding the action is.
void showTipsInMenus(const QAction& action) {
  for (QObject* holder : action.associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder))
      menu->setToolTipsVisible(true);
}

const char* const kOwnStatusTip = "vornaOwnStatusTip";
const char* const kOffReason = "vornaOffReason";

// On with its own tips, or off with tips that say why (its own are kept for when it is on again;
// without a why, off keeps them too). The status line shows the status tip: it says the same.
template <class Item> void showTipsFor(Item& item, bool on, const QString& why) {
  static const char* const kTipWhenEnabled = "vornaTipWhenEnabled";
  if (!item.property(kTipWhenEnabled).isValid())
    item.setProperty(kTipWhenEnabled, item.toolTip());
  if (!item.property(kOwnStatusTip).isValid())
    item.setProperty(kOwnStatusTip, item.statusTip().isEmpty()
                                        ? item.property(kTipWhenEnabled).toString()
                                        : item.statusTip());
  const bool own = on || why.isEmpty();
  item.setToolTip(own ? item.property(kTipWhenEnabled).toString() : why);
  item.setStatusTip(own ? item.property(kOwnStatusTip).toString() : why);
}

template <class Item> void enableOrSayWhy(Item& item, bool on, const QString& why) {
  item.setEnabled(on);
  showTipsFor(item, on, why);
}

} // namespace

bool QVornaMain::dataPresent() const {
  if (!doc)
    return false;
  const int analysis = currentAnalysisType();
  if (analysis == QVorna::VIEWRESULTS)
    return !doc->resultsSignalSets.isEmpty() && doc->resultsSignalSets.first() &&
           doc->resultsSignalSets.first()->hasEntry();
  if (doc->dataSets.isEmpty() || !doc->dataSets.first())
    return false;
  const vornaData::vornaDataSet& first = *doc->dataSets.first();
  if (analysis == QVorna::VIEWWAVELET)
    return !first.waveletMats.empty();
  return !first.dataTraces.empty();
}

void QVornaMain::updateDataActions() {
  const int analysis = currentAnalysisType();
  const bool present = dataPresent();
  for (QAction* action : {actionSave,
                          actionSaveAs,
                          actionSaveVorna,
                          actionSaveDataSet,
                          actionSaveSensorSet,
                          actionZoomInOnSelection,
                          actionPaste,
                          actionCut,
                          actionBackground,
                          actionBaselineArea,
                          actionFrame,
                          actionCursor,
                          actionTriggerpoint,
                          actionGlobalPower,
                          actionLegend,
                          actionXTick,
                          actionXTickLabel,
                          actionYTick,
                          actionYTickLabel,
                          actionDataSetNames,
                          actionGrid,
                          actionSensorNames,
                          actionStep,
                          actionGroupAxes,
                          actionCursorLabel,
                          action2dChannelGroups,
                          action2dIntervals,
                          actionClipData,
                          actionShowData,
                          actionSnapshotCurves,
                          actionAxesArrVertical,
                          actionAxesArrTiled,
                          actionSelectionRubberband,
                          actionSelectionHorizontal,
                          actionSelectionHand,
                          actionSelectionArrow,
                          actionSelectionText,
                          actionShowTrialSelector,
                          actionShowNTrials})
    action->setEnabled(present);
  // Undo and Redo only with a step of the edit history to take back or do again: data alone
  // (a channel defined as bad, which is no edit) offers neither.
  actionUndo->setEnabled(present && editUndoStack && editUndoStack->canUndo());
  actionRedo->setEnabled(present && editUndoStack && editUndoStack->canRedo());
  for (QWidget* widget :
       {static_cast<QWidget*>(QVNavigator), static_cast<QWidget*>(QVornaIntervalMan),
        static_cast<QWidget*>(QVornaChanGroup), static_cast<QWidget*>(QVornaPropertiesWnd),
        static_cast<QWidget*>(eegHorzTopNavigator)})
    if (widget)
      widget->setEnabled(present);
  // The navigators' own controls, by name (the top navigator is enabled as a whole above).
  const auto enableNamed = [present](QWidget* owner, std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (QWidget* control = owner ? owner->findChild<QWidget*>(QLatin1String(name)) : nullptr)
        control->setEnabled(present);
  };
  enableNamed(eegHorzNavigator, {"FirstVisiblePointScroll"});
  enableNamed(eegVertNavigator,
              {"NVisibleChannelsSpin", "FirstVisibleChannelScroll", "NVisiblePointsSpin"});
  for (QAction* action :
       {actionNew, actionOpen, actionImport, actionHelp, actionAbout, actionTextEditor})
    action->setEnabled(true);
  actionPrintCurves->setEnabled(false);
  actionPrintZoomedCurve->setEnabled(false);
  // The results view's first plot is made in the dock: it is usable once the opening has filled
  // it with the database's tables and handed it over (its update block cleared), before any plot.
  if (QVornaDBSignalList) {
    const bool handedOver = doc && !doc->resultsSignalSets.isEmpty() &&
                            !QVornaDBSignalList->updatesBlocked &&
                            QVornaDBSignalList->ui.sourceTableCombo->count() > 0;
    QVornaDBSignalList->setEnabled(analysis == QVorna::VIEWRESULTS && (present || handedOver));
  }
  if (QVornaScore)
    QVornaScore->setScoringEnabled(present && analysis == QVorna::STARTLE);
  updateMapperActions();
  followFrontViewWithTimeToolBar();
  updateNavigateActions();
  // The ERP/ERF tools follow the opened averages too, not only when their menu opens: their
  // shortcuts and the status line see the same state as the menu.
  updateERPERFToolsMenu();
}

void QVornaMain::updateNavigateActions() {
  // Backward and forward go through the view in front's history: the EEG view's zoom levels or
  // the graphics view's navigation steps. Data alone (a paged recording) give no step to take.
  const bool present = dataPresent();
  bool back = false;
  bool forward = false;
  if (eegView && centralTabWidget && eegViewContainer &&
      centralTabWidget->widget(0) == eegViewContainer) {
    back = eegView->zoomLevel > 0;
    forward = eegView->zoomLevel < int(eegView->zoomRanges.size()) - 1;
  } else if (navigationUndoStack) {
    back = navigationUndoStack->canUndo();
    forward = navigationUndoStack->canRedo();
  }
  setZoomOutEnabled(present && back);
  setZoomInEnabled(present && forward);
}

void QVornaMain::updateMapperActions() {
  const bool ready = eegView && eegView->mappingReady;
  for (QAction* action : {actionActivateMapper,
                          actionDeactivateMapper,
                          actionBackView,
                          actionFrontView,
                          actionLeftView,
                          actionRightView,
                          actionTopView,
                          actionBottomView,
                          action2d3d,
                          actionScalppotential,
                          actionLaplacian,
                          actionPerrin,
                          actionMN8cm,
                          actionMN6cm,
                          actionMN4cm,
                          actionMN2cm,
                          actionShowSensors,
                          actionShowMEGSensors,
                          action3dChannelGroups,
                          action3dIntervals,
                          actionColorBar,
                          actionLatency,
                          actionShowFiducials,
                          actionShowAxes,
                          actionShow3dGrid,
                          actionSnapshot3d,
                          actionAxesArrProjected,
                          actionDataSetNames3d,
                          actionShowHeadShape,
                          actionCoverBySensorDistance,
                          actionCoverNonGroupSensors,
                          actionSnapshot3dview})
    action->setEnabled(ready);
  if (glViewer)
    glViewer->setEnabled(ready);
}

void QVornaMain::enableWithTip(QAction* action, bool enable, const QString& offTip) {
  enableOrSayWhy(*action, enable, offTip);
  showTipsInMenus(*action);
}

void QVornaMain::sayWhyWhenOff(QAction* action, const QString& why) {
  action->setProperty(kOffReason, why);
  showTipsFor(*action, action->isEnabled(), why);
  showTipsInMenus(*action);
  // Whoever turns it off or on, its tips follow; enableWithTip's own reason comes after.
  connect(action, &QAction::enabledChanged, action,
          [action](bool on) { showTipsFor(*action, on, action->property(kOffReason).toString()); });
}

void QVornaMain::describeEntriesInStatusLine() {
  // An entry without a status tip would show its tool bar's or dock's name ("file", "sensor
  // configuration") in the status line: it shows what it does, as its tool tip says.
  // A new tip renews the buttons that show the action: the unit button keeps its own words.
  const QString unitTip = timeUnitToolButton ? timeUnitToolButton->toolTip() : QString();
  for (QAction* action : findChildren<QAction*>()) {
    if (action->isSeparator() || !action->statusTip().isEmpty() ||
        action->property(kOwnStatusTip).isValid())
      continue;
    action->setStatusTip(action->toolTip());
  }
  if (timeUnitToolButton) {
    timeUnitToolButton->setToolTip(unitTip);
    timeUnitToolButton->setStatusTip(unitTip);
  }
  // The controls of the tool bars that show no action of their own; a picture says what the
  // box beside it sets.
  const std::pair<QWidget*, QString> controls[] = {
      {cameraThetaSpin, tr("Camera: polar angle theta [deg]")},
      {cameraPhiSpin, tr("Camera: azimuth phi [deg]")},
      {cameraZoomSpin, tr("Camera: zoom")},
      {studyFolderComboContainer, tr("Study folder: the folder in use, the recent ones to "
                                     "choose from")},
      {studyFolderCombo, tr("Study folder: the folder in use, the recent ones to choose from")}};
  for (const auto& [control, tip] : controls)
    if (control && control->toolTip().isEmpty())
      control->setToolTip(tip);
  for (const auto& [label, spin] :
       std::initializer_list<std::pair<QWidget*, QWidget*>>{{cameraThetaLabel, cameraThetaSpin},
                                                            {cameraPhiLabel, cameraPhiSpin},
                                                            {cameraZoomLabel, cameraZoomSpin},
                                                            {minTimeLabel, minTimeSpin},
                                                            {maxTimeLabel, maxTimeSpin},
                                                            {windowSizeLabel, windowSizeSpin}})
    if (label && spin && label->toolTip().isEmpty())
      label->setToolTip(spin->toolTip());
  for (QToolBar* bar : findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (QWidget* control = bar->widgetForAction(action);
          control && !(qobject_cast<QToolButton*>(control) &&
                       qobject_cast<QToolButton*>(control)->defaultAction()))
        if (control->statusTip().isEmpty())
          control->setStatusTip(control->toolTip());
  const QString noData = tr("%1: needs data: open a recording with File > Open datafile.");
  const auto off = [this](QAction* action, const QString& why) {
    sayWhyWhenOff(action, why.arg(QVornaUi::entryWords(action->text())));
  };
  off(actionUndo, tr("%1: no edit to take back."));
  off(actionRedo, tr("%1: no edit taken back to do again."));
  off(actionSaveVorna, tr("%1: the workspace has no file yet; save it once with Save workspace "
                          "as."));
  off(actionResumeAnalysis, tr("%1: no analysis waits between its stages."));
  for (QAction* action : {actionOpenDataFile, actionConfigureStudy})
    off(action, tr("%1: needs a study folder: choose one with File > Select studyfolder (a "
                   "folder holding a study definition)."));
  off(actionBrowseStudyFolder,
      tr("%1: the study folder stays while data are open or an analysis runs; start a new "
         "workspace with File > New qvorna workspace to choose another."));
  off(action3dChannelGroupsHideRemaining, tr("%1: needs Show sensor group colors (3d) on."));
  for (QAction* action : {actionShowNTrials, actionShowTrialSelector, actionAxesArrVertical,
                          actionAxesArrTiled, actionAxesArrProjected})
    off(action, noData);
  for (QAction* action : {actionCoverBySensorDistance, actionCoverNonGroupSensors})
    off(action, tr("%1: needs a map: activate the mapper on data with sensor places."));
  updateNavigateActions();
  // Nothing is open yet: the ERP/ERF tools are off from the start, saying what they need.
  updateERPERFToolsMenu();
}

void QVornaMain::updateERPERFToolsMenu() {
  const int analysis = currentAnalysisType();
  const bool enable = (analysis == QVorna::VIEWAVERAGE || analysis == QVorna::VIEWWAVELET) && doc &&
                      !doc->dataSets.isEmpty();
  for (QAction* action :
       {actionRunANOVA, actionRunANOVAWithPermutations, actionClusterLevelAnalysis,
        actionERPERFAverages, actionTTest, actionTTestWithPermutations, actionERPERFDifferences,
        actionSourceLocalization})
    enableWithTip(action, enable,
                  tr("%1: needs averages or wavelets opened (the analysis VIEWAVERAGE or "
                     "VIEWWAVELET, then File > Open datafile).")
                      .arg(QVornaUi::entryWords(action->text())));
}

void QVornaMain::followFrontViewWithTimeToolBar() {
  // The EEG view moves through a recording's window, and through trials, with its own scroll
  // bar: there the boxes would change nothing.
  const bool eeg = timeAxisView() == 2;
  const bool reaches = !eeg || !firstDataSet(doc) || eegView->movesShownPoints();
  const QString why = tr("The EEG view moves through these data with its own scroll bar.");
  for (QWidget* control : std::initializer_list<QWidget*>{minTimeSpin, maxTimeSpin, windowSizeSpin,
                                                          timeUnitToolButton})
    if (control)
      enableOrSayWhy(*control, reaches, why);
  // Without data there is no time axis for the unit, the clock time or the whole interval.
  const bool loaded = firstDataSet(doc) != nullptr;
  const QString noData = tr("Needs data: open a recording with File > Open datafile.");
  enableOrSayWhy(*actionTotalInterval, loaded && reaches, loaded ? why : noData);
  for (QAction* unit : {actionSecs, actionMins, actionHours, actionTimeFormatDaytime}) {
    enableOrSayWhy(*unit, loaded, noData);
    showTipsInMenus(*unit);
  }
  if (eeg && reaches)
    eegView->showTimeWindowControls();
}

QList<QAction*> QVornaMain::entriesWithoutBehaviour() const {
  // No calculation file is written or read: the calculate dialog's buttons that show these
  // would open, list or save nothing.
  return {actionPrintCurves, actionPrintZoomedCurve, actionPrint3d, actionPrint3dView,
          actionSnapshotZoomedCurve, actionExtractTrials, actionBatchPlot, actionBatchPlot2d,
          actionBatchPlot3d, actionClearCalculation, actionSaveCalculation, actionOpenCalculation,
          actionOpenRecentCalculation, actionSetCalculation,
          // The statistics window's button: no post-hoc test is computed.
          actionANOVAPostHocs,
          // The EEG view's context menu offers them; no trial is accepted or rejected there.
          actionAcceptTrial, actionRejectTrial,
          // The tool reads each file and writes nothing: no reduction, decimation or output
          // file is defined for it, so a set-up would end in "nothing was written".
          actionReduce_Decimate};
}

QString QVornaMain::notBuiltTip(const QString& name) {
  return tr("%1: not available yet, this version of the program does not do it.").arg(name);
}

void QVornaMain::disableEntriesWithoutBehaviour() {
  // Offered but doing nothing, they would answer a click with silence; the enabling steps leave
  // them out, so they stay off whatever is loaded.
  for (QAction* action : entriesWithoutBehaviour()) {
    const QString tip = notBuiltTip(QVornaUi::entryWords(action->text()));
    action->setEnabled(false);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    showTipsInMenus(*action);
  }
  // View > Windows and View > Toolbars entries with no window or tool bar behind them (the 3-D
  // graph types are chosen with the mapper's buttons): checked, they would tell of a window
  // that is nowhere. Their keys stay, so stored workspaces and desktop layouts still read.
  for (QAction* action :
       {actionWindowsPreprocessing, actionWindowPlotMenu, actionToolbars3dGraphType})
    action->setVisible(false);
  // Only the recent workspaces are kept (they end the File menu); the other lists would stay
  // empty submenus.
  const QString recentTip = tr("%1: this version keeps only the list of recent workspaces, "
                               "at the end of the File menu.");
  for (QMenu* menu : {menuRecentFiles, menuRecentDatafiles, menuRecentSensorConfigurations,
                      menuRecentSensorGroups, menuRecentBatchfiles, menuRecentIntervalfiles,
                      menuRecentPreprocessingfiles, menuRecentStatisticalDesigns}) {
    QAction* entry = menu->menuAction();
    const QString tip = recentTip.arg(QVornaUi::entryWords(entry->text()));
    entry->setEnabled(false);
    entry->setToolTip(tip);
    entry->setStatusTip(tip);
    showTipsInMenus(*entry);
  }
}

int QVornaMain::lastStageIndex() const {
  // Without a document the study's defaults hold.
  if (!doc)
    return lastStageOf(currentAnalysisType(), QVornaData::QVornaDef());
  return lastStageOf(currentAnalysisType(), doc->studyDefinition);
}

void QVornaMain::setZoomInEnabled(bool enabled) {
  enableWithTip(actionZoomIn, enabled,
                tr("Navigate forward: no later view to go to; Navigate backward first."));
}
void QVornaMain::setZoomOutEnabled(bool enabled) {
  enableWithTip(actionZoomOut, enabled,
                tr("Navigate backward: no earlier view to go back to; zoom in first (a "
                   "selection, a sensor or a group)."));
}
void QVornaMain::setNewEnabled(bool enabled) { actionNew->setEnabled(enabled); }
void QVornaMain::setOpenEnabled(bool enabled) { actionOpen->setEnabled(enabled); }
void QVornaMain::setImportEnabled(bool enabled) { actionImport->setEnabled(enabled); }
void QVornaMain::setSaveEnabled(bool enabled) { actionSave->setEnabled(enabled); }
void QVornaMain::setSaveAsEnabled(bool enabled) { actionSaveAs->setEnabled(enabled); }

void QVornaMain::toolTextEditor() {
  if (!textEditor)
    return;
  textEditor->setVisible(isActionChecked(QStringLiteral("TextEditor")));
}

void QVornaMain::updateEnableUndoRedo(int) {
  if (destroying || !editUndoStack)
    return;
  actionUndo->setEnabled(editUndoStack->canUndo());
  actionRedo->setEnabled(editUndoStack->canRedo());
}

void QVornaMain::updateEnableZoomInZoomOut(int) {
  if (destroying || !navigationUndoStack)
    return;
  setZoomOutEnabled(navigationUndoStack->canUndo());
  setZoomInEnabled(navigationUndoStack->canRedo());
}

void QVornaMain::documentWasModified() { setWindowModified(true); }

void QVornaMain::ensureDockVisible() {
  if (!dockLog->isVisible())
    dockLog->show();
  dockLog->raise();
  if (QWidget* content = dockForm(dockLog))
    content->setFocus(Qt::OtherFocusReason);
}

void QVornaMain::OnClearAnalysis() {}
void QVornaMain::OnOpenAnalysis() {}
void QVornaMain::OnSaveAnalysis() {}
void QVornaMain::OnSetAnalysis() {}
void QVornaMain::OnGetBatch(bool) {}

} // namespace QVornaMainWindow
