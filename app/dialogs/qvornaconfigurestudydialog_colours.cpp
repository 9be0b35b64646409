// The study dialog's scalp-map colouring settings: colour mode, band counts, statistics
// thresholds, the cut plane and the cover. Each slot stores its value, lets the legend follow
// and has the 3D viewer recolour the head on its next frame.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/studydialoglinks.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtGui/QAction>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace QVornaDialogs {

void QVornaConfigureStudyDialog::recolourViewer(bool legend) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  if (!viewer)
    return;
  if (legend)
    viewer->updateLegend();
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

void QVornaConfigureStudyDialog::applyColorMode(int mode) {
  const bool changed = currentColorMode != mode;
  currentColorMode = mode;
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  // Statistics maps fade at their thresholds: bands and contour lines would cut the fade.
  if (mode >= 2 && renderTypeCombo)
    OnVIEWAVERAGESetRenderType(1);
  if (viewer) {
    viewer->m_legendDirty = true;
    viewer->m_legendEnabled = true;
  }
  // The same mode again (the window's start) leaves the legend as it is.
  recolourViewer(changed);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGENColorValueChanged(int value) {
  mirrorValue("ncolorEdit", 3, value);
  const QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  // The one editor holds the count of the render type on show.
  if (viewer && viewer->m_renderType == 1)
    nColorsSmooth = std::clamp(value, 1, 250);
  else
    nColors = std::clamp(value, 1, 250);
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorByAmpValueChanged(double value) {
  mirrorValue("colorbyampEdit", 4, value);
  colorByAmp = float(value);
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEFlipColorMap(bool checked) {
  if (mainWindow && mainWindow->actionFlipColorMap &&
      mainWindow->actionFlipColorMap->isChecked() != checked)
    mainWindow->actionFlipColorMap->setChecked(checked);
  recolourViewer();
}

// The F limits are read from their editors; a change only needs the new colours.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEUpperFSpin(double value) {
  mirrorValue("upperFSpin", 15, value);
  recolourViewer();
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGELowerFSpin(double value) {
  mirrorValue("lowerFSpin", 16, value);
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEPColorCoverRangeSpin(double value) {
  pColorCoverRange = float(value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->m_legendDirty = true;
  recolourViewer();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGETEdgeWidthSpin(double) {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->m_legendDirty = true;
  recolourViewer();
}

namespace {
// The cut plane and the cover edge take part in the cover only while it follows the sensors.
void refreshCover(QVornaMainWindow::QVornaMain* window, bool always) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(window);
  if (!viewer)
    return;
  if (always || window->isActionChecked(QStringLiteral("CoverBySensorDistance")))
    viewer->updateHeadCover();
}
} // namespace

void QVornaConfigureStudyDialog::OnVIEWAVERAGECutRealBotValueChanged(double value) {
  mirrorValue("cutrealbotSpin", 17, value);
  cutRealBot = float(value);
  refreshCover(mainWindow, false);
  recolourViewer(false);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGECutRealBotXRotValueChanged(int value) {
  mirrorValue("cutrealbotXRotSpin", 18, value);
  cutRealBotXRot = value;
  refreshCover(mainWindow, false);
  recolourViewer(false);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGECoverWidthSpinValueChanged(double value) {
  mirrorValue("cutrealbotEdgeWidthSpin", 20, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->scalpMaps.m_coverEdgeWidth = float(value);
  refreshCover(mainWindow, false);
  recolourViewer(false);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGECoverByDistanceValueChanged(double value) {
  mirrorValue("coverByDistanceSpin", 23, value);
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->scalpMaps.m_coverDistance = float(value);
  refreshCover(mainWindow, true);
  recolourViewer(false);
}

} // namespace QVornaDialogs
