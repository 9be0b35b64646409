#pragma once
// The study dialog's ways to the 3D viewer. The dialog's pages reach it by two rules, kept apart:
// most pages act on the main window's viewer; the pages that fit the sensors and Apply take the
// viewer the dialog was linked to and fall back to the main window's. (Pages that work only with
// a linked viewer read links.glViewer themselves.)

#include "mainwindow/componentlinks.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/qvornaglviewer.h"

namespace QVornaDialogs {

// The main window's 3D viewer; null without a window or a viewer.
inline QVornaDockWidgets::QVornaGLViewer*
studyDialogWindowViewer(const QVornaMainWindow::QVornaMain* window) {
  return window ? window->glViewer.data() : nullptr;
}

// The 3D viewer the dialog was linked to, else the main window's; null when there is neither.
inline QVornaDockWidgets::QVornaGLViewer*
studyDialogLinkedViewer(const QVornaMainWindow::ComponentLinks& links,
                        const QVornaMainWindow::QVornaMain* window) {
  if (links.glViewer)
    return links.glViewer.data();
  return studyDialogWindowViewer(window);
}

// Repaints viewer on screen; a viewer drawing offscreen pictures paints when one is asked for.
inline void studyDialogRepaintViewer(QVornaDockWidgets::QVornaGLViewer* viewer) {
  if (viewer && !viewer->m_offscreenRendering)
    viewer->update();
}

} // namespace QVornaDialogs
