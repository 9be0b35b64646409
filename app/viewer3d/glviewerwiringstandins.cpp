// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "viewer3d/qvornaglviewer.h"

// QVornaGLViewer ---------------------------------------------------------------------------------
void QVornaDockWidgets::QVornaGLViewer::OnHeadModelStandard() {
  // The text passed is a literal written by hand, class and method joined by "::", so renaming the
  // slot leaves the recorded name unchanged unless both are edited together. Unlike
  // createSubjectFiducialBuffers, this body does not append to `operations`.
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelStandard");
}
// Makes no call of its own to readHeadModel or generateHeadModel, so choosing a model here does
// not itself replace the tables that headModel() returns.
void QVornaDockWidgets::QVornaGLViewer::OnHeadModelBrain() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrain");
}
void QVornaDockWidgets::QVornaGLViewer::OnHeadModelBrainSmoothed() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrainSmoothed");
}
void QVornaDockWidgets::QVornaGLViewer::OnHeadModelHeadWithNeck() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelHeadWithNeck");
}
void QVornaDockWidgets::QVornaGLViewer::OnBrainWithCerebellum() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnBrainWithCerebellum");
}
void QVornaDockWidgets::QVornaGLViewer::OnHeadModelBrainWithCBSmoothed() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnHeadModelBrainWithCBSmoothed");
}
// Keeps no drawing mode: calling this and then OnSmoothTransitions passes on two names in call
// order, and neither slot cancels the other.
void QVornaDockWidgets::QVornaGLViewer::OnAreasWithContour() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnAreasWithContour");
}
void QVornaDockWidgets::QVornaGLViewer::OnSmoothTransitions() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnSmoothTransitions");
}
void QVornaDockWidgets::QVornaGLViewer::OnAreasWithoutContour() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnAreasWithoutContour");
}
void QVornaDockWidgets::QVornaGLViewer::OnColouredWireframe() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColouredWireframe");
}
void QVornaDockWidgets::QVornaGLViewer::OnWireframe() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnWireframe");
}
// The colour map is told apart by the recorded name alone, as the slot takes no argument and sets
// no member; choosing the same map twice makes two calls.
void QVornaDockWidgets::QVornaGLViewer::OnColormapJet() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapJet");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapGalaxy() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapGalaxy");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapSahara() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapSahara");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapHot() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapHot");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapCool() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapCool");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapBone() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapBone");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapGray() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapGray");
}
void QVornaDockWidgets::QVornaGLViewer::OnColormapSignificance() {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnColormapSignificance");
}
// The spin value goes along in a braced list after the name, where the slots without a parameter
// pass the name alone. It is handed on as received, with no wrapping or clamping: 370.0 is passed
// as {370.0}, not as 10.0.
void QVornaDockWidgets::QVornaGLViewer::OnCameraPhiSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnCameraPhiSpin", {value});
}
void QVornaDockWidgets::QVornaGLViewer::OnCameraThetaSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnCameraThetaSpin", {value});
}
// Zero and negative values are passed on like any other, since nothing here divides by the zoom or
// checks its range.
void QVornaDockWidgets::QVornaGLViewer::OnCameraZoomSpin(double value) {
  QVornaWidgets::recordStandInCall("QVornaGLViewer::OnCameraZoomSpin", {value});
}
