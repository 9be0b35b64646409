// The viewer's right-click menu: the main window's display, view, render, model, colour and
// sensor actions, and labelled editors that mirror the study configuration dialog's settings.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "mainwindow/qvornamain.h"
#include "widgets/qvornawidgetaction.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace QVornaDockWidgets {

// Arranges the menus once and decides when their rows are built. The first call with a main window
// sets the starting checks, then builds at once or leaves the work to the study dialog's whenBuilt
// callback; opening the menu can get there earlier through prepareContextMenus. Two flags keep the
// stages apart: m_contextMenusArranged means the checks are set and building is allowed,
// m_contextMenusCreated means the rows are built. Without a main window neither is set, so a later
// call can still do the work.
void QVornaGLViewer::createContextMenus() {
  if (!mainWindow || m_contextMenusArranged)
    return;
  m_contextMenusArranged = true;
  QVornaMainWindow::QVornaMain& w = *mainWindow;
  // The checks the menus start with are the window's from the start, shown or not.
  w.setActionCheck(QStringLiteral("AreasWithContour"), true, false);
  w.setActionCheck(QStringLiteral("HeadModelStandard"), true, false);
  w.setActionCheck(QStringLiteral("NColor"), true, false);
  w.setActionCheck(QStringLiteral("ColormapJet"), true, false);
  // Their rows mirror the study dialog's editors: built with that dialog, or on the first show
  // (which builds it), not at start.
  if (w.configureStudyDialog.ifBuilt() || !w.configureStudyDialog.canReach()) {
    buildContextMenus();
    return;
  }
  // The dialog may be built after this viewer is gone. A QPointer turns null when the viewer is
  // destroyed, so the callback tests that instead of holding a bare this.
  const QPointer<QVornaGLViewer> viewer(this);
  w.configureStudyDialog.whenBuilt([viewer](QVornaDialogs::QVornaConfigureStudyDialog*) {
    if (viewer)
      viewer->buildContextMenus();
  });
}

void QVornaGLViewer::prepareContextMenus() {
  if (m_contextMenusArranged)
    buildContextMenus();
}

// Builds the menus at most once. The whenBuilt callback and prepareContextMenus can both end up
// here, in either order, and the later call returns at once.
void QVornaGLViewer::buildContextMenus() {
  if (!mainWindow || m_contextMenusCreated)
    return;
  QVornaMainWindow::QVornaMain& w = *mainWindow;
  // Reaching the dialog may build it, and with it these menus.
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = w.configureStudyDialog.data();
  // Reaching the dialog can run the whenBuilt callback, which enters this method again and
  // finishes the menus. Without this second test the outer call would delete that set and build
  // another.
  if (m_contextMenusCreated || !mainWindow)
    return;
  m_contextMenusCreated = true;
  qDeleteAll(contextMenus);
  contextMenus.clear();
  // The mirrored editors read the dialog's editors while their rows are built.
  if (dialog)
    dialog->createMenuEditors();

  m_contextMenu = new QMenu(this);
  contextMenus.append(m_contextMenu);
  // Files each submenu under its untranslated title, so a lookup such as the one for "Positioning"
  // in openContextMenu does not depend on what tr returns.
  const auto submenu = [this](const char* title) {
    auto* menu = new QMenu(tr(title), this);
    m_subMenus.insert(QLatin1String(title), menu);
    contextMenus.append(menu);
    return menu;
  };
  QMenu* renderType = submenu("Render type");
  QMenu* renderModel = submenu("Render model");
  QMenu* colorMode = submenu("Color mode");
  QMenu* colorMap = submenu("Color map");
  QMenu* sensors = submenu("Sensors");
  QMenu* cover = submenu("Cover");
  QMenu* display = submenu("Display");
  QMenu* camera = submenu("Camera");
  QMenu* plotArrays = submenu("Plot arrays");
  QMenu* view = submenu("View");
  QMenu* positioning = submenu("Positioning");
  QMenu* lights = submenu("Lights");

  // Null actions are skipped, so the menu just lacks that row. A menu does not own the actions
  // added to it: actionShowSensors stands in both Display and Sensors, and both rows show the same
  // check.
  const auto add = [](QMenu* menu, std::initializer_list<QAction*> actions) {
    for (QAction* action : actions)
      if (action)
        menu->addAction(action);
  };
  // Makes an editor row and files it in m_widgetActions under its kind, the number by which the
  // camera spins and enableColorModeEditors find it again. Kinds 19 and 30 get a function that
  // reads the colour when it is called, so a swatch shows the current colour and not the one held
  // at build time. Kind and enabled state have to be set before the action is added.
  const auto widget = [this, dialog, &w](QMenu* menu, int kind, bool enabled = true) {
    auto* action = new QVornaWidgets::QVornaWidgetAction(this);
    if (kind == 19)
      action->swatchColor = [this] { return m_coverColor; };
    else if (kind == 30)
      action->swatchColor = [this] { return m_sensorColor; };
    action->setKind(kind, dialog, &w, this);
    action->setWidgetEnabled(enabled);
    m_widgetActions.insert(kind, action);
    // The menu builds the row as the action is added.
    menu->addAction(action);
    return action;
  };

  add(display, {w.actionShowSensors, w.actionShowMEGSensors, w.actionLatency, w.actionColorBar,
                w.actionDataSetNames3d, w.action3dIntervals, w.action3dChannelGroups,
                w.action3dChannelGroupsHideRemaining, w.actionShowFiducials, w.actionShowAxes,
                w.actionShow3dGrid, w.actionShowHeadShape, w.actionCoverBySensorDistance,
                w.actionCoverNonGroupSensors});
  add(view, {w.actionFrontView, w.actionLeftView, w.actionRightView, w.actionBackView,
             w.actionTopView, w.actionBottomView, w.actionPlanarView});
  // Kinds 0, 1 and 2 are paired further down with the theta, phi and zoom spins; the numbers must
  // agree in both places.
  widget(camera, 0)->setIcon(QIcon(QStringLiteral(":/Resource/CameraTheta_60.png")));
  widget(camera, 1)->setIcon(QIcon(QStringLiteral(":/Resource/CameraPhi_60.png")));
  widget(camera, 2)->setIcon(QIcon(QStringLiteral(":/Resource/CameraZoom_60.png")));

  add(renderType, {w.actionAreasWithContour, w.actionSmoothTransitions, w.actionAreasWithoutContour,
                   w.actionColouredWireframe, w.actionWireframe});
  add(renderModel, {w.actionHeadModelStandard, w.actionHeadModelBrain,
                    w.actionHeadModelBrainSmoothed, w.actionHeadModelHeadWithNeck,
                    w.actionBrainWithCerebellum, w.actionHeadModelBrainWithCBSmoothed});

  add(colorMode, {w.actionNColor});
  // Kind 3 alone starts enabled in this menu because createContextMenus checks NColor.
  // enableColorModeEditors moves the enabled state when another mode is checked.
  widget(colorMode, 3, true);
  colorMode->addSeparator();
  add(colorMode, {w.actionColorByAmp});
  widget(colorMode, 4, false);
  colorMode->addSeparator();
  add(colorMode, {w.actionPColor});
  for (int kind : {7, 8, 9, 10})
    widget(colorMode, kind, false);
  colorMode->addSeparator();
  add(colorMode, {w.actionTColor});
  for (int kind : {11, 12, 13, 14})
    widget(colorMode, kind, false);
  colorMode->addSeparator();
  add(colorMode, {w.actionFColor});
  // Rows appear in the order of these calls, so 16 stands above 15; lookups go by number and are
  // not affected.
  widget(colorMode, 16, false);
  widget(colorMode, 15, false);

  add(colorMap, {w.actionFlipColorMap});
  colorMap->addSeparator();
  add(colorMap, {w.actionColormapJet, w.actionColormapGalaxy, w.actionColormapSahara,
                 w.actionColormapHot, w.actionColormapCool, w.actionColormapBone,
                 w.actionColormapGray, w.actionColormapSignificance});

  add(sensors, {w.actionShowSensors, w.actionShowMEGSensors});
  for (int kind : {25, 26, 27, 28, 29, 30, 24})
    widget(sensors, kind);

  for (int kind : {17, 18, 19, 20})
    widget(cover, kind);
  add(cover, {w.actionCoverBySensorDistance, w.actionCoverNonGroupSensors});
  widget(cover, 23);

  for (int kind : {31, 32, 33, 34, 35})
    widget(positioning, kind);
  add(positioning, {w.actionApplyToSensorConfiguration});

  for (int kind : {36, 37, 38, 39, 40})
    widget(lights, kind);

  widget(plotArrays, 41);
  widget(plotArrays, 42, false);
  widget(plotArrays, 43, false);
  plotArrays->addSeparator();
  for (int kind : {44, 46, 47})
    widget(plotArrays, kind);
  plotArrays->addSeparator();
  for (int kind : {45, 48, 49})
    widget(plotArrays, kind);
  plotArrays->addSeparator();
  widget(plotArrays, 50);
  widget(plotArrays, 51, false);
  widget(plotArrays, 52, false);
  plotArrays->addSeparator();
  widget(plotArrays, 53);

  // The tool bar's camera spins lead: the menu's camera editors show what they hold.
  const auto follow = [this](QDoubleSpinBox* spin, int kind) {
    if (!spin)
      return;
    // The row is looked up at each change, and one that is absent or has no double spin box as its
    // editor is passed over. With this as the context object, the connection ends when the viewer
    // is destroyed.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, kind](double value) {
      QVornaWidgets::QVornaWidgetAction* action = m_widgetActions.value(kind);
      auto* editor = action ? qobject_cast<QDoubleSpinBox*>(action->editor()) : nullptr;
      if (!editor)
        return;
      // Keeps the update one way: the editor takes the value without emitting valueChanged, so
      // nothing is sent back towards the tool bar's spin.
      const QSignalBlocker blocker(editor);
      editor->setValue(value);
    });
  };
  follow(w.cameraThetaSpin, 0);
  follow(w.cameraPhiSpin, 1);
  follow(w.cameraZoomSpin, 2);
  // Built after the start, they show what the spins hold by now.
  const auto show = [this](QDoubleSpinBox* spin, int kind) {
    QVornaWidgets::QVornaWidgetAction* action = m_widgetActions.value(kind);
    auto* editor = action ? qobject_cast<QDoubleSpinBox*>(action->editor()) : nullptr;
    if (!spin || !editor)
      return;
    const QSignalBlocker blocker(editor);
    editor->setValue(spin->value());
  };
  show(w.cameraThetaSpin, 0);
  show(w.cameraPhiSpin, 1);
  show(w.cameraZoomSpin, 2);

  add(m_contextMenu, {w.actionActivateMapper, w.actionDeactivateMapper});
  m_contextMenu->addSeparator();
  for (QMenu* menu : {display, view, camera, renderType, renderModel, colorMap, colorMode, sensors,
                      cover, positioning, lights, plotArrays})
    m_contextMenu->addMenu(menu);
}

// Enables the editor rows of the checked colour mode and disables those of the other modes. The
// first checked mode in the table wins: with PColor checked, kinds 7 to 10 are enabled and 3, 4
// and 11 to 16 disabled. With no mode checked the rows stay as they are.
void QVornaGLViewer::enableColorModeEditors() {
  if (!mainWindow)
    return;
  struct Mode {
    const char* key;
    std::initializer_list<int> kinds;
  };
  // The numbers are the kinds given to the rows in buildContextMenus. A new editor row of the
  // colour menu has to be entered here and in the full list below, or its enabled state will not
  // follow the mode.
  static const Mode modes[] = {{"NColor", {3}},
                               {"ColorByAmp", {4}},
                               {"PColor", {7, 8, 9, 10}},
                               {"TColor", {11, 12, 13, 14}},
                               {"FColor", {15, 16}}};
  for (const Mode& mode : modes) {
    if (!mainWindow->isActionChecked(QLatin1String(mode.key)))
      continue;
    for (int kind : {3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
      if (QVornaWidgets::QVornaWidgetAction* action = m_widgetActions.value(kind))
        action->setWidgetEnabled(std::find(mode.kinds.begin(), mode.kinds.end(), kind) !=
                                 mode.kinds.end());
    return;
  }
}

void QVornaGLViewer::openContextMenu(const QPoint& globalPosition) {
  prepareContextMenus();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  if (dialog) {
    // Puts a fresh swatch on the dialog's button and action at each opening, since the viewer's
    // colours may have changed since the last one. A child that is not found by its object name is
    // skipped.
    const auto swatch = [dialog](const char* button, const char* action, const QColor& colour) {
      const QIcon icon = QVornaWidgets::QVornaWidgetAction::swatchIcon(colour);
      if (auto* field = dialog->findChild<QAbstractButton*>(QLatin1String(button)))
        field->setIcon(icon);
      if (auto* select = dialog->findChild<QAction*>(QLatin1String(action)))
        select->setIcon(icon);
    };
    swatch("sensorColorField", "actionSelectSensorColor", m_sensorColor);
    swatch("coverColorField", "actionSelectCoverColor", m_coverColor);
  }
  if (QMenu* positioning = m_subMenus.value(QStringLiteral("Positioning")))
    positioning->setEnabled(
        !(mainWindow && mainWindow->isActionChecked(QStringLiteral("ActivateMapper"))));
  // With m_popUpMenus off only the popup is left out; the swatches and the enabled states are
  // still brought up to date.
  if (m_contextMenu && m_popUpMenus)
    m_contextMenu->popup(globalPosition);
  // popup returns at once, unlike exec, so this runs while the menu is open and before the user
  // has picked a row.
  enableColorModeEditors();
}

} // namespace QVornaDockWidgets
