// The study dialog's settings of the 3D viewer: the editors the viewer reads and the slots its
// menus and the light spins reach. The average view's pages that show them come later; the
// editors already hold the values and ranges those pages give them.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/studydialoglinks.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace QVornaDialogs {

void QVornaConfigureStudyDialog::OnVIEWAVERAGESetRenderType(int i) {
  renderTypeCombo->setCurrentIndex(std::clamp(i, 0, 4));
  OnVIEWAVERAGERenderType(i);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGERenderType(int i) {
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  if (!viewer)
    return;
  viewer->m_renderType = std::clamp(i, 0, 4);
  viewer->updateLegend();
  ncolorEdit->setValue(viewer->m_renderType == 1 ? nColorsSmooth : nColors);
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorMap(int i) {
  colormapButton->setCurrentIndex(std::clamp(i, 0, 7));
  OnVIEWAVERAGEColorMapChanged();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorMapChanged() {
  activeColorMap = std::max(colormapButton->currentIndex(), 0);
  QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow);
  if (!viewer)
    return;
  viewer->m_colormap = activeColorMap;
  viewer->updateLegend();
  viewer->m_headColorsDirty = true;
  studyDialogRepaintViewer(viewer);
}

void QVornaConfigureStudyDialog::setSpecularLight(double value) {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->setSpecularLight(value);
}

void QVornaConfigureStudyDialog::setAmbientLight(double value) {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->setAmbientLight(value);
}

void QVornaConfigureStudyDialog::setDiffuseLight(double value) {
  if (QVornaDockWidgets::QVornaGLViewer* viewer = studyDialogWindowViewer(mainWindow))
    viewer->setDiffuseLight(value);
}

} // namespace QVornaDialogs
