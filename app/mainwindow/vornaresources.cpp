// Registration of the program's compiled-in resources (resources/qvorna.qrc, and the about text in
// resources/qvornadocs.qrc).
#include "mainwindow/vornaresources.h"

#include "shell/deferredimageicons.h"

#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace; this wrapper keeps it there.
static void initQvornaQrc() {
  Q_INIT_RESOURCE(qvorna);
  Q_INIT_RESOURCE(qvornadocs);
}

void initVornaResources() {
  initQvornaQrc();
  deferImageIconLoads();
}
