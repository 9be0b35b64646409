// The 3D viewer of scalp maps (stand-in): context menus from the main window's actions, mapping
// state, display lists.
#include "viewer3d/qvornaglviewer.h"

#include "mainwindow/qvornamain.h"

#include <QtWidgets/QMenu>

#include <initializer_list>

#include <algorithm>

namespace QVornaDockWidgets {

QVornaGLViewer::QVornaGLViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("glViewer"));
}

void QVornaGLViewer::createContextMenus() {
  if (!mainWindow)
    return;
  qDeleteAll(contextMenus);
  contextMenus.clear();
  QVornaMainWindow::QVornaMain& w = *mainWindow;
  const auto menu = [this](const QString& title, const QList<QAction*>& actions) {
    auto* built = new QMenu(title, this);
    for (QAction* action : actions)
      if (action)
        built->addAction(action);
    contextMenus.append(built);
  };
  const auto grouped = [](QActionGroup* group) {
    return group ? group->actions() : QList<QAction*>();
  };
  menu(tr("Render type"), grouped(w.renderTypeGroup));
  menu(tr("Render model"), grouped(w.headModelGroup));
  menu(tr("Colour mode"), grouped(w.mapColorModeGroup));
  menu(tr("Colour map"), grouped(w.colormapGroup));
  menu(tr("Sensors"), {w.actionShowSensors, w.actionShowMEGSensors});
  menu(tr("Cover"), {w.actionCoverBySensorDistance, w.actionCoverNonGroupSensors});
  menu(tr("Display"), {w.actionColorBar, w.actionLatency, w.actionShowFiducials, w.actionShowAxes,
                       w.actionShow3dGrid, w.actionShowHeadShape});
  menu(tr("Camera"), {w.actionFrontView, w.actionBackView, w.actionLeftView, w.actionRightView,
                      w.actionTopView, w.actionBottomView});
  menu(tr("Plot arrays"), grouped(w.graphTypeGroup));
}

void QVornaGLViewer::clearMappingState() {
  sensorFilePath.clear();
  sensorCount = 0;
  scalpMaps.clear();
}

void QVornaGLViewer::deleteDisplayLists() { displayLists = 0; }

void QVornaGLViewer::resizeDataSetLists(int count) {
  count = std::max(count, 0);
  for (QList<arma::mat>* list : {&CorticalMapList, &sensorMapList, &splineCoefficientList})
    list->resize(count);
}

void QVornaGLViewer::clearDataSetLists() { resizeDataSetLists(0); }

} // namespace QVornaDockWidgets
