// The main window's exclusive action groups and the graphics view's two context menus.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornasensorconfigeditor.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"

#include <initializer_list>

namespace QVornaMainWindow {

namespace {

// Qt's action groups are exclusive by default, so checking one checkable action unchecks the one
// checked before: with red checked in the colour group, choosing blue clears red. Null entries are
// skipped, so a list of eight with one null gives a group of seven. The group belongs to the
// parent, but the actions keep their own owner. An action can sit in only one group: adding it to
// a second takes it out of the first, so list an action in one group only.
QActionGroup* makeGroup(QObject* parent, std::initializer_list<QAction*> actions) {
  auto* group = new QActionGroup(parent);
  for (QAction* action : actions)
    if (action)
      group->addAction(action);
  return group;
}

} // namespace

// Runs once the form's actions and both sensor configuration editors exist: makeGroup accepts null
// actions, but actionNColor and the editors' members are reached directly. A second run would move
// the actions into new groups and leave the old, emptied ones as children of the window.
void QVornaMain::createActionGroups() {
  lineStyleGroup =
      makeGroup(this, {actionSolid, actionDashed, actionDotted, actionDashDot, actionDashDotDot});
  aemTrialsGroup = makeGroup(this, {actionShowAEM, actionShowTrials});
  colorGroup =
      makeGroup(this, {actionColorBlue, actionColorRed, actionColorGreen, actionColorBlack,
                       actionColorCyan, actionColorMagenta, actionColorYellow, actionColorOrange});
  // With two actions the group works as a switch: clicking the one already checked leaves it
  // checked, so the mode changes only through its partner.
  mapperGroup = makeGroup(this, {actionActivateMapper, actionDeactivateMapper});
  graphTypeGroup =
      makeGroup(this, {actionGraphTypeSingle, actionGraphTypeSingleInfo, actionGraphTypeAllSurf,
                       actionGraphTypeAllSurfInfo, actionGraphTypeColumnsAndRows,
                       actionGraphTypeColumnsAndRowsInfo});
  mapColorModeGroup =
      makeGroup(this, {actionNColor, actionColorByAmp, actionPColor, actionTColor, actionFColor});
  // N colour is the map colour mode a fresh window starts with, in the study dialog too: one not
  // built yet takes it when it is built, and the viewer's legend follows the mode now.
  actionNColor->setChecked(true);
  // ifBuilt only looks. Going through the member's plain pointer conversion, as the study action
  // routes do, would build the dialog here and lose the start-up time saved.
  if (QVornaDialogs::QVornaConfigureStudyDialog* study = configureStudyDialog.ifBuilt()) {
    study->OnVIEWAVERAGENColor();
  } else {
    // The callback captures nothing and gets the finished dialog as its argument, so it holds no
    // pointer that could go stale before the first use.
    configureStudyDialog.whenBuilt(
        [](QVornaDialogs::QVornaConfigureStudyDialog* built) { built->OnVIEWAVERAGENColor(); });
    // Without the dialog, the viewer is marked here directly. The flags are set before the repaint
    // is asked for, and they are set for offscreen rendering too, where only the update call is
    // left out.
    if (glViewer) {
      glViewer->m_legendDirty = true;
      glViewer->m_legendEnabled = true;
      glViewer->m_headColorsDirty = true;
      if (!glViewer->m_offscreenRendering)
        glViewer->update();
    }
  }
  renderTypeGroup =
      makeGroup(this, {actionAreasWithContour, actionSmoothTransitions, actionAreasWithoutContour,
                       actionColouredWireframe, actionWireframe});
  headModelGroup = makeGroup(this, {actionHeadModelStandard, actionHeadModelBrain,
                                    actionHeadModelBrainSmoothed, actionHeadModelHeadWithNeck,
                                    actionBrainWithCerebellum, actionHeadModelBrainWithCBSmoothed});
  colormapGroup = makeGroup(this, {actionColormapJet, actionColormapGalaxy, actionColormapSahara,
                                   actionColormapHot, actionColormapCool, actionColormapBone,
                                   actionColormapGray, actionColormapSignificance});
  dataFormatGroup =
      makeGroup(this, {actiOnDataFormatACQ, actiOnDataFormatVIV, actiOnDataFormatEGI,
                       actiOnDataFormatBDF, actiOnDataFormatCNT, actiOnDataFormatDRIMS,
                       actiOnDataFormatTXT, actiOnDataFormatVPD, actionDataformatGTEC});
  sensorFormatGroup = makeGroup(this, {actionSensorformatIndividual, actionSensorformatDefault});
  dataTypeGroup =
      makeGroup(this, {actionDatatypeScalp, actionDataTypeLaplacian, actionDatatypeField,
                       actionDatatypeStatsF, actionDataTypeStatsP, actionDatatypeMN2});
  // The EEG view's legend names the data type's quantity and unit, as the map's does.
  for (QAction* action : dataTypeGroup->actions())
    connect(action, &QAction::toggled, this, [this] {
      // The view and its legend are looked up at each signal, so either may be missing or replaced
      // later. Switching types emits toggled twice, from the action switched off and from the one
      // switched on.
      if (eegView && eegView->legendBox)
        eegView->legendBox->update();
    });
  analysisTypeGroup =
      makeGroup(this, {actionAnalysisTypeECG,         actionAnalysisTypePULSE,
                       actionAnalysisTypeBP,          actionAnalysisTypeICG,
                       actionAnalysisTypeCO2,         actionAnalysisTypeEDA,
                       actionAnalysisTypeStartle,     actionAnalysisTypeMARKER,
                       actionAnalysisTypeERPERF,      actionAnalysisTypeRESP,
                       actionAnalysisTypeEMG,         actionAnalysisTypeRESPCALIB,
                       actionAnalysisTypeSPECTRAL,    actionAnalysisTypeCROSSSPECTRAL,
                       actionAnalysisTypeWAVELET,     actionAnalysisTypeACCEL,
                       actionAnalysisTypeVIEWRAW,     actionAnalysisTypeVIEWEPOCH,
                       actionAnalysisTypeVIEWAVERAGE, actionAnalysisTypeVIEWSQL,
                       actionAnalysisTypeVIEWWAVELET});
  scalpMethodGroup = makeGroup(this, {actionScalppotential, actionLaplacian, actionPerrin,
                                      actionMN8cm, actionMN6cm, actionMN4cm, actionMN2cm});
  axesArrangementGroup =
      makeGroup(this, {actionAxesArrProjected, actionAxesArrVertical, actionAxesArrTiled});
  sensorCoordinatesGroup = makeGroup(
      this, {QVEConfigEd->actionSphericalCoordinates, QVEConfigEd->actionCartesianCoordinates});
  selectionTypeGroup =
      makeGroup(this, {actionSelectionRubberband, actionSelectionHorizontal, actionSelectionHand,
                       actionSelectionArrow, actionSelectionText});
  // Kept apart from the coordinates group, though both use the same editor's actions, so that
  // choosing degrees leaves the spherical or Cartesian choice alone.
  sensorAngleUnitGroup = makeGroup(this, {QVEConfigEd->actionRadians, QVEConfigEd->actionDegrees});
  megSensorSystemGroup =
      makeGroup(this, {QVMEGSConfigEd->actionMagnetoMeter, QVMEGSConfigEd->actionGradioMeter});
  setForGroup = makeGroup(this, {actionSetForOne, actionSetForAll});
  channelOrderGroup = makeGroup(this, {actionGroupedOrder, actionAlphabeticOrder});
  // The viewer's menus hold the form's actions, so they come after the form and the groups. Their
  // rows mirror the study dialog's editors: they are built with that dialog, not here.
  if (glViewer) {
    // Set before the menus are created, so the viewer can already reach the window while it builds
    // them.
    glViewer->mainWindow = this;
    glViewer->createContextMenus();
  }
}

// QAction::setMenu does not take ownership and these menus have no parent, so parentlessMenus
// keeps all four alive. The raw pointers stay valid as that container grows, because only the
// owning pointers move, not the menus.
void QVornaMain::createDataViewContextMenus() {
  auto menu = [this] {
    parentlessMenus.push_back(std::make_unique<QMenu>());
    return parentlessMenus.back().get();
  };
  selectionContextMenu = menu();
  selectionContextMenu->addAction(actionZoomInOnSelection);
  selectionContextMenu->addSeparator();
  selectionContextMenu->addActions(
      {actionExclude, actionConnect, actionSpline, actionSmooth, actionSelectionSpecial});
  QMenu* boxes = menu();
  boxes->addActions({actionDeleteBox, actionInsertBox});
  // The action is already an entry of the selection menu; giving it a menu turns that entry into a
  // submenu holding the box actions.
  actionSelectionSpecial->setMenu(boxes);

  eventContextMenu = menu();
  eventContextMenu->addActions({actionInsert, actionDelete, actionSetMissingEvent,
                                actionSetActiveEvent, actionEventsSpecial});
  QMenu* events = menu();
  events->addActions(
      {actionInsertAt50, actionInsertAt3366, actionContinueToTheRight, actionContinueToTheLeft});
  // Same pattern as the selection menu: the insert and continue actions open from this entry, and
  // the submenu must live as long as the action refers to it.
  actionEventsSpecial->setMenu(events);
}

} // namespace QVornaMainWindow
