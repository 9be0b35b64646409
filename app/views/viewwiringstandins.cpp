// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"
#include "widgets/qvornatrialselect.h"

// QVornaEEGView ----------------------------------------------------------------------------------
// The time toolbar's commands reach the EEG view in the modes it shows; it has no time axis to
// change, so they do nothing.
void QVornaMainWindow::QVornaEEGView::OnSeconds() {}
void QVornaMainWindow::QVornaEEGView::OnMinutes() {}
void QVornaMainWindow::QVornaEEGView::OnTimeFormatDaytime() {}
void QVornaMainWindow::QVornaEEGView::OnHours() {}
void QVornaMainWindow::QVornaEEGView::OnMinTimeEdited() {}
void QVornaMainWindow::QVornaEEGView::OnMaxTimeEdited() {}
void QVornaMainWindow::QVornaEEGView::OnWindowSizeEdit() {}
void QVornaMainWindow::QVornaEEGView::OnTotalInterval() {}

// QVornaGraphicsView -----------------------------------------------------------------------------
void QVornaMainWindow::QVornaGraphicsView::OnInsert() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnInsert");
}
void QVornaMainWindow::QVornaGraphicsView::OnInsertAt50() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnInsertAt50");
}
void QVornaMainWindow::QVornaGraphicsView::OnInsertAt3366() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnInsertAt3366");
}
void QVornaMainWindow::QVornaGraphicsView::OnInsertBox() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnInsertBox");
}
void QVornaMainWindow::QVornaGraphicsView::OnDeleteBox() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnDeleteBox");
}
void QVornaMainWindow::QVornaGraphicsView::OnContinueToTheRight() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnContinueToTheRight");
}
void QVornaMainWindow::QVornaGraphicsView::OnContinueToTheLeft() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnContinueToTheLeft");
}
void QVornaMainWindow::QVornaGraphicsView::OnDelete() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnDelete");
}
void QVornaMainWindow::QVornaGraphicsView::OnSetMissing() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnSetMissing");
}
void QVornaMainWindow::QVornaGraphicsView::OnSetActive() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnSetActive");
}
void QVornaMainWindow::QVornaGraphicsView::OnExclude() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnExclude");
}
void QVornaMainWindow::QVornaGraphicsView::OnConnect() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnConnect");
}
void QVornaMainWindow::QVornaGraphicsView::OnSmooth() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnSmooth");
}
void QVornaMainWindow::QVornaGraphicsView::OnSpline() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnSpline");
}
void QVornaMainWindow::QVornaGraphicsView::OnHideContextMenu() {
  QVornaWidgets::recordStandInCall("QVornaGraphicsView::OnHideContextMenu");
}
