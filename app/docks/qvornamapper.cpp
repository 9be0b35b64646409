// Widget of the mapper dock: its form with the 3D viewer and the busy bar.
#include "docks/qvornamapper.h"

#include "viewer3d/qvornaglviewer.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

namespace QVornaDockWidgets {

QVornaMapper::QVornaMapper(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  ui.setupUi(this);
  glViewer = ui.pQGL;
  ui.isBusy3dProgressBar->hide();
  if (!QVornaGLViewer::platformCanShowGL()) {
    // Any window whose tree holds an OpenGL widget flushes through OpenGL, which this platform
    // lacks: the viewer leaves the tree and a note takes its place in the layout.
    noGLNote = new QLabel(tr("The 3-D view needs OpenGL, which this display does not offer."));
    noGLNote->setObjectName(QStringLiteral("noGLNote"));
    noGLNote->setAlignment(Qt::AlignCenter);
    noGLNote->setWordWrap(true);
    noGLNote->setSizePolicy(glViewer->sizePolicy());
    delete ui.vboxLayout->replaceWidget(glViewer, noGLNote);
    glViewer->setParent(nullptr);
    detachedViewer.reset(glViewer);
    // The viewer keeps the size of its place: the camera and the exports read it.
    noGLNote->installEventFilter(this);
  }
}

QVornaMapper::~QVornaMapper() = default;

bool QVornaMapper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == noGLNote && event->type() == QEvent::Resize && detachedViewer)
    detachedViewer->resize(noGLNote->size());
  return QWidget::eventFilter(watched, event);
}

void QVornaMapper::startBusy() {
  ui.isBusy3dProgressBar->setValue(1);
  ui.isBusy3dProgressBar->show();
}

void QVornaMapper::setBusyValue(int value) { ui.isBusy3dProgressBar->setValue(value); }

void QVornaMapper::hideBusy() { ui.isBusy3dProgressBar->hide(); }

} // namespace QVornaDockWidgets
