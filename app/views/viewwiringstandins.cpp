// Stand-in widgets and slots of the components that the main window wires before their own
// areas build them: hidden widgets to carry the signals, slots that record their calls.
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"
#include "widgets/qvornatrialselect.h"

// QVornaEEGView ----------------------------------------------------------------------------------
// The time toolbar's unit commands reach the EEG view in the modes it shows; its axes count in
// seconds and milliseconds alone, so they do nothing (the window commands: _timewindow.cpp).
void QVornaMainWindow::QVornaEEGView::OnSeconds() {}
void QVornaMainWindow::QVornaEEGView::OnMinutes() {}
void QVornaMainWindow::QVornaEEGView::OnTimeFormatDaytime() {}
void QVornaMainWindow::QVornaEEGView::OnHours() {}
