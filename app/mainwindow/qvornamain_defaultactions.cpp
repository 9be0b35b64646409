// The tool buttons of the docks and dialogs that carry no code of their own: each shows one
// action as its default action (icon, text, tip, checked and enabled state) and triggers it.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamapper.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "widgets/qvornapushlabel.h"

namespace QVornaMainWindow {

// The full table: it builds the three dialogs that are otherwise made on first use, so that their
// buttons and actions can be found. Pairing at the start uses the other mode, which leaves them
// unbuilt.
QList<QVornaMain::ButtonAction> QVornaMain::buttonActionTable() { return buttonActionRows(false); }

// Collects one row per button, looking up button and action by object name. With builtOnly set, a
// dialog not yet built counts as a null host, and its rows are still added, without a button.
// Number and order of the rows are thus the same in both modes, and whoever uses a row has to
// check its pointers.
QList<QVornaMain::ButtonAction> QVornaMain::buttonActionRows(bool builtOnly) {
  QList<ButtonAction> table;
  // actionOwner null: the main window's form action of that name; else the owner's own action.
  const auto add = [this, &table](QWidget* host, const char* button, QObject* actionOwner,
                                  const char* action) {
    ButtonAction row;
    row.host = host;
    row.buttonName = QLatin1String(button);
    row.actionName = QLatin1String(action);
    // findChild searches the host's whole tree for the exact name, so a button renamed in a form
    // drops out of its pair without an error at build time. A null host has nothing to search.
    if (host)
      row.button = host->findChild<QToolButton*>(row.buttonName);
    // A null owner always means the main window. An unbuilt dialog passed as its own actions'
    // owner is null too, so its names are then looked up in the window; its rows have no button,
    // so pairing does nothing with them.
    row.action = (actionOwner ? actionOwner : static_cast<QObject*>(this))
                     ->findChild<QAction*>(row.actionName);
    table.append(row);
  };
  // These two rows are filled from members directly, in the order host, button name, action name,
  // button, action, and need no search.
  ButtonAction snapshot{fileToolBar, QStringLiteral("snapshotMenuButton"),
                        QStringLiteral("actionSnapshotCurves"), snapshotMenuButton,
                        actionSnapshotCurves};
  ButtonAction print{fileToolBar, QStringLiteral("printMenuButton"),
                     QStringLiteral("actionPrintCurves"), printMenuButton, actionPrintCurves};
  table << snapshot << print;

  // The navigator is both host and action owner. createConnections sets the same three pairs
  // itself, so a change to one of them belongs in both places.
  QWidget* nav = QVNavigator;
  add(nav, "adjustbothButton", nav, "actionAdjustAmpBoth");
  add(nav, "adjusttopButton", nav, "actionAdjustMaxAmp");
  add(nav, "adjustbottomButton", nav, "actionAdjustMinAmp");
  // get() would build the dialog here, ifBuilt() gives null until something else has built it.
  QWidget* study = builtOnly ? configureStudyDialog.ifBuilt() : configureStudyDialog.get();
  add(study, "sensorColorField", study, "actionSelectSensorColor");
  add(study, "coverColorField", study, "actionSelectCoverColor");
  // The window's own action sits on this button, so the dialog and the window's menus share one
  // checked and enabled state.
  add(study, "ncolorButton", nullptr, "actionNColor");
  add(study, "pvalueButton", nullptr, "actionPColor");
  add(study, "tvalueButton", nullptr, "actionTColor");
  add(study, "fvalueButton", nullptr, "actionFColor");
  add(study, "colorbyampButton", nullptr, "actionColorByAmp");
  add(study, "flipcolormapButton", nullptr, "actionFlipColorMap");
  add(study, "deleteCoefficientFilesButton", study, "actionDeleteCoefficients");
  add(study, "showColorbarButton", nullptr, "actionColorBar");
  add(study, "showLatencyButton", nullptr, "actionLatency");
  add(study, "showSensorButton", nullptr, "actionShowSensors");
  add(study, "coverByDistanceButton", nullptr, "actionCoverBySensorDistance");
  // The docks are plain members, used as they are in both modes; a null one gives rows without
  // buttons.
  QWidget* grouper = QVornaChanGroup;
  add(grouper, "getSignificantButton", nullptr, "actionGetSignificant");
  add(grouper, "mirrorChannelGroupButton", nullptr, "actionMirrorSensorGroup");
  add(grouper, "loadSensorGroupButton", nullptr, "actionOpenGroupFile");
  add(grouper, "saveSensorGroupButton", nullptr, "actionSaveGroupFile");
  add(grouper, "saveSensorGroupAsButton", nullptr, "actionSaveGroupFileAs");
  add(grouper, "clearSensorGroupButton", nullptr, "actionClearGroupFile");
  add(grouper, "createGroupFileButton", nullptr, "actionAutoGroups");
  add(grouper, "sphericalDistanceButton", nullptr, "actionSetSphericalDistance");
  add(grouper, "setSensorGroupButton", nullptr, "actionSetSensorGroups");
  QWidget* batch = QVornaBatchMan;
  add(batch, "createBatchFileButton", nullptr, "actionCreateBatchFile");
  add(batch, "openBatchFileButton", nullptr, "actionOpenBatchFile");
  add(batch, "saveBatchFileButton", nullptr, "actionSaveBatchFile");
  add(batch, "saveBatchFileAsButton", nullptr, "actionSaveBatchFileAs");
  add(batch, "browseBatchFileButton", nullptr, "actionBrowseBatchFile");
  add(batch, "clearBatchFileButton", nullptr, "actionClearBatchFile");
  add(batch, "setBatchFileButton", nullptr, "actionSetBatchFile");
  add(batch, "exploreButton", nullptr, "actionExploreFolder");
  QWidget* intervals = QVornaIntervalMan;
  add(intervals, "clearIntervalFileButton", nullptr, "actionClearIntervalFile");
  add(intervals, "createIntervalFileButton", nullptr, "actionAutoIntervals");
  add(intervals, "openIntervalFileButton", nullptr, "actionOpenIntervalFile");
  add(intervals, "saveIntervalFileButton", nullptr, "actionSaveIntervalFile");
  add(intervals, "setIntervalFileButton", nullptr, "actionSetIntervalFile");
  // Coordinate system and angle unit are the editor's own actions, while loading, saving, setting
  // and clearing a sensor set are the window's.
  QWidget* sensors = QVEConfigEd;
  add(sensors, "sphericalButton", sensors, "actionSphericalCoordinates");
  add(sensors, "cartesianButton", sensors, "actionCartesianCoordinates");
  add(sensors, "clearSensorConfigButton", nullptr, "actionClearSensorSet");
  add(sensors, "loadSensorConfigButton", nullptr, "actionOpenSensorSet");
  add(sensors, "saveSensorConfigButton", nullptr, "actionSaveSensorSet");
  add(sensors, "setSensorConfigButton", nullptr, "actionSetSensorSet");
  add(sensors, "radiansButton", sensors, "actionRadians");
  add(sensors, "degreesButton", sensors, "actionDegrees");
  add(sensors, "saveSensorConfigTextButton", nullptr, "actionSaveSensorSetText");
  add(sensors, "saveSensorConfigHtmlButton", nullptr, "actionSaveSensorSetHtml");
  add(sensors, "saveSensorConfigAsButton", nullptr, "actionSaveSensorSetAs");
  QWidget* meg = QVMEGSConfigEd;
  add(meg, "magnetometerButton", meg, "actionMagnetoMeter");
  add(meg, "gradiometerButton", meg, "actionGradioMeter");
  // The trial selector belongs to the EEG view, so these rows find their buttons after
  // createCentralWidget has made that view.
  QWidget* trials = eegView ? eegView->trialSelector.data() : nullptr;
  add(trials, "showAEMButton", nullptr, "actionShowAEM");
  add(trials, "showTrialsButton", nullptr, "actionShowTrials");
  QWidget* calculate = builtOnly ? calculateDialog.ifBuilt() : calculateDialog.get();
  add(calculate, "loadDesignButton", nullptr, "actionOpenFactorialDesign");
  add(calculate, "loadRecentDesignButton", nullptr, "actionOpenRecentFactorialDesign");
  add(calculate, "saveDesignButton", nullptr, "actionSaveFactorialDesign");
  add(calculate, "saveDesignAsButton", nullptr, "actionSaveFactorialDesignAs");
  add(calculate, "clearDesignButton", nullptr, "actionClearFactorialDesign");
  // These two object names lack the usual "Button" ending. The search goes by the exact name, so
  // they must stay as the form has them.
  add(calculate, "autoGetSensorGroupNames", nullptr, "actionAutoGetSensorGroups");
  add(calculate, "autoGetIntervalNames", nullptr, "actionAutoGetIntervals");
  add(calculate, "saveCalculationButton", nullptr, "actionSaveCalculation");
  add(calculate, "openCalculationButton", nullptr, "actionOpenCalculation");
  add(calculate, "openRecentCalculationButton", nullptr, "actionOpenRecentCalculation");
  add(calculate, "clearCalculationButton", nullptr, "actionClearCalculation");
  // The properties container's button row (first to fourth) and the button beside its box.
  QWidget* properties = QVornaPropertiesWnd;
  add(properties, "alphabeticOrderButton", nullptr, "actionAlphabeticOrder");
  add(properties, "groupedOrderButton", nullptr, "actionGroupedOrder");
  // setupButtonActions connects this action to OnClearDataSet, so the button and the action's
  // other places all end in that slot.
  add(properties, "clearSetButton", nullptr, "actionClearSet");
  add(properties, "setForAllButton", nullptr, "actionSetForAll");
  add(properties, "setForOneButton", nullptr, "actionSetForOne");
  QWidget* stats = statsDialog;
  add(stats, "openRSessionButton", nullptr, "actionOpenRSession");
  add(stats, "rerunAnovaButton", nullptr, "actionRerunANOVA");
  // pairButtonAction knows this row by its button name and disables the action there; renaming the
  // button means changing that comparison too.
  add(stats, "posthocButton", nullptr, "actionANOVAPostHocs");
  add(stats, "graphsButton", nullptr, "actionANOVAGraphs");
  add(stats, "changeDesignButton", nullptr, "actionChangeDesign");
  QWidget* mapper = pMap;
  add(mapper, "activateMapperToolButton", nullptr, "actionActivateMapper");
  add(mapper, "deactivateMapperToolButton", nullptr, "actionDeactivateMapper");
  add(mapper, "graphTypeSingleButton", nullptr, "actionGraphTypeSingle");
  add(mapper, "graphTypeSingleInfoButton", nullptr, "actionGraphTypeSingleInfo");
  add(mapper, "graphTypeColumnsAndRowsButton", nullptr, "actionGraphTypeColumnsAndRows");
  add(mapper, "graphTypeColumnsAndRowsInfoButton", nullptr, "actionGraphTypeColumnsAndRowsInfo");
  // The one row whose button and action live in different widgets besides the window: the button
  // is the mapper's, the action the study dialog's. It depends on study above as well as on the
  // mapper.
  add(mapper, "leadFieldRecalcButton", study, "actionDeleteCoefficients");
  QWidget* options = builtOnly ? globalOptionsDialog.ifBuilt() : globalOptionsDialog.get();
  add(options, "PathExploreResourceButton", options, "actionOpenResourceFolder");
  return table;
}

// Asks for built dialogs only, so pairing at the start does not create the three that wait for
// their first use.
void QVornaMain::pairButtonActions() {
  for (const ButtonAction& row : buttonActionRows(true))
    pairButtonAction(row);
}

// The two special cases go by the row's button name, not by its pointers, so they take effect even
// when the button was not found. Each pass over the post-hoc row disables that action again,
// whatever its state was before.
void QVornaMain::pairButtonAction(const ButtonAction& row) {
  // Both halves are needed: a row with a missing button or action is skipped and leaves the button
  // as it was.
  if (row.button && row.action)
    row.button->setDefaultAction(row.action);
  // The colour-map flip is a switch, on the button as in the menu.
  if (row.buttonName == QLatin1String("flipcolormapButton")) {
    // Done on the action whether or not the dialog exists, so the menu entry is a switch from the
    // start; the button follows when there is one.
    actionFlipColorMap->setCheckable(true);
    if (row.button)
      row.button->setCheckable(true);
  }
  // Post-hoc tests become available only with a finished ANOVA.
  if (row.buttonName == QLatin1String("posthocButton"))
    actionANOVAPostHocs->setEnabled(false);
}

// Gives the vertical navigator's two link labels their texts and pictures and puts both in the
// linked state. It needs the navigator from createCentralWidget and does nothing without it.
void QVornaMain::setupLinkSwitches() {
  if (!eegVertNavigator)
    return;
  // The position is the state: 0 is not linked, 1 is linked. The pictures are passed in the same
  // order, unlocked first, so text and picture agree.
  const QStringList texts{QStringLiteral("not linked"), QStringLiteral("linked")};
  const auto setUp = [&texts](QVornaWidgets::QVornaPushLabel* link, const char* unlocked,
                              const char* locked) {
    if (!link)
      return;
    // The lists come before the state, as state 1 refers to their second entry: "linked" with the
    // locked picture.
    link->setStateLists(texts, {QLatin1String(unlocked), QLatin1String(locked)});
    link->setStateSilent(1);
  };
  setUp(eegVertNavigator->NVisibleChanApplyLink, ":/Resource/VertAutoUnLockTop_12.xpm",
        ":/Resource/VertAutoLockTop_12.xpm");
  setUp(eegVertNavigator->NVisiblePointsApplyLink, ":/Resource/VertAutoUnLockBottom_12.xpm",
        ":/Resource/VertAutoLockBottom_12.xpm");
}

// Meant to run once, after the docks and the EEG view exist. Pairing could be repeated, but a
// second call would also connect the clear action again, and one click would then remove two data
// sets.
void QVornaMain::setupButtonActions() {
  pairButtonActions();
  // Both links start linked; nothing is told, as nothing has changed yet.
  setupLinkSwitches();
  connect(actionClearSet, &QAction::triggered, this, &QVornaMain::OnClearDataSet);
}

} // namespace QVornaMainWindow
