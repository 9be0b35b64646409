// The display resets' shared properties-view replacement, and the ERP/ERF display reset that
// empties every view before the pipeline shows a new file or stage.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QStandardItemModel>
#include <QtGui/QUndoStack>
#include <QtWidgets/QComboBox>

namespace QVornaMainWindow {

namespace {

// The EEG view lets go of the recording it showed.
void forgetRecording(QVornaEEGView& view) {
  view.hasData = false;
  view.channelZoom = false;
  // A zoom level into a panel of the last recording would show nothing of the next one.
  view.resetZoomHistory(ZoomRange{});
  for (QVornaEEGViewAxes& axes : view.channelAxes)
    axes.zoomTarget = false;
  for (QVornaEEGViewAxes& axes : view.groupAxes)
    axes.zoomTarget = false;
  view.panelDragEnabled = false;
  view.mappingReady = false;
}

} // namespace

void QVornaMain::replacePropertiesView() {
  if (!QVornaPropertiesWnd)
    return;
  QVornaDockWidgets::QVornaPropertiesView* view = QVornaPropertiesWnd->replaceView();
  if (graphicsView)
    graphicsView->propertiesView = view;
  view->mainWindow = this;
  view->graphicsView = graphicsView;
  if (eegView && eegView->labelBox) {
    eegView->labelBox->links.propertiesView = view;
    view->labelBox = eegView->labelBox;
  }
  // The container has bound the new view to its combo box; the view listens to its own model.
  setupPropertiesView();
  if (QVornaPropertiesWnd->activeSignalCombo)
    QVornaPropertiesWnd->activeSignalCombo->clear();
  view->model->setHorizontalHeaderLabels({QStringLiteral("property"), QStringLiteral("value")});
}

void QVornaMain::clearErpErfData() {
  // The view's marks leave with its data: the stage that asked for the reset has taken them.
  notedUnsavedEdits &= ~MarkedChannels;
  if (eegView) {
    forgetRecording(*eegView);
    setZoomInEnabled(false);
    setZoomOutEnabled(false);
  }
  if (editUndoStack)
    editUndoStack->clear();
  if (navigationUndoStack)
    navigationUndoStack->clear();
  if (navigator)
    navigator->clearDataSetLists();
  {
    // The run that asked for the reset is still counted as started (its end moves the queue
    // on); only the count of data sets shown starts again.
    QMutexLocker lock(&analysisJobs.mutex);
    analysisJobs.shownDataSets = 0;
  }
  replacePropertiesView();
  if (graphicsView)
    graphicsView->clearScene();
  if (doc)
    doc->clearDataSets();
  if (graphicsView)
    graphicsView->refreshScene();
  resetDisplayViews();
}

void QVornaMain::resetDisplayViews() {
  if (QVornaDBSignalList)
    QVornaDBSignalList->clearLists();
  if (viewSet3d && viewSet3d->ui.QVorna3dViewer)
    viewSet3d->ui.QVorna3dViewer->removeAllItems();
  setActionCheck(QStringLiteral("ActivateMapper"), false, true);
  // No interval or viewer slot may reach the window while the views are half empty.
  if (QVornaIntervalMan)
    QVornaIntervalMan->UpdatesBlocked = true;
  if (QVFrequencyEditor)
    QVFrequencyEditor->UpdatesBlocked = true;
  if (glViewer)
    glViewer->mainWindow = nullptr;
  if (eegView) {
    forgetRecording(*eegView);
    setZoomInEnabled(false);
    setZoomOutEnabled(false);
    eegView->refreshPixmap(nullptr, false);
  }
  if (QVornaIntervalMan) {
    QVornaIntervalMan->DefIntervals.clear();
    QVornaIntervalMan->VisibleIntervals->clear();
  }
  if (QVFrequencyEditor) {
    QVFrequencyEditor->DefRanges.clear();
    QVFrequencyEditor->VisibleRanges->clear();
  }
  if (eegView) {
    // The data-set list and the legend's title named the files just closed.
    if (eegView->labelBox)
      eegView->labelBox->fillLabels();
    if (eegView->legendBox)
      eegView->legendBox->update();
    eegView->dataSetNames.clear();
    eegView->channelLabels->clear();
    eegView->panelCentres.clear();
    eegView->sensorPositions.reset();
    eegView->megSensorFlags.clear();
    eegView->megGeometry = QVornaMainWindow::MegGeometryState();
  }
  if (glViewer) {
    glViewer->clearMappingState();
    glViewer->deleteDisplayLists();
    glViewer->mainWindow = this;
  }
  // Both models are released together: the range model no longer waits for a unit switch.
  if (QVornaIntervalMan)
    QVornaIntervalMan->UpdatesBlocked = false;
  if (QVFrequencyEditor)
    QVFrequencyEditor->UpdatesBlocked = false;
  if (QVornaDialogs::QVornaCalculateDialog* calculate = calculateDialog.ifBuilt())
    calculate->sampleRate = 0.0;
  if (glViewer)
    glViewer->update();
  updateDataActions();
}

} // namespace QVornaMainWindow
