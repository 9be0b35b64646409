// Stand-ins of the viewer's subject-geometry buffers: the MEG import calls them at its end; until
// the rendering builds the buffers they record the call.
#include "viewer3d/qvornaglviewer.h"

void QVornaDockWidgets::QVornaGLViewer::createSubjectFiducialBuffers() {
  operations << QStringLiteral("createSubjectFiducialBuffers");
  QVornaWidgets::recordStandInCall("QVornaGLViewer::createSubjectFiducialBuffers");
}

void QVornaDockWidgets::QVornaGLViewer::createSurfacePointBuffers() {
  operations << QStringLiteral("createSurfacePointBuffers");
  QVornaWidgets::recordStandInCall("QVornaGLViewer::createSurfacePointBuffers");
}
