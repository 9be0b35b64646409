// The mapper tool: computing the map and switching the controls for mapper mode, and the head
// models (the default one at start-up, saving and loading model files).
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace QVornaMainWindow {

namespace {

QString modelsFolder(const ApplicationSettings* settings) {
  return settings ? QDir(settings->resourcePath).filePath(QStringLiteral("Models")) : QString();
}

} // namespace

void QVornaMain::toolActivateMapper() {
  if (!glViewer)
    return;
  glViewer->m_preparingMapping = true;
  glViewer->update();
  if (navigator) {
    navigator->setMapperMode(true);
    navigator->update();
  }
  // Emptied, the interpolation computes them again or reads them from their cache files.
  glViewer->m_inverseLeadfield.reset();
  glViewer->m_vertexLeadfield.reset();
  // The cover is measured from the sensors as prepareMapping places them.
  glViewer->prepareMapping();
  glViewer->updateHeadCover();
  // The map of where the cursor stands, unless a time selection was mapped since.
  if (navigator && !glViewer->showsSamples())
    glViewer->chooseSamples(navigator->CursorPoint, navigator->CursorPoint);
  glViewer->interpolationRequested = true;
  glViewer->interpolateScalpPotential();
  // The coloured head and its legend show from the next frame on.
  glViewer->m_legendDirty = true;
  glViewer->m_legendEnabled = true;
  glViewer->m_headColorsDirty = true;
  glViewer->updateLegend();
  glViewer->m_preparingMapping = false;
  glViewer->update();
  for (QAction* action : {actionGraphTypeSingle, actionGraphTypeSingleInfo, actionGraphTypeAllSurf,
                          actionGraphTypeAllSurfInfo, actionGraphTypeColumnsAndRows,
                          actionGraphTypeColumnsAndRowsInfo})
    action->setEnabled(true);
  // The 3D view's pictures were drawn before this map (a grey head while the mapper was off):
  // drawn again with it now when the view is shown, else when it is shown next.
  if (isActionChecked(QStringLiteral("ActivateMapper")) && viewSet3d &&
      viewSet3d->ui.QVorna3dViewer) {
    viewSet3d->ui.QVorna3dViewer->removeAllItems();
    glViewer->drawOnEmptyView();
  }
}

void QVornaMain::toolDeactivateMapper() {
  if (navigator) {
    navigator->setMapperMode(false);
    navigator->update();
  }
  if (glViewer)
    glViewer->update();
  for (QAction* action : {actionGraphTypeSingle, actionGraphTypeSingleInfo, actionGraphTypeAllSurf,
                          actionGraphTypeAllSurfInfo, actionGraphTypeColumnsAndRows,
                          actionGraphTypeColumnsAndRowsInfo})
    action->setEnabled(false);
  // The 3D view shows what the mapper shows: its pictures and captions of the last map give way
  // to the words of how to map again, also while its tab is behind.
  if (glViewer && viewSet3d && viewSet3d->ui.QVorna3dViewer &&
      !viewSet3d->ui.QVorna3dViewer->pixmapItems.isEmpty())
    glViewer->drawMapOnView(true);
}

void QVornaMain::loadDefaultHeadModel() {
  const ApplicationSettings* settings = settingsRecord();
  if (!glViewer || !settings)
    return;
  const QString path = QDir(modelsFolder(settings)).filePath(QStringLiteral("QVornaHead.qmd"));
  // The built-in head is the one that file holds when installed: without the file the program
  // starts with it instead of stopping at a box before its window is up.
  if (!QFileInfo::exists(path)) {
    qCWarning(logCategory) << "no head model at" << path << "- the built-in head is shown";
    return;
  }
  glViewer->readHeadModel(path);
}

void QVornaMain::OnSaveHeadModel() {
  if (!glViewer)
    return;
  const QString folder = modelsFolder(settingsRecord());
  qCDebug(logCategory) << folder;
  const QString name = QVornaUi::chooseSaveFile(nullptr, tr("Name model file:"), folder,
                                                tr("Model files (*.qmd)"), nullptr);
  if (!name.isEmpty())
    glViewer->writeHeadModel(name);
}

void QVornaMain::OnLoadHeadModel() {
  if (!glViewer)
    return;
  const QString folder = modelsFolder(settingsRecord());
  qCDebug(logCategory) << folder;
  const QString name = QVornaUi::chooseOpenFile(nullptr, tr("Select model file:"), folder,
                                                tr("Model files (*.qmd)"));
  if (!name.isEmpty())
    glViewer->loadHeadModel(name);
}

} // namespace QVornaMainWindow
