// The format, camera, selection-type and graph-type slots: the actions' check states are the
// view settings, so the slots only ask the right view to repaint or switch a mode. Also the
// print and snapshot buttons' last choice and two small image and range helpers.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"

#include <algorithm>

namespace QVornaMainWindow {

// Does nothing while there is no EEG view, so the format slots can call it without a test of their
// own. The check state a slot receives is not passed on.
void QVornaMain::repaintEegView() {
  if (eegView)
    eegView->refreshPixmap(nullptr, false);
}

// update() only schedules a paint, so several calls before control returns to the event loop cost
// one repaint.
void QVornaMain::repaintGlViewer() {
  if (glViewer)
    glViewer->update();
}

void QVornaMain::OnFormatBackground(bool) { repaintEegView(); }
void QVornaMain::OnFormatFrame(bool) { repaintEegView(); }
void QVornaMain::OnFormatBaselineArea(bool) { repaintEegView(); }
void QVornaMain::OnFormatTrigger(bool) { repaintEegView(); }
void QVornaMain::OnFormatCursor(bool) { repaintEegView(); }
void QVornaMain::OnFormatXTick(bool) { repaintEegView(); }
void QVornaMain::OnFormatYTick(bool) { repaintEegView(); }
void QVornaMain::OnFormatXTickLabel(bool) { repaintEegView(); }
void QVornaMain::OnFormatYTickLabel(bool) { repaintEegView(); }
void QVornaMain::OnFormatDataSetNames(bool) { repaintEegView(); }
void QVornaMain::OnFormat2dIntervals(bool) { repaintEegView(); }
void QVornaMain::OnFormat3dIntervals(bool) { repaintEegView(); }
void QVornaMain::OnFormat2dChannelGroups(bool) { repaintEegView(); }
void QVornaMain::OnFormatCursorLabels(bool) { repaintEegView(); }
void QVornaMain::OnFormatGrid(bool) { repaintEegView(); }
void QVornaMain::OnFormatSensorNames(bool) { repaintEegView(); }
void QVornaMain::OnFormat2dGroupAxes(bool) { repaintEegView(); }
void QVornaMain::OnFormatNTrials(bool) { repaintEegView(); }
void QVornaMain::OnFormatTrialSelector(bool) { repaintEegView(); }
void QVornaMain::OnFormatData(bool) { repaintEegView(); }
void QVornaMain::OnFormatClipData(bool) { repaintEegView(); }

// Shown also when unchecked: the repaint decides what is drawn.
void QVornaMain::OnFormatGlobalPower(bool) {
  if (eegView && eegView->globalPowerBox) {
    // Raised as well as shown, or sibling widgets overlapping the box could still cover it.
    eegView->globalPowerBox->raise();
    eegView->globalPowerBox->show();
  }
  repaintEegView();
}

void QVornaMain::OnFormatLegend(bool) {
  // The legend is only brought to the front; unlike the global power box, it is not shown from
  // here.
  if (eegView && eegView->legendBox)
    eegView->legendBox->raise();
  repaintEegView();
}

void QVornaMain::OnFormatStep(bool) {
  repaintEegView();
  // The navigator is a widget of its own, which the repaint of the EEG view does not cover; it is
  // updated even when there is no EEG view.
  if (navigator)
    navigator->update();
}

void QVornaMain::OnFormatActionAxesArrProjected() {
  // Runs before the axes are arranged, so the arrangement starts from the vertical zoom this call
  // leaves. From there on the projected arrangement takes the same steps as the tiled one.
  if (eegHorzTopNavigator)
    eegHorzTopNavigator->onVertZoomFactor1();
  OnFormatActionAxesArrTiled();
}

void QVornaMain::OnFormatActionAxesArrTiled() {
  if (navigator) {
    // A stretch of 100 is the font's normal width. Both fonts are reset before the arranging and
    // redrawing below.
    navigator->axisFont.setStretch(100);
    navigator->axisLabelFont.setStretch(100);
  }
  if (eegView) {
    // Arranged first, then redrawn, so that the pixmap shows the new layout.
    eegView->arrangeAxes();
    eegView->refreshPixmap(nullptr, false);
  }
  // Cleared last: the arranging and redrawing above start with the flag's former value.
  if (navigator)
    navigator->segmentSeparator = false;
}

void QVornaMain::OnFormat3dChannelGroups(bool checked) {
  // Hiding the remaining channels can be chosen only while channel groups are on. Disabling the
  // action leaves its check mark alone, so the choice is still there when groups are switched on
  // again.
  action3dChannelGroupsHideRemaining->setEnabled(checked);
  repaintGlViewer();
}

void QVornaMain::OnFormat3dChannelGroupsHideRemaining(bool) { repaintGlViewer(); }
void QVornaMain::OnFormat3dFiducials(bool) { repaintGlViewer(); }
void QVornaMain::OnFormatDataSetNames3d(bool) { repaintGlViewer(); }
void QVornaMain::OnFormat3dAxes(bool) { repaintGlViewer(); }
void QVornaMain::OnFormat3dGrid(bool) { repaintGlViewer(); }
void QVornaMain::OnFormatHeadShape(bool) { repaintGlViewer(); }
void QVornaMain::OnFormatMEGSensors(bool) { repaintGlViewer(); }
void QVornaMain::OnShowColorBarCheckStateChanged() { repaintGlViewer(); }
void QVornaMain::OnShowLatencyStateChanged() { repaintGlViewer(); }

// The argument is not used: checking and unchecking both recompute the cover. The colours are
// marked dirty before update(), so that the paint it schedules finds the flag set.
void QVornaMain::OnFormatCoverNonGroupAreas(bool) {
  if (!glViewer)
    return;
  glViewer->updateHeadCover();
  glViewer->m_headColorsDirty = true;
  glViewer->update();
}

void QVornaMain::OnFormatCoverBySensorDistance(bool enable) {
  // The widgets are looked up by object name, so a name changed in the dialog must be changed here
  // too; a name not found is skipped without a message.
  if (configureStudyDialog)
    for (const char* name : {"coverByDistanceLabel", "coverByDistanceIcon", "coverByDistanceSpin"})
      if (auto* widget = configureStudyDialog->findChild<QWidget*>(QLatin1String(name)))
        widget->setEnabled(enable);
  OnFormatCoverNonGroupAreas(enable);
}

void QVornaMain::OnFrontView() {
  if (glViewer)
    glViewer->setFrontView();
}
void QVornaMain::OnBackView() {
  if (glViewer)
    glViewer->setBackView();
}
void QVornaMain::OnLeftView() {
  if (glViewer)
    glViewer->setLeftView();
}
void QVornaMain::OnRightView() {
  if (glViewer)
    glViewer->setRightView();
}
void QVornaMain::OnTopView() {
  if (glViewer)
    glViewer->setTopView();
}
void QVornaMain::OnBottomView() {
  if (glViewer)
    glViewer->setBottomView();
}
// Unlike the six fixed views above, this is a mode that is switched on and off, so the check state
// goes to the viewer.
void QVornaMain::OnProjectedView(bool bChecked) {
  if (glViewer)
    glViewer->setProjectedView(bChecked);
}

namespace {

// Reaches the viewer through the view set instead of glViewer, and does nothing while either the
// set or its viewer is null.
void setSelectionType(QVorna3dHelpers::QVorna3dViewSet* set, int type) {
  if (set && set->ui.QVorna3dViewer)
    set->ui.QVorna3dViewer->setSelectionType(type);
}

} // namespace

// The numbers 0 to 4 must agree with what the viewer's setSelectionType expects; the hand tool,
// for example, passes 2.
void QVornaMain::OnSelectionTypeRubberband() { setSelectionType(viewSet3d, 0); }
void QVornaMain::OnSelectionTypeHorizontal() { setSelectionType(viewSet3d, 1); }
void QVornaMain::OnSelectionTypeHand() { setSelectionType(viewSet3d, 2); }
void QVornaMain::OnSelectionTypeArrow() { setSelectionType(viewSet3d, 3); }
void QVornaMain::OnSelectionTypeText() { setSelectionType(viewSet3d, 4); }

namespace {

// The pictures are rendered for the new type before the repaint is requested.
void renderGraphType(QVornaDockWidgets::QVornaGLViewer* viewer, int type) {
  if (!viewer)
    return;
  viewer->renderGraphPictures(type);
  viewer->update();
}

} // namespace

// Types come in pairs, the even number plain and the next odd one with info: 2 is all surfaces, 3
// the same with info.
void QVornaMain::OnGraphTypeSingle() { renderGraphType(glViewer, 0); }
void QVornaMain::OnGraphTypeSingleInfo() { renderGraphType(glViewer, 1); }
void QVornaMain::OnGraphTypeAllSurf() { renderGraphType(glViewer, 2); }
void QVornaMain::OnGraphTypeAllSurfInfo() { renderGraphType(glViewer, 3); }
void QVornaMain::OnGraphTypeColumnsAndRows() { renderGraphType(glViewer, 4); }
void QVornaMain::OnGraphTypeColumnsAndRowsInfo() { renderGraphType(glViewer, 5); }

// Nothing is printed here: the slot makes the chosen action the button's default, so the next
// plain click on the button triggers it.
void QVornaMain::OnPrintCurves() { printMenuButton->setDefaultAction(actionPrintCurves); }
void QVornaMain::OnPrintZoomedCurve() { printMenuButton->setDefaultAction(actionPrintZoomedCurve); }
void QVornaMain::OnPrint3d() { printMenuButton->setDefaultAction(actionPrint3d); }
void QVornaMain::OnPrint3dView() { printMenuButton->setDefaultAction(actionPrint3dView); }
void QVornaMain::OnSnapShotZoomedCurve() {
  snapshotMenuButton->setDefaultAction(actionSnapshotZoomedCurve);
}
void QVornaMain::OnSnapshot3dview() { snapshotMenuButton->setDefaultAction(actionSnapshot3dview); }
void QVornaMain::OnSnapShot3d() {
  // Set before the checks below, so the button remembers the choice even when no snapshot can be
  // taken.
  snapshotMenuButton->setDefaultAction(actionSnapshot3d);
  if (!glViewer)
    return;
  // A mapper that is closed (or never drew) has no picture to save: say so, where its snapshot
  // would silently write nothing.
  if (!glViewer->m_glReady || !glViewer->isVisible()) {
    QVornaUi::showMessage(
        this, QMessageBox::Information, QVornaUi::actionTitle(sender(), actionSnapshot3d->text()),
        tr("The mapper shows no picture to save: open it with View > Windows > Mapper (with "
           "averages opened), then take the snapshot."));
    return;
  }
  glViewer->saveSnapshot();
}

std::array<double, 4> QVornaMain::initUnitRanges() { return {0.0, 1.0, 0.0, 1.0}; }

// Works on a copy, so the caller's image stays unchanged. Images under 16 bits per pixel become
// RGB32 and lose any transparency; a null image skips the loops and comes back null.
QImage QVornaMain::makeWashedOutGrey(const QImage& image) {
  // Indexed and monochrome images cannot hold the new greys in their colour table.
  QImage grey = image.depth() >= 16 ? image.copy() : image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) {
      const QColor c = grey.pixelColor(x, y);
      const double mean = (c.red() + c.green() + c.blue()) / 3.0;
      // Compresses the contrast to 0.6 and lifts the dark end: black (mean 0) gives 100, a mean of
      // 125 gives 175 and white gives 253. Results therefore stay within 100 to 253, and the cap
      // at 255 matters only if the factors change.
      const int g = std::min(255, static_cast<int>((mean - 125.0) * 0.6 + 175.0));
      // The pixel keeps its own alpha, so transparent areas stay transparent where the format
      // holds alpha.
      grey.setPixelColor(x, y, QColor(g, g, g, c.alpha()));
    }
  return grey;
}

} // namespace QVornaMainWindow
