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
